/*
 * Keeps at most one pending start, marked by a non-empty m_stage. start_when_here() runs it at
 * once, or stores it and asks for notices. Each notice then refreshes the look or, with everything
 * here, ends the wait and starts.
 */
#include "section/arrival_wait.h"

#include "section/arrival_look.h"

namespace section {

void ArrivalWait::start_when_here(const std::string& stage, std::string what,
                                  std::function<void()> start) {
  const ArrivalProgress progress = m_arrival.progress(stage);
  if (progress.complete()) {
    cancel();
    start();
    return;
  }
  m_stage = stage;
  m_what = std::move(what);
  m_start = std::move(start);
  m_arrival.on_arrival(m_key, [this] { m_scene.guarded([this] { on_arrival(); }); });
  show(progress);
}

void ArrivalWait::cancel() {
  if (!waiting()) return;
  m_stage.clear();
  m_start = nullptr;
  m_arrival.stop_notices(m_key);
  hide();
}

void ArrivalWait::on_arrival() {
  if (!waiting()) return;
  const ArrivalProgress progress = m_arrival.progress(m_stage);
  if (!progress.complete()) return show(progress);
  // Moved out first because cancel() clears m_start; cancelling before the call lets `start` begin
  // a new wait that stays in force.
  const std::function<void()> start = std::move(m_start);
  cancel();
  start();
}

void ArrivalWait::show(const ArrivalProgress& progress) {
  if (auto* look = dynamic_cast<ArrivalLook*>(m_scene.need(m_look).script()))
    look->show(m_key.owner, m_what, progress);
}

void ArrivalWait::hide() {
  if (auto* look = dynamic_cast<ArrivalLook*>(m_scene.need(m_look).script())) look->hide();
}

}  // namespace section
