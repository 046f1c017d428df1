// Hearing a line's words with the course's own bundle: its speech model and dictionary, and
// the speech of its first lesson as the recording. Then the job that keeps the hearing off
// the frames, in each of its ways, and cancelled midway.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "audio/decoder.h"
#include "bundle/loader.h"
#include "scene/content_contract.h"
#include "speech/hearing_job.h"
#include "speech/sphinx_hearer.h"

namespace speech {
namespace {

constexpr int kRate = 44100;
constexpr long long kSamplesPerFrame = 1764;
// Line 2, the first that a speaker says.
constexpr const char* kLine = "Good morning! How much are these apples?";

struct Course {
  scene::Library library;
  std::vector<float> line_two;  // its first reading, with the quiet before it
  std::vector<float> segment;   // all of its segment, as "Listen to the line" plays it
};

// Line `line`'s segment of the lesson's speech, from its label to the next cue: nothing when
// no speech track carries it.
std::vector<float> line_segment(const scene::Library& library, int line) {
  const std::string label = "s" + std::to_string(line);
  for (const char* name : {"mysound", "mysound2", "mysound3", "mysound4"}) {
    const int found = library.find(name);
    if (found < 0) continue;
    const auto& track = library.symbols[static_cast<std::size_t>(found)];
    const int first = track.frame_of(label);
    if (first == 0) continue;
    int cue = 0;
    for (const auto& text : track.data.at("cues")) {
      cue = scene::contract::whole_number(text).value_or(0);
      if (cue > first) break;
    }
    audio::Decoder decoder;
    if (!decoder.open(track.sound->file) || !decoder.seek((first - 1) * kSamplesPerFrame))
      return {};
    std::vector<float> stereo(2 * static_cast<std::size_t>((cue - first) * kSamplesPerFrame));
    const int got = decoder.read_stereo(stereo.data(), static_cast<int>(stereo.size() / 2));
    std::vector<float> mono;
    for (int i = 0; i < got; ++i) mono.push_back(stereo[2 * static_cast<std::size_t>(i)]);
    return mono;
  }
  return {};
}

// The first reading of a segment: up to the first pause after it, with a little quiet after.
std::vector<float> first_reading(std::vector<float> samples) {
  constexpr std::size_t kPause = kRate * 3 / 10;
  std::size_t quiet = 0;
  bool spoken = false;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const bool loud = std::fabs(samples[i]) > 0.01f;
    spoken = spoken || loud;
    quiet = loud ? 0 : quiet + 1;
    if (spoken && quiet == kPause) {
      samples.resize(i);
      break;
    }
  }
  return samples;
}

const Course& course() {
  static const Course c = [] {
    Course c;
    auto result = bundle::load_bundle(COURSE_BUNDLE_DIR);
    if (!result.ok()) {
      ADD_FAILURE() << bundle::format_problems(result.problems);
      return c;
    }
    c.library = std::move(*result.library);
    c.segment = line_segment(c.library, 2);
    if (c.segment.empty()) ADD_FAILURE() << "line 2's track does not play";
    c.line_two = first_reading(c.segment);
    return c;
  }();
  return c;
}

std::unique_ptr<SphinxHearer> open_hearer() {
  const auto& speech = course().library.speech;
  if (!speech) return nullptr;
  std::string error;
  auto hearer = SphinxHearer::open({speech->model_folder, speech->dictionary}, error);
  EXPECT_TRUE(hearer) << error;
  return hearer;
}

std::vector<bool> all(std::size_t n, bool heard) {
  return std::vector<bool>(n, heard);
}

TEST(SphinxHearer, HearsTheCoursesOwnLineAndNotAWordItDoesNotSay) {
  auto hearer = open_hearer();
  ASSERT_TRUE(hearer);
  ASSERT_GT(course().line_two.size(), std::size_t(kRate));
  struct Case {
    const char* text;
    std::vector<bool> heard;
  };
  const Case cases[] = {
      {kLine, all(7, true)},
      // The recording says "good" and "apples": each is not heard in another word's place.
      {"Nice morning! How much are these apples?", {false, true, true, true, true, true, true}},
      {"Good morning! How much are these lemons?", {true, true, true, true, true, true, false}},
      // Short words in another short word's place.
      {"Good morning! How much is these apples?", {true, true, true, true, false, true, true}},
      {"Good morning! How much are those apples?", {true, true, true, true, true, false, true}},
      // A word the dictionary lacks is never heard, and the others still are.
      {"Good morning! How much are these zqxw apples?",
       {true, true, true, true, true, true, false, true}},
  };
  for (const Case& c : cases) {
    const HeardLine heard = hearer->hear(course().line_two, kRate, c.text);
    EXPECT_EQ(heard.words, line_words(c.text));
    EXPECT_FALSE(heard.nothing_heard);
    EXPECT_EQ(heard.heard, c.heard) << c.text;
  }
}

// Each word's fit is its sounds against the best phones over the same frames: for the course's
// own voice, saying the line, the words fit about as well as the phones do. Each pass counts
// its frames from its own start; weighed against the wrong frames, the fits sat far below.
TEST(SphinxHearer, AWordFitsAgainstThePhonesOfItsOwnFrames) {
  auto hearer = open_hearer();
  ASSERT_TRUE(hearer);
  for (int time = 0; time < 2; ++time) {
    std::vector<float> fit = hearer->hear(course().line_two, kRate, kLine).fit;
    ASSERT_EQ(fit.size(), 7u);
    std::sort(fit.begin(), fit.end());
    EXPECT_GT(fit.front(), -3.0f) << "hearing " << time;
    EXPECT_LT(std::fabs(fit[fit.size() / 2]), 1.0f) << "hearing " << time;
  }
}

// A learner stops a moment after the line: what comes after it, the quiet of the course's
// own segment, silence or the room's hum, is not something else said.
TEST(SphinxHearer, ALineStoppedLateIsStillHeardWhole) {
  auto hearer = open_hearer();
  ASSERT_TRUE(hearer);
  std::uint32_t seed = 7;
  const auto hum = [&seed] {  // white noise at about -40 dBFS
    seed = seed * 1664525u + 1013904223u;
    return 0.017f * (static_cast<float>(seed >> 8) / float(1 << 24) - 0.5f);
  };
  const struct {
    const char* after;
    double seconds;
    bool humming;
  } cases[] = {{"silence", 0.4, false}, {"silence", 1.5, false}, {"hum", 1.0, true}};
  for (const auto& c : cases) {
    std::vector<float> late = course().segment;
    for (int i = 0; i < static_cast<int>(c.seconds * kRate); ++i)
      late.push_back(c.humming ? hum() : 0.0f);
    EXPECT_EQ(hearer->hear(late, kRate, kLine).heard, all(7, true))
        << c.seconds << " s of " << c.after;
  }
}

TEST(SphinxHearer, SilenceAndNothingAtAllAreNothingHeard) {
  auto hearer = open_hearer();
  ASSERT_TRUE(hearer);
  for (const std::vector<float>& recording :
       {std::vector<float>(2 * kRate, 0.0f), std::vector<float>(100, 0.001f),
        std::vector<float>{}}) {
    const HeardLine heard = hearer->hear(recording, kRate, kLine);
    EXPECT_TRUE(heard.nothing_heard) << recording.size();
    EXPECT_EQ(heard.heard, all(7, false));
  }
  // A recording with no rate of its own.
  EXPECT_TRUE(hearer->hear(course().line_two, 0, kLine).nothing_heard);
}

// What a recording is heard as depends on it and its line alone: not on the lines or the
// recordings heard before it, nor on its line having been heard before. Each case heard by a
// hearer of its own gives what one hearer gives, hearing them all in another order, a line
// again after others, and the same line twice running.
TEST(SphinxHearer, HearingDoesNotDependOnWhatWasHeardBefore) {
  const char* const texts[] = {kLine, "Good morning! They're two euros a kilo.",
                               "Great. I'd like a kilo, please.",
                               "Here you are. Do you need anything else?"};
  struct Case {
    int recording;  // the line whose segment is heard
    int text;       // the line it is heard as
  };
  const Case cases[] = {{0, 0}, {1, 1}, {0, 1}, {2, 2}, {3, 3}, {2, 0}, {3, 2}, {1, 3}};
  std::vector<std::vector<float>> recordings;
  for (int line = 2; line <= 5; ++line) {
    recordings.push_back(line_segment(course().library, line));
    ASSERT_GT(recordings.back().size(), std::size_t(kRate)) << line;
  }
  const auto hear = [&](SphinxHearer& hearer, const Case& c) {
    return hearer.hear(recordings[static_cast<std::size_t>(c.recording)], kRate, texts[c.text]);
  };
  std::vector<HeardLine> alone;
  for (const Case& c : cases) {
    auto hearer = open_hearer();
    ASSERT_TRUE(hearer);
    alone.push_back(hear(*hearer, c));
  }
  const auto same = [](const HeardLine& a, const HeardLine& b) {
    return a.words == b.words && a.heard == b.heard && a.nothing_heard == b.nothing_heard &&
           a.evidence == b.evidence && a.fit == b.fit;
  };
  // Its own lines heard, and another line's recording.
  EXPECT_EQ(alone[0].heard, all(7, true));
  EXPECT_LT(alone[2].heard_count(), 3);
  auto hearer = open_hearer();
  ASSERT_TRUE(hearer);
  for (std::size_t i : {7, 6, 5, 5, 4, 3, 2, 1, 0, 0, 3, 6}) {
    const HeardLine heard = hear(*hearer, cases[i]);
    EXPECT_TRUE(same(heard, alone[i])) << "case " << i;
  }
}

TEST(SphinxHearer, TellsWhichModelFileIsMissing) {
  std::string error;
  EXPECT_FALSE(SphinxHearer::open({"/nonexistent/model", "/nonexistent/words.dict"}, error));
  EXPECT_NE(error.find("/nonexistent/model/mdef"), std::string::npos) << error;
}

// A hearer that says which of its hearings this was, for the job's ways without a recogniser.
class CountingHearer final : public LineHearer {
 public:
  HeardLine hear(std::span<const float> samples, int, std::string_view line_text) override {
    HeardLine h;
    h.words = line_words(line_text);
    h.heard.assign(h.words.size(), !samples.empty());
    ++hearings;
    return h;
  }
  int hearings = 0;
};

std::optional<HeardLine> poll_until_done(HearingJob& job, int* polls = nullptr) {
  for (int n = 1;; ++n) {
    if (auto heard = job.poll()) {
      if (polls) *polls = n;
      return heard;
    }
    std::this_thread::yield();
  }
}

// The ways of hearing this build has: a WebAssembly build has no threads.
const std::vector<HearingPolicy>& every_way() {
  static const std::vector<HearingPolicy> ways = {
      HearingPolicy::at_first_poll,
      HearingPolicy::in_slices,
#ifndef __EMSCRIPTEN__
      HearingPolicy::on_thread,
#endif
  };
  return ways;
}

TEST(HearingJob, EachWayGivesTheSameResultAndKeepsIt) {
  auto hearer = open_hearer();
  ASSERT_TRUE(hearer);
  const HeardLine expected = hearer->hear(course().line_two, kRate, kLine);
  for (const HearingPolicy policy : every_way()) {
    HearingJob job(*hearer, course().line_two, kRate, kLine, policy);
    int polls = 0;
    const auto heard = poll_until_done(job, &polls);
    EXPECT_EQ(heard->heard, expected.heard);
    if (policy == HearingPolicy::at_first_poll) {
      EXPECT_EQ(polls, 1);
    }
    // A bounded time per poll: a line's search takes far longer than one.
    if (policy == HearingPolicy::in_slices) {
      EXPECT_GE(polls, 2);
    }
    EXPECT_EQ(job.poll()->heard, expected.heard);
  }
  // The default pass of a hearer without pieces of its own.
  CountingHearer counting;
  HearingJob job(counting, {0.5f}, kRate, "One two", HearingPolicy::in_slices);
  EXPECT_EQ(job.poll()->heard, all(2, true));
  EXPECT_EQ(job.poll()->heard, all(2, true));
  EXPECT_EQ(counting.hearings, 1);
}

TEST(HearingJob, CancelledMidwayLeavesTheHearerReady) {
  auto hearer = open_hearer();
  ASSERT_TRUE(hearer);
  const HeardLine expected = hearer->hear(course().line_two, kRate, kLine);
  {
    HearingJob sliced(*hearer, course().line_two, kRate, kLine, HearingPolicy::in_slices);
    EXPECT_FALSE(sliced.poll());
    EXPECT_TRUE(hearer->busy());
    // A second job while the first lives waits for it.
    HearingJob second(*hearer, course().line_two, kRate, kLine, HearingPolicy::at_first_poll);
    EXPECT_FALSE(second.poll());
  }
  EXPECT_FALSE(hearer->busy());
#ifndef __EMSCRIPTEN__
  { HearingJob threaded(*hearer, course().line_two, kRate, kLine, HearingPolicy::on_thread); }
#endif
  { HearingJob never_polled(*hearer, course().line_two, kRate, kLine, HearingPolicy::in_slices); }
  EXPECT_FALSE(hearer->busy());
  // Dropped as another line's search was about to be set up, the last line's search let go.
  {
    auto pass = hearer->start(course().line_two, kRate, "Good morning! They're two euros a kilo.");
    while (!pass->long_step()) ASSERT_FALSE(pass->step(kSliceSamples));
  }
  EXPECT_FALSE(hearer->busy());
  HearingJob after(*hearer, course().line_two, kRate, kLine, HearingPolicy::at_first_poll);
  EXPECT_EQ(after.poll()->heard, expected.heard);
}

// A hearer whose passes take `steps` pieces, each a millisecond on the clock the test keeps.
class SteppingHearer final : public LineHearer {
 public:
  explicit SteppingHearer(std::chrono::steady_clock::time_point& clock) : m_clock(clock) {}
  HeardLine hear(std::span<const float>, int, std::string_view) override { return {}; }
  std::unique_ptr<HearingPass> start(std::span<const float>, int, std::string_view) override {
    struct Pass final : HearingPass {
      SteppingHearer& of;
      explicit Pass(SteppingHearer& h) : of(h) {}
      bool step(std::size_t) override {
        of.m_clock += std::chrono::milliseconds(long_step() ? 10 : 1);
        return ++of.steps_taken == of.steps;
      }
      HeardLine result() override { return {}; }
      bool long_step() const override { return of.steps_taken == of.long_at; }
    };
    return std::make_unique<Pass>(*this);
  }
  int steps = 0, steps_taken = 0;
  int long_at = -1;  // the step that takes 10 ms

 private:
  std::chrono::steady_clock::time_point& m_clock;
};

// In slices, the polls of one frame share its hearing time, however many ticks poll: a frame
// that ran four ticks hears no more than one that ran one.
TEST(HearingJob, InSlicesAFramesPollsShareItsHearingTime) {
  auto clock = std::chrono::steady_clock::time_point{};
  SliceBudget budget(std::chrono::milliseconds(6), [&clock] { return clock; });
  SteppingHearer hearer(clock);
  hearer.steps = 20;
  HearingJob job(hearer, {0.5f}, kRate, "One two", HearingPolicy::in_slices, &budget);
  budget.new_frame();
  for (int tick = 0; tick < 4; ++tick) EXPECT_FALSE(job.poll());
  EXPECT_EQ(hearer.steps_taken, 6);
  // The next frame hears on; each frame hears a piece at least.
  budget.new_frame();
  EXPECT_FALSE(job.poll());
  EXPECT_EQ(hearer.steps_taken, 12);
  SliceBudget instant(std::chrono::microseconds(0), [&clock] { return clock; });
  HearingJob slow(hearer, {0.5f}, kRate, "One two", HearingPolicy::in_slices, &instant);
  hearer.steps_taken = 0;
  hearer.steps = 2;
  instant.new_frame();
  EXPECT_FALSE(slow.poll());
  EXPECT_EQ(hearer.steps_taken, 1);
  instant.new_frame();
  EXPECT_TRUE(slow.poll());
  // Without a budget of its own, each poll has the default time: the job ends all the same.
  hearer.steps_taken = 0;
  hearer.steps = 3;
  HearingJob alone(hearer, {0.5f}, kRate, "One two", HearingPolicy::in_slices);
  EXPECT_TRUE(poll_until_done(alone));
}

// A long piece of a pass waits for a frame of its own rather than follow the frame's other
// pieces: in a frame that has heard already, it would make the frame late.
TEST(HearingJob, InSlicesALongPieceStartsAFrame) {
  auto clock = std::chrono::steady_clock::time_point{};
  SliceBudget budget(std::chrono::milliseconds(6), [&clock] { return clock; });
  SteppingHearer hearer(clock);
  hearer.steps = 10;
  hearer.long_at = 3;
  HearingJob job(hearer, {0.5f}, kRate, "One two", HearingPolicy::in_slices, &budget);
  budget.new_frame();
  EXPECT_FALSE(job.poll());
  EXPECT_EQ(hearer.steps_taken, 3);
  budget.new_frame();
  EXPECT_FALSE(job.poll());
  EXPECT_EQ(hearer.steps_taken, 4);
  EXPECT_TRUE(budget.overran());
  budget.new_frame();
  EXPECT_TRUE(job.poll());
  EXPECT_EQ(hearer.steps_taken, 10);
}

// The loop owner hears in every frame, ticking or not; a tick's poll after it in the same frame
// hears no more and gives the result once it is there. A frame whose hearing ran far past its
// time says so, however the time was spent.
TEST(HearingJob, InSlicesTheLoopOwnerHearsInEveryFrame) {
  auto clock = std::chrono::steady_clock::time_point{};
  SliceBudget budget(std::chrono::milliseconds(6), [&clock] { return clock; });
  SteppingHearer hearer(clock);
  hearer.steps = 14;
  HearingJob job(hearer, {0.5f}, kRate, "One two", HearingPolicy::in_slices, &budget);
  budget.new_frame();
  job.hear();
  EXPECT_EQ(hearer.steps_taken, 6);
  EXPECT_FALSE(budget.overran());
  EXPECT_FALSE(job.poll());  // the frame's tick
  EXPECT_EQ(hearer.steps_taken, 6);
  budget.new_frame();  // a frame without a tick hears as much
  job.hear();
  EXPECT_EQ(hearer.steps_taken, 12);
  budget.new_frame();
  job.hear();
  EXPECT_EQ(hearer.steps_taken, 14);
  job.hear();  // done: nothing more is heard
  EXPECT_EQ(hearer.steps_taken, 14);
  EXPECT_TRUE(job.poll());
  // Time past the frame's hearing time: a little is a piece's end, half of it or more is long.
  budget.new_frame();
  clock += std::chrono::milliseconds(8);
  EXPECT_FALSE(budget.overran());
  clock += std::chrono::milliseconds(1);
  EXPECT_TRUE(budget.overran());
  // A budget's first ask in a frame is yes, however late it comes: each frame hears a piece.
  EXPECT_TRUE(budget.time_left());
  EXPECT_FALSE(budget.time_left());
}

}  // namespace
}  // namespace speech
