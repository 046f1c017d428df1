// The course's own bundle, as the build compiles it: the conversation's counts, labels and
// cues, and its speech measured on the decoded audio.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "audio/decoder.h"
#include "bundle/loader.h"
#include "conversation/lesson_map.h"
#include "conversation/pause_labels.h"
#include "render/png_image.h"
#include "scene/tint.h"

#include "course_bundle.h"

namespace {

using conversation::kLessonFirstLines;

// 44100 / 25 = 1764, so frame n of a track starts at sample (n - 1) * 1764.
constexpr int kSamplesPerFrame = 1764;  // 44.1 kHz at 25 fps

using course_testing::course;

// The reference points into the library that course() keeps for the whole program. An unknown name
// throws, which gtest reports as a failure of the running test, before the negative index can be
// used.
const scene::SymbolDef& symbol(const std::string& name) {
  const int index = course().find(name);
  if (index < 0) throw std::runtime_error("no symbol " + name);
  return course().symbols[index];
}

// The cues are stored as text, in the order of the track. A track without them makes at() throw.
std::vector<int> cues_of(const scene::SymbolDef& track) {
  std::vector<int> cues;
  for (const auto& c : track.data.at("cues")) cues.push_back(std::stoi(c));
  return cues;
}

TEST(CourseBundle, LoadsAtTwentyFiveFramesPerSecond) {
  ASSERT_GE(course().root, 0);
  EXPECT_EQ(course().stage.fps, 25);
}

TEST(CourseBundle, LinesLessonsAndSpeakers) {
  const auto& txtcon = symbol("txtcon");
  EXPECT_EQ(txtcon.frame_count, 384);
  EXPECT_EQ(txtcon.class_name, conversation::kLineScriptClass);
  // The array counts from 0 and the labels from 1, so label l2 belongs to entry 1. The loop starts
  // at the second lesson and does not ask for a label l1.
  for (int l = 2; l <= 10; ++l)
    EXPECT_EQ(txtcon.frame_of("l" + std::to_string(l)), kLessonFirstLines[l - 1]);
  const auto& speakers = txtcon.data.at("speaker");
  // Must stop the test when it fails, because the loop below indexes up to entry 383.
  ASSERT_EQ(speakers.size(), 384u);
  const auto& persons = symbol("persons");
  std::set<std::string> used;
  for (int line = 1; line <= 384; ++line) {
    const std::string& who = speakers[line - 1];
    const bool first = std::count(kLessonFirstLines.begin(), kLessonFirstLines.end(), line) > 0;
    // Works both ways: the first line of a lesson has no photo, and no other line may lack one.
    EXPECT_EQ(who == "nophoto", first) << "line " << line;
    EXPECT_GT(persons.frame_of(who), 0) << who;
    if (!first) {
      // A speaker's label names the lesson of the line.
      const std::string lesson = "l" + std::to_string(conversation::lesson_of_line(line));
      // rfind at position 0 tests for a prefix. The letter after the lesson picks the word to
      // expect, and it also keeps lessons 1 and 10 apart: for l10man on a line of lesson 1 the
      // prefix would be l1man, which does not match.
      EXPECT_EQ(who.rfind(lesson + (who[lesson.size()] == 'w' ? "woman" : "man"), 0), 0u) << who;
      used.insert(who);
    }
  }
  EXPECT_EQ(used.size(), 29u);
  // The 29 speakers used and the nophoto label make 30, so no label is left without a line.
  EXPECT_EQ(persons.labels.size(), 30u);
}

// `cues` is how many there are, while `first_cue` and `last_cue` are frame numbers. The last cue
// must also be the track's last frame.
struct TrackCase {
  const char* name;
  int first_line, last_line, cues, first_cue, last_cue;
};

class SpeechTrack : public ::testing::TestWithParam<TrackCase> {};

TEST_P(SpeechTrack, CuesLabelsAndSpeechKeepTheirRules) {
  const TrackCase& t = GetParam();
  const auto& track = symbol(t.name);
  const auto cues = cues_of(track);
  ASSERT_EQ(static_cast<int>(cues.size()), t.cues);
  EXPECT_EQ(cues.front(), t.first_cue);
  EXPECT_EQ(cues.back(), t.last_cue);
  EXPECT_EQ(track.frame_count, t.last_cue);
  for (std::size_t i = 1; i < cues.size(); ++i) {
    // At 25 fps these limits are 2.84 and 31.44 seconds. The lower one also shows that the cues
    // rise, which the binary searches below rely on.
    EXPECT_GE(cues[i] - cues[i - 1], 71);
    EXPECT_LE(cues[i] - cues[i - 1], 786);
  }
  ASSERT_TRUE(track.sound);
  audio::Decoder decoder;
  ASSERT_TRUE(decoder.open(track.sound->file)) << decoder.error();
  // One frame more or less in the recording would shift it against the cues, so the length must
  // match to the sample: for the first track 19902 * 1764 = 35107128.
  EXPECT_EQ(decoder.length(), static_cast<std::int64_t>(t.last_cue) * kSamplesPerFrame);

  // Peak of the recording over [from, to) samples.
  std::vector<float> buffer;
  // A sample is a left and a right value, hence the factor 2. Only the `got` samples just read are
  // scanned, since the shared buffer may still hold values of an earlier call beyond them. Nothing
  // read gives a peak of 0.
  auto peak = [&](std::int64_t from, std::int64_t to) {
    buffer.resize(static_cast<std::size_t>(to - from) * 2);
    EXPECT_TRUE(decoder.seek(from));
    const int got = decoder.read_stereo(buffer.data(), static_cast<int>(to - from));
    float p = 0;
    for (int i = 0; i < got * 2; ++i) p = std::max(p, std::fabs(buffer[i]));
    return p;
  };
  int previous_label = 0;
  for (int line = t.first_line; line <= t.last_line; ++line) {
    const std::string label = "s" + std::to_string(line);
    const int at = track.frame_of(label);
    // Starting from 0, this asks for a label on frame 1 or later for the first line and then for
    // strictly rising frames.
    ASSERT_GT(at, previous_label) << label << " out of order";
    previous_label = at;
    // Frame 1 counts as a frame with an action, like every cue.
    EXPECT_FALSE(at == 1 || std::binary_search(cues.begin(), cues.end(), at))
        << label << " sits on a frame with an action";
    // The first cue strictly after the label ends its line. There is one, because the label is not
    // on a cue itself and the track's last frame is a cue.
    const int cue = *std::upper_bound(cues.begin(), cues.end(), at);
    // Both bounds are the starts of frames: a cue on frame 564 gives 563 * 1764 = 993132, so the
    // cue's own frame is left out of the line.
    const std::int64_t begin = static_cast<std::int64_t>(at - 1) * kSamplesPerFrame;
    const std::int64_t end = static_cast<std::int64_t>(cue - 1) * kSamplesPerFrame;
    // A short lead-in, then speech, and silence before the cue: nothing of the next line.
    EXPECT_LT(peak(begin, begin + 6000), 0.01) << label << ": speech in the lead-in";
    // The samples from 6000 to 10000 after the label are not checked, so speech may begin anywhere
    // between about 0.14 and 0.23 seconds.
    EXPECT_GT(peak(begin + 10000, begin + 32050), 0.1) << label << ": no speech after the lead-in";
    EXPECT_LT(peak(end - 10000, end), 0.01) << label << ": speech up to its cue";
  }
}

// The line ranges join without a gap from 1 to 384. Each track has one cue more than it has lines:
// 89 lines and 90 cues, or 103 lines and 104 cues.
INSTANTIATE_TEST_SUITE_P(Course, SpeechTrack,
                         ::testing::Values(TrackCase{"mysound", 1, 89, 90, 564, 19902},
                                           TrackCase{"mysound2", 90, 192, 104, 148, 20108},
                                           TrackCase{"mysound3", 193, 295, 104, 162, 19888},
                                           TrackCase{"mysound4", 296, 384, 90, 193, 19354}),
                         [](const auto& info) { return info.param.name; });

TEST(CourseBundle, PauseSelectorAndPauseClock) {
  const auto& clock = symbol("delaytime");
  EXPECT_EQ(clock.class_name, conversation::kPauseClockClass);
  EXPECT_EQ(clock.frame_count, 385);
  // Starts at 1 so that the first label has to come after frame 1. From then on each label must
  // lie between the end of the pause before it and its own end.
  int previous_end = 1;
  for (int i = 0; i < 4; ++i) {
    const int label = clock.frame_of("t" + std::to_string(i + 1));
    const int end = conversation::kPauseLabels[i].end;
    EXPECT_GT(label, previous_end);  // on a frame without an action, before its own end frame
    EXPECT_LT(label, end);
    previous_end = end;
  }
  const auto& selector = symbol("timerr");
  EXPECT_FALSE(selector.autoplay);  // it holds the learner's choice with no action of its own
  // Whichever frame the selector rests on must carry a label, or that position would name no
  // choice.
  for (int f = 1; f <= selector.frame_count; ++f) EXPECT_NE(selector.label_at(f), nullptr);
}

// Relative luminance and contrast ratio of two colours, as the accessibility guidelines define
// them.
double luminance(scene::Color c) {
  // Undoes the sRGB curve on one channel after scaling it to 0..1; very dark values lie on the
  // curve's straight part. White comes out as luminance 1 and black as 0.
  auto linear = [](std::uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// The lighter colour goes on top, so the order of the arguments does not matter. The result runs
// from 1 for equal luminance to 1.05 / 0.05 = 21 for black and white.
double contrast(scene::Color a, scene::Color b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The fill of the topmost rectangle that the root clip draws under `txtcon`'s origin.
scene::Color line_panel() {
  const auto& main = course().symbols[course().root];
  const auto txtcon = std::find_if(main.items.begin(), main.items.end(),
                                   [](const auto& i) { return i.instance_name == "txtcon"; });
  EXPECT_NE(txtcon, main.items.end());
  std::optional<scene::Color> fill;
  // Stops at txtcon, as what is placed after it would lie above it. Each later match replaces the
  // one before, which leaves the topmost rectangle.
  for (auto item = main.items.begin(); item != txtcon; ++item) {
    const auto& v = item->visual;
    if (!v || v->kind != scene::Visual::Kind::Shape || v->shape.kind != scene::ShapeKind::Rect ||
        !v->shape.fill)
      continue;
    const auto& t = item->transform;
    const double x = txtcon->transform.x, y = txtcon->transform.y;
    // The left and top edges belong to the rectangle and the right and bottom ones do not. Only
    // the position in the transform is used, so the size is taken as unscaled.
    if (x >= t.x && y >= t.y && x < t.x + v->shape.width && y < t.y + v->shape.height)
      fill = v->shape.fill;
  }
  EXPECT_TRUE(fill) << "no panel under txtcon";
  // After the failure is recorded, white stands in so that the caller can finish its other checks.
  return fill.value_or(scene::Color{255, 255, 255, 255});
}

// The swatches recolour the whole of txtcon; each must change what its text looks like and
// keep it readable on the panel, and each swatch's letter shows the colour it gives.
TEST(CourseBundle, EachSwatchVisiblyRecoloursTheLineTextAndKeepsItReadable) {
  const struct {
    const char* face;
    scene::Tint tint;
  } swatches[] = {
      {"swatch_orange_face", {0.996, 0.478, 0.082, 1, 0, 0, 0, 0}},
      {"swatch_blue_face", {16711680, 1, 1, 1, 0, 0, 0, 0}},
      {"swatch_white_face", {10, 10, 10, 1, 0, 0, 0, 0}},
  };
  const scene::Color panel = line_panel();
  // A set, so a colour shared by several lines is checked once. Alpha is not kept; the colours are
  // tested as opaque.
  std::set<std::tuple<int, int, int>> text_colours;
  for (const auto& item : symbol("txtcon").items)
    if (item.visual && item.visual->kind == scene::Visual::Kind::Text) {
      const scene::Color c = item.visual->style.color;
      text_colours.insert({c.r, c.g, c.b});
    }
  // Without any text the loop below would check nothing and the test would pass.
  ASSERT_FALSE(text_colours.empty());
  for (const auto& [r, g, b] : text_colours) {
    const scene::Color text{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                            static_cast<std::uint8_t>(b), 255};
    EXPECT_GE(contrast(text, panel), 4.5);
    for (const auto& s : swatches) {
      SCOPED_TRACE(s.face);
      const scene::Color tinted = s.tint.apply(text);
      EXPECT_GE(contrast(tinted, panel), 4.5);
      // The largest change in one channel decides. The channels are widened to int before the
      // subtraction, so 10 - 200 gives -190 and not a wrapped byte.
      const int change = std::max(
          {std::abs(tinted.r - text.r), std::abs(tinted.g - text.g), std::abs(tinted.b - text.b)});
      EXPECT_GE(change, 48) << "the tint hardly changes the text";
      std::optional<scene::Color> letter;
      // If a face holds several texts, the last one gives the letter's colour.
      for (const auto& item : symbol(s.face).items)
        if (item.visual && item.visual->kind == scene::Visual::Kind::Text)
          letter = item.visual->style.color;
      ASSERT_TRUE(letter);
      EXPECT_EQ(*letter, tinted) << "the swatch shows another colour than it gives";
    }
  }
}

}  // namespace
