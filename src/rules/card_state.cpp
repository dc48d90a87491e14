// Card identifiers and position keys.
#include "rules/card_state.h"

std::string CardID(int number, Define::CardMark mark) {
  static const char kLetters[] = {'s', 'h', 'c', 'd', 'j'};
  return std::string(1, kLetters[static_cast<int>(mark)]) + "_" + std::to_string(number);
}

bool ParseCardID(const std::string& id, int* number, Define::CardMark* mark) {
  if (id.size() < 3 || id.size() > 4 || id[1] != '_') return false;
  int m;
  switch (id[0]) {
    case 's':
      m = 0;
      break;
    case 'h':
      m = 1;
      break;
    case 'c':
      m = 2;
      break;
    case 'd':
      m = 3;
      break;
    default:
      return false;
  }
  int n = 0;
  for (size_t i = 2; i < id.size(); ++i) {
    if (id[i] < '0' || id[i] > '9') return false;
    n = n * 10 + (id[i] - '0');
  }
  if (id[2] == '0' || n < 1 || n > 13) return false;
  if (number) *number = n;
  if (mark) *mark = static_cast<Define::CardMark>(m);
  return true;
}

std::string LayoutKey(int row, int place) {
  return "LAYOUT_" + std::to_string(row) + "_" + std::to_string(place);
}
