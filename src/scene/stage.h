#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/handler_list.h"

namespace scene {

// A key-down notice. The default action of a key (the back key leaves the app) happens
// unless a handler cancels it.
class KeyEvent {
 public:
  explicit KeyEvent(std::string key) : m_key(std::move(key)) {}
  const std::string& key() const { return m_key; }
  void prevent_default() { m_default_prevented = true; }
  bool default_prevented() const { return m_default_prevented; }

 private:
  std::string m_key;
  bool m_default_prevented = false;
};

inline constexpr const char* kBackKey = "back";

// App-wide notices that are not tied to a clip: keys on the screen and the app's lifecycle.
// Same identity rule as clip handlers: none is ever removed, and those of an owner that has
// gone are passed over.
class Stage {
 public:
  // `report` receives the content problems met by handlers (see Scene::report_problem).
  explicit Stage(std::function<void(const std::string&)> report = {})
      : m_report(std::move(report)) {}

  void on_key_down(base::HandlerKey key, std::function<void(KeyEvent&)> handler);
  void on_activate(base::HandlerKey key, std::function<void()> handler);
  void on_deactivate(base::HandlerKey key, std::function<void()> handler);
  // After each tick's actions: for work that follows the frame clock without a clip of its
  // own, such as a job polled once a frame.
  void on_tick_end(base::HandlerKey key, std::function<void()> handler);

  // Returns whether a handler cancelled the key's default action.
  bool dispatch_key_down(const std::string& key);
  void dispatch_activate();
  void dispatch_deactivate();
  void dispatch_tick_end();

 private:
  void guarded(const std::function<void()>& body);
  void dispatch(const base::HandlerList<>& handlers);

  std::function<void(const std::string&)> m_report;
  base::HandlerList<KeyEvent&> m_key_down;
  base::HandlerList<> m_activate;
  base::HandlerList<> m_deactivate;
  base::HandlerList<> m_tick_end;
};

}  // namespace scene
