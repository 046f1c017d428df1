#pragma once

// Checks the images and sounds that a bundle names, once per file however often it is used.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "bundle/context.h"
#include "bundle/file_source.h"
#include "scene/library.h"

namespace bundle {

class AssetChecker {
 public:
  // Why a sound file cannot be played, or nothing when it can.
  using SoundProbe = std::function<std::optional<std::string>(const std::string& path)>;

  // `probe` may be empty: then a sound only has to exist.
  AssetChecker(const FileSource& source, SoundProbe probe)
      : m_source(source), m_probe(std::move(probe)) {}

  // The image's own size (a PNG file inside the bundle), or nothing after reporting at `at`.
  std::optional<scene::Point> image(Context& cx, const YamlNode& at, const std::string& path);
  // Whether the sound file is usable; reports at `at` when not.
  bool sound(Context& cx, const YamlNode& at, const std::string& path);

 private:
  struct Checked {
    std::string problem;  // empty when usable
    scene::Point size;    // images
  };
  std::optional<std::string> presence_problem(const std::string& path) const;
  bool report(Context& cx, const YamlNode& at, const std::string& path, const Checked& checked,
              bool first_use);

  const FileSource& m_source;
  SoundProbe m_probe;
  std::map<std::string, Checked> m_images;
  std::map<std::string, Checked> m_sounds;
};

}  // namespace bundle
