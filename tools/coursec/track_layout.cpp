/*
 * Places a track's lines between two fixed cues by working on the gaps between cues rather than on
 * the cues themselves. `lay_out_track` gives each line the smallest gap that holds its normal
 * reading, spends spare frames on slow readings, and turns the rest into silence, so that the gaps
 * add up exactly to the budget. Only then does `layout_from_gaps` compute frames and sample
 * positions. `check_track_layout` tests the result independently, from the positions alone.
 */
#include "track_layout.h"

#include <algorithm>
#include <numeric>

#include "conversation/lesson_map.h"

namespace coursec {

const std::vector<TrackSpec>& speech_tracks() {
  // The fixed first and last cue of each track; its lines and class are the logic's.
  struct Fixed {
    int first_cue, last_cue;
  };
  // Matched to `kTracks` by index, so the order must be the same and there must be an entry for
  // each track.
  static const Fixed fixed[] = {{564, 19902}, {148, 20108}, {162, 19888}, {193, 19354}};
  static const std::vector<TrackSpec> tracks = [] {
    std::vector<TrackSpec> t;
    for (std::size_t i = 0; i < conversation::kTracks.size(); ++i) {
      const auto& range = conversation::kTracks[i];
      t.push_back({range.name, range.class_name, range.first_line, range.last_line,
                   fixed[i].first_cue, fixed[i].last_cue});
    }
    return t;
  }();
  return tracks;
}

namespace {

// Rounds up, so a partly used frame counts whole: at 1764 samples per frame, 1764 samples take 1
// frame and 1765 take 2.
int frames_for(long long samples, int samples_per_frame) {
  return static_cast<int>((samples + samples_per_frame - 1) / samples_per_frame);
}

std::string line_range(const TrackSpec& t) {
  return "lines " + std::to_string(t.first_line) + "-" + std::to_string(t.last_line);
}

// The frames a line's speech needs in its segment: one reading, or both with the gap between.
int single_frames(const LineSpeech& s, const Timing& timing) {
  // With the default timing, a reading of 44100 samples needs 10000 + 44100 + 15000 = 69100
  // samples, which is 40 frames.
  return frames_for(timing.lead_in + s.normal_samples + timing.min_tail, timing.samples_per_frame);
}
int twice_frames(const LineSpeech& s, const Timing& timing) {
  if (s.slow_samples <= 0) return single_frames(s, timing);
  // The same line with a slow reading of 60000 samples needs 159100 samples, or 91 frames.
  return frames_for(
      timing.lead_in + s.normal_samples + timing.reading_gap + s.slow_samples + timing.min_tail,
      timing.samples_per_frame);
}

// Second readings, cheapest first, as far as the frames allow: each lengthens its gap.
void add_second_readings(std::span<const LineSpeech> speech, const Timing& timing, long long budget,
                         long long& used, std::vector<int>& gap, std::vector<bool>& slow) {
  const int n = static_cast<int>(speech.size());
  std::vector<int> order;
  for (int i = 1; i < n; ++i)
    if (speech[i].slow_samples > 0 && twice_frames(speech[i], timing) + 1 <= timing.max_cue_gap)
      order.push_back(i);
  // The frames a gap must grow to hold both readings. 91 frames of speech in a gap of 71 cost 92 -
  // 71 = 21; a gap that is already long enough costs 0.
  auto cost = [&](int i) { return std::max(0, twice_frames(speech[i], timing) + 1 - gap[i]); };
  // Stable, so lines of equal cost are served in line order and the result is repeatable.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return cost(a) < cost(b); });
  for (int i : order) {
    // Costs are sorted, so once one doesn't fit, no later one does.
    if (used + cost(i) > budget) break;
    // `used` has to grow before the gap does: afterwards `cost(i)` is 0.
    used += cost(i);
    gap[i] += cost(i);
    slow[i] = true;
  }
}

// The `left` frames become silence, spread evenly over the gaps; false when every gap is
// already as long as a gap may be.
bool spread_silence(long long left, const Timing& timing, std::vector<int>& gap) {
  const int n = static_cast<int>(gap.size());
  // Each round hands out at least one frame or returns, so the loop ends. With 10 frames for 4
  // open gaps, the first round gives 2 each and the second gives 1 to each of the first two. What
  // a gap can't take because of its maximum goes to the others in a later round.
  while (left > 0) {
    int open = 0;
    for (int i = 1; i < n; ++i) open += gap[i] < timing.max_cue_gap;
    if (open == 0) return false;
    const long long share = std::max(1LL, left / open);
    for (int i = 1; i < n && left > 0; ++i) {
      const long long add =
          std::min({share, left, static_cast<long long>(timing.max_cue_gap - gap[i])});
      gap[i] += static_cast<int>(add);
      left -= add;
    }
  }
  return true;
}

// The track's cues and segments from the gaps between the cues.
TrackLayout layout_from_gaps(const TrackSpec& track, std::span<const LineSpeech> speech,
                             const std::vector<int>& gap, const std::vector<bool>& slow,
                             const Timing& timing) {
  TrackLayout layout;
  layout.frame_count = track.last_cue;
  int cue = track.first_cue;
  layout.cues.push_back(cue);
  for (std::size_t i = 0; i < speech.size(); ++i) {
    SegmentLayout seg;
    seg.line = speech[i].line;
    // Uses `cue` before this line's gap is added, when it is still the previous line's cue. After
    // a cue at 564, a gap of 71 puts the label on 565 and the cue on 635.
    seg.label_frame = i == 0 ? 2 : cue + 1;
    if (i > 0) {
      cue += gap[i];
      layout.cues.push_back(cue);
    }
    seg.cue_frame = cue;
    // Frames count from 1 and samples from 0, so frame 565 starts at sample 564 * 1764 = 994896,
    // and its speech 10000 samples later.
    seg.normal_start =
        static_cast<long long>(seg.label_frame - 1) * timing.samples_per_frame + timing.lead_in;
    if (slow[i]) seg.slow_start = seg.normal_start + speech[i].normal_samples + timing.reading_gap;
    layout.segments.push_back(seg);
  }
  // The extra cue that closes the silent tail; it has no segment.
  layout.cues.push_back(track.last_cue);
  return layout;
}

}  // namespace

LayoutResult lay_out_track(const TrackSpec& track, std::span<const LineSpeech> speech,
                           const Timing& timing) {
  const int n = track.last_line - track.first_line + 1;
  auto fail = [&](std::string why) { return LayoutResult{std::nullopt, track.name + ": " + why}; };
  // At least two lines are needed, since the steps below work on the gaps between lines.
  if (n < 2 || static_cast<int>(speech.size()) != n)
    return fail("expected speech for " + std::to_string(n) + " lines, got " +
                std::to_string(speech.size()));
  auto too_long = [&](const LineSpeech& s, int frames, int room) {
    return fail("line " + std::to_string(s.line) + " needs " + std::to_string(frames) +
                " frames of speech but its segment holds at most " + std::to_string(room));
  };

  // Segment 1 runs from frame 2 to the fixed first cue.
  const int first_slot = track.first_cue - 2;
  if (single_frames(speech[0], timing) > first_slot)
    return too_long(speech[0], single_frames(speech[0], timing), first_slot);
  std::vector<bool> slow(static_cast<std::size_t>(n), false);
  // The first cue can't move, so the second reading is taken only if the slot already has room; it
  // costs nothing from the budget below.
  slow[0] = twice_frames(speech[0], timing) <= first_slot && speech[0].slow_samples > 0;

  // Gaps between cues 1..n; the last of them is followed by the fixed tail gap.
  const int last_line_cue = track.last_cue - timing.tail_gap;
  // For cues 564 and 19902 with a tail gap of 75, the last line's cue is 19827 and the budget is
  // 19263 frames.
  const long long budget = last_line_cue - track.first_cue;
  std::vector<int> gap(static_cast<std::size_t>(n), 0);  // gap[i]: cue i-1 to cue i, i >= 1
  for (int i = 1; i < n; ++i) {
    // A line that needs 40 frames still gets the minimum gap of 71; one that needs 90 gets 91.
    gap[i] = std::max(timing.min_cue_gap, single_frames(speech[i], timing) + 1);
    if (gap[i] > timing.max_cue_gap)
      return too_long(speech[i], single_frames(speech[i], timing), timing.max_cue_gap - 1);
  }
  long long used = std::accumulate(gap.begin() + 1, gap.end(), 0LL);
  if (used > budget)
    return fail("the speech of " + line_range(track) + " is " + std::to_string(used - budget) +
                " frames too long for the track's cues " + std::to_string(track.first_cue) +
                " to " + std::to_string(track.last_cue));
  // Second readings come before silence, which would otherwise use up the frames they need.
  add_second_readings(speech, timing, budget, used, gap, slow);
  // Uses up the budget to the last frame, which is what puts the last line's cue exactly
  // `tail_gap` before the track's end.
  if (!spread_silence(budget - used, timing, gap))
    return fail("the track's cues lie too far apart for " + line_range(track));
  return {layout_from_gaps(track, speech, gap, slow, timing), {}};
}

std::vector<std::string> check_track_layout(const TrackSpec& track, const TrackLayout& layout,
                                            std::span<const LineSpeech> speech,
                                            const Timing& timing) {
  std::vector<std::string> problems;
  auto problem = [&](std::string what) { problems.push_back(track.name + ": " + std::move(what)); };
  const std::size_t n = static_cast<std::size_t>(track.last_line - track.first_line + 1);
  const auto& cues = layout.cues;
  if (cues.size() != n + 1)
    problem("has " + std::to_string(cues.size()) + " cues, not " + std::to_string(n + 1));
  // The segment loop below indexes both lists up to `n`, so a wrong count ends the check here;
  // other problems are collected and the check goes on.
  if (layout.segments.size() != n || speech.size() != n) {
    problem("has " + std::to_string(layout.segments.size()) + " segments, not " +
            std::to_string(n));
    return problems;
  }
  if (cues.empty()) return problems;
  if (cues.front() != track.first_cue) problem("first cue is " + std::to_string(cues.front()));
  if (cues.back() != track.last_cue) problem("last cue is " + std::to_string(cues.back()));
  // Covers the tail gap too, so `tail_gap` must itself lie between the minimum and maximum gap.
  for (std::size_t i = 1; i < cues.size(); ++i) {
    const int gap = cues[i] - cues[i - 1];
    if (gap < timing.min_cue_gap || gap > timing.max_cue_gap)
      problem("cues " + std::to_string(cues[i - 1]) + " and " + std::to_string(cues[i]) + " lie " +
              std::to_string(gap) + " frames apart");
  }
  const long long spf = timing.samples_per_frame;
  for (std::size_t i = 0; i < n; ++i) {
    const SegmentLayout& s = layout.segments[i];
    const std::string name = "segment s" + std::to_string(s.line);
    if (s.line != track.first_line + static_cast<int>(i)) problem(name + " is out of line order");
    // This search and the one below need the cues in ascending order.
    if (s.label_frame <= 1 || std::binary_search(cues.begin(), cues.end(), s.label_frame))
      problem(name + " label sits on a frame with an action (" + std::to_string(s.label_frame) +
              ")");
    // The first cue strictly after the label, which must be the segment's own.
    const auto next = std::upper_bound(cues.begin(), cues.end(), s.label_frame);
    if (next == cues.end() || *next != s.cue_frame)
      problem(name + " does not end on the first cue after its label");
    // Label 565 and cue 635 give samples 994896 to 1118376: the segment stops where the cue's
    // frame starts.
    const long long begin = (s.label_frame - 1) * spf;
    const long long end = (s.cue_frame - 1) * spf;
    const long long speech_end = s.slow_start >= 0 ? s.slow_start + speech[i].slow_samples
                                                   : s.normal_start + speech[i].normal_samples;
    if (s.normal_start < begin || speech_end > end)
      problem(name + " speech (samples " + std::to_string(s.normal_start) + "-" +
              std::to_string(speech_end) + ") is not inside its segment (" + std::to_string(begin) +
              "-" + std::to_string(end) + ")");
  }
  return problems;
}

}  // namespace coursec
