// A line's words as the learner is asked to say them, their dictionary spellings, and the
// resampling that brings a recording to the recogniser's rate.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <vector>

#include "speech/line_hearing.h"
#include "speech/resample.h"
#include "speech/rival_words.h"

namespace speech {
namespace {

TEST(LineWords, SplitsTheShownTextAtSpacesKeepingPunctuation) {
  struct Case {
    const char* text;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"Good morning! How much?", {"Good", "morning!", "How", "much?"}},
      {"  Two   spaces  ", {"Two", "spaces"}},
      {"Wait - what...?", {"Wait", "what...?"}},
      {"It's twenty-five euros.", {"It's", "twenty-five", "euros."}},
      {"\"OK,\" she said.", {"\"OK,\"", "she", "said."}},
      {"", {}},
      {"... - !", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(line_words(c.text), c.words) << c.text;
}

TEST(DictionaryWord, LowerCaseWithoutThePunctuationAround) {
  struct Case {
    const char* shown;
    const char* word;
  };
  const Case cases[] = {
      {"Good", "good"},       {"morning!", "morning"},
      {"\"OK,\"", "ok"},      {"Don't", "don't"},
      {"'bout", "bout"},      {"twenty-five", "twenty-five"},
      {"(Lily's)", "lily's"}, {"o'clock.", "o'clock"},
      {"12", "12"},           {"...", ""},
      {"well-", "well"},
  };
  for (const Case& c : cases) EXPECT_EQ(dictionary_word(c.shown), c.word) << c.shown;
}

std::vector<float> sine(double hz, int rate, double seconds) {
  std::vector<float> s(static_cast<std::size_t>(rate * seconds));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hz * double(i) / rate));
  return s;
}

double rms(std::span<const float> s) {
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  return std::sqrt(sum / double(s.size()));
}

TEST(Resampler, KeepsWhatTheModelHearsAndDropsWhatItCannot) {
  struct Case {
    int rate;
    double hz;
    double expected_rms;  // of the output's middle
  };
  const Case cases[] = {
      {44100, 1000, 0.5 / std::sqrt(2.0)},  // down
      {48000, 3000, 0.5 / std::sqrt(2.0)},
      {8000, 1000, 0.5 / std::sqrt(2.0)},  // up
      {16000, 440, 0.5 / std::sqrt(2.0)},  // the same rate
      {44100, 12000, 0},                   // above 8 kHz: gone, not folded down
  };
  for (const Case& c : cases) {
    const auto in = sine(c.hz, c.rate, 0.5);
    const Resampler resampler(in, c.rate, 16000);
    ASSERT_NEAR(double(resampler.output_size()), 8000, 1) << c.rate;
    // Made in two pieces, as a hearing in slices makes it.
    std::vector<float> out(resampler.output_size());
    resampler.fill(0, std::span(out).first(3000));
    resampler.fill(3000, std::span(out).subspan(3000));
    EXPECT_NEAR(rms(std::span(out).subspan(1000, 6000)), c.expected_rms, 0.02)
        << c.rate << " Hz, " << c.hz << " Hz tone";
  }
}

TEST(RivalWords, OfAboutTheSameLengthFromTheNearestInSoundToTheFarthest) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "rival_words";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "words.dict") << "are AA R\nare(2) ER\nred R EH D\ncar K AA R\n"
                                       "our AW ER\nour(2) AA R\nfar F AA R\nhow HH AW\n"
                                       "important IH M P AO R T AH N T\nto T UW\ntoo T UW\n"
                                       "two T UW\ntea T IY\n\n";
  const auto dictionary = read_pronunciations(dir / "words.dict");
  ASSERT_EQ(dictionary.size(), 13u);
  EXPECT_EQ(dictionary[1].word, "are");  // "are(2)" is another way to say "are"
  EXPECT_EQ(dictionary[1].phones, std::vector<std::string>{"ER"});
  struct Case {
    const char* word;
    std::vector<std::string> line;
    std::size_t count;
    std::vector<std::string> rivals;
  };
  const Case cases[] = {
      // "our" can be said as "are" is: never a rival. One phone away, then two, then three,
      // each in the dictionary's order; "important" is too long to be taken for it.
      {"are", {"are"}, 10, {"car", "far", "how", "to", "too", "two", "tea", "red"}},
      {"are", {"are"}, 8, {"car", "far", "how", "to", "too", "two", "tea", "red"}},
      // Fewer: taken evenly from the nearest to the farthest.
      {"are", {"are"}, 2, {"car", "too"}},
      {"are", {"are"}, 3, {"car", "how", "two"}},
      {"are", {"are", "car", "how"}, 2, {"far", "two"}},  // the line's own words are not rivals
      {"too", {"too"}, 10, {"tea", "are", "our", "how", "red", "car", "far"}},  // nor "to", "two"
      {"missing", {"missing"}, 10, {}},
      {"are", {"are"}, 0, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rival_words(dictionary, c.word, c.line, c.count), c.rivals)
        << c.word << " " << c.count;
  EXPECT_EQ(phone_distance({"AA", "R"}, {"K", "AA", "R"}), 1u);
  EXPECT_EQ(phone_distance({"R", "EH", "D"}, {"AA", "R"}), 3u);
  EXPECT_EQ(phone_distance({}, {"T", "UW"}), 2u);
  EXPECT_TRUE(read_pronunciations(dir / "missing.dict").empty());
}

}  // namespace
}  // namespace speech
