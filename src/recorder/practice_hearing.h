#pragma once

// How the recorder has a recording of its practice line heard: the app gives it a
// PracticeHearing, which opens the hearer (and loads its model) when the recorder first asks,
// and starts each hearing away from the frames. The recorder polls a started hearing once a
// frame until it gives its result.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "speech/line_hearing.h"

namespace recorder {

// A hearing under way.
class PendingHearing {
 public:
  virtual ~PendingHearing() = default;
  // The result once the hearing is done, nothing before; called once a frame.
  virtual std::optional<speech::HeardLine> poll() = 0;
};

class PracticeHearing {
 public:
  virtual ~PracticeHearing() = default;
  // Opens the hearer on first use; false when the course cannot hear (no model, say), and the
  // recorder then gives no feedback.
  virtual bool open() = 0;
  // Starts hearing `samples` (mono, -1..1, at `rate` Hz) against `line_text`. Only after open()
  // has said yes.
  virtual std::unique_ptr<PendingHearing> start(std::vector<float> samples, int rate,
                                                std::string line_text) = 0;
};

}  // namespace recorder
