#pragma once

// Small file helpers of the content compiler: the course maker's recordings, lengths of sound
// files, reading the content's YAML files, and writing a file only when its content changes (so
// that a no-op build leaves the bundle's times alone).

#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace coursec {

// A course maker's recording named `stem` in content/recordings/ (.wav, .flac or .ogg).
std::optional<std::filesystem::path> find_recording(const std::filesystem::path& content,
                                                    const std::string& stem);

// A course maker's recording of dialogue line `line` (from 1): recordings/line042.wav (or
// .flac, .ogg).
std::optional<std::filesystem::path> recording_for(const std::filesystem::path& content, int line);

// The sample frames of a sound file; -1 when it cannot be read.
long long sound_frames(const std::filesystem::path& file);

// The files of the bundle folder `out`, '/'-separated and sorted; the build's own (names starting
// with a dot, and what is inside such folders) are left out.
std::vector<std::string> bundle_files(const std::filesystem::path& out);

bool write_if_changed(const std::filesystem::path& path, const std::string& text);
std::string read_file(const std::filesystem::path& path);

// The content file `file` (a path inside `content`, as messages name it) parsed as YAML; a file
// that cannot be read or parsed adds "file:line: why" to `problems` and gives nothing.
std::optional<YAML::Node> read_content_yaml(const std::filesystem::path& content,
                                            const std::string& file,
                                            std::vector<std::string>& problems);

}  // namespace coursec
