// The message tables, fonts and how-to texts.
#include "ui/messages.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <span>
#include <string_view>
#include <utility>

#include "engine/engine.h"
#include "ui/texts/text_row.h"

namespace {

#include "ui/message_tables.inc"
#include "ui/texts/board.inc"
#include "ui/texts/captions.inc"
#include "ui/texts/card_style.inc"
#include "ui/texts/catalog.inc"
#include "ui/texts/daily.inc"
#include "ui/texts/desktop.inc"
#include "ui/texts/howto.inc"
#include "ui/texts/keys.inc"
#include "ui/texts/menu_extras.inc"
#include "ui/texts/menu_keys.inc"
#include "ui/texts/play_clock.inc"
#include "ui/texts/solver.inc"

// The features' own tables, looked up after the main one.
constexpr std::span<const TextRow> kFeatureTables[] = {
    kSolverTexts,    kBoardTexts,   kMenuExtrasTexts, kKeysTexts,    kCaptionsTexts,  kMenuKeysTexts,
    kCardStyleTexts, kCatalogTexts, kDailyTexts,      kDesktopTexts, kPlayClockTexts,
};

const TextRow* FeatureRow(const std::string& key) {
  for (auto table : kFeatureTables)
    for (const TextRow& row : table)
      if (key == row.key) return &row;
  return nullptr;
}

int FeatureKeyCount() {
  int n = 0;
  for (auto table : kFeatureTables) n += static_cast<int>(table.size());
  return n;
}

std::string JoinLines(std::span<const char* const> lines) {
  std::string s;
  for (const char* l : lines) {
    s += l;
    s += "\r\n";
  }
  return s;
}

bool InRange(Define::Language language) {
  int v = static_cast<int>(language);
  return v >= 0 && v < Messages::kLanguageCount;
}

}  // namespace

std::string Messages::GetLoacalizeMessage(Define::Language language, const std::string& key) {
  if (!InRange(language)) return "";
  for (int i = 0; i < kMessageKeyCount; ++i)
    if (key == kMessageKeys[i]) return kMessageTexts[static_cast<int>(language)][i];
  if (const TextRow* row = FeatureRow(key)) return row->text[static_cast<int>(language)];
  return key;
}

eng::FontFace Messages::GetLoacalizeFont(Define::Language language, const std::string&) {
  switch (language) {
    case Define::Language::Japanese:
      return eng::kFontJapanese;
    case Define::Language::SimplifiedChinese:
      return eng::kFontChineseS;
    case Define::Language::TraditionalChinese:
      return eng::kFontChineseT;
    case Define::Language::Korean:
      return eng::kFontKorean;
    case Define::Language::Russian:
      return eng::kFontCyrillic;
    default:
      return eng::kFontLatin;
  }
}

bool Messages::IsAdjustFontSize(Define::Language language) {
  int v = static_cast<int>(language);
  return v >= 0 && v <= 5;
}

std::string Messages::GetHowToText(Define::Language language, std::string& subText1, std::string& subText2,
                                   std::string& subText3) {
  const HowToText& h = kHowToTexts[InRange(language) ? static_cast<int>(language) : 0];
  subText1 = h.captions[0];
  subText2 = h.captions[1];
  subText3 = h.captions[2];
  return JoinLines(h.lines);
}

Define::Language Messages::LanguageFromSystemName(const std::string& name) {
  using L = Define::Language;
  static const std::pair<const char*, L> kNames[] = {{"Chinese", L::SimplifiedChinese},
                                                     {"ChineseSimplified", L::SimplifiedChinese},
                                                     {"ChineseTraditional", L::TraditionalChinese},
                                                     {"French", L::French},
                                                     {"German", L::German},
                                                     {"Italian", L::Italian},
                                                     {"Japanese", L::Japanese},
                                                     {"Korean", L::Korean},
                                                     {"Portuguese", L::Portuguese},
                                                     {"Russian", L::Russian},
                                                     {"Spanish", L::Spanish}};
  for (auto& [n, l] : kNames)
    if (name == n) return l;
  return L::English;
}

Define::Language Messages::GetOSLanguage() {
  auto* e = eng::Engine::Current();
  if (!e || !e->platform()) return Define::Language::English;
  return LanguageFromSystemName(e->platform()->PreferredLanguage());
}

bool Messages::HasText(const std::string& key) {
  for (int i = 0; i < kMessageKeyCount; ++i)
    if (key == kMessageKeys[i]) return true;
  return FeatureRow(key) != nullptr;
}

std::string Messages::CatalogDescriptionKey(const std::string& id) { return id + ".about"; }

int Messages::KeyCount() { return kMessageKeyCount + FeatureKeyCount(); }

const char* Messages::KeyAt(int index) {
  if (index < 0) return "";
  if (index < kMessageKeyCount) return kMessageKeys[index];
  index -= kMessageKeyCount;
  for (auto table : kFeatureTables) {
    if (index < static_cast<int>(table.size())) return table[static_cast<size_t>(index)].key;
    index -= static_cast<int>(table.size());
  }
  return "";
}

namespace {
// One code point of `s` at `i` (advanced past it); U+FFFD for a broken sequence.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  uint32_t cp = b & (0x3F >> more);
  for (int k = 0; k < more; ++k) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return more ? cp : 0xFFFD;
}
// The width of a character in em, a little over the fonts' own.
float EmWidth(uint32_t cp) {
  if (cp >= 0x2E80) return 1.0f;  // CJK and full-width forms
  if (cp >= 0x0400 && cp < 0x0530) return 0.66f;
  if (cp == ' ') return 0.3f;
  if (cp >= 'A' && cp <= 'Z') return 0.68f;
  return 0.56f;
}
}  // namespace

float Messages::TextWidth(const std::string& utf8, int fontSize) {
  float widest = 0, line = 0;
  size_t i = 0;
  while (i < utf8.size()) {
    uint32_t cp = NextCodePoint(utf8, i);
    if (cp == '\n') {
      line = 0;
      continue;
    }
    if (cp != '\r') line += EmWidth(cp);
    widest = std::max(widest, line);
  }
  return widest * static_cast<float>(std::max(0, fontSize));
}

float Messages::DrawnTextWidth(const std::string& utf8, eng::FontFace face, int fontSize) {
  if (auto* e = eng::Engine::Current()) {
    const float scale = e->CanvasScale();
    const int px = static_cast<int>(std::lround(static_cast<float>(fontSize) * scale));
    if (auto w = px > 0 ? e->MeasureText(utf8, face, px) : std::nullopt) return *w / std::max(1e-3f, scale);
  }
  return TextWidth(utf8, fontSize);
}

Messages::FittedLabel Messages::FitLabel(const std::string& utf8, eng::FontFace face, float room, int size,
                                         bool twoLines, float oneLineKeeps, int minSize) {
  const float w = DrawnTextWidth(utf8, face, size);
  if (room <= 0 || size <= 0 || w <= room) return {utf8, size};
  const auto shrunk = [&](float width) {
    return std::max(minSize, static_cast<int>(std::floor(static_cast<float>(size) * room / width)));
  };
  const int one = shrunk(w);
  if (!twoLines || utf8.find('\n') != std::string::npos || one >= oneLineKeeps * static_cast<float>(size))
    return {utf8, one};
  std::string best;
  float bestW = 0;
  for (size_t at = utf8.find(' '); at != std::string::npos; at = utf8.find(' ', at + 1)) {
    // A dash ends the line before it rather than starting the next one.
    const std::string_view next = std::string_view(utf8).substr(at + 1);
    if (next.starts_with("-") || next.starts_with("\u2013") || next.starts_with("\u2014")) continue;
    std::string split = utf8.substr(0, at) + "\n" + utf8.substr(at + 1);
    if (float sw = DrawnTextWidth(split, face, size); best.empty() || sw < bestW) {
      best = std::move(split);
      bestW = sw;
    }
  }
  if (best.empty()) return {utf8, one};
  const int two = bestW <= room ? size : shrunk(bestW);
  return two > one ? FittedLabel{best, two} : FittedLabel{utf8, one};
}

std::string Messages::WrapToWidth(const std::string& utf8, float width, int fontSize) {
  if (width <= 0 || fontSize <= 0) return utf8;
  const float limit = width / static_cast<float>(fontSize);  // in em
  std::string out, line;
  float lineEm = 0;
  size_t lastSpace = std::string::npos;  // in `line`
  float emAtSpace = 0;
  size_t i = 0;
  while (i < utf8.size()) {
    size_t start = i;
    uint32_t cp = NextCodePoint(utf8, i);
    std::string ch = utf8.substr(start, i - start);
    if (cp == '\n') {
      out += line + ch;
      line.clear();
      lineEm = 0;
      lastSpace = std::string::npos;
      continue;
    }
    float w = cp == '\r' ? 0 : EmWidth(cp);
    if (lineEm + w > limit && !line.empty() && cp != ' ') {
      if (lastSpace != std::string::npos) {
        out += line.substr(0, lastSpace) + "\n";
        line = line.substr(lastSpace + 1);
        lineEm -= emAtSpace + EmWidth(' ');
      } else {
        out += line + "\n";
        line.clear();
        lineEm = 0;
      }
      lastSpace = std::string::npos;
    }
    if (cp == ' ') {
      lastSpace = line.size();
      emAtSpace = lineEm;
    }
    line += ch;
    lineEm += w;
  }
  return out + line;
}
