// Picture painters behind art::Draw(). Each takes an already-created canvas and paints into it.
#pragma once
#include <string>
#include <vector>

#include "art/canvas.h"

namespace art::detail {

void PaintCardFace(Canvas& c, int rank, int suit);
void PaintCardBack(Canvas& c);
void PaintDummyCard(Canvas& c);

// Shared by the face styles (card_faces.cpp): the white card with its border, and the corner index
// (the rank over its pip) in the top-left corner of a w x h card.
void CardBase(cairo_t* cr, double w, double h, uint32_t fill);
void CornerIndex(cairo_t* cr, int rank, int suit, double w, double h);
// The corner index's extent as fractions of the card: its right edge for a rank, and its bottom.
double IndexRight(int rank, double w, double h);
double IndexBottom();
double IndexRankBottom();
// The classic style's middle (classic_faces.cpp): pip layouts, the ace, and the court panel whose
// half-length figures come from court_figures.cpp.
void PaintClassicMiddle(cairo_t* cr, int rank, int suit, double w, double h);
// One court figure's upper half, drawn in the card's coordinates above the line y = h / 2 (the
// caller clips and mirrors it).
void PaintCourtFigure(cairo_t* cr, int rank, int suit, double w, double h);
// The three backs (card_backs.cpp).
void PaintBackPattern(Canvas& c, int back);

void PaintCardShadow(Canvas& c);
void PaintCardSelectLine(Canvas& c);
void PaintCardLine(Canvas& c);
void PaintButtonWaku(Canvas& c);
void PaintButtonLine(Canvas& c);
void PaintFocusRing(Canvas& c);
void PaintDialog(Canvas& c);
void PaintBarWaku(Canvas& c);
void PaintBuwa(Canvas& c);
void PaintTintPill(Canvas& c);
void PaintRippleDisc(Canvas& c);
void PaintResultPanel(Canvas& c);
void PaintResultRow(Canvas& c);
void PaintNewBadge(Canvas& c);

// The achievements and leaderboards screens' pictures (service_screens.cpp); false for other names.
bool PaintServiceArt(Canvas& c, const std::string& name);
const std::vector<std::string>& ServiceArtNames();
// The menu's switch and check pictures (menu.cpp); false for other names.
bool PaintMenuArt(Canvas& c, const std::string& name);
const std::vector<std::string>& MenuArtNames();
// The board's winnable badge (badge.cpp); false for other names.
bool PaintBadgeArt(Canvas& c, const std::string& name);
const std::vector<std::string>& BadgeArtNames();
// The title logo (any w x h; laid out on 900 x 640 and centred).
void PaintTitle(Canvas& c);

// The house ads' full-screen cards "HouseAd_Tip", "HouseAd_Record", "HouseAd_HowTo" (any w x h).
void PaintHouseAd(Canvas& c, const std::string& name);
const std::vector<std::string>& HouseAdNames();

// Square line icons, white unless noted; drawn in the centred square of the canvas.
void PaintIcon(Canvas& c, const std::string& name);

}  // namespace art::detail
