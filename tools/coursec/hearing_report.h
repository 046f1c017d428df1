#pragma once

// The hearing report's measures: every word of every recording heard is kept with what the
// hearer made of it (its evidence), so that the figures can be given at any word threshold,
// and the threshold that best meets the hearing's goals found on the tuning half alone.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "speech/sphinx_hearer.h"

namespace coursec {

// The recordings are split in two before any threshold is chosen: the thresholds are chosen on
// the tuning half, and the held-back half says how well they do on recordings never tuned on.
enum class Half { tuning, held_back };

// What a word of a recording was, against the line the hearer was given.
enum class WordRole {
  said,            // said, by a voice the course does not speak with
  own,             // said, by the course's own voice
  changed,         // another word said in its place
  beside_changed,  // said, in a line with another word changed
  not_said,        // silence, noise alone, or another line said
};

struct WordHeard {
  Half half;
  WordRole role;
  int take;  // the take (hearing_takes.h) that said it, or -1: the course's voice, or no voice
  float evidence;         // speech::HeardLine's, weighed against the line
  float fit;              // and before
  std::string word = {};  // the line's word, as the dictionary spells it
};

// A way to decide which words were heard: a word rule of the hearer, at a threshold.
struct WordDecision {
  speech::WordRule rule;
  double threshold;
  bool heard(const WordHeard& w) const;
  std::string name() const;
};

// The figures of a group of words at one threshold.
struct HearingFigures {
  long said = 0, said_heard = 0;
  long own = 0, own_heard = 0;
  long changed = 0, changed_missed = 0;
  long beside = 0, beside_heard = 0;
  long not_said = 0, not_said_heard = 0;

  void add(const WordHeard& w, bool heard);
  // How far the worst figure is from its goal, as the figure over the goal (1: just met). A
  // figure that has no words does not count.
  double worst_against_goals() const;
};

using WordFilter = std::function<bool(const WordHeard&)>;
HearingFigures figures(const std::vector<WordHeard>& words, const WordDecision& decision,
                       const WordFilter& filter);

// How well `decision` meets the goals on the tuning half, in all and in each group that
// `groups` names (the goals hold per voice family, too): the worst figure over its goal.
double tuning_score(const std::vector<WordHeard>& words, const WordDecision& decision,
                    const std::vector<WordFilter>& groups);

// The decision of the tuning half that best meets the goals: each rule, the thresholds over a
// fixed range. The path alone stands first, so that a rule must do better to be chosen.
WordDecision best_decision(const std::vector<WordHeard>& words,
                           const std::vector<WordFilter>& groups);

// The tuning half's figures of `rule` at thresholds across `from`..`to`, a row each, and its
// score against the goals.
void print_sweep(const std::vector<WordHeard>& words, speech::WordRule rule, double from, double to,
                 double step, const std::vector<WordFilter>& groups);

// A row of the report: a group's name and its figures (those without words are left out).
void print_figures(const std::string& name, const HearingFigures& f);

}  // namespace coursec
