#pragma once

#include <memory>
#include <vector>

namespace scene {

class Clip;
class Scene;

// Follows the pointer over the scene and turns its moves and presses into the clips' pointer
// notices. It is told which clip is under the pointer (hit testing is the renderer's business)
// and works out what the pointer left and entered:
//
//   move_to(B) after A:  mouse-out on A, roll-out on A and each clip around it that does not
//                        hold B (innermost first), then mouse-over on B, roll-over on B and
//                        each clip around it that did not hold A (outermost first).
//   press(), release():  a plain button shows its down look while pressed with the pointer on
//                        it; releasing on the clip that was pressed is a click on it.
//
// Handlers may remove any clip, the target included: the tracker holds the clips it is about
// to notify and skips those that have left the scene.
class PointerTracker {
 public:
  explicit PointerTracker(Scene& scene) : m_scene(scene) {}

  // The pointer now rests on `target`, or on nothing that takes the pointer.
  void move_to(Clip* target);
  void press();
  void release();
  // A press and a release where the pointer is.
  void click();

  // The clip under the pointer, or nullptr (also once it has left the scene).
  Clip* target() const;
  bool pressed() const { return m_pressed; }

 private:
  // `clip` and the clips around it, innermost first.
  static std::vector<std::shared_ptr<Clip>> chain_of(Clip* clip);
  // The innermost clip of `under` while it is in the scene.
  static Clip* target_of(const std::vector<std::weak_ptr<Clip>>& under);
  void show_look(Clip& clip) const;

  Scene& m_scene;
  std::vector<std::weak_ptr<Clip>> m_under;  // the target and its ancestors, innermost first
  std::weak_ptr<Clip> m_press_target;
  bool m_pressed = false;
};

}  // namespace scene
