/*
 * Turns events into their trace names, with cases generated from the list that defines the enum.
 */
#include "scene/event.h"

namespace scene {

std::string_view to_string(Event event) {
  switch (event) {
#define COURSE_SCENE_EVENT_CASE(name, text) \
  case Event::name:                         \
    return text;
    COURSE_SCENE_EVENTS(COURSE_SCENE_EVENT_CASE)
#undef COURSE_SCENE_EVENT_CASE
  }
  return "?";
}

}  // namespace scene
