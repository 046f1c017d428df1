#include "grammar/narration_track.h"

#include <charconv>

namespace grammar {

std::vector<int> NarrationTrack::frames_of(const scene::SymbolDef& symbol, const char* key) {
  std::vector<int> frames;
  const auto entry = symbol.data.find(key);
  if (entry == symbol.data.end()) return frames;
  for (const std::string& text : entry->second) {
    int frame = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), frame);
    if (ec != std::errc{} || end != text.data() + text.size() || frame < 2 ||
        frame > symbol.frame_count)
      return {};
    frames.push_back(frame);
  }
  return frames;
}

NarrationTrack::NarrationTrack(scene::Clip& clip, const TrackPlan& plan) : ClipScript(clip) {
  on_frame(1, [this] { this->clip().stop(); });
  const int topic = plan.topic;
  for (int cue : frames_of(clip.symbol(), kCuesKey))
    on_frame(cue, [this, topic] { need(slides_path(topic)).next_frame(); });
  for (int stop : frames_of(clip.symbol(), kStopKey))
    on_frame(stop, [this] { this->clip().stop(); });
}

}  // namespace grammar
