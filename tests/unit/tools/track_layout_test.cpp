// Speech track layout: cue counts and bounds, labels on frames without actions, speech inside
// its segment, and clear failures when speech cannot fit.

#include "track_layout.h"

#include <gtest/gtest.h>

namespace coursec {
namespace {

// Audio samples in one frame, used below to turn frame counts into sample positions: 44100 samples
// a second over 1764 makes 25 frames a second.
constexpr int kSpf = 1764;

std::vector<LineSpeech> speech_for(const TrackSpec& t, long long normal, long long slow) {
  std::vector<LineSpeech> s;
  for (int n = t.first_line; n <= t.last_line; ++n)
    s.push_back({n, normal + (n % 7) * 9000, slow ? slow + (n % 7) * 11000 : 0});
  return s;
}

class RealTracks : public ::testing::TestWithParam<TrackSpec> {};

TEST_P(RealTracks, LayoutKeepsEveryRuleOfTheTrack) {
  const TrackSpec& t = GetParam();
  // About three seconds of speech and four of slow reading: most lines get both readings.
  const auto speech = speech_for(t, 3 * 44100, 4 * 44100);
  const auto result = lay_out_track(t, speech);
  ASSERT_TRUE(result.layout) << result.error;
  const TrackLayout& l = *result.layout;
  EXPECT_TRUE(check_track_layout(t, l, speech).empty());
  const std::size_t n = static_cast<std::size_t>(t.last_line - t.first_line + 1);
  EXPECT_EQ(l.cues.size(), n + 1);
  EXPECT_EQ(l.cues.front(), t.first_cue);
  EXPECT_EQ(l.cues.back(), t.last_cue);
  EXPECT_EQ(l.frame_count, t.last_cue);
  for (std::size_t i = 1; i < l.cues.size(); ++i) {
    // Neighbouring cues stay 71 to 786 frames apart. The longest segment holds 785 frames of
    // speech, one less than the widest gap, as the failure message tested below says.
    EXPECT_GE(l.cues[i] - l.cues[i - 1], 71);
    EXPECT_LE(l.cues[i] - l.cues[i - 1], 786);
  }
  // The extra cue is the last one: it ends no segment.
  EXPECT_EQ(l.segments.back().cue_frame, l.cues[n - 1]);
  EXPECT_EQ(l.segments.front().label_frame, 2);
  int slow = 0;
  // A negative slow_start marks a segment without a slow reading, so this counts those that have
  // one.
  for (const auto& s : l.segments) slow += s.slow_start >= 0;
  EXPECT_GT(slow, static_cast<int>(n) / 2);
}

INSTANTIATE_TEST_SUITE_P(Course, RealTracks, ::testing::ValuesIn(speech_tracks()),
                         [](const auto& info) { return info.param.name; });

// The longest speech here is 4410 + 54000 samples, about 33 frames, far below the 71 frames
// between cues, so the gaps have to come from the layout's minimum and not from the speech.
TEST(TrackLayout, ShortSpeechStillMeetsTheMinimumGap) {
  const TrackSpec& t = speech_tracks()[0];
  const auto speech = speech_for(t, 4410, 0);
  const auto result = lay_out_track(t, speech);
  ASSERT_TRUE(result.layout) << result.error;
  EXPECT_TRUE(check_track_layout(t, *result.layout, speech).empty());
}

struct FailCase {
  const char* name;
  int line;  // the line given unusual speech
  long long normal_samples;
  const char* message;
};

class TrackLayoutFails : public ::testing::TestWithParam<FailCase> {};

TEST_P(TrackLayoutFails, SaysWhichLineCannotFit) {
  const TrackSpec& t = speech_tracks()[1];  // first cue 148: line 90 has 146 frames
  auto speech = speech_for(t, 2 * 44100, 0);
  // Only the chosen line is made too long; the others keep about two to three seconds, so the
  // error can be traced to that line.
  speech[GetParam().line - t.first_line].normal_samples = GetParam().normal_samples;
  const auto result = lay_out_track(t, speech);
  EXPECT_FALSE(result.layout);
  EXPECT_NE(result.error.find(GetParam().message), std::string::npos) << result.error;
}

// 790 frames of speech are reported as 805 needed, so the layout counts 15 frames beyond the
// speech itself. The second case asks for 150 frames where the fixed first cue leaves 146.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrackLayoutFails,
    ::testing::Values(
        FailCase{"LongerThanTheLongestGap", 120, 790LL * kSpf,
                 "line 120 needs 805 frames of speech but its segment holds at most 785"},
        FailCase{"FirstLineLongerThanItsFixedSlot", 90, 150LL * kSpf, "line 90 needs"}),
    [](const auto& info) { return info.param.name; });

TEST(TrackLayout, TooMuchSpeechForTheTrackIsReported) {
  const TrackSpec& t = speech_tracks()[3];
  auto speech = speech_for(t, 8 * 44100, 0);  // 89 lines of ~9 s do not fit 19,000 frames
  // The first line must end before cue 193, and eight seconds alone are 200 frames. Cut to one
  // second it fits, so the error is about the track's total and not about this line.
  speech[0].normal_samples = 44100;
  const auto result = lay_out_track(t, speech);
  ASSERT_FALSE(result.layout);
  EXPECT_NE(result.error.find("frames too long for the track's cues 193 to 19354"),
            std::string::npos)
      << result.error;
}

TEST(TrackLayout, CheckFindsALabelOnACueAndSpeechPastItsCue) {
  const TrackSpec& t = speech_tracks()[0];
  const auto speech = speech_for(t, 3 * 44100, 0);
  auto layout = *lay_out_track(t, speech).layout;
  // Segment i ends at cues[i], so this puts the label of the sixth segment on the cue that ends
  // the fifth. Messages count from one, hence s6 for index 5.
  layout.segments[5].label_frame = layout.cues[4];
  // Speech of at least three seconds, 75 frames, now starts two frames before its cue and must run
  // past it.
  layout.segments[9].normal_start =
      (layout.segments[9].cue_frame - 2) * static_cast<long long>(kSpf);
  const auto problems = check_track_layout(t, layout, speech);
  // Exactly two: the two edits trip one rule each, and the rest of the layout stays valid.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("segment s6 label sits on a frame with an action"), std::string::npos);
  EXPECT_NE(problems[1].find("segment s10 speech"), std::string::npos);
}

}  // namespace
}  // namespace coursec
