// Writes the fuzz seed corpus: real encoded records, one file each, into the folder given.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "savefmt/resting_record.h"
#include "savefmt/sample_board.h"
#include "savefmt/sample_records.h"
#include "savefmt/save_codec.h"

namespace {
bool Write(const std::string& path, const std::vector<uint8_t>& b) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  return static_cast<bool>(out);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  SaveData fresh;
  fresh.IsPlaying = true;
  fresh.ScoreGUID = "";
  bool ok = Write(dir + "/state_dealt", EncodeSaveData(sample::DealtGame())) &&
            Write(dir + "/state_new", EncodeSaveData(fresh)) &&
            Write(dir + "/state_played",
                  EncodeSaveData(RestingRecord(sample::PlayedBoard(40), sample::PortraitPlaces()))) &&
            Write(dir + "/score_sample", EncodeScoreState(sample::Statistics())) &&
            Write(dir + "/score_fresh", EncodeScoreState(ScoreState(true))) &&
            Write(dir + "/score_empty", EncodeScoreState(ScoreState())) &&
            Write(dir + "/setting_sample", EncodeSettingState(sample::Settings())) &&
            Write(dir + "/setting_first", EncodeSettingState(SettingState())) &&
            Write(dir + "/history", EncodeTopRecord(sample::DealtGame().Historys[0])) &&
            Write(dir + "/card", EncodeTopRecord(sample::DealtGame().LayoutCards.At(0).second)) &&
            Write(dir + "/game_score", EncodeTopRecord(sample::Game("abc", 1234, 3, 2)));
  if (!ok) {
    std::fprintf(stderr, "cannot write the corpus into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
