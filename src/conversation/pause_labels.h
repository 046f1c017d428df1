#pragma once

// The four pause lengths of the pause clock `delaytime`: where each pause label sits and the
// end frame that ends its run, which lasts end - frame ticks (23, 71, 117 and 169, the shortest
// first). The pause clock, the cue action, the content compiler and the tests read them here.

#include <array>

namespace conversation {

struct PauseLabel {
  const char* name;
  int frame;  // the label's frame on the pause clock
  int end;    // the end frame of a run from that label
};

inline constexpr auto kPauseLabels = std::to_array<PauseLabel>({
    {"t1", 2, 25},
    {"t2", 26, 97},
    {"t3", 98, 215},
    {"t4", 216, 385},
});

}  // namespace conversation
