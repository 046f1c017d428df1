#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scene/clip.h"
#include "scene/scene.h"

namespace scene {

// Base of the classes that hold one clip's frame actions and handlers, registered under the
// clip's class name from the content. A script lives exactly as long as its clip: it is
// created when the clip enters the scene and destroyed when the clip is removed.
class ClipScript {
 public:
  explicit ClipScript(Clip& clip) : m_clip(clip) {}
  virtual ~ClipScript() = default;
  ClipScript(const ClipScript&) = delete;
  ClipScript& operator=(const ClipScript&) = delete;

  // Frames that carry an action, ascending.
  std::vector<int> action_frames() const;
  bool has_action(int frame) const { return m_actions.count(frame) != 0; }
  // Runs the action of `frame`; called by the scene when the clip enters that frame.
  void run_action(int frame);
  // Called by the scene when the clip leaves it: every handler this script wired, on any clip,
  // the stage or a device, counts as absent from now on.
  void retire() { m_owner.retire(); }

 protected:
  Clip& clip() const { return m_clip; }
  Clip& root() const;

  // Declares the action of `frame`; meant for the constructor.
  void on_frame(int frame, std::function<void()> action);

  // Clips by path from the root clip ("grammar/grammer/movieClip_3"). need() throws
  // MissingContent, which makes the running action or handler stop there; find() returns
  // nullptr for steps that the content may lack.
  Clip& need(std::string_view path) const;
  Clip* find(std::string_view path) const;
  // The same, by path from this script's own clip.
  Clip& need_child(std::string_view path) const;

  // Wires `handler` for `event` on `target`, identified by this script and `name`: wiring it
  // again adds nothing. The handler dies with this script's clip.
  void wire(Clip& target, Event event, std::string name, std::function<void()> handler);

  // `handler` wrapped so that a missing clip ends it as it ends a clip's handler: for notices
  // that come from devices (microphone deliveries, sample requests, end-of-sound notices).
  // The handler's arguments are given: guarded<SampleRequest&>([this](SampleRequest& r) {...}).
  template <typename... Args, typename Handler>
  std::function<void(Args...)> guarded(Handler handler) const {
    return [&scene = m_clip.scene(), handler = std::move(handler)](Args... args) {
      scene.guarded([&] { handler(args...); });
    };
  }

  // The key of a handler or subscription of this script: never taken for one of another
  // script, even one that the allocator places where this one was.
  base::HandlerKey key(std::string name) const { return base::key_of(m_owner, std::move(name)); }

 private:
  Clip& m_clip;
  base::Owner m_owner;
  std::map<int, std::function<void()>> m_actions;
};

}  // namespace scene
