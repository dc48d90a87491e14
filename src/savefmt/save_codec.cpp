// Property indices of every saved record. An index, once used, keeps its meaning: new properties take
// the next free index, and a reader gives absent ones their zero value.
#include "savefmt/save_codec.h"

void WriteRecord(RecordWriter& w, const CardStateSave& r) {
  w.BeginRecord(15);
  w.Field(0, r.ID);
  w.Field(1, r.Surface);
  w.Field(2, r.Area);
  w.Field(3, r.IsRemoved);
  w.Field(4, r.Sort);
  w.Field(5, r.PosiX);
  w.Field(6, r.PosiY);
  w.Field(7, r.PosiZ);
  w.Field(8, r.SortingOrder);
  w.Field(9, r.CardImageSortingOrder);
  w.Field(10, r.CardShadowSortingOrder);
  w.Field(11, r.CardShadowEnabled);
  w.Field(12, r.DeckIndex);
  w.Field(13, r.IsTrashed);
  w.Field(14, r.XIndex);
  w.Field(15, r.YIndex);
  w.EndRecord();
}

void ReadRecord(RecordReader& rd, CardStateSave& r) {
  rd.Field(0, r.ID);
  rd.Field(1, r.Surface);
  rd.Field(2, r.Area);
  rd.Field(3, r.IsRemoved);
  rd.Field(4, r.Sort);
  rd.Field(5, r.PosiX);
  rd.Field(6, r.PosiY);
  rd.Field(7, r.PosiZ);
  rd.Field(8, r.SortingOrder);
  rd.Field(9, r.CardImageSortingOrder);
  rd.Field(10, r.CardShadowSortingOrder);
  rd.Field(11, r.CardShadowEnabled);
  rd.Field(12, r.DeckIndex);
  rd.Field(13, r.IsTrashed);
  rd.Field(14, r.XIndex);
  rd.Field(15, r.YIndex);
}

// Index 0 is unused and stays absent.
void WriteRecord(RecordWriter& w, const HistorySave& r) {
  w.BeginRecord(7);
  w.Field(1, r.Action);
  w.Field(2, r.BackupID1);
  w.Field(3, r.BackupState1);
  w.Field(4, r.BackupID2);
  w.Field(5, r.BackupState2);
  w.Field(6, r.GUID);
  w.Field(7, r.Score);
  w.EndRecord();
}

void ReadRecord(RecordReader& rd, HistorySave& r) {
  rd.Field(1, r.Action);
  rd.Field(2, r.BackupID1);
  rd.Field(3, r.BackupState1);
  rd.Field(4, r.BackupID2);
  rd.Field(5, r.BackupState2);
  rd.Field(6, r.GUID);
  rd.Field(7, r.Score);
}

void WriteRecord(RecordWriter& w, const SaveData& r) {
  w.BeginRecord(22);
  w.Field(0, r.IsPlaying);
  w.Field(1, r.Score);
  w.Field(2, r.ScoreGUID);
  w.Field(3, r.Continues);
  w.Field(4, r.Draws);
  w.Field(5, r.Pyramids);
  w.Field(6, r.DeelRefresh);
  w.Field(7, r.UndoCountDeal);
  w.Field(8, r.HintCountDeal);
  w.Field(9, r.MaxComboCount);
  w.Field(10, r.DeckOpenCardID);
  w.Field(11, r.AltDeckOpenCardID);
  w.Field(12, r.DeckCards);
  w.Field(13, r.LayoutCards);
  w.Field(14, r.Historys);
  w.Field(15, r.ExScoreHistorys);
  w.Field(16, r.ComboCountsDeal);
  w.Field(17, r.DrawCountDeal);
  w.Field(18, r.IsStartContinue);
  w.Field(19, r.UndoCount);
  w.Field(20, r.HintCount);
  w.Field(21, r.ComboCountGame);
  w.Field(22, r.DrawCount);
  w.EndRecord();
}

void ReadRecord(RecordReader& rd, SaveData& r) {
  rd.Field(0, r.IsPlaying);
  rd.Field(1, r.Score);
  rd.Field(2, r.ScoreGUID);
  rd.Field(3, r.Continues);
  rd.Field(4, r.Draws);
  rd.Field(5, r.Pyramids);
  rd.Field(6, r.DeelRefresh);
  rd.Field(7, r.UndoCountDeal);
  rd.Field(8, r.HintCountDeal);
  rd.Field(9, r.MaxComboCount);
  rd.Field(10, r.DeckOpenCardID);
  rd.Field(11, r.AltDeckOpenCardID);
  rd.Field(12, r.DeckCards);
  rd.Field(13, r.LayoutCards);
  rd.Field(14, r.Historys);
  rd.Field(15, r.ExScoreHistorys);
  rd.Field(16, r.ComboCountsDeal);
  rd.Field(17, r.DrawCountDeal);
  rd.Field(18, r.IsStartContinue);
  rd.Field(19, r.UndoCount);
  rd.Field(20, r.HintCount);
  rd.Field(21, r.ComboCountGame);
  rd.Field(22, r.DrawCount);
}

void WriteRecord(RecordWriter& w, const GameScore& r) {
  w.BeginRecord(8);
  w.Field(0, r.GUID);
  w.Field(1, r.Continues);
  w.Field(2, r.Score);
  w.Field(3, r.MaxCombos);
  w.Field(4, r.Pyramids);
  w.Field(5, r.Undos);
  w.Field(6, r.Hints);
  w.Field(7, r.Combos);
  w.Field(8, r.DrawCount);
  w.EndRecord();
}

void ReadRecord(RecordReader& rd, GameScore& r) {
  rd.Field(0, r.GUID);
  rd.Field(1, r.Continues);
  rd.Field(2, r.Score);
  rd.Field(3, r.MaxCombos);
  rd.Field(4, r.Pyramids);
  rd.Field(5, r.Undos);
  rd.Field(6, r.Hints);
  rd.Field(7, r.Combos);
  rd.Field(8, r.DrawCount);
}

void WriteRecord(RecordWriter& w, const ScoreState& r) {
  w.BeginRecord(6);
  w.Field(0, r.Total);
  w.Field(1, r.Last);
  w.Field(2, r.ScoreTops);
  w.Field(3, r.MaxCombosTops);
  w.Field(4, r.PyramidsTops);
  w.Field(5, r.GameCount);
  w.Field(6, r.LastAdded);
  w.EndRecord();
}

void ReadRecord(RecordReader& rd, ScoreState& r) {
  rd.Field(0, r.Total);
  rd.Field(1, r.Last);
  rd.Field(2, r.ScoreTops);
  rd.Field(3, r.MaxCombosTops);
  rd.Field(4, r.PyramidsTops);
  rd.Field(5, r.GameCount);
  rd.Field(6, r.LastAdded);
}

void WriteRecord(RecordWriter& w, const SettingState& r) {
  w.BeginRecord(11);
  w.Field(0, r.BootCount);
  w.Field(1, r.IsPlayBGM);
  w.Field(2, r.IsPlaySoundEffect);
  w.Field(3, r.Language);
  w.Field(4, r.Coin);
  w.Field(5, r.ScreenRotate);
  w.Field(6, r.LayoutType);
  w.Field(7, r.RightLeftLayoutType);
  w.Field(8, r.DailyBounusGetTime);
  w.Field(9, r.IsReviewOK);
  w.Field(10, r.IsVideoAdLoadOnlyWifi);
  w.Field(11, r.BackColor);
  w.EndRecord();
}

// Absent properties read as 0 and false, not as the first-start values of the member defaults.
void ReadRecord(RecordReader& rd, SettingState& r) {
  rd.Field(0, r.BootCount);
  rd.Field(1, r.IsPlayBGM);
  rd.Field(2, r.IsPlaySoundEffect);
  rd.Field(3, r.Language);
  rd.Field(4, r.Coin);
  rd.Field(5, r.ScreenRotate);
  rd.Field(6, r.LayoutType);
  rd.Field(7, r.RightLeftLayoutType);
  rd.Field(8, r.DailyBounusGetTime);
  rd.Field(9, r.IsReviewOK);
  rd.Field(10, r.IsVideoAdLoadOnlyWifi);
  rd.Field(11, r.BackColor);
}

std::vector<uint8_t> EncodeSaveData(const SaveData& r) { return EncodeTopRecord(r); }
std::vector<uint8_t> EncodeScoreState(const ScoreState& r) { return EncodeTopRecord(r); }
std::vector<uint8_t> EncodeSettingState(const SettingState& r) { return EncodeTopRecord(r); }

std::optional<SaveData> DecodeSaveData(std::span<const uint8_t> bytes) {
  return DecodeTopRecord<SaveData>(bytes);
}
std::optional<ScoreState> DecodeScoreState(std::span<const uint8_t> bytes) {
  return DecodeTopRecord<ScoreState>(bytes);
}
std::optional<SettingState> DecodeSettingState(std::span<const uint8_t> bytes) {
  return DecodeTopRecord<SettingState>(bytes);
}
