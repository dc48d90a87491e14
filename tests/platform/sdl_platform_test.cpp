#include "platform/sdl/sdl_platform.h"

#include "platform/platform_test_support.h"

namespace eng {
namespace {

using namespace platform_test;

constexpr uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

// ---- Window mode (offscreen video driver in the test run) ----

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
  SdlOptions o;
  o.width = 300;
  o.height = 400;
  std::string error;
  auto p = SdlPlatform::Create(o, &error);
  if (!p) GTEST_SKIP() << "no window here: " << error;
  PlatformEvents startup;
  p->PollEvents(startup);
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
}

}  // namespace
}  // namespace eng
