/*
 * Stores a clip's frame actions by frame number and gives the script its ways to other clips.
 * Paths from the root are resolved by the Scene, those from the script's own clip by descendant().
 */
#include "scene/clip_script.h"

#include "scene/missing_content.h"
#include "scene/scene.h"

namespace scene {

std::vector<int> ClipScript::action_frames() const {
  std::vector<int> frames;
  for (const auto& [frame, action] : m_actions) frames.push_back(frame);
  return frames;
}

void ClipScript::run_action(int frame) {
  auto it = m_actions.find(frame);
  if (it != m_actions.end()) it->second();
}

Clip& ClipScript::root() const {
  return m_clip.scene().root();
}

// A second action for the same frame replaces the first.
void ClipScript::on_frame(int frame, std::function<void()> action) {
  m_actions[frame] = std::move(action);
}

Clip* ClipScript::find(std::string_view path) const {
  return m_clip.scene().find(path);
}

Clip& ClipScript::need(std::string_view path) const {
  return m_clip.scene().need(path);
}

// An empty path gives the script's own clip. On failure the message names both the path and the
// clip where the search began.
Clip& ClipScript::need_child(std::string_view path) const {
  if (Clip* c = m_clip.descendant(path)) return *c;
  throw MissingContent("no clip at '" + std::string(path) + "' inside '" +
                       m_clip.scene().path_of(m_clip) + "'");
}

void ClipScript::wire(Clip& target, Event event, std::string name, std::function<void()> handler) {
  target.add_handler(event, key(std::move(name)), std::move(handler));
}

}  // namespace scene
