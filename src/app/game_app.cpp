// Frame loop, boot and the script driver.
#include "app/game_app.h"

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/frame_pacing.h"
#include "app/house_cards.h"
#include "app/service_screens.h"
#include "app/state_dump.h"
#include "art/art.h"
#include "art/sounds.h"
#include "game/pyramid_manager.h"
#include "game/winnable_badge.h"
#include "persistence/boot.h"
#include "persistence/save_manager.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/shared/desktop_services.h"
#include "rules/card_state.h"
#include "rules/shuffle.h"
#include "savefmt/extra_settings.h"
#include "savefmt/window_settings.h"
#include "scenes/board_scene.h"
#include "scenes/title_scene.h"
#include "services/ad_manager.h"
#include "services/dialog.h"
#include "services/house_ads.h"
#include "services/local/local_game_service.h"
#include "services/social_wrap.h"
#include "ui/ad_overlay.h"
#include "ui/captions.h"
#include "ui/menu_manager.h"
#include "ui/ui_controller.h"

GameApp::GameApp() = default;
GameApp::~GameApp() {
  engine_.reset();
  AdManager::Clear();
  houseAds_.reset();
  SocialWrap::Init(nullptr);
  gameService_.reset();
  platform_.reset();
}

static eng::Bitmap DrawPicture(const std::string& name, int w, int h) {
  int number = 0;
  Define::CardMark mark;
  if (ParseCardID(name, &number, &mark)) return art::CardFace(number, static_cast<int>(mark), w, h);
  return art::Draw(name, w, h);
}

bool GameApp::Init(const Options& o, std::string* error) {
  opt_ = o;
#if defined(__GLIBC__)
  // From the start, not from the audio's first clip: glibc raises its mmap threshold to the largest
  // block freed (the first frame's pictures), and big blocks after that would stay in the heap.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  if (o.headless) {
    eng::HeadlessOptions ho;
    ho.width = o.width ? o.width : 1080;
    ho.height = o.height ? o.height : 1920;
    ho.dataDir = o.dataDir;
    auto hp = eng::HeadlessPlatform::Create(ho, error);
    headless_ = hp.get();
    platform_ = std::move(hp);
  } else {
    eng::SdlOptions so;
    so.width = o.width ? o.width : 540;
    so.height = o.height ? o.height : 960;
    so.dataDir = o.dataDir;
    // The window opens where it was left, unless the command line gives a size.
    windowFolder_ = eng::DesktopServices(o.dataDir).PrivateFilesPath();
    std::optional<WindowSettings> saved = o.width ? std::nullopt : WindowSettings::Load(windowFolder_);
    if (saved)
      so.place = [this, saved = *saved](const std::vector<eng::DisplayBounds>& usable, eng::SdlOptions& w) {
        std::vector<DisplayArea> areas;
        for (const auto& d : usable) areas.push_back({d.x, d.y, d.w, d.h});
        std::optional<WindowSettings> fit = FitWindowToDisplays(saved, areas);
        if (!fit) return;
        w.width = fit->width;
        w.height = fit->height;
        w.positioned = fit->positioned;
        w.x = fit->x;
        w.y = fit->y;
        w.maximized = fit->maximized;
        windowKeeper_.Opened(*fit);
      };
    if (const char* scale = std::getenv("KELBRIN_WINDOW_SCALE")) so.fakeScale = std::atoi(scale);
    so.renderer = o.renderer == "gpu"    ? eng::WindowRenderer::Gpu
                  : o.renderer == "soft" ? eng::WindowRenderer::Surface
                                         : eng::WindowRenderer::Auto;
    auto sdl = eng::SdlPlatform::Create(so, error);
    window_ = sdl.get();
    WinnableBadge::wakeFrameLoop = [] { eng::SdlPlatform::WakeFromAnyThread(); };
    platform_ = std::move(sdl);
  }
  if (!platform_) return false;
  const char* trace = std::getenv("KELBRIN_TRACE");
  trace_ = trace && *trace && std::string(trace) != "0";
  std::unique_ptr<eng::Clock> clock;
  if (o.headless)
    clock = std::make_unique<eng::ManualClock>();
  else
    clock = std::make_unique<eng::SystemClock>();
  engine_ = std::make_unique<eng::Engine>(platform_.get(), std::move(clock));
  engine_->SetPictureGenerator(&DrawPicture);
  engine_->renderEveryFrame = !o.headless;
  if (o.seed) SeedShuffleRandom(*o.seed);
  pm_ = scenes::BuildBoardScene(*engine_);
  pm_->RequestedDealSeed = o.deal;
  ExtraSettings::Current() = ExtraSettings::Load(platform_->PrivateFilesPath());
  art::SetFourColourSuits(ExtraSettings::Current().fourColour);
  // Boot: the title over the board reads the saved files, hands them over and gives the go-ahead.
  SaveManager::SetFilePath(platform_->PrivateFilesPath());
  // The local game service keeps its store beside the save files.
  gameService_ = std::make_unique<LocalGameService>(
      (std::filesystem::path(platform_->PrivateFilesPath()) / "GameService.db").string());
  SocialWrap::Init(gameService_.get());
  app::ConnectServiceScreens(*gameService_);
  ConnectAds();
  scenes::BuildTitleScene(*engine_, LanguageFromName(platform_->SystemLanguage()));
  // A run without a window plays into the dummy device unless told otherwise (tests use "disk").
  if (o.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The audio opens once the first frame is out (RunFrames): the title plays nothing before then.
  return true;
}

void GameApp::StartAudioOnce() {
  if (audioStarted_) return;
  audioStarted_ = true;
  eng::StartSdlAudio(art::SoundNames(), &art::RenderClip);
}

namespace {
// The script's names of keys that are not one character; 0 for any other.
int NamedKey(const std::string& k) {
  static const std::pair<const char*, int> kNames[] = {
      {"up", eng::kKeyUp},
      {"down", eng::kKeyDown},
      {"left", eng::kKeyLeft},
      {"right", eng::kKeyRight},
      {"pageup", eng::kKeyPageUp},
      {"pagedown", eng::kKeyPageDown},
      {"home", eng::kKeyHome},
      {"end", eng::kKeyEnd},
      {"enter", eng::kKeyEnter},
      {"return", eng::kKeyEnter},
      {"space", eng::kKeySpace},
      {"tab", eng::kKeyTab},
      {"shifttab", eng::kKeyBackTab},
      {"backtab", eng::kKeyBackTab},
      {"f1", eng::kKeyF1},
      {"backspace", eng::kKeyBackspace},
      {"paste", eng::kKeyPaste},
  };
  for (auto [name, code] : kNames)
    if (k == name) return code;
  return 0;
}

}  // namespace

void GameApp::ConnectAds() {
  HouseAdsConfig config;
  const char* off = std::getenv("KELBRIN_NO_ADS");
  config.enabled = !opt_.noAds && !(off && *off && std::string(off) != "0");
  if (opt_.adLoadDelay >= 0) config.loadDelay = opt_.adLoadDelay;
  if (opt_.adVideoSeconds >= 0) config.videoSeconds = opt_.adVideoSeconds;
  config.failLoads = opt_.adFail;
  HouseAds::View view;
  view.show = [](HouseCard card, bool rewarded, std::function<void()> close) {
    ui::ShowAdOverlay(eng::CurrentScene(), HouseCardText(card), rewarded, std::move(close));
  };
  view.countdown = [](int left) {
    ui::SetAdCountdown(eng::CurrentScene(),
                       left > 0 ? ui::CaptionText("C_AD_REWARD_IN", {std::to_string(left)}) : "");
  };
  view.hide = [] { ui::HideAdOverlay(eng::CurrentScene()); };
  houseAds_ = std::make_unique<HouseAds>(config, std::move(view));
  AdManager::SetProvider(houseAds_.get());
  AdManager::ShowLimit = std::max(config.videoSeconds, config.interstitialSeconds) + 4;
  AdManager::ExternalFilesPath = platform_->PrivateFilesPath();
  // Without a window the run is the same on every machine: always on a local network.
  if (opt_.headless) AdManager::ReadReachability = [] { return Reachability::LocalArea; };
}

// The window's frame loop. A frame is due one frame time (1 / Application::targetFrameRate) after the
// last one started; events that the game acts on may start it sooner, but not sooner than a moving
// frame time, and other events (a pointer moving with no button held) do not wake the loop at all. A
// board at rest with no sequence alive needs nothing until input or the engine's next one-second look:
// the loop sleeps until then and runs the quiet frames up to the look back to back, in one wake-up.
// Sequences that wait for a time shorten that sleep to the frame they are due in; one that waits for a
// frame or a condition keeps the resting frame rate.
void GameApp::WaitForFrame() {
  using namespace app_tuning;
  if (!window_ || lastFrameNs_ == 0) return;
#if defined(__EMSCRIPTEN__)
  return;  // the browser paces the frames: its main loop runs one per animation frame (web_main.cpp)
#endif
  if (burst_ > 0) {
    --burst_;
    if (engine_->quietFrames() >= kQuietTrusted) return;
    burst_ = 0;
  }
  eng::Clock& clock = engine_->clock();
  const int fps = std::max(1, eng::Application::targetFrameRate);
  const int64_t interval = 1000000000LL / fps;
  const int quiet = engine_->quietFrames();
  // Sequences that only wait for a time let the loop sleep up to the first of them.
  const int64_t timeDue = engine_->scheduler().NextTimeDue();
  // A sequence woke for its time and went back to waiting for one (the ads' ten-second look at the
  // network): the frames that let behaviours react before the quiet is trusted run back to back, in
  // the same wake-up, each standing for a frame time.
  if (quiet == 0) checkingWake_ = engine_->onlySequencesResumed();
  if (checkingWake_ && quiet < kQuietTrusted && fps <= kIdleMaxFrameRate &&
      timeDue != eng::Scheduler::kDueAnyFrame && timeDue > lastFrameNs_ + interval) {
    lastFrameNs_ += interval;
    return;
  }
  const bool idle =
      fps <= kIdleMaxFrameRate && quiet >= kQuietTrusted && timeDue != eng::Scheduler::kDueAnyFrame;
  int framesToLook = 1;
  if (idle) {
    framesToLook = kLookEvery - quiet % kLookEvery;
    if (timeDue < lastFrameNs_ + interval * framesToLook)  // the first frame at or past it
      framesToLook = static_cast<int>(
          std::clamp<int64_t>((timeDue - lastFrameNs_ + interval - 1) / interval, 1, framesToLook));
  }
  int64_t due = lastFrameNs_ + interval * framesToLook;
  if (deadlineNs_ > 0 && due > deadlineNs_) {
    due = std::max<int64_t>(lastFrameNs_ + interval, deadlineNs_);
    framesToLook = 1;
  }
  const int64_t earliest = std::min<int64_t>(due, lastFrameNs_ + 1000000000LL / kInputFrameRate);
  bool input = false;
  for (;;) {
    int64_t now = clock.NowNs();
    if (now >= due) break;
    if (input) {
      if (now >= earliest) break;
      std::this_thread::sleep_for(std::chrono::nanoseconds(earliest - now));
      continue;
    }
    input = window_->WaitForInput(static_cast<int>((due - now + 999999) / 1000000));
  }
  if (idle && !input) burst_ = framesToLook - 1;
  // Keep the cadence of frames on time; a late or early one starts a new one.
  int64_t now = clock.NowNs();
  lastFrameNs_ = (!input && now - due < interval) ? due : now;
}

static long long ClockNs(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// KELBRIN_TRACE=1: the moment the first frame is shown, and, at each press and release, the frames
// shown so far and the process's CPU time, for the benchmarks in bench/.
void GameApp::TraceFrame() {
  if (!trace_ || !window_) return;
  const auto& st = window_->stats();
  if (!firstShown_ && st.framesShown > 0) {
    firstShown_ = true;
    std::fprintf(stderr, "kelbrin-trace first-frame monotonic_ns=%lld renderer=%s cpu_ns=%lld\n",
                 ClockNs(CLOCK_MONOTONIC), window_->rendererName(), ClockNs(CLOCK_PROCESS_CPUTIME_ID));
  }
  for (const eng::Touch& t : engine_->touches()) {
    if (t.phase != eng::TouchPhase::Began && t.phase != eng::TouchPhase::Ended) continue;
    std::fprintf(
        stderr, "kelbrin-trace touch-%s frames=%llu shown=%llu pixels=%llu cpu_ns=%lld monotonic_ns=%lld\n",
        t.phase == eng::TouchPhase::Began ? "began" : "ended",
        static_cast<unsigned long long>(engine_->frame()), static_cast<unsigned long long>(st.framesShown),
        static_cast<unsigned long long>(st.pixelsSent), ClockNs(CLOCK_PROCESS_CPUTIME_ID),
        ClockNs(CLOCK_MONOTONIC));
  }
}

void GameApp::RunFrames(int n) {
  for (int i = 0; i < n && !quit_; ++i) {
    WaitForFrame();
    if (lastFrameNs_ == 0 || !window_) lastFrameNs_ = std::max<int64_t>(1, engine_->clock().NowNs());
    engine_->Frame();
    TraceFrame();
    KeepWindowFrame(false);
    StartAudioOnce();
    eng::RestSdlAudio();
    if (engine_->quitRequested) {
      quit_ = true;
      pm_->FlushPendingSave();  // closing within the save's debounce keeps the last move
    }
  }
}

void GameApp::RunSeconds(double s) {
  double end = eng::Time::time + s;
  int64_t outer = deadlineNs_;
  deadlineNs_ = static_cast<int64_t>(end * 1e9);
  while (!quit_ && eng::Time::time < end - 1e-9) RunFrames(1);
  deadlineNs_ = outer;
}

void GameApp::Tap(eng::Vec2 p) {
  eng::Vec2 pos{p.x, engine_->screenHeight() - p.y};
  engine_->InjectTouch(0, eng::TouchPhase::Began, pos);
  RunFrames(1);
  engine_->InjectTouch(0, eng::TouchPhase::Ended, pos);
  RunFrames(1);
}

eng::Vec2 GameApp::CardScreenPoint(const std::string& id) const {
  Card* const* c = pm_->Cards.Find(id);
  if (!c || !engine_->mainCamera) return {-1, -1};
  eng::Vec3 w = (*c)->gameObject->transform.position();
  // Aim at the upper part of the card: the part a lower row leaves uncovered.
  w.y += pm_->CardSize.y * 0.3f;
  return engine_->mainCamera->WorldToScreenPoint(w).xy();
}

bool GameApp::TapCard(const std::string& id) {
  eng::Vec2 p = CardScreenPoint(id);
  if (p.x < 0) return false;
  Tap({p.x, engine_->screenHeight() - p.y});
  return true;
}

bool GameApp::Drag(const std::string& from, const std::string& to) {
  eng::Vec2 a = CardScreenPoint(from), b = CardScreenPoint(to);
  if (a.x < 0 || b.x < 0) return false;
  engine_->InjectTouch(0, eng::TouchPhase::Began, a);
  RunFrames(1);
  const int steps = 8;
  for (int i = 1; i <= steps; ++i) {
    engine_->InjectTouch(0, eng::TouchPhase::Moved, a + (b - a) * (static_cast<float>(i) / steps));
    RunFrames(1);
  }
  engine_->InjectTouch(0, eng::TouchPhase::Ended, b);
  RunFrames(1);
  return true;
}

bool GameApp::PressButton(const std::string& nameOrTag) {
  eng::GameObject* b = engine_->scene().Find(nameOrTag);
  if (!b) b = engine_->scene().FindWithTag(nameOrTag);
  if (!b)  // a hidden one is not found by name; look through every object before calling it unknown
    for (auto* go : engine_->scene().objects())
      if (go->name == nameOrTag || go->tag == nameOrTag) b = go;
  if (!b) return false;
  eng::Transform* waku = b->transform.Find("ButtonWaku");
  eng::Vec3 p = (waku ? waku : &b->transform)->position();
  // A hidden button, or one slid off the screen, is out of a finger's reach: the press does nothing.
  if (!b->activeInHierarchy() || p.x < 0 || p.y < 0 || p.x >= engine_->screenWidth() ||
      p.y >= engine_->screenHeight()) {
    std::fprintf(stderr, "button %s is not on the screen: not pressed\n", nameOrTag.c_str());
    return true;
  }
  Tap({p.x, engine_->screenHeight() - p.y});
  return true;
}

bool GameApp::AutoMove(double pace) {
  // Wait for the board to take input, as a player would (at most a minute of game time): the title or a
  // screen change still going on, or something moving.
  auto busy = [] {
    return PyramidManager::MovingCount > 0 || UIController::GetSceneDiv() == Define::UIScene::None;
  };
  for (int i = 0; i < 3600 && !quit_ && busy(); ++i) RunFrames(1);
  if (quit_ || UIController::GetSceneDiv() != Define::UIScene::Board || PyramidManager::MovingCount > 0)
    return false;
  if (NativeDialog* d = NativeDialog::Instance(); d && d->IsOpen()) return false;
  auto hint = pm_->SearchHint();
  if (!hint.empty()) {
    for (Card* c : hint) TapCard(c->ID);
  } else if (pm_->EndButton && pm_->EndButton->activeSelf()) {
    PressButton("EndButton");
  } else if (pm_->DealButton && pm_->DealButton->activeSelf()) {
    PressButton("DealButton");
  } else {
    PressButton("DrawButton");
  }
  RunSeconds(pace);
  return true;
}

void GameApp::AutoPlay(int moves, double pace) {
  for (int i = 0; i < moves; ++i)
    if (!AutoMove(pace)) break;
}

bool GameApp::WriteDump(const std::string& path) {
  std::ofstream f(path, std::ios::binary);
  f << DumpState(*pm_) << "\n";
  return static_cast<bool>(f);
}

bool GameApp::RunScriptLine(const std::string& raw, std::string* error) {
  std::istringstream in(raw);
  std::string cmd;
  if (!(in >> cmd) || cmd[0] == '#') return true;
  auto fail = [&](const std::string& m) {
    *error = m + ": " + raw;
    return false;
  };
  if (cmd == "wait") {
    double s;
    if (!(in >> s) || s < 0) return fail("wait wants seconds");
    RunSeconds(s);
  } else if (cmd == "waitwinnable") {
    // Until the winnable badge has its verdict for the board as it is (at most S real seconds, 30 when
    // not given): one frame to hand the board over, the wait, and one frame to show the answer.
    double s;
    if (!(in >> s)) s = 30;
    if (!(s >= 0 && s <= 600)) return fail("waitwinnable wants 0 to 600 seconds");
    RunFrames(1);
    if (WinnableBadge* badge = WinnableBadge::Instance())
      badge->WaitForSearch(std::chrono::milliseconds(static_cast<long long>(s * 1000)));
    RunFrames(1);
  } else if (cmd == "frames") {
    int n;
    if (!(in >> n) || n < 0) return fail("frames wants a count");
    RunFrames(n);
  } else if (cmd == "tap") {
    float x, y;
    if (!(in >> x >> y)) return fail("tap wants X Y");
    Tap({x, y});
  } else if (cmd == "hover") {
    // The mouse at rest with no button held: at X Y, over an object's centre, or away.
    std::string what;
    if (!(in >> what)) return fail("hover wants X Y, an object name or off");
    if (what == "off") {
      engine_->InjectHover(false);
    } else if (eng::GameObject* go = engine_->scene().Find(what)) {
      auto* rt = go->GetComponent<eng::RectTransform>();
      eng::Vec2 c = rt ? eng::Vec2{rt->ScreenRect().x + rt->ScreenRect().w / 2,
                                   rt->ScreenRect().y + rt->ScreenRect().h / 2}
                    : engine_->mainCamera
                        ? engine_->mainCamera->WorldToScreenPoint(go->transform.position()).xy()
                        : eng::Vec2{};
      engine_->InjectHover(true, c);
    } else {
      float x = 0, y = 0;
      std::istringstream xy(raw);
      std::string skip;
      if (!(xy >> skip >> x >> y)) return fail("hover wants X Y, an object name or off");
      engine_->InjectHover(true, {x, engine_->screenHeight() - y});
    }
    RunFrames(1);
  } else if (cmd == "tapcard") {
    std::string id;
    if (!(in >> id) || !TapCard(id)) return fail("tapcard wants a card identifier");
  } else if (cmd == "drag") {
    std::string a, b;
    if (!(in >> a >> b) || !Drag(a, b)) return fail("drag wants two card identifiers");
  } else if (cmd == "button") {
    std::string name;
    if (!(in >> name) || !PressButton(name)) return fail("no such button");
  } else if (cmd == "auto") {
    int n;
    if (!(in >> n) || n < 0) return fail("auto wants a count");
    double pace = 0.25;  // seconds from one move to the next: a quick player's taps
    if (!(in >> pace)) pace = 0.25;
    if (!(pace >= 0 && pace <= 60)) return fail("auto wants a pace of 0 to 60 seconds");
    AutoPlay(n, pace);
  } else if (cmd == "key") {
    std::string k;
    in >> k;
    if (k == "back") {
      engine_->InjectBackKey();
    } else if (int code = NamedKey(k)) {
      engine_->InjectKey(code);
    } else if (k.size() == 1) {
      engine_->InjectKey(k[0]);
    } else {
      return fail("unknown key");
    }
    RunFrames(1);
  } else if (cmd == "type" || cmd == "clipboard") {
    // The rest of the line, after one space: typed into the text entry, or put on the clipboard.
    std::string rest;
    std::getline(in, rest);
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    if (cmd == "type") {
      if (rest.empty()) return fail("type wants text");
      engine_->InjectText(rest);
      RunFrames(1);
    } else {
      engine_->platform()->SetClipboard(rest);
    }
  } else if (cmd == "focus") {
    std::string v;
    in >> v;
    if (v != "on" && v != "off") return fail("focus wants on or off");
    engine_->InjectFocus(v == "on");
    RunFrames(1);
  } else if (cmd == "show") {
    // The service's screens as the menu will open them: the button lock held until the request ends.
    std::string what;
    in >> what;
    if (what != "achievements" && what != "leaderboards")
      return fail("show wants achievements or leaderboards");
    UIController::ActionDiv = Define::GUIAction::Menu;
    auto release = [] { UIController::ActionDiv = Define::GUIAction::None; };
    if (what == "achievements")
      SocialWrap::ShowAchievements(release);
    else
      SocialWrap::ShowLearderbords(release);
    RunFrames(1);
  } else if (cmd == "screenshot") {
    std::string p;
    if (!(in >> p) || !engine_->SaveScreenshot(p)) return fail("screenshot failed");
  } else if (cmd == "dump") {
    std::string p;
    if (!(in >> p) || !WriteDump(p)) return fail("dump failed");
  } else if (cmd == "resize") {
    int w = 0, h = 0;
    if (!(in >> w >> h) || w < 1 || h < 1 || w > 100000 || h > 100000) return fail("resize wants W H");
    if (window_) window_->ResizeWindow(w, h);
    if (headless_ && !headless_->Resize(w, h)) return fail("resize failed");
    RunFrames(1);
  } else if (cmd == "quit") {
    quit_ = true;
    pm_->FlushPendingSave();
  } else {
    return fail("unknown command");
  }
  return true;
}

void GameApp::KeepWindowFrame(bool atQuit) {
  if (!window_) return;
  eng::WindowFrame f;
  std::optional<WindowSettings> write;
  if (window_->Frame(&f)) write = windowKeeper_.Observe(f, engine_->clock().NowNs() / 1e9);
  if (atQuit && !write) write = windowKeeper_.Flush();
  if (write && !write->Save(windowFolder_))
    std::fprintf(stderr, "kelbrin: cannot write the window file in %s\n", windowFolder_.c_str());
}

int GameApp::Run() {
  int code = 0;
  if (!opt_.script.empty()) {
    std::ifstream f(opt_.script);
    if (!f) {
      std::fprintf(stderr, "kelbrin: cannot read script %s\n", opt_.script.c_str());
      return 2;
    }
    std::string line, err;
    while (!quit_ && std::getline(f, line)) {
      if (!RunScriptLine(line, &err)) {
        std::fprintf(stderr, "kelbrin: %s\n", err.c_str());
        code = 2;
        break;
      }
    }
    if (opt_.frames > 0) RunFrames(opt_.frames);
  } else if (opt_.frames >= 0) {
    RunFrames(opt_.frames);
  } else if (opt_.headless) {
    RunSeconds(5);
  } else {
    while (!quit_) RunFrames(1);
  }
  KeepWindowFrame(true);
  if (!opt_.screenshot.empty() && !engine_->SaveScreenshot(opt_.screenshot)) {
    std::fprintf(stderr, "kelbrin: cannot write %s\n", opt_.screenshot.c_str());
    code = 1;
  }
  if (!opt_.dumpState.empty() && !WriteDump(opt_.dumpState)) {
    std::fprintf(stderr, "kelbrin: cannot write %s\n", opt_.dumpState.c_str());
    code = 1;
  }
  if (trace_ && window_) {
    const auto& st = window_->stats();
    std::fprintf(stderr, "kelbrin-trace end frames=%llu shown=%llu pixels=%llu exposes=%llu renderer=%s\n",
                 static_cast<unsigned long long>(engine_->frame()),
                 static_cast<unsigned long long>(st.framesShown),
                 static_cast<unsigned long long>(st.pixelsSent), static_cast<unsigned long long>(st.exposes),
                 window_->rendererName());
  }
  return code;
}
