/*
 * Turns an event into a fixed readable name; a value outside the enumerators passes through the
 * switch and gives "?".
 */
#include "scene/event.h"

namespace scene {

std::string_view to_string(Event event) {
  switch (event) {
    case Event::Click:
      return "click";
    case Event::RollOver:
      return "roll-over";
    case Event::RollOut:
      return "roll-out";
    case Event::MouseOver:
      return "mouse-over";
    case Event::MouseOut:
      return "mouse-out";
    case Event::ThumbDrag:
      return "thumb-drag";
  }
  return "?";
}

}  // namespace scene
