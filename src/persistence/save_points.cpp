// Save points of the game manager: the in-memory record of the game as it will stand once every motion
// has ended (taken from the records and counters at the moment of the move), and its write at most half
// a second later. Callers: the deal (a new record), removals, combos, draws, re-decks, re-deals, undos
// and hints. Still to come with their screens: the result screen (statistics, and IsPlaying false), coins
// and continues (settings), the review answer and the menu's settings, and the boot count at start-up
// (written by persistence/boot.cpp until the title screen lands).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <sstream>
#include <typeinfo>

#include "common/saturate.h"
#include "common/timing.h"
#include "game/card_view.h"
#include "game/pyramid_manager.h"
#include "persistence/save_manager.h"
#include "rules/deal_code.h"
#include "savefmt/file_store.h"
#include "savefmt/save_codec.h"

using eng::Sequence;

void PyramidManager::SaveNewData() {
  OnMemorySaveData = std::make_shared<SaveData>();
  OnMemorySaveData->IsPlaying = true;
  OnMemorySaveData->IsStartContinue = false;
}

namespace {
int SumOf(const std::vector<int>& v) {
  long long t = 0;
  for (int x : v) t += x;
  return static_cast<int>(std::min<long long>(t, INT32_MAX));
}

// Where a card lies, which way up and in which drawing order once its motions have ended, from the
// records alone: the pyramid by place, the stock by depth, the waste in the order it was laid, removed
// cards below the screen.
struct RestingPose {
  eng::Vec3 position;
  int order = 0;
  bool shadow = false;
};
}  // namespace

const BoardState& PyramidManager::SaveSource() const { return saveSource_ ? *saveSource_ : *this; }

// Gathered once for a whole record: each stock and waste card's place in its pile and the piles' sizes,
// and the places of the board as they are asked for.
struct PyramidManager::SavePoses {
  std::vector<int> deckPlace;   // in the stock table's order: the place in its pile, -1 once removed
  size_t pileSize[2] = {0, 0};  // the stock's and the waste's
  const eng::Vec2 *deck = nullptr, *altDeck = nullptr;
  // By card (Dense): its place in the pyramid's and the stock's tables (kAbsent when not in one), and
  // its view.
  static constexpr size_t kAbsent = SIZE_MAX;
  static constexpr int kCards = 52;
  size_t layoutAt[kCards], deckAt[kCards];
  Card* view[kCards] = {};
  // 0..51 for a card's identifier, -1 for any other string (two strings never share a number).
  static int Dense(const std::string& id) {
    int number;
    Define::CardMark mark;
    if (!ParseCardID(id, &number, &mark)) return -1;
    int m = static_cast<int>(mark);
    return m >= 0 && m < 4 ? m * 13 + number - 1 : -1;
  }
  // The entry's place in `table` as IndexOf gives it.
  template <class Table>
  static size_t IndexIn(const Table& table, const size_t* dense, const std::string& id) {
    int d = Dense(id);
    if (d < 0) return table.IndexOf(id);
    return dense[d] == kAbsent ? table.size() : dense[d];
  }
  Card* ViewOf(const PyramidManager& pm, const std::string& key) const {
    int d = Dense(key);
    if (d >= 0) return view[d];
    Card* const* c = pm.Cards.Find(key);
    return c ? *c : nullptr;
  }
  static constexpr int kSpots = 8;  // rows and places of the pyramid kept (1 to 7 are used)
  struct Spot {
    bool known = false;
    const eng::Vec2* at = nullptr;
  };
  Spot spots[kSpots][kSpots];

  // Everything from `b` and `pm` afresh (the tables are kept from record to record for their storage).
  void Gather(const BoardState& b, const PyramidManager& pm) {
    const LocationTable& places = pm.CardLocationInfo;
    pileSize[0] = pileSize[1] = 0;
    for (auto& row : spots)
      for (Spot& spot : row) spot = {};
    std::fill(std::begin(view), std::end(view), nullptr);
    std::fill(std::begin(layoutAt), std::end(layoutAt), kAbsent);
    std::fill(std::begin(deckAt), std::end(deckAt), kAbsent);
    size_t i = 0;
    for (auto& [k, l] : b.LayoutCards) {
      if (int d = Dense(k); d >= 0) layoutAt[d] = i;
      ++i;
    }
    i = 0;
    deckPlace.clear();
    deckPlace.reserve(b.DeckCards.size());
    for (auto& [k, d] : b.DeckCards) {
      deckPlace.push_back(d.IsRemoved ? -1 : static_cast<int>(pileSize[d.IsTrashed ? 1 : 0]++));
      if (int n = Dense(k); n >= 0) deckAt[n] = i;
      ++i;
    }
    for (auto& [k, c] : pm.Cards)
      if (int d = Dense(k); d >= 0) view[d] = c;
    deck = places.Find("DECK");
    altDeck = places.Find("ALTDECK");
  }
  const eng::Vec2* LayoutSpot(const LocationTable& places, int row, int place) {
    if (row < 0 || row >= kSpots || place < 0 || place >= kSpots) return places.Find(LayoutKey(row, place));
    Spot& s = spots[row][place];
    if (!s.known) s = {true, places.Find(LayoutKey(row, place))};
    return s.at;
  }
  static eng::Vec3 At(const eng::Vec2* p, float z) {
    return p ? eng::Vec3{p->x, p->y, z} : eng::Vec3{0, 0, z};
  }

  class Scope;  // the tables for a scope, unless an outer one has them already
};

class PyramidManager::SavePoses::Scope {
 public:
  explicit Scope(PyramidManager& pm) : pm_(pm), mine_(!pm.savePoses_) {
    if (!mine_) return;
    if (!pm.savePosesKept_) pm.savePosesKept_.reset(new SavePoses);
    pm.savePosesKept_->Gather(pm.SaveSource(), pm);
    pm.savePoses_ = pm.savePosesKept_.get();
  }
  ~Scope() {
    if (mine_) pm_.savePoses_ = nullptr;
  }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  PyramidManager& pm_;
  bool mine_;
};

void PyramidManager::SavePosesFree::operator()(SavePoses* p) const { delete p; }

void PyramidManager::SaveBaseInfo() {
  if (!OnMemorySaveData) return;
  const BoardState& b = SaveSource();
  bool next = saveSource_ != nullptr;  // a scheduled deal: the deal's counters have gone into the game's
  SaveData& r = *OnMemorySaveData;
  r.Continues = Continues;
  r.Score = b.Score;
  r.ScoreGUID = ScoreGUID;
  r.Draws = b.Draws;
  r.Pyramids = Pyramids;
  r.DeelRefresh = b.DeelRefresh;
  r.MaxComboCount = b.MaxComboCount;
  r.UndoCountDeal = b.UndoCountDeal;
  r.HintCountDeal = next ? 0 : HintCountDeal;
  r.DrawCountDeal = b.DrawCountDeal;
  r.UndoCount = next ? SatAdd(UndoCount, UndoCountDeal) : UndoCount;
  r.HintCount = HintCount;
  r.ComboCountGame = next ? SatAdd(ComboCountGame, SumOf(ComboCountsDeal)) : ComboCountGame;
  r.DrawCount = next ? SatAdd(DrawCount, DrawCountDeal) : DrawCount;
}

void PyramidManager::SaveOpenCardInfo() {
  if (!OnMemorySaveData) return;
  OnMemorySaveData->DeckOpenCardID = SaveSource().DeckOpenCardID;
  OnMemorySaveData->AltDeckOpenCardID = SaveSource().AltDeckOpenCardID;
}

namespace {
CardStateSave DeckSave(PyramidManager& pm, Card* view, const std::string& key, const DeckCard& rec) {
  CardStateSave save;
  save.DeckIndex = rec.DeckIndex;
  save.IsTrashed = rec.IsTrashed;
  pm.SaveCommonCardInfo(save, view, rec);
  save.ID = key;
  return save;
}

CardStateSave LayoutSave(PyramidManager& pm, Card* view, const std::string& key, const LayoutCard& rec) {
  CardStateSave save;
  save.XIndex = rec.XIndex;
  save.YIndex = rec.YIndex;
  pm.SaveCommonCardInfo(save, view, rec);
  save.ID = key;
  return save;
}

// `out` as `in` turned by `make`: while a deal's cards stay the same the table keeps its entries and
// only their values are replaced.
template <class Out, class In, class Make>
void Refill(Out& out, const In& in, Make make) {
  bool same = out.size() == in.size() && std::equal(out.begin(), out.end(), in.begin(),
                                                    [](auto& a, auto& b) { return a.first == b.first; });
  if (!same) {
    out = {};
    for (auto& [key, rec] : in) out[key] = make(key, rec);
    return;
  }
  size_t i = 0;
  for (auto& [key, rec] : in) out.ValueAt(i++) = make(key, rec);
}
}  // namespace

void PyramidManager::SaveCardInfo() {
  if (!OnMemorySaveData) return;
  SavePoses::Scope poses(*this);
  const SavePoses& p = *savePoses_;
  Refill(OnMemorySaveData->DeckCards, SaveSource().DeckCards,
         [&](const std::string& key, const DeckCard& rec) {
           return DeckSave(*this, p.ViewOf(*this, key), key, rec);
         });
  Refill(OnMemorySaveData->LayoutCards, SaveSource().LayoutCards,
         [&](const std::string& key, const LayoutCard& rec) {
           return LayoutSave(*this, p.ViewOf(*this, key), key, rec);
         });
}

void PyramidManager::SaveDeckCardInfo(const std::string& key, const DeckCard& rec) {
  SavePoses::Scope poses(*this);
  OnMemorySaveData->DeckCards[key] = DeckSave(*this, savePoses_->ViewOf(*this, key), key, rec);
}

void PyramidManager::SaveLayoutCardInfo(const std::string& key, const LayoutCard& rec) {
  SavePoses::Scope poses(*this);
  OnMemorySaveData->LayoutCards[key] = LayoutSave(*this, savePoses_->ViewOf(*this, key), key, rec);
}

void PyramidManager::SaveCommonCardInfo(CardStateSave& save, Card* view, const CardState& cardSt) {
  // The pose is the one the card will rest in, whatever is still moving on screen.
  const BoardState& b = SaveSource();
  SavePoses::Scope scope(*this);
  SavePoses& poses = *savePoses_;
  std::string id = view ? view->ID : save.ID.value_or("");
  RestingPose pose;
  // The two kinds are final: their type alone says which a record is.
  const auto* lc = typeid(cardSt) == typeid(LayoutCard) ? static_cast<const LayoutCard*>(&cardSt) : nullptr;
  const auto* dc = typeid(cardSt) == typeid(DeckCard) ? static_cast<const DeckCard*>(&cardSt) : nullptr;
  if (lc) {
    // z: the card's place in the pyramid's table (past its end when not in it).
    size_t index = SavePoses::IndexIn(b.LayoutCards, poses.layoutAt, id);
    eng::Vec3 at = SavePoses::At(poses.LayoutSpot(CardLocationInfo, lc->YIndex, lc->XIndex),
                                 static_cast<float>(index) * -0.01f);
    pose = {at, CardView::LayoutOrder(lc->YIndex, lc->XIndex), !lc->IsRemoved};
  } else if (dc) {
    // Each pile: the cards still in it in table order; the top and bottom ones cast a shadow, and the
    // waste is stacked in the order it was laid.
    const size_t pileSize = poses.pileSize[dc->IsTrashed ? 1 : 0];
    size_t place = pileSize;
    if (size_t at = SavePoses::IndexIn(b.DeckCards, poses.deckAt, id); at < b.DeckCards.size()) {
      const DeckCard& d = b.DeckCards.At(at).second;
      if (!d.IsRemoved && d.IsTrashed == dc->IsTrashed) place = static_cast<size_t>(poses.deckPlace[at]);
    }
    bool inPile = place < pileSize;
    if (dc->IsTrashed) {
      pose = {SavePoses::At(poses.altDeck, dc->DeckIndex * -0.001f), inPile ? static_cast<int>(place) : 0,
              inPile && (place == 0 || place + 1 == pileSize)};
    } else {
      pose = {SavePoses::At(poses.deck, dc->DeckIndex * 0.001f), CardView::DeckOrder(dc->DeckIndex),
              inPile && (place == 0 || place + 1 == pileSize)};
    }
  }
  if (cardSt.IsRemoved) pose.position.y = -7;
  save.PosiX = pose.position.x;
  save.PosiY = pose.position.y;
  save.PosiZ = pose.position.z;
  save.SortingOrder = pose.order;
  save.CardImageSortingOrder = pose.order;
  save.CardShadowSortingOrder = pose.order - 2;
  save.CardShadowEnabled = pose.shadow;
  save.ID = id;
  save.Surface = cardSt.Surface;
  save.Area = cardSt.Area;
  save.IsRemoved = cardSt.IsRemoved;
  save.Sort = cardSt.Sort;
}

namespace {
// Whether two entries share a GUID (a record read from a crafted file may repeat one): their hashes
// first, the strings only when two hashes meet.
bool RepeatsGUID(const std::vector<History>& list) {
  std::vector<size_t> hashes;
  hashes.reserve(list.size());
  for (auto& h : list) hashes.push_back(std::hash<std::string>{}(h.GUID));
  std::sort(hashes.begin(), hashes.end());
  return std::adjacent_find(hashes.begin(), hashes.end()) != hashes.end();
}
}  // namespace

void PyramidManager::SaveHistoryinfo() {
  if (!OnMemorySaveData) return;
  SavePoses::Scope poses(*this);
  const std::vector<History>& source = SaveSource().Historys;
  auto& list = OnMemorySaveData->Historys;
  if (RepeatsGUID(source)) {
    list.clear();
    for (auto& h : source) SaveHistoryinfo(h);
  } else {
    // Each entry written over the one in its place: their strings keep their storage.
    list.resize(source.size());
    for (size_t i = 0; i < source.size(); ++i) FillHistory(list[i], source[i]);
  }
  OnMemorySaveData->ExScoreHistorys = SaveSource().ExScoreHistorys;
  OnMemorySaveData->ComboCountsDeal = SaveSource().ComboCountsDeal;
}

void PyramidManager::SaveHistoryinfo(const History& hist) {
  auto& list = OnMemorySaveData->Historys;
  for (auto& e : list)
    if (e.GUID && *e.GUID == hist.GUID) return;
  HistorySave hs;
  FillHistory(hs, hist);
  list.push_back(std::move(hs));
}

void PyramidManager::FillHistory(HistorySave& hs, const History& hist) {
  SavePoses::Scope poses(*this);
  hs.Action = hist.Action;
  auto state = [&](const std::optional<std::string>& id,
                   const std::shared_ptr<CardState>& st) -> std::optional<CardStateSave> {
    if (!st || !id) return std::nullopt;
    CardStateSave save;
    save.ID = *id;
    SaveCommonCardInfo(save, nullptr, *st);
    // Only the state before the move is kept; the places are the card's present ones.
    save.DeckIndex = 0;
    save.IsTrashed = false;
    save.XIndex = save.YIndex = 0;
    return save;
  };
  hs.BackupState1 = state(hist.BackupID1, hist.BackupState1);
  hs.BackupID1 = hs.BackupState1 ? hist.BackupID1 : std::nullopt;
  hs.BackupState2 = state(hist.BackupID2, hist.BackupState2);
  hs.BackupID2 = hs.BackupState2 ? hist.BackupID2 : std::nullopt;
  hs.GUID = hist.GUID;
  hs.Score = hist.Score;
}

void PyramidManager::SaveAllGameState() {
  if (!OnMemorySaveData) return;
  // A deal that has been decided but not laid out yet is written as it will stand: the game goes on
  // from the next pyramid with everything this one earned.
  std::optional<BoardState> next;
  if (!NextDeal.empty()) {
    next.emplace(static_cast<const BoardState&>(*this));
    rules::ResetDeal(*next);
    rules::Deal(*next, NextDeal);
    saveSource_ = &*next;
  }
  {
    SavePoses::Scope poses(*this);
    SaveBaseInfo();
    SaveOpenCardInfo();
    SaveCardInfo();
    SaveHistoryinfo();
  }
  saveSource_ = nullptr;
}

void PyramidManager::SaveMove(const char* kind) {
  lastMoveKind_ = kind;
  SaveAllGameState();
  SaveFlush();
}

void PyramidManager::SaveFlush() {
  if (!OnMemorySaveData) return;
  NoteSavedState('m');
  // The first move waiting starts the clock; later ones only refresh what it will write.
  if (SaveQue++ == 0) pendingWrite_ = StartSequence(SaveFlushCroutine());
}

Sequence PyramidManager::SaveFlushCroutine() {
  co_await eng::Seconds(Timing::kSaveDebounce);
  if (SaveQue > 0) {
    SaveQue = 0;
    WriteStateFile();
  }
}

Sequence PyramidManager::WaitSequencesAndDoSave(std::vector<eng::SequenceHandle> /*waits*/) {
  // The move's record is taken now, as it will stand when the motions end; nothing waits for them.
  SaveMove("move");
  co_return;
}

void PyramidManager::WriteStateFile() {
  if (!OnMemorySaveData) return;
  SaveManager::Save(*OnMemorySaveData, Define::SaveDiv::State);
  ++StateWrites;
  WriteDealCodeFile();
  NoteSavedState('w');
}

void PyramidManager::FlushPendingSave() {
  if (SaveQue <= 0) return;
  SaveQue = 0;  // the waiting debounce finds nothing left to do
  pendingWrite_.Stop();
  WriteStateFile();
}

// ---- the deal code of the record on disk ----

// "DealCode" beside the save files: the game, the pyramid's place in it and its code, so a restored game
// can show its code; the State file's bytes stay as its format fixes them. Replaced whole but left to
// the system's write-back: after a power cut it may still name the deal before, which the restore tells
// apart by the game, pyramid and re-deck it names.
void PyramidManager::WriteDealCodeFile() {
  if (!OnMemorySaveData) return;
  std::optional<uint64_t> seed = NextDeal.empty() ? DealSeed : NextDealSeed;
  std::string line;
  if (seed)
    line = OnMemorySaveData->ScoreGUID.value_or("") + " " + std::to_string(OnMemorySaveData->Pyramids) + " " +
           std::to_string(OnMemorySaveData->DeelRefresh) + " " + rules::EncodeDealCode(*seed) + "\n";
  if (line == dealCodeWritten_) return;
  dealCodeWritten_ = line;
  ReplaceFile(SaveManager::FilePath() + "/DealCode",
              std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(line.data()), line.size()), false);
}

std::optional<uint64_t> PyramidManager::ReadDealCodeFile(const SaveData& r) {
  std::vector<uint8_t> bytes;
  if (ReadWholeFile(SaveManager::FilePath() + "/DealCode", bytes) != ReadResult::Ok || bytes.size() > 256)
    return {};
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::string guid, code;
  int pyramids = -1, deelRefresh = -1;
  if (!(in >> guid >> pyramids >> deelRefresh >> code)) return {};
  if (guid != r.ScoreGUID.value_or("") || pyramids != r.Pyramids || deelRefresh != r.DeelRefresh) return {};
  return rules::DecodeDealCode(code);
}

// ---- the move log for tests ----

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

void PyramidManager::NoteSavedState(char kind) {
  if (MoveLogFd() < 0 || !OnMemorySaveData) return;
  // FNV-1a of the encoded record: the same bytes as the file would hold.
  uint64_t h = 1469598103934665603ull;
  for (uint8_t byte : EncodeSaveData(*OnMemorySaveData)) h = (h ^ byte) * 1099511628211ull;
  char buf[96];
  std::snprintf(buf, sizeof buf, "%c %.6f %016llx %s\n", kind, eng::Time::time(),
                static_cast<unsigned long long>(h), kind == 'm' ? lastMoveKind_ : "");
  LogLine(buf);
}

void PyramidManager::NoteSceneTime() {
  if (MoveLogFd() < 0) return;
  char buf[32];
  std::snprintf(buf, sizeof buf, "t %.6f\n", eng::Time::time());
  LogLine(buf);
}
