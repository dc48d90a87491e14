// The side file "Play" beside the save files: the moves and the playing time of the game on the board,
// with that game's ScoreGUID, so that a restored game keeps them and a file left by another game is not
// taken for this one's. "key=value" lines; a file that is damaged in any line, or missing, reads as
// empty (no game, nothing counted).
#pragma once
#include <cstdint>
#include <optional>
#include <string>

struct PlayFile {
  std::string gameId;        // the game's ScoreGUID
  int moves = 0;             // its moves
  int64_t milliseconds = 0;  // its playing time

  bool operator==(const PlayFile&) const = default;

  // Longer than any game is played: a time past it is no game's.
  static constexpr int64_t kMaxMilliseconds = 100ll * 365 * 24 * 3600 * 1000;

  static std::optional<PlayFile> Parse(const std::string& text);
  std::string Format() const;
  static PlayFile Load(const std::string& folder);
  // Replaced whole, its data left to the system's own write-back: a program that is killed finds it
  // whole, and a power cut may give back the one before (or an empty one, read as no game), which only
  // shows fewer moves or less time. Flushing it would double what each move's save costs the device.
  // The folder's flush is the caller's, so that it can share the one of the save it goes with.
  bool Save(const std::string& folder) const;
  static std::string PathIn(const std::string& folder);
};
