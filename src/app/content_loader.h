#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "bundle/pending_files.h"
#include "bundle/problems.h"
#include "scene/library.h"
#include "scene/script_registry.h"

namespace app {

// How deeply the files are checked: `Whole` decodes every sample and every image and parses
// every YAML file (for `course --check`); `Quick`, for starting the app, opens each sound and
// checks its format, length and end, and takes what the bundle's compiled form says of the
// files it was made from as they are (bundle::LoadOptions::trust_compiled).
enum class SoundCheck { Quick, Whole };

// Loads and validates the bundle in `folder`, with every image decoded whole and every sound
// checked by the decoders that draw and play them, and every symbol checked by the content
// contract of its class. On failure, writes every problem to `err` and returns nothing.
std::optional<scene::Library> load_content(const std::filesystem::path& folder, std::ostream& err,
                                           SoundCheck sounds = SoundCheck::Whole);

// The content, and the sounds it still waits for.
struct LoadedContent {
  scene::Library library;
  std::unique_ptr<bundle::PendingFiles> pending;
};

// As load_content with the quick sound check, but the sounds in `pending` (paths and sizes)
// are still to come: each is bound as a pending asset and checked when it arrives.
std::optional<LoadedContent> load_content(const std::filesystem::path& folder, std::ostream& err,
                                          const std::map<std::string, std::int64_t>& pending);

// "course: the content in 'FOLDER' has problems:" and the problems, one a line: what
// `course --check` says of a bundle that cannot be used.
std::string content_problems_text(const std::filesystem::path& folder,
                                  const std::vector<bundle::Problem>& problems);

// The problems that `classes`' contracts find in `library`, each at its symbol's place.
std::vector<bundle::Problem> contract_problems(const scene::Library& library,
                                               const scene::ScriptRegistry& classes);

}  // namespace app
