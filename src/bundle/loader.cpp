/*
 * Turns a bundle's YAML files into a scene::Library, or into the list of what is wrong with them.
 * The load runs in passes: the compiled form, then the main file with its includes, whose symbol
 * entries are only collected, then the index of all symbol names, then the symbol bodies, and last
 * the checks that need the whole library. Problems go into one shared list and reading mostly
 * carries on after them, so that one run can report many. The library is handed out only when that
 * list is still empty at the end.
 */
#include "bundle/loader.h"

#include <memory>
#include <set>
#include <system_error>

#include "bundle/asset_checker.h"
#include "bundle/compiled_form.h"
#include "bundle/context.h"
#include "bundle/limits.h"
#include "bundle/node_reader.h"
#include "bundle/read_state.h"
#include "bundle/speech_model.h"
#include "bundle/structure_check.h"
#include "bundle/symbol_reader.h"
#include "bundle/yaml_tree.h"

namespace bundle {

namespace {

// One YAML file of the bundle, kept while its nodes are read.
struct BundleFile {
  std::string path;
  // Owns the nodes that SymbolEntry points to, so it has to live until the last symbol is read.
  std::unique_ptr<YamlDocument> doc;
};

// A `symbols:` entry of one of the files.
struct SymbolEntry {
  // All three pointers are borrowed from a file held in m_files.
  const BundleFile* file;
  const YamlNode* key;
  const YamlNode* value;
};

// Good for one load() only, which moves the library and the problems out of the members.
class BundleLoader {
 public:
  BundleLoader(const FileSource& source, const LoadOptions& options)
      : m_opener(source),
        m_assets(m_opener, options),
        m_pending(options.pending),
        m_trust_compiled(options.trust_compiled) {}

  LoadResult load();

 private:
  void read_compiled_form();
  // The document of YAML file `path`, whose content is `text`: from the compiled form when it
  // is trusted and has it, else parsed (and held against the compiled form when that is not
  // trusted).
  std::unique_ptr<YamlDocument> document(const std::string& path, std::string_view text);
  const BundleFile* open(const std::string& path, const YamlNode* included_at, Context* from);
  void read_stage(Context& cx, const YamlNode& node);
  void read_includes(Context& cx, const YamlNode& node);
  void read_fonts(Context& cx, const YamlNode& node);
  void require_font(Context& cx, const YamlNode& at);
  void collect_symbols(Context& cx, const BundleFile& file, const YamlNode& node);
  int find_root(Context& cx, const YamlNode* node) const;

  // Declared before m_assets, whose constructor is handed it: members are initialised in the order
  // of declaration.
  FileOpener m_opener;
  AssetChecker m_assets;
  // Refers into the caller's LoadOptions, which must outlive the loader.
  const std::map<std::string, std::int64_t>& m_pending;
  const bool m_trust_compiled;
  // Empty when the bundle has no compiled form or it could not be read; document() then parses
  // every file.
  std::optional<CompiledForm> m_compiled;
  ProblemList m_problems;
  // The one budget handed to parse_yaml or charge_values for each YAML file in turn.
  std::size_t m_budget = limits::kMaxValues;
  // Held by pointer so that a BundleFile keeps its address when the vector grows; m_entries relies
  // on that.
  std::vector<std::unique_ptr<BundleFile>> m_files;
  // In the order collected, which decides the symbols' indexes in the library.
  std::vector<SymbolEntry> m_entries;
  scene::Library m_library;
};

// Reads and parses one file; reports at `included_at` in `from` when it cannot be read.
const BundleFile* BundleLoader::open(const std::string& path, const YamlNode* included_at,
                                     Context* from) {
  const auto fail = [&](const std::string& why) -> const BundleFile* {
    if (from && included_at)
      from->error(*included_at, "'" + path + "' " + why);
    else
      m_problems.add(path, 0, "the file " + why);
    return nullptr;
  };
  const OpenedFile opened = m_opener.open(path);
  // Adds no message here when the opener marks the refusal as told.
  if (opened.told) return nullptr;
  if (!opened.asset && from && included_at) {
    // Said of the link when it is one that leads out, as for images and sounds.
    from->error(*included_at, describe_refusal(path, opened));
    return nullptr;
  }
  // Only the main file gets this far without an asset, as it is opened with no including node.
  if (!opened.asset) return fail(describe_status(opened));
  bool too_large = false;
  // Missing text alone does not say why, so the size flag is looked at first. The shift by 20
  // turns bytes into MiB: 1048576 >> 20 is 1.
  auto text = read_whole(*opened.asset, limits::kMaxFileBytes, too_large);
  if (too_large)
    return fail("is larger than " + std::to_string(limits::kMaxFileBytes >> 20) + " MiB");
  if (!text) return fail("cannot be read");
  auto doc = document(path, *text);
  if (!doc) return nullptr;
  m_files.push_back(std::make_unique<BundleFile>(BundleFile{path, std::move(doc)}));
  return m_files.back().get();
}

// Has to run before the first open(), because document() looks at m_compiled to choose between
// taking nodes and parsing. A bundle without a compiled form is no problem in either mode.
void BundleLoader::read_compiled_form() {
  const std::string path(kCompiledFile);
  const OpenedFile opened = m_opener.open(path);
  if (opened.status == FileStatus::Missing) return;
  // Trusted, it only saves time: one that cannot be read is passed over.
  const auto fail = [&](const std::string& why) {
    if (!m_trust_compiled) m_problems.add(path, 0, "the file " + why);
  };
  if (!opened.asset) return fail(describe_status(opened));
  bool too_large = false;
  const auto bytes = read_whole(*opened.asset, limits::kMaxCompiledBytes, too_large);
  if (!bytes)
    return fail(too_large
                    ? "is larger than " + std::to_string(limits::kMaxCompiledBytes >> 20) + " MiB"
                    : "cannot be read");
  std::string error;
  m_compiled = read_compiled(*bytes, error);
  if (!m_compiled) return fail(error);
  // The asset checker gets a pointer into m_compiled, which is not assigned again after this. When
  // the form is not trusted it gets null, so no check is skipped on its word.
  m_assets.set_compiled(m_trust_compiled ? &*m_compiled : nullptr);
}

std::unique_ptr<YamlDocument> BundleLoader::document(const std::string& path,
                                                     std::string_view text) {
  // Nodes taken from the compiled form are charged to the same budget as parsed ones, so the limit
  // on values holds either way. When take_document has nothing for this text, control falls
  // through to the parser.
  if (m_compiled && m_trust_compiled) {
    if (auto doc = m_compiled->take_document(path, text))
      return charge_values(*doc, path, m_budget, m_problems) ? std::move(doc) : nullptr;
  }
  auto doc = parse_yaml(text, path, m_budget, m_problems);
  if (!doc || !m_compiled || m_trust_compiled) return doc;
  // A file edited since it was compiled is only read the slow way; the same file compiled
  // into other nodes is a broken compiled form.
  const CompiledSource* compiled = m_compiled->source(path);
  // Both conditions are needed: equal stamps show that the form was made from this very text, and
  // only then do differing nodes count against it. The parsed document is returned even so, and
  // reading goes on from what the file says.
  if (compiled && compiled->stamp == FileStamp::of(text) && compiled->doc &&
      !same_tree(compiled->doc->root(), doc->root()))
    m_problems.add(std::string(kCompiledFile), 0,
                   "the file does not hold what '" + path +
                       "' says; compile the bundle again (coursec) or remove it");
  return doc;
}

void BundleLoader::read_stage(Context& cx, const YamlNode& node) {
  Context::Scope scope(cx, "stage");
  MapReader map(cx, node, {"width", "height", "fps", "background"});
  scene::StageDef& stage = m_library.stage;
  // The getters below return nothing for an absent key without a word, so require() is what
  // reports a missing one. The background has no such call and may be left out.
  map.require("width");
  map.require("height");
  map.require("fps");
  if (auto v = map.integer("width", 1, limits::kMaxStageSide)) stage.width = *v;
  if (auto v = map.integer("height", 1, limits::kMaxStageSide)) stage.height = *v;
  if (auto v = map.integer("fps", 1, limits::kMaxFps)) stage.fps = *v;
  if (auto v = map.color("background")) stage.background = *v;
}

void BundleLoader::read_includes(Context& cx, const YamlNode& node) {
  Context::Scope scope(cx, "include");
  if (node.kind != YamlNode::Kind::Sequence) {
    cx.error(node, "expected a list of files, got " + describe(node));
    return;
  }
  if (node.items.size() > limits::kMaxIncludes) {
    cx.error(node, "more than " + std::to_string(limits::kMaxIncludes) + " files");
    return;
  }
  // Starting with the bundle file in the set lets one test catch both a file that includes the
  // main file and one listed twice. For a.yaml, b.yaml, a.yaml the third insert fails, and the
  // file is not opened again.
  std::set<std::string> seen{std::string(kBundleFile)};
  for (const YamlNode* item : node.items) {
    const auto path = read_path(cx, *item);
    if (!path) continue;
    if (!seen.insert(*path).second) {
      cx.error(*item, "'" + *path + "' is " +
                          (*path == kBundleFile ? "the bundle file itself" : "included twice"));
      continue;
    }
    const BundleFile* file = open(*path, item, &cx);
    // An included file that is empty just adds no symbols, whereas an empty main file is a
    // problem.
    if (!file || !file->doc->root()) continue;
    // A context of its own, so that problems inside the included file carry its path and not the
    // main file's.
    Context inner(file->path, m_problems);
    MapReader map(inner, *file->doc->root(), {"symbols", "include", "stage", "root", "speech"});
    // These keys are known to the reader above only so that they get a message saying where they
    // belong. `key` is a plain char pointer, hence the string_view in the comparison below: it
    // compares the text, not the addresses.
    for (const auto key : {"include", "stage", "root", "speech"})
      if (const YamlNode* value = map.find(key))
        inner.error(*value, "'" + std::string(key) + "' belongs in " + std::string(kBundleFile) +
                                (key == std::string_view("include")
                                     ? "; includes do not nest"
                                     : "; an included file holds symbols only"));
    if (const YamlNode* symbols = map.find("symbols")) collect_symbols(inner, *file, *symbols);
  }
}

void BundleLoader::read_fonts(Context& cx, const YamlNode& node) {
  Context::Scope scope(cx, "fonts");
  if (node.kind != YamlNode::Kind::Sequence) {
    cx.error(node, "expected a list of font files, got " + describe(node));
    return;
  }
  if (node.items.size() > limits::kMaxFonts) {
    cx.error(node, "more than " + std::to_string(limits::kMaxFonts) + " font files");
    return;
  }
  for (const YamlNode* item : node.items) {
    MapReader map(cx, *item, {"family", "file", "bold", "italic"});
    // An item that is not a map adds no font at all.
    if (!map.is_map()) continue;
    scene::FontDef font;
    map.require("family");
    if (auto family = map.string("family")) font.family = *family;
    font.bold = map.boolean("bold").value_or(false);
    font.italic = map.boolean("italic").value_or(false);
    if (const YamlNode* file = map.require("file")) {
      // The path is read by hand and not through map.path(), because the asset checker needs the
      // node too; the scope must then be opened here.
      Context::Scope file_scope(cx, "file");
      if (auto path = read_path(cx, *file)) {
        font.file = *path;
        font.font_file = m_assets.font(cx, *file, *path);
      }
    }
    if (font.family.empty() && map.find("family"))
      cx.error(*map.find("family"), "the family name is empty");
    // Added even when parts of it were wrong, so that require_font does not also complain that the
    // bundle names no fonts.
    m_library.fonts.push_back(std::move(font));
  }
}

// Texts are drawn with the bundle's own fonts only, so a bundle with texts must name one.
void BundleLoader::require_font(Context& cx, const YamlNode& at) {
  if (!m_library.fonts.empty()) return;
  for (const scene::SymbolDef& def : m_library.symbols) {
    // A symbol shows text if it is a field or if any of its placements draws a text visual; a
    // placement may have no visual.
    bool text = def.field.has_value();
    for (const scene::Placement& p : def.items)
      text = text || (p.visual && p.visual->kind == scene::Visual::Kind::Text);
    if (text) {
      cx.error(at, "the bundle has texts (symbol '" + def.name +
                       "' shows one) but names no fonts; list its font files under 'fonts'");
      // One symbol is enough to make the point, so the search ends at the first.
      return;
    }
  }
}

// Only notes the entries. Their bodies wait until load() has indexed the names from all files, so
// that a symbol can name one that comes later or sits in another file.
void BundleLoader::collect_symbols(Context& cx, const BundleFile& file, const YamlNode& node) {
  Context::Scope scope(cx, "symbols");
  const auto entries = read_entries(cx, node);
  if (!entries) return;
  for (const auto& [key, value] : *entries) m_entries.push_back({&file, key, value});
}

// Gives the root's position in m_library.symbols, or -1 when there is none to use. It needs the
// symbols already read, since it looks at the kind of the one named.
int BundleLoader::find_root(Context& cx, const YamlNode* node) const {
  if (!node) return -1;
  Context::Scope scope(cx, "root");
  const auto name = read_name(cx, *node);
  if (!name) return -1;
  const int index = m_library.find(*name);
  if (index < 0) {
    cx.error(*node, "no symbol '" + *name + "'");
    return -1;
  }
  const scene::SymbolDef& def = m_library.symbols[static_cast<std::size_t>(index)];
  if (def.kind != scene::SymbolKind::Clip) {
    cx.error(*node, "'" + *name + "' is not a clip; the root must be a clip");
    return -1;
  }
  return index;
}

LoadResult BundleLoader::load() {
  read_compiled_form();
  const std::string main_path(kBundleFile);
  const BundleFile* main = open(main_path, nullptr, nullptr);
  const YamlNode* root_node = nullptr;
  if (main && !main->doc->root()) {
    m_problems.add(main_path, 1, "the file is empty; it needs stage, root and symbols");
  } else if (main) {
    Context cx(main_path, m_problems);
    MapReader map(cx, *main->doc->root(),
                  {"stage", "root", "fonts", "speech", "include", "symbols"});
    if (const YamlNode* stage = map.require("stage")) read_stage(cx, *stage);
    if (const YamlNode* fonts = map.find("fonts")) read_fonts(cx, *fonts);
    if (const YamlNode* speech = map.find("speech"))
      m_library.speech = read_speech_model(cx, *speech, m_opener, m_pending);
    root_node = map.require("root");
    // The main file's symbols are collected before those of the includes, so they take the lower
    // indexes, and a name defined in both is reported at the included file.
    if (const YamlNode* symbols = map.find("symbols")) collect_symbols(cx, *main, *symbols);
    if (const YamlNode* include = map.find("include")) read_includes(cx, *include);
  }

  ReadState state{m_library, {}, {}, m_assets};
  std::vector<const SymbolEntry*> named;
  for (const auto& entry : m_entries) {
    Context cx(entry.file->path, m_problems);
    Context::Scope scope(cx, "symbols");
    const auto name = read_name(cx, *entry.key);
    if (!name) continue;
    // The index given to a name is its place in `named`, and later in m_library.symbols. With keys
    // a, b, a the first two get 0 and 1; the third is not fresh, and the stored 0 leads back to
    // the first definition for the message.
    const auto [it, fresh] = state.symbol_index.emplace(*name, static_cast<int>(named.size()));
    if (!fresh) {
      const SymbolEntry& first = *named[static_cast<std::size_t>(it->second)];
      cx.error(*entry.key, "symbol '" + *name + "' is defined twice (first at " + first.file->path +
                               ":" + std::to_string(first.key->line) + ")");
      continue;
    }
    state.symbol_names.push_back(it->first);
    // Points into m_entries, which must not grow from here on.
    named.push_back(&entry);
  }
  // Every index handed out above gets its slot before any body is read, and each symbol is then
  // moved into the slot of its own index.
  m_library.symbols.resize(named.size());
  for (std::size_t i = 0; i < named.size(); ++i) {
    const SymbolEntry& entry = *named[i];
    Context cx(entry.file->path, m_problems);
    scene::SymbolDef def = read_symbol(cx, state, entry.key->text, *entry.key, *entry.value);
    m_library.symbols[i] = std::move(def);
  }

  // root_node is set only when the main file has a root node, so the dereference below cannot meet
  // null.
  if (main && root_node) {
    Context cx(main_path, m_problems);
    m_library.root = find_root(cx, root_node);
    require_font(cx, *main->doc->root());
  }
  check_structure(m_library, m_library.root, m_problems);
  // Comes after all reading and before the test for problems, as it can still add some.
  m_assets.decode_all(m_problems);

  LoadResult result;
  if (m_problems.empty()) {
    result.library = std::move(m_library);
    result.pending = m_assets.take_pending();
  } else
    result.problems = m_problems.take();
  return result;
}

}  // namespace

// An exception becomes a single problem without file or line, so callers see one kind of failure.
LoadResult load_bundle(const FileSource& source, const LoadOptions& options) {
  try {
    return BundleLoader(source, options).load();
  } catch (const std::exception& e) {
    // Only running out of memory is expected here; it must not take the app down with it.
    return {
        std::nullopt, {{"", 0, std::string("the bundle cannot be loaded: ") + e.what()}}, nullptr};
  }
}

LoadResult load_bundle(const std::filesystem::path& folder, const LoadOptions& options) {
  namespace fs = std::filesystem;
  // With an error code fs::status reports failure without throwing, which matters as this overload
  // has no try block. A loop of links is tested first because fs::exists is false for it too.
  std::error_code ec;
  const fs::file_status status = fs::status(folder, ec);
  std::string problem;
  if (ec == std::errc::too_many_symbolic_link_levels)
    problem = "is a link that leads round in a loop";
  else if (!fs::exists(status))
    problem = "does not exist";
  else if (!fs::is_directory(status))
    problem = "is not a folder";
  if (!problem.empty()) {
    ProblemList problems;
    problems.add("", 0, "the bundle folder '" + folder.string() + "' " + problem);
    return {std::nullopt, problems.take(), nullptr};
  }
  // The temporary source lives until the call returns, which covers the whole load.
  return load_bundle(DiskSource(folder), options);
}

}  // namespace bundle
