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
constexpr const char* kNarrationVersion = "narration-2\n";
constexpr long long kLeadIn = kSpeechRate * 3 / 10;  // silence before the speech
constexpr long long kTail = kSpeechRate / 2;         // silence before the slide turns
}  // namespace

long long narration_room(const NarrationSegment& segment, int samples_per_frame) {
  const long long first = static_cast<long long>(segment.first_frame - 1) * samples_per_frame;
  const long long end = static_cast<long long>(segment.end_frame - 1) * samples_per_frame;
  return end - first - kLeadIn - kTail;
}

NarrationFit fit_narration(const NarrationSegment& segment, const std::vector<long long>& sentences,
                           int samples_per_frame) {
  NarrationFit fit;
  const long long room = narration_room(segment, samples_per_frame);
  fit.start = static_cast<long long>(segment.first_frame - 1) * samples_per_frame + kLeadIn;
  long long speech = 0;
  for (const long long n : sentences) speech += n;
  const long long gaps = sentences.empty() ? 0 : static_cast<long long>(sentences.size()) - 1;
  const auto shortest = static_cast<long long>(kShortestPause * kSpeechRate);
  const auto longest = static_cast<long long>(kLongestPause * kSpeechRate);
  long long pause = shortest;
  if (gaps > 0 && speech + gaps * shortest <= room) {
    const auto full = static_cast<long long>(kFullSlot * static_cast<double>(room));
    pause = std::clamp((full - speech) / gaps, shortest, longest);
  }
  // The whole silence is shared out to the sample, so the segment's length is exact.
  const long long silence = gaps * pause;
  for (long long i = 0; i < gaps; ++i)
    fit.pauses.push_back(silence * (i + 1) / gaps - silence * i / gaps);
  const long long samples = speech + silence;
  if (samples <= room) return fit;
  fit.speed_up = static_cast<double>(samples) / static_cast<double>(room);
  if (fit.speed_up <= kMostSpeedUp) return fit;
  fit.pauses.clear();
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

std::vector<std::string> narration_sentences(const std::string& script) {
  std::vector<std::string> sentences;
  std::string sentence;
  for (std::size_t i = 0; i < script.size(); ++i) {
    const char c = script[i];
    if (sentence.empty() && (c == ' ' || c == '\n')) continue;
    sentence += c;
    const bool closes = c == '.' || c == '?' || c == '!';
    const bool at_end = i + 1 == script.size() || script[i + 1] == ' ' || script[i + 1] == '\n';
    if (closes && at_end) {
      sentences.push_back(sentence);
      sentence.clear();
    }
  }
  while (!sentence.empty() && (sentence.back() == ' ' || sentence.back() == '\n'))
    sentence.pop_back();
  if (!sentence.empty()) sentences.push_back(sentence);
  return sentences;
}

std::string narration_recording_name(const std::string& track, int segment) {
  char stem[64];
  std::snprintf(stem, sizeof stem, "narration_%s_%02d", track.c_str(), segment);
  return stem;
}

namespace {

// The segment as it sits on its track: its sentences with their pauses between them, played
// `speed_up` times faster (formants kept) where they would not fit otherwise. Kept in the
// state folder under a name made of what it is made of.
std::optional<fs::path> joined_segment(const std::vector<fs::path>& sentences,
                                       const NarrationFit& fit, const fs::path& state,
                                       std::string& error) {
  if (sentences.size() == 1 && fit.speed_up == 1.0) return sentences.front();
  std::string recipe;
  for (std::size_t i = 0; i < sentences.size(); ++i)
    recipe += sentences[i].filename().string() + " " +
              (i < fit.pauses.size() ? std::to_string(fit.pauses[i]) : "") + "\n";
  char speed[32];
  std::snprintf(speed, sizeof speed, "x%.3f", fit.speed_up);
  const fs::path target =
      state / "narration" / ("segment-" + content_hash(recipe + speed) + ".flac");
  if (fs::exists(target)) return target;
  std::vector<float> joined;
  for (std::size_t i = 0; i < sentences.size(); ++i) {
    auto samples = read_speech(sentences[i], error);
    if (!samples) return std::nullopt;
    joined.insert(joined.end(), samples->begin(), samples->end());
    if (i < fit.pauses.size())
      joined.insert(joined.end(), static_cast<std::size_t>(fit.pauses[i]), 0.0f);
  }
  if (fit.speed_up > 1.0) joined = shift_voice(joined, kSpeechRate, 0, 1.0 / fit.speed_up);
  fs::create_directories(target.parent_path());
  const fs::path tmp = target.string() + ".tmp.flac";
  std::error_code ec;
  if (write_speech(tmp, joined, error)) fs::rename(tmp, target, ec);
  if (!error.empty() || ec) {
    fs::remove(tmp, ec);
    error = "cannot write " + target.string() + (error.empty() ? "" : ": " + error);
    return std::nullopt;
  }
  return target;
}

// One segment's speech, fitted into its slot: the file it lies in on its track, or an error.
struct SegmentSpeech {
  std::optional<fs::path> file;
  NarrationFit fit;
  long long spoken = 0;  // samples of speech, without the pauses
  std::string error;
};

SegmentSpeech speak_segment(const NarrationSegment& s, const fs::path& content,
                            const SpeechMaker& maker, const Voice& voice, const fs::path& state,
                            int samples_per_frame, std::atomic<int>& made) {
  SegmentSpeech out;
  const std::string where = (s.topic ? s.topic->file : std::string("grammar")) + ":" +
                            std::to_string(s.slide ? s.slide->source_line : 1) + ": ";
  std::vector<fs::path> sentences;
  if (auto rec = find_recording(content, narration_recording_name(s.track, s.segment))) {
    auto files = maker.from_recording(*rec, out.error);
    if (files) sentences.push_back(files->normal);
  } else if (!s.slide) {
    out.error = "no slide speaks segment " + std::to_string(s.segment) + " of " + s.track;
  } else {
    const std::vector<std::string> script = narration_sentences(s.slide->narration);
    for (const std::string& sentence : script)
      if (!maker.cached_once(sentence, voice)) ++made;
    if (auto files = maker.synthesize_each(script, voice, out.error)) sentences = *files;
  }
  if (sentences.empty()) {
    if (out.error.empty()) out.error = "segment " + std::to_string(s.segment) + " has no speech";
    out.error = where + out.error;
    return out;
  }
  std::vector<long long> lengths;
  for (const fs::path& sentence : sentences) lengths.push_back(sound_frames(sentence));
  out.fit = fit_narration(s, lengths, samples_per_frame);
  if (!out.fit.problem.empty()) {
    out.error = out.fit.problem;
    return out;
  }
  for (const long long n : lengths) out.spoken += n;
  out.file = joined_segment(sentences, out.fit, state, out.error);
  if (!out.file) out.error = where + out.error;
  return out;
}

// A narration track laid out from its segments' speech, and the key of what it is made of.
struct NarrationTrackBuild {
  TrackLayout layout;
  std::vector<LineReadings> readings;
  std::string key;
};

// Writes the tracks whose speech changed, in parallel: together they hold most of an hour.
void write_narration_tracks(const std::map<std::string, NarrationTrackBuild>& tracks,
                            const fs::path& out, const fs::path& state, int samples_per_frame,
                            int jobs, NarrationBuild& build) {
  fs::create_directories(out / "audio" / "grammar");
  std::vector<std::string> names;
  for (const auto& [track, entry] : tracks) names.push_back(track);
  std::vector<std::string> errors(names.size());
  std::atomic<int> written{0};
  for_each_in_parallel(names.size(), jobs, [&](std::size_t i, int) {
    const std::string& track = names[i];
    const NarrationTrackBuild& t = tracks.at(track);
    const fs::path file = out / "audio" / "grammar" / (track + ".ogg");
    const fs::path stamp = state / ("narration_" + track + ".key");
    const std::string key = std::string(kNarrationVersion) + t.key;
    if (fs::exists(file) && read_file(stamp) == key) return;
    if (!write_track_audio(file, t.layout, t.readings, samples_per_frame, errors[i])) return;
    write_if_changed(stamp, key);
    ++written;
  });
  build.tracks_written = written;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!errors[i].empty()) build.problems.push_back("grammar: " + errors[i]);
    build.track_audio[names[i]] = "audio/grammar/" + names[i] + ".ogg";
  }
}

}  // namespace

NarrationBuild build_narration(const std::vector<GrammarTopic>& topics, const fs::path& content,
                               const SpeechMaker& maker, const Voice& voice, const fs::path& out,
                               const fs::path& state, int samples_per_frame, int jobs) {
  NarrationBuild build;
  const std::vector<NarrationSegment> segments = narration_segments(topics);
  std::vector<SegmentSpeech> speech(segments.size());
  std::atomic<int> made{0};
  for_each_in_parallel(segments.size(), jobs, [&](std::size_t i, int) {
    speech[i] = speak_segment(segments[i], content, maker, voice, state, samples_per_frame, made);
  });
  build.synthesized = made;

  std::map<std::string, NarrationTrackBuild> tracks;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const NarrationSegment& s = segments[i];
    if (!speech[i].file) {
      build.problems.push_back(speech[i].error);
      continue;
    }
    const NarrationFit& fit = speech[i].fit;
    long long paused = 0;
    for (const long long n : fit.pauses) paused += n;
    build.seconds_spoken += static_cast<double>(speech[i].spoken) / fit.speed_up / kSpeechRate;
    build.seconds_paused += static_cast<double>(paused) / fit.speed_up / kSpeechRate;
    NarrationTrackBuild& track = tracks[s.track];
    track.layout.frame_count = narration_track_frames(s.track);
    SegmentLayout segment;
    segment.line = s.segment;
    segment.label_frame = s.first_frame;
    segment.cue_frame = s.end_frame;
    segment.normal_start = fit.start;
    track.layout.segments.push_back(segment);
    track.readings.push_back({*speech[i].file, {}});
    track.key += speech[i].file->filename().string() + " " + std::to_string(fit.start) + "\n";
  }
  if (build.problems.empty())
    write_narration_tracks(tracks, out, state, samples_per_frame, jobs, build);
  return build;
}

}  // namespace coursec
