#include <iostream>

#include "build_files.h"
#include "stages.h"
#include "track_audio.h"

namespace coursec {

namespace {

// A layout that fails names the line it fails at, where the content says it.
void name_the_line(const Build& build, const std::string& error) {
  std::cerr << "coursec: " << error << '\n';
  for (const auto* line : build.text.lines())
    if (error.find("line " + std::to_string(line->number) + " ") != std::string::npos)
      std::cerr << "content/" << line->file << ":" << line->source_line << ": here\n";
}

// Lays out `track` and writes its audio unless the speech it was written from is unchanged.
bool build_track(Build& build, const TrackSpec& track) {
  std::vector<LineSpeech> lengths;
  std::vector<LineReadings> readings;
  std::string key = kTrackAudioVersion;
  for (int n = track.first_line; n <= track.last_line; ++n) {
    const SpeechFiles& s = *build.speech[n - 1];
    lengths.push_back({n, sound_frames(s.normal), sound_frames(s.slow)});
    readings.push_back({s.normal, s.slow});
    build.speech_samples += lengths.back().normal_samples;
    key += s.normal.filename().string() + " " + s.slow.filename().string() + "\n";
  }
  const LayoutResult result = lay_out_track(track, lengths, build.timing);
  if (!result.layout) {
    name_the_line(build, result.error);
    return false;
  }
  const auto layout_problems = check_track_layout(track, *result.layout, lengths, build.timing);
  if (!layout_problems.empty()) {
    for (const auto& p : layout_problems) std::cerr << "coursec: " << p << '\n';
    return false;
  }
  const std::string file = "audio/" + track.name + ".ogg";
  const std::filesystem::path path = build.options.out / file;
  // The key of what a track was written from lives beside the bundle, not in it.
  const std::filesystem::path stamp = build.state / (track.name + ".key");
  if (!std::filesystem::exists(path) || read_file(stamp) != key) {
    std::cout << "[track] " << track.name << ": writing " << file << '\n' << std::flush;
    std::string error;
    if (!write_track_audio(path, *result.layout, readings, build.timing.samples_per_frame, error)) {
      std::cerr << "coursec: " << error << '\n';
      return false;
    }
    write_if_changed(stamp, key);
    ++build.tracks_written;
  }
  build.art.track_audio[track.name] = file;
  build.layouts.push_back(*result.layout);
  return true;
}

}  // namespace

bool tracks_stage(Build& build) {
  std::filesystem::create_directories(build.options.out / "audio");
  for (const TrackSpec& track : speech_tracks())
    if (!build_track(build, track)) return false;
  return true;
}

}  // namespace coursec
