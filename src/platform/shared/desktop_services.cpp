// Storage folder, system language and OS name from SDL and the kernel.
#include "platform/shared/desktop_services.h"

#include <SDL.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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

namespace eng {

std::string FindProgram(const std::string& name, const std::string& pathList) {
  size_t start = 0;
  while (start <= pathList.size()) {
    size_t end = pathList.find(':', start);
    if (end == std::string::npos) end = pathList.size();
    std::string folder = pathList.substr(start, end - start);
    if (!folder.empty()) {
      std::string full = folder + "/" + name;
      if (access(full.c_str(), X_OK) == 0 && !std::filesystem::is_directory(full)) return full;
    }
    start = end + 1;
  }
  return "";
}

std::string PicturesFolder(const std::string& xdgAnswer, const std::string& home) {
  std::string answer = StripTrailingSeparators(xdgAnswer);
  std::string homeDir = StripTrailingSeparators(home);
  if (!answer.empty() && answer[0] == '/' && answer != homeDir) return answer;
  if (homeDir.empty()) return "";
  return homeDir + "/Pictures";
}

namespace {

// The first line a command prints ("" when it cannot run); the command is ours, never the player's.
std::string FirstLineOf(const std::string& command) {
  std::string out;
  if (FILE* f = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buf[4096];
    if (std::fgets(buf, sizeof buf, f)) out = buf;
    pclose(f);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

std::string PathList() {
  const char* p = std::getenv("PATH");
  return p ? p : "/usr/local/bin:/usr/bin:/bin";
}

}  // namespace

std::string DesktopServices::PicturesPath() {
#if defined(__EMSCRIPTEN__)
  return "";  // a browser's files are the page's own: the picture stays in the data folder
#endif
  if (!dataDir_.empty()) return "";
  if (!picturesPath_.empty()) return picturesPath_;
  const char* home = std::getenv("HOME");
  std::string xdg = FindProgram("xdg-user-dir", PathList());
  std::string folder =
      PicturesFolder(xdg.empty() ? "" : FirstLineOf("'" + xdg + "' PICTURES"), home ? home : "");
  if (folder.empty()) return "";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return "";
  picturesPath_ = folder;
  return picturesPath_;
}

bool DesktopServices::CanOpen(const std::string& url) {
#if defined(__linux__)
  const std::string path = PathList();
  if (FindProgram("xdg-open", path).empty()) return false;
  if (url.rfind("mailto:", 0) == 0) {
    std::string mime = FindProgram("xdg-mime", path);
    if (!mime.empty() && FirstLineOf("'" + mime + "' query default x-scheme-handler/mailto").empty())
      return false;
  }
  return true;
#else
  (void)url;
  return true;
#endif
}

}  // namespace eng
