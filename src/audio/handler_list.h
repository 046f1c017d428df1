#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "base/handler_key.h"

namespace audio {

// The handlers wired to one notice, in the order they were added. A key that is already present
// adds nothing. call() runs a copy of the list, so a handler may add or remove handlers (itself
// included) while it runs; the change counts from the next call.
template <typename... Args>
class HandlerList {
 public:
  void add(base::HandlerKey key, std::function<void(Args...)> handler) {
    if (!handler || contains(key)) return;
    m_entries.push_back({std::move(key), std::move(handler)});
  }

  void remove(const base::HandlerKey& key) {
    std::erase_if(m_entries, [&](const Entry& entry) { return entry.key == key; });
  }

  bool contains(const base::HandlerKey& key) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& entry) { return entry.key == key; });
  }

  bool empty() const { return m_entries.empty(); }

  void call(Args... args) const {
    const std::vector<Entry> snapshot = m_entries;
    for (const Entry& entry : snapshot) entry.handler(args...);
  }

 private:
  struct Entry {
    base::HandlerKey key;
    std::function<void(Args...)> handler;
  };

  std::vector<Entry> m_entries;
};

}  // namespace audio
