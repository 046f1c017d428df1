/*
 * Turns a MissingContent thrown by `body` into a report; other exceptions pass through to the
 * caller.
 */
#include "scene/missing_content.h"

namespace scene {

void guard_missing_content(const std::function<void()>& body,
                           const std::function<void(const std::string&)>& report) {
  try {
    body();
  } catch (const MissingContent& e) {
    if (report) report(e.what());
  }
}

}  // namespace scene
