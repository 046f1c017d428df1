#pragma once

#include <cstdint>
#include <memory>

namespace base {

// The identity of whoever wires handlers or subscribes to notices. Identity is a number that
// is never handed out twice in a run, never an address: an address can be handed to a new
// object once the old one is gone, and its wiring would then be taken for the old one's.
// A token also tells whether its owner still lives, so that lists can pass over the handlers
// of owners that have gone.
class OwnerToken {
 public:
  OwnerToken() = default;  // nobody: never alive

  std::uint64_t id() const { return m_id; }
  bool alive() const { return !m_life.expired(); }

  friend bool operator==(const OwnerToken& a, const OwnerToken& b) { return a.m_id == b.m_id; }

 private:
  friend class Owner;
  OwnerToken(std::uint64_t id, std::weak_ptr<const void> life)
      : m_id(id), m_life(std::move(life)) {}

  std::uint64_t m_id = 0;
  std::weak_ptr<const void> m_life;
};

// Held by an object that wires handlers; its tokens die with it, or earlier with retire().
class Owner {
 public:
  Owner();
  Owner(const Owner&) = delete;
  Owner& operator=(const Owner&) = delete;

  OwnerToken token() const { return {m_id, m_life}; }
  bool alive() const { return m_life != nullptr; }
  // Ends the owner's life before the object that holds it is destroyed: from now on its
  // handlers count as absent everywhere.
  void retire() { m_life.reset(); }

 private:
  std::uint64_t m_id;
  std::shared_ptr<const void> m_life;
};

}  // namespace base
