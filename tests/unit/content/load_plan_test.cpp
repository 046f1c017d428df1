// The course's load plan, as the build writes it beside its bundle: every file fetched once, in
// stages that let the first picture come before any sound and each lesson wait only for its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "bundle/load_plan.h"
#include "course_bundle.h"

namespace {

namespace fs = std::filesystem;

// Reads the plan anew on each call. If the file cannot be opened the text stays empty, which the
// reader refuses; the failure is recorded and the caller goes on with a plan without stages.
bundle::LoadPlan course_plan() {
  std::ifstream in(fs::path(COURSE_BUNDLE_DIR) / bundle::kLoadPlanFile);
  std::stringstream text;
  text << in.rdbuf();
  bundle::ProblemList problems;
  auto plan = bundle::read_load_plan(text.str(), problems);
  EXPECT_TRUE(plan) << bundle::format_problems(problems.take());
  return plan.value_or(bundle::LoadPlan{});
}

// Judges by the ending alone, and in lower case only.
bool is_sound(const std::string& path) {
  return path.ends_with(".ogg") || path.ends_with(".wav") || path.ends_with(".flac");
}

// Builds one map from path to size from the folder and one from the plan. Comparing them whole
// catches a file left out, one that does not exist and a wrong size.
TEST(CourseLoadPlan, ListsEveryFileOnceWithItsSize) {
  std::map<std::string, std::int64_t> on_disk;
  const fs::path folder(COURSE_BUNDLE_DIR);
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::string path = fs::relative(e.path(), folder).generic_string();
    // The dot test looks at the start of the relative path, so it passes over hidden entries at
    // the top of the folder but not those deeper down. The plan does not list itself.
    if (e.is_regular_file() && !path.starts_with(".") && path != bundle::kLoadPlanFile)
      on_disk[path] = static_cast<std::int64_t>(e.file_size());
  }
  std::map<std::string, std::int64_t> listed;
  for (const auto& stage : course_plan().stages)
    for (const auto& file : stage.files) {
      // emplace refuses a path that is already there, which shows up a file listed in two stages
      // or twice in one.
      EXPECT_TRUE(listed.emplace(file.path, file.bytes).second) << file.path << " twice";
    }
  EXPECT_EQ(listed, on_disk);
}

// Expects 1 + 10 + 6 + 1 = 18 stages in exactly this order.
TEST(CourseLoadPlan, StagesInCourseOrder) {
  std::vector<std::string> expected = {"picture"};
  for (int n = 1; n <= 10; ++n) expected.push_back("lesson" + std::to_string(n));
  for (int n = 1; n <= 6; ++n) expected.push_back("topic" + std::to_string(n));
  expected.push_back("rest");
  std::vector<std::string> names;
  for (const auto& stage : course_plan().stages) names.push_back(stage.name);
  EXPECT_EQ(names, expected);
}

TEST(CourseLoadPlan, ThePictureComesBeforeAnySoundAndEachStageAfterWhatItNeeds) {
  const bundle::LoadPlan plan = course_plan();
  ASSERT_FALSE(plan.stages.empty());
  for (const auto& file : plan.stage("picture")->files) EXPECT_FALSE(is_sound(file.path));
  std::set<std::string> fetched;
  for (const auto& stage : plan.stages) {
    // The stage's own files are added before its needs are checked, so a need may be met by the
    // stage itself or by an earlier one, but not by a later one.
    for (const auto& file : stage.files) fetched.insert(file.path);
    for (const auto& need : stage.needs)
      EXPECT_TRUE(fetched.count(need)) << stage.name << " needs " << need << " before it comes";
    if (stage.name.starts_with("lesson") || stage.name.starts_with("topic")) {
      EXPECT_FALSE(stage.needs.empty()) << stage.name << " plays nothing";
    }
  }
}

TEST(CourseLoadPlan, LessonOneNeedsItsTrackAndTheMusicOnly) {
  const bundle::LoadPlan plan = course_plan();
  const bundle::PlanStage* lesson1 = plan.stage("lesson1");
  ASSERT_TRUE(lesson1);
  const std::vector<std::string> expected = {"audio/mysound.ogg", "audio/music_down.ogg",
                                             "audio/music_up.ogg"};
  // Vectors compare in order, so the plan must give the needs in this sequence as well as these
  // and no others.
  EXPECT_EQ(lesson1->needs, expected);
}

}  // namespace
