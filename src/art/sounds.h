// Synthesized sound: the 22 effects and the two music loops, rendered by our own code into PCM.
// Pure computation (no device); the audio backend renders them off the main thread and plays them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio.h"

namespace art {

constexpr int kSoundRate = 44100;  // frames per second; every clip is 16-bit stereo, interleaved

struct SoundClip {
  std::string name;
  std::vector<int16_t> samples;  // L R L R ...
  bool loop = false;             // a music loop: its end runs seamlessly into its start
  size_t frames() const { return samples.size() / 2; }
};

// The clip names: the effects by their Define::SoundEffect names ("PassOut" ... "MenuClose"), then the
// music loops "BGM_Bord" (calm) and "BGM_Result" (brighter).
const std::vector<std::string>& SoundNames();
// The clip of a name; an unknown name gives an empty clip.
SoundClip SynthesizeSound(const std::string& name);
// The same as the audio backend takes it.
eng::ClipPcm RenderClip(const std::string& name);

}  // namespace art
