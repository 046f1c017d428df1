#pragma once

// The line hearer on pocketsphinx. The search is built from the line itself: its words in
// order, each of which may be skipped, and between them a loop of single phones that stands
// for anything else said. A word is heard when the best path goes through it; a wrong or
// missing word is taken by the phone loop or skipped, rather than forced onto the line.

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

// The search's weights, as probabilities of a path's steps.
struct HearingTuning {
  double skip = 0.1;            // leaving out a word of the line
  double repeat = 0.3;          // saying the line a second time
  double garbage_phone = 3e-2;  // each phone of something else said
  // Above this share of the speech on the best path taken by the garbage phones, the recording
  // says something else, and none of the line's words is heard.
  double max_garbage_share = 0.6;
  // Below this loudness (dBFS, of 10 ms frames) a recording holds no speech.
  double quiet_dbfs = -50;
  double speech_seconds = 0.15;  // loud frames needed before anything can be heard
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
};

}  // namespace speech
