#include "invariants.h"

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
  const scene::Clip* txtcon = scene.find("txtcon");
  if (!txtcon) return {};
  if (txtcon->total_frames() != 384 || txtcon->current_frame() < 1 || txtcon->current_frame() > 384)
    return where(*txtcon) + " of " + std::to_string(txtcon->total_frames());
  return {};
}

// The photo shown is that of the shown line's speaker, held.
Break portrait_of_speaker(const scene::Scene& scene) {
  const scene::Clip* txtcon = scene.find("txtcon");
  const scene::Clip* persons = scene.find("persons");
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
  for (const char* name : {"mysound", "mysound2", "mysound3", "mysound4"}) {
    const scene::Clip* track = scene.find(name);
    if (track && track->playing()) {
      playing += std::string(count++ ? ", " : "") + name;
    }
  }
  if (count > 1) return "speech tracks playing at once: " + playing;
  return {};
}

// A panel rests only on its rest frames and plays through every other frame; some frames it
// never shows at all.
struct PanelFrames {
  const char* path;
  std::vector<int> rests;
  std::vector<int> never;
};

bool holds(const std::vector<int>& frames, int frame) {
  for (int f : frames)
    if (f == frame) return true;
  return false;
}

Break panel_state(const scene::Scene& scene, const PanelFrames& panel) {
  const scene::Clip* clip = scene.find(panel.path);
  if (!clip) return {};
  const int frame = clip->current_frame();
  if (holds(panel.never, frame)) return where(*clip) + ", a frame it never shows";
  if (!clip->playing() && !holds(panel.rests, frame))
    return where(*clip) + ", between its rest frames";
  return {};
}

// The vocabulary panel's pages: each rests closed on its label and open on the frame before its
// closing frames; the return frame of each page jumps back to its label at once.
PanelFrames vocabulary_pages() {
  PanelFrames pages{"voc", {}, {}};
  const std::array<int, 10> closed{1, 28, 55, 83, 111, 139, 168, 196, 224, 252};
  const std::array<int, 10> open{15, 42, 70, 98, 126, 154, 182, 210, 238, 266};
  for (std::size_t k = 0; k < closed.size(); ++k) {
    pages.rests.push_back(closed[k]);
    pages.rests.push_back(open[k]);
    pages.never.push_back(k + 1 < closed.size() ? closed[k + 1] - 1 : 278);
  }
  return pages;
}

Break panels_in_their_states(const scene::Scene& scene) {
  static const std::array<PanelFrames, 4> kPanels{
      PanelFrames{"aboutt", {1, 17}, {}},
      PanelFrames{"quizehome", {2, 15}, {16}},
      PanelFrames{"Recordd", {1, 18}, {}},
      vocabulary_pages(),
  };
  for (const PanelFrames& panel : kPanels)
    if (Break b = panel_state(scene, panel)) return b;
  return {};
}

constexpr std::array kInvariants{
    Invariant{"txtcon-in-range", true, txtcon_in_range},
    Invariant{"portrait-of-speaker", true, portrait_of_speaker},
    Invariant{"panels-in-their-states", true, panels_in_their_states},
    // A line's action holds every other speech track, so at most one speaks.
    Invariant{"one-speech-track", true, one_speech_track},
};

// Clips whose absence the code that names them passes over.
constexpr std::array<std::string_view, 4> kMayBeMissing{"soundbackground", "soundown", "soundup",
                                                        "Gsound1"};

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
