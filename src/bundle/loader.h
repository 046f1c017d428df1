#pragma once

// Loads a content bundle (docs/bundle-format.md) into the symbol library that the scene plays.
// Everything the scene relies on is checked here; a bundle with any problem yields no library
// but the list of every problem found, each with file and line.
//
//   auto result = bundle::load_bundle(folder, {.check_sound = audio::check_sound_file});
//   if (!result.ok()) std::cerr << bundle::format_problems(result.problems);

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bundle/file_source.h"
#include "bundle/problems.h"
#include "scene/library.h"

namespace bundle {

// The file at the root of every bundle.
inline constexpr std::string_view kBundleFile = "bundle.yaml";

struct LoadOptions {
  // Why a sound file that the bundle lays on a clip cannot be played, or nothing when it can.
  // It is given FileSource::locate() of the file: for a folder on disk, the folder joined with
  // the file's bundle path. Without it a sound file only has to exist.
  std::function<std::optional<std::string>(const std::string& path)> check_sound;
};

struct LoadResult {
  std::optional<scene::Library> library;  // present exactly when there are no problems
  std::vector<Problem> problems;          // in the order found
  bool ok() const { return library.has_value(); }
};

LoadResult load_bundle(const std::filesystem::path& folder, const LoadOptions& options = {});
LoadResult load_bundle(const FileSource& source, const LoadOptions& options = {});

}  // namespace bundle
