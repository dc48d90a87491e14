// The installed audio device and the AudioSource calls that reach it.
#include "engine/audio.h"

#include <algorithm>

#include "engine/components.h"

namespace eng {

namespace {
NullAudioDevice gNullDevice;
AudioDevice* gDevice = &gNullDevice;
}  // namespace

AudioDevice& Audio() { return *gDevice; }
void SetAudioDevice(AudioDevice* device) { gDevice = device ? device : &gNullDevice; }

AudioSource::~AudioSource() {
  if (voice_) Audio().Stop(voice_);
}

void AudioSource::Play() {
  if (voice_) Audio().Stop(voice_);
  voice_ = clip.empty() ? 0 : Audio().Play(clip, std::clamp(volume, 0.0f, 1.0f), loop);
  isPlaying = true;
  ++playCount;
}

void AudioSource::Stop() {
  if (voice_) Audio().Stop(voice_);
  voice_ = 0;
  isPlaying = false;
}

void AudioSource::SetVolume(float v) {
  volume = v;
  if (voice_) Audio().SetVolume(voice_, std::clamp(v, 0.0f, 1.0f));
}

void AudioSource::PlayOneShot(const std::string& c, float volumeScale) {
  lastOneShot = c;
  ++playCount;
  if (!c.empty()) Audio().Play(c, std::clamp(volume * volumeScale, 0.0f, 1.0f), false);
}

}  // namespace eng
