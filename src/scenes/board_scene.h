// The board scene's content: camera, managers, the card and dummy-card templates, the bars, buttons,
// counters and the under-stock mark. Objects are owned by the scene.
#pragma once
#include "engine/engine.h"

class PyramidManager;

namespace scenes {

// Builds the board scene into the engine's scene and lays out its canvases.
PyramidManager* BuildBoardScene(eng::Engine& engine);

// Places the Draw/Deal/End buttons and the stock counters from the board geometry (on start and resize).
void PlaceBoardControls(eng::Engine& engine);

// The motion curve: a smooth ease-out.
float MovingCurve(float t);

}  // namespace scenes
