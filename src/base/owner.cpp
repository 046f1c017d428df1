#include "base/owner.h"

#include <atomic>

namespace base {

namespace {
// Owners are made on the scene's thread, but tests and tools make them elsewhere too.
std::atomic<std::uint64_t> g_last_id{0};
}  // namespace

Owner::Owner() : m_id(++g_last_id), m_life(std::make_shared<char>()) {}

}  // namespace base
