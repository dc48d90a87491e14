// Card touch and drag input: press, release, carrying a selected card, dropping it on a partner, and the
// drawing-order and animation changes that show selection and partnership.
#include <algorithm>
#include <cmath>

#include "common/timing.h"
#include "game/pyramid_manager.h"
#include "motion/scene_manager.h"
#include "ui/ui_controller.h"

using eng::Sequence;
using eng::Vec3;

namespace {
eng::SpriteRenderer* Renderer(Card* c, const char* part) { return c->PartRenderer(part); }
bool OnBoard() { return UIController::GetSceneDiv() == Define::UIScene::Board; }
}  // namespace

void Card::OnPointerDown(int /*touchCount*/) {
  if (IsCommonDragging() && DraggingCard()) DraggingCard()->OnDragEndAction();
  if (pm && pm->SelectCard(this) && pm->IsCanSelect(this)) SelectAnimate(true);
}

void Card::OnPointerUp(const eng::PointerEvent&) {
  if (!OnBoard()) return;
  OnDragEndAction();
  if (pm && pm->SelectedCard == this) return;
  SelectAnimate(false);
}

void Card::OnDrag(const eng::PointerEvent&) {
  if (!OnBoard() || IsCommonDragging() || IsDragging) return;
  StartSequence(DragStep());
}

void Card::OnDragEndAction() {
  if (IsDragging) StartSequence(OnDragEndActionStep());
}

void Card::SetColliderSize() {
  auto* box = collider();
  Vec3 p = gameObject->transform.position();
  ColPosi = {p.x + box->offset.x, p.y + box->offset.y, p.z};
  eng::Rect r = box->WorldRect();
  ColLeftTop = {r.x, r.y + r.h, p.z};
  ColRightBottom = {r.x + r.w, r.y, p.z};
}

bool Card::IsColliderInside(Vec3 pt) const {
  return pt.x >= ColLeftTop.x && pt.y <= ColLeftTop.y && pt.x <= ColRightBottom.x && pt.y >= ColRightBottom.y;
}

bool Card::IsColliderNotMove(Vec3 pt) const {
  Vec3 d = pt - ColPosi;
  return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}

void Card::UnmarkPartner() {
  if (OtherSelectCardOnDrag) {
    pm->SetDragSelected(OtherSelectCardOnDrag, false);
    OtherSelectCardOnDrag = nullptr;
  }
}

Sequence Card::DragStep() {
  if (!pm->SelectedCard || pm->SelectedCard != this) {
    UnmarkPartner();
    co_return;
  }
  DraggingCard() = this;
  IsCommonDragging() = true;
  IsDragging = true;
  SetColliderSize();
  MySceneManager::ObjectMove moving;
  bool left = false;
  bool first = true;
  auto* engine = eng::Engine::Current();
  for (;;) {
    if (!first) {
      UnmarkPartner();
      auto hits = engine->OverlapCollider(collider(), 4);
      Vec3 me = gameObject->transform.position();
      std::vector<std::pair<float, eng::BoxCollider2D*>> byDist;
      for (auto* h : hits) {
        Vec3 o = h->gameObject->transform.position();
        byDist.emplace_back(std::hypot(o.x - me.x, o.y - me.y), h);
      }
      std::stable_sort(byDist.begin(), byDist.end(), [](auto& a, auto& b) { return a.first < b.first; });
      for (auto& [d, h] : byDist) {
        Card* other = h->gameObject->GetComponent<Card>();
        if (other && pm->IsCanSelect(other)) {
          OtherSelectCardOnDrag = other;
          pm->SetDragSelected(other, true);
          break;
        }
      }
    }
    first = false;
    if (!IsDragging || DragResetMoving.Valid()) {
      UnmarkPartner();
      co_return;
    }
    Vec3 pointer{0, 0, 0};
    const auto& touches = engine->touches();
    if (!touches.empty() && engine->mainCamera) {
      Vec3 w = engine->mainCamera->ScreenToWorldPoint({touches[0].position.x, touches[0].position.y, 0});
      pointer = {w.x, w.y, 0};
    }
    if (!left && !IsColliderInside(pointer)) left = true;
    if (left) {
      Vec3 p = gameObject->transform.position();
      gameObject->transform.SetPosition({pointer.x, pointer.y, p.z});
    }
    co_await eng::NextFrame();
  }
}

Sequence Card::OnDragEndActionStep() {
  Vec3 p = gameObject->transform.position();
  auto* box = collider();
  bool moved = !IsColliderNotMove({p.x + box->offset.x, p.y + box->offset.y, p.z});
  bool removed = false;
  Card* partner = OtherSelectCardOnDrag;
  if (pm->SelectedCard == this && partner && pm->IsCanSelect(partner) &&
      BoardState::IsCanRemove(Number, partner->Number))
    removed = pm->SelectCard(partner);
  if (!removed && pm->SelectedCard == this && moved) {
    std::string key;
    if (const DeckCard* d = pm->Board().DeckCards.Find(ID))
      key = d->IsTrashed ? "ALTDECK" : "DECK";
    else if (const LayoutCard* l = pm->Board().LayoutCards.Find(ID))
      key = LayoutKey(l->YIndex, l->XIndex);
    Vec3 place = pm->Location(key, p.z);
    {
      eng::CountGuard moving(PyramidManager::MovingCount());
      DragResetMoving =
          StartSequence(pm->MoveObject(gameObject, place, Timing::kMove, 0, true, false, 0, nullptr));
      co_await DragResetMoving;
      DragResetMoving = {};
    }
    pm->SelectCard(this);
  }
  DraggingCard() = nullptr;
  IsCommonDragging() = false;
  IsDragging = false;
}

void Card::SwitchImageSort(bool isSelect) {
  auto* img = Renderer(this, "CardImage");
  auto* shadow = Renderer(this, "CardShadow");
  auto* line = Renderer(this, "CardSelectLine");
  if (!img || !shadow || !line) return;
  if (isSelect) {
    ImageSortBk = img->sortingOrder;
    ShadowSortBk = shadow->sortingOrder;
    img->sortingOrder = line->sortingOrder - 1;
    shadow->sortingOrder = line->sortingOrder - 2;
  } else {
    img->sortingOrder = ImageSortBk;
    shadow->sortingOrder = ShadowSortBk;
  }
}

void Card::SwitchImageSort2(bool isSelect) {
  auto* img = Renderer(this, "CardImage");
  auto* line = Renderer(this, "CardSelectLine");
  if (!img || !line) return;
  if (isSelect) {
    LineSortBk = line->sortingOrder;
    line->sortingOrder = img->sortingOrder + 1;
  } else {
    line->sortingOrder = LineSortBk;
  }
}

void Card::SelectAnimate(bool isSelect) {
  auto* anim = gameObject->GetComponent<eng::Animator>();
  if (!isSelect) {
    if (anim) {
      anim->SetBool("CardNormal", true);
      anim->SetBool("CardPressed", false);
    }
    return;
  }
  if (auto* sh = Part("CardShadow"); sh && !sh->activeSelf()) sh->SetActive(true);
  if (anim) {
    anim->SetBool("CardPressed", true);
    anim->SetBool("CardNormal", false);
  }
}

void Card::Update() {
  if (!animator_) animator_ = gameObject->GetComponent<eng::Animator>();
  if (animator_ && animator_->changes() != animatorSeen_) {
    animatorSeen_ = animator_->changes();
    pressed_ = animator_->GetBool("CardPressed");
  }
  float target = animator_ && pressed_ ? 1.06f : 1.0f;
  if (pressScale_ == target) return;
  // The press animation runs at the moving frame rate.
  if (!pressMove_) pressMove_.emplace();
  float step = eng::Time::deltaTime() * 0.6f;  // about 0.1 s to press or release
  pressScale_ =
      pressScale_ < target ? std::min(target, pressScale_ + step) : std::max(target, pressScale_ - step);
  gameObject->transform.localScale = {pressScale_, pressScale_, 1};
  if (pressScale_ == target) pressMove_.reset();
}
