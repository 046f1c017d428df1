// The speaking practice's parts on their own: what the feedback says at each step of a hearing
// (with a hearing made up in the test), and the practice line played on its track as the
// conversation plays it, without moving the conversation on.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "conversation/conversation_controls.h"
#include "mini_course.h"
#include "recorder/model_line.h"
#include "recorder/practice_feedback.h"

namespace recorder {
namespace {

// Checks the feedback and the line's playback apart from the recorder's panel. The feedback tests
// take one recording through reset, hear and poll against a fake hearing whose answer is prepared
// beforehand, and read the stage, summary and report between those calls. The playback tests run a
// real track of a small course whose conversation has been halted, and poll once after each tick,
// so the tick on which a line ends can be pinned exactly.
constexpr int kRate = 44100;

// Gives `result` at the poll after `polls_first` polls that give nothing.
class FakePending : public PendingHearing {
 public:
  FakePending(speech::HeardLine result, int polls_first)
      : m_result(std::move(result)), m_polls_first(polls_first) {}
  std::optional<speech::HeardLine> poll() override {
    // The counter is tested before it is lowered: with 2, two polls give nothing and the third
    // gives the result. Later polls would give the result again, so handing it over just once is
    // up to the feedback under test.
    if (m_polls_first-- > 0) return std::nullopt;
    return m_result;
  }

 private:
  speech::HeardLine m_result;
  int m_polls_first;
};

// Records what it was asked to hear and how often, so a test can tell a refused recording
// (`starts` stays 0) from one that was passed on.
class FakeHearing : public PracticeHearing {
 public:
  HearingState open() override { return HearingState::ready; }
  std::unique_ptr<PendingHearing> start(std::vector<float> samples, int rate,
                                        std::string line_text) override {
    heard_samples = samples.size();
    heard_rate = rate;
    heard_text = line_text;
    ++starts;
    // The result and the poll count are copied into the pending hearing here, so a test has to set
    // both before it calls hear; later changes don't reach a hearing already under way.
    return std::make_unique<FakePending>(result, polls_first);
  }

  speech::HeardLine result;
  int polls_first = 2;
  int starts = 0;
  std::size_t heard_samples = 0;
  int heard_rate = 0;
  std::string heard_text;
};

// `which` runs parallel to `words`, one flag for each word in the same order. `nothing` marks a
// recording in which no speech was found, which has its own summary instead of a count.
speech::HeardLine heard(std::vector<std::string> words, std::vector<bool> which,
                        bool nothing = false) {
  return {std::move(words), std::move(which), nothing};
}

const PracticeLine kLine{5, "Good morning, Tom."};

TEST(PracticeFeedback, HearsAStoppedRecordingAndSaysWhatItHeard) {
  FakeHearing hearing;
  hearing.result = heard({"Good", "morning,", "Tom."}, {true, false, true});
  PracticeFeedback feedback;
  feedback.reset(kLine);
  EXPECT_EQ(feedback_summary(feedback), "");
  // One second of sound at kRate. Its content doesn't matter, because the fake looks only at the
  // number of samples.
  feedback.hear(std::vector<float>(kRate, 0.1f), kRate, &hearing);
  EXPECT_EQ(hearing.heard_text, kLine.text);
  EXPECT_EQ(hearing.heard_samples, std::size_t{kRate});
  EXPECT_EQ(hearing.heard_rate, kRate);
  EXPECT_EQ(feedback.stage(), PracticeFeedback::Stage::Hearing);
  EXPECT_EQ(feedback_summary(feedback), "Listening to your recording…");
  // The report stays at none until a result is in, even though the summary already shows that a
  // hearing is running.
  EXPECT_EQ(feedback_report(feedback), "feedback none");
  EXPECT_FALSE(feedback.poll());
  EXPECT_FALSE(feedback.poll());
  EXPECT_TRUE(feedback.poll());
  EXPECT_FALSE(feedback.poll());  // the result comes once
  EXPECT_EQ(feedback.stage(), PracticeFeedback::Stage::Heard);
  EXPECT_EQ(feedback_summary(feedback), "2 of 3 words heard");
  // The report drops the punctuation around a word ("morning," becomes morning:0), while the
  // marked text below keeps it and puts it inside the stars ("**Tom.**").
  EXPECT_EQ(feedback_report(feedback), "feedback line=5 heard=2 of=3 words=Good:1,morning:0,Tom:1");
  EXPECT_EQ(marked_words(*feedback.result()), "**Good** morning, **Tom.**");
  EXPECT_FALSE(feedback.all_heard());
  // A new recording forgets the result; a new opening forgets the line too.
  feedback.clear();
  EXPECT_EQ(feedback_report(feedback), "feedback none");
  feedback.reset(std::nullopt);
  EXPECT_FALSE(feedback.line());
}

// `line` and `hearing` say whether the feedback is given a practice line and a hearing at all; a
// false `hearing` is passed as a null pointer.
struct NoHearingCase {
  const char* what;
  bool line, hearing;
  std::size_t samples;
  PracticeFeedback::Stage stage;
  const char* summary;
};

TEST(PracticeFeedback, RecordingsThatAreNotHeard) {
  using Stage = PracticeFeedback::Stage;
  // The longest recording still heard, in samples. The bound is inclusive: the cases below expect
  // exactly `limit` to be heard and `limit + 1` to be turned down.
  const std::size_t limit = std::size_t{speech::kMaxHearingSeconds} * kRate;
  for (const NoHearingCase& c : {
           NoHearingCase{"no line to practise", false, true, 100, Stage::Idle, ""},
           NoHearingCase{"the course cannot hear", true, false, 100, Stage::Idle, ""},
           NoHearingCase{"an empty recording (no microphone)", true, true, 0, Stage::Idle, ""},
           NoHearingCase{"just too long", true, true, limit + 1, Stage::TooLong,
                         "Say one line at a time"},
           NoHearingCase{"as long as may be", true, true, limit, Stage::Hearing,
                         "Listening to your recording…"},
       }) {
    FakeHearing hearing;
    PracticeFeedback feedback;
    feedback.reset(c.line ? std::optional(kLine) : std::nullopt);
    feedback.hear(std::vector<float>(c.samples), kRate, c.hearing ? &hearing : nullptr);
    EXPECT_EQ(feedback.stage(), c.stage) << c.what;
    EXPECT_EQ(feedback_summary(feedback), c.summary) << c.what;
    // A recording that is turned down must not reach the hearing at all, so a start is expected
    // only in the case that ends in the Hearing stage.
    EXPECT_EQ(hearing.starts, c.stage == Stage::Hearing ? 1 : 0) << c.what;
    EXPECT_EQ(feedback_report(feedback), "feedback none") << c.what;
  }
}

struct ResultCase {
  speech::HeardLine heard;
  const char* summary;
  bool all_heard;
  const char* report;
};

TEST(PracticeFeedback, SummariesOfWhatWasHeard) {
  for (const ResultCase& c : {
           ResultCase{heard({"Good", "morning,", "Tom."}, {true, true, true}), "3 of 3 words heard",
                      true, "feedback line=5 heard=3 of=3 words=Good:1,morning:1,Tom:1"},
           ResultCase{heard({"Yes."}, {true}), "1 of 1 word heard", true,
                      "feedback line=5 heard=1 of=1 words=Yes:1"},
           ResultCase{heard({"Good", "morning,", "Tom."}, {false, false, false}, true),
                      "I could not hear you. Speak a little louder and closer to the microphone.",
                      false, "feedback line=5 heard=0 of=3 words=Good:0,morning:0,Tom:0"},
           ResultCase{heard({"I'd", "like", "a", "kilo,", "\"please\"."},
                            {true, false, false, true, true}),
                      "3 of 5 words heard", false,
                      "feedback line=5 heard=3 of=5 words=I'd:1,like:0,a:0,kilo:1,please:1"},
       }) {
    FakeHearing hearing;
    hearing.result = c.heard;
    // No empty polls, so the first poll already has to bring the result.
    hearing.polls_first = 0;
    PracticeFeedback feedback;
    feedback.reset(kLine);
    feedback.hear(std::vector<float>(10), kRate, &hearing);
    ASSERT_TRUE(feedback.poll());
    EXPECT_EQ(feedback_summary(feedback), c.summary);
    EXPECT_EQ(feedback.all_heard(), c.all_heard) << c.summary;
    EXPECT_EQ(feedback_report(feedback), c.report);
  }
}

// The hearing under way when a new recording starts is dropped, and gives nothing later.
TEST(PracticeFeedback, ANewRecordingDropsTheHearingUnderWay) {
  FakeHearing hearing;
  hearing.result = heard({"Yes."}, {true});
  PracticeFeedback feedback;
  feedback.reset(kLine);
  feedback.hear(std::vector<float>(10), kRate, &hearing);
  feedback.clear();
  // Five polls go past the fake's two empty ones; had the hearing been kept, the third would have
  // returned true.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(feedback.poll());
  EXPECT_EQ(feedback.stage(), PracticeFeedback::Stage::Idle);
}

class ModelLineTest : public ::testing::Test {
 protected:
  ModelLineTest() { conversation::halt_conversation(m_course.scene()); }
  // Ticks, polling after each as the recorder does; how many polls asked for the recording.
  int ticks(int n) {
    int asked = 0;
    for (int i = 0; i < n; ++i) {
      m_course.ticks(1);
      asked += m_model.poll(m_course.scene()) ? 1 : 0;
    }
    return asked;
  }
  scene::Clip& at(const std::string& path) { return m_course.at(path); }

  conversation::testing::MiniCourse m_course;
  ModelLine m_model;
};

TEST_F(ModelLineTest, PlaysTheLinesSegmentToItsCueAndTheConversationStaysWhereItWas) {
  const int shown = m_course.line();
  m_model.play(m_course.scene(), 5, false);
  const int label = at("mysound").symbol().frame_of("s5");
  EXPECT_EQ(at("mysound").current_frame(), label);
  EXPECT_TRUE(m_model.playing());
  // The cue lies kSegmentFrames - 1 ticks after the label, so this stops one tick short of it,
  // with the line still playing.
  EXPECT_EQ(ticks(conversation::testing::kSegmentFrames - 2), 0);
  EXPECT_TRUE(m_model.playing());
  EXPECT_EQ(ticks(1), 0);  // the cue: the line is over, nothing follows it
  EXPECT_FALSE(m_model.playing());
  EXPECT_FALSE(at("mysound").playing());
  // Frame 1 is where the pause clock rests. In the conversation a cue would start it, and the text
  // would advance when it ran out.
  EXPECT_EQ(at(conversation::kPauseClock).current_frame(), 1);
  EXPECT_FALSE(at(conversation::kPauseClock).playing());
  // Longer than the longest pause, which advances the text after 170 ticks, so a pause started by
  // mistake would show as a changed line.
  ticks(300);
  EXPECT_EQ(m_course.line(), shown);
}

TEST_F(ModelLineTest, BothAsksForTheRecordingOnceAtTheLinesEnd) {
  m_model.play(m_course.scene(), 100, true);  // on the second track
  EXPECT_TRUE(at("mysound2").playing());
  EXPECT_EQ(ticks(conversation::testing::kSegmentFrames - 2), 0);
  // The request comes on the very tick that reaches the cue, and the 50 ticks after it must bring
  // no second one.
  EXPECT_EQ(ticks(1), 1);
  EXPECT_EQ(ticks(50), 0);
}

// The line is started with the recording due to follow, so this also shows that stopping cancels
// that request and not just the sound.
TEST_F(ModelLineTest, StoppedTheLineIsSilentAndNothingFollows) {
  m_model.play(m_course.scene(), 5, true);
  ticks(3);
  m_model.stop(m_course.scene());
  EXPECT_FALSE(at("mysound").playing());
  EXPECT_EQ(ticks(30), 0);
}

}  // namespace
}  // namespace recorder
