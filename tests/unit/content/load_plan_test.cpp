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

// Reads the plan afresh on each call. ASSERT macros cannot be used in a function that returns a
// value, so a plan that is refused is recorded as a failure and an empty plan goes back to the
// caller.
bundle::LoadPlan course_plan() {
  std::ifstream in(fs::path(COURSE_BUNDLE_DIR) / bundle::kLoadPlanFile);
  std::stringstream text;
  text << in.rdbuf();
  bundle::ProblemList problems;
  auto plan = bundle::read_load_plan(text.str(), problems);
  EXPECT_TRUE(plan) << bundle::format_problems(problems.take());
  return plan.value_or(bundle::LoadPlan{});
}

// Goes by the ending of the name alone, in lower case.
bool is_sound(const std::string& path) {
  return path.ends_with(".ogg") || path.ends_with(".wav") || path.ends_with(".flac");
}

TEST(CourseLoadPlan, ListsEveryFileOnceWithItsSize) {
  std::map<std::string, std::int64_t> on_disk;
  const fs::path folder(COURSE_BUNDLE_DIR);
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::string path = fs::relative(e.path(), folder).generic_string();
    // Hidden entries are skipped at the top of the folder only: the relative path of one further
    // down does not start with a dot, so it counts. The plan does not list itself.
    if (e.is_regular_file() && !path.starts_with(".") && path != bundle::kLoadPlanFile)
      on_disk[path] = static_cast<std::int64_t>(e.file_size());
  }
  std::map<std::string, std::int64_t> listed;
  for (const auto& stage : course_plan().stages)
    for (const auto& file : stage.files) {
      // The second emplace of a path is refused, which shows a file listed in two stages or twice
      // in one.
      EXPECT_TRUE(listed.emplace(file.path, file.bytes).second) << file.path << " twice";
    }
  // Comparing whole maps catches a file missing from the plan, one listed but not on disk, and a
  // wrong size.
  EXPECT_EQ(listed, on_disk);
}

TEST(CourseLoadPlan, StagesInCourseOrder) {
  // The full list has 1 + 10 + 6 + 2 = 19 names, and their order counts.
  std::vector<std::string> expected = {"picture"};
  for (int n = 1; n <= 10; ++n) expected.push_back("lesson" + std::to_string(n));
  for (int n = 1; n <= 6; ++n) expected.push_back("topic" + std::to_string(n));
  expected.push_back("speech");
  expected.push_back("rest");
  std::vector<std::string> names;
  for (const auto& stage : course_plan().stages) names.push_back(stage.name);
  EXPECT_EQ(names, expected);
}

// The recogniser is read by the recorder only: nothing before the lessons and topics waits for
// its 6 MB.
TEST(CourseLoadPlan, TheSpeechModelComesAfterEveryLessonAndTopic) {
  // Kept in a variable because stage() returns a pointer into the plan.
  const bundle::LoadPlan plan = course_plan();
  const bundle::PlanStage* speech = plan.stage("speech");
  ASSERT_TRUE(speech);
  EXPECT_FALSE(speech->files.empty());
  for (const auto& file : speech->files) EXPECT_TRUE(file.path.starts_with("speech/")) << file.path;
  for (const auto& stage : plan.stages) {
    // Told apart by address, as speech points at an element of this same vector.
    if (&stage == speech) continue;
    for (const auto& file : stage.files)
      EXPECT_FALSE(file.path.starts_with("speech/")) << stage.name << ": " << file.path;
  }
}

TEST(CourseLoadPlan, ThePictureComesBeforeAnySoundAndEachStageAfterWhatItNeeds) {
  const bundle::LoadPlan plan = course_plan();
  ASSERT_FALSE(plan.stages.empty());
  for (const auto& file : plan.stage("picture")->files) EXPECT_FALSE(is_sound(file.path));
  std::set<std::string> fetched;
  for (const auto& stage : plan.stages) {
    // A stage's own files go in before its needs are checked, so it may need what it brings itself
    // or what an earlier stage brought, but nothing later.
    for (const auto& file : stage.files) fetched.insert(file.path);
    for (const auto& need : stage.needs)
      EXPECT_TRUE(fetched.count(need)) << stage.name << " needs " << need << " before it comes";
    if (stage.name.starts_with("lesson") || stage.name.starts_with("topic")) {
      EXPECT_FALSE(stage.needs.empty()) << stage.name << " plays nothing";
    }
  }
}

// The speakers' photos come with lesson 1, after the first picture, which shows none.
TEST(CourseLoadPlan, LessonOneNeedsItsTrackTheMusicAndThePhotosOnly) {
  const bundle::LoadPlan plan = course_plan();
  const bundle::PlanStage* lesson1 = plan.stage("lesson1");
  ASSERT_TRUE(lesson1);
  const std::vector<std::string> sounds = {"audio/mysound.ogg", "audio/music_down.ogg",
                                           "audio/music_up.ogg"};
  // Strictly more than three, so at least one photo is needed, and begin() + 3 below stays in
  // range.
  ASSERT_GT(lesson1->needs.size(), sounds.size());
  EXPECT_EQ(std::vector<std::string>(lesson1->needs.begin(), lesson1->needs.begin() + 3), sounds);
  for (std::size_t i = 3; i < lesson1->needs.size(); ++i)
    EXPECT_TRUE(lesson1->needs[i].starts_with("images/portraits/")) << lesson1->needs[i];
  // Keeps the photos, and other PNG files, out of the first stage.
  for (const auto& file : plan.stage("picture")->files)
    EXPECT_FALSE(file.path.ends_with(".png")) << file.path;
}

}  // namespace
