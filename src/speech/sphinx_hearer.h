#pragma once

// The line hearer on pocketsphinx. The search is built from the line itself: its words in
// order, each of which may be skipped or said as one of its rivals (the dictionary's words
// nearest it in sound, rival_words.h), and between them a loop of single phones that stands
// for anything else said. A wrong or missing word is mostly taken by a rival, the phone loop
// or a skip, rather than forced onto the line; but a short word fits many sounds. So a second
// pass hears the recording as phones alone, and a word on the best path is heard only when
// its sounds fit its frames nearly as well as the best phones do (HeardLine::evidence).

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "speech/line_hearing.h"

namespace speech {

// Where the hearer's files are: the acoustic model's folder and the course's dictionary.
struct HearingModel {
  std::filesystem::path acoustic_model;
  std::filesystem::path dictionary;
};

// How a word on the line's best path is judged heard: by being on it (path), or by its evidence
// reaching a threshold, either as its sounds fit against the phones alone (HeardLine::fit) or
// the same weighed against the line's other words (HeardLine::evidence).
enum class WordRule { path, fit, against_line };

// The search's weights, as probabilities of a path's steps.
struct HearingTuning {
  double skip = 0.1;            // leaving out a word of the line
  double repeat = 0.3;          // saying the line a second time
  double garbage_phone = 1e-2;  // each phone of something else said
  // At each word of the line, this many other words of the dictionary (rival_words.h) may be
  // said in its place, each at this probability: a short wrong word is taken as the word it
  // sounds like, not as the line's. Chosen by the hearing report on its tuning half.
  std::size_t rivals = 40;
  double rival = 1e-4;
  // Above this share of the speech on the best path taken by the garbage phones or by rivals,
  // the recording says something else, and none of the line's words is heard. Chosen by the
  // hearing report on its tuning half (a line with a word said wrong is much of it rivals and
  // phones); 0.75 met the goals a little better, but heard a short word in another line said.
  double max_garbage_share = 0.7;
  // Below this loudness (dBFS, of 10 ms frames) a recording holds no speech.
  double quiet_dbfs = -50;
  double speech_seconds = 0.15;  // loud frames needed before anything can be heard
  // How a word on the best path is judged, and the least evidence for it to be heard: chosen
  // by the hearing report (coursec --hearing-report) on its tuning half, with the garbage
  // phone's weight.
  WordRule word_rule = WordRule::against_line;
  double min_evidence = -2.8;
};

class SphinxHearer final : public LineHearer {
 public:
  // Nothing, and `error` says why, when the model cannot be read.
  static std::unique_ptr<SphinxHearer> open(const HearingModel& model, std::string& error,
                                            const HearingTuning& tuning = {});
  ~SphinxHearer() override;

  HeardLine hear(std::span<const float> samples, int rate, std::string_view line_text) override;
  std::unique_ptr<HearingPass> start(std::span<const float> samples, int rate,
                                     std::string_view line_text) override;
  bool busy() const override;

  struct Decoder;

 private:
  SphinxHearer(std::unique_ptr<Decoder> decoder, const HearingTuning& tuning);

  std::unique_ptr<Decoder> m_decoder;
  HearingTuning m_tuning;
  mutable std::mutex m_in_use;  // held by the live pass
  // Set by the live pass: without threads (a WebAssembly build) the mutex holds nothing.
  std::atomic<bool> m_live{false};
};

}  // namespace speech
