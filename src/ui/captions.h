// The game's own captions outside the menu (the board's bars and buttons, the result screen, banners,
// notices, the house ads' cards, the service screens' labels) in the settings' language. A caption is a
// text object that knows its key: the scene's "Captions" object holds the language they show and
// re-reads every caption when it changes (the menu's language choice, the settings once loaded).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "common/define.h"
#include "engine/engine.h"
#include "engine/ui.h"

namespace ui {

// On a text object: what it shows, looked up anew in each language.
class Caption : public eng::Component {
 public:
  std::string key;
  std::vector<std::string> args;  // fill "{}" (in turn) or "{0}", "{1}" of the text
  int size = 40;                  // the Latin size, reference pixels
  bool upper = false;             // shown in capitals
  // A text wider than its room breaks at a space onto two lines when this is set and that keeps it
  // larger than one line would; otherwise it shrinks to fit.
  bool twoLines = false;
};

// The scene's object "Captions": the language the captions show. `language` (set with the scene) is
// read each frame, so the settings' language shows as soon as it is loaded or chosen.
class CaptionBook : public eng::Behaviour {
 public:
  std::function<Define::Language()> language;
  Define::Language shown = Define::Language::English;
  void Update() override;
};

// The language the captions of the current scene show (English without a "Captions" object).
Define::Language CaptionLanguage();
// Sets it and re-reads every caption of the current scene when it changed (or `force`).
void SetCaptionLanguage(Define::Language language, bool force = false);

// Makes `go`'s text a caption of `key` and fills it now. Returns the text (null without one).
eng::Text* Localize(eng::GameObject* go, const std::string& key, bool upper = false,
                    std::vector<std::string> args = {});
// Lets a caption too long for its room break onto two lines (and fills it again); for texts with the
// height for two.
void AllowTwoLines(eng::GameObject* go);
// Changes a caption's arguments (or its key, when not empty) and fills it again.
void SetCaptionArgs(eng::GameObject* go, std::vector<std::string> args, const std::string& key = "");
// Fills the caption's text, face and size for `language`.
void ApplyCaption(Caption& c, Define::Language language);

// The text of `key` in the captions' language with its arguments filled.
std::string CaptionText(const std::string& key, const std::vector<std::string>& args = {});
std::string CaptionText(Define::Language language, const std::string& key,
                        const std::vector<std::string>& args = {});
// The font face and a size for the captions' language (a Latin size `latinSize` made as other texts).
eng::FontFace CaptionFace();
int CaptionSize(Define::Language language, int latinSize);
// Sets a text's face and size for the captions' language (for texts not kept as captions).
void StyleForLanguage(eng::Text* t, int latinSize);

// "{}" and "{N}" of `text` filled from `args`; a missing argument leaves nothing.
std::string FillArgs(const std::string& text, const std::vector<std::string>& args);
// Capitals of the Latin-1, Latin Extended-A and Cyrillic letters; other characters stay.
std::string UpperCase(const std::string& utf8);

}  // namespace ui
