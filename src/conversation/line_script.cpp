#include "conversation/line_script.h"

#include "conversation/lesson_map.h"
#include "scene/missing_content.h"

namespace conversation {

LineScript::LineScript(scene::Clip& clip) : ClipScript(clip) {
  for (int line = 1; line <= clip.total_frames(); ++line)
    on_frame(line, [this, line] { start_line(line); });
}

void LineScript::start_line(int line) {
  if (is_title_line(line)) need("lessontitel").goto_and_stop(lesson_of_line(line));
  clip().stop();
  need(track_of_line(line)).goto_and_play(segment_label(line));
  const auto speakers = clip().symbol().data.find("speaker");
  if (speakers == clip().symbol().data.end() ||
      speakers->second.size() < static_cast<std::size_t>(line)) {
    throw scene::MissingContent("txtcon has no speaker for line " + std::to_string(line));
  }
  need("persons").goto_and_stop(speakers->second[line - 1]);
}

}  // namespace conversation
