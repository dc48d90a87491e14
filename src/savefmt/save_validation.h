// Checks of decoded records before the game relies on them. Pure functions over plain records.
#pragma once
#include "common/define.h"
#include "savefmt/save_records.h"
#include "common/setting_state.h"

// False when a game-in-progress record would break a restore: a card key or ID outside the 52, not 28
// pyramid and 24 stock cards, a card twice, a pyramid place outside the rows or taken twice, an
// enumeration value out of range, a history entry naming an unknown card or with a state that does not
// match its identifier, a repeated history GUID, an open-card identifier that names no stock card.
// A record that is not in play is never restored, so it is always valid.
bool ValidateSaveData(const SaveData& save);

// False when a top list holds more entries than are kept or is not ordered highest first by its key.
bool ValidateScoreState(const ScoreState& score);

// Puts an out-of-range language, layout or colour back to its first-start value (the language to
// firstStartLanguage, the device's). True when something was changed.
bool SanitizeSettingState(SettingState& setting,
                          Define::Language firstStartLanguage = Define::Language::English);
