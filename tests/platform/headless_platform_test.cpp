#include "platform/headless/headless_platform.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "platform/platform_test_support.h"

namespace eng {
namespace {

using namespace platform_test;

constexpr uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00,
                   kWhite = 0xFFFFFFFF;

std::unique_ptr<HeadlessPlatform> Headless(int w, int h) {
  HeadlessOptions o;
  o.width = w;
  o.height = h;
  std::string error;
  auto p = HeadlessPlatform::Create(o, &error);
  EXPECT_TRUE(p) << error;
  return p;
}

// ---- Drawing: where things land in a 100x100 frame, probed in image coordinates (top-left origin) ----

struct Probe {
  int x, y;
  uint32_t color;
};

struct DrawCase {
  const char* name;
  std::function<void(HeadlessPlatform&, TextureId halves, TextureId white)> draw;
  std::vector<Probe> probes;
};

TEST(HeadlessPlatformDrawing, LandsAtFlippedCentredPositionsWithMirrorAndRotation) {
  const Color kNoTint{1, 1, 1, 1};
  const std::vector<DrawCase> cases = {
      {"plain: centre (30,70) is image row 30; 20x10 spans columns 20..39, rows 25..34",
       [=](HeadlessPlatform& p, TextureId t, TextureId) { p.DrawTexture(t, 30, 70, 20, 10, 0, kNoTint); },
       {{20, 25, kRed},
        {29, 34, kRed},
        {30, 25, kBlue},
        {39, 34, kBlue},
        {19, 30, kBlack},
        {40, 30, kBlack},
        {25, 24, kBlack},
        {25, 35, kBlack},
        {30, 70, kBlack}}},
      {"negative width mirrors",
       [=](HeadlessPlatform& p, TextureId t, TextureId) { p.DrawTexture(t, 30, 70, -20, 10, 0, kNoTint); },
       {{22, 30, kBlue}, {37, 30, kRed}}},
      {"+90 degrees turns counter-clockwise: the right half ends up on top",
       [=](HeadlessPlatform& p, TextureId t, TextureId) { p.DrawTexture(t, 50, 50, 20, 10, 90, kNoTint); },
       {{50, 43, kBlue}, {50, 57, kRed}, {40, 50, kBlack}, {60, 50, kBlack}}},
      {"mirror applies before the turn",
       [=](HeadlessPlatform& p, TextureId t, TextureId) { p.DrawTexture(t, 50, 50, -20, 10, 90, kNoTint); },
       {{50, 43, kRed}, {50, 57, kBlue}}},
      {"size scales the texture",
       [=](HeadlessPlatform& p, TextureId t, TextureId) { p.DrawTexture(t, 50, 50, 40, 20, 0, kNoTint); },
       {{33, 42, kRed}, {67, 58, kBlue}, {29, 50, kBlack}, {50, 39, kBlack}}},
      {"tint multiplies colour and alpha",
       [=](HeadlessPlatform& p, TextureId, TextureId w) {
         p.DrawTexture(w, 50, 50, 10, 10, 0, {0, 1, 0.5f, 0.5f});
       },
       {{50, 50, 0xFF008040}}},
      {"FillRect takes its bottom-left corner and blends",
       [=](HeadlessPlatform& p, TextureId, TextureId) {
         p.FillRect({10, 10, 20, 5}, Color::RGB(0x00FF00));
         p.FillRect({60, 0, 10, 10}, {1, 1, 1, 0.5f});
       },
       {{10, 89, kGreen},
        {29, 85, kGreen},
        {9, 89, kBlack},
        {10, 90, kBlack},
        {10, 84, kBlack},
        {65, 95, 0xFF808080}}},
      {"FillRect wholly outside the frame draws nothing",
       [=](HeadlessPlatform& p, TextureId, TextureId) {
         p.FillRect({-5000, 10, 1080, 50}, Color::RGB(0x00FF00));
         p.FillRect({10, 500, 20, 20}, Color::RGB(0x00FF00));
       },
       {{0, 50, kBlack}, {15, 50, kBlack}}},
  };
  auto p = Headless(100, 100);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->ScreenWidth(), 100);
  EXPECT_EQ(p->ScreenHeight(), 100);
  TextureId halves = p->CreateTexture(HalfAndHalf());
  TextureId white = p->CreateTexture(Solid(10, 10, kWhite));
  ASSERT_NE(halves, 0u);
  ASSERT_NE(white, 0u);
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    p->BeginFrame(Color::RGB(0x000000));
    c.draw(*p, halves, white);
    p->EndFrame();
    Shot s = SaveAndLoad(*p, "draw");
    ASSERT_EQ(s.w, 100);
    ASSERT_EQ(s.h, 100);
    for (const Probe& pr : c.probes)
      EXPECT_TRUE(Near(s.At(pr.x, pr.y), pr.color)) << "at " << pr.x << "," << pr.y;
  }
}

TEST(HeadlessPlatformDrawing, AMaskKeepsDrawsAndFillsToItsPixels) {
  auto p = Headless(100, 100);
  ASSERT_TRUE(p);
  ExpectMasksHonoured(*p);
}

// Blending, pixel by pixel: clear, opaque and half-covering pixels side by side in rows of odd lengths,
// drawn at their own size, stretched and tinted, each over a coloured background, partly clipped.
TEST(SoftCanvasBlending, EachPixelOverTheBackgroundWhateverItsNeighbours) {
  const uint32_t kClear = 0x00FFFFFF, kHalfRed = 0x80FF0000, kOpaqueGreen = 0xFF00FF00,
                 kQuarterBlue = 0x400000FF;
  const std::vector<uint32_t> pattern = {kClear, kOpaqueGreen, kHalfRed, kHalfRed,
                                         kClear, kOpaqueGreen, kHalfRed, kQuarterBlue,
                                         kClear, kOpaqueGreen, kHalfRed};
  const int tw = static_cast<int>(pattern.size()), th = 3;
  Bitmap bmp{tw, th, {}};
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < tw; ++x) bmp.pixels.push_back(pattern[(x + y * 3) % pattern.size()]);
  const Color background = Color::RGB(0x336699);
  // Straight-alpha source over an opaque background, per channel, with a tint's alpha.
  auto expect = [&](uint32_t src, float tintAlpha) {
    float a = (src >> 24) / 255.0f * tintAlpha;
    uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
      float s = ((src >> shift) & 0xFF) / 255.0f, d = ((0x336699u >> shift) & 0xFF) / 255.0f;
      out |= static_cast<uint32_t>(std::lround((s * a + d * (1 - a)) * 255)) << shift;
    }
    return out;
  };
  auto near = [](uint32_t a, uint32_t b) {
    for (int shift : {16, 8, 0})
      if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 1)
        return false;
    return true;
  };
  struct Case {
    const char* name;
    int scale;
    float tintAlpha;
  };
  for (const Case& c :
       {Case{"own size", 1, 1}, Case{"twice as wide and tall", 2, 1},
        Case{"five times, tinted to a third", 5, 1.0f / 3}, Case{"own size, tinted", 1, 0.5f}}) {
    SCOPED_TRACE(c.name);
    SoftCanvas canvas;
    canvas.Resize(64, 20);
    ASSERT_TRUE(canvas.CreateTexture(1, bmp));
    canvas.Clear(background);
    canvas.SetClip(1, 0, 63, 20);  // the first column stays as it is
    canvas.Draw(1, 0, 0, static_cast<float>(tw * c.scale), static_cast<float>(th * c.scale), 0,
                Color{1, 1, 1, c.tintAlpha});
    canvas.ResetClip();
    for (int y = 0; y < th * c.scale; ++y)
      for (int x = 0; x < tw * c.scale; ++x) {
        uint32_t want =
            x == 0 ? 0xFF336699u : expect(bmp.pixels[(y / c.scale) * tw + x / c.scale], c.tintAlpha);
        uint32_t got = canvas.pixels()[y * canvas.stride() + x] | 0xFF000000u;
        ASSERT_TRUE(near(got, want)) << std::hex << "at " << std::dec << x << "," << y << ": 0x" << std::hex
                                     << got << ", want 0x" << want;
      }
    EXPECT_EQ(canvas.pixels()[(th * c.scale) * canvas.stride() + 2] | 0xFF000000u, 0xFF336699u)
        << "below the picture";
  }
  // A translucent fill, 7 pixels wide from the clip's edge.
  SoftCanvas canvas;
  canvas.Resize(16, 2);
  canvas.Clear(background);
  canvas.SetClip(3, 0, 16, 2);
  canvas.Fill(0, 0, 10, 1, Color{1, 0, 0, 0.5f});
  for (int x = 0; x < 16; ++x)
    EXPECT_TRUE(
        near(canvas.pixels()[x] | 0xFF000000u, x >= 3 && x < 10 ? expect(0xFFFF0000u, 0.5f) : 0xFF336699u))
        << "fill at " << x;
}

TEST(HeadlessPlatformDrawing, BadIdsAndBitmapsAreIgnored) {
  auto p = Headless(40, 40);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->CreateTexture(Bitmap{}), 0u);
  EXPECT_EQ(p->CreateTexture(Bitmap{4, 4, std::vector<uint32_t>(15, kRed)}), 0u);  // too few pixels
  EXPECT_EQ(p->CreateTexture(Bitmap{-4, 4, {}}), 0u);

  TextureId gone = p->CreateTexture(Solid(8, 8, kRed));
  p->DestroyTexture(gone);
  p->DestroyTexture(gone);
  p->DestroyTexture(0);
  p->DestroyTexture(987654);
  TextureId live = p->CreateTexture(Solid(8, 8, kBlue));
  EXPECT_NE(live, gone) << "a destroyed id must not come back for a new texture";

  p->BeginFrame(Color::RGB(0x000000));
  for (TextureId id : {TextureId(0), TextureId(987654), gone}) p->DrawTexture(id, 20, 20, 40, 40, 0, {});
  p->DrawTexture(live, 5, 5, 10, 10, 0, {});
  p->DrawTexture(live, 20, 20, 0, 10, 0, {});  // zero size draws nothing
  p->EndFrame();
  Shot s = SaveAndLoad(*p, "ids");
  ASSERT_EQ(s.w, 40);
  ASSERT_EQ(s.h, 40);
  EXPECT_TRUE(Near(s.At(20, 20), kBlack));
  EXPECT_TRUE(Near(s.At(5, 34), kBlue));
}

TEST(HeadlessPlatformCreate, OddSizesAreClampedNotFatal) {
  const struct { int w, h; } sizes[] = {{0, 0}, {-5, 7}, {1, 1}, {100000, 3}};
  for (auto [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    auto p = Headless(w, h);
    ASSERT_TRUE(p);
    EXPECT_GE(p->ScreenWidth(), 1);
    EXPECT_GE(p->ScreenHeight(), 1);
    EXPECT_LE(p->ScreenWidth(), 8192);
    if (w > 0 && w <= 8192) {
      EXPECT_EQ(p->ScreenWidth(), w);
    }
    p->BeginFrame({});
    p->FillRect({0, 0, 1, 1}, {});
    p->EndFrame();
  }
}

TEST(HeadlessPlatformCreate, AResizeIsReportedOnceAndTheNextFrameHasTheNewSize) {
  auto p = Headless(300, 400);
  ASSERT_TRUE(p);
  PlatformEvents none;
  p->PollEvents(none);
  EXPECT_FALSE(none.resized) << "the size it was made with is no resize";
  const struct {
    int w, h, wantW, wantH;
  } sizes[] = {{640, 360, 640, 360}, {0, 9000, 1, 8192}, {300, 400, 300, 400}};
  for (auto [w, h, wantW, wantH] : sizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    ASSERT_TRUE(p->Resize(w, h));
    PlatformEvents ev, again;
    p->PollEvents(ev);
    p->PollEvents(again);
    EXPECT_TRUE(ev.resized);
    EXPECT_FALSE(again.resized);
    EXPECT_EQ(p->ScreenWidth(), wantW);
    EXPECT_EQ(p->ScreenHeight(), wantH);
    p->BeginFrame(Color::RGB(0x0000FF));
    p->EndFrame();
    Shot s = SaveAndLoad(*p, "resized");
    EXPECT_EQ(s.w, wantW);
    EXPECT_EQ(s.h, wantH);
    EXPECT_TRUE(Near(s.At(wantW - 1, wantH - 1), kBlue));
  }
}

// ---- Text ----

// The family fontconfig reports for a face inside a font file.
std::string FamilyOf(const FontLocation& loc) {
  int count = 0;
  FcPattern* pat =
      FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(loc.file.c_str()), loc.index, nullptr, &count);
  if (!pat) return "";
  FcChar8* fam = nullptr;
  std::string out;
  if (FcPatternGetString(pat, FC_FAMILY, 0, &fam) == FcResultMatch) out = reinterpret_cast<const char*>(fam);
  FcPatternDestroy(pat);
  return out;
}

bool FamilyInstalled(const std::string& family) {
  // A private configuration: fontconfig's global one is never freed and would show as a leak.
  FcConfig* cfg = FcInitLoadConfigAndFonts();
  if (!cfg) return false;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(cfg, pat, os);
  bool found = set && set->nfont > 0;
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(os);
  FcPatternDestroy(pat);
  FcConfigDestroy(cfg);
  return found;
}

struct TextCase {
  const char* text;
  FontFace face;
  const char* family;
};

class HeadlessPlatformText : public ::testing::TestWithParam<TextCase> {};

TEST_P(HeadlessPlatformText, RendersWithTheScriptsFamily) {
  const TextCase& c = GetParam();
  if (!FamilyInstalled(c.family)) GTEST_SKIP() << c.family << " is not installed";
  auto p = Headless(400, 100);
  ASSERT_TRUE(p);

  FontLocation loc = p->ResolveFont(c.face, false);
  ASSERT_FALSE(loc.file.empty());
  EXPECT_EQ(FamilyOf(loc), c.family) << loc.file << " face " << loc.index;

  int w = -1, h = -1;
  TextureId id = p->TextTexture(c.text, c.face, 40, Color::RGB(0xFFFFFF), &w, &h);
  ASSERT_NE(id, 0u);
  EXPECT_GT(w, 40);
  EXPECT_GE(h, 40);

  p->BeginFrame(Color::RGB(0x000000));
  p->DrawTexture(id, w / 2.0f, 50, float(w), float(h), 0, {});
  p->EndFrame();
  Shot s = SaveAndLoad(*p, "text");
  int lit = 0;
  for (uint32_t px : s.px) lit += (px & 0xFF) > 128;
  EXPECT_GT(lit, w * h / 20) << "the glyphs should cover a fair part of the text box";
  EXPECT_LT(lit, w * h * 3 / 4);
}

// Test names that stay the same from build to build.
std::string ScriptName(const ::testing::TestParamInfo<TextCase>& p) {
  static const char* const kNames[] = {"Latin",  "Cyrillic",          "Japanese",
                                       "Korean", "SimplifiedChinese", "TraditionalChinese"};
  return kNames[p.param.face];
}

INSTANTIATE_TEST_SUITE_P(Scripts, HeadlessPlatformText,
                         ::testing::Values(TextCase{"Quit game?", kFontLatin, "URW Gothic"},
                                           TextCase{"Выход", kFontCyrillic, "Noto Sans"},
                                           TextCase{"終了しますか？", kFontJapanese, "Noto Sans CJK JP"},
                                           TextCase{"게임을 종료할까요?", kFontKorean, "Noto Sans CJK KR"},
                                           TextCase{"退出游戏？", kFontChineseS, "Noto Sans CJK SC"},
                                           TextCase{"退出遊戲？", kFontChineseT, "Noto Sans CJK TC"}),
                         ScriptName);

TEST(HeadlessPlatformTextEdges, EmptyTextBoldAndMultiline) {
  auto p = Headless(64, 64);
  ASSERT_TRUE(p);
  int w = 7, h = 7;
  EXPECT_EQ(p->TextTexture("", kFontLatin, 30, {}, &w, &h), 0u);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  w = h = 7;
  EXPECT_EQ(p->TextTexture("x", kFontLatin, 0, {}, &w, &h), 0u);
  EXPECT_EQ(w, 0);

  if (!FamilyInstalled("URW Gothic")) GTEST_SKIP() << "URW Gothic is not installed";
  FontLocation regular = p->ResolveFont(kFontLatin, false), bold = p->ResolveFont(kFontLatin, true);
  EXPECT_NE(regular.file, bold.file);
  EXPECT_EQ(FamilyOf(bold), "URW Gothic");

  int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  ASSERT_NE(p->TextTexture("New game", kFontLatin, 30, {}, true, &w1, &h1), 0u);
  ASSERT_NE(p->TextTexture("New\ngame", kFontLatin, 30, {}, true, &w2, &h2), 0u);
  EXPECT_LT(w2, w1);
  EXPECT_GE(h2, 2 * h1 - 4) << "a newline starts a second line";
}

// A fontconfig setup limited to some folders, for one platform's lifetime.
class ScopedFontConfig {
 public:
  explicit ScopedFontConfig(const std::vector<std::string>& dirs) : dir_(TempDir("fc")) {
    fs::create_directories(dir_);
    std::ofstream f(dir_ / "fonts.conf");
    f << "<?xml version=\"1.0\"?>\n<fontconfig>\n";
    for (const auto& d : dirs) f << "  <dir>" << d << "</dir>\n";
    f << "  <cachedir>" << (dir_ / "cache").string() << "</cachedir>\n</fontconfig>\n";
    const char* old = std::getenv("FONTCONFIG_FILE");
    if (old) old_ = old, hadOld_ = true;
    setenv("FONTCONFIG_FILE", (dir_ / "fonts.conf").c_str(), 1);
  }
  ~ScopedFontConfig() {
    if (hadOld_)
      setenv("FONTCONFIG_FILE", old_.c_str(), 1);
    else
      unsetenv("FONTCONFIG_FILE");
    fs::remove_all(dir_);
  }

 private:
  fs::path dir_;
  std::string old_;
  bool hadOld_ = false;
};

TEST(HeadlessPlatformTextEdges, MissingFontsFallBackOrGiveNothing) {
  {
    ScopedFontConfig none({});
    auto p = Headless(64, 64);
    ASSERT_TRUE(p);
    int w = 7, h = 7;
    EXPECT_EQ(p->TextTexture("Quit game?", kFontLatin, 30, {}, &w, &h), 0u);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(p->TextTexture("終了", kFontJapanese, 30, {}, true, &w, &h), 0u);
  }
  const std::string noto = "/usr/share/fonts/truetype/noto";
  if (!fs::exists(noto / fs::path("NotoSans-Regular.ttf"))) GTEST_SKIP() << "no Noto Sans to fall back to";
  ScopedFontConfig onlyNoto({noto});
  auto p = Headless(64, 64);
  ASSERT_TRUE(p);
  FontLocation loc = p->ResolveFont(kFontLatin, false);
  EXPECT_EQ(fs::path(loc.file).parent_path(), fs::path(noto))
      << "URW Gothic is absent: any sans face will do";
  int w = 0, h = 0;
  EXPECT_NE(p->TextTexture("Quit game?", kFontLatin, 30, {}, &w, &h), 0u);
  EXPECT_GT(w, 0);
}

// ---- System services ----

TEST(HeadlessPlatformServices, PrivateFilesPathCreatesTheDataDir) {
  fs::path root = TempDir("data");
  fs::path nested = root / "a" / "b";
  HeadlessOptions o;
  o.width = o.height = 16;
  o.dataDir = nested.string() + "/";
  std::string error;
  auto p = HeadlessPlatform::Create(o, &error);
  ASSERT_TRUE(p) << error;
  EXPECT_EQ(p->PrivateFilesPath(), nested.string());
  EXPECT_TRUE(fs::is_directory(nested));

  EXPECT_FALSE(p->SavePNG((root / "no" / "such" / "dir" / "x.png").string()));
  EXPECT_FALSE(p->SavePNG(""));
  fs::remove_all(root);
}

TEST(DesktopServices, LocalesMapToGameLanguages) {
  const struct {
    const char *lang, *country, *want;
  } cases[] = {
      {"ja", "JP", "Japanese"},
      {"en", "US", "English"},
      {"es", "", "Spanish"},
      {"de", "AT", "German"},
      {"fr", "CA", "French"},
      {"it", "", "Italian"},
      {"pt", "BR", "Portuguese"},
      {"ru", "", "Russian"},
      {"ko", "KR", "Korean"},
      {"zh", "CN", "ChineseSimplified"},
      {"zh", "", "ChineseSimplified"},
      {"zh", "TW", "ChineseTraditional"},
      {"zh", "HK", "ChineseTraditional"},
      {"zh-Hant", "", "ChineseTraditional"},
      {"zh_Hans", "SG", "ChineseSimplified"},
      {"ZH", "tw", "ChineseTraditional"},
      {"nl", "NL", ""},
      {"", "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LanguageForLocale(c.lang, c.country), c.want) << c.lang << "_" << c.country;
}

TEST(DesktopServicesFolders, ProgramsOnThePathAndThePicturesFolder) {
  char tmpl[] = "/tmp/kelbrin_path_XXXXXX";
  ASSERT_TRUE(mkdtemp(tmpl));
  const std::string dir = tmpl;
  const std::string prog = dir + "/xdg-open";
  FILE* f = std::fopen(prog.c_str(), "w");
  ASSERT_TRUE(f);
  std::fclose(f);
  EXPECT_EQ(FindProgram("xdg-open", "/nonexistent::" + dir), "");  // not executable yet
  chmod(prog.c_str(), 0755);
  EXPECT_EQ(FindProgram("xdg-open", "/nonexistent::" + dir), prog);
  EXPECT_EQ(FindProgram("xdg-open", ""), "");
  EXPECT_EQ(FindProgram("kelbrin_path_XXXXXX", "/tmp"), "");  // a folder is no program
  std::remove(prog.c_str());
  rmdir(dir.c_str());

  struct Case {
    const char *xdg, *home, *want;
  } cases[] = {
      {"/home/p/Bilder", "/home/p", "/home/p/Bilder"},
      {"/home/p/Bilder/", "/home/p", "/home/p/Bilder"},
      {"/home/p", "/home/p", "/home/p/Pictures"},  // no pictures folder set: the home itself
      {"/home/p/", "/home/p", "/home/p/Pictures"},
      {"", "/home/p", "/home/p/Pictures"},  // no xdg-user-dir
      {"relative", "/home/p", "/home/p/Pictures"},
      {"", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PicturesFolder(c.xdg, c.home), c.want) << c.xdg;
  // A data folder given keeps everything there.
  EXPECT_EQ(DesktopServices("/tmp/somewhere").PicturesPath(), "");
}

// The system's language is named whether the game offers it or not (the contact mail says it); the first
// start takes the first preferred language the game offers.
TEST(DesktopServices, TheSystemLanguageIsNamedEvenWhenTheGameLacksIt) {
  const struct {
    const char *lang, *country, *want;
  } names[] = {{"nl", "NL", "Dutch"},    {"sv_SE.UTF-8", "", "Swedish"},
               {"ja", "JP", "Japanese"}, {"zh", "TW", "ChineseTraditional"},
               {"xx", "", "Unknown"},    {"", "", "Unknown"}};
  for (const auto& c : names)
    EXPECT_EQ(LanguageNameForLocale(c.lang, c.country), c.want) << c.lang << "_" << c.country;

  const char* keep[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::optional<std::string>> saved;
  for (const char* k : keep) {
    const char* v = std::getenv(k);
    saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
    unsetenv(k);
  }
  setenv("LANG", "nl_NL.UTF-8", 1);
  setenv("LANGUAGE", "nl_NL:de_DE", 1);
  auto p = Headless(16, 16);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->SystemLanguage(), "Dutch");
  EXPECT_EQ(p->PreferredLanguage(), "German");
  for (size_t i = 0; i < saved.size(); ++i) {
    if (saved[i])
      setenv(keep[i], saved[i]->c_str(), 1);
    else
      unsetenv(keep[i]);
  }
}

TEST(HeadlessPlatformServices, UrlsAndClipboardAreRecordedAndQuitIsReportedOnce) {
  auto p = Headless(16, 16);
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->OpenURL("https://example.org/kelbrin"));  // nothing opens headless
  p->SetClipboard("I cleared the pyramid!");
  EXPECT_EQ(p->lastOpenedURL(), "https://example.org/kelbrin");
  EXPECT_EQ(p->lastClipboard(), "I cleared the pyramid!");

  PlatformEvents before;
  p->PollEvents(before);
  EXPECT_FALSE(before.quitRequested);
  p->Quit();
  PlatformEvents first, second;
  p->PollEvents(first);
  p->PollEvents(second);
  EXPECT_TRUE(first.quitRequested);
  EXPECT_FALSE(second.quitRequested);
}

}  // namespace
}  // namespace eng
