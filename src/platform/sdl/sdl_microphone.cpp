/*
 * Records from the default capture device while there are subscribers and hands them the sound on
 * the loop's side. SDL's audio thread only appends to m_queue; deliver_pending() takes the
 * buffers, converts their rate, applies gain and the silence test, and calls the handlers. Closing
 * the device empties the queue and the converter, so a later subscriber does not get old sound.
 */
#include "platform/sdl/sdl_microphone.h"

#include <algorithm>

namespace platform::sdl {

SdlMicrophone::SdlMicrophone() = default;

// The device closes first, because its callback uses this object's queue.
SdlMicrophone::~SdlMicrophone() {
  close_device();
  if (m_converter) SDL_FreeAudioStream(m_converter);
}

bool SdlMicrophone::available() const {
  // SDL may answer -1 when it cannot list the devices; that counts as no microphone.
  return SDL_WasInit(SDL_INIT_AUDIO) && SDL_GetNumAudioDevices(1) > 0;
}

void SdlMicrophone::set_rate(int khz) {
  // The device keeps recording at kCaptureRate. The new rate applies from the next convert(), even
  // to buffers already queued.
  m_settings.rate_khz = khz;
}

void SdlMicrophone::subscribe(base::HandlerKey key,
                              std::function<void(std::span<const float>)> handler) {
  m_handlers.add(std::move(key), std::move(handler));
  // Does nothing when the device is already open; after a failed open, each new subscription tries
  // again.
  if (!m_handlers.empty()) open_device();
}

void SdlMicrophone::unsubscribe(const base::HandlerKey& key) {
  m_handlers.remove(key);
  if (m_handlers.empty()) close_device();
}

void SDLCALL SdlMicrophone::on_captured(void* self, Uint8* stream, int len) {
  auto* mic = static_cast<SdlMicrophone*>(self);
  // SDL gives the length in bytes: 4096 bytes are 1024 mono samples.
  mic->m_queue.append(reinterpret_cast<const float*>(stream),
                      static_cast<std::size_t>(std::max(len, 0)) / sizeof(float));
}

void SdlMicrophone::open_device() {
  if (m_device || !SDL_WasInit(SDL_INIT_AUDIO)) return;
  SDL_AudioSpec want{};
  want.freq = kCaptureRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = &SdlMicrophone::on_captured;
  want.userdata = this;
  SDL_AudioSpec have{};
  // A machine without a microphone, or one the system will not open: nothing is delivered.
  m_device = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
  if (m_device) SDL_PauseAudioDevice(m_device, 0);
}

void SdlMicrophone::close_device() {
  if (!m_device) return;
  // Must come before the clear below, or the callback could still append to the emptied queue.
  SDL_CloseAudioDevice(m_device);  // waits for the device thread to leave the callback
  m_device = 0;
  m_queue.clear();
  if (m_converter) SDL_AudioStreamClear(m_converter);
}

std::vector<float> SdlMicrophone::convert(std::vector<float> captured) {
  const int rate = m_settings.sample_rate();
  if (rate == kCaptureRate) return captured;
  // A stream's rates are fixed when it is made, so a new rate needs a new stream, and input held
  // in the old one is lost.
  if (!m_converter || m_converter_rate != rate) {
    if (m_converter) SDL_FreeAudioStream(m_converter);
    m_converter = SDL_NewAudioStream(AUDIO_F32SYS, 1, kCaptureRate, AUDIO_F32SYS, 1, rate);
    m_converter_rate = rate;
    if (!m_converter) return {};
  }
  const int bytes = static_cast<int>(captured.size() * sizeof(float));
  if (SDL_AudioStreamPut(m_converter, captured.data(), bytes) != 0) return {};
  // The converter may hold back input until more arrives, so the output is sized by what is
  // available; it can be empty, and deliver_pending() skips that.
  std::vector<float> out(static_cast<std::size_t>(SDL_AudioStreamAvailable(m_converter)) /
                         sizeof(float));
  const int got =
      SDL_AudioStreamGet(m_converter, out.data(), static_cast<int>(out.size() * sizeof(float)));
  out.resize(static_cast<std::size_t>(std::max(got, 0)) / sizeof(float));
  return out;
}

void SdlMicrophone::deliver_pending() {
  if (!m_device) return;
  if (m_handlers.empty()) {  // every subscriber has gone without unsubscribing
    close_device();
    return;
  }
  // take() empties the queue before any handler runs, so the audio thread is not kept waiting on
  // the lock by a slow one.
  for (auto& captured : m_queue.take()) {
    std::vector<float> samples = convert(std::move(captured));
    if (samples.empty() || !m_settings.process(samples)) continue;
    m_handlers.call(samples);
    // A handler may unsubscribe during the call and so close the device; the rest of this batch is
    // then dropped.
    if (!m_device) return;  // the last handler left
  }
}

}  // namespace platform::sdl
