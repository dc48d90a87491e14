// The message tables, fonts and how-to texts.
#include "ui/messages.h"

#include <cstring>
#include <utility>

#include "engine/engine.h"

namespace {

#include "ui/message_tables.inc"

constexpr const char* kHowToEnglish[] = {
    "Remove cards that total 13 in pairs from layout cards, stock cards, wastepile cards.",
    "King can be removed by itself.",
    "Card selection:",
    "Tap, or swipe to the other card.",
    "",
    "If you can not find a card to remove, draw from stock cards to wastepile cards.",
    "Draws can be made up to 3 laps.",
    "If you get stuck, you can start deal again until twice in a game.",
    "",
    "If you can achieve a pyramid(remove all cards from the layout cards), you can start deal again and "
    "continue the game.",
    "",
    "About score bonus:",
    "* Combo Bonus - Remove cards in succession",
    "* Line Bonus - Remove cards lined horizontally in layout cards",
    "* No Hint Bonus - Achieve a pyramid without Hint",
    "* No Undo Bonus - Achieve a pyramid without Undo",
};

constexpr const char* kHowToJapanese[] = {
    "場札、山札、捨札からペアで合計13になるカードを取り除きます。",
    "キングは単体で取り除くことができます。",
    "カードの選択方法:",
    "タップ、または他方のカードへスワイプします。",
    "",
    "取り除くカードが見つからなければ、山札から捨札へドローします。",
    "ドローは3周まで行うことができます。",
    "手詰まりになった場合、1ゲーム中2回まで再度ディールを開始できます。",
    "",
    "ピラミッド達成（場札からすべてのカードを取り除くこと）ができれば、再度ディールを開始してゲームを続行でき"
    "ます。",
    "",
    "スコアボーナスについて:",
    "* コンボボーナス",
    " 連続してカードを取り除く",
    "* ラインボーナス",
    " 場札の横並びカード一列を取り除く",
    "* ノーヒントボーナス",
    " ヒント未使用でピラミッド達成",
    "* ノーUndoボーナス",
    " Undo未使用でピラミッド達成",
};

template <size_t N>
std::string JoinLines(const char* const (&lines)[N]) {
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
  if (language == Define::Language::Japanese) {
    subText1 = "\u3000\u3000 1 - 場札";
    subText2 = "\u3000\u3000 2 - 山札";
    subText3 = "\u3000\u3000 3 - 捨札";
    return JoinLines(kHowToJapanese);
  }
  subText1 = "1 - Layout Cards";
  subText2 = "2 - Stock Cards";
  subText3 = "3 - Wastepile Cards";
  return JoinLines(kHowToEnglish);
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
  return LanguageFromSystemName(e->platform()->SystemLanguage());
}

int Messages::KeyCount() { return kMessageKeyCount; }

const char* Messages::KeyAt(int index) {
  return index >= 0 && index < kMessageKeyCount ? kMessageKeys[index] : "";
}
