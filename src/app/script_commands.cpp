// The script commands: the table, the reader of their words, and the driver's entry.
#include "app/script_commands.h"

#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <type_traits>
#include <utility>

#include "app/game_app.h"
#include "game/pyramid_manager.h"
#include "game/winnable_badge.h"
#include "services/social_wrap.h"
#include "ui/ui_controller.h"

namespace app {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Splits off the first word of `s` (leading blanks skipped); empty when there is none.
std::string_view TakeWord(std::string_view& s) {
  size_t a = 0;
  while (a < s.size() && IsSpace(s[a])) ++a;
  size_t b = a;
  while (b < s.size() && !IsSpace(s[b])) ++b;
  std::string_view w = s.substr(a, b - a);
  s.remove_prefix(b);
  return w;
}

enum class Parsed { Number, NotANumber, OutOfRange };

// The whole word as a number (a leading '+' allowed): infinities, NaN and trailing letters are not.
template <class T>
Parsed ParseWhole(std::string_view w, T* out) {
  if (w.size() > 1 && w[0] == '+' && w[1] != '-') w.remove_prefix(1);
  T v{};
  auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
  if (ec == std::errc::result_out_of_range && end == w.data() + w.size()) return Parsed::OutOfRange;
  if (ec != std::errc() || end != w.data() + w.size()) return Parsed::NotANumber;
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(v)) return Parsed::NotANumber;
  *out = v;
  return Parsed::Number;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string Shown(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

template <class T>
bool ReadNumber(ScriptArgs& args, std::string_view word, std::string_view what, double min, double max,
                T* out) {
  T v{};
  const Parsed p = ParseWhole(word, &v);
  if (p == Parsed::NotANumber) {
    args.Fail(std::string(what) +
              (std::is_integral_v<T> ? " is not a whole number: " : " is not a number: ") + Quoted(word));
    return false;
  }
  const bool open = max >= INT_MAX;  // no upper bound but the type's
  if (open && (p == Parsed::OutOfRange ? word[0] != '-' : v > max)) {
    args.Fail(std::string(what) + " is too large: " + std::string(word));
    return false;
  }
  if (p == Parsed::OutOfRange || v < min || v > max) {
    std::string range = open ? Shown(min) + " or more" : "from " + Shown(min) + " to " + Shown(max);
    args.Fail(std::string(what) + " must be " + range + ", not " + std::string(word));
    return false;
  }
  *out = v;
  return true;
}

// Input commands end with one frame, in which the game sees what they did.
std::string OneFrame(GameApp& app) {
  app.RunFrames(1);
  return {};
}

// Waits are bounded, as waitwinnable's are, so that a typo cannot leave a script running for years.
constexpr double kMaxWaitSeconds = 600;

ScriptAction Wait(ScriptArgs& a) {
  double s;
  if (!a.Number("SECONDS", 0, kMaxWaitSeconds, &s)) return {};
  return [s](GameApp& app) {
    app.RunSeconds(s);
    return std::string();
  };
}

// Until the winnable badge has its verdict for the board as it is (at most S real seconds): one frame
// to hand the board over, the wait, and one frame to show the answer.
ScriptAction WaitWinnable(ScriptArgs& a) {
  double s;
  if (!a.OptionalNumber("SECONDS", 0, kMaxWaitSeconds, 30, &s)) return {};
  return [s](GameApp& app) {
    app.RunFrames(1);
    if (WinnableBadge* badge = WinnableBadge::Instance())
      badge->WaitForSearch(std::chrono::milliseconds(static_cast<long long>(s * 1000)));
    app.RunFrames(1);
    return std::string();
  };
}

ScriptAction Frames(ScriptArgs& a) {
  int n;
  if (!a.Int("N", 0, INT_MAX, &n)) return {};
  return [n](GameApp& app) {
    app.RunFrames(n);
    return std::string();
  };
}

// A point on the screenshot, origin at the top left.
bool ReadPoint(ScriptArgs& a, eng::Vec2* p) {
  std::string x, y;
  if (!a.Word("X", &x) || !a.Word("Y", &y)) return false;
  return ReadNumber(a, x, "X", -1e9, 1e9, &p->x) && ReadNumber(a, y, "Y", -1e9, 1e9, &p->y);
}

ScriptAction Tap(ScriptArgs& a) {
  eng::Vec2 p;
  if (!ReadPoint(a, &p)) return {};
  return [p](GameApp& app) {
    app.Tap(p);
    return std::string();
  };
}

// The mouse at rest with no button held: at X Y, over an object's centre, or away.
ScriptAction Hover(ScriptArgs& a) {
  std::string what;
  if (!a.Word("X Y, NAME or off", &what)) return {};
  if (what == "off")
    return [](GameApp& app) {
      app.engine().InjectHover(false);
      return OneFrame(app);
    };
  float x;
  if (ParseWhole(what, &x) == Parsed::Number) {
    std::string y;
    eng::Vec2 p;
    if (!a.Word("Y", &y) || !ReadNumber(a, what, "X", -1e9, 1e9, &p.x) ||
        !ReadNumber(a, y, "Y", -1e9, 1e9, &p.y))
      return {};
    return [p](GameApp& app) {
      app.engine().InjectHover(true, {p.x, app.engine().screenHeight() - p.y});
      return OneFrame(app);
    };
  }
  return [what](GameApp& app) {
    eng::Engine& e = app.engine();
    eng::GameObject* go = e.scene().Find(what);
    if (!go) return "no object " + Quoted(what);
    eng::Vec2 c{};
    if (auto* rt = go->GetComponent<eng::RectTransform>())
      c = {rt->ScreenRect().x + rt->ScreenRect().w / 2, rt->ScreenRect().y + rt->ScreenRect().h / 2};
    else if (e.mainCamera)
      c = e.mainCamera->WorldToScreenPoint(go->transform.position()).xy();
    e.InjectHover(true, c);
    return OneFrame(app);
  };
}

std::string NoCard(GameApp& app, const std::string& id) {
  return app.pm().Cards.Find(id) ? "card " + Quoted(id) + " is not on the screen"
                                 : "no card " + Quoted(id) + " on the board";
}

ScriptAction TapCard(ScriptArgs& a) {
  std::string id;
  if (!a.Word("ID", &id)) return {};
  return [id](GameApp& app) { return app.TapCard(id) ? std::string() : NoCard(app, id); };
}

ScriptAction Drag(ScriptArgs& a) {
  std::string from, to;
  if (!a.Word("ID1", &from) || !a.Word("ID2", &to)) return {};
  return [from, to](GameApp& app) {
    if (app.Drag(from, to)) return std::string();
    return NoCard(app, app.pm().Cards.Find(from) ? to : from);
  };
}

// A button found by name or tag, pressed through the whole press protocol.
ScriptAction Button(ScriptArgs& a) {
  std::string name;
  if (!a.Word("NAME", &name)) return {};
  return [name](GameApp& app) {
    return app.PressButton(name) ? std::string() : "no button named or tagged " + Quoted(name);
  };
}

// N moves as a player would make them, PACE seconds apart (a quick player's taps by default).
ScriptAction Auto(ScriptArgs& a) {
  int n;
  double pace;
  if (!a.Int("N", 0, INT_MAX, &n) || !a.OptionalNumber("PACE", 0, 60, 0.25, &pace)) return {};
  return [n, pace](GameApp& app) {
    app.AutoPlay(n, pace);
    return std::string();
  };
}

ScriptAction Key(ScriptArgs& a) {
  std::string k;
  if (!a.Word("KEY", &k)) return {};
  const bool back = k == "back";
  int code = back ? 0 : NamedKey(k);
  if (!back && !code) {
    if (k.size() != 1) {
      a.Fail("unknown key " + Quoted(k) + " (back, one character, or a key's name such as enter)");
      return {};
    }
    code = k[0];
  }
  return [back, code](GameApp& app) {
    if (back)
      app.engine().InjectBackKey();
    else
      app.engine().InjectKey(code);
    return OneFrame(app);
  };
}

// The rest of the line, typed into the text entry that shows.
ScriptAction Type(ScriptArgs& a) {
  std::string text = a.Rest();
  if (text.empty()) {
    a.Fail("TEXT missing");
    return {};
  }
  return [text](GameApp& app) {
    app.engine().InjectText(text);
    return OneFrame(app);
  };
}

// The rest of the line put on the clipboard (for `key paste`); it may be empty.
ScriptAction Clipboard(ScriptArgs& a) {
  return [text = a.Rest()](GameApp& app) {
    app.engine().platform()->SetClipboard(text);
    return std::string();
  };
}

ScriptAction Focus(ScriptArgs& a) {
  std::string v;
  if (!a.Word("on or off", &v)) return {};
  if (v != "on" && v != "off") {
    a.Fail("on or off, not " + Quoted(v));
    return {};
  }
  return [on = v == "on"](GameApp& app) {
    app.engine().InjectFocus(on);
    return OneFrame(app);
  };
}

// The service's screens as the menu opens them: the button lock held until the request ends.
ScriptAction Show(ScriptArgs& a) {
  std::string what;
  if (!a.Word("achievements or leaderboards", &what)) return {};
  if (what != "achievements" && what != "leaderboards") {
    a.Fail("achievements or leaderboards, not " + Quoted(what));
    return {};
  }
  return [achievements = what == "achievements"](GameApp& app) {
    UIController::ActionDiv() = Define::GUIAction::Menu;
    auto release = [] { UIController::ActionDiv() = Define::GUIAction::None; };
    if (achievements)
      SocialWrap::ShowAchievements(release);
    else
      SocialWrap::ShowLearderbords(release);
    return OneFrame(app);
  };
}

ScriptAction Screenshot(ScriptArgs& a) {
  std::string path;
  if (!a.Word("PATH", &path)) return {};
  return [path](GameApp& app) {
    return app.engine().SaveScreenshot(path) ? std::string() : "cannot write " + Quoted(path);
  };
}

ScriptAction Dump(ScriptArgs& a) {
  std::string path;
  if (!a.Word("PATH", &path)) return {};
  return
      [path](GameApp& app) { return app.WriteDump(path) ? std::string() : "cannot write " + Quoted(path); };
}

// The window's new size in window units, or the headless screen's in pixels, as a player's resize.
ScriptAction Resize(ScriptArgs& a) {
  int w, h;
  if (!a.Int("W", 1, 100000, &w) || !a.Int("H", 1, 100000, &h)) return {};
  return [w, h](GameApp& app) {
    if (!app.ResizeScreen(w, h))
      return "the screen cannot take " + std::to_string(w) + "x" + std::to_string(h);
    return OneFrame(app);
  };
}

// Ends the script; a save still waiting for its debounce is written first.
ScriptAction Quit(ScriptArgs&) {
  return [](GameApp& app) {
    app.Quit();
    return std::string();
  };
}

constexpr ScriptCommand kCommands[] = {
    {"wait", "wait SECONDS", &Wait},
    {"waitwinnable", "waitwinnable [SECONDS]", &WaitWinnable},
    {"frames", "frames N", &Frames},
    {"tap", "tap X Y", &Tap},
    {"hover", "hover X Y | hover NAME | hover off", &Hover},
    {"tapcard", "tapcard ID", &TapCard},
    {"drag", "drag ID1 ID2", &Drag},
    {"button", "button NAME", &Button},
    {"auto", "auto N [PACE]", &Auto},
    {"key", "key KEY", &Key},
    {"type", "type TEXT", &Type},
    {"clipboard", "clipboard TEXT", &Clipboard},
    {"focus", "focus on|off", &Focus},
    {"show", "show achievements|leaderboards", &Show},
    {"screenshot", "screenshot PATH", &Screenshot},
    {"dump", "dump PATH", &Dump},
    {"resize", "resize W H", &Resize},
    {"quit", "quit", &Quit},
};

}  // namespace

bool ScriptArgs::Word(std::string_view what, std::string* out) {
  if (!error_.empty()) return false;
  std::string_view w = TakeWord(rest_);
  if (w.empty()) {
    Fail(std::string(what) + " missing");
    return false;
  }
  *out = std::string(w);
  return true;
}

bool ScriptArgs::Number(std::string_view what, double min, double max, double* out) {
  std::string w;
  return Word(what, &w) && ReadNumber(*this, w, what, min, max, out);
}

bool ScriptArgs::Int(std::string_view what, int min, int max, int* out) {
  std::string w;
  return Word(what, &w) && ReadNumber(*this, w, what, min, max, out);
}

bool ScriptArgs::OptionalNumber(std::string_view what, double min, double max, double fallback, double* out) {
  if (!error_.empty()) return false;
  if (!HasMore()) {
    *out = fallback;
    return true;
  }
  return Number(what, min, max, out);
}

std::string ScriptArgs::Rest() {
  std::string_view r = rest_.substr(0, rest_.find('\n'));
  rest_ = {};
  if (!r.empty() && r[0] == ' ') r.remove_prefix(1);
  return std::string(r);
}

bool ScriptArgs::HasMore() const {
  for (char c : rest_)
    if (!IsSpace(c)) return true;
  return false;
}

std::span<const ScriptCommand> ScriptCommands() { return kCommands; }

const ScriptCommand* FindScriptCommand(std::string_view name) {
  for (const ScriptCommand& c : kCommands)
    if (c.name == name) return &c;
  return nullptr;
}

ScriptLine ReadScriptLine(std::string_view line) {
  std::string_view rest = line;
  std::string_view name = TakeWord(rest);
  if (name.empty() || name[0] == '#') return {};
  auto bad = [&](const std::string& why) { return ScriptLine{{}, "bad line " + Quoted(line) + ": " + why}; };
  const ScriptCommand* cmd = FindScriptCommand(name);
  if (!cmd) {
    std::string known;
    for (const ScriptCommand& c : kCommands) known += (known.empty() ? "" : ", ") + std::string(c.name);
    return bad("unknown command " + Quoted(name) + " (the commands: " + known + ")");
  }
  ScriptArgs args(rest);
  ScriptAction action = cmd->read(args);
  if (args.error().empty() && args.HasMore()) {
    std::string extra;
    args.Word("", &extra);
    args.Fail("a word too many: " + Quoted(extra));
  }
  if (!args.error().empty() || !action)
    return bad((args.error().empty() ? std::string("cannot read it") : args.error()) + " (" +
               std::string(cmd->usage) + ")");
  return {std::move(action), {}};
}

int NamedKey(std::string_view k) {
  static const std::pair<const char*, int> kNames[] = {
      {"up", eng::kKeyUp},
      {"down", eng::kKeyDown},
      {"left", eng::kKeyLeft},
      {"right", eng::kKeyRight},
      {"pageup", eng::kKeyPageUp},
      {"pagedown", eng::kKeyPageDown},
      {"home", eng::kKeyHome},
      {"end", eng::kKeyEnd},
      {"enter", eng::kKeyEnter},
      {"return", eng::kKeyEnter},
      {"space", eng::kKeySpace},
      {"tab", eng::kKeyTab},
      {"shifttab", eng::kKeyBackTab},
      {"backtab", eng::kKeyBackTab},
      {"f1", eng::kKeyF1},
      {"backspace", eng::kKeyBackspace},
      {"paste", eng::kKeyPaste},
      {"redo", eng::kKeyRedo},
  };
  for (auto [name, code] : kNames)
    if (k == name) return code;
  return 0;
}

}  // namespace app

// The driver's entry: one line read whole, then run. False with a message for a bad line or one that
// could not be carried out.
bool GameApp::RunScriptLine(const std::string& raw, std::string* error) {
  app::ScriptLine line = app::ReadScriptLine(raw);
  std::string why = line.error;
  if (why.empty() && line.action) {
    why = line.action(*this);
    if (!why.empty()) why = "line \"" + raw + "\": " + why;
  }
  if (why.empty()) return true;
  if (error) *error = why;
  return false;
}
