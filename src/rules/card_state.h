// Per-card records of the current deal and the card identifier helpers. Plain values, owned by the
// game manager's card tables.
#pragma once
#include <string>

#include "common/define.h"
#include "common/ordered_map.h"
#include "engine/math.h"

struct CardState {
  Define::DisplaySurface Surface = Define::DisplaySurface::Front;
  Define::CardArea Area = Define::CardArea::Deck;
  bool IsRemoved = false;
  int Sort = 0;
  CardState() = default;
  CardState(Define::DisplaySurface surface, Define::CardArea area, int sort)
      : Surface(surface), Area(area), Sort(sort) {}
  CardState(const CardState&) = default;
  CardState& operator=(const CardState&) = default;
  virtual ~CardState() = default;
};

struct LayoutCard final : CardState {
  int YIndex = 1;
  int XIndex = 1;
  LayoutCard() { Area = Define::CardArea::Layout; }
  LayoutCard(int sort, int xIndex, int yIndex, Define::DisplaySurface surface)
      : CardState(surface, Define::CardArea::Layout, sort), YIndex(yIndex), XIndex(xIndex) {}
};

struct DeckCard final : CardState {
  int DeckIndex = 1;
  bool IsTrashed = false;
  DeckCard() = default;
  DeckCard(int sort, int index, Define::DisplaySurface surface)
      : CardState(surface, Define::CardArea::Deck, sort), DeckIndex(index) {}
};

using LayoutCardTable = OrderedMap<std::string, LayoutCard>;
using DeckCardTable = OrderedMap<std::string, DeckCard>;
using LocationTable = OrderedMap<std::string, eng::Vec2>;

// "s_1" .. "d_13": the suit's first letter in lower case, "_" and the rank.
std::string CardID(int number, Define::CardMark mark);
// Parses an identifier; false when it names none of the 52 cards.
bool ParseCardID(const std::string& id, int* number, Define::CardMark* mark);
std::string LayoutKey(int row, int place);
