#include "audio/decoder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "audio/mixer.h"
#include "audio/sndfile_source.h"
#include "audio/vorbis_source.h"

namespace audio {

namespace {

// Frames decoded by check_sound_file to see that the stream really decodes.
constexpr int kProbeFrames = 4096;

// Ogg files are sniffed by their capture pattern so that Vorbis gets the exact seek of
// libvorbisfile; other Ogg codecs are left to libsndfile.
bool starts_like_ogg(const std::string& path, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot open sound file '" + path + "': " + std::strerror(errno);
    return false;
  }
  char magic[4] = {};
  const bool ogg = std::fread(magic, 1, 4, file) == 4 && std::memcmp(magic, "OggS", 4) == 0;
  std::fclose(file);
  return ogg;
}

}  // namespace

Decoder::Decoder() = default;
Decoder::~Decoder() = default;
Decoder::Decoder(Decoder&&) noexcept = default;
Decoder& Decoder::operator=(Decoder&&) noexcept = default;

bool Decoder::open(const std::string& path) {
  close();
  m_error.clear();
  const bool ogg = starts_like_ogg(path, m_error);
  if (!m_error.empty()) return false;
  std::unique_ptr<SoundSource> source;
  auto probe = VorbisSource::Probe::NotVorbis;
  if (ogg) source = VorbisSource::open(path, probe, m_error);
  if (probe == VorbisSource::Probe::NotVorbis) source = SndfileSource::open(path, m_error);
  if (!source) return false;
  m_error.clear();
  m_rate = source->rate();
  m_channels = source->channels();
  m_length = source->length();
  m_source = std::move(source);
  return true;
}

void Decoder::close() {
  m_source.reset();
  m_rate = 0;
  m_channels = 0;
  m_length = 0;
  m_position = 0;
}

bool Decoder::seek(std::int64_t frame) {
  if (!m_source) {
    m_error = "no sound file is open";
    return false;
  }
  if (frame < 0 || frame > m_length) {
    m_error = "seek to frame " + std::to_string(frame) + " outside 0.." + std::to_string(m_length);
    return false;
  }
  // The end needs no codec seek (some codecs refuse it); reads there return nothing.
  if (frame < m_length && !m_source->seek(frame, m_error)) return false;
  m_position = frame;
  return true;
}

int Decoder::read_stereo(float* out, int frames) {
  if (!m_source || frames <= 0) return 0;
  const int want = static_cast<int>(std::min<std::int64_t>(frames, m_length - m_position));
  if (want <= 0) return 0;
  const int got = m_source->read_stereo(out, want);
  m_position += got;
  return got;
}

std::optional<std::string> check_sound_file(const std::string& path) {
  Decoder decoder;
  if (!decoder.open(path)) return decoder.error();
  if (decoder.rate() != kOutputRate) {
    return "sound file '" + path + "' has a rate of " + std::to_string(decoder.rate()) +
           " Hz; the mixer plays " + std::to_string(kOutputRate) + " Hz";
  }
  if (decoder.channels() > 2) {
    return "sound file '" + path + "' has " + std::to_string(decoder.channels()) +
           " channels; the mixer plays mono and stereo";
  }
  // A damaged stream can open and still fail at its first packets.
  const int probe = static_cast<int>(std::min<std::int64_t>(decoder.length(), kProbeFrames));
  std::vector<float> buffer(2 * static_cast<std::size_t>(probe));
  if (decoder.read_stereo(buffer.data(), probe) != probe) {
    return "sound file '" + path + "' cannot be decoded";
  }
  return std::nullopt;
}

}  // namespace audio
