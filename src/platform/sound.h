#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace platform {

// What a backend's sound output does. Volumes are in hundredths of a
// decibel of attenuation: 0 full, -10000 silence.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts the output; throws std::runtime_error when the device cannot start.
  virtual void Open() = 0;
  // Stops the output and silences every copy at once.
  virtual void Close() = 0;
  // Called while open, once per item, with the item's RIFF wave image.
  virtual void Load(int item, std::span<const std::uint8_t> wave) = 0;
  // Starts a new copy, overlapping any running copy of the same item.
  virtual void Play(int item, int volume) = 0;
  // Applies to the copies of the item that are playing now.
  virtual void SetVolume(int item, int volume) = 0;

  // Told when an opening that Open only noted (the device starts after the
  // first frame) fails later, as a throw from Open would have told.
  std::function<void()> OnLateFailure;
  void ReportLateFailure() {
    if (OnLateFailure) OnLateFailure();
  }
};

// The sound device: starting it may fail and says so by throwing.
class TDXSound {
 public:
  explicit TDXSound(AudioDevice& device);
  ~TDXSound();
  TDXSound(const TDXSound&) = delete;
  TDXSound& operator=(const TDXSound&) = delete;

  bool Initialized() const { return initialized_; }
  void Initialize();
  void Finalize();

  AudioDevice& Device() const { return *device_; }

  // Called after a successful start so the wave list can make its buffers.
  std::function<void()> OnInitialize;
  // Called when a start that seemed to succeed failed after all: the device
  // is then as if never started.
  std::function<void()> OnLateFailure;

 private:
  AudioDevice* device_;
  bool initialized_ = false;
};

// The bank of recordings, addressed by index. Plays never wait; while the
// device is not started every play is skipped silently.
class TDXWaveList {
 public:
  struct TWaveItem {
    std::span<const std::uint8_t> Wave;
    int Volume = 0;
  };

  explicit TDXWaveList(TDXSound& sound);

  int Add(std::span<const std::uint8_t> wave);
  int Count() const { return static_cast<int>(items_.size()); }

  void Play(int item);
  void SetVolume(int item, int volume);
  int Volume(int item) const { return items_.at(item).Volume; }
  // Muted, Play starts nothing (a replay shown faster than it was played).
  void SetMuted(bool muted) { muted_ = muted; }

 private:
  void LoadAll();

  TDXSound* sound_;
  std::vector<TWaveItem> items_;
  bool muted_ = false;
};

}  // namespace platform
