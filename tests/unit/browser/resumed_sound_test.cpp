#include "platform/browser/resumed_sound.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using platform::browser::ResumedSound;

// A device that records what it is told.
class ToldDevice : public platform::windowed::SoundDevice {
 public:
  ToldDevice(std::vector<bool>& told, std::optional<std::string>& verdict)
      : m_told(told), m_verdict(verdict) {}
  void push(const float*, int frames) override { m_queued += frames; }
  int queued_frames() const override { return m_queued; }
  void set_playing(bool playing) override { m_told.push_back(playing); }
  int buffer_frames() const override { return 1024; }
  std::optional<std::string> stalled() override { return m_verdict; }

 private:
  std::vector<bool>& m_told;
  std::optional<std::string>& m_verdict;
  int m_queued = 0;
};

struct Resumed {
  std::vector<bool> told;
  std::optional<std::string> verdict;  // the device's own watchdog's
  bool running = false;
  ResumedSound sound{std::make_unique<ToldDevice>(told, verdict), [this] { return running; }};
};

TEST(ResumedSound, StartsOnlyOnceTheAudioContextRuns) {
  Resumed r;
  r.sound.set_playing(true);
  for (int pass = 0; pass < 3; ++pass) EXPECT_EQ(r.sound.stalled(), std::nullopt);
  EXPECT_TRUE(r.told.empty());  // a suspended context is no stalled device
  r.running = true;
  EXPECT_EQ(r.sound.stalled(), std::nullopt);
  EXPECT_EQ(r.told, std::vector<bool>{true});
  r.sound.stalled();
  EXPECT_EQ(r.told, std::vector<bool>{true});  // told once
}

TEST(ResumedSound, StartsAtOnceWhenTheContextAlreadyRuns) {
  Resumed r;
  r.running = true;
  r.sound.set_playing(true);
  EXPECT_EQ(r.told, std::vector<bool>{true});
}

TEST(ResumedSound, StoppedBeforeItStartedNeverStarts) {
  Resumed r;
  r.sound.set_playing(true);
  r.sound.set_playing(false);
  r.running = true;
  EXPECT_EQ(r.sound.stalled(), std::nullopt);
  EXPECT_TRUE(r.told.empty());
}

TEST(ResumedSound, TheDevicesWatchdogSpeaksOnlyOnceStarted) {
  Resumed r;
  r.verdict = "the sound device has stopped taking sound";
  r.sound.set_playing(true);
  EXPECT_EQ(r.sound.stalled(), std::nullopt);
  r.running = true;
  EXPECT_EQ(r.sound.stalled(), r.verdict);
  r.sound.set_playing(false);
  EXPECT_EQ(r.told, (std::vector<bool>{true, false}));
  EXPECT_EQ(r.sound.stalled(), std::nullopt);  // stopped by the loop: nothing to watch
}

TEST(ResumedSound, QueuesWhileSuspended) {
  Resumed r;
  r.sound.set_playing(true);
  const float period[4] = {};
  r.sound.push(period, 2);
  EXPECT_EQ(r.sound.queued_frames(), 2);
}

}  // namespace
