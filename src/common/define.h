// Enumerations and constants shared by every subsystem; values stored in files are ints.
// Owned by nobody: plain constants.
#pragma once
#include "config/build_settings.h"

namespace Define {

enum class CardMark { Spade = 0, Hart = 1, Club = 2, Dia = 3, Joker = 4 };
enum class CardArea { Deck = 0, AltDeck = 1, Layout = 2 };
enum class DisplaySurface { Front = 0, Back = 1 };
enum class LayoutType { Normal = 0, Bottom = 1 };
enum class Action { Remove = 0, Draw = 1, ReDeck = 2 };
enum class UIScene { None = 0, Menu = 1, Board = 2, Result = 3 };
enum class GUIAction {
  None = 0,
  Menu = 1,
  Draw = 2,
  Undo = 3,
  AllUndo = 4,
  NewGame = 5,
  Hint = 6,
  Continue = 7,
  Share = 8,
  GetCoin = 9,
  CoinContinue = 10,
  Deal = 11,
  End = 12,
  Redo = 13
};
enum class SoundEffect {
  PassOut = 0,
  Select = 1,
  Cancel = 2,
  Draw = 3,
  ReDeck = 4,
  LineClear = 5,
  DeelClear = 6,
  Remove_1 = 7,
  Remove_2 = 8,
  Remove_3 = 9,
  Remove_4 = 10,
  Remove_5 = 11,
  Remove_6 = 12,
  Remove_7 = 13,
  Remove_8 = 14,
  Title = 15,
  Bounus = 16,
  New = 17,
  UseCoin = 18,
  Hint = 19,
  MenuOpen = 20,
  MenuClose = 21
};
constexpr int SoundEffectCount = 22;
enum class BGM { Bord = 0, Result = 1 };
enum class Language {
  English = 0,
  Spanish = 1,
  German = 2,
  French = 3,
  Italian = 4,
  Portuguese = 5,
  SimplifiedChinese = 6,
  TraditionalChinese = 7,
  Japanese = 8,
  Korean = 9,
  Russian = 10
};
enum class BackColor { C00 = 0, C01, C02, C03, C04, C05, C06, C07, C08, C09, C10, C11 };
// What a menu text shows (on the row's Menu component).
enum class MenuDiv {
  None = 0,
  Score = 1,
  MyScore = 2,
  Achievements = 3,
  Leaderbord = 4,
  Settings = 5,
  BGM = 6,
  SoundEffect = 7,
  Language = 8,
  About = 9,
  HowTo = 10,
  Info = 11,
  Contact = 12,
  Review = 13,
  Score_Best = 14,
  Score_BestScore = 15,
  Score_BestCombo = 16,
  Score_BestPyramids = 17,
  Score_Total = 18,
  Score_TotalGame = 19,
  Score_TotalScore = 20,
  Score_TotalCombo = 21,
  Score_TotalPyramids = 22,
  Score_TotalContinue = 23,
  Score_TotalDraw = 24,
  Score_TotalHint = 25,
  Score_TotalUndo = 26,
  HowTo_HowToPlay = 27,
  OnlyWifi = 28,
  LayoutType = 29,
  BackColor = 30,
  Extras = 31,
  FourColour = 32,
  LeftHanded = 33,
  WinnableNotice = 34,
  WinnableOnly = 35,
  SolverHint = 36,
  PlayDeal = 37,
  CardFaces = 38,
  CardBack = 39,
  DailyDeal = 40,
  TimeMoves = 41
};
// What a menu row does when tapped; also the entries of the menu history (None: the root menu).
enum class MenuAction {
  None = 0,
  MyScore = 1,
  Achievements = 2,
  Leaderbord = 3,
  BGM = 4,
  SoundEffect = 5,
  Language = 6,
  HowTo = 7,
  Info = 8,
  Contact = 9,
  Review = 10,
  OnlyWifi = 11,
  LayoutType = 12,
  BackColor = 13,
  Extras = 14,  // the game options' panel
  FourColour = 15,
  LeftHanded = 16,
  WinnableNotice = 17,
  WinnableOnly = 18,
  SolverHint = 19,
  PlayDeal = 20,  // the deal code's panel
  CardFaces = 21,
  CardBack = 22,
  DailyDeal = 23,  // the deal of the day: asks for a new game of it
  TimeMoves = 24   // the moves and the time under the score
};
constexpr int LanguageCount = 11;
constexpr int BackColorCount = 12;
enum class SaveDiv { State = 0, Score = 1, Setting = 2 };  // one save file each, named after the value

// Red, green, blue of the table background, 0..1; out-of-range values give C00.
struct RGB {
  float r, g, b;
};
RGB GetBackColor(int col);

constexpr int LayoutLevel = 7;
constexpr int MaxDraws = 2;
constexpr int MaxDeelRefresh = 2;
constexpr int TargetMaxFPS = 45;
constexpr int TargetLowFPS = 15;

// Build settings (config/build_settings.h) under the names the game uses.
inline constexpr const char* PackageId = BuildSettings::PackageId;
inline constexpr const char* StoreURLAndroid = BuildSettings::StoreURLAndroid;
inline constexpr const char* StoreURLiOS = BuildSettings::StoreURLiOS;
inline constexpr const char* ProjectURL = BuildSettings::ProjectURL;
inline constexpr const char* SupportMail = BuildSettings::SupportMail;
inline constexpr const char* ProductName = BuildSettings::ProductName;
inline constexpr const char* AppVersion = BuildSettings::AppVersion;

}  // namespace Define
