// Draws the application icon with the game's own card art: a small pyramid of cards on a felt tile.
// Usage: kelbrin_icon SIZE PATH   (writes a SIZE x SIZE PNG; SIZE 8..1024)
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "art/art.h"

namespace {

// A Cairo surface holding a copy of a straight-alpha bitmap, premultiplied as Cairo wants it.
cairo_surface_t* ToSurface(const eng::Bitmap& b) {
  cairo_surface_t* s =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, b.width), std::max(1, b.height));
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < b.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < b.width; ++x) {
      const uint32_t p = b.pixels[static_cast<size_t>(y) * b.width + x];
      const uint32_t a = p >> 24;
      auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
      row[x] = (a << 24) | (pre((p >> 16) & 0xFF) << 16) | (pre((p >> 8) & 0xFF) << 8) | pre(p & 0xFF);
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

// Paints the bitmap with its top-left corner at (x, y). The bitmap is drawn at whole pixels.
void Blit(cairo_t* cr, const eng::Bitmap& b, double x, double y) {
  if (b.width <= 0 || b.height <= 0) return;
  cairo_surface_t* s = ToSurface(b);
  cairo_set_source_surface(cr, s, std::round(x), std::round(y));
  cairo_paint(cr);
  cairo_surface_destroy(s);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

// The tile: the board's teal felt with a lighter top, a thin light rim and a soft shadow below.
void PaintTile(cairo_t* cr, double size) {
  const double m = size * 0.055, w = size - 2 * m, r = size * 0.19;
  if (size >= 32) {
    for (int i = 4; i >= 1; --i) {
      const double spread = size * 0.006 * i;
      RoundedRect(cr, m - spread, m - spread + size * 0.018, w + 2 * spread, w + 2 * spread, r + spread);
      cairo_set_source_rgba(cr, 0, 0, 0, 0.07);
      cairo_fill(cr);
    }
  }
  RoundedRect(cr, m, m, w, w, r);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, m, 0, m + w);
  cairo_pattern_add_color_stop_rgb(g, 0, 24 / 255.0, 168 / 255.0, 150 / 255.0);
  cairo_pattern_add_color_stop_rgb(g, 0.55, 0 / 255.0, 137 / 255.0, 123 / 255.0);
  cairo_pattern_add_color_stop_rgb(g, 1, 0 / 255.0, 100 / 255.0, 90 / 255.0);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  // A faint spotlight in the upper half, as on a lit table.
  cairo_pattern_t* spot =
      cairo_pattern_create_radial(size / 2, size * 0.30, 0, size / 2, size * 0.30, size * 0.55);
  cairo_pattern_add_color_stop_rgba(spot, 0, 1, 1, 1, 0.16);
  cairo_pattern_add_color_stop_rgba(spot, 1, 1, 1, 1, 0);
  cairo_set_source(cr, spot);
  cairo_fill(cr);
  cairo_pattern_destroy(spot);
  if (size >= 32) {
    const double line = std::max(1.0, size * 0.012);
    RoundedRect(cr, m + line / 2, m + line / 2, w - line, w - line, r - line / 2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
  }
}

struct CardSpot {
  int rank, suit;  // suit 0 spade, 1 heart, 2 club, 3 diamond
  int row, col;
};

// Rows as the game lays them, the bottom row drawn last: a pair making 13 with a King between them.
// Below 48 px a court card's picture turns to mush, so small icons show number cards, whose single big
// pip still reads.
std::vector<CardSpot> Pyramid(int rows, int size) {
  if (rows == 2) return {{1, 0, 0, 0}, {6, 1, 1, 0}, {7, 2, 1, 1}};
  const int middle = size >= 48 ? 13 : 3;
  return {{1, 1, 0, 0}, {9, 0, 1, 0}, {4, 3, 1, 1}, {6, 1, 2, 0}, {middle, middle == 13 ? 0 : 3, 2, 1},
          {7, 2, 2, 2}};
}

void PaintPyramid(cairo_t* cr, int size) {
  // Tiny icons get two rows so the cards stay a few pixels wide.
  const int rows = size < 32 ? 2 : 3;
  const double aspect = 1.42;  // card height / width, as on the board
  const double stepY = 0.50;   // a row shows this much of the row behind it, of the card height
  const double gapX = 0.06;    // between neighbours, of the card width
  const double areaW = size * (rows == 3 ? 0.72 : 0.70), areaH = size * 0.70;
  const double cwByW = areaW / (rows + (rows - 1) * gapX);
  const double cwByH = areaH / (aspect * (1 + (rows - 1) * stepY));
  const int cw = std::max(3, static_cast<int>(std::floor(std::min(cwByW, cwByH))));
  const int ch = static_cast<int>(std::round(cw * aspect));
  const double totalW = rows * cw + (rows - 1) * gapX * cw;
  const double totalH = ch + (rows - 1) * stepY * ch;
  const double left = (size - totalW) / 2, top = (size - totalH) / 2 + size * 0.01;

  const int hw = static_cast<int>(std::round(cw * art::kHaloScale));
  const int hh = static_cast<int>(std::round(ch * art::kHaloScale));
  const eng::Bitmap shadow = size >= 32 ? art::Draw("CardShadow", hw, hh) : eng::Bitmap{};
  for (const CardSpot& s : Pyramid(rows, size)) {
    const double rowLeft = left + (rows - 1 - s.row) * (cw * (1 + gapX)) / 2;
    const double x = rowLeft + s.col * cw * (1 + gapX);
    const double y = top + s.row * stepY * ch;
    Blit(cr, shadow, x - (hw - cw) / 2.0, y - (hh - ch) / 2.0);
    Blit(cr, art::CardFace(s.rank, s.suit, cw, ch), x, y);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kelbrin_icon SIZE PATH\n");
    return 2;
  }
  char* end = nullptr;
  const long size = std::strtol(argv[1], &end, 10);
  if (end == argv[1] || *end != '\0' || size < 8 || size > 1024) {
    std::fprintf(stderr, "kelbrin_icon: SIZE must be 8..1024\n");
    return 2;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  PaintTile(cr, static_cast<double>(size));
  PaintPyramid(cr, static_cast<int>(size));
  cairo_destroy(cr);
  const cairo_status_t st = cairo_surface_write_to_png(surface, argv[2]);
  cairo_surface_destroy(surface);
  if (st != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "kelbrin_icon: cannot write %s: %s\n", argv[2], cairo_status_to_string(st));
    return 1;
  }
  return 0;
}
