// "Rate this app" and "Contact developer" on a desktop: what they open, and when nothing takes the
// address, the notice that shows it and the clipboard that holds it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/null_platform.h"
#include "support/board_fixture.h"
#include "ui/captions.h"
#include "ui/notice.h"
#include "ui/ui_controller.h"

namespace {

class LinkPlatform : public eng::NullPlatform {
 public:
  LinkPlatform() : NullPlatform(1080, 1920) {}
  bool OpenURL(const std::string& url) override {
    opened.push_back(url);
    return opens;
  }
  void SetClipboard(const std::string& text) override { clipboard = text; }
  bool opens = false;
  std::vector<std::string> opened;
  std::string clipboard;
};

class DesktopLinks : public BoardFixture {
 protected:
  void SetUp() override {
    platform = &links;
    Build();
    StartAndDeal();
  }
  std::string NoticeText() {
    eng::GameObject* t = eng::FindChild(engine->scene().Find(ui::kNoticeCanvas), "Notice/Text");
    auto* text = t ? t->GetComponent<eng::Text>() : nullptr;
    return text ? text->text : "";
  }
  LinkPlatform links;
};

TEST_F(DesktopLinks, WhatOpensSaysNothingAndWhatFailsShowsItsAddressOnTheClipboard) {
  struct Case {
    bool opens;
    bool review;  // "Rate this app", else "Contact developer"
    std::string opened, shown;
  };
  const Case cases[] = {
      {true, true, Define::ProjectURL, ""},
      {false, true, Define::ProjectURL, Define::ProjectURL},
      {true, false, "mailto:" + std::string(Define::SupportMail), ""},
      {false, false, "mailto:" + std::string(Define::SupportMail), Define::SupportMail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opened + (c.opens ? " opens" : " fails"));
    if (auto* n = engine->scene().Find(ui::kNoticeCanvas)) engine->scene().DestroyImmediate(n);
    links.opens = c.opens;
    links.opened.clear();
    links.clipboard.clear();
    if (c.review)
      menu->Review();
    else
      menu->Mail();
    Frames(1);
    ASSERT_EQ(links.opened.size(), 1u);
    EXPECT_EQ(links.opened[0].rfind(c.opened, 0), 0u) << links.opened[0];
    EXPECT_EQ(links.clipboard, c.shown);
    if (c.shown.empty()) {
      EXPECT_EQ(NoticeText(), "");
    } else {
      EXPECT_NE(NoticeText().find(c.shown), std::string::npos) << NoticeText();
      // On the screen, in its lower half, over the menu.
      eng::GameObject* n = eng::FindChild(engine->scene().Find(ui::kNoticeCanvas), "Notice");
      const eng::Rect r = n->GetComponent<eng::RectTransform>()->ScreenRect();
      EXPECT_GT(r.w, 500);
      EXPECT_GE(r.x, 0);
      EXPECT_LE(r.x + r.w, engine->screenWidth());
      EXPECT_GT(r.y, 0);
      EXPECT_LT(r.y + r.h, engine->screenHeight() / 2.0f) << "screen y grows upwards";
    }
  }
  // The notice goes by itself.
  Frames(static_cast<int>(Timing::kLinkNotice * 60) + 30);
  EXPECT_EQ(NoticeText(), "");
}

TEST_F(DesktopLinks, TheNoticeAndTheWifiRowSpeakTheMenusLanguage) {
  ASSERT_TRUE(menu->OnMemorySettingState);
  menu->OnMemorySettingState->Language = Define::Language::German;
  Frames(1);
  menu->Review();
  Frames(1);
  EXPECT_NE(NoticeText().find("Zwischenablage"), std::string::npos) << NoticeText();
  // A tap on the Wi-Fi-only row says what it does on a computer, in the same notice.
  eng::GameObject* row = nullptr;
  for (auto* go : engine->scene().objects())
    if (go->name == "OnlyWifiRow") row = go;
  ASSERT_TRUE(row);
  UIController::SetSceneDiv(Define::UIScene::Menu);
  for (auto& click : row->GetComponent<eng::Button>()->onClick) click();
  Frames(1);
  EXPECT_NE(NoticeText().find("WLAN"), std::string::npos) << NoticeText();
}

// The project's page the game opens is the one the metainfo gives.
TEST(DesktopLinksMetainfo, TheProjectPageIsTheMetainfosHomepage) {
  // The tree the test was built in: KELBRIN_SOURCE_DIR, or the nearest one above the binary.
  const std::string file = "dist/io.github.kelbrin.Pyramid.metainfo.xml";
  std::filesystem::path path;
  if (const char* source = std::getenv("KELBRIN_SOURCE_DIR"); source && *source)
    path = std::filesystem::path(source) / file;
  std::error_code ec;
  for (auto p = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
       path.empty() && !ec && p.has_relative_path(); p = p.parent_path())
    if (std::filesystem::exists(p / file)) path = p / file;
  if (path.empty()) GTEST_SKIP() << "no source tree found";
  std::ifstream f(path);
  ASSERT_TRUE(f) << path;
  std::stringstream ss;
  ss << f.rdbuf();
  EXPECT_NE(ss.str().find(std::string("<url type=\"homepage\">") + Define::ProjectURL + "</url>"),
            std::string::npos);
}

}  // namespace
