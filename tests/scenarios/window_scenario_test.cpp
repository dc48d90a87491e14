// The real binary in a window (offscreen driver) and headless: the window file across two starts,
// resizes of every shape in a row, and a script's lines on a board that has come to rest.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/scenario_support.h"

namespace fs = std::filesystem;

namespace {

using namespace scenario;

std::pair<int, int> PngSize(const fs::path& p) {
  SDL_Surface* s = IMG_Load(p.string().c_str());
  if (!s) return {0, 0};
  std::pair<int, int> r{s->w, s->h};
  SDL_FreeSurface(s);
  return r;
}

void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

TEST(WindowScenario, TheWindowComesBackAtTheSizeItWasLeftAndADamagedFileGivesTheDefault) {
  fs::path d = TempDir("window_file");
  Write(d / "resize.txt", "wait 0.5\nresize 500 700\nwait 1.5\n");
  ASSERT_EQ(RunGame(d, "--script '" + (d / "resize.txt").string() + "'"), 0);
  std::string file = Read(d / "Window");
  EXPECT_NE(file.find("Width=500\n"), std::string::npos) << file;
  EXPECT_NE(file.find("Height=700\n"), std::string::npos) << file;
  const fs::path shot = d / "shot.png";
  const std::string run = "--frames 3 --screenshot '" + shot.string() + "'";
  ASSERT_EQ(RunGame(d, run), 0);
  EXPECT_EQ(PngSize(shot), std::make_pair(500, 700));
  // The command line's size wins over the file.
  ASSERT_EQ(RunGame(d, "--size 300x400 " + run), 0);
  EXPECT_EQ(PngSize(shot), std::make_pair(300, 400));
  // Damaged, too small, off every display: the default window, and the game runs.
  for (const char* bad : {"Width=500\nHeight=seven\n", "Width=120\nHeight=700\n",
                          "Width=500\nHeight=700\nX=-900000\nY=-900000\n", "\x01\x02garbage"}) {
    SCOPED_TRACE(bad);
    Write(d / "Window", bad);
    ASSERT_EQ(RunGame(d, run), 0);
    EXPECT_EQ(PngSize(shot), std::make_pair(540, 960));
  }
  fs::remove_all(d);
}

TEST(WindowScenario, ResizesOfEveryShapeInARowLeaveAPlayableBoard) {
  fs::path d = TempDir("resizes");
  Write(d / "resizes.txt",
        "wait 5\nresize 1920 1080\nframes 1\nresize 1 1\nframes 1\nresize 8192 50\nresize 50 8192\n"
        "frames 1\nresize 1600 900\nwait 1\nbutton DrawButton\nwait 1\nresize 1080 1920\nwait 1\n"
        "dump " +
            (d / "end.json").string() + "\nscreenshot " + (d / "end.png").string() + "\n");
  ASSERT_EQ(RunGame(d, "--headless --seed 7 --script '" + (d / "resizes.txt").string() + "'"), 0);
  std::string j = Read(d / "end.json");
  EXPECT_NE(Field(j, "AltDeckOpenCardID"), "\"\"") << "the draw in landscape took";
  EXPECT_EQ(Field(j, "MovingCount"), "0");
  EXPECT_EQ(PngSize(d / "end.png"), std::make_pair(1080, 1920));
  fs::remove_all(d);
}

// A board at rest sleeps until something is due, but a script's press, tap or `frames N` asks for its
// frames now: the lines run at once rather than waiting for news that never comes.
TEST(WindowScenario, AScriptsLinesOnAStillBoardRunAtOnce) {
  fs::path d = TempDir("still_script");
  Write(d / "still.txt", "wait 6\nbutton DrawButton\nwait 1\nbutton DrawButton\nframes 30\ndump " +
                             (d / "end.json").string() + "\nquit\n");
  const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_DATA_HOME='" + d.string() +
                          "/xdg' timeout 60 '" + Bin() + "' --data-dir '" + d.string() +
                          "' --seed 7 --script '" + (d / "still.txt").string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "the run ended (124: it hung on a still board)";
  EXPECT_EQ(Field(Read(d / "end.json"), "StockCount"), "22");
  fs::remove_all(d);
}

}  // namespace
