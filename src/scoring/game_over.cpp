// The end of a game. Until the result screen lands, a dialog shows the final score and offers a new game.
#include "common/timing.h"
#include "game/pyramid_manager.h"
#include "services/dialog.h"
#include "ui/messages.h"
#include "ui/ui_controller.h"

using eng::Sequence;

Sequence PyramidManager::GameOver() {
  UIController::SetSceneDiv(Define::UIScene::None);
  IsCanStart = false;
  // A finished game is not resumed at the next start.
  if (OnMemorySaveData) {
    OnMemorySaveData->IsPlaying = false;
    lastMoveKind_ = "gameover";
    SaveFlush();
  }
  co_await eng::Seconds(Timing::kGameOverDelay);
  UIController::SetSceneDiv(Define::UIScene::Result);
  ShowGameOverDialog();
}

void PyramidManager::ShowGameOverDialog() {
  NativeDialog* d = NativeDialog::Instance();
  if (!d) return;
  d->SetLabels("New Game", "Quit", "Close");
  d->ShowDialog("Game over\nScore " + std::to_string(Score), [this](bool newGame) {
    if (!newGame) {
      // Quit, or the back key: the game is left only after the quit question, and a "no" comes back here.
      StartSequence(SetIsShowDialog());
      NativeDialog* q = NativeDialog::Instance();
      Define::Language lang = SavedLanguage();
      q->SetLabels(Messages::GetLoacalizeMessage(lang, "A_001_1"), Messages::GetLoacalizeMessage(lang, "A_001_2"),
                   Messages::GetLoacalizeMessage(lang, "O_001"));
      q->ShowDialog(Messages::GetLoacalizeMessage(lang, "Q_001"), [this](bool quit) {
        if (quit)
          StartSequence(QuitCroutine());
        else
          ShowGameOverDialog();
      });
      return;
    }
    // As a new game from the result screen: both resets, then the start.
    IsWillShowInterstitial = true;
    ResetGameData();
    ResetDeelData();
    IsSaveStart = false;
    IsCanStart = true;
    UIController::SetSceneDiv(Define::UIScene::Board);
    StartSequence(GameStart(false));
  });
}
