#pragma once

#include <string_view>

namespace scene {

// Notices a clip can answer, each with its name in traces. Only Click bubbles: a click on a
// clip inside another clip is a click on each clip around it too, innermost first, in the same
// event.
#define COURSE_SCENE_EVENTS(X) \
  X(Click, "click")            \
  X(RollOver, "roll-over")     \
  X(RollOut, "roll-out")       \
  X(MouseOver, "mouse-over")   \
  X(MouseOut, "mouse-out")     \
  X(ThumbDrag, "thumb-drag")

#define COURSE_SCENE_EVENT_ENUMERATOR(name, text) name,
enum class Event { COURSE_SCENE_EVENTS(COURSE_SCENE_EVENT_ENUMERATOR) };
#undef COURSE_SCENE_EVENT_ENUMERATOR

#define COURSE_SCENE_EVENT_ONE(name, text) +1
inline constexpr int kEventCount = 0 COURSE_SCENE_EVENTS(COURSE_SCENE_EVENT_ONE);
#undef COURSE_SCENE_EVENT_ONE

std::string_view to_string(Event event);

}  // namespace scene
