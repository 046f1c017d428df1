#pragma once

// A YAML file as plain immutable data, built from the yaml-cpp parser's events rather than its
// node graph: that keeps every node's line, keeps repeated map keys (so they can be reported),
// bounds nesting before it can exhaust the stack, and turns an alias into a shared pointer to
// a finished node, so no alias can make a cycle.

#include <cstddef>
#include <deque>
#include <limits>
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

// Weights saturate here: far above any budget, and two of them still add up without
// overflowing (2^60 with a 64-bit size_t, 2^28 with a 32-bit one).
inline constexpr std::size_t kHeavyWeight = std::size_t{1}
                                            << (std::numeric_limits<std::size_t>::digits - 4);

class YamlDocument {
 public:
  // nullptr for a file without content.
  const YamlNode* root() const { return m_root; }

  // For a document read from its compiled form: nodes are added in order, each referring only
  // to nodes added before it.
  YamlNode& add_node() { return m_nodes.emplace_back(); }
  void set_root(const YamlNode* root) { m_root = root; }

 private:
  friend class YamlBuilder;
  std::deque<YamlNode> m_nodes;  // a deque keeps the nodes in place as it grows
  const YamlNode* m_root = nullptr;
};

// A collection while its file is read: its node, and for a map the key waiting for its value.
struct OpenNode {
  YamlNode* node;
  const YamlNode* key = nullptr;
};
// Adds `child`, finished, to `parent`: the next item of a list, or a map's key, then its value.
void add_child(OpenNode& parent, const YamlNode& child);

// Parses `text`, the content of bundle file `file`. The file may hold at most `budget` values,
// aliases expanded; `budget` is lowered by what it holds. On failure the problems are added to
// `problems` and nullptr is returned.
// Lowers `budget` by the values of `doc`, or reports that file `file` takes the bundle past
// them all and returns false.
bool charge_values(const YamlDocument& doc, const std::string& file, std::size_t& budget,
                   ProblemList& problems);

std::unique_ptr<YamlDocument> parse_yaml(std::string_view text, const std::string& file,
                                         std::size_t& budget, ProblemList& problems);

}  // namespace bundle
