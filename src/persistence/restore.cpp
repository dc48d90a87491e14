// Restoring a saved game into the freshly made cards of the board, in one frame and without motion.
#include <cstdio>

#include "game/pyramid_manager.h"
#include "persistence/save_keeper.h"
#include "persistence/save_manager.h"
#include "savefmt/daily_file.h"
#include "savefmt/resting_record.h"

using eng::Sequence;

Sequence SaveKeeper::LoadGame() {
  {
    eng::CountGuard moving(PyramidManager::MovingCount());
    co_await LoadDeel();
  }
  eng::Engine::Current()->UnloadUnusedAssets();
}

Sequence SaveKeeper::LoadDeel() {
  PyramidManager& pm = pm_;
  eng::CountGuard moving(PyramidManager::MovingCount());
  if (auto* dummy = eng::CurrentScene().Find("DummyCard")) eng::CurrentScene().Destroy(dummy);
  pm.ResetDeelData();
  if (!pm.OnMemorySaveData) co_return;
  const SaveData& r = *pm.OnMemorySaveData;
  // The board the record holds; the running chain's count is not saved and stays as it is.
  BoardState board = BoardFromRecord(r);
  board.ComboCount = pm.Board().ComboCount;
  board.HintCountDeal = r.HintCountDeal;
  pm.RestoreBoard(std::move(board));
  pm.UnshownBonus = 0;
  pm.NextDeal.clear();
  pm.NextDealSeed.reset();
  pm.DealSeed = ReadDealCodeFile(r);
  // A game in progress is never given up for a deal code or a deal of the day: they wait for no one.
  if (!pm.RequestedDailyDate.empty())
    std::fprintf(stderr, "a game in progress was resumed; the deal of the day is not used\n");
  else if (pm.RequestedDealSeed)
    std::fprintf(stderr, "a game in progress was resumed; the deal code is not used\n");
  pm.RequestedDealSeed.reset();
  pm.RequestedDailyDate.clear();
  pm.ScoreGUID = r.ScoreGUID.value_or("");
  // A daily game stays one when the "Daily" file names it.
  const DailyFile daily = DailyFile::Load(SaveManager::FilePath());
  pm.DailyDate = !pm.ScoreGUID.empty() && daily.gameId == pm.ScoreGUID ? daily.gameDate : std::string();
  RestorePlayFile();
  pm.Continues = r.Continues;
  pm.Pyramids = r.Pyramids;
  pm.UndoCount = r.UndoCount;
  pm.HintCount = r.HintCount;
  pm.ComboCountGame = r.ComboCountGame;
  pm.DrawCount = r.DrawCount;
  if (pm.scoreText) pm.scoreText->text = std::to_string(pm.Board().Score);
  if (pm.drawsText) pm.drawsText->text = PyramidManager::FormatCount(pm.Board().Draws, Define::MaxDraws);
  if (pm.pyramidsText) pm.pyramidsText->text = std::to_string(pm.Pyramids);
  if (pm.deelRefreshText)
    pm.deelRefreshText->text = PyramidManager::FormatCount(pm.Board().DeelRefresh, Define::MaxDeelRefresh);
  pm.UpdateUnderDeckMark();
  for (auto& [key, save] : r.DeckCards)
    if (Card** c = pm.Cards.Find(key)) LoadCardView(*c, save);
  for (auto& [key, save] : r.LayoutCards)
    if (Card** c = pm.Cards.Find(key)) LoadCardView(*c, save);
  pm.SwitchDealButton();
  if (pm.IsGameOver()) pm.StartSequence(pm.SwitchEndButtonMove(true));
}

void SaveKeeper::LoadCardView(Card* c, const CardStateSave& save) {
  eng::GameObject* go = c->gameObject;
  if (auto* sr = go->GetComponent<eng::SpriteRenderer>()) sr->sortingOrder = save.SortingOrder;
  for (const char* part : {"CardImage", "CardBackImage"})
    if (auto* sr = c->PartRenderer(part)) sr->sortingOrder = save.CardImageSortingOrder;
  if (auto* sr = c->PartRenderer("CardShadow")) sr->sortingOrder = save.CardShadowSortingOrder;
  if (auto* sh = c->Part("CardShadow")) sh->SetActive(save.CardShadowEnabled);
  eng::Vec3 pos{0, 0, save.PosiZ};
  eng::Quat rot = go->transform.rotation();
  switch (save.Area) {
    case Define::CardArea::Deck: {
      eng::Vec2 p = pm_.CardLocationInfo.at("DECK");
      pos = {p.x, p.y, save.DeckIndex * 0.001f};
      if (c->ID != pm_.Board().DeckOpenCardID) {
        pm_.SwitchCardBack(go, !save.IsRemoved);
        rot = eng::Quat::Euler(0, save.IsRemoved ? 0 : 180, 0);
      }
      break;
    }
    case Define::CardArea::AltDeck: {
      eng::Vec2 p = pm_.CardLocationInfo.at("ALTDECK");
      pos = {p.x, p.y, save.DeckIndex * -0.001f};
      if (c->ID != pm_.Board().AltDeckOpenCardID) {
        pm_.SwitchCardBack(go, false);
        rot = eng::Quat::Euler(0, 0, 0);
      }
      break;
    }
    case Define::CardArea::Layout: {
      pm_.SwitchCardBack(go, false);
      const eng::Vec2* p = pm_.CardLocationInfo.Find(LayoutKey(save.YIndex, save.XIndex));
      pos = {p ? p->x : 0, p ? p->y : 0, save.PosiZ};
      break;
    }
    default:
      rot = eng::Quat::Identity();
      break;
  }
  if (save.IsRemoved) pos.y = -7;
  go->transform.SetPosition(pos);
  go->transform.SetRotation(rot);
}
