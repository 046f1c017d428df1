#include "section/arrival_wait.h"

#include <algorithm>
#include <cstdio>

namespace section {

namespace {

constexpr int kShownFrame = 2;
constexpr int kBarFrames = 101;

}  // namespace

std::string amount_text(const ArrivalProgress& progress) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f MB of %.1f MB", static_cast<double>(progress.here) / 1e6,
                static_cast<double>(progress.total) / 1e6);
  return text;
}

void ArrivalWait::start_when_here(const std::string& stage, std::string title,
                                  std::function<void()> start) {
  const ArrivalProgress progress = m_arrival.progress(stage);
  if (progress.complete()) {
    cancel();
    start();
    return;
  }
  m_stage = stage;
  m_title = std::move(title);
  m_start = std::move(start);
  m_arrival.on_arrival(m_key, [this] { m_scene.guarded([this] { on_arrival(); }); });
  show(progress);
}

void ArrivalWait::cancel() {
  if (!waiting()) return;
  m_stage.clear();
  m_start = nullptr;
  m_arrival.stop_notices(m_key);
  m_scene.need(kLook).goto_and_stop(1);
}

void ArrivalWait::on_arrival() {
  if (!waiting()) return;
  const ArrivalProgress progress = m_arrival.progress(m_stage);
  if (!progress.complete()) return show(progress);
  const std::function<void()> start = std::move(m_start);
  cancel();
  start();
}

void ArrivalWait::show(const ArrivalProgress& progress) {
  scene::Clip& look = m_scene.need(kLook);
  look.goto_and_stop(kShownFrame);
  m_scene.need(std::string(kLook) + "/title").set_text(m_title);
  m_scene.need(std::string(kLook) + "/amount").set_text(amount_text(progress));
  const double fraction =
      progress.total > 0 ? static_cast<double>(progress.here) / static_cast<double>(progress.total)
                         : 1.0;
  const int percent = std::clamp(static_cast<int>(fraction * 100), 0, 100);
  m_scene.need(std::string(kLook) + "/bar").goto_and_stop(1 + percent * (kBarFrames - 1) / 100);
}

}  // namespace section
