#include "art/art.h"

#include <unordered_map>

#include "art/glyphs.h"
#include "art/internal.h"

namespace art {

namespace {

using Painter = void (*)(detail::Canvas&, const std::string&);

const std::unordered_map<std::string, Painter>& Painters() {
  using detail::Canvas;
  static const auto* table = new std::unordered_map<std::string, Painter>{
      {"CardBack", [](Canvas& c, const std::string&) { detail::PaintCardBack(c); }},
      {"DummyCard", [](Canvas& c, const std::string&) { detail::PaintDummyCard(c); }},
      {"CardShadow", [](Canvas& c, const std::string&) { detail::PaintCardShadow(c); }},
      {"CardSelectLine", [](Canvas& c, const std::string&) { detail::PaintCardSelectLine(c); }},
      {"CardLine", [](Canvas& c, const std::string&) { detail::PaintCardLine(c); }},
      {"DeckRefresh_w", detail::PaintIcon},
      {"DeelRefresh_w", detail::PaintIcon},
      {"DeelRefresh_w_Donot", detail::PaintIcon},
      {"ButtonWaku", [](Canvas& c, const std::string&) { detail::PaintButtonWaku(c); }},
      {"ButtonLine", [](Canvas& c, const std::string&) { detail::PaintButtonLine(c); }},
      {"FocusRing", [](Canvas& c, const std::string&) { detail::PaintFocusRing(c); }},
      {"Menu_w", detail::PaintIcon},
      {"Undo_w", detail::PaintIcon},
      {"AllUndo_w", detail::PaintIcon},
      {"Redo_w", detail::PaintIcon},
      {"Hint_w", detail::PaintIcon},
      {"NewGame_w", detail::PaintIcon},
      {"Draw_w", detail::PaintIcon},
      {"Deal_w", detail::PaintIcon},
      {"End_w", detail::PaintIcon},
      {"Coin", detail::PaintIcon},
      {"Dialog", [](Canvas& c, const std::string&) { detail::PaintDialog(c); }},
      {"BarWaku", [](Canvas& c, const std::string&) { detail::PaintBarWaku(c); }},
      {"Buwa", [](Canvas& c, const std::string&) { detail::PaintBuwa(c); }},
      {"Pill", [](Canvas& c, const std::string&) { detail::PaintTintPill(c); }},
      {"RippleDisc", [](Canvas& c, const std::string&) { detail::PaintRippleDisc(c); }},
      {"Video_w", detail::PaintIcon},
      {"Gift_w", detail::PaintIcon},
      {"Share_w", detail::PaintIcon},
      {"ResultPanel", [](Canvas& c, const std::string&) { detail::PaintResultPanel(c); }},
      {"ResultRow", [](Canvas& c, const std::string&) { detail::PaintResultRow(c); }},
      {"NewBadge", [](Canvas& c, const std::string&) { detail::PaintNewBadge(c); }},
      {"Title", [](Canvas& c, const std::string&) { detail::PaintTitle(c); }},
      {"HouseAd_Tip", detail::PaintHouseAd},
      {"HouseAd_Record", detail::PaintHouseAd},
      {"HouseAd_HowTo", detail::PaintHouseAd},
  };
  return *table;
}

}  // namespace

eng::Bitmap CardFace(int rank, int suit, int w, int h) {
  detail::Canvas c(w, h);
  if (c.ok() && rank >= 1 && rank <= 13 && suit >= 0 && suit <= 3) detail::PaintCardFace(c, rank, suit);
  return c.ToBitmap();
}

eng::Bitmap Draw(const std::string& name, int w, int h) {
  detail::Canvas c(w, h);
  if (c.ok()) {
    const auto& painters = Painters();
    if (auto it = painters.find(name); it != painters.end())
      it->second(c, name);
    else if (!detail::PaintMenuArt(c, name) && !detail::PaintBadgeArt(c, name))
      detail::PaintServiceArt(c, name);
  }
  return c.ToBitmap();
}

const std::vector<std::string>& Names() {
  static const auto* names = [] {
    auto* v =
        new std::vector<std::string>{"CardBack",   "DummyCard",     "CardShadow",    "CardSelectLine",
                                     "CardLine",   "DeckRefresh_w", "DeelRefresh_w", "DeelRefresh_w_Donot",
                                     "ButtonWaku", "ButtonLine",    "Menu_w",        "Undo_w",
                                     "AllUndo_w",  "Hint_w",        "NewGame_w",     "Draw_w",
                                     "Deal_w",     "End_w",         "Coin",          "Dialog",
                                     "BarWaku",    "Buwa",          "Video_w",       "Gift_w",
                                     "Share_w",    "ResultPanel",   "ResultRow",     "NewBadge",
                                     "Title",      "RippleDisc",    "Pill",          "FocusRing",
                                     "Redo_w"};
    v->insert(v->end(), detail::ServiceArtNames().begin(), detail::ServiceArtNames().end());
    v->insert(v->end(), detail::HouseAdNames().begin(), detail::HouseAdNames().end());
    v->insert(v->end(), detail::MenuArtNames().begin(), detail::MenuArtNames().end());
    v->insert(v->end(), detail::BadgeArtNames().begin(), detail::BadgeArtNames().end());
    return v;
  }();
  return *names;
}

void SetFourColourSuits(bool on) { detail::FourColourSuits() = on; }
void SetFaceStyle(int style) { detail::FaceStyle() = style >= 0 && style < kFaceStyleCount ? style : 0; }
void SetCardBack(int back) { detail::BackStyle() = back >= 0 && back < kCardBackCount ? back : 0; }

}  // namespace art
