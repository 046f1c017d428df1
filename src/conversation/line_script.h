#pragma once

#include <string>
#include <vector>

#include "scene/clip_script.h"

namespace conversation {

// `txtcon`: one frame per dialogue line. Entering line N shows its title on title lines,
// holds the line, holds every other speech track where it stands, plays the line's speech
// segment on its track and shows the speaker's photo. The speaker of each line is content:
// the symbol's data `speaker`, one label per line. Drives: lessontitel, mysound .. mysound4,
// persons.
class LineScript : public scene::ClipScript {
 public:
  explicit LineScript(scene::Clip& clip);

  // What the symbol must give: `speaker`, one entry per frame, each a label of the symbol that
  // the root clip places as `persons`; and for each line N, the label "sN" on the speech track
  // of the root clip that carries line N.
  static std::vector<std::string> contract(const scene::SymbolDef& symbol,
                                           const scene::Library& library);

 private:
  void start_line(int line);
};

// What line 1..384 says: the first text drawn on its frame of `txtcon`'s symbol, or nothing.
const std::string* line_text(const scene::SymbolDef& lines, int line);

}  // namespace conversation
