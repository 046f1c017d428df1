/*
 * Owns the content, the script registry and the scene, and steps them one frame at a time. The
 * constructor registers the classes and builds the scene, start() sets it going, and each
 * run_frame() puts out the current frame before moving to the next.
 */
#include "app/course_app.h"

#include "app/register_scripts.h"

namespace app {

CourseApp::CourseApp(scene::Library library, platform::Platform& platform,
                     const std::function<void(scene::ScriptRegistry&)>& more_classes)
    : CourseApp(std::move(library), platform, ContentArrival(), more_classes) {}

CourseApp::CourseApp(scene::Library library, platform::Platform& platform, ContentArrival arrival,
                     const std::function<void(scene::ScriptRegistry&)>& more_classes)
    : m_library(std::move(library)),
      m_platform(platform),
      m_arrival(std::move(arrival)),
      m_clock(audio::kOutputRate, m_library.stage.fps) {
  // The classes are given m_arrival itself, after the move into the member, and must be registered
  // before the scene is built from the registry.
  register_scripts(m_registry, m_platform, m_arrival);
  if (more_classes) more_classes(m_registry);
  m_scene = std::make_unique<scene::Scene>(m_library, m_registry);
}

CourseApp::~CourseApp() = default;

void CourseApp::start() {
  m_scene->start();
}

void CourseApp::run_frame(const FrameOutput& output, const std::function<bool()>& exiting) {
  // Sound is gathered before the tick, so it belongs to the frame still shown. An exit asked for
  // during the notices stops the tick.
  output(stream_requests(), period_frames());
  m_platform.mixer().dispatch_notices();
  if (!exiting()) m_scene->tick();
}

std::vector<audio::StreamRequest> CourseApp::stream_requests() const {
  std::vector<audio::StreamRequest> requests;
  for (const scene::Clip* clip : m_scene->sounding_clips()) {
    const scene::SoundDef& sound = *clip->symbol().sound;
    // A clip that has not reached its sound's first frame is skipped. With `from` 5, frame 5
    // starts at sample 0 and frame 8 three frames into the recording.
    if (!clip->playing() || clip->current_frame() < sound.from) continue;
    requests.push_back(
        {clip->id(), sound.file, m_clock.sample_of_frame(clip->current_frame(), sound.from)});
  }
  return requests;
}

}  // namespace app
