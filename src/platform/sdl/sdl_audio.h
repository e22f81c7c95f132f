#pragma once

#include <SDL_audio.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/sound.h"

struct Mix_Chunk;

namespace platform::sdl {

struct MixerApi;

// Sound output on the SDL mixer. Every play takes a channel of its own, so
// copies of one effect overlap; the channels grow when all are busy. The
// mixer library is loaded on the first opening; without it the game is
// silent, as without a sound device.
class SdlAudioDevice : public AudioDevice {
 public:
  static constexpr const char* kMixerLibrary = VANTOR_MIXER_LIBRARY;

  explicit SdlAudioDevice(std::string mixerLibrary = kMixerLibrary);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  void Open() override;
  void Close() override;
  void Load(int item, std::span<const std::uint8_t> wave) override;
  void Play(int item, int volume) override;
  void SetVolume(int item, int volume) override;

  bool IsOpen() const { return open_; }
  // From here on Open only notes the wish, and recordings wait with it,
  // until OpenDeferred: the window need not wait for the sound device. A
  // device that then fails to start leaves the game silent and is reported
  // through OnLateFailure.
  void DeferOpening() { deferOpen_ = true; }
  void OpenDeferred();
  // Pauses the device while no effect sounds, so the mixer stops mixing
  // silence; Play resumes it. Called by the loop before it waits.
  void PauseWhenSilent();
  // Closes the device while no effect sounds, so not even its thread runs,
  // for the long sleeps of a paused or inactive game; Play opens it again.
  void SuspendWhenSilent();
  // An effect is playing. The loop asks rather than being woken from the
  // mixer's thread: SDL 2.26 can send that wake-up to a dialog window just
  // destroyed, and X ends the program for it.
  bool Sounding() const;

  // The recordings are 11025 and 22050 Hz: mixing faster adds nothing but
  // work for the mixer thread, which runs even while the game is paused.
  static constexpr int kSampleRate = 22050;
  // The recordings are mono and never panned: a second channel would only
  // double the mixing.
  static constexpr int kOutputChannels = 1;
  static constexpr int kChunkFrames = 512;  // ~23 ms, inside one 34 ms tick
  static constexpr int kInitialChannels = 16;

 private:
  friend struct SdlAudioProbe;  // the tests' look inside
  int FreeChannel();
  // Opens a suspended device again; false when it cannot sound as before.
  bool Resume();

  void OpenNow();
  void LoadMixerOnce();
  void TellSilentOnce(const std::string& why);

  std::string mixerLibrary_;
  std::unique_ptr<MixerApi> mix_;  // null until the library is loaded
  bool silentTold_ = false;
  bool open_ = false;
  bool deferOpen_ = false;
  bool openWanted_ = false;
  std::vector<std::span<const std::uint8_t>> waiting_;  // recordings loaded on opening
  bool paused_ = false;
  bool suspended_ = false;
  int rate_ = 0;  // what the recordings were converted for
  Uint16 format_ = 0;
  int channels_ = 0;
  SDL_AudioDeviceID device_ = 0;
  std::vector<Mix_Chunk*> chunks_;
  std::vector<int> channelItem_;
};

}  // namespace platform::sdl
