/*
 * Plays speech in segments, each running from a label to the next cue frame. A cue stops the track
 * and starts the pause clock at the label the selector shows; the end of that pause plays the line
 * clip, whose next line starts the next segment. The frame actions and segment_end both take their
 * cues from cue_frames, so they agree on where a segment ends.
 */
#include "conversation/speech_track.h"

#include <algorithm>

#include "conversation/conversation_controls.h"
#include "conversation/pause_labels.h"

namespace conversation {

namespace {
constexpr int kRestFrame = 1;
}  // namespace

std::vector<int> cue_frames(const scene::SymbolDef& track) {
  return scene::contract::ascending_frames(track, "cues", kRestFrame);
}

int segment_end(const scene::SymbolDef& track, int label_frame) {
  const std::vector<int> cues = cue_frames(track);
  // This finds the first cue strictly after the label. With cues 40 and 90 on a track of 120
  // frames, a label on 41 ends at 90 and a label on 95 gets 121.
  const auto cue = std::upper_bound(cues.begin(), cues.end(), label_frame);
  return cue == cues.end() ? track.frame_count + 1 : *cue;
}

SpeechTrack::SpeechTrack(scene::Clip& clip) : ClipScript(clip) {
  on_frame(kRestFrame, [this] { this->clip().stop(); });
  for (int frame : cue_frames(clip.symbol())) on_frame(frame, [this] { cue(); });
}

std::vector<std::string> SpeechTrack::contract(const scene::SymbolDef& symbol,
                                               const scene::Library&) {
  std::vector<std::string> problems;
  const std::vector<int> cues =
      scene::contract::ascending_frames(symbol, "cues", kRestFrame, problems);
  if (problems.empty() && cues.empty()) problems.push_back("data 'cues' lists no cue frame");
  if (!problems.empty()) return problems;  // the labels are measured against the cues
  for (const scene::Label& label : symbol.labels) {
    const std::string where = "label '" + label.name + "' on frame " + std::to_string(label.frame);
    // A segment played from such a frame would meet the stop at once. The cue list cannot be empty
    // here, because that case has returned above.
    if (label.frame == kRestFrame || std::binary_search(cues.begin(), cues.end(), label.frame))
      problems.push_back(where + " is on a frame with an action (the rest frame or a cue)");
    else if (label.frame > cues.back())
      problems.push_back(where + " has no cue after it to end its segment");
  }
  return problems;
}

void SpeechTrack::cue() {
  clip().stop();
  const std::string* label = need("timerr").current_label();
  if (!label) return;  // no pause chosen: the lesson waits on its line
  // The selector's label doubles as the label on the clock. One outside the table starts no pause,
  // and the conversation stays on its line.
  for (const PauseLabel& pause : kPauseLabels) {
    if (*label == pause.name) {
      need(kPauseClock).goto_and_play(pause.name);
      return;
    }
  }
}

}  // namespace conversation
