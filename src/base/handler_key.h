#pragma once

#include <string>
#include <utility>

#include "base/owner.h"

namespace base {

// Identity of an event handler: the owner that wired it plus the handler's name. Wiring a
// handler whose key is already present for the same event adds nothing, while two different
// handlers (two pages' exit handlers, say) can both sit on one button.
struct HandlerKey {
  OwnerToken owner;
  std::string name;

  friend bool operator==(const HandlerKey& a, const HandlerKey& b) {
    return a.owner == b.owner && a.name == b.name;
  }
};

inline HandlerKey key_of(const Owner& owner, std::string name) {
  return {owner.token(), std::move(name)};
}

}  // namespace base
