// JSON writer for the state dump.
#include "app/state_dump.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string_view>

#include "game/key_focus.h"
#include "game/pyramid_manager.h"
#include "game/winnable_badge.h"
#include "motion/scene_manager.h"
#include "persistence/save_manager.h"
#include "platform/shared/font_book.h"
#include "rules/deal_code.h"
#include "rules/solver.h"
#include "savefmt/utf8.h"
#include "services/analytics.h"
#include "services/local/local_game_service.h"
#include "services/social_wrap.h"
#include "ui/board_tips.h"
#include "ui/menu_manager.h"
#include "ui/ui_controller.h"

namespace {

// A JSON string: quotes, backslashes and control characters escaped, bytes that are not UTF-8 each
// replaced by U+FFFD, so the dump is valid JSON whatever a record held.
std::string Quote(std::string_view s) {
  std::string o = "\"";
  while (!s.empty()) {
    char32_t cp = 0;
    size_t n = Utf8SequenceAt(s, &cp);
    if (n == 0) {
      o += "\xEF\xBF\xBD";
      s.remove_prefix(1);
      continue;
    }
    if (cp == '"' || cp == '\\') {
      o += '\\';
      o += static_cast<char>(cp);
    } else if (cp < 0x20 || cp == 0x7F) {
      char b[8];
      std::snprintf(b, sizeof b, "\\u%04x", static_cast<unsigned>(cp));
      o += b;
    } else {
      o.append(s.substr(0, n));
    }
    s.remove_prefix(n);
  }
  return o + "\"";
}

// A JSON number, or null for infinities and NaN (JSON has no such numbers).
std::string Num(double f) {
  if (!std::isfinite(f)) return "null";
  char b[48];
  std::snprintf(b, sizeof b, "%.4f", f);
  return b;
}

void CardCommon(std::ostringstream& o, const PyramidManager& pm, const std::string& id, const CardState& st) {
  o << "\"ID\":" << Quote(id) << ",\"Surface\":" << static_cast<int>(st.Surface)
    << ",\"Area\":" << static_cast<int>(st.Area) << ",\"IsRemoved\":" << (st.IsRemoved ? "true" : "false")
    << ",\"Sort\":" << st.Sort;
  if (const auto* c = pm.Cards.Find(id)) {
    auto* go = (*c)->gameObject;
    auto* sr = go->GetComponent<eng::SpriteRenderer>();
    eng::Vec3 p = go->transform.position();
    o << ",\"SortingOrder\":" << (sr ? sr->sortingOrder : 0)
      << ",\"IsBack\":" << ((*c)->IsBack() ? "true" : "false") << ",\"x\":" << Num(p.x)
      << ",\"y\":" << Num(p.y) << ",\"z\":" << Num(p.z);
  }
}

const char* Bool(bool b) { return b ? "true" : "false"; }

std::string OptQuote(const NullableString& s) { return s ? Quote(*s) : "null"; }

void Game(std::ostringstream& o, const std::optional<GameScore>& g) {
  if (!g) {
    o << "null";
    return;
  }
  o << "{\"GUID\":" << OptQuote(g->GUID) << ",\"Continues\":" << g->Continues << ",\"Score\":" << g->Score
    << ",\"MaxCombos\":" << g->MaxCombos << ",\"Pyramids\":" << g->Pyramids << ",\"Undos\":" << g->Undos
    << ",\"Hints\":" << g->Hints << ",\"Combos\":" << g->Combos << ",\"DrawCount\":" << g->DrawCount << "}";
}

void Games(std::ostringstream& o, const char* key, const std::vector<GameScore>& list) {
  o << ",\"" << key << "\":[";
  for (size_t i = 0; i < list.size(); ++i) {
    o << (i ? "," : "");
    Game(o, list[i]);
  }
  o << "]";
}

// The statistics as the file holds them (they are not kept in memory); null when there is none.
void Statistics(std::ostringstream& o) {
  std::shared_ptr<ScoreState> st;
  SaveManager::Load(st, Define::SaveDiv::Score);
  o << ",\"ScoreState\":";
  if (!st) {
    o << "null";
    return;
  }
  o << "{\"Total\":";
  Game(o, st->Total);
  o << ",\"Last\":";
  Game(o, st->Last);
  Games(o, "ScoreTops", st->ScoreTops);
  Games(o, "MaxCombosTops", st->MaxCombosTops);
  Games(o, "PyramidsTops", st->PyramidsTops);
  o << ",\"GameCount\":" << st->GameCount << ",\"LastAdded\":";
  Game(o, st->LastAdded);
  o << "}";
}

void Settings(std::ostringstream& o, const PyramidManager& pm) {
  o << ",\"SettingState\":";
  const SettingState* s = pm.menuManager ? pm.menuManager->OnMemorySettingState.get() : nullptr;
  if (!s) {
    o << "null";
    return;
  }
  o << "{\"BootCount\":" << s->BootCount << ",\"IsPlayBGM\":" << Bool(s->IsPlayBGM)
    << ",\"IsPlaySoundEffect\":" << Bool(s->IsPlaySoundEffect)
    << ",\"Language\":" << static_cast<int>(s->Language) << ",\"Coin\":" << s->Coin
    << ",\"ScreenRotate\":" << s->ScreenRotate << ",\"LayoutType\":" << static_cast<int>(s->LayoutType)
    << ",\"RightLeftLayoutType\":" << s->RightLeftLayoutType
    << ",\"DailyBounusGetTime\":" << OptQuote(s->DailyBounusGetTime)
    << ",\"IsReviewOK\":" << Bool(s->IsReviewOK)
    << ",\"IsVideoAdLoadOnlyWifi\":" << Bool(s->IsVideoAdLoadOnlyWifi) << ",\"BackColor\":" << s->BackColor
    << "}";
}

// What the game service holds: every achievement and every leaderboard's best (null: none yet).
void GameService(std::ostringstream& o) {
  auto* svc = dynamic_cast<LocalGameService*>(SocialWrap::Service());
  o << ",\"Achievements\":[";
  bool first = true;
  if (svc)
    for (auto& r : svc->AchievementRows()) {
      o << (first ? "" : ",") << "{\"id\":" << Quote(r.state.id)
        << ",\"unlocked\":" << Bool(r.state.completed) << ",\"visible\":" << Bool(!r.state.hidden)
        << ",\"steps\":" << r.state.steps << "}";
      first = false;
    }
  o << "],\"Leaderboards\":[";
  first = true;
  if (svc)
    for (auto& b : svc->BoardRows(1)) {
      o << (first ? "" : ",") << "{\"id\":" << Quote(b.id) << ",\"best\":";
      if (b.best)
        o << *b.best;
      else
        o << "null";
      o << "}";
      first = false;
    }
  o << "]";
}

std::string ScenePath(const eng::GameObject* go) {
  std::string path = go->name;
  for (eng::Transform* t = go->transform.parent(); t; t = t->parent())
    path = t->gameObject()->name + "/" + path;
  return path;
}

// Every text a player can read now: active, enabled, not empty and not transparent.
void Texts(std::ostringstream& o) {
  o << ",\"Texts\":[";
  bool first = true;
  for (const eng::GameObject* go : eng::CurrentScene().objects()) {
    if (!go->activeInHierarchy()) continue;
    auto* t = go->GetComponent<eng::Text>();
    if (!t || !t->enabled || t->text.empty() || t->color.a <= 0) continue;
    o << (first ? "" : ",") << "{\"Path\":" << Quote(ScenePath(go)) << ",\"Text\":" << Quote(t->text)
      << ",\"Font\":" << Quote(eng::FontFamily(t->face)) << ",\"Size\":" << t->fontSize << "}";
    first = false;
  }
  o << "]";
}

}  // namespace

std::string DumpState(const PyramidManager& pm) {
  std::ostringstream o;
  o << "{";
  o << "\"Score\":" << pm.Score << ",\"Pyramids\":" << pm.Pyramids << ",\"Draws\":" << pm.Draws
    << ",\"DeelRefresh\":" << pm.DeelRefresh << ",\"StockCount\":" << pm.StockCount()
    << ",\"DeckOpenCardID\":" << Quote(pm.DeckOpenCardID)
    << ",\"AltDeckOpenCardID\":" << Quote(pm.AltDeckOpenCardID)
    << ",\"MovingCount\":" << PyramidManager::MovingCount().load()
    << ",\"ObjectMovingCount\":" << MySceneManager::ObjectMovingCount().load()
    << ",\"ComboCount\":" << pm.ComboCount << ",\"MaxComboCount\":" << pm.MaxComboCount
    << ",\"ComboCountGame\":" << pm.ComboCountGame << ",\"DrawCountDeal\":" << pm.DrawCountDeal
    << ",\"DrawCount\":" << pm.DrawCount << ",\"CantDrawCount\":" << pm.CantDrawCount
    << ",\"UndoCountDeal\":" << pm.UndoCountDeal << ",\"UndoCount\":" << pm.UndoCount
    << ",\"HintCountDeal\":" << pm.HintCountDeal << ",\"HintCount\":" << pm.HintCount
    << ",\"Continues\":" << pm.Continues << ",\"Coin\":" << pm.Coin
    << ",\"ScoreGUID\":" << Quote(pm.ScoreGUID)
    << ",\"SelectedCard\":" << Quote(pm.SelectedCard ? pm.SelectedCard->ID : "")
    << ",\"IsStartEnd\":" << (pm.IsStartEnd ? "true" : "false")
    << ",\"IsCanStart\":" << (pm.IsCanStart ? "true" : "false")
    << ",\"IsSaveStart\":" << (pm.IsSaveStart ? "true" : "false")
    << ",\"IsShowDialog\":" << (pm.IsShowDialog ? "true" : "false")
    << ",\"IsWillShowInterstitial\":" << (pm.IsWillShowInterstitial ? "true" : "false")
    << ",\"SceneDiv\":" << static_cast<int>(UIController::SceneDiv())
    << ",\"ActionDiv\":" << static_cast<int>(UIController::ActionDiv())
    << ",\"IsLoadEnd\":" << Bool(pm.IsLoadEnd) << ",\"IsCanGetDailyBounus\":" << Bool(pm.IsCanGetDailyBounus)
    << ",\"IsUseHintInCombo\":" << Bool(pm.IsUseHintInCombo) << ",\"SaveQue\":" << pm.SaveQue
    << ",\"StateWrites\":" << pm.StateWrites << ",\"UnshownBonus\":" << pm.UnshownBonus
    << ",\"ShownScore\":" << pm.ShownScore() << ",\"TargetFrameRate\":" << eng::Application::targetFrameRate()
    << ",\"Time\":" << Num(static_cast<float>(eng::Time::time()));
  // The board's caption showing (its text key), empty when none.
  const BoardTips* tips = nullptr;
  if (auto* e = eng::Engine::Current())
    if (auto* go = e->scene().Find("BoardTips")) tips = go->GetComponent<BoardTips>();
  o << ",\"BoardTip\":" << Quote(tips ? tips->ShownKey() : std::string());
  {
    eng::GameObject* go = eng::Engine::Current() ? eng::CurrentScene().Find("KeyFocus") : nullptr;
    auto* keys = go ? go->GetComponent<KeyFocus>() : nullptr;
    o << ",\"Focus\":" << Quote(keys ? keys->FocusName() : "")
      << ",\"KeyHelp\":" << Bool(keys && keys->IsHelpOpen());
  }
  o << ",\"LayoutCards\":[";
  bool first = true;
  for (auto& [id, lc] : pm.LayoutCards) {
    o << (first ? "" : ",") << "{";
    CardCommon(o, pm, id, lc);
    o << ",\"YIndex\":" << lc.YIndex << ",\"XIndex\":" << lc.XIndex << "}";
    first = false;
  }
  o << "],\"DeckCards\":[";
  first = true;
  for (auto& [id, dc] : pm.DeckCards) {
    o << (first ? "" : ",") << "{";
    CardCommon(o, pm, id, dc);
    o << ",\"DeckIndex\":" << dc.DeckIndex << ",\"IsTrashed\":" << (dc.IsTrashed ? "true" : "false") << "}";
    first = false;
  }
  o << "],\"Historys\":[";
  first = true;
  for (auto& h : pm.Historys) {
    o << (first ? "" : ",") << "{\"Action\":" << static_cast<int>(h.Action) << ",\"Score\":" << h.Score
      << ",\"GUID\":" << Quote(h.GUID) << ",\"BackupID1\":" << (h.BackupID1 ? Quote(*h.BackupID1) : "null")
      << ",\"BackupID2\":" << (h.BackupID2 ? Quote(*h.BackupID2) : "null") << "}";
    first = false;
  }
  o << "],\"ComboCountsDeal\":[";
  for (size_t i = 0; i < pm.ComboCountsDeal.size(); ++i) o << (i ? "," : "") << pm.ComboCountsDeal[i];
  o << "],\"ExScoreHistorys\":{";
  first = true;
  for (auto& [k, v] : pm.ExScoreHistorys) {
    o << (first ? "" : ",") << Quote(k) << ":" << v;
    first = false;
  }
  o << "}";
  Statistics(o);
  Settings(o, pm);
  GameService(o);
  // The pyramid's deal code, and whether it can still be cleared from here (null: undecided).
  o << ",\"DealCode\":" << Quote(pm.DealSeed ? rules::EncodeDealCode(*pm.DealSeed) : std::string());
  rules::SolveLimits limits;
  limits.maxNodes = 400000;
  auto solved = rules::Solve(static_cast<const BoardState&>(pm), limits);
  o << ",\"Winnable\":"
    << (solved.verdict == rules::SolveVerdict::Winnable      ? "true"
        : solved.verdict == rules::SolveVerdict::NotWinnable ? "false"
                                                             : "null");
  // What the board's badge shows: off, thinking (a search is running), winnable, lost, or unknown (the
  // search gave up or the board is not a dealt game).
  const WinnableBadge* badge = WinnableBadge::Instance();
  o << ",\"WinnableBadge\":"
    << Quote(WinnableBadge::Name(badge ? badge->state() : WinnableBadge::State::Off));
  Texts(o);
  o << ",\"AnalyticsEvents\":[";
  first = true;
  for (auto& e : Analytics::Events()) {
    o << (first ? "" : ",") << Quote(e);
    first = false;
  }
  o << "]}";
  return o.str();
}
