#include "audio/wav_writer.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <string>
#include <vector>

#include "test_sounds.h"

namespace audio {
namespace {

// Reads a capture back through libsndfile, checking it is stereo float at the output rate.
std::vector<float> read_capture(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) {
    ADD_FAILURE() << sf_strerror(nullptr);
    return {};
  }
  EXPECT_EQ(info.samplerate, 44100);
  EXPECT_EQ(info.channels, 2);
  EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  std::vector<float> samples(2 * static_cast<std::size_t>(info.frames));
  sf_readf_float(file, samples.data(), info.frames);
  sf_close(file);
  return samples;
}

TEST(WavWriterTest, CaptureHoldsExactlyTheAppendedSamples) {
  testing::TempDir dir;
  const std::string path = dir.file("capture.wav");
  std::vector<float> all;
  {
    WavWriter writer;
    ASSERT_TRUE(writer.open(path)) << writer.error();
    for (int chunk = 0; chunk < 5; ++chunk) {
      std::vector<float> period =
          testing::expected_stereo(testing::speech_like, 2, chunk * 1764, 1764);
      period[0] = 1.0f;
      period[1] = -1.0f;
      ASSERT_TRUE(writer.append(period.data(), 1764)) << writer.error();
      all.insert(all.end(), period.begin(), period.end());
      // The header is kept current, so a capture read while it runs is already valid.
      EXPECT_EQ(read_capture(path), all);
    }
    EXPECT_TRUE(writer.append(nullptr, 0));
    EXPECT_EQ(writer.frames_written(), 5 * 1764);
  }  // closed by the destructor
  EXPECT_EQ(read_capture(path), all);
}

TEST(WavWriterTest, FailuresAreReportedNotFatal) {
  testing::TempDir dir;
  const std::string path = dir.file("no_such_folder/capture.wav");
  WavWriter writer;
  EXPECT_FALSE(writer.open(path));
  EXPECT_NE(writer.error().find(path), std::string::npos) << writer.error();
  const float frame[2] = {0.0f, 0.0f};
  EXPECT_FALSE(writer.append(frame, 1));
  writer.close();

  // Reopening on a good path after the failure works, and closes the earlier file first.
  ASSERT_TRUE(writer.open(dir.file("a.wav")));
  ASSERT_TRUE(writer.append(frame, 1));
  ASSERT_TRUE(writer.open(dir.file("b.wav")));
  EXPECT_EQ(writer.frames_written(), 0);
  EXPECT_EQ(read_capture(dir.file("a.wav")).size(), 2u);
}

}  // namespace
}  // namespace audio
