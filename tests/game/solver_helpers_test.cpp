// The solver's helpers in play: the hint that keeps the pyramid clearable, winnable-only deals, and
// the file their switches live in.
#include <filesystem>

#include "rules/deal_code.h"
#include "rules/solver.h"
#include "savefmt/extra_settings.h"
#include "services/app_context.h"
#include "support/board_fixture.h"

namespace {

class SolverHelpersFixture : public PlayFixture {
 protected:
  void TearDown() override {
    AppContext::Current().extras = ExtraSettings{};
    PlayFixture::TearDown();
  }
  std::vector<std::string> Hinted() {
    std::vector<std::string> ids;
    for (auto& ref : pm->HintTargets)
      if (auto* go = ref.Get())
        ids.push_back(go->transform.parent() ? go->transform.parent()->gameObject()->name : "");
    return ids;
  }
};

TEST_F(SolverHelpersFixture, TheHintFollowsTheSolversLineWhileThePyramidCanBeCleared) {
  // A pyramid the solver clears, where its first move is not the one the usual search picks.
  std::vector<std::string> order;
  for (uint64_t seed = 1; seed < 500 && order.empty(); ++seed) {
    auto dealt = rules::DealOrderFromSeed(seed);
    BoardState b;
    rules::ResetDeal(b);
    rules::Deal(b, dealt);
    auto r = rules::Solve(b);
    if (r.verdict != rules::SolveVerdict::Winnable || r.line.empty()) continue;
    const auto& m = r.line.front();
    auto usual = b.SearchHintIds();
    if (m.kind == rules::SolveMove::Kind::Remove && !usual.empty() && usual.front() == m.id1) continue;
    for (auto& [key, id] : dealt) order.push_back(id);
  }
  ASSERT_EQ(order.size(), 52u);
  ArrangeBoard(order);
  Wait(1);
  auto plan = rules::Solve(pm->Board());
  ASSERT_EQ(plan.verdict, rules::SolveVerdict::Winnable);
  AppContext::Current().extras.solverHint = true;
  pm->Hint();
  const rules::SolveMove& first = plan.line.front();
  std::vector<std::string> want;
  if (first.kind == rules::SolveMove::Kind::Remove) {
    want.push_back(first.id1);
    if (!first.id2.empty()) want.push_back(first.id2);
  } else {
    want.push_back("DrawButton");
  }
  EXPECT_EQ(Hinted(), want);
  // Switched off: the usual search.
  AppContext::Current().extras.solverHint = false;
  pm->CancelHint();
  pm->Hint();
  std::vector<std::string> usual;
  for (auto& id : pm->Board().SearchHintIds()) usual.push_back(id);
  EXPECT_EQ(Hinted(), usual);
}

TEST_F(SolverHelpersFixture, WinnableOnlyDealsArePyramidsTheSolverClears) {
  AppContext::Current().extras.winnableOnly = true;
  for (int i = 0; i < 20; ++i) {
    pm->ScheduleNextDeal();
    BoardState b;
    rules::ResetDeal(b);
    rules::Deal(b, pm->NextDeal);
    EXPECT_EQ(rules::Solve(b).verdict, rules::SolveVerdict::Winnable) << "deal " << i;
  }
  pm->NextDeal.clear();
  pm->NextDealSeed.reset();
}

TEST(ExtraSettings, ReadsWhatItWritesAndSkipsWhatItDoesNotKnow) {
  ExtraSettings s;
  s.winnableOnly = true;
  s.solverHint = true;
  ExtraSettings back = ExtraSettings::Parse(s.Format());
  EXPECT_FALSE(back.winnableNotice);
  EXPECT_TRUE(back.winnableOnly);
  EXPECT_TRUE(back.solverHint);
  ExtraSettings odd =
      ExtraSettings::Parse("SolverHint=yes\nnonsense\nWinnableNotice=1\nFuture=1\n\x01\xff=1");
  EXPECT_TRUE(odd.winnableNotice);
  EXPECT_FALSE(odd.solverHint);
  auto dir = std::filesystem::temp_directory_path() / ("kelbrin_extras_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  EXPECT_FALSE(ExtraSettings::Load(dir.string()).winnableOnly) << "no file: the defaults";
  ASSERT_TRUE(s.Save(dir.string()));
  EXPECT_TRUE(ExtraSettings::Load(dir.string()).winnableOnly);
  std::filesystem::remove_all(dir);
}

}  // namespace
