#include "bundle/asset_checker.h"

#include "bundle/png_header.h"

namespace bundle {

std::optional<std::string> AssetChecker::presence_problem(const std::string& path) const {
  switch (m_source.status(path)) {
    case FileStatus::Found:
      return std::nullopt;
    case FileStatus::Missing:
      return "is missing";
    case FileStatus::NotAFile:
      return "is a folder, not a file";
    case FileStatus::Outside:
      return "leads out of the bundle folder";
  }
  return "cannot be read";
}

bool AssetChecker::report(Context& cx, const YamlNode& at, const std::string& path,
                          const Checked& checked, bool first_use) {
  if (checked.problem.empty()) return true;
  // A broken file is reported where it is first used, not at every use.
  if (first_use) cx.error(at, "'" + path + "' " + checked.problem);
  return false;
}

std::optional<scene::Point> AssetChecker::image(Context& cx, const YamlNode& at,
                                                const std::string& path) {
  auto [it, first_use] = m_images.try_emplace(path);
  Checked& checked = it->second;
  if (first_use) {
    if (auto problem = presence_problem(path)) {
      checked.problem = *problem;
    } else if (auto head = m_source.read(path, kPngHeaderBytes)) {
      const PngHeader header = read_png_header(*head);
      checked.problem = header.problem;
      checked.size = {static_cast<double>(header.width), static_cast<double>(header.height)};
    } else {
      checked.problem = "cannot be read";
    }
  }
  if (!report(cx, at, path, checked, first_use)) return std::nullopt;
  return checked.size;
}

bool AssetChecker::sound(Context& cx, const YamlNode& at, const std::string& path) {
  auto [it, first_use] = m_sounds.try_emplace(path);
  Checked& checked = it->second;
  if (first_use) {
    if (auto problem = presence_problem(path)) {
      checked.problem = *problem;
    } else if (m_probe) {
      try {
        if (auto why = m_probe(m_source.locate(path)))
          checked.problem = "cannot be played: " + *why;
      } catch (const std::exception& e) {
        checked.problem = std::string("cannot be played: ") + e.what();
      }
    }
  }
  return report(cx, at, path, checked, first_use);
}

}  // namespace bundle
