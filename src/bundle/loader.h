#pragma once

// Loads a content bundle (docs/bundle-format.md) into the symbol library that the scene plays.
// Everything the scene relies on is checked here; a bundle with any problem yields no library
// but the list of every problem found, each with file and line.
//
//   auto result = bundle::load_bundle(folder, {.check_sound = audio::check_sound,
//                                              .check_image = render::check_png,
//                                              .check_font = render::check_font});
//   if (!result.ok()) std::cerr << bundle::format_problems(result.problems);

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bundle/file_source.h"
#include "bundle/pending_files.h"
#include "bundle/problems.h"
#include "scene/library.h"

namespace bundle {

// The file at the root of every bundle.
inline constexpr std::string_view kBundleFile = "bundle.yaml";

// An AssetProbe (pending_files.h) checks a file, by decoding it whole or (the app's quick start)
// by less, and tells why it cannot be used, or (for sounds) its length.

struct LoadOptions {
  // For the sound files that the bundle lays on clips. Without it a sound file only has to be
  // a file, and its length is not checked against its clip.
  AssetProbe check_sound;
  // For the PNG images. Without it only an image's header is read.
  AssetProbe check_image;
  // For the font files. Without it a font file only has to be a file.
  AssetProbe check_font;
  // The sound files still to come, by path, with their sizes: each is bound as a pending asset,
  // unopened, and checked when it arrives (LoadResult::pending).
  std::map<std::string, std::int64_t> pending;
  // For the app's start: what the content compiler has checked and recorded in the bundle's
  // compiled form (compiled_form.h) is not done again for the files it was done for, as they
  // are now: a YAML file's nodes are read from it instead of parsed, and an image it decoded
  // whole is not decoded (check_image is not run). A compiled form that cannot be read is
  // passed over. Without it (`course --check`, the compiler) every file is read and checked
  // whole, and a compiled form that does not say what its files say is a problem.
  bool trust_compiled = false;
};

struct LoadResult {
  std::optional<scene::Library> library;  // present exactly when there are no problems
  std::vector<Problem> problems;          // in the order found
  std::unique_ptr<PendingFiles> pending;  // with the library: the sounds bound as pending
  bool ok() const { return library.has_value(); }
};

LoadResult load_bundle(const std::filesystem::path& folder, const LoadOptions& options = {});
LoadResult load_bundle(const FileSource& source, const LoadOptions& options = {});

}  // namespace bundle
