// Sounds that arrive after the bundle was loaded: bound unopened as pending assets, then checked
// on arrival with the checks, and the messages, that the loader gives them when they are there.

#include <gtest/gtest.h>

#include "bundle/load_plan.h"
#include "bundle_test_support.h"

namespace bundle {
namespace {

using testing::kHead;

// At 25 fps the fake sound probe's 1000 Hz gives 40 samples, one byte each, a frame.
std::string sound_of_frames(int frames) {
  // Three frames give 3 * 40 = 120 bytes. The count is widened before the multiplication, so the
  // product is worked out as a size.
  return std::string(static_cast<std::size_t>(frames) * 40, 's');
}

// One sound and the bundle text that uses it. `symbols` is appended to kHead, and `path` must be
// the file that the text names, or the pending entry and the arrival would concern a file nobody
// uses.
struct ArrivalCase {
  const char* name;
  std::string symbols;                 // bundle.yaml from line 4
  std::string path;                    // the sound that arrives later
  std::optional<std::string> content;  // what arrives; nothing: the file never comes
};

// gtest prints a parameter through this operator when a case fails, so the report shows the case's
// name and not the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ArrivalCase& c) {
  return out << c.name;
}

// Turns problems into text so that two lists can be compared whole: wording, place and order must
// all agree.
std::vector<std::string> lines_of(const std::vector<Problem>& problems) {
  std::vector<std::string> lines;
  for (const auto& p : problems) lines.push_back(p.to_string());
  return lines;
}

class Arrival : public ::testing::TestWithParam<ArrivalCase> {};

// Loads the same bundle.yaml twice, once with the sound in the source and once with it only
// announced as pending. The first result is the yardstick for what the arrival must report in the
// second.
TEST_P(Arrival, FindsWhatTheLoaderFindsInTheFileAtTheStart) {
  const ArrivalCase& c = GetParam();
  MemorySource complete({{"bundle.yaml", kHead + c.symbols}});
  // `complete` serves both the first load and the later arrival. Without content nothing is added,
  // so the file is missing in both.
  if (c.content) complete.add(c.path, *c.content);
  const LoadResult at_start = load_bundle(complete, testing::fake_probes());

  LoadOptions options = testing::fake_probes();
  // The announced size differs from every real one in the cases (120, 160 and 40 bytes), so the
  // size checks below can tell the plan's figure from the arrived file's.
  options.pending[c.path] = 1234;
  const LoadResult later = load_bundle(MemorySource({{"bundle.yaml", kHead + c.symbols}}), options);
  // This load must succeed even where the sound will turn out bad, because nothing has been opened
  // yet.
  ASSERT_TRUE(later.ok()) << format_problems(later.problems);
  ASSERT_TRUE(later.pending && later.pending->contains(c.path));
  // Taken before the arrival and asked again after it, so the arrival has to fill the asset that
  // the library already holds.
  const base::AssetRef bound = later.library->symbols[0].sound->file;
  EXPECT_EQ(bound->size(), 1234);  // the plan's size, until it is here
  char byte = 0;
  EXPECT_EQ(bound->read_at(0, &byte, 1), -1);

  EXPECT_EQ(lines_of(later.pending->arrive(c.path, complete)), lines_of(at_start.problems));
  // A sound that arrives with problems stays pending; only one that passes its checks leaves the
  // list.
  EXPECT_EQ(later.pending->contains(c.path), !at_start.ok());
  if (at_start.ok()) {
    EXPECT_EQ(bound->size(), static_cast<std::int64_t>(c.content->size()));
    EXPECT_EQ(bound->read_at(0, &byte, 1), 1);
    EXPECT_EQ(byte, 's');
  }
}

// In the second case two symbols name the same file, so a single arrival must report what the
// loader finds for both uses. The case names become test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Sounds, Arrival,
    ::testing::Values(ArrivalCase{"fits", "  main: {frames: 3, sound: {file: audio/three.ogg}}\n",
                                  "audio/three.ogg", sound_of_frames(3)},
                      ArrivalCase{"too_long_for_its_clips",
                                  "  main: {frames: 3, sound: {file: audio/long.ogg}}\n"
                                  "  other: {frames: 9, sound: {file: audio/long.ogg, from: 8}}\n",
                                  "audio/long.ogg", sound_of_frames(4)},
                      ArrivalCase{"unplayable", "  main: {sound: {file: audio/bad.ogg}}\n",
                                  "audio/bad.ogg", sound_of_frames(1)},
                      ArrivalCase{"never_written", "  main: {sound: {file: audio/gone.ogg}}\n",
                                  "audio/gone.ogg", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The image is announced as pending just as a sound would be, yet the loader must still report it
// missing.
TEST(Arrival, OnlySoundsWaitTheRestMustBeThere) {
  LoadOptions options = testing::fake_probes();
  options.pending["img/late.png"] = 10;
  const LoadResult result = load_bundle(
      MemorySource({{"bundle.yaml", kHead + "  main: {items: [{image: {file: img/late.png}}]}\n"}}),
      options);
  ASSERT_EQ(result.problems.size(), 1u);
  EXPECT_EQ(result.problems[0].to_string(),
            "bundle.yaml:4: symbol 'main': item 1: image: file: 'img/late.png' is missing");
}

// The plan holds awkward values on purpose: a path with quotes and a space, a file of 0 bytes, a
// size above the signed 32-bit limit of 2147483647, and a stage with neither files nor needs.
TEST(LoadPlan, ReadsBackWhatItWrites) {
  const LoadPlan plan{"abc",
                      {{"picture", {{"bundle.yaml", 12}, {"img/a \"b\".png", 0}}, {}},
                       {"lesson1", {{"audio/a.ogg", 4000000000}}, {"audio/a.ogg"}},
                       {"rest", {}, {}}}};
  ProblemList problems;
  const auto read = read_load_plan(write_load_plan(plan), problems);
  ASSERT_TRUE(read) << format_problems(problems.take());
  EXPECT_EQ(*read, plan);
  EXPECT_EQ(read->file("audio/a.ogg")->bytes, 4000000000);
  // Compares addresses: the lookup must point into the plan itself and not at a copy. An unknown
  // name gives a null pointer.
  EXPECT_EQ(read->stage("rest"), &read->stages[2]);
  EXPECT_EQ(read->stage("lesson2"), nullptr);
}

TEST(LoadPlan, RefusesAPlanThatCannotBeFollowed) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "load-plan.json:1: the file is empty; it needs version and stages"},
      {"{\"version\": \"v\"}", "load-plan.json:1: needs 'stages'"},
      {"{\"version\": \"v\", \"stages\": [{\"name\": \"a\", \"files\": [{\"path\": \"x\", "
       "\"bytes\": 1}, {\"path\": \"x\", \"bytes\": 1}]}]}",
       "load-plan.json:1: stage 'a': 'x' is listed twice"},
      {"{\"version\": \"v\", \"stages\": [{\"name\": \"a\", \"files\": [{\"path\": \"x\", "
       "\"bytes\": -1}]}]}",
       "load-plan.json:1: stage 'a': needs a number of bytes, not '-1'"},
      {"{\"version\": \"v\", \"stages\": [{\"name\": \"a\", \"files\": [{\"path\": \"../x\", "
       "\"bytes\": 1}]}]}",
       ""},
  };
  for (const auto& [text, expected] : cases) {
    ProblemList problems;
    EXPECT_FALSE(read_load_plan(text, problems)) << text;
    const auto found = problems.take();
    ASSERT_FALSE(found.empty()) << text;
    // An empty expectation asks only that some problem is reported, whatever its words. Otherwise
    // the first problem must match; further ones are not looked at.
    if (*expected) {
      EXPECT_EQ(found[0].to_string(), expected) << text;
    }
  }
}

}  // namespace
}  // namespace bundle
