// SDL_mixer playback of rendered clips.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "platform/shared/sdl_util.h"

namespace eng {

namespace {
constexpr int kChannels = 32;
}

std::unique_ptr<SdlAudio> SdlAudio::Open(std::vector<std::string> names, ClipRenderer render,
                                         std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    sdl_detail::SetError(error, sdl_detail::WithSdlError("audio"));
    return nullptr;
  }
  if (Mix_OpenAudio(kClipRate, AUDIO_S16SYS, 2, 1024) != 0) {
    sdl_detail::SetError(error, sdl_detail::WithSdlError("mixer"));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudio> a(new SdlAudio());
  Mix_QuerySpec(&a->deviceFreq_, &a->deviceFormat_, &a->deviceChannels_);
  Mix_AllocateChannels(kChannels);
  a->channelVoice_.assign(kChannels, 0);
  // Nothing is heard through the dummy driver: the clips are not rendered at all.
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver && std::strcmp(driver, "dummy") == 0)
    a->ready_ = true;
  else
    a->worker_ = std::thread(&SdlAudio::Render, a.get(), std::move(names), std::move(render));
  return a;
}

SdlAudio::~SdlAudio() {
  quitting_ = true;
  if (worker_.joinable()) worker_.join();
  Mix_HaltChannel(-1);
  for (auto& [name, c] : chunks_) Mix_FreeChunk(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Render(std::vector<std::string> names, ClipRenderer render) {
  for (const std::string& name : names) {
    if (quitting_) return;
    std::vector<int16_t> pcm = render(name);
    if (pcm.empty()) continue;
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
    if (Mix_Chunk* c = Mix_QuickLoad_RAW(buf.data(), static_cast<Uint32>(buf.size()))) chunks_[name] = c;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  ready_ = true;
  std::vector<int> waiting;
  for (auto& [id, v] : voices_)
    if (v.channel < 0) waiting.push_back(id);
  for (int id : waiting)
    if (auto it = voices_.find(id); it != voices_.end()) StartVoice(id, it->second);
}

void SdlAudio::WaitClips() {
  if (worker_.joinable()) worker_.join();
}

Mix_Chunk* SdlAudio::Chunk(const std::string& clip) const {
  auto it = chunks_.find(clip);
  return it == chunks_.end() ? nullptr : it->second;
}

void SdlAudio::StartVoice(int id, Voice& v) {
  Mix_Chunk* c = Chunk(v.clip);
  if (!c) return;
  int ch = Mix_PlayChannel(-1, c, v.loop ? -1 : 0);
  if (ch < 0) {  // every channel busy: cut the oldest one-shot
    for (auto& [vid, other] : voices_)
      if (!other.loop && other.channel >= 0) {
        Mix_HaltChannel(other.channel);
        ch = Mix_PlayChannel(other.channel, c, v.loop ? -1 : 0);
        break;
      }
  }
  if (ch < 0 || ch >= kChannels) return;
  if (int old = channelVoice_[static_cast<size_t>(ch)]; old && old != id) voices_.erase(old);
  channelVoice_[static_cast<size_t>(ch)] = id;
  v.channel = ch;
  Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(v.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

int SdlAudio::Play(const std::string& clip, float volume, bool loop) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Forget voices whose one-shot has ended.
  for (auto it = voices_.begin(); it != voices_.end();) {
    const Voice& v = it->second;
    if (v.channel >= 0 && !v.loop && !Mix_Playing(v.channel)) {
      channelVoice_[static_cast<size_t>(v.channel)] = 0;
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
  if (!Chunk(clip) && (ready_ || !loop)) return 0;
  int id = nextVoice_++;
  Voice& v = voices_[id];
  v.clip = clip;
  v.volume = volume;
  v.loop = loop;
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
  if (int ch = it->second.channel; ch >= 0 && channelVoice_[static_cast<size_t>(ch)] == voice) {
    Mix_HaltChannel(ch);
    channelVoice_[static_cast<size_t>(ch)] = 0;
  }
  voices_.erase(it);
}

void SdlAudio::SetVolume(int voice, float volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.volume = volume;
  if (int ch = it->second.channel; ch >= 0 && channelVoice_[static_cast<size_t>(ch)] == voice)
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool SdlAudio::IsPlaying(int voice) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  int ch = it->second.channel;
  if (ch < 0) return true;  // waiting for its clip
  return channelVoice_[static_cast<size_t>(ch)] == voice && Mix_Playing(ch);
}

bool StartSdlAudio(std::vector<std::string> names, ClipRenderer render) {
  static std::unique_ptr<SdlAudio> device;
  static bool tried = false;
  if (!tried) {
    tried = true;
    std::string err;
    device = SdlAudio::Open(std::move(names), std::move(render), &err);
    if (device) {
      SetAudioDevice(device.get());
      std::atexit([] {
        SetAudioDevice(nullptr);
        device.reset();
      });
    }
  }
  return device != nullptr;
}

}  // namespace eng
