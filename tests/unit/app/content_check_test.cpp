// The content check with the real decoders: every image and sound of a bundle is decoded whole
// when it is loaded, so a file that would draw as a blank or play as silence or noise is
// reported, with its name, before the app starts.

#include <cairo.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/content_loader.h"
#include "temp_path.h"
#include "vorbis_bytes.h"

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr int kFrameSamples = 1764;  // 44.1 kHz at 25 fps

cairo_status_t append(void* out, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

std::string png_bytes() {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 48);
  cairo_t* cr = cairo_create(surface);
  for (int i = 0; i < 20; ++i) {
    cairo_set_source_rgb(cr, i / 20.0, 1 - i / 20.0, (i % 3) / 2.0);
    cairo_arc(cr, i * 3, i * 2, 5 + i, 0, 6.3);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  std::string png;
  cairo_surface_write_to_png_stream(surface, append, &png);
  cairo_surface_destroy(surface);
  return png;
}

// A recording of `samples` mono samples at 44.1 kHz, written by libsndfile as `format`.
std::string sound_bytes(int format, std::int64_t samples) {
  const fs::path path = course_testing::private_temp_path("content_check_sound");
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 1;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
  std::vector<float> data(static_cast<std::size_t>(samples));
  for (std::size_t i = 0; i < data.size(); ++i)
    data[i] = 0.3f * static_cast<float>(std::sin(i * 0.05) + std::sin(i * 0.0131));
  sf_writef_float(file, data.data(), samples);
  sf_close(file);
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

const std::string& vorbis() {
  static const std::string bytes =
      course_testing::vorbis_bytes(1, 44100, 250 * kFrameSamples, [](std::int64_t i, int) {
        return 0.3f * static_cast<float>(std::sin(i * 0.05) + std::sin(i * 0.0131));
      });
  return bytes;
}

const std::string& wav() {
  static const std::string bytes = sound_bytes(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 3 * kFrameSamples);
  return bytes;
}

std::string cut(const std::string& bytes, double keep) {
  return bytes.substr(0, static_cast<std::size_t>(bytes.size() * keep));
}

// `bytes` with `count` bytes from `at` (a fraction of its length) overwritten.
std::string spoiled(std::string bytes, double at, std::size_t count) {
  const auto from = static_cast<std::size_t>(bytes.size() * at);
  for (std::size_t i = from; i < from + count && i < bytes.size(); ++i) bytes[i] = '\x55';
  return bytes;
}

struct ContentCase {
  const char* name;
  std::string file;      // its path in the bundle
  std::string bytes;     // its content
  std::string use;       // the symbol that uses it, bundle.yaml from line 4
  std::string fragment;  // the problem expected, or "" for none
};

std::ostream& operator<<(std::ostream& out, const ContentCase& c) {
  return out << c.name;
}

std::string image_use(const std::string& file) {
  return "  main: {items: [{image: {file: " + file + "}}]}\n";
}

std::string sound_use(const std::string& file, int frames) {
  return "  main: {frames: " + std::to_string(frames) + ", sound: {file: " + file + "}}\n";
}

class ContentCheck : public ::testing::TestWithParam<ContentCase> {};

// Loads a bundle of one file used by one symbol; the problems go to `err`.
std::optional<scene::Library> load_case(const ContentCase& c, std::ostream& err,
                                        SoundCheck sounds = SoundCheck::Whole) {
  const fs::path dir = course_testing::private_temp_path("content_check_" + std::string(c.name));
  fs::remove_all(dir);
  fs::create_directories((dir / c.file).parent_path());
  std::ofstream(dir / c.file, std::ios::binary) << c.bytes;
  std::ofstream(dir / "bundle.yaml")
      << "stage: {width: 320, height: 240, fps: 25}\nroot: main\nsymbols:\n"
      << c.use;
  auto library = load_content(dir, err, sounds);
  fs::remove_all(dir);
  return library;
}

TEST_P(ContentCheck, DecodesEveryFileWhole) {
  const ContentCase& c = GetParam();
  std::ostringstream err;
  const auto library = load_case(c, err);
  if (c.fragment.empty()) {
    EXPECT_TRUE(library) << err.str();
    return;
  }
  EXPECT_FALSE(library);
  EXPECT_NE(err.str().find("bundle.yaml:4: symbol 'main': "), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("'" + c.file + "'"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find(c.fragment), std::string::npos) << err.str();
}

INSTANTIATE_TEST_SUITE_P(
    Files, ContentCheck,
    ::testing::Values(
        ContentCase{"png", "img/a.png", png_bytes(), image_use("img/a.png"), ""},
        ContentCase{"png_body_spoiled", "img/a.png", spoiled(png_bytes(), 0.5, 16),
                    image_use("img/a.png"), "is a broken PNG file"},
        ContentCase{"png_cut_short", "img/a.png", cut(png_bytes(), 0.6), image_use("img/a.png"),
                    "is a broken PNG file"},
        ContentCase{"vorbis", "audio/a.ogg", vorbis(), sound_use("audio/a.ogg", 250), ""},
        ContentCase{"vorbis_in_a_longer_clip", "audio/a.ogg", vorbis(),
                    sound_use("audio/a.ogg", 300), ""},
        ContentCase{"vorbis_longer_than_its_clip", "audio/a.ogg", vorbis(),
                    sound_use("audio/a.ogg", 249), "lasts 250 frames"},
        ContentCase{"vorbis_cut_short", "audio/a.ogg", cut(vorbis(), 0.7),
                    sound_use("audio/a.ogg", 250), "is cut short"},
        ContentCase{"vorbis_spoiled", "audio/a.ogg", spoiled(vorbis(), 0.6, 300),
                    sound_use("audio/a.ogg", 250), "cannot be decoded past sample"},
        ContentCase{"vorbis_garbage", "audio/a.ogg", "OggS" + std::string(5000, '\x55'),
                    sound_use("audio/a.ogg", 250), "cannot be played"},
        ContentCase{"wav", "audio/a.wav", wav(), sound_use("audio/a.wav", 3), ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Starting the app checks each sound's format, length and end without decoding every sample:
// a stream cut short is still refused, a damaged stretch inside it is left to the full check.
TEST(ContentCheckAtStart, ChecksFormatLengthAndEndOnly) {
  const struct {
    ContentCase file;
    bool refused;
  } cases[] = {
      {{"start_cut_short", "audio/a.ogg", cut(vorbis(), 0.7), sound_use("audio/a.ogg", 250), ""},
       true},
      {{"start_too_long", "audio/a.ogg", vorbis(), sound_use("audio/a.ogg", 249), ""}, true},
      {{"start_spoiled", "audio/a.ogg", spoiled(vorbis(), 0.6, 300), sound_use("audio/a.ogg", 250),
        ""},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.name);
    std::ostringstream err;
    EXPECT_EQ(!load_case(c.file, err, SoundCheck::Quick), c.refused) << err.str();
  }
}

}  // namespace
}  // namespace app
