// Message tables of the menu and the dialogs by language and key; the font, sizes and how-to text of
// each language; the language of the device.
#pragma once
#include <string>

#include "common/define.h"
#include "engine/platform.h"

class Messages {
 public:
  static constexpr int kLanguageCount = 11;

  // The text of `key` in `language`; empty for a language outside the tables, the key itself when unknown.
  static std::string GetLoacalizeMessage(Define::Language language, const std::string& key);
  // The face whose fonts carry the glyphs of `language` (the key does not matter: one face serves both
  // weights). The Latin languages get the geometric face; the others a face of their own script.
  static eng::FontFace GetLoacalizeFont(Define::Language language, const std::string& key = "");
  // True for the languages written in Latin script, which take the larger sizes.
  static bool IsAdjustFontSize(Define::Language language);
  // The how-to text (lines ending in CR LF) and the picture's three captions.
  static std::string GetHowToText(Define::Language language, std::string& subText1, std::string& subText2,
                                  std::string& subText3);
  // The language of the first start: the first of the system's preferred languages that the game
  // offers; English when none.
  static Define::Language GetOSLanguage();
  static Define::Language LanguageFromSystemName(const std::string& name);

  // Font sizes in reference pixels.
  static int MediumFontSize(Define::Language language) { return IsAdjustFontSize(language) ? 22 : 20; }
  static int RegularFontSize(Define::Language language) { return IsAdjustFontSize(language) ? 32 : 28; }
  static int TitleFontSize(Define::Language language) { return IsAdjustFontSize(language) ? 28 : 26; }
  static int HowToFontSize(Define::Language language) { return IsAdjustFontSize(language) ? 22 : 20; }

  // True when one of the tables has `key`.
  static bool HasText(const std::string& key);
  // The game service's catalogue is tabled under its identifiers: the name under the achievement's or
  // the leaderboard's id, its description under this key.
  static std::string CatalogDescriptionKey(const std::string& id);

  // Every key of the tables (the main one, then the features'), in table order (for checks over all texts).
  static int KeyCount();
  static const char* KeyAt(int index);
  // Breaks the lines of `utf8` that would run wider than `width` at `fontSize` (both in canvas pixels):
  // at spaces, or between any two characters in scripts written without them. The widths are estimates
  // per script, on the safe side.
  static std::string WrapToWidth(const std::string& utf8, float width, int fontSize);
  // The estimated width of the widest line of `utf8` at `fontSize` (canvas pixels), as WrapToWidth counts.
  static float TextWidth(const std::string& utf8, int fontSize);
  // The width of the widest line of `utf8` in `face` at `fontSize` (canvas pixels): measured by the
  // current engine's renderer at the whole pixel size it is drawn at on the screen, or the estimate where
  // it draws no text.
  static float DrawnTextWidth(const std::string& utf8, eng::FontFace face, int fontSize);

  // A label fitted to `room` (canvas pixels) at up to `size`: as it is when it fits; on one line a little
  // smaller when that keeps `oneLineKeeps` of its size; else, with `twoLines`, broken at the space that
  // leaves the shorter longer line, at the size at which that line fits (close to `size` for a label of
  // two words). Smaller than that only when a single word is too wide, down to `minSize`.
  struct FittedLabel {
    std::string text;
    int size = 0;
  };
  static FittedLabel FitLabel(const std::string& utf8, eng::FontFace face, float room, int size,
                              bool twoLines, float oneLineKeeps = 0.9f, int minSize = 10);
};
