// The "still winnable?" badge: the watch's worker and mailbox on their own, then the badge on a board.
// Waits are for the worker to finish (bounded, never asserted on); no test measures time.
#include "game/winnable_badge.h"

#include <chrono>
#include <thread>

#include "game/winnable_watch.h"
#include "rules/deal_code.h"
#include "rules/solver.h"
#include "savefmt/extra_settings.h"
#include "services/app_context.h"
#include "support/board_fixture.h"

namespace {

using namespace std::chrono_literals;
using rules::SolveVerdict;

// Polls `pred` for a while; the bound only keeps a broken build from hanging the suite.
template <class F>
bool Eventually(F pred) {
  for (int i = 0; i < 20000; ++i) {
    if (pred()) return true;
    std::this_thread::sleep_for(1ms);
  }
  return pred();
}

// A search that holds its first board until it is cancelled, then answers "winnable" for it (an answer
// that must never show); every later board is lost.
struct HeldFirstSearch {
  std::atomic<int> calls{0};
  std::atomic<bool> firstRunning{false}, firstSawCancel{false};
  WinnableWatch::SolveFn Fn() {
    return [this](const BoardState&, const std::atomic<bool>& cancel) {
      if (calls++ == 0) {
        firstRunning = true;
        firstSawCancel = Eventually([&] { return cancel.load(); });
        return SolveVerdict::Winnable;
      }
      return SolveVerdict::NotWinnable;
    };
  }
};

TEST(WinnableWatch, ANewBoardCancelsTheRunningSearchWhoseVerdictNeverArrives) {
  HeldFirstSearch search;
  WinnableWatch watch(search.Fn());
  EXPECT_FALSE(watch.HasThread());  // no thread before the first board
  BoardState b;
  const uint64_t first = watch.Submit(b);
  EXPECT_TRUE(watch.HasThread());
  ASSERT_TRUE(Eventually([&] { return search.firstRunning.load(); }));
  const uint64_t second = watch.Submit(b);
  ASSERT_TRUE(watch.WaitIdle(30s));
  EXPECT_TRUE(search.firstSawCancel);
  EXPECT_EQ(watch.Take(first), std::nullopt);
  EXPECT_EQ(watch.Take(second), SolveVerdict::NotWinnable);
  EXPECT_EQ(watch.Take(second), std::nullopt);  // taken once
  EXPECT_EQ(search.calls, 2);
}

TEST(WinnableWatch, CancelStopsTheSearchWithoutAVerdictAndAnAbandonedSearchEndsAtDestruction) {
  HeldFirstSearch search;
  uint64_t ticket = 0;
  {
    WinnableWatch watch(search.Fn());
    ticket = watch.Submit(BoardState{});
    ASSERT_TRUE(Eventually([&] { return search.firstRunning.load(); }));
    watch.Cancel();
    ASSERT_TRUE(watch.WaitIdle(30s));
    EXPECT_TRUE(search.firstSawCancel);
    EXPECT_EQ(watch.Take(ticket), std::nullopt);
  }
  // Destroyed while searching: the destructor raises cancel before it joins.
  HeldFirstSearch held;
  {
    WinnableWatch watch(held.Fn());
    watch.Submit(BoardState{});
    ASSERT_TRUE(Eventually([&] { return held.firstRunning.load(); }));
  }
  EXPECT_TRUE(held.firstSawCancel);
}

// A seeded pyramid the solver clears, where taking the first hint (s_8 with h_5) loses it.
constexpr uint64_t kLosingSeed = 187;

class WinnableBadgeFixture : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    badge = WinnableBadge::Instance();
    ASSERT_NE(badge, nullptr);
  }
  void TearDown() override {
    AppContext::Current().extras = ExtraSettings{};
    WinnableBadge::solveForTests() = nullptr;
    PlayFixture::TearDown();
  }
  void DealSeed(uint64_t seed) {
    std::vector<std::string> order;
    for (auto& [key, id] : rules::DealOrderFromSeed(seed)) order.push_back(id);
    ArrangeBoard(order);
  }
  // One frame hands the board over, the worker finishes, the next frame shows its verdict.
  void AwaitVerdict() {
    Frames(1);
    ASSERT_TRUE(badge->WaitForSearch(30s));
    Frames(1);
  }
  bool Active(const char* part) {
    for (auto* go : engine->scene().objects())
      if (go->name == part) return go->activeInHierarchy();
    return false;
  }
  std::string Label() {
    for (auto* go : engine->scene().objects())
      if (go->name == "BadgeLabel") return go->GetComponent<eng::Text>()->text;
    return "";
  }
  void RemoveFirstHint() {
    auto hint = pm->Board().SearchHintIds();
    ASSERT_EQ(hint, (std::vector<std::string>{"s_8", "h_5"}));
    for (auto& id : hint) TapCard(id);
    Settle();
    ASSERT_TRUE(Removed("s_8"));
  }
  WinnableBadge* badge = nullptr;
};

TEST_F(WinnableBadgeFixture, TurnsFromWinnableToNotWinnableOnALosingMoveAndBackOnUndo) {
  DealSeed(kLosingSeed);
  {  // the fixture holds: winnable now, lost after the first hint
    ASSERT_EQ(rules::Solve(pm->Board()).verdict, SolveVerdict::Winnable);
    BoardState after = pm->Board();
    ASSERT_TRUE(rules::ApplySolveMove(after, {rules::SolveMove::Kind::Remove, "s_8", "h_5"}));
    ASSERT_EQ(rules::Solve(after).verdict, SolveVerdict::NotWinnable);
  }
  AppContext::Current().extras.winnableNotice = true;
  Frames(1);
  EXPECT_EQ(badge->state(), WinnableBadge::State::Thinking);
  EXPECT_TRUE(Active("ThinkingDots"));
  EXPECT_FALSE(Active("BadgeLabel"));
  AwaitVerdict();
  EXPECT_EQ(badge->state(), WinnableBadge::State::Winnable);
  EXPECT_TRUE(Active("BadgePlate"));
  EXPECT_TRUE(Active("BadgeLabel"));
  EXPECT_FALSE(Active("ThinkingDots"));
  EXPECT_EQ(Label(), "Winnable");

  RemoveFirstHint();
  AwaitVerdict();
  EXPECT_EQ(badge->state(), WinnableBadge::State::Lost);
  EXPECT_EQ(Label(), "Not winnable");

  pm->Undo(false);
  Settle();
  AwaitVerdict();
  EXPECT_EQ(badge->state(), WinnableBadge::State::Winnable);

  // A language chosen in the menu shows at once.
  menu->OnMemorySettingState->Language = Define::Language::German;
  Frames(1);
  EXPECT_EQ(Label(), "Lösbar");
}

TEST_F(WinnableBadgeFixture, AMoveCancelsTheRunningSearchAndItsStaleVerdictNeverShows) {
  DealSeed(kLosingSeed);
  HeldFirstSearch search;
  WinnableBadge::solveForTests() = search.Fn();
  AppContext::Current().extras.winnableNotice = true;
  Frames(1);
  ASSERT_TRUE(Eventually([&] { return search.firstRunning.load(); }));
  // The move, frame by frame: the held search's "winnable" must never reach the badge.
  auto hint = pm->Board().SearchHintIds();
  for (auto& id : hint) {
    TapCard(id);
    EXPECT_NE(badge->state(), WinnableBadge::State::Winnable);
  }
  for (int i = 0; i < 200 && (PyramidManager::MovingCount() > 0 || MySceneManager::ObjectMovingCount() > 0);
       ++i) {
    Frames(1);
    EXPECT_NE(badge->state(), WinnableBadge::State::Winnable);
  }
  AwaitVerdict();
  EXPECT_TRUE(search.firstSawCancel);
  EXPECT_EQ(badge->state(), WinnableBadge::State::Lost);
  Frames(5);
  EXPECT_EQ(badge->state(), WinnableBadge::State::Lost);
}

TEST_F(WinnableBadgeFixture, OffHidesTheBadgeAndStartsNoThread) {
  const int threads = WinnableWatch::ThreadsStarted();
  DealSeed(kLosingSeed);
  RemoveFirstHint();
  Frames(30);
  EXPECT_EQ(badge->state(), WinnableBadge::State::Off);
  EXPECT_EQ(badge->watch(), nullptr);
  EXPECT_EQ(WinnableWatch::ThreadsStarted(), threads);
  EXPECT_FALSE(Active("BadgePlate"));
  EXPECT_FALSE(Active("ThinkingDots"));

  // Switched on at run time it starts its one thread; off again, it hides at the next frame.
  AppContext::Current().extras.winnableNotice = true;
  AwaitVerdict();
  EXPECT_EQ(badge->state(), WinnableBadge::State::Lost);
  EXPECT_EQ(WinnableWatch::ThreadsStarted(), threads + 1);
  AppContext::Current().extras.winnableNotice = false;
  Frames(1);
  EXPECT_EQ(badge->state(), WinnableBadge::State::Off);
  EXPECT_FALSE(Active("BadgePlate"));
  EXPECT_FALSE(Active("ThinkingDots"));
  // On again: the same thread decides the board anew.
  AppContext::Current().extras.winnableNotice = true;
  AwaitVerdict();
  EXPECT_EQ(badge->state(), WinnableBadge::State::Lost);
  EXPECT_EQ(WinnableWatch::ThreadsStarted(), threads + 1);
}

}  // namespace
