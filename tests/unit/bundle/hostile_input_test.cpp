// Input made to hurt: the loader answers with a problem, in bounded time and memory, and
// never crashes. The fuzzer's finds are replayed here too.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "bundle/library_check.h"
#include "bundle_fuzz_env.h"
#include "bundle_test_support.h"

namespace bundle {
namespace {

using testing::kHead;

// Appends `part` to an empty string `times` times, so zero or a negative count gives an empty
// string.
std::string repeat(const std::string& part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

// Ten aliases of ten aliases of ...: 10^9 values from a few hundred bytes.
std::string alias_bomb() {
  std::string text = kHead + "  main: {}\n";
  text += "a0: &a0 [x, x, x, x, x, x, x, x, x, x]\n";
  // a0 holds ten values and each later anchor lists the one before it ten times, so a8, the last
  // one built here, stands for 10^9 values.
  for (int i = 1; i < 9; ++i) {
    const std::string prev = "*a" + std::to_string(i - 1);
    // Nine references followed by a comma and a tenth without one keep the list free of a trailing
    // comma.
    text += "a" + std::to_string(i) + ": &a" + std::to_string(i) + " [" + repeat(prev + ", ", 9) +
            prev + "]\n";
  }
  return text;
}

// `name` becomes part of the gtest name, so it must be unique within the suite and use only
// letters, digits and underscores. `fragment` is looked for in the formatted problem text.
struct HostileCase {
  const char* name;
  std::string yaml;
  std::string fragment;
};

// Prints the name alone, because `yaml` can run to about two million characters and would swamp a
// failure message.
std::ostream& operator<<(std::ostream& out, const HostileCase& c) {
  return out << c.name;
}

class HostileInput : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileInput, EndsInAProblem) {
  const auto result = testing::load_text(GetParam().yaml);
  ASSERT_FALSE(result.ok());
  EXPECT_NE(format_problems(result.problems).find(GetParam().fragment), std::string::npos)
      << format_problems(result.problems);
}

// The binary case passes its length because a string built from the bare literal would end at the
// leading zero byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileInput,
    ::testing::Values(
        HostileCase{"deep_flow_lists", repeat("[", 100000), "nests deeper than 32 levels"},
        HostileCase{"deep_flow_maps", repeat("{a: ", 100000), "nests deeper than 32 levels"},
        HostileCase{"deep_block_lists", repeat("- ", 100000) + "x\n",
                    "nests deeper than 32 levels"},
        HostileCase{"deep_block_maps",
                    [] {
                      std::string text;
                      // Line i is indented by i spaces, so 2000 lines nest 2000 maps and take
                      // about two million characters.
                      for (int i = 0; i < 2000; ++i) text += std::string(i, ' ') + "k:\n";
                      return text;
                    }(),
                    "nests deeper than 32 levels"},
        HostileCase{"alias_bomb", alias_bomb(), "more than 4000000 YAML values"},
        HostileCase{"alias_into_itself", kHead + "  main: &m {items: [*m]}\n",
                    "an alias may not point into the node that holds it"},
        HostileCase{"binary", std::string("\0\xff\xfe\x01[{\x80", 8), "bundle.yaml:"},
        HostileCase{"symbol_chain",
                    [] {
                      std::string text = kHead;
                      // main leads to s1 and s4999 leads to s5000, which makes the 5001 levels the
                      // message names.
                      for (int i = 0; i < 5000; ++i)
                        text += "  " + std::string(i == 0 ? "main" : "s" + std::to_string(i)) +
                                ": {items: [{clip: s" + std::to_string(i + 1) + "}]}\n";
                      return text + "  s5000: {}\n";
                    }(),
                    "clips nest 5001 levels deep"},
        HostileCase{"cycle_of_many",
                    [] {
                      std::string text = kHead + "  main: {items: [{clip: s0}]}\n";
                      // The modulo sends s4999 back to s0. main only leads into the ring, so the
                      // reported path starts at s0.
                      for (int i = 0; i < 5000; ++i)
                        text += "  s" + std::to_string(i) + ": {items: [{clip: s" +
                                std::to_string((i + 1) % 5000) + "}]}\n";
                      return text;
                    }(),
                    "contains itself: s0 -> s1 -> s2 -> s3 -> ... -> s4998 -> s4999 -> s0"}),
    [](const auto& info) { return std::string(info.param.name); });

// Inputs that once broke the loader or the fuzzer's checks, replayed in the fuzzer's bundle.
TEST(FuzzRegressions, LoadCleanly) {
  namespace fs = std::filesystem;
  const fs::path folder = testing::fixture("fuzz-regressions");
  int replayed = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().filename() == "README.md") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const auto result = load_bundle(fuzz::fuzz_source(bytes.str()), fuzz::fuzz_options());
    SCOPED_TRACE(entry.path().filename().string());
    // Exactly one of the two may hold: a library without problems, or problems without success.
    EXPECT_NE(result.ok(), !result.problems.empty());
    if (result.ok()) {
      EXPECT_EQ(library_violations(*result.library), std::vector<std::string>{});
    }
    ++replayed;
  }
  // Keeps an empty folder from passing as a successful replay.
  EXPECT_GT(replayed, 0);
}

}  // namespace
}  // namespace bundle
