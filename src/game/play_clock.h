// The game's moves and playing time, small under the score, while the game options' switch
// (AppContext::Current().extras.timeMoves) is on. The score's and the pyramids' columns then sit a little
// higher in the top bar to make room for the line. The time shows whole seconds: while the clock runs,
// one timed wake-up a second brings the frame that shows the next one. Off, it shows nothing, moves
// nothing and asks for no frame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.h"

class PyramidManager;

class PlayClock : public eng::Behaviour {
 public:
  // Set up with the scene: the board, the line, and the texts raised while it shows.
  PyramidManager* pm = nullptr;
  eng::GameObject* line = nullptr;
  std::vector<eng::GameObject*> raised;
  // How much higher the raised texts sit, canvas units.
  static constexpr float kRaise = 14;

  void Start() override;
  void Update() override;

  bool shown() const { return shown_; }
  // Whether a wake-up for the next second is waiting.
  bool ticking() const { return !wake_.IsDone(); }
  // "m:ss", or "h:mm:ss" from an hour on.
  static std::string FormatTime(int64_t seconds);

 private:
  void Show(bool on);
  // The line from the board's counts, when they changed.
  void Refresh();
  eng::Sequence Ticking();

  bool shown_ = false;
  std::vector<float> homes_;  // the raised texts' own heights
  int moves_ = -1;
  int64_t seconds_ = -1;
  eng::SequenceHandle wake_;
};
