// The audio port: the device that AudioSource components play their clips through. The app installs
// the SDL_mixer backend; tests and headless runs without one get the null device, which plays nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

// What a backend plays: clips rendered on demand by name, as 16-bit stereo PCM at kClipRate frames a
// second, interleaved (empty: no such clip). A loop's end runs seamlessly into its start. Called off
// the main thread.
constexpr int kClipRate = 44100;
struct ClipPcm {
  std::vector<int16_t> samples;
  bool loop = false;
};
using ClipRenderer = std::function<ClipPcm(const std::string& name)>;

// Port checklist for a backend:
//  - Play starts clip `clip` (a named resource) at `volume` (0..1), looping when asked, and returns a
//    voice handle (> 0), or 0 when nothing plays (an unknown clip, no device). A looping clip that is
//    not ready yet may start once it is; its handle is valid from the call.
//  - Stop ends a voice at once; SetVolume changes a playing voice's volume. Both ignore a finished or
//    unknown handle.
//  - IsPlaying: the voice still sounds (or waits to start).
// All calls come from the main thread.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual int Play(const std::string& clip, float volume, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  virtual bool IsPlaying(int voice) const = 0;
};

class NullAudioDevice : public AudioDevice {
 public:
  int Play(const std::string&, float, bool) override { return 0; }
  void Stop(int) override {}
  void SetVolume(int, float) override {}
  bool IsPlaying(int) const override { return false; }
};

// The device AudioSources use; the null device until one is installed. Not owned; pass null to go back
// to the null device.
AudioDevice& Audio();
void SetAudioDevice(AudioDevice* device);

}  // namespace eng
