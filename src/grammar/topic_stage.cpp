/*
 * Runs a topic's stage and its slides from frame actions, with the narration following the slide
 * in view. The step buttons only move the slide clip; the frame it lands on calls narrate, which
 * picks the track and segment. Closing the stage drops a pending start, rewinds the tracks and
 * returns the slides to the start screen.
 */
#include "grammar/topic_stage.h"

#include "bundle/stage_names.h"
#include "scene/scene.h"

namespace grammar {

void narration_reset(scene::Scene& scene) {
  for (const TrackPlan& track : kTracks) scene.need(track_path(track.name)).goto_and_stop(1);
}

TopicStage::TopicStage(scene::Clip& clip, int topic) : ClipScript(clip) {
  const TopicPlan& plan = kTopics[topic - 1];
  on_frame(1, [this] { this->clip().stop(); });
  on_frame(2, [this] { narration_reset(this->clip().scene()); });
  on_frame(kStageOpen, [this] { this->clip().stop(); });
  // The plan lives in the static kTopics table, so the captured reference outlasts this
  // constructor.
  on_frame(plan.closing_frame, [this, &plan] {
    narration_reset(this->clip().scene());
    scene::Clip& slides = need_child(plan.slides);
    // Cancelled before the rewind: a wait left pending would step the closed slide set to its
    // first slide once the sound arrived.
    if (auto* set = dynamic_cast<SlideSet*>(slides.script())) set->stop_waiting();
    slides.goto_and_stop(1);
  });
}

SlideSet::SlideSet(scene::Clip& clip, int topic, section::SoundArrival& arrival)
    : ClipScript(clip),
      m_parts(parts_of(topic)),
      m_wait(clip.scene(), key("soundArrival"), arrival, kArrivalLook) {
  on_frame(1, [this, topic] {
    this->clip().stop();
    wire(need_child(kStartButton), scene::Event::Click, "start", [this, topic] {
      m_wait.start_when_here(bundle::topic_stage(topic), "Topic " + std::to_string(topic),
                             [this] { this->clip().next_frame(); });
    });
  });
  const TopicPlan& plan = kTopics[topic - 1];
  for (const NarrationPart& part : m_parts) {
    for (int segment = 1; segment <= part.slides; ++segment) {
      // Topic 4's tracks have 3, 7 and 13 segments, so its parts cover frames 2-4, 5-11 and 12-24,
      // with `goon` wired on 4 and 11.
      const int frame = part.first_frame + segment - 1;
      on_frame(frame, [this, &plan, part, segment, frame] {
        if (frame == kFirstSlideFrame) wire_step("nextgarmar6", "next", true);
        if (frame == plan.prev_from) wire_step("Prevgarmar6", "prev", false);
        // A plan value of 0 matches no frame, since slides begin at 2.
        if (frame == plan.next_again) wire_step("nextgarmar6", "nextAgain", true);
        if (frame == part.last_frame() && !part.last) wire_step("goon", "goOn", true);
        narrate(part, segment);
      });
    }
  }
}

void SlideSet::wire_step(const char* button, const char* name, bool forward) {
  wire(need_child(button), scene::Event::Click, name, [this, forward] {
    if (forward)
      clip().next_frame();
    else
      clip().prev_frame();
  });
}

void SlideSet::narrate(const NarrationPart& part, int segment) {
  for (const NarrationPart& other : m_parts)
    if (other.track != part.track) need(track_path(other.track->name)).goto_and_stop(1);
  scene::Clip& track = need(track_path(part.track->name));
  // Segment 1 has no label and is reached by frame number; segment 3 is "l2" on l1 but "s3" on
  // l4p2.
  if (segment == 1)
    track.goto_and_play(kSegmentOneFrame);
  else
    track.goto_and_play(segment_label(*part.track, segment));
}

}  // namespace grammar
