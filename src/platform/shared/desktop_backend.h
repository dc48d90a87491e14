// What the two desktop backends' bundles share: the stand-ins for the online services (the local game
// service, the house ads) and the SDL audio device.
#pragma once
#include "platform/backend.h"

namespace eng {

// Gives `b` (its platform made) the local game service in the private files folder, the house ads of
// `standIns` and the SDL audio device. The native dialog stays null: the game's in-game modal stands in.
void AddDesktopParts(Backend& b, const DesktopStandIns& standIns);

}  // namespace eng
