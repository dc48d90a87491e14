// Sharing the result: a picture of the screen in the external files folder, the game's figures and the
// store link, handed to the share sheet. The desktop has no share sheet: the picture goes to the
// player's pictures folder (the data folder when one was given), the text to the clipboard, and a short
// notice says where the picture is. A browser takes both through the platform's Share.
#include <filesystem>
#include <system_error>

#include "common/timing.h"
#include "game/pyramid_manager.h"
#include "scoring/result_flow.h"
#include "services/analytics.h"
#include "services/android_util.h"
#include "ui/captions.h"
#include "ui/ui_builder.h"
#include "ui/ui_controller.h"

namespace {

constexpr const char* kPictureName = "kelbrinResult.png";
constexpr const char* kNoticeName = "ShareNotice";

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// The last share's notice, gone at once (the picture of the next share is taken without it).
void HideNotice() {
  eng::Scene& s = eng::CurrentScene();
  eng::GameObject* canvas = s.Find("ResultCanvas(Clone)");
  if (auto* old = eng::FindChild(canvas, kNoticeName)) s.DestroyImmediate(old);
}

// The notice of caption `key`, its "{}" filled with `arg`.
void ShowNotice(const char* key, const std::string& arg) {
  eng::Scene& s = eng::CurrentScene();
  eng::GameObject* canvas = s.Find("ResultCanvas(Clone)");
  if (!canvas) return;
  HideNotice();
  auto* notice = ui::ImageElement(s, canvas, kNoticeName, "", {0, -700}, {980, 120});
  if (auto* img = notice->GetComponent<eng::Image>()) img->color = eng::Color{0.15f, 0.2f, 0.22f, 0.85f};
  ui::Localize(ui::TextElement(s, notice, "Text", "", {0, 0}, {940, 110}, 32, eng::Color{1, 1, 1, 1}), key,
               false, {arg});
  s.Destroy(notice, Timing::kShareNotice);
}

}  // namespace

void ResultFlow::ShareTrigger() {
  if (PyramidManager::IsMoving()) return;
  pm_.StartSequence(Share());
}

eng::Sequence ResultFlow::Share() {
  eng::CountGuard moving(PyramidManager::MovingCount());
  UIController::SetSceneDiv(Define::UIScene::None);
  Analytics::LogEvent("Share");
  auto failed = [] {
    Analytics::LogEvent("ShareFailed");
    UIController::SetSceneDiv(Define::UIScene::Result);
  };
  std::optional<std::string> folder;
  if (!AndroidUtil::Bridge())
    if (auto* e = eng::Engine::Current())
      if (std::string pictures = e->platform()->PicturesPath(); !pictures.empty()) folder = pictures;
  if (!folder) folder = AndroidUtil::externalFilesPath();
  if (!folder) {
    failed();
    co_return;
  }
  const std::string path = *folder + "/" + kPictureName;
  // The last share's picture goes first, so only this share's picture is ever found below.
  std::error_code ec;
  std::filesystem::remove(path, ec);
  HideNotice();
  co_await eng::EndOfFrame();  // the result screen is fully drawn
  if (auto* e = eng::Engine::Current()) e->SaveScreenshot(path);
  co_await eng::EndOfFrame();
  const double waitStart = eng::Time::time();
  do {
    co_await eng::Seconds(Timing::kSharePoll);
  } while (!FileExists(path) && eng::Time::time() - waitStart < Timing::kShareFileWait);
  if (!FileExists(path)) {
    failed();
    co_return;
  }

  const std::string text =
      PyramidManager::ShareText(pm_.Board().Score, pm_.Board().MaxComboCount, pm_.Pyramids);
  const bool android = AndroidUtil::Bridge() != nullptr;
  const std::string link = android ? Define::StoreURLAndroid : "";
  bool shared = false;
  try {
    shared = ShareHelper::Share(text, link, path);
  } catch (const AndroidError&) {
    failed();
    co_return;
  }
  if (!shared)
    if (auto* e = eng::Engine::Current()) shared = e->platform()->Share(text, path);
  if (!shared) {
    if (auto* e = eng::Engine::Current())
      e->platform()->SetClipboard(link.empty() ? text : text + "\t" + link);
    ShowNotice("C_SHARE_SAVED", path);
  }
  UIController::SetSceneDiv(Define::UIScene::Result);
}
