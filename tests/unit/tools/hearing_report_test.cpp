// The hearing report's choice of a word rule: made on the tuning half alone, and the best path
// alone kept unless a rule with a threshold does better against the goals.

#include "hearing_report.h"

#include <gtest/gtest.h>

namespace coursec {
namespace {

using speech::WordRule;

// `n` words of each role in each half, with the evidence and fit given per role.
std::vector<WordHeard> words(float said, float changed, float held_back_changed, int n = 20) {
  std::vector<WordHeard> all;
  for (const Half half : {Half::tuning, Half::held_back}) {
    const float wrong = half == Half::tuning ? changed : held_back_changed;
    for (int i = 0; i < n; ++i) {
      all.push_back({half, WordRole::said, 0, said, said});
      all.push_back({half, WordRole::own, -1, said, said});
      all.push_back({half, WordRole::beside_changed, 0, said, said});
      all.push_back({half, WordRole::changed, 0, wrong, wrong});
      all.push_back({half, WordRole::not_said, -1, speech::kNotSaid, speech::kNotSaid});
    }
  }
  return all;
}

TEST(HearingReport, TheBestRuleOfTheTuningHalfIsChosen) {
  // Changed words fit worse than the words said: a threshold between them meets every goal.
  const auto apart = words(0, -3, 0);
  const WordDecision chosen = best_decision(apart, {});
  EXPECT_NE(chosen.rule, WordRule::path);
  EXPECT_GT(chosen.threshold, -3);
  EXPECT_LE(chosen.threshold, 0);
  EXPECT_GE(tuning_score(apart, chosen, {}), 1.0);               // every goal met
  EXPECT_LT(tuning_score(apart, {WordRule::path, 0}, {}), 0.1);  // every changed word heard

  // Evidence that tells nothing on the tuning half (the held-back half's would): no threshold
  // does better than the path, which is kept.
  const auto same = words(0, 0, -3);
  EXPECT_EQ(best_decision(same, {}).rule, WordRule::path);
}

TEST(HearingReport, EachFamilyMeetsItsOwnGoal) {
  // Take 1's words heard fit worse: a threshold that drops them fails that family's goal.
  auto all = words(0, -3, 0);
  for (WordHeard& w : all)
    if (w.role == WordRole::said && w.half == Half::tuning && &w - all.data() < 50)
      w.take = 1, w.evidence = w.fit = -2;
  const WordFilter take_one = [](const WordHeard& w) { return w.take == 1; };
  const WordDecision strict{WordRule::fit, -1};
  EXPECT_GT(tuning_score(all, strict, {}), tuning_score(all, strict, {take_one}));
  EXPECT_LT(best_decision(all, {take_one}).threshold, -2);
}

}  // namespace
}  // namespace coursec
