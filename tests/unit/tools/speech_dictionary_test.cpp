// The recorder's dictionary: the course's words, each with every pronunciation of the large
// dictionary, a hyphenated word said as its parts, and a word nowhere to be found told at its
// line.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "british_readings.h"
#include "speech_dictionary.h"

namespace coursec {
namespace {

const char* const kSource =
    "good G UH D\n"
    "morning M AO R N IH NG\n"
    "the DH AH\n"
    "the(2) DH IY\n"
    "twenty T W EH N IY\n"
    "five F AY V\n"
    "don't D OW N T\n"
    "ok OW K EY # a comment\n"
    "unused AH N Y UW Z D\n";

TEST(SpeechDictionary, HoldsTheCoursesWordsOnlyWithAllTheirPronunciations) {
  const DialogueLine line{2, "l1woman1", "Good morning! The twenty-five... Don't, OK?",
                          "lessons/lesson01.yaml", 8};
  std::vector<std::string> problems;
  const std::string text = course_dictionary({&line}, read_pronunciations(kSource), {}, problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(text,
            "don't D OW N T\n"
            "good G UH D\n"
            "morning M AO R N IH NG\n"
            "ok OW K EY\n"
            "the DH AH\n"
            "the(2) DH IY\n"
            "twenty-five T W EH N IY F AY V\n");
}

TEST(SpeechDictionary, AWordNotFoundIsToldOnceAtItsFirstLine) {
  const DialogueLine first{3, "a", "Good litre, good.", "lessons/lesson02.yaml", 20};
  const DialogueLine second{4, "b", "A litre, litre-five.", "lessons/lesson02.yaml", 21};
  std::vector<std::string> problems;
  course_dictionary({&first, &second}, read_pronunciations(kSource), {}, problems);
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0].rfind("lessons/lesson02.yaml:20: line 3: the word 'litre' is not", 0), 0u)
      << problems[0];
  EXPECT_NE(problems[1].find(":21: line 4: the word 'a'"), std::string::npos) << problems[1];
  EXPECT_NE(problems[2].find(":21: line 4: the word 'litre-five'"), std::string::npos)
      << problems[2];
}

// A British reading that differs from every American one follows them, numbered after them; one
// that equals any of them adds nothing.
TEST(SpeechDictionary, ABritishReadingIsOneMorePronunciationOnlyWhereItDiffers) {
  const DialogueLine line{2, "a", "The good morning", "lessons/lesson01.yaml", 8};
  std::vector<std::string> problems;
  const std::string text =
      course_dictionary({&line}, read_pronunciations(kSource),
                        {{"the", "DH IY"},
                         {"good", "G UH D"},
                         {"morning", "M AO N IH NG, M AO R N IH NG, M AO N IN"}},
                        problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(text,
            "good G UH D\n"
            "morning M AO R N IH NG\n"
            "morning(2) M AO N IH NG\n"
            "morning(3) M AO N IN\n"
            "the DH AH\n"
            "the(2) DH IY\n");
}

TEST(BritishReadings, IpaSymbolsMapOntoTheModelsPhones) {
  const struct {
    const char* ipa;
    const char* phones;  // nothing: a symbol without a phone
  } cases[] = {
      {"təmˈɑːtəʊ", "T AH M AA T OW"},  // stress marks and length carry no phone
      {"fˈaɪə", "F AY AH"},             // a triphthong before its diphthong
      {"ʃˈeə", "SH EH"},                // a centring diphthong before its first vowel
      {"hˈiə", "HH IH AH"},
      {"tʃˈeɪndʒ", "CH EY N JH"},   // affricates before their stops
      {"wˌɒzn̩t", "W AO Z AH N T"},  // a syllabic consonant
      {"ɡɹˈeɪt", "G R EY T"},
      {"twˈɛntɪ fˈaɪv", "T W EH N T IH F AY V"},
      {"bˈɑːθ", "B AA TH"},
      {"kˈʏ", nullptr},
  };
  for (const auto& c : cases) {
    std::string unknown;
    const auto phones = phones_of_ipa(c.ipa, &unknown);
    if (c.phones) {
      EXPECT_EQ(phones.value_or("(none)"), c.phones) << c.ipa;
    } else {
      EXPECT_FALSE(phones) << c.ipa;
      EXPECT_EQ(unknown, "ʏ");
    }
  }
}

// The words whose British sounds the course teaches, read by eSpeak NG and mapped.
TEST(BritishReadings, ReadByEspeakInReceivedPronunciation) {
  const std::pair<const char*, const char*> expected[] = {
      {"after", "AA F T AH"},
      {"aunt", "AA N T"},
      {"bath", "B AA TH"},
      {"can't", "K AA N T"},
      {"dance", "D AA N S"},
      {"half", "HH AA F"},
      {"hot", "HH AO T"},
      {"not", "N AO T"},
      {"tomato", "T AH M AA T OW"},
      {"water", "W AO T AH"},
      {"twenty-five", "T W EH N T IH F AY V"},
  };
  std::set<std::string> words;
  for (const auto& [w, _] : expected) words.insert(w);
  const auto work =
      std::filesystem::temp_directory_path() / ("british-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(work);
  std::string error;
  std::vector<std::string> problems;
  const auto readings = british_readings(words, work, error, problems);
  std::filesystem::remove_all(work);
  ASSERT_TRUE(readings) << error;
  EXPECT_TRUE(problems.empty());
  for (const auto& [w, phones] : expected) {
    const auto found = readings->find(w);
    ASSERT_NE(found, readings->end()) << w;
    EXPECT_EQ(found->second, phones) << w;
  }
}

}  // namespace
}  // namespace coursec
