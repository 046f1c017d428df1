#pragma once

// An independent check of what library.h promises the scene, for tests and the fuzzer: the
// loader must never hand out a library that fails it.

#include <string>
#include <vector>

#include "scene/library.h"

namespace bundle {

// What is broken in `library`, one line each; empty when it keeps every promise.
std::vector<std::string> library_violations(const scene::Library& library);

}  // namespace bundle
