// The test script's language (`--script FILE`): one command a line, read whole before anything runs.
// Each command in the table has its name, how its line is written, and a reader of its words that gives
// back what the line does; a bad line (unknown command, a word missing, a number that is not one or is
// out of range, a word too many) runs nothing and says why.
#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>

class GameApp;

namespace app {

// What a read line does: returns empty, or why it could not (no such card, a file not written...).
using ScriptAction = std::function<std::string(GameApp&)>;

// The words of a line after its command, read one by one. The first bad or missing word sets the error;
// later reads then fail too.
class ScriptArgs {
 public:
  explicit ScriptArgs(std::string_view rest) : rest_(rest) {}
  // The next word; `what` names it in the error when there is none.
  bool Word(std::string_view what, std::string* out);
  // The next word as a finite number from `min` to `max`.
  bool Number(std::string_view what, double min, double max, double* out);
  bool Int(std::string_view what, int min, int max, int* out);
  // An optional number last on the line: `fallback` when there is no word, an error for a bad one.
  bool OptionalNumber(std::string_view what, double min, double max, double fallback, double* out);
  // The rest of the line as written, less the one space after the command (text with spaces).
  std::string Rest();
  bool HasMore() const;
  void Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
  }
  const std::string& error() const { return error_; }

 private:
  std::string_view rest_;
  std::string error_;
};

struct ScriptCommand {
  std::string_view name;
  std::string_view usage;  // the line's form, e.g. "wait SECONDS"
  // Reads the words after the name into what the line does (nothing on a bad word: the error is set).
  ScriptAction (*read)(ScriptArgs& args);
};

std::span<const ScriptCommand> ScriptCommands();
const ScriptCommand* FindScriptCommand(std::string_view name);

struct ScriptLine {
  ScriptAction action;  // empty for a blank line or a comment (a line starting with '#')
  std::string error;    // why the line is bad; then there is no action
};
ScriptLine ReadScriptLine(std::string_view line);

// A script's key names that are not one character (enter, tab, f1...): the engine's key code, 0 if none.
int NamedKey(std::string_view name);

}  // namespace app
