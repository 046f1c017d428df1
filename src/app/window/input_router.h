#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "app/window/slider_drag.h"
#include "render/renderer.h"
#include "scene/pointer_tracker.h"
#include "scene/scene.h"

namespace app::window {

// Turns the pointer and typing, in stage coordinates, into the scene's notices: the clip under
// the pointer (by render::hit_test) is followed by a PointerTracker for overs, outs, looks and
// clicks; a press on a slider drags it; a press on an input field gives it the focus, and
// typing edits its text until the input ends. No device here: each platform translates its own
// events.
class InputRouter {
 public:
  // `text_input` is told when typing starts and when it ends, so that the platform can start and
  // stop its text input (and an on-screen keyboard where there is one).
  InputRouter(scene::Scene& scene, render::Renderer& renderer,
              std::function<void(bool on)> text_input = {});

  void pointer_moved(double x, double y);
  void pointer_pressed(double x, double y);
  void pointer_released(double x, double y);
  // The pointer left the window.
  void pointer_left();
  // A finger or pen left the screen at (x, y).
  void pointer_lifted(double x, double y);
  // Tests again what lies under a pointer that has not moved: the scene changes beneath it.
  void refresh();

  // Typing, into the focused input field.
  bool typing() const { return m_typing && focused(); }
  void type_text(std::string_view utf8);
  void erase_char();
  void end_typing();

  // Whether the pointer rests on a clip that shows the hand cursor, or inside one.
  bool wants_hand_cursor() const;

 private:
  scene::Clip* hit(double x, double y) const;
  scene::Clip* focused() const;
  void focus(scene::Clip* field);

  scene::Scene& m_scene;
  render::Renderer& m_renderer;
  std::function<void(bool)> m_text_input;
  scene::PointerTracker m_tracker;
  SliderDrag m_drag;
  std::optional<std::pair<double, double>> m_pointer;  // where it is, while over the window
  std::weak_ptr<scene::Clip> m_focus;
  bool m_typing = false;
};

}  // namespace app::window
