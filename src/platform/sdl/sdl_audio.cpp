/*
 * Drives the mixer through a loaded function table: OpenNow loads it and opens the device, Load
 * turns recordings into chunks, and Play puts each copy on a free channel with its volume, noting
 * the item so SetVolume can reach it. While opening is deferred, Open and Load only note their
 * wish until OpenDeferred replays them. PauseWhenSilent pauses and SuspendWhenSilent closes an
 * idle device; Play undoes either, through Resume for a suspended one. Close halts and frees
 * everything and ends the audio subsystem.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/sdl/mix_limit.h"
#include "platform/sdl/mixer_library.h"
#include "platform/sdl/mixer_volume.h"
#include "platform/sdl/quiet_alsa.h"

namespace platform::sdl {
namespace {

// The mixer does not tell which device it opened; it is the one of ours
// that plays right after the opening.
SDL_AudioDeviceID MixerDevice() {
  // Returns 0 when no device plays; PauseWhenSilent then never pauses.
  for (SDL_AudioDeviceID id = 1; id < 64; ++id) {
    if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) return id;
  }
  return 0;
}

void LimitMixed(void*, Uint8* stream, int len) {
  // len counts bytes of 16-bit samples: 512 mono frames arrive as 1024 bytes, that is 512 samples.
  LimitMix({reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(len) / 2});
}

}  // namespace

// Said once a run: the player may switch sound on again and again.
void SdlAudioDevice::TellSilentOnce(const std::string& why) {
  if (silentTold_) return;
  silentTold_ = true;
  std::fprintf(stderr, "vantor: %s; the game plays silent\n", why.c_str());
}

SdlAudioDevice::SdlAudioDevice(std::string mixerLibrary) : mixerLibrary_(std::move(mixerLibrary)) {}

SdlAudioDevice::~SdlAudioDevice() { Close(); }

void SdlAudioDevice::LoadMixerOnce() {
  if (mix_) return;
  auto api = std::make_unique<MixerApi>();
  std::string why;
  // mix_ stays null on failure, so each later opening tries the library again; only the first
  // failure is printed.
  if (!LoadMixer(mixerLibrary_, *api, why)) {
    TellSilentOnce(why);
    throw std::runtime_error(why);
  }
  mix_ = std::move(api);
}

void SdlAudioDevice::Open() {
  if (deferOpen_) {
    openWanted_ = true;
    return;
  }
  OpenNow();
}

void SdlAudioDevice::OpenDeferred() {
  deferOpen_ = false;
  if (!openWanted_) return;
  // Cleared before the loads below, or Load would queue the recordings again instead of making
  // chunks.
  openWanted_ = false;
  try {
    OpenNow();
  } catch (const std::runtime_error&) {
    waiting_.clear();
    ReportLateFailure();
    return;
  }
  for (std::size_t item = 0; item < waiting_.size(); ++item)
    Load(static_cast<int>(item), waiting_[item]);
  waiting_.clear();
}

void SdlAudioDevice::OpenNow() {
  if (open_) return;
  LoadMixerOnce();
  QuietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    const std::string message = SDL_GetError();
    TellSilentOnce("no sound device (" + message + ")");
    throw std::runtime_error(message);
  }
  if (mix_->OpenAudio(kSampleRate, AUDIO_S16SYS, kOutputChannels, kChunkFrames) != 0) {
    const std::string message = SDL_GetError();
    // Undoes the InitSubSystem above, keeping SDL's count of audio users balanced.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    TellSilentOnce("no sound device (" + message + ")");
    throw std::runtime_error(message);
  }
  // Sized to the channels the mixer actually granted; -1 marks a channel playing no item.
  channelItem_.assign(static_cast<std::size_t>(mix_->AllocateChannels(kInitialChannels)), -1);
  mix_->SetPostMix(LimitMixed, nullptr);
  device_ = MixerDevice();
  paused_ = false;
  open_ = true;
}

bool SdlAudioDevice::Sounding() const {
  return open_ && !suspended_ && !paused_ && mix_->Playing(-1) != 0;
}

void SdlAudioDevice::PauseWhenSilent() {
  if (!open_ || paused_ || suspended_ || device_ == 0 || mix_->Playing(-1) != 0) return;
  SDL_PauseAudioDevice(device_, 1);
  paused_ = true;
}

void SdlAudioDevice::SuspendWhenSilent() {
  if (!open_ || suspended_ || mix_->Playing(-1) != 0) return;
  // The format is kept so Resume can tell whether the loaded chunks still fit; open_ stays true,
  // so Play goes through Resume.
  mix_->QuerySpec(&rate_, &format_, &channels_);
  mix_->CloseAudio();
  suspended_ = true;
  paused_ = false;
  device_ = 0;
}

bool SdlAudioDevice::Resume() {
  if (!suspended_) return true;
  if (mix_->OpenAudio(kSampleRate, AUDIO_S16SYS, kOutputChannels, kChunkFrames) != 0) return false;
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  mix_->QuerySpec(&rate, &format, &channels);
  if (rate != rate_ || format != format_ || channels != channels_) {
    // The recordings were converted for the old format: no sound rather than noise.
    mix_->CloseAudio();
    // The device stays suspended, so each later Play tries again.
    return false;
  }
  mix_->AllocateChannels(static_cast<int>(channelItem_.size()));
  mix_->SetPostMix(LimitMixed, nullptr);
  // Nothing plays on a freshly opened device, so every channel's item is forgotten.
  std::fill(channelItem_.begin(), channelItem_.end(), -1);
  device_ = MixerDevice();
  suspended_ = false;
  return true;
}

void SdlAudioDevice::Close() {
  openWanted_ = false;
  waiting_.clear();
  if (!open_) return;
  open_ = false;
  if (suspended_) {
    // The mixer is closed already; only the recordings and the subsystem remain.
    suspended_ = false;
    for (Mix_Chunk* chunk : chunks_) {
      if (chunk != nullptr) mix_->FreeChunk(chunk);
    }
    chunks_.clear();
    channelItem_.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // Halted first so no chunk is freed while a channel still plays it.
  mix_->HaltChannel(-1);
  for (Mix_Chunk* chunk : chunks_) {
    if (chunk != nullptr) mix_->FreeChunk(chunk);
  }
  chunks_.clear();
  channelItem_.clear();
  mix_->CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Load(int item, std::span<const std::uint8_t> wave) {
  if (openWanted_ && item >= 0) {
    if (static_cast<std::size_t>(item) >= waiting_.size())
      waiting_.resize(static_cast<std::size_t>(item) + 1);
    // Only the span is kept, so its bytes must stay valid until OpenDeferred loads them.
    waiting_[item] = wave;
    return;
  }
  if (!open_ || item < 0) return;
  if (static_cast<std::size_t>(item) >= chunks_.size())
    chunks_.resize(static_cast<std::size_t>(item) + 1, nullptr);
  // Loading an item again replaces its chunk.
  if (chunks_[item] != nullptr) mix_->FreeChunk(chunks_[item]);
  // A recording the mixer cannot read stays silent; the game goes on without it.
  Mix_Chunk* chunk =
      mix_->LoadWAV_RW(SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size())), 1);
  // Converted to the output's 16-bit samples on loading.
  if (chunk != nullptr)
    MakeHeadroom({reinterpret_cast<std::int16_t*>(chunk->abuf), chunk->alen / 2});
  chunks_[item] = chunk;
}

int SdlAudioDevice::FreeChannel() {
  const int count = static_cast<int>(channelItem_.size());
  for (int c = 0; c < count; ++c) {
    if (mix_->Playing(c) == 0) return c;
  }
  // All busy: more channels rather than a dropped effect.
  channelItem_.resize(static_cast<std::size_t>(mix_->AllocateChannels(count * 2)), -1);
  // With 16 busy channels the mixer is asked for 32 and channel 16 is returned; -1 when it granted
  // no more.
  return static_cast<int>(channelItem_.size()) > count ? count : -1;
}

void SdlAudioDevice::Play(int item, int volume) {
  if (!open_ || item < 0 || static_cast<std::size_t>(item) >= chunks_.size() ||
      chunks_[item] == nullptr)
    return;
  // FreeChannel and the play below need the mixer open again.
  if (!Resume()) return;
  const int channel = FreeChannel();
  if (channel < 0) return;
  if (paused_) {
    SDL_PauseAudioDevice(device_, 0);
    paused_ = false;
  }
  // The mixer multiplies chunk and channel volumes; the chunk stays at full
  // volume and each copy's channel carries the item's volume.
  mix_->Volume(channel, MixerVolume(volume));
  // A loop count of 0 plays once and -1 sets no time limit; the item is noted only if the play
  // started on this channel.
  if (mix_->PlayChannelTimed(channel, chunks_[item], 0, -1) == channel)
    channelItem_[channel] = item;
}

void SdlAudioDevice::SetVolume(int item, int volume) {
  if (!open_ || suspended_) return;
  const int mixer = MixerVolume(volume);
  for (std::size_t c = 0; c < channelItem_.size(); ++c) {
    // channelItem_ keeps an item after its channel ends, so only channels still playing are
    // changed.
    if (channelItem_[c] == item && mix_->Playing(static_cast<int>(c)) != 0)
      mix_->Volume(static_cast<int>(c), mixer);
  }
}

}  // namespace platform::sdl
