// Rendering: world sprites in drawing order, then the canvases in hierarchy order. A frame whose draw
// list equals the last one is not drawn again.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/engine.h"

namespace eng {

TextureId Engine::PictureTexture(const std::string& name, int pw, int ph) {
  if (auto it = pictures_.find(std::forward_as_tuple(name, pw, ph)); it != pictures_.end()) {
    it->second.used = static_cast<uint64_t>(renderedFrames_);
    return it->second.id;
  }
  TextureId id = 0;
  if (generator_ && pw > 0 && ph > 0) id = platform_->CreateTexture(generator_(name, pw, ph));
  size_t bytes = id ? static_cast<size_t>(pw) * static_cast<size_t>(ph) * 4 : 0;
  pictures_[PictureKey{name, pw, ph}] = {id, bytes, static_cast<uint64_t>(renderedFrames_)};
  pictureBytes_ += bytes;
  return id;
}

TextureId Engine::DrawTextureFor(const DrawCmd& c, bool settled, bool* standIn) {
  const uint64_t now = static_cast<uint64_t>(renderedFrames_);
  auto key = std::forward_as_tuple(c.key, c.pw, c.ph);
  if (auto it = pictures_.find(key); it != pictures_.end()) {
    it->second.used = now;
    return it->second.id;
  }
  auto ask = asked_.find(key);
  bool askedBefore = ask != asked_.end() && ask->second + 1 == now;
  if (!settled && !askedBefore) {
    // The nearest cached size of the same picture, by the ratio of the areas.
    auto best = pictures_.end();
    double bestScore = 0;
    const double want = static_cast<double>(c.pw) * c.ph;
    for (auto it = pictures_.lower_bound({c.key, INT32_MIN, INT32_MIN});
         it != pictures_.end() && std::get<0>(it->first) == c.key; ++it) {
      if (!it->second.id) continue;
      double have = static_cast<double>(std::get<1>(it->first)) * std::get<2>(it->first);
      double score = std::fabs(std::log(have / want));
      if (best == pictures_.end() || score < bestScore) best = it, bestScore = score;
    }
    if (best != pictures_.end()) {
      if (ask != asked_.end())
        ask->second = now;
      else
        asked_.emplace(PictureKey{c.key, c.pw, c.ph}, now);
      best->second.used = now;
      *standIn = true;
      return best->second.id;
    }
  }
  if (ask != asked_.end()) asked_.erase(ask);
  return PictureTexture(c.key, c.pw, c.ph);
}

void Engine::TrimPictures() {
  const uint64_t now = static_cast<uint64_t>(renderedFrames_);
  for (auto it = asked_.begin(); it != asked_.end();)
    it = it->second + 1 < now ? asked_.erase(it) : std::next(it);
  if (pictureBytes_ <= pictureBudget) return;
  std::vector<std::pair<uint64_t, std::map<PictureKey, Picture>::iterator>> old;
  for (auto it = pictures_.begin(); it != pictures_.end(); ++it)
    if (it->second.used < now) old.emplace_back(it->second.used, it);
  std::sort(old.begin(), old.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [used, it] : old) {
    if (pictureBytes_ <= pictureBudget) break;
    platform_->DestroyTexture(it->second.id);
    pictureBytes_ -= it->second.bytes;
    pictures_.erase(it);
  }
}

void Engine::ReleaseUndrawnPictures(size_t keepBytes) {
  if (renderedFrames_ == 0) return;
  const uint64_t last = static_cast<uint64_t>(renderedFrames_) - 1;  // the frame on screen
  std::vector<std::pair<uint64_t, std::map<PictureKey, Picture>::iterator>> undrawn;
  size_t bytes = 0;
  for (auto it = pictures_.begin(); it != pictures_.end(); ++it)
    if (it->second.used < last) {
      undrawn.emplace_back(it->second.used, it);
      bytes += it->second.bytes;
    }
  std::sort(undrawn.begin(), undrawn.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [used, it] : undrawn) {
    if (bytes <= keepBytes) break;
    platform_->DestroyTexture(it->second.id);
    bytes -= it->second.bytes;
    pictureBytes_ -= it->second.bytes;
    pictures_.erase(it);
  }
}

void Engine::DropPictures() {
  for (auto& [k, p] : pictures_) platform_->DestroyTexture(p.id);
  pictures_.clear();
  asked_.clear();
  pictureBytes_ = 0;
}

TextureId Engine::TextTexture(const DrawCmd& c, int* w, int* h) {
  const int face = static_cast<int>(c.face);
  auto key = std::forward_as_tuple(face, c.pw, c.key);
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastUsed = frame_;
    *w = it->second.w;
    *h = it->second.h;
    return it->second.id;
  }
  TextTex t{0, 0, 0, frame_};
  t.id = platform_->TextTexture(c.key, c.face, c.pw, Color{1, 1, 1, 1}, &t.w, &t.h);
  texts_.emplace(std::make_tuple(face, c.pw, c.key), t);
  *w = t.w;
  *h = t.h;
  return t.id;
}

void Engine::TextPieces(const DrawCmd& c, std::vector<TextPiece>& out) {
  out.clear();
  const auto align = static_cast<Text::Align>(c.ph);
  auto place = [&](float anchor, int w) {
    if (align == Text::Align::Left) return anchor + w / 2.0f;
    if (align == Text::Align::Right) return anchor - w / 2.0f;
    return anchor;
  };
  if ((align == Text::Align::Left && !c.lineByLine) || c.key.find('\n') == std::string::npos) {
    int w = 0, h = 0;
    TextureId id = TextTexture(c, &w, &h);
    if (id) out.push_back({id, place(c.cx, w), c.cy, w, h});
    return;
  }
  DrawCmd line = c;
  int lineH = 0;
  size_t count = 0;
  for (size_t start = 0; start <= c.key.size(); ++count) {
    size_t end = std::min(c.key.find('\n', start), c.key.size());
    line.key = c.key.substr(start, end - start);
    int w = 0, h = 0;
    TextureId id = line.key.empty() ? 0 : TextTexture(line, &w, &h);
    out.push_back({id, place(c.cx, w), 0, w, h});
    lineH = std::max(lineH, h);
    start = end + 1;
  }
  // A twelfth of a line between lines.
  const float pitch = static_cast<float>(lineH + lineH / 12);
  const float top = c.cy + (pitch * static_cast<float>(count - 1) + static_cast<float>(lineH)) / 2;
  for (size_t i = 0; i < out.size(); ++i)
    out[i].cy = top - static_cast<float>(lineH) / 2 - pitch * static_cast<float>(i);
  std::erase_if(out, [](const TextPiece& p) { return p.id == 0; });
}

std::optional<Engine::TextBox> Engine::DrawnText(const GameObject* go) {
  auto* tx = go ? go->GetComponent<Text>() : nullptr;
  auto* rt = go ? go->GetComponent<RectTransform>() : nullptr;
  if (!tx || !rt || !tx->enabled || tx->text.empty()) return std::nullopt;
  const Transform& t = go->transform;
  Vec3 p = t.position();
  Vec3 s = t.lossyScale();
  const float boxW = rt->sizeDelta.x * s.x;
  float anchor = p.x;
  if (tx->align == Text::Align::Left) anchor = p.x - boxW / 2;
  if (tx->align == Text::Align::Right) anchor = p.x + boxW / 2;
  DrawCmd c{1,
            tx->text,
            static_cast<int>(std::lround(tx->fontSize * std::fabs(s.y))),
            static_cast<int>(tx->align),
            anchor,
            p.y,
            0,
            0,
            0,
            Color{1, 1, 1, 1},
            tx->face};
  c.lineByLine = tx->lineByLine;
  if (c.pw <= 0) return std::nullopt;
  std::vector<TextPiece> pieces;
  TextPieces(c, pieces);
  if (pieces.empty()) return TextBox{c.pw, Rect{anchor, p.y, 0, 0}};
  float x0 = pieces[0].cx - pieces[0].w / 2.0f, x1 = x0, y0 = pieces[0].cy - pieces[0].h / 2.0f, y1 = y0;
  for (const TextPiece& q : pieces) {
    x0 = std::min(x0, q.cx - q.w / 2.0f);
    x1 = std::max(x1, q.cx + q.w / 2.0f);
    y0 = std::min(y0, q.cy - q.h / 2.0f);
    y1 = std::max(y1, q.cy + q.h / 2.0f);
  }
  return TextBox{c.pw, Rect{x0, y0, x1 - x0, y1 - y0}};
}

std::optional<float> Engine::MeasureText(const std::string& utf8, FontFace face, int pixelSize) {
  if (utf8.empty() || pixelSize <= 0) return std::nullopt;
  DrawCmd c{1,   utf8, pixelSize, static_cast<int>(Text::Align::Center), 0, 0, 0, 0, 0, Color{1, 1, 1, 1},
            face};
  std::vector<TextPiece> pieces;
  TextPieces(c, pieces);
  if (pieces.empty()) return std::nullopt;
  int widest = 0;
  for (const TextPiece& q : pieces) widest = std::max(widest, q.w);
  return static_cast<float>(widest);
}

void Engine::UnloadUnusedAssets() {
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (it->second.lastUsed + 2 < frame_) {
      platform_->DestroyTexture(it->second.id);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

void Engine::ReloadPictures(const std::function<bool(const std::string&)>& match) {
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    if (match && match(std::get<0>(it->first))) {
      platform_->DestroyTexture(it->second.id);
      pictureBytes_ -= it->second.bytes;
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }
  lastDraw_.clear();
  drawnOnce_ = false;
}

void Engine::DrawUI(Transform* t, const Transform::Pose* parent, std::vector<DrawCmd>& out, Color look) {
  GameObject* go = t->gameObject();
  if (!go->activeSelf()) return;
  if (auto* cv = go->GetComponent<Canvas>(); cv && !cv->enabled) return;
  // The world pose from the parent's, carried down the walk (the sums Transform::WorldPose does).
  const Transform::Pose pose =
      parent ? t->PoseUnder(*parent) : Transform::Pose{t->localPosition, t->localRotation, t->localScale};
  // A button that cannot be used is faded; a held one is darkened.
  if (auto* b = go->GetComponent<Button>()) {
    if (!b->interactable)
      look.a *= 0.38f;
    else if (b->pressed)
      look = {look.r * 0.86f, look.g * 0.86f, look.b * 0.86f, look.a};
  }
  auto tinted = [&](Color c) { return Color{c.r * look.r, c.g * look.g, c.b * look.b, c.a * look.a}; };
  auto* rt = go->GetComponent<RectTransform>();
  if (rt) {
    Vec3 p = pose.position;
    Vec3 s = pose.scale;
    float w = rt->sizeDelta.x * s.x, h = rt->sizeDelta.y * s.y;
    float angle = pose.rotation.ZAngle();
    if (auto* img = go->GetComponent<Image>(); img && img->enabled && img->color.a > 0) {
      if (img->sprite) {
        int pw = static_cast<int>(std::lround(std::fabs(w))),
            ph = static_cast<int>(std::lround(std::fabs(h)));
        float dw = static_cast<float>(pw), dh = static_cast<float>(ph);
        if (img->scaleAnimated) {
          float cs = CanvasScale();
          pw = static_cast<int>(std::lround(rt->sizeDelta.x * cs));
          ph = static_cast<int>(std::lround(rt->sizeDelta.y * cs));
          dw = std::fabs(w);
          dh = std::fabs(h);
        }
        out.push_back(
            {0, img->sprite->name, pw, ph, p.x, p.y, dw, dh, angle, tinted(img->color), kFontLatin});
      } else {
        out.push_back({2, "", 0, 0, p.x, p.y, w, h, 0, tinted(img->color), kFontLatin});
      }
      if (img->clipToParent) out.back().mask = ParentRectMask(*t);
    }
    if (auto* tx = go->GetComponent<Text>(); tx && tx->enabled && !tx->text.empty() && tx->color.a > 0) {
      int px = static_cast<int>(std::lround(tx->fontSize * std::fabs(s.y)));
      float cx = p.x;
      if (tx->align == Text::Align::Left) cx = p.x - w / 2;
      if (tx->align == Text::Align::Right) cx = p.x + w / 2;
      out.push_back(
          {1, tx->text, px, static_cast<int>(tx->align), cx, p.y, 0, 0, 0, tinted(tx->color), tx->face});
      out.back().lineByLine = tx->lineByLine;
      if (tx->clipToParent) out.back().mask = ParentRectMask(*t);
    }
  }
  for (auto* ch : t->children()) DrawUI(ch, &pose, out, look);
}

std::optional<Mask> Engine::ParentRectMask(const Transform& t) {
  const Transform* parent = t.parent();
  auto* rt = parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
  if (!rt) return std::nullopt;
  Mask m{rt->ScreenRect()};
  if (auto* img = parent->gameObject()->GetComponent<Image>(); img && img->sprite)
    m.radius = img->sprite->cornerRadius * m.rect.h;
  return m;
}

Rect Engine::SpriteScreenBox(const SpriteRenderer& sr, float ppu) const {
  const Transform& t = sr.gameObject->transform;
  Quat q = t.rotation();
  Vec3 s = t.lossyScale(), p = t.position();
  Vec3 sp = mainCamera->WorldToScreenPoint({p.x + sr.offset.x, p.y + sr.offset.y, p.z});
  float w = sr.sprite->size.x * ppu * std::fabs(s.x) * q.HorizontalScale(),
        h = sr.sprite->size.y * ppu * std::fabs(s.y);
  float rad = q.ZAngle() * kDeg2Rad, c = std::fabs(std::cos(rad)), n = std::fabs(std::sin(rad));
  float bw = c * w + n * h, bh = n * w + c * h;
  return {sp.x - bw / 2, sp.y - bh / 2, bw, bh};
}

// Drops pictures that an opaque card drawn later covers exactly (the stacked stock, a gathered deck).
void Engine::CullCovered(std::vector<DrawCmd>& list, size_t from) {
  std::vector<std::array<int, 4>> covers;
  std::vector<bool> keep(list.size(), true);
  auto rectOf = [](const DrawCmd& c) {
    return std::array<int, 4>{static_cast<int>(std::lround(c.cx * 2)),
                              static_cast<int>(std::lround(c.cy * 2)), static_cast<int>(std::lround(c.w * 2)),
                              static_cast<int>(std::lround(c.h * 2))};
  };
  for (size_t i = list.size(); i-- > from;) {
    const DrawCmd& c = list[i];
    if (c.kind != 0 || std::fabs(c.angle) > 1e-3f) continue;
    auto r = rectOf(c);
    if (std::find(covers.begin(), covers.end(), r) != covers.end()) {
      keep[i] = false;
      continue;
    }
    if (c.occluder) covers.push_back(r);
  }
  size_t w = from;
  for (size_t i = from; i < list.size(); ++i)
    if (keep[i]) {
      if (w != i) list[w] = std::move(list[i]);  // a self-move would empty the picture's name
      ++w;
    }
  list.resize(w);
}

void Engine::BuildDrawList(std::vector<DrawCmd>& out) {
  out.clear();
  if (!mainCamera) return;
  // Each picture's world pose in one walk up its parents (the same sums as position(), rotation() and
  // lossyScale() one by one).
  using Item = DrawItem;
  std::vector<Item>& items = drawItems_;
  items.clear();
  const auto& objs = scene_->objects();
  for (size_t i = 0; i < objs.size(); ++i) {
    GameObject* go = objs[i];
    auto* sr = go->GetComponent<SpriteRenderer>();
    if (!sr || !sr->enabled || !sr->sprite || sr->sprite->name.empty() || !go->activeInHierarchy()) continue;
    items.push_back({sr, go->transform.WorldPose(), i});
  }
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.sr->sortingOrder != b.sr->sortingOrder) return a.sr->sortingOrder < b.sr->sortingOrder;
    if (a.pose.position.z != b.pose.position.z) return a.pose.position.z > b.pose.position.z;
    return a.idx < b.idx;
  });
  float ppu = mainCamera->PixelsPerUnit();
  size_t firstWorld = out.size();
  for (auto& it : items) {
    Quat q = it.pose.rotation;
    Vec3 s = it.pose.scale;
    Vec3 p = it.pose.position;
    Vec3 sp = mainCamera->WorldToScreenPoint({p.x + it.sr->offset.x, p.y + it.sr->offset.y, p.z});
    float w = it.sr->sprite->size.x * ppu * std::fabs(s.x), h = it.sr->sprite->size.y * ppu * std::fabs(s.y);
    int pw = static_cast<int>(std::lround(w)), ph = static_cast<int>(std::lround(h));
    float hs = q.HorizontalScale();
    if (w * hs < 0.5f) continue;  // edge-on
    // Unturned pictures are drawn at their exact pixel size so the backend can blit them unscaled.
    float dw = hs > 0.9999f ? static_cast<float>(pw) : w * hs;
    out.push_back({0, it.sr->sprite->name, pw, ph, sp.x, sp.y, dw, static_cast<float>(ph), q.ZAngle(),
                   it.sr->color, kFontLatin, it.sr->sprite->occluder && it.sr->color.a >= 1});
    if (it.sr->clipToParent) {
      const Transform* parent = it.sr->gameObject->transform.parent();
      auto* host = parent ? parent->gameObject()->GetComponentInParent<SpriteRenderer>() : nullptr;
      if (host && host->sprite) {
        Mask m{SpriteScreenBox(*host, ppu)};
        m.radius = host->sprite->cornerRadius * host->sprite->size.y * ppu *
                   std::fabs(host->gameObject->transform.lossyScale().y);
        out.back().mask = m;
        out.back().occluder = false;
      }
    }
  }
  CullCovered(out, firstWorld);
  std::vector<Transform*> canvases;
  for (auto* root : scene_->Roots())
    if (root->gameObject()->GetComponent<Canvas>()) canvases.push_back(root);
  std::stable_sort(canvases.begin(), canvases.end(), [](Transform* a, Transform* b) {
    return a->gameObject()->GetComponent<Canvas>()->order < b->gameObject()->GetComponent<Canvas>()->order;
  });
  for (auto* c : canvases) DrawUI(c, nullptr, out, Color{1, 1, 1, 1});
  DropHidden(out);
}

// Everything under the last opaque fill that covers the whole screen is never seen (the title's cover at
// the start): it is not drawn. Its pictures are made a few a frame from the second frame on (MakeHidden),
// so the first frame is quick and the frame that uncovers them has them ready.
void Engine::DropHidden(std::vector<DrawCmd>& list) {
  hidden_.clear();
  for (size_t i = list.size(); i-- > 0;) {
    const DrawCmd& c = list[i];
    if (c.kind != 2 || c.color.a < 1 || c.angle != 0 || c.mask) continue;
    if (c.cx - c.w / 2 <= 0 && c.cx + c.w / 2 >= screenW_ && c.cy - c.h / 2 <= 0 &&
        c.cy + c.h / 2 >= screenH_) {
      for (size_t k = 0; k < i; ++k)
        if (list[k].kind == 0) hidden_.emplace_back(list[k].key, list[k].pw, list[k].ph);
      list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

void Engine::MakeHidden() {
  if (renderedFrames_ == 0) return;
  int made = 0;
  for (const auto& [name, pw, ph] : hidden_) {
    if (auto it = pictures_.find({name, pw, ph}); it != pictures_.end()) {
      it->second.used = static_cast<uint64_t>(renderedFrames_);  // kept while the cover lasts
      continue;
    }
    if (made >= kHiddenPicturesPerFrame) continue;
    PictureTexture(name, pw, ph);
    ++made;
  }
}

void Engine::Render(bool force) {
  std::vector<DrawCmd>& list = drawScratch_;
  BuildDrawList(list);
  // A frame that repeats the last one is drawn again only when that one drew stand-ins for sizes in
  // motion: the motion has stopped, so its pictures are made at their own size.
  const bool repeat = drawnOnce_ && list == lastDraw_;
  if (!force && repeat && !drewStandIn_) return;
  // Screenshots draw every picture at its own size.
  const bool settled = force || repeat;
  bool standIn = false;
  platform_->BeginFrame(mainCamera ? mainCamera->backgroundColor : Color::RGB(0));
  const std::optional<Mask>* mask = nullptr;  // the one the platform has, once one was given
  for (auto& c : list) {
    if (mask ? !(*mask == c.mask) : c.mask.has_value()) {
      platform_->SetMask(c.mask);
      mask = &c.mask;
    }
    if (c.kind == 0) {
      TextureId id = DrawTextureFor(c, settled, &standIn);
      if (id) platform_->DrawTexture(id, c.cx, c.cy, c.w, c.h, c.angle, c.color);
    } else if (c.kind == 2) {
      platform_->FillRect({c.cx - c.w / 2, c.cy - c.h / 2, c.w, c.h}, c.color);
    } else {
      TextPieces(c, pieceScratch_);
      for (const TextPiece& q : pieceScratch_)
        platform_->DrawTexture(q.id, q.cx, q.cy, static_cast<float>(q.w), static_cast<float>(q.h), 0,
                               c.color);
    }
  }
  if (mask && *mask) platform_->SetMask(std::nullopt);
  platform_->EndFrame();
  MakeHidden();
  // Popping counters make a texture per font size; drop the ones not drawn for a while.
  if (texts_.size() > 96) {
    for (auto it = texts_.begin(); it != texts_.end();) {
      if (it->second.lastUsed + 30 < frame_) {
        platform_->DestroyTexture(it->second.id);
        it = texts_.erase(it);
      } else {
        ++it;
      }
    }
  }
  TrimPictures();
  std::swap(lastDraw_, list);
  drawnOnce_ = true;
  drewStandIn_ = standIn;
  ++renderedFrames_;
}

bool Engine::SaveScreenshot(const std::string& path) {
  Render(true);
  return platform_->SavePNG(path);
}

}  // namespace eng
