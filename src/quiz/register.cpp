#include "quiz/register.h"

#include "quiz/fill_in_exercise.h"
#include "quiz/quiz_panel.h"

namespace quiz {

void register_classes(scene::ScriptRegistry& registry) {
  registry.add<QuizPanel>("Symbol148copy3_233");
  registry.add<FillInExercise>(kExerciseClass, FillInExercise::contract);
}

}  // namespace quiz
