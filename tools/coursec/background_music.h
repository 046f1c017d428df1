#pragma once

// The main screen's quiet background music, made by our own code: a soft pad (`soundown`) and
// a slow bell-like arpeggio (`soundup`), each one seamless loop of the music clips' length.

#include <filesystem>
#include <string>

namespace coursec {

inline constexpr int kMusicFrames = 200;  // 8 s at 25 fps: the music clips' frame count

// Writes audio/music_down.ogg and audio/music_up.ogg under `out` unless they are up to date.
bool write_background_music(const std::filesystem::path& out, std::string& error);

}  // namespace coursec
