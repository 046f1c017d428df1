#include "listening.h"

#include <aubio/aubio.h>
#include <pocketsphinx.h>
#include <samplerate.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <mutex>

#include "bundle/speech_model_files.h"

namespace coursec {

namespace {

constexpr const char* kModelDir = "/usr/share/pocketsphinx/model/en-us";
constexpr int kRecogniserRate = bundle::kSpeechModelRate;

// A pause between utterances: this long below about -50 dBFS. Pauses within a sentence, at
// its commas, are shorter.
constexpr std::size_t kPauseSamples = kRecogniserRate * 35 / 100;
constexpr int kQuiet = 100;

// The stretches of `pcm` between pauses, each with the pause's edges around it.
std::vector<std::pair<std::size_t, std::size_t>> utterances(const std::vector<int16>& pcm) {
  std::vector<std::pair<std::size_t, std::size_t>> found;
  constexpr std::size_t kMargin = kRecogniserRate / 10;
  std::size_t begin = 0, quiet_from = 0;  // quiet_from: just after the last loud sample
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    if (std::abs(pcm[i]) < kQuiet) continue;
    if (i - quiet_from >= kPauseSamples && quiet_from > begin) {
      found.push_back({begin, quiet_from + kMargin});
      begin = i - kMargin;
    }
    quiet_from = i + 1;
  }
  if (quiet_from > begin) found.push_back({begin, std::min(pcm.size(), quiet_from + kMargin)});
  return found;
}

// The recogniser library keeps its settings parser and log in globals.
std::mutex g_setup;

}  // namespace

struct Recogniser::Decoder {
  cmd_ln_t* config = nullptr;
  ps_decoder_t* ps = nullptr;
};

Recogniser::Recogniser() {
  const std::string dir = kModelDir;
  if (!std::filesystem::exists(dir + "/en-us/mdef")) {
    m_error = "the recogniser's model is missing (" + dir +
              "): install the Debian packages pocketsphinx-en-us and libpocketsphinx-dev";
    return;
  }
  std::lock_guard lock(g_setup);
  auto* d = new Decoder;
  d->config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", (dir + "/en-us").c_str(), "-lm",
                          (dir + "/en-us.lm.bin").c_str(), "-dict",
                          (dir + "/cmudict-en-us.dict").c_str(), "-logfn", "/dev/null", nullptr);
  if (d->config) d->ps = ps_init(d->config);
  if (!d->ps) {
    if (d->config) cmd_ln_free_r(d->config);
    delete d;
    m_error = "the recogniser cannot load its model from " + dir;
    return;
  }
  m_decoder = d;
}

Recogniser::~Recogniser() {
  if (!m_decoder) return;
  std::lock_guard lock(g_setup);
  ps_free(m_decoder->ps);
  cmd_ln_free_r(m_decoder->config);
  delete m_decoder;
}

std::string Recogniser::hear(const std::vector<float>& samples, int rate) {
  if (!m_decoder || samples.empty()) return "";
  std::vector<float> resampled(
      static_cast<std::size_t>(samples.size() * double(kRecogniserRate) / rate) + 16);
  SRC_DATA data{};
  data.data_in = samples.data();
  data.input_frames = static_cast<long>(samples.size());
  data.data_out = resampled.data();
  data.output_frames = static_cast<long>(resampled.size());
  data.src_ratio = double(kRecogniserRate) / rate;
  if (src_simple(&data, SRC_SINC_MEDIUM_QUALITY, 1) != 0) return "";
  std::vector<int16> pcm(static_cast<std::size_t>(data.output_frames_gen));
  for (std::size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = static_cast<int16>(std::clamp(resampled[i], -1.0f, 1.0f) * 32767.0f);

  // Each stretch between pauses is one utterance, as a listener takes it. Decoded whole, a
  // long stretch with pauses in it is heard worse than its sentences one by one: the decoder
  // normalises the sound over the whole utterance, silence and all.
  std::string heard;
  ps_decoder_t* ps = m_decoder->ps;
  for (const auto& [begin, end] : utterances(pcm)) {
    ps_start_utt(ps);
    ps_process_raw(ps, pcm.data() + begin, end - begin, FALSE, TRUE);
    ps_end_utt(ps);
    int32 score = 0;
    const char* hyp = ps_get_hyp(ps, &score);
    if (!hyp || !*hyp) continue;
    if (!heard.empty()) heard += ' ';
    heard += hyp;
  }
  return heard;
}

std::vector<std::string> spoken_words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '\'') {
      word += static_cast<char>(std::tolower(u));
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  for (auto& w : words) {
    while (!w.empty() && w.front() == '\'') w.erase(w.begin());
    while (!w.empty() && w.back() == '\'') w.pop_back();
  }
  std::erase_if(words, [](const std::string& w) { return w.empty(); });
  // The recogniser's dictionary spells it out, and has "alot" for "a lot".
  std::vector<std::string> spelled;
  for (auto& w : words) {
    if (w == "ok") w = "okay";
    if (w == "alot") {
      spelled.push_back("a");
      w = "lot";
    }
    spelled.push_back(w);
  }
  return spelled;
}

WordErrors word_errors(const std::string& said, const std::string& heard) {
  const auto ref = spoken_words(said);
  const auto hyp = spoken_words(heard);
  // Levenshtein distance over words.
  std::vector<int> row(hyp.size() + 1);
  for (std::size_t j = 0; j <= hyp.size(); ++j) row[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= ref.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= hyp.size(); ++j) {
      const int above = row[j];
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (ref[i - 1] != hyp[j - 1])});
      diagonal = above;
    }
  }
  return {row[hyp.size()], static_cast<int>(ref.size())};
}

double median_pitch(const std::vector<float>& samples, int rate) {
  constexpr uint_t kWindow = 2048, kHop = 512;
  aubio_pitch_t* pitch = new_aubio_pitch("yin", kWindow, kHop, static_cast<uint_t>(rate));
  if (!pitch) return 0;
  aubio_pitch_set_unit(pitch, "Hz");
  aubio_pitch_set_silence(pitch, -45);
  fvec_t* in = new_fvec(kHop);
  fvec_t* out = new_fvec(1);
  std::vector<double> voiced;
  for (std::size_t at = 0; at + kHop <= samples.size(); at += kHop) {
    std::copy_n(samples.begin() + static_cast<long>(at), kHop, in->data);
    aubio_pitch_do(pitch, in, out);
    const double f0 = out->data[0];
    // Confident estimates in the range of speaking voices only: unvoiced sounds and octave
    // slips would pull the median away.
    if (aubio_pitch_get_confidence(pitch) > 0.85 && f0 > 60 && f0 < 450) voiced.push_back(f0);
  }
  del_fvec(in);
  del_fvec(out);
  del_aubio_pitch(pitch);
  if (voiced.empty()) return 0;
  std::nth_element(voiced.begin(), voiced.begin() + static_cast<long>(voiced.size() / 2),
                   voiced.end());
  return voiced[voiced.size() / 2];
}

}  // namespace coursec
