// The save keeper's save points and writes: the record in memory is taken at the moment of each move, as
// the board will stand once every motion has ended (savefmt/resting_record.h), and written at most half
// a second later, whatever is still moving. Callers: the deal (a new record), removals, combos, draws,
// re-decks, re-deals, undos and hints; the end of a game marks the record no longer in play.
#include "persistence/save_keeper.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <sstream>

#include "common/timing.h"
#include "game/pyramid_manager.h"
#include "persistence/save_manager.h"
#include "rules/deal_code.h"
#include "savefmt/file_store.h"
#include "savefmt/play_file.h"
#include "savefmt/save_codec.h"

using eng::Sequence;

SaveKeeper& SaveKeeper::Attach(PyramidManager& pm) {
  auto keeper = std::make_shared<SaveKeeper>(pm);
  SaveKeeper* k = keeper.get();
  SaveEvents& ev = pm.events.save;
  ev.moveMade.Connect([k](const char* kind) { k->SaveMove(kind); });
  ev.frameUpdate.Connect([k] { k->NoteSceneTime(); });
  ev.newData.Set([k] { k->SaveNewData(); });
  ev.allGameState.Set([k] { k->SaveAllGameState(); });
  ev.baseInfo.Set([k] { k->SaveBaseInfo(); });
  ev.openCardInfo.Set([k] { k->SaveOpenCardInfo(); });
  ev.cardInfo.Set([k] { k->SaveCardInfo(); });
  ev.historyInfo.Set([k] { k->SaveHistoryinfo(); });
  ev.deckCardInfo.Set([k](const std::string& key, const DeckCard& rec) { k->SaveDeckCardInfo(key, rec); });
  ev.layoutCardInfo.Set(
      [k](const std::string& key, const LayoutCard& rec) { k->SaveLayoutCardInfo(key, rec); });
  ev.commonCardInfo.Set(
      [k](CardStateSave& save, Card* view, const CardState& st) { k->SaveCommonCardInfo(save, view, st); });
  ev.historyEntry.Set([k](const History& h) { k->SaveHistoryinfo(h); });
  ev.fillHistory.Set([k](HistorySave& entry, const History& h) { k->FillHistory(entry, h); });
  ev.flush.Set([k](const char* kind) { k->SaveFlush(kind); });
  ev.writeStateFile.Set([k] { k->WriteStateFile(); });
  ev.flushPending.Set([k] { k->FlushPendingSave(); });
  ev.writePlayFile.Set([k] { k->WritePlayFile(true); });
  ev.flushSequence.Set([k] { return k->SaveFlushCroutine(); });
  ev.loadGame.Set([k] { return k->LoadGame(); });
  ev.loadDeel.Set([k] { return k->LoadDeel(); });
  ev.loadCardView.Set([k](Card* c, const CardStateSave& save) { k->LoadCardView(c, save); });
  pm.AdoptPart(std::move(keeper));
  return *k;
}

// ---- the record in memory ----

void SaveKeeper::SaveNewData() {
  pm_.OnMemorySaveData = std::make_shared<SaveData>();
  pm_.OnMemorySaveData->IsPlaying = true;
  pm_.OnMemorySaveData->IsStartContinue = false;
}

GameTotals SaveKeeper::Totals() const {
  GameTotals t;
  t.Continues = pm_.Continues;
  t.ScoreGUID = pm_.ScoreGUID;
  t.Pyramids = pm_.Pyramids;
  t.HintCountDeal = pm_.Board().HintCountDeal;
  t.UndoCount = pm_.UndoCount;
  t.HintCount = pm_.HintCount;
  t.ComboCountGame = pm_.ComboCountGame;
  t.DrawCount = pm_.DrawCount;
  return t;
}

const RestingPoses& SaveKeeper::Poses() {
  poses_.Gather(pm_.Board(), pm_.CardLocationInfo);
  return poses_;
}

void SaveKeeper::SaveAllGameState() {
  if (!pm_.OnMemorySaveData) return;
  maker_.Fill(*pm_.OnMemorySaveData, pm_.Board(), pm_.CardLocationInfo, Totals(), pm_.NextDeal);
}

void SaveKeeper::SaveBaseInfo() {
  if (pm_.OnMemorySaveData) FillBaseInfo(*pm_.OnMemorySaveData, pm_.Board(), Totals());
}

void SaveKeeper::SaveOpenCardInfo() {
  if (pm_.OnMemorySaveData) FillOpenCardInfo(*pm_.OnMemorySaveData, pm_.Board());
}

void SaveKeeper::SaveCardInfo() {
  if (pm_.OnMemorySaveData) FillCardInfo(*pm_.OnMemorySaveData, Poses());
}

void SaveKeeper::SaveHistoryinfo() {
  if (pm_.OnMemorySaveData) FillHistoryInfo(*pm_.OnMemorySaveData, Poses());
}

void SaveKeeper::SaveDeckCardInfo(const std::string& key, const DeckCard& rec) {
  if (pm_.OnMemorySaveData) pm_.OnMemorySaveData->DeckCards[key] = DeckCardSave(Poses(), key, rec);
}

void SaveKeeper::SaveLayoutCardInfo(const std::string& key, const LayoutCard& rec) {
  if (pm_.OnMemorySaveData) pm_.OnMemorySaveData->LayoutCards[key] = LayoutCardSave(Poses(), key, rec);
}

void SaveKeeper::SaveCommonCardInfo(CardStateSave& save, Card* view, const CardState& cardSt) {
  FillCardSave(save, Poses(), view ? view->ID : save.ID.value_or(""), cardSt);
}

void SaveKeeper::SaveHistoryinfo(const History& hist) {
  if (pm_.OnMemorySaveData) AddHistorySave(*pm_.OnMemorySaveData, Poses(), hist);
}

void SaveKeeper::FillHistory(HistorySave& entry, const History& hist) {
  FillHistorySave(entry, Poses(), hist);
}

// ---- writing ----

void SaveKeeper::SaveMove(const char* kind) {
  SaveAllGameState();
  SaveFlush(kind);
}

void SaveKeeper::SaveFlush(const char* kind) {
  if (kind) lastMoveKind_ = kind;
  if (!pm_.OnMemorySaveData) return;
  NoteSavedState('m');
  // The first move waiting starts the clock; later ones only refresh what it will write.
  if (pm_.SaveQue++ == 0) pendingWrite_ = pm_.StartSequence(SaveFlushCroutine());
}

Sequence SaveKeeper::SaveFlushCroutine() {
  co_await eng::Seconds(Timing::kSaveDebounce);
  if (pm_.SaveQue > 0) {
    pm_.SaveQue = 0;
    WriteStateFile();
  }
}

void SaveKeeper::WriteStateFile() {
  if (!pm_.OnMemorySaveData) return;
  SaveManager::Save(*pm_.OnMemorySaveData, Define::SaveDiv::State);
  // After the record: a cut between the two leaves the counts a move behind, or a new game's record with
  // the last game's counts, which it does not take; never counts ahead of their record. Its name reaches
  // the device with the next record's flush of the folder.
  WritePlayFile(false);
  ++pm_.StateWrites;
  WriteDealCodeFile();
  NoteSavedState('w');
}

void SaveKeeper::FlushPendingSave() {
  // With no move waiting, the time played since the last one.
  if (pm_.SaveQue <= 0) {
    WritePlayFile(true);
    return;
  }
  pm_.SaveQue = 0;  // the waiting debounce finds nothing left to do
  pendingWrite_.Stop();
  WriteStateFile();
}

// ---- the moves and the time of the record's game ----

void SaveKeeper::WritePlayFile(bool flushFolder) {
  if (!pm_.OnMemorySaveData) return;
  // Between a new game's reset and its deal the record is still the last game's: its counts are gone.
  const std::string& id = pm_.OnMemorySaveData->ScoreGUID.value_or("");
  if (id.empty() || id != pm_.ScoreGUID) return;
  PlayFile f;
  f.gameId = id;
  f.moves = pm_.Moves;
  f.milliseconds =
      std::clamp<int64_t>(static_cast<int64_t>(pm_.ElapsedSeconds * 1000), 0, PlayFile::kMaxMilliseconds);
  if (f == playWritten_) return;
  const std::string& folder = SaveManager::FilePath();
  // Tried again with the next write when it fails.
  if (f.Save(folder) && (!flushFolder || FlushFolderOf(PlayFile::PathIn(folder)))) playWritten_ = f;
}

void SaveKeeper::RestorePlayFile() {
  const PlayFile f = PlayFile::Load(SaveManager::FilePath());
  const bool ours = !pm_.ScoreGUID.empty() && f.gameId == pm_.ScoreGUID;
  pm_.Moves = ours ? f.moves : 0;
  pm_.ElapsedSeconds = ours ? static_cast<double>(f.milliseconds) / 1000 : 0;
  if (ours) playWritten_ = f;
}

// ---- the deal code of the record on disk ----

// The State file's bytes stay as its format fixes them, so the code is kept beside it. Replaced whole but
// left to the system's write-back: after a power cut it may still name the deal before, which the restore
// tells apart by the game, pyramid and re-deck it names.
void SaveKeeper::WriteDealCodeFile() {
  if (!pm_.OnMemorySaveData) return;
  const SaveData& r = *pm_.OnMemorySaveData;
  std::optional<uint64_t> seed = pm_.NextDeal.empty() ? pm_.DealSeed : pm_.NextDealSeed;
  std::string line;
  if (seed)
    line = r.ScoreGUID.value_or("") + " " + std::to_string(r.Pyramids) + " " + std::to_string(r.DeelRefresh) +
           " " + rules::EncodeDealCode(*seed) + "\n";
  if (line == dealCodeWritten_) return;
  // Tried again with the next write when it fails.
  if (ReplaceFile(SaveManager::FilePath() + "/DealCode",
                  std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(line.data()), line.size()),
                  false))
    dealCodeWritten_ = line;
}

namespace {
// Whether the seed deals the record's board: every card where rules::Deal lays it, with its sort key.
bool DealsRecord(uint64_t seed, const SaveData& r) {
  const auto dealt = rules::DealOrderFromSeed(seed);
  if (dealt.size() != r.LayoutCards.size() + r.DeckCards.size()) return false;
  size_t pos = 0;
  for (int y = 1; y <= Define::LayoutLevel; ++y)
    for (int x = 1; x <= y; ++x, ++pos) {
      const CardStateSave* s = r.LayoutCards.Find(dealt[pos].second);
      if (!s || s->Sort != dealt[pos].first || s->YIndex != y || s->XIndex != x) return false;
    }
  for (int j = 1; pos < dealt.size(); ++j, ++pos) {
    const CardStateSave* s = r.DeckCards.Find(dealt[pos].second);
    if (!s || s->Sort != dealt[pos].first || s->DeckIndex != j) return false;
  }
  return true;
}
}  // namespace

std::optional<uint64_t> SaveKeeper::ReadDealCodeFile(const SaveData& r) {
  std::vector<uint8_t> bytes;
  if (ReadWholeFile(SaveManager::FilePath() + "/DealCode", bytes) != ReadResult::Ok || bytes.size() > 256)
    return {};
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::string guid, code;
  int pyramids = -1, deelRefresh = -1;
  if (!(in >> guid >> pyramids >> deelRefresh >> code)) return {};
  if (guid != r.ScoreGUID.value_or("") || pyramids != r.Pyramids || deelRefresh != r.DeelRefresh) return {};
  // The file is only a note beside the record: a code that deals another board is not this one's.
  std::optional<uint64_t> seed = rules::DecodeDealCode(code);
  if (seed && !DealsRecord(*seed, r)) return {};
  return seed;
}

// ---- the move log ----

namespace {
int MoveLogFd() {
  static int fd = [] {
    const char* path = std::getenv("KELBRIN_MOVE_LOG");
    return path && *path ? ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
  }();
  return fd;
}
void LogLine(const std::string& line) {
  if (int fd = MoveLogFd(); fd >= 0) {
    ssize_t n = ::write(fd, line.data(), line.size());
    (void)n;
  }
}
}  // namespace

void SaveKeeper::NoteSavedState(char kind) {
  if (MoveLogFd() < 0 || !pm_.OnMemorySaveData) return;
  // FNV-1a of the encoded record: the same bytes as the file would hold.
  uint64_t h = 1469598103934665603ull;
  for (uint8_t byte : EncodeSaveData(*pm_.OnMemorySaveData)) h = (h ^ byte) * 1099511628211ull;
  char buf[96];
  std::snprintf(buf, sizeof buf, "%c %.6f %016llx %s\n", kind, eng::Time::time(),
                static_cast<unsigned long long>(h), kind == 'm' ? lastMoveKind_ : "");
  LogLine(buf);
}

void SaveKeeper::NoteSceneTime() {
  if (MoveLogFd() < 0) return;
  char buf[32];
  std::snprintf(buf, sizeof buf, "t %.6f\n", eng::Time::time());
  LogLine(buf);
}
