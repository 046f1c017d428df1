#pragma once

#include <filesystem>
#include <optional>
#include <ostream>

#include "scene/library.h"

namespace app {

// Loads and validates the bundle in `folder`, with every sound and image decoded whole by the
// decoders that play and draw them.
// On failure, writes every problem to `err` and returns nothing.
std::optional<scene::Library> load_content(const std::filesystem::path& folder, std::ostream& err);

}  // namespace app
