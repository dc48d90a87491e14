// Frame loop, boot and what the script driver does (its commands: script_commands.cpp).
#include "app/game_app.h"

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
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
#include "platform/headless/headless_backend.h"
#include "platform/sdl/sdl_backend.h"
#include "rules/card_state.h"
#include "rules/shuffle.h"
#include "savefmt/extra_settings.h"
#include "savefmt/window_settings.h"
#include "scenes/board_scene.h"
#include "scenes/title_scene.h"
#include "services/ad_manager.h"
#include "services/app_context.h"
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
  pacer_.reset();
  engine_.reset();
  AdManager::Clear();
  backend_.ads.reset();
  SocialWrap::Init(nullptr);
  backend_.gameService.reset();
  backend_.dialog.reset();
  if (backend_.settleAudio) backend_.settleAudio();
  backend_.platform.reset();
}

static eng::Bitmap DrawPicture(const std::string& name, int w, int h) {
  int number = 0;
  Define::CardMark mark;
  if (ParseCardID(name, &number, &mark)) return art::CardFace(number, static_cast<int>(mark), w, h);
  return art::Draw(name, w, h);
}

bool GameApp::Init(const Options& o, std::string* error, BackendMaker make) {
  opt_ = o;
#if defined(__GLIBC__)
  // From the start, not from the audio's first clip: glibc raises its mmap threshold to the largest
  // block freed (the first frame's pictures), and big blocks after that would stay in the heap.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  eng::BackendOptions bo;
  bo.width = o.width;
  bo.height = o.height;
  bo.dataDir = o.dataDir;
  bo.renderer = o.renderer;
  bo.standIns = StandIns();
  // The window opens where it was left, unless the command line gives a size.
  if (!o.width)
    bo.place = [this](const std::string& folder, const std::vector<eng::DisplayBounds>& usable,
                      eng::WindowPlacement& w) {
      std::optional<WindowSettings> saved = WindowSettings::Load(folder);
      if (!saved) return;
      std::vector<DisplayArea> areas;
      for (const auto& d : usable) areas.push_back({d.x, d.y, d.w, d.h});
      std::optional<WindowSettings> fit = FitWindowToDisplays(*saved, areas);
      if (!fit) return;
      w.width = fit->width;
      w.height = fit->height;
      w.positioned = fit->positioned;
      w.x = fit->x;
      w.y = fit->y;
      w.maximized = fit->maximized;
      windowKeeper_.Opened(*fit);
    };
  if (!make) make = o.headless ? &eng::MakeHeadlessBackend : &eng::MakeSdlBackend;
  backend_ = make(bo, error);
  if (!backend_) return false;
  if (backend_.window) windowFolder_ = backend_.platform->PrivateFilesPath();
  if (backend_.wake) WinnableBadge::wakeFrameLoop() = backend_.wake;
  const char* trace = std::getenv("KELBRIN_TRACE");
  trace_ = trace && *trace && std::string(trace) != "0";
  engine_ = std::make_unique<eng::Engine>(backend_.platform.get(), std::move(backend_.clock));
  if (backend_.inputWait) pacer_ = FramePacer::ForEngine(*engine_, *backend_.inputWait);
  engine_->SetPictureGenerator(&DrawPicture);
  engine_->renderEveryFrame = !o.headless;
  if (o.seed) SeedShuffleRandom(*o.seed);
  pm_ = scenes::BuildBoardScene(*engine_);
  // A system dialog takes over from the board scene's in-game one.
  if (backend_.dialog) NativeDialog::SetInstance(backend_.dialog.get());
  pm_->RequestedDealSeed = o.deal;
  if (!o.daily.empty()) pm_->RequestDailyDeal(o.daily);
  eng::Platform& platform = *backend_.platform;
  AppContext::Current().extras = ExtraSettings::Load(platform.PrivateFilesPath());
  art::SetFourColourSuits(AppContext::Current().extras.fourColour);
  art::SetFaceStyle(AppContext::Current().extras.faceStyle);
  art::SetCardBack(AppContext::Current().extras.cardBack);
  // Boot: the title over the board reads the saved files, hands them over and gives the go-ahead.
  SaveManager::UseInternalFilesFolder();
  SocialWrap::Init(backend_.gameService.get());
  // The desktop's local service shows its achievements and leaderboards in the game's own screens.
  if (auto* local = dynamic_cast<LocalGameService*>(backend_.gameService.get()))
    app::ConnectServiceScreens(*local);
  ConnectAds();
  scenes::BuildTitleScene(*engine_, LanguageFromName(platform.PreferredLanguage()));
  titleCover_ = engine_->scene().Find("DummyPanel");
  // The audio opens once the first frame is out (RunFrames): the title plays nothing before then.
  return true;
}

void GameApp::StartAudioOnce() {
  if (audioStarted_) return;
  audioStarted_ = true;
  if (backend_.startAudio) backend_.startAudio(art::SoundNames(), &art::RenderClip);
}

eng::DesktopStandIns GameApp::StandIns() const {
  eng::DesktopStandIns standIns;
  HouseAdsConfig& config = standIns.ads;
  const char* off = std::getenv("KELBRIN_NO_ADS");
  config.enabled = !opt_.noAds && !(off && *off && std::string(off) != "0");
  if (opt_.adLoadDelay >= 0) config.loadDelay = opt_.adLoadDelay;
  if (opt_.adVideoSeconds >= 0) config.videoSeconds = opt_.adVideoSeconds;
  config.failLoads = opt_.adFail;
  HouseAds::View& view = standIns.adView;
  view.show = [](HouseCard card, bool rewarded, std::function<void()> close) {
    ui::ShowAdOverlay(eng::CurrentScene(), HouseCardText(card), rewarded, std::move(close));
  };
  view.countdown = [](int left) {
    ui::SetAdCountdown(eng::CurrentScene(),
                       left > 0 ? ui::CaptionText("C_AD_REWARD_IN", {std::to_string(left)}) : "");
  };
  view.hide = [] { ui::HideAdOverlay(eng::CurrentScene()); };
  return standIns;
}

void GameApp::ConnectAds() {
  AdManager::SetProvider(backend_.ads.get());
  // The house ads' longest card, and a few seconds more, before the manager takes one down.
  if (auto* house = dynamic_cast<HouseAds*>(backend_.ads.get()))
    AdManager::ShowLimit() = std::max(house->Config().videoSeconds, house->Config().interstitialSeconds) + 4;
  // Without a window the run is the same on every machine: always on a local network.
  if (opt_.headless) AdManager::ReadReachability() = [] { return Reachability::LocalArea; };
}

static long long ClockNs(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// KELBRIN_TRACE=1: the moment the first frame is shown, and, at each press and release, the frames
// shown so far and the process's CPU time, for the benchmarks in bench/.
void GameApp::TraceFrame() {
  eng::DesktopWindow* window = backend_.window;
  if (!trace_ || !window) return;
  const auto& st = window->stats();
  if (!firstShown_ && st.framesShown > 0) {
    firstShown_ = true;
    std::fprintf(stderr, "kelbrin-trace first-frame monotonic_ns=%lld renderer=%s cpu_ns=%lld\n",
                 ClockNs(CLOCK_MONOTONIC), window->rendererName(), ClockNs(CLOCK_PROCESS_CPUTIME_ID));
  }
  // The frames after the first run at once or at the moving rate: nothing may hold the second one up.
  if (firstShown_ && !secondTraced_ && engine_->frame() >= 2) {
    secondTraced_ = true;
    std::fprintf(stderr, "kelbrin-trace second-frame monotonic_ns=%lld\n", ClockNs(CLOCK_MONOTONIC));
  }
  // The first frame with content: at least 16 colours (a flat cover has one or two).
  if (!contentShown_ && st.framesShown > countedFrame_) {
    countedFrame_ = st.framesShown;
    const long long now = ClockNs(CLOCK_MONOTONIC), cpu = ClockNs(CLOCK_PROCESS_CPUTIME_ID);
    const int colours = window->ColoursShown(kContentColours);
    if (colours < 0 || colours >= kContentColours) {
      contentShown_ = true;
      std::fprintf(stderr,
                   "kelbrin-trace first-content monotonic_ns=%lld frame=%llu colours=%d cpu_ns=%lld\n", now,
                   static_cast<unsigned long long>(st.framesShown), colours, cpu);
    }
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

// The title's cover fades by the frame time: in a window its frames come at the moving rate, so the
// title shows through within a moving frame, not a resting one.
bool GameApp::TitleFading() const {
  eng::GameObject* cover = titleCover_.Get();
  auto* img = cover ? cover->GetComponent<eng::Image>() : nullptr;
  return img && img->enabled && img->color.a > 0;
}

void GameApp::KeepTitleFadeBrisk() {
  if (!pacer_ || titleFadeDone_) return;
  bool fading = TitleFading();
  pacer_->SetBriskFrameRate(fading ? app_tuning::kInputFrameRate : 0);
  titleFadeDone_ = !fading;
}

bool GameApp::Still() const {
  if (engine_->quietFrames() < app_tuning::kQuietTrusted ||
      engine_->frameTime.targetFrameRate > app_tuning::kIdleMaxFrameRate || TitleFading())
    return false;
  const int64_t sequences = engine_->scheduler().NextTimeDue();
  if (sequences == eng::Scheduler::kDueAnyFrame) return false;
  return std::min(sequences, engine_->wakeAsked()) > engine_->clock().NowNs();
}

// The heap keeps the blocks the last motion freed (pictures made, texts, the frame's lists) for its
// next use; when a window's board comes to rest they go back to the system, at most every few seconds,
// with the pictures the resting board does not show beyond a small reserve.
void GameApp::ReturnFreedMemory() {
  if (!pacer_ || engine_->quietFrames() != app_tuning::kQuietTrusted) return;
  const double now = eng::Time::realtimeSinceStartup();
  if (now - lastTrim_ < kTrimEverySeconds) return;
  lastTrim_ = now;
  engine_->ReleaseUndrawnPictures(kUndrawnPictureBytes);
  backend_.platform->Rest();
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void GameApp::RunFrames(int n, bool mayIdle) {
  for (int i = 0; i < n && !quit_; ++i) {
    if (pacer_) {
      // A deadline already past keeps the wait to one frame time; a `wait` line's own deadline stands.
      const int64_t outer = pacer_->deadline();
      const bool paced = !mayIdle && outer <= 0;
      if (paced) pacer_->SetDeadline(1);
      pacer_->WaitForFrame();
      if (paced) pacer_->SetDeadline(outer);
      // Input the engine does not count (a worker's news, the mouse resting somewhere new) is looked at.
      if (pacer_->wokeByInput()) engine_->Stir();
    }
    engine_->Frame();
    KeepTitleFadeBrisk();
    ReturnFreedMemory();
    TraceFrame();
    KeepWindowFrame(false);
    StartAudioOnce();
    if (backend_.restAudio)
      if (int ms = backend_.restAudio(); ms >= 0) engine_->WakeAt(engine_->clock().NowNs() + ms * 1000000LL);
    if (engine_->quitRequested) {
      quit_ = true;
      pm_->FlushPendingSave();  // closing within the save's debounce keeps the last move
    }
  }
}

void GameApp::RunSeconds(double s) {
  double end = eng::Time::time() + s;
  int64_t outer = pacer_ ? pacer_->deadline() : 0;
  if (pacer_) pacer_->SetDeadline(static_cast<int64_t>(end * 1e9));
  while (!quit_ && eng::Time::time() < end - 1e-9) RunFrames(1);
  if (pacer_) pacer_->SetDeadline(outer);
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
    return PyramidManager::IsMoving() || UIController::GetSceneDiv() == Define::UIScene::None;
  };
  for (int i = 0; i < 3600 && !quit_ && busy(); ++i) RunFrames(1);
  if (quit_ || UIController::GetSceneDiv() != Define::UIScene::Board || PyramidManager::IsMoving())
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

bool GameApp::ResizeScreen(int w, int h) { return !backend_.resize || backend_.resize(w, h); }

bool GameApp::WriteDump(const std::string& path) {
  std::ofstream f(path, std::ios::binary);
  f << DumpState(*pm_) << "\n";
  return static_cast<bool>(f);
}

void GameApp::Quit() {
  quit_ = true;
  pm_->FlushPendingSave();
}

void GameApp::KeepWindowFrame(bool atQuit) {
  if (!backend_.window) return;
  eng::WindowFrame f;
  std::optional<WindowSettings> write;
  if (backend_.window->Frame(&f)) write = windowKeeper_.Observe(f, engine_->clock().NowNs() / 1e9);
  if (auto due = windowKeeper_.DueAt()) engine_->WakeAt(static_cast<int64_t>(std::ceil(*due * 1e9)));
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
    while (!quit_) RunFrames(1, /*mayIdle=*/true);
  }
  KeepWindowFrame(true);
  if (trace_)
    std::fprintf(stderr, "kelbrin-trace pictures count=%zu bytes=%zu\n", engine_->pictureCount(),
                 engine_->pictureBytes());
  if (!opt_.screenshot.empty() && !engine_->SaveScreenshot(opt_.screenshot)) {
    std::fprintf(stderr, "kelbrin: cannot write %s\n", opt_.screenshot.c_str());
    code = 1;
  }
  if (!opt_.dumpState.empty() && !WriteDump(opt_.dumpState)) {
    std::fprintf(stderr, "kelbrin: cannot write %s\n", opt_.dumpState.c_str());
    code = 1;
  }
  if (trace_ && backend_.window) {
    const auto& st = backend_.window->stats();
    std::fprintf(stderr, "kelbrin-trace end frames=%llu shown=%llu pixels=%llu exposes=%llu renderer=%s\n",
                 static_cast<unsigned long long>(engine_->frame()),
                 static_cast<unsigned long long>(st.framesShown),
                 static_cast<unsigned long long>(st.pixelsSent), static_cast<unsigned long long>(st.exposes),
                 backend_.window->rendererName());
  }
  return code;
}
