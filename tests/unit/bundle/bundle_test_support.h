#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "bundle/file_source.h"
#include "bundle/loader.h"

namespace bundle::testing {

inline std::filesystem::path fixture(const std::string& path) {
  return std::filesystem::path(COURSE_FIXTURES_DIR) / path;
}

// The three lines every single-file case starts with; its symbols follow from line 4.
inline const std::string kHead =
    "stage: {width: 320, height: 240, fps: 25}\n"
    "root: main\n"
    "symbols:\n";

// The fonts line a bundle with texts needs, after its symbols; its file is in every load_files().
inline const std::string kFonts = "fonts: [{family: Sans, file: fonts/sans.ttf}]\n";

// Sounds whose path holds "bad" cannot be played, as the audio module would say; the others
// last as many samples as their file has bytes, at 1000 Hz. Images whose path holds "broken"
// do not decode.
inline LoadOptions fake_probes() {
  LoadOptions options;
  options.check_sound = [](const base::AssetRef& file) -> base::DecodeCheck {
    if (file->name().find("bad") != std::string::npos)
      return {"the rate is 22050 Hz, not 44100 Hz", 0, 0};
    return {std::nullopt, file->size(), 1000};
  };
  options.check_image = [](const base::AssetRef& file) -> base::DecodeCheck {
    if (file->name().find("broken") != std::string::npos) return {"is a broken PNG file", 0, 0};
    return {};
  };
  return options;
}

// A 2x3 PNG as far as the loader reads it.
inline std::string png_header() {
  return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x02\0\0\0\x03", 24);
}

// `files` plus a PNG, two sounds and a font at img/ok.png, audio/ok.ogg, audio/bad.ogg and
// fonts/sans.ttf (fonts are not probed here).
inline LoadResult load_files(std::map<std::string, std::string> files) {
  MemorySource source(std::move(files));
  source.add("img/ok.png", png_header());
  source.add("audio/ok.ogg", "OggS");
  source.add("audio/bad.ogg", "OggS");
  source.add("fonts/sans.ttf", "\0\1\0\0");
  return load_bundle(source, fake_probes());
}

inline LoadResult load_text(const std::string& bundle_yaml) {
  return load_files({{"bundle.yaml", bundle_yaml}});
}

}  // namespace bundle::testing
