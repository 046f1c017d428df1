// What the loader finds in the files a bundle names, and how it says so: decoding, image size,
// sounds against their clips, one report per mistake, readable names, and files bound at load.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "bundle_test_support.h"
#include "temp_path.h"

namespace bundle {
namespace {

namespace fs = std::filesystem;
using testing::kHead;

// A PNG header of `width` x `height` pixels.
std::string png_of_size(std::uint32_t width, std::uint32_t height) {
  // Width is in bytes 16..19 and height in 20..23, highest byte first. 20000 is 0x4E20, so its
  // four bytes are 00 00 4E 20; the cast keeps the low eight bits of each shift.
  std::string png = testing::png_header();
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
  }
  return png;
}

// At 25 fps the fake sound probe's 1000 Hz gives 40 samples, one byte each, a frame.
std::string sound_of_frames(int frames) {
  // Three frames are 120 bytes, which the probe takes as 120 samples, or 0.12 seconds.
  return std::string(static_cast<std::size_t>(frames) * 40, 's');
}

// One bundle and the full list of what the loader must say of it. The files are added to those
// load_files() supplies, which is why a case may use audio/bad.ogg and list no file.
struct ProblemsCase {
  // Becomes part of the gtest test name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  std::string symbols;  // bundle.yaml from line 4
  std::map<std::string, std::string> files;
  std::vector<std::string> problems;  // all of them, in order
};

// gtest prints a failing parameter through this; without it the output would be the raw bytes of
// the struct. It is found by argument lookup, so it must stay in the namespace of ProblemsCase.
std::ostream& operator<<(std::ostream& out, const ProblemsCase& c) {
  return out << c.name;
}

class AssetProblems : public ::testing::TestWithParam<ProblemsCase> {};

// Builds the bundle from the case, loads it with the fake probes and compares the whole list, so a
// missing, extra, repeated or reordered report fails the case.
TEST_P(AssetProblems, AreReportedOnceEachWithTheirFile) {
  const ProblemsCase& c = GetParam();
  auto files = c.files;
  files["bundle.yaml"] = kHead + c.symbols;
  const LoadResult result = testing::load_files(files);
  std::vector<std::string> lines;
  for (const auto& p : result.problems) lines.push_back(p.to_string());
  EXPECT_EQ(lines, c.problems);
  EXPECT_EQ(result.ok(), c.problems.empty());
}

// 8192x2049 is 16785408 pixels, 8192 too many although neither side is too long, while 8192x2048
// and 4096x4096 are exactly 16777216 and pass. One sample beyond three frames, 121 in all, counts
// as a fourth frame. A sound from frame 4 in a clip of 5 has only frames 4 and 5, too few for its
// 3, but a sound shorter than its clip is accepted. broken.png is used twice and reported at its
// first use.
INSTANTIATE_TEST_SUITE_P(
    Files, AssetProblems,
    ::testing::Values(
        ProblemsCase{"image_body_broken",
                     "  main: {items: [{image: {file: img/broken.png}}, {image: {file: "
                     "img/broken.png}}]}\n",
                     {{"img/broken.png", testing::png_header()}},
                     {"bundle.yaml:4: symbol 'main': item 1: image: file: 'img/broken.png' is a "
                      "broken PNG file"}},
        ProblemsCase{"image_too_large",
                     "  main: {items: [{image: {file: img/huge.png}}]}\n",
                     {{"img/huge.png", png_of_size(20000, 20000)}},
                     {"bundle.yaml:4: symbol 'main': item 1: image: file: 'img/huge.png' is "
                      "20000x20000 pixels; an image may have 8192 pixels a side and 16777216 "
                      "pixels in all"}},
        ProblemsCase{"image_too_many_pixels",
                     "  main: {items: [{image: {file: img/wide.png}}]}\n",
                     {{"img/wide.png", png_of_size(8192, 2049)}},
                     {"bundle.yaml:4: symbol 'main': item 1: image: file: 'img/wide.png' is "
                      "8192x2049 pixels; an image may have 8192 pixels a side and 16777216 "
                      "pixels in all"}},
        ProblemsCase{
            "image_at_the_limits",
            "  main: {items: [{image: {file: img/a.png}}, {image: {file: img/b.png}}]}\n",
            {{"img/a.png", png_of_size(8192, 2048)}, {"img/b.png", png_of_size(4096, 4096)}},
            {}},
        ProblemsCase{"sound_fills_its_clip",
                     "  main: {frames: 3, sound: {file: audio/three.ogg}}\n"
                     "  later: {frames: 5, sound: {file: audio/three.ogg, from: 3}}\n"
                     "  shorter: {frames: 9, sound: {file: audio/three.ogg}}\n",
                     {{"audio/three.ogg", sound_of_frames(3)}},
                     {}},
        ProblemsCase{"sound_part_of_a_frame_over",
                     "  main: {frames: 3, sound: {file: audio/long.ogg}}\n",
                     {{"audio/long.ogg", sound_of_frames(3) + "s"}},
                     {"bundle.yaml:4: symbol 'main': sound: file: 'audio/long.ogg' lasts 4 "
                      "frames, but the clip sounds it on frames 1..3 (3); its last frame would "
                      "never be heard"}},
        ProblemsCase{"sound_longer_than_its_clip",
                     "  main: {frames: 5, sound: {file: audio/three.ogg, from: 4}}\n"
                     "  again: {frames: 2, sound: {file: audio/three.ogg}}\n",
                     {{"audio/three.ogg", sound_of_frames(3)}},
                     {"bundle.yaml:4: symbol 'main': sound: file: 'audio/three.ogg' lasts 3 "
                      "frames, but the clip sounds it on frames 4..5 (2); its last frame would "
                      "never be heard",
                      "bundle.yaml:5: symbol 'again': sound: file: 'audio/three.ogg' lasts 3 "
                      "frames, but the clip sounds it on frames 1..2 (2); its last frame would "
                      "never be heard"}},
        ProblemsCase{"sound_unplayable_is_not_measured",
                     "  main: {sound: {file: audio/bad.ogg}}\n",
                     {},
                     {"bundle.yaml:4: symbol 'main': sound: file: 'audio/bad.ogg' cannot be "
                      "played: the rate is 22050 Hz, not 44100 Hz"}},
        // One mistake that everything else hangs on is reported alone.
        ProblemsCase{"frames_refused",
                     "  main:\n"
                     "    frames: 0\n"
                     "    labels: {a: 5, b: 90}\n"
                     "    sound: {file: audio/three.ogg, from: 40}\n"
                     "    items:\n"
                     "      - {rect: {width: 1, height: 1}, frames: 3-70}\n"
                     "      - {rect: {width: 1, height: 1}, frames: 80, keys: [{frame: 80, "
                     "alpha: 0}]}\n",
                     {{"audio/three.ogg", sound_of_frames(3)}},
                     {"bundle.yaml:5: symbol 'main': frames: 0 is outside 1..100000"}},
        ProblemsCase{"button_frames_refused",
                     "  main: {items: [{clip: b}]}\n"
                     "  b: {kind: button, frames: 5, items: [{rect: {width: 1, height: 1}, "
                     "frames: 4-5}]}\n",
                     {},
                     {"bundle.yaml:5: symbol 'b': frames: a button has 3 frames at most (up, "
                      "over, down), not 5"}},
        ProblemsCase{"frames_refused_other_mistakes_still_told",
                     "  main: {frames: x, items: [{rect: {width: 1, height: 1, fill: red}}]}\n",
                     {},
                     {"bundle.yaml:4: symbol 'main': frames: expected a whole number, got 'x'",
                      "bundle.yaml:4: symbol 'main': item 1: rect: fill: expected a colour "
                      "\"#rrggbb\" or \"#rrggbbaa\", got 'red'"}},
        ProblemsCase{"kind_refused",
                     "  main: {items: [{clip: f}]}\n"
                     "  f: {kind: textfield, field: {size: 3}, frames: 2, labels: {a: 1}}\n",
                     {},
                     {"bundle.yaml:5: symbol 'f': kind: expected clip, button, text, input or "
                      "slider, got 'textfield'"}},
        // Names and paths are shown as they are, but readably.
        ProblemsCase{
            "nul_in_a_name",
            std::string("  main: {items: [{clip: \"a\\0b\"}]}\n"),
            {},
            {"bundle.yaml:4: symbol 'main': item 1: clip: 'a\\x00b' is not a name "
             "(letters, digits and '_', not starting with a digit, at most 100 characters)"}},
        ProblemsCase{"bytes_that_are_no_utf8",
                     "  main: {items: [{image: {file: \"img/\x1b[2J\xff\xc3(.png\"}}]}\n",
                     {},
                     {"bundle.yaml:4: symbol 'main': item 1: image: file: "
                      "'img/\\x1b[2J\\xff\\xc3(.png' is missing"}},
        ProblemsCase{"utf8_names_stay",
                     "  main: {items: [{image: {file: \"img/café-日本.png\"}}]}\n",
                     {},
                     {"bundle.yaml:4: symbol 'main': item 1: image: file: 'img/café-日本.png' "
                      "is missing"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Refused before decoding: no probe ever sees an image beyond the limits.
TEST(AssetChecks, AnImageBeyondTheLimitsIsNeverDecoded) {
  MemorySource source({{"bundle.yaml", kHead + "  main: {items: [{image: {file: big.png}}]}\n"},
                       {"big.png", png_of_size(20000, 20000)}});
  int decoded = 0;
  LoadOptions options;
  options.check_image = [&](const base::AssetRef&) -> base::DecodeCheck {
    ++decoded;
    return {};
  };
  // Failure alone would not show when the image was refused; the count of 0 does.
  EXPECT_FALSE(load_bundle(source, options).ok());
  EXPECT_EQ(decoded, 0);
}

TEST(AssetChecks, AnImageFileOfMoreThan16MiBIsRefused) {
  // The header claims 16x16 pixels, well within the pixel limits, so nothing but the file's length
  // can be refused.
  std::string png = png_of_size(16, 16);
  // 16u << 20 is 16777216 bytes, and one more is the smallest size over the limit.
  png.resize((16u << 20) + 1, '\0');
  const LoadResult result = testing::load_files(
      {{"bundle.yaml", kHead + "  main: {items: [{image: {file: img/big.png}}]}\n"},
       {"img/big.png", png}});
  ASSERT_EQ(result.problems.size(), 1u);
  EXPECT_EQ(result.problems[0].to_string(),
            "bundle.yaml:4: symbol 'main': item 1: image: file: 'img/big.png' is larger than 16 "
            "MiB, the most an image file may have");
}

// Each file is decoded once, however many clips use it.
TEST(AssetChecks, EachFileIsDecodedOnce) {
  MemorySource source({{"bundle.yaml", kHead + "  main: {frames: 9, sound: {file: s.ogg}, items: "
                                               "[{image: {file: a.png}}, {image: {file: a.png}}]}\n"
                                               "  other: {frames: 9, sound: {file: s.ogg}}\n"},
                       {"a.png", testing::png_header()},
                       {"s.ogg", "OggS"}});
  std::vector<std::string> decoded;
  LoadOptions options;
  // Both probes share one recorder, so the list shows the order across kinds as well: the symbol's
  // sound comes before its items.
  options.check_image = options.check_sound = [&](const base::AssetRef& file) {
    decoded.push_back(file->name());
    // One sample at 1000 Hz lasts a single frame at 25 fps, which fits both 9-frame clips, so no
    // length problem gets in the way.
    return base::DecodeCheck{std::nullopt, 1, 1000};
  };
  EXPECT_TRUE(load_bundle(source, options).ok());
  EXPECT_EQ(decoded, (std::vector<std::string>{"s.ogg", "a.png"}));
}

// Bundles on disk: what the folder holds is told by what it is.
class DiskAssets : public ::testing::Test {
 protected:
  // Starts each test from an empty folder: whatever an earlier run left at the same path goes
  // first, and create_directories makes m_root along with bundle.
  void SetUp() override {
    m_root = course_testing::private_temp_path("bundle_disk");
    fs::remove_all(m_root);
    fs::create_directories(m_root / "bundle");
  }
  // remove_all deletes a symbolic link itself and does not follow it, so the loops and links made
  // by the tests do not lead the cleanup elsewhere.
  void TearDown() override { fs::remove_all(m_root); }

  void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    // The unnamed stream is closed at the end of the statement, so the bytes are in the file
    // before the test goes on to load it.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  void write_bundle(const std::string& symbols) {
    write(m_root / "bundle" / "bundle.yaml", kHead + symbols);
  }
  // Loads from disk and gives the messages in the order reported. The folder is a parameter
  // because some tests load a path other than m_root/bundle.
  std::vector<std::string> problems(const fs::path& folder) {
    std::vector<std::string> lines;
    for (const auto& p : load_bundle(folder).problems) lines.push_back(p.to_string());
    return lines;
  }

  // The parent of the bundle folder, so that tests can put files beside the bundle that lie
  // outside it.
  fs::path m_root;
};

TEST_F(DiskAssets, WhatIsNoRegularFileIsSaidForWhatItIs) {
  write_bundle(
      "  main:\n    items:\n      - image: {file: fifo.png}\n      - image: {file: loop.png}\n"
      "      - image: {file: dir.png}\n");
  // Opening a FIFO to read normally waits for a writer, and there is none here; a loader that just
  // opened it would hang the test instead of reporting.
  ASSERT_EQ(::mkfifo((m_root / "bundle" / "fifo.png").c_str(), 0600), 0);
  // A link may be made before its target exists. Each target is relative to the folder of the
  // link, so the two point at each other and neither ever reaches a file.
  fs::create_symlink("loop2.png", m_root / "bundle" / "loop.png");
  fs::create_symlink("loop.png", m_root / "bundle" / "loop2.png");
  fs::create_directories(m_root / "bundle" / "dir.png");
  EXPECT_EQ(problems(m_root / "bundle"),
            (std::vector<std::string>{
                "bundle.yaml:6: symbol 'main': item 1: image: file: 'fifo.png' is not a regular "
                "file (a FIFO)",
                "bundle.yaml:7: symbol 'main': item 2: image: file: 'loop.png' is a link that "
                "leads round in a loop",
                "bundle.yaml:8: symbol 'main': item 3: image: file: 'dir.png' is a folder, not a "
                "file",
            }));
}

// A folder that is a link leading out of the bundle is told of once, as a file link is, however
// many files lie beyond it and whether or not the place it leads to holds them.
TEST_F(DiskAssets, ALinkThatLeadsOutIsToldOnce) {
  const std::string png = png_of_size(2, 3);
  // Beyond the folder links only a.png and more.yaml exist; b.png, nested/c.png and both sounds do
  // not, and that must not change a report or add a "missing" one.
  write(m_root / "elsewhere" / "images" / "a.png", png);
  write(m_root / "elsewhere" / "scene" / "more.yaml", "symbols: {}\n");
  fs::create_directories(m_root / "elsewhere" / "audio");
  // images is a real folder holding a real file and, next to it, a link, so the report must name
  // images/portraits and leave images/inside.png alone.
  write(m_root / "bundle" / "images" / "inside.png", png);
  for (const char* folder : {"scene", "audio"})
    fs::create_symlink(m_root / "elsewhere" / folder, m_root / "bundle" / folder);
  fs::create_symlink(m_root / "elsewhere" / "images", m_root / "bundle" / "images" / "portraits");
  fs::create_symlink(m_root / "elsewhere" / "images" / "a.png", m_root / "bundle" / "a.png");
  write(m_root / "bundle" / "bundle.yaml",
        "stage: {width: 320, height: 240, fps: 25}\n"
        "root: main\n"
        "include: [scene/more.yaml]\n"
        "symbols:\n"
        "  main:\n"
        "    frames: 9\n"
        "    sound: {file: audio/a.ogg}\n"
        "    items:\n"
        "      - image: {file: images/portraits/a.png}\n"
        "      - image: {file: images/portraits/b.png}\n"
        "      - image: {file: images/inside.png}\n"
        "      - image: {file: images/portraits/nested/c.png}\n"
        "      - image: {file: a.png}\n"
        "      - clip: other\n"
        "  other: {frames: 9, sound: {file: audio/b.ogg}}\n");
  EXPECT_EQ(problems(m_root / "bundle"),
            (std::vector<std::string>{
                "bundle.yaml:3: include: 'scene' leads out of the bundle folder",
                "bundle.yaml:7: symbol 'main': sound: file: 'audio' leads out of the bundle folder",
                "bundle.yaml:9: symbol 'main': item 1: image: file: 'images/portraits' leads out "
                "of the bundle folder",
                "bundle.yaml:13: symbol 'main': item 5: image: file: 'a.png' leads out of the "
                "bundle folder",
            }));
}

// A file, a link loop and a missing path each give one message of their own. It carries the path
// as passed in and no line number, as the trouble lies before bundle.yaml.
TEST_F(DiskAssets, TheBundleFolderMustBeAFolder) {
  write(m_root / "file", "stage: {}\n");
  fs::create_symlink("loop_b", m_root / "loop_a");
  fs::create_symlink("loop_a", m_root / "loop_b");
  const std::string root = m_root.string();
  EXPECT_EQ(problems(m_root / "file"),
            std::vector<std::string>{"the bundle folder '" + root + "/file' is not a folder"});
  EXPECT_EQ(problems(m_root / "loop_a"),
            std::vector<std::string>{"the bundle folder '" + root +
                                     "/loop_a' is a link that leads round in a loop"});
  EXPECT_EQ(problems(m_root / "none"),
            std::vector<std::string>{"the bundle folder '" + root + "/none' does not exist"});
}

// What the app reads after load is what was checked at load: a file swapped for a link to
// another file (outside the bundle, or inside it) changes nothing.
TEST_F(DiskAssets, FilesSwappedForLinksAfterLoadAreNotRead) {
  // The text after the header makes the comparison at the end cover the whole file and not only
  // the 24 bytes that hold the size.
  const std::string png = png_of_size(2, 3) + "rest of the image";
  const std::string sound = "OggS and the rest of the recording";
  write(m_root / "bundle" / "img" / "a.png", png);
  write(m_root / "bundle" / "audio" / "a.ogg", sound);
  write(m_root / "secret", "what lies outside the bundle");
  write_bundle("  main: {sound: {file: audio/a.ogg}, items: [{image: {file: img/a.png}}]}\n");
  auto result = load_bundle(m_root / "bundle");
  ASSERT_TRUE(result.ok()) << format_problems(result.problems);

  for (const char* file : {"img/a.png", "audio/a.ogg"}) {
    fs::remove(m_root / "bundle" / file);
    fs::create_symlink(m_root / "secret", m_root / "bundle" / file);
  }
  // The links give the old names other bytes, and the move then takes away the paths used at load,
  // so the right contents can only come from what was bound at load.
  fs::rename(m_root / "bundle", m_root / "moved");
  // A reference into result.library, so result must outlive it. main is the bundle's only symbol,
  // hence index 0.
  const scene::SymbolDef& main = result.library->symbols.at(0);
  bool too_large = false;
  ASSERT_TRUE(main.sound && main.sound->file);
  EXPECT_EQ(read_whole(*main.sound->file, 1000, too_large), sound);
  ASSERT_TRUE(main.items.at(0).visual && main.items.at(0).visual->image_file);
  EXPECT_EQ(read_whole(*main.items.at(0).visual->image_file, 1000, too_large), png);
}

}  // namespace
}  // namespace bundle
