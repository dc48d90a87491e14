// The SDL_mixer backend through the disk driver: an effect or the music played by the game reaches
// the mixed output, and with its switch off nothing does.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>

#include "art/sounds.h"
#include "support/board_fixture.h"

namespace {

// The largest 16-bit sample the disk driver wrote to `file`, which is then removed; *size its length.
int TakePeak(const std::string& file, size_t* size = nullptr) {
  std::ifstream f(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(f)), {});
  std::filesystem::remove(file);
  int peak = 0;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    int16_t v;
    std::memcpy(&v, &bytes[i], 2);
    peak = std::max(peak, std::abs(static_cast<int>(v)));
  }
  if (size) *size = bytes.size();
  return peak;
}

class DiskAudioFixture : public BoardFixture {
 protected:
  // Plays `play` through a fresh device writing to a file and returns the largest sample written.
  int PeakOfPlaying(const std::function<void()>& play, bool switchOn) {
    std::string file =
        std::filesystem::temp_directory_path() / ("kelbrin_disk_audio_" + std::to_string(getpid()));
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    std::string err;
    {
      auto device = eng::SdlAudio::Open({"Draw", "Remove_1", "BGM_Result"}, &art::RenderClip, &err);
      if (!device) return -1;
      device->WaitClips();
      eng::SetAudioDevice(device.get());
      menu->OnMemorySettingState->IsPlaySoundEffect = switchOn;
      menu->OnMemorySettingState->IsPlayBGM = switchOn;
      play();
      std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the disk driver mixes in real time
      for (auto& comp : pm->BGMManager->components())
        if (auto* a = dynamic_cast<eng::AudioSource*>(comp.get())) a->Stop();
      eng::SetAudioDevice(nullptr);
    }
    size_t written = 0;
    int peak = TakePeak(file, &written);
    EXPECT_GT(written, 1000u) << "the disk driver wrote nothing";
    return peak;
  }
};

TEST_F(DiskAudioFixture, SoundReachesTheMixedOutputOnlyWhenSwitchedOn) {
  if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "audio already opened in this process";
  Build();
  LoadSettings();
  struct Case {
    const char* what;
    std::function<void()> play;
  };
  const Case cases[] = {
      {"Draw", [&] { pm->PlaySoundEffect(Define::SoundEffect::Draw); }},
      {"Remove_1", [&] { pm->PlaySoundEffect(Define::SoundEffect::Remove_1); }},
      {"result music", [&] { pm->PlayBGM(Define::BGM::Result); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int off = PeakOfPlaying(c.play, false);
    if (off < 0) GTEST_SKIP() << "no disk audio driver: " << SDL_GetError();
    EXPECT_EQ(off, 0);
    EXPECT_GT(PeakOfPlaying(c.play, true), 3000);
  }
}

// A device with nothing to play closes after its rest time, so its thread stops waking; the next sound
// opens it again and is heard.
TEST(SdlAudioRest, AQuietDeviceClosesAndTheNextSoundOpensItAgain) {
  if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "audio already opened in this process";
  std::string file =
      std::filesystem::temp_directory_path() / ("kelbrin_disk_rest_" + std::to_string(getpid()));
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  std::string err;
  {
    auto device = eng::SdlAudio::Open({"Draw"}, &art::RenderClip, &err);
    if (!device) GTEST_SKIP() << "no disk audio driver: " << err;
    device->WaitClips();
    device->restAfterMs = 150;
    ASSERT_GT(device->Play("Draw", 1, false), 0);
    auto restUntil = [&](bool open, int ms) {
      for (int waited = 0; waited < ms && device->DeviceOpen() != open; waited += 10) {
        device->Rest();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      return device->DeviceOpen() == open;
    };
    EXPECT_FALSE(restUntil(false, 100)) << "closed while the effect still sounds";
    ASSERT_TRUE(restUntil(false, 5000)) << "still open long after the effect ended";
    EXPECT_EQ(device->Play("Nothing", 1, false), 0) << "an unknown clip opens nothing";
    EXPECT_FALSE(device->DeviceOpen());
    const int voice = device->Play("Draw", 1, false);
    ASSERT_GT(voice, 0);
    EXPECT_TRUE(device->DeviceOpen());
    EXPECT_TRUE(device->IsPlaying(voice));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the disk driver mixes in real time
  }
  // The disk driver starts its file anew at each opening: what it holds was mixed after the reopening.
  EXPECT_GT(TakePeak(file), 3000);
}

// Sounds asked for while the worker still renders the clips: the effect is dropped, the loop waits and
// starts once its clip is ready (the worker starts it, while the main thread and the mixer run).
TEST(SdlAudioRender, ALoopAskedForWhileTheClipsRenderStartsOnceTheyAreReadyAndAnEffectIsDropped) {
  if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "audio already opened in this process";
  std::string file =
      std::filesystem::temp_directory_path() / ("kelbrin_disk_render_" + std::to_string(getpid()));
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  auto gated = [released](const std::string& name) {
    released.wait();
    return art::RenderClip(name);
  };
  std::string err;
  {
    auto device = eng::SdlAudio::Open({"Draw", "BGM_Result"}, gated, &err);
    if (!device) GTEST_SKIP() << "no disk audio driver: " << err;
    EXPECT_EQ(device->Play("Draw", 1, false), 0) << "an effect before its clip is played late";
    const int loop = device->Play("BGM_Result", 1, true);
    ASSERT_GT(loop, 0);
    EXPECT_TRUE(device->IsPlaying(loop));
    release.set_value();
    device->WaitClips();
    EXPECT_TRUE(device->IsPlaying(loop));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the disk driver mixes in real time
    device->Stop(loop);
    EXPECT_FALSE(device->IsPlaying(loop));
  }
  EXPECT_GT(TakePeak(file), 3000);
}

// A device opened on the worker: the loop asked for before the device is open is heard once it is; with
// no device to be had, the reason comes once and every sound answers 0.
TEST(SdlAudioOpenLater, ALoopAskedForWhileTheDeviceOpensIsHeardAndAMissingDeviceSaysWhy) {
  if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "audio already opened in this process";
  std::string file =
      std::filesystem::temp_directory_path() / ("kelbrin_disk_later_" + std::to_string(getpid()));
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> why;
    auto device = eng::SdlAudio::OpenLater({"Draw"}, &art::RenderClip,
                                           [&](const std::string& err) { why.push_back(err); });
    ASSERT_TRUE(device);
    device->WaitOpened();
    device->WaitClips();
    EXPECT_EQ(why.size(), 1u);
    EXPECT_EQ(device->Play("Draw", 1, false), 0);
    EXPECT_FALSE(device->DeviceOpen());
  }
  setenv("SDL_AUDIODRIVER", "disk", 1);
  bool failed = false;
  {
    auto device = eng::SdlAudio::OpenLater({"BGM_Result"}, &art::RenderClip,
                                           [&](const std::string&) { failed = true; });
    const int loop = device->Play("BGM_Result", 1, true);
    device->WaitOpened();
    if (failed) GTEST_SKIP() << "no disk audio driver";
    ASSERT_GT(loop, 0);
    device->WaitClips();
    EXPECT_TRUE(device->DeviceOpen());
    EXPECT_TRUE(device->IsPlaying(loop));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the disk driver mixes in real time
  }
  EXPECT_GT(TakePeak(file), 3000);
}

}  // namespace
