// Fitting a grammar narration segment into its slot between slide cues: its sentences, the
// pauses between them, a little faster where needed, or refused at its slide.

#include <gtest/gtest.h>

#include "narration_audio.h"

namespace coursec {
namespace {

constexpr int kSamplesPerFrame = 1764;

TEST(NarrationFit, SpeechStartsAfterALeadInAndLongSpeechIsSpedUpALittleOrRefused) {
  GrammarTopic topic;
  topic.file = "grammar/topic1.yaml";
  GrammarSlide slide;
  slide.heading = "Near and far";
  slide.source_line = 7;
  // A slot of 1000 frames: 40 s, of which 39.2 s hold speech.
  const NarrationSegment segment{"l1", 2, 3126, 4126, &slide, &topic};
  const long long room = 1000LL * kSamplesPerFrame - kSpeechRate * 8 / 10;
  const struct {
    long long samples;
    double speed_up;
    bool refused;
  } cases[] = {{room / 2, 1.0, false},
               {room, 1.0, false},
               {room * 105 / 100, 1.05, false},
               {room * 120 / 100, 1.2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.samples);
    const NarrationFit fit = fit_narration(segment, {c.samples}, kSamplesPerFrame);
    EXPECT_EQ(fit.start, 3125LL * kSamplesPerFrame + kSpeechRate * 3 / 10);
    EXPECT_NEAR(fit.speed_up, c.speed_up, 0.001);
    EXPECT_EQ(!fit.problem.empty(), c.refused);
    if (c.refused) {
      EXPECT_EQ(fit.problem.rfind("grammar/topic1.yaml:7: ", 0), 0u) << fit.problem;
      EXPECT_NE(fit.problem.find("7.8 s more than its slot of 39.2 s"), std::string::npos)
          << fit.problem;
    }
  }
}

// A slot of 1000 frames (39.2 s of room) and sentences of the given lengths.
NarrationFit fit_sentences(const std::vector<double>& seconds) {
  static GrammarTopic topic{1, "grammar/topic1.yaml", "", "", "", {}};
  static GrammarSlide slide{"Near and far", "", {}, "", 7};
  const NarrationSegment segment{"l1", 2, 3126, 4126, &slide, &topic};
  std::vector<long long> sentences;
  for (const double s : seconds) sentences.push_back(static_cast<long long>(s * kSpeechRate));
  return fit_narration(segment, sentences, kSamplesPerFrame);
}

long long total(const std::vector<long long>& samples) {
  long long sum = 0;
  for (const long long n : samples) sum += n;
  return sum;
}

TEST(NarrationFit, PausesBetweenSentencesFillTheSlotWithinTheirBoundsAndNeverOverflowIt) {
  const long long room = 1000LL * kSamplesPerFrame - kSpeechRate * 8 / 10;
  const auto shortest = static_cast<long long>(kShortestPause * kSpeechRate);
  const auto longest = static_cast<long long>(kLongestPause * kSpeechRate);
  const struct {
    std::vector<double> seconds;
    double filled;  // of the room, with the pauses; 0: not checked
    long long pause;
    double speed_up;
  } cases[] = {
      // 30 s of speech in six sentences: 5.28 s of silence, shared out to the sample.
      {{5, 5, 5, 5, 5, 5}, kFullSlot, 0, 1.0},
      // Little speech, many gaps: the pauses stop at their longest and the segment ends early.
      {{1, 1, 1, 1}, 0, longest, 1.0},
      // Speech that nearly fills the slot keeps the shortest pauses, within the slot.
      {{12, 12, 12.4}, 0, shortest, 1.0},
      // A little too long even so: played a little faster, pauses and all.
      {{13, 13, 13}, 0, shortest, (39.0 + 0.8) / 39.2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.seconds));
    const NarrationFit fit = fit_sentences(c.seconds);
    ASSERT_TRUE(fit.problem.empty()) << fit.problem;
    ASSERT_EQ(fit.pauses.size(), c.seconds.size() - 1);
    long long speech = 0;
    for (const double s : c.seconds) speech += static_cast<long long>(s * kSpeechRate);
    const long long length = speech + total(fit.pauses);
    EXPECT_LE(static_cast<double>(length) / fit.speed_up, static_cast<double>(room) + 1);
    EXPECT_NEAR(fit.speed_up, c.speed_up, 0.001);
    if (c.filled > 0) {
      EXPECT_NEAR(static_cast<double>(length), c.filled * static_cast<double>(room),
                  static_cast<double>(fit.pauses.size()));
    }
    for (const long long pause : fit.pauses) {
      EXPECT_GE(pause, shortest);
      EXPECT_LE(pause, longest);
      if (c.pause) {
        EXPECT_EQ(pause, c.pause);
      }
    }
  }
}

TEST(NarrationFit, SpeechThatCannotFitWithItsShortestPausesIsRefusedAtItsSlide) {
  // 42 s of speech and two pauses of at least 0.4 s: 42.8 s, faster than allowed to fit.
  const NarrationFit fit = fit_sentences({14, 14, 14});
  ASSERT_FALSE(fit.problem.empty());
  EXPECT_EQ(fit.problem.rfind("grammar/topic1.yaml:7: ", 0), 0u) << fit.problem;
  EXPECT_NE(fit.problem.find("lasts 42.8 s, 3.6 s more than its slot of 39.2 s"), std::string::npos)
      << fit.problem;
  EXPECT_TRUE(fit.pauses.empty());
}

TEST(NarrationSentences, ScriptsSplitAfterTheirClosingPunctuation) {
  const struct {
    const char* script;
    std::vector<std::string> sentences;
  } cases[] = {
      {"Hello, and welcome. Listen again! This, these. Is it free?",
       {"Hello, and welcome.", "Listen again!", "This, these.", "Is it free?"}},
      {"  Say it out loud  ", {"Say it out loud"}},
      {"Well done.\nOne more? Yes", {"Well done.", "One more?", "Yes"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(narration_sentences(c.script), c.sentences) << c.script;
}

}  // namespace
}  // namespace coursec
