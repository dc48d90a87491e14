// Ripples stay inside their host on the screen: the real game, headless, drawn with a ripple grown past
// its host and drawn again with that ripple hidden; the pixels that differ are the ripple's. None of
// them may lie outside the host's shape (its rectangle, with a plate's rounded corners), and many inside.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "art/art.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform_test_support.h"
#include "ui/ripple.h"

namespace {

using eng::platform_test::InsideMask;

class RippleMaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    dir_ = std::filesystem::temp_directory_path() / ("kelbrin_ripple_mask_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Options o;
    o.headless = true;
    o.dataDir = dir_.string();
    o.seed = 7;
    o.noAds = true;
    std::string err;
    ASSERT_TRUE(app_.Init(o, &err)) << err;
    app_.RunSeconds(5);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::vector<uint32_t> Drawn() {
    app_.engine().Render(true);
    auto* p = dynamic_cast<eng::HeadlessPlatform*>(app_.engine().platform());
    EXPECT_TRUE(p);
    if (!p) return {};
    const eng::SoftCanvas& c = p->canvas();
    std::vector<uint32_t> px;
    for (int y = 0; y < c.height(); ++y) {
      const uint32_t* row = c.pixels() + static_cast<size_t>(y) * c.stride();
      px.insert(px.end(), row, row + c.width());
    }
    return px;
  }

  // Runs frames until the host has a ripple that `grown` accepts (none after 600 frames).
  eng::GameObject* GrownRipple(eng::GameObject* host, const std::function<bool(eng::GameObject*)>& grown) {
    for (int i = 0; i < 600; ++i) {
      eng::GameObject* r = eng::FindChild(host, "Ripple");
      if (r && grown(r)) return r;
      app_.RunFrames(1);
    }
    return nullptr;
  }

  struct Spill {
    long inside = 0, outside = 0;
  };
  // The pixels the ripple changes, inside and outside the mask (top-left origin).
  Spill Compare(eng::Graphic* graphic, eng::SpriteRenderer* sprite, const eng::PixelMask& shape) {
    const std::vector<uint32_t> with = Drawn();
    if (graphic) graphic->enabled = false;
    if (sprite) sprite->enabled = false;
    const std::vector<uint32_t> without = Drawn();
    if (graphic) graphic->enabled = true;
    if (sprite) sprite->enabled = true;
    Spill s;
    const int w = app_.engine().screenWidth();
    for (size_t i = 0; i < with.size() && i < without.size(); ++i) {
      if (with[i] == without[i]) continue;
      const int in = InsideMask(shape, static_cast<int>(i % w), static_cast<int>(i / w));
      if (in > 0) ++s.inside;
      if (in == 0) ++s.outside;
    }
    return s;
  }

  GameApp app_;
  std::filesystem::path dir_;
};

TEST_F(RippleMaskTest, ABarsAndAPlatesRippleStayInsideTheirHost) {
  const struct Case {
    const char* button;
    const char* host;  // the object holding the ripple host; none: the button's own plate
    float radius;      // the host's corners, as a fraction of its height
    eng::Vec2 touch;   // where the finger lands, as fractions of the button's plate
  } cases[] = {
      {"HintButton", "BottomBar", 0, {0.5f, 0.5f}},
      {"DrawButton", nullptr, art::kButtonCorner, {0.06f, 0.12f}},  // by a corner
  };
  eng::Scene& s = app_.engine().scene();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    eng::GameObject* waku = eng::FindChild(s.Find(c.button), "ButtonWaku");
    eng::GameObject* host = c.host ? s.Find(c.host) : waku;
    ASSERT_TRUE(host);
    ASSERT_TRUE(host->GetComponent<UIRipple>());
    const eng::Rect r = host->GetComponent<eng::RectTransform>()->ScreenRect();
    const eng::Rect plate = waku->GetComponent<eng::RectTransform>()->ScreenRect();
    app_.Tap({plate.x + c.touch.x * plate.w, app_.engine().screenHeight() - (plate.y + c.touch.y * plate.h)});
    eng::GameObject* ripple = GrownRipple(host, [&](eng::GameObject* go) {
      return go->GetComponent<eng::RectTransform>()->ScreenRect().h > 1.6f * r.h;
    });
    ASSERT_TRUE(ripple) << "a ripple grown past its host";
    auto* img = ripple->GetComponent<eng::Image>();
    ASSERT_GT(img->color.a, 0.1f);
    const eng::PixelMask shape = eng::ToPixelMask(eng::Mask{r, c.radius * r.h}, app_.engine().screenHeight());
    const Spill spill = Compare(img, nullptr, shape);
    EXPECT_EQ(spill.outside, 0) << "ripple pixels outside the host";
    EXPECT_GT(spill.inside, 200) << "ripple pixels inside the host";
    app_.RunSeconds(3);
  }
}

TEST_F(RippleMaskTest, ASpriteHostsRippleStaysInsideItsSprite) {
  eng::Engine& e = app_.engine();
  eng::GameObject* host = e.scene().Create("SpriteHost");
  host->transform.SetPosition({0, 0, 0});
  auto* sr = host->AddComponent<eng::SpriteRenderer>();
  sr->sprite = eng::MakeSprite("ButtonWaku", {3, 1.5f});
  sr->sprite->cornerRadius = art::kButtonCorner;
  sr->sortingOrder = 500;
  auto* ui = host->AddComponent<UIRipple>();
  ui->IsUseSpriteRenderer = true;
  ui->Speed = 2;
  ui->StartColor = ui->EndColor = eng::Color{0.8f, 0.1f, 0.1f, 1};
  const float ppu = e.mainCamera->PixelsPerUnit();
  const eng::Vec3 c = e.mainCamera->WorldToScreenPoint({0, 0, 0});
  const eng::Rect box{c.x - 1.5f * ppu, c.y - 0.75f * ppu, 3 * ppu, 1.5f * ppu};
  ui->CreateRipple({-1.3f, -0.6f}, false, 0.14f);  // by a corner
  // A unit disc in the world: grown past the host's height.
  eng::GameObject* ripple =
      GrownRipple(host, [](eng::GameObject* go) { return go->transform.localScale.x > 2; });
  ASSERT_TRUE(ripple) << "a ripple grown past its host";
  auto* rsr = ripple->GetComponent<eng::SpriteRenderer>();
  ASSERT_GT(rsr->color.a, 0.1f);
  const Spill spill =
      Compare(nullptr, rsr, eng::ToPixelMask(eng::Mask{box, art::kButtonCorner * box.h}, e.screenHeight()));
  EXPECT_EQ(spill.outside, 0) << "ripple pixels outside the host";
  EXPECT_GT(spill.inside, 200) << "ripple pixels inside the host";
}

}  // namespace
