// SDL_mixer playback of rendered clips.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/sdl/sdl_platform.h"
#include "platform/shared/sdl_util.h"

namespace eng {

namespace {
constexpr int kChannels = 32;

// SDL_mixer is loaded when the audio opens, not before the program's first frame: its codecs bring in a
// dozen libraries that clips rendered here never use. It stays loaded to the end.
struct MixerApi {
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
  decltype(&Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_HookMusic) HookMusic = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
  decltype(&Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
};

MixerApi gMixer;

// True once every function was found; the audio does not open otherwise.
bool LoadMixer() {
  static const bool loaded = [] {
#if defined(__EMSCRIPTEN__)
    // The browser build loads no shared library: the mixer is linked in.
    gMixer = {&Mix_OpenAudio,     &Mix_OpenAudioDevice, &Mix_QuerySpec, &Mix_AllocateChannels,
              &Mix_HookMusic,     &Mix_HaltChannel,     &Mix_FreeChunk, &Mix_CloseAudio,
              &Mix_QuickLoad_RAW, &Mix_PlayChannel,     &Mix_Volume,    &Mix_Playing};
    return true;
#endif
    // Bound lazily, as at the program's start: binding every symbol of the codecs' libraries up front
    // would cost more than loading them.
    void* so = ::dlopen("libSDL2_mixer-2.0.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!so) return false;
    bool all = true;
    auto get = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(::dlsym(so, name));
      all = all && fn;
    };
    get(gMixer.OpenAudio, "Mix_OpenAudio");
    get(gMixer.OpenAudioDevice, "Mix_OpenAudioDevice");
    get(gMixer.QuerySpec, "Mix_QuerySpec");
    get(gMixer.AllocateChannels, "Mix_AllocateChannels");
    get(gMixer.HookMusic, "Mix_HookMusic");
    get(gMixer.HaltChannel, "Mix_HaltChannel");
    get(gMixer.FreeChunk, "Mix_FreeChunk");
    get(gMixer.CloseAudio, "Mix_CloseAudio");
    get(gMixer.QuickLoad_RAW, "Mix_QuickLoad_RAW");
    get(gMixer.PlayChannel, "Mix_PlayChannel");
    get(gMixer.Volume, "Mix_Volume");
    get(gMixer.Playing, "Mix_Playing");
    return all;
  }();
  return loaded;
}

// Only reached through an open SdlAudio, which LoadMixer let open.
const MixerApi& Mix() { return gMixer; }

// ALSA prints each failed step of finding a device on stderr (eight lines on a machine without a sound
// card). While a device is being opened its messages go nowhere; the game says in one line if it plays
// silently. The library is the one SDL loads: the same soname gives the same copy, kept loaded here so
// the handler stays set when SDL lets go of it.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

class AlsaHush {
 public:
  AlsaHush() {
    if (set_) set_(&QuietAlsa);
  }
  ~AlsaHush() {
    if (set_) set_(nullptr);  // ALSA's own printing again
  }
  AlsaHush(const AlsaHush&) = delete;
  AlsaHush& operator=(const AlsaHush&) = delete;

 private:
  using Setter = int (*)(AlsaErrorHandler);
  static Setter Find() {
#if defined(__EMSCRIPTEN__)
    return nullptr;  // a browser has no ALSA, and a dlopen there aborts the page
#else
    void* so = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    return so ? reinterpret_cast<Setter>(::dlsym(so, "snd_lib_error_set_handler")) : nullptr;
#endif
  }
  Setter set_ = [] {
    static const Setter s = Find();
    return s;
  }();
};
}  // namespace

namespace {
// The dummy driver asked for (the tests, a player's SDL_AUDIODRIVER=dummy): silence is what was wanted.
bool SilentOnPurpose() {
  const char* driver = SDL_getenv("SDL_AUDIODRIVER");
  return driver && SDL_strcasecmp(driver, "dummy") == 0;
}
}  // namespace

bool SdlAudio::OpenDevice(std::string* error) {
  // The dummy driver plays into nothing: its device would only keep a thread waking once a buffer (45
  // times a second) to mix silence that no one hears. Without a device the game plays through the null
  // one, which answers as the dummy did (nothing plays); the mixer and its codecs are not even loaded.
  if (SilentOnPurpose()) {
    sdl_detail::SetError(error, "audio: the dummy driver has nothing to play to");
    return false;
  }
  if (!LoadMixer()) {
    sdl_detail::SetError(error, sdl_detail::WithSdlError("mixer library"));
    return false;
  }
  AlsaHush hush;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    sdl_detail::SetError(error, sdl_detail::WithSdlError("audio"));
    return false;
  }
  if (const char* driver = SDL_GetCurrentAudioDriver(); driver && std::strcmp(driver, "dummy") == 0) {
    sdl_detail::SetError(error, "audio: the dummy driver has nothing to play to");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  if (Mix().OpenAudio(kClipRate, AUDIO_S16SYS, 2, 1024) != 0) {
    sdl_detail::SetError(error, sdl_detail::WithSdlError("mixer"));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  audioUp_ = true;
  Mix().QuerySpec(&deviceFreq_, &deviceFormat_, &deviceChannels_);
  Mix().AllocateChannels(kChannels);
  channelVoice_.assign(kChannels, 0);
  Mix().HookMusic(&SdlAudio::MixLoops, this);
  open_ = true;
  opening_ = false;
  return true;
}

namespace {
// SDL keeps a thread's error text in storage of its own, which it frees for the threads it made; the clip
// worker is ours, so it hands that storage back as it ends.
struct WorkerTls {
  WorkerTls() = default;
  WorkerTls(const WorkerTls&) = delete;
  WorkerTls& operator=(const WorkerTls&) = delete;
  ~WorkerTls() { SDL_TLSCleanup(); }
};
}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(std::vector<std::string> names, ClipRenderer render,
                                         std::string* error) {
  std::unique_ptr<SdlAudio> a(new SdlAudio());
  if (!a->OpenDevice(error)) return nullptr;
  a->worker_ = std::thread([self = a.get(), names = std::move(names), render = std::move(render)]() mutable {
    WorkerTls tls;
    self->Render(std::move(names), std::move(render));
  });
  return a;
}

std::unique_ptr<SdlAudio> SdlAudio::OpenLater(std::vector<std::string> names, ClipRenderer render,
                                              std::function<void(const std::string&)> failed) {
  std::unique_ptr<SdlAudio> a(new SdlAudio());
  a->opening_ = true;
  a->openedDone_ = a->opened_.get_future().share();
  a->worker_ = std::thread([self = a.get(), names = std::move(names), render = std::move(render),
                            failed = std::move(failed)]() mutable {
    WorkerTls tls;
    std::string err;
    bool up = self->OpenDevice(&err);
    if (!up) {
      std::lock_guard<std::mutex> lock(self->mutex_);
      self->opening_ = false;
      self->failed_ = true;
      self->voices_.clear();  // the loops that waited for the device
    }
    self->opened_.set_value();
    if (!up) {
      if (failed) failed(err);
      return;
    }
    self->Render(std::move(names), std::move(render));
  });
  return a;
}

void SdlAudio::WaitOpened() {
  if (openedDone_.valid()) openedDone_.wait();
}

SdlAudio::~SdlAudio() {
  quitting_ = true;
  if (worker_.joinable()) worker_.join();
  if (!audioUp_) return;
  CloseMixer();
  for (auto& [name, c] : chunks_) Mix().FreeChunk(c);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::CloseMixer() {
  if (!open_) return;
  open_ = false;
  Mix().HookMusic(nullptr, nullptr);
  Mix().HaltChannel(-1);
  Mix().CloseAudio();
}

namespace {
int64_t NowMs() { return static_cast<int64_t>(SDL_GetTicks64()); }
}  // namespace

bool SdlAudio::Sounding() {
  bool any = false;
  for (auto it = voices_.begin(); it != voices_.end();) {
    const Voice& v = it->second;
    if (open_ && v.channel >= 0 && !v.loop && !Mix().Playing(v.channel)) {
      channelVoice_[static_cast<size_t>(v.channel)] = 0;
      it = voices_.erase(it);
    } else {
      any = true;  // a loop, an effect still sounding, or one waiting for its clip
      ++it;
    }
  }
  return any;
}

int SdlAudio::Rest() {
  // Not while clips are still being made: the worker loads them into the open mixer (and wakes the
  // frame loop when it is done).
  if (!open_ || !ready_) return -1;
  std::lock_guard<std::mutex> lock(mutex_);
  const int64_t now = NowMs();
  if (Sounding()) {
    quietSinceMs_ = -1;
    // A loop is stopped by the game; an effect's end is looked for.
    for (const auto& [id, v] : voices_)
      if (!v.loop) return kEffectLookMs;
    return -1;
  }
  if (quietSinceMs_ < 0) quietSinceMs_ = now;
  if (now - quietSinceMs_ < restAfterMs) return static_cast<int>(quietSinceMs_ + restAfterMs - now);
  quietSinceMs_ = -1;
  CloseMixer();  // no voice is left: Sounding forgot every ended one and its channel
  return -1;
}

bool SdlAudio::Reopen() {
  const int64_t now = NowMs();
  if (reopenFailedMs_ >= 0 && now - reopenFailedMs_ < 1000) return false;  // not a try per sound
  // The format the clips were made for, exactly: SDL converts if the device now wants another.
  AlsaHush hush;
  if (Mix().OpenAudioDevice(deviceFreq_, deviceFormat_, deviceChannels_, 1024, nullptr, 0) != 0) {
    reopenFailedMs_ = now;
    return false;
  }
  reopenFailedMs_ = -1;
  open_ = true;
  Mix().AllocateChannels(kChannels);
  Mix().HookMusic(&SdlAudio::MixLoops, this);
  return true;
}

void SdlAudio::Render(std::vector<std::string> names, ClipRenderer render) {
#if defined(__GLIBC__)
  // The music's scratch buffers are megabytes each. glibc raises its mmap threshold to the largest
  // block freed, so later ones would land in the heap and stay resident; a fixed threshold keeps every
  // big block mapped and given back when freed (for the whole process: fewer megabytes held anywhere).
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  for (const std::string& name : names) {
    if (quitting_) return;
    ClipPcm clip = render(name);
    std::vector<int16_t>& pcm = clip.samples;
    if (pcm.empty()) continue;
    if (clip.loop) {  // mono at half rate: an average of two stereo frames
      std::vector<int16_t> mono(pcm.size() / 4);
      for (size_t k = 0; k < mono.size(); ++k)
        mono[k] = static_cast<int16_t>((pcm[4 * k] + pcm[4 * k + 1] + pcm[4 * k + 2] + pcm[4 * k + 3]) / 4);
      std::vector<int16_t>().swap(pcm);
      std::lock_guard<std::mutex> lock(mutex_);
      loops_[name] = std::move(mono);
      continue;
    }
    std::vector<uint8_t> bytes(pcm.size() * sizeof(int16_t));
    std::memcpy(bytes.data(), pcm.data(), bytes.size());
    SDL_AudioCVT cvt;
    int need = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 2, kClipRate, deviceFormat_,
                                 static_cast<Uint8>(deviceChannels_), deviceFreq_);
    if (need < 0) continue;
    if (need > 0) {
      size_t len = bytes.size();
      bytes.resize(len * static_cast<size_t>(std::max(1, cvt.len_mult)));
      cvt.buf = bytes.data();
      cvt.len = static_cast<int>(len);
      if (SDL_ConvertAudio(&cvt) != 0) continue;
      bytes.resize(static_cast<size_t>(cvt.len_cvt));
    }
    std::lock_guard<std::mutex> lock(mutex_);
    auto& buf = buffers_[name] = std::move(bytes);
    if (Mix_Chunk* c = Mix().QuickLoad_RAW(buf.data(), static_cast<Uint32>(buf.size()))) chunks_[name] = c;
  }
#if defined(__GLIBC__)
  // The render's large scratch buffers were freed into this thread's heap; give them back.
  malloc_trim(0);
#endif
  std::lock_guard<std::mutex> lock(mutex_);
  ready_ = true;
  std::vector<int> waiting;
  for (auto& [id, v] : voices_)
    if (v.channel < 0) waiting.push_back(id);
  for (int id : waiting)
    if (auto it = voices_.find(id); it != voices_.end()) StartVoice(id, it->second);
  SdlPlatform::WakeFromAnyThread();  // the frame loop may sleep: the device's rest is timed from here
}

void SdlAudio::Silence() {
  quitting_ = true;
  if (worker_.joinable()) worker_.join();
  if (!open_) return;
  Mix().HookMusic(nullptr, nullptr);
  Mix().HaltChannel(-1);
}

void SdlAudio::WaitClips() {
  if (worker_.joinable()) worker_.join();
}

Mix_Chunk* SdlAudio::Chunk(const std::string& clip) const {
  auto it = chunks_.find(clip);
  return it == chunks_.end() ? nullptr : it->second;
}

void SdlAudio::StartVoice(int id, Voice& v) {
  if (auto it = loops_.find(v.clip); it != loops_.end() && v.loop && deviceFormat_ == AUDIO_S16SYS) {
    std::lock_guard<std::mutex> lock(streamMutex_);
    for (Stream& st : streams_)
      if (st.voice == 0) {
        st = {&it->second, 0, v.volume, id};
        v.channel = kStreamed;
        return;
      }
    return;
  }
  Mix_Chunk* c = Chunk(v.clip);
  if (!c) return;
  int ch = Mix().PlayChannel(-1, c, v.loop ? -1 : 0);
  if (ch < 0) {  // every channel busy: cut the oldest one-shot
    for (auto& [vid, other] : voices_)
      if (!other.loop && other.channel >= 0) {
        Mix().HaltChannel(other.channel);
        ch = Mix().PlayChannel(other.channel, c, v.loop ? -1 : 0);
        break;
      }
  }
  if (ch < 0 || ch >= kChannels) return;
  if (int old = channelVoice_[static_cast<size_t>(ch)]; old && old != id) voices_.erase(old);
  channelVoice_[static_cast<size_t>(ch)] = id;
  v.channel = ch;
  Mix().Volume(ch, static_cast<int>(std::lround(std::clamp(v.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

int SdlAudio::Play(const std::string& clip, float volume, bool loop) {
  std::lock_guard<std::mutex> lock(mutex_);
  Sounding();
  bool known = Chunk(clip) || (loop && loops_.count(clip));
  if (failed_ || (!known && (ready_ || !loop))) return 0;
  if (!open_ && !opening_ && !Reopen()) return 0;
  quietSinceMs_ = -1;
  int id = nextVoice_++;
  Voice& v = voices_[id];
  v.clip = clip;
  v.volume = volume;
  v.loop = loop;
  if (opening_) return id;  // a loop: it starts once the device is open and its clip made
  StartVoice(id, v);
  if (v.channel < 0 && ready_) {
    voices_.erase(id);
    return 0;
  }
  return id;
}

void SdlAudio::Stop(int voice) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  if (int ch = it->second.channel; ch >= 0 && open_ && channelVoice_[static_cast<size_t>(ch)] == voice) {
    Mix().HaltChannel(ch);
    channelVoice_[static_cast<size_t>(ch)] = 0;
  } else if (ch == kStreamed) {
    std::lock_guard<std::mutex> slock(streamMutex_);
    for (Stream& st : streams_)
      if (st.voice == voice) st = Stream{};
  }
  voices_.erase(it);
}

void SdlAudio::SetVolume(int voice, float volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.volume = volume;
  if (it->second.channel == kStreamed) {
    std::lock_guard<std::mutex> slock(streamMutex_);
    for (Stream& st : streams_)
      if (st.voice == voice) st.volume = std::clamp(volume, 0.0f, 1.0f);
  }
  if (int ch = it->second.channel; ch >= 0 && open_ && channelVoice_[static_cast<size_t>(ch)] == voice)
    Mix().Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool SdlAudio::IsPlaying(int voice) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  int ch = it->second.channel;
  if (ch < 0) return true;  // waiting for its clip, or a loop (which plays until stopped)
  return open_ && channelVoice_[static_cast<size_t>(ch)] == voice && Mix().Playing(ch);
}

void SdlAudio::MixLoops(void* self, uint8_t* stream, int len) {
  auto* a = static_cast<SdlAudio*>(self);
  std::memset(stream, 0, static_cast<size_t>(len));
  if (a->deviceFormat_ != AUDIO_S16SYS || a->deviceChannels_ <= 0 || a->deviceFreq_ <= 0) return;
  auto* out = reinterpret_cast<int16_t*>(stream);
  const size_t channels = static_cast<size_t>(a->deviceChannels_);
  const size_t frames = static_cast<size_t>(len) / sizeof(int16_t) / channels;
  const double step = static_cast<double>(kLoopRate) / a->deviceFreq_;
  std::lock_guard<std::mutex> lock(a->streamMutex_);
  for (Stream& st : a->streams_) {
    if (st.voice == 0 || !st.pcm || st.pcm->empty()) continue;
    const std::vector<int16_t>& pcm = *st.pcm;
    const double n = static_cast<double>(pcm.size());
    for (size_t f = 0; f < frames; ++f) {
      size_t i = static_cast<size_t>(st.pos);
      double frac = st.pos - static_cast<double>(i);
      double v = pcm[i] + (pcm[(i + 1) % pcm.size()] - pcm[i]) * frac;  // the last frame leads into the first
      int s16 = static_cast<int>(v * st.volume);
      for (size_t c = 0; c < channels; ++c) {
        int mixed = out[f * channels + c] + s16;
        out[f * channels + c] = static_cast<int16_t>(std::clamp(mixed, -32768, 32767));
      }
      st.pos += step;
      if (st.pos >= n) st.pos -= n;
    }
  }
}

namespace {
// Reached through a pointer that is never freed: at exit the device is silenced but not closed (closing
// waits for the audio thread's next period, tens of milliseconds at every quit).
std::unique_ptr<SdlAudio>& ProcessDevice() {
  static auto* device = new std::unique_ptr<SdlAudio>();
  return *device;
}
}  // namespace

bool StartSdlAudio(std::vector<std::string> names, ClipRenderer render) {
  static bool tried = false;
  if (!tried) {
    tried = true;
    if (SilentOnPurpose()) return false;
      // Opened on the worker that then makes the clips: finding a device takes from a few milliseconds
      // to a tenth of a second (a sound server to ask, ALSA's cards to probe), which the frames after the
      // first do not wait for. Until then the device plays nothing and a loop waits.
#if defined(__EMSCRIPTEN__)
    // In a browser SDL's audio lives in the page's own audio context, which only the main thread reaches.
    std::string err;
    ProcessDevice() = SdlAudio::Open(std::move(names), std::move(render), &err);
    if (!ProcessDevice())
      std::fprintf(stderr, "kelbrin: no sound device (%s); playing silently\n", err.c_str());
#else
    ProcessDevice() = SdlAudio::OpenLater(std::move(names), std::move(render), [](const std::string& err) {
      std::fprintf(stderr, "kelbrin: no sound device (%s); playing silently\n", err.c_str());
    });
#endif
    SetAudioDevice(ProcessDevice().get());
    std::atexit([] {
      SetAudioDevice(nullptr);
      if (ProcessDevice()) ProcessDevice()->Silence();
    });
  }
  return ProcessDevice() != nullptr;
}

void FinishSdlAudioStart() {
  if (ProcessDevice()) ProcessDevice()->WaitOpened();
}

int RestSdlAudio() { return ProcessDevice() ? ProcessDevice()->Rest() : -1; }

void StopSdlAudio() {
  if (!ProcessDevice()) return;
  SetAudioDevice(nullptr);
  ProcessDevice().reset();
}

}  // namespace eng
