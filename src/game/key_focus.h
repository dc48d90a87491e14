// Keyboard play: a focus ring moved by the arrow keys over what a finger could play now (on the board the
// open stock card, the waste's top, the pyramid's free cards and the board's buttons; the in-game
// dialog's buttons while it is open; the result screen's buttons; the menu's rows on its top panel, the
// deal code's field and buttons, and its back button; the service screens' and the house ad's close
// buttons), Enter or Space to tap it, Tab / Shift+Tab over the buttons, and the keys list on "?" or F1
// on the board. Every press goes through the entry point a tap uses, so the rules and guards are the
// tap's. Each screen and menu panel keeps where its focus was, so going back finds it there.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "ui/key_help_view.h"

class MenuManager;
class PyramidManager;
class UIController;

class KeyFocus : public eng::Behaviour {
 public:
  PyramidManager* pm = nullptr;
  UIController* controller = nullptr;

  struct Target {
    eng::GameObject* go = nullptr;
    eng::Rect rect;  // screen pixels, origin bottom-left
    bool button = false;
    bool field = false;  // the deal code's field: its typing, Enter and Space are the menu's
  };
  // What takes the keys now: the board, the in-game dialog over it, the result screen, the open menu,
  // an achievements or leaderboards screen, the house ad's overlay, or nothing (the quit screen, a
  // sequence holding the screen).
  enum class Layer { None, Board, Dialog, Result, Menu, Service, Ad };
  Layer CurrentLayer() const;
  // What the keys reach now: on the board playable cards, then its usable buttons; else the layer's
  // usable buttons on the screen (in the menu, those of its top panel and its back button).
  std::vector<Target> Targets() const;
  // The focused object's name while the ring shows; empty when it is hidden.
  std::string FocusName() const;
  bool IsHelpOpen() const { return help_.IsOpen(); }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Picks the target nearest `from` in the direction `dir` (a unit axis): the distance along the axis
  // plus the sideways offset counted `kSideWeight` times; -1 when nothing lies that way.
  static constexpr float kSideWeight = 2.5f;
  static int Nearest(const std::vector<Target>& targets, eng::Vec2 from, eng::Vec2 dir);

 private:
  MenuManager* Menu() const;
  // Names what the keys reach now (the layer, and in the menu its top panel); empty for none.
  std::string Context() const;
  // Keeps the focus of the context left and takes back the one of the context entered.
  void SyncContext();
  // Where the focus goes on a context with none kept: in the menu its first row, else the target
  // nearest where the focus last was.
  const Target* Default(const std::vector<Target>& targets) const;
  // The deal code's field has Enter and Space: its panel shows and the ring is hidden or on the field.
  bool FieldTakesKeys() const;
  // Typing went to the field while the ring was on a button: the ring goes back to the field.
  void FollowTyping();
  // Tells the menu whether Enter and Space belong to a focused button rather than the deal code's field.
  void SyncDealKeys();
  const Target* Focused(const std::vector<Target>& targets) const;
  void Focus(const Target& t);
  void Reveal(const std::vector<Target>& targets);
  void Move(eng::Vec2 dir);
  void Cycle(int step);
  void Activate();
  void OpenHelp();
  void CloseHelp();
  void PlaceRing();

  ui::KeyHelpView help_;
  eng::ObjectRef focus_, ring_;
  eng::Vec2 lastCentre_{-1, -1};
  bool shown_ = false;
  bool onButton_ = false;  // the focus is on a button (not a card or the field)
  std::string context_;
  std::map<std::string, eng::ObjectRef> kept_;
};
