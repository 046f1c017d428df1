#include "speech/hearing_job.h"

namespace speech {

namespace {

// On a thread, the pass goes on in pieces of this size, so that a cancel is seen soon.
constexpr std::size_t kThreadPiece = 8000;

}  // namespace

HearingJob::HearingJob(LineHearer& hearer, std::vector<float> samples, int rate,
                       std::string line_text, HearingPolicy policy, SliceBudget* budget)
    : m_hearer(hearer),
      m_samples(std::move(samples)),
      m_rate(rate),
      m_line(std::move(line_text)),
      m_policy(policy),
      m_budget(budget) {
  if (m_policy == HearingPolicy::on_thread) m_thread = std::thread([this] { run_to_end(); });
}

HearingJob::~HearingJob() {
  m_cancelled = true;
  if (m_thread.joinable()) m_thread.join();
}

void HearingJob::run_to_end() {
  auto pass = m_hearer.start(m_samples, m_rate, m_line);
  while (!m_cancelled) {
    if (pass->step(kThreadPiece)) {
      m_result = pass->result();
      m_done = true;
      return;
    }
  }
}

bool SliceBudget::time_left() {
  const auto now = m_now();
  if (!m_started) {
    m_started = true;
    m_until = now + m_per_frame;
    return true;
  }
  return now < m_until;
}

bool HearingJob::hear_for_a_poll() {
  if (m_policy == HearingPolicy::at_first_poll) {
    while (!m_pass->step(static_cast<std::size_t>(-1))) {
    }
    return true;
  }
  SliceBudget own;
  SliceBudget& budget = m_budget ? *m_budget : own;
  while (budget.time_left())
    if (m_pass->step(kSliceSamples)) return true;
  return false;
}

std::optional<HeardLine> HearingJob::poll() {
  switch (m_policy) {
    case HearingPolicy::on_thread:
      // The thread sets the result before it says it is done, and never touches it after.
      if (m_done) return m_result;
      return std::nullopt;
    case HearingPolicy::at_first_poll:
    case HearingPolicy::in_slices:
      if (m_result) return m_result;
      if (!m_pass) {
        if (m_hearer.busy()) return std::nullopt;
        m_pass = m_hearer.start(m_samples, m_rate, m_line);
        // The pass holds its own copy.
        m_samples = {};
      }
      if (!hear_for_a_poll()) return std::nullopt;
      m_result = m_pass->result();
      m_pass.reset();
      return m_result;
  }
  return std::nullopt;
}

}  // namespace speech
