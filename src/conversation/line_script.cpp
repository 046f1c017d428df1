/*
 * Runs one action on each frame of the line clip and so drives the dialogue: entering a frame
 * turns the title where due, holds the clip, starts the line's speech and shows its speaker. The
 * clip moves on when the pause clock plays it, after the speech track has reached its cue. The
 * contract reports, as readable problems, the speakers and segment labels that these steps would
 * not find.
 */
#include "conversation/line_script.h"

#include <string_view>

#include "conversation/conversation_controls.h"
#include "conversation/lesson_map.h"
#include "scene/content_contract.h"
#include "scene/missing_content.h"

namespace conversation {

LineScript::LineScript(scene::Clip& clip) : ClipScript(clip) {
  for (int line = 1; line <= clip.total_frames(); ++line)
    on_frame(line, [this, line] { start_line(line); });
}

std::vector<std::string> LineScript::contract(const scene::SymbolDef& symbol,
                                              const scene::Library& library) {
  std::vector<std::string> problems;
  if (const auto* speakers = scene::contract::need_data(symbol, kSpeakerData, problems)) {
    if (speakers->size() != static_cast<std::size_t>(symbol.frame_count)) {
      problems.push_back("data '" + std::string(kSpeakerData) + "' has " +
                         std::to_string(speakers->size()) + " entries for " +
                         std::to_string(symbol.frame_count) + " frames: one speaker per line");
    }
    const scene::SymbolDef* portraits = scene::contract::root_child(library, kPortraits);
    if (!portraits) {
      problems.push_back("data '" + std::string(kSpeakerData) + "' names labels of '" + kPortraits +
                         "', which the root clip does not place");
    }
    // When the portraits clip is not placed, that is reported once above and this loop does not
    // run, so the entries add no problems of their own. A frame of 0 means that the symbol lacks
    // the label.
    for (std::size_t i = 0; portraits && i < speakers->size(); ++i) {
      const std::string& speaker = (*speakers)[i];
      if (portraits->frame_of(speaker) == 0)
        problems.push_back("data '" + std::string(kSpeakerData) + "': entry " +
                           std::to_string(i + 1) + " '" + speaker + "' is no label of '" +
                           kPortraits + "' (symbol '" + portraits->name + "')");
    }
  }
  // Each line plays its segment from its label on the track that carries it.
  for (int line = 1; line <= symbol.frame_count; ++line) {
    // A line past 384 falls back to the first track, so its label, such as s385, is looked up
    // there.
    const char* track_name = track_of_line(line);
    const scene::SymbolDef* track = scene::contract::root_child(library, track_name);
    const std::string label = segment_label(line);
    if (!track)
      problems.push_back("line " + std::to_string(line) + " plays on '" + track_name +
                         "', which the root clip does not place");
    else if (track->frame_of(label) == 0)
      problems.push_back("line " + std::to_string(line) + "'s segment label '" + label +
                         "' is not on '" + track_name + "' (symbol '" + track->name + "')");
  }
  return problems;
}

// Items are tried in stored order, and the first text whose frames contain the line wins. The
// pointer leads into the symbol and is valid only while the symbol lives.
const std::string* line_text(const scene::SymbolDef& lines, int line) {
  for (const scene::Placement& item : lines.items)
    if (item.visual && item.visual->kind == scene::Visual::Kind::Text && item.frames.contains(line))
      return &item.visual->text;
  return nullptr;
}

void LineScript::start_line(int line) {
  if (is_title_line(line)) need(kLessonTitle).goto_and_stop(lesson_of_line(line));
  // The pause clock advances the dialogue by playing this clip, so each line has to stop it again
  // or the lines would run through.
  clip().stop();
  play_line(clip().scene(), line);
  const auto speakers = clip().symbol().data.find(kSpeakerData);
  // Lines count from 1 and entries from 0, so line N needs at least N entries and reads entry N -
  // 1.
  if (speakers == clip().symbol().data.end() ||
      speakers->second.size() < static_cast<std::size_t>(line)) {
    throw scene::MissingContent(std::string(kLines) + " has no speaker for line " +
                                std::to_string(line));
  }
  need(kPortraits).goto_and_stop(speakers->second[line - 1]);
}

}  // namespace conversation
