#include "savefmt/resting_record.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <iterator>
#include <memory>

#include "common/saturate.h"
#include "rules/board_rules.h"

namespace {
int SumOf(const std::vector<int>& v) {
  long long t = 0;
  for (int x : v) t += x;
  return static_cast<int>(std::min<long long>(t, INT32_MAX));
}

eng::Vec3 At(const eng::Vec2* p, float z) { return p ? eng::Vec3{p->x, p->y, z} : eng::Vec3{0, 0, z}; }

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

// ---- poses ----

// 0..51 for a card's identifier, -1 for any other string (two strings never share a number).
int RestingPoses::Dense(const std::string& id) {
  int number;
  Define::CardMark mark;
  if (!ParseCardID(id, &number, &mark)) return -1;
  int m = static_cast<int>(mark);
  return m >= 0 && m < 4 ? m * 13 + number - 1 : -1;
}

// The entry's place in `table` as IndexOf gives it.
template <class Table>
size_t RestingPoses::IndexIn(const Table& table, const size_t* dense, const std::string& id) {
  int d = Dense(id);
  if (d < 0) return table.IndexOf(id);
  return dense[d] == kAbsent ? table.size() : dense[d];
}

void RestingPoses::Gather(const BoardState& b, const LocationTable& places) {
  board_ = &b;
  places_ = &places;
  pileSize_[0] = pileSize_[1] = 0;
  for (auto& row : spots_)
    for (Spot& spot : row) spot = {};
  std::fill(std::begin(layoutAt_), std::end(layoutAt_), kAbsent);
  std::fill(std::begin(deckAt_), std::end(deckAt_), kAbsent);
  size_t i = 0;
  for (auto& [k, l] : b.LayoutCards) {
    if (int d = Dense(k); d >= 0) layoutAt_[d] = i;
    ++i;
  }
  i = 0;
  deckPlace_.clear();
  deckPlace_.reserve(b.DeckCards.size());
  for (auto& [k, d] : b.DeckCards) {
    deckPlace_.push_back(d.IsRemoved ? -1 : static_cast<int>(pileSize_[d.IsTrashed ? 1 : 0]++));
    if (int n = Dense(k); n >= 0) deckAt_[n] = i;
    ++i;
  }
  deck_ = places.Find("DECK");
  altDeck_ = places.Find("ALTDECK");
}

const eng::Vec2* RestingPoses::LayoutSpot(int row, int place) const {
  if (row < 0 || row >= kSpots || place < 0 || place >= kSpots) return places_->Find(LayoutKey(row, place));
  Spot& s = spots_[row][place];
  if (!s.known) s = {true, places_->Find(LayoutKey(row, place))};
  return s.at;
}

RestingPose RestingPoses::Removed(RestingPose pose, const CardState& state) {
  if (state.IsRemoved) pose.position.y = -7;
  return pose;
}

RestingPose RestingPoses::Of(const std::string& id, const LayoutCard& lc) const {
  // z: the card's place in the pyramid's table (past its end when not in it).
  size_t index = IndexIn(board_->LayoutCards, layoutAt_, id);
  eng::Vec3 at = At(LayoutSpot(lc.YIndex, lc.XIndex), static_cast<float>(index) * -0.01f);
  return Removed({at, RestingOrder::Layout(lc.YIndex, lc.XIndex), !lc.IsRemoved}, lc);
}

RestingPose RestingPoses::Of(const std::string& id, const DeckCard& dc) const {
  // Each pile: the cards still in it in table order; the top and bottom ones cast a shadow, and the
  // waste is stacked in the order it was laid.
  const BoardState& b = *board_;
  const size_t pileSize = pileSize_[dc.IsTrashed ? 1 : 0];
  size_t place = pileSize;
  if (size_t at = IndexIn(b.DeckCards, deckAt_, id); at < b.DeckCards.size()) {
    const DeckCard& d = b.DeckCards.At(at).second;
    if (!d.IsRemoved && d.IsTrashed == dc.IsTrashed) place = static_cast<size_t>(deckPlace_[at]);
  }
  bool inPile = place < pileSize;
  bool shadow = inPile && (place == 0 || place + 1 == pileSize);
  if (dc.IsTrashed)
    return Removed({At(altDeck_, dc.DeckIndex * -0.001f), inPile ? static_cast<int>(place) : 0, shadow}, dc);
  return Removed({At(deck_, dc.DeckIndex * 0.001f), RestingOrder::Deck(dc.DeckIndex), shadow}, dc);
}

RestingPose RestingPoses::Of(const std::string& id, const CardState& state) const {
  // The two kinds are final: a record is one of them or a bare state.
  if (auto* lc = dynamic_cast<const LayoutCard*>(&state)) return Of(id, *lc);
  if (auto* dc = dynamic_cast<const DeckCard*>(&state)) return Of(id, *dc);
  return Removed({}, state);
}

// ---- one card, one history entry ----

void FillCardSave(CardStateSave& save, const RestingPoses& poses, const std::string& id,
                  const CardState& state) {
  RestingPose pose = poses.Of(id, state);
  save.PosiX = pose.position.x;
  save.PosiY = pose.position.y;
  save.PosiZ = pose.position.z;
  save.SortingOrder = pose.order;
  save.CardImageSortingOrder = pose.order;
  save.CardShadowSortingOrder = static_cast<int>(static_cast<unsigned>(pose.order) - 2u);
  save.CardShadowEnabled = pose.shadow;
  save.ID = id;
  save.Surface = state.Surface;
  save.Area = state.Area;
  save.IsRemoved = state.IsRemoved;
  save.Sort = state.Sort;
}

CardStateSave DeckCardSave(const RestingPoses& poses, const std::string& key, const DeckCard& card) {
  CardStateSave save;
  save.DeckIndex = card.DeckIndex;
  save.IsTrashed = card.IsTrashed;
  FillCardSave(save, poses, key, card);
  return save;
}

CardStateSave LayoutCardSave(const RestingPoses& poses, const std::string& key, const LayoutCard& card) {
  CardStateSave save;
  save.XIndex = card.XIndex;
  save.YIndex = card.YIndex;
  FillCardSave(save, poses, key, card);
  return save;
}

void FillHistorySave(HistorySave& hs, const RestingPoses& poses, const History& hist) {
  hs.Action = hist.Action;
  auto state = [&](const std::optional<std::string>& id,
                   const std::shared_ptr<CardState>& st) -> std::optional<CardStateSave> {
    if (!st || !id) return std::nullopt;
    CardStateSave save;
    FillCardSave(save, poses, *id, *st);
    return save;
  };
  hs.BackupState1 = state(hist.BackupID1, hist.BackupState1);
  hs.BackupID1 = hs.BackupState1 ? hist.BackupID1 : std::nullopt;
  hs.BackupState2 = state(hist.BackupID2, hist.BackupState2);
  hs.BackupID2 = hs.BackupState2 ? hist.BackupID2 : std::nullopt;
  hs.GUID = hist.GUID;
  hs.Score = hist.Score;
}

// ---- the record's parts ----

void FillBaseInfo(SaveData& r, const BoardState& board, const GameTotals& t, const BoardState* next) {
  // A scheduled deal: the deal's counters go into the game's.
  const BoardState& b = next ? *next : board;
  r.Continues = t.Continues;
  r.Score = b.Score;
  r.ScoreGUID = t.ScoreGUID;
  r.Draws = b.Draws;
  r.Pyramids = t.Pyramids;
  r.DeelRefresh = b.DeelRefresh;
  r.MaxComboCount = b.MaxComboCount;
  r.UndoCountDeal = b.UndoCountDeal;
  r.HintCountDeal = next ? 0 : t.HintCountDeal;
  r.DrawCountDeal = b.DrawCountDeal;
  r.UndoCount = next ? SatAdd(t.UndoCount, board.UndoCountDeal) : t.UndoCount;
  r.HintCount = t.HintCount;
  r.ComboCountGame = next ? SatAdd(t.ComboCountGame, SumOf(board.ComboCountsDeal)) : t.ComboCountGame;
  r.DrawCount = next ? SatAdd(t.DrawCount, board.DrawCountDeal) : t.DrawCount;
}

void FillOpenCardInfo(SaveData& r, const BoardState& b) {
  r.DeckOpenCardID = b.DeckOpenCardID;
  r.AltDeckOpenCardID = b.AltDeckOpenCardID;
}

void FillCardInfo(SaveData& r, const RestingPoses& poses) {
  const BoardState& b = poses.board();
  Refill(r.DeckCards, b.DeckCards,
         [&](const std::string& key, const DeckCard& rec) { return DeckCardSave(poses, key, rec); });
  Refill(r.LayoutCards, b.LayoutCards,
         [&](const std::string& key, const LayoutCard& rec) { return LayoutCardSave(poses, key, rec); });
}

void AddHistorySave(SaveData& r, const RestingPoses& poses, const History& hist) {
  auto& list = r.Historys;
  for (auto& e : list)
    if (e.GUID && *e.GUID == hist.GUID) return;
  HistorySave hs;
  FillHistorySave(hs, poses, hist);
  list.push_back(std::move(hs));
}

void FillHistoryInfo(SaveData& r, const RestingPoses& poses) {
  const BoardState& b = poses.board();
  const std::vector<History>& source = b.Historys;
  auto& list = r.Historys;
  if (RepeatsGUID(source)) {
    list.clear();
    for (auto& h : source) AddHistorySave(r, poses, h);
  } else {
    // Each entry written over the one in its place: their strings keep their storage.
    list.resize(source.size());
    for (size_t i = 0; i < source.size(); ++i) FillHistorySave(list[i], poses, source[i]);
  }
  r.ExScoreHistorys = b.ExScoreHistorys;
  r.ComboCountsDeal = b.ComboCountsDeal;
}

// ---- whole records ----

void RestingRecordMaker::Fill(SaveData& out, const BoardState& board, const LocationTable& places,
                              const GameTotals& totals, const DealOrder& nextDeal) {
  std::optional<BoardState> scheduled;
  if (!nextDeal.empty()) {
    scheduled.emplace(board);
    rules::ResetDeal(*scheduled);
    rules::Deal(*scheduled, nextDeal);
  }
  const BoardState* next = scheduled ? &*scheduled : nullptr;
  const BoardState& source = next ? *next : board;
  poses_.Gather(source, places);
  FillBaseInfo(out, board, totals, next);
  FillOpenCardInfo(out, source);
  FillCardInfo(out, poses_);
  FillHistoryInfo(out, poses_);
}

SaveData RestingRecord(const BoardState& board, const LocationTable& places, const GameTotals& totals,
                       const DealOrder& nextDeal) {
  SaveData r;
  r.IsPlaying = true;
  RestingRecordMaker().Fill(r, board, places, totals, nextDeal);
  return r;
}

BoardState BoardFromRecord(const SaveData& r) {
  BoardState b;
  b.Score = r.Score;
  b.Draws = r.Draws;
  b.DeelRefresh = r.DeelRefresh;
  b.UndoCountDeal = r.UndoCountDeal;
  b.MaxComboCount = r.MaxComboCount;
  b.DrawCountDeal = r.DrawCountDeal;
  b.DeckOpenCardID = r.DeckOpenCardID.value_or("");
  b.AltDeckOpenCardID = r.AltDeckOpenCardID.value_or("");
  for (auto& [key, s] : r.DeckCards) {
    DeckCard d(s.Sort, s.DeckIndex, s.Surface);
    d.IsRemoved = s.IsRemoved;
    d.IsTrashed = s.IsTrashed;
    d.Area = s.IsTrashed ? Define::CardArea::AltDeck : Define::CardArea::Deck;
    b.DeckCards[key] = d;
  }
  for (auto& [key, s] : r.LayoutCards) {
    LayoutCard l(s.Sort, s.XIndex, s.YIndex, s.Surface);
    l.IsRemoved = s.IsRemoved;
    b.LayoutCards[key] = l;
  }
  auto state = [](const std::optional<CardStateSave>& s) -> std::shared_ptr<CardState> {
    if (!s) return nullptr;
    auto st = std::make_shared<CardState>(s->Surface, s->Area, s->Sort);
    st->IsRemoved = s->IsRemoved;
    return st;
  };
  for (auto& h : r.Historys) {
    auto s1 = state(h.BackupState1), s2 = state(h.BackupState2);
    History e(h.Action, h.Score, s1 ? h.BackupID1 : std::nullopt, s1, s2 ? h.BackupID2 : std::nullopt, s2);
    e.SetGUID(h.GUID.value_or(""));
    b.Historys.push_back(std::move(e));
  }
  for (auto& [k, v] : r.ExScoreHistorys) b.ExScoreHistorys[k] = v;
  b.ComboCountsDeal = r.ComboCountsDeal;
  return b;
}
