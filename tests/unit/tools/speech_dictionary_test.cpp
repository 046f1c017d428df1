// The recorder's dictionary: the course's words, each with every pronunciation of the large
// dictionary, a hyphenated word said as its parts, and a word nowhere to be found told at its
// line.

#include <gtest/gtest.h>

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
  const std::string text = course_dictionary({&line}, read_pronunciations(kSource), problems);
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
  course_dictionary({&first, &second}, read_pronunciations(kSource), problems);
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0].rfind("lessons/lesson02.yaml:20: line 3: the word 'litre' is not", 0), 0u)
      << problems[0];
  EXPECT_NE(problems[1].find(":21: line 4: the word 'a'"), std::string::npos) << problems[1];
  EXPECT_NE(problems[2].find(":21: line 4: the word 'litre-five'"), std::string::npos)
      << problems[2];
}

}  // namespace
}  // namespace coursec
