// Fonts found with fontconfig per script, rendered with SDL_ttf.
#include "platform/shared/font_book.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/shared/sdl_util.h"

namespace eng {

using namespace sdl_detail;

namespace {

constexpr int kMaxFontPixels = 1024;

struct FaceQuery {
  const char* family;
  const char* lang;  // steers fontconfig's substitute towards a face covering the script
};

FaceQuery QueryFor(FontFace face) {
  switch (face) {
    case kFontCyrillic:
      return {"Noto Sans", "ru"};
    case kFontJapanese:
      return {"Noto Sans CJK JP", "ja"};
    case kFontKorean:
      return {"Noto Sans CJK KR", "ko"};
    case kFontChineseS:
      return {"Noto Sans CJK SC", "zh-cn"};
    case kFontChineseT:
      return {"Noto Sans CJK TC", "zh-tw"};
    case kFontLatin:
    default:
      return {"URW Gothic", nullptr};
  }
}

// Best match for the pattern in cfg; empty file when fontconfig has nothing.
FontLocation MatchFont(FcConfig* cfg, const char* family, const char* lang, bool bold) {
  FontLocation loc;
  FcPattern* pat = FcPatternCreate();
  if (!pat) return loc;
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  if (lang) FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(cfg, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(cfg, pat, &result);
  if (match) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
      loc.file = reinterpret_cast<const char*>(file);
      if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) loc.index = index & 0xFFFF;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return loc;
}

constexpr const char* kCacheHeader = "kelbrin-font-files 1";

// Size and time of change of a plain file; false when it is not there.
bool FileStamp(const std::string& path, long long* size, long long* mtimeNs) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  *size = static_cast<long long>(st.st_size);
  *mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return true;
}

}  // namespace

const char* FontFamily(FontFace face) { return QueryFor(face).family; }

std::string FontconfigStamp() {
  std::vector<std::string> paths;
  auto env = [](const char* name) -> std::string {
    const char* v = std::getenv(name);
    return v ? v : "";
  };
  std::string file = env("FONTCONFIG_FILE"), dir = env("FONTCONFIG_PATH");
  std::string conf = dir.empty() ? std::string("/etc/fonts") : dir;
  paths.push_back(file.empty() ? conf + "/fonts.conf" : file);
  paths.push_back(conf + "/conf.d");
  paths.push_back("/var/cache/fontconfig");
  paths.push_back("/usr/share/fonts");
  paths.push_back("/usr/local/share/fonts");
  std::string cache = env("XDG_CACHE_HOME"), home = env("HOME");
  if (cache.empty() && !home.empty()) cache = home + "/.cache";
  if (!cache.empty()) paths.push_back(cache + "/fontconfig");
  std::string config = env("XDG_CONFIG_HOME");
  if (config.empty() && !home.empty()) config = home + "/.config";
  if (!config.empty()) paths.push_back(config + "/fontconfig");
  std::string data = env("XDG_DATA_HOME");
  if (data.empty() && !home.empty()) data = home + "/.local/share";
  if (!data.empty()) paths.push_back(data + "/fonts");
  if (!home.empty()) {
    paths.push_back(home + "/.fonts.conf");
    paths.push_back(home + "/.fonts");
  }
  std::ostringstream out;
  out << file << '|' << dir;
  for (const auto& p : paths) {
    struct stat st {};
    if (stat(p.c_str(), &st) == 0)
      out << '|' << st.st_mtim.tv_sec << '.' << st.st_mtim.tv_nsec;
    else
      out << "|-";
  }
  return out.str();
}

std::unique_ptr<FontBook> FontBook::Create(std::string* error, std::string cacheFile, bool preload) {
  if (TTF_Init() != 0) {
    SetError(error, WithSdlError("TTF_Init failed"));
    return nullptr;
  }
  std::unique_ptr<FontBook> book(new FontBook());
  book->cacheFile_ = std::move(cacheFile);
  book->LoadCache();
  // A private configuration, so that destroying it leaves nothing behind. Not needed when every face
  // was remembered; a face that is not (or whose file changed) loads it then.
  if (preload && book->cached_.empty())
    book->loading_ = std::async(std::launch::async, [] { return FcInitLoadConfigAndFonts(); });
  return book;
}

// The cache file: its header, fontconfig's stamp, then a line per pick: face, bold, face index, size,
// time of change, file. Anything else in it (or a stamp that differs) and it is not used.
void FontBook::LoadCache() {
  if (cacheFile_.empty()) return;
  fcStamp_ = FontconfigStamp();
  // Only a plain file is read: opening a pipe there would wait for a writer.
  struct stat st;
  if (::stat(cacheFile_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  std::ifstream in(cacheFile_, std::ios::binary);
  std::string line;
  if (!in || !std::getline(in, line) || line != kCacheHeader) return;
  if (!std::getline(in, line) || line != fcStamp_) return;
  std::map<std::pair<int, bool>, CachedFont> found;
  for (int n = 0; std::getline(in, line); ++n) {
    if (n >= 64) return;
    std::istringstream f(line);
    int face = -1, bold = -1;
    CachedFont c;
    if (!(f >> face >> bold >> c.loc.index >> c.size >> c.mtimeNs) || f.get() != ' ') return;
    std::getline(f, c.loc.file);
    if (face < kFontLatin || face > kFontChineseT || (bold != 0 && bold != 1) || c.loc.index < 0 ||
        c.loc.index > 0xFFFF || c.loc.file.empty() || c.loc.file[0] != '/')
      return;
    found[{face, bold == 1}] = c;
  }
  cached_ = std::move(found);
}

void FontBook::SaveCache() const {
  if (cacheFile_.empty()) return;
  std::string tmp = cacheFile_ + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return;
    out << kCacheHeader << '\n' << fcStamp_ << '\n';
    for (const auto& [key, c] : cached_)
      out << key.first << ' ' << (key.second ? 1 : 0) << ' ' << c.loc.index << ' ' << c.size << ' '
          << c.mtimeNs << ' ' << c.loc.file << '\n';
    if (!out.flush()) {
      std::remove(tmp.c_str());
      return;
    }
  }
  // Only a cache: no flush to the device; a torn file is ignored next time.
  if (std::rename(tmp.c_str(), cacheFile_.c_str()) != 0) std::remove(tmp.c_str());
}

FcConfig* FontBook::Config() {
  if (!fcTried_) {
    fcTried_ = true;
    fcConfig_ = loading_.valid() ? loading_.get() : FcInitLoadConfigAndFonts();
  }
  return fcConfig_;
}

void FontBook::Rest() {
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  fonts_.clear();
  lastUse_.clear();
  if (!fcTried_) return;  // never asked, or still loading for a first lookup
  if (fcConfig_) FcConfigDestroy(fcConfig_);
  fcConfig_ = nullptr;
  fcTried_ = false;
  loading_ = {};
}

FontBook::~FontBook() {
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  fonts_.clear();
  // Never loaded (every face remembered): nothing to wait for or free.
  if (FcConfig* cfg = (fcTried_ || loading_.valid()) ? Config() : nullptr) FcConfigDestroy(cfg);
  TTF_Quit();
}

FontLocation FontBook::ResolveFont(FontFace face, bool bold) {
  auto key = std::make_pair(static_cast<int>(face), bold);
  auto it = fontFiles_.find(key);
  if (it != fontFiles_.end()) return it->second;
  if (auto c = cached_.find(key); c != cached_.end()) {
    long long size = 0, mtime = 0;
    if (FileStamp(c->second.loc.file, &size, &mtime) && size == c->second.size &&
        mtime == c->second.mtimeNs) {
      fontFiles_[key] = c->second.loc;
      return c->second.loc;
    }
    cached_.erase(c);  // gone or changed: ask fontconfig again
  }
  FontLocation loc;
  if (Config()) {
    FaceQuery q = QueryFor(face);
    loc = MatchFont(fcConfig_, q.family, q.lang, bold);
    if (loc.file.empty()) loc = MatchFont(fcConfig_, "sans-serif", nullptr, bold);
  }
  fontFiles_[key] = loc;
  if (!cacheFile_.empty() && !loc.file.empty() && loc.file[0] == '/' &&
      loc.file.find('\n') == std::string::npos) {
    CachedFont c{loc};
    if (FileStamp(loc.file, &c.size, &c.mtimeNs)) {
      cached_[key] = c;
      SaveCache();
    }
  }
  return loc;
}

TTF_Font* FontBook::FontFor(FontFace face, int pixelSize, bool bold) {
  auto key = std::make_tuple(static_cast<int>(face), pixelSize, bold);
  lastUse_[key] = ++uses_;
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = nullptr;
  FontLocation loc = ResolveFont(face, bold);
  if (!loc.file.empty()) font = TTF_OpenFontIndex(loc.file.c_str(), pixelSize, loc.index);
  if (!font && cached_.erase(std::make_pair(static_cast<int>(face), bold))) {
    // A remembered file that no longer opens: forget it and ask fontconfig.
    fontFiles_.erase(std::make_pair(static_cast<int>(face), bold));
    SaveCache();
    loc = ResolveFont(face, bold);
    if (!loc.file.empty()) font = TTF_OpenFontIndex(loc.file.c_str(), pixelSize, loc.index);
  }
  if (!font && Config()) {
    // The matched file would not open: try the plain sans-serif face.
    FontLocation any = MatchFont(Config(), "sans-serif", nullptr, bold);
    if (!any.file.empty() && !(any == loc)) font = TTF_OpenFontIndex(any.file.c_str(), pixelSize, any.index);
  }
  if (font) {
    fonts_[key] = font;  // failures are retried next time; they are rare and cheap
    CloseIdleCjk();
  } else {
    lastUse_.erase(key);
  }
  return font;
}

// A screen shows one language's text, and the language list a word in each script once (its pictures are
// kept by the engine): at most two CJK faces stay open, the ones asked for last.
void FontBook::CloseIdleCjk() {
  constexpr size_t kOpenCjk = 2;
  auto cjk = [](int face) { return face >= kFontJapanese && face <= kFontChineseT; };
  std::map<int, uint64_t> faces;  // CJK face -> its latest use over sizes
  for (auto& [key, font] : fonts_)
    if (int f = std::get<0>(key); cjk(f)) faces[f] = std::max(faces[f], lastUse_[key]);
  while (faces.size() > kOpenCjk) {
    auto oldest = std::min_element(faces.begin(), faces.end(),
                                   [](const auto& a, const auto& b) { return a.second < b.second; });
    for (auto it = fonts_.begin(); it != fonts_.end();) {
      if (std::get<0>(it->first) == oldest->first) {
        TTF_CloseFont(it->second);
        lastUse_.erase(it->first);
        it = fonts_.erase(it);
      } else {
        ++it;
      }
    }
    faces.erase(oldest);
  }
}

Bitmap FontBook::Render(const std::string& text, FontFace face, int pixelSize, Color color, bool bold) {
  // A carriage return ends no line of its own: some faces would draw it as a missing glyph.
  std::string utf8 = text;
  std::erase(utf8, '\r');
  if (utf8.empty() || pixelSize <= 0) return {};
  if (face < kFontLatin || face > kFontChineseT) face = kFontLatin;
  TTF_Font* font = FontFor(face, std::min(pixelSize, kMaxFontPixels), bold);
  if (!font) return {};
  SDL_Color fg{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
  SDL_Surface* surf = utf8.find('\n') != std::string::npos
                          ? TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), fg, 0)
                          : TTF_RenderUTF8_Blended(font, utf8.c_str(), fg);
  if (!surf) return {};
  Bitmap bmp = SurfaceToBitmap(surf);
  SDL_FreeSurface(surf);
  return bmp;
}

Bitmap SurfaceToBitmap(SDL_Surface* surface) {
  Bitmap bmp;
  if (!surface) return bmp;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return bmp;
  bmp.width = argb->w;
  bmp.height = argb->h;
  bmp.pixels.resize(static_cast<size_t>(argb->w) * argb->h);
  for (int y = 0; y < argb->h; ++y)
    std::memcpy(bmp.pixels.data() + static_cast<size_t>(y) * argb->w,
                static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
                static_cast<size_t>(argb->w) * 4);
  SDL_FreeSurface(argb);
  return bmp;
}

}  // namespace eng
