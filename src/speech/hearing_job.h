#pragma once

// A recording being heard, away from the frames. Started with the recording and the line,
// then polled from the scene thread once a frame until it gives the result. Destroying it
// cancels the hearing: a recorder closed or re-opened mid-job just drops its job.

#include <atomic>
#include <chrono>
#include <functional>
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
  in_slices,      // no threads (the browser): a bounded time of hearing per frame
};

// In slices, hearing goes on in pieces of this many samples at the model's rate (20 ms of
// speech, mostly a fraction of a millisecond of searching on a desktop; the piece where the
// speech starts, up to about 8 ms, as the recogniser takes the frames it held back before it)
// while its frame has hearing time left: a slow phone hears less of the recording per frame and
// keeps its frames on time, a fast one hears more. The loop owner hears on every animation
// frame, whether it runs a tick or not. The time leaves room in a 40 ms frame for the piece
// where the speech starts even on a phone four times slower than a desktop (about 30 ms).
inline constexpr std::size_t kSliceSamples = 320;
inline constexpr std::chrono::microseconds kSliceTime{8000};

// The time that hearing in slices may take in one frame, shared by all the hearing of the
// frame: a frame may run several ticks, each polling, and its sound and picture need the rest.
class SliceBudget {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  explicit SliceBudget(std::chrono::microseconds per_frame = kSliceTime,
                       Clock now = std::chrono::steady_clock::now)
      : m_per_frame(per_frame), m_now(std::move(now)) {}
  // A new frame: its hearing time starts now.
  void new_frame();
  // Whether the frame has hearing time left for a piece; the first ask in a frame is always
  // yes, so that each frame hears a piece at least. A long piece (HearingPass::long_step) is
  // only ever a frame's first.
  bool time_left(bool long_piece = false);
  // Whether the frame's hearing ran well past its time (by half of it or more): a piece far
  // longer than the others, such as setting the line's search up.
  bool overran() const { return m_now() >= m_until + m_per_frame / 2; }

 private:
  std::chrono::microseconds m_per_frame;
  Clock m_now;
  bool m_asked = false;
  std::chrono::steady_clock::time_point m_until{};
};

class HearingJob {
 public:
  // `hearer` must outlive the job. A hearer hears one recording at a time: a job started
  // while another job of the same hearer is alive waits for it (on a thread), or begins at
  // a poll after it has gone. In slices, `budget` (which must outlive the job) is the frame's
  // hearing time; without one, each poll has kSliceTime.
  HearingJob(LineHearer& hearer, std::vector<float> samples, int rate, std::string line_text,
             HearingPolicy policy, SliceBudget* budget = nullptr);
  ~HearingJob();
  HearingJob(const HearingJob&) = delete;
  HearingJob& operator=(const HearingJob&) = delete;

  // The result once the hearing is done (then every later poll gives it again); nothing
  // before.
  std::optional<HeardLine> poll();
  // Goes on with the hearing as a poll does, keeping the result for the next poll: in slices,
  // the loop owner hears in the frame's time whether or not the frame runs a tick.
  void hear();

 private:
  void run_to_end();
  // Goes on with the pass as far as one poll may: whether it has ended.
  bool hear_for_a_poll();

  LineHearer& m_hearer;
  std::vector<float> m_samples;
  int m_rate;
  std::string m_line;
  HearingPolicy m_policy;
  SliceBudget* m_budget;
  std::unique_ptr<HearingPass> m_pass;
  std::optional<HeardLine> m_result;
  std::atomic<bool> m_cancelled{false};
  std::atomic<bool> m_done{false};  // on a thread: m_result is set
  std::thread m_thread;
};

}  // namespace speech
