#include "audio/decoder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "test_sounds.h"

namespace audio {
namespace {

using testing::Codec;

constexpr int kPeriod = 1764;
constexpr std::int64_t kLongFrames = 44100 * 30;

// One long stereo file per codec, written once: encoding Vorbis is the slow part.
class DecoderSeekTest : public ::testing::TestWithParam<Codec> {
 protected:
  static void SetUpTestSuite() { s_dir = std::make_unique<testing::TempDir>(); }
  static void TearDownTestSuite() { s_dir.reset(); }

  // A lossless file gives back what was written, so its ramp can be computed for comparison;
  // Vorbis alters the samples and is judged by its own sequential decode.
  static testing::SampleFunction signal(Codec codec) {
    return testing::is_lossless(codec) ? testing::SampleFunction(testing::ramp)
                                       : testing::SampleFunction(testing::speech_like);
  }

  static std::string long_file(Codec codec) {
    const std::string path = s_dir->file(std::string("long_") + testing::to_string(codec));
    if (!std::filesystem::exists(path)) {
      testing::write_sound(path, codec, 2, kLongFrames, signal(codec));
    }
    return path;
  }

  static inline std::unique_ptr<testing::TempDir> s_dir;
};

// A seek must land on the sample a sequential decode gives at that index, wherever the decoder
// stood before: the voices of the mixer reuse one decoder for all their jumps, and libsndfile's
// own Vorbis seek gets short forward jumps wrong.
TEST_P(DecoderSeekTest, SeekLandsOnTheSampleOfASequentialDecode) {
  if (!testing::codec_available(GetParam())) GTEST_SKIP() << "this build reads no such files";
  const Codec codec = GetParam();
  const std::string path = long_file(codec);
  const std::vector<float> reference = testing::decode_sequentially(path);
  ASSERT_EQ(reference.size(), 2u * kLongFrames);
  if (testing::is_lossless(codec)) {
    ASSERT_EQ(reference, testing::expected_stereo(signal(codec), 2, 0, kLongFrames));
  }

  const std::int64_t len = kLongFrames;
  std::vector<std::int64_t> targets = {
      0,    1,     kPeriod - 1, kPeriod,           4095,      4096, 4097,
      8192, 44100, len / 2,     len - 3 * kPeriod, len - 1000};
  // Jumps from many places: short and long, forward and back, whole periods apart.
  std::uint64_t lcg = 12345;
  auto next = [&](std::int64_t bound) {
    lcg = lcg * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::int64_t>((lcg >> 33) % static_cast<std::uint64_t>(bound));
  };
  for (int i = 0; i < 24; ++i) {
    const std::int64_t from = next(len - 20 * kPeriod);
    targets.push_back(from);
    targets.push_back(from + 1 + next(8 * kPeriod));
    targets.push_back(from + kPeriod * (2 + next(12)));
    targets.push_back(std::max<std::int64_t>(0, from - 1 - next(8 * kPeriod)));
  }

  Decoder decoder;
  ASSERT_TRUE(decoder.open(testing::file_asset(path))) << decoder.error();
  std::vector<float> got(2 * 3 * kPeriod);
  for (const std::int64_t target : targets) {
    ASSERT_TRUE(decoder.seek(target)) << decoder.error();
    const int wanted = static_cast<int>(std::min<std::int64_t>(3 * kPeriod, len - target));
    ASSERT_EQ(decoder.read_stereo(got.data(), wanted), wanted) << "at " << target;
    ASSERT_EQ(decoder.position(), target + wanted);
    const std::vector<float> expected(reference.begin() + 2 * target,
                                      reference.begin() + 2 * (target + wanted));
    ASSERT_EQ(std::vector<float>(got.begin(), got.begin() + 2 * wanted), expected)
        << "after a seek to " << target;
  }
}

INSTANTIATE_TEST_SUITE_P(Codecs, DecoderSeekTest,
                         ::testing::Values(Codec::Wav16, Codec::Flac16, Codec::Vorbis),
                         [](const auto& info) { return testing::to_string(info.param); });

struct FormatCase {
  Codec codec;
  int channels;
  int rate;
};

class DecoderFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DecoderFormatTest, ReportsFormatAndGivesStereo) {
  const FormatCase format = GetParam();
  if (!testing::codec_available(format.codec)) GTEST_SKIP() << "this build reads no such files";
  testing::TempDir dir;
  const std::string path = dir.file("sound");
  constexpr std::int64_t kFrames = 10000;
  testing::write_sound(path, format.codec, format.channels, kFrames, testing::ramp, format.rate);

  Decoder decoder;
  ASSERT_TRUE(decoder.open(testing::file_asset(path))) << decoder.error();
  EXPECT_EQ(decoder.rate(), format.rate);
  EXPECT_EQ(decoder.channels(), format.channels);
  EXPECT_EQ(decoder.length(), kFrames);

  std::vector<float> out(2 * (kFrames + 10));
  ASSERT_EQ(decoder.read_stereo(out.data(), kFrames + 10), kFrames);
  EXPECT_EQ(decoder.read_stereo(out.data(), 10), 0) << "nothing past the end";
  out.resize(2 * kFrames);
  if (testing::is_lossless(format.codec)) {
    EXPECT_EQ(out, testing::expected_stereo(testing::ramp, format.channels, 0, kFrames));
  } else if (format.channels == 1) {
    for (std::int64_t i = 0; i < kFrames; ++i) ASSERT_EQ(out[2 * i], out[2 * i + 1]) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, DecoderFormatTest,
    ::testing::Values(FormatCase{Codec::Wav16, 1, 44100}, FormatCase{Codec::Wav16, 2, 22050},
                      FormatCase{Codec::Wav16, 3, 44100}, FormatCase{Codec::Flac16, 1, 44100},
                      FormatCase{Codec::Vorbis, 1, 44100}, FormatCase{Codec::Vorbis, 2, 48000}),
    [](const auto& info) {
      return std::string(testing::to_string(info.param.codec)) + "_" +
             std::to_string(info.param.channels) + "ch_" + std::to_string(info.param.rate);
    });

TEST(DecoderTest, SeekOutsideTheRecordingFailsAndTheEndReadsNothing) {
  testing::TempDir dir;
  const std::string path = dir.file("short.wav");
  testing::write_sound(path, Codec::Wav16, 2, 100, testing::ramp);
  Decoder decoder;
  ASSERT_TRUE(decoder.open(testing::file_asset(path)));
  // Positions 0 to 100 are valid in a recording of 100 frames: 100 is the end itself, where a seek
  // succeeds and a read gives 0 frames. The error text is read right after the refused 101, and
  // the refusals do not keep the decoder from seeking again.
  EXPECT_FALSE(decoder.seek(-1));
  EXPECT_FALSE(decoder.seek(101));
  EXPECT_NE(decoder.error().find("101"), std::string::npos) << decoder.error();
  ASSERT_TRUE(decoder.seek(100));
  float frame[2];
  EXPECT_EQ(decoder.read_stereo(frame, 1), 0);
}

// Files the bundle must refuse, and why. Each error names the file.
struct BadFileCase {
  const char* name;
  // A plain C string carries no length, so the contents end at the first zero byte and a case
  // cannot contain one.
  const char* bytes;
  const char* reason;
};

class UnreadableFileTest : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(UnreadableFileTest, DoesNotOpenAndIsReported) {
  const BadFileCase bad = GetParam();
  testing::TempDir dir;
  const std::string path = dir.file(bad.name);
  testing::write_bytes(path, bad.bytes);

  Decoder decoder;
  EXPECT_FALSE(decoder.open(testing::file_asset(path)));
  EXPECT_FALSE(decoder.is_open());
  EXPECT_NE(decoder.error().find(path), std::string::npos) << decoder.error();
  EXPECT_NE(decoder.error().find(bad.reason), std::string::npos) << decoder.error();
  const auto problem = check_sound(testing::file_asset(path)).problem;
  ASSERT_TRUE(problem.has_value());
  EXPECT_NE(problem->find(path), std::string::npos) << *problem;
}

INSTANTIATE_TEST_SUITE_P(
    BadFiles, UnreadableFileTest,
    ::testing::Values(BadFileCase{"empty.wav", "", "cannot open"},
                      BadFileCase{"text.wav", "this is not a sound file at all", "cannot open"},
                      BadFileCase{"garbage.ogg", "OggS\x01\x02 broken Ogg page", "cannot open"},
                      BadFileCase{"riff.wav", "RIFF\x24\x01\x02\x03WAVEfmt ", "cannot open"}),
    [](const auto& info) {
      std::string name = info.param.name;
      std::erase(name, '.');
      return name;
    });

// An Ogg file is read as Ogg Vorbis or not at all. This one opens as Vorbis on its first page
// and then holds no further page within the 64 KiB that libvorbisfile searches; libsndfile,
// given it, would lose the Vorbis state it set up (the sanitizer build's leak check fails).
TEST(DecoderTest, AnOggFileThatIsNoVorbisStreamIsRefusedAsVorbis) {
  testing::TempDir dir;
  const std::string whole = dir.file("whole.ogg");
  testing::write_sound(whole, Codec::Vorbis, 2, 5000, testing::speech_like);
  std::ifstream in(whole, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  // A page is its 27-byte header, a table of its segments' sizes and the segments.
  ASSERT_GT(bytes.size(), 27u);
  // Plain char may be signed, so without the cast a size above 127 could come out negative; at()
  // throws if the table runs past the file.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes.at(i)); };
  // Byte 26 holds the number of segments: a page with one segment of 30 bytes gives 27 + 1 + 30 =
  // 58.
  std::size_t first_page = 27 + byte(26);
  for (std::size_t i = 0; i < byte(26); ++i) first_page += byte(27 + i);
  const std::string path = dir.file("first_page_then_garbage.ogg");
  // 70000 bytes exceed the 65536 searched, and a run of one repeated byte cannot contain the
  // "OggS" that marks a page.
  testing::write_bytes(path, bytes.substr(0, first_page) + std::string(70000, '\x55'));

  Decoder decoder;
  EXPECT_FALSE(decoder.open(testing::file_asset(path)));
  EXPECT_NE(decoder.error().find("cannot open Ogg Vorbis file '" + path + "'"), std::string::npos)
      << decoder.error();
  EXPECT_TRUE(check_sound(testing::file_asset(path)).problem.has_value());
}

TEST(CheckSoundFileTest, AcceptsMonoAndStereoAtTheOutputRateOnly) {
  testing::TempDir dir;
  struct Case {
    Codec codec;
    int channels;
    int rate;
    const char* problem;  // nullptr: accepted
  };
  const Case cases[] = {
      {Codec::Wav16, 1, 44100, nullptr},     {Codec::Flac16, 2, 44100, nullptr},
      {Codec::Vorbis, 2, 44100, nullptr},    {Codec::Wav16, 2, 48000, "48000 Hz"},
      {Codec::Vorbis, 1, 22050, "22050 Hz"}, {Codec::Wav16, 3, 44100, "3 channels"},
  };
  int index = 0;
  for (const Case& c : cases) {
    if (!testing::codec_available(c.codec)) continue;
    const std::string path = dir.file("case" + std::to_string(index++));
    testing::write_sound(path, c.codec, c.channels, 5000, testing::ramp, c.rate);
    const auto problem = check_sound(testing::file_asset(path)).problem;
    if (c.problem == nullptr) {
      EXPECT_FALSE(problem.has_value()) << path << ": " << problem.value_or("");
    } else {
      ASSERT_TRUE(problem.has_value()) << path;
      EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
      EXPECT_NE(problem->find(path), std::string::npos) << *problem;
    }
  }
}

}  // namespace
}  // namespace audio
