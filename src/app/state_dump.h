// The board state as JSON: the game manager's counters and open cards, every card record in table order
// with its drawing order and world position, the history, the screen and the analytics events.
#pragma once
#include <string>

class PyramidManager;

std::string DumpState(const PyramidManager& pm);
