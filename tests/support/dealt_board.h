// Boards for the rules' tests: a deal laid out from literal identifiers, with no engine.
#pragma once
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "rules/board_rules.h"

// 28 pyramid cards from the apex row by row, then the stock from its top. Cards not named fill the rest
// of the order, so every board holds all 52; the position in the order is each record's sort key.
inline BoardState Dealt(std::vector<std::string> pyramid, std::vector<std::string> stock = {}) {
  std::vector<std::string> rest;
  for (int n = 1; n <= 13; ++n)
    for (auto m :
         {Define::CardMark::Spade, Define::CardMark::Hart, Define::CardMark::Club, Define::CardMark::Dia}) {
      std::string id = CardID(n, m);
      if (std::find(pyramid.begin(), pyramid.end(), id) == pyramid.end() &&
          std::find(stock.begin(), stock.end(), id) == stock.end())
        rest.push_back(id);
    }
  size_t r = 0;
  while (pyramid.size() < 28 && r < rest.size()) pyramid.push_back(rest[r++]);
  while (stock.size() < 24 && r < rest.size()) stock.push_back(rest[r++]);
  std::vector<std::pair<int, std::string>> dealt;
  for (auto& id : pyramid) dealt.emplace_back(static_cast<int>(dealt.size()), id);
  for (auto& id : stock) dealt.emplace_back(static_cast<int>(dealt.size()), id);
  BoardState b;
  rules::ResetDeal(b);
  rules::Deal(b, dealt);
  return b;
}
