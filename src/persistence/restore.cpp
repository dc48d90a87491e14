// Restoring a saved game into the freshly made cards of the board, in one frame and without motion.
#include <cstdio>

#include "game/pyramid_manager.h"

using eng::Sequence;

Sequence PyramidManager::LoadGame() {
  {
    eng::CountGuard moving(MovingCount());
    co_await LoadDeel();
  }
  eng::Engine::Current()->UnloadUnusedAssets();
}

Sequence PyramidManager::LoadDeel() {
  eng::CountGuard moving(MovingCount());
  if (auto* dummy = eng::CurrentScene().Find("DummyCard")) eng::CurrentScene().Destroy(dummy);
  ResetDeelData();
  if (!OnMemorySaveData) co_return;
  const SaveData& r = *OnMemorySaveData;
  Score = r.Score;
  UnshownBonus = 0;
  NextDeal.clear();
  NextDealSeed.reset();
  DealSeed = ReadDealCodeFile(r);
  // A game in progress is never given up for a deal code: the code waits for no one.
  if (RequestedDealSeed) std::fprintf(stderr, "a game in progress was resumed; the deal code is not used\n");
  RequestedDealSeed.reset();
  ScoreGUID = r.ScoreGUID.value_or("");
  Continues = r.Continues;
  Draws = r.Draws;
  Pyramids = r.Pyramids;
  DeelRefresh = r.DeelRefresh;
  UndoCountDeal = r.UndoCountDeal;
  HintCountDeal = r.HintCountDeal;
  MaxComboCount = r.MaxComboCount;
  DrawCountDeal = r.DrawCountDeal;
  UndoCount = r.UndoCount;
  HintCount = r.HintCount;
  ComboCountGame = r.ComboCountGame;
  DrawCount = r.DrawCount;
  if (scoreText) scoreText->text = std::to_string(Score);
  if (drawsText) drawsText->text = FormatCount(Draws, Define::MaxDraws);
  if (pyramidsText) pyramidsText->text = std::to_string(Pyramids);
  if (deelRefreshText) deelRefreshText->text = FormatCount(DeelRefresh, Define::MaxDeelRefresh);
  DeckOpenCardID = r.DeckOpenCardID.value_or("");
  AltDeckOpenCardID = r.AltDeckOpenCardID.value_or("");
  UpdateUnderDeckMark();
  for (auto& [key, save] : r.DeckCards) {
    if (Card** c = Cards.Find(key)) LoadCardView(*c, save);
    DeckCard d(save.Sort, save.DeckIndex, save.Surface);
    d.IsRemoved = save.IsRemoved;
    d.IsTrashed = save.IsTrashed;
    d.Area = save.IsTrashed ? Define::CardArea::AltDeck : Define::CardArea::Deck;
    DeckCards[key] = d;
  }
  for (auto& [key, save] : r.LayoutCards) {
    if (Card** c = Cards.Find(key)) LoadCardView(*c, save);
    LayoutCard l(save.Sort, save.XIndex, save.YIndex, save.Surface);
    l.IsRemoved = save.IsRemoved;
    LayoutCards[key] = l;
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
    Historys.push_back(std::move(e));
  }
  for (auto& [k, v] : r.ExScoreHistorys) ExScoreHistorys[k] = v;
  for (int v : r.ComboCountsDeal) ComboCountsDeal.push_back(v);
  SwitchDealButton();
  if (IsGameOver()) StartSequence(SwitchEndButtonMove(true));
}

void PyramidManager::LoadCardView(Card* c, const CardStateSave& save) {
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
      eng::Vec2 p = CardLocationInfo.at("DECK");
      pos = {p.x, p.y, save.DeckIndex * 0.001f};
      if (c->ID != DeckOpenCardID) {
        SwitchCardBack(go, !save.IsRemoved);
        rot = eng::Quat::Euler(0, save.IsRemoved ? 0 : 180, 0);
      }
      break;
    }
    case Define::CardArea::AltDeck: {
      eng::Vec2 p = CardLocationInfo.at("ALTDECK");
      pos = {p.x, p.y, save.DeckIndex * -0.001f};
      if (c->ID != AltDeckOpenCardID) {
        SwitchCardBack(go, false);
        rot = eng::Quat::Euler(0, 0, 0);
      }
      break;
    }
    case Define::CardArea::Layout: {
      SwitchCardBack(go, false);
      const eng::Vec2* p = CardLocationInfo.Find(LayoutKey(save.YIndex, save.XIndex));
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
