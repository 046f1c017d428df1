/*
 * Writes and reads a compact binary form of parsed YAML trees and a list of checked images. A tree
 * is flattened children first, so references point back to nodes already written and the reader
 * can rebuild it in one pass. Writer and reader go through the same fields in the same order: a
 * change to one needs the same change in the other and a new kCompiledVersion. Once read, the form
 * is searched by path and, where the content matters, by the stamp of the file's bytes.
 */
#include "bundle/compiled_form.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

#include "bundle/limits.h"

namespace bundle {

namespace {

constexpr std::string_view kMagic = "course bundle, compiled\n";
// The fewest bytes a node takes: its kind and its line.
constexpr std::size_t kSmallestNode = 2;

// Numbers up to 32 bits in 7-bit groups, low first, the high bit set on all but the last;
// 64-bit ones little-endian; strings after their length.
class Writer {
 public:
  void u8(unsigned value) { m_out.push_back(static_cast<char>(value & 0xff)); }
  // 300 becomes 0xAC 0x02: its low seven bits, 0x2C, with the high bit set, then 300 >> 7 = 2.
  // Values below 128 take one byte, the largest five.
  void u32(std::uint32_t value) {
    for (; value >= 0x80; value >>= 7) u8((value & 0x7f) | 0x80);
    u8(value);
  }
  void u64(std::uint64_t value) {
    for (int shift = 0; shift < 64; shift += 8) u8(static_cast<unsigned>(value >> shift));
  }
  void text(std::string_view value) {
    u32(static_cast<std::uint32_t>(value.size()));
    m_out.append(value);
  }
  void stamp(const FileStamp& stamp) {
    u64(static_cast<std::uint64_t>(stamp.size));
    u64(stamp.digest);
  }
  std::string take() { return std::move(m_out); }

 private:
  std::string m_out;
};

// Reads what Writer wrote; every read checks that the bytes are there.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : m_rest(bytes) {}

  bool u8(unsigned& value) {
    if (m_rest.empty()) return false;
    value = static_cast<unsigned char>(m_rest.front());
    m_rest.remove_prefix(1);
    return true;
  }
  // A read that fails partway does not put back the bytes it took, so the caller has to give up on
  // the input after the first false.
  bool u32(std::uint32_t& value) {
    value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      unsigned byte = 0;
      if (!u8(byte)) return false;
      // The fifth group starts at bit 28 and has room for four bits. A continuation bit exceeds
      // 0x0f as well, so no number runs to a sixth byte.
      if (shift == 28 && byte > 0x0f) return false;  // beyond 32 bits
      value |= static_cast<std::uint32_t>(byte & 0x7f) << shift;
      if (!(byte & 0x80)) return true;
    }
    return false;
  }
  bool u64(std::uint64_t& value) { return number(8, value); }
  bool text(std::string& value) {
    std::uint32_t size = 0;
    // The length is held against the bytes left before anything is copied, so a damaged one cannot
    // ask for a huge string.
    if (!u32(size) || size > m_rest.size()) return false;
    value.assign(m_rest.substr(0, size));
    m_rest.remove_prefix(size);
    return true;
  }
  bool stamp(FileStamp& stamp) {
    std::uint64_t size = 0;
    if (!u64(size) || !u64(stamp.digest) || size > static_cast<std::uint64_t>(INT64_MAX))
      return false;
    stamp.size = static_cast<std::int64_t>(size);
    return true;
  }
  bool skip(std::string_view expected) {
    if (!m_rest.starts_with(expected)) return false;
    m_rest.remove_prefix(expected.size());
    return true;
  }
  std::size_t left() const { return m_rest.size(); }

 private:
  bool number(int bytes, std::uint64_t& value) {
    if (m_rest.size() < static_cast<std::size_t>(bytes)) return false;
    value = 0;
    for (int i = bytes - 1; i >= 0; --i)
      value = (value << 8) | static_cast<unsigned char>(m_rest[static_cast<std::size_t>(i)]);
    m_rest.remove_prefix(static_cast<std::size_t>(bytes));
    return true;
  }

  std::string_view m_rest;
};

// The nodes of a tree, each after those it refers to, numbered in that order.
class NodeNumbers {
 public:
  // A node gets its number after its children, and one met again through an alias keeps its first
  // number, so shared nodes are written once. In {a: [b]}, a is 0, b is 1, the list 2 and the map
  // 3. The recursion needs a tree without cycles.
  std::uint32_t number(const YamlNode* node) {
    if (auto it = m_numbers.find(node); it != m_numbers.end()) return it->second;
    for (const YamlNode* item : node->items) number(item);
    for (const auto& [key, value] : node->entries) {
      number(key);
      number(value);
    }
    const auto n = static_cast<std::uint32_t>(m_order.size());
    m_order.push_back(node);
    m_numbers.emplace(node, n);
    return n;
  }
  std::uint32_t of(const YamlNode* node) const { return m_numbers.at(node); }
  const std::vector<const YamlNode*>& order() const { return m_order; }

 private:
  std::unordered_map<const YamlNode*, std::uint32_t> m_numbers;
  std::vector<const YamlNode*> m_order;
};

// A node is its kind and plainness in one byte (kind | plain << 2), its line (as the step from
// the line of the node before it, zigzag: 0, -1, 1, -2... as 0, 1, 2, 3...), then a scalar's
// text or a collection's count and the nodes it holds, each as how many nodes back it is.
// The root follows the nodes, counted back from their end likewise; 0 for no root.
void write_document(Writer& out, const YamlDocument* doc) {
  NodeNumbers numbers;
  const YamlNode* root = doc ? doc->root() : nullptr;
  if (root) numbers.number(root);
  const auto& order = numbers.order();
  out.u32(static_cast<std::uint32_t>(order.size()));
  std::int64_t line = 0;
  for (std::uint32_t n = 0; n < order.size(); ++n) {
    const YamlNode* node = order[n];
    // In {a: [b]} the map, number 3, writes 3 for its key and 1 for the list. Distances to near
    // nodes fit one byte however long the document is.
    const auto back = [&](const YamlNode* to) { out.u32(n - numbers.of(to)); };
    out.u8(static_cast<unsigned>(node->kind) | (node->plain ? 4u : 0u));
    const std::int64_t step = node->line - line;
    // Children come before their parent, so lines often step back: from 5 to 3 is -2, written as
    // 3. For lines from 0 to INT_MAX the result fits 32 bits.
    out.u32(static_cast<std::uint32_t>(step < 0 ? -2 * step - 1 : 2 * step));
    line = node->line;
    switch (node->kind) {
      case YamlNode::Kind::Null:
        break;
      case YamlNode::Kind::Scalar:
        out.text(node->text);
        break;
      case YamlNode::Kind::Sequence:
        out.u32(static_cast<std::uint32_t>(node->items.size()));
        for (const YamlNode* item : node->items) back(item);
        break;
      case YamlNode::Kind::Map:
        out.u32(static_cast<std::uint32_t>(node->entries.size()));
        for (const auto& [key, value] : node->entries) {
          back(key);
          back(value);
        }
        break;
    }
  }
  out.u32(root ? static_cast<std::uint32_t>(order.size()) - numbers.of(root) : 0);
}

// Reads one document's nodes into `doc`, checking that each refers only to nodes before it,
// that collections nest at most limits::kMaxYamlDepth levels, and adding up the weights as
// the parser does.
class DocumentReader {
 public:
  DocumentReader(Reader& in, YamlDocument& doc) : m_in(in), m_doc(doc) {}

  bool read(std::string& error) {
    std::uint32_t count = 0;
    // A count is accepted only if the bytes left could hold that many of the smallest nodes, which
    // also bounds the reserve calls below.
    if (!m_in.u32(count) || count > m_in.left() / kSmallestNode || count > limits::kMaxValues)
      return fail(error, "a node count that the file cannot hold");
    m_nodes.reserve(count);
    m_depths.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
      if (!read_node(error)) return false;
    std::uint32_t root = 0;
    if (!m_in.u32(root)) return fail(error, "no root");
    if (root == 0) return true;
    if (root > m_nodes.size()) return fail(error, "a root that is no node");
    m_doc.set_root(m_nodes[m_nodes.size() - root]);
    return true;
  }

 private:
  static bool fail(std::string& error, const std::string& why) {
    error = why;
    return false;
  }

  // The node `back` nodes before the one being read, which takes in its weight and depth.
  const YamlNode* earlier(std::uint32_t back, YamlNode& parent, int& depth) {
    // The node being read is not in m_nodes yet, so 1 means the node just finished and 0 would
    // mean the node itself. Refusing 0 and anything before the first node makes cycles impossible.
    if (back == 0 || back > m_nodes.size()) return nullptr;
    const std::size_t n = m_nodes.size() - back;
    depth = std::max(depth, m_depths[n] + 1);
    // A node referred to twice adds its weight twice, so nested aliases can double the sum at each
    // level; the cap keeps it bounded.
    parent.weight = std::min(kHeavyWeight, parent.weight + m_nodes[n]->weight);
    return m_nodes[n];
  }

  bool read_items(YamlNode& node, int& depth, std::string& error) {
    std::uint32_t count = 0;
    const bool map = node.kind == YamlNode::Kind::Map;
    // A reference takes at least one byte and a map entry has two, hence the divisor.
    if (!m_in.u32(count) || count > m_in.left() / (map ? 2 : 1))
      return fail(error, "a cut collection");
    for (std::uint32_t i = 0; i < count; ++i) {
      std::uint32_t a = 0, b = 0;
      if (!m_in.u32(a) || (map && !m_in.u32(b))) return fail(error, "a cut collection");
      const YamlNode* first = earlier(a, node, depth);
      const YamlNode* second = map ? earlier(b, node, depth) : nullptr;
      if (!first || (map && !second)) return fail(error, "a node that refers ahead");
      if (map)
        node.entries.emplace_back(first, second);
      else
        node.items.push_back(first);
    }
    // An empty collection is still a level: [] has depth 1 and [[]] has 2. [x] has 1 already, one
    // more than the 0 of its scalar.
    depth = std::max(depth, 1);
    return true;
  }

  bool read_node(std::string& error) {
    unsigned kind_byte = 0;
    std::uint32_t step = 0;
    if (!m_in.u8(kind_byte) || !m_in.u32(step)) return fail(error, "a cut node");
    const unsigned kind = kind_byte & 3u;
    // Undoes the zigzag: 3 is odd and gives -(3 + 1) / 2 = -2, while 4 gives 2. The sum is 64-bit,
    // so a bad step reaches the range test below without overflowing.
    const std::int64_t line = m_line + (step % 2 ? -(std::int64_t{step} + 1) / 2 : step / 2);
    if (kind_byte > 7) return fail(error, "a node of no known kind");
    if (line < 0 || line > INT_MAX) return fail(error, "a node on no line");
    m_line = line;
    // m_nodes keeps this address, so add_node must not move the nodes it gave out earlier.
    YamlNode& node = m_doc.add_node();
    node.kind = static_cast<YamlNode::Kind>(kind);
    node.plain = (kind_byte & 4u) != 0;
    node.line = static_cast<int>(line);
    int depth = 0;
    const bool collection =
        node.kind == YamlNode::Kind::Sequence || node.kind == YamlNode::Kind::Map;
    if (node.kind == YamlNode::Kind::Scalar && !m_in.text(node.text))
      return fail(error, "a cut scalar");
    if (collection && !read_items(node, depth, error)) return false;
    // Testing each node as it is finished bounds the recursion of whatever walks the tree later,
    // such as same_tree.
    if (depth > limits::kMaxYamlDepth)
      return fail(error,
                  "nodes nested deeper than " + std::to_string(limits::kMaxYamlDepth) + " levels");
    m_nodes.push_back(&node);
    // Scalars count no level: only collections nest.
    m_depths.push_back(collection ? depth : 0);
    return true;
  }

  Reader& m_in;
  YamlDocument& m_doc;
  std::int64_t m_line = 0;  // the line of the node read last
  std::vector<const YamlNode*> m_nodes;
  std::vector<int> m_depths;
};

}  // namespace

FileStamp FileStamp::of(std::string_view bytes) {
  std::uint64_t h = 1469598103934665603ULL;
  for (const char c : bytes) {
    // The cast gives bytes from 0x80 up the same digest whether char is signed or not. The
    // multiplication below wraps at 64 bits, which is well defined for unsigned types.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  return {static_cast<std::int64_t>(bytes.size()), h};
}

std::unique_ptr<YamlDocument> CompiledForm::take_document(const std::string& path,
                                                          std::string_view bytes) {
  // The digest is worked out last, only when the path matches and the document is still there.
  // Moving the document out leaves the entry its path and stamp, so source() then returns it with
  // a null doc.
  for (CompiledSource& source : sources)
    if (source.path == path && source.doc && source.stamp == FileStamp::of(bytes))
      return std::move(source.doc);
  return nullptr;
}

const CompiledSource* CompiledForm::source(const std::string& path) const {
  for (const CompiledSource& source : sources)
    if (source.path == path) return &source;
  return nullptr;
}

bool CompiledForm::image_checked(const std::string& path, std::string_view bytes) const {
  const CheckedImage* checked = image(path);
  return checked && checked->stamp == FileStamp::of(bytes);
}

const CheckedImage* CompiledForm::image(const std::string& path) const {
  const auto it = images.find(path);
  return it == images.end() ? nullptr : &it->second;
}

std::string write_compiled(const std::vector<CompiledSource>& sources,
                           const CheckedImages& images) {
  Writer out;
  for (const char c : kMagic) out.u8(static_cast<unsigned char>(c));
  out.u32(kCompiledVersion);
  out.u32(static_cast<std::uint32_t>(sources.size()));
  for (const CompiledSource& source : sources) {
    out.text(source.path);
    out.stamp(source.stamp);
    write_document(out, source.doc.get());
  }
  out.u32(static_cast<std::uint32_t>(images.size()));
  // The map yields its paths in sorted order, so the same images give the same bytes.
  for (const auto& [path, image] : images) {
    out.text(path);
    out.stamp(image.stamp);
    out.u32(image.width);
    out.u32(image.height);
  }
  return out.take();
}

std::optional<CompiledForm> read_compiled(std::string_view bytes, std::string& error) {
  Reader in(bytes);
  std::uint32_t version = 0;
  if (!in.skip(kMagic) || !in.u32(version)) {
    error = "is no compiled form of a bundle";
    return std::nullopt;
  }
  // Tested before the rest is read, since another version may be laid out differently.
  if (version != kCompiledVersion) {
    error = "is of version " + std::to_string(version) + "; this course reads version " +
            std::to_string(kCompiledVersion);
    return std::nullopt;
  }
  CompiledForm form;
  const auto broken = [&](const std::string& why) {
    error = "is broken (" + why + ")";
    return std::nullopt;
  };
  std::uint32_t count = 0;
  if (!in.u32(count) || count > limits::kMaxIncludes + 1) return broken("a count of YAML files");
  for (std::uint32_t i = 0; i < count; ++i) {
    CompiledSource source;
    if (!in.text(source.path) || !in.stamp(source.stamp)) return broken("a cut file entry");
    source.doc = std::make_unique<YamlDocument>();
    std::string why;
    if (!DocumentReader(in, *source.doc).read(why)) return broken(source.path + ": " + why);
    form.sources.push_back(std::move(source));
  }
  // A rough bound: an image takes at least 19 bytes, one for the path's length, 16 for the stamp
  // and two for the sides.
  if (!in.u32(count) || count > in.left()) return broken("a count of images");
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string path;
    CheckedImage image;
    if (!in.text(path) || !in.stamp(image.stamp) || !in.u32(image.width) || !in.u32(image.height))
      return broken("a cut image entry");
    // If a path is repeated, the first entry stays.
    form.images.emplace(std::move(path), image);
  }
  if (in.left() != 0) return broken("bytes after its end");
  return form;
}

// Two null trees are the same; a null and a node are not. Weight and sharing are not compared, so
// an alias equals a separate copy with the same content and lines.
bool same_tree(const YamlNode* a, const YamlNode* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  if (a->kind != b->kind || a->line != b->line || a->plain != b->plain || a->text != b->text ||
      a->items.size() != b->items.size() || a->entries.size() != b->entries.size())
    return false;
  for (std::size_t i = 0; i < a->items.size(); ++i)
    if (!same_tree(a->items[i], b->items[i])) return false;
  for (std::size_t i = 0; i < a->entries.size(); ++i)
    if (!same_tree(a->entries[i].first, b->entries[i].first) ||
        !same_tree(a->entries[i].second, b->entries[i].second))
      return false;
  return true;
}

}  // namespace bundle
