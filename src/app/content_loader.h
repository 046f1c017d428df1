#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

#include "bundle/problems.h"
#include "scene/library.h"
#include "scene/script_registry.h"

namespace app {

// How deeply the sounds are checked: `Whole` decodes every sample (for `course --check`);
// `Quick`, for starting the app, opens each sound and checks its format, length and end.
enum class SoundCheck { Quick, Whole };

// Loads and validates the bundle in `folder`, with every image decoded whole and every sound
// checked by the decoders that draw and play them, and every symbol checked by the content
// contract of its class. On failure, writes every problem to `err` and returns nothing.
std::optional<scene::Library> load_content(const std::filesystem::path& folder, std::ostream& err,
                                           SoundCheck sounds = SoundCheck::Whole);

// The problems that `classes`' contracts find in `library`, each at its symbol's place.
std::vector<bundle::Problem> contract_problems(const scene::Library& library,
                                               const scene::ScriptRegistry& classes);

}  // namespace app
