/*
 * Synthesises two mono loops sample by sample and encodes them as Ogg Vorbis, but only when a
 * stamp in the state folder no longer matches. The stamp's key joins a version string with the
 * samples per frame, which also sets the length that both loops share. It is written after both
 * sound files, so a run that fails in between is tried again next time.
 */
#include "background_music.h"

#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace coursec {

namespace {

constexpr int kRate = 44100;

double note_hz(int semitones_from_a4) {
  return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0);
}

// A pad of three slowly breathing sines, A minor, faded at the loop's ends to join cleanly.
std::vector<float> pad(int length) {
  std::vector<float> out(static_cast<std::size_t>(length));
  const int chord[] = {-24, -17, -12};  // A2, E3, A3
  for (int i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0;
    for (int k = 0; k < 3; ++k) v += std::sin(2 * std::numbers::pi * note_hz(chord[k]) * t);
    // The swell moves between 0.5 and 1.0 once every 8 seconds, so a loop of that length ends at
    // the point of the swell where it began.
    const double breathe = 0.75 + 0.25 * std::sin(2 * std::numbers::pi * t / 8.0);
    // The gain climbs from 0 to 1 over the first 22050 samples, half a second, and falls likewise
    // at the end.
    const double edge = std::min(1.0, std::min(i, length - 1 - i) / (0.5 * kRate));
    out[i] = static_cast<float>(0.012 * v * breathe * edge);
  }
  return out;
}

// Eight soft bell notes of a pentatonic figure, each decaying before the next loop begins.
std::vector<float> arpeggio(int length) {
  std::vector<float> out(static_cast<std::size_t>(length), 0.0f);
  const int notes[] = {0, 3, 7, 10, 12, 10, 7, 3};  // A4 C5 E5 G5 A5 G5 E5 C5
  // Integer division may leave up to seven samples over; they stay silent, and n * step + i stays
  // inside the buffer.
  const int step = length / 8;
  for (int n = 0; n < 8; ++n) {
    const double hz = note_hz(notes[n]);
    for (int i = 0; i < step; ++i) {
      const double t = static_cast<double>(i) / kRate;
      // A 10 ms attack avoids a click at the note's start; the decay then leaves about 5% of the
      // level after one second.
      const double env = std::min(1.0, t / 0.01) * std::exp(-t * 3.0);
      const double v =
          std::sin(2 * std::numbers::pi * hz * t) + 0.3 * std::sin(4 * std::numbers::pi * hz * t);
      out[n * step + i] += static_cast<float>(0.02 * env * v);
    }
  }
  return out;
}

bool write_ogg(const std::filesystem::path& path, const std::vector<float>& samples,
               std::string& error) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 1;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) {
    error = "cannot write " + path.string() + ": " + sf_strerror(nullptr);
    return false;
  }
  const bool ok = sf_writef_float(f, samples.data(), static_cast<sf_count_t>(samples.size())) ==
                  static_cast<sf_count_t>(samples.size());
  sf_close(f);
  if (!ok) error = "cannot write " + path.string();
  return ok;
}

}  // namespace

bool write_background_music(const std::filesystem::path& out, const std::filesystem::path& state,
                            int samples_per_frame, std::string& error) {
  // Bump when the music changes, so that it is written again.
  constexpr const char* kVersion = "music-2";
  std::filesystem::create_directories(out / "audio");
  const auto down = out / kMusicDownFile;
  const auto up = out / kMusicUpFile;
  const auto stamp = state / "music.key";
  const std::string key = std::string(kVersion) + " " + std::to_string(samples_per_frame);
  const int length = kMusicFrames * samples_per_frame;
  std::string written;
  // A missing stamp leaves `written` empty, which can't equal the key, so the music is made. The
  // whole line is read because the key contains a space.
  std::getline(std::ifstream(stamp) >> std::ws, written);
  if (written == key && std::filesystem::exists(down) && std::filesystem::exists(up)) return true;
  if (!write_ogg(down, pad(length), error) || !write_ogg(up, arpeggio(length), error)) return false;
  std::filesystem::create_directories(stamp.parent_path());
  std::ofstream(stamp) << key << '\n';
  return true;
}

}  // namespace coursec
