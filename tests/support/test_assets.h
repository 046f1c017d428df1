#pragma once

// A file read whole into an asset named by its path, as the loader binds the files of a bundle.
// A file that cannot be read gives an empty asset.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "base/asset.h"

namespace course_testing {

inline base::AssetRef file_asset(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  return std::make_shared<base::MemoryAsset>(path.string(), std::move(bytes));
}

}  // namespace course_testing
