// The speech recogniser's files named by bundle.yaml: the loader takes a sound model and
// dictionary, and tells, with the file, of a model file missing or cut short and of a
// dictionary line that is not a word and its phones.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "bundle/speech_model.h"
#include "bundle_test_support.h"

namespace bundle::testing {
namespace {

// Where the system package puts the English model. The fixture below skips its tests when the
// model is not installed.
const std::filesystem::path kModel = "/usr/share/pocketsphinx/model/en-us/en-us";

// Reads the whole file unchanged. A file that cannot be opened gives an empty string and no error,
// so it would look like an empty model file to the loader.
std::string read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The two speech paths must match the keys that speech_files() fills in, because the loader finds
// the files by them.
const std::string kBundle = kHead +
                            "  main: {frames: 1}\n"
                            "speech: {model: speech/en-us, dictionary: speech/words.dict}\n";

// Builds a new map on each call, so a test can remove or damage entries without touching what the
// next one gets.
std::map<std::string, std::string> speech_files() {
  std::map<std::string, std::string> files{{"bundle.yaml", kBundle},
                                           {"speech/words.dict", "hello HH AH L OW\n"}};
  for (const char* name : kSpeechModelFiles)
    files["speech/en-us/" + std::string(name)] = read(kModel / name);
  return files;
}

std::string problems_of(const LoadResult& result) {
  return format_problems(result.problems);
}

// Only the tests that need real model files use this fixture; the dictionary test further down is
// a plain TEST and runs without them.
class SpeechModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running. One file, mdef, stands for the presence of
    // the whole model.
    if (!std::filesystem::exists(kModel / "mdef")) GTEST_SKIP() << "no pocketsphinx-en-us";
  }
};

TEST_F(SpeechModelTest, TakesAWholeModelAndADictionary) {
  const LoadResult result = load_files(speech_files());
  ASSERT_TRUE(result.ok()) << problems_of(result);
  ASSERT_TRUE(result.library->speech.has_value());
  // Read from memory: there is no folder for the recogniser to open.
  EXPECT_EQ(result.library->speech->model_folder, "");
}

// Every pass starts from a complete set and harms a single file, so a refusal can only come from
// that file.
TEST_F(SpeechModelTest, TellsOfEachModelFileMissingEmptyOrCutShort) {
  for (const char* name : kSpeechModelFiles) {
    const std::string path = "speech/en-us/" + std::string(name);
    struct Case {
      const char* what;
      // std::function lets lambdas of different types share one array. They capture `path` by
      // reference, which is sound because the cases live no longer than the loop pass that owns
      // it.
      std::function<void(std::map<std::string, std::string>&)> change;
      std::string expected;
    };
    const Case cases[] = {
        {"missing", [&](auto& files) { files.erase(path); }, "'" + path + "' is missing"},
        {"empty", [&](auto& files) { files[path].clear(); }, "'" + path + "' is empty"},
    };
    for (const Case& c : cases) {
      auto files = speech_files();
      c.change(files);
      const LoadResult result = load_files(files);
      EXPECT_FALSE(result.ok()) << name << " " << c.what;
      EXPECT_NE(problems_of(result).find(c.expected), std::string::npos)
          << name << " " << c.what << ": " << problems_of(result);
    }
  }
  // The binary files say in their headers how long they are.
  for (const char* name : {"mdef", "means", "variances", "transition_matrices", "sendump"}) {
    for (const std::size_t cut : {std::size_t(5), std::size_t(100000), std::size_t(0)}) {
      auto files = speech_files();
      std::string& bytes = files["speech/en-us/" + std::string(name)];
      // 0: all but the first 40 bytes, into the header.
      bytes.resize(cut == 0 ? 40 : bytes.size() - std::min(cut, bytes.size() - 1));
      const LoadResult result = load_files(files);
      EXPECT_FALSE(result.ok()) << name << " cut by " << cut;
      // Only the file's path is looked for here, not the wording of the message.
      EXPECT_NE(problems_of(result).find("speech/en-us/" + std::string(name)), std::string::npos)
          << problems_of(result);
    }
  }
}

TEST(SpeechDictionary, TellsTheLineThatIsNoWordAndPhones) {
  struct Case {
    const char* text;
    int line;  // 0: fine
  };
  const Case cases[] = {
      {"hello HH AH L OW\nhello(2) HH EH L OW\ndon't D OW N T\ntwenty-five T W EH N T IY F AY V\n",
       0},
      {"hello HH AH L OW\n\nworld W ER L D", 0},
      {"hello HH AH L OW\nHello HH AH L OW\n", 2},
      {"hello\n", 1},
      {"hello \n", 1},
      {"hello hh ah\n", 1},
      {"hello(x) HH AH L OW\n", 1},
      {"a AH\nb B IY\nc\tS IY\n", 3},
      {"", 1},
  };
  for (const Case& c : cases) {
    const auto problem = dictionary_problem(c.text);
    // Lines count from 1, which leaves 0 free to mean that no problem was found.
    EXPECT_EQ(problem ? problem->line : 0, c.line) << c.text;
  }
}

TEST_F(SpeechModelTest, ADictionaryProblemNamesTheDictionaryFileAndLine) {
  auto files = speech_files();
  files["speech/words.dict"] = "hello HH AH L OW\nworld w er l d\n";
  const LoadResult result = load_files(files);
  EXPECT_NE(problems_of(result).find("speech/words.dict:2:"), std::string::npos)
      << problems_of(result);
}

TEST_F(SpeechModelTest, BelongsInTheBundleFileOnly) {
  auto files = speech_files();
  files["bundle.yaml"] = kHead + "  main: {frames: 1}\ninclude: [more.yaml]\n";
  // The entry is the same one that loads from bundle.yaml and its files are all present, so only
  // its place can be at fault.
  files["more.yaml"] = "speech: {model: speech/en-us, dictionary: speech/words.dict}\n";
  EXPECT_NE(problems_of(load_files(files)).find("'speech' belongs in bundle.yaml"),
            std::string::npos);
}

}  // namespace
}  // namespace bundle::testing
