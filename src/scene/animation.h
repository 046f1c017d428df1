#pragma once

#include "scene/library.h"

namespace scene {

// Where a placement stands on `parent_frame` of the clip that places it: its own transform
// with its keyframes applied. A key's values hold from its frame on and move linearly towards
// the next key that sets the same value; before the first key that sets a value, the
// placement's own value holds.
Transform animated_transform(const Placement& placement, int parent_frame);

}  // namespace scene
