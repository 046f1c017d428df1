// Cost of mixing one period (one frame tick at 25 fps: 1764 stereo frames) with the speech
// tracks' worst case: four Ogg Vorbis stream voices reading on, plus the recorder's sample-fed
// playback; and the cost of a voice that jumps (seeks) every period.

#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/mixer.h"

namespace {

// 441000 / 1764 is exactly 250, so the ten-second laps further down end on a period boundary; with
// a period that does not divide evenly, the lap is cut to the last whole period.
constexpr int kPeriod = 1764;
constexpr std::int64_t kFileFrames = 44100 * 60;

// A minute of gliding tones as Ogg Vorbis, written once to a temporary folder.
class VorbisFile {
 public:
  VorbisFile() {
    // mkdtemp writes the folder's real name over the six X's, so the template must be a writable
    // string.
    std::string dir =
        (std::filesystem::temp_directory_path() / "course_audio_bench_XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_dir = dir;
    m_path = (m_dir / "speech.ogg").string();
    SF_INFO info{};
    info.samplerate = audio::kOutputRate;
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(m_path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) throw std::runtime_error(sf_strerror(nullptr));
    std::vector<float> chunk(2 * 4096);
    // Only whole chunks are written, so the file gets 646 * 4096 = 2646016 frames, 16 more than
    // kFileFrames; a range that ends within kFileFrames lies inside it.
    for (std::int64_t done = 0; done < kFileFrames; done += 4096) {
      for (int i = 0; i < 4096; ++i) {
        const double t = static_cast<double>(done + i) / audio::kOutputRate;
        const double glide = 2 * std::numbers::pi * (180 + 40 * std::sin(t * 0.7)) * t;
        // The amplitudes add up to at most 0.5, well inside the -1 to 1 range of float samples.
        chunk[2 * i] = static_cast<float>(0.4 * std::sin(glide) + 0.1 * std::sin(glide * 7.3));
        chunk[2 * i + 1] = static_cast<float>(0.4 * std::sin(glide * 1.01));
      }
      sf_writef_float(file, chunk.data(), 4096);
    }
    // Closing completes the Ogg stream on disk, so it has to come before the file is read back.
    sf_close(file);
    std::ifstream in(m_path, std::ios::binary);
    m_asset = std::make_shared<base::MemoryAsset>(
        "speech.ogg", std::string{std::istreambuf_iterator<char>(in), {}});
  }
  ~VorbisFile() {
    // The overload with an error code reports a failed removal there instead of throwing from the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }
  // The file as the bundle loader binds it.
  const base::AssetRef& asset() const { return m_asset; }

 private:
  std::filesystem::path m_dir;
  std::string m_path;
  base::AssetRef m_asset;
};

// The file is encoded on the first call and shared by both benchmarks, which call this before
// their timed loops so that the encoding is not measured.
const VorbisFile& vorbis_file() {
  static const VorbisFile file;
  return file;
}

void BM_MixPeriodFourVorbisVoicesAndSampleFed(benchmark::State& state) {
  audio::Mixer mixer;
  mixer.set_global_volume(0.8);
  auto sound = mixer.create_sample_fed_sound();
  std::vector<float> recording(2 * 44100);
  for (std::size_t i = 0; i < recording.size(); ++i) recording[i] = std::sin(0.01f * i) * 0.3f;
  std::size_t read = 0;
  const base::Owner owner;
  // The callback holds `recording` and `read` by reference, so both must outlive its last call;
  // `read` carries the position from one period to the next.
  sound->on_sample_request(base::key_of(owner, "feed"), [&](audio::SampleRequest& request) {
    while (request.written_frames() < request.max_frames()) {
      request.write(recording[read], recording[read + 1]);
      // The size is 88200, an even number, so `read` stays on left samples: after 88198 it returns
      // to 0, and read + 1 never leaves the vector.
      read = (read + 2) % recording.size();
    }
  });
  sound->play();

  std::vector<audio::StreamRequest> streams;
  for (std::uint64_t voice = 0; voice < 4; ++voice) {
    streams.push_back({voice + 1, vorbis_file().asset(),
                       static_cast<std::int64_t>(voice) * 10 * audio::kOutputRate});
  }
  std::vector<float> out(2 * kPeriod);
  const std::int64_t wrap = 10 * audio::kOutputRate;
  std::int64_t played = 0;
  for (auto _ : state) {
    for (std::size_t voice = 0; voice < streams.size(); ++voice) {
      // Within a lap each start is the last one plus kPeriod, so the voices read on without a gap.
      // Voice 3 ends its lap at 1323000 + 441000 = 1764000, still inside the file.
      streams[voice].start_sample = static_cast<std::int64_t>(voice) * wrap + played;
    }
    mixer.mix(streams, out.data(), kPeriod);
    benchmark::DoNotOptimize(out.data());
    // Each voice plays its own ten seconds over and over: one seek per voice every 250 periods.
    played = (played + kPeriod) % (wrap / kPeriod * kPeriod);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MixPeriodFourVorbisVoicesAndSampleFed)->Unit(benchmark::kMicrosecond);

void BM_MixPeriodVorbisVoiceSeekingEveryPeriod(benchmark::State& state) {
  audio::Mixer mixer;
  audio::StreamRequest stream{1, vorbis_file().asset(), 0};
  std::vector<float> out(2 * kPeriod);
  std::uint64_t lcg = 1;
  for (auto _ : state) {
    // The fixed seed gives the same jumps in each run; the unsigned product wraps modulo 2^64.
    lcg = lcg * 6364136223846793005u + 1442695040888963407u;
    // The high bits are used because the low bits of such a generator repeat quickly. The largest
    // start is 2644235, so a full period always fits before kFileFrames.
    stream.start_sample = static_cast<std::int64_t>((lcg >> 33) % (kFileFrames - kPeriod));
    mixer.mix({&stream, 1}, out.data(), kPeriod);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MixPeriodVorbisVoiceSeekingEveryPeriod)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
