// The title scene's content ("Title" with its panel, "BackgroundPanel" and the "DummyPanel" cover) and
// the quit screen's template. Objects are owned by the scene.
#pragma once
#include "common/define.h"
#include "engine/engine.h"

class Title;

namespace scenes {

// Builds the title over whatever the scene holds; it removes itself once the board takes input.
Title* BuildTitleScene(eng::Engine& engine, Define::Language deviceLanguage);

// "QuetCanvas": a canvas whose "Panel" covers the screen and whose "Panel/Image" shows a picture.
eng::Template QuetCanvasTemplate();

}  // namespace scenes
