#pragma once

#include <string_view>

namespace scene {

// Notices a clip can answer. Only Click bubbles: a click on a clip inside another clip is a
// click on each clip around it too, innermost first, in the same event.
enum class Event { Click, RollOver, RollOut, MouseOver, MouseOut, ThumbDrag };
inline constexpr int kEventCount = 6;

std::string_view to_string(Event event);

}  // namespace scene
