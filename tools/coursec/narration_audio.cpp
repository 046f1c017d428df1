#include "narration_audio.h"

#include <cmath>
#include <cstdio>

namespace coursec {

namespace {
constexpr long long kLeadIn = kSpeechRate * 3 / 10;  // silence before the speech
constexpr long long kTail = kSpeechRate / 2;         // silence before the slide turns
}  // namespace

NarrationFit fit_narration(const NarrationSegment& segment, long long samples,
                           int samples_per_frame) {
  NarrationFit fit;
  const long long first = static_cast<long long>(segment.first_frame - 1) * samples_per_frame;
  const long long end = static_cast<long long>(segment.end_frame - 1) * samples_per_frame;
  const long long room = end - first - kLeadIn - kTail;
  fit.start = first + kLeadIn;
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

std::filesystem::path narration_recording_name(const std::string& track, int segment) {
  char stem[64];
  std::snprintf(stem, sizeof stem, "narration_%s_%02d", track.c_str(), segment);
  return stem;
}

}  // namespace coursec
