// The game-in-progress record as the board will stand once every motion has ended: a pure function of
// the board's records, the layout table and the game's totals, whatever is still moving on screen. The
// way back, from a record to the board it holds, is BoardFromRecord.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "rules/board_state.h"
#include "savefmt/save_records.h"

// The drawing orders of a card at rest; the card views use the same ones. Out-of-range places wrap
// rather than overflow (a crafted record may hold any number).
struct RestingOrder {
  static int Layout(int yIndex, int xIndex) {
    return static_cast<int>(static_cast<unsigned>(yIndex) * 100u + static_cast<unsigned>(xIndex) * 10u);
  }
  static int Deck(int deckIndex) { return static_cast<int>(static_cast<unsigned>(deckIndex) * -10u); }
};

// Where a card lies, in which drawing order and whether its shadow shows, once its motions have ended.
struct RestingPose {
  eng::Vec3 position;
  int order = 0;
  bool shadow = false;
};

// The cards in dealt order, as (sort key, identifier): the next deal once it is decided.
using DealOrder = std::vector<std::pair<int, std::string>>;

// What the record holds beyond the board: the game's figures over its pyramids.
struct GameTotals {
  int Continues = 0;
  std::string ScoreGUID;
  int Pyramids = 0;
  int HintCountDeal = 0;  // the deal's hints (the board does not count them)
  int UndoCount = 0, HintCount = 0, ComboCountGame = 0, DrawCount = 0;  // before this deal's
};

// The board's piles and the places of the layout table, gathered once for the poses of a whole record.
// Keeps references to both: they must outlive its use. Its storage is kept from one Gather to the next.
class RestingPoses {
 public:
  RestingPoses() = default;
  RestingPoses(const BoardState& board, const LocationTable& places) { Gather(board, places); }
  void Gather(const BoardState& board, const LocationTable& places);

  // The pose of the card `id` with the record `state`: a pyramid card rests on its place, z by its place
  // in the pyramid's table; a stock card on the stock by its index, its pile's top and bottom cards with
  // a shadow; a waste card on the waste in the order it was laid; a removed card below the screen. A
  // state of neither kind rests at the origin. `state` may be an earlier state of the card (a history
  // entry's): its pile and table places are then those of the board as it stands.
  RestingPose Of(const std::string& id, const CardState& state) const;
  RestingPose Of(const std::string& id, const LayoutCard& state) const;
  RestingPose Of(const std::string& id, const DeckCard& state) const;

  const BoardState& board() const { return *board_; }

 private:
  static constexpr size_t kAbsent = SIZE_MAX;
  static constexpr int kCards = 52;
  static constexpr int kSpots = 8;  // rows and places of the pyramid kept (1 to 7 are used)
  static int Dense(const std::string& id);
  template <class Table>
  static size_t IndexIn(const Table& table, const size_t* dense, const std::string& id);
  const eng::Vec2* LayoutSpot(int row, int place) const;
  static RestingPose Removed(RestingPose pose, const CardState& state);

  const BoardState* board_ = nullptr;
  const LocationTable* places_ = nullptr;
  std::vector<int> deckPlace_;   // in the stock table's order: the place in its pile, -1 once removed
  size_t pileSize_[2] = {0, 0};  // the stock's and the waste's
  const eng::Vec2 *deck_ = nullptr, *altDeck_ = nullptr;
  // By card (0..51): its place in the pyramid's and the stock's tables, kAbsent when not in one.
  size_t layoutAt_[kCards], deckAt_[kCards];
  struct Spot {
    bool known = false;
    const eng::Vec2* at = nullptr;
  };
  mutable Spot spots_[kSpots][kSpots];  // the pyramid's places, looked up as they are asked for
};

// The entries of one card as the record keeps them: the pose, identifier and state, and the pile or
// pyramid place of its kind.
void FillCardSave(CardStateSave& save, const RestingPoses& poses, const std::string& id,
                  const CardState& state);
CardStateSave DeckCardSave(const RestingPoses& poses, const std::string& key, const DeckCard& card);
CardStateSave LayoutCardSave(const RestingPoses& poses, const std::string& key, const LayoutCard& card);
// Every field of `entry` from `hist`: its states before the move with the cards' present poses, their
// places left at zero.
void FillHistorySave(HistorySave& entry, const RestingPoses& poses, const History& hist);

// The parts of the record, each written over what `out` held (its storage kept), in the order a whole
// record is made. `next` is the board of a deal decided but not laid out: the counters are then that
// deal's, with the pyramid before it added to the game's totals.
void FillBaseInfo(SaveData& out, const BoardState& board, const GameTotals& totals,
                  const BoardState* next = nullptr);
void FillOpenCardInfo(SaveData& out, const BoardState& board);
void FillCardInfo(SaveData& out, const RestingPoses& poses);
void FillHistoryInfo(SaveData& out, const RestingPoses& poses);
// Appends the entry of `hist` unless the list holds one with its GUID.
void AddHistorySave(SaveData& out, const RestingPoses& poses, const History& hist);

// Makes records one after another, keeping the storage of what they are worked out from.
class RestingRecordMaker {
 public:
  // Brings `out` up to date with the board as it will stand: the counters, the open cards, both card
  // tables and the history. IsPlaying and IsStartContinue are left as they are. With `nextDeal` the
  // record is that deal's, as it will stand once laid out: the game goes on from the next pyramid with
  // everything this one earned.
  void Fill(SaveData& out, const BoardState& board, const LocationTable& places, const GameTotals& totals,
            const DealOrder& nextDeal = {});

 private:
  RestingPoses poses_;
};

// A fresh record of a game in play (IsPlaying set) for `board` laid out on `places`.
SaveData RestingRecord(const BoardState& board, const LocationTable& places, const GameTotals& totals = {},
                       const DealOrder& nextDeal = {});

// The board a record holds, as a restore lays it out: the deal's counters, the open cards, both card
// tables, the history (its states without places) and the combo records. The rest is a fresh board's.
BoardState BoardFromRecord(const SaveData& record);
