// Selection and hint marks.
#include "game/pyramid_manager.h"

void PyramidManager::CancelSelected() {
  if (SelectedCard)
    if (auto* line = SelectedCard->Part("CardSelectLine")) line->SetActive(false);
  SelectedCard = nullptr;
}

void PyramidManager::CancelHint() {
  for (auto& ref : HintTargets)
    if (auto* go = ref.Get()) go->SetActive(false);
  HintTargets.clear();
}
