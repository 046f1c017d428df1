#include "narration_audio.h"

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

#include "build_files.h"
#include "parallel.h"
#include "track_audio.h"
#include "voice_shift.h"

namespace coursec {

namespace fs = std::filesystem;

namespace {
// Part of every narration track's key: bump it when the layout or the encoding changes.
constexpr const char* kNarrationVersion = "narration-1\n";
constexpr long long kLeadIn = kSpeechRate * 3 / 10;  // silence before the speech
constexpr long long kTail = kSpeechRate / 2;         // silence before the slide turns
}  // namespace

long long narration_room(const NarrationSegment& segment, int samples_per_frame) {
  const long long first = static_cast<long long>(segment.first_frame - 1) * samples_per_frame;
  const long long end = static_cast<long long>(segment.end_frame - 1) * samples_per_frame;
  return end - first - kLeadIn - kTail;
}

NarrationFit fit_narration(const NarrationSegment& segment, long long samples,
                           int samples_per_frame) {
  NarrationFit fit;
  const long long room = narration_room(segment, samples_per_frame);
  fit.start = static_cast<long long>(segment.first_frame - 1) * samples_per_frame + kLeadIn;
  if (samples <= room) return fit;
  fit.speed_up = static_cast<double>(samples) / static_cast<double>(room);
  if (fit.speed_up <= kMostSpeedUp) return fit;
  char text[200];
  std::snprintf(text, sizeof text,
                "the narration of slide \"%s\" lasts %.1f s, %.1f s more than its slot of %.1f s "
                "on track %s; shorten its script",
                segment.slide ? segment.slide->heading.c_str() : "?",
                static_cast<double>(samples) / kSpeechRate,
                static_cast<double>(samples - room) / kSpeechRate,
                static_cast<double>(room) / kSpeechRate, segment.track.c_str());
  fit.problem = (segment.topic ? segment.topic->file : std::string("grammar")) + ":" +
                std::to_string(segment.slide ? segment.slide->source_line : 1) + ": " + text;
  return fit;
}

std::string narration_recording_name(const std::string& track, int segment) {
  char stem[64];
  std::snprintf(stem, sizeof stem, "narration_%s_%02d", track.c_str(), segment);
  return stem;
}

namespace {

// `speech` spoken `speed_up` times faster, formants kept, in the state folder: a segment a
// little too long for its slot.
std::optional<fs::path> sped_up(const fs::path& speech, double speed_up, const fs::path& state,
                                std::string& error) {
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, "-x%.3f.wav", speed_up);
  const fs::path target = state / "narration" / (speech.stem().string() + suffix);
  if (fs::exists(target)) return target;
  auto samples = read_speech(speech, error);
  if (!samples) return std::nullopt;
  const std::vector<float> faster = shift_voice(*samples, kSpeechRate, 0, 1.0 / speed_up);
  fs::create_directories(target.parent_path());
  SF_INFO info{};
  info.samplerate = kSpeechRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  const std::string tmp = target.string() + ".tmp";
  SNDFILE* f = sf_open(tmp.c_str(), SFM_WRITE, &info);
  if (!f) {
    error = "cannot write " + tmp;
    return std::nullopt;
  }
  const auto n = static_cast<sf_count_t>(faster.size());
  const bool ok = sf_writef_float(f, faster.data(), n) == n;
  sf_close(f);
  std::error_code ec;
  if (ok) fs::rename(tmp, target, ec);
  if (!ok || ec) {
    error = "cannot write " + target.string();
    return std::nullopt;
  }
  return target;
}

}  // namespace

NarrationBuild build_narration(const std::vector<GrammarTopic>& topics, const fs::path& content,
                               const SpeechMaker& maker, const Voice& voice, const fs::path& out,
                               const fs::path& state, int samples_per_frame, int jobs) {
  NarrationBuild build;
  const std::vector<NarrationSegment> segments = narration_segments(topics);
  std::vector<std::optional<fs::path>> speech(segments.size());
  std::vector<std::string> errors(segments.size());
  std::atomic<int> made{0};
  for_each_in_parallel(segments.size(), jobs, [&](std::size_t i, int) {
    const NarrationSegment& s = segments[i];
    if (auto rec = find_recording(content, narration_recording_name(s.track, s.segment))) {
      auto files = maker.from_recording(*rec, errors[i]);
      if (files) speech[i] = files->normal;
      return;
    }
    if (!s.slide) {
      errors[i] = "no slide speaks segment " + std::to_string(s.segment) + " of " + s.track;
      return;
    }
    if (!maker.cached_once(s.slide->narration, voice)) ++made;
    speech[i] = maker.synthesize_once(s.slide->narration, voice, errors[i]);
    // A teacher takes the time the slide has: speech that would leave much of its slot silent
    // is spoken again, slower, by the engine itself.
    if (!speech[i]) return;
    const double fill = static_cast<double>(sound_frames(*speech[i])) /
                        static_cast<double>(narration_room(s, samples_per_frame));
    if (fill >= kFullSlot) return;
    Voice slower = voice;
    const double stretch = std::min(kMostSlowDown, std::round(kFullSlot / fill * 20) / 20);
    slower.tempo = voice.tempo / stretch;
    if (!maker.cached_once(s.slide->narration, slower)) ++made;
    speech[i] = maker.synthesize_once(s.slide->narration, slower, errors[i]);
  });
  build.synthesized = made;

  std::map<std::string, std::pair<TrackLayout, std::vector<LineReadings>>> tracks;
  std::map<std::string, std::string> keys;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const NarrationSegment& s = segments[i];
    const std::string where = (s.topic ? s.topic->file : std::string("grammar")) + ":" +
                              std::to_string(s.slide ? s.slide->source_line : 1) + ": ";
    if (!speech[i]) {
      build.problems.push_back(where + errors[i]);
      continue;
    }
    const long long samples = sound_frames(*speech[i]);
    NarrationFit fit = fit_narration(s, samples, samples_per_frame);
    if (!fit.problem.empty()) {
      build.problems.push_back(fit.problem);
      continue;
    }
    fs::path file = *speech[i];
    if (fit.speed_up > 1.0) {
      std::string error;
      auto faster = sped_up(file, fit.speed_up, state, error);
      if (!faster) {
        build.problems.push_back(where + error);
        continue;
      }
      file = *faster;
    }
    build.seconds_spoken += static_cast<double>(samples) / fit.speed_up / kSpeechRate;
    auto& [layout, readings] = tracks[s.track];
    layout.frame_count = narration_track_frames(s.track);
    SegmentLayout segment;
    segment.line = s.segment;
    segment.label_frame = s.first_frame;
    segment.cue_frame = s.end_frame;
    segment.normal_start = fit.start;
    layout.segments.push_back(segment);
    readings.push_back({file, {}});
    keys[s.track] += file.filename().string() + " " + std::to_string(fit.start) + "\n";
  }
  if (!build.problems.empty()) return build;

  // The tracks are encoded in parallel: together they hold most of an hour.
  fs::create_directories(out / "audio" / "grammar");
  std::vector<std::string> names;
  for (const auto& [track, entry] : tracks) names.push_back(track);
  std::vector<std::string> errors_of_tracks(names.size());
  std::atomic<int> written{0};
  for_each_in_parallel(names.size(), jobs, [&](std::size_t i, int) {
    const std::string& track = names[i];
    const auto& [layout, readings] = tracks.at(track);
    const fs::path file = out / "audio" / "grammar" / (track + ".ogg");
    const fs::path stamp = state / ("narration_" + track + ".key");
    const std::string key = std::string(kNarrationVersion) + keys.at(track);
    if (fs::exists(file) && read_file(stamp) == key) return;
    if (!write_track_audio(file, layout, readings, samples_per_frame, errors_of_tracks[i])) return;
    write_if_changed(stamp, key);
    ++written;
  });
  build.tracks_written = written;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!errors_of_tracks[i].empty()) build.problems.push_back("grammar: " + errors_of_tracks[i]);
    build.track_audio[names[i]] = "audio/grammar/" + names[i] + ".ogg";
  }
  return build;
}

}  // namespace coursec
