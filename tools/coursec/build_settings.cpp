/*
 * Derives folders and a worker count from the bundle's path and an injected environment reader,
 * taking the first usable source in each case.
 */
#include "build_settings.h"

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace coursec {

namespace fs = std::filesystem;

fs::path state_folder(const fs::path& bundle) {
  fs::path folder = fs::absolute(bundle).lexically_normal();
  // A trailing slash leaves an empty file name: "build/bundle/" becomes "build/bundle" here, so
  // both spellings share one state folder.
  if (folder.filename().empty()) folder = folder.parent_path();
  return folder.parent_path() / (folder.filename().string() + ".coursec-state");
}

fs::path default_speech_cache(const fs::path& bundle, const Environment& env) {
  if (const char* xdg = env("XDG_CACHE_HOME"); xdg && *xdg)
    return fs::path(xdg) / "course-level7" / "speech";
  if (const char* home = env("HOME"); home && *home)
    return fs::path(home) / ".cache" / "course-level7" / "speech";
  return state_folder(bundle) / "speech";
}

int worker_count(const Environment& env) {
  if (const char* jobs = env("COURSE_JOBS")) {
    // Text without a leading number gives 0 and falls through to the processor count.
    const int n = std::atoi(jobs);
    if (n > 0) return n;
  }
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace coursec
