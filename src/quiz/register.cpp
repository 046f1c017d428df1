#include "quiz/register.h"

#include "quiz/quiz_panel.h"

namespace quiz {

void register_classes(scene::ScriptRegistry& registry) {
  registry.add<QuizPanel>("Symbol148copy3_233");
}

}  // namespace quiz
