// UI element helpers.
#include "ui/ui_builder.h"

#include "art/art.h"

namespace ui {

eng::GameObject* Element(eng::Scene& s, eng::GameObject* parent, const std::string& name, eng::Vec2 anchor,
                         eng::Vec2 pos, eng::Vec2 size) {
  eng::GameObject* go = s.Create(name, parent ? &parent->transform : nullptr);
  auto* rt = go->AddComponent<eng::RectTransform>();
  rt->anchor = anchor;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  go->transform.localPosition = {pos.x, pos.y, 0};
  return go;
}

eng::GameObject* ImageElement(eng::Scene& s, eng::GameObject* parent, const std::string& name,
                              const std::string& sprite, eng::Vec2 pos, eng::Vec2 size) {
  eng::GameObject* go = Element(s, parent, name, {0.5f, 0.5f}, pos, size);
  auto* img = go->AddComponent<eng::Image>();
  if (!sprite.empty()) img->sprite = eng::MakeSprite(sprite, size);
  if (sprite == "ButtonWaku") img->sprite->cornerRadius = art::kButtonCorner;  // a ripple keeps inside
  return go;
}

eng::GameObject* TextElement(eng::Scene& s, eng::GameObject* parent, const std::string& name,
                             const std::string& text, eng::Vec2 pos, eng::Vec2 size, int fontSize,
                             eng::Color color) {
  eng::GameObject* go = Element(s, parent, name, {0.5f, 0.5f}, pos, size);
  auto* t = go->AddComponent<eng::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  return go;
}

}  // namespace ui
