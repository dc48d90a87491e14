// Sound effects and music through the players on "SEManager" and "BGMManager", honouring the settings.
#include <memory>

#include "audio/game_audio.h"
#include "game/pyramid_manager.h"
#include "services/social_wrap.h"
#include "ui/menu_manager.h"

namespace {
eng::AudioSource* Player(eng::GameObject* holder, int index) { return eng::AudioSourceAt(holder, index); }
}  // namespace

GameAudio& GameAudio::Attach(PyramidManager& pm) {
  auto audio = std::make_shared<GameAudio>(pm);
  GameAudio& a = *audio;
  a.Connect(pm.events.audio);
  pm.AdoptPart(std::move(audio));
  return a;
}

void GameAudio::Connect(AudioEvents& e) {
  e.playSoundEffect.Set([this](Define::SoundEffect se) { PlaySoundEffect(se); });
  e.playBGM.Set([this](Define::BGM bgm) { PlayBGM(bgm); });
  e.stopBGM.Set([this] { StopBGM(); });
  e.feedOutBGM.Set([this](int player) { return FeedOutBGM(player); });
  e.socialLogin.Set([this](bool isCallbackBGMStart) { SocialLogin(isCallbackBGMStart); });
  e.quit.Set([this] { return QuitCroutine(); });
  e.focusChanged.Connect([this](bool isRun) { OnApplicationFocus(isRun); });
}

void GameAudio::PlaySoundEffect(Define::SoundEffect se) {
  if (pm_.SettingsLoaded() && !pm_.menuManager->OnMemorySettingState->IsPlaySoundEffect) return;
  if (auto* a = Player(pm_.SEManager.Get(), static_cast<int>(se))) a->PlayOneShot();
}

void GameAudio::PlayBGM(Define::BGM bgm) {
  if (!pm_.SettingsLoaded() || !pm_.menuManager->OnMemorySettingState->IsPlayBGM) return;
  auto* a = Player(pm_.BGMManager.Get(), static_cast<int>(bgm));
  if (a && !a->isPlaying) a->Play();
}

void GameAudio::StopBGM() {
  for (int i = 0; Player(pm_.BGMManager.Get(), i); ++i)
    if (Player(pm_.BGMManager.Get(), i)->isPlaying) pm_.StartSequence(FeedOutBGM(i));
}

eng::Sequence GameAudio::FeedOutBGM(int player) {
  FadeKey key{eng::ObjectRef(pm_.BGMManager), player};
  eng::AudioSource* a = Player(pm_.BGMManager.Get(), player);
  if (!a) co_return;
  Fade& f = fades_[key];
  if (f.running++ == 0) f.restVolume = a->volume;
  struct Done {  // also when the fade is stopped
    std::map<FadeKey, Fade>& fades;
    FadeKey k;
    ~Done() {
      if (--fades[k].running <= 0) fades.erase(k);
    }
  } done{fades_, key};
  // Lowered by a tenth a frame; stopped at 0 and set back to the volume it had.
  for (;;) {
    a = Player(key.first.Get(), player);
    if (!a) break;
    if (a->volume <= 0) {
      a->Stop();
      a->SetVolume(fades_[key].restVolume);
      break;
    }
    a->SetVolume(a->volume - 0.1f);
    co_await eng::NextFrame();
  }
}

void GameAudio::SocialLogin(bool isCallbackBGMStart) {
  // Sign-in starts with play on the board; nothing waits for it.
  if (!SocialWrap::IsLogin()) SocialWrap::Login();
  if (isCallbackBGMStart) PlayBGM(Define::BGM::Bord);
}
