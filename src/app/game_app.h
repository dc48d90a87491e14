// The application: picks the backend, builds the board scene, runs the frame loop and the test script.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/window_keeper.h"
#include "engine/engine.h"
#include "services/app_context.h"

class PyramidManager;
namespace eng {
class SdlPlatform;
class HeadlessPlatform;
}  // namespace eng

class LocalGameService;
class HouseAds;

class GameApp {
 public:
  GameApp();
  ~GameApp();
  // Returns false with a message when the backend cannot start.
  bool Init(const Options& o, std::string* error);
  // Runs to the end (window closed, quit, frames or script done); returns the exit code.
  int Run();

  // Script commands, also used by tests. Returns false with a message on a bad line.
  bool RunScriptLine(const std::string& line, std::string* error);
  void RunFrames(int n);
  void RunSeconds(double s);
  void Tap(eng::Vec2 screenTopLeft);
  bool TapCard(const std::string& id);
  bool Drag(const std::string& from, const std::string& to);
  bool PressButton(const std::string& nameOrTag);
  // One move as a player would make it: the hinted pair or King, else Draw, Deal or End. False when the
  // board does not take input (a dialog, the end of the game).
  bool AutoMove(double pace);
  void AutoPlay(int moves, double pace);
  bool WriteDump(const std::string& path);

  eng::Engine& engine() { return *engine_; }
  PyramidManager& pm() { return *pm_; }

 private:
  eng::Vec2 CardScreenPoint(const std::string& id) const;  // bottom-left origin
  // Window: waits until the next frame is due (see the frame loop in game_app.cpp).
  void WaitForFrame();
  void TraceFrame();
  void StartAudioOnce();
  // The house ads behind the ad manager, drawn by the overlay.
  void ConnectAds();
  // Window: writes the window file once a move or resize has rested (`atQuit`: whatever is left).
  void KeepWindowFrame(bool atQuit);
  // The state the game's classes keep outside the scene, for this app alone; made first, gone last.
  AppContext context_;
  Options opt_;
  std::unique_ptr<eng::Platform> platform_;
  std::unique_ptr<LocalGameService> gameService_;
  std::unique_ptr<HouseAds> houseAds_;
  eng::SdlPlatform* window_ = nullptr;  // the window backend, null headless
  eng::HeadlessPlatform* headless_ = nullptr;
  std::unique_ptr<eng::Engine> engine_;
  PyramidManager* pm_ = nullptr;
  bool quit_ = false;
  bool audioStarted_ = false;
  int64_t lastFrameNs_ = 0;    // when the last frame started (clock time), 0 before the first
  int64_t deadlineNs_ = 0;     // a script's wait ends here: an idle sleep does not run past it
  bool checkingWake_ = false;  // the frames after a sequence woke for its time run back to back
  int burst_ = 0;              // quiet frames still to run back to back up to the one-second look
  bool trace_ = false, firstShown_ = false;
  WindowKeeper windowKeeper_;
  std::string windowFolder_;  // where the window file lives
};
