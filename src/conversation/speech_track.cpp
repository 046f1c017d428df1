#include "conversation/speech_track.h"

#include <charconv>

#include "conversation/conversation_controls.h"

namespace conversation {

SpeechTrack::SpeechTrack(scene::Clip& clip) : ClipScript(clip) {
  on_frame(1, [this] { this->clip().stop(); });
  const auto cues = clip.symbol().data.find("cues");
  if (cues == clip.symbol().data.end()) return;
  for (const std::string& text : cues->second) {
    int frame = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), frame);
    if (ec == std::errc{} && end == text.data() + text.size() && frame > 1)
      on_frame(frame, [this] { cue(); });
  }
}

void SpeechTrack::cue() {
  clip().stop();
  const std::string* label = need("timerr").current_label();
  if (!label) return;  // no pause chosen: the lesson waits on its line
  for (const char* pause : {"t1", "t2", "t3", "t4"}) {
    if (*label == pause) {
      need(kPauseClock).goto_and_play(pause);
      return;
    }
  }
}

}  // namespace conversation
