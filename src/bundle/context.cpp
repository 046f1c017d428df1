#include "bundle/context.h"

namespace bundle {

void Context::error(int line, std::string_view message) {
  std::string text;
  for (const auto& step : m_scope) text += step + ": ";
  text += message;
  m_problems.add(m_file, line, std::move(text));
}

}  // namespace bundle
