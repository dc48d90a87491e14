// Captions in the settings' language: lookup, arguments, capitals, fitting, and the scene's refresh.
#include "ui/captions.h"

#include <algorithm>
#include <cmath>

#include "ui/messages.h"

namespace ui {

namespace {

constexpr const char* kBookName = "Captions";

CaptionBook* Book() {
  auto* e = eng::Engine::Current();
  if (!e) return nullptr;
  eng::GameObject* go = e->scene().Find(kBookName);
  return go ? go->GetComponent<CaptionBook>() : nullptr;
}

bool Valid(Define::Language l) {
  const int v = static_cast<int>(l);
  return v >= 0 && v < Messages::kLanguageCount;
}

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

uint32_t Upper(uint32_t cp) {
  if (cp >= 'a' && cp <= 'z') return cp - 32;
  if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 32;  // à..þ
  if (cp == 0xFF) return 0x178;
  if (cp >= 0x100 && cp <= 0x17F && cp != 0x131 && cp != 0x138 && cp != 0x149 && cp != 0x17F) {
    // Latin Extended-A pairs capital and small letters: even/odd, but odd/even in 0x139..0x148 and 0x179..
    const bool oddCapitals = (cp >= 0x139 && cp <= 0x148) || cp >= 0x179;
    const bool small = oddCapitals ? cp % 2 == 0 : cp % 2 == 1;
    return small ? cp - 1 : cp;
  }
  if (cp >= 0x430 && cp <= 0x44F) return cp - 32;  // а..я
  if (cp >= 0x450 && cp <= 0x45F) return cp - 80;  // ѐ..џ
  return cp;
}

}  // namespace

std::string UpperCase(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (b >= 0x80 && more == 0) {  // a stray continuation byte: kept as it is
      out += s[i++];
      continue;
    }
    uint32_t cp = b & (0x7F >> more);
    size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < more; ++k, ++j) {
      if (j >= s.size() || (static_cast<unsigned char>(s[j]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
    }
    if (!ok) {
      out += s[i++];
      continue;
    }
    AppendUtf8(out, Upper(cp));
    i = j;
  }
  return out;
}

std::string FillArgs(const std::string& text, const std::vector<std::string>& args) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{' && i + 1 < text.size() && text[i + 1] == '}') {
      if (next < args.size()) out += args[next];
      ++next;
      ++i;
    } else if (text[i] == '{' && i + 2 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9' &&
               text[i + 2] == '}') {
      const auto n = static_cast<size_t>(text[i + 1] - '0');
      if (n < args.size()) out += args[n];
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

void CaptionBook::Update() {
  if (!language) return;
  const Define::Language l = language();
  if (l != shown) SetCaptionLanguage(l);
}

Define::Language CaptionLanguage() {
  CaptionBook* b = Book();
  return b ? b->shown : Define::Language::English;
}

void SetCaptionLanguage(Define::Language language, bool force) {
  if (!Valid(language)) return;
  CaptionBook* b = Book();
  if (!b || (b->shown == language && !force)) return;
  b->shown = language;
  for (eng::GameObject* go : eng::CurrentScene().objects())
    if (auto* c = go->GetComponent<Caption>()) ApplyCaption(*c, language);
}

std::string CaptionText(Define::Language language, const std::string& key,
                        const std::vector<std::string>& args) {
  return FillArgs(Messages::GetLoacalizeMessage(language, key), args);
}

std::string CaptionText(const std::string& key, const std::vector<std::string>& args) {
  return CaptionText(CaptionLanguage(), key, args);
}

eng::FontFace CaptionFace() { return Messages::GetLoacalizeFont(CaptionLanguage()); }

int CaptionSize(Define::Language language, int latinSize) {
  // As the menu's texts: the other scripts a step smaller than the Latin ones (28 for 32).
  if (Messages::IsAdjustFontSize(language)) return latinSize;
  return std::max(1, static_cast<int>(std::lround(latinSize * 7.0 / 8.0)));
}

void StyleForLanguage(eng::Text* t, int latinSize) {
  if (!t) return;
  const Define::Language l = CaptionLanguage();
  t->face = Messages::GetLoacalizeFont(l);
  t->fontSize = CaptionSize(l, latinSize);
}

void ApplyCaption(Caption& c, Define::Language language) {
  auto* t = c.gameObject ? c.gameObject->GetComponent<eng::Text>() : nullptr;
  if (!t || !Valid(language)) return;
  std::string text = CaptionText(language, c.key, c.args);
  std::string english = CaptionText(Define::Language::English, c.key, c.args);
  if (c.upper) {
    text = UpperCase(text);
    english = UpperCase(english);
  }
  int size = CaptionSize(language, c.size);
  const eng::FontFace face = Messages::GetLoacalizeFont(language);
  // The room a caption has: its object's width, or what the English text takes when that is more, so
  // the English always shows at its own size; a caption that may take two lines has its own width, in
  // English too. A little is kept spare: a text is measured at the whole pixel size it is drawn at, for
  // the canvas's scale (a panel's own scale may round it another way).
  if (language != Define::Language::English || c.twoLines) {
    float room = 0;
    if (auto* rt = c.gameObject->GetComponent<eng::RectTransform>()) room = rt->sizeDelta.x;
    if (!c.twoLines)
      room = std::max(room, Messages::DrawnTextWidth(
                                english, Messages::GetLoacalizeFont(Define::Language::English), c.size));
    room *= 0.94f;
    Messages::FittedLabel fit = Messages::FitLabel(text, face, room, size, c.twoLines);
    text = std::move(fit.text);
    size = fit.size;
  }
  t->text = text;
  t->face = face;
  t->fontSize = size;
}

eng::Text* Localize(eng::GameObject* go, const std::string& key, bool upper, std::vector<std::string> args) {
  auto* t = go ? go->GetComponent<eng::Text>() : nullptr;
  if (!t) return nullptr;
  auto* c = go->GetComponent<Caption>();
  if (!c) {
    c = go->AddComponent<Caption>();
    c->size = t->fontSize;
  }
  c->key = key;
  c->upper = upper;
  c->args = std::move(args);
  ApplyCaption(*c, CaptionLanguage());
  return t;
}

void AllowTwoLines(eng::GameObject* go) {
  auto* c = go ? go->GetComponent<Caption>() : nullptr;
  if (!c) return;
  c->twoLines = true;
  ApplyCaption(*c, CaptionLanguage());
}

void SetCaptionArgs(eng::GameObject* go, std::vector<std::string> args, const std::string& key) {
  auto* c = go ? go->GetComponent<Caption>() : nullptr;
  if (!c) return;
  if (!key.empty()) c->key = key;
  c->args = std::move(args);
  ApplyCaption(*c, CaptionLanguage());
}

}  // namespace ui
