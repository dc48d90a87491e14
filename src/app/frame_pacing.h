// Tuning of the window's frame loop. Owned by FramePacer (app/frame_pacer.h).
#pragma once

namespace app_tuning {

// Input may start a frame before it is due, but never sooner than this after the last one (the rate
// of a moving board), so a touch at rest is answered within a moving frame.
constexpr int kInputFrameRate = 45;
// The engine trusts a quiet spell from its third quiet frame; from there the idle loop sleeps until
// something is due.
constexpr int kQuietTrusted = 3;
// The idle loop sleeps only at a resting frame rate at most this.
constexpr int kIdleMaxFrameRate = 15;

}  // namespace app_tuning
