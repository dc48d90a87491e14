// The card view: one scene object per card with its face, back, shadow and outline parts.
// Owned by the scene; the game manager keeps them in Cards for the life of the board scene.
#pragma once
#include <string>

#include "engine/engine.h"
#include "game/define.h"

class PyramidManager;

class Card : public eng::Behaviour, public eng::PointerHandler {
 public:
  std::string ID;
  int Number = 0;
  Define::CardMark Mark = Define::CardMark::Spade;
  PyramidManager* pm = nullptr;
  static inline bool IsCommonDragging = false;  // a card drag is in progress

  void Init(int number, Define::CardMark mark);

  eng::GameObject* Part(const char* name) const;
  eng::SpriteRenderer* PartRenderer(const char* name) const;
  eng::Rigidbody2D* rigid() const { return gameObject->GetComponent<eng::Rigidbody2D>(); }
  eng::BoxCollider2D* collider() const { return gameObject->GetComponent<eng::BoxCollider2D>(); }
  bool IsRendered() const;
  bool IsBack() const;  // the back is showing
};
