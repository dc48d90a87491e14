// Built-in components: camera, sprites, 2D physics bodies and colliders, visibility, animator, audio.
// Components are owned by their GameObject.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/object.h"
#include "engine/platform.h"

namespace eng {

// A named picture. `size` is its size in world units (sprites) or reference pixels (UI images).
// The picture is drawn by the resource generator at the on-screen pixel size of `size`.
struct Sprite {
  std::string name;
  Vec2 size;
  // An opaque card shape: a picture it covers exactly, unturned, is not drawn.
  bool occluder = false;
  // The picture's rounded corners, their radius as a fraction of its height: what is clipped to its shape
  // follows them.
  float cornerRadius = 0;
};
using SpritePtr = std::shared_ptr<Sprite>;
inline SpritePtr MakeSprite(std::string name, Vec2 size) {
  return std::make_shared<Sprite>(Sprite{std::move(name), size});
}

class Camera : public Component {
 public:
  float orthographicSize = 5;
  Color backgroundColor = Color::RGB(0x000000);
  // Set by the engine each frame from the screen.
  int pixelWidth = 1080, pixelHeight = 1920;

  float PixelsPerUnit() const { return pixelHeight / (2.0f * orthographicSize); }
  Vec3 ViewportToWorldPoint(Vec3 v) const;
  Vec3 WorldToScreenPoint(Vec3 w) const;
  Vec3 ScreenToWorldPoint(Vec3 s) const;
  Vec3 WorldToViewportPoint(Vec3 w) const;
};

class SpriteRenderer : public Component {
 public:
  SpritePtr sprite;
  int sortingOrder = 0;
  Color color;
  Vec2 offset;  // local offset of the picture's centre
  // Drawn only inside the picture of the sprite renderer at or above its parent, as that one is drawn on
  // the screen (unturned; a turned one's screen box), with its picture's rounded corners.
  bool clipToParent = false;
  // World-space bounds of the picture (axis-aligned, ignoring rotation).
  Rect Bounds() const;
};

class Rigidbody2D : public Component {
 public:
  bool simulated = true;
  float gravityScale = 0;
  Vec2 velocity;
  float angularVelocity = 0;  // degrees per second
  float rotation = 0;         // degrees about z
  float mass = 1;
  Vec2 pendingForce;
  void AddForce(Vec2 f) { pendingForce = pendingForce + f; }
  void MovePosition(Vec2 p);
};

class BoxCollider2D : public Component {
 public:
  Vec2 size{1, 1};
  Vec2 offset;
  Rect WorldRect() const;
  // Active for queries: enabled, object active, and any rigid body simulated.
  bool IsActive() const;
};

// Tracks whether the object's sprites are on screen, updated by the engine each frame.
class Rendered : public Component {
 public:
  bool IsRendered = false;

 private:
  friend class Engine;
  // What the last look worked the answer out from: the picture tested, its size and offset, the local
  // pose of each level from it up to the root, and the camera's generation. The same inputs give the
  // same answer, so an unmoved card is not worked out again.
  struct Level {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  static constexpr int kLevels = 4;
  static Level LevelOf(const Transform* t);
  bool Same(const SpriteRenderer* sr, uint64_t view) const;
  void Remember(const SpriteRenderer* sr, uint64_t view, bool visible);
  Level levels_[kLevels];
  int depth_ = 0;  // 0: nothing remembered
  const SpriteRenderer* renderer_ = nullptr;
  const Sprite* sprite_ = nullptr;
  Vec2 size_, offset_;
  uint64_t view_ = 0;
  bool visible_ = false;
};

// Holds the boolean parameters the game sets; a pressed card is drawn slightly larger.
class Animator : public Component {
 public:
  void SetBool(std::string_view k, bool v) {
    ++changes_;
    if (auto it = bools_.find(k); it != bools_.end())
      it->second = v;
    else
      bools_.emplace(std::string(k), v);
  }
  bool GetBool(std::string_view k) const {
    auto it = bools_.find(k);
    return it != bools_.end() && it->second;
  }
  // Counts the SetBool calls: what was read stays true while it has not moved.
  uint64_t changes() const { return changes_; }

 private:
  std::map<std::string, bool, std::less<>> bools_;  // looked up without building a string
  uint64_t changes_ = 0;
};

// A player of one clip through the installed AudioDevice (engine/audio.h). `volume` is the player's
// volume; set it with SetVolume so a sounding clip follows.
class AudioSource : public Component {
 public:
  std::string clip;
  float volume = 1;
  bool loop = false;
  bool isPlaying = false;  // Play was called and Stop not since
  int playCount = 0;       // Play and PlayOneShot calls, for tests
  std::string lastOneShot;
  ~AudioSource() override;
  void Play();
  void Stop();
  void SetVolume(float v);
  void PlayOneShot(const std::string& c, float volumeScale = 1);
  void PlayOneShot() { PlayOneShot(clip); }
  int voice() const { return voice_; }

 private:
  int voice_ = 0;
};

// The index-th AudioSource on `holder` in component order (the music and effect players are set up in
// the order of their enumerations), or null.
AudioSource* AudioSourceAt(GameObject* holder, int index);

}  // namespace eng
