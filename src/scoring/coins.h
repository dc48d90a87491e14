// Coins and the daily bonus: the coin counter, the coin button's looks and what it offers, and the
// grant (the daily bonus or a watched video). Every change of coins is saved at once.
#pragma once
#include "engine/sequence.h"

class PyramidManager;
struct ResultEvents;

class CoinKeeper {
 public:
  static constexpr int kCoinGrant = 15;  // the daily bonus and a watched video alike

  explicit CoinKeeper(PyramidManager& pm) : pm_(pm) {}
  // Answers the manager's coin events.
  void Connect(ResultEvents& events);

  void SetCoin(int coin, bool isNoAnimate);
  void CheckDailyBounus();
  void UpdateDailyBounus();
  void GetCoin();
  eng::Sequence GetCoinSequence();
  eng::Sequence CoinButtonCheckCroutine();
  // Writes the manager's Coin into the settings record and saves the settings file at once.
  void SaveCoin();
  // Saves the settings record (nothing before it is loaded).
  void SaveSettings();

 private:
  PyramidManager& pm_;
  eng::SequenceHandle check_;  // the coin button's watch
};
