#pragma once

// Runs independent tasks on a few threads at once, the calling thread among them.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace base {

// Calls task(i) for every i in 0..count-1, on at most `most_threads` threads (fewer when the
// machine has fewer cores or a thread cannot be started), and returns when all are done.
// Tasks must not throw.
template <typename Task>
void run_in_parallel(std::size_t count, unsigned most_threads, const Task& task) {
#ifdef __EMSCRIPTEN__
  // A page without cross-origin isolation has no threads: the calling thread does it all.
  most_threads = 1;
#endif
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i; (i = next++) < count;) task(i);
  };
  const std::size_t threads = std::min<std::size_t>(
      {count, most_threads, std::max(1u, std::thread::hardware_concurrency())});
  std::vector<std::thread> helpers;
  try {
    for (std::size_t i = 1; i < threads; ++i) helpers.emplace_back(work);
  } catch (const std::system_error&) {
    // The threads started take their share; this one does the rest.
  }
  work();
  for (auto& helper : helpers) helper.join();
}

}  // namespace base
