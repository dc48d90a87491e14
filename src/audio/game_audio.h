// The game's audio: effects and music through the players on "SEManager" and "BGMManager", honouring the
// settings; the sign-in that starts the board music; focus changes; the quit sequence. Made with the
// board scene and kept by the game manager, whose events it answers and on which it starts its
// sequences (so they stop with it).
#pragma once
#include <map>
#include <utility>

#include "common/define.h"
#include "engine/engine.h"

class PyramidManager;
struct AudioEvents;

class GameAudio {
 public:
  explicit GameAudio(PyramidManager& pm) : pm_(pm) {}
  GameAudio(const GameAudio&) = delete;
  GameAudio& operator=(const GameAudio&) = delete;

  // Makes the manager's audio, connects it to the manager's events and gives it to the manager to keep.
  static GameAudio& Attach(PyramidManager& pm);
  // Answers the manager's audio events.
  void Connect(AudioEvents& events);

  void PlaySoundEffect(Define::SoundEffect se);
  void PlayBGM(Define::BGM bgm);
  void StopBGM();
  eng::Sequence FeedOutBGM(int player);
  void SocialLogin(bool isCallbackBGMStart);
  void OnApplicationFocus(bool isRun);
  eng::Sequence QuitCroutine();

 private:
  // The volume a music player had when its first running fade began, and how many fades run on it: a
  // second fade on the same player restores the same volume, not the lowered one it found.
  struct Fade {
    float restVolume = 1;
    int running = 0;
  };
  using FadeKey = std::pair<eng::ObjectRef, int>;
  PyramidManager& pm_;
  std::map<FadeKey, Fade> fades_;
};
