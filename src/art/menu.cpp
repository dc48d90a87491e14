// The menu's pictures: the settings switch in its two states and the selection check.
#include <cmath>

#include "art/internal.h"

namespace art::detail {

namespace {

// A pill track with its knob; on: teal track, knob right; off: grey track, knob left.
void PaintSwitch(Canvas& c, bool on) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height();
  const double th = std::min(h * 0.62, w / 2);
  const double ty = (h - th) / 2;
  RoundedRect(cr, 0, ty, w, th, th / 2);
  SetColor(cr, on ? 0x26A69A : 0xB0BEC5);
  cairo_fill(cr);
  const double r = h * 0.46;
  const double cx = on ? w - r - h * 0.04 : r + h * 0.04;
  cairo_arc(cr, cx, h / 2 + h * 0.03, r, 0, 2 * M_PI);
  SetColor(cr, 0x000000, 0.18);
  cairo_fill(cr);
  cairo_arc(cr, cx, h / 2, r * 0.94, 0, 2 * M_PI);
  SetColor(cr, on ? 0xFFFFFF : 0xF5F5F5);
  cairo_fill(cr);
}

void PaintCheck(Canvas& c) {
  cairo_t* cr = c.cr();
  const Box sq = CentredSquare(c.width(), c.height());
  cairo_save(cr);
  cairo_translate(cr, sq.x, sq.y);
  cairo_scale(cr, sq.w, sq.h);
  cairo_move_to(cr, 0.2, 0.52);
  cairo_line_to(cr, 0.42, 0.74);
  cairo_line_to(cr, 0.8, 0.3);
  cairo_restore(cr);
  SetColor(cr, 0xFFFFFF);
  cairo_set_line_width(cr, std::max(1.0, sq.w * 0.12));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

}  // namespace

bool PaintMenuArt(Canvas& c, const std::string& name) {
  if (name == "SwitchOff")
    PaintSwitch(c, false);
  else if (name == "SwitchOn")
    PaintSwitch(c, true);
  else if (name == "Check_w")
    PaintCheck(c);
  else
    return false;
  return true;
}

const std::vector<std::string>& MenuArtNames() {
  static const std::vector<std::string> names = {"SwitchOff", "SwitchOn", "Check_w"};
  return names;
}

}  // namespace art::detail
