#pragma once

#include "scene/clip_script.h"

namespace conversation {

// `txtcon`: one frame per dialogue line. Entering line N shows its title on title lines,
// holds the line, plays the line's speech segment on its track and shows the speaker's photo.
// The speaker of each line is content: the symbol's data `speaker`, one label per line.
// Drives: lessontitel, mysound .. mysound4, persons.
class LineScript : public scene::ClipScript {
 public:
  explicit LineScript(scene::Clip& clip);

 private:
  void start_line(int line);
};

}  // namespace conversation
