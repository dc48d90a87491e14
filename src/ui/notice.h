// A short notice over every screen but the dialogs ("NoticeCanvas" / "Notice"): one caption, its "{}"
// filled, gone after a few seconds or when the next notice comes. It takes no taps.
#pragma once
#include <string>

namespace ui {

inline constexpr const char* kNoticeCanvas = "NoticeCanvas";

// Shows caption `key` with `arg` in the current scene, in place of the notice before.
void ShowNotice(const std::string& key, const std::string& arg);

}  // namespace ui
