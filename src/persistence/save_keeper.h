// The save keeper: the game manager's record in memory (OnMemorySaveData) kept as the board will stand
// once every motion has ended, its write at most half a second after a move, the deal code file and the
// moves and time file beside it, the move log for tests, and the restore of a saved game onto the board. The
// manager is its front: its saving and restore methods reach the keeper through events.save, which Attach
// connects.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/sequence.h"
#include "savefmt/play_file.h"
#include "savefmt/resting_record.h"
#include "savefmt/save_records.h"

class Card;
class PyramidManager;

class SaveKeeper {
 public:
  explicit SaveKeeper(PyramidManager& pm) : pm_(pm) {}
  SaveKeeper(const SaveKeeper&) = delete;
  SaveKeeper& operator=(const SaveKeeper&) = delete;

  // Makes the manager's keeper, connects it to the manager's events and gives it to the manager to keep.
  static SaveKeeper& Attach(PyramidManager& pm);

  // ---- the record in memory ----
  void SaveNewData();
  // The whole record from the board (a scheduled next deal's board once one is decided); nothing on disk.
  void SaveAllGameState();
  // Its parts, each from the board as it stands.
  void SaveBaseInfo();
  void SaveOpenCardInfo();
  void SaveCardInfo();
  void SaveHistoryinfo();
  void SaveDeckCardInfo(const std::string& key, const DeckCard& rec);
  void SaveLayoutCardInfo(const std::string& key, const LayoutCard& rec);
  // `view` names the card when given; otherwise `save.ID` does.
  void SaveCommonCardInfo(CardStateSave& save, Card* view, const CardState& cardSt);
  void SaveHistoryinfo(const History& hist);
  void FillHistory(HistorySave& entry, const History& hist);

  // ---- writing ----
  // A move was made: its record now, written at most half a second later. `kind` names it in the log.
  void SaveMove(const char* kind);
  // The first request starts the debounce; later ones only refresh what it will write. `kind` names
  // the request in the move log (null: as the last one).
  void SaveFlush(const char* kind = nullptr);
  eng::Sequence SaveFlushCroutine();
  // Writes a pending debounced save at once (focus lost, window closed).
  void FlushPendingSave();
  void WriteStateFile();

  // ---- the moves and the time of the record's game ----
  // "Play" beside the save files: the manager's Moves and ElapsedSeconds with the game's id, when the
  // record in memory is that game's. Written with each write of the record, whenever the pending save
  // is flushed (focus lost, window closed, quit) and when the playing time stops (the menu, the result
  // screen), so the time played since the last move is kept too; nothing when it is as last written. The
  // folder is flushed when `flushFolder` (otherwise by the next write of the record).
  void WritePlayFile(bool flushFolder);
  // The restored game's moves and time from the file; 0 when it names another game or is damaged.
  void RestorePlayFile();

  // ---- the deal code of the record on disk ----
  // "DealCode" beside the save files: the game, the pyramid's place in it and its code.
  void WriteDealCodeFile();
  // The seed of the record's pyramid, when the file names that game, pyramid and re-deck and its code
  // deals the record's board.
  static std::optional<uint64_t> ReadDealCodeFile(const SaveData& record);

  // ---- the move log ----
  // With KELBRIN_MOVE_LOG set, lines for a test to check the saving against: "m TIME HASH KIND" for
  // each move's record, "w TIME HASH" for each write, "t TIME" each frame (TIME in scene seconds, HASH
  // of the encoded record).
  void NoteSavedState(char kind);
  void NoteSceneTime();

  // ---- restoring a saved game, in one frame and without motion ----
  eng::Sequence LoadGame();
  eng::Sequence LoadDeel();
  void LoadCardView(Card* c, const CardStateSave& save);

 private:
  GameTotals Totals() const;
  // The poses of the board as it stands, gathered afresh.
  const RestingPoses& Poses();

  PyramidManager& pm_;
  RestingRecordMaker maker_;
  RestingPoses poses_;
  const char* lastMoveKind_ = "move";  // of the last SaveMove, for the move log
  std::string dealCodeWritten_;        // the DealCode file's line as last written
  PlayFile playWritten_;               // the Play file as last written
  eng::SequenceHandle pendingWrite_;
};
