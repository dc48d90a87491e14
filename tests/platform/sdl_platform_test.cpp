#include "platform/sdl/sdl_platform.h"

#include <cstdio>
#include <functional>

#include "engine/input.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform_test_support.h"

namespace eng {
namespace {

using namespace platform_test;

constexpr uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;

// ---- Window mode (offscreen video driver in the test run) ----

// A 300x400 window (options as given otherwise) that has taken its start-up events; null where no
// window can be made.
std::unique_ptr<SdlPlatform> OpenWindow(std::string* error, SdlOptions o = {}) {
  o.width = 300;
  o.height = 400;
  auto p = SdlPlatform::Create(o, error);
  if (p) {
    PlatformEvents startup;
    p->PollEvents(startup);
  }
  return p;
}

SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

TEST(SdlPlatformWindow, ReadsBackTheLastFrameAndMapsInput) {
  std::string error;
  auto p = OpenWindow(&error);
  if (!p) GTEST_SKIP() << "no window here: " << error;
  const int W = p->ScreenWidth(), H = p->ScreenHeight();
  ASSERT_GE(W, 240);
  ASSERT_GE(H, 320);

  TextureId red = p->CreateTexture(Solid(10, 10, kRed));
  p->BeginFrame(Color::RGB(0x000000));
  p->FillRect({0, 0, 20, 20}, Color::RGB(0x0000FF));
  p->DrawTexture(red, 100, 100, 10, 10, 0, {});
  p->EndFrame();
  Shot s = SaveAndLoad(*p, "window");
  ASSERT_EQ(s.w, W);
  ASSERT_EQ(s.h, H);
  EXPECT_TRUE(Near(s.At(5, H - 5), kBlue));
  EXPECT_TRUE(Near(s.At(100, H - 100), kRed));
  EXPECT_TRUE(Near(s.At(W / 2, 5), kBlack));

  int winW = 0, winH = 0;
  SDL_GetWindowSize(p->window(), &winW, &winH);
  const float sx = winW > 0 ? float(W) / winW : 1, sy = winH > 0 ? float(H) / winH : 1;

  std::vector<SDL_Event> events;
  events.push_back(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, 0));
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 30;
  motion.motion.y = 40;
  events.push_back(motion);
  events.push_back(MouseButton(SDL_MOUSEBUTTONUP, 30, 40, 0));
  events.push_back(MouseButton(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_TOUCH_MOUSEID));  // from a touch: dropped
  events.push_back(motion);                                                       // button is up: no touch
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.touchId = 7;
  finger.tfinger.fingerId = 1234;
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.75f;
  events.push_back(finger);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  events.push_back(key);
  key.key.keysym.sym = SDLK_d;
  events.push_back(key);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  events.push_back(quit);
  for (SDL_Event& e : events) ASSERT_EQ(SDL_PushEvent(&e), 1);

  PlatformEvents out;
  p->PollEvents(out);
  ASSERT_EQ(out.touches.size(), 4u);
  const struct {
    int finger;
    TouchPhase phase;
    Vec2 pos;
  } want[] = {
      {0, TouchPhase::Began, {10 * sx, H - 20 * sy}},
      {0, TouchPhase::Moved, {30 * sx, H - 40 * sy}},
      {0, TouchPhase::Ended, {30 * sx, H - 40 * sy}},
      {1, TouchPhase::Began, {0.25f * W, 0.25f * H}},
  };
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(out.touches[i].fingerId, want[i].finger);
    EXPECT_EQ(out.touches[i].phase, want[i].phase);
    EXPECT_NEAR(out.touches[i].position.x, want[i].pos.x, 0.5f);
    EXPECT_NEAR(out.touches[i].position.y, want[i].pos.y, 0.5f);
  }
  EXPECT_TRUE(out.backKey);
  EXPECT_EQ(out.keys, std::vector<int>{'d'});
  EXPECT_TRUE(out.quitRequested);
  EXPECT_EQ(out.hover, -1);  // the last pointer event was a finger's

  // The mouse resting with no button held: where it went last, until it leaves or a button goes down.
  struct HoverCase {
    const char* what;
    std::vector<SDL_Event> events;
    int hover;
  };
  SDL_Event rest = motion, leave{}, touchMove = motion;
  rest.motion.x = 70;
  rest.motion.y = 90;
  leave.type = SDL_WINDOWEVENT;
  leave.window.event = SDL_WINDOWEVENT_LEAVE;
  touchMove.motion.which = SDL_TOUCH_MOUSEID;
  for (const HoverCase& c : {HoverCase{"moved", {motion, rest}, 1}, HoverCase{"still there", {}, 1},
                             HoverCase{"left the window", {leave}, -1}, HoverCase{"back", {rest}, 1},
                             HoverCase{"button held", {MouseButton(SDL_MOUSEBUTTONDOWN, 70, 90, 0)}, -1},
                             HoverCase{"released", {MouseButton(SDL_MOUSEBUTTONUP, 70, 90, 0)}, 1},
                             HoverCase{"moved by a touch", {touchMove}, -1}}) {
    SCOPED_TRACE(c.what);
    for (SDL_Event e : c.events) ASSERT_EQ(SDL_PushEvent(&e), 1);
    PlatformEvents h;
    p->PollEvents(h);
    EXPECT_EQ(h.hover, c.hover);
    if (c.hover > 0) {
      EXPECT_NEAR(h.hoverPosition.x, 70 * sx, 0.5f);
      EXPECT_NEAR(h.hoverPosition.y, H - 90 * sy, 0.5f);
    }
  }
}

TEST(SdlPlatformWindow, TypedTextOnlyWhileTextEntryIsOnAndTheEditingKeys) {
  std::string error;
  auto p = OpenWindow(&error);
  if (!p) GTEST_SKIP() << "no window here: " << error;
  auto typed = [&](const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
    EXPECT_EQ(SDL_PushEvent(&e), 1);
    PlatformEvents out;
    p->PollEvents(out);
    return out.text;
  };
  EXPECT_EQ(typed("k7"), "") << "text entry starts off";
  p->SetTextInput(true);
  EXPECT_EQ(typed("k7"), "k7");
  p->SetTextInput(false);
  EXPECT_EQ(typed("q"), "");

  auto key = [](SDL_Keycode k, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    return e;
  };
  SDL_Event keys[] = {key(SDLK_v, KMOD_LCTRL), key(SDLK_v, KMOD_NONE), key(SDLK_BACKSPACE, KMOD_NONE),
                      key(SDLK_RETURN, KMOD_NONE), key(SDLK_KP_ENTER, KMOD_NONE)};
  for (SDL_Event& e : keys) ASSERT_EQ(SDL_PushEvent(&e), 1);
  PlatformEvents out;
  p->PollEvents(out);
  EXPECT_EQ(out.keys, (std::vector<int>{kKeyPaste, 'v', kKeyBackspace, kKeyEnter, kKeyEnter}));
  p->SetClipboard("AB3Q-3NSA");
  EXPECT_EQ(p->GetClipboard(), "AB3Q-3NSA");
}

// ---- The compositor in the window: a frame drawn over the last one, only where it changed ----

// Draws a frame on any platform; the textures are made in the same order on each, so ids agree.
using FrameFn = std::function<void(Platform&, const std::vector<TextureId>& tex)>;

struct DamageCase {
  const char* name;
  FrameFn before, after;
  bool partial;  // the second frame sends less than the whole window
};

std::vector<TextureId> MakeTextures(Platform& p) {
  Bitmap soft = Solid(30, 30, 0x80FFFFFF);  // half-transparent white: blends with what is under it
  return {p.CreateTexture(Solid(40, 60, kRed)), p.CreateTexture(Solid(40, 60, kBlue)), p.CreateTexture(soft),
          p.CreateTexture(Solid(20, 20, kGreen))};
}

TEST(SdlPlatformWindow, ChangedRectanglesGiveTheSameFrameAsAWholeDraw) {
  const Color teal = Color::RGB(0x106060), kNo{1, 1, 1, 1};
  auto board = [=](Platform& p, const std::vector<TextureId>& t) {
    p.DrawTexture(t[0], 100, 200, 40, 60, 0, kNo);
    p.DrawTexture(t[1], 120, 210, 40, 60, 0, kNo);
    p.DrawTexture(t[2], 110, 205, 30, 30, 0, kNo);
    p.FillRect({0, 0, 300, 30}, {0, 0, 0, 0.5f});
  };
  const std::vector<DamageCase> cases = {
      {"nothing changes", board, board, true},
      {"a card moves", board,
       [=](Platform& p, const std::vector<TextureId>& t) {
         p.DrawTexture(t[0], 180, 260, 40, 60, 0, kNo);
         p.DrawTexture(t[1], 120, 210, 40, 60, 0, kNo);
         p.DrawTexture(t[2], 110, 205, 30, 30, 0, kNo);
         p.FillRect({0, 0, 300, 30}, {0, 0, 0, 0.5f});
       },
       true},
      {"two overlapping cards swap drawing order without moving", board,
       [=](Platform& p, const std::vector<TextureId>& t) {
         p.DrawTexture(t[1], 120, 210, 40, 60, 0, kNo);
         p.DrawTexture(t[0], 100, 200, 40, 60, 0, kNo);
         p.DrawTexture(t[2], 110, 205, 30, 30, 0, kNo);
         p.FillRect({0, 0, 300, 30}, {0, 0, 0, 0.5f});
       },
       true},
      {"a blended picture is taken away and a card turns", board,
       [=](Platform& p, const std::vector<TextureId>& t) {
         p.DrawTexture(t[0], 100, 200, 40, 60, 30, kNo);
         p.DrawTexture(t[1], 120, 210, 40, 60, 0, kNo);
         p.FillRect({0, 0, 300, 30}, {0, 0, 0, 0.5f});
       },
       true},
      {"a tint and a mirrored picture", board,
       [=](Platform& p, const std::vector<TextureId>& t) {
         p.DrawTexture(t[0], 100, 200, 40, 60, 0, kNo);
         p.DrawTexture(t[1], 120, 210, -40, 60, 0, {1, 1, 1, 0.5f});
         p.DrawTexture(t[2], 110, 205, 30, 30, 0, kNo);
         p.DrawTexture(t[3], 20, 380, 20, 20, 0, kNo);
         p.FillRect({0, 0, 300, 30}, {0, 0, 0, 0.5f});
       },
       true},
      {"a masked picture grows and its mask moves",
       [=](Platform& p, const std::vector<TextureId>& t) {
         board(p, t);
         p.SetMask(Mask{{90, 180, 60, 50}, 14});
         p.DrawTexture(t[2], 110, 205, 30, 30, 0, kNo);
         p.SetMask(std::nullopt);
         p.DrawTexture(t[3], 20, 380, 20, 20, 0, kNo);
       },
       [=](Platform& p, const std::vector<TextureId>& t) {
         board(p, t);
         p.SetMask(Mask{{95, 170, 60, 50}, 14});
         p.DrawTexture(t[2], 110, 205, 90, 90, 0, kNo);
         p.FillRect({0, 150, 300, 10}, {1, 1, 1, 0.5f});
         p.SetMask(std::nullopt);
         p.DrawTexture(t[3], 20, 380, 20, 20, 0, kNo);
       },
       true},
      {"a picture half off the window moves",
       [=](Platform& p, const std::vector<TextureId>& t) { p.DrawTexture(t[0], -5, 390, 40, 60, 0, kNo); },
       [=](Platform& p, const std::vector<TextureId>& t) { p.DrawTexture(t[0], 295, 5, 40, 60, 10, kNo); },
       true},
  };
  SdlOptions o;
  o.renderer = WindowRenderer::Surface;
  std::string error;
  auto win = OpenWindow(&error, o);
  if (!win) GTEST_SKIP() << "no window here: " << error;
  EXPECT_STREQ(win->rendererName(), "surface");
  const int W = win->ScreenWidth(), H = win->ScreenHeight();
  auto whole = HeadlessPlatform::Create(HeadlessOptions{W, H, ""}, &error);
  ASSERT_TRUE(whole) << error;
  std::vector<TextureId> wt = MakeTextures(*win), ht = MakeTextures(*whole);
  ASSERT_EQ(wt, ht);

  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    win->BeginFrame(teal);
    c.before(*win, wt);
    win->EndFrame();
    uint64_t sentBefore = win->stats().pixelsSent;
    win->BeginFrame(teal);
    c.after(*win, wt);
    win->EndFrame();
    uint64_t sent = win->stats().pixelsSent - sentBefore;
    whole->BeginFrame(teal);
    c.after(*whole, ht);
    whole->EndFrame();
    Shot got = SaveAndLoad(*win, "win"), want = SaveAndLoad(*whole, "whole");
    ASSERT_EQ(got.w, want.w);
    ASSERT_EQ(got.h, want.h);
    long differing = 0;
    for (size_t i = 0; i < got.px.size(); ++i) differing += got.px[i] != want.px[i];
    EXPECT_EQ(differing, 0) << "pixels that differ from the frame drawn whole";
    if (c.partial) {
      EXPECT_LT(sent, uint64_t(W) * H / 2);
    }
    if (std::string(c.name) == "nothing changes") {
      EXPECT_EQ(sent, 0u);
    }
  }

  // A new background colour changes every pixel.
  uint64_t sentBefore = win->stats().pixelsSent;
  win->BeginFrame(Color::RGB(0x202020));
  board(*win, wt);
  win->EndFrame();
  EXPECT_EQ(win->stats().pixelsSent - sentBefore, uint64_t(W) * H);
}

TEST(SdlPlatformWindow, BothPaintersKeepAMasksDrawsToItsPixels) {
  for (WindowRenderer r : {WindowRenderer::Surface, WindowRenderer::Gpu}) {
    SdlOptions o;
    o.renderer = r;
    std::string error;
    auto win = OpenWindow(&error, o);
    if (!win) GTEST_SKIP() << "no window here: " << error;
    SCOPED_TRACE(win->rendererName());
    ExpectMasksHonoured(*win);
  }
}

TEST(SdlPlatformWindow, TheRendererCanBeChosen) {
  const struct {
    WindowRenderer choice;
    const char* name;
  } cases[] = {
      {WindowRenderer::Auto, "surface"},  // the offscreen driver has no GPU to offer
      {WindowRenderer::Surface, "surface"},
      {WindowRenderer::Gpu, "renderer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SdlOptions o;
    o.renderer = c.choice;
    std::string error;
    auto p = SdlPlatform::Create(o, &error);
    if (!p) GTEST_SKIP() << "no window here: " << error;
    EXPECT_STREQ(p->rendererName(), c.name);
  }
}

// ---- Window units and pixels: a scaled display ----

TEST(SdlPlatformWindow, WindowPointsMapToPixelsAtAnyScale) {
  const struct {
    float x, y;
    int winW, winH, pixW, pixH;
    Vec2 want;
  } cases[] = {
      {10, 20, 540, 960, 540, 960, {10, 940}},        // unscaled
      {10, 20, 540, 960, 1080, 1920, {20, 1880}},     // 2x
      {10, 20, 540, 960, 810, 1440, {15, 1410}},      // 1.5x
      {0, 0, 540, 960, 1080, 1920, {0, 1920}},        // the top-left corner
      {540, 960, 540, 960, 1080, 1920, {1080, 0}},    // the bottom-right corner
      {100, 50, 1600, 900, 3200, 1800, {200, 1700}},  // landscape
      {5, 5, 0, 0, 100, 100, {5, 95}},                // a window that reports no size yet
  };
  for (const auto& c : cases) {
    Vec2 got = WindowPointToScreen(c.x, c.y, c.winW, c.winH, c.pixW, c.pixH);
    EXPECT_FLOAT_EQ(got.x, c.want.x) << c.x << "," << c.y << " in " << c.winW << "x" << c.winH;
    EXPECT_FLOAT_EQ(got.y, c.want.y) << c.x << "," << c.y << " in " << c.winW << "x" << c.winH;
  }
}

TEST(SdlPlatformWindow, AScaledWindowDrawsAtItsPixelSizeAndMapsTheMouseBack) {
  SdlOptions o;
  o.fakeScale = 2;
  std::string error;
  auto p = OpenWindow(&error, o);
  if (!p) GTEST_SKIP() << "no window here: " << error;
  EXPECT_EQ(p->ScreenWidth(), 600) << "drawn at the pixel size, not scaled up";
  EXPECT_EQ(p->ScreenHeight(), 800);
  WindowFrame f;
  ASSERT_TRUE(p->Frame(&f));
  EXPECT_EQ(f.width, 300) << "the window file keeps window units";
  EXPECT_EQ(f.height, 400);

  SDL_Event down = MouseButton(SDL_MOUSEBUTTONDOWN, 150, 100, 0),
            up = MouseButton(SDL_MOUSEBUTTONUP, 299, 399, 0);
  ASSERT_EQ(SDL_PushEvent(&down), 1);
  ASSERT_EQ(SDL_PushEvent(&up), 1);
  PlatformEvents out;
  p->PollEvents(out);
  ASSERT_EQ(out.touches.size(), 2u);
  EXPECT_NEAR(out.touches[0].position.x, 300, 0.5f);
  EXPECT_NEAR(out.touches[0].position.y, 800 - 200, 0.5f);
  EXPECT_NEAR(out.touches[1].position.x, 598, 0.5f);
  EXPECT_NEAR(out.touches[1].position.y, 2, 0.5f);
}

TEST(SdlPlatformWindow, TheWindowOpensWhereThePlacementSays) {
  SdlOptions o;
  std::vector<DisplayBounds> seen;
  bool called = false;
  o.place = [&](const std::vector<DisplayBounds>& usable, SdlOptions& w) {
    called = true;
    seen = usable;
    w.width = 420;
    w.height = 610;
    w.positioned = true;
    w.x = 7;
    w.y = 9;
  };
  std::string error;
  auto p = SdlPlatform::Create(o, &error);
  if (!p) GTEST_SKIP() << "no window here: " << error;
  EXPECT_TRUE(called);
  for (const DisplayBounds& d : seen) EXPECT_TRUE(d.w > 0 && d.h > 0);
  WindowFrame f;
  ASSERT_TRUE(p->Frame(&f));
  EXPECT_EQ(f.width, 420);
  EXPECT_EQ(f.height, 610);
  EXPECT_FALSE(f.maximized);
}

}  // namespace
}  // namespace eng
