#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/handler_list.h"
#include "scene/event.h"
#include "scene/frame_ref.h"
#include "scene/library.h"
#include "scene/tint.h"

namespace scene {

class ClipScript;
class Scene;

// A live instance of a symbol in the scene tree. All timeline moves go through the Scene,
// which runs frame actions and rebuilds timeline children by the rules written at the top of
// scene.h.
class Clip : public std::enable_shared_from_this<Clip> {
 public:
  Clip(Scene& scene, const SymbolDef& symbol, int symbol_index, int placement, Clip* parent);
  ~Clip();
  Clip(const Clip&) = delete;
  Clip& operator=(const Clip&) = delete;

  const SymbolDef& symbol() const { return *m_symbol; }
  int symbol_index() const { return m_symbol_index; }
  // Index of the parent's item that placed this clip; -1 for the root.
  int placement() const { return m_placement; }
  const std::string& name() const { return m_name; }
  std::uint64_t id() const { return m_id; }
  Clip* parent() const { return m_parent; }
  Scene& scene() const { return *m_scene; }
  // False once the clip has been removed from the scene.
  bool in_scene() const { return m_in_scene; }
  bool is_button() const { return m_symbol->kind == SymbolKind::Button; }

  // Timeline. Every entry into a frame (playing into it, a step or a jump) runs its action;
  // a jump to the frame already shown runs nothing.
  int current_frame() const { return m_frame; }
  int total_frames() const { return m_symbol->frame_count; }
  const std::string* current_label() const { return m_symbol->label_at(m_frame); }
  bool playing() const { return m_playing; }
  void play();
  void stop();
  void goto_and_play(const FrameRef& frame);
  void goto_and_stop(const FrameRef& frame);
  void next_frame();
  void prev_frame();

  // Display state.
  bool visible() const { return m_visible; }
  void set_visible(bool visible) { m_visible = visible; }
  bool mouse_enabled() const { return m_mouse_enabled; }
  void set_mouse_enabled(bool enabled) { m_mouse_enabled = enabled; }
  bool hand_cursor() const { return m_hand_cursor; }
  void set_hand_cursor(bool on) { m_hand_cursor = on; }
  const std::optional<Tint>& tint() const { return m_tint; }
  void set_tint(const Tint& tint) { m_tint = tint; }

  // Plain buttons show frame 1, 2 or 3 (up, over, down) by the pointer over them.
  enum class PointerState { Up, Over, Down };
  PointerState pointer_state() const { return m_pointer; }
  void set_pointer_state(PointerState state);

  // Text fields and input fields: the text is set and read whole.
  bool is_text_field() const;
  const std::string& text() const { return m_text; }
  void set_text(std::string text) { m_text = std::move(text); }

  // Sliders.
  bool is_slider() const { return m_symbol->kind == SymbolKind::Slider; }
  double value() const { return m_value; }
  void set_value(double value) { m_value = value; }

  // Timeline children, in paint order.
  const std::vector<std::shared_ptr<Clip>>& children() const { return m_children; }
  // The first child with this instance name, or "[N]" for the child placed by item N (from 1).
  Clip* child(std::string_view name) const;
  // The clip at `path` of child names below this one ("grammer/movieClip_3"; "" is this one),
  // or nullptr.
  Clip* descendant(std::string_view path);

  // Handlers. Wiring a handler whose key is already present for the event adds nothing; a
  // handler does nothing once its key's owner has gone (a script's owner goes when its clip
  // leaves the scene).
  void add_handler(Event event, base::HandlerKey key, std::function<void()> handler);
  // Handlers of live owners.
  std::size_t handler_count(Event event) const;

  ClipScript* script() const { return m_script.get(); }

 private:
  friend class Scene;

  Scene* m_scene;
  const SymbolDef* m_symbol;
  int m_symbol_index;
  int m_placement;
  std::string m_name;
  std::uint64_t m_id;
  Clip* m_parent;
  bool m_in_scene = true;

  int m_frame = 1;
  // Counts entries into frames, so that a queued action can tell whether the entry it was
  // queued for is still the current one.
  std::uint64_t m_entry = 1;
  bool m_playing = true;

  bool m_visible = true;
  bool m_mouse_enabled = true;
  bool m_hand_cursor = false;
  std::optional<Tint> m_tint;
  PointerState m_pointer = PointerState::Up;
  std::string m_text;
  double m_value = 0;

  std::vector<std::shared_ptr<Clip>> m_children;  // sorted by placement
  base::HandlerList<> m_handlers[kEventCount];
  std::unique_ptr<ClipScript> m_script;
};

}  // namespace scene
