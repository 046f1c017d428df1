// The speech check's parts: word errors as a recogniser's output is scored, the pitch and
// tempo change (which must keep the length and move the pitch by what it is asked), one line
// through the whole voice chain and the recogniser, and sentences spoken apart.

#include "listening.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <numbers>

#include "speech.h"
#include "voice_shift.h"

namespace coursec {
namespace {

struct ErrorCase {
  const char* said;
  const char* heard;
  int errors, words;
};

TEST(WordErrors, CountSubstitutionsInsertionsAndDeletions) {
  const ErrorCase cases[] = {
      {"Good morning!", "good morning", 0, 2},
      {"They're two euros a kilo.", "they are two euros a kilo", 2, 5},  // split contraction
      {"Here you are. Ten euros.", "here you are ten", 1, 5},            // deletion
      {"Hi, Grandma!", "", 2, 2},                                        // nothing heard
      {"Row fifteen, seats A and B.", "row fifteen seats a and b", 0, 6},
      {"The check-in desk", "the check in desk", 0, 4},            // a hyphen splits words
      {"OK. I'll drink it now.", "okay i'll drink it now", 0, 5},  // as the dictionary spells it
      {"I used a lot of paint.", "i used alot of paint", 0, 6},    // a word of its dictionary
      {"", "something", 1, 0},
  };
  for (const auto& c : cases) {
    const WordErrors e = word_errors(c.said, c.heard);
    EXPECT_EQ(e.errors, c.errors) << c.said << " / " << c.heard;
    EXPECT_EQ(e.words, c.words) << c.said;
  }
}

// A voice-like sound: a 150 Hz pulse train through a fixed resonance, so that it has both a
// pitch and a spectral envelope for the shift to keep.
std::vector<float> buzz(double seconds, int rate = kSpeechRate) {
  std::vector<float> out(static_cast<std::size_t>(seconds * rate));
  double phase = 0, y1 = 0, y2 = 0;
  const double f = 700, r = 0.97, w = 2 * std::numbers::pi * f / rate;
  for (auto& s : out) {
    phase += 150.0 / rate;
    const double x = phase >= 1 ? (phase -= 1, 1.0) : 0.0;
    const double y = x + 2 * r * std::cos(w) * y1 - r * r * y2;
    y2 = y1;
    y1 = y;
    s = static_cast<float>(0.05 * y);
  }
  return out;
}

struct ShiftCase {
  int cents;
  double stretch;
};

TEST(VoiceShift, MovesThePitchAndKeepsTheLengthAsAsked) {
  const auto source = buzz(1.5);
  ASSERT_NEAR(median_pitch(source, kSpeechRate), 150, 3);
  for (const ShiftCase c : {ShiftCase{250, 1.0}, {-250, 1.0}, {0, 1.25}, {-150, 1 / 0.85}}) {
    const auto shifted = shift_voice(source, kSpeechRate, c.cents, c.stretch);
    EXPECT_NEAR(double(shifted.size()) / double(source.size()), c.stretch, 0.02)
        << c.cents << " cents, stretch " << c.stretch;
    EXPECT_NEAR(median_pitch(shifted, kSpeechRate) / (150 * std::pow(2.0, c.cents / 1200.0)), 1.0,
                0.03)
        << c.cents << " cents, stretch " << c.stretch;
  }
}

TEST(VoiceShift, LevelsThePeak) {
  std::vector<float> s = {0.1f, -0.4f, 0.2f};
  level_peak(s, 3.0);
  EXPECT_NEAR(s[1], -std::pow(10.0, -3.0 / 20), 1e-6);
}

// One line through the engine, the pitch shift and the recogniser: the small sample of the
// course maker's check that runs with the tests.
TEST(Listening, ALoweredVoiceStaysIntelligible) {
  const EngineSet engines = EngineSet::detect();
  if (!engines.flite) GTEST_SKIP() << "flite is not installed";
  Recogniser ears;
  if (!ears.ready()) GTEST_SKIP() << ears.error();
  const auto cache = std::filesystem::temp_directory_path() /
                     ("coursec-listening-test-" + std::to_string(::getpid()));
  const SpeechMaker maker(cache);
  std::string error;
  const std::string line = "Good morning. How much are these apples?";
  const auto files = maker.synthesize(line, {Engine::Flite, "rms", -250, 0.9}, error);
  ASSERT_TRUE(files) << error;
  const auto samples = read_speech(files->normal, error);
  ASSERT_TRUE(samples) << error;
  const WordErrors e = word_errors(line, ears.hear(*samples, kSpeechRate));
  EXPECT_LE(e.errors, 2) << "of " << e.words;
  std::filesystem::remove_all(cache);
}

// The narration's path: sentences synthesized in one run of the engine, each its own file,
// joined with a long pause between them and heard as two utterances.
TEST(Listening, SentencesSpokenInOneRunAreHeardAcrossThePauseBetweenThem) {
  const EngineSet engines = EngineSet::detect();
  if (!engines.festival) GTEST_SKIP() << "festival's HTS voice is not installed";
  Recogniser ears;
  if (!ears.ready()) GTEST_SKIP() << ears.error();
  const auto cache = std::filesystem::temp_directory_path() /
                     ("coursec-sentences-test-" + std::to_string(::getpid()));
  const SpeechMaker maker(cache);
  const Voice teacher{Engine::Festival, "cmu_us_slt_arctic_hts", 0, 1.0, 1.0};
  const std::vector<std::string> sentences = {"Good morning.", "How much are these apples?"};
  std::string error;
  const auto files = maker.synthesize_each(sentences, teacher, error);
  ASSERT_TRUE(files) << error;
  ASSERT_EQ(files->size(), 2u);
  EXPECT_TRUE(maker.cached_once(sentences[1], teacher));
  std::vector<float> joined;
  for (const auto& file : *files) {
    const auto samples = read_speech(file, error);
    ASSERT_TRUE(samples) << error;
    ASSERT_GT(samples->size(), std::size_t{kSpeechRate} / 4) << file;
    joined.insert(joined.end(), samples->begin(), samples->end());
    joined.insert(joined.end(), kSpeechRate * 3 / 2, 0.0f);
  }
  const WordErrors e =
      word_errors("Good morning. How much are these apples?", ears.hear(joined, kSpeechRate));
  EXPECT_LE(e.errors, 2) << "of " << e.words;
  std::filesystem::remove_all(cache);
}

}  // namespace
}  // namespace coursec
