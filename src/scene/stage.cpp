/*
 * Holds one handler list for each kind of app-wide notice and runs the matching list on dispatch.
 * Each handler is guarded on its own, so missing content met by one is reported without ending the
 * whole dispatch.
 */
#include "scene/stage.h"

#include "scene/missing_content.h"

namespace scene {

void Stage::on_key_down(base::HandlerKey key, std::function<void(KeyEvent&)> handler) {
  m_key_down.add(std::move(key), std::move(handler));
}

void Stage::on_activate(base::HandlerKey key, std::function<void()> handler) {
  m_activate.add(std::move(key), std::move(handler));
}

void Stage::on_deactivate(base::HandlerKey key, std::function<void()> handler) {
  m_deactivate.add(std::move(key), std::move(handler));
}

void Stage::guarded(const std::function<void()>& body) {
  guard_missing_content(body, m_report);
}

bool Stage::dispatch_key_down(const std::string& key) {
  // The handlers share this one event, so a cancel by one of them is seen by those after it and
  // reaches the caller.
  KeyEvent event(key);
  m_key_down.each([&](const auto& handler) {
    guarded([&] { handler(event); });
    return true;
  });
  return event.default_prevented();
}

void Stage::on_tick_end(base::HandlerKey key, std::function<void()> handler) {
  m_tick_end.add(std::move(key), std::move(handler));
}

void Stage::dispatch_activate() {
  dispatch(m_activate);
}

void Stage::dispatch_deactivate() {
  dispatch(m_deactivate);
}

void Stage::dispatch_tick_end() {
  dispatch(m_tick_end);
}

void Stage::dispatch(const base::HandlerList<>& handlers) {
  handlers.each([&](const auto& handler) {
    guarded(handler);
    return true;
  });
}

}  // namespace scene
