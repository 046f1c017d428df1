#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "base/handler_key.h"

namespace base {

// The handlers wired to one notice, in the order they were added: the one list that clips,
// the stage, microphones and sound outputs keep their handlers in. A handler whose owner has
// gone counts as absent: it is never called, and a handler with its key may be added again.
// A live key that is already present adds nothing. Calls run over a copy of the list, so a
// handler may add or remove handlers (itself included) while it runs; the change counts from
// the next call, except that a handler whose owner dies meanwhile is not called.
template <typename... Args>
class HandlerList {
 public:
  using Handler = std::function<void(Args...)>;

  void add(HandlerKey key, Handler handler) {
    if (!handler) return;
    prune();
    if (contains(key)) return;
    m_entries.push_back({std::move(key), std::move(handler)});
  }

  void remove(const HandlerKey& key) {
    std::erase_if(m_entries, [&](const Entry& entry) { return entry.key == key; });
  }

  void clear() { m_entries.clear(); }

  bool contains(const HandlerKey& key) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& entry) {
      return entry.key.owner.alive() && entry.key == key;
    });
  }

  // Live handlers.
  std::size_t size() const {
    return static_cast<std::size_t>(std::count_if(
        m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.key.owner.alive(); }));
  }
  bool empty() const { return size() == 0; }

  void call(Args... args) const {
    each([&](const Handler& handler) {
      handler(args...);
      return true;
    });
  }

  // Runs `invoke(handler)` for each live handler of a copy of the list, in order, until it
  // returns false.
  template <typename Invoke>
  void each(Invoke&& invoke) const {
    const std::vector<Entry> snapshot = m_entries;
    for (const Entry& entry : snapshot) {
      if (!entry.key.owner.alive()) continue;
      if (!invoke(entry.handler)) return;
    }
  }

 private:
  struct Entry {
    HandlerKey key;
    Handler handler;
  };

  void prune() {
    std::erase_if(m_entries, [](const Entry& entry) { return !entry.key.owner.alive(); });
  }

  std::vector<Entry> m_entries;
};

}  // namespace base
