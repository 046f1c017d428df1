#include "bundle/problems.h"

#include "bundle/limits.h"

namespace bundle {

std::string Problem::to_string() const {
  if (file.empty()) return message;
  if (line <= 0) return file + ": " + message;
  return file + ":" + std::to_string(line) + ": " + message;
}

std::string format_problems(const std::vector<Problem>& problems) {
  std::string out;
  for (const auto& p : problems) out += p.to_string() + "\n";
  return out;
}

bool ProblemList::full() const {
  return m_problems.size() >= limits::kMaxProblems;
}

void ProblemList::add(std::string file, int line, std::string message) {
  if (full()) {
    m_left_out = true;
    return;
  }
  if (!m_seen.emplace(file, line, message).second) return;
  m_problems.push_back({std::move(file), line, std::move(message)});
}

std::vector<Problem> ProblemList::take() {
  std::vector<Problem> out = std::move(m_problems);
  if (m_left_out) out.push_back({"", 0, "more problems follow; fix the ones above first"});
  m_problems.clear();
  m_seen.clear();
  m_left_out = false;
  return out;
}

}  // namespace bundle
