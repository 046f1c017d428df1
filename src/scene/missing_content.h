#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace scene {

// Thrown when an action or handler names a clip or label that the content lacks. The scene
// catches it where the action or handler was entered, so that one stops doing anything further
// and the system goes on.
class MissingContent : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The one guard: runs `body`; a MissingContent it throws ends it there and its message goes to
// `report` (which may be empty).
void guard_missing_content(const std::function<void()>& body,
                           const std::function<void(const std::string&)>& report);

}  // namespace scene
