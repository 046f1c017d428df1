#pragma once

// Runs `work(i, worker)` for every i in [0, count) on `jobs` threads (worker 0 to jobs - 1),
// each taking the next index as it is free; returns when all are done. `work` must be safe to
// run on several threads at once; `worker` lets it keep state of its own per thread.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace coursec {

template <class Work>
void for_each_in_parallel(std::size_t count, int jobs, Work work) {
  std::atomic<std::size_t> next{0};
  std::vector<std::jthread> pool;
  for (int j = 0; j < std::max(1, jobs); ++j)
    pool.emplace_back([&, j] {
      for (std::size_t i = next++; i < count; i = next++) work(i, j);
    });
}

}  // namespace coursec
