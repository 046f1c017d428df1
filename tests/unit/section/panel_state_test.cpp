// Where a panel stands, read from its frame: the monkey test and the panels rely on it.

#include <gtest/gtest.h>

#include "section/panel_script.h"

namespace section {
namespace {

TEST(PanelFrames, StateByFrame) {
  const PanelFrames quiz{2, 15, 17};  // frame 1 passes on to the closed rest on 2; 30 frames
  const struct {
    int frame;
    PanelState state;
  } cases[] = {{1, PanelState::Closed},   {2, PanelState::Closed}, {3, PanelState::Opening},
               {14, PanelState::Opening}, {15, PanelState::Open},  {16, PanelState::Closing},
               {30, PanelState::Closing}, {31, PanelState::Closed}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    EXPECT_STREQ(to_string(quiz.state_at(c.frame, 30)), to_string(c.state));
  }
}

}  // namespace
}  // namespace section
