#pragma once

// Waiting, visibly, for a lesson's or a topic's sounds: the waiting look (`arrivalwait` at the
// root: hidden on frame 1; on frame 2 its title, the amount here and a bar of 101 frames, one a
// percent) shows how much has arrived, updated as each file arrives, and what waited starts
// from its beginning once everything is here. Nothing plays a sound that is not here.

#include <functional>
#include <string>

#include "scene/scene.h"
#include "section/sound_arrival.h"

namespace section {

class ArrivalWait {
 public:
  static constexpr const char* kLook = "arrivalwait";

  // `key` is of the script that waits (ClipScript::key()): the wait ends with its clip.
  ArrivalWait(scene::Scene& scene, base::HandlerKey key, SoundArrival& arrival)
      : m_scene(scene), m_key(std::move(key)), m_arrival(arrival) {}

  // Runs `start` at once when everything of load plan stage `stage` is here. Otherwise shows
  // the waiting look titled `title` and runs `start` when the last file arrives. A later call,
  // or cancel(), ends the wait before it.
  void start_when_here(const std::string& stage, std::string title, std::function<void()> start);
  // Ends the wait, if there is one, and hides the look.
  void cancel();
  bool waiting() const { return !m_stage.empty(); }

 private:
  void show(const ArrivalProgress& progress);
  void on_arrival();

  scene::Scene& m_scene;
  base::HandlerKey m_key;
  SoundArrival& m_arrival;
  std::string m_stage;  // empty when nothing waits
  std::string m_title;
  std::function<void()> m_start;
};

// "2.1 MB of 4.4 MB".
std::string amount_text(const ArrivalProgress& progress);

}  // namespace section
