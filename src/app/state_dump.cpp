// JSON writer for the state dump.
#include "app/state_dump.h"

#include <cstdio>
#include <sstream>

#include "game/pyramid_manager.h"
#include "motion/scene_manager.h"
#include "services/analytics.h"
#include "ui/ui_controller.h"

namespace {

std::string Quote(const std::string& s) {
  std::string o = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      o += '\\';
      o += static_cast<char>(c);
    } else if (c < 0x20) {
      char b[8];
      std::snprintf(b, sizeof b, "\\u%04x", c);
      o += b;
    } else {
      o += static_cast<char>(c);
    }
  }
  return o + "\"";
}

std::string Num(float f) {
  char b[32];
  std::snprintf(b, sizeof b, "%.4f", f);
  return b;
}

void CardCommon(std::ostringstream& o, const PyramidManager& pm, const std::string& id, const CardState& st) {
  o << "\"ID\":" << Quote(id) << ",\"Surface\":" << static_cast<int>(st.Surface) << ",\"Area\":" << static_cast<int>(st.Area)
    << ",\"IsRemoved\":" << (st.IsRemoved ? "true" : "false") << ",\"Sort\":" << st.Sort;
  if (const auto* c = pm.Cards.Find(id)) {
    auto* go = (*c)->gameObject;
    auto* sr = go->GetComponent<eng::SpriteRenderer>();
    eng::Vec3 p = go->transform.position();
    o << ",\"SortingOrder\":" << (sr ? sr->sortingOrder : 0) << ",\"IsBack\":" << ((*c)->IsBack() ? "true" : "false")
      << ",\"x\":" << Num(p.x) << ",\"y\":" << Num(p.y) << ",\"z\":" << Num(p.z);
  }
}

}  // namespace

std::string DumpState(const PyramidManager& pm) {
  std::ostringstream o;
  o << "{";
  o << "\"Score\":" << pm.Score << ",\"Pyramids\":" << pm.Pyramids << ",\"Draws\":" << pm.Draws
    << ",\"DeelRefresh\":" << pm.DeelRefresh << ",\"DeckOpenCardID\":" << Quote(pm.DeckOpenCardID)
    << ",\"AltDeckOpenCardID\":" << Quote(pm.AltDeckOpenCardID) << ",\"MovingCount\":" << PyramidManager::MovingCount.load()
    << ",\"ObjectMovingCount\":" << MySceneManager::ObjectMovingCount.load() << ",\"ComboCount\":" << pm.ComboCount
    << ",\"MaxComboCount\":" << pm.MaxComboCount << ",\"ComboCountGame\":" << pm.ComboCountGame
    << ",\"DrawCountDeal\":" << pm.DrawCountDeal << ",\"DrawCount\":" << pm.DrawCount
    << ",\"CantDrawCount\":" << pm.CantDrawCount << ",\"UndoCountDeal\":" << pm.UndoCountDeal
    << ",\"UndoCount\":" << pm.UndoCount << ",\"HintCountDeal\":" << pm.HintCountDeal << ",\"HintCount\":" << pm.HintCount
    << ",\"Continues\":" << pm.Continues << ",\"Coin\":" << pm.Coin << ",\"ScoreGUID\":" << Quote(pm.ScoreGUID)
    << ",\"SelectedCard\":" << Quote(pm.SelectedCard ? pm.SelectedCard->ID : "")
    << ",\"IsStartEnd\":" << (pm.IsStartEnd ? "true" : "false") << ",\"IsCanStart\":" << (pm.IsCanStart ? "true" : "false")
    << ",\"IsSaveStart\":" << (pm.IsSaveStart ? "true" : "false")
    << ",\"IsShowDialog\":" << (pm.IsShowDialog ? "true" : "false")
    << ",\"IsWillShowInterstitial\":" << (pm.IsWillShowInterstitial ? "true" : "false")
    << ",\"SceneDiv\":" << static_cast<int>(UIController::SceneDiv)
    << ",\"ActionDiv\":" << static_cast<int>(UIController::ActionDiv)
    << ",\"TargetFrameRate\":" << eng::Application::targetFrameRate << ",\"Time\":" << Num(static_cast<float>(eng::Time::time));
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
  o << "],\"AnalyticsEvents\":[";
  first = true;
  for (auto& e : Analytics::Events()) {
    o << (first ? "" : ",") << Quote(e);
    first = false;
  }
  o << "]}";
  return o.str();
}
