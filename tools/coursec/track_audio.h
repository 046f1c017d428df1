#pragma once

// Writes a speech track's recording: silence with each line's readings at the places its
// layout gives, Ogg Vorbis (compressed, seekable to the exact sample, decodable while
// streaming), mono at the course's rate, exactly frame_count frames long.

#include <filesystem>
#include <string>
#include <vector>

#include "track_layout.h"

namespace coursec {

// The speech files of one line, read while the track is written so that no whole track is
// ever held in memory.
struct LineReadings {
  std::filesystem::path normal;
  std::filesystem::path slow;
};

bool write_track_audio(const std::filesystem::path& path, const TrackLayout& layout,
                       const std::vector<LineReadings>& readings, int samples_per_frame,
                       std::string& error);

}  // namespace coursec
