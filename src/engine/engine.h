// The engine: one scene, the sequence scheduler, the clock, input, physics, the event system and the
// renderer, stepped one frame at a time. The app owns the Engine; the game reaches it through
// Engine::Current().
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/components.h"
#include "engine/current.h"
#include "engine/guard.h"
#include "engine/input.h"
#include "engine/null_platform.h"
#include "engine/object.h"
#include "engine/platform.h"
#include "engine/sequence.h"
#include "engine/time.h"
#include "engine/ui.h"

namespace eng {

// Draws a named picture at a pixel size; supplied by the art module.
using PictureGenerator = std::function<Bitmap(const std::string& name, int w, int h)>;

class Engine : public Stacked<Engine> {
 public:
  // `platform` is not owned. Null (logic tests): the engine runs on its own NullPlatform of `w` x `h`
  // and starts with renderEveryFrame off, so nothing is drawn unless asked.
  Engine(Platform* platform, std::unique_ptr<Clock> clock, int w = 1080, int h = 1920);
  ~Engine();
  // The engine made last of those alive (the one Time and Application read), or null.
  static Engine* Current() { return Top(); }

  Scene& scene() { return *scene_; }
  Scheduler& scheduler() { return scheduler_; }
  Clock& clock() { return *clock_; }
  Platform* platform() { return platform_; }  // never null
  void SetPictureGenerator(PictureGenerator g) { generator_ = std::move(g); }

  // One frame in the fixed order: clock, input, physics, Start, pointer dispatch, Update, sequences,
  // visibility, render, end-of-frame waiters, deferred destroys.
  void Frame();
  uint64_t frame() const { return frame_; }
  // This engine's frame time and target frame rate, read through Time and Application.
  FrameTime frameTime;
  bool quitRequested = false;
  // Headless runs draw only when asked.
  bool renderEveryFrame = true;
  // Frames in a row in which nothing ran that could change the picture (no input, no sequence step,
  // no physics motion, nothing moving); such frames skip the visibility pass and the draw list.
  int quietFrames() const { return quietFrames_; }
  // The last frame was busy only because sequences resumed (no input, motion, new or gone objects, or a
  // moving frame rate).
  bool onlySequencesResumed() const { return onlyResumed_; }
  // A behaviour that watches the time in its Update asks for the frame it must see: the loop that
  // sleeps between frames wakes no later than `ns` (clock time). An ask made in a frame, or between it
  // and the next, holds until that next frame starts, so a behaviour asks again in each frame while it
  // still waits. A frame that starts at or past a time asked for counts as stirred (its changes are drawn).
  void WakeAt(int64_t ns) { wakeAsked_ = std::min(wakeAsked_, ns); }
  // The first time asked for since the last frame started (Scheduler::kNothingDue: none).
  int64_t wakeAsked() const { return wakeAsked_; }
  // The next frame counts as stirred, for a change the engine does not see (the frame loop woke for a
  // worker's news): it is drawn and the quiet is trusted again only from its third frame.
  void Stir() { stirred_ = true; }
  bool worldPointerDispatch = true;
  float dragThreshold = 5;

  // Screen.
  int screenWidth() const { return screenW_; }
  int screenHeight() const { return screenH_; }
  void SetScreenSize(int w, int h);
  Camera* mainCamera = nullptr;
  void LayoutCanvases();
  std::vector<std::function<void()>> onResize;  // after the canvases were laid out again
  float CanvasScale() const;

  // Input of this frame.
  const std::vector<Touch>& touches() const { return touches_; }
  bool backKeyPressed() const { return backKey_; }
  const std::vector<int>& keysPressed() const { return keys_; }
  // UTF-8 text typed this frame (the platform's text entry, or injected).
  const std::string& textInput() const { return text_; }
  Vec2 pointerPosition() const { return pointer_; }
  void InjectTouch(int finger, TouchPhase phase, Vec2 screenPos);
  void InjectBackKey() { injectedBack_ = true; }
  void InjectKey(int key) { injectedKeys_.push_back(key); }
  void InjectText(const std::string& utf8) { injectedText_ += utf8; }
  void InjectFocus(bool focus) { injectedFocus_.push_back(focus ? 1 : -1); }
  // Where a mouse pointer rests over the screen with no button held (desktop tooltips); it stays
  // until the platform or an injection says otherwise. Not counted as input: it changes no picture.
  bool hovering() const { return hovering_; }
  Vec2 hoverPosition() const { return hover_; }
  void InjectHover(bool over, Vec2 screenPos = {}) { injectedHover_ = {over ? 1 : -1, screenPos}; }

  // Queries.
  // The collider under a screen point whose object is drawn on top (highest sorting order).
  BoxCollider2D* PointQuery(Vec2 screenPos) const;
  // Other active colliders overlapping `c`, at most `max`.
  std::vector<BoxCollider2D*> OverlapCollider(const BoxCollider2D* c, int max = 4) const;
  // UI graphics under a screen point, topmost first.
  std::vector<GameObject*> RaycastUI(Vec2 screenPos) const;

  // Where an active text object is drawn: its pixel size and the box of its drawn lines (screen pixels,
  // bottom-left origin), measured as the renderer draws it (empty where the platform draws no text).
  // Nothing when it has no text to draw.
  struct TextBox {
    int pixelSize = 0;
    Rect rect;
  };
  std::optional<TextBox> DrawnText(const GameObject* go);
  // The width in pixels of the widest line of `utf8` at `pixelSize`, as the renderer draws it; nothing
  // where the platform draws no text.
  std::optional<float> MeasureText(const std::string& utf8, FontFace face, int pixelSize);

  // Rendering.
  void Render(bool force = false);
  bool SaveScreenshot(const std::string& path);
  int renderedFrames() const { return renderedFrames_; }
  // Frees cached pictures (used on resize and by the game's resource release).
  void UnloadUnusedAssets();
  // Drops every cached named picture whose name `match` accepts, so it is drawn again from the generator
  // (after a change of what the art draws); the next frame is drawn in full.
  void ReloadPictures(const std::function<bool(const std::string&)>& match);
  // At rest: frees the cached pictures the last frame did not draw, least recently drawn first, until
  // those left total at most `keepBytes` (the title's logo, a card face drawn a deal ago).
  void ReleaseUndrawnPictures(size_t keepBytes);

 private:
  struct DrawCmd {
    int kind;  // 0 picture, 1 text, 2 fill
    std::string key;
    int pw, ph;
    float cx, cy, w, h, angle;
    Color color;
    FontFace face;
    bool occluder = false;
    bool lineByLine = false;  // a text's lines drawn one by one (always unless left-aligned)
    std::optional<Mask> mask = std::nullopt;
    bool operator==(const DrawCmd&) const = default;
  };
  void GatherInput();
  void StepPhysics(float dt);
  void StartBehaviours();
  void DispatchPointers();
  void UpdateRendered();
  // The camera and screen the visibility pass last worked with.
  struct View {
    Vec3 camera;
    float size;
    int pixelWidth, pixelHeight, screenWidth, screenHeight;
  };
  View view_{};
  uint64_t viewGeneration_ = 1;
  void BuildDrawList(std::vector<DrawCmd>& out);
  static void CullCovered(std::vector<DrawCmd>& list, size_t from);
  void DropHidden(std::vector<DrawCmd>& list);
  void MakeHidden();
  static constexpr int kHiddenPicturesPerFrame = 3;
  std::vector<std::tuple<std::string, int, int>> hidden_;  // pictures under the cover, to make ahead
  // The mask of a graphic clipped to its parent: the parent's screen rectangle, or nothing without one.
  static std::optional<Mask> ParentRectMask(const Transform& t);
  // Where a sprite renderer's picture lands on the screen: its box (a turned one's bounding box).
  Rect SpriteScreenBox(const SpriteRenderer& sr, float ppu) const;
  // `parent`: the world pose of t's parent; null for a root.
  void DrawUI(Transform* t, const Transform::Pose* parent, std::vector<DrawCmd>& out, Color look);
  using PictureKey = std::tuple<std::string, int, int>;
  // The texture of a picture at exactly pw x ph, made from the generator when it is not cached.
  TextureId PictureTexture(const std::string& name, int pw, int ph);
  // The texture to draw `c` with. A size that is not cached and was not asked for in the frame before
  // (a scale in motion) is drawn from the nearest cached size of that picture, scaled; `*standIn` is then
  // set. A size asked for two frames running, or in a frame that repeats the last one, is made.
  TextureId DrawTextureFor(const DrawCmd& c, bool settled, bool* standIn);
  // Frees the least recently drawn pictures beyond the byte budget (none drawn in this frame).
  void TrimPictures();
  void DropPictures();
  TextureId TextTexture(const DrawCmd& c, int* w, int* h);
  // One texture of a text as drawn, centred at (cx, cy), w x h screen pixels.
  struct TextPiece {
    TextureId id;
    float cx, cy;
    int w, h;
  };
  // The textures a text command draws: a single line, or a left-aligned block, is one texture (the
  // platform breaks its lines); the lines of a centred or right-aligned block, or of a left-aligned one
  // marked `lineByLine`, are drawn one by one,
  // each placed by the alignment, the block centred on the command's height. Lines that draw nothing
  // keep their place.
  void TextPieces(const DrawCmd& c, std::vector<TextPiece>& out);

  std::unique_ptr<Platform> ownedPlatform_;  // the NullPlatform when none was given
  Platform* platform_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<Scene> scene_;
  Scheduler scheduler_;
  PictureGenerator generator_;
  int screenW_, screenH_;
  uint64_t frame_ = 0;
  int64_t lastNs_ = 0;
  float physicsAccum_ = 0;
  int quietFrames_ = 0;
  bool onlyResumed_ = false;
  int64_t wakeAsked_ = Scheduler::kNothingDue;
  bool stirred_ = false;
  bool physicsMoved_ = false;
  int renderedFrames_ = 0;

  std::vector<Touch> touches_;
  std::map<int, Touch> live_;
  std::vector<TouchEvent> injected_;
  std::vector<Behaviour*> frameBehaviours_;  // the frame loop's copy of the scene's list
  bool injectedBack_ = false, backKey_ = false;
  std::vector<int> injectedKeys_, keys_, injectedFocus_;
  std::string injectedText_, text_;
  Vec2 pointer_;
  bool hovering_ = false;
  Vec2 hover_;
  std::pair<int, Vec2> injectedHover_{0, {}};

  struct Press {
    ObjectRef button;  // UI button pressed
    ObjectRef world;   // world object pressed
    Vec2 pressPos;
    bool dragging = false;
  };
  std::map<int, Press> presses_;

  // Cached pictures, bounded in bytes: the least recently drawn go first.
  struct Picture {
    TextureId id;
    size_t bytes;
    uint64_t used;  // the rendered frame that drew it last
  };
  // Both looked up by a key made of references (std::less<>): no copy of the name for a lookup.
  std::map<PictureKey, Picture, std::less<>> pictures_;
  size_t pictureBytes_ = 0;
  std::map<PictureKey, uint64_t, std::less<>> asked_;  // sizes drawn by a stand-in, and the frame that asked
  bool drewStandIn_ = false;

 public:
  // The byte budget of the picture cache (the pixels the backend keeps for it).
  size_t pictureBudget = size_t{20} << 20;
  size_t pictureBytes() const { return pictureBytes_; }
  size_t pictureCount() const { return pictures_.size(); }

 private:
  struct TextTex {
    TextureId id;
    int w, h;
    uint64_t lastUsed;
  };
  // By face, pixel size and text.
  std::map<std::tuple<int, int, std::string>, TextTex, std::less<>> texts_;
  std::vector<DrawCmd> lastDraw_, drawScratch_;
  std::vector<TextPiece> pieceScratch_;
  // BuildDrawList's world pictures before sorting, kept between frames for their memory.
  struct DrawItem {
    SpriteRenderer* sr;
    Transform::Pose pose;
    size_t idx;
  };
  std::vector<DrawItem> drawItems_;
  bool drawnOnce_ = false;
};

// Shortcuts for game code.
inline Scene& CurrentScene() { return Engine::Current()->scene(); }

}  // namespace eng
