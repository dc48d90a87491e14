#include "ui/messages.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/shared/font_book.h"
#include "savefmt/utf8.h"

namespace {

using L = Define::Language;

L Lang(int v) { return static_cast<L>(v); }

// Every text of every language, drawn in the face chosen for that language, finds a glyph for each
// character: no empty boxes in any menu or dialog.
TEST(Messages, EveryCharacterHasAGlyphInItsLanguagesFont) {
  std::string error;
  auto book = eng::FontBook::Create(&error);
  ASSERT_TRUE(book) << error;
  for (int lang = 0; lang < Messages::kLanguageCount; ++lang) {
    eng::FontLocation loc = book->ResolveFont(Messages::GetLoacalizeFont(Lang(lang)), false);
    ASSERT_FALSE(loc.file.empty()) << "language " << lang;
    TTF_Font* font = TTF_OpenFontIndex(loc.file.c_str(), 20, loc.index);
    ASSERT_TRUE(font) << loc.file;
    std::vector<std::string> texts;
    for (int k = 0; k < Messages::KeyCount(); ++k)
      texts.push_back(Messages::GetLoacalizeMessage(Lang(lang), Messages::KeyAt(k)));
    std::string s1, s2, s3;
    texts.push_back(Messages::GetHowToText(Lang(lang), s1, s2, s3));
    texts.insert(texts.end(), {s1, s2, s3});
    for (const std::string& text : texts) {
      std::string_view rest = text;
      while (!rest.empty()) {
        char32_t cp = 0;
        size_t n = Utf8SequenceAt(rest, &cp);
        ASSERT_GT(n, 0u) << "bad UTF-8 in " << text;
        rest.remove_prefix(n);
        if (cp < 0x20) continue;  // line breaks
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp))
            << "language " << lang << " font " << loc.file << " lacks U+" << std::hex
            << static_cast<uint32_t>(cp) << " in \"" << text << "\"";
      }
    }
    TTF_CloseFont(font);
  }
}

// The how-to text's lines end in CR LF: drawn, a carriage return adds nothing (no missing-glyph box).
TEST(Messages, ACarriageReturnDrawsNothing) {
  std::string error;
  auto book = eng::FontBook::Create(&error);
  ASSERT_TRUE(book) << error;
  for (L lang : {L::English, L::Japanese, L::Korean}) {
    const std::string line = Messages::GetLoacalizeMessage(lang, "M_001");
    eng::Bitmap plain =
        book->Render(line + "\n" + line, Messages::GetLoacalizeFont(lang), 24, {0, 0, 0, 1}, false);
    eng::Bitmap crlf =
        book->Render(line + "\r\n" + line + "\r", Messages::GetLoacalizeFont(lang), 24, {0, 0, 0, 1}, false);
    ASSERT_GT(plain.width, 0);
    EXPECT_EQ(crlf.width, plain.width) << static_cast<int>(lang);
    EXPECT_EQ(crlf.height, plain.height);
    EXPECT_EQ(crlf.pixels, plain.pixels);
  }
}

TEST(Messages, TablesHoldEveryKeyInEveryLanguage) {
  for (int lang = 0; lang < Messages::kLanguageCount; ++lang)
    for (int k = 0; k < Messages::KeyCount(); ++k)
      EXPECT_FALSE(Messages::GetLoacalizeMessage(Lang(lang), Messages::KeyAt(k)).empty())
          << lang << " " << Messages::KeyAt(k);
  std::set<std::string> keys;
  for (int k = 0; k < Messages::KeyCount(); ++k)
    EXPECT_TRUE(keys.insert(Messages::KeyAt(k)).second) << Messages::KeyAt(k);
  EXPECT_TRUE(keys.count("M_029"));
  EXPECT_EQ(Messages::GetLoacalizeMessage(Lang(11), "M_001"), "");
  EXPECT_EQ(Messages::GetLoacalizeMessage(Lang(-1), "M_001"), "");
  EXPECT_EQ(Messages::GetLoacalizeMessage(L::English, "X_999"), "X_999");
}

TEST(Messages, TextsKeptExactlyAndTheMendedTranslations) {
  struct Case {
    L lang;
    const char* key;
    const char* text;
  } cases[] = {
      {L::Spanish, "O_001", "Cerrar"},
      {L::Italian, "O_001", "Chiudi"},
      {L::Spanish, "M_019", "Partidas jugadas"},
      {L::English, "Q_005", "Thank you for playing.\nIf you don't mind, would you please rate this app?"},
      {L::Japanese, "M_009", "KELBRINについて"},
      {L::German, "Q_002", "Zurücksetzen Sie?"},
      {L::Korean, "Q_005", "연주 해줘서 고마워.\n당신이 괜찮다면,이 앱을 평가 해 주시겠습니까?"},
      {L::Russian, "M_028", "Низ Вёрстка"},
      {L::TraditionalChinese, "M_003", "破關紀錄"},
      {L::SimplifiedChinese, "M_023", "接關"},
      // The tables' own record rows stay; the board's buttons have texts of their own.
      {L::Russian, "M_024", "Берете карту"},
      {L::Russian, "M_025", "Советы"},
      {L::Russian, "M_026", "Отмена"},
      {L::German, "C_UNDO", "Rückgängig"},
      {L::German, "C_UNDO_ALL", "Alles rückgängig"},
      {L::Russian, "C_UNDO", "Отменить"},
      {L::Russian, "C_HINT", "Подсказка"},
      {L::French, "C_HINT", "Indice"},
      {L::Spanish, "C_DRAW", "Sacar"},
      {L::SimplifiedChinese, "C_UNDO", "撤消"},
      {L::TraditionalChinese, "C_UNDO", "撤消"},
      {L::Korean, "C_CONTINUE", "컨티뉴"},
  };
  for (const Case& c : cases) EXPECT_EQ(Messages::GetLoacalizeMessage(c.lang, c.key), c.text) << c.key;
}

TEST(Messages, FontsSizesAndHowTo) {
  EXPECT_EQ(Messages::GetLoacalizeFont(L::French), eng::kFontLatin);
  EXPECT_EQ(Messages::GetLoacalizeFont(L::Japanese), eng::kFontJapanese);
  EXPECT_EQ(Messages::GetLoacalizeFont(L::Korean), eng::kFontKorean);
  EXPECT_EQ(Messages::GetLoacalizeFont(L::Russian), eng::kFontCyrillic);
  for (int lang = 0; lang < Messages::kLanguageCount; ++lang) {
    bool latin = lang <= 5;
    EXPECT_EQ(Messages::IsAdjustFontSize(Lang(lang)), latin);
    EXPECT_EQ(Messages::MediumFontSize(Lang(lang)), latin ? 22 : 20);
    EXPECT_EQ(Messages::RegularFontSize(Lang(lang)), latin ? 32 : 28);
    EXPECT_EQ(Messages::TitleFontSize(Lang(lang)), latin ? 28 : 26);
  }
  std::string s1, s2, s3;
  std::string en = Messages::GetHowToText(L::English, s1, s2, s3);
  EXPECT_EQ(s3, "3 - Wastepile Cards");
  EXPECT_EQ(en.rfind("* No Undo Bonus - Achieve a pyramid without Undo\r\n"), en.size() - 50);
  EXPECT_NE(en.find("King can be removed by itself.\r\nCard selection:"), std::string::npos);
  std::string ja = Messages::GetHowToText(L::Japanese, s1, s2, s3);
  EXPECT_EQ(s1, "\u3000\u3000 1 - 場札");
  EXPECT_EQ(ja.substr(0, 3), "場");
}

uint64_t Fnv1a(const std::string& s) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// Each language has a how-to of its own, with the English paragraphs (blank lines at the same places), the
// numbers 13 and 3 where the rules give them, and three captions of its own; the English and Japanese
// texts stay exactly as written.
TEST(Messages, HowToInEveryLanguage) {
  std::string en1, en2, en3;
  const std::string en = Messages::GetHowToText(L::English, en1, en2, en3);
  const std::vector<std::string> enLines = SplitLines(en);
  std::vector<size_t> enBlanks;
  for (size_t i = 0; i < enLines.size(); ++i)
    if (enLines[i].empty()) enBlanks.push_back(i);
  ASSERT_EQ(enBlanks.size(), 3u);
  std::set<std::string> texts;
  for (int lang = 0; lang < Messages::kLanguageCount; ++lang) {
    std::string s1, s2, s3;
    const std::string text = Messages::GetHowToText(Lang(lang), s1, s2, s3);
    EXPECT_TRUE(texts.insert(text).second) << "language " << lang << " repeats another's how-to";
    ASSERT_TRUE(text.ends_with("\r\n")) << lang;
    const std::vector<std::string> lines = SplitLines(text);
    std::vector<size_t> blanks;
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].empty()) blanks.push_back(i);
    EXPECT_EQ(blanks, enBlanks) << "language " << lang;
    EXPECT_NE(lines[0].find("13"), std::string::npos) << lang;
    EXPECT_NE(lines[6].find('3'), std::string::npos) << lang;
    const std::pair<const std::string*, const char*> captions[] = {{&s1, "1"}, {&s2, "2"}, {&s3, "3"}};
    for (auto [caption, number] : captions)
      EXPECT_NE(caption->find(number), std::string::npos) << lang << " " << *caption;
    if (lang != static_cast<int>(L::English)) {
      EXPECT_TRUE(s1 != en1 && s2 != en2 && s3 != en3) << "language " << lang << " keeps English captions";
    }
  }
  std::string s1, s2, s3;
  EXPECT_EQ(Messages::GetHowToText(Lang(11), s1, s2, s3), en);
  EXPECT_EQ(Messages::GetHowToText(Lang(-1), s1, s2, s3), en);
  EXPECT_EQ(s3, en3);
  EXPECT_EQ(Fnv1a(en + en1 + en2 + en3), 0x067c0794b6327aa6ull);
  const std::string ja = Messages::GetHowToText(L::Japanese, s1, s2, s3);
  EXPECT_EQ(Fnv1a(ja + s1 + s2 + s3), 0x8e2c005234913194ull);
}

// Our own how-to texts name the board's Hint and Undo buttons by their captions, so a player finds in
// the text what the screen shows.
TEST(Messages, HowToNamesWhatTheBoardShows) {
  for (int lang = 0; lang < Messages::kLanguageCount; ++lang) {
    if (Lang(lang) == L::English || Lang(lang) == L::Japanese) continue;  // kept as written
    std::string s1, s2, s3;
    const std::string text = Messages::GetHowToText(Lang(lang), s1, s2, s3);
    for (const char* key : {"C_HINT", "C_UNDO"}) {
      const std::string caption = Messages::GetLoacalizeMessage(Lang(lang), key);
      EXPECT_NE(text.find(caption), std::string::npos) << lang << " " << key << " " << caption;
    }
  }
}

// Drawn in its language's face and size, each how-to wrapped as the menu wraps it fits the panel's text
// box (1000 x 900), and each caption fits its 600-wide line without a break.
TEST(Messages, HowToFitsItsPanel) {
  std::string error;
  auto book = eng::FontBook::Create(&error);
  ASSERT_TRUE(book) << error;
  for (int lang = 0; lang < Messages::kLanguageCount; ++lang) {
    const eng::FontFace face = Messages::GetLoacalizeFont(Lang(lang));
    const int size = Messages::HowToFontSize(Lang(lang));
    std::string s1, s2, s3;
    const std::string text =
        Messages::WrapToWidth(Messages::GetHowToText(Lang(lang), s1, s2, s3), 1000, size);
    eng::Bitmap drawn = book->Render(text, face, size, {0, 0, 0, 1}, false);
    EXPECT_LE(drawn.width, 1000) << "language " << lang;
    EXPECT_LE(drawn.height, 900) << "language " << lang;
    for (const std::string* caption : {&s1, &s2, &s3}) {
      EXPECT_EQ(Messages::WrapToWidth(*caption, 600, size), *caption) << lang;
      EXPECT_LE(book->Render(*caption, face, size, {0, 0, 0, 1}, false).width, 600) << *caption;
    }
  }
}

TEST(Messages, SystemLanguageNames) {
  struct Case {
    const char* name;
    L lang;
  } cases[] = {{"Chinese", L::SimplifiedChinese},
               {"ChineseSimplified", L::SimplifiedChinese},
               {"ChineseTraditional", L::TraditionalChinese},
               {"Japanese", L::Japanese},
               {"Russian", L::Russian},
               {"Dutch", L::English},
               {"English", L::English},
               {"", L::English}};
  for (const Case& c : cases) EXPECT_EQ(Messages::LanguageFromSystemName(c.name), c.lang) << c.name;
}

}  // namespace
