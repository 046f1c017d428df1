#pragma once

// A recording being heard, away from the frames. Started with the recording and the line,
// then polled from the scene thread once a frame until it gives the result. Destroying it
// cancels the hearing: a recorder closed or re-opened mid-job just drops its job.

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "speech/line_hearing.h"

namespace speech {

enum class HearingPolicy {
  on_thread,      // the desktop: a thread of its own does the work
  at_first_poll,  // the headless driver: all of it at the first poll, so a run is repeatable
  in_slices,      // no threads (the browser): a bounded piece of the recording per poll
};

// Recorded samples heard per poll in slices: a tenth of a second of speech costs a few
// milliseconds to search.
inline constexpr std::size_t kSliceSamples = 1600;

class HearingJob {
 public:
  // `hearer` must outlive the job. A hearer hears one recording at a time: a job started
  // while another job of the same hearer is alive waits for it (on a thread), or begins at
  // a poll after it has gone.
  HearingJob(LineHearer& hearer, std::vector<float> samples, int rate, std::string line_text,
             HearingPolicy policy);
  ~HearingJob();
  HearingJob(const HearingJob&) = delete;
  HearingJob& operator=(const HearingJob&) = delete;

  // The result once the hearing is done (then every later poll gives it again); nothing
  // before.
  std::optional<HeardLine> poll();

 private:
  void run_to_end();

  LineHearer& m_hearer;
  std::vector<float> m_samples;
  int m_rate;
  std::string m_line;
  HearingPolicy m_policy;
  std::unique_ptr<HearingPass> m_pass;
  std::optional<HeardLine> m_result;
  std::atomic<bool> m_cancelled{false};
  std::atomic<bool> m_done{false};  // on a thread: m_result is set
  std::thread m_thread;
};

}  // namespace speech
