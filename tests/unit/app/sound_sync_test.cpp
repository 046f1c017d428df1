// Sound laid on a clip's frames, through the real loop order (mix the frame shown, notices,
// tick) and the headless capture: every period starts at its frame's exact sample.

#include <gtest/gtest.h>

#include <sndfile.h>
#include "index_recording.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "app/course_app.h"
#include "app/script_driver.h"
#include "grammar/grammar_plan.h"
#include "platform/headless/headless_platform.h"

namespace app {
namespace {

using course_testing::index_at;
using course_testing::one_track_library;
using course_testing::write_index_recording;

class SoundSync : public ::testing::Test {
 protected:
  static constexpr int kFrames = 400;  // of the clip; the recording covers all of them

  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() /
            ("course-sound-sync-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_dir);
    write_index_recording(m_dir / "track.wav", kFrames * 1764);

    scene::Library lib = one_track_library(kFrames, m_dir / "track.wav");
    lib.stage.fps = 25;

    m_platform = std::make_unique<platform::headless::HeadlessPlatform>([](const std::string&) {});
    m_platform->set_capture(true);
    m_app = std::make_unique<CourseApp>(lib, *m_platform);
    m_app->start();
    m_driver = std::make_unique<ScriptDriver>(*m_app, *m_platform, m_out, m_out);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  scene::Clip& track() { return *m_app->scene().find("track"); }
  // Runs one frame and returns the index of the first sample it sounded, or -1 for silence.
  long frame() {
    const std::size_t before = m_platform->captured().size() / 2;
    m_driver->step();
    const auto& out = m_platform->captured();
    EXPECT_EQ(out.size() / 2 - before, 1764u);
    bool silent = true;
    for (std::size_t i = before * 2; i < out.size(); ++i) silent = silent && out[i] == 0.0f;
    if (silent) return -1;
    // Within one period the recording runs on sample by sample.
    for (std::size_t f = before; f + 1 < out.size() / 2; ++f)
      EXPECT_EQ(index_at(out, f + 1), index_at(out, f) + 1) << "at output frame " << f;
    return index_at(out, before);
  }

  std::filesystem::path m_dir;
  std::ostringstream m_out;
  std::unique_ptr<platform::headless::HeadlessPlatform> m_platform;
  std::unique_ptr<CourseApp> m_app;
  std::unique_ptr<ScriptDriver> m_driver;
};

TEST_F(SoundSync, PlaysInStepFollowsJumpsAndFallsSilentOnStop) {
  EXPECT_EQ(frame(), 0);  // frame 1 shown
  EXPECT_EQ(frame(), 1764);
  track().goto_and_play(300);
  EXPECT_EQ(frame(), 299 * 1764);  // the jump is heard in the very next period
  EXPECT_EQ(frame(), 300 * 1764);
  track().stop();  // holds frame 302
  EXPECT_EQ(frame(), -1);
  EXPECT_EQ(frame(), -1);
  track().play();
  EXPECT_EQ(frame(), 301 * 1764);
  track().goto_and_play(2);  // back
  EXPECT_EQ(frame(), 1764);
  track().goto_and_stop(kFrames);
  EXPECT_EQ(frame(), -1);
  track().play();  // the last frame sounds, then the clip wraps to frame 1
  EXPECT_EQ(frame(), (kFrames - 1) * 1764L);
  EXPECT_EQ(frame(), 0);
}

// Periods that nobody hears are not decoded, but the recording stays where it would be: a
// capture that starts later begins on the exact sample of its frame.
TEST_F(SoundSync, UnheardFramesKeepTheRecordingInStep) {
  EXPECT_EQ(frame(), 0);
  m_platform->set_capture(false);
  for (int i = 0; i < 40; ++i) m_driver->step();
  track().goto_and_play(250);
  for (int i = 0; i < 7; ++i) m_driver->step();
  m_platform->set_capture(true);
  EXPECT_EQ(frame(), 256 * 1764);
  EXPECT_EQ(frame(), 257 * 1764);
}

// The longest narration track, topic 4's part 3, played through the real mixer from frame 2 to
// its stop frame: at every slide cue the sample heard is the one the recording has there.
TEST(NarrationSync, TheLongestTrackIsOnItsCueSamplesToItsStopFrame) {
  const auto& part3 = grammar::kTracks[5];
  ASSERT_EQ(std::string(part3.name), "l4p3");
  const auto dir = std::filesystem::temp_directory_path() /
                   ("course-narration-sync-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const int frames = part3.stop + 25;
  write_index_recording(dir / "track.wav", frames * 1764);
  platform::headless::HeadlessPlatform platform([](const std::string&) {});
  CourseApp app(one_track_library(frames, dir / "track.wav"), platform);
  app.start();
  std::ostringstream out;
  ScriptDriver driver(app, platform, out, out);
  scene::Clip& track = *app.scene().find("track");
  track.goto_and_play(2);
  std::vector<int> checked;
  for (int cue : part3.cues) {
    platform.set_capture(false);
    while (track.current_frame() < cue) driver.step();
    platform.set_capture(true);
    const std::size_t before = platform.captured().size() / 2;
    driver.step();  // the period of the cue frame
    ASSERT_EQ(index_at(platform.captured(), static_cast<std::int64_t>(before)),
              static_cast<long>(cue - 1) * 1764)
        << "at cue " << cue;
    checked.push_back(cue);
  }
  EXPECT_EQ(checked.size(), part3.cues.size());
  std::filesystem::remove_all(dir);
}

TEST(FrameClock, PeriodsAddUpExactlyAndFramesStartAtTheirSample) {
  for (int fps : {24, 25, 30}) {
    FrameClock clock(44100, fps);
    std::int64_t total = 0;
    for (std::int64_t tick = 0; tick < 25000; ++tick) total += clock.period_frames(tick);
    EXPECT_EQ(total, 25000LL * 44100 / fps) << fps;
    EXPECT_EQ(clock.sample_of_frame(20108), 20107LL * 44100 / fps);
    EXPECT_EQ(clock.sample_of_frame(10, 10), 0);
  }
}

}  // namespace
}  // namespace app
