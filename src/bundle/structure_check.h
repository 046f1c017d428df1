#pragma once

#include "bundle/problems.h"
#include "scene/library.h"

namespace bundle {

// What can only be seen with every symbol read: symbols that contain themselves, clips nested
// too deep, a root whose clip tree is too large, and an instance name placed twice on
// overlapping frames of one symbol. Items whose symbol is -1 are drawings or were already
// reported; `root` may be -1.
void check_structure(const scene::Library& library, int root, ProblemList& problems);

}  // namespace bundle
