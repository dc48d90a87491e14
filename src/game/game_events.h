// What the game manager tells the parts that sit above src/game/ (the save keeper, the combo banners,
// the result flow, the game's audio). The manager raises them; each part connects to its own group.
#pragma once
#include "common/define.h"
#include "common/signal.h"
#include "engine/sequence.h"

// The save keeper (src/persistence/).
struct SaveEvents {};

// The combo banners (src/scoring/).
struct ComboEvents {};

// The result flow: the end of a game, the result screen, continues, coins, sharing (src/scoring/).
struct ResultEvents {};

// The game's audio: effects, music, focus, the quit sequence (src/audio/).
struct AudioEvents {};

struct GameEvents {
  SaveEvents save;
  ComboEvents combo;
  ResultEvents result;
  AudioEvents audio;
};
