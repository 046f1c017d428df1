#pragma once

// The main screen's quiet background music, made by our own code: a soft pad (`soundown`) and
// a slow bell-like arpeggio (`soundup`), each one seamless loop of the music clips' length.

#include <filesystem>
#include <string>

namespace coursec {

inline constexpr int kMusicFrames = 200;  // the music clips' frame count: 8 s at 25 fps

// The music's two files in the bundle: the pad's and the arpeggio's.
inline constexpr const char* kMusicDownFile = "audio/music_down.ogg";
inline constexpr const char* kMusicUpFile = "audio/music_up.ogg";

// Writes audio/music_down.ogg and audio/music_up.ogg under `out` unless the key kept in
// `state` says they are up to date.
bool write_background_music(const std::filesystem::path& out, const std::filesystem::path& state,
                            int samples_per_frame, std::string& error);

}  // namespace coursec
