// The window loop's frame clock: the sound device's consumption paces the ticks, each frame's
// sound lands at the frame's exact place in its recording, and frames go on screen when their
// sound is heard. A simulated device and clock stand in for SDL's, so nothing waits.

#include <gtest/gtest.h>

#include <sndfile.h>
#include "index_recording.h"

#include <unistd.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <filesystem>
#include <utility>

#include "app/course_app.h"
#include "app/window/frame_pacing.h"
#include "platform/sdl/device_watch.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/windowed/frame_queue.h"
#include "platform/windowed/wall_clock_pacer.h"

namespace platform::sdl {
namespace {

using app::window::FramePacing;
using windowed::AudioQueue;
using windowed::FrameQueue;
using windowed::WallClockPacer;

constexpr int kBuffer = 1024;
constexpr int kPeriod = 1764;  // 44.1 kHz at 25 fps
constexpr double kMs = 44.1;   // sound frames per millisecond

using course_testing::index_at;
using course_testing::one_track_library;
using course_testing::write_index_recording;

// A sound device on a simulated clock: at every multiple of its buffer it takes one buffer
// from the queue, and plays silence for whatever the queue lacks.
class SimulatedDevice : public AudioQueue {
 public:
  // The device takes nothing before `time`, as an idle output that a sound server wakes.
  void start_at(std::int64_t time) { m_next_take = time; }
  void push(const float* samples, int frames) override {
    m_queue.insert(m_queue.end(), samples, samples + 2 * static_cast<std::ptrdiff_t>(frames));
    m_pushed += frames;
  }
  int queued_frames() const override { return static_cast<int>(m_queue.size() / 2); }

  void run_until(std::int64_t now) {
    for (; m_next_take <= now; m_next_take += kBuffer) {
      const std::size_t n = std::min<std::size_t>(m_queue.size(), 2 * kBuffer);
      if (m_pushed > 0 && n < 2 * kBuffer) ++underruns;
      if (n > 0) takes.push_back({m_next_take, static_cast<std::int64_t>(stream.size() / 2)});
      stream.insert(stream.end(), m_queue.begin(), m_queue.begin() + n);
      m_queue.erase(m_queue.begin(), m_queue.begin() + n);
    }
  }
  // When stream frame `position` is heard, the driver hearing a take `delay` after it.
  std::int64_t heard_at(std::int64_t position, std::int64_t delay) const {
    auto it = std::upper_bound(takes.begin(), takes.end(), position,
                               [](std::int64_t p, const Take& t) { return p < t.first; });
    const Take& take = *(it - 1);
    return take.time + delay + (position - take.first);
  }

  struct Take {
    std::int64_t time;   // when it was taken
    std::int64_t first;  // its first stream frame
  };
  std::vector<float> stream;  // every queued frame, in the order the device took them
  std::vector<Take> takes;
  int underruns = 0;

 private:
  std::deque<float> m_queue;
  std::int64_t m_pushed = 0;
  std::int64_t m_next_take = 0;
};

// A course of one speech track: 400 frames of sound with a cue label every 40 frames.
class PacedTrack : public ::testing::Test {
 protected:
  static constexpr int kFrames = 400;

  void SetUp() override {
    m_dir =
        std::filesystem::temp_directory_path() / ("course-pacing-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_dir);
    write_index_recording(m_dir / "track.wav", kFrames * kPeriod);

    const scene::Library lib = one_track_library(kFrames, m_dir / "track.wav", 40);

    m_app = std::make_unique<app::CourseApp>(lib, m_platform);
    m_app->start();
    m_pacing = std::make_unique<FramePacing>(
        *m_app, m_platform.mixer(), &m_device, kBuffer, 1, 1,
        [this](render::Framebuffer&) {
          const scene::Clip& t = track();
          m_drawn.push_back({t.current_frame(), t.playing()});
        },
        FramePacing::Describe{}, [] { return false; });
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  scene::Clip& track() { return *m_app->scene().find("track"); }

  // One pass of the window loop at `now`, as it runs after its wait: show, tick, show.
  void pass(std::int64_t now) {
    m_device.run_until(now);
    if (m_pacing->show_due(now)) m_shown.push_back({now, m_pacing->shown_tick()});
    m_pacing->run_due(4, now);
    if (m_pacing->show_due(now)) m_shown.push_back({now, m_pacing->shown_tick()});
  }

  // Runs passes 1..10 ms apart (a fixed irregular pattern) until `ticks` ticks have run,
  // calling `between(tick)` between passes as input events would come.
  void run(std::uint64_t ticks, const std::function<void(std::uint64_t)>& between = {}) {
    static constexpr int kGaps[] = {441, 44, 220, 397, 90, 310, 441, 133, 265, 176};
    for (std::size_t i = 0; m_app->scene().ticks() < ticks; ++i) {
      m_now += kGaps[i % std::size(kGaps)];
      pass(m_now);
      if (between) between(m_app->scene().ticks());
    }
  }

  struct Drawn {
    int frame;
    bool playing;
  };
  struct Shown {
    std::int64_t time;
    std::uint64_t tick;
  };
  // Every frame shown after the first went on screen within a viewer's tolerance of its sound.
  void expect_in_sync() const;

  std::filesystem::path m_dir;
  SdlPlatform m_platform{nullptr, true};
  std::unique_ptr<app::CourseApp> m_app;
  SimulatedDevice m_device;
  std::unique_ptr<FramePacing> m_pacing;
  std::vector<Drawn> m_drawn;  // by tick: the track's frame when that tick's sound was queued
  std::vector<Shown> m_shown;
  std::int64_t m_now = 0;
};

TEST_F(PacedTrack, EveryFrameIsHeardAtItsPlaceInTheRecordingThroughJumps) {
  // The whole track, with jumps to cues back and forth as the toolbar makes them.
  bool ahead = false, back = false;
  run(kFrames + 200, [&](std::uint64_t tick) {
    if (tick >= 100 && !std::exchange(ahead, true)) track().goto_and_play("cue7");
    if (tick >= 180 && !std::exchange(back, true)) track().goto_and_play("cue1");
  });
  EXPECT_EQ(m_device.underruns, 0);
  m_device.run_until(m_now + 10 * kPeriod);  // everything queued has been taken

  ASSERT_GE(m_device.stream.size() / 2, m_drawn.size() * kPeriod);
  int cues = 0;
  for (std::size_t tick = 0; tick < m_drawn.size(); ++tick) {
    const auto at = static_cast<std::int64_t>(tick) * kPeriod;  // where the tick's sound lies
    const Drawn& d = m_drawn[tick];
    ASSERT_TRUE(d.playing);
    EXPECT_EQ(index_at(m_device.stream, at), (d.frame - 1) * kPeriod) << "tick " << tick;
    EXPECT_EQ(index_at(m_device.stream, at + kPeriod - 1), d.frame * kPeriod - 1)
        << "tick " << tick;
    if ((d.frame - 1) % 40 == 0) ++cues;
  }
  EXPECT_GE(cues, kFrames / 40 + 5);  // every cue, and the ones the jumps led to again
}

TEST_F(PacedTrack, TicksFollowTheDeviceExactly) {
  run(300);
  // Whatever the passes' timing, the queue holds between the target and one period more.
  const int queued = m_device.queued_frames();
  EXPECT_GE(queued, m_pacing->pacer().target_frames());
  EXPECT_LT(queued, m_pacing->pacer().target_frames() + kPeriod + 1);
  EXPECT_EQ(m_pacing->written(), static_cast<std::int64_t>(m_device.stream.size() / 2) + queued);
}

// The loop's own count of underruns, from the levels it sees, agrees with the device's: none
// while the passes keep coming, and the dry spell after a stall of longer than the queue.
TEST_F(PacedTrack, TheLoopSeesWhenTheQueueRunsDry) {
  run(100);
  EXPECT_EQ(m_device.underruns, 0);
  EXPECT_EQ(m_pacing->queue_watch().underruns(), 0);
  EXPECT_GT(m_pacing->queue_watch().low_water(), kBuffer);  // never short at a take

  m_now += 150 * 441 / 10;  // the loop is away for 150 ms; the queue holds about 110
  run(200);
  EXPECT_GT(m_device.underruns, 0);
  EXPECT_EQ(m_pacing->queue_watch().underruns(), 1);
  EXPECT_EQ(m_pacing->queue_watch().low_water(), 0);
}

// A loop held up again and again (a slow phone's page) gets a longer queue after the first
// time, and then no longer runs dry.
TEST_F(PacedTrack, StallsLongerThanTheSlackLengthenTheQueue) {
  const int start_target = m_pacing->pacer().target_frames();
  EXPECT_EQ(start_target, 2 * kPeriod + kBuffer);
  run(60);
  std::vector<int> underruns;
  for (int stall = 0; stall < 6; ++stall) {
    m_now += 170 * 441 / 10;  // 170 ms away
    run(m_app->scene().ticks() + 40);
    underruns.push_back(m_pacing->queue_watch().underruns());
  }
  EXPECT_GT(underruns.front(), 0);
  EXPECT_EQ(underruns.back(), underruns[underruns.size() - 3]) << "the last stalls run dry";
  EXPECT_EQ(m_pacing->pacer().target_frames(),
            platform::windowed::AudioPacer::kMostPeriods * kPeriod + kBuffer);
}

// Frames heavier to draw than a frame lasts (90 ms each, a slow phone's opening animation): the
// loop draws fewer of them, the frame before staying on screen, and the sound never runs dry.
TEST_F(PacedTrack, FramesHeavierThanTheirTimeAreDrawnLessAndTheSoundGoesOn) {
  run(20);
  const std::size_t drawn_before = m_drawn.size();
  const std::uint64_t ticks_before = m_app->scene().ticks();
  while (m_app->scene().ticks() < 300) {
    m_now += 441;  // 10 ms between passes, each running one tick at most
    m_device.run_until(m_now);
    m_pacing->show_due(m_now);
    const std::size_t drawn = m_drawn.size();
    m_pacing->run_due(1, m_now);
    if (m_drawn.size() > drawn) m_now += 90 * 441 / 10;  // the drawing's time
  }
  EXPECT_EQ(m_device.underruns, 0);
  EXPECT_EQ(m_pacing->queue_watch().underruns(), 0);
  const std::size_t drawn = m_drawn.size() - drawn_before;
  const std::uint64_t ticks = m_app->scene().ticks() - ticks_before;
  EXPECT_LT(drawn, ticks / 2) << "of " << ticks;
  EXPECT_GT(drawn, ticks / 4) << "of " << ticks;
}

// A frame whose other work has used its time holds the picture: its ticks run and feed the
// sound, nothing is drawn, the frame before stays on screen; let go, drawing goes on.
TEST_F(PacedTrack, AHeldPictureDrawsNothingAndTheSoundGoesOn) {
  run(20);
  const std::size_t drawn_before = m_drawn.size();
  m_pacing->hold_picture(true);
  run(60);
  EXPECT_EQ(m_drawn.size(), drawn_before);
  EXPECT_FALSE(m_pacing->shown_looks_new());
  m_pacing->hold_picture(false);
  run(80);
  EXPECT_GE(m_drawn.size(), drawn_before + 19);
  EXPECT_GT(m_pacing->shown_tick(), 60u);
  EXPECT_EQ(m_device.underruns, 0);
  EXPECT_EQ(m_pacing->queue_watch().underruns(), 0);
}

// Sound lags the picture by at most 45 ms and leads it by at most 15 ms, less a display
// refresh the simulation does not see, for drivers that hear a take from one to two buffers
// after it. The first frame is not held back for its sound: nothing is heard before it.
void PacedTrack::expect_in_sync() const {
  const SimulatedDevice& device = m_device;
  const std::vector<Shown>& shown = m_shown;
  const double refresh_ms = 16.7;
  for (const double delay_ms : {kBuffer / kMs, 1.5 * kBuffer / kMs, 2 * kBuffer / kMs}) {
    double earliest = 1e9, latest = -1e9;
    for (const Shown& s : shown) {
      if (s.tick == 0) continue;
      const std::int64_t start = static_cast<std::int64_t>(s.tick) * kPeriod;
      const auto heard = device.heard_at(start, std::lround(delay_ms * kMs));
      const double lag_ms = static_cast<double>(heard - s.time) / kMs;
      earliest = std::min(earliest, lag_ms);
      latest = std::max(latest, lag_ms);
    }
    EXPECT_GE(earliest, -15 + refresh_ms) << "driver delay " << delay_ms << " ms";
    EXPECT_LE(latest, 45) << "driver delay " << delay_ms << " ms";
  }
  // Frames are shown one after another from the first, none skipped.
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0].tick, 0u);
  for (std::size_t i = 1; i < shown.size(); ++i)
    EXPECT_EQ(shown[i].tick, shown[i - 1].tick + 1) << i;
}

TEST_F(PacedTrack, FramesGoOnScreenAsTheirSoundIsHeard) {
  run(300);
  ASSERT_GE(m_shown.size(), 290u);
  expect_in_sync();
}

// A sound server waking an idle output takes its time over the first buffer. The first frame
// is on screen from the first pass all the same, and stays there until the device runs; the
// frames after it follow the device's clock as ever, their sound exact.
TEST_F(PacedTrack, TheFirstFrameShowsAtOnceAndWaitsForTheDevice) {
  const std::int64_t wakes = 1500 * 441 / 10;  // 1.5 s
  m_device.start_at(wakes);
  run(300);
  ASSERT_GE(m_shown.size(), 290u);
  EXPECT_EQ(m_shown[0].tick, 0u);
  EXPECT_LE(m_shown[0].time, 10 * 441 / 10);  // the first pass
  EXPECT_GT(m_shown[1].time, wakes);
  expect_in_sync();
  EXPECT_EQ(m_device.underruns, 0);
  m_device.run_until(m_now + 10 * kPeriod);
  for (std::size_t tick = 0; tick < m_drawn.size(); ++tick) {
    const auto at = static_cast<std::int64_t>(tick) * kPeriod;
    EXPECT_EQ(index_at(m_device.stream, at), (m_drawn[tick].frame - 1) * kPeriod) << tick;
  }
}

// Frames that look like the one on screen are not shown again; a frame is compared with the
// one it replaces on screen, also when several come due at once.
TEST(FrameQueue, TellsWhetherTheFrameOnScreenLooksNew) {
  FrameQueue frames(4, 2);
  auto push = [&](std::int64_t start, std::uint8_t shade) {
    render::Framebuffer frame = frames.take_buffer();
    std::memset(frame.data(), shade, static_cast<std::size_t>(frame.stride()) * 2);
    frame.mark_dirty();
    frames.push(start, static_cast<std::uint64_t>(start), std::move(frame));
  };
  push(0, 10);
  push(1, 10);
  push(2, 20);
  push(3, 20);
  push(4, 10);
  push(5, 20);
  struct Step {
    std::int64_t position;
    bool changed;
    bool looks_new;
  };
  const Step steps[] = {
      {0, true, true},    // the first frame
      {1, true, false},   // drawn the same
      {1, false, false},  // nothing new due
      {2, true, true},
      {4, true, true},  // 3 and 4 at once: 4 is compared with 2, the one on screen
      {5, true, true},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(frames.advance_to(step.position), step.changed) << "at " << step.position;
    EXPECT_EQ(frames.shown_looks_new(), step.looks_new) << "at " << step.position;
    EXPECT_EQ(frames.shown_tick(), static_cast<std::uint64_t>(step.position));
  }
}

// A frame known to look like the one before it waits without pixels of its own and shows the
// pixels before it; when the oldest waiting frame is dropped, the repeat after it keeps them.
TEST(FrameQueue, RepeatsShowThePixelsBeforeThem) {
  auto draw = [](FrameQueue& frames, std::int64_t start, std::uint8_t shade) {
    render::Framebuffer frame = frames.take_buffer();
    std::memset(frame.data(), shade, static_cast<std::size_t>(frame.stride()) * 2);
    frame.mark_dirty();
    frames.push(start, static_cast<std::uint64_t>(start), std::move(frame));
  };
  auto repeat = [](FrameQueue& frames, std::int64_t start) {
    frames.push_repeat(start, static_cast<std::uint64_t>(start));
  };
  struct Step {
    std::int64_t position;
    bool looks_new;
    std::uint8_t shade;  // of the pixels on screen
  };
  auto expect = [](FrameQueue& frames, const Step& step) {
    EXPECT_TRUE(frames.advance_to(step.position)) << "at " << step.position;
    EXPECT_EQ(frames.shown_tick(), static_cast<std::uint64_t>(step.position));
    EXPECT_EQ(frames.shown_looks_new(), step.looks_new) << "at " << step.position;
    ASSERT_TRUE(frames.shown());
    EXPECT_EQ(frames.shown()->data()[0], step.shade) << "at " << step.position;
  };

  FrameQueue frames(4, 2, 3);  // three wait at most
  draw(frames, 0, 10);
  repeat(frames, 1);
  repeat(frames, 2);
  expect(frames, {1, true, 10});
  expect(frames, {2, false, 10});  // a repeat of what is on screen
  draw(frames, 3, 20);
  repeat(frames, 4);
  repeat(frames, 5);
  repeat(frames, 6);  // drops 3: 4 takes its pixels
  expect(frames, {6, true, 20});
  draw(frames, 7, 30);
  repeat(frames, 8);
  repeat(frames, 9);
  draw(frames, 10, 40);  // drops 7: 8 takes its pixels
  expect(frames, {9, true, 30});
  expect(frames, {10, true, 40});

  FrameQueue one(4, 2, 1);  // one waits at most: a repeat takes the pixels of the one dropped
  draw(one, 0, 50);
  repeat(one, 1);
  expect(one, {1, true, 50});
}

TEST(WallClockPacer, OneTickPerFrameTimeCatchingUpAtMostThree) {
  // A counter of 1000 counts a second at 25 fps: a tick every 40 counts.
  struct Case {
    std::uint64_t now;
    int due;
    std::uint64_t until_next;
  };
  const Case cases[] = {
      {1000, 1, 40},  // the first call starts the clock
      {1039, 0, 1},  {1040, 1, 40},
      {1100, 1, 20}, {1240, 3, 40},  // four due after a stall: three run, the fourth is let go
      {1280, 1, 40}, {1279, 0, 41},  // a counter that steps back runs nothing
  };
  WallClockPacer pacer(1000, 25);
  for (const Case& c : cases) {
    EXPECT_EQ(pacer.take_due(c.now), c.due) << "at " << c.now;
    EXPECT_EQ(pacer.until_next(c.now), c.until_next) << "at " << c.now;
  }
}

TEST(DeviceWatch, GivesUpOnADeviceThatStopsOrNeverStarts) {
  using Verdict = DeviceWatch::Verdict;
  struct Look {
    int queued;
    std::uint64_t now;  // a clock of 1000 counts a second
    Verdict verdict;
  };
  struct Case {
    const char* what;
    std::vector<Look> looks;
  };
  const Case cases[] = {
      {"a device slow to start is given 5 s",
       {{4552, 0, Verdict::kTaking},
        {6316, 100, Verdict::kTaking},  // filled: not a take
        {6316, 4900, Verdict::kTaking},
        {6316, 5101, Verdict::kNotStarting}}},
      {"once taking, 1 s without a take is a stop",
       {{6316, 0, Verdict::kTaking},
        {5292, 300, Verdict::kTaking},
        {5292, 1299, Verdict::kTaking},
        {5292, 1301, Verdict::kStopped}}},
      {"an empty queue waits on the loop, not the device",
       {{6316, 0, Verdict::kTaking}, {0, 200, Verdict::kTaking}, {0, 9000, Verdict::kTaking}}},
  };
  for (const Case& c : cases) {
    DeviceWatch watch(1000, 0);
    for (const Look& look : c.looks)
      EXPECT_EQ(watch.look(look.queued, look.now), look.verdict) << c.what << ", at " << look.now;
  }
}

// The pacer relies on the device queue's byte count being an exact frame count.
TEST(SdlAudioOutput, QueuedFramesAreExactlyThoseQueued) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << SDL_GetError();
  {
    auto output = SdlAudioOutput::open(kBuffer);
    ASSERT_TRUE(output) << SDL_GetError();
    EXPECT_EQ(output->buffer_frames(), kBuffer);
    std::vector<float> period(2 * kPeriod, 0.25f);
    for (int n = 1; n <= 3; ++n) {
      output->push(period.data(), kPeriod - n % 2);  // the device is paused: nothing is taken
      EXPECT_EQ(output->queued_frames(), n * kPeriod - (n + 1) / 2);
    }
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
}  // namespace platform::sdl
