// The application: picks the backend, builds the board scene, runs the frame loop and the test script.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/frame_pacer.h"
#include "app/options.h"
#include "app/window_keeper.h"
#include "engine/engine.h"
#include "platform/backend.h"
#include "services/app_context.h"

class PyramidManager;

class GameApp {
 public:
  GameApp();
  ~GameApp();
  // Makes a backend's bundle (platform/*/..._backend.h).
  using BackendMaker = eng::Backend (*)(const eng::BackendOptions& options, std::string* error);
  // Returns false with a message when the backend cannot start. `make` picks the backend (the browser's
  // entry point gives its own); null: the headless one for --headless, else the SDL window.
  bool Init(const Options& o, std::string* error, BackendMaker make = nullptr);
  // Runs to the end (window closed, quit, frames or script done); returns the exit code.
  int Run();

  // One line of a script (app/script_commands.h), also used by tests. Returns false with a message on a
  // bad line or one that could not be carried out.
  bool RunScriptLine(const std::string& line, std::string* error);
  // Runs n frames. In a window they come at the board's frame rate; only the player's own loop
  // (`mayIdle`) lets a still board sleep until something is due, since a frame a script line or a
  // command asks for (a press, a tap, `frames N`) is due now.
  void RunFrames(int n, bool mayIdle = false);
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
  // A player's resize: the window's new size in window units, or the headless screen's in pixels.
  bool ResizeScreen(int w, int h);
  // Ends the run after this frame; a save still waiting for its debounce is written first.
  void Quit();
  // A frame now would change nothing: the board's quiet is trusted at its resting rate, the title's
  // cover has faded and nothing is due yet. Input is the caller's to look for (the browser's loop
  // skips such frames).
  bool Still() const;

  eng::Engine& engine() { return *engine_; }
  PyramidManager& pm() { return *pm_; }

 private:
  eng::Vec2 CardScreenPoint(const std::string& id) const;  // bottom-left origin
  void TraceFrame();
  void StartAudioOnce();
  // The house ads as the options set them, drawn by the overlay.
  eng::DesktopStandIns StandIns() const;
  // The backend's ad provider behind the ad manager.
  void ConnectAds();
  // Window: writes the window file once a move or resize has rested (`atQuit`: whatever is left).
  void KeepWindowFrame(bool atQuit);
  // The state the game's classes keep outside the scene, for this app alone; made first, gone last.
  AppContext context_;
  Options opt_;
  eng::Backend backend_;  // its clock is the engine's
  std::unique_ptr<eng::Engine> engine_;
  std::unique_ptr<FramePacer> pacer_;  // with a backend that waits for input; else frames run back to back
  PyramidManager* pm_ = nullptr;
  bool quit_ = false;
  bool audioStarted_ = false;
  bool trace_ = false, firstShown_ = false, contentShown_ = false, secondTraced_ = false;
  uint64_t countedFrame_ = 0;
  void KeepTitleFadeBrisk();
  bool TitleFading() const;
  void ReturnFreedMemory();
  double lastTrim_ = -1e9;
  static constexpr double kTrimEverySeconds = 5;
  static constexpr size_t kUndrawnPictureBytes = 256 * 1024;
  eng::ObjectRef titleCover_;   // the title's fading cover, while it fades
  bool titleFadeDone_ = false;  // the last shown frame whose colours were counted
  static constexpr int kContentColours = 16;
  WindowKeeper windowKeeper_;
  std::string windowFolder_;  // where the window file lives
};
