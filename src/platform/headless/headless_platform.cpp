/*
 * Turns the app's requests into text lines and passes scripted microphone samples and mixed sound
 * through memory. Microphone input goes through the gain and silence check before it reaches
 * subscribers; each mixed period goes to a WAV writer, a capture buffer or both.
 */
#include "platform/headless/headless_platform.h"

#include <cmath>
#include <numbers>

namespace platform::headless {

void HeadlessMicrophone::request_permission() {
  m_out("mic-permission-request");
}

void HeadlessMicrophone::subscribe(base::HandlerKey key,
                                   std::function<void(std::span<const float>)> handler) {
  m_handlers.add(std::move(key), std::move(handler));
}

void HeadlessMicrophone::unsubscribe(const base::HandlerKey& key) {
  m_handlers.remove(key);
}

// The phase moves on even when the delivery is then dropped as silence, but not when the guard
// returns early. At 8000 samples a second, 1000 Hz gives a cycle of 8 samples.
void HeadlessMicrophone::feed(int count, double hz) {
  if (!m_available || m_permission != MicPermission::Granted || m_handlers.empty() || count <= 0)
    return;
  std::vector<float> samples(static_cast<std::size_t>(count));
  const double rate = m_settings.sample_rate();
  for (auto& s : samples) {
    s = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hz * (m_phase++) / rate));
  }
  if (!m_settings.process(samples)) return;
  m_handlers.call(samples);
}

void HeadlessMicrophone::deliver(std::span<const float> samples) {
  if (!m_available || m_permission != MicPermission::Granted || m_handlers.empty() ||
      samples.empty())
    return;
  // The gain is applied in place, so it works on a copy of the caller's read-only samples.
  std::vector<float> delivered(samples.begin(), samples.end());
  if (!m_settings.process(delivered)) return;
  m_handlers.call(delivered);
}

// m_out is declared before m_microphone, so it is already set when the microphone takes its copy;
// `out` has been moved from by then.
HeadlessPlatform::HeadlessPlatform(std::function<void(const std::string&)> out)
    : m_out(std::move(out)), m_microphone(m_out) {}

HeadlessPlatform::~HeadlessPlatform() = default;

void HeadlessPlatform::open_url(std::string_view address) {
  m_out("open-url " + std::string(address));
}

void HeadlessPlatform::on_exit(int code) {
  m_out("exit " + std::to_string(code));
}

void HeadlessPlatform::trace(std::string_view line) {
  m_out(std::string(line));
}

std::string HeadlessPlatform::describe_display() const {
  auto show = [](const auto& setting) {
    return setting ? std::string(to_string(*setting)) : std::string("-");
  };
  return "mode=" + show(m_display_mode) + " idle=" + show(m_idle_mode) + " align=" + show(m_align) +
         " scale=" + show(m_scale_mode);
}

void HeadlessPlatform::mix_period(std::span<const audio::StreamRequest> streams, int frames) {
  // Decoding is most of a headless run's work; without a listener only the positions matter.
  if (!m_wav && !m_capture) {
    m_mixer.skip(streams, frames);
    return;
  }
  // Two floats per stereo frame: 441 frames need 882.
  m_period.resize(static_cast<std::size_t>(frames) * 2);
  m_mixer.mix(streams, m_period.data(), frames);
  if (m_wav) m_wav->append(m_period.data(), frames);
  if (m_capture) m_captured.insert(m_captured.end(), m_period.begin(), m_period.end());
}

std::optional<std::string> HeadlessPlatform::start_wav(const std::string& path) {
  // An earlier recording ends here even if the new path then fails to open. m_wav is set only
  // after a successful open, so mix_period never meets an unopened writer.
  stop_wav();
  auto writer = std::make_unique<audio::WavWriter>();
  if (!writer->open(path)) return writer->error();
  m_wav = std::move(writer);
  return std::nullopt;
}

void HeadlessPlatform::stop_wav() {
  if (m_wav) m_wav->close();
  m_wav.reset();
}

}  // namespace platform::headless
