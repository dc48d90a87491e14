// The board on windows of any shape: every card on screen, clear of the others, and taken by a tap.
#include "support/board_fixture.h"

namespace {

struct Shape {
  int w, h;
  bool mirrored;
  Define::LayoutType layout;
};

class WindowShapeFixture : public BoardFixture {
 protected:
  void Start(const Shape& s) {
    Build(s.w, s.h);
    LoadSettings(s.layout);
    menu->OnMemorySettingState->RightLeftLayoutType = s.mirrored ? 1 : 0;
    pm->ReSetCardLocationInfo();
    scenes::PlaceBoardControls(*engine);
    pm->IsCanStart = true;
    UIController::SetSceneDiv(Define::UIScene::Board);
    RunUntil([&] {
      return pm->Board().DeckCards.size() == 24 && PyramidManager::MovingCount() == 0 &&
             MySceneManager::ObjectMovingCount() == 0;
    });
  }
  // A card's rectangle in screen pixels (bottom-left origin).
  eng::Rect ScreenRect(eng::Vec2 world) {
    eng::Vec3 a = engine->mainCamera->WorldToScreenPoint(
        {world.x - pm->CardSize.x / 2, world.y - pm->CardSize.y / 2, 0});
    eng::Vec3 b = engine->mainCamera->WorldToScreenPoint(
        {world.x + pm->CardSize.x / 2, world.y + pm->CardSize.y / 2, 0});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
  }
  static bool Overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  }
  bool Removed(const std::string& id) {
    if (auto* l = pm->Board().LayoutCards.Find(id)) return l->IsRemoved;
    if (auto* d = pm->Board().DeckCards.Find(id)) return d->IsRemoved;
    return false;
  }
};

TEST_F(WindowShapeFixture, EveryCardIsOnScreenClearOfThePilesAndTakesATap) {
  using L = Define::LayoutType;
  const Shape shapes[] = {
      {1080, 1920, false, L::Normal}, {1920, 1080, false, L::Normal}, {1920, 1080, true, L::Normal},
      {1920, 1080, false, L::Bottom}, {1920, 1080, true, L::Bottom},  {1440, 1080, false, L::Normal},
      {1150, 1080, true, L::Normal},  {2560, 1080, false, L::Normal}, {1366, 768, true, L::Bottom},
      {1080, 1080, false, L::Normal},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + (s.mirrored ? " mirrored" : "") +
                 (s.layout == L::Bottom ? " low" : ""));
    Start(s);
    ArrangeBoard(Order(kPyramid, {"s_13", "d_2"}));
    const float W = static_cast<float>(s.w), H = static_cast<float>(s.h);
    eng::Rect stock = ScreenRect(pm->CardLocationInfo.at("DECK"));
    eng::Rect waste = ScreenRect(pm->CardLocationInfo.at("ALTDECK"));
    // The stock on the left unless mirrored.
    EXPECT_EQ(stock.x < waste.x, !s.mirrored);
    for (const auto& [key, where] : pm->CardLocationInfo) {
      eng::Rect r = ScreenRect(where);
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= W && r.y + r.h <= H) << key;
      if (key != "DECK" && key != "ALTDECK") {
        EXPECT_FALSE(Overlap(r, stock)) << key;
        EXPECT_FALSE(Overlap(r, waste)) << key;
      }
    }
    // The draw button is on screen and clear of every card.
    eng::Vec2 draw = ButtonPoint("DrawButton");
    EXPECT_TRUE(draw.x > 0 && draw.x < W && draw.y > 0 && draw.y < H);
    for (const auto& [key, where] : pm->CardLocationInfo)
      EXPECT_FALSE(ScreenRect(where).Contains(draw)) << key;

    // Taps: the pyramid's King (row 7), the stock's King, the draw button.
    TapCard("h_13");
    EXPECT_TRUE(Removed("h_13"));
    Settle();
    TapCard("s_13");
    EXPECT_TRUE(Removed("s_13"));
    Settle();
    Press("DrawButton");
    Settle();
    EXPECT_EQ(pm->Board().AltDeckOpenCardID, "d_2");
    TearDown();
    dataDir_.clear();
  }
}

TEST_F(WindowShapeFixture, OddSizesNeverBreakTheBoard) {
  const std::pair<int, int> sizes[] = {{1, 1}, {64, 64}, {8192, 64}, {10000, 50}, {64, 8192}, {3, 5000}};
  for (auto [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Start({w, h, false, Define::LayoutType::Normal});
    for (const auto& [key, where] : pm->CardLocationInfo)
      EXPECT_TRUE(std::isfinite(where.x) && std::isfinite(where.y)) << key;
    pm->DrawCard();
    // Resizes one after another, through shapes of both kinds.
    for (auto [rw, rh] : {std::pair{1920, 1080}, {1, 1}, {1080, 1920}, {10000, 50}, {w, h}}) {
      engine->SetScreenSize(rw, rh);
      Frames(2);
    }
    Settle();
    TearDown();
    dataDir_.clear();
  }
}

}  // namespace
