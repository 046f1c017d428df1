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

// A slot of 1000 frames (39.2 s of room) and sentences of the given lengths, with the
// learner's turns after them.
NarrationFit fit_sentences(const std::vector<double>& seconds, const std::vector<int>& turns = {}) {
  static GrammarTopic topic{1, "grammar/topic1.yaml", "", "", "", {}};
  static GrammarSlide slide{"Near and far", "", {}, "", 7, {}};
  const NarrationSegment segment{"l1", 2, 3126, 4126, &slide, &topic};
  std::vector<long long> sentences;
  for (const double s : seconds) sentences.push_back(static_cast<long long>(s * kSpeechRate));
  return fit_narration(segment, sentences, kSamplesPerFrame, turns);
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

TEST(NarrationFit, ALearnersTurnLastsItsSentenceTimesTheTurnsAtLeastThreeSecondsAsPlayed) {
  const long long room = 1000LL * kSamplesPerFrame - kSpeechRate * 8 / 10;
  const auto seconds = [](long long samples) { return static_cast<double>(samples) / kSpeechRate; };
  const struct {
    std::vector<double> seconds;
    std::vector<int> turns;
    std::vector<double> pauses;  // as played, in seconds; 0: a plain pause
    double plain;                // a plain pause as played; 0: only within its bounds
    double speed_up;
  } cases[] = {
      // A short phrase still gets three seconds; a long one its own length, twice for x2.
      {{2, 1, 4, 2}, {0, 1, 2, 0}, {0, 3, 8}, kLongestPause, 1.0},
      // A turn after the last sentence is silence before the slide turns.
      {{2, 2}, {0, 1}, {0, 3}, kLongestPause, 1.0},
      // A turn that fits in the slot's last tenth leaves the plain pauses as they were
      // without it: (35.28 - 30) / 5 s.
      {{6, 6, 6, 6, 5, 1}, {0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 3}, 1.056, 1.0},
      // A longer one shortens them as far as it needs: (39.2 - 4 - 31) / 5 s.
      {{6, 6, 6, 6, 5, 2}, {0, 0, 0, 0, 0, 2}, {0, 0, 0, 0, 0, 4}, 0.84, 1.0},
      // Speech and plain pauses are sped up to make room; the turn keeps its length as played.
      {{18, 1, 17}, {0, 1, 0}, {0, 3}, 0, (36.0 + 0.4) / (39.2 - 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.seconds));
    const NarrationFit fit = fit_sentences(c.seconds, c.turns);
    ASSERT_TRUE(fit.problem.empty()) << fit.problem;
    ASSERT_EQ(fit.pauses.size(), c.pauses.size());
    EXPECT_NEAR(fit.speed_up, c.speed_up, 0.001);
    for (std::size_t i = 0; i < c.pauses.size(); ++i) {
      const double played = seconds(fit.pauses[i]) / fit.speed_up;
      if (c.pauses[i] > 0) {
        EXPECT_GE(played, c.pauses[i]) << i;
        EXPECT_NEAR(played, c.pauses[i], 0.001) << i;
      } else {
        EXPECT_GE(played, kShortestPause / fit.speed_up - 0.001) << i;
        EXPECT_LE(played, kLongestPause) << i;
        if (c.plain > 0) {
          EXPECT_NEAR(played, c.plain, 0.001) << i;
        }
      }
    }
    long long length = total(fit.pauses);
    for (const double s : c.seconds) length += static_cast<long long>(s * kSpeechRate);
    EXPECT_LE(static_cast<double>(length) / fit.speed_up, static_cast<double>(room) + 1);
  }
}

TEST(NarrationFit, TurnsThatLeaveTooLittleRoomAreRefusedAtTheSlideWithTheirShare) {
  // 36 s of speech would fit alone; with a turn of 2 x 3 s it lasts 42.4 s.
  const NarrationFit fit = fit_sentences({12, 3, 21}, {0, 2, 0});
  ASSERT_FALSE(fit.problem.empty());
  EXPECT_EQ(fit.problem.rfind("grammar/topic1.yaml:7: the narration of slide \"Near and far\"", 0),
            0u)
      << fit.problem;
  EXPECT_NE(fit.problem.find("lasts 42.4 s with 6.0 s of learner's turns, 3.2 s more than its "
                             "slot of 39.2 s on track l1; shorten its script"),
            std::string::npos)
      << fit.problem;
  EXPECT_TRUE(fit.pauses.empty());
}

TEST(NarrationScript, TurnMarksFollowTheirSentencesAndLeaveTheSpokenScript) {
  const struct {
    const char* written;
    const char* spoken;
    std::vector<int> turns;
    const char* problem;  // the start of the problem, or empty
  } cases[] = {
      {"Say after me. A few books. [pause] Good.",
       "Say after me. A few books. Good.",
       {0, 1, 0},
       ""},
      {"This is my pen. [pause x2] Well done! [pause]", "This is my pen. Well done!", {2, 1}, ""},
      {"No turns here.", "No turns here.", {0}, ""},
      {"Think [pause] again.", "", {}, "the mark [pause] must follow the end of a sentence"},
      {"[pause] Hello.", "", {}, "the mark [pause] must follow"},
      {"Twice. [pause] [pause]", "", {}, "the mark [pause] must follow"},
      {"Wait. [wait] Go.", "", {}, "the mark '[wait]' is not [pause] or [pause x2]"},
      {"Open. [pause", "", {}, "the mark '[pause' is not"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    const NarrationScript script = read_narration_script(c.written);
    if (*c.problem) {
      EXPECT_EQ(script.problem.rfind(c.problem, 0), 0u) << script.problem;
      continue;
    }
    EXPECT_EQ(script.problem, "");
    EXPECT_EQ(script.spoken, c.spoken);
    EXPECT_EQ(script.turns, c.turns);
    EXPECT_EQ(script.turns.size(), narration_sentences(script.spoken).size());
  }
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
