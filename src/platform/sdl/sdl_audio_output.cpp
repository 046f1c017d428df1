#include "platform/sdl/sdl_audio_output.h"

#include "audio/mixer.h"

namespace platform::sdl {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(int buffer_frames, std::string* error) {
  SDL_AudioSpec want{};
  want.freq = audio::kOutputRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(buffer_frames);
  want.callback = nullptr;  // queue mode
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware takes, so the queue is always in
  // the mixer's format and its byte count is an exact frame count.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  const int obtained = have.samples > 0 ? have.samples : buffer_frames;
  return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(device, obtained));
}

SdlAudioOutput::~SdlAudioOutput() {
  SDL_CloseAudioDevice(m_device);
}

void SdlAudioOutput::push(const float* samples, int frames) {
  if (frames <= 0) return;
  // A failed queue loses one period of sound; the frame clock goes on by what is queued.
  SDL_QueueAudio(m_device, samples, static_cast<Uint32>(frames) * kFrameBytes);
}

int SdlAudioOutput::queued_frames() const {
  return static_cast<int>(SDL_GetQueuedAudioSize(m_device) / kFrameBytes);
}

void SdlAudioOutput::set_playing(bool playing) {
  SDL_PauseAudioDevice(m_device, playing ? 0 : 1);
  // Paused, the device takes nothing: its watch begins anew when it plays again.
  if (!playing) m_watch.reset();
  if (playing && !m_watch)
    m_watch.emplace(SDL_GetPerformanceFrequency(), SDL_GetPerformanceCounter());
}

std::optional<std::string> SdlAudioOutput::stalled() {
  if (!m_watch) return std::nullopt;
  switch (m_watch->look(queued_frames(), SDL_GetPerformanceCounter())) {
    case DeviceWatch::Verdict::kTaking:
      break;
    case DeviceWatch::Verdict::kNotStarting:
      return "the sound device does not start";
    case DeviceWatch::Verdict::kStopped:
      return "the sound device has stopped taking sound";
  }
  return std::nullopt;
}

}  // namespace platform::sdl
