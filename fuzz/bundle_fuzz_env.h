#pragma once

// The bundle around the fuzzed bundle.yaml: an include, images and sounds, good and bad, so
// that inputs can reach every reader. The unit tests replay saved inputs in the same bundle.

#include <optional>
#include <string>
#include <string_view>

#include "bundle/file_source.h"
#include "bundle/loader.h"

namespace bundle::fuzz {

inline MemorySource fuzz_source(std::string_view bundle_yaml) {
  // A 1x1 PNG header: signature, IHDR length, type, width, height (what the loader reads).
  static const std::string kPng("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01", 24);
  MemorySource source;
  source.add("bundle.yaml", std::string(bundle_yaml));
  source.add("parts.yaml",
             "symbols:\n"
             "  part: {frames: 3, labels: {a: 1}, items: [{rect: {width: 1, height: 1}}]}\n"
             "  part_button: {kind: button, frames: 3}\n");
  source.add("nested.yaml", "include: [parts.yaml]\nsymbols: {}\n");
  source.add("img/a.png", kPng);
  source.add("img/bad.png", "GIF89a");
  source.add("img/short.png", kPng.substr(0, 12));
  source.add("img/broken.png", kPng);
  // A valid header of 20000x20000 pixels: refused before any decoding.
  source.add("img/huge.png",
             std::string(kPng).replace(16, 8, std::string("\0\0\x4e\x20\0\0\x4e\x20", 8)));
  source.add("audio/a.ogg", "OggS");
  source.add("audio/bad.ogg", "OggS");
  return source;
}

// Sounds whose name holds "bad" cannot be played; the others last 40 samples at 1000 Hz, a
// frame at 25 fps. Images whose name holds "broken" do not decode.
inline LoadOptions fuzz_options() {
  LoadOptions options;
  options.check_sound = [](const base::AssetRef& file) -> base::DecodeCheck {
    if (file->name().find("bad") != std::string::npos) return {"unsupported sample rate", 0, 0};
    return {std::nullopt, 40, 1000};
  };
  options.check_image = [](const base::AssetRef& file) -> base::DecodeCheck {
    if (file->name().find("broken") != std::string::npos) return {"is a broken PNG file", 0, 0};
    return {};
  };
  return options;
}

}  // namespace bundle::fuzz
