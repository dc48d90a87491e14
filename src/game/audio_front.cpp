// The game manager's sound, music, focus and quit calls: the game audio above src/game/ answers them
// through events.audio.
#include "game/pyramid_manager.h"

void PyramidManager::PlaySoundEffect(Define::SoundEffect se) { events.audio.playSoundEffect(se); }
void PyramidManager::PlayBGM(Define::BGM bgm) { events.audio.playBGM(bgm); }
void PyramidManager::StopBGM() { events.audio.stopBGM(); }
eng::Sequence PyramidManager::FeedOutBGM(int player) { return events.audio.feedOutBGM(player); }
void PyramidManager::SocialLogin(bool isCallbackBGMStart) { events.audio.socialLogin(isCallbackBGMStart); }
eng::Sequence PyramidManager::QuitCroutine() { return events.audio.quit(); }
void PyramidManager::OnApplicationFocus(bool isRun) {
  HasFocus = isRun;  // the playing time stops while the window is away
  events.audio.focusChanged.Emit(isRun);
}
