#pragma once

// A file read whole into an asset named by its path, as the loader binds the files of a bundle.
// A file that cannot be read gives an empty asset.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/asset.h"

namespace course_testing {

inline base::AssetRef file_asset(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::string bytes;
  if (in) {
    bytes.resize(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
  }
  return std::make_shared<base::MemoryAsset>(path.string(), std::move(bytes));
}

}  // namespace course_testing
