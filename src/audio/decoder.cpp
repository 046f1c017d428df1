#include "audio/decoder.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "audio/mixer.h"
#include "audio/sndfile_source.h"
#include "audio/vorbis_source.h"
#include "base/parallel.h"

namespace audio {

namespace {

// Frames decoded at a time by check_sound.
constexpr int kCheckFrames = 8192;
// check_sound decodes a long recording in up to kMostParts parts at once, each of at least
// kPartFrames (5 s): the course's speech tracks last minutes each.
constexpr std::int64_t kPartFrames = 5 * 44100;
constexpr unsigned kMostParts = 4;

bool starts_like_ogg(const base::Asset& asset) {
  char magic[4] = {};
  return asset.read_at(0, magic, 4) == 4 && std::memcmp(magic, "OggS", 4) == 0;
}

// Whether an Ogg file ends with a whole page that closes its stream. A file cut short loses
// that page, and libvorbisfile then plays what is left as if it were all.
bool ogg_ends_whole(const base::Asset& asset) {
  constexpr std::int64_t kMaxPage = 27 + 255 + 255 * 255;
  const std::int64_t size = asset.size();
  const std::int64_t from = std::max<std::int64_t>(0, size - kMaxPage);
  std::string tail(static_cast<std::size_t>(size - from), '\0');
  if (asset.read_at(from, tail.data(), tail.size()) != static_cast<std::int64_t>(tail.size()))
    return false;
  for (std::size_t at = tail.rfind("OggS"); at != std::string::npos;
       at = at == 0 ? std::string::npos : tail.rfind("OggS", at - 1)) {
    if (tail.size() - at < 27) continue;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(tail[at + i]); };
    const std::size_t segments = byte(26);
    if (tail.size() - at < 27 + segments) continue;
    std::size_t length = 27 + segments;
    for (std::size_t i = 0; i < segments; ++i) length += byte(27 + i);
    if (at + length != tail.size()) continue;      // not a page that ends the file
    return byte(4) == 0 && (byte(5) & 0x04) != 0;  // version 0, end of stream
  }
  return false;
}

// Decodes frames [from, to) of `asset` on a decoder of its own: why they do not decode, or
// nothing when they all do.
std::optional<std::string> decode_part(const base::AssetRef& asset, std::int64_t from,
                                       std::int64_t to) {
  Decoder decoder;
  if (!decoder.open(asset)) return decoder.error();
  if (from > 0 && !decoder.seek(from)) {
    return "sound file '" + asset->name() + "' cannot be decoded at sample " +
           std::to_string(from) + ": " + decoder.error();
  }
  std::vector<float> buffer(2 * static_cast<std::size_t>(kCheckFrames));
  while (decoder.position() < to) {
    const std::int64_t at = decoder.position();
    const int want = static_cast<int>(std::min<std::int64_t>(kCheckFrames, to - at));
    const int got = decoder.read_stereo(buffer.data(), want);
    if (decoder.damaged() || got < want) {
      return "sound file '" + asset->name() + "' cannot be decoded past sample " +
             std::to_string(at + std::max(got, 0)) + " of " + std::to_string(decoder.length());
    }
  }
  return std::nullopt;
}

}  // namespace

Decoder::Decoder() = default;
Decoder::~Decoder() = default;
Decoder::Decoder(Decoder&&) noexcept = default;
Decoder& Decoder::operator=(Decoder&&) noexcept = default;

bool Decoder::open(base::AssetRef asset) {
  close();
  m_error.clear();
  // An Ogg file is read by libvorbisfile alone: the course's recordings are Ogg Vorbis, and
  // libsndfile, given one that fails to open after its first page, loses the Vorbis state it
  // set up for it.
  std::unique_ptr<SoundSource> source;
  if (starts_like_ogg(*asset))
    source = VorbisSource::open(asset, m_error);
  else
    source = SndfileSource::open(asset, m_error);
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

bool Decoder::damaged() const {
  return m_source && m_source->damaged();
}

namespace {

base::DecodeCheck check_sound(const base::AssetRef& asset, bool whole) {
  const std::string& path = asset->name();
  const auto fail = [&](std::string why) { return base::DecodeCheck{std::move(why), 0, 0}; };
  Decoder decoder;
  if (!decoder.open(asset)) return fail(decoder.error());
  if (decoder.rate() != kOutputRate) {
    return fail("sound file '" + path + "' has a rate of " + std::to_string(decoder.rate()) +
                " Hz; the mixer plays " + std::to_string(kOutputRate) + " Hz");
  }
  if (decoder.channels() > 2) {
    return fail("sound file '" + path + "' has " + std::to_string(decoder.channels()) +
                " channels; the mixer plays mono and stereo");
  }
  // A damaged stream can open and still fail anywhere later, so every sample is decoded.
  const std::int64_t length = whole ? decoder.length() : 0;
  const std::int64_t parts =
      whole ? std::clamp<std::int64_t>(length / kPartFrames, 1, std::int64_t{kMostParts}) : 0;
  std::vector<std::optional<std::string>> problems(static_cast<std::size_t>(parts));
  base::run_in_parallel(problems.size(), kMostParts, [&](std::size_t part) {
    const auto i = static_cast<std::int64_t>(part);
    try {
      problems[part] = decode_part(asset, length * i / parts, length * (i + 1) / parts);
    } catch (const std::exception& e) {
      problems[part] = e.what();
    }
  });
  for (auto& problem : problems)
    if (problem) return fail(std::move(*problem));
  if (starts_like_ogg(*asset) && !ogg_ends_whole(*asset))
    return fail("sound file '" + path +
                "' is cut short: it does not end with the Ogg page that closes its stream");
  return {std::nullopt, decoder.length(), decoder.rate()};
}

}  // namespace

base::DecodeCheck check_sound(const base::AssetRef& asset) {
  return check_sound(asset, true);
}

base::DecodeCheck check_sound_format(const base::AssetRef& asset) {
  return check_sound(asset, false);
}

}  // namespace audio
