// Where coursec keeps its state and cache, and how many workers it starts.

#include "build_settings.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <map>
#include <string>

namespace coursec {
namespace {

namespace fs = std::filesystem;

// Stands in for getenv: an unset name gives nullptr, a name set to "" gives an empty string. The
// pointers lead into the map held by the lambda, so they are valid only while that lambda lives.
Environment environment(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> const char* {
    const auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

// Relative paths are resolved against the current folder, and a trailing slash or ".." is removed
// before the suffix is added; otherwise "bundle/" would put the state inside the bundle.
TEST(BuildSettings, StateLivesBesideTheBundleWhateverTheCurrentFolder) {
  const fs::path here = fs::current_path();
  EXPECT_EQ(state_folder("/x/build/bundle"), fs::path("/x/build/bundle.coursec-state"));
  EXPECT_EQ(state_folder("/x/build/bundle/"), fs::path("/x/build/bundle.coursec-state"));
  EXPECT_EQ(state_folder("bundle"), here / "bundle.coursec-state");
  EXPECT_EQ(state_folder("out/../bundle"), here / "bundle.coursec-state");
}

// XDG_CACHE_HOME comes first, then .cache under HOME, then the bundle's state folder. The last
// case shows that an empty XDG_CACHE_HOME counts as unset.
TEST(BuildSettings, SpeechIsCachedInTheUsersCacheFolder) {
  EXPECT_EQ(default_speech_cache("/x/b", environment({{"XDG_CACHE_HOME", "/c"}, {"HOME", "/h"}})),
            fs::path("/c/course-level7/speech"));
  EXPECT_EQ(default_speech_cache("/x/b", environment({{"HOME", "/h"}})),
            fs::path("/h/.cache/course-level7/speech"));
  EXPECT_EQ(default_speech_cache("/x/b", environment({{"XDG_CACHE_HOME", ""}})),
            fs::path("/x/b.coursec-state/speech"));
}

TEST(BuildSettings, WorkersFollowCourseJobsElseTheProcessorsAllowed) {
  cpu_set_t set;
  CPU_ZERO(&set);
  // Process id 0 means the calling thread. Its affinity mask can hold fewer processors than the
  // machine has, so the expected count is taken from the mask.
  ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
  const int allowed = CPU_COUNT(&set);
  EXPECT_EQ(worker_count(environment({{"COURSE_JOBS", "3"}})), 3);
  EXPECT_EQ(worker_count(environment({})), allowed);
  EXPECT_EQ(worker_count(environment({{"COURSE_JOBS", "0"}})), allowed);
  EXPECT_EQ(worker_count(environment({{"COURSE_JOBS", "many"}})), allowed);
}

}  // namespace
}  // namespace coursec
