// Every duration of the game's motions and timed windows, in seconds. Plain constants; the card,
// banner, stock and save code read them from here.
#pragma once

namespace Timing {

// Slides and turns.
inline constexpr float kMove = 0.2f;          // a card, button or banner slide; a card's half-turn pair
inline constexpr float kDealStagger = 0.03f;  // between the pyramid cards of a deal
inline constexpr double kDealSettle = 0.08;   // after a pyramid card's slide starts, before its order is set
inline constexpr double kStockDealt = 1.04;   // the stock takes its order once the pyramid is out
inline constexpr double kHold = 0.1;          // an operation keeps input waiting this long past its start
inline constexpr float kReDeckStagger = 0.01f;  // between cards turned back onto the stock
inline constexpr float kReDeckFlip = 0.5f;      // before the new open card turns face up after a re-deck
inline constexpr double kShadowTidy = 0.175;    // before the stock and waste shadows are tidied
inline constexpr double kRemoveFall = 3;        // a removed card falls this long before it is parked

// Scoring.
inline constexpr double kComboWindow = 2.2;  // a removal within this of the last one continues the chain
inline constexpr double kComboHold = 1.8;    // the combo banner rests this long
inline constexpr float kLineBannerHold = 0.6f;
inline constexpr float kBonusBannerHold = 1.0f;
inline constexpr double kComboScoreHold = 0.6;
inline constexpr float kBurst = 0.5f;  // the burst behind a banner grows and fades

// Game flow.
inline constexpr double kBeforeDeal = 0.5;     // gathered cards wait before the deal
inline constexpr double kAfterDeal = 0.8;      // before the music starts after a deal
inline constexpr double kAfterRestore = 0.65;  // before sign-in after a restored game
inline constexpr double kEndHold = 0.5;        // input waits this long after the game is over
inline constexpr double kAllUndoHold = 0.3;

// The result screen, continues and coins.
inline constexpr float kResultSlide = 0.2f;     // the panel and each "New" mark slide in (and the panel out)
inline constexpr double kNewRecordSound = 0.2;  // after the "New" marks start, their sound
inline constexpr double kBeforeNewMarks = 0.1;  // after the music starts, when a figure is new
inline constexpr double kButtonsChangedHold = 0.2;  // and again when a continue button was turned off
inline constexpr double kBeforeReview = 0.5;        // before the rate-this-app question
inline constexpr double kVideoPoll = 0.1;           // how often a rewarded video is asked how it went
inline constexpr double kAfterVideo = 0.2;          // a watched video, then its reward
inline constexpr double kSharePoll = 0.1;           // the share's picture is looked for this often
inline constexpr double kShareFileWait = 3.0;       // and given up on after this long
inline constexpr double kRippleOldGone = 0.25;      // a new ripple ends the host's older one this much later
inline constexpr float kRippleSpeed = 4.0f;         // a button ripple's rate (fraction of the way per second)
inline constexpr float kShareNotice = 3.0f;         // the desktop's "picture saved" notice stays this long
inline constexpr float kLinkNotice = 8.0f;  // a link or mail that did not open: its address shows this long
inline constexpr double kAfterCoinGrant = 0.2;  // the coin banner has gone, then the board takes input
inline constexpr double kCoinButtonCheck =
    0.5;  // how often a move in progress is looked at before the bonus shows
inline constexpr long long kCoinBonusLookAtMost =
    3600;                                        // the coin button reads the clock again at least this often
inline constexpr double kBackKeyGuard = 1;       // a second back key within this is ignored
inline constexpr double kSaveDebounce = 0.5;     // moves within this of each other give one write
inline constexpr double kSocialCacheWait = 0.5;  // for the game service's achievement list to arrive

// The menu.
inline constexpr float kMenuSlide = 0.2f;    // the menu slides over the board (and back)
inline constexpr double kCaretBlink = 0.53;  // the deal code's caret shows this long, then hides as long

// The board's captions (tooltips).
inline constexpr double kTipHover = 0.6;   // the mouse rests this long on a counter or locked button
inline constexpr double kTipPress = 0.5;   // a finger holds one this long
inline constexpr double kTipTap = 2.0;     // a tap's caption (the locked Undo) stays this long
inline constexpr double kTipLinger = 1.2;  // a held caption stays this long after the finger lifts

// Title and quit.
inline constexpr double kTitleSlideWait = 1;  // the faded title rests this long before it slides away
inline constexpr double kTitleUnload = 0.25;  // after the board takes input, before the title goes
inline constexpr double kQuitHold = 0.1;      // the quit screen rests this long before the end
inline constexpr double kQuitAdAfter = 180;   // seconds since start before the quit shows an interstitial
inline constexpr double kQuitAdPoll = 0.1;    // asks whether the interstitial still shows
inline constexpr double kQuitAdClosed = 0.2;  // after it closed, before the end

// Ads.
inline constexpr double kAdRetryWait = 10;       // a failed load looks for the network this often
inline constexpr double kAdShowLimit = 12;       // an ad still showing after this is taken down
inline constexpr double kRewardGrace = 0.5;      // a reward may still arrive this long after the close
inline constexpr double kHouseVideo = 5;         // a house video counts down this long
inline constexpr double kHouseInterstitial = 8;  // a house interstitial closes itself after this
inline constexpr double kHouseLoad = 1;          // a house ad takes this long to load

}  // namespace Timing
