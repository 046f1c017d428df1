#pragma once

// The recorder's hearing on the bundle's recogniser: the model is read when the recorder first
// asks (not at the course's start), and each recording is heard by a speech::HearingJob of the
// loop owner's policy (a thread in the window, at the first poll headless, so that a run is
// repeatable, in slices in a page, where the loop owner starts each frame with new_frame() and
// hears in it with hear_for_frame()).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/content_arrival.h"
#include "recorder/practice_hearing.h"
#include "scene/library.h"
#include "speech/hearing_job.h"

namespace app {

class BundleHearing final : public recorder::PracticeHearing {
 public:
  // `model`: the bundle's, or none (the course then cannot hear).
  BundleHearing(std::optional<scene::SpeechModelDef> model, speech::HearingPolicy policy);
  ~BundleHearing() override;

  // Follows what of the content is still to come: the model is opened once its files are all
  // here, and is broken when one of them was refused.
  void follow(const ContentArrival& arrival) { m_arrival = &arrival; }

  recorder::HearingState open() override;
  std::unique_ptr<recorder::PendingHearing> start(std::vector<float> samples, int rate,
                                                  std::string line_text) override;
  // Why the model could not be read, after open() said no.
  const std::string& error() const { return m_error; }
  // In slices: a new frame, whose hearing time (speech::SliceBudget) starts now.
  void new_frame() { m_budget.new_frame(); }
  // In slices: hears what is being heard in the frame's hearing time, before the frame's ticks
  // (whose polls then give a result that is ready). Whether that hearing ran well past its
  // time (SliceBudget::overran): the frame then has no time left to draw.
  bool hear_for_frame();
  // Whether a recording is being heard: a hearing started that has neither given its result
  // nor been dropped.
  bool hearing() const { return !m_under_way.empty(); }

 private:
  std::optional<scene::SpeechModelDef> m_model;
  speech::HearingPolicy m_policy;
  speech::SliceBudget m_budget;
  std::unique_ptr<speech::LineHearer> m_hearer;
  std::string m_error;
  const ContentArrival* m_arrival = nullptr;
  // Hearings started and not yet done (none may outlive this).
  std::vector<speech::HearingJob*> m_under_way;
};

}  // namespace app
