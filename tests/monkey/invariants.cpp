#include "invariants.h"

#include "conversation/lesson_map.h"
#include "grammar/grammar_plan.h"
#include "recorder/voice_recorder.h"
#include "section/panel_script.h"
#include "shell/shell_plan.h"

#include <array>
#include <vector>

namespace monkey {

namespace {

using Break = std::optional<std::string>;

std::string where(const scene::Clip& clip) {
  return clip.scene().path_of(clip) + " on frame " + std::to_string(clip.current_frame()) +
         (clip.playing() ? ", playing" : ", stopped");
}

Break txtcon_in_range(const scene::Scene& scene) {
  const scene::Clip* txtcon = scene.find(conversation::kLines);
  if (!txtcon) return {};
  if (txtcon->total_frames() != conversation::kLineCount || txtcon->current_frame() < 1 ||
      txtcon->current_frame() > conversation::kLineCount)
    return where(*txtcon) + " of " + std::to_string(txtcon->total_frames());
  return {};
}

// The photo shown is that of the shown line's speaker, held.
Break portrait_of_speaker(const scene::Scene& scene) {
  const scene::Clip* txtcon = scene.find(conversation::kLines);
  const scene::Clip* persons = scene.find(conversation::kPortraits);
  if (!txtcon || !persons) return {};
  const auto speakers = txtcon->symbol().data.find("speaker");
  const auto line = static_cast<std::size_t>(txtcon->current_frame());
  if (speakers == txtcon->symbol().data.end() || speakers->second.size() < line)
    return "txtcon has no speaker for line " + std::to_string(line);
  const std::string& speaker = speakers->second[line - 1];
  if (persons->current_frame() != persons->symbol().frame_of(speaker) || persons->playing())
    return "line " + std::to_string(line) + " is spoken by " + speaker + ", but " + where(*persons);
  return {};
}

Break one_speech_track(const scene::Scene& scene) {
  std::string playing;
  int count = 0;
  for (const auto& each : conversation::kTracks) {
    const scene::Clip* track = scene.find(each.name);
    if (track && track->playing()) {
      playing += std::string(count++ ? ", " : "") + each.name;
    }
  }
  if (count > 1) return "speech tracks playing at once: " + playing;
  return {};
}

// A panel rests only on its rest frames and plays through every other frame; some frames it
// never shows at all. Every panel in the scene is checked by its own blocks of frames.
Break panel_state(const scene::Clip& clip, const section::PanelScript& panel) {
  const int frame = clip.current_frame();
  for (const section::PanelFrames& block : panel.blocks()) {
    for (int never : block.never_shown())
      if (frame == never) return where(clip) + ", a frame it never shows";
    if (!clip.playing() && (frame == block.closed || frame == block.open)) return {};
  }
  if (!clip.playing()) return where(clip) + ", between its rest frames";
  return {};
}

Break panels_in_their_states(const scene::Clip& clip) {
  if (const auto* panel = dynamic_cast<const section::PanelScript*>(clip.script()))
    if (Break b = panel_state(clip, *panel)) return b;
  for (const auto& child : clip.children())
    if (Break b = panels_in_their_states(*child)) return b;
  return {};
}

Break panels_in_their_states(const scene::Scene& scene) {
  return panels_in_their_states(scene.root());
}

// The grammar menu's entries act as a stack: whenever none is between its rest frames, the
// expanded ones are entries k to 6 for some k, or none. A click while entries are still
// expanding or collapsing may leave an expanded entry below a collapsed one until further
// clicks, as the menu's own rules allow, so a random learner breaks this at times: it is for
// runs that click only on entries at rest (--check grammar-stack).
Break grammar_stack(const scene::Scene& scene) {
  const scene::Clip* menu = scene.find(grammar::kMenuPath);
  if (!menu || menu->current_frame() == 1) return {};
  std::vector<int> expanded;
  for (int k = 1; k <= grammar::kEntryCount; ++k) {
    const scene::Clip* entry =
        scene.find(std::string(grammar::kMenuPath) + "/" + grammar::kEntries[k - 1].name);
    if (!entry) return {};
    const int frame = entry->current_frame();
    if (frame != grammar::kEntryCollapsed && frame != grammar::kEntryExpanded) return {};
    if (frame == grammar::kEntryExpanded) expanded.push_back(k);
  }
  for (std::size_t i = 0; i < expanded.size(); ++i)
    if (expanded[i] != grammar::kEntryCount - static_cast<int>(expanded.size() - 1 - i))
      return "grammar entries expanded out of the stack: " + std::to_string(expanded[i]) +
             " with " + std::to_string(expanded.size()) + " expanded";
  return {};
}

Break practice_states(const scene::Clip& panel, const recorder::VoiceRecorder& recorder,
                      const std::string& state);

// The recorder's controls follow its state table: the record controls hide while playing, the
// play controls show once a recording is held, and each caption shows its mode.
Break recorder_states(const scene::Scene& scene) {
  const scene::Clip* panel = scene.find(recorder::kPanelPath);
  if (!panel || panel->current_frame() != recorder::kFrames.open) return {};
  const auto* recorder = dynamic_cast<const recorder::VoiceRecorder*>(panel->script());
  const scene::Clip* rec_btn = panel->child(recorder::kRecordButton);
  const scene::Clip* play_btn = panel->child(recorder::kPlayButton);
  const scene::Clip* rec_lab = panel->child(recorder::kRecordCaption);
  const scene::Clip* play_lab = panel->child(recorder::kPlayCaption);
  if (!recorder || !rec_btn || !play_btn || !rec_lab || !play_lab) return {};
  const std::string state = std::string(recorder->recording() ? "recording" : "") +
                            (recorder->playing() ? " playing" : "");
  if (rec_btn->visible() == recorder->playing())
    return "recorder " + state + ": the record button is " +
           (rec_btn->visible() ? "shown" : "hidden");
  if (play_btn->visible() != (recorder->holds_recording() || recorder->playing()))
    return "recorder " + state + ": the play button is " +
           (play_btn->visible() ? "shown" : "hidden");
  if ((rec_lab->current_frame() == recorder::kBusyFrame) != recorder->recording() ||
      (play_lab->current_frame() == recorder::kBusyFrame) != recorder->playing())
    return "recorder " + state + ": a caption shows the other mode";
  return practice_states(*panel, *recorder, state);
}

// The practice follows the recorder: the listening buttons only when they can be used, the
// line or its heard words (never both), the success look only when every word was heard, and
// the practice line never speaking over a recording or a playback.
Break practice_states(const scene::Clip& panel, const recorder::VoiceRecorder& recorder,
                      const std::string& state) {
  const recorder::PracticeFeedback& feedback = recorder.feedback();
  const bool busy = recorder.recording() || recorder.playing();
  auto on = [&panel](const char* name) {
    const scene::Clip* c = panel.child(name);
    return c && c->current_frame() == recorder::kOnFrame;
  };
  auto shown = [&panel](const char* name) {
    const scene::Clip* c = panel.child(name);
    return c && c->visible();
  };
  if (on(recorder::kLineButton) != (feedback.line() && !busy))
    return "recorder " + state + ": \"Listen to the line\" is " +
           (on(recorder::kLineButton) ? "on" : "off");
  if (on(recorder::kBothButton) && (!feedback.line() || busy || recorder.held_samples() == 0))
    return "recorder " + state + ": \"Listen to both\" is on with nothing to play";
  if (on(recorder::kSuccessLook) != feedback.all_heard())
    return "recorder " + state + ": the success look is " +
           (on(recorder::kSuccessLook) ? "on" : "off");
  const auto& heard = feedback.result();
  const bool words = heard && !heard->nothing_heard;
  if (shown(recorder::kHeardWords) != words || shown(recorder::kLineText) == words)
    return "recorder " + state + ": the line and its heard words do not take turns";
  if (recorder.model_playing() && busy)
    return "recorder " + state + ": the practice line plays over it";
  return {};
}

constexpr std::array kInvariants{
    Invariant{"txtcon-in-range", true, txtcon_in_range},
    Invariant{"portrait-of-speaker", true, portrait_of_speaker},
    Invariant{"panels-in-their-states", true, panels_in_their_states},
    // A line's action holds every other speech track, so at most one speaks.
    Invariant{"one-speech-track", true, one_speech_track},
    Invariant{"grammar-stack", false, grammar_stack},
    Invariant{"recorder-states", true, recorder_states},
};

// Clips whose absence the code that names them passes over.
constexpr std::array<std::string_view, 4> kMayBeMissing{shell::kMusic, shell::kMusicDown,
                                                        shell::kMusicUp, "Gsound1"};

}  // namespace

std::span<const Invariant> invariants() {
  return kInvariants;
}

const Invariant* find_invariant(std::string_view name) {
  for (const Invariant& i : kInvariants)
    if (i.name == name) return &i;
  return nullptr;
}

bool may_be_missing(std::string_view warning) {
  for (std::string_view name : kMayBeMissing) {
    const std::size_t at = warning.find(name);
    if (at != std::string_view::npos && at > 0 &&
        (warning[at - 1] == '\'' || warning[at - 1] == '/'))
      return true;
  }
  return false;
}

}  // namespace monkey
