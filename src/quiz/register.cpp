#include "quiz/register.h"

#include <string>
#include <vector>

#include "quiz/fill_in_exercise.h"
#include "quiz/quiz_panel.h"

namespace quiz {

namespace {

// What the exercise's pages hold: each item's field and buttons, and the page steps.
std::vector<std::string> exercise_children() {
  std::vector<std::string> names{"nextp", "prevp"};
  for (int item : FillInExercise::items())
    for (const char* part : {"input_txt", "s", "ca", "c"})
      names.push_back(part + std::to_string(item));
  return names;
}

}  // namespace

void register_classes(scene::ScriptRegistry& registry) {
  registry.add(QuizPanel::kClassName, scene::make_script<QuizPanel>(),
               {.children = {QuizPanel::kExit}});
  registry.add(FillInExercise::kClassName, scene::make_script<FillInExercise>(),
               {.children = exercise_children(), .data = FillInExercise::contract});
}

}  // namespace quiz
