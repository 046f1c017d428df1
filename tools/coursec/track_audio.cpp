/*
 * Streams one track into an Ogg file in a single forward pass. `at` counts the samples written so
 * far; `pad_to` brings it up to a wanted position with silence, and `put` appends a reading there.
 * Both do nothing once `ok` is false, so the first failure falls through to the common cleanup.
 */
#include "track_audio.h"

#include <sndfile.h>

#include <algorithm>

#include "speech.h"

namespace coursec {

bool write_track_audio(const std::filesystem::path& path, const TrackLayout& layout,
                       const std::vector<LineReadings>& readings, int samples_per_frame,
                       std::string& error) {
  SF_INFO info{};
  info.samplerate = kSpeechRate;
  info.channels = 1;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  // Written under a temporary name and renamed at the end, so a failed run never leaves half a
  // track at `path`.
  const auto tmp = path.string() + ".tmp";
  SNDFILE* f = sf_open(tmp.c_str(), SFM_WRITE, &info);
  if (!f) {
    error = "cannot write " + path.string() + ": " + sf_strerror(nullptr);
    return false;
  }
  double quality = 0.5;  // speech stays clear; about 60 kbit/s
  sf_command(f, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);

  const long long total = static_cast<long long>(layout.frame_count) * samples_per_frame;
  long long at = 0;
  std::vector<float> silence(65536, 0.0f);
  bool ok = true;
  auto pad_to = [&](long long target) {
    // A target already passed adds nothing, so overlapping readings would shift later. A gap of
    // 150000 samples goes out as 65536, 65536 and 18928.
    while (ok && at < target) {
      const long long n = std::min<long long>(target - at, static_cast<long long>(silence.size()));
      ok = sf_writef_float(f, silence.data(), n) == n;
      at += n;
    }
  };
  auto put = [&](const std::filesystem::path& speech) {
    if (!ok) return;
    auto samples = read_speech(speech, error);
    if (!samples) {
      ok = false;
      return;
    }
    ok = sf_writef_float(f, samples->data(), static_cast<sf_count_t>(samples->size())) ==
         static_cast<sf_count_t>(samples->size());
    at += static_cast<long long>(samples->size());
  };
  for (std::size_t i = 0; i < layout.segments.size() && ok; ++i) {
    const SegmentLayout& s = layout.segments[i];
    pad_to(s.normal_start);
    // Readings pair with segments by index, so both lists must be in the same order.
    put(readings[i].normal);
    if (s.slow_start >= 0) {
      pad_to(s.slow_start);
      put(readings[i].slow);
    }
  }
  pad_to(total);
  // Closing can still fail while the encoder's last data is written, so it comes before the
  // rename.
  if (sf_close(f) != 0) ok = false;
  std::error_code ec;
  if (ok) std::filesystem::rename(tmp, path, ec);
  if (!ok || ec) {
    std::filesystem::remove(tmp);
    if (error.empty()) error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace coursec
