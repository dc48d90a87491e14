// System services the desktop backends share: storage folder, system language, OS name.
// Owned by a platform; holds the data folder it was given.
#pragma once
#include <string>

namespace eng {

// Maps a locale (ISO 639 language, optional ISO 3166 country) to the game's language name, or "" when
// the game has no such language.
std::string LanguageForLocale(const std::string& language, const std::string& country);
// The English name of a locale's language, whether the game has it or not ("Dutch"; "Unknown" when the
// code is not known).
std::string LanguageNameForLocale(const std::string& language, const std::string& country);

// The full path of program `name` in the folders of `pathList` (a PATH value), or "" when none has it.
std::string FindProgram(const std::string& name, const std::string& pathList);
// The pictures folder from `xdg-user-dir PICTURES`'s answer (which is the home folder itself when the
// player has none set) and the home folder: that answer, else HOME/Pictures; "" without either.
std::string PicturesFolder(const std::string& xdgAnswer, const std::string& home);

class DesktopServices {
 public:
  explicit DesktopServices(std::string dataDir) : dataDir_(std::move(dataDir)) {}
  // The data folder given (created when missing), else SDL's pref path; no trailing separator.
  std::string PrivateFilesPath();
  // The language of the first preferred locale, by its English name, whether the game has it or not.
  std::string SystemLanguage();
  // The first preferred locale the game has a language for; English otherwise.
  std::string PreferredLanguage();
  std::string OperatingSystem();
  // The player's pictures folder (created when missing); "" when a data folder was given (everything the
  // game writes stays there) or there is no home folder.
  std::string PicturesPath();
  // Whether the system has something to open `url` with: on Linux xdg-open on the PATH and, for a
  // mailto: address, a mail program registered (when xdg-mime can tell).
  static bool CanOpen(const std::string& url);

 private:
  std::string dataDir_, privatePath_, picturesPath_;
};

}  // namespace eng
