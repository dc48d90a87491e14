// Save points of the game manager: copying the live game into the in-memory record, the debounced
// write and the wait-then-save step. Callers: the deal (a new record), removals, draws, re-decks, undos
// and hints. Still to come with their screens: the result screen (statistics, and IsPlaying false), coins
// and continues (settings), the review answer and the menu's settings, and the boot count at start-up
// (written by persistence/boot.cpp until the title screen lands).
#include "common/timing.h"
#include "game/pyramid_manager.h"
#include "persistence/save_manager.h"

using eng::Sequence;

void PyramidManager::SaveNewData() {
  OnMemorySaveData = std::make_shared<SaveData>();
  OnMemorySaveData->IsPlaying = true;
  OnMemorySaveData->IsStartContinue = false;
}

void PyramidManager::SaveBaseInfo() {
  if (!OnMemorySaveData) return;
  SaveData& r = *OnMemorySaveData;
  r.Continues = Continues;
  r.Score = Score;
  r.ScoreGUID = ScoreGUID;
  r.Draws = Draws;
  r.Pyramids = Pyramids;
  r.DeelRefresh = DeelRefresh;
  r.MaxComboCount = MaxComboCount;
  r.UndoCountDeal = UndoCountDeal;
  r.HintCountDeal = HintCountDeal;
  r.DrawCountDeal = DrawCountDeal;
  r.UndoCount = UndoCount;
  r.HintCount = HintCount;
  r.ComboCountGame = ComboCountGame;
  r.DrawCount = DrawCount;
}

void PyramidManager::SaveOpenCardInfo() {
  if (!OnMemorySaveData) return;
  OnMemorySaveData->DeckOpenCardID = DeckOpenCardID;
  OnMemorySaveData->AltDeckOpenCardID = AltDeckOpenCardID;
}

void PyramidManager::SaveCardInfo() {
  if (!OnMemorySaveData) return;
  for (auto& [key, rec] : DeckCards) SaveDeckCardInfo(key, rec);
  for (auto& [key, rec] : LayoutCards) SaveLayoutCardInfo(key, rec);
}

void PyramidManager::SaveDeckCardInfo(const std::string& key, const DeckCard& rec) {
  CardStateSave save;
  save.DeckIndex = rec.DeckIndex;
  save.IsTrashed = rec.IsTrashed;
  if (Card** c = Cards.Find(key)) SaveCommonCardInfo(save, *c, rec);
  OnMemorySaveData->DeckCards[key] = save;
}

void PyramidManager::SaveLayoutCardInfo(const std::string& key, const LayoutCard& rec) {
  CardStateSave save;
  save.XIndex = rec.XIndex;
  save.YIndex = rec.YIndex;
  if (Card** c = Cards.Find(key)) SaveCommonCardInfo(save, *c, rec);
  OnMemorySaveData->LayoutCards[key] = save;
}

void PyramidManager::SaveCommonCardInfo(CardStateSave& save, Card* view, const CardState& cardSt) {
  eng::GameObject* go = view->gameObject;
  eng::Vec3 p = go->transform.position();
  save.PosiX = p.x;
  save.PosiY = p.y;
  save.PosiZ = p.z;
  if (auto* sr = go->GetComponent<eng::SpriteRenderer>()) save.SortingOrder = sr->sortingOrder;
  auto* img = view->PartRenderer("CardImage");
  auto* shadow = view->PartRenderer("CardShadow");
  bool selected = SelectedCard && SelectedCard->ID == view->ID;
  // The selected view is raised while selected; it is saved as it lies on the table.
  save.CardImageSortingOrder = selected ? view->ImageSortBk : (img ? img->sortingOrder : 0);
  save.CardShadowSortingOrder = selected ? view->ShadowSortBk : (shadow ? shadow->sortingOrder : 0);
  eng::GameObject* shadowGo = view->Part("CardShadow");
  save.CardShadowEnabled = shadowGo && shadowGo->activeSelf();
  save.ID = view->ID;
  save.Surface = cardSt.Surface;
  save.Area = cardSt.Area;
  save.IsRemoved = cardSt.IsRemoved;
  save.Sort = cardSt.Sort;
}

void PyramidManager::SaveHistoryinfo() {
  if (!OnMemorySaveData) return;
  OnMemorySaveData->Historys.clear();
  for (auto& h : Historys) SaveHistoryinfo(h);
  OnMemorySaveData->ExScoreHistorys = ExScoreHistorys;
  OnMemorySaveData->ComboCountsDeal = ComboCountsDeal;
}

void PyramidManager::SaveHistoryinfo(const History& hist) {
  auto& list = OnMemorySaveData->Historys;
  for (auto& e : list)
    if (e.GUID && *e.GUID == hist.GUID) return;
  HistorySave hs;
  hs.Action = hist.Action;
  auto state = [&](const std::optional<std::string>& id, const std::shared_ptr<CardState>& st) -> std::optional<CardStateSave> {
    if (!st || !id) return std::nullopt;
    CardStateSave save;
    if (Card** c = Cards.Find(*id)) SaveCommonCardInfo(save, *c, *st);
    save.ID = *id;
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
  list.push_back(std::move(hs));
}

void PyramidManager::SaveAllGameState() {
  SaveBaseInfo();
  SaveOpenCardInfo();
  SaveCardInfo();
  SaveHistoryinfo();
}

void PyramidManager::SaveFlush() { StartSequence(SaveFlushCroutine()); }

Sequence PyramidManager::SaveFlushCroutine() {
  SaveQue = SaveQue + 1;
  int my = SaveQue;
  co_await eng::Seconds(Timing::kSaveDebounce);
  if (SaveQue == my) {
    WriteStateFile();
    SaveQue = 0;
  }
}

Sequence PyramidManager::WaitSequencesAndDoSave(std::vector<eng::SequenceHandle> waits) {
  for (auto& h : waits) co_await h;
  while (!eng::CurrentScene().FindGameObjectsWithTag("Animate").empty()) co_await eng::NextFrame();
  SaveAllGameState();
  SaveFlush();
}

void PyramidManager::WriteStateFile() {
  if (!OnMemorySaveData) return;
  // The combo records are the live ones: a chain that ended since the copy is carried too.
  OnMemorySaveData->ExScoreHistorys = ExScoreHistorys;
  OnMemorySaveData->ComboCountsDeal = ComboCountsDeal;
  SaveManager::Save(*OnMemorySaveData, Define::SaveDiv::State);
  ++StateWrites;
}

void PyramidManager::FlushPendingSave() {
  if (SaveQue <= 0) return;
  WriteStateFile();
  SaveQue = 0;  // the waiting debounce finds nothing left to do
}
