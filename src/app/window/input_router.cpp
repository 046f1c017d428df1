/*
 * Moves, presses and releases first store the position and give the tracker the clip hit there, so
 * a press or release acts on what lies under the pointer now. Typing is a flag beside a weak
 * reference to the field, and refresh ends it once that field has gone or is hidden.
 */
#include "app/window/input_router.h"

#include "render/hit_test.h"
#include "scene/text_editing.h"

namespace app::window {

InputRouter::InputRouter(scene::Scene& scene, render::Renderer& renderer,
                         std::function<void(bool)> text_input)
    : m_scene(scene), m_renderer(renderer), m_text_input(std::move(text_input)), m_tracker(scene) {}

scene::Clip* InputRouter::hit(double x, double y) const {
  return render::hit_test(m_scene, m_renderer, x, y);
}

void InputRouter::pointer_moved(double x, double y) {
  // A press or release where the pointer already is moves no thumb.
  const bool moved = !m_pointer || m_pointer->first != x || m_pointer->second != y;
  m_pointer = {x, y};
  m_tracker.move_to(hit(x, y));
  if (moved) m_drag.move(x, y);
}

void InputRouter::pointer_pressed(double x, double y) {
  pointer_moved(x, y);
  scene::Clip* target = m_tracker.target();
  const bool field = target && target->symbol().kind == scene::SymbolKind::Input;
  // The focus moves before the press's handlers run; a press on anything but an input field ends
  // typing.
  focus(field ? target : nullptr);
  m_tracker.press();
  // The press's handlers may have removed the target.
  if (target && target->in_scene() && target->is_slider()) m_drag.begin(*target, x, y);
}

void InputRouter::pointer_released(double x, double y) {
  pointer_moved(x, y);
  m_drag.end();
  m_tracker.release();
}

void InputRouter::pointer_left() {
  m_pointer.reset();
  // During a drag the tracker keeps its target, though the pointer is outside the window.
  if (!m_drag.active()) m_tracker.move_to(nullptr);
}

void InputRouter::pointer_lifted(double x, double y) {
  // The release must come first: it ends the drag, and pointer_left clears the tracker only when
  // no drag is active.
  pointer_released(x, y);
  pointer_left();  // a lifted finger hovers over nothing
}

void InputRouter::refresh() {
  if (m_typing && !focused()) end_typing();  // the field has gone
  if (m_pointer && !m_drag.active()) m_tracker.move_to(hit(m_pointer->first, m_pointer->second));
}

bool InputRouter::wants_hand_cursor() const {
  for (const scene::Clip* c = m_tracker.target(); c; c = c->parent())
    if (c->hand_cursor()) return true;
  return false;
}

scene::Clip* InputRouter::focused() const {
  const auto field = m_focus.lock();
  return field && field->in_scene() && field->visible() ? field.get() : nullptr;
}

void InputRouter::focus(scene::Clip* field) {
  const bool typing = field != nullptr;
  // Once the field has gone, focused() is null, and so is the field that end_typing passes.
  // Comparing the flag as well keeps that call from returning here with typing still on.
  if (typing == m_typing && field == focused()) return;
  m_focus = typing ? field->weak_from_this() : std::weak_ptr<scene::Clip>{};
  m_renderer.set_focus(field);
  if (m_text_input && typing != m_typing) m_text_input(typing);
  m_typing = typing;
}

void InputRouter::type_text(std::string_view utf8) {
  if (scene::Clip* field = focused()) scene::type_into(*field, utf8);
}

void InputRouter::erase_char() {
  if (scene::Clip* field = focused()) scene::erase_from(*field);
}

void InputRouter::end_typing() {
  focus(nullptr);
}

}  // namespace app::window
