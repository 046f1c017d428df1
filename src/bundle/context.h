#pragma once

// The reader's place in a bundle file: the file, the problems found so far, and the chain of
// things being read ("symbol 'menu'", "item 3", "rect"), which prefixes every message.

#include <string>
#include <string_view>
#include <vector>

#include "bundle/problems.h"
#include "bundle/yaml_tree.h"

namespace bundle {

class Context {
 public:
  Context(std::string file, ProblemList& problems)
      : m_file(std::move(file)), m_problems(problems) {}

  const std::string& file() const { return m_file; }
  ProblemList& problems() { return m_problems; }

  void error(const YamlNode& at, std::string_view message) { error(at.line, message); }
  void error(int line, std::string_view message);
  // The chain as it prefixes a message now: "symbol 'menu': item 3: ".
  std::string prefix() const;

  // Adds one step to the chain while it lives.
  class Scope {
   public:
    Scope(Context& context, std::string step) : m_context(context) {
      m_context.m_scope.push_back(std::move(step));
    }
    ~Scope() { m_context.m_scope.pop_back(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Context& m_context;
  };

 private:
  std::string m_file;
  ProblemList& m_problems;
  std::vector<std::string> m_scope;
};

}  // namespace bundle
