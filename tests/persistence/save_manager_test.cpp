// The save files on disk: paths, the two copies and their write order, retries, and load fallback.
#include "persistence/save_manager.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "savefmt/file_store.h"
#include "savefmt/record_sum.h"
#include "savefmt/sample_records.h"
#include "savefmt/save_codec.h"
#include "services/analytics.h"
#include "services/app_context.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using Define::SaveDiv;

class SaveFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "kelbrin-save-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    SaveManager::SetFilePath(dir);
    SaveManager::SetFileWriter({});
  }
  void TearDown() override {
    SaveManager::SetFileWriter({});
    fs::remove_all(dir);
  }
  static void Put(const std::string& path, const Bytes& b) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
  }
  static Bytes Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  static int Events(const std::string& name) {
    int n = 0;
    for (const auto& e : Analytics::Events()) n += e == name;
    return n;
  }
  AppContext app;  // fresh for each test: no analytics events yet
  std::string dir;
};

TEST_F(SaveFiles, PathsPerFile) {
  struct Case {
    SaveDiv div;
    const char* name;
  };
  for (Case c :
       {Case{SaveDiv::State, "State"}, Case{SaveDiv::Score, "Score"}, Case{SaveDiv::Setting, "Setting"}}) {
    EXPECT_EQ(SaveManager::FileFullPath(c.div), dir + "/" + c.name);
    EXPECT_EQ(SaveManager::FileSubFullPath(c.div), dir + "/" + c.name + "Sub");
  }
}

TEST_F(SaveFiles, SaveWritesBothCopiesAndLoadReadsThemBack) {
  const SaveData game = sample::DealtGame();
  ASSERT_TRUE(SaveManager::Save(game, SaveDiv::State));
  ASSERT_TRUE(SaveManager::Save(sample::Statistics(), SaveDiv::Score));
  ASSERT_TRUE(SaveManager::Save(sample::Settings(), SaveDiv::Setting));
  EXPECT_EQ(Get(dir + "/State"), EncodeSaveData(game));
  EXPECT_EQ(Get(dir + "/StateSub"), EncodeSaveData(game));
  EXPECT_EQ(Get(dir + "/Setting"), EncodeSettingState(sample::Settings()));
  // Only the six files and their checks: no temporary left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 12);
  EXPECT_EQ(CheckRecordSum(Get(dir + "/State"), Get(dir + "/State.sum")), SumCheck::Matches);
  EXPECT_EQ(CheckRecordSum(Get(dir + "/SettingSub"), Get(dir + "/SettingSub.sum")), SumCheck::Matches);

  std::shared_ptr<SaveData> g;
  std::shared_ptr<ScoreState> s;
  std::shared_ptr<SettingState> t;
  ASSERT_TRUE(SaveManager::Load(g, SaveDiv::State));
  ASSERT_TRUE(SaveManager::Load(s, SaveDiv::Score));
  ASSERT_TRUE(SaveManager::Load(t, SaveDiv::Setting));
  ASSERT_TRUE(g && s && t);
  EXPECT_EQ(EncodeSaveData(*g), EncodeSaveData(game));
  EXPECT_EQ(s->GameCount, 2);
  EXPECT_EQ(t->Coin, 45);
  EXPECT_TRUE(Analytics::Events().empty());

  // A second save replaces both copies.
  SaveData next = game;
  next.Score = 99;
  ASSERT_TRUE(SaveManager::Save(next, SaveDiv::State));
  EXPECT_EQ(Get(dir + "/State"), EncodeSaveData(next));
  EXPECT_EQ(Get(dir + "/StateSub"), EncodeSaveData(next));
}

// The second copy is written first; each copy is tried twice; a failure stops before the main file.
TEST_F(SaveFiles, WriteOrderAndRetries) {
  struct Case {
    const char* name;
    std::vector<bool> attempts;  // outcome of each write call in turn
    std::vector<std::string> files;
    bool result;
    bool mainReplaced;
  };
  const Case cases[] = {
      {"both copies at once", {true, true}, {"SettingSub", "Setting"}, true, true},
      {"second copy on retry", {false, true, true}, {"SettingSub", "SettingSub", "Setting"}, true, true},
      {"second copy fails twice", {false, false}, {"SettingSub", "SettingSub"}, false, false},
      {"main file on retry", {true, false, true}, {"SettingSub", "Setting", "Setting"}, true, true},
      {"main file fails twice", {true, false, false}, {"SettingSub", "Setting", "Setting"}, false, false},
  };
  const Bytes old = EncodeSettingState(SettingState{});
  const Bytes fresh = EncodeSettingState(sample::Settings());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(dir + "/Setting", old);
    Put(dir + "/SettingSub", old);
    Analytics::Clear();
    std::vector<std::string> files;
    SaveManager::SetFileWriter([&](const std::string& path, std::span<const uint8_t> bytes) {
      if (path.ends_with(".sum")) return ReplaceFileDurably(path, bytes);  // each copy's check, after it
      size_t call = files.size();
      files.push_back(fs::path(path).filename().string());
      bool ok = call < c.attempts.size() && c.attempts[call];
      return ok && ReplaceFileDurably(path, bytes);
    });
    EXPECT_EQ(SaveManager::Save(sample::Settings(), SaveDiv::Setting), c.result);
    EXPECT_EQ(files, c.files);
    EXPECT_EQ(Events("SvSaveException"), c.result ? 0 : 1);
    EXPECT_EQ(Get(dir + "/Setting"), c.mainReplaced ? fresh : old);
  }
}

// A data folder deleted under the running game is made again at the next write; one that cannot be made
// (a file sits where it was) gives false, said once on stderr however many writes fail.
TEST_F(SaveFiles, LostFolderIsMadeAgainOrSaidOnce) {
  const std::string lost = dir + "/data/inner";
  SaveManager::SetFilePath(lost);
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(SaveManager::Save(sample::Settings(), SaveDiv::Setting));
  fs::remove_all(dir + "/data");
  ASSERT_TRUE(SaveManager::Save(sample::DealtGame(), SaveDiv::State));
  EXPECT_EQ(Get(lost + "/State"), EncodeSaveData(sample::DealtGame()));
  EXPECT_EQ(Get(lost + "/StateSub"), EncodeSaveData(sample::DealtGame()));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Events("SvSaveException"), 0);

  fs::remove_all(dir + "/data");
  Put(dir + "/data", Bytes{1});
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(SaveManager::Save(sample::Settings(), SaveDiv::Setting));
  EXPECT_FALSE(SaveManager::Save(sample::DealtGame(), SaveDiv::State));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find(lost), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(Events("SvSaveException"), 2);
}

// What the main file and the second copy hold, and what Load makes of it.
TEST_F(SaveFiles, LoadFallback) {
  enum class File { Missing, Main, Sub, Garbage, Invalid, Folder };
  enum class Want { Main, Sub, Null, Unchanged };
  struct Case {
    const char* name;
    File main, sub;
    bool result;
    Want want;
    int events;
  };
  const Case cases[] = {
      {"main file good", File::Main, File::Garbage, true, Want::Main, 0},
      {"main file random bytes", File::Garbage, File::Sub, true, Want::Sub, 1},
      {"both copies damaged", File::Garbage, File::Garbage, false, Want::Unchanged, 2},
      {"no files at all", File::Missing, File::Missing, true, Want::Null, 0},
      {"main file deleted", File::Missing, File::Sub, true, Want::Null, 0},
      {"main file decodes but breaks a restore", File::Invalid, File::Sub, true, Want::Sub, 1},
      {"a folder in place of the main file", File::Folder, File::Sub, true, Want::Null, 0},
      {"main damaged, no second copy", File::Garbage, File::Missing, true, Want::Null, 1},
  };
  SaveData mainGame = sample::DealtGame();
  mainGame.Score = 111;
  SaveData subGame = sample::DealtGame();
  subGame.Score = 222;
  SaveData invalid = sample::DealtGame();
  invalid.Historys[0].BackupID1 = "s_0";
  Bytes garbage;
  for (int i = 0; i < 300; ++i) garbage.push_back(static_cast<uint8_t>(i * 73 + 11));

  auto place = [&](const std::string& path, File f) {
    fs::remove_all(path);
    switch (f) {
      case File::Missing:
        break;
      case File::Main:
        Put(path, EncodeSaveData(mainGame));
        break;
      case File::Sub:
        Put(path, EncodeSaveData(subGame));
        break;
      case File::Garbage:
        Put(path, garbage);
        break;
      case File::Invalid:
        Put(path, EncodeSaveData(invalid));
        break;
      case File::Folder:
        fs::create_directory(path);
        break;
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    place(dir + "/State", c.main);
    place(dir + "/StateSub", c.sub);
    Analytics::Clear();
    auto prepared = std::make_shared<SaveData>();
    std::shared_ptr<SaveData> data = prepared;
    EXPECT_EQ(SaveManager::Load(data, SaveDiv::State), c.result);
    EXPECT_EQ(Events("SvLoadException"), c.events);
    EXPECT_EQ(Analytics::Events().size(), static_cast<size_t>(c.events));
    switch (c.want) {
      case Want::Main:
        ASSERT_TRUE(data);
        EXPECT_EQ(data->Score, 111);
        break;
      case Want::Sub:
        ASSERT_TRUE(data);
        EXPECT_EQ(data->Score, 222);
        break;
      case Want::Null:
        EXPECT_EQ(data, nullptr);
        break;
      case Want::Unchanged:
        EXPECT_EQ(data, prepared);
        break;
    }
  }
}

// Statistics that decode but that no play can make are a damaged file.
TEST_F(SaveFiles, StatisticsNoPlayCanMakeFallBack) {
  ScoreState outOfOrder = sample::Statistics(), negative = sample::Statistics();
  std::swap(outOfOrder.ScoreTops[0], outOfOrder.ScoreTops[1]);
  negative.ScoreTops[0].Score = -7;
  negative.ScoreTops.resize(1);
  for (const ScoreState& bad : {outOfOrder, negative}) {
    Analytics::Clear();
    Put(dir + "/Score", EncodeScoreState(bad));
    Put(dir + "/ScoreSub", EncodeScoreState(sample::Statistics()));
    std::shared_ptr<ScoreState> s;
    ASSERT_TRUE(SaveManager::Load(s, SaveDiv::Score));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->ScoreTops[0].Score, 900);
    EXPECT_EQ(Events("SvLoadException"), 1);
  }
}

}  // namespace

// A replacement writes over the file the last one set aside ("State.old"), and only over a plain file
// of its own: whatever else sits at the spare or the temporary name is never written through, and the
// file keeps the new bytes whole whatever was there. Replacements one after another keep working.
TEST_F(SaveFiles, ReplacementWritesOnlyOverItsOwnSpare) {
  enum class Left { Nothing, OldFile, LinkToMain, SymlinkOut, Folder, CutTmp };
  struct Case {
    const char* name;
    Left left;
  };
  const Bytes before = {1, 2, 3, 4, 5, 6, 7, 8}, outside = {9, 9, 9};
  for (Case c : {Case{"nothing set aside", Left::Nothing}, Case{"the last file set aside", Left::OldFile},
                 Case{"spare is a second name of the main file", Left::LinkToMain},
                 Case{"spare is a link to a file elsewhere", Left::SymlinkOut},
                 Case{"spare is a folder", Left::Folder}, Case{"a cut write left a tmp", Left::CutTmp}}) {
    SCOPED_TRACE(c.name);
    const std::string main = dir + "/State", spare = main + ".old", tmp = main + ".tmp",
                      other = dir + "/Elsewhere";
    fs::remove_all(main);
    fs::remove_all(spare);
    fs::remove_all(tmp);
    Put(main, before);
    Put(other, outside);
    switch (c.left) {
      case Left::Nothing:
        break;
      case Left::OldFile:
        Put(spare, Bytes(4096, 7));
        break;
      case Left::LinkToMain:
        fs::create_hard_link(main, spare);
        break;
      case Left::SymlinkOut:
        fs::create_symlink(other, spare);
        break;
      case Left::Folder:
        fs::create_directory(spare);
        break;
      case Left::CutTmp:
        Put(tmp, Bytes(100, 3));
        break;
    }
    for (Bytes now : {Bytes{42, 43}, Bytes(3000, 5), Bytes{44}}) {
      ASSERT_TRUE(ReplaceFileDurably(main, now));
      EXPECT_EQ(Get(main), now);
      EXPECT_FALSE(fs::exists(tmp));
    }
    EXPECT_EQ(Get(other), outside);
  }
}

// A folder where the file should be is not swapped out of the way: the replacement fails, leaves no
// temporary file behind, and works again once the folder is gone.
TEST_F(SaveFiles, FolderInPlaceOfTheFileFailsCleanly) {
  const std::string main = dir + "/State";
  fs::create_directory(main);
  EXPECT_FALSE(ReplaceFileDurably(main, Bytes{1, 2}));
  EXPECT_FALSE(ReplaceFileDurably(main, Bytes{1, 2}));
  EXPECT_TRUE(fs::is_directory(main));
  EXPECT_FALSE(fs::exists(main + ".tmp"));
  fs::remove(main);
  EXPECT_TRUE(ReplaceFileDurably(main, Bytes{3}));
  EXPECT_EQ(Get(main), Bytes{3});
}

// Only plain files are read: a pipe, a folder or another special file where a save file should be reads
// as no file at all, at once (a pipe with no writer must not block the start).
TEST_F(SaveFiles, SpecialFilesReadAsMissing) {
  const std::string fifo = dir + "/State", folder = dir + "/Window";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(folder);
  for (const std::string& path : {fifo, folder}) {
    SCOPED_TRACE(path);
    auto read = std::async(std::launch::async, [path] {
      Bytes bytes{1};
      return ReadWholeFile(path, bytes) == ReadResult::Missing && bytes.empty();
    });
    if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      // Let the blocked open go before failing.
      int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
      read.wait();
      if (fd >= 0) ::close(fd);
      FAIL() << "reading a pipe blocked";
    }
    EXPECT_TRUE(read.get());
  }
  std::shared_ptr<SaveData> data = std::make_shared<SaveData>();
  ASSERT_TRUE(SaveManager::Load(data, SaveDiv::State));
  EXPECT_EQ(data, nullptr);
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// A copy that still decodes after damage is told by its side check: the second copy is taken. A copy
// with no check (older versions) is taken as it is; checks that both differ (left stale by an older
// version writing the copies) give the main copy as it decodes.
TEST_F(SaveFiles, SideChecksPickTheWholeCopy) {
  enum class Sum { Own, Missing, Stale, Cut };
  struct Case {
    const char* name;
    bool mainFlipped;
    Sum mainSum, subSum;
    int wantScore;
    int events;
  };
  const Case cases[] = {
      {"both whole", false, Sum::Own, Sum::Own, 111, 0},
      {"main flipped, still decodes", true, Sum::Own, Sum::Own, 222, 1},
      {"main flipped, no checks at all", true, Sum::Missing, Sum::Missing, 99, 0},
      {"main whole, no check", false, Sum::Missing, Sum::Own, 111, 0},
      {"main check cut short", false, Sum::Cut, Sum::Own, 111, 0},
      {"both checks stale", false, Sum::Stale, Sum::Stale, 111, 1},
  };
  SaveData mainGame = sample::DealtGame(), subGame = sample::DealtGame();
  mainGame.Score = 111;
  subGame.Score = 222;
  const Bytes mainBytes = EncodeSaveData(mainGame), subBytes = EncodeSaveData(subGame);
  // The score's low byte flipped: 111 reads as 99, and the record is as valid as before.
  Bytes flipped = mainBytes;
  for (size_t i = 0; i + 4 <= flipped.size(); ++i)
    if (flipped[i] == 111 && flipped[i + 1] == 0 && flipped[i + 2] == 0 && flipped[i + 3] == 0) {
      flipped[i] ^= 12;
      break;
    }
  ASSERT_EQ(DecodeSaveData(flipped)->Score, 99);
  auto sumOf = [](const Bytes& b, Sum s) -> std::optional<Bytes> {
    Bytes stale = b;
    stale.push_back(0);
    auto made = MakeRecordSum(s == Sum::Stale ? stale : b);
    Bytes out(made.begin(), made.end());
    if (s == Sum::Cut) out.resize(7);
    if (s == Sum::Missing) return std::nullopt;
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* f : {"/State", "/StateSub", "/State.sum", "/StateSub.sum"}) fs::remove(dir + f);
    Put(dir + "/State", c.mainFlipped ? flipped : mainBytes);
    Put(dir + "/StateSub", subBytes);
    if (auto s = sumOf(mainBytes, c.mainSum)) Put(dir + "/State.sum", *s);
    if (auto s = sumOf(subBytes, c.subSum)) Put(dir + "/StateSub.sum", *s);
    Analytics::Clear();
    std::shared_ptr<SaveData> data;
    ASSERT_TRUE(SaveManager::Load(data, SaveDiv::State));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Score, c.wantScore);
    EXPECT_EQ(Events("SvLoadException"), c.events);
  }
}
