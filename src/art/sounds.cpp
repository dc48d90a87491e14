// Sound synthesis: FM bells and soft tones with envelopes, filtered noise for card sounds, and two
// music loops whose note tails and echoes wrap around the loop point so the loop has no seam.
#include "art/sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace art {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRate = static_cast<float>(kSoundRate);

float Midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// A stereo float buffer; writes past the end either wrap (loops) or grow the buffer (effects).
struct Mix {
  std::vector<float> l, r;
  bool wrap = false;
  explicit Mix(size_t frames, bool loop) : l(frames), r(frames), wrap(loop) {}
  void Add(size_t i, float v, float pan) {  // pan -1 left .. 1 right
    if (wrap) {
      i %= l.size();
    } else if (i >= l.size()) {
      l.resize(i + 1);
      r.resize(i + 1);
    }
    l[i] += v * (0.5f - 0.5f * pan) * 1.41f;
    r[i] += v * (0.5f + 0.5f * pan) * 1.41f;
  }
};

// Attack, then an exponential decay with time constant `decay`; a short release at `length`.
float Env(float t, float attack, float decay, float length) {
  if (t < 0 || t >= length) return 0;
  float a = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
  float d = std::exp(-std::max(0.0f, t - attack) / decay);
  float rel = std::min(1.0f, (length - t) / 0.02f);
  return a * d * rel;
}

struct Tone {
  float freq = 440;
  float start = 0;      // seconds
  float length = 0.5f;  // seconds, tail included
  float attack = 0.005f, decay = 0.3f;
  float gain = 0.3f;
  float ratio = 0, index = 0;  // FM modulator frequency ratio and depth (0: a plain sine)
  float indexDecay = 0.2f;     // the brightness falls off with this time constant
  float glide = 0;             // semitones over the note's length
  float pan = 0;
  float detune = 0;  // cents of a second, slightly detuned voice (0: none)
};

void AddTone(Mix& m, const Tone& t) {
  size_t s0 = static_cast<size_t>(std::lround(t.start * kRate));
  size_t n = static_cast<size_t>(t.length * kRate);
  double ph = 0, ph2 = 0, mph = 0;
  const double detuneRatio = std::pow(2.0, t.detune / 1200.0);
  // Decays and the glide advance by a constant factor a sample.
  const double decayStep = std::exp(-1.0 / (t.decay * kRate));
  const double indexStep = std::exp(-1.0 / (t.indexDecay * kRate));
  const double glideStep = std::pow(2.0, t.glide / 12.0 / (t.length * kRate));
  const size_t attack = static_cast<size_t>(t.attack * kRate), release = static_cast<size_t>(0.02f * kRate);
  double decay = 1, index = t.index, f = t.freq;
  for (size_t i = 0; i < n; ++i) {
    double env = attack > 0 && i < attack ? static_cast<double>(i) / static_cast<double>(attack) : decay;
    if (i >= attack) decay *= decayStep;
    if (n - i < release) env *= static_cast<double>(n - i) / static_cast<double>(release);
    double mod = 0;
    if (t.index > 0) {
      mph += 2 * kPi * f * t.ratio / kRate;
      if (mph > 2 * kPi) mph -= 2 * kPi;
      mod = index * std::sin(static_cast<float>(mph));
      index *= indexStep;
    }
    ph += 2 * kPi * f / kRate;
    if (ph > 2 * kPi) ph -= 2 * kPi;
    double v = std::sin(static_cast<float>(ph + mod));
    if (t.detune != 0) {
      ph2 += 2 * kPi * f * detuneRatio / kRate;
      if (ph2 > 2 * kPi) ph2 -= 2 * kPi;
      v = 0.5 * (v + std::sin(static_cast<float>(ph2 + mod)));
    }
    f *= glideStep;
    m.Add(s0 + i, static_cast<float>(v * t.gain * env), t.pan);
  }
}

// Deterministic noise.
struct Noise {
  uint32_t s;
  explicit Noise(uint32_t seed) : s(seed ? seed : 1) {}
  float Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s) / 2147483648.0f - 1.0f;
  }
};

// A band of noise: a state-variable filter swept from `f0` to `f1` Hz.
struct Burst {
  float start = 0, length = 0.1f, attack = 0.002f, decay = 0.03f, gain = 0.3f;
  float f0 = 3000, f1 = 3000, q = 1.2f, pan = 0;
  uint32_t seed = 7;
};

void AddBurst(Mix& m, const Burst& b) {
  Noise nz(b.seed);
  size_t s0 = static_cast<size_t>(std::lround(b.start * kRate));
  size_t n = static_cast<size_t>(b.length * kRate);
  float low = 0, band = 0;
  for (size_t i = 0; i < n; ++i) {
    float tt = static_cast<float>(i) / kRate;
    float fc = b.f0 + (b.f1 - b.f0) * (tt / b.length);
    float f = 2 * std::sin(kPi * std::min(fc, kRate / 6) / kRate);
    float x = nz.Next();
    float high = x - low - band / b.q;
    band += f * high;
    low += f * band;
    m.Add(s0 + i, band * b.gain * Env(tt, b.attack, b.decay, b.length), b.pan);
  }
}

// A feedback echo; on a loop it runs twice around so the tail of the end lands on the start.
void Echo(Mix& m, float seconds, float feedback, float wet) {
  size_t d = static_cast<size_t>(seconds * kRate);
  size_t n = m.l.size();
  if (d == 0 || d >= n) return;
  std::vector<float> bl(n), br(n);
  int passes = m.wrap ? 3 : 1;
  for (int p = 0; p < passes; ++p)
    for (size_t i = 0; i < n; ++i) {
      size_t j = (i + n - d) % n;
      bool have = m.wrap || i >= d;
      float inL = m.l[j] + (have ? br[j] * feedback : 0);  // ping-pong
      float inR = m.r[j] + (have ? bl[j] * feedback : 0);
      bl[i] = have ? inL : 0;
      br[i] = have ? inR : 0;
    }
  for (size_t i = 0; i < n; ++i) {
    m.l[i] += bl[i] * wet;
    m.r[i] += br[i] * wet;
  }
}

SoundClip ToClip(const std::string& name, Mix& m, float peak) {
  SoundClip c;
  c.name = name;
  c.loop = m.wrap;
  float mx = 1e-6f;
  for (size_t i = 0; i < m.l.size(); ++i) mx = std::max({mx, std::fabs(m.l[i]), std::fabs(m.r[i])});
  float k = peak / mx;
  if (!m.wrap) {  // a short fade-out so an effect never ends on a step
    size_t fade = std::min<size_t>(m.l.size(), 441);
    for (size_t i = 0; i < fade; ++i) {
      float g = static_cast<float>(i) / static_cast<float>(fade);
      m.l[m.l.size() - 1 - i] *= g;
      m.r[m.r.size() - 1 - i] *= g;
    }
  }
  c.samples.resize(m.l.size() * 2);
  for (size_t i = 0; i < m.l.size(); ++i) {
    c.samples[2 * i] = static_cast<int16_t>(std::lround(std::clamp(m.l[i] * k, -1.0f, 1.0f) * 32767));
    c.samples[2 * i + 1] = static_cast<int16_t>(std::lround(std::clamp(m.r[i] * k, -1.0f, 1.0f) * 32767));
  }
  return c;
}

// A bell: FM with a non-integer ratio for a glassy top.
Tone Bell(float note, float start, float gain, float length = 0.9f) {
  Tone t;
  t.freq = Midi(note);
  t.start = start;
  t.length = length;
  t.attack = 0.002f;
  t.decay = length * 0.35f;
  t.gain = gain;
  t.ratio = 3.5f;
  t.index = 1.6f;
  t.indexDecay = 0.12f;
  return t;
}

// A soft electric-piano-like pluck: FM ratio 1, gentle index.
Tone Pluck(float note, float start, float gain, float length) {
  Tone t;
  t.freq = Midi(note);
  t.start = start;
  t.length = length;
  t.attack = 0.004f;
  t.decay = length * 0.4f;
  t.gain = gain;
  t.ratio = 1;
  t.index = 1.1f;
  t.indexDecay = 0.25f;
  return t;
}

// Effects. Peak levels sit above the music, which is mixed at about a third of full scale.
SoundClip Effect(const std::string& name) {
  Mix m(static_cast<size_t>(0.05f * kRate), false);
  float peak = 0.7f;
  if (name.rfind("Remove_", 0) == 0) {
    static const float kLadder[] = {72, 74, 76, 79, 81, 84, 86, 88};  // a rising pentatonic ladder
    int k = std::clamp(name.back() - '1', 0, 7);
    float n = kLadder[k];
    AddTone(m, Bell(n, 0, 0.5f, 0.7f));
    AddTone(m, Bell(n + 12, 0.0f, 0.12f, 0.35f));
    AddBurst(m, {0, 0.04f, 0.001f, 0.012f, 0.12f, 5000, 3000, 1.0f, 0, 11u + static_cast<uint32_t>(k)});
    peak = 0.62f + 0.02f * static_cast<float>(k);
  } else if (name == "PassOut") {  // a riffle of card flicks
    for (int i = 0; i < 7; ++i)
      AddBurst(m, {0.045f * static_cast<float>(i), 0.07f, 0.002f, 0.018f, 0.35f, 4200, 2600, 1.4f,
                   (i % 2 ? 0.25f : -0.25f), 31u + static_cast<uint32_t>(i)});
    peak = 0.5f;
  } else if (name == "Draw") {  // one card slid off the stock
    AddBurst(m, {0, 0.14f, 0.004f, 0.045f, 0.4f, 5200, 1800, 1.1f, 0.1f, 5});
    AddBurst(m, {0.0f, 0.03f, 0.001f, 0.008f, 0.25f, 2500, 2500, 2.0f, 0, 9});
    peak = 0.55f;
  } else if (name == "ReDeck") {  // the waste gathered and turned over
    AddBurst(m, {0, 0.32f, 0.03f, 0.09f, 0.4f, 1800, 5200, 0.9f, -0.2f, 13});
    for (int i = 0; i < 3; ++i)
      AddBurst(m, {0.2f + 0.05f * static_cast<float>(i), 0.06f, 0.001f, 0.015f, 0.3f, 3800, 2600, 1.5f, 0.2f,
                   41u + static_cast<uint32_t>(i)});
    peak = 0.55f;
  } else if (name == "Select") {
    Tone t = Pluck(81, 0, 0.4f, 0.16f);
    t.decay = 0.05f;
    AddTone(m, t);
    peak = 0.45f;
  } else if (name == "Cancel") {  // soft and low, falling
    Tone t;
    t.freq = Midi(55);
    t.length = 0.22f;
    t.attack = 0.01f;
    t.decay = 0.08f;
    t.gain = 0.4f;
    t.glide = -3;
    AddTone(m, t);
    peak = 0.4f;
  } else if (name == "LineClear") {
    const float notes[] = {79, 84, 88};
    for (int i = 0; i < 3; ++i) AddTone(m, Bell(notes[i], 0.07f * static_cast<float>(i), 0.4f, 0.9f));
    Echo(m, 0.11f, 0.3f, 0.3f);
    peak = 0.72f;
  } else if (name == "DeelClear") {
    const float notes[] = {72, 76, 79, 84, 88, 91};
    for (int i = 0; i < 6; ++i) {
      Tone t = Bell(notes[i], 0.08f * static_cast<float>(i), 0.38f, 1.4f);
      t.pan = -0.4f + 0.16f * static_cast<float>(i);
      AddTone(m, t);
    }
    for (int i = 0; i < 10; ++i)
      AddTone(m,
              Bell(96 + static_cast<float>((i * 5) % 9), 0.5f + 0.05f * static_cast<float>(i), 0.08f, 0.4f));
    Echo(m, 0.13f, 0.35f, 0.35f);
    peak = 0.75f;
  } else if (name == "Title") {
    for (float n : {60.0f, 67.0f, 72.0f, 76.0f}) AddTone(m, Bell(n, 0, 0.25f, 1.6f));
    Echo(m, 0.17f, 0.35f, 0.3f);
  } else if (name == "Bounus") {
    AddTone(m, Bell(84, 0, 0.45f, 0.6f));
    AddTone(m, Bell(91, 0.09f, 0.45f, 0.9f));
    for (int i = 0; i < 6; ++i)
      AddTone(m,
              Bell(98 + static_cast<float>((i * 7) % 5), 0.18f + 0.04f * static_cast<float>(i), 0.07f, 0.3f));
    Echo(m, 0.12f, 0.3f, 0.3f);
    peak = 0.74f;
  } else if (name == "New") {  // a little fanfare
    const float notes[] = {67, 72, 76, 79};
    for (int i = 0; i < 4; ++i)
      AddTone(m, Pluck(notes[i], 0.11f * static_cast<float>(i), 0.4f, i == 3 ? 1.0f : 0.3f));
    AddTone(m, Bell(91, 0.33f, 0.2f, 0.9f));
    Echo(m, 0.14f, 0.3f, 0.3f);
  } else if (name == "UseCoin") {
    Tone a = Pluck(83, 0, 0.4f, 0.09f), b = Pluck(88, 0.08f, 0.4f, 0.45f);
    a.ratio = b.ratio = 2;
    AddTone(m, a);
    AddTone(m, b);
    peak = 0.6f;
  } else if (name == "Hint") {
    AddTone(m, Bell(76, 0, 0.3f, 0.4f));
    AddTone(m, Bell(83, 0.1f, 0.3f, 0.6f));
    peak = 0.5f;
  } else if (name == "MenuOpen" || name == "MenuClose") {
    bool open = name == "MenuOpen";
    Tone t;
    t.freq = Midi(open ? 69 : 76);
    t.length = 0.12f;
    t.attack = 0.004f;
    t.decay = 0.05f;
    t.gain = 0.35f;
    t.glide = open ? 7 : -7;
    AddTone(m, t);
    AddBurst(
        m, {0, 0.06f, 0.002f, 0.02f, 0.15f, open ? 2000.0f : 4000.0f, open ? 4000.0f : 2000.0f, 1.0f, 0, 3});
    peak = 0.4f;
  } else {
    return {};
  }
  return ToClip(name, m, peak);
}

// Music: chords as MIDI notes, one per two beats or per bar.
struct Piece {
  float bpm;
  int beats;
  std::vector<std::vector<float>> chords;  // one per bar
  float root;                              // bass octave offset
};

void Pad(Mix& m, float note, float start, float length, float gain, float pan) {
  Tone t;
  t.freq = Midi(note);
  t.start = start;
  t.length = length;
  t.attack = length * 0.3f;
  t.decay = length * 1.5f;
  t.gain = gain;
  t.ratio = 2;
  t.index = 0.35f;
  t.indexDecay = length;
  t.detune = 7;
  t.pan = pan;
  AddTone(m, t);
}

SoundClip BoardMusic() {
  // 72 beats a minute: a beat is exactly 36750 frames. Eight bars of four beats.
  const float beat = 60.0f / 72.0f;
  const int bars = 8;
  Mix m(static_cast<size_t>(36750) * 4 * bars, true);
  const std::vector<std::vector<float>> chords = {{53, 57, 60, 64}, {53, 57, 60, 64}, {50, 53, 57, 60},
                                                  {50, 53, 57, 60}, {46, 50, 53, 57}, {46, 50, 53, 57},
                                                  {48, 53, 55, 60}, {48, 52, 55, 58}};
  Noise pick(2024);
  for (int b = 0; b < bars; ++b) {
    float t0 = static_cast<float>(b) * 4 * beat;
    const auto& c = chords[static_cast<size_t>(b)];
    // The pad holds the bar and rings into the next (the last bar's tail wraps onto the first).
    for (size_t i = 1; i < c.size(); ++i)
      Pad(m, c[i], t0, 4 * beat + 1.2f, 0.07f, -0.3f + 0.2f * static_cast<float>(i));
    // Bass on beats one and three.
    for (int k : {0, 2}) {
      Tone t;
      t.freq = Midi(c[0] - 12);
      t.start = t0 + static_cast<float>(k) * beat;
      t.length = 2 * beat;
      t.attack = 0.02f;
      t.decay = 0.9f;
      t.gain = 0.16f;
      AddTone(m, t);
    }
    // A gentle arpeggio on the eighths, now and then resting.
    for (int e = 0; e < 8; ++e) {
      if (e == 7 || (e == 3 && (b % 2))) continue;
      static const int kPattern[] = {1, 2, 3, 2, 3, 1, 2, 3};
      float n = c[static_cast<size_t>(kPattern[e])] + 12;
      if (e == 4 && pick.Next() > 0.3f) n += 12 - 5;
      Tone t = Pluck(n, t0 + static_cast<float>(e) * beat / 2, 0.06f, 1.3f);
      t.pan = (e % 2) ? 0.3f : -0.3f;
      AddTone(m, t);
    }
    // A bell melody note every other bar.
    if (b % 2 == 0) AddTone(m, Bell(c[3] + 12, t0 + beat * 1.5f, 0.05f, 2.5f));
  }
  Echo(m, beat * 0.75f, 0.35f, 0.35f);
  return ToClip("BGM_Bord", m, 0.32f);
}

SoundClip ResultMusic() {
  // 100 beats a minute: 26460 frames a beat. Eight bars of four beats, I - V - vi - IV twice.
  const float beat = 0.6f;
  const int bars = 8;
  Mix m(static_cast<size_t>(26460) * 4 * bars, true);
  const std::vector<std::vector<float>> chords = {{60, 64, 67, 72}, {55, 62, 67, 71}, {57, 64, 69, 72},
                                                  {53, 65, 69, 72}, {60, 64, 67, 72}, {55, 62, 67, 71},
                                                  {57, 64, 69, 72}, {53, 65, 69, 74}};
  for (int b = 0; b < bars; ++b) {
    float t0 = static_cast<float>(b) * 4 * beat;
    const auto& c = chords[static_cast<size_t>(b)];
    for (size_t i = 1; i < c.size(); ++i)
      Pad(m, c[i], t0, 4 * beat + 0.8f, 0.06f, -0.3f + 0.2f * static_cast<float>(i));
    for (int k = 0; k < 4; ++k) {
      Tone t;
      t.freq = Midi(c[0] - 12 + (k == 3 ? 7 : 0));
      t.start = t0 + static_cast<float>(k) * beat;
      t.length = beat;
      t.attack = 0.01f;
      t.decay = 0.35f;
      t.gain = 0.15f;
      t.ratio = 1;
      t.index = 0.5f;
      AddTone(m, t);
    }
    // Bright bells on the eighths, climbing through the chord.
    for (int e = 0; e < 8; ++e) {
      static const int kPattern[] = {1, 2, 3, 2, 1, 2, 3, 2};
      float n = c[static_cast<size_t>(kPattern[e])] + 12 + (e >= 4 && b % 2 ? 12 : 0);
      Tone t = Bell(n, t0 + static_cast<float>(e) * beat / 2, 0.05f, 0.8f);
      t.pan = (e % 2) ? 0.35f : -0.35f;
      AddTone(m, t);
    }
    // A light shaker on the off-beats.
    for (int k = 0; k < 4; ++k)
      AddBurst(m, {t0 + (static_cast<float>(k) + 0.5f) * beat, 0.08f, 0.005f, 0.025f, 0.05f, 7000, 7000, 1.0f,
                   0.2f, static_cast<uint32_t>(100 + b * 4 + k)});
  }
  Echo(m, beat * 0.5f, 0.3f, 0.3f);
  return ToClip("BGM_Result", m, 0.32f);
}

}  // namespace

const std::vector<std::string>& SoundNames() {
  static const std::vector<std::string> kNames = {
      "PassOut",  "Select",   "Cancel",   "Draw",     "ReDeck",   "LineClear", "DeelClear", "Remove_1",
      "Remove_2", "Remove_3", "Remove_4", "Remove_5", "Remove_6", "Remove_7",  "Remove_8",  "Title",
      "Bounus",   "New",      "UseCoin",  "Hint",     "MenuOpen", "MenuClose", "BGM_Bord",  "BGM_Result"};
  return kNames;
}

SoundClip SynthesizeSound(const std::string& name) {
  if (name == "BGM_Bord") return BoardMusic();
  if (name == "BGM_Result") return ResultMusic();
  return Effect(name);
}

eng::ClipPcm RenderClip(const std::string& name) {
  SoundClip c = SynthesizeSound(name);
  return {std::move(c.samples), c.loop};
}

}  // namespace art
