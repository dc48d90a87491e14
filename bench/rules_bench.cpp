// Rules and saving: the hint search on a dealt board, engine-free play of whole pyramids (with and
// without the combo chain), making the game-in-progress record after a move, and writing its file (both
// copies, without and with the device flushes).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "persistence/save_manager.h"
#include "rules/auto_play.h"
#include "rules/board_geometry.h"
#include "rules/board_rules.h"
#include "savefmt/file_store.h"
#include "savefmt/resting_record.h"
#include "savefmt/save_codec.h"

namespace {

void BM_SearchHintDealtBoard(benchmark::State& state) {
  std::mt19937 rng(1);
  std::vector<BoardState> boards(64);
  for (auto& b : boards) DealBoard(b, rng);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(boards[i++ & 63].SearchHintIds());
  }
}
BENCHMARK(BM_SearchHintDealtBoard);

void BM_AutoPlayPyramids(benchmark::State& state) {
  std::mt19937 rng(2);
  BoardState b;
  int cleared = 0;
  for (auto _ : state) {
    DealBoard(b, rng);
    cleared += PlayPyramid(b).cleared;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["cleared"] = benchmark::Counter(cleared, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AutoPlayPyramids);

// The record kept from move to move brought up to date after a move, as the game does for each one: a
// dealt board some thirty moves in (removals, draws, re-decks and their history).
void BM_KeptRecordAfterAMove(benchmark::State& state) {
  std::mt19937 rng(3);
  BoardState b;
  DealBoard(b, rng);
  for (int i = 0; i < 30; ++i) {
    auto hint = b.SearchHintIds();
    if (!hint.empty())
      rules::Remove(b, hint[0], hint.size() > 1 ? hint[1] : std::string());
    else if (!b.DeckOpenCardID.empty())
      rules::Draw(b);
    else if (!rules::ReDeck(b))
      break;
  }
  LocationTable places;
  BoardGeometry::Fill(places, -2.8125f, -5, 2.8125f, 5, false);
  RestingRecordMaker maker;
  SaveData r;
  maker.Fill(r, b, places, {});
  for (auto _ : state) {
    maker.Fill(r, b, places, {});
    benchmark::DoNotOptimize(r);
  }
  state.counters["history"] = static_cast<double>(b.Historys.size());
}
BENCHMARK(BM_KeptRecordAfterAMove)->Unit(benchmark::kMicrosecond);

// The same with the moves a quick player's 0.4 s apart, so the removals' chains score through the combo
// rule as in the game.
void BM_AutoPlayPyramidsWithCombos(benchmark::State& state) {
  std::mt19937 rng(2);
  BoardState b;
  rules::ComboChain chain;
  int cleared = 0;
  for (auto _ : state) {
    DealBoard(b, rng);
    cleared += PlayPyramid(b, chain, [](int move) { return 0.4 * move; }).cleared;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["cleared"] = benchmark::Counter(cleared, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AutoPlayPyramidsWithCombos);

// A record of a dealt game with a full history, as the game writes it.
SaveData SampleRecord() {
  std::mt19937 rng(3);
  BoardState b;
  DealBoard(b, rng);
  SaveData r;
  r.IsPlaying = true;
  r.ScoreGUID = "0123456789abcdef0123456789abcdef";
  r.DeckOpenCardID = b.DeckOpenCardID;
  for (auto& [id, d] : b.DeckCards) {
    CardStateSave s;
    s.ID = id;
    s.DeckIndex = d.DeckIndex;
    r.DeckCards[id] = s;
  }
  for (auto& [id, l] : b.LayoutCards) {
    CardStateSave s;
    s.ID = id;
    s.Area = Define::CardArea::Layout;
    s.XIndex = l.XIndex;
    s.YIndex = l.YIndex;
    r.LayoutCards[id] = s;
  }
  for (int i = 0; i < 40; ++i) {
    HistorySave h;
    h.Action = Define::Action::Draw;
    h.BackupID1 = b.DeckCards.At(i % 24).first;
    h.BackupState1 = r.DeckCards.At(i % 24).second;
    h.GUID = std::to_string(1000000 + i) + "abcdef0123456789abcdef0123";
    r.Historys.push_back(h);
  }
  return r;
}

void BM_StateFileWrite(benchmark::State& state) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "kelbrin_bench_save";
  std::filesystem::create_directories(dir);
  SaveManager::SetFilePath(dir.string());
  // Both copies replaced as the game replaces them (a temporary file renamed over the old one), with
  // no flush to the device.
  SaveManager::SetFileWriter([](const std::string& path, std::span<const uint8_t> bytes) {
    return ReplaceFile(path, bytes, false);
  });
  SaveData r = SampleRecord();
  for (auto _ : state) benchmark::DoNotOptimize(SaveManager::Save(r, Define::SaveDiv::State));
  SaveManager::SetFileWriter(nullptr);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StateFileWrite)->Unit(benchmark::kMicrosecond);

// The same record written as the game writes it: the second copy replaced (left to the system's
// write-back), the main copy replaced with its data flushed to the device, then one flush of the folder.
// The CPU column holds the process's own time (user and kernel), the time column the wait for the device.
void BM_StateFileWriteDurable(benchmark::State& state) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "kelbrin_bench_save_durable";
  std::filesystem::create_directories(dir);
  SaveManager::SetFilePath(dir.string());
  SaveData r = SampleRecord();
  for (auto _ : state) benchmark::DoNotOptimize(SaveManager::Save(r, Define::SaveDiv::State));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StateFileWriteDurable)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
