// The hint: one playable move outlined on the board, or the button that moves the game on.
#include "common/saturate.h"
#include "common/timing.h"
#include "game/pyramid_manager.h"
#include "rules/board_rules.h"
#include "rules/solver.h"
#include "savefmt/extra_settings.h"
#include "services/app_context.h"

using eng::Sequence;

std::vector<Card*> PyramidManager::SearchHint() const {
  std::vector<Card*> out;
  for (auto& id : board_.SearchHintIds())
    if (Card* const* c = Cards.Find(id)) out.push_back(*c);
  return out;
}

void PyramidManager::Hint() {
  if (IsMoving()) return;
  CancelHint();
  CancelSelected();
  for (auto& [id, c] : Cards)
    if (auto* line = c->Part("CardLine")) line->SetActive(false);
  std::vector<Card*> found;
  bool moveOn = false;  // the solver's line goes on with a draw or a re-deck
  if (AppContext::Current().extras.solverHint) {
    // A move that keeps the pyramid clearable, while it can be cleared.
    rules::SolveLimits limits;
    limits.maxNodes = kSolverHintNodes;
    auto r = rules::Solve(board_, limits);
    if (r.verdict == rules::SolveVerdict::Winnable && !r.line.empty()) {
      const rules::SolveMove& m = r.line.front();
      if (m.kind == rules::SolveMove::Kind::Remove) {
        for (const std::string& id : {m.id1, m.id2})
          if (Card** c = id.empty() ? nullptr : Cards.Find(id)) found.push_back(*c);
      } else {
        moveOn = true;
      }
    }
  }
  if (found.empty() && !moveOn) found = SearchHint();
  if (found.empty()) {
    eng::GameObject* target = EndButton && EndButton->activeSelf()     ? EndButton.Get()
                              : DealButton && DealButton->activeSelf() ? DealButton.Get()
                                                                       : DrawButton.Get();
    if (target)
      if (auto* t = target->transform.Find("ButtonLine")) {
        t->gameObject()->SetActive(true);
        if (auto* img = t->gameObject()->GetComponent<eng::Image>()) img->enabled = true;
        HintTargets.push_back(t->gameObject());
      }
  } else {
    for (Card* c : found)
      if (auto* line = c->Part("CardLine")) {
        line->SetActive(true);
        if (auto* sr = line->GetComponent<eng::SpriteRenderer>()) sr->enabled = true;
        HintTargets.push_back(line);
      }
  }
  SatAddTo(HintCount, 1);
  rules::UseHint(board_);
  PlaySoundEffect(Define::SoundEffect::Hint);
  if (SwitchIsUseHintInComboCroutine.Valid()) SwitchIsUseHintInComboCroutine.Stop();
  SwitchIsUseHintInComboCroutine = StartSequence(SwitchIsUseHintInCombo());
  SaveMove("hint");
}

void PyramidManager::CancelHint() {
  if (HintTargets.empty()) return;
  for (auto& ref : HintTargets) {
    eng::GameObject* go = ref.Get();
    if (!go) continue;
    if (auto* sr = go->GetComponent<eng::SpriteRenderer>())
      sr->enabled = false;
    else if (auto* img = go->GetComponent<eng::Image>())
      img->enabled = false;
  }
  HintTargets.clear();
}

Sequence PyramidManager::SwitchIsUseHintInCombo() {
  IsUseHintInCombo = true;
  co_await eng::Seconds(Timing::kComboWindow);
  IsUseHintInCombo = false;
}
