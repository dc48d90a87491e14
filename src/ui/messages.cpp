// English texts until the full message tables land.
#include "ui/messages.h"

#include <map>

std::string Messages::GetLoacalizeMessage(Define::Language, const std::string& key) {
  static const std::map<std::string, std::string> kEnglish = {
      {"A_001_1", "OK"},
      {"A_001_2", "Cancel"},
      {"O_001", "Close"},
      {"Q_001", "Quit game?"},
      {"Q_002", "Undo all?"},
      {"Q_003", "Start a new game?"},
      {"Q_004", "Watch a video and earn coins?"},
      {"Q_005", "Thank you for playing.\nIf you don't mind, would you please rate this app?"},
  };
  auto it = kEnglish.find(key);
  return it == kEnglish.end() ? key : it->second;
}
