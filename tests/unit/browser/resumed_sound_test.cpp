/*
 * Checks that a sound device is held back until the page's audio context runs and enough frames
 * are queued. A test sets the page state and the device's verdict in a Resumed, drives the sound
 * through push, set_playing and stalled, then reads back the play and stop orders that reached the
 * device. The stalled() call doubles as the regular poll, so a change of page state takes effect
 * in the tests at the next such call.
 */
#include "platform/browser/resumed_sound.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using platform::browser::PageSound;
using platform::browser::ResumedSound;

// A device that records what it is told.
class ToldDevice : public platform::windowed::SoundDevice {
 public:
  ToldDevice(std::vector<bool>& told, std::optional<std::string>& verdict)
      : m_told(told), m_verdict(verdict) {}
  void push(const float*, int frames) override { m_queued += frames; }
  // Nothing drains this count, so queued frames stay queued for the whole test.
  int queued_frames() const override { return m_queued; }
  void set_playing(bool playing) override { m_told.push_back(playing); }
  int buffer_frames() const override { return 1024; }
  std::optional<std::string> stalled() override { return m_verdict; }

 private:
  std::vector<bool>& m_told;
  std::optional<std::string>& m_verdict;
  int m_queued = 0;
};

// The device keeps references to told and verdict and the lambda keeps this, so both are declared
// before sound, and a Resumed must stay where it was built. The 4 is the number of frames needed
// to start.
struct Resumed {
  std::vector<bool> told;
  std::optional<std::string> verdict;  // the device's own watchdog's
  PageSound page = PageSound::Suspended;
  ResumedSound sound{std::make_unique<ToldDevice>(told, verdict), [this] { return page; }, 4};

  void queue(int frames) {
    // Two floats a frame: 4 frames take 8 samples.
    const std::vector<float> samples(2 * frames);
    sound.push(samples.data(), frames);
  }
};

TEST(ResumedSound, StartsOnlyOnceTheAudioContextRuns) {
  Resumed r;
  r.queue(4);
  r.sound.set_playing(true);
  for (int pass = 0; pass < 3; ++pass) EXPECT_EQ(r.sound.stalled(), std::nullopt);
  EXPECT_TRUE(r.told.empty());  // a suspended context is no stalled device
  r.page = PageSound::Running;
  EXPECT_EQ(r.sound.stalled(), std::nullopt);
  EXPECT_EQ(r.told, std::vector<bool>{true});
  r.sound.stalled();
  EXPECT_EQ(r.told, std::vector<bool>{true});  // told once
}

TEST(ResumedSound, StartsAtOnceWhenTheContextAlreadyRunsAndItsQueueIsFilled) {
  Resumed r;
  r.page = PageSound::Running;
  r.queue(4);
  r.sound.set_playing(true);
  EXPECT_EQ(r.told, std::vector<bool>{true});
}

TEST(ResumedSound, StartsOnlyWithItsStartFramesQueued) {
  Resumed r;
  r.page = PageSound::Running;
  r.sound.set_playing(true);
  r.queue(3);
  EXPECT_EQ(r.sound.stalled(), std::nullopt);
  EXPECT_TRUE(r.told.empty());  // Web Audio would empty it at once
  r.queue(1);
  // The count is now 3 + 1 = 4, enough to start.
  r.sound.stalled();
  EXPECT_EQ(r.told, std::vector<bool>{true});
}

TEST(ResumedSound, StoppedBeforeItStartedNeverStarts) {
  Resumed r;
  r.queue(4);
  r.sound.set_playing(true);
  r.sound.set_playing(false);
  r.page = PageSound::Running;
  EXPECT_EQ(r.sound.stalled(), std::nullopt);
  EXPECT_TRUE(r.told.empty());
}

TEST(ResumedSound, TheDevicesWatchdogSpeaksOnlyOnceStarted) {
  Resumed r;
  r.verdict = "the sound device has stopped taking sound";
  r.queue(4);
  r.sound.set_playing(true);
  EXPECT_EQ(r.sound.stalled(), std::nullopt);
  r.page = PageSound::Running;
  // One call both starts the device and passes on its verdict.
  EXPECT_EQ(r.sound.stalled(), r.verdict);
  r.sound.set_playing(false);
  EXPECT_EQ(r.told, (std::vector<bool>{true, false}));
  EXPECT_EQ(r.sound.stalled(), std::nullopt);  // stopped by the loop: nothing to watch
}

TEST(ResumedSound, AContextSuspendedLaterHoldsTheDeviceUntilItRunsAgain) {
  Resumed r;
  r.queue(4);
  r.page = PageSound::Running;
  r.sound.set_playing(true);
  r.page = PageSound::Suspended;                            // a call, another app
  r.verdict = "the sound device has stopped taking sound";  // nothing taken meanwhile
  for (int pass = 0; pass < 3; ++pass) EXPECT_EQ(r.sound.stalled(), std::nullopt);
  // Three polls while suspended give a single stop order.
  EXPECT_EQ(r.told, (std::vector<bool>{true, false}));
  // Cleared first, since the poll that restarts the device also reports its verdict.
  r.verdict.reset();
  r.page = PageSound::Running;  // the next tap resumed it
  EXPECT_EQ(r.sound.stalled(), std::nullopt);
  EXPECT_EQ(r.told, (std::vector<bool>{true, false, true}));
}

TEST(ResumedSound, AContextThatCannotResumeIsADeviceThatDoesNotStart) {
  Resumed r;
  r.queue(4);
  r.sound.set_playing(true);
  r.page = PageSound::Failed;
  EXPECT_EQ(r.sound.stalled(), std::optional<std::string>("the page's sound does not start"));
  EXPECT_TRUE(r.told.empty());
}

}  // namespace
