// Tuning of the window's frame loop. Owned by FramePacer (app/frame_pacer.h).
#pragma once

namespace app_tuning {

// Input may start a frame before it is due, but never sooner than this after the last one (the rate
// of a moving board), so a touch at rest is answered within a moving frame.
constexpr int kInputFrameRate = 45;
// The engine trusts a quiet spell from its third quiet frame and looks at the board again every 15th
// (once a second at the resting 15 fps); the idle loop sleeps from the one to the next.
constexpr int kQuietTrusted = 3;
constexpr int kLookEvery = 15;
// The idle loop sleeps only at a resting frame rate at most this.
constexpr int kIdleMaxFrameRate = 15;

}  // namespace app_tuning
