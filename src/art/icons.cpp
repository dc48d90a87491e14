// White line icons, the marks under the stock and the coin.
#include <algorithm>
#include <cmath>
#include <utility>

#include "art/glyphs.h"
#include "art/internal.h"

namespace art::detail {

namespace {

// Chevron arrowhead with its tip at (x, y) pointing along `angle`; `len` is the length of each barb.
void Arrowhead(cairo_t* cr, double x, double y, double angle, double len) {
  constexpr double kSpread = 0.7;
  cairo_move_to(cr, x + len * std::cos(angle + M_PI - kSpread), y + len * std::sin(angle + M_PI - kSpread));
  cairo_line_to(cr, x, y);
  cairo_line_to(cr, x + len * std::cos(angle + M_PI + kSpread), y + len * std::sin(angle + M_PI + kSpread));
}

// Arc of a circle with an arrowhead at its end (angles increase clockwise on screen).
void ArcArrow(cairo_t* cr, double cx, double cy, double r, double from, double to, double head) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, from, to);
  Arrowhead(cr, cx + r * std::cos(to), cy + r * std::sin(to), to + M_PI / 2, head);
}

// The undo shape: a head pointing left at (x, 0.40), a shaft that turns down and back.
void UndoShape(cairo_t* cr, double headX) {
  cairo_move_to(cr, headX, 0.40);
  cairo_line_to(cr, 0.60, 0.40);
  cairo_arc(cr, 0.60, 0.58, 0.18, -M_PI / 2, M_PI / 2);
  cairo_line_to(cr, 0.36, 0.76);
}

void CardOutline(cairo_t* cr, double x, double y, double w, double h) {
  RoundedRect(cr, x, y, w, h, w * 0.14);
}

// Adds the icon's path in unit coordinates; returns false for names that are not line icons.
bool LineIcon(cairo_t* cr, const std::string& name) {
  if (name == "Menu_w") {
    for (double y : {0.30, 0.50, 0.70}) {
      cairo_move_to(cr, 0.22, y);
      cairo_line_to(cr, 0.78, y);
    }
  } else if (name == "Undo_w") {
    UndoShape(cr, 0.24);
    Arrowhead(cr, 0.24, 0.40, M_PI, 0.16);
  } else if (name == "AllUndo_w") {
    UndoShape(cr, 0.30);
    Arrowhead(cr, 0.30, 0.40, M_PI, 0.15);
    Arrowhead(cr, 0.16, 0.40, M_PI, 0.15);
  } else if (name == "Redo_w") {
    // Undo's arrow mirrored: the head on the right.
    cairo_save(cr);
    cairo_translate(cr, 1, 0);
    cairo_scale(cr, -1, 1);
    UndoShape(cr, 0.24);
    Arrowhead(cr, 0.24, 0.40, M_PI, 0.16);
    cairo_restore(cr);
  } else if (name == "Hint_w") {
    const double cx = 0.5, cy = 0.40, r = 0.20, open = 0.75;
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, M_PI / 2 + open, 2.5 * M_PI - open);
    cairo_line_to(cr, 0.57, 0.66);
    cairo_line_to(cr, 0.43, 0.66);
    cairo_close_path(cr);
    cairo_move_to(cr, 0.42, 0.76);
    cairo_line_to(cr, 0.58, 0.76);
    cairo_move_to(cr, 0.46, 0.85);
    cairo_line_to(cr, 0.54, 0.85);
    for (double a : {-M_PI / 2, -M_PI / 2 - 0.9, -M_PI / 2 + 0.9}) {
      cairo_move_to(cr, cx + 0.29 * std::cos(a), cy + 0.29 * std::sin(a));
      cairo_line_to(cr, cx + 0.36 * std::cos(a), cy + 0.36 * std::sin(a));
    }
  } else if (name == "NewGame_w") {
    CardOutline(cr, 0.26, 0.16, 0.48, 0.68);
    cairo_move_to(cr, 0.5, 0.36);
    cairo_line_to(cr, 0.5, 0.64);
    cairo_move_to(cr, 0.36, 0.5);
    cairo_line_to(cr, 0.64, 0.5);
  } else if (name == "Draw_w") {
    CardOutline(cr, 0.16, 0.20, 0.38, 0.56);
    cairo_move_to(cr, 0.62, 0.48);
    cairo_line_to(cr, 0.86, 0.48);
    Arrowhead(cr, 0.86, 0.48, 0, 0.13);
  } else if (name == "Deal_w") {
    const double r = 0.28;
    ArcArrow(cr, 0.5, 0.5, r, M_PI + 0.35, 2 * M_PI - 0.25, 0.14);
    ArcArrow(cr, 0.5, 0.5, r, 0.35, M_PI - 0.25, 0.14);
  } else if (name == "End_w") {
    cairo_move_to(cr, 0.28, 0.86);
    cairo_line_to(cr, 0.28, 0.16);
    cairo_curve_to(cr, 0.42, 0.10, 0.56, 0.28, 0.76, 0.20);
    cairo_line_to(cr, 0.76, 0.52);
    cairo_curve_to(cr, 0.56, 0.60, 0.42, 0.42, 0.28, 0.48);
  } else if (name == "Video_w") {
    RoundedRect(cr, 0.14, 0.24, 0.72, 0.52, 0.10);
    cairo_move_to(cr, 0.43, 0.38);
    cairo_line_to(cr, 0.62, 0.50);
    cairo_line_to(cr, 0.43, 0.62);
    cairo_close_path(cr);
  } else if (name == "Gift_w") {
    cairo_rectangle(cr, 0.20, 0.44, 0.60, 0.38);
    cairo_rectangle(cr, 0.15, 0.32, 0.70, 0.12);
    cairo_move_to(cr, 0.5, 0.32);
    cairo_line_to(cr, 0.5, 0.82);
    cairo_move_to(cr, 0.5, 0.31);
    cairo_curve_to(cr, 0.38, 0.12, 0.22, 0.22, 0.34, 0.31);
    cairo_move_to(cr, 0.5, 0.31);
    cairo_curve_to(cr, 0.62, 0.12, 0.78, 0.22, 0.66, 0.31);
  } else if (name == "Share_w") {
    for (auto [x, y] : {std::pair{0.70, 0.26}, {0.30, 0.50}, {0.70, 0.74}}) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, x, y, 0.085, 0, 2 * M_PI);
    }
    cairo_move_to(cr, 0.625, 0.30);
    cairo_line_to(cr, 0.375, 0.46);
    cairo_move_to(cr, 0.375, 0.54);
    cairo_line_to(cr, 0.625, 0.70);
  } else if (name == "DeckRefresh_w") {
    ArcArrow(cr, 0.5, 0.5, 0.28, -M_PI / 2 + 0.55, 1.5 * M_PI - 0.2, 0.14);
  } else if (name == "DeelRefresh_w") {
    ArcArrow(cr, 0.5, 0.5, 0.34, -M_PI / 2 + 0.55, 1.5 * M_PI - 0.2, 0.13);
    CardOutline(cr, 0.39, 0.34, 0.22, 0.32);
  } else if (name == "DeelRefresh_w_Donot") {
    const double r = 0.30;
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0.5, 0.5, r, 0, 2 * M_PI);
    const double d = r * std::cos(M_PI / 4);
    cairo_move_to(cr, 0.5 - d, 0.5 - d);
    cairo_line_to(cr, 0.5 + d, 0.5 + d);
  } else {
    return false;
  }
  return true;
}

void Coin(cairo_t* cr, const Box& sq) {
  const double cx = sq.x + sq.w / 2, cy = sq.y + sq.h / 2, r = sq.w * 0.44;
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy + r * 0.05, r, 0, 2 * M_PI);
  SetColor(cr, 0xA86E00);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r * 1.05);
  cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.93, 0.60);
  cairo_pattern_add_color_stop_rgb(g, 0.55, 0.98, 0.77, 0.18);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.85, 0.58, 0.04);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Inner ring and an embossed star.
  cairo_arc(cr, cx, cy, r * 0.76, 0, 2 * M_PI);
  cairo_set_line_width(cr, std::max(1.0, r * 0.07));
  SetColor(cr, 0xC98A05, 0.9);
  cairo_stroke(cr);
  const double outer = r * 0.52, inner = outer * 0.42;
  for (int pass = 0; pass < 2; ++pass) {
    const double dy = pass == 0 ? r * 0.04 : 0;
    cairo_new_path(cr);
    for (int i = 0; i < 10; ++i) {
      const double a = -M_PI / 2 + i * M_PI / 5, rr = (i % 2) ? inner : outer;
      cairo_line_to(cr, cx + rr * std::cos(a), cy + dy + rr * std::sin(a));
    }
    cairo_close_path(cr);
    if (pass == 0) {
      SetColor(cr, 0xB07A00, 0.8);
    } else {
      SetColor(cr, 0xFFE27A);
    }
    cairo_fill(cr);
  }
}

}  // namespace

void PaintIcon(Canvas& c, const std::string& name) {
  cairo_t* cr = c.cr();
  const Box sq = CentredSquare(c.width(), c.height());
  if (name == "Coin") {
    Coin(cr, sq);
    return;
  }
  const bool mark = name.rfind("De", 0) == 0 && name.find("Refresh") != std::string::npos;
  cairo_push_group(cr);
  cairo_save(cr);
  cairo_translate(cr, sq.x, sq.y);
  cairo_scale(cr, sq.w, sq.h);
  const bool known = LineIcon(cr, name);
  cairo_restore(cr);
  if (known) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, std::max(1.0, sq.w * 0.08));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  }
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, mark ? 0.7 : 1.0);
}

}  // namespace art::detail
