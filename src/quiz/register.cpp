#include "quiz/register.h"

#include "quiz/fill_in_exercise.h"
#include "quiz/quiz_panel.h"

namespace quiz {

void register_classes(scene::ScriptRegistry& registry) {
  registry.add<QuizPanel>(QuizPanel::kClassName);
  registry.add<FillInExercise>(FillInExercise::kClassName, FillInExercise::contract);
}

}  // namespace quiz
