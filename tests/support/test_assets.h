#pragma once

// Files for tests, as the loader binds the files of a bundle.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/asset.h"
#include "scene/library.h"

namespace course_testing {

// A file read whole into an asset named by its path; a file that cannot be read gives an
// empty asset.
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

// The fonts of the test bundles (DejaVu Sans cut down to Latin-1: regular, bold and oblique),
// for libraries built in code.
inline std::vector<scene::FontDef> test_fonts() {
  const std::filesystem::path folder = std::filesystem::path(COURSE_FIXTURES_DIR) / "fonts";
  std::vector<scene::FontDef> fonts;
  for (const auto& [file, bold, italic] :
       {std::tuple{"DejaVuSans.ttf", false, false}, std::tuple{"DejaVuSans-Bold.ttf", true, false},
        std::tuple{"DejaVuSans-Oblique.ttf", false, true}}) {
    scene::FontDef def;
    def.family = "DejaVu Sans";
    def.bold = bold;
    def.italic = italic;
    def.file = std::string("fonts/") + file;
    def.font_file = file_asset(folder / file);
    fonts.push_back(std::move(def));
  }
  return fonts;
}

}  // namespace course_testing
