// Storage folder, system language and OS name from SDL and the kernel.
#include "platform/shared/desktop_services.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/shared/sdl_util.h"

namespace eng {

using namespace sdl_detail;

std::string LanguageForLocale(const std::string& language, const std::string& country) {
  std::string lang = Lower(language), ctry = Lower(country);
  // "zh-Hant-TW", "zh_TW.UTF-8" and the like: split off what follows the language code.
  std::string rest;
  size_t cut = lang.find_first_of("-_.@");
  if (cut != std::string::npos) {
    rest = lang.substr(cut + 1);
    lang = lang.substr(0, cut);
  }
  if (lang == "zh") {
    std::string all = rest + " " + ctry;
    bool traditional = all.find("hant") != std::string::npos || ctry == "tw" || ctry == "hk" ||
                       ctry == "mo" || rest.rfind("tw", 0) == 0 || rest.rfind("hk", 0) == 0 ||
                       rest.rfind("mo", 0) == 0;
    return traditional ? "ChineseTraditional" : "ChineseSimplified";
  }
  static const std::pair<const char*, const char*> kNames[] = {
      {"ja", "Japanese"}, {"en", "English"},    {"es", "Spanish"}, {"de", "German"}, {"fr", "French"},
      {"it", "Italian"},  {"pt", "Portuguese"}, {"ru", "Russian"}, {"ko", "Korean"},
  };
  for (const auto& [code, name] : kNames)
    if (lang == code) return name;
  return "";
}

std::string LanguageNameForLocale(const std::string& language, const std::string& country) {
  std::string offered = LanguageForLocale(language, country);
  if (!offered.empty()) return offered;
  std::string lang = Lower(language.substr(0, language.find_first_of("-_.@")));
  static const std::pair<const char*, const char*> kNames[] = {
      {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},     {"be", "Belarusian"},
      {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"cs", "Czech"},      {"da", "Danish"},
      {"nl", "Dutch"},         {"et", "Estonian"},      {"fo", "Faroese"},    {"fi", "Finnish"},
      {"el", "Greek"},         {"he", "Hebrew"},        {"iw", "Hebrew"},     {"hi", "Hindi"},
      {"hu", "Hungarian"},     {"is", "Icelandic"},     {"id", "Indonesian"}, {"in", "Indonesian"},
      {"lv", "Latvian"},       {"lt", "Lithuanian"},    {"nb", "Norwegian"},  {"nn", "Norwegian"},
      {"no", "Norwegian"},     {"pl", "Polish"},        {"ro", "Romanian"},   {"sr", "SerboCroatian"},
      {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"},     {"sl", "Slovenian"},
      {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},    {"uk", "Ukrainian"},
      {"vi", "Vietnamese"},
  };
  for (const auto& [code, name] : kNames)
    if (lang == code) return name;
  return "Unknown";
}

std::string DesktopServices::PrivateFilesPath() {
  if (!privatePath_.empty()) return privatePath_;
  if (!dataDir_.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    if (ec) std::fprintf(stderr, "kelbrin: cannot create %s: %s\n", dataDir_.c_str(), ec.message().c_str());
    privatePath_ = StripTrailingSeparators(dataDir_);
    return privatePath_;
  }
  if (char* pref = SDL_GetPrefPath("Kelbrin", "Pyramid")) {
    privatePath_ = StripTrailingSeparators(pref);
    SDL_free(pref);
  } else {
    privatePath_ = ".";  // no home folder: the working directory is all there is
  }
  return privatePath_;
}

std::string DesktopServices::SystemLanguage() {
  std::string result = "Unknown";
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    if (locales->language)
      result = LanguageNameForLocale(locales->language, locales->country ? locales->country : "");
    SDL_free(locales);
  }
  return result;
}

std::string DesktopServices::PreferredLanguage() {
  std::string result = "English";
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    for (SDL_Locale* l = locales; l->language; ++l) {
      std::string name = LanguageForLocale(l->language, l->country ? l->country : "");
      if (!name.empty()) {
        result = name;
        break;
      }
    }
    SDL_free(locales);
  }
  return result;
}

std::string DesktopServices::OperatingSystem() {
  struct utsname u;
  if (uname(&u) == 0) return std::string("Linux ") + u.release;
  return "Linux";
}

}  // namespace eng
