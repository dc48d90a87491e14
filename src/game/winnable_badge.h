// The board's "still winnable?" badge. While AppContext::Current().extras.winnableNotice is on, each frame
// looks at the board cheaply (a fingerprint of the card tables and counters); when it differs from the
// last one, a copy goes to the winnable watch's worker, and the badge shows the thinking dots until the
// verdict for that board arrives. Off: the badge is hidden, any search is cancelled, and no thread is
// ever started while it has never been on.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>

#include "common/define.h"
#include "engine/engine.h"
#include "game/winnable_watch.h"
#include "services/app_context.h"

class PyramidManager;

class WinnableBadge : public eng::Behaviour {
 public:
  enum class State { Off, Thinking, Winnable, Lost, Unknown };

  // Set up with the scene: the board, and the badge's parts (plate, icon, label, thinking dots).
  PyramidManager* pm = nullptr;
  eng::GameObject *plate = nullptr, *icon = nullptr, *label = nullptr, *dots = nullptr;

  ~WinnableBadge() override;
  void Awake() override;
  void Start() override;
  void Update() override;

  State state() const { return state_; }
  static const char* Name(State s);
  // The badge of the running board scene, or null.
  static WinnableBadge* Instance();
  // For scripts and tests: waits (real time, at most `timeout`) for the running search to end. The
  // verdict shows at the next frame.
  bool WaitForSearch(std::chrono::milliseconds timeout);
  const WinnableWatch* watch() const { return watch_.get(); }
  // The search the next started watch runs (tests); empty: the solver. In the app context.
  static WinnableWatch::SolveFn& solveForTests() { return AppContext::Current().game.solveForTests; }
  // Called on the worker when a verdict is ready: wakes a frame loop asleep at rest (set by the app). The
  // watch keeps a copy made on the main thread.
  static std::function<void()>& wakeFrameLoop() { return AppContext::Current().game.wakeFrameLoop; }

  // Changes whenever a move, a deal, an undo or a restore changes what the solver reads.
  static uint64_t Fingerprint(const BoardState& b);

 private:
  void Show(State s);
  eng::Sequence Redraw();

  std::unique_ptr<WinnableWatch> watch_;
  State state_ = State::Off;
  bool submitted_ = false;
  uint64_t key_ = 0, ticket_ = 0;
  Define::Language shownLanguage_ = Define::Language::English;
};
