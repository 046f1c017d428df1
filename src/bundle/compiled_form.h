#pragma once

// The compiled form of a bundle, `bundle.compiled` (docs/bundle-format.md): what the content
// compiler has read and checked already, so that the app's start need not do it again. It holds
// each YAML file's nodes as the YAML parser gave them, read back with no parser, and the images
// the compiler decoded whole. Each entry is tied to the file it stands for by the file's size
// and digest: a file edited since is read and checked afresh, so the YAML stays the source.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bundle/yaml_tree.h"

namespace bundle {

inline constexpr std::string_view kCompiledFile = "bundle.compiled";
// The version this loader reads and the compiler writes; another is not read.
inline constexpr std::uint32_t kCompiledVersion = 1;

// A file's size and its 64-bit FNV-1a digest.
struct FileStamp {
  std::int64_t size = 0;
  std::uint64_t digest = 0;

  static FileStamp of(std::string_view bytes);
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// An image the compiler decoded whole, and its size from its header.
struct CheckedImage {
  FileStamp stamp;
  std::uint32_t width = 0, height = 0;
};
using CheckedImages = std::map<std::string, CheckedImage, std::less<>>;

// One YAML file as the compiler read it.
struct CompiledSource {
  std::string path;
  FileStamp stamp;
  std::unique_ptr<YamlDocument> doc;
};

class CompiledForm {
 public:
  // The document of YAML file `path` when `bytes` are what was compiled; nothing otherwise
  // (also when it has been taken before).
  std::unique_ptr<YamlDocument> take_document(const std::string& path, std::string_view bytes);
  // The compiled document of `path` whatever the file holds now, and its stamp; nullptr when
  // there is none.
  const CompiledSource* source(const std::string& path) const;
  // Whether `bytes` are those of an image the compiler decoded whole at `path`.
  bool image_checked(const std::string& path, std::string_view bytes) const;
  // The image the compiler decoded at `path`, or nullptr.
  const CheckedImage* image(const std::string& path) const;

  std::vector<CompiledSource> sources;
  CheckedImages images;
};

// The compiled form of `sources` and of the images decoded whole.
std::string write_compiled(const std::vector<CompiledSource>& sources, const CheckedImages& images);

// Reads `bytes` as a compiled form: nothing, with `error` saying why, when they are not one of
// kCompiledVersion or do not hold together (a node that refers to one after it, nesting deeper
// or values more than a YAML file may have).
std::optional<CompiledForm> read_compiled(std::string_view bytes, std::string& error);

// Whether two trees are the same, node for node, lines included.
bool same_tree(const YamlNode* a, const YamlNode* b);

}  // namespace bundle
