// The classes' content contracts on a small conversation bundle: the fixture meets them, and
// each row of broken data is reported at its symbol's place instead of reaching the course.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/content_loader.h"
#include "bundle/file_source.h"
#include "bundle/loader.h"
#include "conversation/register.h"
#include "section/sound_arrival.h"
#include "temp_path.h"

namespace {

std::string fixture_text() {
  std::ifstream in(std::string(COURSE_FIXTURES_DIR) + "/bundles/contracts/bundle.yaml");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The fixture with its first `from` replaced by `to`.
std::string broken(const std::string& from, const std::string& to) {
  std::string text = fixture_text();
  const auto at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("the fixture has no '" + from + "'");
  return text.replace(at, from.size(), to);
}

std::vector<std::string> problems_of(const std::string& bundle_yaml) {
  bundle::MemorySource source({{"bundle.yaml", bundle_yaml}});
  const auto result = bundle::load_bundle(source);
  if (!result.ok()) return {"not loaded: " + bundle::format_problems(result.problems)};
  section::NothingToCome nothing_arriving;
  scene::ScriptRegistry classes;
  conversation::register_classes(classes, nothing_arriving);
  std::vector<std::string> out;
  for (const auto& problem : app::contract_problems(*result.library, classes))
    out.push_back(problem.to_string());
  return out;
}

TEST(ContentContracts, TheFixtureMeetsThem) {
  EXPECT_EQ(problems_of(fixture_text()), std::vector<std::string>{});
}

TEST(ContentContracts, BrokenDataIsReportedAtItsSymbol) {
  const std::string txtcon = "bundle.yaml:15: symbol 'txtcon': ";
  const std::string track = "bundle.yaml:19: symbol 'mysound': ";
  struct Case {
    std::string from, to;
    std::vector<std::string> problems;
  };
  const std::vector<Case> cases = {
      // Speakers: one per line, each a label of the portraits clip.
      {"[nophoto, ann, ann]",
       "[nophoto, ann]",
       {txtcon + "data 'speaker' has 2 entries for 3 frames: one speaker per line"}},
      {"[nophoto, ann, ann]",
       "[nophoto, ann, bob]",
       {txtcon + "data 'speaker': entry 3 'bob' is no label of 'persons' (symbol 'persons')"}},
      {"{speaker:", "{speakers:", {txtcon + "data 'speaker' is missing"}},
      {"{name: persons,",
       "{name: faces,",
       {txtcon + "data 'speaker' names labels of 'persons', which the root clip does not place"}},
      // Segment labels: each line's on the track that carries it.
      {"s3: 22",
       "s4: 22",
       {txtcon + "line 3's segment label 's3' is not on 'mysound' (symbol 'mysound')"}},
      {"{name: mysound,",
       "{name: speech,",
       {txtcon + "line 1 plays on 'mysound', which the root clip does not place",
        txtcon + "line 2 plays on 'mysound', which the root clip does not place",
        txtcon + "line 3 plays on 'mysound', which the root clip does not place"}},
      // Cues: whole numbers, ascending, within the track's frames and after its rest frame.
      {"\"21\"", "\"21x\"", {track + "data 'cues': entry 2 '21x' is not a whole number"}},
      {"\"21\"", "\"-21\"", {track + "data 'cues': entry 2 '-21' is not a whole number"}},
      {"\"21\"", "\"21.0\"", {track + "data 'cues': entry 2 '21.0' is not a whole number"}},
      {"[\"11\"", "[\"1\"", {track + "data 'cues': entry 1 '1' is outside frames 2..40"}},
      {"\"40\"", "\"41\"", {track + "data 'cues': entry 4 '41' is outside frames 2..40"}},
      {"\"40\"",
       "\"99999999999\"",
       {track + "data 'cues': entry 4 '99999999999' is outside frames 2..40"}},
      {"\"21\", \"31\"",
       "\"31\", \"21\"",
       {track + "data 'cues': entry 3 '21' does not come after 31"}},
      {"\"31\"", "\"21\"", {track + "data 'cues': entry 3 '21' does not come after 21"}},
      {"{cues:", "{cue:", {track + "data 'cues' is missing"}},
      {"[\"11\", \"21\", \"31\", \"40\"]", "[]", {track + "data 'cues' lists no cue frame"}},
      // Segment labels: on a frame without an action, with a cue after them.
      {"s2: 12",
       "s2: 11",
       {track + "label 's2' on frame 11 is on a frame with an action (the rest frame or a cue)"}},
      {"s1: 2",
       "s1: 1",
       {track + "label 's1' on frame 1 is on a frame with an action (the rest frame or a cue)"}},
      {", \"31\", \"40\"]",
       "]",
       {track + "label 's3' on frame 22 has no cue after it to end its "
                "segment"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(problems_of(broken(c.from, c.to)), c.problems) << c.from << " -> " << c.to;
}

// The app's own loading runs the contracts of every class it registers, and refuses the bundle.
TEST(ContentContracts, TheAppRefusesContentThatBreaksThem) {
  const auto folder = course_testing::private_temp_path("contract_bundle");
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "bundle.yaml") << broken("[nophoto, ann, ann]", "[nophoto, ann, bob]");
  std::ostringstream err;
  EXPECT_FALSE(app::load_content(folder, err));
  EXPECT_EQ(err.str(), "course: the content in '" + folder.string() +
                           "' has problems:\n"
                           "bundle.yaml:15: symbol 'txtcon': data 'speaker': entry 3 'bob' is no "
                           "label of 'persons' (symbol 'persons')\n");
  std::ofstream(folder / "bundle.yaml") << fixture_text();
  EXPECT_TRUE(app::load_content(folder, err));
  std::filesystem::remove_all(folder);
}

}  // namespace
