// Field tables of the saved records and the top-level encode and decode of each file's record.
// Decoding never throws: a damaged buffer gives nullopt, never a half-read record.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "common/setting_state.h"
#include "savefmt/record_io.h"
#include "savefmt/save_records.h"

// Property indices of every saved record. An index, once used, keeps its meaning: new properties take
// the next free index, a retired one becomes Unused, and a reader gives absent ones their zero value.

constexpr auto RecordFields(std::type_identity<CardStateSave>) {
  using R = CardStateSave;
  return FieldTable<R>(15, Prop{0, &R::ID}, Prop{1, &R::Surface}, Prop{2, &R::Area}, Prop{3, &R::IsRemoved},
                       Prop{4, &R::Sort}, Prop{5, &R::PosiX}, Prop{6, &R::PosiY}, Prop{7, &R::PosiZ},
                       Prop{8, &R::SortingOrder}, Prop{9, &R::CardImageSortingOrder},
                       Prop{10, &R::CardShadowSortingOrder}, Prop{11, &R::CardShadowEnabled},
                       Prop{12, &R::DeckIndex}, Prop{13, &R::IsTrashed}, Prop{14, &R::XIndex},
                       Prop{15, &R::YIndex});
}

constexpr auto RecordFields(std::type_identity<HistorySave>) {
  using R = HistorySave;
  return FieldTable<R>(7, Unused{0}, Prop{1, &R::Action}, Prop{2, &R::BackupID1}, Prop{3, &R::BackupState1},
                       Prop{4, &R::BackupID2}, Prop{5, &R::BackupState2}, Prop{6, &R::GUID},
                       Prop{7, &R::Score});
}

constexpr auto RecordFields(std::type_identity<SaveData>) {
  using R = SaveData;
  return FieldTable<R>(22, Prop{0, &R::IsPlaying}, Prop{1, &R::Score}, Prop{2, &R::ScoreGUID},
                       Prop{3, &R::Continues}, Prop{4, &R::Draws}, Prop{5, &R::Pyramids},
                       Prop{6, &R::DeelRefresh}, Prop{7, &R::UndoCountDeal}, Prop{8, &R::HintCountDeal},
                       Prop{9, &R::MaxComboCount}, Prop{10, &R::DeckOpenCardID},
                       Prop{11, &R::AltDeckOpenCardID}, Prop{12, &R::DeckCards}, Prop{13, &R::LayoutCards},
                       Prop{14, &R::Historys}, Prop{15, &R::ExScoreHistorys}, Prop{16, &R::ComboCountsDeal},
                       Prop{17, &R::DrawCountDeal}, Prop{18, &R::IsStartContinue}, Prop{19, &R::UndoCount},
                       Prop{20, &R::HintCount}, Prop{21, &R::ComboCountGame}, Prop{22, &R::DrawCount});
}

constexpr auto RecordFields(std::type_identity<GameScore>) {
  using R = GameScore;
  return FieldTable<R>(8, Prop{0, &R::GUID}, Prop{1, &R::Continues}, Prop{2, &R::Score},
                       Prop{3, &R::MaxCombos}, Prop{4, &R::Pyramids}, Prop{5, &R::Undos}, Prop{6, &R::Hints},
                       Prop{7, &R::Combos}, Prop{8, &R::DrawCount});
}

constexpr auto RecordFields(std::type_identity<ScoreState>) {
  using R = ScoreState;
  return FieldTable<R>(6, Prop{0, &R::Total}, Prop{1, &R::Last}, Prop{2, &R::ScoreTops},
                       Prop{3, &R::MaxCombosTops}, Prop{4, &R::PyramidsTops}, Prop{5, &R::GameCount},
                       Prop{6, &R::LastAdded});
}

// Absent properties read as 0 and false, not as the first-start values of the member defaults.
constexpr auto RecordFields(std::type_identity<SettingState>) {
  using R = SettingState;
  return FieldTable<R>(11, Prop{0, &R::BootCount}, Prop{1, &R::IsPlayBGM}, Prop{2, &R::IsPlaySoundEffect},
                       Prop{3, &R::Language}, Prop{4, &R::Coin}, Prop{5, &R::ScreenRotate},
                       Prop{6, &R::LayoutType}, Prop{7, &R::RightLeftLayoutType},
                       Prop{8, &R::DailyBounusGetTime}, Prop{9, &R::IsReviewOK},
                       Prop{10, &R::IsVideoAdLoadOnlyWifi}, Prop{11, &R::BackColor});
}

std::vector<uint8_t> EncodeSaveData(const SaveData& r);
std::vector<uint8_t> EncodeScoreState(const ScoreState& r);
std::vector<uint8_t> EncodeSettingState(const SettingState& r);

std::optional<SaveData> DecodeSaveData(std::span<const uint8_t> bytes);
std::optional<ScoreState> DecodeScoreState(std::span<const uint8_t> bytes);
std::optional<SettingState> DecodeSettingState(std::span<const uint8_t> bytes);
