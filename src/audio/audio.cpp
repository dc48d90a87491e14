// Sound effects and music through the players on "SEManager" and "BGMManager", honouring the settings.
#include <map>

#include "game/pyramid_manager.h"
#include "services/social_wrap.h"
#include "ui/menu_manager.h"

namespace {
eng::AudioSource* Player(eng::GameObject* holder, int index) { return eng::AudioSourceAt(holder, index); }

// The volume a music player had when its first running fade began, and how many fades run on it: a
// second fade on the same player restores the same volume, not the lowered one it found.
struct Fade {
  float restVolume = 1;
  int running = 0;
};
std::map<std::pair<eng::ObjectRef, int>, Fade> gFades;
}  // namespace

void PyramidManager::PlaySoundEffect(Define::SoundEffect se) {
  if (SettingsLoaded() && !menuManager->OnMemorySettingState->IsPlaySoundEffect) return;
  if (auto* a = Player(SEManager, static_cast<int>(se))) a->PlayOneShot();
}

void PyramidManager::PlayBGM(Define::BGM bgm) {
  if (!SettingsLoaded() || !menuManager->OnMemorySettingState->IsPlayBGM) return;
  auto* a = Player(BGMManager, static_cast<int>(bgm));
  if (a && !a->isPlaying) a->Play();
}

void PyramidManager::StopBGM() {
  for (int i = 0; Player(BGMManager, i); ++i)
    if (Player(BGMManager, i)->isPlaying) StartSequence(FeedOutBGM(i));
}

eng::Sequence PyramidManager::FeedOutBGM(int player) {
  auto key = std::make_pair(eng::ObjectRef(BGMManager), player);
  eng::AudioSource* a = Player(BGMManager, player);
  if (!a) co_return;
  Fade& f = gFades[key];
  if (f.running++ == 0) f.restVolume = a->volume;
  struct Done {  // also when the fade is stopped
    std::pair<eng::ObjectRef, int> k;
    ~Done() {
      if (--gFades[k].running <= 0) gFades.erase(k);
    }
  } done{key};
  // Lowered by a tenth a frame; stopped at 0 and set back to the volume it had.
  for (;;) {
    a = Player(key.first.Get(), player);
    if (!a) break;
    if (a->volume <= 0) {
      a->Stop();
      a->SetVolume(gFades[key].restVolume);
      break;
    }
    a->SetVolume(a->volume - 0.1f);
    co_await eng::NextFrame();
  }
}

void PyramidManager::SocialLogin(bool isCallbackBGMStart) {
  // Sign-in starts with play on the board; nothing waits for it.
  if (!SocialWrap::IsLogin()) SocialWrap::Login();
  if (isCallbackBGMStart) PlayBGM(Define::BGM::Bord);
}
