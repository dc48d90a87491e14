// The stock's controls: button swaps and the mark under the stock.
#include "game/stock_buttons.h"

#include "common/timing.h"
#include "motion/motion.h"

namespace {
void DestroyRipple(eng::GameObject* button) {
  if (auto* r = eng::FindChild(button, "ButtonWaku/Ripple")) eng::CurrentScene().Destroy(r);
}
float WakuWidth(eng::GameObject* b) { return motion::GetRectObjectWidth(eng::FindChild(b, "ButtonWaku")); }
float WakuHeight(eng::GameObject* b) { return motion::GetRectObjectHeight(eng::FindChild(b, "ButtonWaku")); }
}  // namespace

std::string StockButtons::UnderDeckMarkName(const BoardState& b) {
  bool anyOpen = !b.DeckOpenCardID.empty() || !b.AltDeckOpenCardID.empty();
  if (b.DeelRefresh == 0 && (b.Draws == 0 || !anyOpen)) return "DeelRefresh_w_Donot";
  if (b.Draws != 0 && anyOpen) return "DeckRefresh_w";
  return "DeelRefresh_w";
}

eng::Sequence StockButtons::Swap(eng::GameObject* draw, eng::Vec3 drawHome, eng::GameObject* other,
                                 eng::Vec3 otherHome, bool show, const eng::Camera* cam,
                                 std::function<float(float)> curve, std::atomic<int>& moving) {
  if (!draw || !NeedsSwap(other, show)) co_return;
  eng::ObjectRef drawRef(draw), otherRef(other);
  auto slide = [&curve](eng::GameObject* go, eng::Vec3 to) {
    motion::MoveDef d;
    d.endPosition = to;
    d.time = Timing::kMove;
    d.curve = curve;
    return motion::MoveObject(go, std::move(d));
  };
  if (show) {
    other->SetActive(true);
    other->transform.SetPosition(motion::GetYokoOutsidePosi(cam, otherHome, WakuWidth(other)));
    eng::Vec3 out = motion::GetTateOutsidePosi(cam, drawHome, WakuHeight(draw));
    {
      eng::CountGuard hold(moving);
      StartSequence(slide(draw, out));
      co_await slide(other, otherHome);
    }
    if (drawRef) DestroyRipple(draw);
  } else {
    draw->transform.SetPosition(motion::GetTateOutsidePosi(cam, drawHome, WakuHeight(draw)));
    eng::Vec3 out = motion::GetYokoOutsidePosi(cam, otherHome, WakuWidth(other));
    {
      eng::CountGuard hold(moving);
      StartSequence(slide(draw, drawHome));
      co_await slide(other, out);
      if (!otherRef) co_return;
      if (auto* line = eng::FindChild(other, "ButtonLine")) line->SetActive(false);
      other->SetActive(false);
      other->transform.SetPosition(otherHome);
    }
    DestroyRipple(other);
  }
}
