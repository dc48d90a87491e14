// This build's settings in one place: the package id, the store pages, the support address, the
// version shown in the application panel, and the names under which the game service knows the
// leaderboards and achievements (this build's registrations with the local service; a store build puts
// its own here). Ads need no unit ids: the desktop serves its own house ads.
#pragma once

namespace BuildSettings {
inline constexpr const char* PackageId = "com.kelbrin.pyramid";
inline constexpr const char* StoreURLAndroid = "market://details?id=com.kelbrin.pyramid";
inline constexpr const char* StoreURLiOS = "";
// The project's page, as the AppStream metainfo in dist/ gives it: the desktop's "Rate this app" opens it.
inline constexpr const char* ProjectURL = "https://github.com/kelbrin/Pyramid";
inline constexpr const char* SupportMail = "support@kelbrin.example";
inline constexpr const char* ProductName = "Kelbrin Pyramid";
inline constexpr const char* AppVersion = "0.1.0";
}  // namespace BuildSettings

struct ServiceIds {
  // Leaderboards.
  static constexpr const char* leaderboard_high_score = "kp.high_score.board";
  static constexpr const char* leaderboard_max_combo = "kp.max_combo.board";
  static constexpr const char* leaderboard_pyramids = "kp.pyramids.board";
  static constexpr const char* leaderboard_total_combo = "kp.total_combo.board";
  static constexpr const char* leaderboard_total_hint_count = "kp.total_hint_count.board";
  static constexpr const char* leaderboard_total_play_count = "kp.total_play_count.board";
  static constexpr const char* leaderboard_total_pyramids = "kp.total_pyramids.board";
  static constexpr const char* leaderboard_total_score = "kp.total_score.board";
  static constexpr const char* leaderboard_total_undo_count = "kp.total_undo_count.board";
  // Achievements.
  static constexpr const char* achievement_advanced = "kp.advanced";
  static constexpr const char* achievement_beginner = "kp.beginner";
  static constexpr const char* achievement_believer_of_undo = "kp.believer_of_undo";
  static constexpr const char* achievement_betrothed_of_hints = "kp.betrothed_of_hints";
  static constexpr const char* achievement_clean_up = "kp.clean_up";
  static constexpr const char* achievement_cleopatra = "kp.cleopatra";
  static constexpr const char* achievement_combo_chain_3 = "kp.combo_chain_3";
  static constexpr const char* achievement_combo_chain_5 = "kp.combo_chain_5";
  static constexpr const char* achievement_combo_exerciser = "kp.combo_exerciser";
  static constexpr const char* achievement_combo_madness = "kp.combo_madness";
  static constexpr const char* achievement_combo_mania = "kp.combo_mania";
  static constexpr const char* achievement_draws_amateur = "kp.draws_amateur";
  static constexpr const char* achievement_draws_pro = "kp.draws_pro";
  static constexpr const char* achievement_expert = "kp.expert";
  static constexpr const char* achievement_first_combo = "kp.first_combo";
  static constexpr const char* achievement_first_continue = "kp.first_continue";
  static constexpr const char* achievement_first_draw = "kp.first_draw";
  static constexpr const char* achievement_first_hint = "kp.first_hint";
  static constexpr const char* achievement_first_pyramid = "kp.first_pyramid";
  static constexpr const char* achievement_first_step = "kp.first_step";
  static constexpr const char* achievement_first_undo = "kp.first_undo";
  static constexpr const char* achievement_giza = "kp.giza";
  static constexpr const char* achievement_god_of_draw = "kp.god_of_draw";
  static constexpr const char* achievement_hardships = "kp.hardships";
  static constexpr const char* achievement_hints_addict = "kp.hints_addict";
  static constexpr const char* achievement_hints_lover = "kp.hints_lover";
  static constexpr const char* achievement_ill_be_back = "kp.ill_be_back";
  static constexpr const char* achievement_independence_day = "kp.independence_day";
  static constexpr const char* achievement_indomitable_spirit = "kp.indomitable_spirit";
  static constexpr const char* achievement_intermediate = "kp.intermediate";
  static constexpr const char* achievement_invincible = "kp.invincible";
  static constexpr const char* achievement_journey_to_egypt = "kp.journey_to_egypt";
  static constexpr const char* achievement_khafre = "kp.khafre";
  static constexpr const char* achievement_liberator = "kp.liberator";
  static constexpr const char* achievement_master = "kp.master";
  static constexpr const char* achievement_master_of_combo = "kp.master_of_combo";
  static constexpr const char* achievement_menkaure = "kp.menkaure";
  static constexpr const char* achievement_nice_to_meet_you = "kp.nice_to_meet_you";
  static constexpr const char* achievement_pharaoh = "kp.pharaoh";
  static constexpr const char* achievement_ptolemaios = "kp.ptolemaios";
  static constexpr const char* achievement_pyramid_2 = "kp.pyramid_2";
  static constexpr const char* achievement_pyramids_explorer = "kp.pyramids_explorer";
  static constexpr const char* achievement_pyramids_researcher = "kp.pyramids_researcher";
  static constexpr const char* achievement_pyramids_watcher = "kp.pyramids_watcher";
  static constexpr const char* achievement_scorpion = "kp.scorpion";
  static constexpr const char* achievement_seize_the_day = "kp.seize_the_day";
  static constexpr const char* achievement_solar_deity_amen = "kp.solar_deity_amen";
  static constexpr const char* achievement_solar_deity_aten = "kp.solar_deity_aten";
  static constexpr const char* achievement_solar_deity_horus = "kp.solar_deity_horus";
  static constexpr const char* achievement_solar_deity_ra = "kp.solar_deity_ra";
  static constexpr const char* achievement_speed_star = "kp.speed_star";
  static constexpr const char* achievement_the_miracle = "kp.the_miracle";
  static constexpr const char* achievement_time_slipper = "kp.time_slipper";
  static constexpr const char* achievement_total_combo_25 = "kp.total_combo_25";
  static constexpr const char* achievement_total_continue_25 = "kp.total_continue_25";
  static constexpr const char* achievement_total_continue_5 = "kp.total_continue_5";
  static constexpr const char* achievement_total_draw_200 = "kp.total_draw_200";
  static constexpr const char* achievement_total_hint_100 = "kp.total_hint_100";
  static constexpr const char* achievement_total_hint_50 = "kp.total_hint_50";
  static constexpr const char* achievement_total_pyramid_10 = "kp.total_pyramid_10";
  static constexpr const char* achievement_total_pyramid_5 = "kp.total_pyramid_5";
  static constexpr const char* achievement_total_undo_100 = "kp.total_undo_100";
  static constexpr const char* achievement_total_undo_50 = "kp.total_undo_50";
  static constexpr const char* achievement_undo_machine = "kp.undo_machine";
  static constexpr int LeaderboardCount = 9, AchievementCount = 64;
};
