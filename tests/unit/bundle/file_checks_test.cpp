// The byte- and path-level checks behind images and includes.

#include <gtest/gtest.h>

#include "bundle/bundle_path.h"
#include "bundle/png_header.h"
#include "bundle_test_support.h"

namespace bundle {
namespace {

// ".." is refused only as a whole step, so names such as "..a" and "b.." that merely contain the
// dots pass, as do spaces.
TEST(BundlePath, AcceptsPathsInsideTheBundle) {
  for (const char* path : {"a.png", "img/a.png", "a/b/c.d.png", "..a/b..", "x y/z"})
    EXPECT_EQ(bundle_path_problem(path), std::nullopt) << path;
}

// Each message need only hold the fragment beside its path, so the wording can change while the
// reason stays checked.
TEST(BundlePath, RefusesPathsThatLeaveOrAreAmbiguous) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "empty"},         {"/etc/passwd", "relative"}, {"C:/x.png", "relative"},
      {"..", "'..'"},        {"img/../../x", "'..'"},     {"img/..", "'..'"},
      {"./a.png", "'.'"},    {"a//b", "empty step"},      {"img/", "empty step"},
      {"img\\a.png", "'/'"},
  };
  for (const auto& [path, fragment] : cases) {
    const auto problem = bundle_path_problem(path);
    ASSERT_TRUE(problem) << path;
    EXPECT_NE(problem->find(fragment), std::string::npos) << path << ": " << *problem;
  }
  // The length is given because a plain literal would end at the NUL and test only "a".
  EXPECT_TRUE(bundle_path_problem(std::string("a\0b", 3)));
}

TEST(PngHeader, ReadsTheSize) {
  const PngHeader header = read_png_header(testing::png_header());
  EXPECT_EQ(header.problem, "");
  EXPECT_EQ(header.width, 2u);
  EXPECT_EQ(header.height, 3u);
}

TEST(PngHeader, RefusesWhatIsNoPng) {
  std::string wrong_chunk = testing::png_header();
  wrong_chunk.replace(12, 4, "IDAT");
  std::string zero_width = testing::png_header();
  // Byte 19 is the lowest of the width's four bytes; clearing it turns 2 into 0.
  zero_width[19] = '\0';
  std::string huge = testing::png_header();
  // Setting the highest byte gives 0x80000002, or 2147483650, which must be read as unsigned and
  // not as a negative width.
  huge[16] = '\x80';
  const std::pair<std::string, const char*> cases[] = {
      {"", "no PNG signature"},
      {"GIF89a.............................", "no PNG signature"},
      {testing::png_header().substr(0, 8), "no IHDR chunk"},
      {testing::png_header().substr(0, 23), "no IHDR chunk"},
      {wrong_chunk, "no IHDR chunk"},
      {zero_width, "size 0x3"},
      {huge, "size 2147483650x3"},
  };
  for (const auto& [bytes, fragment] : cases)
    EXPECT_NE(read_png_header(bytes).problem.find(fragment), std::string::npos) << fragment;
}

}  // namespace
}  // namespace bundle
