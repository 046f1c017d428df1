#pragma once

// Waiting, visibly, for a lesson's or a topic's sounds: the waiting look (arrival_look.h) shows
// how much has arrived, updated as each file arrives, and what waited starts from its
// beginning once everything is here. Nothing plays a sound that is not here.

#include <functional>
#include <string>

#include "scene/scene.h"
#include "section/sound_arrival.h"

namespace section {

class ArrivalWait {
 public:
  // `key` is of the script that waits (ClipScript::key()): the wait ends with its clip. `look`
  // is the path of its waiting look (an ArrivalLook) from the root clip.
  ArrivalWait(scene::Scene& scene, base::HandlerKey key, SoundArrival& arrival, std::string look)
      : m_scene(scene), m_key(std::move(key)), m_arrival(arrival), m_look(std::move(look)) {}

  // Runs `start` at once when everything of load plan stage `stage` is here. Otherwise shows
  // the waiting look for `what` ("Lesson 6") and runs `start` when the last file arrives; the
  // look says so when a file of it cannot be had. A later call, or cancel(), ends the wait
  // before it.
  void start_when_here(const std::string& stage, std::string what, std::function<void()> start);
  // Ends the wait, if there is one, and hides the look.
  void cancel();
  bool waiting() const { return !m_stage.empty(); }

 private:
  void show(const ArrivalProgress& progress);
  void hide();
  void on_arrival();

  scene::Scene& m_scene;
  base::HandlerKey m_key;
  SoundArrival& m_arrival;
  std::string m_look;
  std::string m_stage;  // empty when nothing waits
  std::string m_what;
  std::function<void()> m_start;
};

}  // namespace section
