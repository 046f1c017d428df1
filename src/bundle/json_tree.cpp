#include "bundle/json_tree.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include <nlohmann/json.hpp>

#include "bundle/limits.h"

namespace bundle {

namespace {

// The text's characters as nlohmann's lexer reads them, one at a time: how far it has read
// tells where each of its events was found.
class CountingIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingIterator() = default;
  CountingIterator(const char* at, const char** furthest) : m_at(at), m_furthest(furthest) {}
  reference operator*() const { return *m_at; }
  CountingIterator& operator++() {
    ++m_at;
    if (m_furthest && m_at > *m_furthest) *m_furthest = m_at;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  friend bool operator==(const CountingIterator& a, const CountingIterator& b) {
    return a.m_at == b.m_at;
  }

 private:
  const char* m_at = nullptr;
  const char** m_furthest = nullptr;
};

using Json = nlohmann::json;

class JsonBuilder final : public nlohmann::json_sax<Json> {
 public:
  JsonBuilder(YamlDocument& doc, std::string_view text, const char** read)
      : m_doc(doc), m_text(text), m_read(read) {}

  // Where parsing stopped short of the end, and why; empty when it did not.
  const std::string& failure() const { return m_failure; }
  int failure_line() const { return m_failure_line; }

  bool null() override { return leaf(YamlNode::Kind::Null, "", true, false); }
  bool boolean(bool value) override {
    return leaf(YamlNode::Kind::Scalar, value ? "true" : "false", true, false);
  }
  bool number_integer(number_integer_t value) override {
    return leaf(YamlNode::Kind::Scalar, std::to_string(value), true, true);
  }
  bool number_unsigned(number_unsigned_t value) override {
    return leaf(YamlNode::Kind::Scalar, std::to_string(value), true, true);
  }
  bool number_float(number_float_t value, const string_t& token) override {
    // Whole values within 2^63 as their digits; the rest (and any value too large for an
    // integer) as written.
    const bool whole =
        std::isfinite(value) && std::trunc(value) == value && std::abs(value) < 9.2e18;
    return leaf(YamlNode::Kind::Scalar,
                whole ? std::to_string(static_cast<std::int64_t>(value)) : token, true, true);
  }
  bool string(string_t& value) override {
    return leaf(YamlNode::Kind::Scalar, value, false, false);
  }
  bool binary(binary_t&) override { return false; }  // JSON text has none
  bool start_object(std::size_t) override { return open(YamlNode::Kind::Map); }
  bool key(string_t& value) override { return leaf(YamlNode::Kind::Scalar, value, false, false); }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(YamlNode::Kind::Sequence); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& error) override {
    // nlohmann says "[json.exception.parse_error.101] parse error at line 1, column 5: why".
    std::string why = error.what();
    const auto at = why.find(": ");
    if (at != std::string::npos) why.erase(0, at + 2);
    fail(line_at(position ? position - 1 : 0), "JSON: " + why);
    return false;
  }

 private:
  // The line of the token just read: its last character, or for a number the one before the
  // character the lexer looked at past it.
  int token_line(bool number) {
    const auto read = static_cast<std::size_t>(*m_read - m_text.data());
    const std::size_t back = number ? 2 : 1;
    return line_at(read >= back ? read - back : 0);
  }

  // The 1-based line of the character at `offset`; offsets asked for only grow, but for the
  // one a failure names, which may be anywhere read.
  int line_at(std::size_t offset) {
    offset = std::min(offset, m_text.size());
    if (offset < m_counted) {
      m_counted = 0;
      m_line = 1;
    }
    m_line +=
        static_cast<int>(std::count(m_text.begin() + static_cast<std::ptrdiff_t>(m_counted),
                                    m_text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    m_counted = offset;
    return m_line;
  }

  bool leaf(YamlNode::Kind kind, std::string text, bool plain, bool number) {
    YamlNode& node = m_doc.add_node();
    node.kind = kind;
    node.text = std::move(text);
    node.plain = plain;
    node.line = token_line(number);
    return attach(node);
  }

  bool open(YamlNode::Kind kind) {
    const int line = token_line(false);
    if (m_open.size() >= static_cast<std::size_t>(limits::kMaxYamlDepth))
      return fail(
          line, "the JSON nests deeper than " + std::to_string(limits::kMaxYamlDepth) + " levels");
    YamlNode& node = m_doc.add_node();
    node.kind = kind;
    node.line = line;
    m_open.push_back({&node});
    return true;
  }

  bool close() {
    YamlNode& done = *m_open.back().node;
    m_open.pop_back();
    return attach(done);
  }

  bool attach(const YamlNode& node) {
    if (m_open.empty()) {
      m_doc.set_root(&node);
      return true;
    }
    add_child(m_open.back(), node);
    return true;
  }

  bool fail(int line, std::string why) {
    if (m_failure.empty()) {
      m_failure = std::move(why);
      m_failure_line = line;
    }
    return false;
  }

  YamlDocument& m_doc;
  std::string_view m_text;
  const char** m_read;
  std::vector<OpenNode> m_open;
  std::size_t m_counted = 0;
  int m_line = 1;
  std::string m_failure;
  int m_failure_line = 0;
};

}  // namespace

std::unique_ptr<YamlDocument> parse_json(std::string_view text, const std::string& file,
                                         std::size_t& budget, ProblemList& problems) {
  auto doc = std::make_unique<YamlDocument>();
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return doc;
  const char* read = text.data();
  JsonBuilder builder(*doc, text, &read);
  const CountingIterator first(text.data(), &read), last(text.data() + text.size(), nullptr);
  if (!Json::sax_parse(first, last, &builder)) {
    problems.add(file, builder.failure_line(),
                 builder.failure().empty() ? "JSON: cannot be read" : builder.failure());
    return nullptr;
  }
  if (!charge_values(*doc, file, budget, problems)) return nullptr;
  return doc;
}

}  // namespace bundle
