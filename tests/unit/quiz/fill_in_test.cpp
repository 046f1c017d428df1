// The fill-in exercise on a small timeline: page entries, exact checks, show answer and the
// page buttons.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "quiz/fill_in_exercise.h"
#include "quiz/register.h"
#include "scene_fixture.h"

namespace quiz {
namespace {

using scene::testing::LibraryBuilder;

// Answers: "this" for part 1 items, "a few" for part 2 items.
std::string answer_of(int item) {
  return item < kDividerPage ? "this" : "a few";
}

scene::Library exercise_library() {
  LibraryBuilder b;
  b.symbol("button", 1, false).kind(scene::SymbolKind::Button);
  b.symbol("input", 1, false).kind(scene::SymbolKind::Input);
  b.symbol("field", 1, false).kind(scene::SymbolKind::Text);
  b.symbol("verdict", 3, false).label("n", 1).label("c", 2).label("w", 3);
  b.symbol("levelqiz", kPages);
  for (int page = 1; page <= kPages; ++page) {
    const int item = item_on_page(page);
    // Page 11 holds no item and gets none of these clips. From page 22 on the item is one ahead of
    // the page, so page 22 gets input_txt23.
    if (!item) continue;
    const std::string k = std::to_string(item);
    b.child("input_txt" + k, "input", page, page)
        .child("s" + k, "button", page, page)
        .child("ca" + k, "button", page, page)
        .child("c" + k, "field", page, page);
  }
  // These three stay through the whole timeline, so a verdict would carry over to the next page if
  // the exercise did not reset it on entry.
  b.child("ansewer", "verdict", 1, kPages)
      .child("nextp", "button", 1, kPages)
      .child("prevp", "button", 1, kPages);
  b.symbol("quizehome", 1, false).child("levelqiz", "levelqiz", 1, 1);
  b.symbol("main", 1, false).child("quizehome", "quizehome", 1, 1);
  scene::Library library = b.build("main");
  // The class and the answers go on after build(), straight into the finished symbol. An answer is
  // a list holding one string, as the contract demands.
  scene::SymbolDef& exercise = library.symbols[static_cast<std::size_t>(library.find("levelqiz"))];
  exercise.class_name = kExerciseClass;
  for (int item : items()) exercise.data[answer_key(item)] = {answer_of(item)};
  return library;
}

class FillInTest : public ::testing::Test {
 protected:
  FillInTest() : m_library(exercise_library()) {
    register_classes(m_registry);
    m_scene = std::make_unique<scene::Scene>(m_library, m_registry);
    m_scene->set_problem_reporter([this](const std::string& p) { m_problems.push_back(p); });
    m_scene->start();
  }
  scene::Clip& at(const std::string& child) { return m_scene->need("quizehome/levelqiz/" + child); }
  void click(const std::string& child) { m_scene->dispatch(at(child), scene::Event::Click); }
  int page() { return m_scene->need("quizehome/levelqiz").current_frame(); }
  std::string verdict() { return *at("ansewer").current_label(); }
  // Walks by clicking, so it depends on the buttons under test. A target outside 1 to kPages would
  // loop for ever, because the pages do not wrap.
  void go_to(int target) {
    while (page() < target) click("nextp");
    while (page() > target) click("prevp");
  }

  scene::Library m_library;
  scene::ScriptRegistry m_registry;
  std::unique_ptr<scene::Scene> m_scene;
  std::vector<std::string> m_problems;
};

TEST_F(FillInTest, ChecksCompareExactly) {
  click("nextp");  // page 2 wires the back button
  click("prevp");
  // Near misses such as "This", "this " and "a  few" would turn into "c" if the check ignored
  // case, trimmed or merged spaces.
  const struct {
    int item;
    std::string typed, verdict;
  } cases[] = {{1, "this", "c"},   {1, "This", "w"},  {1, " this", "w"},  {1, "this ", "w"},
               {1, "", "w"},       {1, "thi", "w"},   {12, "a few", "c"}, {12, "a  few", "w"},
               {12, "A few", "w"}, {12, "afew", "w"}, {23, "a few", "c"}, {27, "a few\n", "w"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.item) + " '" + c.typed + "'");
    // Turns an item into its page: 12 is on page 12, but with 22 skipped, 23 is on page 22 and 27
    // on page 26.
    const int target = c.item < 22 ? c.item : c.item - 1;
    go_to(target);
    const std::string k = std::to_string(c.item);
    at("input_txt" + k).set_text(c.typed);
    click("s" + k);
    EXPECT_EQ(verdict(), c.verdict);
    click("s" + k);  // checking twice gives the same verdict
    EXPECT_EQ(verdict(), c.verdict);
    EXPECT_EQ(at("input_txt" + k).text(), c.typed) << "the check leaves the typed text";
  }
  EXPECT_TRUE(m_problems.empty());
}

TEST_F(FillInTest, ShowAnswerWritesItAndClearsTheVerdict) {
  at("input_txt1").set_text("that");
  // A wrong verdict comes first, so that the "n" after showing the answer proves a reset and not
  // the starting state.
  click("s1");
  EXPECT_EQ(verdict(), "w");
  click("ca1");
  EXPECT_EQ(at("c1").text(), "this");
  EXPECT_EQ(at("input_txt1").text(), "that");
  EXPECT_EQ(verdict(), "n");
  click("s1");  // the check still judges what was typed
  EXPECT_EQ(verdict(), "w");
}

TEST_F(FillInTest, PagesStepOneAtATimeWithoutWrappingAndEveryEntryClearsTheVerdict) {
  EXPECT_EQ(page(), 1);
  click("prevp");  // not wired before page 2 is entered, and page 1 has nothing before it
  EXPECT_EQ(page(), 1);
  for (int expected = 2; expected <= kPages; ++expected) {
    // On the page without an item nothing is checked, and the verdict is still the "n" from
    // entering it.
    const int item = item_on_page(page());
    if (item) {
      at("input_txt" + std::to_string(item)).set_text("wrong");
      click("s" + std::to_string(item));
      // Fatal, because without a "w" here the "n" after the page turn would prove nothing.
      ASSERT_EQ(verdict(), "w");
    }
    click("nextp");
    ASSERT_EQ(page(), expected);
    EXPECT_EQ(verdict(), "n") << "page " << expected;
  }
  EXPECT_TRUE(at("s27").in_scene()) << "page 26 holds item 27";
  click("nextp");
  EXPECT_EQ(page(), kPages) << "no wrap at the end";
  go_to(11);
  EXPECT_EQ(m_scene->find("quizehome/levelqiz/s11"), nullptr);
  go_to(1);
  // By now page 2 has wired the button, so this click reaches its handler, unlike the one at the
  // beginning.
  click("prevp");
  EXPECT_EQ(page(), 1) << "no wrap at the start";
}

TEST_F(FillInTest, ComingBackToAPageWiresItsButtonsOnce) {
  click("nextp");
  click("nextp");
  click("prevp");
  // Page 2 has now been entered twice. s2 was off the timeline in between while nextp and prevp
  // stayed on it, so wiring them again at each entry would raise their counts above 1.
  EXPECT_EQ(page(), 2);
  EXPECT_EQ(at("s2").handler_count(scene::Event::Click), 1u);
  EXPECT_EQ(at("nextp").handler_count(scene::Event::Click), 1u);
  EXPECT_EQ(at("prevp").handler_count(scene::Event::Click), 1u);
}

TEST(FillInPages, ItemsSkipElevenAndTwentyTwo) {
  EXPECT_EQ(item_on_page(10), 10);
  EXPECT_EQ(item_on_page(11), 0);
  EXPECT_EQ(item_on_page(21), 21);
  EXPECT_EQ(item_on_page(22), 23);
  EXPECT_EQ(item_on_page(26), 27);
  const auto all = items();
  // The 26 pages less the divider; equally, the numbers 1 to 27 without 11 and 22.
  EXPECT_EQ(all.size(), 25u);
  EXPECT_EQ(std::count(all.begin(), all.end(), 22), 0);
}

}  // namespace
}  // namespace quiz

namespace quiz {
namespace {

TEST(FillInContract, EveryItemNeedsOneStoredAnswer) {
  const scene::Library good = exercise_library();
  const scene::SymbolDef& exercise = good.symbols[static_cast<std::size_t>(good.find("levelqiz"))];
  // The unspoilt symbol has no problems, so the one counted in each case below comes from the
  // spoiling.
  EXPECT_TRUE(FillInExercise::contract(exercise, good).empty());
  const struct {
    const char* name;
    std::function<void(scene::SymbolDef&)> spoil;
    const char* problem;
  } cases[] = {
      {"missing", [](scene::SymbolDef& s) { s.data.erase("answer23"); }, "'answer23'"},
      {"empty", [](scene::SymbolDef& s) { s.data["answer1"] = {""}; }, "'answer1'"},
      {"two",
       [](scene::SymbolDef& s) {
         s.data["answer12"] = {"a few", "a little"};
       },
       "'answer12'"},
      {"pages", [](scene::SymbolDef& s) { s.frame_count = 25; }, "26 pages"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy per case keeps one spoiling from reaching the next.
    scene::SymbolDef broken = exercise;
    c.spoil(broken);
    const auto problems = FillInExercise::contract(broken, good);
    // One fault must give one problem, so a bad answer must not set off the page check as well.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems.front().find(c.problem), std::string::npos) << problems.front();
  }
}

}  // namespace
}  // namespace quiz
