#include "speech/sphinx_hearer.h"

// pocketsphinx reads its acoustic model from a folder path, file by file, while it starts: it
// cannot be handed the bytes of a bound asset. The bundle's loader checks the files and keeps
// the folder's path; the hearer opens it when the recorder first needs it.

#include <ckd_alloc.h>
#include <cmn.h>
#include <fe.h>
#include <feat.h>
#include <fsg_model.h>
#include <pocketsphinx.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "bundle/speech_model_files.h"
#include "speech/resample.h"
#include "speech/rival_words.h"
#include "speech/search_feed.h"

namespace speech {

namespace {

constexpr int kModelRate = bundle::kSpeechModelRate;
constexpr std::size_t kFrame = kModelRate / 100;  // 10 ms, the recogniser's frame step
constexpr const char* kSearch = "line";
// The second pass: the garbage phones alone, the best that anything said could fit.
constexpr const char* kLoopSearch = "loop";

// The model's phones, each a one-phone word of the garbage loop. Their names start with a
// character no course word has.
constexpr std::array<const char*, 39> kPhones = {
    "AA", "AE", "AH", "AO", "AW", "AY", "B",  "CH", "D", "DH", "EH", "ER", "EY",
    "F",  "G",  "HH", "IH", "IY", "JH", "K",  "L",  "M", "N",  "NG", "OW", "OY",
    "P",  "R",  "S",  "SH", "T",  "TH", "UH", "UW", "V", "W",  "Y",  "Z",  "ZH"};
constexpr char kGarbageMark = '=';
// The recogniser keeps its acoustic scores in its log base shifted right by 10 bits.
constexpr double kScoreScale = 1 << 10;
constexpr int kLeastEvidenceFrames = 20;

std::string garbage_word(const char* phone) {
  return std::string(1, kGarbageMark) + phone;
}

// The recogniser keeps its settings parser and its log in globals.
std::mutex g_setup;

// A path word as the dictionary spells it: without the "(2)" of another pronunciation.
std::string path_word(const char* word) {
  std::string w = word;
  if (const auto paren = w.find('('); paren != std::string::npos) w.resize(paren);
  return w;
}

}  // namespace

struct SphinxHearer::Decoder {
  cmd_ln_t* config = nullptr;
  ps_decoder_t* ps = nullptr;
  // The cepstral mean the model comes with, for a recording with no frames of its own. Each
  // utterance starts from its recording's own mean, so that what a recording is heard as does
  // not depend on the recordings heard before it.
  std::vector<mfcc_t> initial_mean;
  // The dictionary's words with their phones, each pronunciation its own entry: the words a
  // line's word competes with.
  std::vector<Pronunciation> pronunciations;
  // The line (its dictionary words) whose search is set as the line search: a learner often
  // tries a line again, and its search is the same each time.
  std::optional<std::vector<std::string>> line_searched;

  ~Decoder() {
    std::lock_guard lock(g_setup);
    if (cepstra_buffer) ckd_free_2d(cepstra_buffer);
    if (ps) ps_free(ps);
    if (config) cmd_ln_free_r(config);
  }

  mfcc_t** cepstra_buffer = nullptr;

  // A buffer for `frames` cepstra, kept for the decoder's life.
  mfcc_t** cepstra(int frames) {
    if (!cepstra_buffer)
      cepstra_buffer = static_cast<mfcc_t**>(
          ckd_calloc_2d(frames, fe_get_output_size(ps_get_fe(ps)), sizeof(mfcc_t)));
    return cepstra_buffer;
  }

  void start_utterance(const std::vector<mfcc_t>& mean) {
    cmn_live_set(ps_get_feat(ps)->cmn_struct, mean.data());
    ps_start_utt(ps);
  }
};

namespace {

class SphinxPass final : public HearingPass {
 public:
  SphinxPass(SphinxHearer::Decoder& decoder, std::mutex& in_use, std::atomic<bool>& live,
             const HearingTuning& tuning, std::span<const float> samples, int rate,
             std::string_view line_text)
      : m_lock(in_use),
        m_live(live),
        m_decoder(decoder),
        m_ps(decoder.ps),
        m_tuning(tuning),
        // A recording without a rate holds nothing to hear.
        m_samples(rate > 0 ? samples.begin() : samples.end(), samples.end()),
        m_resampler(m_samples, rate > 0 ? rate : kModelRate, kModelRate) {
    m_result.words = line_words(line_text);
    m_result.heard.assign(m_result.words.size(), false);
    m_result.evidence.assign(m_result.words.size(), kNotSaid);
    m_result.fit = m_result.evidence;
    for (const auto& w : m_result.words) m_keys.push_back(dictionary_word(w));
    m_pcm.reserve(m_resampler.output_size());
    m_mean.assign(decoder.initial_mean.size(), 0);
    m_cepstra = decoder.cepstra(kCepstraFrames);
    // The front end's noise and silence tracking carries over from one utterance to the next
    // until the stream starts again: each hearing starts it, as a fresh hearer would.
    ps_start_stream(m_ps);
    fe_start_utt(ps_get_fe(m_ps));
    m_live = true;
  }

  ~SphinxPass() override {
    if (m_searching) ps_end_utt(m_ps);
    if (m_graph) fsg_model_free(m_graph);
    m_live = false;
  }

  // First the recording is resampled and its cepstral mean measured, then the line's search is
  // built (unless it is there from the line's last hearing), then the recording is searched
  // along the line, then by the garbage phones alone.
  bool step(std::size_t samples) override {
    if (m_phase == Phase::done) return true;
    const std::size_t total = m_resampler.output_size();
    const std::size_t n = std::min(samples, total - m_at);
    if (m_phase == Phase::measuring) {
      measure(n);
      if (m_at < total) return false;
      end_mean();
      if (quiet()) return finish();
      m_phase = Phase::building;
      if (m_decoder.line_searched != m_keys) return false;
      m_build = Build::done;
    }
    if (m_phase == Phase::building) {
      if (m_build != Build::done) {
        build_search();
        return false;
      }
      if (!m_decoder.line_searched) return finish();
      return start_search(kSearch, Phase::line);
    }
    if (!search_piece(samples, n)) return false;
    ps_end_utt(m_ps);
    m_searching = false;
    if (m_phase == Phase::line) {
      read_line_path();
      // Nothing of the line on the path: there is nothing to weigh.
      if (m_path.empty() || too_much_garbage()) return finish();
      return start_search(kLoopSearch, Phase::loop);
    }
    read_loop_path();
    return finish();
  }

  HeardLine result() override { return m_result; }

  // Setting the line's search up is one call of the recogniser's, the longest piece by far.
  bool long_step() const override { return m_phase == Phase::building && m_build == Build::set; }

 private:
  static constexpr int kCepstraFrames = 64;

  enum class Phase { measuring, building, line, loop, done };
  // The line's search is built in pieces: each word's rivals, the graph, the last line's search
  // let go, the new one set up.
  enum class Build { rivals, graph, let_go, set, done };

  // A word of the line on the best path: which, its frames and its acoustic score.
  struct PathWord {
    std::size_t index;
    int first, last;
    int32 score;
  };

  void measure(std::size_t n) {
    std::vector<float> piece(n);
    m_resampler.fill(m_at, piece);
    for (float s : piece)
      m_pcm.push_back(static_cast<int16>(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    measure_loudness(piece);
    measure_mean(m_pcm.data() + m_at, n);
    m_at += n;
  }

  bool start_search(const char* search, Phase phase) {
    if (ps_set_search(m_ps, search) != 0) return finish();
    m_decoder.start_utterance(m_mean);
    m_feed.emplace(m_ps);
    m_searching = true;
    m_phase = phase;
    m_at = 0;
    return false;
  }

  // The next `n` samples fed to the search, unless frames fed before wait to be searched, and
  // about as many frames searched as `samples` make: whether the pass has searched them all.
  bool search_piece(std::size_t samples, std::size_t n) {
    if (!m_feed->holding() && n > 0) {
      m_feed->feed(m_pcm.data() + m_at, n);
      m_at += n;
    }
    m_feed->search(std::max<std::size_t>(1, samples / kFrame));
    return m_at == m_pcm.size() && !m_feed->holding();
  }

  // One piece of building the line's search.
  void build_search() {
    switch (m_build) {
      case Build::rivals:
        if (m_rivals.size() < m_keys.size()) find_rivals(m_rivals.size());
        if (m_rivals.size() == m_keys.size()) m_build = Build::graph;
        return;
      case Build::graph:
        m_graph = line_graph();
        m_build = Build::let_go;
        return;
      case Build::let_go:
        m_decoder.line_searched.reset();
        ps_unset_search(m_ps, kSearch);
        m_build = Build::set;
        return;
      case Build::set:
        if (ps_set_fsg(m_ps, kSearch, m_graph) == 0) m_decoder.line_searched = m_keys;
        fsg_model_free(m_graph);
        m_graph = nullptr;
        m_build = Build::done;
        return;
      case Build::done:
        return;
    }
  }

  // The rivals of the line's word `i`; none for a word the dictionary does not have, which
  // cannot be heard.
  void find_rivals(std::size_t i) {
    const std::string& key = m_keys[i];
    char* phones = key.empty() ? nullptr : ps_lookup_word(m_ps, key.c_str());
    std::free(phones);
    m_known.push_back(phones != nullptr);
    m_rivals.push_back(phones ? rival_words(m_decoder.pronunciations, key, m_keys, m_tuning.rivals)
                              : std::vector<std::string>{});
  }

  // The line's search: the line said once or twice (a learner may well repeat the model's two
  // readings), states 0..n for the first time and n..2n for the second, word i from a state
  // to the next or a skip past it, a jump from n to 2n for a line said once, and at every state
  // a loop of garbage phones.
  fsg_model_t* line_graph() const {
    logmath_t* lmath = ps_get_logmath(m_ps);
    const float lw = cmd_ln_float32_r(ps_get_config(m_ps), "-lw");
    const auto logp = [&](double p) { return static_cast<int32>(logmath_log(lmath, p) * lw); };
    const int n = static_cast<int>(m_keys.size());
    fsg_model_t* fsg = fsg_model_init(kSearch, lmath, lw, 2 * n + 1);
    fsg->start_state = 0;
    fsg->final_state = 2 * n;
    std::vector<int> garbage;
    for (const char* phone : kPhones)
      garbage.push_back(fsg_model_word_add(fsg, garbage_word(phone).c_str()));
    for (int time = 0; time < 2; ++time) {
      for (int i = 0; i < n; ++i) {
        const auto word = static_cast<std::size_t>(i);
        const int from = time * n + i;
        if (!m_known[word]) {
          fsg_model_null_trans_add(fsg, from, from + 1, 0);
          continue;
        }
        fsg_model_trans_add(fsg, from, from + 1, logp(1 - m_tuning.skip),
                            fsg_model_word_add(fsg, m_keys[word].c_str()));
        fsg_model_null_trans_add(fsg, from, from + 1, logp(m_tuning.skip));
        for (const auto& rival : m_rivals[word])
          fsg_model_trans_add(fsg, from, from + 1, logp(m_tuning.rival),
                              fsg_model_word_add(fsg, rival.c_str()));
      }
    }
    if (n > 0) fsg_model_null_trans_add(fsg, n, 2 * n, logp(1 - m_tuning.repeat));
    for (int i = 0; i <= 2 * n; ++i)
      for (int g : garbage) fsg_model_trans_add(fsg, i, i, logp(m_tuning.garbage_phone), g);
    glist_free(fsg_model_null_trans_closure(fsg, nullptr));
    return fsg;
  }

  void measure_loudness(std::span<const float> piece) {
    const double quiet = std::pow(10.0, m_tuning.quiet_dbfs / 10);  // of the mean square
    for (float s : piece) {
      m_frame_energy += double(s) * s;
      if (++m_frame_fill < kFrame) continue;
      if (m_frame_energy / kFrame > quiet) ++m_loud_frames;
      m_frame_energy = 0;
      m_frame_fill = 0;
    }
  }

  // The model was trained with each utterance's cepstra less their mean over the utterance:
  // the search starts from this recording's own mean, as it would on the whole recording.
  void measure_mean(const int16* pcm, std::size_t n) {
    fe_t* fe = ps_get_fe(m_ps);
    while (n > 0) {
      int32 frames = kCepstraFrames;
      fe_process_frames(fe, &pcm, &n, m_cepstra, &frames, nullptr);
      add_to_mean(frames);
      if (frames == 0) break;
    }
  }

  void end_mean() {
    int32 frames = 0;
    fe_end_utt(ps_get_fe(m_ps), m_cepstra[0], &frames);
    add_to_mean(frames);
    if (m_mean_frames == 0) {
      m_mean = m_decoder.initial_mean;
      return;
    }
    for (auto& m : m_mean) m /= static_cast<mfcc_t>(m_mean_frames);
  }

  void add_to_mean(int32 frames) {
    for (int32 f = 0; f < frames; ++f)
      for (std::size_t c = 0; c < m_mean.size(); ++c) m_mean[c] += m_cepstra[f][c];
    m_mean_frames += frames;
  }

  bool quiet() const { return m_loud_frames < static_cast<int>(m_tuning.speech_seconds * 100); }

  // A path piece's frames, counted from its own pass's start, so that the two passes' pieces
  // line up. The recogniser counts frames from the stream's start, and the second pass is the
  // stream's second utterance. A best path covers its utterance from the first frame, so
  // `start`, taken from the path's first piece, is where the utterance began.
  static void utterance_frames(ps_seg_t* seg, int& start, int& first, int& last) {
    ps_seg_frames(seg, &first, &last);
    if (start < 0) start = first;
    first -= start;
    last -= start;
  }

  // The line's words on the best path, and how much of the speech went to the garbage phones.
  // The path's words are the line's, in order, once or twice; each is matched to the first
  // word of the line after the one matched before, or else from the line's start again.
  void read_line_path() {
    std::size_t next = 0;
    int start = -1;
    for (ps_seg_t* seg = ps_seg_iter(m_ps); seg; seg = ps_seg_next(seg)) {
      const char* name = ps_seg_word(seg);
      int first = 0, last = 0;
      utterance_frames(seg, start, first, last);
      const int frames = std::max(0, last - first + 1);
      if (name[0] == kGarbageMark) {
        m_garbage_frames += frames;
        continue;
      }
      const std::string word = path_word(name);
      auto found = std::find(m_keys.begin() + static_cast<long>(next), m_keys.end(), word);
      if (found == m_keys.end())  // the line said a second time
        found = std::find(m_keys.begin(), m_keys.end(), word);
      if (found == m_keys.end()) {  // another word said in its place
        m_garbage_frames += frames;
        continue;
      }
      next = static_cast<std::size_t>(found - m_keys.begin());
      int32 acoustic = 0, language = 0, backoff = 0;
      ps_seg_prob(seg, &acoustic, &language, &backoff);
      m_path.push_back({next++, first, last, acoustic});
      m_word_frames += frames;
    }
  }

  // The garbage phones' best path: its pieces' frames and acoustic scores.
  void read_loop_path() {
    int start = -1;
    for (ps_seg_t* seg = ps_seg_iter(m_ps); seg; seg = ps_seg_next(seg)) {
      int first = 0, last = 0;
      utterance_frames(seg, start, first, last);
      int32 acoustic = 0, language = 0, backoff = 0;
      ps_seg_prob(seg, &acoustic, &language, &backoff);
      if (last >= first) m_loop.push_back({0, first, last, acoustic});
    }
  }

  // What the garbage phones scored over frames first..last, each piece of their path counted
  // for the share of its frames that falls there.
  double loop_score(int first, int last) const {
    double score = 0;
    for (const PathWord& piece : m_loop) {
      const int overlap = std::min(last, piece.last) - std::max(first, piece.first) + 1;
      if (overlap > 0) score += double(piece.score) * overlap / (piece.last - piece.first + 1);
    }
    return score;
  }

  // When most of what was said is not the line's, the words found in it were found by
  // chance: a short word fits somewhere in any sentence.
  bool too_much_garbage() const {
    const int spoken = m_garbage_frames + m_word_frames;
    return spoken == 0 || m_garbage_frames > m_tuning.max_garbage_share * spoken;
  }

  bool finish() {
    m_phase = Phase::done;
    if (quiet()) {
      m_result.nothing_heard = true;
      return true;
    }
    if (m_path.empty() || too_much_garbage() || m_loop.empty()) return true;
    logmath_t* lmath = ps_get_logmath(m_ps);
    for (const PathWord& w : m_path) {
      // A short word's few frames say little: its ratio is spread as if over a longer word,
      // so that a moment's poor fit does not outweigh the rest of the line.
      const int frames = std::max(kLeastEvidenceFrames, w.last - w.first + 1);
      const double ratio = double(w.score) - loop_score(w.first, w.last);
      const auto evidence =
          static_cast<float>(logmath_log_to_ln(lmath, 1) * kScoreScale * ratio / frames);
      // A word said twice counts at its better saying.
      float& kept = m_result.evidence[w.index];
      kept = std::max(kept, evidence);
    }
    m_result.fit = m_result.evidence;
    against_the_line(m_result.evidence);
    for (std::size_t i = 0; i < m_result.words.size(); ++i)
      m_result.heard[i] = heard(m_result.fit[i], m_result.evidence[i]);
    return true;
  }

  bool heard(float fit, float evidence) const {
    switch (m_tuning.word_rule) {
      case WordRule::path:
        return fit > kNotSaid;
      case WordRule::fit:
        return fit >= m_tuning.min_evidence;
      case WordRule::against_line:
        break;
    }
    return evidence >= m_tuning.min_evidence;
  }

  // How well the phones fit at all depends on the voice, the microphone and the room as much
  // as on the words: each word is weighed against the middle word of its line, which a
  // learner saying the line mostly said right.
  static void against_the_line(std::vector<float>& evidence) {
    std::vector<float> said;
    for (float e : evidence)
      if (e > kNotSaid) said.push_back(e);
    if (said.empty()) return;
    std::nth_element(said.begin(), said.begin() + static_cast<long>(said.size() / 2), said.end());
    const float middle = said[said.size() / 2];
    for (float& e : evidence)
      if (e > kNotSaid) e -= middle;
  }

  std::unique_lock<std::mutex> m_lock;
  std::atomic<bool>& m_live;
  SphinxHearer::Decoder& m_decoder;
  ps_decoder_t* m_ps;
  HearingTuning m_tuning;
  std::vector<float> m_samples;
  Resampler m_resampler;
  std::vector<int16> m_pcm;  // the recording at the model's rate
  std::vector<std::string> m_keys;
  HeardLine m_result;
  bool m_searching = false;  // an utterance is open
  Phase m_phase = Phase::measuring;
  Build m_build = Build::rivals;
  std::vector<bool> m_known;                       // one per word found so far: in the dictionary
  std::vector<std::vector<std::string>> m_rivals;  // one per word found so far
  fsg_model_t* m_graph = nullptr;                  // the line's, until it is set up
  std::size_t m_at = 0;  // samples of m_pcm measured, then searched in each pass
  double m_frame_energy = 0;
  std::size_t m_frame_fill = 0;
  int m_loud_frames = 0;
  std::vector<mfcc_t> m_mean;
  long m_mean_frames = 0;
  mfcc_t** m_cepstra = nullptr;      // the decoder's
  std::optional<SearchFeed> m_feed;  // the pass's utterance's
  std::vector<PathWord> m_path;      // the line's words on the best path
  std::vector<PathWord> m_loop;      // the pieces of the garbage phones' path
  int m_garbage_frames = 0, m_word_frames = 0;
};

// The second pass's search: any phones, one after another, each at the line search's price of
// a garbage phone.
bool set_loop_search(ps_decoder_t* ps, const HearingTuning& tuning) {
  logmath_t* lmath = ps_get_logmath(ps);
  const float lw = cmd_ln_float32_r(ps_get_config(ps), "-lw");
  fsg_model_t* fsg = fsg_model_init(kLoopSearch, lmath, lw, 2);
  fsg->start_state = 0;
  fsg->final_state = 1;
  const auto logp = static_cast<int32>(logmath_log(lmath, tuning.garbage_phone) * lw);
  for (const char* phone : kPhones)
    fsg_model_trans_add(fsg, 0, 0, logp, fsg_model_word_add(fsg, garbage_word(phone).c_str()));
  fsg_model_null_trans_add(fsg, 0, 1, 0);
  glist_free(fsg_model_null_trans_closure(fsg, nullptr));
  const bool set = ps_set_fsg(ps, kLoopSearch, fsg) == 0;
  fsg_model_free(fsg);
  return set;
}

}  // namespace

std::unique_ptr<SphinxHearer> SphinxHearer::open(const HearingModel& model, std::string& error,
                                                 const HearingTuning& tuning) {
  for (const char* file : bundle::kSpeechModelFiles) {
    if (!std::filesystem::is_regular_file(model.acoustic_model / file)) {
      error = (model.acoustic_model / file).string() + ": the speech model's file is missing";
      return nullptr;
    }
  }
  if (!std::filesystem::is_regular_file(model.dictionary)) {
    error = model.dictionary.string() + ": the speech dictionary is missing";
    return nullptr;
  }
  auto decoder = std::make_unique<Decoder>();
  {
    std::lock_guard lock(g_setup);
    decoder->config =
        // The model is read into memory rather than mapped: the same on every platform, the
        // browser's file system included.
        cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", model.acoustic_model.c_str(), "-dict",
                    model.dictionary.c_str(), "-samprate", "16000", "-mmap", "no", "-logfn",
                    "/dev/null", nullptr);
    if (decoder->config) decoder->ps = ps_init(decoder->config);
  }
  if (!decoder->ps) {
    error = model.acoustic_model.string() + ": the speech model cannot be read";
    return nullptr;
  }
  for (const char* phone : kPhones) {
    if (ps_add_word(decoder->ps, garbage_word(phone).c_str(), phone, FALSE) < 0) {
      error = model.acoustic_model.string() + ": the speech model has no phone " + phone;
      return nullptr;
    }
  }
  if (!set_loop_search(decoder->ps, tuning)) {
    error = model.acoustic_model.string() + ": the speech model's phone loop cannot be built";
    return nullptr;
  }
  decoder->pronunciations = read_pronunciations(model.dictionary);
  feat_t* features = ps_get_feat(decoder->ps);
  decoder->initial_mean.resize(static_cast<std::size_t>(feat_cepsize(features)));
  cmn_live_get(features->cmn_struct, decoder->initial_mean.data());
  return std::unique_ptr<SphinxHearer>(new SphinxHearer(std::move(decoder), tuning));
}

SphinxHearer::SphinxHearer(std::unique_ptr<Decoder> decoder, const HearingTuning& tuning)
    : m_decoder(std::move(decoder)), m_tuning(tuning) {}

SphinxHearer::~SphinxHearer() = default;

HeardLine SphinxHearer::hear(std::span<const float> samples, int rate, std::string_view line_text) {
  auto pass = start(samples, rate, line_text);
  while (!pass->step(kModelRate)) {
  }
  return pass->result();
}

std::unique_ptr<HearingPass> SphinxHearer::start(std::span<const float> samples, int rate,
                                                 std::string_view line_text) {
  return std::make_unique<SphinxPass>(*m_decoder, m_in_use, m_live, m_tuning, samples, rate,
                                      line_text);
}

bool SphinxHearer::busy() const {
  if (m_live || !m_in_use.try_lock()) return true;
  m_in_use.unlock();
  return false;
}

}  // namespace speech
