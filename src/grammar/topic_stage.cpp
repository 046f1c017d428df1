#include "grammar/topic_stage.h"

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
  on_frame(plan.closing_frame, [this, &plan] {
    narration_reset(this->clip().scene());
    need_child(plan.slides).goto_and_stop(1);
  });
}

SlideSet::SlideSet(scene::Clip& clip, int topic) : ClipScript(clip) {
  const char* track = kTopics[topic - 1].track;
  on_frame(1, [this] {
    this->clip().stop();
    wire_step(kStartButton, "start", true);
  });
  if (topic == 4) {
    // Every slide of topic 4 belongs to one part of its narration.
    for (int part = 1; part <= static_cast<int>(kTopicFourParts.size()); ++part) {
      const TopicFourPart& p = kTopicFourParts[part - 1];
      for (int segment = 1; segment <= p.slides; ++segment) {
        on_frame(p.first_frame + segment - 1, [this, part, segment, p] {
          const int frame = p.first_frame + segment - 1;
          if (frame == 2) wire_step("nextgarmar6", "next", true);
          if (frame == 3) wire_step("Prevgarmar6", "prev", false);
          if (segment == p.slides && part < static_cast<int>(kTopicFourParts.size()))
            wire_step("goon", "goOn", true);
          narrate_topic_four(part, segment);
        });
      }
    }
    return;
  }
  on_frame(2, [this, track] {
    wire_step("nextgarmar6", "next", true);
    narrate(track, 1);
  });
  on_frame(3, [this, track, topic] {
    if (topic == 6) {
      narrate(track, 2);
      wire_step("Prevgarmar6", "prev", false);
      wire_step("nextgarmar6", "nextAgain", true);
      return;
    }
    if (topic != 2) wire_step("Prevgarmar6", "prev", false);
    narrate(track, 2);
  });
  if (topic == 6) return;
  on_frame(4, [this, track, topic] {
    if (topic == 2) wire_step("Prevgarmar6", "prev", false);
    narrate(track, 3);
  });
}

void SlideSet::wire_step(const char* button, const char* name, bool forward) {
  wire(need_child(button), scene::Event::Click, name, [this, forward] {
    if (forward)
      clip().next_frame();
    else
      clip().prev_frame();
  });
}

void SlideSet::narrate(const char* track, int segment) {
  scene::Clip& t = need(track_path(track));
  if (segment == 1)
    t.goto_and_play(2);
  else
    t.goto_and_play(segment_label(track, segment));
}

void SlideSet::narrate_topic_four(int part, int segment) {
  for (int other = 1; other <= static_cast<int>(kTopicFourParts.size()); ++other)
    if (other != part) need(track_path(kTopicFourParts[other - 1].track)).goto_and_stop(1);
  narrate(kTopicFourParts[part - 1].track, segment);
}

}  // namespace grammar
