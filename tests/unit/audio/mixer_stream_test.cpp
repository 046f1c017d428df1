#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/decoder.h"
#include "audio/mixer.h"
#include "test_sounds.h"

namespace audio {
namespace {

using testing::Codec;

constexpr int kPeriod = 1764;  // one frame tick at 25 fps
constexpr std::int64_t kFileFrames = 44100 * 6;

// The recordings are written once: a stereo ramp per lossless codec, a mono ramp, and a Vorbis
// file, whose expected samples are its own sequential decode.
class MixerStreamTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_dir = std::make_unique<testing::TempDir>();
    testing::write_sound(path("stereo.wav"), Codec::Wav16, 2, kFileFrames, testing::ramp);
    if (testing::codec_available(Codec::Flac16)) {
      testing::write_sound(path("stereo.flac"), Codec::Flac16, 2, kFileFrames, testing::ramp);
      testing::write_sound(path("mono.flac"), Codec::Flac16, 1, kFileFrames, testing::ramp);
    }
    testing::write_sound(path("speech.ogg"), Codec::Vorbis, 2, kFileFrames, testing::speech_like);
    s_vorbis = testing::decode_sequentially(path("speech.ogg"));
  }
  static void TearDownTestSuite() { s_dir.reset(); }

  static std::string path(const std::string& name) { return s_dir->file(name); }
  // Whether this build reads the file `name` (the web build's libsndfile reads no FLAC).
  static bool readable(const std::string& name) {
    return !name.ends_with(".flac") || testing::codec_available(Codec::Flac16);
  }
  // The file as the bundle binds it: one asset per file, as a voice sees it period after period.
  static const base::AssetRef& sound(const std::string& name) {
    static std::map<std::string, base::AssetRef> bound;
    base::AssetRef& file = bound[name];
    if (!file) file = testing::file_asset(path(name));
    return file;
  }

  // The stereo output the recording at `name` should give for frames [from, from + frames).
  static std::vector<float> recording(const std::string& name, std::int64_t from, int frames) {
    if (name == "speech.ogg") {
      return {s_vorbis.begin() + 2 * from, s_vorbis.begin() + 2 * (from + frames)};
    }
    return testing::expected_stereo(testing::ramp, name == "mono.flac" ? 1 : 2, from, frames);
  }

  std::vector<float> mix(const std::vector<StreamRequest>& requests, int frames = kPeriod) {
    std::vector<float> out(2 * frames, 99.0f);  // the mixer must overwrite everything
    m_mixer.mix(requests, out.data(), frames);
    return out;
  }

  std::vector<float> mix_one(const std::string& name, std::int64_t start, int frames = kPeriod) {
    return mix({{1, sound(name), start}}, frames);
  }

  static std::vector<float> silence(int frames = kPeriod) { return std::vector<float>(2 * frames); }

  static inline std::unique_ptr<testing::TempDir> s_dir;
  static inline std::vector<float> s_vorbis;
  Mixer m_mixer;
};

class ContiguousPlaybackTest : public MixerStreamTest,
                               public ::testing::WithParamInterface<const char*> {};

// Period after period at consecutive places, the output is the recording itself, with no
// sample lost, repeated or altered at the period boundaries; from a place deep in the file too.
TEST_P(ContiguousPlaybackTest, OutputIsTheRecordingSampleForSample) {
  const std::string name = GetParam();
  if (!readable(name)) GTEST_SKIP() << "this build reads no " << name;
  for (const std::int64_t first : {std::int64_t{0}, kFileFrames - 60 * kPeriod}) {
    for (int period = 0; period < 50; ++period) {
      const std::int64_t start = first + std::int64_t{period} * kPeriod;
      ASSERT_EQ(mix_one(name, start), recording(name, start, kPeriod)) << name << " at " << start;
    }
    mix({});
  }
}

INSTANTIATE_TEST_SUITE_P(Files, ContiguousPlaybackTest,
                         ::testing::Values("stereo.wav", "stereo.flac", "mono.flac", "speech.ogg"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::erase(name, '.');
                           return name;
                         });

TEST_F(MixerStreamTest, StartOneSampleOffReadsOnWithoutAGap) {
  if (!readable("stereo.flac")) GTEST_SKIP() << "this build reads no FLAC";
  mix_one("stereo.flac", 0);
  EXPECT_EQ(mix_one("stereo.flac", kPeriod + 1), recording("stereo.flac", kPeriod, kPeriod));
  EXPECT_EQ(mix_one("stereo.flac", 2 * kPeriod - 1),
            recording("stereo.flac", 2 * kPeriod, kPeriod));
  // Two samples off is a jump.
  EXPECT_EQ(mix_one("stereo.flac", 3 * kPeriod + 2),
            recording("stereo.flac", 3 * kPeriod + 2, kPeriod));
}

TEST_F(MixerStreamTest, JumpIsHeardAtTheNewPlaceInTheSamePeriod) {
  for (const char* name : {"stereo.flac", "speech.ogg"}) {
    if (!readable(name)) continue;
    SCOPED_TRACE(name);
    mix_one(name, 0);
    mix_one(name, kPeriod);
    EXPECT_EQ(mix_one(name, 100000), recording(name, 100000, kPeriod)) << "forward";
    EXPECT_EQ(mix_one(name, 100000 + kPeriod), recording(name, 100000 + kPeriod, kPeriod));
    EXPECT_EQ(mix_one(name, 5 * kPeriod), recording(name, 5 * kPeriod, kPeriod)) << "back";
    EXPECT_EQ(mix_one(name, 7 * kPeriod), recording(name, 7 * kPeriod, kPeriod)) << "ahead";
    mix({});
  }
}

TEST_F(MixerStreamTest, VoiceNotRequestedFallsSilentAndIsClosed) {
  mix_one("stereo.wav", 0);
  EXPECT_EQ(m_mixer.open_voices(), 1u);
  EXPECT_EQ(mix({}), silence());
  EXPECT_EQ(m_mixer.open_voices(), 0u);
  // Requested again later, it plays from wherever it is asked to.
  EXPECT_EQ(mix_one("stereo.wav", 2 * kPeriod), recording("stereo.wav", 2 * kPeriod, kPeriod));
}

TEST_F(MixerStreamTest, OnlyTheRequestedVoicesSound) {
  const std::int64_t a = 1000;
  const std::int64_t b = 50000;
  mix({{1, sound("stereo.wav"), a}, {2, sound("stereo.wav"), b}});
  const std::vector<float> both =
      mix({{1, sound("stereo.wav"), a + kPeriod}, {2, sound("stereo.wav"), b + kPeriod}});
  const std::vector<float> first = recording("stereo.wav", a + kPeriod, kPeriod);
  const std::vector<float> second = recording("stereo.wav", b + kPeriod, kPeriod);
  for (std::size_t i = 0; i < both.size(); ++i) {
    ASSERT_EQ(both[i], std::clamp(first[i] + second[i], -1.0f, 1.0f));
  }
  EXPECT_EQ(m_mixer.open_voices(), 2u);

  EXPECT_EQ(mix({{2, sound("stereo.wav"), b + 2 * kPeriod}}),
            recording("stereo.wav", b + 2 * kPeriod, kPeriod));
  EXPECT_EQ(m_mixer.open_voices(), 1u);
}

TEST_F(MixerStreamTest, OneVoiceIdPlaysOnePlaceAndFollowsAChangeOfFile) {
  EXPECT_EQ(mix({{7, sound("stereo.wav"), 0}, {7, sound("stereo.wav"), 9000}}),
            recording("stereo.wav", 0, kPeriod));
  if (readable("mono.flac")) {
    EXPECT_EQ(mix({{7, sound("mono.flac"), kPeriod}}), recording("mono.flac", kPeriod, kPeriod));
  }
}

TEST_F(MixerStreamTest, RecordingEdgesAreSilentAroundTheSamples) {
  // Runs off the end: the samples that are left, then silence, period after period.
  const std::int64_t near_end = kFileFrames - 1000;
  std::vector<float> expected = recording("stereo.wav", near_end, 1000);
  expected.resize(2 * kPeriod, 0.0f);
  EXPECT_EQ(mix_one("stereo.wav", near_end), expected);
  EXPECT_EQ(mix_one("stereo.wav", near_end + kPeriod), silence());
  EXPECT_EQ(mix_one("stereo.wav", near_end + 2 * kPeriod), silence());
  // Jumps back from past the end.
  EXPECT_EQ(mix_one("stereo.wav", 3000), recording("stereo.wav", 3000, kPeriod));
  // Starts before the recording: silence, then its first samples.
  expected = silence(100);
  const std::vector<float> head = recording("stereo.wav", 0, kPeriod - 100);
  expected.insert(expected.end(), head.begin(), head.end());
  EXPECT_EQ(mix_one("stereo.wav", -100), expected);
  EXPECT_EQ(mix_one("stereo.wav", kPeriod - 100), recording("stereo.wav", kPeriod - 100, kPeriod));
  EXPECT_EQ(mix_one("stereo.wav", -(std::int64_t{1} << 62)), silence());
  EXPECT_EQ(mix_one("stereo.wav", std::int64_t{1} << 62), silence());
}

TEST_F(MixerStreamTest, UnplayableFileIsSilentAndNotRetriedWhileRequested) {
  testing::write_bytes(path("corrupt.ogg"), "OggS this is no Ogg page at all");
  testing::write_sound(path("wrong_rate.wav"), Codec::Wav16, 2, kFileFrames, testing::ramp, 48000);
  for (int period = 0; period < 3; ++period) {
    EXPECT_EQ(mix({{2, sound("corrupt.ogg"), period * kPeriod},
                   {3, sound("wrong_rate.wav"), period * kPeriod},
                   {4, sound("missing.flac"), period * kPeriod},
                   {5, nullptr, period * kPeriod}}),
              silence());
    EXPECT_EQ(m_mixer.open_voices(), 0u);
  }
  // A voice that is given another file opens that one.
  EXPECT_EQ(mix({{2, sound("stereo.wav"), 3 * kPeriod}}),
            recording("stereo.wav", 3 * kPeriod, kPeriod));
}

// A period that nobody hears is not decoded, yet leaves everything where mixing it would: a
// mixer that skips the first periods then sounds exactly as one that mixed them all, on a
// clock whose periods differ by a sample (24 fps) and across a jump, and its sample-fed sound
// is asked for the same samples and ends in the same period.
TEST_F(MixerStreamTest, SkippedPeriodsLeaveVoicesOnTheExactSample) {
  struct Run {
    base::Owner owner;
    Mixer mixer;
    int asked = 0;
    int ended_in = -1;
  };
  Run heard, skipped;
  int period = 0;
  for (Run* run : {&heard, &skipped}) {
    auto sound = run->mixer.create_sample_fed_sound();
    sound->on_sample_request(base::key_of(run->owner, "feed"), [run](SampleRequest& request) {
      for (; request.written_frames() < request.max_frames() && run->asked < 20000; ++run->asked)
        request.write(0.1f, 0.1f);
    });
    sound->play()->on_sound_complete(base::key_of(run->owner, "end"),
                                     [run, &period] { run->ended_in = period; });
  }
  std::int64_t jump = 0;
  for (; period < 60; ++period) {
    const auto start = [&](int p) { return std::int64_t{p} * 44100 / 24; };
    if (period == 25) jump = 90000 - start(period);
    const int frames = static_cast<int>(start(period + 1) - start(period));
    const StreamRequest request{1, sound("speech.ogg"), start(period) + jump};
    std::vector<float> expected(2 * frames), got(2 * frames);
    heard.mixer.mix({&request, 1}, expected.data(), frames);
    if (period < 40) {
      skipped.mixer.skip({&request, 1}, frames);
    } else {
      skipped.mixer.mix({&request, 1}, got.data(), frames);
      ASSERT_EQ(got, expected) << "period " << period;
    }
    heard.mixer.dispatch_notices();
    skipped.mixer.dispatch_notices();
    EXPECT_EQ(skipped.asked, heard.asked) << "period " << period;
  }
  EXPECT_EQ(skipped.asked, 20000);
  EXPECT_EQ(heard.ended_in, 10);  // 20000 frames at 1837 or 1838 a period, counted from 0
  EXPECT_EQ(skipped.ended_in, heard.ended_in);
}

// The app's quick check at start does not decode every sample, so a recording damaged in the
// middle is played: what lies before the damage sounds as recorded, and the rest, period after
// period and across jumps over the damage and back, gives sound or silence but no fault.
TEST_F(MixerStreamTest, ARecordingDamagedInTheMiddlePlaysWithoutFault) {
  std::ifstream in(path("speech.ogg"), std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  const std::size_t damage = bytes.size() * 6 / 10;
  std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(damage), 300, '\x55');
  testing::write_bytes(path("damaged.ogg"), bytes);
  ASSERT_FALSE(check_sound_format(sound("damaged.ogg")).problem);
  ASSERT_TRUE(check_sound(sound("damaged.ogg")).problem);

  for (std::int64_t start = 0; start < kFileFrames / 2; start += kPeriod)
    ASSERT_EQ(mix_one("damaged.ogg", start), recording("speech.ogg", start, kPeriod)) << start;
  std::vector<std::int64_t> starts;
  for (std::int64_t start = kFileFrames / 2; start < kFileFrames + 2 * kPeriod; start += kPeriod)
    starts.push_back(start);
  starts.insert(starts.end(), {kFileFrames * 9 / 10, 0, kFileFrames * 7 / 10, kFileFrames / 2});
  for (const std::int64_t start : starts)
    for (const float sample : mix_one("damaged.ogg", start))
      ASSERT_TRUE(std::isfinite(sample)) << "at " << start;
}

TEST_F(MixerStreamTest, MixIsClampedToFullScale) {
  testing::write_sound(path("loud.wav"), Codec::Wav16, 2, 4 * kPeriod,
                       [](std::int64_t, int channel) { return channel == 0 ? 0.75f : -0.75f; });
  const base::AssetRef& loud = sound("loud.wav");
  const std::vector<float> out = mix({{1, loud, 0}, {2, loud, 0}, {3, loud, 0}});
  for (std::size_t i = 0; i < out.size(); i += 2) {
    ASSERT_EQ(out[i], 1.0f);
    ASSERT_EQ(out[i + 1], -1.0f);
  }
}

}  // namespace
}  // namespace audio
