// Hands each new touch that lands on a card to that card, up to two fingers a frame.
#pragma once
#include "engine/engine.h"

class MultiTouchManager : public eng::Behaviour {
 public:
  void Update() override;
};
