// Drawing order and turned pictures, seen through a platform that records its draw calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine_fixture.h"

using namespace eng;
using enginetest::Join;

namespace {

class RecordingPlatform : public Platform {
 public:
  struct Draw {
    std::string name;
    float cx, cy, w, h, angle;
    std::optional<Mask> mask;
  };
  int ScreenWidth() const override { return 1080; }
  int ScreenHeight() const override { return 1920; }
  TextureId CreateTexture(const Bitmap&) override {
    names[++lastId] = pendingName;
    return lastId;
  }
  void DestroyTexture(TextureId) override {}
  TextureId TextTexture(const std::string& utf8, FontFace, int, Color, int* w, int* h) override {
    names[++lastId] = "text:" + utf8;
    // As wide as its longest line at 10 pixels a byte, 10 pixels a line tall.
    int widest = 0, lines = 1, run = 0;
    for (char ch : utf8) {
      if (ch == '\n') {
        ++lines;
        run = 0;
      } else {
        widest = std::max(widest, ++run);
      }
    }
    *w = 10 * widest;
    *h = 10 * lines;
    return lastId;
  }
  void BeginFrame(Color) override {
    draws.clear();
    ++frames;
  }
  void DrawTexture(TextureId id, float cx, float cy, float w, float h, float angle, Color) override {
    draws.push_back({names[id], cx, cy, w, h, angle, mask});
  }
  void FillRect(Rect, Color) override { draws.push_back({"fill", 0, 0, 0, 0, 0, mask}); }
  void SetMask(const std::optional<Mask>& m) override {
    mask = m;
    ++maskCalls;
  }
  void EndFrame() override {}
  bool SavePNG(const std::string&) override { return true; }
  void PollEvents(PlatformEvents&) override {}
  std::string PrivateFilesPath() override { return "/tmp"; }

  std::string Order() const {
    std::vector<std::string> v;
    for (auto& d : draws) v.push_back(d.name);
    return Join(v);
  }
  const Draw* Find(const std::string& name) const {
    for (auto& d : draws)
      if (d.name == name) return &d;
    return nullptr;
  }

  std::string pendingName;  // set by the picture generator just before the texture is made
  std::map<TextureId, std::string> names;
  std::vector<Draw> draws;
  std::optional<Mask> mask;
  int maskCalls = 0;
  TextureId lastId = 0;
  int frames = 0;
};

class EngineRenderTest : public ::testing::Test {
 protected:
  EngineRenderTest() {
    engine.SetPictureGenerator([this](const std::string& name, int w, int h) {
      platform.pendingName = name;
      generated.push_back(name + ":" + std::to_string(w) + "x" + std::to_string(h));
      return Bitmap{w, h, {}};
    });
    GameObject* cam = engine.scene().Create("Main Camera");
    cam->transform.localPosition = {0, 0, -10};
    engine.mainCamera = cam->AddComponent<Camera>();
  }
  SpriteRenderer* Sprite(const std::string& name, int order, Vec3 pos = {}) {
    GameObject* go = engine.scene().Create(name);
    go->transform.localPosition = pos;
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = MakeSprite(name, {1, 1.5f});
    sr->sortingOrder = order;
    return sr;
  }
  GameObject* Canvas(const std::string& name, int order) {
    GameObject* go = engine.scene().Create(name);
    go->AddComponent<RectTransform>();
    go->AddComponent<eng::Canvas>()->order = order;
    return go;
  }
  GameObject* Picture(const std::string& name, GameObject* parent) {
    GameObject* go = engine.scene().Create(name, &parent->transform);
    go->AddComponent<RectTransform>()->sizeDelta = {200, 100};
    go->AddComponent<Image>()->sprite = MakeSprite(name, {200, 100});
    return go;
  }

  RecordingPlatform platform;
  Engine engine{&platform, std::make_unique<ManualClock>()};
  const bool fps_ = (engine.frameTime.targetFrameRate = 60);
  std::vector<std::string> generated;
};

}  // namespace

TEST_F(EngineRenderTest, WorldSpritesBySortingOrderDepthAndCreationThenCanvases) {
  Sprite("s5", 5);
  Sprite("s1", 1);
  Sprite("near3", 3, {0, 0, -1});
  Sprite("far3", 3, {0, 0, 1});
  Sprite("a2", 2);
  Sprite("b2", 2);
  Sprite("off", 0)->enabled = false;
  Sprite("hidden", 0)->gameObject->SetActive(false);
  GameObject* top = Canvas("Top", 1);  // made first, drawn last
  Picture("top", top);
  GameObject* base = Canvas("Base", 0);
  Picture("back", base);
  GameObject* front = Picture("front", base);
  Picture("badge", front);
  GameObject* gone = Picture("gone", base);
  gone->SetActive(false);
  engine.LayoutCanvases();
  engine.Frame();
  EXPECT_EQ(platform.Order(), "s1 a2 b2 far3 near3 s5 back front badge top");

  top->GetComponent<eng::Canvas>()->enabled = false;
  front->transform.SetAsFirstSibling();
  engine.Frame();
  EXPECT_EQ(platform.Order(), "s1 a2 b2 far3 near3 s5 front badge back");
}

TEST_F(EngineRenderTest, PicturesAreDrawnAtTheirScreenPlaceAndSize) {
  SpriteRenderer* card = Sprite("card", 0, {1, -2, 0});
  card->gameObject->transform.localScale = {2, 2, 1};
  engine.Frame();
  const auto* d = platform.Find("card");
  ASSERT_NE(d, nullptr);
  EXPECT_NEAR(d->cx, 540 + 192, 1e-2);
  EXPECT_NEAR(d->cy, 960 - 384, 1e-2);
  EXPECT_NEAR(d->w, 384, 1);
  EXPECT_NEAR(d->h, 576, 1);
  EXPECT_EQ(Join(generated), "card:384x576");
}

TEST_F(EngineRenderTest, ATurnAboutYNarrowsThePictureAndASpinDoesNot) {
  struct Case {
    Vec3 euler;
    bool drawn;
    float width, angle;
  };
  const Case cases[] = {
      {{0, 0, 0}, true, 192, 0},   {{0, 60, 0}, true, 96, 0},   {{0, 120, 0}, true, 96, 0},
      {{0, 90, 0}, false, 0, 0},   {{0, 0, 90}, true, 192, 90}, {{0, 60, 30}, true, 96, 30},
      {{0, 180, 0}, true, 192, 0},
  };
  SpriteRenderer* card = Sprite("card", 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    card->gameObject->transform.SetEulerAngles(c.euler);
    engine.Render(true);
    const auto* d = platform.Find("card");
    ASSERT_EQ(d != nullptr, c.drawn);
    if (!d) continue;
    EXPECT_NEAR(d->w, c.width, 1);
    EXPECT_NEAR(d->h, 288, 1);
    EXPECT_NEAR(std::fmod(d->angle + 360, 360), c.angle, 1e-2);
  }
}

TEST_F(EngineRenderTest, AnUnchangedFrameIsNotDrawnAgain) {
  SpriteRenderer* card = Sprite("card", 0);
  engine.Frame();
  EXPECT_EQ(platform.frames, 1);
  engine.Frame();
  EXPECT_EQ(platform.frames, 1);
  card->gameObject->transform.localPosition = {0.5f, 0, 0};
  engine.Frame();
  EXPECT_EQ(platform.frames, 2);
  engine.Render(true);
  EXPECT_EQ(platform.frames, 3);
  EXPECT_EQ(engine.renderedFrames(), 3);
}

TEST_F(EngineRenderTest, ReloadedPicturesAreDrawnAgainAndTheUnchangedFrameWithThem) {
  Sprite("s_1", 0);
  Sprite("CardBack", 1, {2, 0, 0});
  engine.Frame();
  EXPECT_EQ(Join(generated), "s_1:192x288 CardBack:192x288");
  generated.clear();
  engine.Frame();
  EXPECT_EQ(platform.frames, 1);
  engine.ReloadPictures([](const std::string& name) { return name == "s_1"; });
  engine.Frame();
  EXPECT_EQ(Join(generated), "s_1:192x288") << "only the pictures asked for";
  EXPECT_EQ(platform.frames, 2) << "the same draw list is drawn again";
}

TEST_F(EngineRenderTest, AnOpaqueCardHidesPicturesItCoversExactly) {
  Sprite("bottom", 0);
  SpriteRenderer* middle = Sprite("middle", 1);
  SpriteRenderer* top = Sprite("top", 2);
  Sprite("aside", 0, {2, 0, 0});
  top->sprite->occluder = true;
  engine.Render(true);
  EXPECT_EQ(platform.Order(), "aside top");  // both under it are hidden

  middle->sprite->occluder = true;
  top->sprite->occluder = false;  // a see-through card on top hides nothing
  engine.Render(true);
  EXPECT_EQ(platform.Order(), "aside middle top");

  middle->gameObject->transform.localPosition = {0.01f, 0, 0};  // not exactly over the bottom one
  engine.Render(true);
  EXPECT_EQ(platform.Order(), "bottom aside middle top");
  middle->gameObject->transform.localPosition = {0, 0, 0};
  middle->color.a = 0.5f;  // translucent
  engine.Render(true);
  EXPECT_EQ(platform.Order(), "bottom aside middle top");
}

TEST(NullPlatformEngine, WithoutAPlatformTheEngineRunsOnANullOneOfTheGivenSize) {
  Engine e(nullptr, std::make_unique<ManualClock>(), 540, 960);
  e.frameTime.targetFrameRate = 60;
  ASSERT_NE(e.platform(), nullptr);
  EXPECT_EQ(e.platform()->ScreenWidth(), 540);
  EXPECT_EQ(e.platform()->ScreenHeight(), 960);
  EXPECT_EQ(e.screenWidth(), 540);
  EXPECT_FALSE(e.renderEveryFrame);
  e.SetPictureGenerator([](const std::string&, int w, int h) { return Bitmap{w, h, {}}; });
  GameObject* go = e.scene().Create("Card");
  go->AddComponent<SpriteRenderer>()->sprite = MakeSprite("card", {1, 1.5f});
  go->AddComponent<Text>()->text = "Score";
  e.Frame();
  EXPECT_EQ(e.renderedFrames(), 0);
  // Asked to draw, it draws into nothing and writes no screenshot.
  e.Render(true);
  EXPECT_FALSE(e.SaveScreenshot("/nonexistent/shot.png"));
  e.UnloadUnusedAssets();
  EXPECT_EQ(NullPlatform(1, 1, "/tmp/files").PrivateFilesPath(), "/tmp/files");
}

namespace {

// What lies under an opaque fill over the whole screen is not drawn; a cover that is see-through or
// smaller than the screen hides nothing, and one on a lower canvas hides only what is under it.
TEST_F(EngineRenderTest, AnOpaqueScreenCoverHidesWhatIsUnderIt) {
  const struct {
    const char* what;
    Vec2 size;
    float alpha;
    bool coverFirst;
    const char* drawn;
    bool clipped = false;
  } cases[] = {
      {"opaque, whole screen", {1080, 1920}, 1, false, "fill logo"},
      {"larger than the screen", {3000, 3000}, 1, false, "fill logo"},
      {"fading", {1080, 1920}, 0.98f, false, "card board fill logo"},
      {"a strip short of the screen", {1080, 1900}, 1, false, "card board fill logo"},
      {"drawn under the other canvas", {1080, 1920}, 1, true, "fill board logo"},
      {"clipped to its parent", {3000, 3000}, 1, false, "card board fill logo", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    while (engine.scene().objects().size() > 1)
      engine.scene().DestroyImmediate(engine.scene().objects().back());
    Sprite("card", 0, {0, 0, 0});
    GameObject* board = Canvas("Board", c.coverFirst ? 1 : 0);
    Picture("board", board);
    GameObject* title = Canvas("Title", c.coverFirst ? 0 : 1);
    GameObject* cover = engine.scene().Create("Cover", &title->transform);
    cover->AddComponent<RectTransform>()->sizeDelta = c.size;
    cover->AddComponent<Image>()->color = {0, 0.4f, 0.4f, c.alpha};
    cover->GetComponent<Image>()->clipToParent = c.clipped;
    if (c.coverFirst) cover->transform.SetAsFirstSibling();
    Picture("logo", c.coverFirst ? board : title);
    engine.LayoutCanvases();
    engine.Render(true);
    EXPECT_EQ(platform.Order(), c.drawn);
  }
}

// A graphic clipped to its parent is drawn under a mask of the parent's screen rectangle, its corners
// rounded as the parent's picture's; a sprite clipped to its parent, under the parent sprite's screen
// box. The platform hears of a mask only when it changes, and none is left set after the frame.
TEST_F(EngineRenderTest, ClippedGraphicsAreDrawnInTheirParentsShape) {
  SpriteRenderer* host = Sprite("host", 3, {1, 0, 0});
  host->sprite->cornerRadius = 0.25f;
  GameObject* disc = engine.scene().Create("disc", &host->gameObject->transform);
  disc->transform.localScale = {0.5f, 0.5f, 1};
  auto* dsr = disc->AddComponent<SpriteRenderer>();
  dsr->sprite = MakeSprite("disc", {4, 4});
  dsr->sortingOrder = 4;
  dsr->clipToParent = true;
  GameObject* base = Canvas("Base", 0);
  GameObject* plate = Picture("plate", base);
  plate->GetComponent<Image>()->sprite->cornerRadius = 0.2f;
  GameObject* ripple = Picture("ripple", plate);
  ripple->GetComponent<RectTransform>()->sizeDelta = {400, 400};
  ripple->GetComponent<Image>()->clipToParent = true;
  GameObject* label = engine.scene().Create("label", &plate->transform);
  label->AddComponent<RectTransform>()->sizeDelta = {200, 50};
  auto* text = label->AddComponent<Text>();
  text->text = "Draw";
  text->clipToParent = true;
  Picture("icon", plate);
  GameObject* bar = engine.scene().Create("bar", &base->transform);
  auto* barRect = bar->AddComponent<RectTransform>();
  barRect->sizeDelta = {20000, 160};
  barRect->anchoredPosition = {0, -300};
  bar->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
  Picture("barRipple", bar)->GetComponent<Image>()->clipToParent = true;
  engine.LayoutCanvases();
  engine.Frame();
  ASSERT_EQ(platform.Order(), "host disc plate ripple text:Draw icon fill barRipple");
  auto maskOf = [&](const std::string& name) { return platform.Find(name)->mask; };
  EXPECT_EQ(maskOf("host"), std::nullopt);
  EXPECT_EQ(maskOf("disc"), (Mask{{540 + 192 - 96, 960 - 144, 192, 288}, 72}));
  EXPECT_EQ(maskOf("plate"), std::nullopt);
  EXPECT_EQ(maskOf("ripple"), (Mask{{440, 910, 200, 100}, 20}));
  EXPECT_EQ(maskOf("text:Draw"), maskOf("ripple"));
  EXPECT_EQ(maskOf("icon"), std::nullopt);
  EXPECT_EQ(maskOf("barRipple"), (Mask{{540 - 10000, 960 - 300 - 80, 20000, 160}, 0}))
      << "a plain fill has square corners";
  EXPECT_EQ(platform.maskCalls, 6) << "disc, host's none, ripple (and the text), none, bar, none";
  EXPECT_EQ(platform.mask, std::nullopt);
}

// The first frame makes nothing of what the cover hides; the frames after it make those pictures ahead, a
// few a frame, without drawing them.
TEST_F(EngineRenderTest, PicturesUnderTheCoverAreMadeAfterTheFirstFrame) {
  for (int i = 0; i < 5; ++i) Sprite("card" + std::to_string(i), 0, {0, 0, 0});
  GameObject* title = Canvas("Title", 1);
  GameObject* cover = engine.scene().Create("Cover", &title->transform);
  cover->AddComponent<RectTransform>()->sizeDelta = {1080, 1920};
  cover->AddComponent<Image>()->color = {0, 0.4f, 0.4f, 1};
  engine.LayoutCanvases();
  engine.Render(true);
  EXPECT_TRUE(generated.empty());
  engine.Render(true);
  EXPECT_EQ(generated.size(), 3u);
  engine.Render(true);
  EXPECT_EQ(generated.size(), 5u);
  EXPECT_EQ(platform.Order(), "fill");
}

}  // namespace

TEST_F(EngineRenderTest, AScaleInMotionDrawsFromTheCachedSizeAndMakesOnlyTheSizeItRestsAt) {
  SpriteRenderer* card = Sprite("card", 0);
  engine.Frame();
  generated.clear();
  Transform& t = card->gameObject->transform;
  for (int i = 1; i <= 10; ++i) {
    t.localScale = Vec3{1 + 0.01f * static_cast<float>(i), 1 + 0.01f * static_cast<float>(i), 1};
    engine.Frame();
    const auto* d = platform.Find("card");
    ASSERT_NE(d, nullptr);
    EXPECT_NEAR(d->w, 192 * t.localScale.x, 1) << "drawn at the size of the moment";
  }
  EXPECT_EQ(Join(generated), "") << "no texture for an in-between size";
  engine.Frame();  // the scale rests: the frame is drawn again at its own size
  EXPECT_EQ(Join(generated), "card:211x317");
  EXPECT_EQ(platform.frames, 12);
  engine.Frame();
  EXPECT_EQ(platform.frames, 12);

  // A size held two frames running (a card lifted and carried) is made at once.
  generated.clear();
  t.localScale = {1.2f, 1.2f, 1};
  engine.Frame();
  t.localPosition = {0.5f, 0, 0};
  engine.Frame();
  EXPECT_EQ(Join(generated), "card:230x346");
}

TEST_F(EngineRenderTest, ThePictureCacheKeepsToItsByteBudgetDroppingTheLeastRecentlyDrawn) {
  engine.pictureBudget = 3 * 192 * 288 * 4;  // three cards
  std::vector<SpriteRenderer*> cards;
  for (int i = 0; i < 5; ++i) cards.push_back(Sprite("c" + std::to_string(i), i, {float(i), 0, 0}));
  for (auto* c : cards) c->enabled = false;
  for (int i = 0; i < 5; ++i) {
    cards[static_cast<size_t>(i)]->enabled = true;
    if (i >= 2) cards[static_cast<size_t>(i - 2)]->enabled = false;  // two on screen at a time
    engine.Frame();
    EXPECT_LE(engine.pictureBytes(), engine.pictureBudget);
  }
  EXPECT_EQ(engine.pictureCount(), 3u);
  generated.clear();
  cards[4]->enabled = false;
  cards[2]->enabled = true;  // still cached
  engine.Frame();
  EXPECT_EQ(Join(generated), "");
  cards[0]->enabled = true;  // dropped: made again
  engine.Frame();
  EXPECT_EQ(Join(generated), "c0:192x288");
  EXPECT_LE(engine.pictureBytes(), engine.pictureBudget);
}

// A centred or right-aligned text's lines are drawn one by one, each placed on its own, the block
// centred on the text; a left-aligned block is one texture unless marked to be drawn line by line.
TEST_F(EngineRenderTest, EachLineOfACentredTextIsPlacedOnItsOwn) {
  GameObject* canvas = Canvas("Canvas", 0);
  GameObject* go = engine.scene().Create("Label", &canvas->transform);
  go->AddComponent<RectTransform>()->sizeDelta = {200, 60};
  go->transform.localPosition = {0, 0, 0};
  auto* t = go->AddComponent<Text>();
  t->text = "NOUVELLE\nPARTIE";
  struct Case {
    Text::Align align;
    bool lineByLine;
    std::vector<std::string> drawn;
    std::vector<float> cx, cy;
  };
  const float x = 0, y = 0;  // where the label is, its canvas not laid out
  const Case kCases[] = {
      {Text::Align::Center, false, {"text:NOUVELLE", "text:PARTIE"}, {x, x}, {y + 5, y - 5}},
      {Text::Align::Right,
       false,
       {"text:NOUVELLE", "text:PARTIE"},
       {x + 100 - 40, x + 100 - 30},
       {y + 5, y - 5}},
      {Text::Align::Left,
       true,
       {"text:NOUVELLE", "text:PARTIE"},
       {x - 100 + 40, x - 100 + 30},
       {y + 5, y - 5}},
      {Text::Align::Left, false, {"text:NOUVELLE\nPARTIE"}, {x - 100 + 40}, {y}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    t->align = c.align;
    t->lineByLine = c.lineByLine;
    engine.Render(true);
    std::vector<std::string> texts;
    for (const auto& d : platform.draws)
      if (d.name.rfind("text:", 0) == 0) texts.push_back(d.name);
    ASSERT_EQ(texts, c.drawn);
    for (size_t i = 0; i < c.drawn.size(); ++i) {
      const RecordingPlatform::Draw* d = platform.Find(c.drawn[i]);
      EXPECT_FLOAT_EQ(d->cx, c.cx[i]) << c.drawn[i];
      EXPECT_FLOAT_EQ(d->cy, c.cy[i]) << c.drawn[i];
    }
    // The drawn box spans the lines as they are placed.
    auto box = engine.DrawnText(go);
    ASSERT_TRUE(box);
    EXPECT_FLOAT_EQ(box->rect.w, 80);
    EXPECT_FLOAT_EQ(box->rect.h, 20);
    EXPECT_FLOAT_EQ(box->rect.y, y - 10);
  }
  EXPECT_EQ(engine.MeasureText("NOUVELLE\nPARTIE", kFontLatin, 40), 80.0f);
}

TEST_F(EngineRenderTest, AtRestOnlyTheDrawnPicturesAndAReserveOfTheLatestOthersStay) {
  const size_t card = 192 * 288 * 4;
  std::vector<SpriteRenderer*> cards;
  for (int i = 0; i < 5; ++i) cards.push_back(Sprite("c" + std::to_string(i), i, {float(i), 0, 0}));
  for (auto* c : cards) c->enabled = false;
  for (int i = 0; i < 4; ++i) {  // c0 .. c3 drawn in turn, then c4 alone
    cards[static_cast<size_t>(i)]->enabled = true;
    engine.Frame();
    cards[static_cast<size_t>(i)]->enabled = false;
  }
  cards[4]->enabled = true;
  engine.Frame();
  ASSERT_EQ(engine.pictureCount(), 5u);
  engine.ReleaseUndrawnPictures(2 * card);
  EXPECT_EQ(engine.pictureCount(), 3u);
  EXPECT_EQ(engine.pictureBytes(), 3 * card);
  generated.clear();
  cards[4]->enabled = false;
  for (int i : {2, 3, 4}) cards[static_cast<size_t>(i)]->enabled = true;  // kept
  engine.Frame();
  EXPECT_EQ(Join(generated), "");
  cards[0]->enabled = true;  // the oldest went first
  engine.Frame();
  EXPECT_EQ(Join(generated), "c0:192x288");
  engine.ReleaseUndrawnPictures(0);  // everything on screen stays
  EXPECT_EQ(engine.pictureCount(), 4u);
}
