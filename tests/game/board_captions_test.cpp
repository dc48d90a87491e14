// What the board tells the player beside its controls: the stock's count, and the captions of the
// counters and of the Undo a combo locks (mouse rest, long press, tap).
#include <string>
#include <vector>

#include "common/timing.h"
#include "support/board_fixture.h"
#include "ui/board_tips.h"
#include "ui/messages.h"

namespace {

class CaptionFixture : public PlayFixture {
 protected:
  std::string Shown() { return Tips()->ShownKey(); }
  BoardTips* Tips() { return engine->scene().Find("BoardTips")->GetComponent<BoardTips>(); }
  eng::Rect RectOf(const char* name) {
    eng::GameObject* go = nullptr;
    for (auto* o : engine->scene().objects())
      if (o->name == name && o->activeInHierarchy()) go = o;
    EXPECT_NE(go, nullptr) << name;
    if (!go) return {};
    if (auto* waku = go->transform.Find("ButtonWaku")) go = waku->gameObject();
    return go->GetComponent<eng::RectTransform>()->ScreenRect();
  }
  eng::Vec2 Centre(const char* name) {
    eng::Rect r = RectOf(name);
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  std::string CountText() { return pm->stockCountText->text; }
  void SettleAll() {
    Settle();
    RunUntil([&] { return pm->Board().ComboCount == 0 && pm->SaveQue == 0; }, 4000);
  }
};

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST_F(CaptionFixture, TheStockCountFollowsDrawsReDecksUndoRemovalsRestoreAndDeals) {
  Arrange({"c_2", "s_11", "d_2", "d_3"});
  EXPECT_EQ(CountText(), "24");
  struct Step {
    const char* what;
    std::function<void()> act;
    int count;
  };
  std::vector<Step> steps = {
      {"draw", [&] { pm->DrawCard(); }, 23},
      {"draw again", [&] { pm->DrawCard(); }, 22},
      {"the open stock card paired away", [&] { pm->SelectCard(C("d_2")), pm->SelectCard(C("c_11")); }, 21},
      {"undo of the pair", [&] { pm->Undo(false); }, 22},
      {"undo of a draw", [&] { pm->Undo(false); }, 23},
      {"every card drawn",
       [&] {
         while (pm->Board().StockCount() > 0) {
           pm->DrawCard();
           SettleAll();
         }
       },
       0},
      {"re-deck", [&] { pm->DrawCard(); }, 24},
      {"undo of the re-deck", [&] { pm->Undo(false); }, 0},
  };
  for (auto& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    Frames(1);
    EXPECT_EQ(CountText(), std::to_string(s.count));  // shown with the move, before the cards land
    SettleAll();
    EXPECT_EQ(CountText(), std::to_string(s.count));
  }
  // The next start shows the count of the restored stock; a re-deal fills it again.
  pm->Undo(false);
  SettleAll();
  ASSERT_EQ(CountText(), "1");
  Wait(0.6);
  Restart(OnDisk());
  Frames(1);
  EXPECT_EQ(CountText(), "1");
  pm->DealCard();
  RunUntil([&] {
    return pm->Board().DeelRefresh == 1 && pm->Board().DeckCards.size() == 24 &&
           pm->Board().StockCount() == 24;
  });
  Settle();
  EXPECT_EQ(CountText(), "24");
}

TEST_F(CaptionFixture, TheStockCountSitsBesideTheStockClearOfTheOtherControlsInEveryLayout) {
  struct Case {
    int w, h;
    Define::LayoutType layout;
    bool mirrored;
  };
  for (const Case& c :
       {Case{1080, 1920, Define::LayoutType::Normal, false},
        Case{1080, 1920, Define::LayoutType::Bottom, false},
        Case{1080, 1920, Define::LayoutType::Normal, true},
        Case{1080, 1920, Define::LayoutType::Bottom, true}, Case{720, 1600, Define::LayoutType::Normal, true},
        Case{1440, 1920, Define::LayoutType::Bottom, false},
        Case{1920, 1080, Define::LayoutType::Normal, true},
        Case{480, 800, Define::LayoutType::Normal, false}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.mirrored ? " mirrored" : "") +
                 (c.layout == Define::LayoutType::Bottom ? " low" : ""));
    engine->SetScreenSize(c.w, c.h);
    menu->OnMemorySettingState->LayoutType = c.layout;
    menu->OnMemorySettingState->RightLeftLayoutType = c.mirrored ? 1 : 0;
    Frames(1);
    pm->Relayout();
    Frames(1);
    eng::Rect count = RectOf("StockCounter");
    EXPECT_GE(count.x, 0);
    EXPECT_GE(count.y, 0);
    EXPECT_LE(count.x + count.w, static_cast<float>(c.w));
    for (const char* other : {"DrawsCounter", "DeelRefreshCounter", "DrawButton"})
      EXPECT_FALSE(Overlap(count, RectOf(other))) << other;
    // Beside the stock card: at its height, on the side away from the waste, not over it.
    eng::Vec2 deck = pm->CardLocationInfo.at("DECK"), alt = pm->CardLocationInfo.at("ALTDECK");
    eng::Camera* cam = engine->mainCamera;
    eng::Vec2 lo =
        cam->WorldToScreenPoint({deck.x - pm->CardSize.x / 2, deck.y - pm->CardSize.y / 2, 0}).xy();
    eng::Vec2 hi =
        cam->WorldToScreenPoint({deck.x + pm->CardSize.x / 2, deck.y + pm->CardSize.y / 2, 0}).xy();
    EXPECT_FALSE(Overlap(count, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}));
    EXPECT_TRUE(count.y >= lo.y && count.y + count.h <= hi.y);
    EXPECT_EQ(count.x + count.w / 2 > lo.x, alt.x < deck.x);
  }
}

TEST_F(CaptionFixture, TheLockedUndoHasACaptionOnlyWhileACombo) {
  Arrange({"c_2"});
  pm->DrawCard();
  SettleAll();
  ASSERT_FALSE(pm->IsUndoLockedByCombo());
  // Unlocked: resting on Undo shows nothing.
  engine->InjectHover(true, Centre("UndoButton"));
  Wait(1.0);
  EXPECT_EQ(Shown(), "");
  // A combo running: after the mouse rests a moment, not at once.
  BoardRig::Of(*pm).ComboCount = 2;
  engine->InjectHover(false);
  Frames(1);
  engine->InjectHover(true, Centre("UndoButton"));
  Wait(0.45);
  EXPECT_EQ(Shown(), "");
  Wait(0.25);
  EXPECT_EQ(Shown(), "B_UNDO_LOCKED");
  eng::GameObject* plate = engine->scene().Find("BoardTip");
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(plate->transform.Find("BoardTipText")->gameObject()->GetComponent<eng::Text>()->text,
            "Undo is locked during a combo");
  eng::Rect tip = RectOf("BoardTip"), undo = RectOf("UndoButton");
  EXPECT_GE(tip.y, undo.y + undo.h);  // above the bar, where a finger does not cover it
  EXPECT_GE(tip.x, 0);
  // The combo ends: the caption goes with the lock.
  BoardRig::Of(*pm).ComboCount = 0;
  Frames(1);
  EXPECT_EQ(Shown(), "");
  EXPECT_FALSE(plate->activeSelf());
  // A tap on the locked Undo shows it for a moment in the player's language, and undoes nothing.
  engine->InjectHover(false);
  menu->OnMemorySettingState->Language = Define::Language::Japanese;
  BoardRig::Of(*pm).ComboCount = 2;
  Frames(1);  // the buttons take the lock in the frame after the chain grows
  size_t moves = pm->Board().Historys.size();
  Tap(Centre("UndoButton"));
  EXPECT_EQ(Shown(), "B_UNDO_LOCKED");
  auto* text = plate->transform.Find("BoardTipText")->gameObject()->GetComponent<eng::Text>();
  EXPECT_EQ(text->text, Messages::GetLoacalizeMessage(Define::Language::Japanese, "B_UNDO_LOCKED"));
  EXPECT_EQ(text->face, Messages::GetLoacalizeFont(Define::Language::Japanese));
  EXPECT_EQ(pm->Board().Historys.size(), moves);
  Wait(Timing::kTipTap + 0.1);
  EXPECT_EQ(Shown(), "");
  BoardRig::Of(*pm).ComboCount = 0;
}

TEST_F(CaptionFixture, CountersShowTheirCaptionsOnALongPressOrAMouseRestButNotOnATapOrUnderTheMenu) {
  Arrange();
  Tap(Centre("DrawsCounter"));
  Wait(1.0);
  EXPECT_EQ(Shown(), "");
  // Held: shown after a moment, and a little while after the finger lifts.
  engine->InjectTouch(1, eng::TouchPhase::Began, Centre("DrawsCounter"));
  Wait(Timing::kTipPress + 0.1);
  EXPECT_EQ(Shown(), "B_REDECKS");
  engine->InjectTouch(1, eng::TouchPhase::Ended, Centre("DrawsCounter"));
  Frames(2);
  EXPECT_EQ(Shown(), "B_REDECKS");
  Wait(Timing::kTipLinger + 0.1);
  EXPECT_EQ(Shown(), "");
  // A finger that slides away does not bring it up.
  engine->InjectTouch(1, eng::TouchPhase::Began, Centre("StockCounter"));
  Frames(1);
  engine->InjectTouch(1, eng::TouchPhase::Moved, Centre("StockCounter") + eng::Vec2{0, 200});
  Wait(Timing::kTipPress + 0.2);
  EXPECT_EQ(Shown(), "");
  engine->InjectTouch(1, eng::TouchPhase::Ended, Centre("StockCounter") + eng::Vec2{0, 200});
  Frames(2);
  // The mouse: resting shows it, leaving hides it; nothing while another screen has the input.
  struct Case {
    const char* target;
    const char* key;
  };
  for (auto c : {Case{"StockCounter", "B_STOCK"}, Case{"DeelRefreshCounter", "B_REDEALS"}}) {
    SCOPED_TRACE(c.target);
    engine->InjectHover(true, Centre(c.target));
    Wait(Timing::kTipHover + 0.1);
    EXPECT_EQ(Shown(), c.key);
    engine->InjectHover(true, {5, 5});
    Frames(1);
    EXPECT_EQ(Shown(), "");
  }
  UIController::SetSceneDiv(Define::UIScene::Menu);
  engine->InjectHover(true, Centre("DrawsCounter"));
  Wait(1.0);
  EXPECT_EQ(Shown(), "");
  UIController::SetSceneDiv(Define::UIScene::Board);
  Wait(Timing::kTipHover + 0.1);
  EXPECT_EQ(Shown(), "B_REDECKS");
}

}  // namespace
