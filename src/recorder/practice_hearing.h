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

// Whether the course can hear: its speech model is ready, still on its way (a page brings it
// after the start), broken (a file of it refused or unreadable), or absent from the content.
enum class HearingState { ready, coming, broken, absent };

class PracticeHearing {
 public:
  virtual ~PracticeHearing() = default;
  // Opens the hearer on first use, and says whether the course can hear; without `ready` the
  // recorder gives no feedback, and says why.
  virtual HearingState open() = 0;
  // Starts hearing `samples` (mono, -1..1, at `rate` Hz) against `line_text`. Only after open()
  // has said yes.
  virtual std::unique_ptr<PendingHearing> start(std::vector<float> samples, int rate,
                                                std::string line_text) = 0;
};

}  // namespace recorder
