/*
 * Measures how well a rule for calling a word heard does on a set of scored words, and picks the
 * rule and threshold that do best. A WordDecision turns one word's scores into yes or no,
 * figures() tallies those answers by the word's role, and worst_against_goals() reduces the
 * tallies to one number, where 1 means the weakest goal is just met. best_decision() searches for
 * the highest such number through tuning_score(), which looks at the tuning half alone, so the
 * other words have no influence on the choice. The print functions show the same figures as text.
 */
#include "hearing_report.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace coursec {

namespace {

// An empty class gives 0 rather than a division by zero, so callers that must tell "none" from "0
// %" check the count first.
double percent(long of, long all) {
  return all ? 100.0 * double(of) / double(all) : 0;
}

// The goals: words heard of voices not the course's (92 % in all, 85 % in each family), a
// changed word not heard and the words beside it heard, the course's own voice heard, and
// nothing heard of what does not say the line.
constexpr double kSaidGoal = 92, kFamilyGoal = 85, kChangedGoal = 85, kBesideGoal = 90,
                 kOwnGoal = 97, kNotSaidMost = 5;

}  // namespace

// The path rule ignores the threshold and needs a fit strictly above kNotSaid, while the other two
// accept a score equal to it. against_line leaves the switch for the return below.
bool WordDecision::heard(const WordHeard& w) const {
  switch (rule) {
    case speech::WordRule::path:
      return w.fit > speech::kNotSaid;
    case speech::WordRule::fit:
      return w.fit >= threshold;
    case speech::WordRule::against_line:
      break;
  }
  return w.evidence >= threshold;
}

std::string WordDecision::name() const {
  char at[32];
  std::snprintf(at, sizeof at, "%.2f", threshold);
  switch (rule) {
    case speech::WordRule::path:
      return "on the best path";
    case speech::WordRule::fit:
      return std::string("fit against the phones >= ") + at;
    case speech::WordRule::against_line:
      break;
  }
  return std::string("evidence against the line >= ") + at;
}

// Each bool adds 0 or 1. Changed words count their misses instead, since there not being heard is
// the good result.
void HearingFigures::add(const WordHeard& w, bool heard) {
  switch (w.role) {
    case WordRole::said:
      ++said, said_heard += heard;
      break;
    case WordRole::own:
      ++own, own_heard += heard;
      break;
    case WordRole::changed:
      ++changed, changed_missed += !heard;
      break;
    case WordRole::beside_changed:
      ++beside, beside_heard += heard;
      break;
    case WordRole::not_said:
      ++not_said, not_said_heard += heard;
      break;
  }
}

// Returns the smallest ratio of figure to goal, so a surplus in one class can't hide a shortfall
// in another. With 46 of 50 said words heard, 92 / 92 gives 1.0. If no class has words the result
// is infinity.
double HearingFigures::worst_against_goals() const {
  double worst = std::numeric_limits<double>::infinity();
  const auto against = [&worst](long count, double figure, double goal) {
    // Without the count check, an empty class would score 0 % and drag the result down to 0.
    if (count) worst = std::min(worst, figure / goal);
  };
  against(said, percent(said_heard, said), kSaidGoal);
  against(own, percent(own_heard, own), kOwnGoal);
  against(changed, percent(changed_missed, changed), kChangedGoal);
  against(beside, percent(beside_heard, beside), kBesideGoal);
  // At most 5 % heard: as a share of what may still be heard.
  against(not_said, (100 - percent(not_said_heard, not_said)), 100 - kNotSaidMost);
  return worst;
}

HearingFigures figures(const std::vector<WordHeard>& words, const WordDecision& decision,
                       const WordFilter& filter) {
  HearingFigures f;
  for (const WordHeard& w : words)
    if (filter(w)) f.add(w, decision.heard(w));
  return f;
}

// A family can only lower the score: 80 % heard in one group gives 80 / 85, about 0.94, even when
// the overall figures reach 1.02.
double tuning_score(const std::vector<WordHeard>& words, const WordDecision& decision,
                    const std::vector<WordFilter>& groups) {
  const auto tuning = [](const WordHeard& w) { return w.half == Half::tuning; };
  double score = figures(words, decision, tuning).worst_against_goals();
  for (const WordFilter& group : groups) {
    HearingFigures f =
        figures(words, decision, [&](const WordHeard& w) { return tuning(w) && group(w); });
    // Per family only the words heard have a goal of their own.
    if (f.said) score = std::min(score, percent(f.said_heard, f.said) / kFamilyGoal);
  }
  return score;
}

WordDecision best_decision(const std::vector<WordHeard>& words,
                           const std::vector<WordFilter>& groups) {
  WordDecision best{speech::WordRule::path, 0};
  double best_score = tuning_score(words, best, groups);
  for (const auto rule : {speech::WordRule::fit, speech::WordRule::against_line}) {
    // Tries -10.00 to 0.00 in steps of 0.05; computing each threshold from the integer step keeps
    // rounding errors from adding up.
    for (int step = 0; step <= 200; ++step) {
      const WordDecision d{rule, -10.0 + step * 0.05};
      const double score = tuning_score(words, d, groups);
      // Strictly greater, so a tie keeps the earlier candidate: the path rule first, then fit,
      // then the lower threshold.
      if (score > best_score) best_score = score, best = d;
    }
  }
  return best;
}

void print_sweep(const std::vector<WordHeard>& words, speech::WordRule rule, double from, double to,
                 double step, const std::vector<WordFilter>& groups) {
  std::printf(" the tuning half at each threshold:\n");
  // The small slack keeps the last threshold when repeated addition lands just above `to`. `step`
  // must be positive for the loop to end.
  for (double t = from; t <= to + 1e-9; t += step) {
    const WordDecision d{rule, t};
    const auto all = figures(words, d, [](const WordHeard& w) { return w.half == Half::tuning; });
    const auto others =
        figures(words, d, [](const WordHeard& w) { return w.half == Half::tuning && w.take >= 0; });
    std::printf(
        "  %-36s score %.3f: other voices %5.1f %% heard, changed %5.1f %% not heard (beside "
        "%5.1f %% heard), own voice %5.1f %%, not said %4.1f %%\n",
        d.name().c_str(), tuning_score(words, d, groups), percent(others.said_heard, others.said),
        percent(others.changed_missed, others.changed), percent(others.beside_heard, others.beside),
        percent(all.own_heard, all.own), percent(all.not_said_heard, all.not_said));
    // The path rule gives the same figures at any threshold, so one row is enough.
    if (rule == speech::WordRule::path) break;
  }
}

void print_figures(const std::string& name, const HearingFigures& f) {
  std::printf("  %-44s", name.c_str());
  if (f.said) std::printf(" heard %5.1f %% of %-5ld", percent(f.said_heard, f.said), f.said);
  if (f.own) std::printf(" own voice %5.1f %% of %-5ld", percent(f.own_heard, f.own), f.own);
  // The figure for words beside a changed one appears only along with the changed words.
  if (f.changed)
    std::printf(" changed: %5.1f %% of %ld not heard, %5.1f %% of %ld beside heard",
                percent(f.changed_missed, f.changed), f.changed, percent(f.beside_heard, f.beside),
                f.beside);
  if (f.not_said)
    std::printf(" not said: %4.1f %% of %ld heard", percent(f.not_said_heard, f.not_said),
                f.not_said);
  std::printf("\n");
}

}  // namespace coursec
