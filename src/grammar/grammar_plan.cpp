/*
 * Derives slide frames, slide counts and segment labels from the track table, so that they follow
 * its cues.
 */
#include "grammar/grammar_plan.h"

namespace grammar {

std::vector<NarrationPart> parts_of(int topic) {
  std::vector<NarrationPart> parts;
  int frame = kFirstSlideFrame;
  // Topic 4 has tracks with 2, 6 and 12 cues, which give 3, 7 and 13 slides starting on frames 2,
  // 5 and 12.
  for (const TrackPlan& track : kTracks) {
    if (track.topic != topic) continue;
    const int slides = static_cast<int>(track.cues.size()) + 1;
    parts.push_back({&track, static_cast<int>(parts.size()) + 1, frame, slides, false});
    frame += slides;
  }
  if (!parts.empty()) parts.back().last = true;
  return parts;
}

int slides_of(int topic) {
  int slides = 0;
  for (const NarrationPart& part : parts_of(topic)) slides += part.slides;
  return slides;
}

const TrackPlan* find_track(std::string_view name) {
  for (const TrackPlan& track : kTracks)
    if (name == track.name) return &track;
  return nullptr;
}

// Segment 2 carries the first label: track l1 gives 1 + 2 - 2, so "l1", and l4p2 gives 2 + 2 - 2,
// so "s2".
std::string segment_label(const TrackPlan& track, int segment) {
  return track.label_letter + std::to_string(track.label_from + segment - 2);
}

}  // namespace grammar
