// Templates of the animated effects: score banners, combo banners and the burst. Each carries the
// "Animate" tag while it exists, so waits for effects see it.
#pragma once
#include "engine/engine.h"

class PyramidManager;

namespace scenes {
void SetEffectTemplates(PyramidManager& pm);
}
