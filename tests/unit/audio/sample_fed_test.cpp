/*
 * Checks sounds whose samples come from request handlers: a test subscribes a handler, plays the
 * sound, mixes period by period and compares the output exactly with samples computed from ramps
 * or constants. Mixing pulls samples through the handlers, while end-of-sound notices come only
 * from a separate dispatch_notices() call, so tests look at the state between the two. The fixture
 * shares one mixer, one sound and a period counter among its helpers. The last tests build their
 * own mixers to check a sound that outlives its mixer and the global volume.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "test_sounds.h"

namespace audio {
namespace {

// 40 ms at the 44100 Hz output rate. It is well below the request limit, so one answer feeds
// several periods.
constexpr int kPeriod = 1764;

// Answers sample requests from a recording in memory, at most as many frames as asked for, as
// the voice recorder's playback does; keeps the size of every answer.
struct Feeder {
  std::vector<float> recording;  // interleaved stereo
  // Read position, kept between requests; a test sets it back to 0 to replay the recording.
  std::size_t next_frame = 0;
  // One entry per request, including a 0 when the recording was already used up.
  std::vector<int> answers;

  explicit Feeder(std::int64_t frames)
      : recording(testing::expected_stereo(testing::ramp, 2, 0, frames)) {}

  void answer(SampleRequest& request) {
    // A request offers the full limit even when the period being mixed is much shorter.
    EXPECT_EQ(request.max_frames(), kMaxRequestFrames);
    // Stops at whichever comes first, a full request or the end of the recording. The recording
    // holds two floats per frame, hence the division.
    while (request.written_frames() < request.max_frames() && next_frame < recording.size() / 2) {
      request.write(recording[2 * next_frame], recording[2 * next_frame + 1]);
      ++next_frame;
    }
    answers.push_back(request.written_frames());
  }
};

class SampleFedTest : public ::testing::Test {
 protected:
  // The buffer starts at 99 so that any sample the mixer leaves unwritten shows up in the
  // comparison. The counter rises after mixing, so a notice dispatched next records the number of
  // periods mixed so far.
  std::vector<float> mix_period(int frames = kPeriod) {
    std::vector<float> out(2 * frames, 99.0f);
    m_mixer.mix({}, out.data(), frames);
    ++m_period;
    return out;
  }

  std::shared_ptr<Feeder> feed(std::int64_t frames) {
    auto feeder = std::make_shared<Feeder>(frames);
    // The handler holds its own reference to the feeder, so a test may ignore the returned
    // pointer.
    m_sound->on_sample_request(key("feed"), [feeder](SampleRequest& r) { feeder->answer(r); });
    return feeder;
  }

  // Plays the sound and counts its end-of-sound notices, with the period each one came after.
  std::shared_ptr<SoundChannel> play_counting() {
    auto channel = m_sound->play();
    channel->on_sound_complete(key("count"), [this] { m_notice_periods.push_back(m_period); });
    return channel;
  }

  // All keys share one owner, so the name alone tells the fixture's handlers apart, and a handler
  // is removed by building the same key again.
  base::HandlerKey key(std::string name) const { return base::key_of(m_owner, std::move(name)); }

  base::Owner m_owner;
  Mixer m_mixer;
  // Initialised from m_mixer, so it has to stay declared after it.
  std::shared_ptr<SampleFedSound> m_sound = m_mixer.create_sample_fed_sound();
  int m_period = 0;  // periods mixed so far
  std::vector<int> m_notice_periods;
};

class SampleFedLengthTest : public SampleFedTest,
                            public ::testing::WithParamInterface<std::int64_t> {};

// Whatever the recording's length, every sample is heard once, in order, followed by silence;
// exactly one notice comes, from dispatch_notices() after the period of the last sample.
TEST_P(SampleFedLengthTest, PlaysTheWholeRecordingThenGivesOneNotice) {
  const std::int64_t length = GetParam();
  auto feeder = feed(length);
  auto channel = play_counting();
  // Rounds up to whole periods: 1 and 1764 frames both give 1, 1765 would give 2.
  const int last_period = static_cast<int>((length - 1) / kPeriod) + 1;

  std::vector<float> heard;
  // Three periods past the end show that silence lasts and that no second notice follows.
  for (int period = 0; period < last_period + 3; ++period) {
    const std::vector<float> out = mix_period();
    heard.insert(heard.end(), out.begin(), out.end());
    // With last_period 2, the sound ends while period 1 is mixed, yet the count is still 0 there;
    // the dispatch closing that round raises it, so period 2 sees 1.
    EXPECT_EQ(m_notice_periods.size(), period < last_period ? 0u : 1u) << "before dispatch";
    // Playing turns false as soon as the last sample is mixed, before the notice is dispatched.
    EXPECT_EQ(channel->playing(), period + 1 < last_period);
    m_mixer.dispatch_notices();
  }

  std::vector<float> expected = feeder->recording;
  expected.resize(heard.size(), 0.0f);
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(m_notice_periods, std::vector<int>{last_period});
  ASSERT_FALSE(feeder->answers.empty());
  // Comparing i + 1 with the size avoids subtracting from an unsigned value.
  for (std::size_t i = 0; i + 1 < feeder->answers.size(); ++i) {
    EXPECT_EQ(feeder->answers[i], kMaxRequestFrames) << "only the last answer is short";
  }
  // A short answer is what marks the end, so a recording of exactly kMaxRequestFrames needs a
  // second answer of 0 frames.
  EXPECT_LT(feeder->answers.back(), kMaxRequestFrames);
}

// The lengths sit on the edges: a single frame, one full period, one frame either side of the
// request limit, and longer recordings that need several requests. The last, 220517 frames, is 125
// periods and 17 frames.
INSTANTIATE_TEST_SUITE_P(Lengths, SampleFedLengthTest,
                         ::testing::Values(1, kPeriod, kMaxRequestFrames - 1, kMaxRequestFrames,
                                           kMaxRequestFrames + 1, 2 * kMaxRequestFrames + 3616,
                                           5 * 44100 + 17));

TEST_F(SampleFedTest, NothingReceivedEndsInTheFirstPeriod) {
  m_sound->on_sample_request(key("empty"), [](SampleRequest&) {});
  auto channel = play_counting();
  EXPECT_EQ(mix_period(), std::vector<float>(2 * kPeriod));
  EXPECT_TRUE(m_notice_periods.empty());
  m_mixer.dispatch_notices();
  EXPECT_EQ(m_notice_periods, std::vector<int>{1});
  EXPECT_FALSE(channel->playing());

  // With no listener at all, a request is answered with nothing too.
  m_sound->off_sample_request(key("empty"));
  // The first channel has ended, so this one is new, and its notice is recorded with period 2.
  auto again = play_counting();
  mix_period();
  m_mixer.dispatch_notices();
  EXPECT_EQ(m_notice_periods, (std::vector<int>{1, 2}));
}

TEST_F(SampleFedTest, RequestsNeverAskOrTakeMoreThanTheLimit) {
  std::vector<int> answers;
  std::int64_t written = 0;
  m_sound->on_sample_request(key("greedy"), [&](SampleRequest& request) {
    // Writes more than a request takes. The counter also advances for the refused frames, so the
    // next request starts at source frame 10000, then 20000.
    for (int i = 0; i < 10000; ++i, ++written) {
      request.write(testing::ramp(written, 0), testing::ramp(written, 1));
    }
    answers.push_back(request.written_frames());
  });
  m_sound->play();
  // A period longer than one request is filled by several, in order.
  const std::vector<float> out = mix_period(20000);
  // Three full answers also show that nothing is requested beyond what the period needs.
  EXPECT_EQ(answers, (std::vector<int>{kMaxRequestFrames, kMaxRequestFrames, kMaxRequestFrames}));
  std::vector<float> expected;
  for (std::int64_t i = 0; i < 20000; ++i) {
    // Finds the source frame behind output frame i: the request it fell in times 10000, plus its
    // place within that request. Output frame kMaxRequestFrames is therefore source frame 10000,
    // the frames between having been dropped.
    const std::int64_t source = (i / kMaxRequestFrames) * 10000 + i % kMaxRequestFrames;
    expected.push_back(testing::ramp(source, 0));
    expected.push_back(testing::ramp(source, 1));
  }
  EXPECT_EQ(out, expected);
}

TEST_F(SampleFedTest, StopSilencesFromTheNextPeriodWithoutANotice) {
  auto feeder = feed(10 * kPeriod);
  auto channel = play_counting();
  mix_period();
  const std::vector<float> before = mix_period();
  // The second period covers frames 1764 to 3527, which are floats 2 * kPeriod up to 4 * kPeriod.
  EXPECT_EQ(before, std::vector<float>(feeder->recording.begin() + 2 * kPeriod,
                                       feeder->recording.begin() + 4 * kPeriod));
  channel->stop();
  EXPECT_FALSE(channel->playing());
  const std::size_t requests = feeder->answers.size();
  // Together with the two periods already mixed this spans 17640 frames, more than one request
  // holds, so a channel still running would have had to ask again.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(mix_period(), std::vector<float>(2 * kPeriod));
    m_mixer.dispatch_notices();
  }
  EXPECT_EQ(feeder->answers.size(), requests) << "a stopped channel asks for nothing";
  EXPECT_TRUE(m_notice_periods.empty());
}

TEST_F(SampleFedTest, StopBeforeTheNoticeIsDispatchedCancelsIt) {
  // 100 frames end within the first period, so the notice is already waiting when stop() is
  // called.
  feed(100);
  auto channel = play_counting();
  mix_period();
  channel->stop();
  m_mixer.dispatch_notices();
  EXPECT_TRUE(m_notice_periods.empty());
}

TEST_F(SampleFedTest, StopWhileAnsweringARequestSilencesThatPeriod) {
  std::shared_ptr<SoundChannel> channel;
  // Captures the channel by reference because it is assigned only after subscribing. This relies
  // on requests coming from mix() and not from play(), when the pointer would still be null.
  m_sound->on_sample_request(key("stopper"), [&](SampleRequest& request) {
    request.write(0.5f, 0.5f);
    channel->stop();
  });
  channel = play_counting();
  // Even the frame written before stop() is discarded.
  EXPECT_EQ(mix_period(), std::vector<float>(2 * kPeriod));
  m_mixer.dispatch_notices();
  EXPECT_TRUE(m_notice_periods.empty());
}

TEST_F(SampleFedTest, ListenersAnswerInSubscriptionOrderAndOnceEach) {
  std::vector<std::string> calls;
  const base::Owner a;
  const base::Owner b;
  m_sound->on_sample_request(base::key_of(a, "feed"), [&](SampleRequest& request) {
    calls.push_back("a");
    request.write(0.25f, 0.25f);
  });
  // Same owner and name as the first handler, so this one is ignored and the first stays. The same
  // name under owner b is a different key.
  m_sound->on_sample_request(base::key_of(a, "feed"),
                             [&](SampleRequest&) { calls.push_back("a again"); });
  m_sound->on_sample_request(base::key_of(b, "feed"), [&](SampleRequest& request) {
    calls.push_back("b");
    request.write(0.5f, -0.5f);
  });
  m_sound->on_sample_request(base::key_of(a, "other"),
                             [&](SampleRequest&) { calls.push_back("a other"); });
  m_sound->play();

  const std::vector<float> out = mix_period();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a other"}));
  // The handlers append to one shared request: a fills frame 0, b fills frame 1, and the rest is
  // silence.
  std::vector<float> expected(2 * kPeriod);
  expected[0] = expected[1] = 0.25f;
  expected[2] = 0.5f;
  expected[3] = -0.5f;
  EXPECT_EQ(out, expected);
}

// Handlers wiring and unwiring each other while they run: the change counts from the next
// request, and the handler being run is not destroyed under itself.
TEST_F(SampleFedTest, ListenersMayRewireDuringARequest) {
  std::vector<std::string> calls;
  auto late = [&](SampleRequest&) { calls.push_back("late"); };
  m_sound->on_sample_request(key("first"), [&, late](SampleRequest& request) {
    // The handler removes itself but goes on using its captures below, so it must stay alive until
    // it returns.
    m_sound->off_sample_request(key("first"));
    m_sound->on_sample_request(key("late"), late);
    calls.push_back("first");
    // A full answer keeps the sound going; a short one would end it before "late" could be asked.
    for (int i = 0; i < kMaxRequestFrames; ++i) request.write(0.0f, 0.0f);
  });
  auto channel = play_counting();
  // Six periods are 10584 frames, enough to use up the first answer and cause a second request.
  // Had "late" also joined the first request, it would be listed twice.
  for (int i = 0; i < 6; ++i) {
    mix_period();
    m_mixer.dispatch_notices();
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
  EXPECT_EQ(m_notice_periods.size(), 1u);
}

TEST_F(SampleFedTest, PlayingAgainAfterTheEndOrAStopGetsANewChannel) {
  // 3000 frames end in the second period, since 1764 < 3000 <= 3528.
  auto feeder = feed(3000);
  std::shared_ptr<SoundChannel> first = m_sound->play();
  EXPECT_EQ(m_sound->play(), first) << "already playing";
  std::shared_ptr<SoundChannel> second;
  // Runs inside dispatch_notices(), when the first channel is already over, so play() returns a
  // new one instead of the running one.
  first->on_sound_complete(key("replay"), [&] {
    first->off_sound_complete(key("replay"));
    feeder->next_frame = 0;
    second = m_sound->play();
  });
  mix_period();
  mix_period();
  m_mixer.dispatch_notices();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_TRUE(second->playing());
  EXPECT_EQ(mix_period(),
            std::vector<float>(feeder->recording.begin(), feeder->recording.begin() + 2 * kPeriod));

  second->stop();
  // One request had already drained all 3000 frames, so without rewinding the third channel would
  // receive nothing.
  feeder->next_frame = 0;
  auto third = m_sound->play();
  EXPECT_NE(third, second);
  EXPECT_EQ(mix_period(),
            std::vector<float>(feeder->recording.begin(), feeder->recording.begin() + 2 * kPeriod));
}

TEST(SampleFedLifetimeTest, SoundOutlivingItsMixerNeverPlays) {
  std::shared_ptr<SampleFedSound> sound;
  {
    Mixer mixer;
    sound = mixer.create_sample_fed_sound();
  }
  // play() still returns a channel to query once the mixer is gone, but it is not playing.
  auto channel = sound->play();
  EXPECT_FALSE(channel->playing());
}

// The global volume scales everything that is mixed: stream sound and sample-fed sound alike.
TEST(GlobalVolumeTest, ScalesStreamsAndSampleFedSounds) {
  testing::TempDir dir;
  const std::string path = dir.file("ramp.wav");
  testing::write_sound(path, testing::Codec::Wav16, 2, 10 * kPeriod, testing::ramp);
  const base::AssetRef ramp_file = testing::file_asset(path);
  for (const double volume : {1.0, 0.5, 0.0}) {
    SCOPED_TRACE(volume);
    Mixer mixer;
    mixer.set_global_volume(volume);
    EXPECT_EQ(mixer.global_volume(), volume);
    auto sound = mixer.create_sample_fed_sound();
    const base::Owner owner;
    sound->on_sample_request(base::key_of(owner, "feed"), [](SampleRequest& request) {
      while (request.written_frames() < request.max_frames()) request.write(0.25f, -0.125f);
    });
    sound->play();

    for (int period = 0; period < 3; ++period) {
      // The position moves on by one period per round; the file is ten periods long, so the stream
      // does not run out in three.
      const StreamRequest stream{1, ramp_file, std::int64_t{period} * kPeriod};
      std::vector<float> out(2 * kPeriod);
      mixer.mix({&stream, 1}, out.data(), kPeriod);
      const std::vector<float> ramp =
          testing::expected_stereo(testing::ramp, 2, period * kPeriod, kPeriod);
      for (int i = 0; i < kPeriod; ++i) {
        // Both sources are summed and then scaled. The sums stay inside -1 to 1, so clamping plays
        // no part here.
        ASSERT_FLOAT_EQ(out[2 * i], static_cast<float>((ramp[2 * i] + 0.25f) * volume));
        ASSERT_FLOAT_EQ(out[2 * i + 1], static_cast<float>((ramp[2 * i + 1] - 0.125f) * volume));
      }
    }
  }
}

// The factor is multiplied into float samples: one beyond a float's range would make that
// product undefined, so it is held at the largest float; one that is not a number is ignored.
TEST(GlobalVolumeTest, FactorsBeyondAFloatAreHeldAtItsLimit) {
  constexpr double kLargest = std::numeric_limits<float>::max();
  const double inf = std::numeric_limits<double>::infinity();
  // Pairs of the factor set and the factor expected back. NaN leaves the initial 1.0 in place.
  const std::pair<double, double> cases[] = {
      {1e308, kLargest},    {-1e308, -kLargest}, {inf, kLargest},     {-inf, -kLargest},
      {kLargest, kLargest}, {2.0, 2.0},          {std::nan(""), 1.0},
  };
  for (const auto& [factor, held] : cases) {
    SCOPED_TRACE(factor);
    Mixer mixer;
    mixer.set_global_volume(factor);
    EXPECT_EQ(mixer.global_volume(), held);
    auto sound = mixer.create_sample_fed_sound();
    const base::Owner owner;
    sound->on_sample_request(base::key_of(owner, "feed"), [](SampleRequest& request) {
      while (request.written_frames() < request.max_frames()) request.write(0.25f, 0.0f);
    });
    sound->play();
    std::vector<float> out(2 * kPeriod);
    mixer.mix({}, out.data(), kPeriod);
    // Output is limited to -1 to 1: a factor of 2 gives 0.5, while the largest float gives about
    // 8.5e37, held at 1.
    const float expected = std::clamp(static_cast<float>(0.25 * held), -1.0f, 1.0f);
    EXPECT_EQ(out[0], expected);
    EXPECT_EQ(out[1], 0.0f);  // silence times any factor stays silence, never NaN
  }
}

}  // namespace
}  // namespace audio
