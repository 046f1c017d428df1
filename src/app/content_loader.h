#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

#include "bundle/problems.h"
#include "scene/library.h"
#include "scene/script_registry.h"

namespace app {

// Loads and validates the bundle in `folder`, with every sound and image decoded whole by the
// decoders that play and draw them, and every symbol checked by the content contract of its
// class. On failure, writes every problem to `err` and returns nothing.
std::optional<scene::Library> load_content(const std::filesystem::path& folder, std::ostream& err);

// The problems that `classes`' contracts find in `library`, each at its symbol's place.
std::vector<bundle::Problem> contract_problems(const scene::Library& library,
                                               const scene::ScriptRegistry& classes);

}  // namespace app
