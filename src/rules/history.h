// One undo entry per move of the current deal; owned by the game manager's Historys list.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "rules/card_state.h"

struct History {
  Define::Action Action = Define::Action::Draw;
  std::optional<std::string> BackupID1;
  std::shared_ptr<CardState> BackupState1;
  std::optional<std::string> BackupID2;
  std::shared_ptr<CardState> BackupState2;
  std::string GUID;
  int Score = 0;
  History() = default;
  History(Define::Action action, int score, std::optional<std::string> id1, std::shared_ptr<CardState> state1,
          std::optional<std::string> id2, std::shared_ptr<CardState> state2);
  void SetGUID(std::string guid) { GUID = std::move(guid); }
};

// 32 lower-case hexadecimal digits from the system's random source.
std::string NewGUID();
// Makes the identifiers that follow repeat from run to run (seeded runs).
void SeedGUIDRandom(uint64_t seed);
// Turns the identifiers that follow by what differs between runs on one data folder (its boot count), so
// a seeded run in a folder used before never repeats the identities of its games; the same seed in a
// fresh folder still repeats them.
void MixIntoGUIDRandom(uint64_t runSalt);
