// Entry point of the browser build: the page's main loop runs one frame of the game per animation frame
// and returns to the browser; a test script from the page's address is stepped across those frames.
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "game/pyramid_manager.h"
#include "platform/web/web_backend.h"
#include "services/ad_manager.h"

namespace {

// The script's lines that wait (`wait`, `frames`) span animation frames, and `auto` makes one move per
// pause; any other line runs at once, with the frames it needs inline.
struct WebRun {
  GameApp app;
  std::vector<std::string> script;
  size_t next = 0;
  int framesLeft = 0;
  double waitUntil = -1;
  int movesLeft = 0;
  double movePace = 0.25;
  bool failed = false;
};

WebRun* gRun = nullptr;

// The browser's word on the network: offline, a mobile connection (where the browser tells the kind), else
// a local network.
Reachability BrowserReachability() {
  const int online = EM_ASM_INT({
    if (!navigator.onLine) return 0;
    var c = navigator.connection;
    return c && c.type == 'cellular' ? 1 : 2;
  });
  return online == 0   ? Reachability::NotReachable
         : online == 1 ? Reachability::CarrierData
                       : Reachability::LocalArea;
}

// Puts a dump's JSON into the page's <pre id="dump"> (made when missing), where a test reads it.
void ShowDump(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream text;
  text << f.rdbuf();
  EM_ASM(
      {
        var pre = document.getElementById('dump');
        if (!pre) {
          pre = document.createElement('pre');
          pre.id = 'dump';
          pre.hidden = true;
          document.body.appendChild(pre);
        }
        pre.textContent = UTF8ToString($0);
        pre.dataset.count = String((Number(pre.dataset.count) || 0) + 1);
      },
      text.str().c_str());
}

// Runs script lines until one that waits, or the end. True when this frame's game frame is still to run.
void StepScript(WebRun& r) {
  if (r.framesLeft > 0 || r.waitUntil >= 0) return;
  if (r.movesLeft > 0) {
    // One move, then its pause across frames; the moves end early where the board takes no input.
    if (r.app.AutoMove(0)) {
      --r.movesLeft;
      r.waitUntil = eng::Time::time() + r.movePace;
      return;
    }
    r.movesLeft = 0;
  }
  while (!r.failed && r.next < r.script.size()) {
    const std::string& line = r.script[r.next++];
    std::istringstream in(line);
    std::string cmd;
    if (!(in >> cmd) || cmd[0] == '#') continue;
    if (cmd == "wait") {
      double s = -1;
      if ((in >> s) && s >= 0) {
        r.waitUntil = eng::Time::time() + s;
        return;
      }
    } else if (cmd == "auto") {
      int n = -1;
      double pace = 0.25;
      if ((in >> n) && n >= 0) {
        if (!(in >> pace)) pace = 0.25;
        if (pace >= 0 && pace <= 60) {
          r.movesLeft = n;
          r.movePace = pace;
          StepScript(r);
          return;
        }
      }
    } else if (cmd == "frames") {
      int n = -1;
      if ((in >> n) && n >= 0) {
        r.framesLeft = n;
        return;
      }
    }
    std::string err;
    if (!r.app.RunScriptLine(line, &err)) {
      std::fprintf(stderr, "kelbrin: %s\n", err.c_str());
      r.failed = true;
      return;
    }
    std::string path;
    if (cmd == "dump" && (in >> path)) ShowDump(path);
  }
}

// Nothing for the game's frame to do: no script line in progress, the board still (GameApp::Still) and no
// event queued (input, a resize, a worker's news).
bool Idle(const WebRun& r) {
  const bool scriptDone = r.failed || r.next >= r.script.size();
  return scriptDone && r.framesLeft == 0 && r.waitUntil < 0 && r.movesLeft == 0 && r.app.Still() &&
         !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void Frame() {
  WebRun& r = *gRun;
  static bool started = false;
  // A still board spends the browser's animation frames on this test alone.
  if (started && Idle(r)) return;
  started = true;
  StepScript(r);
  r.app.RunFrames(1);
  static bool shown = false;
  if (!shown) {  // when the first frame was drawn, for the benchmarks
    shown = true;
    EM_ASM({ Module['kelbrinFirstFrame'] = performance.now(); });
  }
  if (r.framesLeft > 0) --r.framesLeft;
  if (r.waitUntil >= 0 && eng::Time::time() >= r.waitUntil - 1e-9) r.waitUntil = -1;
}

}  // namespace

// For the browser tests, called from the page.
extern "C" {

// Writes the state dump into <pre id="dump"> now.
EMSCRIPTEN_KEEPALIVE void kelbrin_web_dump() {
  if (!gRun) return;
  const std::string path = "/run/dump.json";
  if (gRun->app.WriteDump(path)) ShowDump(path);
}

// The page is hidden or left: a save still waiting for its debounce is written now.
EMSCRIPTEN_KEEPALIVE void kelbrin_web_flush() {
  if (gRun) gRun->app.pm().FlushPendingSave();
}

// The browser went online or offline (or its connection changed kind): the game hears it now rather than
// at its next reading. Returns what it now holds (Reachability's value).
EMSCRIPTEN_KEEPALIVE int kelbrin_web_reachability() {
  if (gRun) AdManager::NetworkReachability() = AdManager::DeviceReachability();
  return static_cast<int>(AdManager::NetworkReachability());
}

// Where an object is on the canvas, in its pixels from the top-left, as "X Y": a UI element's centre, a
// card's uncovered upper part, another object's origin. Empty when there is no such object.
EMSCRIPTEN_KEEPALIVE const char* kelbrin_web_where(const char* name) {
  static std::string out;
  out.clear();
  if (!gRun || !name) return out.c_str();
  eng::Engine& e = gRun->app.engine();
  eng::GameObject* go = e.scene().Find(name);
  if (!go) return out.c_str();
  eng::Vec2 p;
  if (auto* rt = go->GetComponent<eng::RectTransform>()) {
    eng::Rect r = rt->ScreenRect();
    p = {r.x + r.w / 2, r.y + r.h / 2};
  } else if (e.mainCamera) {
    eng::Vec3 w = go->transform.position();
    if (gRun->app.pm().Cards.Find(name)) w.y += gRun->app.pm().CardSize.y * 0.3f;
    p = e.mainCamera->WorldToScreenPoint(w).xy();
  } else {
    return out.c_str();
  }
  out = std::to_string(p.x) + " " + std::to_string(e.screenHeight() - p.y);
  return out.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
  Options o;
  std::string err;
  if (!ParseOptions(argc, argv, &o, &err)) {
    std::fprintf(stderr, "kelbrin: %s\n", err.c_str());
    return 2;
  }
  gRun = new WebRun();  // lives as long as the page
  if (!gRun->app.Init(o, &err, &eng::MakeWebBackend)) {
    std::fprintf(stderr, "kelbrin: %s\n", err.c_str());
    return 1;
  }
  AdManager::ReadReachability() = &BrowserReachability;
  AdManager::NetworkReachability() = BrowserReachability();
  if (!o.script.empty()) {
    std::ifstream f(o.script);
    for (std::string line; std::getline(f, line);) gRun->script.push_back(line);
  }
  // 0: at the browser's animation frames. main returns; the page keeps the game running.
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}
