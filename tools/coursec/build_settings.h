#pragma once

// Where coursec keeps what outlives a run, and how many workers it starts: from the command
// line first, then the environment, then the machine.

#include <filesystem>
#include <functional>

namespace coursec {

// Reads an environment variable: nullptr when it is not set.
using Environment = std::function<const char*(const char*)>;

// What coursec keeps between runs (track keys, the check's reports) lives beside the bundle:
// build/bundle keeps it in build/bundle.coursec-state, whatever the current folder.
std::filesystem::path state_folder(const std::filesystem::path& bundle);

// The speech cache when none is named: the user's cache folder ($XDG_CACHE_HOME, else
// ~/.cache), shared by all build folders; without either, the bundle's state folder.
std::filesystem::path default_speech_cache(const std::filesystem::path& bundle,
                                           const Environment& env);

// COURSE_JOBS when it is a positive number, else the processors this process may run on
// (taskset and container limits included).
int worker_count(const Environment& env);

}  // namespace coursec
