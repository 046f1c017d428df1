// Fitting a grammar narration segment into its slot between slide cues.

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
    const NarrationFit fit = fit_narration(segment, c.samples, kSamplesPerFrame);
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

}  // namespace
}  // namespace coursec
