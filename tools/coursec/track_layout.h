#pragma once

// Lays out one speech track: where each line's segment label and cue frame go, and where its
// speech sits inside the segment. All positions are frames of the track (from 1) or samples
// from the recording's start; the track's sample rate and frame rate are fixed per course.
//
// Layout rules:
// - The track carries lines first..last, one segment each, and one cue more than segments.
// - Segment 1's label is on frame 2, right after the rest frame; segment i's label is on the
//   frame after cue i-1. So a segment ends on the first cue after its label, and no label sits
//   on the rest frame or on a cue frame.
// - The extra cue is the track's last one: it ends the short silent tail after the last line,
//   which is heard only when the learner plays on from the last line's cue.
// - Inside a segment: a short lead-in, the speech, then silence up to the cue. Where the slot
//   has room, a second, slower reading of the line follows the first after a short gap.

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace coursec {

struct TrackSpec {
  std::string name;        // instance name on the main screen: mysound, mysound2, ...
  std::string class_name;  // mysound_216, ...
  int first_line = 1, last_line = 1;
  int first_cue = 0, last_cue = 0;  // fixed frames of the first and the last cue
};

// The four speech tracks of the course.
const std::vector<TrackSpec>& speech_tracks();

struct Timing {
  int samples_per_frame = 1764;  // 44.1 kHz at 25 fps
  int min_cue_gap = 71, max_cue_gap = 786;
  int tail_gap = 75;         // frames between the last line's cue and the extra cue
  int lead_in = 10'000;      // samples of silence before the speech
  int reading_gap = 30'000;  // samples between the first and the second reading
  int min_tail = 15'000;     // samples of silence at least between the speech and the cue
};

// What one line needs: the lengths in samples of its normal and its slow reading.
struct LineSpeech {
  int line = 0;
  long long normal_samples = 0;
  long long slow_samples = 0;  // 0 when there is no slow reading
};

struct SegmentLayout {
  int line = 0;
  int label_frame = 0;
  int cue_frame = 0;
  long long normal_start = 0;  // sample where the normal reading starts
  long long slow_start = -1;   // sample where the slow reading starts, or -1 without one
};

struct TrackLayout {
  std::vector<int> cues;  // ascending
  std::vector<SegmentLayout> segments;
  int frame_count = 0;
};

// Lays out `speech` (one entry per line, in line order) on `track`, or says why it cannot.
struct LayoutResult {
  std::optional<TrackLayout> layout;
  std::string error;
};
LayoutResult lay_out_track(const TrackSpec& track, std::span<const LineSpeech> speech,
                           const Timing& timing = {});

// Checks a finished layout against every rule the track's logic relies on; returns the
// problems found.
std::vector<std::string> check_track_layout(const TrackSpec& track, const TrackLayout& layout,
                                            std::span<const LineSpeech> speech,
                                            const Timing& timing = {});

}  // namespace coursec
