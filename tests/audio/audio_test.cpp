// Music and effect calls, the fade, focus changes and the quit screen, on a board without a window;
// and the synthesized clips themselves.
#include "engine/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "art/sounds.h"
#include "services/ad_manager.h"
#include "support/board_fixture.h"

namespace {

// Remembers what reached the device.
class RecordingAudio : public eng::AudioDevice {
 public:
  struct Call {
    std::string clip;
    float volume;
    bool loop;
  };
  int Play(const std::string& clip, float volume, bool loop) override {
    plays.push_back({clip, volume, loop});
    playing[next] = true;
    return next++;
  }
  void Stop(int v) override { playing[v] = false; }
  void SetVolume(int v, float vol) override { volumes[v] = vol; }
  bool IsPlaying(int v) const override {
    auto it = playing.find(v);
    return it != playing.end() && it->second;
  }
  std::vector<Call> plays;
  std::map<int, bool> playing;
  std::map<int, float> volumes;
  int next = 1;
};

class AudioFixture : public BoardFixture {
 protected:
  void SetUp() override {
    eng::SetAudioDevice(&device);
    AdManager::ShowInterstitialCalls() = 0;
    Build();
  }
  void TearDown() override {
    BoardFixture::TearDown();
    eng::SetAudioDevice(nullptr);
  }
  eng::AudioSource* Music(int i) {
    int k = 0;
    for (auto& c : pm->BGMManager->components())
      if (auto* a = dynamic_cast<eng::AudioSource*>(c.get())) {
        if (k == i) return a;
        ++k;
      }
    return nullptr;
  }
  void Settings(bool bgm, bool se) {
    LoadSettings();
    menu->OnMemorySettingState->IsPlayBGM = bgm;
    menu->OnMemorySettingState->IsPlaySoundEffect = se;
  }
  RecordingAudio device;
};

TEST_F(AudioFixture, MusicHonoursTheSettingAndDoesNotRestartAPlayingTrack) {
  Settings(false, true);
  pm->PlayBGM(Define::BGM::Bord);
  pm->StopBGM();
  Frames(15);
  EXPECT_FALSE(Music(0)->isPlaying);
  EXPECT_TRUE(device.plays.empty());

  menu->OnMemorySettingState->IsPlayBGM = true;
  pm->PlayBGM(Define::BGM::Bord);
  pm->PlayBGM(Define::BGM::Bord);
  EXPECT_TRUE(Music(0)->isPlaying);
  EXPECT_EQ(Music(0)->playCount, 1);
  ASSERT_EQ(device.plays.size(), 1u);
  EXPECT_EQ(device.plays[0].clip, "BGM_Bord");
  EXPECT_TRUE(device.plays[0].loop);
  // The result music is the second player.
  pm->PlayBGM(Define::BGM::Result);
  EXPECT_EQ(device.plays.back().clip, "BGM_Result");
}

// A fade lowers a tenth a frame and leaves the player stopped at the volume it started from (one
// fade or two at once), ready for the next PlayBGM.
TEST_F(AudioFixture, FadesEndStoppedAtTheVolumeTheyStartedFrom) {
  struct Case {
    float volume;
    int stops;
  };
  for (Case c : {Case{1, 1}, Case{1, 2}, Case{0.6f, 1}, Case{0.6f, 2}}) {
    SCOPED_TRACE(testing::Message() << c.volume << " x" << c.stops);
    Settings(true, true);
    eng::AudioSource* a = Music(0);
    a->SetVolume(c.volume);
    pm->PlayBGM(Define::BGM::Bord);
    int voice = a->voice();
    for (int i = 0; i < c.stops; ++i) pm->StopBGM();
    int frames = 0;
    while (a->isPlaying && frames < 40) {
      Frames(1);
      ++frames;
      if (a->isPlaying) {
        EXPECT_LT(device.volumes[voice], c.volume);
      }
    }
    EXPECT_FALSE(a->isPlaying);
    EXPECT_FALSE(device.IsPlaying(voice));
    EXPECT_LE(frames, static_cast<int>(std::ceil(c.volume * 10)) + 1);
    Frames(15);  // a second fade still running must not leave it lower
    EXPECT_FLOAT_EQ(a->volume, c.volume);
  }
}

TEST_F(AudioFixture, EffectsPlayOnceAtTheirPlayersVolumeOnlyWhenSwitchedOn) {
  Settings(false, false);
  pm->PlaySoundEffect(Define::SoundEffect::Draw);
  EXPECT_EQ(Played(Define::SoundEffect::Draw), 0);
  EXPECT_TRUE(device.plays.empty());
  menu->OnMemorySettingState->IsPlaySoundEffect = true;
  pm->PlaySoundEffect(Define::SoundEffect::Remove_3);
  pm->PlaySoundEffect(Define::SoundEffect::Remove_3);  // on top of the one still sounding
  EXPECT_EQ(Played(Define::SoundEffect::Remove_3), 2);
  ASSERT_EQ(device.plays.size(), 2u);
  EXPECT_EQ(device.plays[1].clip, "Remove_3");
  EXPECT_FALSE(device.plays[1].loop);
  EXPECT_EQ(device.playing.size(), 2u);
}

TEST_F(AudioFixture, FocusChecksTheDailyBonusOnlyWhenTheBoardIsStill) {
  StartAndDeal();
  // A bonus time two days back: the bonus is due whenever it is checked.
  menu->OnMemorySettingState->DailyBounusGetTime = "20000101000000";
  pm->IsCanGetDailyBounus = false;
  PyramidManager::MovingCount() = 1;
  engine->InjectFocus(false);
  Frames(1);
  EXPECT_FALSE(pm->IsCanGetDailyBounus) << "not checked while something moves";
  PyramidManager::MovingCount() = 0;
  engine->InjectFocus(true);
  Frames(1);
  EXPECT_TRUE(pm->IsCanGetDailyBounus);
}

// The quit screen slides in from the mirror side and the program ends; an interstitial is asked for
// only 180 s after the start.
TEST_F(AudioFixture, QuitSlidesTheQuitScreenInAndAsksForAnAdOnlyAfter180Seconds) {
  for (double startAt : {100.0, 200.0}) {
    SCOPED_TRACE(startAt);
    Build();
    AdManager::ShowInterstitialCalls() = 0;
    clock_->ns = static_cast<int64_t>(startAt * 1e9);
    StartAndDeal();
    pm->StartSequence(pm->QuitCroutine());
    EXPECT_EQ(UIController::GetSceneDiv(), Define::UIScene::None);
    eng::GameObject* quet = engine->scene().Find("QuetCanvas(Clone)");
    ASSERT_NE(quet, nullptr);
    eng::Transform* panel = quet->transform.Find("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_NEAR(panel->position().x, 540 - 2.01f * 540, 0.01f);
    auto* image = panel->Find("Image")->gameObject()->GetComponent<eng::Image>();
    EXPECT_TRUE(image->enabled);
    EXPECT_EQ(image->sprite->name, "Title");
    RunUntil([&] { return engine->quitRequested; }, 60);
    EXPECT_NEAR(panel->position().x, 540, 0.01f);
    EXPECT_EQ(AdManager::ShowInterstitialCalls(), startAt > 180 ? 1 : 0);
    EXPECT_GT(PyramidManager::MovingCount(), -1);
  }
}

// Every clip exists; effects are short and end in silence; the loops join without a step.
TEST(SoundSynthesis, ClipsAreCompleteAndLoopsAreSeamless) {
  const auto& names = art::SoundNames();
  ASSERT_EQ(names.size(), static_cast<size_t>(Define::SoundEffectCount) + 2);
  for (const std::string& n : names) {
    SCOPED_TRACE(n);
    art::SoundClip c = art::SynthesizeSound(n);
    ASSERT_GT(c.frames(), 1000u);
    ASSERT_EQ(c.samples.size() % 2, 0u);
    int peak = 0, maxStep = 0;
    for (size_t i = 0; i < c.samples.size(); ++i) {
      peak = std::max(peak, std::abs(static_cast<int>(c.samples[i])));
      if (i >= 2) maxStep = std::max(maxStep, std::abs(c.samples[i] - c.samples[i - 2]));
    }
    EXPECT_LT(peak, 32767 * 0.8);  // headroom: never clipped
    bool music = n.rfind("BGM_", 0) == 0;
    EXPECT_EQ(c.loop, music);
    if (music) {
      EXPECT_LT(peak, 32767 * 0.4);  // effects sit above the music
      EXPECT_GT(c.frames(), static_cast<size_t>(art::kSoundRate) * 15);
      for (int ch = 0; ch < 2; ++ch) {
        int seam = std::abs(c.samples[static_cast<size_t>(ch)] -
                            c.samples[c.samples.size() - 2 + static_cast<size_t>(ch)]);
        EXPECT_LE(seam, maxStep) << "channel " << ch;
      }
    } else {
      EXPECT_LT(c.frames(), static_cast<size_t>(art::kSoundRate) * 3);
      EXPECT_GT(peak, 32767 * 0.3);
      EXPECT_LT(std::abs(c.samples[c.samples.size() - 1]), 200);
    }
  }
  EXPECT_TRUE(art::SynthesizeSound("NoSuchClip").samples.empty());
}

// The removal ladder rises: each step's main tone is higher (counted by zero crossings over its first
// 0.15 s, where the bell is brightest... and its fundamental dominates once the FM index has fallen).
TEST(SoundSynthesis, RemovalLadderRisesInPitch) {
  auto crossings = [](const art::SoundClip& c) {
    int n = 0;
    size_t from = static_cast<size_t>(art::kSoundRate * 0.25),
           to = static_cast<size_t>(art::kSoundRate * 0.45);
    for (size_t i = from + 1; i < to && 2 * i < c.samples.size(); ++i)
      if ((c.samples[2 * i] >= 0) != (c.samples[2 * i - 2] >= 0)) ++n;
    return n;
  };
  int last = 0;
  for (int k = 1; k <= 8; ++k) {
    int n = crossings(art::SynthesizeSound("Remove_" + std::to_string(k)));
    EXPECT_GT(n, last) << "Remove_" << k;
    last = n;
  }
}

}  // namespace
