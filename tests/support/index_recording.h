#pragma once

// A test recording whose every stereo sample frame spells its own index, so that a test can
// read off exactly which sample of it was heard: left carries the low 14 bits, right the next
// 14, both exactly representable as floats.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "scene/library.h"
#include "test_assets.h"

namespace course_testing {

inline void write_index_recording(const std::filesystem::path& path, int frames) {
  SF_INFO info{};
  info.samplerate = audio::kOutputRate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  std::vector<float> data(static_cast<std::size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    data[2 * i] = static_cast<float>(i & 0x3FFF) / 16384.0f;
    data[2 * i + 1] = static_cast<float>((i >> 14) & 0x3FFF) / 16384.0f;
  }
  sf_writef_float(f, data.data(), frames);
  sf_close(f);
}

// The recording's index of stereo frame `frame` of interleaved output `out`.
inline long index_at(const std::vector<float>& out, std::int64_t frame) {
  const auto i = static_cast<std::size_t>(frame) * 2;
  return std::lround(out[i] * 16384) + (std::lround(out[i + 1] * 16384) << 14);
}

// A course whose root places one clip `track` of `frames` frames playing `sound_file` from its
// frame 1, with a label `cueN` on frame 1 + N * `cue_every` when `cue_every` is above 0.
inline scene::Library one_track_library(int frames, const std::filesystem::path& sound_file,
                                        int cue_every = 0) {
  scene::Library lib;
  scene::SymbolDef track;
  track.name = "track";
  track.frame_count = frames;
  track.sound = scene::SoundDef{sound_file.filename().string(), 1, file_asset(sound_file)};
  for (int cue = 0; cue_every > 0 && cue * cue_every < frames; ++cue)
    track.labels.push_back({"cue" + std::to_string(cue), 1 + cue_every * cue});
  lib.symbols.push_back(track);
  scene::SymbolDef root;
  root.name = "main";
  scene::Placement p;
  p.instance_name = "track";
  p.symbol = 0;
  root.items.push_back(p);
  lib.symbols.push_back(root);
  lib.root = 1;
  return lib;
}

}  // namespace course_testing
