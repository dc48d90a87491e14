// The achievements and leaderboards screens' pictures: the panel with its header and footer bands, the
// row plates, the medals (earned, locked, hidden), the progress bar, the rank disc and the back arrow.
#include <algorithm>
#include <cmath>
#include <string>

#include "art/internal.h"

namespace art::detail {

namespace {

constexpr uint32_t kTealLight = 0x26A69A;
constexpr uint32_t kTeal = 0x00897B;
constexpr uint32_t kTealDark = 0x00695C;
constexpr uint32_t kGold = 0xF2B418;

// Only sets the source, so the caller builds the path before or after this call and then fills it.
// The band runs from y0 to y1 in the coordinates in force at the call. Destroying the pattern here
// is right because the context keeps its own reference.
void Gradient(cairo_t* cr, double y0, double y1, uint32_t top, uint32_t bottom) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  auto ch = [](uint32_t rgb, int shift) { return ((rgb >> shift) & 0xFF) / 255.0; };
  cairo_pattern_add_color_stop_rgb(g, 0, ch(top, 16), ch(top, 8), ch(top, 0));
  cairo_pattern_add_color_stop_rgb(g, 1, ch(bottom, 16), ch(bottom, 8), ch(bottom, 0));
  cairo_set_source(cr, g);
  cairo_pattern_destroy(g);
}

// A rectangle with only its top (or only its bottom) corners rounded.
void HalfRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r, bool top) {
  // Half the width bounds the radius because two corners share an edge, but the full height is
  // allowed since only one end is rounded. With w 200, h 40 and r 60 the radius becomes 40 and the
  // straight sides shrink to nothing.
  r = std::max(0.0, std::min({r, w / 2, h}));
  cairo_new_path(cr);
  if (top) {
    cairo_move_to(cr, x, y + h);
    cairo_line_to(cr, x, y + r);
    // Angles grow clockwise on screen because y points down, so this arc runs from the left side
    // to the top. The next arc adds the top edge by itself, as cairo joins the current point to an
    // arc's start.
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_arc(cr, x + w - r, y + r, r, 1.5 * M_PI, 2 * M_PI);
    cairo_line_to(cr, x + w, y + h);
  } else {
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + w, y);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  }
  cairo_close_path(cr);
}

// The medal glyphs, as paths in unit coordinates (stroked unless noted).
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner) {
  // Drops the current point, so the first line_to below acts as a move_to and no stray line leads
  // into the star.
  cairo_new_sub_path(cr);
  for (int i = 0; i < 10; ++i) {
    // Ten points 36 degrees apart, starting straight up: even ones lie on the outer radius, odd
    // ones on the inner.
    const double a = -M_PI / 2 + i * M_PI / 5, rr = (i % 2) ? inner : outer;
    cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
  }
  cairo_close_path(cr);
}

// Returns true when the glyph is to be filled rather than stroked.
bool GlyphPath(cairo_t* cr, const std::string& g) {
  // Points are in a unit square, so the caller sets the transform first and arrives with an empty
  // path; PaintMedal does, since each fill or stroke it makes uses the path up.
  if (g == "Star") {
    StarPath(cr, 0.5, 0.53, 0.27, 0.115);
    return true;
  }
  if (g == "Combo") {  // a lightning bolt
    cairo_move_to(cr, 0.56, 0.18);
    cairo_line_to(cr, 0.32, 0.55);
    cairo_line_to(cr, 0.49, 0.55);
    cairo_line_to(cr, 0.42, 0.84);
    cairo_line_to(cr, 0.69, 0.44);
    cairo_line_to(cr, 0.52, 0.44);
    cairo_close_path(cr);
    return true;
  }
  if (g == "Pyramid") {  // filled; its shaded face and courses are drawn over it
    cairo_move_to(cr, 0.5, 0.20);
    cairo_line_to(cr, 0.83, 0.76);
    cairo_line_to(cr, 0.17, 0.76);
    cairo_close_path(cr);
    return true;
  }
  if (g == "Draw") {
    RoundedRect(cr, 0.22, 0.24, 0.32, 0.48, 0.05);
    cairo_move_to(cr, 0.58, 0.48);
    cairo_line_to(cr, 0.80, 0.48);
    cairo_move_to(cr, 0.71, 0.39);
    cairo_line_to(cr, 0.80, 0.48);
    cairo_line_to(cr, 0.71, 0.57);
    return false;
  }
  if (g == "Undo") {
    cairo_move_to(cr, 0.26, 0.42);
    cairo_line_to(cr, 0.58, 0.42);
    // Centre y 0.58 and radius 0.16 make the half circle start at 0.42, where the upper line ends,
    // and finish at 0.74, the height of the lower line.
    cairo_arc(cr, 0.58, 0.58, 0.16, -M_PI / 2, M_PI / 2);
    cairo_line_to(cr, 0.38, 0.74);
    cairo_move_to(cr, 0.37, 0.31);
    cairo_line_to(cr, 0.26, 0.42);
    cairo_line_to(cr, 0.37, 0.53);
    return false;
  }
  if (g == "Hint") {
    cairo_new_sub_path(cr);
    // A 270 degree sweep over the top leaves the bottom open for the neck; close_path then joins
    // the neck's left side back to the bulb.
    cairo_arc(cr, 0.5, 0.42, 0.17, M_PI * 0.75, M_PI * 2.25);
    cairo_line_to(cr, 0.56, 0.66);
    cairo_line_to(cr, 0.44, 0.66);
    cairo_close_path(cr);
    cairo_move_to(cr, 0.44, 0.76);
    cairo_line_to(cr, 0.56, 0.76);
    return false;
  }
  if (g == "Continue") {  // a circling arrow round a play mark
    cairo_new_sub_path(cr);
    // The sweep stops 0.8 radians short of a full circle, leaving a gap at the top for the arrow
    // head.
    cairo_arc(cr, 0.5, 0.5, 0.27, -M_PI / 2 + 0.5, 1.5 * M_PI - 0.3);
    // The same end angle as the arc, so the head sits on its end, at about (0.42, 0.24). Change
    // both together.
    const double a = 1.5 * M_PI - 0.3, tx = 0.5 + 0.27 * std::cos(a), ty = 0.5 + 0.27 * std::sin(a);
    cairo_move_to(cr, tx - 0.10, ty - 0.02);
    cairo_line_to(cr, tx, ty);
    cairo_line_to(cr, tx - 0.02, ty + 0.10);
    cairo_move_to(cr, 0.45, 0.40);
    cairo_line_to(cr, 0.60, 0.50);
    cairo_line_to(cr, 0.45, 0.60);
    cairo_close_path(cr);
    return false;
  }
  if (g == "Games") {  // a flag
    cairo_move_to(cr, 0.32, 0.82);
    cairo_line_to(cr, 0.32, 0.20);
    cairo_curve_to(cr, 0.44, 0.14, 0.56, 0.30, 0.74, 0.22);
    cairo_line_to(cr, 0.74, 0.50);
    // The curve ends on the pole, so the cloth looks closed although the path is left open.
    cairo_curve_to(cr, 0.56, 0.58, 0.44, 0.42, 0.32, 0.48);
    return false;
  }
  // "Special": a four-pointed sparkle.
  cairo_move_to(cr, 0.5, 0.18);
  // Any name not matched above also gets this sparkle. The control points lie close to the centre,
  // which pulls the sides inwards.
  cairo_curve_to(cr, 0.54, 0.42, 0.58, 0.46, 0.82, 0.5);
  cairo_curve_to(cr, 0.58, 0.54, 0.54, 0.58, 0.5, 0.82);
  cairo_curve_to(cr, 0.46, 0.58, 0.42, 0.54, 0.18, 0.5);
  cairo_curve_to(cr, 0.42, 0.46, 0.46, 0.42, 0.5, 0.18);
  cairo_close_path(cr);
  return true;
}

void QuestionPath(cairo_t* cr) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0.5, 0.38, 0.13, M_PI * 1.05, M_PI * 2.3);
  cairo_curve_to(cr, 0.55, 0.50, 0.5, 0.52, 0.5, 0.60);
  cairo_move_to(cr, 0.5, 0.74);
  // A stroke this short shows as a round dot only because PaintMedal sets round caps.
  cairo_line_to(cr, 0.5, 0.745);
}

enum class Medal { Earned, Locked, Hidden };

void PaintMedal(Canvas& c, Medal kind, const std::string& glyph) {
  cairo_t* cr = c.cr();
  const Box sq = CentredSquare(c.width(), c.height());
  // Everything is sized from the centred square, so a non-square canvas does not stretch the
  // medal. In a square of 100, r is 46 and the rim disc, 2.76 lower, ends at 98.76, still inside.
  const double cx = sq.x + sq.w / 2, cy = sq.y + sq.h / 2, r = sq.w * 0.46;
  uint32_t rim = 0xB07800, hi = 0xFFE38A, mid = 0xF7B928, lo = 0xD08A05, ring = 0xFFF1C2;
  if (kind == Medal::Locked) rim = 0x90A4AE, hi = 0xF2F4F5, mid = 0xCFD8DC, lo = 0xAEBBC2, ring = 0xFFFFFF;
  if (kind == Medal::Hidden) rim = 0x37474F, hi = 0x90A4AE, mid = 0x607D8B, lo = 0x455A64, ring = 0xB0BEC5;
  // The face drawn next covers all of this disc but a crescent at the bottom, which reads as
  // thickness.
  cairo_arc(cr, cx, cy + r * 0.06, r, 0, 2 * M_PI);
  SetColor(cr, rim);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  // The small inner circle sits up and to the left, so the light seems to come from there. The
  // outer circle is slightly larger than the face, so the last colour is approached but not
  // reached at the edge.
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r * 1.05);
  auto stop = [&](double at, uint32_t rgb) {
    cairo_pattern_add_color_stop_rgb(g, at, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                                     (rgb & 0xFF) / 255.0);
  };
  stop(0, hi);
  stop(0.6, mid);
  stop(1, lo);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_arc(cr, cx, cy, r * 0.80, 0, 2 * M_PI);
  SetColor(cr, ring, 0.8);
  cairo_set_line_width(cr, std::max(1.0, r * 0.06));
  cairo_stroke(cr);

  // The glyph: a soft drop below, then white.
  const double lw = 0.085;
  // The path is built anew in each pass because painting consumes it and the drop needs its own
  // offset.
  for (int pass = 0; pass < 2; ++pass) {
    cairo_save(cr);
    cairo_translate(cr, sq.x, sq.y + (pass == 0 ? sq.h * 0.025 : 0));
    cairo_scale(cr, sq.w, sq.h);
    bool fill = false;
    if (kind == Medal::Hidden)
      QuestionPath(cr);
    else
      fill = GlyphPath(cr, glyph);
    // Points already in the path keep their place after the restore, while the pen width is taken
    // at stroke time. Stroking under the unit scale would make a width of 1 as wide as the whole
    // medal.
    cairo_restore(cr);
    if (pass == 0)
      SetColor(cr, rim, kind == Medal::Locked ? 0.35 : 0.6);
    else
      SetColor(cr, 0xFFFFFF, kind == Medal::Locked ? 0.95 : 1.0);
    cairo_set_line_width(cr, std::max(1.0, sq.w * (kind == Medal::Hidden ? 0.11 : lw)));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (fill)
      cairo_fill(cr);
    else
      cairo_stroke(cr);
  }
  // Drawn after both passes so it shades the white glyph. The outline repeats the triangle in
  // GlyphPath, and the two must stay equal.
  if (glyph == "Pyramid" && kind != Medal::Hidden) {
    cairo_save(cr);
    cairo_translate(cr, sq.x, sq.y);
    cairo_scale(cr, sq.w, sq.h);
    cairo_move_to(cr, 0.5, 0.20);
    cairo_line_to(cr, 0.83, 0.76);
    cairo_line_to(cr, 0.58, 0.76);
    cairo_close_path(cr);
    SetColor(cr, rim, 0.35);
    cairo_fill(cr);
    cairo_move_to(cr, 0.17, 0.76);
    cairo_line_to(cr, 0.5, 0.20);
    cairo_line_to(cr, 0.83, 0.76);
    cairo_close_path(cr);
    // The courses are full-width bands, trimmed to the triangle by this clip; the restore below
    // removes the clip along with the scale.
    cairo_clip(cr);
    for (double y : {0.39, 0.58}) {
      cairo_rectangle(cr, 0, y, 1, 0.035);
    }
    SetColor(cr, rim, 0.3);
    cairo_fill(cr);
    cairo_restore(cr);
  }
}

void PaintPanel(Canvas& c) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height();
  const double m = std::min(w, h) * kDialogShadow;
  // The corner is a share of the panel's width without its margins. The header and footer take the
  // same share of their whole canvas, so corners line up when those are drawn at the panel's
  // width.
  const double r = (w - 2 * m) * kServiceCorner;
  RoundedRect(cr, m, m + m * 0.3, w - 2 * m, h - 2 * m, r);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_fill(cr);
  // The silhouette is drawn and blurred before the panel is painted, so the panel's own edge stays
  // sharp over the shadow.
  c.BlurAlphaAsColor(std::max(1, static_cast<int>(m * 0.4)), 0x000000, 0.35);
  RoundedRect(cr, m, m, w - 2 * m, h - 2 * m, r);
  Gradient(cr, m, h - m, 0xFBFAF6, 0xF3F1EA);
  cairo_fill(cr);
}

void PaintHeader(Canvas& c) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height(), rule = std::max(1.0, h * 0.03);
  HalfRoundedRect(cr, 0, 0, w, h, w * kServiceCorner, true);
  Gradient(cr, 0, h, kTealLight, kTeal);
  cairo_fill(cr);
  // A faint row of pyramids along the band, and a darker rule below.
  cairo_save(cr);
  // The fill used up the outline, so it is built again as a clip that keeps the pyramids inside
  // the rounded corners.
  HalfRoundedRect(cr, 0, 0, w, h, w * kServiceCorner, true);
  cairo_clip(cr);
  const double s = h * 0.55;
  // Starts left of the edge and runs past the right one, so the row is cut off rather than ending.
  // At h 100, s is 55: each pyramid is 66 wide and the step is 74.25, leaving gaps of 8.25.
  for (double x = -s * 0.2; x < w + s; x += s * 1.35) {
    cairo_move_to(cr, x, h - rule);
    cairo_line_to(cr, x + s * 0.6, h - rule - s * 0.62);
    cairo_line_to(cr, x + s * 1.2, h - rule);
    cairo_close_path(cr);
  }
  SetColor(cr, 0xFFFFFF, 0.07);
  cairo_fill(cr);
  cairo_restore(cr);
  SetColor(cr, kTealDark);
  cairo_rectangle(cr, 0, h - rule, w, rule);
  cairo_fill(cr);
}

void PaintFooter(Canvas& c) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height(), rule = std::max(1.0, h * 0.015);
  HalfRoundedRect(cr, 0, 0, w, h, w * kServiceCorner, false);
  Gradient(cr, 0, h, 0xF3F1EA, 0xE9E5DA);
  cairo_fill(cr);
  SetColor(cr, 0xDAD4C4);
  cairo_rectangle(cr, 0, 0, w, rule);
  cairo_fill(cr);
}

void PaintRowPlate(Canvas& c, bool earned) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height();
  // A stroke straddles its path, so the plate is inset by half a line to keep the border on the
  // canvas. At h 100 the line is 1.4 and the path starts at 0.7. The height gives up two lines to
  // make room for the shadow, which lies one line lower.
  const double r = std::min(w, h) * 0.16, line = std::max(1.0, h * 0.014);
  RoundedRect(cr, line / 2, line / 2 + line, w - line, h - 2 * line, r);
  SetColor(cr, 0x000000, 0.06);
  cairo_fill(cr);
  RoundedRect(cr, line / 2, line / 2, w - line, h - 2 * line, r);
  SetColor(cr, earned ? 0xFFFFFF : 0xF0EFEA);
  cairo_fill_preserve(cr);
  SetColor(cr, earned ? 0xE6D6A8 : 0xDDDBD2);
  cairo_set_line_width(cr, line);
  cairo_stroke(cr);
  if (!earned) return;
  cairo_save(cr);
  RoundedRect(cr, line / 2, line / 2, w - line, h - 2 * line, r);
  cairo_clip(cr);
  SetColor(cr, kGold);
  // The gold bar spans the full height and relies on the clip to follow the rounded corners.
  cairo_rectangle(cr, 0, 0, std::max(2.0, w * 0.012), h);
  cairo_fill(cr);
  cairo_restore(cr);
}

void PaintBoardCard(Canvas& c) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height();
  const double r = std::min(w, h) * 0.09, line = std::max(1.0, std::min(w, h) * 0.006);
  // The radius is capped at 36 so large cards do not get rounder: a shorter side of 600 would give
  // 54. The shadow drops two lines here, hence the three lines taken off the height.
  RoundedRect(cr, line / 2, line / 2 + 2 * line, w - line, h - 3 * line, std::min(r, 36.0));
  SetColor(cr, 0x000000, 0.06);
  cairo_fill(cr);
  RoundedRect(cr, line / 2, line / 2, w - line, h - 3 * line, std::min(r, 36.0));
  SetColor(cr, 0xFFFFFF);
  cairo_fill_preserve(cr);
  SetColor(cr, 0xDCE8E6);
  cairo_set_line_width(cr, line);
  cairo_stroke(cr);
}

void PaintPill(Canvas& c, bool fill) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height();
  RoundedRect(cr, 0, 0, w, h, h / 2);
  if (fill) {
    Gradient(cr, 0, h, 0xFFD54F, 0xF2A60C);
    cairo_fill(cr);
    // The gloss is inset by a quarter of the height at each end. A canvas narrower than half its
    // height would give a negative width, so it stops at zero.
    RoundedRect(cr, h * 0.25, h * 0.15, std::max(0.0, w - h * 0.5), h * 0.3, h * 0.15);
    SetColor(cr, 0xFFFFFF, 0.35);
    cairo_fill(cr);
  } else {
    SetColor(cr, 0xE3E0D6);
    cairo_fill(cr);
    // Darkening the upper half makes the empty track look sunken.
    RoundedRect(cr, 0, 0, w, h * 0.5, h / 4);
    SetColor(cr, 0x000000, 0.05);
    cairo_fill(cr);
  }
}

void PaintDisc(Canvas& c) {
  cairo_t* cr = c.cr();
  const Box sq = CentredSquare(c.width(), c.height());
  cairo_arc(cr, sq.x + sq.w / 2, sq.y + sq.h / 2, sq.w * 0.47, 0, 2 * M_PI);
  SetColor(cr, 0xFFFFFF);
  cairo_fill(cr);
}

void PaintBackArrow(Canvas& c) {
  cairo_t* cr = c.cr();
  const Box sq = CentredSquare(c.width(), c.height());
  cairo_save(cr);
  cairo_translate(cr, sq.x, sq.y);
  cairo_scale(cr, sq.w, sq.h);
  cairo_move_to(cr, 0.78, 0.5);
  cairo_line_to(cr, 0.24, 0.5);
  cairo_move_to(cr, 0.46, 0.27);
  cairo_line_to(cr, 0.23, 0.5);
  cairo_line_to(cr, 0.46, 0.73);
  // Restored before stroking, as in PaintMedal, so the line width is in canvas units.
  cairo_restore(cr);
  SetColor(cr, 0xFFFFFF);
  cairo_set_line_width(cr, std::max(1.0, sq.w * 0.09));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Feeds both the lookup and the name list. A new entry needs a branch in GlyphPath, or it is drawn
// as the sparkle.
const char* const kGlyphs[] = {"Star", "Combo",    "Pyramid", "Draw",   "Undo",
                               "Hint", "Continue", "Games",   "Special"};

}  // namespace

// Returns false, with nothing drawn, when the name is not one of its own.
bool PaintServiceArt(Canvas& c, const std::string& name) {
  if (name == "ServicePanel")
    PaintPanel(c);
  else if (name == "ServiceHeader")
    PaintHeader(c);
  else if (name == "ServiceFooter")
    PaintFooter(c);
  else if (name == "ServiceRow")
    PaintRowPlate(c, true);
  else if (name == "ServiceRowLocked")
    PaintRowPlate(c, false);
  else if (name == "BoardCard")
    PaintBoardCard(c);
  else if (name == "ProgressTrack")
    PaintPill(c, false);
  else if (name == "ProgressFill")
    PaintPill(c, true);
  else if (name == "RankDisc")
    PaintDisc(c);
  else if (name == "Back_w")
    PaintBackArrow(c);
  else if (name == "BadgeHidden")
    PaintMedal(c, Medal::Hidden, "");
  else {
    for (const char* g : kGlyphs) {
      if (name == std::string("Badge_") + g) {
        PaintMedal(c, Medal::Earned, g);
        return true;
      }
      if (name == std::string("BadgeLocked_") + g) {
        PaintMedal(c, Medal::Locked, g);
        return true;
      }
    }
    return false;
  }
  return true;
}

const std::vector<std::string>& ServiceArtNames() {
  // Built on the first call and deliberately never freed, so the returned reference stays valid
  // even while other statics are being destroyed.
  static const auto* names = [] {
    // These eleven names repeat the fixed ones tested in PaintServiceArt and must be kept in step
    // with them. The nine glyphs add two each, giving 29 in all.
    auto* v = new std::vector<std::string>{
        "ServicePanel",  "ServiceHeader", "ServiceFooter", "ServiceRow", "ServiceRowLocked", "BoardCard",
        "ProgressTrack", "ProgressFill",  "RankDisc",      "Back_w",     "BadgeHidden"};
    for (const char* g : kGlyphs) {
      v->push_back(std::string("Badge_") + g);
      v->push_back(std::string("BadgeLocked_") + g);
    }
    return v;
  }();
  return *names;
}

}  // namespace art::detail
