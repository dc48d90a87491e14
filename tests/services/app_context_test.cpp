#include "services/app_context.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/card.h"
#include "game/pyramid_manager.h"
#include "game/winnable_badge.h"
#include "motion/scene_manager.h"
#include "persistence/save_manager.h"
#include "services/ad_manager.h"
#include "services/analytics.h"
#include "services/android_util.h"
#include "services/dialog.h"
#include "services/social_wrap.h"
#include "ui/ui_controller.h"

namespace {

class NoDialog : public NativeDialog {
 public:
  void SetLabels(const std::string&, const std::string&, const std::string&) override {}
  void ShowDialog(const std::string&, std::function<void(bool)>) override {}
  bool IsOpen() const override { return false; }
};

// Leaves a mark in every part of the current context, through the classes' own names.
void Dirty(NativeDialog* dialog) {
  AdManager::IsInterstitialShowing() = true;
  AdManager::IsRewardVideoFinish() = true;
  AdManager::ShowLimit() = 1;
  AdManager::ReadReachability() = [] { return Reachability::CarrierData; };
  SocialWrap::IsAuthenticatSucces() = true;
  SocialWrap::Achievements().emplace()["kp.first_step"] = {true, true};
  AndroidUtil::SetDesktopFilesPath("/tmp/elsewhere");
  Analytics::LogEvent("Dirty");
  NativeDialog::SetInstance(dialog);
  UIController::SetSceneDiv(Define::UIScene::Result);
  UIController::ActionDiv() = Define::GUIAction::Menu;
  UIController::KeyOverlayOpen() = true;
  Card::IsCommonDragging() = true;
  ++PyramidManager::MovingCount();
  MySceneManager::StartObjectMove();
  PyramidManager::fontSizeBackups()[eng::ObjectRef{}] = 40;
  WinnableBadge::wakeFrameLoop() = [] {};
  SaveManager::SetFilePath("/tmp/elsewhere");
  SaveManager::SetFileWriter([](const std::string&, std::span<const uint8_t>) { return false; });
  AppContext::Current().extras.winnableNotice = true;
}

// Every mark Dirty leaves is absent: the state of a first start.
void ExpectFresh() {
  EXPECT_FALSE(AdManager::IsInterstitialShowing());
  EXPECT_FALSE(AdManager::IsRewardVideoFinish());
  EXPECT_EQ(AdManager::ShowLimit(), Timing::kAdShowLimit);
  EXPECT_FALSE(AdManager::ReadReachability());
  EXPECT_FALSE(SocialWrap::IsAuthenticatSucces());
  EXPECT_FALSE(SocialWrap::Achievements().has_value());
  EXPECT_TRUE(AppContext::Current().android.desktopFilesPath.empty());
  EXPECT_TRUE(Analytics::Events().empty());
  EXPECT_EQ(NativeDialog::Instance(), nullptr);
  EXPECT_EQ(UIController::GetSceneDiv(), Define::UIScene::None);
  EXPECT_EQ(UIController::ActionDiv(), Define::GUIAction::None);
  EXPECT_FALSE(UIController::KeyOverlayOpen());
  EXPECT_FALSE(Card::IsCommonDragging());
  EXPECT_EQ(PyramidManager::MovingCount(), 0);
  EXPECT_EQ(MySceneManager::ObjectMovingCount(), 0);
  EXPECT_TRUE(PyramidManager::fontSizeBackups().empty());
  EXPECT_FALSE(WinnableBadge::wakeFrameLoop());
  EXPECT_EQ(SaveManager::FilePath(), ".");
  EXPECT_FALSE(AppContext::Current().saves.fileWriter);
  EXPECT_FALSE(AppContext::Current().extras.winnableNotice);
}

TEST(AppContext, AFreshContextStartsCleanWhateverTheOneBeforeItLeft) {
  NoDialog dialog;
  {
    AppContext first;
    ExpectFresh();
    Dirty(&dialog);
    EXPECT_TRUE(AdManager::IsInterstitialShowing());
    EXPECT_EQ(&AppContext::Current(), &first);
  }
  AppContext second;
  ExpectFresh();
}

TEST(AppContext, OneMadeWhileAnotherLivesHidesItAndGivesItBackUntouched) {
  NoDialog dialog;
  AppContext outer;
  AdManager::IsInterstitialShowing() = true;
  UIController::SetSceneDiv(Define::UIScene::Board);
  Analytics::LogEvent("Outer");
  {
    AppContext inner;
    ExpectFresh();
    Dirty(&dialog);
  }
  EXPECT_EQ(&AppContext::Current(), &outer);
  EXPECT_TRUE(AdManager::IsInterstitialShowing());
  EXPECT_FALSE(AdManager::IsRewardVideoFinish());
  EXPECT_EQ(UIController::GetSceneDiv(), Define::UIScene::Board);
  EXPECT_EQ(Analytics::Events(), std::vector<std::string>{"Outer"});
  EXPECT_EQ(PyramidManager::MovingCount(), 0);
  EXPECT_EQ(NativeDialog::Instance(), nullptr);
}

TEST(AppContext, ContextsMayGoInAnyOrder) {
  auto a = std::make_unique<AppContext>();
  auto b = std::make_unique<AppContext>();
  auto c = std::make_unique<AppContext>();
  AppContext* pa = a.get();
  b->ads.IsInterstitialShowing = true;
  // The one in the middle goes first: the top stays current, and the one below it is found again later.
  b.reset();
  EXPECT_EQ(&AppContext::Current(), c.get());
  c.reset();
  EXPECT_EQ(&AppContext::Current(), pa);
  EXPECT_FALSE(AdManager::IsInterstitialShowing());
  a->ads.IsRewardVideoFinish = true;
  a.reset();
  // None of the test's left: the process's own, which none of them wrote.
  EXPECT_FALSE(AdManager::IsRewardVideoFinish());
  EXPECT_EQ(&AppContext::Current(), &AppContext::Current());
}

}  // namespace
