// The deal: deciding it (the shuffle, laid into the records and saved at once), gathering the cards
// onto the stock spot, the interstitial step and the cards' moves to their places.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>

#include "common/timing.h"
#include "game/pyramid_manager.h"
#include "game/winnable_dealer.h"
#include "rules/board_rules.h"
#include "rules/deal_code.h"
#include "rules/shuffle.h"
#include "savefmt/extra_settings.h"
#include "services/ad_manager.h"
#include "services/app_context.h"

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

uint64_t PyramidManager::WinnableSeed() {
  if (!winnableDealer_) winnableDealer_ = std::make_shared<WinnableDealer>();
  return winnableDealer_->Take(ShuffleRandom());
}

void PyramidManager::ScheduleNextDeal() {
  // Every pyramid comes from a seed of its own, which its deal code names; --deal gives the first one.
  uint64_t seed = RequestedDealSeed                           ? *RequestedDealSeed
                  : AppContext::Current().extras.winnableOnly ? WinnableSeed()
                                                              : rules::NewDealSeed(ShuffleRandom());
  RequestedDealSeed.reset();
  NextDeal = rules::DealOrderFromSeed(seed);
  NextDealSeed = seed;
}

Sequence PyramidManager::NewDeel(bool isInitStart) {
  eng::CountGuard moving(MovingCount());
  if (SelectedCard) CancelSelected();
  CancelHint();
  rules::AddDealToGame(board_, UndoCount, DrawCount, ComboCountGame);
  StartSequence(SwitchEndButtonMove(false));
  ResetDeelData();
  // The deal is decided and recorded at once; the cards are gathered and laid out after.
  // A deal of the day asked for is this new deal's (a decided next deal is never one).
  std::string daily;
  if (NextDeal.empty()) {
    daily = std::exchange(RequestedDailyDate, std::string());
    ScheduleNextDeal();
  }
  dealtOrder_ = std::move(NextDeal);
  NextDeal.clear();
  DealSeed = NextDealSeed;
  NextDealSeed.reset();
  rules::Deal(board_, dealtOrder_);
  if (!daily.empty()) {
    DailyDate = daily;
    NoteDailyGame();
  }
  SaveNewData();
  SaveMove("deal");
  eng::Vec2 posi = CardLocationInfo.at("DECK");
  if (isInitStart)
    co_await NewDeelCardMoveInit(CardList(), posi);
  else
    co_await NewDeelCardMove(CardList(), posi);
  co_await NewDeelStep();
  // The deal's own card moves; a motion that was already running when the deal began does not count.
  for (auto& h : dealMoves_) co_await h;
  dealMoves_.clear();
  SaveMove("dealt");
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
    StartSequence(
        MoveObject(go, target, Timing::kMove, 0, true, true, 180, [this, go] { SwitchCardBack(go, true); }));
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
  if (IsWillShowInterstitial && eng::Time::realtimeSinceStartup() >= 180) {
    if (!AdManager::ShowInterstitial()) {
      IsWillShowInterstitial = false;
    } else {
      while (AdManager::IsInterstitialShowing()) co_await eng::Seconds(Timing::kHold);
      co_await eng::Seconds(Timing::kMove);
      IsWillShowInterstitial = false;
    }
  }
  if (!Cards.empty()) ShowShadow(Cards.back().second, false);
  SetCards();
}

void PyramidManager::SetCards() {
  if (auto* dummy = eng::CurrentScene().Find("DummyCard")) eng::CurrentScene().Destroy(dummy);
  const auto& S = dealtOrder_;
  for (size_t i = 0; i < S.size(); ++i)
    if (Card** c = Cards.Find(S[i].second))
      SetCardSortingOrder((*c)->gameObject, -static_cast<int>(i), false, true);
  if (!S.empty())
    if (Card** c = Cards.Find(S.back().second)) ShowShadow(*c, true);
  dealMoves_.clear();
  int i = 0;
  for (auto& [id, lc] : board_.LayoutCards)
    dealMoves_.push_back(StartSequence(LayoutSetMove(Cards.at(id), lc, i++)));
  i = 0;
  for (auto& [id, dc] : board_.DeckCards)
    dealMoves_.push_back(StartSequence(DeckSetMove(Cards.at(id), dc, i++)));
  PlaySoundEffect(Define::SoundEffect::PassOut);
}
