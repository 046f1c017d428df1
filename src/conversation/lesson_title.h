#pragma once

#include "scene/clip_script.h"

namespace conversation {

// `lessontitel`: frame n shows lesson n's title. Entering frame 1 only holds it; entering
// frames 2 to 10 also turns `conver1` to that lesson. Drives: conver1.
class LessonTitle : public scene::ClipScript {
 public:
  explicit LessonTitle(scene::Clip& clip);
};

}  // namespace conversation
