#pragma once

// Small file helpers of the content compiler: the course maker's recordings, lengths of sound
// files, and writing a file only when its content changes (so that a no-op build leaves the
// bundle's times alone).

#include <filesystem>
#include <optional>
#include <string>

namespace coursec {

// A course maker's recording named `stem` in content/recordings/ (.wav, .flac or .ogg).
std::optional<std::filesystem::path> find_recording(const std::filesystem::path& content,
                                                    const std::string& stem);

// The sample frames of a sound file; -1 when it cannot be read.
long long sound_frames(const std::filesystem::path& file);

bool write_if_changed(const std::filesystem::path& path, const std::string& text);
std::string read_file(const std::filesystem::path& path);

}  // namespace coursec
