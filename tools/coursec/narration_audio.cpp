/*
 * Turns the scripts of the grammar slides into finished narration tracks. build_narration first
 * works on the segments in parallel: it finds or synthesizes the sentences, measures them, lets
 * fit_narration choose pauses and pace, and joins them into one file. It then gathers the segments
 * by track in their order, and last encodes the tracks in parallel. A learner's turn belongs to
 * its sentence by index alone, so read_narration_script counts sentences with the same
 * narration_sentences that later splits the script. A problem in any segment ends the build before
 * a track is encoded.
 */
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

// Frames count from 1, so frame 1 starts at sample 0, and end_frame lies outside the slot. Frames
// 11 to 111 at 2000 samples each give 220000 - 20000 = 200000 samples, less lead-in and tail. A
// very short slot gives zero or less.
long long narration_room(const NarrationSegment& segment, int samples_per_frame) {
  const long long first = static_cast<long long>(segment.first_frame - 1) * samples_per_frame;
  const long long end = static_cast<long long>(segment.end_frame - 1) * samples_per_frame;
  return end - first - kLeadIn - kTail;
}

// Tries the voice's own tempo first: 5, 5 and 6 s of speech in a room of 20 s leave 18 - 16 = 2 s
// for two gaps, so each pause is 1 s. On a problem it returns without pauses, so callers must look
// at `problem` before using the rest.
NarrationFit fit_narration(const NarrationSegment& segment, const std::vector<long long>& sentences,
                           int samples_per_frame, const std::vector<int>& turns) {
  NarrationFit fit;
  const long long room = narration_room(segment, samples_per_frame);
  fit.start = static_cast<long long>(segment.first_frame - 1) * samples_per_frame + kLeadIn;
  // Each learner's turn keeps its length; the speech and the plain pauses between the other
  // sentences share the rest of the room.
  const auto shortest_turn = static_cast<long long>(kShortestTurn * kSpeechRate);
  std::vector<long long> turn(sentences.size(), 0);
  long long speech = 0, turned = 0, gaps = 0;
  for (std::size_t i = 0; i < sentences.size(); ++i) {
    speech += sentences[i];
    const int times = i < turns.size() ? turns[i] : 0;
    // Two turns after a 1 s sentence last 3 s, not 2, by the minimum; after a 2 s sentence they
    // last 4 s. A last sentence without a turn adds no gap, as the tail follows it.
    if (times > 0)
      turn[i] = std::max(shortest_turn, times * sentences[i]);
    else if (i + 1 < sentences.size())
      ++gaps;
    turned += turn[i];
  }
  const auto shortest = static_cast<long long>(kShortestPause * kSpeechRate);
  const auto longest = static_cast<long long>(kLongestPause * kSpeechRate);
  const long long rest = room - turned;
  long long pause = shortest;
  if (gaps > 0 && speech + gaps * shortest <= rest) {
    // The turns take the slot's last tenth first, and only then time from the plain pauses.
    const auto full = static_cast<long long>(kFullSlot * static_cast<double>(room));
    // With a room of 20 s and a 4 s turn, rest is 16 s and full 18 s, so rest sets the limit. The
    // quotient can fall below the shortest pause, even below zero; clamp lifts it, and the test
    // above has made sure that this still fits.
    pause = std::clamp((std::min(full, rest) - speech) / gaps, shortest, longest);
  }
  const long long flexible = speech + gaps * pause;
  if (flexible > rest) {
    // 10.5 s in a rest of 10 s gives 1.05. Turns that fill the whole room leave nothing to divide
    // by, so a huge factor sends the segment to the problem below.
    fit.speed_up = rest > 0 ? static_cast<double>(flexible) / static_cast<double>(rest) : 1e9;
    if (fit.speed_up > kMostSpeedUp) {
      const long long samples = flexible + turned;
      char turn_share[64] = "";
      if (turned > 0)
        std::snprintf(turn_share, sizeof turn_share, " with %.1f s of learner's turns",
                      static_cast<double>(turned) / kSpeechRate);
      char text[300];
      std::snprintf(text, sizeof text,
                    "the narration of slide \"%s\" lasts %.1f s%s, %.1f s more than its slot of "
                    "%.1f s on track %s; shorten its script",
                    segment.slide ? segment.slide->heading.c_str() : "?",
                    static_cast<double>(samples) / kSpeechRate, turn_share,
                    static_cast<double>(samples - room) / kSpeechRate,
                    static_cast<double>(room) / kSpeechRate, segment.track.c_str());
      fit.problem = (segment.topic ? segment.topic->file : std::string("grammar")) + ":" +
                    std::to_string(segment.slide ? segment.slide->source_line : 1) + ": " + text;
      return fit;
    }
  }
  // A turn is laid down longer by the speed-up, so that it lasts its length as played.
  for (std::size_t i = 0; i < sentences.size(); ++i) {
    // At a speed-up of 1.05 a 3 s turn is laid as 3.15 s. Beside 10.5 s of speech and pauses that
    // makes 13.65 s, played in 13 s: the rest of 10 s plus the turn.
    if (turn[i] > 0)
      fit.pauses.push_back(
          static_cast<long long>(std::ceil(static_cast<double>(turn[i]) * fit.speed_up)));
    else if (i + 1 < sentences.size())
      fit.pauses.push_back(pause);
  }
  return fit;
}

// A mark closes a sentence only before a space, a newline or the end, so "3.5" stays whole and
// "Wait..." closes at its last dot. Text after the last closing mark still counts as a sentence;
// blanks alone give none.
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

// Copies the text between the marks and places each mark by the sentences copied so far: "Say
// hello. [pause] Now go." gives "Say hello. Now go." with turns 1 and 0. It stops at the first bad
// mark, with `turns` still empty.
NarrationScript read_narration_script(const std::string& written) {
  NarrationScript script;
  std::vector<std::size_t> turn_after;  // the sentence each mark follows, in order
  std::vector<int> times;
  std::size_t at = 0;
  while (at < written.size()) {
    const std::size_t open = written.find('[', at);
    script.spoken += written.substr(at, open == std::string::npos ? open : open - at);
    if (open == std::string::npos) break;
    const std::size_t close = written.find(']', open);
    const std::string mark =
        written.substr(open, close == std::string::npos ? close : close - open + 1);
    // A '[' that is never closed takes the rest of the text as its mark and is refused here, so
    // `close` is a real position when `at` moves past it.
    const int n = mark == "[pause]" ? 1 : mark == "[pause x2]" ? 2 : 0;
    if (n == 0) {
      script.problem = "the mark '" + mark + "' is not [pause] or [pause x2]";
      return script;
    }
    while (!script.spoken.empty() && script.spoken.back() == ' ') script.spoken.pop_back();
    const char end = script.spoken.empty() ? ' ' : script.spoken.back();
    // The count is one more than the index of the sentence just ended. A second mark after the
    // same sentence finds the same count and is refused, as is a mark before any text, so
    // `sentence - 1` below cannot wrap.
    const std::size_t sentence = narration_sentences(script.spoken).size();
    if ((end != '.' && end != '?' && end != '!') ||
        (!turn_after.empty() && turn_after.back() + 1 == sentence)) {
      script.problem = "the mark " + mark + " must follow the end of a sentence, once";
      return script;
    }
    turn_after.push_back(sentence - 1);
    times.push_back(n);
    at = close + 1;
  }
  script.turns.assign(narration_sentences(script.spoken).size(), 0);
  for (std::size_t i = 0; i < turn_after.size(); ++i) script.turns[turn_after[i]] = times[i];
  return script;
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
  if (sentences.size() == 1 && fit.pauses.empty() && fit.speed_up == 1.0) return sentences.front();
  std::string recipe;
  // File names stand for the sound here: changed speech must arrive under a new name, or the old
  // joined segment is used again.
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
  // The pauses are squeezed with the speech, which is why fit_narration lengthens the turns
  // beforehand. A speed-up of 1.05 asks for about 0.952 of the length.
  if (fit.speed_up > 1.0) joined = shift_voice(joined, kSpeechRate, 0, 1.0 / fit.speed_up);
  fs::create_directories(target.parent_path());
  const fs::path tmp = target.string() + ".tmp.flac";
  std::error_code ec;
  // Renaming only after the whole file is written keeps a half-written one from being found by the
  // exists test above on a later run.
  if (write_speech(tmp, joined, error)) fs::rename(tmp, target, ec);
  if (!error.empty() || ec) {
    fs::remove(tmp, ec);
    error = "cannot write " + target.string() + (error.empty() ? "" : ": " + error);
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
  // Each segment as it lies on its track, how it fits, and how much of it is speech.
  std::vector<std::optional<fs::path>> speech(segments.size());
  // Sized before the workers start: each one writes only to the elements of its own index, so
  // these vectors need no lock.
  std::vector<NarrationFit> fits(segments.size());
  std::vector<long long> spoken(segments.size());
  std::vector<std::string> errors(segments.size());
  std::atomic<int> made{0};
  for_each_in_parallel(segments.size(), jobs, [&](std::size_t i, int) {
    const NarrationSegment& s = segments[i];
    const std::string where = (s.topic ? s.topic->file : std::string("grammar")) + ":" +
                              std::to_string(s.slide ? s.slide->source_line : 1) + ": ";
    std::vector<fs::path> sentences;
    std::vector<int> turns;  // a recording is taken whole, its turns and all
    if (auto rec = find_recording(content, narration_recording_name(s.track, s.segment))) {
      auto files = maker.from_recording(*rec, errors[i]);
      if (files) sentences.push_back(files->normal);
    } else if (!s.slide) {
      errors[i] = "no slide speaks segment " + std::to_string(s.segment) + " of " + s.track;
    } else {
      const std::vector<std::string> script = narration_sentences(s.slide->narration);
      for (const std::string& sentence : script)
        if (!maker.cached_once(sentence, voice)) ++made;
      if (auto files = maker.synthesize_each(script, voice, errors[i])) sentences = *files;
      turns = s.slide->turns;
    }
    if (sentences.empty()) {
      if (errors[i].empty()) errors[i] = "segment " + std::to_string(s.segment) + " has no speech";
      errors[i] = where + errors[i];
      return;
    }
    std::vector<long long> lengths;
    for (const fs::path& sentence : sentences) lengths.push_back(sound_frames(sentence));
    fits[i] = fit_narration(s, lengths, samples_per_frame, turns);
    // This problem already starts with file and line, so `where` is not added.
    if (!fits[i].problem.empty()) {
      errors[i] = fits[i].problem;
      return;
    }
    for (const long long n : lengths) spoken[i] += n;
    speech[i] = joined_segment(sentences, fits[i], state, errors[i]);
    if (!speech[i]) errors[i] = where + errors[i];
  });
  build.synthesized = made;

  std::map<std::string, std::pair<TrackLayout, std::vector<LineReadings>>> tracks;
  std::map<std::string, std::string> keys;
  // Runs on one thread in segment order, so problems, layouts and keys come out in the same order
  // whichever worker finished first.
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const NarrationSegment& s = segments[i];
    if (!speech[i]) {
      build.problems.push_back(errors[i]);
      continue;
    }
    const NarrationFit& fit = fits[i];
    long long paused = 0;
    for (const long long n : fit.pauses) paused += n;
    // Both lengths were counted as laid down, so dividing gives the time as heard: 3.15 s of
    // silence at 1.05 is 3 s.
    build.seconds_spoken += static_cast<double>(spoken[i]) / fit.speed_up / kSpeechRate;
    build.seconds_paused += static_cast<double>(paused) / fit.speed_up / kSpeechRate;
    auto& [layout, readings] = tracks[s.track];
    layout.frame_count = narration_track_frames(s.track);
    SegmentLayout segment;
    segment.line = s.segment;
    segment.label_frame = s.first_frame;
    segment.cue_frame = s.end_frame;
    segment.normal_start = fit.start;
    layout.segments.push_back(segment);
    readings.push_back({*speech[i], {}});
    // A joined segment's file name already covers its pauses and speed; the start is added so that
    // a moved segment changes the key too.
    keys[s.track] += speech[i]->filename().string() + " " + std::to_string(fit.start) + "\n";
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
    // The key is stored only after the track is written, so a failed write under a new key is
    // tried again by the next build.
    if (fs::exists(file) && read_file(stamp) == key) return;
    if (!write_track_audio(file, layout, readings, samples_per_frame, errors_of_tracks[i])) return;
    write_if_changed(stamp, key);
    ++written;
  });
  build.tracks_written = written;
  // Names each track, kept or rewritten. A failed one is named too, so `problems` must be read
  // first.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!errors_of_tracks[i].empty()) build.problems.push_back("grammar: " + errors_of_tracks[i]);
    build.track_audio[names[i]] = "audio/grammar/" + names[i] + ".ogg";
  }
  return build;
}

}  // namespace coursec
