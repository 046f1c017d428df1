#include "quiz/register.h"

#include <string>
#include <vector>

#include "quiz/fill_in_exercise.h"
#include "quiz/quiz_panel.h"
#include "quiz/quiz_plan.h"

namespace quiz {

namespace {

// What the exercise's pages hold: each item's field and buttons, and the page steps.
std::vector<std::string> exercise_children() {
  std::vector<std::string> names{kNextPage, kPrevPage};
  for (int item : items())
    for (const std::string& name :
         {input_name(item), check_name(item), show_name(item), answer_field_name(item)})
      names.push_back(name);
  return names;
}

}  // namespace

void register_classes(scene::ScriptRegistry& registry) {
  registry.add(QuizPanel::kClassName, scene::make_script<QuizPanel>(),
               {.children = {QuizPanel::kExit}});
  registry.add(kExerciseClass, scene::make_script<FillInExercise>(),
               {.children = exercise_children(), .data = FillInExercise::contract});
}

}  // namespace quiz
