// What an ended game reports to the game service: the nine leaderboards, the play-count, best-record
// and totals achievements, the score steps, and the reveals of hidden achievements.
#include "scoring/social_data.h"

#include "common/timing.h"
#include "services/service_ids.h"
#include "services/social_wrap.h"

using eng::Sequence;
using S = ServiceIds;

namespace {
// The first entry of a top list, or the game's own figure when the list is empty.
int Best(const std::vector<GameScore>& tops, int (*of)(const GameScore&), const GameScore& mine) {
  return tops.empty() ? of(mine) : of(tops.front());
}
void Ladder(int best, std::initializer_list<std::pair<int, const char*>> steps) {
  for (auto& [threshold, id] : steps)
    if (best >= threshold) SocialWrap::SetAchievementUnlock(id);
}
void Group(int total, int added, const char* first, std::initializer_list<const char*> incremental) {
  if (total > 0) SocialWrap::SetAchievementUnlock(first);
  for (const char* id : incremental) SocialWrap::SetAchievementIncrement(id, static_cast<float>(added));
}
}  // namespace

Sequence scoring::SetSocialData(ScoreState save, GameScore myScore) {
  if (!SocialWrap::IsLogin()) co_return;
  SocialWrap::LoadAchevements();
  co_await eng::Seconds(Timing::kSocialCacheWait);
  const GameScore total = save.Total.value_or(GameScore("total"));
  const GameScore added = save.LastAdded.value_or(GameScore("lastadded"));

  SocialWrap::SetLeaderboardValue(S::leaderboard_high_score, static_cast<float>(myScore.Score));
  SocialWrap::SetLeaderboardValue(S::leaderboard_max_combo, static_cast<float>(myScore.MaxCombos));
  SocialWrap::SetLeaderboardValue(S::leaderboard_pyramids, static_cast<float>(myScore.Pyramids));
  SocialWrap::SetLeaderboardValue(S::leaderboard_total_score, static_cast<float>(total.Score));
  SocialWrap::SetLeaderboardValue(S::leaderboard_total_combo, static_cast<float>(total.Combos));
  SocialWrap::SetLeaderboardValue(S::leaderboard_total_pyramids, static_cast<float>(total.Pyramids));
  SocialWrap::SetLeaderboardValue(S::leaderboard_total_play_count, static_cast<float>(save.GameCount));
  SocialWrap::SetLeaderboardValue(S::leaderboard_total_undo_count, static_cast<float>(total.Undos));
  SocialWrap::SetLeaderboardValue(S::leaderboard_total_hint_count, static_cast<float>(total.Hints));

  if (save.GameCount > 0) SocialWrap::SetAchievementUnlock(S::achievement_nice_to_meet_you);
  // The ended game's own record says whether it was a continue: the live counter may already belong to
  // the next game.
  if (myScore.Continues == 0)
    for (const char* id :
         {S::achievement_journey_to_egypt, S::achievement_pyramids_watcher,
          S::achievement_pyramids_researcher, S::achievement_pyramids_explorer, S::achievement_pharaoh})
      SocialWrap::SetAchievementIncrement(id, 1);

  Ladder(Best(
             save.ScoreTops, [](const GameScore& g) { return g.Score; }, myScore),
         {{1000, S::achievement_beginner},
          {5000, S::achievement_intermediate},
          {15000, S::achievement_advanced},
          {30000, S::achievement_expert},
          {60000, S::achievement_master}});
  Ladder(Best(
             save.MaxCombosTops, [](const GameScore& g) { return g.MaxCombos; }, myScore),
         {{3, S::achievement_combo_chain_3},
          {5, S::achievement_combo_chain_5},
          {7, S::achievement_speed_star},
          {10, S::achievement_master_of_combo},
          {13, S::achievement_the_miracle}});
  Ladder(Best(
             save.PyramidsTops, [](const GameScore& g) { return g.Pyramids; }, myScore),
         {{2, S::achievement_pyramid_2},
          {4, S::achievement_ptolemaios},
          {6, S::achievement_cleopatra},
          {9, S::achievement_scorpion}});

  float scoreSteps = static_cast<float>(added.Score) * 0.01f;
  for (const char* id : {S::achievement_solar_deity_horus, S::achievement_solar_deity_aten,
                         S::achievement_solar_deity_amen, S::achievement_solar_deity_ra})
    SocialWrap::SetAchievementIncrement(id, scoreSteps);

  Group(total.Continues, added.Continues, S::achievement_first_continue,
        {S::achievement_total_continue_5, S::achievement_total_continue_25, S::achievement_indomitable_spirit,
         S::achievement_ill_be_back, S::achievement_invincible});
  Group(total.DrawCount, added.DrawCount, S::achievement_first_draw,
        {S::achievement_total_draw_200, S::achievement_draws_amateur, S::achievement_draws_pro,
         S::achievement_god_of_draw});
  Group(total.Combos, added.Combos, S::achievement_first_combo,
        {S::achievement_total_combo_25, S::achievement_combo_exerciser, S::achievement_combo_mania,
         S::achievement_combo_madness});
  Group(total.Pyramids, added.Pyramids, S::achievement_first_pyramid,
        {S::achievement_total_pyramid_5, S::achievement_total_pyramid_10, S::achievement_menkaure,
         S::achievement_khafre, S::achievement_giza});
  Group(total.Hints, added.Hints, S::achievement_first_hint,
        {S::achievement_total_hint_50, S::achievement_total_hint_100, S::achievement_hints_lover,
         S::achievement_hints_addict, S::achievement_betrothed_of_hints});
  Group(total.Undos, added.Undos, S::achievement_first_undo,
        {S::achievement_total_undo_50, S::achievement_total_undo_100, S::achievement_undo_machine,
         S::achievement_believer_of_undo, S::achievement_time_slipper});

  SocialWrap::LoadAchevements();
  co_await eng::Seconds(Timing::kSocialCacheWait);
  static constexpr std::pair<const char*, const char*> kReveals[] = {
      {S::achievement_pyramids_explorer, S::achievement_pharaoh},
      {S::achievement_expert, S::achievement_master},
      {S::achievement_solar_deity_amen, S::achievement_solar_deity_ra},
      {S::achievement_ill_be_back, S::achievement_invincible},
      {S::achievement_draws_pro, S::achievement_god_of_draw},
      {S::achievement_combo_mania, S::achievement_combo_madness},
      {S::achievement_master_of_combo, S::achievement_the_miracle},
      {S::achievement_khafre, S::achievement_giza},
      {S::achievement_cleopatra, S::achievement_scorpion},
      {S::achievement_hints_addict, S::achievement_betrothed_of_hints},
      {S::achievement_believer_of_undo, S::achievement_time_slipper},
  };
  for (auto& [unlocked, revealed] : kReveals)
    if (SocialWrap::CheckIsAchevementUnlock(unlocked)) SocialWrap::SetAchievementShow(revealed);
}
