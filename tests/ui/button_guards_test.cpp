// The board's buttons while an operation is in progress: each press shows its ripple and frees the lock,
// but nothing happens, the menu included; the menu hides the board's interface while it is open.
#include <gtest/gtest.h>

#include "engine/guard.h"
#include "support/board_fixture.h"
#include "ui/ripple.h"

namespace {

class ButtonGuardFixture : public BoardFixture {
 protected:
  void SetUp() override {
    Build();
    StartAndDeal();
    pm->DrawCard();  // something to undo
    Settle();
  }
  bool Rippled() {
    for (auto* go : engine->scene().objects())
      if (go->GetComponent<Ripple>() && !go->IsDestroyed()) return true;
    return false;
  }
  bool CanvasEnabled() { return engine->scene().Find("UICanvas")->GetComponent<eng::Canvas>()->enabled; }
};

TEST_F(ButtonGuardFixture, NoButtonActsWhileSomethingMoves) {
  // What each press would change on the board.
  struct Case {
    const char* button;
    std::function<long long()> state;
  } cases[] = {
      {"DrawButton",
       [&] { return static_cast<long long>(pm->Board().Historys.size()) * 100 + pm->Board().Draws; }},
      {"UndoButton", [&] { return static_cast<long long>(pm->Board().Historys.size()); }},
      {"AllUndoButton", [&] { return static_cast<long long>(pm->Board().Historys.size()); }},
      {"HintButton", [&] { return static_cast<long long>(pm->Board().HintCountDeal); }},
      {"NewGameButton", [&] { return static_cast<long long>(dialog.shown.size()); }},
      {"CoinButton", [&] { return static_cast<long long>(pm->Coin * 100 + dialog.shown.size()); }},
      {"MenuButton",
       [&] { return static_cast<long long>(UIController::GetSceneDiv()) * 10 + menu->IsMenuOpen(); }},
  };
  engine->scene().Find("CoinButton")->GetComponent<eng::Button>()->interactable = true;
  eng::CountGuard moving(PyramidManager::MovingCount());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    const long long before = c.state();
    Press(c.button);
    EXPECT_TRUE(Rippled()) << "the press is acknowledged";
    Frames(60);
    EXPECT_EQ(c.state(), before);
    EXPECT_EQ(UIController::ActionDiv(), Define::GUIAction::None) << "the lock is free again";
    EXPECT_EQ(UIController::GetSceneDiv(), Define::UIScene::Board);
    EXPECT_TRUE(CanvasEnabled());
  }
}

TEST_F(ButtonGuardFixture, TheMenuWaitsForADealAndHidesTheBoardWhileOpen) {
  pm->NewGameTrigger();
  Frames(60);  // past the dialog guard
  dialog.Answer(true);
  RunUntil([] { return PyramidManager::IsMoving(); });
  Press("MenuButton");
  EXPECT_TRUE(PyramidManager::IsMoving()) << "still dealing";
  Frames(5);
  EXPECT_FALSE(menu->IsMenuOpen());
  EXPECT_NE(UIController::GetSceneDiv(), Define::UIScene::Menu);
  Settle();

  Press("MenuButton");
  EXPECT_FALSE(CanvasEnabled()) << "the board's interface is hidden under the menu";
  RunUntil([&] { return menu->IsMenuOpen(); });
  EXPECT_FALSE(CanvasEnabled());
  Press("BackButton");
  EXPECT_TRUE(CanvasEnabled());
  RunUntil([] { return UIController::GetSceneDiv() == Define::UIScene::Board; });
  EXPECT_FALSE(menu->IsMenuOpen());
}

}  // namespace
