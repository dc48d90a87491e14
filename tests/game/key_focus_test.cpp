// Keyboard play on a hand-laid board: where the focus can go, Enter as a tap, Tab over the buttons, the
// keys list, and keys that arrive while the board is busy or covered.
#include "game/key_focus.h"

#include <cmath>
#include <functional>
#include <set>

#include "common/timing.h"
#include "engine/input.h"
#include "support/board_fixture.h"
#include "ui/dialog_view.h"

namespace {

class KeyFixture : public PlayFixture {
 protected:
  KeyFocus* Keys() { return engine->scene().Find("KeyFocus")->GetComponent<KeyFocus>(); }
  void Key(int k) {
    engine->InjectKey(k);
    Frames(1);
  }
  std::string Focus() { return Keys()->FocusName(); }
  static eng::Vec2 Centre(const eng::Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
  std::set<std::string> TargetNames(bool buttons) {
    std::set<std::string> out;
    for (const auto& t : Keys()->Targets())
      if (t.button == buttons) out.insert(t.go->name);
    return out;
  }
  // Walks the focus to `name` with the arrow keys, the way a player would steer towards it.
  void SteerTo(const std::string& name) {
    if (Focus().empty()) Key(eng::kKeyRight);  // shows the ring
    for (int i = 0; i < 30 && Focus() != name; ++i) {
      eng::Vec2 from{}, to{};
      for (const auto& t : Keys()->Targets()) {
        if (t.go->name == Focus()) from = Centre(t.rect);
        if (t.go->name == name) to = Centre(t.rect);
      }
      eng::Vec2 d = to - from;
      if (std::fabs(d.x) >= std::fabs(d.y))
        Key(d.x > 0 ? eng::kKeyRight : eng::kKeyLeft);
      else
        Key(d.y > 0 ? eng::kKeyUp : eng::kKeyDown);
    }
    ASSERT_EQ(Focus(), name);
  }
  // Every target that some sequence of arrow keys reaches from `start`.
  std::set<std::string> Reachable(const std::string& start) {
    auto targets = Keys()->Targets();
    std::set<std::string> seen{start};
    std::vector<std::string> todo{start};
    while (!todo.empty()) {
      std::string at = todo.back();
      todo.pop_back();
      eng::Vec2 from{};
      for (const auto& t : targets)
        if (t.go->name == at) from = Centre(t.rect);
      for (eng::Vec2 dir : {eng::Vec2{1, 0}, eng::Vec2{-1, 0}, eng::Vec2{0, 1}, eng::Vec2{0, -1}}) {
        int i = KeyFocus::Nearest(targets, from, dir);
        if (i >= 0 && seen.insert(targets[static_cast<size_t>(i)].go->name).second)
          todo.push_back(targets[static_cast<size_t>(i)].go->name);
      }
    }
    return seen;
  }
};

TEST_F(KeyFixture, FocusReachesEveryPlayableCardAndButtonAndSkipsCoveredCards) {
  Arrange({"d_2", "s_3"});
  pm->DrawCard();  // d_2 on the waste, s_3 the stock's open card
  Settle();
  EXPECT_EQ(Focus(), "");  // hidden until the first key
  Key(eng::kKeyLeft);
  EXPECT_NE(Focus(), "");
  const std::set<std::string> cards{"h_13", "s_12", "h_1", "c_11", "d_12", "h_5", "c_5", "d_2", "s_3"};
  EXPECT_EQ(TargetNames(false), cards);
  // The coin button is not usable here (no video, no bonus), so it is not a target.
  const std::set<std::string> buttons{"MenuButton",    "DrawButton", "UndoButton",
                                      "AllUndoButton", "HintButton", "NewGameButton"};
  EXPECT_EQ(TargetNames(true), buttons);
  std::set<std::string> all = cards;
  all.insert(buttons.begin(), buttons.end());
  for (const std::string& start : {std::string("h_13"), std::string("MenuButton"), std::string("s_3")})
    EXPECT_EQ(Reachable(start), all) << "from " << start;
  // Along the bottom row the arrows go card by card.
  SteerTo("h_13");
  std::vector<std::string> row;
  for (int i = 0; i < 6; ++i) {
    Key(eng::kKeyRight);
    row.push_back(Focus());
  }
  EXPECT_EQ(row, (std::vector<std::string>{"s_12", "h_1", "c_11", "d_12", "h_5", "c_5"}));
  // A card freed by a removal becomes a target; the played ones stop being.
  pm->SelectCard(C("s_12"));
  pm->SelectCard(C("h_1"));
  Settle();
  auto now = TargetNames(false);
  EXPECT_TRUE(now.count("s_6"));
  EXPECT_FALSE(now.count("s_12") || now.count("h_1"));
  EXPECT_FALSE(now.count("d_7") || now.count("h_6"));  // still half covered
}

TEST_F(KeyFixture, EnterAndSpaceTapTheFocusedCardWithTheTapsRules) {
  Arrange();
  SteerTo("s_12");
  Key(eng::kKeyEnter);
  EXPECT_EQ(Selected(), "s_12");
  SteerTo("c_11");  // Queen then Jack: the selection moves, as with taps
  Key(eng::kKeySpace);
  EXPECT_EQ(Selected(), "c_11");
  SteerTo("s_12");
  Key(eng::kKeySpace);
  SteerTo("h_1");
  Key(eng::kKeyEnter);  // Queen and Ace make 13
  EXPECT_TRUE(Removed("s_12"));
  EXPECT_TRUE(Removed("h_1"));
  ASSERT_EQ(pm->Board().Historys.size(), 1u);
  EXPECT_EQ(*pm->Board().Historys[0].BackupID1, "h_1");
  // The ring passes to something still playable.
  EXPECT_NE(Focus(), "");
  EXPECT_NE(Focus(), "h_1");
  // A King goes alone.
  SteerTo("h_13");
  Key(eng::kKeyEnter);
  EXPECT_TRUE(Removed("h_13"));
  EXPECT_EQ(pm->Board().Score, 10);
  Wait(Timing::kSaveDebounce + 0.1);
  auto disk = OnDisk();
  ASSERT_TRUE(disk);
  for (const char* id : {"s_12", "h_1", "h_13"}) EXPECT_TRUE(disk->LayoutCards.at(id).IsRemoved) << id;
  EXPECT_EQ(disk->Historys.size(), 2u);
  EXPECT_EQ(disk->Score, 10);
}

TEST_F(KeyFixture, EnterPressesTheFocusedButtonAndTabCyclesTheButtonsOnly) {
  Arrange();
  std::vector<std::string> forward, backward;
  for (int i = 0; i < 6; ++i) {
    Key(eng::kKeyTab);
    forward.push_back(Focus());
  }
  // Reading order, then round again; no card on the way.
  EXPECT_EQ(forward, (std::vector<std::string>{"MenuButton", "DrawButton", "HintButton", "NewGameButton",
                                               "MenuButton", "DrawButton"}));
  for (int i = 0; i < 5; ++i) {
    Key(eng::kKeyBackTab);
    backward.push_back(Focus());
  }
  EXPECT_EQ(backward, (std::vector<std::string>{"MenuButton", "NewGameButton", "HintButton", "DrawButton",
                                                "MenuButton"}));
  // Undo has nothing to take back yet: not a target.
  EXPECT_FALSE(TargetNames(true).count("UndoButton"));
  SteerTo("DrawButton");
  Key(eng::kKeyEnter);
  EXPECT_EQ(pm->Board().DrawCountDeal, 1);
  Settle();
  // Undo is usable now, and pressing it takes the draw back.
  EXPECT_TRUE(TargetNames(true).count("UndoButton"));
  SteerTo("UndoButton");
  Key(eng::kKeyEnter);
  Settle();
  EXPECT_EQ(pm->Board().AltDeckOpenCardID, "");
  EXPECT_EQ(pm->Board().UndoCountDeal, 1);
}

TEST_F(KeyFixture, KeysDoNothingWhileSomethingCoversOrHoldsTheBoard) {
  Arrange();
  SteerTo("h_13");
  struct Case {
    const char* what;
    std::function<void()> cover, uncover;
  };
  std::vector<Case> cases{
      {"dialog", [&] { dialog.ShowDialog("Q", [](bool) {}); }, [&] { dialog.answer = nullptr; }},
      {"menu", [] { UIController::SetSceneDiv(Define::UIScene::Menu); },
       [] { UIController::SetSceneDiv(Define::UIScene::Board); }},
      {"result", [] { UIController::SetSceneDiv(Define::UIScene::Result); },
       [] { UIController::SetSceneDiv(Define::UIScene::Board); }},
      {"moving", [] { PyramidManager::MovingCount() += 1; }, [] { PyramidManager::MovingCount() -= 1; }},
  };
  for (auto& c : cases) {
    c.cover();
    for (int k : {eng::kKeyEnter, eng::kKeySpace, eng::kKeyEnter}) Key(k);
    c.uncover();
    Frames(1);
    EXPECT_FALSE(Removed("h_13")) << c.what;
    EXPECT_EQ(pm->Board().DrawCountDeal, 0) << c.what;
    EXPECT_TRUE(pm->Board().Historys.empty()) << c.what;
  }
  // Covered by a dialog or another screen, the ring is hidden; it comes back where it was.
  UIController::SetSceneDiv(Define::UIScene::Menu);
  Frames(1);
  EXPECT_FALSE(engine->scene().Find("FocusRing"));
  UIController::SetSceneDiv(Define::UIScene::Board);
  Frames(1);
  EXPECT_TRUE(engine->scene().Find("FocusRing"));
  // A tap hides it.
  TapCard("c_5");
  EXPECT_EQ(Focus(), "");
  EXPECT_FALSE(engine->scene().Find("FocusRing"));
}

TEST_F(KeyFixture, SpammedKeysDuringADealAndItsAnimationsLeaveABoardThatPlays) {
  Arrange();
  pm->DrawCard();
  Settle();
  // A new game: the whole deal flies in while every key is pressed every frame.
  Press("NewGameButton");
  dialog.Answer(true);
  const int spam[] = {
      eng::kKeyLeft,  eng::kKeyEnter, eng::kKeyUp,      eng::kKeySpace, eng::kKeyTab,  eng::kKeyEnter, '?',
      eng::kKeyRight, eng::kKeyEnter, eng::kKeyBackTab, eng::kKeyF1,    eng::kKeyDown, eng::kKeySpace, 'd',
      eng::kKeyEnter};
  int frames = 0;
  for (; frames < 600 && (frames < 20 || PyramidManager::MovingCount() > 0); ++frames) {
    for (int k : spam) engine->InjectKey(k);
    Frames(1);
  }
  EXPECT_LT(frames, 600);
  // The keys may have opened the menu and played its rows, as taps would have: the back key closes it
  // (and a slide on its way ends first).
  for (int i = 0; i < 8 && UIController::GetSceneDiv() != Define::UIScene::Board; ++i) {
    if (UIController::GetSceneDiv() == Define::UIScene::Menu) engine->InjectBackKey();
    Wait(1);
  }
  EXPECT_EQ(UIController::GetSceneDiv(), Define::UIScene::Board);
  Settle();
  Frames(2);  // a last key closes the list if one opened
  if (Keys()->IsHelpOpen()) Key('x');
  EXPECT_FALSE(Keys()->IsHelpOpen());
  Frames(1);  // the frame that closed the list still keeps its keys
  EXPECT_FALSE(UIController::KeysTaken());
  EXPECT_EQ(PyramidManager::MovingCount(), 0);
  EXPECT_EQ(UIController::ActionDiv(), Define::GUIAction::None);
  EXPECT_EQ(pm->Board().DeckCards.size(), 24u);
  EXPECT_EQ(pm->Board().LayoutCards.size(), 28u);
  // Whatever the keys played went through the rules: every pyramid card still in play rests in its
  // place, and the record on disk is one the game reads back.
  for (const auto& [id, l] : pm->Board().LayoutCards) {
    if (l.IsRemoved) continue;
    eng::Vec3 p = C(id)->gameObject->transform.position(),
              home = pm->Location(LayoutKey(l.YIndex, l.XIndex), p.z);
    EXPECT_NEAR(p.x, home.x, 1e-3f) << id;
    EXPECT_NEAR(p.y, home.y, 1e-3f) << id;
  }
  Wait(Timing::kSaveDebounce + 0.1);
  auto disk = OnDisk();
  ASSERT_TRUE(disk);
  EXPECT_EQ(disk->Score, pm->Board().Score);
  EXPECT_EQ(disk->Historys.size(), pm->Board().Historys.size());
  // The board still plays by keys.
  Key(eng::kKeyTab);
  EXPECT_NE(Focus(), "");
}

TEST_F(KeyFixture, TheKeysListOpensAndAnyKeyTapOrBackClosesItAndDoesNothingElse) {
  Arrange();
  struct Case {
    const char* what;
    std::function<void()> close;
  };
  std::vector<Case> cases{
      {"key d", [&] { Key('d'); }},
      {"enter", [&] { Key(eng::kKeyEnter); }},
      {"arrow", [&] { Key(eng::kKeyLeft); }},
      {"back",
       [&] {
         engine->InjectBackKey();
         Frames(1);
       }},
      {"tap", [&] { TapCard("h_13"); }},
  };
  for (int opener : {static_cast<int>('?'), eng::kKeyF1})
    for (auto& c : cases) {
      Key(opener);
      ASSERT_TRUE(Keys()->IsHelpOpen()) << c.what;
      EXPECT_TRUE(engine->scene().Find("KeyHelpCanvas")) << c.what;
      c.close();
      EXPECT_FALSE(Keys()->IsHelpOpen()) << c.what;
      Frames(1);
      EXPECT_FALSE(UIController::KeysTaken()) << c.what;
      EXPECT_EQ(pm->Board().DrawCountDeal, 0) << c.what;
      EXPECT_FALSE(Removed("h_13")) << c.what;
      EXPECT_EQ(Selected(), "") << c.what;
      EXPECT_TRUE(dialog.shown.empty()) << c.what;  // the back key asked nothing
    }
  // Closed, the keys work again.
  Key('d');
  EXPECT_EQ(pm->Board().DrawCountDeal, 1);
}

TEST_F(KeyFixture, AReDealByKeysLeavesTheRingWhereTheDealButtonWas) {
  Arrange();
  BoardRig::Of(*pm).Draws = 0;
  for (int i = 0; i < 24; ++i) {
    pm->DrawCard();
    Settle();
  }
  SteerTo("DealButton");
  Key(eng::kKeyEnter);
  std::set<std::string> seen;
  for (int i = 0; i < 400 && (PyramidManager::IsMoving() || i < 10); ++i) {
    Frames(1);
    if (!Focus().empty()) seen.insert(Focus());
  }
  Settle();
  Frames(2);
  ASSERT_EQ(pm->Board().DeelRefresh, Define::MaxDeelRefresh - 1) << "the re-deal was made";
  EXPECT_EQ(Focus(), "DrawButton");
  seen.erase("DealButton");
  seen.erase("DrawButton");
  EXPECT_TRUE(seen.empty()) << "the ring passed over " << *seen.begin();
}

TEST_F(KeyFixture, TheDialogAndTheResultScreenArePlayedByKeysToo) {
  Arrange();
  // The in-game dialog, as the game shows it: its two buttons are the only targets while it is open.
  ui::DialogView* view = nullptr;
  for (auto* go : engine->scene().objects())  // hidden: not found by name
    if (go->name == "DialogCanvas") view = go->GetComponent<ui::DialogView>();
  ASSERT_NE(view, nullptr);
  NativeDialog::SetInstance(view);
  const std::string firstGame = pm->ScoreGUID;
  struct Case {
    const char* button;
    bool newGame;
  };
  for (Case c : {Case{"DialogCancelButton", false}, Case{"DialogOKButton", true}}) {
    Key('n');
    ASSERT_TRUE(NativeDialog::Instance()->IsOpen()) << c.button;
    Key(eng::kKeyTab);
    EXPECT_EQ(TargetNames(true), (std::set<std::string>{"DialogCancelButton", "DialogOKButton"}));
    EXPECT_TRUE(TargetNames(false).empty());
    SteerTo(c.button);
    Key('?');  // no keys list over a dialog
    EXPECT_FALSE(Keys()->IsHelpOpen());
    Key(eng::kKeyEnter);
    EXPECT_FALSE(NativeDialog::Instance()->IsOpen()) << c.button;
    Settle();
    EXPECT_EQ(pm->ScoreGUID != firstGame, c.newGame) << c.button;
    Wait(1.1);  // the dialog's back-key guard
  }
  // The result screen: the ring starts on Continue or New Game wherever it was on the board (the Draw
  // button is nearest Share), its buttons, and Enter on New Game starts one.
  SteerTo("DrawButton");
  pm->End();
  RunUntil([&] { return UIController::GetSceneDiv() == Define::UIScene::Result; });
  Settle();
  Key(eng::kKeyRight);
  auto names = TargetNames(true);
  EXPECT_EQ(Focus(), names.count("ContinueButton") ? "ContinueButton" : "ResultNewGameButton");
  Key(eng::kKeyTab);
  names = TargetNames(true);
  EXPECT_TRUE(names.count("ResultNewGameButton"));
  EXPECT_FALSE(names.count("DrawButton"));
  const std::string ended = pm->ScoreGUID;
  SteerTo("ResultNewGameButton");
  Key(eng::kKeySpace);
  RunUntil([&] { return UIController::GetSceneDiv() == Define::UIScene::Board && pm->IsCanStart; }, 4000);
  Settle();
  EXPECT_NE(pm->ScoreGUID, ended);
  EXPECT_EQ(engine->scene().Find("ResultCanvas(Clone)"), nullptr);
}

}  // namespace
