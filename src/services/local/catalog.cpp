// What the local game service knows of the game: every achievement with its title, a line of its own,
// its step target and whether it starts hidden; every leaderboard with its title. Plain constants.
#include "services/local/catalog.h"

#include "services/service_ids.h"

namespace local {

const std::vector<CatalogAchievement>& Achievements() {
  static const std::vector<CatalogAchievement> list = {
      {ServiceIds::achievement_advanced, "Advanced", "Reach a best score of 15,000.", 1, false},
      {ServiceIds::achievement_beginner, "Beginner", "Reach a best score of 1,000.", 1, false},
      {ServiceIds::achievement_believer_of_undo, "Believer of Undo", "Take back 500 moves.", 500, false},
      {ServiceIds::achievement_betrothed_of_hints, "Betrothed of Hints", "Ask for 1,000 hints.", 1000, true},
      {ServiceIds::achievement_clean_up, "Clean Up",
       "Leave both the stock and the waste empty after a removal.", 1, false},
      {ServiceIds::achievement_cleopatra, "Cleopatra", "Clear 6 pyramids in one game.", 1, false},
      {ServiceIds::achievement_combo_chain_3, "Combo Chain 3", "Chain 3 removals in a row.", 1, false},
      {ServiceIds::achievement_combo_chain_5, "Combo Chain 5", "Chain 5 removals in a row.", 1, false},
      {ServiceIds::achievement_combo_exerciser, "Combo Exerciser", "Make 100 combos in all.", 100, false},
      {ServiceIds::achievement_combo_madness, "Combo Madness", "Make 1,000 combos in all.", 1000, true},
      {ServiceIds::achievement_combo_mania, "Combo Mania", "Make 250 combos in all.", 250, false},
      {ServiceIds::achievement_draws_amateur, "Draws Amateur", "Draw 500 cards in all.", 500, false},
      {ServiceIds::achievement_draws_pro, "Draws Pro", "Draw 1,000 cards in all.", 1000, false},
      {ServiceIds::achievement_expert, "Expert", "Reach a best score of 30,000.", 1, false},
      {ServiceIds::achievement_first_combo, "First Combo", "Make your first combo.", 1, false},
      {ServiceIds::achievement_first_continue, "First Continue", "Continue a game for the first time.", 1,
       false},
      {ServiceIds::achievement_first_draw, "First Draw", "Draw your first card.", 1, false},
      {ServiceIds::achievement_first_hint, "First Hint", "Ask for your first hint.", 1, false},
      {ServiceIds::achievement_first_pyramid, "First Pyramid", "Clear a pyramid.", 1, false},
      {ServiceIds::achievement_first_step, "First Step", "Empty a row of the pyramid.", 1, false},
      {ServiceIds::achievement_first_undo, "First Undo", "Take back a move for the first time.", 1, false},
      {ServiceIds::achievement_giza, "Giza", "Clear 100 pyramids in all.", 100, true},
      {ServiceIds::achievement_god_of_draw, "God of Draw", "Draw 5,000 cards in all.", 5000, true},
      {ServiceIds::achievement_hardships, "Hardships", "Pair the stock's card with the waste's card.", 1,
       false},
      {ServiceIds::achievement_hints_addict, "Hints Addict", "Ask for 500 hints.", 500, false},
      {ServiceIds::achievement_hints_lover, "Hints Lover", "Ask for 250 hints.", 250, false},
      {ServiceIds::achievement_ill_be_back, "I'll Be Back", "Continue 100 games.", 100, false},
      {ServiceIds::achievement_independence_day, "Independence Day", "Clear a pyramid without a hint.", 1,
       false},
      {ServiceIds::achievement_indomitable_spirit, "Indomitable Spirit", "Continue 50 games.", 50, false},
      {ServiceIds::achievement_intermediate, "Intermediate", "Reach a best score of 5,000.", 1, false},
      {ServiceIds::achievement_invincible, "Invincible", "Continue 250 games.", 250, true},
      {ServiceIds::achievement_journey_to_egypt, "Journey to Egypt", "Finish 10 games.", 10, false},
      {ServiceIds::achievement_khafre, "Khafre", "Clear 50 pyramids in all.", 50, false},
      {ServiceIds::achievement_liberator, "Liberator", "Clear a pyramid with the stock and the waste empty.",
       1, false},
      {ServiceIds::achievement_master, "Master", "Reach a best score of 60,000.", 1, true},
      {ServiceIds::achievement_master_of_combo, "Master of Combo", "Chain 10 removals in a row.", 1, false},
      {ServiceIds::achievement_menkaure, "Menkaure", "Clear 25 pyramids in all.", 25, false},
      {ServiceIds::achievement_nice_to_meet_you, "Nice to Meet You", "Finish your first game.", 1, false},
      {ServiceIds::achievement_pharaoh, "Pharaoh", "Finish 500 games.", 500, true},
      {ServiceIds::achievement_ptolemaios, "Ptolemaios", "Clear 4 pyramids in one game.", 1, false},
      {ServiceIds::achievement_pyramid_2, "Pyramid 2", "Clear 2 pyramids in one game.", 1, false},
      {ServiceIds::achievement_pyramids_explorer, "Pyramids Explorer", "Finish 250 games.", 250, false},
      {ServiceIds::achievement_pyramids_researcher, "Pyramids Researcher", "Finish 100 games.", 100, false},
      {ServiceIds::achievement_pyramids_watcher, "Pyramids Watcher", "Finish 50 games.", 50, false},
      {ServiceIds::achievement_scorpion, "Scorpion", "Clear 9 pyramids in one game.", 1, true},
      {ServiceIds::achievement_seize_the_day, "Seize the Day", "Clear a pyramid without an undo.", 1, false},
      {ServiceIds::achievement_solar_deity_amen, "Solar Deity Amen", "Score 200,000 points in all.", 2000,
       false},
      {ServiceIds::achievement_solar_deity_aten, "Solar Deity Aten", "Score 50,000 points in all.", 500,
       false},
      {ServiceIds::achievement_solar_deity_horus, "Solar Deity Horus", "Score 10,000 points in all.", 100,
       false},
      {ServiceIds::achievement_solar_deity_ra, "Solar Deity Ra", "Score 1,000,000 points in all.", 10000,
       true},
      {ServiceIds::achievement_speed_star, "Speed Star", "Chain 7 removals in a row.", 1, false},
      {ServiceIds::achievement_the_miracle, "The Miracle", "Chain 13 removals in a row.", 1, true},
      {ServiceIds::achievement_time_slipper, "Time Slipper", "Take back 1,000 moves.", 1000, true},
      {ServiceIds::achievement_total_combo_25, "Total Combo 25", "Make 25 combos in all.", 25, false},
      {ServiceIds::achievement_total_continue_25, "Total Continue 25", "Continue 25 games.", 25, false},
      {ServiceIds::achievement_total_continue_5, "Total Continue 5", "Continue 5 games.", 5, false},
      {ServiceIds::achievement_total_draw_200, "Total Draw 200", "Draw 200 cards in all.", 200, false},
      {ServiceIds::achievement_total_hint_100, "Total Hint 100", "Ask for 100 hints.", 100, false},
      {ServiceIds::achievement_total_hint_50, "Total Hint 50", "Ask for 50 hints.", 50, false},
      {ServiceIds::achievement_total_pyramid_10, "Total Pyramid 10", "Clear 10 pyramids in all.", 10, false},
      {ServiceIds::achievement_total_pyramid_5, "Total Pyramid 5", "Clear 5 pyramids in all.", 5, false},
      {ServiceIds::achievement_total_undo_100, "Total Undo 100", "Take back 100 moves.", 100, false},
      {ServiceIds::achievement_total_undo_50, "Total Undo 50", "Take back 50 moves.", 50, false},
      {ServiceIds::achievement_undo_machine, "Undo Machine", "Take back 250 moves.", 250, false},
  };
  return list;
}

const std::vector<CatalogBoard>& Leaderboards() {
  static const std::vector<CatalogBoard> list = {
      {ServiceIds::leaderboard_high_score, "High Score"},
      {ServiceIds::leaderboard_max_combo, "Longest Combo"},
      {ServiceIds::leaderboard_pyramids, "Pyramids in a Game"},
      {ServiceIds::leaderboard_total_combo, "Combos in All"},
      {ServiceIds::leaderboard_total_hint_count, "Hints in All"},
      {ServiceIds::leaderboard_total_play_count, "Games Played"},
      {ServiceIds::leaderboard_total_pyramids, "Pyramids in All"},
      {ServiceIds::leaderboard_total_score, "Points in All"},
      {ServiceIds::leaderboard_total_undo_count, "Undos in All"},
  };
  return list;
}

}  // namespace local
