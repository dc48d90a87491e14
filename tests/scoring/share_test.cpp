// Sharing the result on a board scene: the picture in the external folder, the text on the clipboard,
// the failure paths that leave the result screen usable, and the Android share sheet through a bridge.
#include <filesystem>
#include <fstream>

#include "common/timing.h"
#include "engine/null_platform.h"
#include "services/android_util.h"
#include "support/board_fixture.h"

namespace {

// Writes a stand-in picture for each screenshot (numbered, so a replaced file shows) and keeps the clipboard.
class PicturePlatform : public eng::NullPlatform {
 public:
  PicturePlatform() : NullPlatform(1080, 1920) {}
  bool SavePNG(const std::string& path) override {
    // Whether the picture shows a share's notice.
    eng::Engine* e = eng::Engine::Current();
    noticeInPicture.push_back(e && eng::FindChild(e->scene().Find("ResultCanvas(Clone)"), "ShareNotice"));
    if (!writes) return false;
    std::ofstream(path) << "png" << ++saved;
    return true;
  }
  void SetClipboard(const std::string& text) override { clipboard = text; }
  std::string PicturesPath() override { return pictures; }
  std::string pictures;  // the player's pictures folder; none by default, as with a data folder given
  bool writes = true;
  int saved = 0;
  std::string clipboard;
  std::vector<bool> noticeInPicture;
};

// Answers like a device of API 30 with the given target SDK and records the calls that matter here.
class DeviceBridge : public AndroidBridge {
 public:
  std::string externalDir;
  std::vector<std::string> calls;
  AndroidRef Activity() override { return {1}; }
  void Release(AndroidRef) override {}
  int StaticIntField(const std::string&, const std::string&) override { return 30; }
  std::string CallStaticString(const std::string&, const std::string&) override { return "mounted"; }
  AndroidRef CallStaticObject(const std::string& cls, const std::string& method,
                              const AndroidArgs&) override {
    calls.push_back(cls + "." + method);
    return {2};
  }
  int IntField(AndroidRef, const std::string&) override { return 30; }
  AndroidRef CallObject(AndroidRef, const std::string& method, const AndroidArgs& args) override {
    if (method == "putExtra" && args.size() == 2)
      if (auto* s = std::get_if<std::string>(&args[1])) calls.push_back("text " + *s);
    return method == "getExternalFilesDir" ? AndroidRef{3} : AndroidRef{4};
  }
  int CallInt(AndroidRef, const std::string&, const AndroidArgs&) override { return 0; }
  std::string CallString(AndroidRef obj, const std::string& method, const AndroidArgs&) override {
    if (method == "getPackageName") return "com.kelbrin.pyramid";
    return obj.id == 3 ? externalDir : "";
  }
  void CallVoid(AndroidRef, const std::string& method, const AndroidArgs&) override {
    calls.push_back(method);
  }
  AndroidRef NewObject(const std::string&, const AndroidArgs&) override { return {5}; }
};

class ShareFixture : public BoardFixture {
 protected:
  void SetUp() override {
    platform = &device;
    Build();
    StartAndDeal();
    external = std::filesystem::path(dataDir_).parent_path() /
               (std::filesystem::path(dataDir_).filename().string() + "_x");
    AndroidUtil::SetDesktopFilesPath((external / "data").string());
    BoardRig::Of(*pm).Score = 1234;
    BoardRig::Of(*pm).MaxComboCount = 5;
    pm->Pyramids = 3;
    pm->End();
    RunUntil([&] { return UIController::GetSceneDiv() == Define::UIScene::Result; }, 4000);
    RunUntil([&] { return PyramidManager::MovingCount() == 0; });
  }
  void TearDown() override {
    AndroidUtil::SetBridge(nullptr);
    AndroidUtil::SetDesktopFilesPath("");
    BoardFixture::TearDown();
    std::filesystem::remove_all(external);
  }
  std::string Picture() { return (external / "external" / "kelbrinResult.png").string(); }
  std::string PictureBytes() {
    std::ifstream in(Picture());
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Presses Share and runs until the result screen takes input again; the seconds that took.
  double ShareAndWait() {
    const int before = Events("Share");
    Press("ShareButton");
    const double start = Now();
    RunUntil([&] { return Events("Share") > before; }, 50);
    RunUntil([&] { return UIController::GetSceneDiv() == Define::UIScene::Result; }, 1000);
    EXPECT_EQ(PyramidManager::MovingCount(), 0);
    return Now() - start;
  }
  int Events(const std::string& name) {
    return static_cast<int>(std::count(Analytics::Events().begin(), Analytics::Events().end(), name));
  }
  PicturePlatform device;
  std::filesystem::path external;
};

TEST(ShareText, FourLinesEndingWithTheTag) {
  EXPECT_EQ(PyramidManager::ShareText(1234, 5, 3), "Score:1234\nMaxCombo:5\nPyramids:3\n#kelbrin ");
  EXPECT_EQ(PyramidManager::ShareText(0, 0, 0), "Score:0\nMaxCombo:0\nPyramids:0\n#kelbrin ");
}

TEST_F(ShareFixture, DesktopWritesThePictureCopiesTheTextAndSaysWhere) {
  ShareAndWait();
  EXPECT_EQ(PictureBytes(), "png1");
  EXPECT_EQ(device.clipboard, "Score:1234\nMaxCombo:5\nPyramids:3\n#kelbrin ");
  auto* notice = eng::FindChild(engine->scene().Find("ResultCanvas(Clone)"), "ShareNotice/Text");
  ASSERT_NE(notice, nullptr);
  EXPECT_NE(notice->GetComponent<eng::Text>()->text.find(Picture()), std::string::npos);
  EXPECT_EQ(Events("Share"), 1);
  EXPECT_EQ(Events("ShareFailed"), 0);
  Frames(200);  // the notice goes by itself
  EXPECT_EQ(eng::FindChild(engine->scene().Find("ResultCanvas(Clone)"), "ShareNotice"), nullptr);

  // A second share replaces the picture and copies the same figures.
  device.clipboard.clear();
  ShareAndWait();
  EXPECT_EQ(PictureBytes(), "png2");
  EXPECT_EQ(device.clipboard, "Score:1234\nMaxCombo:5\nPyramids:3\n#kelbrin ");
}

TEST_F(ShareFixture, WithAPicturesFolderThePictureGoesThereAndTheNoticeSaysSo) {
  device.pictures = (external / "Pictures").string();
  std::filesystem::create_directories(device.pictures);
  ShareAndWait();
  const std::string there = device.pictures + "/kelbrinResult.png";
  std::ifstream in(there);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "png1");
  EXPECT_FALSE(std::filesystem::exists(Picture())) << "not in the game's own folder";
  auto* notice = eng::FindChild(engine->scene().Find("ResultCanvas(Clone)"), "ShareNotice/Text");
  ASSERT_NE(notice, nullptr);
  EXPECT_NE(notice->GetComponent<eng::Text>()->text.find(there), std::string::npos);
}

TEST_F(ShareFixture, ASecondSharesPictureIsTakenWithoutTheFirstSharesNotice) {
  ShareAndWait();
  ASSERT_TRUE(eng::FindChild(engine->scene().Find("ResultCanvas(Clone)"), "ShareNotice"));
  ShareAndWait();  // while the first notice would still show
  EXPECT_EQ(device.noticeInPicture, (std::vector<bool>{false, false}));
  EXPECT_EQ(PictureBytes(), "png2");
  EXPECT_TRUE(eng::FindChild(engine->scene().Find("ResultCanvas(Clone)"), "ShareNotice"))
      << "the second share says where its picture is";
}

TEST_F(ShareFixture, NoExternalFolderLeavesTheResultUsableAtOnce) {
  AndroidUtil::SetDesktopFilesPath("");  // the null platform has no storage
  const double took = ShareAndWait();
  EXPECT_LT(took, 0.1);
  EXPECT_EQ(Events("ShareFailed"), 1);
  EXPECT_EQ(device.saved, 0);
  EXPECT_TRUE(device.clipboard.empty());
}

TEST_F(ShareFixture, APictureNeverWrittenEndsTheWaitAsAFailedShare) {
  ShareAndWait();  // an old picture is on disk
  device.writes = false;
  device.clipboard.clear();
  const double took = ShareAndWait();
  EXPECT_NEAR(took, Timing::kShareFileWait, 0.3);
  EXPECT_EQ(Events("ShareFailed"), 1);
  EXPECT_TRUE(device.clipboard.empty()) << "the old picture is never shared";
}

TEST_F(ShareFixture, AndroidSendsTextLinkAndPictureToTheChooser) {
  DeviceBridge bridge;
  bridge.externalDir = (external / "sdcard").string();
  std::filesystem::create_directories(bridge.externalDir);
  AndroidUtil::SetBridge(&bridge);
  ShareAndWait();
  EXPECT_TRUE(std::filesystem::exists(bridge.externalDir + "/kelbrinResult.png"));
  const std::string text =
      std::string("text Score:1234\nMaxCombo:5\nPyramids:3\n#kelbrin \t") + Define::StoreURLAndroid;
  EXPECT_NE(std::find(bridge.calls.begin(), bridge.calls.end(), text), bridge.calls.end());
  EXPECT_NE(
      std::find(bridge.calls.begin(), bridge.calls.end(), "androidx.core.content.FileProvider.getUriForFile"),
      bridge.calls.end());
  EXPECT_EQ(bridge.calls.back(), "startActivity");
  EXPECT_TRUE(device.clipboard.empty());
}

}  // namespace
