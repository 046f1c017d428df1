/*
 * Checks a narration symbol's frame data, then builds the script that plays it. Both halves read
 * the same two keys: contract() reports every mismatch as text, while the constructor turns the
 * frames into actions. At a cue the track steps the topic's slide set, whose slide action in turn
 * sends a track to the segment that belongs to the new slide.
 */
#include "grammar/narration_track.h"

namespace grammar {

std::vector<std::string> NarrationTrack::contract(const scene::SymbolDef& symbol,
                                                  const scene::Library&, const TrackPlan& plan) {
  std::vector<std::string> problems;
  const std::vector<int> cues = scene::contract::ascending_frames(symbol, kCuesKey, 1, problems);
  const std::vector<int> stop = scene::contract::ascending_frames(symbol, kStopKey, 1, problems);
  if (problems.empty() && stop.size() != 1)
    problems.push_back("data 'stop': one stop frame, not " + std::to_string(stop.size()));
  // The checks below call stop.front(), so they need exactly one stop frame and lists that were
  // read without problems.
  if (!problems.empty()) return problems;
  if (!cues.empty() && stop.front() <= cues.back())
    problems.push_back("data 'stop': frame " + std::to_string(stop.front()) +
                       " is not after the last cue " + std::to_string(cues.back()));
  for (std::size_t n = 0; n < cues.size(); ++n) {
    // Cue n, counted from 0, ends slide n + 1, so the label sought is that of slide n + 2. With
    // cues 40 and 90 and stop 130, segment 2 must start within 41 to 89 and segment 3 within 91 to
    // 129.
    const std::string label = segment_label(plan.name, static_cast<int>(n) + 2);
    const int frame = symbol.frame_of(label);
    const int next = n + 1 < cues.size() ? cues[n + 1] : stop.front();
    if (frame == 0)
      problems.push_back("has no label '" + label + "' for the narration of slide " +
                         std::to_string(n + 2));
    else if (frame <= cues[n] || frame >= next)
      problems.push_back("label '" + label + "' on frame " + std::to_string(frame) +
                         " is not between cue " + std::to_string(cues[n]) + " and frame " +
                         std::to_string(next));
  }
  return problems;
}

NarrationTrack::NarrationTrack(scene::Clip& clip, const TrackPlan& plan) : ClipScript(clip) {
  on_frame(1, [this] { this->clip().stop(); });
  const int topic = plan.topic;
  for (int cue : scene::contract::ascending_frames(clip.symbol(), kCuesKey, 1))
    on_frame(cue, [this, topic] { need(slides_path(topic)).next_frame(); });
  for (int stop : scene::contract::ascending_frames(clip.symbol(), kStopKey, 1))
    on_frame(stop, [this] { this->clip().stop(); });
}

}  // namespace grammar
