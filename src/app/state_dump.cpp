// The state dump, built as a JSON value in the order the fields are listed and written compact.
#include "app/state_dump.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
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
#include "services/app_context.h"
#include "services/local/local_game_service.h"
#include "services/social_wrap.h"
#include "ui/board_tips.h"
#include "ui/captions.h"
#include "ui/menu_manager.h"
#include "ui/messages.h"
#include "ui/ui_controller.h"

namespace {

// Keeps the fields in the order they are added: the dump lists them as the game manager names them.
using Json = nlohmann::ordered_json;

// A string for the dump: each byte that is not part of a UTF-8 sequence is replaced by U+FFFD, so the
// dump is valid JSON whatever a record held.
std::string Text(std::string_view s) {
  std::string o;
  o.reserve(s.size());
  while (!s.empty()) {
    char32_t cp = 0;
    size_t n = Utf8SequenceAt(s, &cp);
    if (n == 0) {
      o += "\xEF\xBF\xBD";
      s.remove_prefix(1);
      continue;
    }
    o.append(s.substr(0, n));
    s.remove_prefix(n);
  }
  return o;
}

Json OptText(const NullableString& s) { return s ? Json(Text(*s)) : Json(nullptr); }

// A position or a time to four decimals (the dump is compared across runs and builds; the float's last
// bits are noise there), or null for infinities and NaN (JSON has no such numbers).
Json Num(double f) {
  if (!std::isfinite(f)) return nullptr;
  char b[48];
  std::snprintf(b, sizeof b, "%.4f", f);
  return std::strtod(b, nullptr);
}

void CardCommon(Json& o, const PyramidManager& pm, const std::string& id, const CardState& st) {
  o["ID"] = Text(id);
  o["Surface"] = static_cast<int>(st.Surface);
  o["Area"] = static_cast<int>(st.Area);
  o["IsRemoved"] = st.IsRemoved;
  o["Sort"] = st.Sort;
  if (const auto* c = pm.Cards.Find(id)) {
    auto* go = (*c)->gameObject;
    auto* sr = go->GetComponent<eng::SpriteRenderer>();
    eng::Vec3 p = go->transform.position();
    o["SortingOrder"] = sr ? sr->sortingOrder : 0;
    o["IsBack"] = (*c)->IsBack();
    o["x"] = Num(p.x);
    o["y"] = Num(p.y);
    o["z"] = Num(p.z);
  }
}

Json Game(const std::optional<GameScore>& g) {
  if (!g) return nullptr;
  return {{"GUID", OptText(g->GUID)},  {"Continues", g->Continues}, {"Score", g->Score},
          {"MaxCombos", g->MaxCombos}, {"Pyramids", g->Pyramids},   {"Undos", g->Undos},
          {"Hints", g->Hints},         {"Combos", g->Combos},       {"DrawCount", g->DrawCount}};
}

Json Games(const std::vector<GameScore>& list) {
  Json a = Json::array();
  for (const GameScore& g : list) a.push_back(Game(g));
  return a;
}

// The statistics as the file holds them (they are not kept in memory); null when there is none.
Json Statistics() {
  std::shared_ptr<ScoreState> st;
  SaveManager::Load(st, Define::SaveDiv::Score);
  if (!st) return nullptr;
  Json o;
  o["Total"] = Game(st->Total);
  o["Last"] = Game(st->Last);
  o["ScoreTops"] = Games(st->ScoreTops);
  o["MaxCombosTops"] = Games(st->MaxCombosTops);
  o["PyramidsTops"] = Games(st->PyramidsTops);
  o["GameCount"] = st->GameCount;
  o["LastAdded"] = Game(st->LastAdded);
  return o;
}

Json Settings(const PyramidManager& pm) {
  const SettingState* s = pm.menuManager ? pm.menuManager->OnMemorySettingState.get() : nullptr;
  if (!s) return nullptr;
  Json o;
  o["BootCount"] = s->BootCount;
  o["IsPlayBGM"] = s->IsPlayBGM;
  o["IsPlaySoundEffect"] = s->IsPlaySoundEffect;
  o["Language"] = static_cast<int>(s->Language);
  o["Coin"] = s->Coin;
  o["ScreenRotate"] = s->ScreenRotate;
  o["LayoutType"] = static_cast<int>(s->LayoutType);
  o["RightLeftLayoutType"] = s->RightLeftLayoutType;
  o["DailyBounusGetTime"] = OptText(s->DailyBounusGetTime);
  o["IsReviewOK"] = s->IsReviewOK;
  o["IsVideoAdLoadOnlyWifi"] = s->IsVideoAdLoadOnlyWifi;
  o["BackColor"] = s->BackColor;
  return o;
}

// What the game service holds: every achievement and every leaderboard's best (null: none yet).
void GameService(Json& o) {
  auto* svc = dynamic_cast<LocalGameService*>(SocialWrap::Service());
  Json achievements = Json::array(), boards = Json::array();
  if (svc) {
    // Names and descriptions in the captions' language (the settings'), as the screens show them.
    auto shown = [](const std::string& key, const std::string& fallback) {
      return Text(Messages::HasText(key) ? ui::CaptionText(key) : fallback);
    };
    for (auto& r : svc->AchievementRows())
      achievements.push_back(
          {{"id", Text(r.state.id)},
           {"name", shown(r.state.id, r.title)},
           {"description", shown(Messages::CatalogDescriptionKey(r.state.id), r.description)},
           {"unlocked", r.state.completed},
           {"visible", !r.state.hidden},
           {"steps", r.state.steps}});
    for (auto& b : svc->BoardRows(1))
      boards.push_back({{"id", Text(b.id)},
                        {"name", shown(b.id, b.title)},
                        {"description", shown(Messages::CatalogDescriptionKey(b.id), "")},
                        {"best", b.best ? Json(*b.best) : Json(nullptr)}});
  }
  o["Achievements"] = std::move(achievements);
  o["Leaderboards"] = std::move(boards);
}

std::string ScenePath(const eng::GameObject* go) {
  std::string path = go->name;
  for (eng::Transform* t = go->transform.parent(); t; t = t->parent())
    path = t->gameObject()->name + "/" + path;
  return path;
}

// Every text a player can read now: active, enabled, not empty and not transparent; with its size and
// box on the screenshot (pixels, top-left origin).
Json Texts() {
  Json a = Json::array();
  eng::Engine* e = eng::Engine::Current();
  for (const eng::GameObject* go : eng::CurrentScene().objects()) {
    if (!go->activeInHierarchy()) continue;
    auto* t = go->GetComponent<eng::Text>();
    if (!t || !t->enabled || t->text.empty() || t->color.a <= 0) continue;
    a.push_back({{"Path", Text(ScenePath(go))},
                 {"Text", Text(t->text)},
                 {"Font", Text(eng::FontFamily(t->face))},
                 {"Size", t->fontSize}});
    auto box = e ? e->DrawnText(go) : std::nullopt;
    Json& j = a.back();
    j["ScreenSize"] = box ? box->pixelSize : 0;
    if (box && e)
      j["ScreenRect"] = {std::lround(box->rect.x), std::lround(e->screenHeight() - box->rect.y - box->rect.h),
                         std::lround(box->rect.w), std::lround(box->rect.h)};
    else
      j["ScreenRect"] = nullptr;
  }
  return a;
}

// Every active button on a canvas: its path and its box in screenshot pixels (`[x, y, w, h]`, as the
// texts' `ScreenRect`), so that a text can be checked against the button it labels.
Json Buttons() {
  Json a = Json::array();
  eng::Engine* e = eng::Engine::Current();
  if (!e) return a;
  for (const eng::GameObject* go : eng::CurrentScene().objects()) {
    auto* rt = go->GetComponent<eng::RectTransform>();
    if (!go->activeInHierarchy() || !rt || !go->GetComponent<eng::Button>()) continue;
    const eng::Rect r = rt->ScreenRect();
    a.push_back({{"Path", Text(ScenePath(go))},
                 {"ScreenRect",
                  {std::lround(r.x), std::lround(e->screenHeight() - r.y - r.h), std::lround(r.w),
                   std::lround(r.h)}}});
  }
  return a;
}

}  // namespace

std::string DumpState(const PyramidManager& pm) {
  Json o;
  o["Score"] = pm.Board().Score;
  o["Pyramids"] = pm.Pyramids;
  o["Draws"] = pm.Board().Draws;
  o["DeelRefresh"] = pm.Board().DeelRefresh;
  o["StockCount"] = pm.Board().StockCount();
  o["DeckOpenCardID"] = Text(pm.Board().DeckOpenCardID);
  o["AltDeckOpenCardID"] = Text(pm.Board().AltDeckOpenCardID);
  o["MovingCount"] = PyramidManager::MovingCount().load();
  o["ObjectMovingCount"] = MySceneManager::ObjectMovingCount().load();
  o["ComboCount"] = pm.Board().ComboCount;
  o["MaxComboCount"] = pm.Board().MaxComboCount;
  o["ComboCountGame"] = pm.ComboCountGame;
  o["DrawCountDeal"] = pm.Board().DrawCountDeal;
  o["DrawCount"] = pm.DrawCount;
  o["CantDrawCount"] = pm.CantDrawCount;
  o["UndoCountDeal"] = pm.Board().UndoCountDeal;
  o["UndoCount"] = pm.UndoCount;
  o["HintCountDeal"] = pm.Board().HintCountDeal;
  o["HintCount"] = pm.HintCount;
  o["Continues"] = pm.Continues;
  o["Coin"] = pm.Coin;
  o["ScoreGUID"] = Text(pm.ScoreGUID);
  o["SelectedCard"] = Text(pm.SelectedCard ? pm.SelectedCard->ID : "");
  o["IsStartEnd"] = pm.IsStartEnd;
  o["IsCanStart"] = pm.IsCanStart;
  o["IsSaveStart"] = pm.IsSaveStart;
  o["IsShowDialog"] = pm.IsShowDialog;
  o["IsWillShowInterstitial"] = pm.IsWillShowInterstitial;
  o["SceneDiv"] = static_cast<int>(UIController::SceneDiv());
  o["ActionDiv"] = static_cast<int>(UIController::ActionDiv());
  o["IsLoadEnd"] = pm.IsLoadEnd;
  o["IsCanGetDailyBounus"] = pm.IsCanGetDailyBounus;
  o["IsUseHintInCombo"] = pm.IsUseHintInCombo;
  o["SaveQue"] = pm.SaveQue;
  o["StateWrites"] = pm.StateWrites;
  o["UnshownBonus"] = pm.UnshownBonus;
  o["ShownScore"] = pm.ShownScore();
  o["TargetFrameRate"] = eng::Application::targetFrameRate();
  o["Time"] = Num(static_cast<float>(eng::Time::time()));
  // The board's caption showing (its text key), empty when none.
  const BoardTips* tips = nullptr;
  if (auto* e = eng::Engine::Current())
    if (auto* go = e->scene().Find("BoardTips")) tips = go->GetComponent<BoardTips>();
  o["BoardTip"] = Text(tips ? tips->ShownKey() : std::string());
  {
    eng::GameObject* go = eng::Engine::Current() ? eng::CurrentScene().Find("KeyFocus") : nullptr;
    auto* keys = go ? go->GetComponent<KeyFocus>() : nullptr;
    o["Focus"] = Text(keys ? keys->FocusName() : "");
    o["KeyHelp"] = keys && keys->IsHelpOpen();
  }
  Json layout = Json::array();
  for (auto& [id, lc] : pm.Board().LayoutCards) {
    Json c;
    CardCommon(c, pm, id, lc);
    c["YIndex"] = lc.YIndex;
    c["XIndex"] = lc.XIndex;
    layout.push_back(std::move(c));
  }
  o["LayoutCards"] = std::move(layout);
  Json deck = Json::array();
  for (auto& [id, dc] : pm.Board().DeckCards) {
    Json c;
    CardCommon(c, pm, id, dc);
    c["DeckIndex"] = dc.DeckIndex;
    c["IsTrashed"] = dc.IsTrashed;
    deck.push_back(std::move(c));
  }
  o["DeckCards"] = std::move(deck);
  Json history = Json::array();
  for (auto& h : pm.Board().Historys)
    history.push_back({{"Action", static_cast<int>(h.Action)},
                       {"Score", h.Score},
                       {"GUID", Text(h.GUID)},
                       {"BackupID1", OptText(h.BackupID1)},
                       {"BackupID2", OptText(h.BackupID2)}});
  o["Historys"] = std::move(history);
  o["ComboCountsDeal"] = pm.Board().ComboCountsDeal;
  Json ex = Json::object();
  for (auto& [k, v] : pm.Board().ExScoreHistorys) ex[Text(k)] = v;
  o["ExScoreHistorys"] = std::move(ex);
  o["ScoreState"] = Statistics();
  o["SettingState"] = Settings(pm);
  GameService(o);
  // The pyramid's deal code, and whether it can still be cleared from here, decided by the whole search
  // (null: not a board the solver can read).
  o["DealCode"] = pm.DealSeed ? rules::EncodeDealCode(*pm.DealSeed) : std::string();
  o["DailyDate"] = pm.DailyDate;
  rules::SolveLimits limits;
  limits.maxNodes = std::numeric_limits<uint64_t>::max();
  auto solved = rules::Solve(pm.Board(), limits);
  o["Winnable"] = solved.verdict == rules::SolveVerdict::Winnable      ? Json(true)
                  : solved.verdict == rules::SolveVerdict::NotWinnable ? Json(false)
                                                                       : Json(nullptr);
  // What the board's badge shows: off, thinking (a search is running), winnable, lost, or unknown (the
  // search gave up or the board is not a dealt game).
  const WinnableBadge* badge = WinnableBadge::Instance();
  o["WinnableBadge"] = WinnableBadge::Name(badge ? badge->state() : WinnableBadge::State::Off);
  o["Texts"] = Texts();
  o["Buttons"] = Buttons();
  Json events = Json::array();
  for (auto& e : Analytics::Events()) events.push_back(Text(e));
  o["AnalyticsEvents"] = std::move(events);
  o["Moves"] = pm.Moves;
  o["ElapsedSeconds"] = static_cast<int64_t>(pm.ElapsedSeconds);
  // The game options' switch that shows them under the score (the line itself is among the Texts).
  o["TimeMoves"] = AppContext::Current().extras.timeMoves;
  // Compact, as one line; the strings are already UTF-8, the handler only keeps a slip from throwing.
  return o.dump(-1, ' ', false, Json::error_handler_t::replace);
}
