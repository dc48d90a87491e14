// SDL_mixer backend of AudioDevice: opens the default audio device and renders the clips on a worker
// thread, so the first frame never waits for them. Owns the mixer, the clip buffers and the worker.
//
// Notes for callers:
//  - Effects played before their clip is rendered are dropped; a looping clip waits and starts once ready.
//  - Effects are mixer chunks in the device's format, each Play on a channel of its own (when all are
//    busy the oldest one-shot is cut). Loops are kept compact (mono, kLoopRate) and streamed through
//    the mixer's music hook, resampled to the device; up to kLoopVoices sound at once.
//  - SDL_AUDIODRIVER picks the device as usual: "disk" writes SDL_DISKAUDIOFILE; "dummy", which plays
//    nothing, opens no device at all and loads no mixer (the game plays through the null device).
//  - A device with nothing to play for kRestAfterMs (no loop, no effect still sounding) is closed, so
//    its thread stops waking once a buffer; the next Play opens it again in the same format. Rest()
//    is what looks, once a frame.
#pragma once
#include <array>
#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio.h"

struct Mix_Chunk;

namespace eng {

class SdlAudio : public AudioDevice {
 public:
  static constexpr int kLoopRate = kClipRate / 2;
  static constexpr int kLoopVoices = 4;

  // Null with a message when no audio device opens. `names`: the clips to render with `render`.
  static std::unique_ptr<SdlAudio> Open(std::vector<std::string> names, ClipRenderer render,
                                        std::string* error);
  // The same, with the device opened on the worker before the clips: the device is returned at once
  // and plays nothing until then (a loop waits). When no device opens, `failed` is called on the worker
  // with the reason and every Play answers 0.
  static std::unique_ptr<SdlAudio> OpenLater(std::vector<std::string> names, ClipRenderer render,
                                             std::function<void(const std::string&)> failed);
  // Blocks until a device OpenLater asked for is open or known to be missing.
  void WaitOpened();
  ~SdlAudio() override;

  int Play(const std::string& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;

  // Called once a frame from the main thread: closes the device once nothing has sounded for
  // restAfterMs (real time). Returns the milliseconds until it wants to be called again (-1: only
  // after a sound is played or stopped).
  int Rest();
  bool DeviceOpen() const { return open_; }
  int restAfterMs = kRestAfterMs;
  static constexpr int kRestAfterMs = 5000;
  static constexpr int kEffectLookMs = 250;  // how often Rest looks whether the effects have ended

  bool ClipsReady() const { return ready_; }
  void WaitClips();  // blocks until every clip is rendered (tests, benchmarks)
  // Stops the rendering and every sound; the device stays open (the process is ending).
  void Silence();

 private:
  SdlAudio() = default;
  struct Voice {
    std::string clip;
    float volume = 1;
    bool loop = false;
    int channel = -1;  // mixer channel; -1 waiting for its clip; kStreamed for a streamed loop
  };
  static constexpr int kStreamed = -2;
  struct Stream {  // a loop sounding through the music hook
    const std::vector<int16_t>* pcm = nullptr;
    double pos = 0;
    float volume = 1;
    int voice = 0;  // 0: free
  };
  bool OpenDevice(std::string* error);  // loads the mixer and opens the default device
  void Render(std::vector<std::string> names, ClipRenderer render);
  void StartVoice(int id, Voice& v);  // mutex_ held
  bool Sounding();                    // mutex_ held; forgets the voices whose one-shot has ended
  bool Reopen();                      // mutex_ held
  void CloseMixer();
  Mix_Chunk* Chunk(const std::string& clip) const;
  static void MixLoops(void* self, uint8_t* stream, int len);

  mutable std::mutex mutex_;
  std::thread worker_;
  std::atomic<bool> ready_{false}, quitting_{false};
  std::atomic<bool> open_{false};
  bool opening_ = false, failed_ = false;  // mutex_ held, once OpenLater's worker runs
  bool audioUp_ = false;                   // SDL's audio and the mixer were started
  std::promise<void> opened_;              // OpenLater's opening, tried
  std::shared_future<void> openedDone_;
  int64_t quietSinceMs_ = -1, reopenFailedMs_ = -1;
  int deviceFreq_ = 0, deviceChannels_ = 0;
  uint16_t deviceFormat_ = 0;
  std::map<std::string, std::vector<uint8_t>> buffers_;  // in the device's format; the chunks borrow them
  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<std::string, std::vector<int16_t>> loops_;  // mono at kLoopRate; never changed once stored
  std::map<int, Voice> voices_;
  std::vector<int> channelVoice_;  // the voice each mixing channel plays (0: none)
  int nextVoice_ = 1;
  // Read by the audio thread; never held while calling into the mixer.
  mutable std::mutex streamMutex_;
  std::array<Stream, kLoopVoices> streams_;
};

// Opens the process's audio device once, renders the game's clips with `render`, and installs it as
// eng::Audio() for the life of the process. Later calls return whether the first one succeeded.
bool StartSdlAudio(std::vector<std::string> names, ClipRenderer render);
// Waits for the process device's opening, when it is still being opened (before SDL is shut down).
void FinishSdlAudioStart();
// The process device's Rest(), when there is one.
int RestSdlAudio();
// Closes that device and goes back to the null device; StartSdlAudio does not open another (benchmarks
// that measure without audio after one with it).
void StopSdlAudio();

}  // namespace eng
