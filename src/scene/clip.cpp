/*
 * Keeps the state of one live clip and resolves names among its children. Jumps and single steps
 * go to the Scene, while play() and stop() only set the playing flag. A button's pointer state
 * writes the frame directly, without a jump through the Scene.
 */
#include "scene/clip.h"

#include <algorithm>
#include <charconv>

#include "scene/clip_script.h"
#include "scene/scene.h"

namespace scene {

Clip::Clip(Scene& scene, const SymbolDef& symbol, int symbol_index, int placement, Clip* parent)
    : m_scene(&scene),
      m_symbol(&symbol),
      m_symbol_index(symbol_index),
      m_placement(placement),
      m_id(scene.next_id()),
      m_parent(parent),
      m_playing(symbol.kind == SymbolKind::Clip && symbol.autoplay),
      m_mouse_enabled(symbol.mouse_enabled),
      m_hand_cursor(symbol.hand_cursor) {
  // The root has placement -1 and no parent, so it keeps an empty name; the test also keeps -1
  // from being used as an index.
  if (parent && placement >= 0) m_name = parent->symbol().items[placement].instance_name;
  if (symbol.field) m_text = symbol.field->initial_text;
  if (symbol.slider) m_value = symbol.slider->value;
}

// Defined here because the unique_ptr to ClipScript needs the complete type to delete it, and
// clip.h only declares that class.
Clip::~Clip() = default;

void Clip::play() {
  if (!is_button()) m_playing = true;
}

void Clip::stop() {
  m_playing = false;
}

void Clip::goto_and_play(const FrameRef& frame) {
  m_scene->jump(*this, frame, true);
}

void Clip::goto_and_stop(const FrameRef& frame) {
  m_scene->jump(*this, frame, false);
}

void Clip::next_frame() {
  if (m_frame < total_frames())
    goto_and_stop(m_frame + 1);
  else
    stop();
}

void Clip::prev_frame() {
  if (m_frame > 1)
    goto_and_stop(m_frame - 1);
  else
    stop();
}

void Clip::set_pointer_state(PointerState state) {
  m_pointer = state;
  // Up, Over and Down give frames 1, 2 and 3, capped at the last frame: a button with two frames
  // shows frame 2 for Down as well.
  if (is_button()) m_frame = std::min(total_frames(), 1 + static_cast<int>(state));
}

bool Clip::is_text_field() const {
  return m_symbol->kind == SymbolKind::Text || m_symbol->kind == SymbolKind::Input;
}

Clip* Clip::child(std::string_view name) const {
  if (name.size() > 2 && name.front() == '[' && name.back() == ']') {
    int item = 0;
    const char* last = name.data() + name.size() - 1;
    auto [end, ec] = std::from_chars(name.data() + 1, last, item);
    // The number must fill the brackets: "[3]" finds the child with placement 2, while "[3x]"
    // gives nullptr and is not retried as an instance name.
    if (ec != std::errc{} || end != last) return nullptr;
    for (const auto& c : m_children)
      if (c->m_placement == item - 1) return c.get();
    return nullptr;
  }
  for (const auto& c : m_children)
    if (c->m_name == name) return c.get();
  return nullptr;
}

Clip* Clip::descendant(std::string_view path) {
  Clip* c = this;
  while (c && !path.empty()) {
    const auto slash = path.find('/');
    c = c->child(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return c;
}

void Clip::add_handler(Event event, base::HandlerKey key, std::function<void()> handler) {
  m_handlers[static_cast<int>(event)].add(std::move(key), std::move(handler));
}

std::size_t Clip::handler_count(Event event) const {
  return m_handlers[static_cast<int>(event)].size();
}

}  // namespace scene
