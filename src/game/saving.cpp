// The manager's saving and restore front: each call is handed on to the save keeper
// (persistence/save_keeper.h) through events.save; with no keeper connected nothing is saved.
#include <string_view>

#include "common/saturate.h"
#include "game/pyramid_manager.h"

void PyramidManager::SaveNewData() { events.save.newData(); }
void PyramidManager::SaveAllGameState() { events.save.allGameState(); }
void PyramidManager::SaveBaseInfo() { events.save.baseInfo(); }
void PyramidManager::SaveOpenCardInfo() { events.save.openCardInfo(); }
void PyramidManager::SaveCardInfo() { events.save.cardInfo(); }
void PyramidManager::SaveHistoryinfo() { events.save.historyInfo(); }
void PyramidManager::SaveDeckCardInfo(const std::string& key, const DeckCard& rec) {
  events.save.deckCardInfo(key, rec);
}
void PyramidManager::SaveLayoutCardInfo(const std::string& key, const LayoutCard& rec) {
  events.save.layoutCardInfo(key, rec);
}
void PyramidManager::SaveCommonCardInfo(CardStateSave& save, Card* view, const CardState& cardSt) {
  events.save.commonCardInfo(save, view, cardSt);
}
void PyramidManager::SaveHistoryinfo(const History& hist) { events.save.historyEntry(hist); }
void PyramidManager::FillHistory(HistorySave& entry, const History& hist) {
  events.save.fillHistory(entry, hist);
}

void PyramidManager::SaveMove(const char* kind) {
  // Every move passes here: a new one (not an undo, a redo, a hint or a chain settling) ends what
  // could be redone.
  const std::string_view k = kind ? kind : "";
  if (k != "undo" && k != "undoall" && k != "redo" && k != "hint" && k != "combo") ForgetRedo();
  if (k == "remove" || k == "clear" || k == "draw" || k == "redeck" || k == "redeal") SatAddTo(Moves, 1);
  events.save.moveMade.Emit(kind);
}
void PyramidManager::SaveFlush() { events.save.flush(nullptr); }
void PyramidManager::SaveFlush(const char* kind) { events.save.flush(kind); }
eng::Sequence PyramidManager::SaveFlushCroutine() { return events.save.flushSequence(); }
void PyramidManager::WriteStateFile() { events.save.writeStateFile(); }
void PyramidManager::FlushPendingSave() { events.save.flushPending(); }
void PyramidManager::WritePlayFile() { events.save.writePlayFile(); }
void PyramidManager::NoteSceneTime() { events.save.frameUpdate.Emit(); }

eng::Sequence PyramidManager::LoadGame() { return events.save.loadGame(); }
eng::Sequence PyramidManager::LoadDeel() { return events.save.loadDeel(); }
void PyramidManager::LoadCardView(Card* c, const CardStateSave& save) { events.save.loadCardView(c, save); }
