// The card view: one scene object per card with its face, back, shadow and outline parts.
// Owned by the scene; the game manager keeps them in Cards for the life of the board scene.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "common/define.h"
#include "engine/engine.h"
#include "motion/scene_manager.h"
#include "ui/ui_controller.h"

class PyramidManager;

class Card : public eng::Behaviour, public eng::PointerHandler {
 public:
  std::string ID;
  int Number = 0;
  Define::CardMark Mark = Define::CardMark::Spade;
  PyramidManager* pm = nullptr;
  static bool& IsCommonDragging() { return UIController::IsCardDragging(); }  // a card drag is in progress

  void Init(int number, Define::CardMark mark);

  // Input (game/card_input.cpp). Touch-downs arrive from the multi-touch manager; release and drag
  // from the engine's pointer events.
  void OnPointerDown(int touchCount);
  void OnPointerUp(const eng::PointerEvent&) override;
  void OnDrag(const eng::PointerEvent&) override;
  void OnDragEndAction();
  eng::Sequence OnDragEndActionStep();
  eng::Sequence DragStep();
  void SetColliderSize();
  bool IsColliderInside(eng::Vec3 point) const;
  bool IsColliderNotMove(eng::Vec3 point) const;
  void SwitchImageSort(bool isSelect);
  void SwitchImageSort2(bool isSelect);
  void SelectAnimate(bool isSelect);

  eng::Vec3 ColPosi, ColLeftTop, ColRightBottom;
  bool IsDragging = false;
  Card* OtherSelectCardOnDrag = nullptr;
  eng::SequenceHandle DragResetMoving;
  int ImageSortBk = 0, ShadowSortBk = 0, LineSortBk = 0;
  static Card*& DraggingCard() { return AppContext::Current().game.DraggingCard; }

  eng::GameObject* Part(const char* name) const;
  eng::SpriteRenderer* PartRenderer(const char* name) const;
  eng::Rigidbody2D* rigid() const { return gameObject->GetComponent<eng::Rigidbody2D>(); }
  eng::BoxCollider2D* collider() const { return gameObject->GetComponent<eng::BoxCollider2D>(); }
  bool IsRendered() const;
  bool IsBack() const;     // the back is showing
  void Update() override;  // the pressed look

 private:
  void UnmarkPartner();
  float pressScale_ = 1;
  eng::Animator* animator_ = nullptr;
  uint64_t animatorSeen_ = UINT64_MAX;  // the animator's changes() when "CardPressed" was last read
  bool pressed_ = false;
  std::optional<MySceneManager::ObjectMove> pressMove_;  // held while the press animation runs
};
