/*
 * Turns the parser's event stream into a tree of nodes owned by the document. Scalars are finished
 * at once, while collections wait on a stack until their end event; a finished node is recorded
 * under its anchor, then attached to the collection now on top, or made the root. Weights add up
 * on the way, so the value budget can be charged from the root alone once parsing succeeds. Errors
 * thrown during parsing become entries in the problem list.
 */
#include "bundle/yaml_tree.h"

#include <limits>
#include <map>
#include <sstream>

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/mark.h>
#include <yaml-cpp/parser.h>

#include "bundle/limits.h"

namespace bundle {

namespace {

// The parser counts lines from 0 and problems from 1; a null mark gives 0, which means no line.
int line_of(const YAML::Mark& mark) {
  return mark.is_null() ? 0 : mark.line + 1;
}

}  // namespace

class YamlBuilder final : public YAML::EventHandler {
 public:
  explicit YamlBuilder(YamlDocument& doc) : m_doc(doc) {}

  void OnDocumentStart(const YAML::Mark& mark) override {
    // One builder serves the whole stream, so the count reaches a second document and refuses it.
    if (m_documents++ > 0)
      throw YAML::ParserException(mark, "a bundle file holds one YAML document, not several");
  }
  void OnDocumentEnd() override {}

  void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override {
    YamlNode& node = make(mark);
    // An empty value is marked where the next token starts, often the line below its key.
    if (!m_open.empty() && m_open.back().open.key) node.line = m_open.back().open.key->line;
    finish(node, anchor);
  }

  void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
    const auto it = m_anchors.find(anchor);
    // Anchors are recorded when a node is finished, so an alias inside its own collection finds
    // nothing here.
    if (it == m_anchors.end())
      throw YAML::ParserException(mark, "an alias may not point into the node that holds it");
    attach(*it->second);
  }

  void OnScalar(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                const std::string& value) override {
    YamlNode& node = make(mark);
    node.kind = YamlNode::Kind::Scalar;
    node.text = value;
    // The parser reports "?" for an unquoted scalar without a tag and "!" for a quoted one, which
    // stays text even if it looks like a number.
    if (tag == "?")
      node.plain = true;
    else if (tag != "!" && tag != "tag:yaml.org,2002:str")
      throw YAML::ParserException(mark, "the YAML tag '" + tag + "' is not supported");
    finish(node, anchor);
  }

  void OnSequenceStart(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                       YAML::EmitterStyle::value) override {
    // The kind must be set before the first child arrives, because add_child chooses by it.
    open(mark, tag, "tag:yaml.org,2002:seq", anchor).kind = YamlNode::Kind::Sequence;
  }
  void OnSequenceEnd() override { close(); }

  void OnMapStart(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                  YAML::EmitterStyle::value) override {
    open(mark, tag, "tag:yaml.org,2002:map", anchor).kind = YamlNode::Kind::Map;
  }
  void OnMapEnd() override { close(); }

 private:
  struct Open {
    OpenNode open;
    YAML::anchor_t anchor;
  };

  YamlNode& make(const YAML::Mark& mark) {
    YamlNode& node = m_doc.m_nodes.emplace_back();
    node.line = line_of(mark);
    return node;
  }

  YamlNode& open(const YAML::Mark& mark, const std::string& tag, std::string_view own_tag,
                 YAML::anchor_t anchor) {
    if (tag != "?" && tag != "!" && tag != own_tag)
      throw YAML::ParserException(mark, "the YAML tag '" + tag + "' is not supported");
    // Checked before the push, so at most kMaxYamlDepth collections are open at once.
    if (m_open.size() >= static_cast<std::size_t>(limits::kMaxYamlDepth))
      throw YAML::ParserException(
          mark, "the YAML nests deeper than " + std::to_string(limits::kMaxYamlDepth) + " levels");
    YamlNode& node = make(mark);
    m_open.push_back({{&node}, anchor});
    return node;
  }

  void close() {
    // Copied and popped before finishing, so that the node attaches to its parent and not to
    // itself.
    const Open done = m_open.back();
    m_open.pop_back();
    finish(*done.open.node, done.anchor);
  }

  void finish(const YamlNode& node, YAML::anchor_t anchor) {
    if (anchor != YAML::NullAnchor) m_anchors[anchor] = &node;
    attach(node);
  }

  void attach(const YamlNode& node) {
    if (m_open.empty()) {
      m_doc.m_root = &node;
      return;
    }
    add_child(m_open.back().open, node);
  }

  YamlDocument& m_doc;
  std::vector<Open> m_open;
  std::map<YAML::anchor_t, const YamlNode*> m_anchors;
  int m_documents = 0;
};

void add_child(OpenNode& parent, const YamlNode& child) {
  // A list of three scalars weighs 4; a list holding it and an alias to it weighs 1 + 4 + 4 = 9.
  // The cap keeps repeated doubling through aliases from overflowing.
  parent.node->weight = std::min(kHeavyWeight, parent.node->weight + child.weight);
  if (parent.node->kind == YamlNode::Kind::Sequence) {
    parent.node->items.push_back(&child);
  } else if (!parent.key) {
    parent.key = &child;
  } else {
    // Keys are not compared, so a repeated key yields a second entry.
    parent.node->entries.emplace_back(parent.key, &child);
    parent.key = nullptr;
  }
}

std::unique_ptr<YamlDocument> parse_yaml(std::string_view text, const std::string& file,
                                         std::size_t& budget, ProblemList& problems) {
  auto doc = std::make_unique<YamlDocument>();
  try {
    std::istringstream in{std::string(text)};
    YAML::Parser parser(in);
    YamlBuilder builder(*doc);
    while (parser.HandleNextDocument(builder)) {
    }
  } catch (const YAML::Exception& e) {
    problems.add(file, line_of(e.mark), "YAML: " + e.msg);
    return nullptr;
  } catch (const std::exception& e) {
    problems.add(file, 0, std::string("cannot parse the file: ") + e.what());
    return nullptr;
  }
  // A tree over budget is dropped whole, as after a syntax error.
  if (!charge_values(*doc, file, budget, problems)) return nullptr;
  return doc;
}

bool charge_values(const YamlDocument& doc, const std::string& file, std::size_t& budget,
                   ProblemList& problems) {
  const std::size_t weight = doc.root() ? doc.root()->weight : 0;
  if (weight > budget) {
    problems.add(file, 0,
                 "the bundle holds more than " + std::to_string(limits::kMaxValues) +
                     " YAML values (aliases counted as often as they are used)");
    // With nothing left, each later file that holds a value fails too, since a root weighs at
    // least 1.
    budget = 0;
    return false;
  }
  budget -= weight;
  return true;
}

}  // namespace bundle
