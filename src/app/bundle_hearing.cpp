/*
 * Hears recorded lines with the bundle's speech model, the work spread over frames. Once open()
 * has returned ready, start() hands out jobs that enter themselves in m_under_way;
 * hear_for_frame() advances those listed, and the holder of a job collects its result through
 * poll(). The jobs share one slice budget and point back into this object, so an unfinished job
 * must be dropped before the object is destroyed.
 */
#include "app/bundle_hearing.h"

#include <algorithm>

#include "speech/sphinx_hearer.h"

namespace app {

namespace {

// Counts itself in `under_way` until it has its result or is dropped.
class PendingJob final : public recorder::PendingHearing {
 public:
  PendingJob(speech::LineHearer& hearer, std::vector<float> samples, int rate, std::string line,
             speech::HearingPolicy policy, speech::SliceBudget& budget,
             std::vector<speech::HearingJob*>& under_way)
      : m_job(hearer, std::move(samples), rate, std::move(line), policy, &budget),
        m_under_way(&under_way) {
    // The list holds the address of m_job, so a PendingJob must stay where it was built; start()
    // makes it on the heap.
    m_under_way->push_back(&m_job);
  }
  // Runs before m_job is destroyed, so the list never keeps a dangling pointer.
  ~PendingJob() override { done(); }
  std::optional<speech::HeardLine> poll() override {
    auto heard = m_job.poll();
    // A finished job leaves the list at once, even if its holder keeps it.
    if (heard) done();
    return heard;
  }

 private:
  void done() {
    if (m_under_way) std::erase(*m_under_way, &m_job);
    // Null marks the job as already removed, so the destructor after a successful poll() does
    // nothing.
    m_under_way = nullptr;
  }

  speech::HearingJob m_job;
  std::vector<speech::HearingJob*>* m_under_way;
};

}  // namespace

BundleHearing::BundleHearing(std::optional<scene::SpeechModelDef> model,
                             speech::HearingPolicy policy)
    : m_model(std::move(model)), m_policy(policy) {}

BundleHearing::~BundleHearing() = default;

// Tried again at each opening until it succeeds: on a page, the model may still be on its way.
recorder::HearingState BundleHearing::open() {
  using recorder::HearingState;
  if (m_hearer) return HearingState::ready;
  if (!m_model || m_model->model_folder.empty()) {
    m_error = "the content has no speech model";
    return HearingState::absent;
  }
  // With no arrival to ask, the model files are opened directly.
  if (m_arrival) {
    switch (m_arrival->speech_files()) {
      case ContentArrival::SpeechFiles::refused:
        m_error = "a file of the speech model was refused";
        return HearingState::broken;
      case ContentArrival::SpeechFiles::coming:
        m_error = "the speech model is still to come";
        return HearingState::coming;
      case ContentArrival::SpeechFiles::here:
        break;
    }
  }
  m_hearer = speech::SphinxHearer::open({m_model->model_folder, m_model->dictionary}, m_error);
  return m_hearer ? HearingState::ready : HearingState::broken;
}

bool BundleHearing::hear_for_frame() {
  // With no jobs, the budget's earlier state is not reported as an overrun.
  if (m_under_way.empty()) return false;
  // A job gives its result at its next poll, on the frame's tick.
  for (speech::HearingJob* job : m_under_way) job->hear();
  return m_budget.overran();
}

std::unique_ptr<recorder::PendingHearing> BundleHearing::start(std::vector<float> samples, int rate,
                                                               std::string line_text) {
  if (!m_hearer) return nullptr;
  return std::make_unique<PendingJob>(*m_hearer, std::move(samples), rate, std::move(line_text),
                                      m_policy, m_budget, m_under_way);
}

}  // namespace app
