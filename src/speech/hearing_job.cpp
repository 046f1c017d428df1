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

void SliceBudget::new_frame() {
  m_asked = false;
  m_until = m_now() + m_per_frame;
}

bool SliceBudget::time_left(bool long_piece) {
  if (!m_asked) {
    m_asked = true;
    return true;
  }
  return !long_piece && m_now() < m_until;
}

bool HearingJob::hear_for_a_poll() {
  if (m_policy == HearingPolicy::at_first_poll) {
    while (!m_pass->step(static_cast<std::size_t>(-1))) {
    }
    return true;
  }
  SliceBudget own;
  own.new_frame();
  SliceBudget& budget = m_budget ? *m_budget : own;
  while (budget.time_left(m_pass->long_step()))
    if (m_pass->step(kSliceSamples)) return true;
  return false;
}

void HearingJob::hear() {
  if (m_policy == HearingPolicy::on_thread || m_result) return;
  if (!m_pass) {
    if (m_hearer.busy()) return;
    m_pass = m_hearer.start(m_samples, m_rate, m_line);
    // The pass holds its own copy.
    m_samples = {};
  }
  if (!hear_for_a_poll()) return;
  m_result = m_pass->result();
  m_pass.reset();
}

std::optional<HeardLine> HearingJob::poll() {
  if (m_policy == HearingPolicy::on_thread) {
    // The thread sets the result before it says it is done, and never touches it after.
    if (m_done) return m_result;
    return std::nullopt;
  }
  hear();
  return m_result;
}

}  // namespace speech
