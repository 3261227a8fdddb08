// A short square tone through SDL's audio queue, the device opened for it and closed after.
#include "hosts/sdl/bell_tone.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace sdl {

namespace {

constexpr int kRate = 22050;
constexpr int kPitch = 880;                // Hz
constexpr std::int16_t kAmplitude = 2400;  // quiet: about a fourteenth of full scale
constexpr int kEdge = kRate / 200;         // 5 ms fade in and out, so it does not click
constexpr auto kDrain = std::chrono::milliseconds(60);  // the device's own buffer after the queue

std::vector<std::int16_t> Tone() {
  const int count = static_cast<int>(kRate * BellTone::kLength.count() / 1000);
  std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
  const int half = kRate / kPitch / 2;
  for (int i = 0; i < count; ++i) {
    const int edge = std::min({i, count - 1 - i, kEdge});
    const int level = kAmplitude * edge / kEdge;
    samples[static_cast<std::size_t>(i)] =
        static_cast<std::int16_t>((i / half) % 2 == 0 ? level : -level);
  }
  return samples;
}

}  // namespace

BellTone::~BellTone() { Close(); }

bool BellTone::Ring(Clock::time_point now) {
  if (unavailable_) return false;
  if (device_ == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      unavailable_ = true;
      return false;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      unavailable_ = true;
      return false;
    }
  }
  const std::vector<std::int16_t> samples = Tone();
  SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * 2));
  SDL_PauseAudioDevice(device_, 0);
  closeAt_ = now + kLength + kDrain;
  return true;
}

std::optional<BellTone::Clock::time_point> BellTone::Due() const {
  if (device_ == 0) return std::nullopt;
  return closeAt_;
}

void BellTone::Settle(Clock::time_point now) {
  if (device_ == 0 || now < closeAt_) return;
  if (SDL_GetQueuedAudioSize(device_) > 0) {
    closeAt_ = now + kDrain;  // a slow device: a little longer
    return;
  }
  Close();
}

void BellTone::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace sdl
