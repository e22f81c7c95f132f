/*
 * TDXSound tracks whether an AudioDevice is open and passes on its late failures. TDXWaveList
 * keeps the recordings and their volumes, and loads them into the device through the OnInitialize
 * hook it installs each time TDXSound starts it. While the device is closed, Add and SetVolume
 * only record, and Play does nothing.
 */
#include "platform/sound.h"

#include <algorithm>

namespace platform {

TDXSound::TDXSound(AudioDevice& device) : device_(&device) {
  // A late failure clears initialized_, so later plays are skipped and Initialize may open again.
  device_->OnLateFailure = [this] {
    initialized_ = false;
    if (OnLateFailure) OnLateFailure();
  };
}

TDXSound::~TDXSound() { device_->OnLateFailure = nullptr; }

void TDXSound::Initialize() {
  if (initialized_) return;
  // Open throws before initialized_ is set, so a failed start leaves the sound not started.
  device_->Open();
  initialized_ = true;
  if (OnInitialize) OnInitialize();
}

void TDXSound::Finalize() {
  if (!initialized_) return;
  initialized_ = false;
  device_->Close();
}

TDXWaveList::TDXWaveList(TDXSound& sound) : sound_(&sound) {
  sound_->OnInitialize = [this] { LoadAll(); };
}

int TDXWaveList::Add(std::span<const std::uint8_t> wave) {
  items_.push_back({wave, 0});
  const int index = Count() - 1;
  if (sound_->Initialized()) sound_->Device().Load(index, wave);
  return index;
}

void TDXWaveList::LoadAll() {
  for (int i = 0; i < Count(); ++i) sound_->Device().Load(i, items_[i].Wave);
}

void TDXWaveList::Play(int item) {
  if (muted_ || !sound_->Initialized() || item < 0 || item >= Count()) return;
  sound_->Device().Play(item, items_[item].Volume);
}

void TDXWaveList::SetVolume(int item, int volume) {
  TWaveItem& it = items_.at(item);
  it.Volume = std::clamp(volume, -10000, 0);
  if (sound_->Initialized()) sound_->Device().SetVolume(item, it.Volume);
}

}  // namespace platform
