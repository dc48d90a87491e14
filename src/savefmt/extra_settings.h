// Settings beyond the settings record (whose fields the file format fixes): the solver's helpers, the
// cards' colours, faces and back, the moves and time under the score, switched in the menu's game options.
// Kept as "key=value" lines in the file "Extras" beside the save files. The app's copy is its context's
// (AppContext::extras).
#pragma once
#include <string>

struct ExtraSettings {
  bool winnableNotice = false;  // say on the board whether the pyramid can still be cleared
  bool winnableOnly = false;    // deal only pyramids the solver can clear
  bool solverHint = false;      // the hint shows the solver's move while the pyramid can be cleared
  bool fourColour = false;      // clubs green and diamonds blue
  int faceStyle = 0;            // 0 large centre pips, 1 classic pip layouts and court figures
  int cardBack = 0;             // 0 navy lattice, 1 red rings, 2 green weave
  bool timeMoves = false;       // the game's moves and playing time under the score

  static constexpr int kFaceStyles = 2;
  static constexpr int kCardBacks = 3;

  // Unknown keys and bad lines are skipped; what is missing keeps its default.
  static ExtraSettings Parse(const std::string& text);
  std::string Format() const;
  // The file in `folder`; a missing or unreadable one gives the defaults.
  static ExtraSettings Load(const std::string& folder);
  bool Save(const std::string& folder) const;
};
