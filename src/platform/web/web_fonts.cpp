// The browser's font table: the faces bundled with the page (Debian's font files copied under /fonts
// by the web build) by family and weight, behind the calls the font book makes to fontconfig.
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
  int index;  // the face inside a collection
};

constexpr const char* kFontFolder = "/fonts/";

// The families the font book asks for; "sans-serif" is its fallback.
constexpr BundledFace kFaces[] = {
    {"URW Gothic", "URWGothic-Book.otf", "URWGothic-Demi.otf", 0},
    {"Noto Sans", "NotoSans-Regular.ttf", "NotoSans-Bold.ttf", 0},
    {"sans-serif", "NotoSans-Regular.ttf", "NotoSans-Bold.ttf", 0},
    {"Noto Sans CJK JP", "NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 0},
    {"Noto Sans CJK KR", "NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 1},
    {"Noto Sans CJK SC", "NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 2},
    {"Noto Sans CJK TC", "NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 3},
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
    std::string file = std::string(kFontFolder) + (bold ? f.bold : f.regular);
    // A bold face that was not bundled is drawn with the regular one.
    if (bold && !IsFile(file)) file = std::string(kFontFolder) + f.regular;
    if (!IsFile(file)) return nullptr;
    auto* match = new _FcPattern(*p);
    match->file = file;
    match->index = f.index;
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
