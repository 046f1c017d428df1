#include "grammar/grammar_plan.h"

namespace grammar {

std::string segment_label(const std::string& track, int segment) {
  if (track == "l6") return "k" + std::to_string(segment - 1);
  if (track == "l4p2" || track == "l4p3") return "s" + std::to_string(segment);
  return "l" + std::to_string(segment - 1);
}

}  // namespace grammar
