#pragma once

// A YAML file as plain immutable data, built from the yaml-cpp parser's events rather than its
// node graph: that keeps every node's line, keeps repeated map keys (so they can be reported),
// bounds nesting before it can exhaust the stack, and turns an alias into a shared pointer to
// a finished node, so no alias can make a cycle.

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bundle/problems.h"

namespace bundle {

struct YamlNode {
  enum class Kind { Null, Scalar, Sequence, Map };
  Kind kind = Kind::Null;
  int line = 0;        // 1-based
  bool plain = false;  // a scalar written without quotes or tag: it may be a number or a bool
  std::string text;    // scalar
  std::vector<const YamlNode*> items;                                // sequence
  std::vector<std::pair<const YamlNode*, const YamlNode*>> entries;  // map, in document order
  std::size_t weight = 1;  // values in this node and below, aliases expanded
};

class YamlDocument {
 public:
  // nullptr for a file without content.
  const YamlNode* root() const { return m_root; }

 private:
  friend class YamlBuilder;
  std::deque<YamlNode> m_nodes;  // a deque keeps the nodes in place as it grows
  const YamlNode* m_root = nullptr;
};

// Parses `text`, the content of bundle file `file`. The file may hold at most `budget` values,
// aliases expanded; `budget` is lowered by what it holds. On failure the problems are added to
// `problems` and nullptr is returned.
std::unique_ptr<YamlDocument> parse_yaml(std::string_view text, const std::string& file,
                                         std::size_t& budget, ProblemList& problems);

}  // namespace bundle
