// Filled-in records as the game writes them, for the persistence tests and the fuzz seed corpus.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "common/setting_state.h"
#include "rules/card_state.h"
#include "savefmt/save_records.h"

namespace sample {

// The 52 identifiers in a fixed mixed order (not the table order of any map type).
inline std::vector<std::string> MixedCardIDs() {
  std::vector<std::string> ids;
  for (int i = 0; i < 52; ++i) {
    int k = (i * 19 + 7) % 52;  // 19 is prime to 52: a permutation
    ids.push_back(CardID(k % 13 + 1, static_cast<Define::CardMark>(k / 13)));
  }
  return ids;
}

inline CardStateSave CardSave(const std::string& id, Define::CardArea area, int sort) {
  CardStateSave s;
  s.ID = id;
  s.Area = area;
  s.Surface = area == Define::CardArea::Deck ? Define::DisplaySurface::Back : Define::DisplaySurface::Front;
  s.Sort = sort;
  s.PosiX = -1.25f + 0.5f * static_cast<float>(sort % 7);
  s.PosiY = 3.5f - 0.75f * static_cast<float>(sort % 5);
  s.PosiZ = -0.001f * static_cast<float>(sort);
  s.SortingOrder = 100 + sort * 3;
  s.CardImageSortingOrder = 101 + sort * 3;
  s.CardShadowSortingOrder = 98 + sort * 3;
  s.CardShadowEnabled = sort % 2 == 0;
  return s;
}

// A dealt game a few moves in: 28 pyramid cards, 24 stock cards (two on the waste pile), a removal, a
// re-deck (a history entry without card states) and two draws.
inline SaveData DealtGame() {
  auto ids = MixedCardIDs();
  SaveData d;
  d.IsPlaying = true;
  d.Score = 1234;
  d.ScoreGUID = "0123456789abcdef0123456789abcdef";
  d.Continues = 1;
  d.Draws = 1;  // one re-deck spent (the history holds it)
  d.Pyramids = 3;
  d.DeelRefresh = 1;
  d.UndoCountDeal = 4;
  d.HintCountDeal = 5;
  d.MaxComboCount = 6;
  int n = 0;
  for (int row = 1; row <= Define::LayoutLevel; ++row) {
    for (int place = 1; place <= row; ++place, ++n) {
      CardStateSave s = CardSave(ids[n], Define::CardArea::Layout, n);
      s.YIndex = row;
      s.XIndex = place;
      s.IsRemoved = n == 27 || n == 26;
      d.LayoutCards[ids[n]] = s;
    }
  }
  for (int i = 0; i < 24; ++i, ++n) {
    CardStateSave s = CardSave(ids[n], i < 2 ? Define::CardArea::AltDeck : Define::CardArea::Deck, n);
    s.DeckIndex = i + 1;
    s.IsTrashed = i < 2;
    d.DeckCards[ids[n]] = s;
  }
  d.DeckOpenCardID = d.DeckCards.At(2).first;
  d.AltDeckOpenCardID = d.DeckCards.At(1).first;

  HistorySave removal;
  removal.Action = Define::Action::Remove;
  removal.BackupID1 = ids[27];
  removal.BackupState1 = CardSave(ids[27], Define::CardArea::Layout, 27);
  removal.BackupID2 = ids[26];
  removal.BackupState2 = CardSave(ids[26], Define::CardArea::Layout, 26);
  removal.GUID = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
  removal.Score = 25;
  HistorySave redeck;
  redeck.Action = Define::Action::ReDeck;
  redeck.GUID = "cccccccccccccccccccccccccccccccc";
  auto draw = [&](int at, const char* guid) {
    HistorySave h;
    h.Action = Define::Action::Draw;
    h.BackupID1 = ids[at];
    h.BackupState1 = CardSave(ids[at], Define::CardArea::Deck, at);
    h.GUID = guid;
    return h;
  };
  // The stock turned over once, then its first two cards drawn.
  d.Historys = {removal, redeck, draw(28, "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"),
                draw(29, "dddddddddddddddddddddddddddddddd")};

  d.ExScoreHistorys["zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz_C"] = 30;
  d.ExScoreHistorys["aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa_C"] = 10;
  d.ComboCountsDeal = {3, 2, 5};
  d.DrawCountDeal = 7;
  d.IsStartContinue = false;
  d.UndoCount = 8;
  d.HintCount = 9;
  d.ComboCountGame = 10;
  d.DrawCount = 11;
  return d;
}

inline GameScore Game(const std::string& guid, int score, int combos, int pyramids) {
  GameScore g(guid);
  g.Score = score;
  g.MaxCombos = combos;
  g.Pyramids = pyramids;
  g.Undos = 2;
  g.Hints = 1;
  g.Combos = combos * 2;
  g.DrawCount = 40;
  return g;
}

inline ScoreState Statistics() {
  // Two games added: totals 1600 points, 10 combos, 3 pyramids; tops {a, b}, {b, a}, {a, b}.
  ScoreState s(true);
  s.AddGameScore(Game("11111111111111111111111111111111", 900, 4, 2));
  s.AddGameScore(Game("22222222222222222222222222222222", 700, 6, 1));
  return s;
}

inline SettingState Settings() {
  SettingState s;
  s.BootCount = 12;
  s.IsPlayBGM = false;
  s.IsPlaySoundEffect = true;
  s.Language = Define::Language::Japanese;
  s.Coin = 45;
  s.LayoutType = Define::LayoutType::Bottom;
  s.DailyBounusGetTime = "20240229235959";
  s.IsReviewOK = true;
  s.IsVideoAdLoadOnlyWifi = true;
  s.BackColor = 11;
  return s;
}

}  // namespace sample
