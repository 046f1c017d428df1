#include "audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "audio/sample_fed_channel.h"
#include "audio/sample_fed_output.h"
#include "audio/stream_voice.h"

namespace audio {

namespace {

float clamp_sample(float value) {
  if (value > 1.0f) return 1.0f;
  if (value < -1.0f) return -1.0f;
  return value == value ? value : 0.0f;  // NaN from a damaged float file becomes silence
}

}  // namespace

struct Mixer::Impl {
  struct VoiceEntry {
    std::unique_ptr<StreamVoice> voice;
    std::uint64_t period = 0;  // the last period it was requested in
  };

  double volume = 1.0;
  std::uint64_t period = 0;
  std::unordered_map<std::uint64_t, VoiceEntry> voices;
  std::shared_ptr<PlayingChannels> playing = std::make_shared<PlayingChannels>();
  std::vector<std::shared_ptr<SampleFedChannel>> notices;

  std::vector<float> unheard;  // where skipped periods' sample-fed sounds go

  // Decodes into `out`, or only follows the requests when `out` is null.
  void mix_streams(std::span<const StreamRequest> streams, float* out, int frames);
  void mix_sample_fed(float* out, int frames);
};

void Mixer::Impl::mix_streams(std::span<const StreamRequest> streams, float* out, int frames) {
  ++period;
  for (const StreamRequest& request : streams) {
    VoiceEntry& entry = voices[request.voice_id];
    if (entry.period == period) continue;  // one voice plays one place at a time
    entry.period = period;
    if (!entry.voice || entry.voice->sound() != request.sound) {
      entry.voice = std::make_unique<StreamVoice>(request.sound);
    }
    if (out)
      entry.voice->mix_into(request.start_sample, out, frames);
    else
      entry.voice->skip(request.start_sample, frames);
  }
  std::erase_if(voices, [&](const auto& item) { return item.second.period != period; });
}

void Mixer::Impl::mix_sample_fed(float* out, int frames) {
  // Listeners may start sounds while answering; those join from the next period.
  const PlayingChannels snapshot = *playing;
  for (const auto& channel : snapshot) {
    if (channel->mix_into(out, frames)) notices.push_back(channel);
  }
  std::erase_if(*playing, [](const auto& channel) { return !channel->playing(); });
}

Mixer::Mixer() : m_impl(std::make_unique<Impl>()) {}
Mixer::~Mixer() = default;

void Mixer::set_global_volume(double factor) {
  // The samples are floats; a factor outside their range would make the product undefined.
  constexpr double kLargest = std::numeric_limits<float>::max();
  if (!std::isnan(factor)) m_impl->volume = std::clamp(factor, -kLargest, kLargest);
}

double Mixer::global_volume() const {
  return m_impl->volume;
}

void Mixer::mix(std::span<const StreamRequest> streams, float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
  m_impl->mix_streams(streams, out, frames);
  m_impl->mix_sample_fed(out, frames);
  const auto volume = static_cast<float>(m_impl->volume);
  for (std::size_t i = 0; i < 2 * static_cast<std::size_t>(frames); ++i) {
    out[i] = clamp_sample(out[i] * volume);
  }
}

void Mixer::skip(std::span<const StreamRequest> streams, int frames) {
  if (frames <= 0) return;
  m_impl->mix_streams(streams, nullptr, frames);
  m_impl->unheard.assign(2 * static_cast<std::size_t>(frames), 0.0f);
  m_impl->mix_sample_fed(m_impl->unheard.data(), frames);
}

std::shared_ptr<SampleFedSound> Mixer::create_sample_fed_sound() {
  return std::make_shared<SampleFedOutput>(m_impl->playing);
}

void Mixer::dispatch_notices() {
  // Handlers may play again or stop other channels; notices they cause wait for the next call.
  std::vector<std::shared_ptr<SampleFedChannel>> due;
  due.swap(m_impl->notices);
  for (const auto& channel : due) channel->give_notice();
}

std::size_t Mixer::open_voices() const {
  return static_cast<std::size_t>(
      std::count_if(m_impl->voices.begin(), m_impl->voices.end(),
                    [](const auto& item) { return item.second.voice->is_open(); }));
}

}  // namespace audio
