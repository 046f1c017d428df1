#pragma once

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

}  // namespace scene
