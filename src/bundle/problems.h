#pragma once

// What the loader found wrong with a bundle: one entry per problem, with the place it was found.

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace bundle {

struct Problem {
  std::string file;  // relative to the bundle folder; empty for the bundle as a whole
  int line = 0;      // 1-based; 0 when the problem has no line
  std::string message;

  // "bundle.yaml:12: symbol 'txtcon': label 'l2' on frame 400 is outside frames 1..384"
  std::string to_string() const;
  friend bool operator==(const Problem&, const Problem&) = default;
};

// One problem a line.
std::string format_problems(const std::vector<Problem>& problems);

// `text` with every byte that is not part of printable UTF-8 (a control character, a NUL, a
// stray or broken sequence) shown as \xNN, so a message is one readable line.
std::string escape_for_display(std::string_view text);

// Collects problems in the order found, once each (an alias or a shared image can repeat one
// mistake many times over), keeping the first limits::kMaxProblems.
class ProblemList {
 public:
  void add(std::string file, int line, std::string message);
  bool empty() const { return m_problems.empty(); }
  bool full() const;
  // The problems, with a closing note when some were left out.
  std::vector<Problem> take();

 private:
  std::vector<Problem> m_problems;
  std::set<std::tuple<std::string, int, std::string>> m_seen;
  bool m_left_out = false;
};

}  // namespace bundle
