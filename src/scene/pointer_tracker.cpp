/*
 * Remembers the clip under the pointer and its ancestors as weak references, and compares that
 * chain with the new one to decide which clips are told of leaving and entering. A press records
 * its clip, so that a release can tell a click from a release elsewhere.
 */
#include "scene/pointer_tracker.h"

#include <algorithm>

#include "scene/clip.h"
#include "scene/scene.h"

namespace scene {

namespace {

bool holds(const std::vector<std::shared_ptr<Clip>>& chain, const Clip* clip) {
  return std::any_of(chain.begin(), chain.end(),
                     [clip](const std::shared_ptr<Clip>& c) { return c.get() == clip; });
}

}  // namespace

std::vector<std::shared_ptr<Clip>> PointerTracker::chain_of(Clip* clip) {
  std::vector<std::shared_ptr<Clip>> chain;
  for (Clip* c = clip; c; c = c->parent()) chain.push_back(c->shared_from_this());
  return chain;
}

// Only the front entry counts: once the innermost clip is gone the answer is nullptr, even while
// its ancestors remain.
Clip* PointerTracker::target_of(const std::vector<std::weak_ptr<Clip>>& under) {
  if (under.empty()) return nullptr;
  auto clip = under.front().lock();
  return clip && clip->in_scene() ? clip.get() : nullptr;
}

Clip* PointerTracker::target() const {
  return target_of(m_under);
}

void PointerTracker::show_look(Clip& clip) const {
  if (!clip.is_button()) return;
  const bool down = m_pressed && m_press_target.lock().get() == &clip;
  clip.set_pointer_state(down ? Clip::PointerState::Down : Clip::PointerState::Over);
}

void PointerTracker::move_to(Clip* target) {
  std::vector<std::shared_ptr<Clip>> old_chain;
  for (const auto& weak : m_under)
    if (auto clip = weak.lock(); clip && clip->in_scene()) old_chain.push_back(std::move(clip));
  const Clip* old_target = target_of(m_under);
  // A null target goes on even when the old target is gone too, since ancestors still in the scene
  // are owed their roll-out.
  if (target && target == old_target) return;

  const auto new_chain = chain_of(target);
  // Stored before any handler runs, so a handler that calls target() gets the new clip.
  m_under.assign(new_chain.begin(), new_chain.end());

  if (old_target) {
    // Held by old_chain, so it outlives the handlers below.
    Clip& left = *old_chain.front();
    if (left.is_button()) left.set_pointer_state(Clip::PointerState::Up);
    m_scene.dispatch(left, Event::MouseOut);
  }
  // Moving between two clips in the same panel, the panel is in both chains and gets neither
  // roll-out nor roll-over.
  for (const auto& clip : old_chain)
    if (!holds(new_chain, clip.get())) m_scene.dispatch(*clip, Event::RollOut);

  if (new_chain.empty()) return;
  Clip& entered = *new_chain.front();
  if (entered.in_scene()) {
    show_look(entered);
    m_scene.dispatch(entered, Event::MouseOver);
  }
  for (auto it = new_chain.rbegin(); it != new_chain.rend(); ++it)
    if (!holds(old_chain, it->get())) m_scene.dispatch(**it, Event::RollOver);
}

void PointerTracker::press() {
  m_pressed = true;
  Clip* clip = target();
  m_press_target = clip ? clip->weak_from_this() : std::weak_ptr<Clip>{};
  if (clip) show_look(*clip);
}

void PointerTracker::release() {
  if (!m_pressed) return;
  m_pressed = false;
  const auto pressed = m_press_target.lock();
  m_press_target.reset();
  Clip* clip = target();
  if (!clip) return;
  // `m_pressed` is already false, so a button returns to its Over look before its click handlers
  // run.
  show_look(*clip);
  if (pressed.get() == clip) m_scene.dispatch(*clip, Event::Click);
}

void PointerTracker::click() {
  press();
  release();
}

}  // namespace scene
