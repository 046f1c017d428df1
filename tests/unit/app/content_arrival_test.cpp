// Content that arrives after the start, on a folder that fills as a browser would fill it: the
// files its load plan lists and the folder lacks are pending, each is checked as it arrives
// with the same message that `course --check` gives, and what waits hears of each arrival.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/bundle_hearing.h"
#include "app/content_arrival.h"
#include "app/content_loader.h"
#include "base/owner.h"
#include "bundle/speech_model.h"
#include "temp_path.h"

namespace app {
namespace {

namespace fs = std::filesystem;

const std::string kBundle =
    "stage: {width: 320, height: 240, fps: 25}\n"
    "root: main\n"
    "symbols:\n"
    "  main: {frames: 2, items: [{name: a, clip: voice_a}, {name: b, clip: voice_b}]}\n"
    "  voice_a: {frames: 50, autoplay: false, sound: {file: audio/a.wav}}\n"
    "  voice_b: {frames: 50, autoplay: false, sound: {file: audio/b.wav}}\n";

std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces a file that is already there, which lets a test follow a broken recording with a good
// one. The stream is closed when the statement ends, so the bytes are on disk before the next call
// reads them.
void write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Starts each test with a half-filled folder: the plan lists a.wav and b.wav, but b.wav is left
// out. Both stand for the same recording, so byte counts come in multiples of one size.
class ContentArrivalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(m_folder);
    m_sound = read(fs::path(COURSE_FIXTURES_DIR) / "bundles/full/audio/line.wav");
    const auto bytes = static_cast<std::int64_t>(m_sound.size());
    // A stage gives the files it brings with their sizes, then the paths it needs. lesson2 brings
    // b.wav alone but needs a.wav too, so its total is two recordings.
    const bundle::LoadPlan plan{
        "v1",
        {{"picture", {{"bundle.yaml", static_cast<std::int64_t>(kBundle.size())}}, {}},
         {"lesson1", {{"audio/a.wav", bytes}}, {"audio/a.wav"}},
         {"lesson2", {{"audio/b.wav", bytes}}, {"audio/a.wav", "audio/b.wav"}},
         {"rest", {}, {}}}};
    write(m_folder / "bundle.yaml", kBundle);
    write(m_folder / "load-plan.json", bundle::write_load_plan(plan));
    write(m_folder / "audio/a.wav", m_sound);
  }
  void TearDown() override { fs::remove_all(m_folder); }

  // ASSERT_TRUE cannot be used in a function that returns a value, so this reports the loader's
  // text and each caller asserts on the result before using it.
  std::optional<ArrivingContent> load() {
    std::ostringstream err;
    auto loaded = load_arriving_content(m_folder, err);
    EXPECT_TRUE(loaded) << err.str();
    return loaded;
  }
  // Looks the symbol up on each call, so a call after an arrival sees the asset bound by then. The
  // symbol must exist and have a sound, as neither is checked.
  const base::Asset& sound_of(const ArrivingContent& content, const std::string& symbol) {
    return *content.library.symbols[static_cast<std::size_t>(content.library.find(symbol))]
                .sound->file;
  }

  // The same path for tests run in one process, hence the clearing in SetUp and TearDown.
  const fs::path m_folder = course_testing::private_temp_path("content_arrival");
  std::string m_sound;
};

TEST_F(ContentArrivalTest, WhatTheFolderLacksIsPendingAndCountedByStage) {
  auto content = load();
  ASSERT_TRUE(content);
  const ContentArrival& arrival = content->arrival;
  EXPECT_EQ(arrival.pending_files(), std::vector<std::string>{"audio/b.wav"});
  const auto bytes = static_cast<std::int64_t>(m_sound.size());
  EXPECT_TRUE(arrival.stage_complete("lesson1"));
  EXPECT_FALSE(arrival.stage_complete("lesson2"));
  EXPECT_EQ(arrival.progress("lesson2").here, bytes);  // a.wav, brought by lesson 1
  EXPECT_EQ(arrival.progress("lesson2").total, 2 * bytes);
  EXPECT_TRUE(arrival.stage_complete("no such stage"));
  // bundle.yaml and a.wav are here, so what is outstanding over the whole plan is b.wav, one
  // recording.
  EXPECT_EQ(arrival.progress().total - arrival.progress().here, bytes);
  char byte = 0;
  EXPECT_EQ(sound_of(*content, "voice_b").read_at(0, &byte, 1), -1);
  EXPECT_EQ(sound_of(*content, "voice_a").read_at(0, &byte, 1), 1);
}

TEST_F(ContentArrivalTest, ABrokenArrivalIsToldAsTheCheckTellsItAndAGoodOneIsBound) {
  auto content = load();
  ASSERT_TRUE(content);
  ContentArrival& arrival = content->arrival;
  base::Owner waiter;
  int notices = 0;
  arrival.on_arrival(base::key_of(waiter, "arrived"), [&] { ++notices; });

  // Not a sound at all: refused, as `course --check` refuses it, and still pending.
  write(m_folder / "audio/b.wav", "this is no sound");
  std::ostringstream checked;
  EXPECT_FALSE(load_content(m_folder, checked, SoundCheck::Whole));
  const auto problem = arrival.file_arrived("audio/b.wav");
  ASSERT_TRUE(problem);
  EXPECT_EQ(*problem, checked.str());
  EXPECT_NE(problem->find("bundle.yaml:6: symbol 'voice_b': sound: file: 'audio/b.wav' cannot "
                          "be played"),
            std::string::npos)
      << *problem;
  EXPECT_TRUE(arrival.pending("audio/b.wav"));
  // What waits for it hears that its stage cannot be had.
  EXPECT_EQ(notices, 1);
  EXPECT_TRUE(arrival.progress("lesson2").broken);

  write(m_folder / "audio/b.wav", m_sound);
  EXPECT_EQ(arrival.file_arrived("audio/b.wav"), std::nullopt);
  EXPECT_FALSE(arrival.pending("audio/b.wav"));
  EXPECT_TRUE(arrival.stage_complete("lesson2"));
  EXPECT_FALSE(arrival.progress("lesson2").broken);
  EXPECT_EQ(notices, 2);
  const base::Asset& bound = sound_of(*content, "voice_b");
  EXPECT_EQ(bound.size(), static_cast<std::int64_t>(m_sound.size()));
  std::string head(4, '\0');
  EXPECT_EQ(bound.read_at(0, head.data(), head.size()), 4);
  EXPECT_EQ(head, "RIFF");

  // A file that is not pending, or arrives twice, is no news; nor can it fail.
  EXPECT_EQ(arrival.file_arrived("audio/b.wav"), std::nullopt);
  EXPECT_EQ(arrival.file_arrived("bundle.yaml"), std::nullopt);
  EXPECT_FALSE(arrival.file_unavailable("audio/b.wav"));
  EXPECT_EQ(notices, 2);
}

// The speech recogniser's files, when they arrive, are checked as `course --check` checks them:
// a model file that is garbage, or a dictionary that is none, stays pending, and its stage too.
TEST_F(ContentArrivalTest, TheSpeechFilesAreCheckedAsTheyArrive) {
  const fs::path model = "/usr/share/pocketsphinx/model/en-us/en-us";
  std::vector<bundle::PlannedFile> speech_files;
  for (const char* name : bundle::kSpeechModelFiles)
    speech_files.push_back({std::string("speech/en-us/") + name,
                            static_cast<std::int64_t>(fs::file_size(model / name))});
  const std::string dictionary = "hello HH AH L OW\n";
  speech_files.push_back({"speech/words.dict", static_cast<std::int64_t>(dictionary.size())});
  const std::string bundle_yaml =
      kBundle + "speech: {model: speech/en-us, dictionary: speech/words.dict}\n";
  const bundle::LoadPlan plan{
      "v1",
      {{"picture", {{"bundle.yaml", static_cast<std::int64_t>(bundle_yaml.size())}}, {}},
       {"lesson1", {{"audio/a.wav", static_cast<std::int64_t>(m_sound.size())}}, {}},
       {"speech", speech_files, {}}}};
  write(m_folder / "bundle.yaml", bundle_yaml);
  write(m_folder / "load-plan.json", bundle::write_load_plan(plan));
  write(m_folder / "audio/b.wav", m_sound);
  auto content = load();
  ASSERT_TRUE(content);
  ContentArrival& arrival = content->arrival;
  ASSERT_EQ(arrival.pending_files().size(), speech_files.size());

  const struct {
    std::string path;
    std::string garbage;
    std::string good;
  } cases[] = {
      {"speech/en-us/mdef", std::string(5000, 'Z'), read(model / "mdef")},
      {"speech/en-us/means", std::string(838732, '\0'), read(model / "means")},
      {"speech/en-us/feat.params", "", read(model / "feat.params")},
      {"speech/words.dict", "hello\n", dictionary},
  };
  // The recorder's hearing follows: still coming, broken while a refused file stands, and
  // opened once every file is here.
  BundleHearing hearing(content->library.speech, speech::HearingPolicy::at_first_poll);
  hearing.follow(arrival);
  using recorder::HearingState;
  EXPECT_EQ(hearing.open(), HearingState::coming);
  for (const auto& c : cases) {
    write(m_folder / c.path, c.garbage);
    const auto problem = arrival.file_arrived(c.path);
    ASSERT_TRUE(problem) << c.path;
    EXPECT_NE(problem->find(c.path), std::string::npos) << *problem;
    EXPECT_TRUE(arrival.pending(c.path));
    EXPECT_EQ(hearing.open(), HearingState::broken) << c.path;
    write(m_folder / c.path, c.good);
    EXPECT_EQ(arrival.file_arrived(c.path), std::nullopt) << c.path;
    EXPECT_EQ(hearing.open(), HearingState::coming) << c.path;
  }
  EXPECT_FALSE(arrival.stage_complete("speech"));
  for (const std::string& path : arrival.pending_files()) {
    write(m_folder / path, read(model / fs::path(path).filename()));
    EXPECT_EQ(arrival.file_arrived(path), std::nullopt) << path;
  }
  EXPECT_EQ(arrival.speech_files(), ContentArrival::SpeechFiles::here);
  EXPECT_EQ(hearing.open(), HearingState::ready) << hearing.error();
}

// A course without a speech model cannot hear, and says so rather than waiting for one.
TEST_F(ContentArrivalTest, WithoutASpeechModelTheHearingIsAbsent) {
  auto content = load();
  ASSERT_TRUE(content);
  BundleHearing hearing(content->library.speech, speech::HearingPolicy::at_first_poll);
  hearing.follow(content->arrival);
  EXPECT_EQ(hearing.open(), recorder::HearingState::absent);
}

TEST_F(ContentArrivalTest, HeldFilesWaitUntilTheyArriveAgain) {
  auto content = load();
  ASSERT_TRUE(content);
  ContentArrival& arrival = content->arrival;
  EXPECT_FALSE(arrival.hold("lesson9"));
  EXPECT_FALSE(arrival.hold("audio/c.wav"));
  EXPECT_TRUE(arrival.hold("lesson1"));
  EXPECT_FALSE(arrival.stage_complete("lesson1"));
  // lesson2 needs a.wav, now held, and b.wav, which is absent, so 0 bytes of its two recordings
  // count.
  EXPECT_EQ(arrival.progress("lesson2").here, 0);
  // a.wav is still in the folder, so announcing it again passes the check and ends the hold.
  EXPECT_EQ(arrival.file_arrived("audio/a.wav"), std::nullopt);
  EXPECT_TRUE(arrival.stage_complete("lesson1"));

  // A held file that has gone from the folder meanwhile is missing when it is said to arrive.
  EXPECT_TRUE(arrival.hold("audio/a.wav"));
  fs::remove(m_folder / "audio/a.wav");
  const auto problem = arrival.file_arrived("audio/a.wav");
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->find("'audio/a.wav' is missing"), std::string::npos) << *problem;
}

TEST_F(ContentArrivalTest, WithoutAPlanNothingIsPending) {
  fs::remove(m_folder / "load-plan.json");
  // With no plan, nothing lists b.wav as still to come, so the file is put in place before
  // loading.
  write(m_folder / "audio/b.wav", m_sound);
  auto content = load();
  ASSERT_TRUE(content);
  EXPECT_TRUE(content->arrival.pending_files().empty());
  // Without a plan lesson2 is an unknown stage: complete when asked about, refused when held.
  EXPECT_TRUE(content->arrival.stage_complete("lesson2"));
  EXPECT_FALSE(content->arrival.hold("lesson2"));
}

TEST_F(ContentArrivalTest, ABrokenPlanIsToldAsContentProblems) {
  // Valid JSON, so the complaint is about the absent 'stages' and not the syntax.
  write(m_folder / "load-plan.json", "{\"version\": \"v\"}");
  std::ostringstream err;
  EXPECT_FALSE(load_arriving_content(m_folder, err));
  EXPECT_EQ(err.str(), "course: the content in '" + m_folder.string() +
                           "' has problems:\nload-plan.json:1: needs 'stages'\n");
}

// An installed course has every file: one its plan lists and the folder lacks is a fault, told
// as `course` tells a missing file, not a wait.
TEST_F(ContentArrivalTest, AllHereTellsWhatTheFolderLacksAsMissing) {
  std::ostringstream err;
  EXPECT_FALSE(load_arriving_content(m_folder, err, Arrival::AllHere));
  EXPECT_NE(err.str().find("audio/b.wav"), std::string::npos) << err.str();
  write(m_folder / "audio/b.wav", m_sound);
  auto content = load_arriving_content(m_folder, err, Arrival::AllHere);
  ASSERT_TRUE(content);
  EXPECT_TRUE(content->arrival.pending_files().empty());
}

}  // namespace
}  // namespace app
