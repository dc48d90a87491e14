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

 private:
  std::string dataDir_, privatePath_;
};

}  // namespace eng
