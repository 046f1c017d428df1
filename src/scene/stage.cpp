#include "scene/stage.h"

#include "scene/missing_content.h"

namespace scene {

namespace {
template <typename List, typename Fn>
void add_once(List& list, base::HandlerKey key, Fn fn) {
  for (const auto& e : list)
    if (e.key == key) return;
  list.push_back({std::move(key), std::move(fn)});
}
}  // namespace

void Stage::on_key_down(base::HandlerKey key, std::function<void(KeyEvent&)> handler) {
  add_once(m_key_down, std::move(key), std::move(handler));
}

void Stage::on_activate(base::HandlerKey key, std::function<void()> handler) {
  add_once(m_activate, std::move(key), std::move(handler));
}

void Stage::on_deactivate(base::HandlerKey key, std::function<void()> handler) {
  add_once(m_deactivate, std::move(key), std::move(handler));
}

void Stage::guarded(const std::function<void()>& body) {
  try {
    body();
  } catch (const MissingContent& e) {
    if (m_report) m_report(e.what());
  }
}

bool Stage::dispatch_key_down(const std::string& key) {
  KeyEvent event(key);
  const auto handlers = m_key_down;  // handlers may wire more handlers
  for (const auto& h : handlers) guarded([&] { h.fn(event); });
  return event.default_prevented();
}

void Stage::dispatch_activate() {
  const auto handlers = m_activate;
  for (const auto& h : handlers) guarded(h.fn);
}

void Stage::dispatch_deactivate() {
  const auto handlers = m_deactivate;
  for (const auto& h : handlers) guarded(h.fn);
}

}  // namespace scene
