// The remembered font files: a normal start takes them from the cache file without fontconfig; a cache
// that is damaged, out of date or names a file that changed is passed over for fontconfig's answer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "platform/shared/font_book.h"

namespace {

namespace fs = std::filesystem;
using eng::FontBook;
using eng::FontLocation;

class FontCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kelbrin_font_cache_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    cache_ = (dir_ / "FontFiles.cache").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::unique_ptr<FontBook> Book() {
    std::string error;
    auto book = FontBook::Create(&error, cache_);
    EXPECT_TRUE(book) << error;
    return book;
  }
  // fontconfig's own picks, from a book without a cache.
  static FontLocation Fresh(eng::FontFace face, bool bold) {
    std::string error;
    return FontBook::Create(&error)->ResolveFont(face, bold);
  }
  std::string ReadCache() const {
    std::ifstream in(cache_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void WriteCache(const std::string& text) const { std::ofstream(cache_, std::ios::binary) << text; }

  fs::path dir_;
  std::string cache_;
};

TEST_F(FontCacheTest, SecondStartTakesTheRememberedFilesWithoutFontconfig) {
  FontLocation latin = Fresh(eng::kFontLatin, false), bold = Fresh(eng::kFontLatin, true);
  ASSERT_FALSE(latin.file.empty());
  {
    auto book = Book();
    EXPECT_EQ(book->ResolveFont(eng::kFontLatin, false), latin);
    EXPECT_EQ(book->ResolveFont(eng::kFontLatin, true), bold);
  }
  auto book = Book();
  EXPECT_FALSE(book->FontconfigStarted());
  EXPECT_EQ(book->ResolveFont(eng::kFontLatin, false), latin);
  EXPECT_EQ(book->ResolveFont(eng::kFontLatin, true), bold);
  EXPECT_FALSE(book->Render("Quit game?", eng::kFontLatin, 24, {1, 1, 1, 1}, false).pixels.empty());
  EXPECT_FALSE(book->FontconfigStarted());
  // A face not remembered yet still comes from fontconfig, and is remembered from then on.
  EXPECT_EQ(book->ResolveFont(eng::kFontJapanese, false), Fresh(eng::kFontJapanese, false));
  EXPECT_TRUE(book->FontconfigStarted());
  EXPECT_FALSE(Book()->FontconfigStarted());
  // At rest the faces close and fontconfig goes; the files found stay, and a new face loads it again.
  ASSERT_GT(book->OpenFaces(), 0u);
  book->Rest();
  EXPECT_EQ(book->OpenFaces(), 0u);
  EXPECT_FALSE(book->FontconfigStarted());
  EXPECT_EQ(book->ResolveFont(eng::kFontJapanese, false), Fresh(eng::kFontJapanese, false));
  EXPECT_FALSE(book->Render("Quit game?", eng::kFontLatin, 24, {1, 1, 1, 1}, false).pixels.empty());
  EXPECT_FALSE(book->FontconfigStarted());
  EXPECT_EQ(book->ResolveFont(eng::kFontKorean, false), Fresh(eng::kFontKorean, false));
  EXPECT_TRUE(book->FontconfigStarted());
}

// Each damage, written over a good cache: the book gives fontconfig's pick, draws, and writes a good
// cache again.
TEST_F(FontCacheTest, DamagedOrStaleCacheIsPassedOver) {
  FontLocation latin = Fresh(eng::kFontLatin, false);
  ASSERT_FALSE(latin.file.empty());
  Book()->ResolveFont(eng::kFontLatin, false);
  const std::string good = ReadCache();
  const std::string header = good.substr(0, good.find('\n') + 1);
  std::string rest = good.substr(header.size());
  const std::string stamp = rest.substr(0, rest.find('\n') + 1);
  fs::path fake = dir_ / "fake.otf";
  std::ofstream(fake) << "not a font";
  auto stampOf = [](const fs::path& p) {
    struct stat st {};
    stat(p.c_str(), &st);
    return std::to_string(st.st_size) + " " +
           std::to_string(st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec);
  };
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"garbage", "\x01\xff garbage\n\n"},
      {"another header", "kelbrin-font-files 0\n" + rest},
      {"another fontconfig stamp", header + "|changed\n" + rest.substr(stamp.size())},
      {"cut line", header + stamp + "0 0 0 12"},
      {"face out of range", header + stamp + "99 0 0 1 1 " + latin.file + "\n"},
      {"relative path", header + stamp + "0 0 0 1 1 fonts/x.otf\n"},
      {"negative index", header + stamp + "0 0 -5 1 1 " + latin.file + "\n"},
      {"file changed since", header + stamp + "0 0 0 1 1 " + latin.file + "\n"},
      {"file gone", header + stamp + "0 0 0 1 1 " + (dir_ / "gone.otf").string() + "\n"},
      {"not a font any more", header + stamp + "0 0 0 " + stampOf(fake) + " " + fake.string() + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteCache(c.text);
    auto book = Book();
    EXPECT_FALSE(book->Render("Quit game?", eng::kFontLatin, 24, {1, 1, 1, 1}, false).pixels.empty());
    EXPECT_EQ(book->ResolveFont(eng::kFontLatin, false), latin);
    book.reset();
    EXPECT_EQ(ReadCache(), good);
  }
}

// Only two CJK faces stay open; one closed meanwhile opens again and draws the same text as before.
// A pipe (or a folder) where the cache should be is no cache: the start does not wait on it, and the
// cache is written in its place.
TEST_F(FontCacheTest, SpecialFileInPlaceOfTheCacheIsNoCache) {
  ASSERT_EQ(::mkfifo(cache_.c_str(), 0600), 0);
  auto made = std::async(std::launch::async, [this] {
    auto book = Book();
    return book && !book->ResolveFont(eng::kFontLatin, false).file.empty();
  });
  if (made.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    int fd = ::open(cache_.c_str(), O_WRONLY | O_NONBLOCK);  // lets the blocked open go
    made.wait();
    if (fd >= 0) ::close(fd);
    FAIL() << "reading the cache blocked on a pipe";
  }
  EXPECT_TRUE(made.get());
  EXPECT_TRUE(fs::is_regular_file(cache_));
}

TEST(FontBookTest, ClosedIdleFacesDrawTheSameWhenAskedAgain) {
  std::string error;
  auto book = FontBook::Create(&error);
  ASSERT_TRUE(book) << error;
  const struct {
    eng::FontFace face;
    const char* text;
  } texts[] = {{eng::kFontJapanese, "終了しますか？"},
               {eng::kFontKorean, "게임을 종료하시겠습니까?"},
               {eng::kFontChineseS, "退出游戏？"},
               {eng::kFontChineseT, "退出遊戲？"},
               {eng::kFontLatin, "Quit game?"}};
  std::vector<eng::Bitmap> first;
  for (const auto& t : texts) first.push_back(book->Render(t.text, t.face, 40, {1, 1, 1, 1}, false));
  for (size_t i = 0; i < std::size(texts); ++i) {
    SCOPED_TRACE(texts[i].text);
    eng::Bitmap again = book->Render(texts[i].text, texts[i].face, 40, {1, 1, 1, 1}, false);
    ASSERT_GT(first[i].width, 0);
    EXPECT_EQ(again.width, first[i].width);
    EXPECT_EQ(again.height, first[i].height);
    EXPECT_EQ(again.pixels, first[i].pixels);
  }
}

}  // namespace
