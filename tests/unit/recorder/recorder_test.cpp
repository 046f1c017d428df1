// The voice recorder's panel on a small timeline with the headless platform: recording from
// the microphone, playing back from memory, the end-of-sound steps, and the states in between.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "platform/headless/headless_platform.h"
#include "recorder/register.h"
#include "recorder/voice_recorder.h"
#include "scene_fixture.h"

namespace recorder {
namespace {

using scene::testing::LibraryBuilder;
// At 44100 samples to the second, the rate at which 44100 samples read as "1.0 s" below, one
// period is 40 ms of sound.
constexpr int kPeriod = 1764;

// Builds a one-frame "main" holding the 30-frame panel "Recordd". The controls are placed on the
// panel's frame 18 alone, so tests can reach them only while the panel stands open there.
scene::Library recorder_library() {
  scene::Library library = LibraryBuilder()
                               .symbol("button", 1, false)
                               .symbol("look", 2, false)
                               .symbol("message", 10, false)
                               .symbol("bar", 8, false)
                               .symbol("note", 1, false)
                               .symbol("field", 1, false)
                               .kind(scene::SymbolKind::Text)
                               .symbol("panel", 30)
                               .child("rec_btn", "button", 18, 18)
                               .child("rec_lab", "look", 18, 18)
                               .child("rec_mesg", "message", 18, 18)
                               .child("play_btn", "button", 18, 18)
                               .child("play_lab", "look", 18, 18)
                               .child("play_mesg", "message", 18, 18)
                               .child("exitt2", "message", 18, 18)
                               .child("mic_note", "note", 18, 18)
                               .child("rec_len", "field", 18, 18)
                               .child("wave1", "bar", 18, 18)
                               .child("wave2", "bar", 18, 18)
                               .symbol("main", 1, false)
                               .child("Recordd", "panel", 1, 1)
                               .build("main");
  // The class name ties the panel symbol to the script that register_classes() registers. It has
  // to be set before the scene is made from the library, or recorder() would have no VoiceRecorder
  // to return.
  library.symbols[static_cast<std::size_t>(library.find("panel"))].class_name =
      recorder::kClassName;
  return library;
}

class RecorderTest : public ::testing::Test {
 protected:
  RecorderTest()
      : m_library(recorder_library()),
        m_platform([this](const std::string& line) { m_out.push_back(line); }) {
    register_classes(m_registry, m_platform, nullptr);
    m_scene = std::make_unique<scene::Scene>(m_library, m_registry);
    // Set before start(), so that problems reported while the scene starts are collected too.
    m_scene->set_problem_reporter([this](const std::string& p) { m_problems.push_back(p); });
    m_scene->start();
    m_platform.set_capture(true);
  }

  // One frame as the loop runs it: the period's sound, the notices, the tick.
  void frames(int n) {
    // Sound is mixed before notices go out, and notices before the tick, so a sound that ends in
    // this period has its completion handled before the clips advance.
    for (int i = 0; i < n; ++i) {
      m_platform.mix_period({}, kPeriod);
      m_platform.mixer().dispatch_notices();
      m_scene->tick();
    }
  }
  // Playing from frame 2, sixteen ticks bring the panel to frame 18, where its controls are.
  void open() {
    panel().goto_and_play(2);
    frames(16);
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_EQ(panel().current_frame(), recorder::kFrames.open);
  }
  // Needs an open panel, since "exitt2" exists only there. From frame 18 of 30 the way round to
  // frame 1 takes 13 ticks, so 20 leave some to spare and also show that the panel stays at frame
  // 1.
  void close() {
    click("exitt2");
    frames(20);
    ASSERT_EQ(panel().current_frame(), 1);
  }
  void click(const std::string& child) { m_scene->dispatch(at(child), scene::Event::Click); }
  // The same button starts and stops a capture. No frame runs in between, so the samples are fed
  // straight to the capture and no playback time passes.
  void record(int samples) {
    click("rec_btn");
    m_platform.microphone().feed(samples, 441);
    click("rec_btn");
  }
  scene::Clip& panel() { return *m_scene->find("Recordd"); }
  scene::Clip& at(const std::string& child) { return *panel().child(child); }
  // The cast is unchecked and relies on the class name given to the panel in recorder_library().
  VoiceRecorder& recorder() { return *static_cast<VoiceRecorder*>(panel().script()); }
  bool shown(const std::string& child) { return at(child).visible(); }
  // The played samples: left and right equal, silence dropped.
  std::vector<float> heard() {
    // Covers everything captured since the fixture was built, not just the latest playback. Zero
    // samples inside a recording are dropped along with the silence around it, which is why tests
    // compare the size with a tolerance.
    std::vector<float> out;
    const auto& c = m_platform.captured();
    for (std::size_t i = 0; i + 1 < c.size(); i += 2) {
      EXPECT_EQ(c[i], c[i + 1]);
      if (c[i] != 0) out.push_back(c[i]);
    }
    return out;
  }
  // Counts over all output so far, so the number grows from one playback to the next unless a test
  // clears m_out.
  int completions() const {
    return static_cast<int>(std::count(m_out.begin(), m_out.end(), "SOUND_COMPLETE"));
  }

  scene::Library m_library;
  // Declared before m_platform, whose output callback appends to it, so the vector is built
  // earlier and destroyed later than the platform.
  std::vector<std::string> m_out;
  std::vector<std::string> m_problems;
  platform::headless::HeadlessPlatform m_platform;
  scene::ScriptRegistry m_registry;
  // Last, so that the scene is destroyed before the library, the registry and the platform.
  std::unique_ptr<scene::Scene> m_scene;
};

TEST_F(RecorderTest, RecordStopAndPlayToTheEndThenAgainFromTheStart) {
  open();
  EXPECT_FALSE(shown("play_btn"));
  EXPECT_FALSE(shown("play_lab"));
  EXPECT_FALSE(shown("mic_note"));
  EXPECT_FALSE(at("rec_lab").mouse_enabled());
  EXPECT_EQ(at("rec_len").text(), "No recording yet");

  click("rec_btn");
  EXPECT_TRUE(recorder().recording());
  EXPECT_EQ(at("rec_lab").current_frame(), 2);
  EXPECT_TRUE(at("rec_mesg").playing());
  // Two feeds of unequal size must join into one recording: 30000 + 14100 = 44100 samples, or 1.0
  // s.
  m_platform.microphone().feed(30000, 441);
  m_platform.microphone().feed(14100, 441);
  EXPECT_FALSE(shown("play_btn")) << "no recording is held until one is stopped";
  click("rec_btn");
  EXPECT_FALSE(recorder().recording());
  EXPECT_EQ(recorder().held_samples(), 44100u);
  EXPECT_TRUE(shown("play_btn"));
  EXPECT_EQ(at("rec_len").text(), "Your recording: 1.0 s");
  EXPECT_TRUE(shown("wave1"));
  EXPECT_GT(at("wave1").current_frame(), 1);

  // The second round shows that reaching the end rewinds. Thirty periods mix 52920 samples, enough
  // for the 44100 held.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    click("play_btn");
    EXPECT_TRUE(recorder().playing());
    EXPECT_FALSE(shown("rec_btn"));
    EXPECT_EQ(at("play_lab").current_frame(), 2);
    frames(30);
    EXPECT_EQ(completions(), round);
    EXPECT_FALSE(recorder().playing());
    EXPECT_TRUE(shown("rec_btn"));
    EXPECT_EQ(at("play_lab").current_frame(), 1);
    EXPECT_EQ(recorder().read_position(), 0u);
  }
  // Each round played the recording whole, at the rate it was recorded.
  const std::vector<float> played = heard();
  EXPECT_NEAR(static_cast<double>(played.size()), 2 * 44100.0, 2 * 200.0);
  EXPECT_TRUE(m_problems.empty());
}

TEST_F(RecorderTest, StopAndPlayAgainGoesOnFromTheFirstSampleNotHandedOver) {
  open();
  record(3 * 8192);
  click("play_btn");
  frames(1);  // one request: 8192 frames handed over
  click("play_btn");
  // The position counts samples handed over, not samples heard: one period mixed only 1764 frames,
  // yet the position has moved by the full request of 8192.
  EXPECT_EQ(recorder().read_position(), 8192u);
  click("play_btn");
  // The remaining 16384 samples need ten periods.
  frames(20);
  EXPECT_EQ(completions(), 1);
  EXPECT_EQ(recorder().read_position(), 0u);
}

TEST_F(RecorderTest, ANewRecordingReplacesTheHeldOneOnlyWhenStopped) {
  open();
  record(1000);
  click("rec_btn");
  m_platform.microphone().feed(500, 441);
  EXPECT_EQ(recorder().held_samples(), 1000u);
  EXPECT_TRUE(shown("play_btn")) << "the held recording stays playable";
  click("play_btn");  // recording and playing at once
  EXPECT_TRUE(recorder().recording() && recorder().playing());
  EXPECT_FALSE(shown("rec_btn"));
  // Three periods mix 5292 samples, well past the 1000 of the held recording, so playback ends
  // while the capture is still running.
  frames(3);
  EXPECT_EQ(completions(), 1);
  EXPECT_TRUE(recorder().recording()) << "the capture goes on";
  EXPECT_TRUE(shown("rec_btn"));
  click("rec_btn");
  EXPECT_EQ(recorder().held_samples(), 500u);
}

TEST_F(RecorderTest, ACaptureEndsByItselfAtTheBound) {
  open();
  click("rec_btn");
  const int chunk = 1 << 20;
  // The bound of 300 s is about 13.23 million samples. The 13th chunk crosses it and must be cut
  // to fit; the loop feeds a 14th, which arrives after the capture has ended and must change
  // nothing.
  for (std::size_t fed = 0; fed < VoiceRecorder::kMaxRecordingSamples + chunk; fed += chunk)
    m_platform.microphone().feed(chunk, 441);
  EXPECT_FALSE(recorder().recording());
  EXPECT_FALSE(m_platform.microphone().subscribed());
  EXPECT_EQ(recorder().held_samples(), VoiceRecorder::kMaxRecordingSamples);
  EXPECT_TRUE(shown("play_btn"));
  EXPECT_EQ(at("rec_len").text(), "Your recording: 300.0 s");
  // Held in blocks, with no room for a second copy; given back when the panel opens again.
  EXPECT_LE(recorder().kept_samples(), VoiceRecorder::kMaxRecordingSamples * 101 / 100);
  close();
  open();
  EXPECT_EQ(recorder().kept_samples(), 0u);
}

TEST_F(RecorderTest, ANewRecordingGivesBackTheOneBeforeIt) {
  open();
  record(441000);
  // A tenth of the length before it, so storage kept from the first recording would break the
  // limit of twice the held size.
  record(44100);
  EXPECT_EQ(recorder().held_samples(), 44100u);
  EXPECT_LE(recorder().kept_samples(), 2 * 44100u) << "the ten seconds before are given back";
}

TEST_F(RecorderTest, PlaybackGoesOnAndEndsAfterThePanelCloses) {
  open();
  record(20000);
  click("play_btn");
  // The 20000 samples last into the 12th period, so the sound ends during these 20 frames, after
  // the panel has left the frame that holds its controls. The end-of-sound steps must cope with
  // that.
  close();
  frames(20);
  EXPECT_EQ(completions(), 1);
  EXPECT_NEAR(static_cast<double>(heard().size()), 20000.0, 200.0);
  // The streamed message is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(m_problems.empty()) << m_problems.front();
}

TEST_F(RecorderTest, OpeningAgainStartsEmptyAndEndsWhatWasLeftRunning) {
  open();
  // Closing and opening take 20 + 16 = 36 periods, or 63504 samples, so the playback cannot have
  // ended by itself.
  record(200000);     // longer than closing and opening again take
  click("rec_btn");   // a new capture, left running
  click("play_btn");  // and a playback of the held one
  close();
  open();
  EXPECT_FALSE(recorder().recording());
  EXPECT_FALSE(recorder().playing());
  EXPECT_FALSE(m_platform.microphone().subscribed()) << "the old capture is unsubscribed";
  EXPECT_EQ(recorder().held_samples(), 0u);
  EXPECT_FALSE(shown("play_btn"));
  // heard() accumulates, so the old playback's samples are already in this count; only growth
  // after it would show the sound still running.
  const std::size_t before = heard().size();
  frames(40);
  EXPECT_EQ(heard().size(), before) << "the old playback does not go on";
  EXPECT_EQ(completions(), 0);
}

TEST_F(RecorderTest, WithoutAMicrophoneARecordingIsEmptyAndPlaysAsEndingAtOnce) {
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "permission refused" : "no microphone");
    // completions() counts all output, so the first round's line must go before the second expects
    // exactly one.
    m_out.clear();
    if (refused) {
      // Undoes the first round's setting, leaving the refused permission as the only obstacle.
      m_platform.microphone().set_available(true);
      m_platform.microphone().set_permission(platform::MicPermission::Denied);
    } else {
      m_platform.microphone().set_available(false);
    }
    open();
    EXPECT_TRUE(shown("mic_note"));
    record(1000);
    EXPECT_EQ(recorder().held_samples(), 0u);
    // An empty recording still counts as one held: the play button appears, and playing it must
    // report completion like any other.
    EXPECT_TRUE(shown("play_btn"));
    click("play_btn");
    frames(2);
    EXPECT_EQ(completions(), 1);
    EXPECT_FALSE(recorder().playing());
    close();
  }
}

}  // namespace
}  // namespace recorder
