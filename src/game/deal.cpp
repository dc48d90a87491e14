// The deal: gathering the cards onto the stock spot, the interstitial step, the shuffle and the
// assignment of cards to the pyramid and the stock.
#include <algorithm>
#include <numeric>
#include <random>

#include "common/timing.h"
#include "game/pyramid_manager.h"
#include "rules/board_rules.h"
#include "rules/shuffle.h"
#include "services/ad_manager.h"

using eng::Sequence;

namespace {
void ShowShadow(Card* c, bool show) {
  if (auto* s = c->Part("CardShadow")) s->SetActive(show);
}
}  // namespace

std::vector<Card*> PyramidManager::CardList() const {
  std::vector<Card*> v;
  v.reserve(Cards.size());
  for (auto& [id, c] : Cards) v.push_back(c);
  return v;
}

Sequence PyramidManager::NewDeel(bool isInitStart) {
  eng::CountGuard moving(MovingCount);
  if (SelectedCard) CancelSelected();
  CancelHint();
  UndoCount += UndoCountDeal;
  DrawCount += DrawCountDeal;
  ComboCountGame += std::accumulate(ComboCountsDeal.begin(), ComboCountsDeal.end(), 0);
  int startLevel = MovingCount;
  StartSequence(SwitchEndButtonMove(false));
  ResetDeelData();
  eng::Vec2 posi = CardLocationInfo.at("DECK");
  if (isInitStart)
    co_await NewDeelCardMoveInit(CardList(), posi);
  else
    co_await NewDeelCardMove(CardList(), posi);
  co_await NewDeelStep();
  co_await eng::Until([startLevel] { return MovingCount == startLevel; });
  SaveNewData();
  SaveAllGameState();
  SaveFlush();
  moving.Release();
  co_await eng::Seconds(Timing::kAfterDeal);
  if (isInitStart)
    SocialLogin(true);
  else
    PlayBGM(Define::BGM::Bord);
}

Sequence PyramidManager::NewDeelCardMoveInit(std::vector<Card*> cards, eng::Vec2 posi) {
  for (Card* c : cards) {
    SwitchCardBack(c->gameObject, true);
    auto& t = c->gameObject->transform;
    t.SetPosition({posi.x, posi.y, t.position().z});
    t.SetRotation(eng::Quat::Euler(0, 180, 0));
    ShowShadow(c, false);
  }
  if (!cards.empty()) ShowShadow(cards.back(), true);
  co_await eng::NextFrame();
}

Sequence PyramidManager::NewDeelCardMove(std::vector<Card*> cards, eng::Vec2 posi) {
  for (Card* c : cards) {
    auto* rb = c->rigid();
    if (rb && rb->gravityScale != 0) co_await NewDeelSubStep(c);
  }
  for (Card* c : cards) {
    eng::GameObject* go = c->gameObject;
    eng::Vec3 target{posi.x, posi.y, go->transform.position().z};
    StartSequence(MoveObject(go, target, Timing::kMove, 0, true, true, 180, [this, go] { SwitchCardBack(go, true); }));
    ShowShadow(c, false);
  }
  if (!cards.empty()) ShowShadow(cards.back(), true);
}

Sequence PyramidManager::NewDeelSubStep(Card* c) {
  for (;;) {
    auto* rb = c->rigid();
    if (c->IsRendered() && (!rb || rb->gravityScale == 0)) co_return;
    if (!c->IsRendered()) {
      ResetCardRigid(c);
      co_return;
    }
    co_await eng::NextFrame();
  }
}

Sequence PyramidManager::NewDeelStep() {
  co_await eng::Seconds(Timing::kBeforeDeal);
  if (IsWillShowInterstitial && eng::Time::realtimeSinceStartup >= 180) {
    if (!AdManager::ShowInterstitial()) {
      IsWillShowInterstitial = false;
    } else {
      while (AdManager::IsShowingInterstitial()) co_await eng::Seconds(Timing::kHold);
      co_await eng::Seconds(Timing::kMove);
      IsWillShowInterstitial = false;
    }
  }
  if (!Cards.empty()) ShowShadow(Cards.back().second, false);
  SetCards();
}

void PyramidManager::SetCards() {
  if (auto* dummy = eng::CurrentScene().Find("DummyCard")) eng::CurrentScene().Destroy(dummy);
  std::vector<std::string> ids;
  for (auto& [id, c] : Cards) ids.push_back(id);
  auto S = Shuffle::Keys(ids, ShuffleRandom());
  for (size_t i = 0; i < S.size(); ++i) SetCardSortingOrder(Cards.at(S[i].second)->gameObject, -static_cast<int>(i), false, true);
  if (!S.empty()) ShowShadow(Cards.at(S.back().second), true);
  rules::Deal(*this, S);
  int i = 0;
  for (auto& [id, lc] : LayoutCards) StartSequence(LayoutSetMove(Cards.at(id), lc, i++));
  i = 0;
  for (auto& [id, dc] : DeckCards) StartSequence(DeckSetMove(Cards.at(id), dc, i++));
  PlaySoundEffect(Define::SoundEffect::PassOut);
}
