// Message tables: dialog labels and questions by language and key.
#pragma once
#include <string>

#include "common/define.h"

class Messages {
 public:
  // The text of `key` in `language`; English when the language lacks it; the key itself when unknown.
  static std::string GetLoacalizeMessage(Define::Language language, const std::string& key);
};
