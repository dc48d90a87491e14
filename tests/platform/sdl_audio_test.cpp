// The SDL_mixer backend through the disk driver: an effect played by the game reaches the mixed
// output, and with sound effects switched off nothing does.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "art/sounds.h"
#include "support/board_fixture.h"

namespace {

class DiskAudioFixture : public BoardFixture {
 protected:
  // Plays `se` through a fresh device writing to a file and returns the largest sample written.
  int PeakOfPlaying(Define::SoundEffect se, bool effectsOn) {
    std::string file =
        std::filesystem::temp_directory_path() / ("kelbrin_disk_audio_" + std::to_string(getpid()));
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    std::string err;
    {
      auto device = eng::SdlAudio::Open(
          {"Draw", "Remove_1"}, [](const std::string& n) { return art::SynthesizeSound(n).samples; }, &err);
      if (!device) return -1;
      device->WaitClips();
      eng::SetAudioDevice(device.get());
      menu->OnMemorySettingState->IsPlaySoundEffect = effectsOn;
      pm->PlaySoundEffect(se);
      std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the disk driver mixes in real time
      eng::SetAudioDevice(nullptr);
    }
    std::ifstream f(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), {});
    std::filesystem::remove(file);
    int peak = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      int16_t v;
      std::memcpy(&v, &bytes[i], 2);
      peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    EXPECT_GT(bytes.size(), 1000u) << "the disk driver wrote nothing";
    return peak;
  }
};

TEST_F(DiskAudioFixture, AnEffectReachesTheMixedOutputOnlyWhenEffectsAreOn) {
  if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "audio already opened in this process";
  Build();
  LoadSettings();
  int off = PeakOfPlaying(Define::SoundEffect::Draw, false);
  if (off < 0) GTEST_SKIP() << "no disk audio driver: " << SDL_GetError();
  EXPECT_EQ(off, 0);
  EXPECT_GT(PeakOfPlaying(Define::SoundEffect::Draw, true), 3000);
  EXPECT_GT(PeakOfPlaying(Define::SoundEffect::Remove_1, true), 3000);
}

}  // namespace
