/*
 * Joins the open scopes, outermost first, into the prefix of each message added to the list.
 */
#include "bundle/context.h"

namespace bundle {

std::string Context::prefix() const {
  std::string text;
  for (const auto& step : m_scope) text += step + ": ";
  return text;
}

void Context::error(int line, std::string_view message) {
  m_problems.add(m_file, line, prefix() + std::string(message));
}

}  // namespace bundle
