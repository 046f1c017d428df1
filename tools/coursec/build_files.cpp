/*
 * Looks up recordings by name, measures sounds, lists the bundle and reads or writes whole files.
 * The functions share no state and go to the disk on each call. A missing recording, unreadable
 * sound or malformed YAML is reported through the return value, not thrown.
 */
#include "build_files.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace coursec {

namespace fs = std::filesystem;

std::optional<fs::path> find_recording(const fs::path& content, const std::string& stem) {
  // The order sets precedence: with both line042.wav and line042.ogg present, the .wav wins.
  for (const char* ext : {".wav", ".flac", ".ogg"}) {
    const fs::path p = content / "recordings" / (stem + ext);
    if (fs::exists(p)) return p;
  }
  return std::nullopt;
}

std::optional<fs::path> recording_for(const fs::path& content, int line) {
  char stem[32];
  // Pads to three digits: 7 gives "line007".
  std::snprintf(stem, sizeof stem, "line%03d", line);
  return find_recording(content, stem);
}

long long sound_frames(const fs::path& file) {
  // libsndfile needs the format field zeroed before opening for reading.
  SF_INFO info{};
  SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
  if (!f) return -1;
  sf_close(f);
  return info.frames;
}

std::vector<std::string> bundle_files(const fs::path& out) {
  std::vector<std::string> files;
  for (auto it = fs::recursive_directory_iterator(out); it != fs::recursive_directory_iterator();
       ++it) {
    if (it->path().filename().string().starts_with(".")) {
      // Skipping the entry alone would still list plainly named files inside the dot folder.
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file()) files.push_back(fs::relative(it->path(), out).generic_string());
  }
  // Directory iteration has no specified order.
  std::sort(files.begin(), files.end());
  return files;
}

bool write_if_changed(const fs::path& path, const std::string& text) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream old;
  old << in.rdbuf();
  // Testing `in` gets a missing file created even when `text` is empty.
  if (in && old.str() == text) return true;
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

// A file that cannot be opened gives an empty string, just like an empty file.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::optional<YAML::Node> read_content_yaml(const std::filesystem::path& content,
                                            const std::string& file,
                                            std::vector<std::string>& problems) {
  try {
    return YAML::LoadFile((content / file).string());
  } catch (const YAML::Exception& e) {
    // yaml-cpp counts lines from 0, so mark 11 is reported as 12.
    problems.push_back(file + ":" + std::to_string(e.mark.line + 1) + ": " + e.msg);
    return std::nullopt;
  }
}

}  // namespace coursec
