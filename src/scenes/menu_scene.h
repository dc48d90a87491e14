// The menu's objects over the board: the sliding panel with its top bar, the root rows, the records,
// language, colour, how-to and application panels; wires them to the menu manager.
#pragma once
#include "engine/engine.h"

class MenuManager;
class UIController;

namespace scenes {

void BuildMenu(eng::Scene& s, eng::GameObject* uiParent, MenuManager* menu);

}  // namespace scenes
