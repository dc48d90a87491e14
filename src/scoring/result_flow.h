// The result flow: the end of a game (its counters closed, the statistics, the report to the game
// service), the result screen with its "New" marks, the continue (coins or a video), a new game from the
// result screen, the rate-this-app question and sharing the result; with the coins and the daily bonus.
// Made with the board scene and kept by the game manager, whose events it answers and on which it
// starts its sequences (so they stop with it).
#pragma once
#include "engine/sequence.h"
#include "scoring/coins.h"

class PyramidManager;
struct ResultEvents;

class ResultFlow {
 public:
  explicit ResultFlow(PyramidManager& pm) : pm_(pm), coins_(pm) {}
  ResultFlow(const ResultFlow&) = delete;
  ResultFlow& operator=(const ResultFlow&) = delete;

  // Makes the manager's result flow, connects it to the manager's events and gives it to the manager
  // to keep.
  static ResultFlow& Attach(PyramidManager& pm);
  // Answers the manager's result events (the coin keeper its own).
  void Connect(ResultEvents& events);

  eng::Sequence GameOver();
  eng::Sequence ShowResult();
  eng::Sequence HideResult();
  eng::Sequence PlayNewRecordSound();
  void ContinueTrigger();
  void CoinContinueTrigger();
  eng::Sequence Continue(bool isUseCoin);
  void ResultNewGameTrigger();
  eng::Sequence ResultNewGame();
  void ShowReviewDialog();
  // Sharing the result (share.cpp).
  void ShareTrigger();
  eng::Sequence Share();

 private:
  // The continue granted: the game in play again with its fresh pyramid decided, written at once with
  // the coins it cost, so that no moment leaves the coins spent and the game ended on disk.
  void ContinueGranted(bool isUseCoin);

  PyramidManager& pm_;
  CoinKeeper coins_;
};
