#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "app/content_arrival.h"
#include "app/frame_clock.h"
#include "audio/mixer.h"
#include "platform/platform.h"
#include "scene/library.h"
#include "scene/scene.h"
#include "scene/script_registry.h"

namespace app {

// The course as one object: the loaded content, the classes that hold its actions, the scene
// built from them, and the sound that follows the scene's playheads. Whoever owns the main
// loop (the headless driver or the window loop) runs it by run_frame(), between events.
class CourseApp {
 public:
  // Puts out the frame shown: mixes its period of sound, `frames` stereo frames of `streams`
  // (sample-fed outputs ask for their samples meanwhile), and sends it to the output. The
  // window also draws the frame here, while the scene still stands on it.
  using FrameOutput =
      std::function<void(std::span<const audio::StreamRequest> streams, int frames)>;

  // `more_classes` may register classes beside the subsystems' own (tests use it). The whole
  // content is here.
  CourseApp(scene::Library library, platform::Platform& platform,
            const std::function<void(scene::ScriptRegistry&)>& more_classes = {});
  // With `arrival`, what of the content is still to come.
  CourseApp(scene::Library library, platform::Platform& platform, ContentArrival arrival,
            const std::function<void(scene::ScriptRegistry&)>& more_classes = {});
  ~CourseApp();

  // Builds the scene and runs the root clip's frame 1.
  void start();
  // One frame, in the order written at the top of scene/scene.h; `output` puts out the frame
  // shown, and `exiting()` says whether the app has asked to exit.
  void run_frame(const FrameOutput& output, const std::function<bool()>& exiting);

  scene::Scene& scene() { return *m_scene; }
  const scene::Library& library() const { return m_library; }
  const FrameClock& clock() const { return m_clock; }
  ContentArrival& arrival() { return m_arrival; }

 private:
  // The stream sounds of the clips as they stand: one per playing clip whose frame lies in its
  // sound, starting at that frame's exact sample.
  std::vector<audio::StreamRequest> stream_requests() const;
  // Output frames of the period that the next tick's frame sounds for.
  int period_frames() const {
    return m_clock.period_frames(static_cast<std::int64_t>(m_scene->ticks()));
  }

  scene::Library m_library;
  platform::Platform& m_platform;
  ContentArrival m_arrival;
  FrameClock m_clock;
  scene::ScriptRegistry m_registry;
  std::unique_ptr<scene::Scene> m_scene;
};

}  // namespace app
