// The browser's font table: the faces the page brings (Debian's font files, copied or subset by the web
// build) by family and weight, behind the calls the font book makes to fontconfig.
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "fontconfig/fontconfig.h"

struct _FcConfig {};

struct _FcPattern {
  std::string family, file;
  int weight = FC_WEIGHT_REGULAR;
  int index = 0;
};

namespace {

struct BundledFace {
  const char* family;
  const char* regular;
  const char* bold;
};

// The families the font book asks for; "sans-serif" is its fallback. /fonts comes with the program;
// /cjk is filled by the page (page.js), the browser's language first, each face subset to the game's texts.
constexpr BundledFace kFaces[] = {
    {"URW Gothic", "/fonts/URWGothic-Book.otf", "/fonts/URWGothic-Demi.otf"},
    {"Noto Sans", "/fonts/NotoSans-Regular.ttf", "/fonts/NotoSans-Bold.ttf"},
    {"sans-serif", "/fonts/NotoSans-Regular.ttf", "/fonts/NotoSans-Bold.ttf"},
    {"Noto Sans CJK JP", "/cjk/NotoSansCJK-JP-Regular.otf", "/cjk/NotoSansCJK-JP-Bold.otf"},
    {"Noto Sans CJK KR", "/cjk/NotoSansCJK-KR-Regular.otf", "/cjk/NotoSansCJK-KR-Bold.otf"},
    {"Noto Sans CJK SC", "/cjk/NotoSansCJK-SC-Regular.otf", "/cjk/NotoSansCJK-SC-Bold.otf"},
    {"Noto Sans CJK TC", "/cjk/NotoSansCJK-TC-Regular.otf", "/cjk/NotoSansCJK-TC-Bold.otf"},
};

bool IsFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

FcConfig* FcInitLoadConfigAndFonts() { return new _FcConfig; }
void FcConfigDestroy(FcConfig* config) { delete config; }
FcPattern* FcPatternCreate() { return new _FcPattern; }
void FcPatternDestroy(FcPattern* p) { delete p; }

FcBool FcPatternAddString(FcPattern* p, const char* object, const FcChar8* s) {
  if (!p || !s) return FcFalse;
  if (std::strcmp(object, FC_FAMILY) == 0 && p->family.empty()) p->family = reinterpret_cast<const char*>(s);
  return FcTrue;
}

FcBool FcPatternAddInteger(FcPattern* p, const char* object, int i) {
  if (!p) return FcFalse;
  if (std::strcmp(object, FC_WEIGHT) == 0) p->weight = i;
  return FcTrue;
}

FcBool FcPatternAddBool(FcPattern* p, const char*, FcBool) { return p ? FcTrue : FcFalse; }
FcBool FcConfigSubstitute(FcConfig*, FcPattern* p, FcMatchKind) { return p ? FcTrue : FcFalse; }
void FcDefaultSubstitute(FcPattern*) {}

FcPattern* FcFontMatch(FcConfig*, FcPattern* p, FcResult* result) {
  *result = FcResultNoMatch;
  if (!p) return nullptr;
  for (const BundledFace& f : kFaces) {
    if (p->family != f.family) continue;
    const bool bold = p->weight >= FC_WEIGHT_BOLD;
    std::string file = bold ? f.bold : f.regular;
    // A bold face that is not there is drawn with the regular one.
    if (bold && !IsFile(file)) file = f.regular;
    if (!IsFile(file)) return nullptr;
    auto* match = new _FcPattern(*p);
    match->file = file;
    *result = FcResultMatch;
    return match;
  }
  return nullptr;
}

FcResult FcPatternGetString(const FcPattern* p, const char* object, int n, FcChar8** s) {
  if (!p || n != 0 || std::strcmp(object, FC_FILE) != 0 || p->file.empty()) return FcResultNoMatch;
  *s = reinterpret_cast<FcChar8*>(const_cast<char*>(p->file.c_str()));
  return FcResultMatch;
}

FcResult FcPatternGetInteger(const FcPattern* p, const char* object, int n, int* i) {
  if (!p || n != 0 || std::strcmp(object, FC_INDEX) != 0) return FcResultNoMatch;
  *i = p->index;
  return FcResultMatch;
}
