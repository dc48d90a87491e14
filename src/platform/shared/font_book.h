// Fonts of the desktop backends: fontconfig finds a face per script, SDL_ttf opens and renders it.
// Owned by a platform; it starts SDL_ttf on creation and stops it when destroyed.
#pragma once
#include <future>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/platform.h"

struct SDL_Surface;
struct _TTF_Font;
struct _FcConfig;

namespace eng {

// A font file and the face index inside it (for .ttc collections).
struct FontLocation {
  std::string file;
  int index = 0;
  bool operator==(const FontLocation&) const = default;
};

class FontBook {
 public:
  // Null with a message when SDL_ttf cannot start. Fontconfig loads its configuration on a thread of
  // its own meanwhile (the first lookup waits for it), so a window can open in the same time.
  // With `cacheFile`, the files fontconfig picked are remembered there: while fontconfig's configuration
  // and caches and the font files themselves are unchanged, a start does not load fontconfig at all.
  // With `preload` off, fontconfig is loaded only when a face is first needed and not remembered (a
  // run without a window that may draw no text at all).
  static std::unique_ptr<FontBook> Create(std::string* error, std::string cacheFile = {},
                                          bool preload = true);
  ~FontBook();
  FontBook(const FontBook&) = delete;
  FontBook& operator=(const FontBook&) = delete;

  // The font file fontconfig picks for a face (with the sans-serif fallback); empty file when none.
  FontLocation ResolveFont(FontFace face, bool bold);
  // UTF-8 text (a newline starts a new line) as a straight-alpha ARGB8888 bitmap; empty when nothing
  // could be drawn (no text, no font, a bad size).
  Bitmap Render(const std::string& utf8, FontFace face, int pixelSize, Color color, bool bold);
  // Whether fontconfig was loaded (or is loading): false while every face came from the cache file.
  bool FontconfigStarted() const { return fcTried_ || loading_.valid(); }
  // At rest: closes the open faces (FreeType's and HarfBuzz's tables and glyph caches, most of a
  // megabyte; a face opens again in well under a millisecond) and frees fontconfig's configuration (its
  // font lists and mapped caches, a megabyte) once it has answered. The files found so far are kept; a
  // face not yet looked up loads fontconfig again.
  void Rest();
  size_t OpenFaces() const { return fonts_.size(); }

 private:
  FontBook() = default;
  _TTF_Font* FontFor(FontFace face, int pixelSize, bool bold);

  _FcConfig* Config();
  void LoadCache();
  void SaveCache() const;

  // A remembered pick: the file, and its size and time of change when it was picked.
  struct CachedFont {
    FontLocation loc;
    long long size = 0, mtimeNs = 0;
  };
  std::string cacheFile_;
  std::string fcStamp_;  // fontconfig's configuration and caches, by time of change
  std::map<std::pair<int, bool>, CachedFont> cached_;

  std::future<_FcConfig*> loading_;
  _FcConfig* fcConfig_ = nullptr;
  bool fcTried_ = false;
  std::map<std::pair<int, bool>, FontLocation> fontFiles_;
  std::map<std::tuple<int, int, bool>, _TTF_Font*> fonts_;
  // When each open font was last asked for: the CJK faces (about 2.5 MB each) not used lately are closed.
  std::map<std::tuple<int, int, bool>, uint64_t> lastUse_;
  uint64_t uses_ = 0;
  void CloseIdleCjk();
};

// The times of change of fontconfig's configuration files and cache folders, as one line of text: a
// font installed or a configuration changed changes it.
std::string FontconfigStamp();

// The family fontconfig is asked for to draw `face` (it may substitute a face covering the same script).
const char* FontFamily(FontFace face);

// Copies an SDL surface into a straight-alpha ARGB8888 bitmap; empty on failure.
Bitmap SurfaceToBitmap(SDL_Surface* surface);

}  // namespace eng
