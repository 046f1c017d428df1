// The instances the logic drives by name are part of the classes' contracts: the course's own
// bundle meets them, and a bundle in which one is renamed is refused at the symbol that lacks
// it instead of leaving its control dead while the course runs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/content_loader.h"
#include "app/register_scripts.h"
#include "course_bundle.h"
#include "platform/headless/headless_platform.h"

namespace {

std::vector<std::string> contract_problems(const scene::Library& library) {
  platform::headless::HeadlessPlatform unused([](const std::string&) {});
  section::NothingToCome nothing_arriving;
  scene::ScriptRegistry classes;
  app::register_scripts(classes, unused, nothing_arriving);
  std::vector<std::string> out;
  for (const auto& problem : app::contract_problems(library, classes))
    out.push_back(problem.to_string());
  return out;
}

TEST(NeededInstances, TheCourseHasThemAll) {
  EXPECT_EQ(contract_problems(course_testing::course()), std::vector<std::string>{});
}

TEST(NeededInstances, ARenamedOneIsReportedAtItsSymbol) {
  const struct {
    const char* instance;
    const char* class_name;  // of the symbol that places it
  } cases[] = {
      {"startg", "Tween9_100"},             // the first topic's start button
      {"input_txt5", "Symbol1copy11_235"},  // a quiz item's field
      {"rec_btn", "Symbol148_198"},         // the recorder's record button
      {"timerr", "MainScreen"},             // the root's pause selector
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.instance);
    scene::Library library = course_testing::course();
    const scene::SymbolDef* holder = nullptr;
    for (scene::SymbolDef& symbol : library.symbols) {
      if (symbol.class_name != c.class_name) continue;
      for (scene::Placement& item : symbol.items)
        if (item.instance_name == c.instance) item.instance_name += "_renamed";
      holder = &symbol;
      break;
    }
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(contract_problems(library),
              std::vector<std::string>{
                  holder->where.file + ":" + std::to_string(holder->where.line) + ": symbol '" +
                  holder->name + "': places no instance '" + c.instance +
                  "', which the logic of class '" + c.class_name + "' drives"});
  }
}

}  // namespace
