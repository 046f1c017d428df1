// The bundle's compiled form: it reads back the nodes the parser gave, the app's start takes
// them (and the images' checks) for the files as they were compiled only, `--check` holds it
// against its files, and a broken one is refused without harm.

#include "bundle/compiled_form.h"

#include <gtest/gtest.h>

#include "bundle/limits.h"
#include "bundle_test_support.h"

namespace bundle {
namespace {

using testing::kHead;

const std::string kMain = kHead +
                          "  main:\n"
                          "    frames: 2\n"
                          "    items:\n"
                          "      - &box {rect: {width: 10, height: 20, fill: \"#ff0000\"}}\n"
                          "      - *box\n"
                          "      - image: {file: img/ok.png}\n";

std::unique_ptr<YamlDocument> parse(const std::string& text) {
  std::size_t budget = limits::kMaxValues;
  ProblemList problems;
  auto doc = parse_yaml(text, "bundle.yaml", budget, problems);
  EXPECT_TRUE(doc) << format_problems(problems.take());
  return doc;
}

// The compiled form of `compiled_text` as bundle.yaml, stamped as if made from `stamped_text`,
// with `images` checked.
std::string compiled(const std::string& compiled_text, const std::string& stamped_text,
                     CheckedImages images = {}) {
  std::vector<CompiledSource> sources;
  sources.push_back({"bundle.yaml", FileStamp::of(stamped_text), parse(compiled_text)});
  return write_compiled(sources, images);
}

LoadResult load(std::map<std::string, std::string> files, bool trust) {
  MemorySource source(std::move(files));
  source.add("img/ok.png", testing::png_header());
  LoadOptions options = testing::fake_probes();
  options.trust_compiled = trust;
  return load_bundle(source, options);
}

TEST(CompiledForm, ReadsBackTheParsedNodesWithTheirLinesAndWeights) {
  const auto doc = parse(kMain);
  std::string error;
  auto form = read_compiled(compiled(kMain, kMain), error);
  ASSERT_TRUE(form) << error;
  ASSERT_EQ(form->sources.size(), 1u);
  const CompiledSource& source = form->sources[0];
  EXPECT_EQ(source.stamp, FileStamp::of(kMain));
  EXPECT_TRUE(same_tree(source.doc->root(), doc->root()));
  EXPECT_EQ(source.doc->root()->weight, doc->root()->weight);
  // An alias stays one node, not a copy.
  const YamlNode* items =
      source.doc->root()->entries[2].second->entries[0].second->entries[1].second;
  ASSERT_EQ(items->items.size(), 3u);
  EXPECT_EQ(items->items[0], items->items[1]);

  EXPECT_TRUE(form->take_document("bundle.yaml", kMain));
  EXPECT_FALSE(form->take_document("bundle.yaml", kMain)) << "taken once";
  EXPECT_FALSE(read_compiled(compiled(kMain, kMain), error)
                   ->take_document("bundle.yaml", kMain + "# edited\n"));
}

// The start reads the compiled nodes for the file as it was compiled (the stage it says is
// 100 wide) and the YAML itself once the file has changed; `--check` refuses a compiled form
// that says other than its file.
TEST(CompiledForm, IsTakenAtTheStartForUnchangedFilesOnlyAndHeldToThemByTheCheck) {
  std::string wide = kMain;
  wide.replace(wide.find("320"), 3, "100");
  const std::string form = compiled(wide, kMain);

  auto started = load({{"bundle.yaml", kMain}, {"bundle.compiled", form}}, true);
  ASSERT_TRUE(started.ok()) << format_problems(started.problems);
  EXPECT_EQ(started.library->stage.width, 100);

  const std::string edited = kMain + "# edited\n";
  auto after_edit = load({{"bundle.yaml", edited}, {"bundle.compiled", form}}, true);
  ASSERT_TRUE(after_edit.ok()) << format_problems(after_edit.problems);
  EXPECT_EQ(after_edit.library->stage.width, 320);

  auto checked = load({{"bundle.yaml", kMain}, {"bundle.compiled", form}}, false);
  ASSERT_FALSE(checked.ok());
  EXPECT_EQ(format_problems(checked.problems),
            "bundle.compiled: the file does not hold what 'bundle.yaml' says; compile the bundle "
            "again (coursec) or remove it\n");
  EXPECT_TRUE(
      load({{"bundle.yaml", kMain}, {"bundle.compiled", compiled(kMain, kMain)}}, false).ok());
  EXPECT_TRUE(load({{"bundle.yaml", edited}, {"bundle.compiled", form}}, false).ok())
      << "a file edited since is no fault";
}

// The fake probe finds every image broken: an image the compiler checked, with the same bytes,
// is not decoded at the start; with other bytes, or under the check, it is.
TEST(CompiledForm, SparesTheStartTheDecodeOfTheImagesTheCompilerChecked) {
  const std::string png = testing::png_header();
  const auto with_broken = [&](const std::string& checked_bytes, bool trust) {
    MemorySource source(
        {{"bundle.yaml", kMain},
         {"bundle.compiled",
          compiled(kMain, kMain, {{"img/ok.png", {FileStamp::of(checked_bytes), 2, 3}}})},
         {"img/ok.png", png}});
    LoadOptions options = testing::fake_probes();
    options.check_image = [](const base::AssetRef&) -> base::DecodeCheck {
      return {"is a broken PNG file", 0, 0};
    };
    options.trust_compiled = trust;
    return load_bundle(source, options).ok();
  };
  EXPECT_TRUE(with_broken(png, true));
  EXPECT_FALSE(with_broken(png + "x", true));
  EXPECT_FALSE(with_broken(png, false));
}

// An image the compiled form knows may come after the start, as a browser loads the bundle:
// the scene is built with the size it gives, and the image is checked when it comes.
TEST(CompiledForm, LetsAnImageItKnowsComeLater) {
  const std::string png = testing::png_header();  // 2x3
  const auto start = [&](CheckedImages images) {
    MemorySource source(
        {{"bundle.yaml", kMain}, {"bundle.compiled", compiled(kMain, kMain, images)}});
    LoadOptions options = testing::fake_probes();
    options.trust_compiled = true;
    options.pending = {{"img/ok.png", static_cast<std::int64_t>(png.size())}};
    return load_bundle(source, options);
  };
  auto unknown = start({});
  ASSERT_FALSE(unknown.ok());
  EXPECT_EQ(format_problems(unknown.problems),
            "bundle.yaml:9: symbol 'main': item 3: image: file: 'img/ok.png' is missing\n");

  EXPECT_EQ(format_problems(start({{"img/ok.png", {FileStamp::of(png), 9000, 3}}}).problems),
            format_problems(unknown.problems))
      << "a size beyond the limits is not waited for";

  auto loaded = start({{"img/ok.png", {FileStamp::of(png), 2, 3}}});
  ASSERT_TRUE(loaded.ok()) << format_problems(loaded.problems);
  const scene::Visual& visual = *loaded.library->symbols[0].items[2].visual;
  EXPECT_EQ(visual.image_width, 2);
  EXPECT_EQ(visual.image_height, 3);
  const auto* pending = dynamic_cast<const base::PendingAsset*>(visual.image_file.get());
  ASSERT_TRUE(pending);
  EXPECT_FALSE(pending->arrived());

  std::string wider = png;
  wider[19] = 7;  // 7x3
  for (const auto& [bytes, problem] : std::vector<std::pair<std::string, std::string>>{
           {wider,
            "bundle.yaml:9: symbol 'main': item 3: image: file: 'img/ok.png' is 7x3 pixels; the "
            "bundle was compiled with it 2x3\n"},
           {"GIF89a",
            "bundle.yaml:9: symbol 'main': item 3: image: file: 'img/ok.png' is not a "
            "PNG file (no PNG signature)\n"},
           {png, ""}}) {
    EXPECT_EQ(format_problems(
                  loaded.pending->arrive("img/ok.png", MemorySource({{"img/ok.png", bytes}}))),
              problem);
  }
  EXPECT_TRUE(pending->arrived());
}

struct BrokenCase {
  const char* name;
  std::string bytes;
  const char* error;
};

std::ostream& operator<<(std::ostream& out, const BrokenCase& c) {
  return out << c.name;
}

// Numbers as the compiled form writes them: 7 bits a byte, low first.
std::string numbers(std::initializer_list<std::uint32_t> values) {
  std::string out;
  for (std::uint32_t v : values) {
    for (; v >= 0x80; v >>= 7) out.push_back(static_cast<char>((v & 0x7f) | 0x80));
    out.push_back(static_cast<char>(v));
  }
  return out;
}

// bundle.yaml's nodes by hand: the header, one source, then `nodes` (their count first, the
// root last) and no images.
std::string by_hand(const std::string& nodes) {
  return "course bundle, compiled\n" + numbers({kCompiledVersion, 1, 11}) + "bundle.yaml" +
         std::string(16, '\0') + nodes + numbers({0});
}

// A sequence (kind 2), on the line of the node before it, of the nodes `back` nodes before it.
std::string sequence(std::initializer_list<std::uint32_t> back) {
  return "\x02" + numbers({0, static_cast<std::uint32_t>(back.size())}) + numbers(back);
}

std::string deep_nesting() {
  std::string nodes = numbers({limits::kMaxYamlDepth + 1}) + sequence({});
  for (int i = 0; i < limits::kMaxYamlDepth; ++i) nodes += sequence({1});
  return by_hand(nodes + numbers({1}));
}

class BrokenCompiledForm : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenCompiledForm, IsRefusedByTheCheckAndPassedOverAtTheStart) {
  const BrokenCase& c = GetParam();
  std::string error;
  EXPECT_FALSE(read_compiled(c.bytes, error));
  EXPECT_EQ(error, c.error);
  auto started = load({{"bundle.yaml", kMain}, {"bundle.compiled", c.bytes}}, true);
  ASSERT_TRUE(started.ok()) << format_problems(started.problems);
  EXPECT_EQ(started.library->stage.width, 320);
  auto checked = load({{"bundle.yaml", kMain}, {"bundle.compiled", c.bytes}}, false);
  EXPECT_EQ(format_problems(checked.problems), "bundle.compiled: the file " + error + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenCompiledForm,
    ::testing::Values(
        BrokenCase{"not_one", "stage: {}", "is no compiled form of a bundle"},
        BrokenCase{"other_version", "course bundle, compiled\n" + numbers({kCompiledVersion + 1}),
                   "is of version 2; this course reads version 1"},
        BrokenCase{"refers_ahead",
                   by_hand(numbers({2}) + sequence({1}) + sequence({}) + numbers({1})),
                   "is broken (bundle.yaml: a node that refers ahead)"},
        BrokenCase{"refers_to_itself", by_hand(numbers({1}) + sequence({0}) + numbers({1})),
                   "is broken (bundle.yaml: a node that refers ahead)"},
        BrokenCase{"unknown_kind", by_hand(numbers({1, 8, 1, 0})),
                   "is broken (bundle.yaml: a node of no known kind)"},
        BrokenCase{"before_the_first_line", by_hand(numbers({1, 2, 1, 0, 1})),
                   "is broken (bundle.yaml: a node on no line)"},
        BrokenCase{"root_beyond", by_hand(numbers({1}) + sequence({}) + numbers({5})),
                   "is broken (bundle.yaml: a root that is no node)"},
        BrokenCase{"too_deep", deep_nesting(),
                   "is broken (bundle.yaml: nodes nested deeper than 32 levels)"},
        BrokenCase{"more_nodes_than_bytes", by_hand(numbers({1000000}) + sequence({})),
                   "is broken (bundle.yaml: a node count that the file cannot hold)"},
        BrokenCase{"bytes_after_the_end", by_hand(numbers({1}) + sequence({}) + numbers({1})) + "x",
                   "is broken (bytes after its end)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompiledForm, CutAnywhereIsRefused) {
  const std::string whole = compiled(kMain, kMain, {{"img/ok.png", {FileStamp::of("png"), 2, 3}}});
  std::string error;
  ASSERT_TRUE(read_compiled(whole, error)) << error;
  for (std::size_t size = 0; size < whole.size(); ++size)
    EXPECT_FALSE(read_compiled(std::string_view(whole).substr(0, size), error)) << size;
}

}  // namespace
}  // namespace bundle
