// The browser build's font matcher behind fontconfig's calls: the page bundles a few known files under
// /fonts, so a family (with its weight) names its file directly. Only what the font book calls is here.
#pragma once

typedef unsigned char FcChar8;
typedef int FcBool;
typedef struct _FcConfig FcConfig;
typedef struct _FcPattern FcPattern;

enum FcResult { FcResultMatch, FcResultNoMatch, FcResultTypeMismatch, FcResultNoId, FcResultOutOfMemory };
enum FcMatchKind { FcMatchPattern, FcMatchFont, FcMatchScan };

#define FcTrue 1
#define FcFalse 0
#define FC_FAMILY "family"
#define FC_LANG "lang"
#define FC_WEIGHT "weight"
#define FC_SLANT "slant"
#define FC_SCALABLE "scalable"
#define FC_FILE "file"
#define FC_INDEX "index"
#define FC_WEIGHT_REGULAR 80
#define FC_WEIGHT_BOLD 200
#define FC_SLANT_ROMAN 0

FcConfig* FcInitLoadConfigAndFonts();
void FcConfigDestroy(FcConfig* config);
FcPattern* FcPatternCreate();
void FcPatternDestroy(FcPattern* p);
FcBool FcPatternAddString(FcPattern* p, const char* object, const FcChar8* s);
FcBool FcPatternAddInteger(FcPattern* p, const char* object, int i);
FcBool FcPatternAddBool(FcPattern* p, const char* object, FcBool b);
FcBool FcConfigSubstitute(FcConfig* config, FcPattern* p, FcMatchKind kind);
void FcDefaultSubstitute(FcPattern* p);
// The bundled file for the pattern's family and weight; null when that file is not on the page.
FcPattern* FcFontMatch(FcConfig* config, FcPattern* p, FcResult* result);
FcResult FcPatternGetString(const FcPattern* p, const char* object, int n, FcChar8** s);
FcResult FcPatternGetInteger(const FcPattern* p, const char* object, int n, int* i);
