// Sound effects and music through the players on "SEManager" and "BGMManager", honouring the settings.
#include "game/pyramid_manager.h"
#include "services/social_wrap.h"
#include "ui/menu_manager.h"

namespace {
eng::AudioSource* Player(eng::GameObject* holder, int index) {
  if (!holder) return nullptr;
  int i = 0;
  for (auto& c : holder->components())
    if (auto* a = dynamic_cast<eng::AudioSource*>(c.get())) {
      if (i == index) return a;
      ++i;
    }
  return nullptr;
}
}  // namespace

void PyramidManager::PlaySoundEffect(Define::SoundEffect se) {
  if (SettingsLoaded() && !menuManager->OnMemorySettingState->IsPlaySoundEffect) return;
  if (auto* a = Player(SEManager, static_cast<int>(se))) a->Play();
}

void PyramidManager::PlayBGM(Define::BGM bgm) {
  if (SettingsLoaded() && !menuManager->OnMemorySettingState->IsPlayBGM) return;
  for (int i = 0; i < 2; ++i)
    if (auto* a = Player(BGMManager, i)) a->Stop();
  if (auto* a = Player(BGMManager, static_cast<int>(bgm))) a->Play();
}

void PyramidManager::StopBGM() {
  for (int i = 0; i < 2; ++i)
    if (auto* a = Player(BGMManager, i)) a->Stop();
}

void PyramidManager::SocialLogin(bool withBgm) {
  // Sign-in starts with play on the board; the board music starts either way.
  if (!SocialWrap::IsLogin()) SocialWrap::Login();
  if (withBgm) PlayBGM(Define::BGM::Bord);
}
