#pragma once

// The scene: one tree of clips under the root clip, driven one frame tick at a time.
//
// Frame lifecycle. This is the one place where the order is defined; docs/architecture.md
// repeats it for readers.
//
// Start: the root clip is built with every child that its frame 1 places (recursively, each
// at its own frame 1), then the frame 1 actions of all of them run, children before parents.
//
// Each tick has two phases:
//
// 1. Advance and build. The tree is walked from the root, parents before children, siblings
//    in paint order. A clip that was playing when the walk reached it moves one frame on
//    (past its last frame it wraps to frame 1; a clip with one frame stays where it is), and
//    its children are brought in line with the new frame: children absent from it are removed
//    with their state and handlers, children that stay are kept and advanced in turn, and
//    children that the new frame adds are built fresh at their frame 1 (they do not advance in
//    the tick that builds them). No action runs in this phase, so when actions run, every
//    clip of the new frames exists.
// 2. Actions. Every clip that entered a frame in phase 1 has that frame's action queued, in
//    the order of the walk but children before their parent (a new child's frame 1 action
//    runs before its parent's action of the same frame). The queue runs in order. An entry is
//    dropped when its clip was removed meanwhile or has been moved off that entry of the frame
//    by an earlier action (a jump away, even one that came back, which ran its own action).
//    Then the stage's tick-end handlers run (Stage::on_tick_end).
//
// Jumps and steps made inside an action or a handler take effect at once: the clip moves,
// its children are brought in line with the new frame exactly as in phase 1, the new
// children's frame 1 actions run (children first), then the reached frame's own action, all
// before the jump returns. A jump to the frame already shown moves nothing and runs nothing.
// Play and stop only set whether the clip advances in the next tick.
//
// Events (pointer, keys, lifecycle, slider notices, microphone deliveries) run between ticks,
// one at a time, each to completion.
//
// Around the tick, the loop owner (the headless driver or the window) runs each frame as one
// step (app::CourseApp::run_frame): the sound of the frame shown is mixed, each clip with
// sound playing at the sample of its current frame (sample-fed outputs ask for their samples
// meanwhile); the mixer's end-of-sound notices run; then the tick, unless the app has asked
// to exit. Sound thus follows the playheads as phase 2 left them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scene/clip.h"
#include "scene/event.h"
#include "scene/library.h"
#include "scene/stage.h"

namespace scene {

class ScriptRegistry;

class Scene {
 public:
  // `library` and `registry` must outlive the scene.
  Scene(const Library& library, const ScriptRegistry& registry);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Builds the root clip and runs the frame 1 actions. Called once.
  void start();
  // One frame tick: advance and build, then actions.
  void tick();
  std::uint64_t ticks() const { return m_ticks; }

  const Library& library() const { return m_library; }
  Clip& root() const { return *m_root; }
  Stage& stage() { return m_stage; }

  // Walks `path` from the root clip: instance names joined by '/', a leading '/' optional,
  // "/" or "" is the root itself; "[N]" names the child placed by its parent's item N.
  Clip* find(std::string_view path) const;
  // The same, for a clip that the content must hold: throws MissingContent when it does not,
  // which ends the running action or handler.
  Clip& need(std::string_view path) const;
  // Every clip with this instance name, in tree order.
  std::vector<Clip*> find_all(std::string_view name) const;
  // The path of a clip in the form that find() takes.
  std::string path_of(const Clip& clip) const;

  // Delivers a pointer or slider notice to `target`; a click then goes on to every clip
  // around it, innermost first.
  void dispatch(Clip& target, Event event);

  // Clips in the scene whose symbol carries sound, in the order they were built.
  std::vector<Clip*> sounding_clips() const;
  // Number of clips in the scene.
  std::size_t clip_count() const;

  // Content problems met while running (a missing clip or label, an unknown class). The
  // learner is never told; the headless driver prints them as warnings.
  void set_problem_reporter(std::function<void(const std::string&)> reporter);
  void report_problem(const std::string& message);

  // Runs an action or handler, turning MissingContent into a reported problem.
  void guarded(const std::function<void()>& body);

 private:
  friend class Clip;

  struct QueuedAction {
    std::weak_ptr<Clip> clip;
    int frame;
    std::uint64_t entry;
  };
  using ActionQueue = std::vector<QueuedAction>;

  std::shared_ptr<Clip> build(const SymbolDef& symbol, int symbol_index, int placement,
                              Clip* parent, ActionQueue& queue);
  void advance(Clip& clip, ActionQueue& queue);
  // Brings `clip`'s children in line with its current frame. Kept children advance when
  // `advance_kept` (the tick's walk) and stay as they are otherwise (a jump).
  void sync_children(Clip& clip, ActionQueue& queue, bool advance_kept);
  void remove(Clip& clip);
  void queue_entry(Clip& clip, ActionQueue& queue);
  void run_queue(const ActionQueue& queue);
  void jump(Clip& clip, const FrameRef& frame, bool play);
  int resolve(const Clip& clip, const FrameRef& frame) const;
  std::uint64_t next_id() { return ++m_last_id; }

  const Library& m_library;
  const ScriptRegistry& m_registry;
  Stage m_stage;
  std::shared_ptr<Clip> m_root;
  std::uint64_t m_ticks = 0;
  std::uint64_t m_last_id = 0;
  std::vector<std::weak_ptr<Clip>> m_sounding;
  std::vector<std::vector<int>> m_clip_items;  // per symbol: indices of items that are clips
  std::vector<std::string> m_reported_classes;
  std::function<void(const std::string&)> m_reporter;
};

}  // namespace scene
