// Procedural art: every picture the game shows is drawn here with Cairo at the on-screen pixel size.
// Returns plain bitmaps; the caller uploads them and owns the textures.
#pragma once
#include <string>
#include <vector>

#include "engine/platform.h"

namespace art {

// Card-sized pictures are drawn at exactly w x h pixels, the card's rectangle filling the bitmap.
// Halo pictures ("CardShadow", "CardSelectLine", "CardLine") are drawn at w x h where the card's rectangle
// is the centre (1 / kHaloScale) of the bitmap: the halo extends kHaloMargin of the card size each side.
constexpr float kHaloMargin = 0.08f;
constexpr float kHaloScale = 1.0f + 2.0f * kHaloMargin;

// "FocusRing": the keyboard focus outline hugs the picture's edges in a band of kFocusRingBand of
// min(w, h) (at least 6 pixels); the focused thing's rectangle goes inside that band.
constexpr float kFocusRingBand = 0.07f;

// "Dialog" leaves this fraction of min(w, h) free on every side for its shadow; the panel is the rest.
constexpr float kDialogShadow = 0.04f;
// "ResultPanel": the header band's height as a fraction of the panel's height (shadow margin included).
constexpr float kResultHeader = 0.11f;

// "ServicePanel", "ServiceHeader", "ServiceFooter": the outer corners' radius as a fraction of the
// panel's width (without its shadow margin, which is kDialogShadow as for "Dialog").
constexpr float kServiceCorner = 0.06f;

// "ButtonWaku": its corners' radius as a fraction of its height.
constexpr float kButtonCorner = 0.2f;

// Card faces: rank 1..13, suit 0 spade, 1 heart, 2 club, 3 diamond; anything else is transparent.
// Sides <= 0 give an empty bitmap (here and in Draw); sides above 4096 are clamped to 4096.
eng::Bitmap CardFace(int rank, int suit, int w, int h);
// Faces drawn from now on use four suit colours (clubs green, diamonds blue) or the usual two.
void SetFourColourSuits(bool on);
// Faces drawn from now on: 0 a large centre pip and a crowned letter, 1 classic (pip layouts, court
// figures). Backs ("CardBack") drawn from now on: 0 navy lattice, 1 red rings, 2 green weave.
// Values out of range are taken as 0.
constexpr int kFaceStyleCount = 2;
constexpr int kCardBackCount = 3;
void SetFaceStyle(int style);
void SetCardBack(int back);

// Any other named picture:
//  "CardBack", "DummyCard"                         card-sized
//  "CardShadow", "CardSelectLine", "CardLine"       halo pictures
//  "DeckRefresh_w", "DeelRefresh_w", "DeelRefresh_w_Donot"   white line marks shown under the stock (square)
//  "ButtonWaku"       a flat rounded button plate (any w x h)
//  "ButtonLine"       the hint outline around a button plate (w x h; the plate is the centre 1/kHaloScale)
//  "FocusRing"        the keyboard focus outline (any w x h; see kFocusRingBand)
//  "Menu_w", "Undo_w", "AllUndo_w", "Hint_w", "NewGame_w", "Draw_w", "Deal_w", "End_w", "Coin"  icons
//  (square) "Dialog"           a modal panel background (any w x h) "BarWaku"          a white banner bar,
//  coloured by its tint (any w x h) "Buwa"             a white burst disc, grown and faded by code (square)
//  "Video_w", "Gift_w", "Share_w"   icons of the coin button and the result screen (square)
//  "ResultPanel"      the result screen's panel: a "Dialog" panel with a teal header band (any w x h)
//  "ResultRow"        a soft plate behind one figure of the result (any w x h)
//  "NewBadge"         the red rosette behind a "New" mark (square)
//  "ServicePanel"     the achievements and leaderboards screens' panel, shadow margin as "Dialog" (any w x h)
//  "ServiceHeader", "ServiceFooter"   its teal title band and its footer band, top or bottom corners
//                     rounded to match a panel as wide as they are plus its margins (any w x h)
//  "ServiceRow", "ServiceRowLocked"   an earned (gold-edged) or locked row plate (any w x h)
//  "BoardCard"        a leaderboard's card (any w x h)
//  "ProgressTrack", "ProgressFill"    a progress bar's pill and its gold fill (any w x h, w >= h)
//  "Badge_G", "BadgeLocked_G", "BadgeHidden"   an achievement's medal, earned, locked or hidden ("?");
//                     G is Star, Combo, Pyramid, Draw, Undo, Hint, Continue, Games or Special (square)
//  "RankDisc"         a white disc behind a rank, coloured by its tint (square)
//  "Back_w"           the back arrow (square)
//  "Pill"             a white pill with round ends, coloured by its tint (any w x h)
//  "RippleDisc"       a soft white disc for touch ripples, tinted and faded by code (square)
//  "SwitchOff", "SwitchOn"   a settings switch, off (grey, knob left) or on (teal, knob right) (w >= h)
//  "Check_w"          the selection check mark (square)
//  "HowTo"            the how-to picture: pyramid, stock, waste numbered 1-3; a pair; a King (900 x 440)
//  "kelbrinicon"      the application panel's picture: the title logo
//  "Title"            the title logo: a pyramid of cards over the game's name (any w x h, 900 x 640 best)
//  "HouseAd_Tip", "HouseAd_Record", "HouseAd_HowTo"   the house ads' full-screen cards (any w x h)
// Unknown names give a transparent bitmap of the asked size.
eng::Bitmap Draw(const std::string& name, int w, int h);

// Every name Draw() knows.
const std::vector<std::string>& Names();

}  // namespace art
