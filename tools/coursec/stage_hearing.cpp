// The hearing report: the recorder's hearer given the course's lines as a learner might say
// them, and what it heard. The lines are said by the course's own voice (each line's first
// reading cut from the bundle's tracks) and by takes of voices the course does not use
// (hearing_takes below: every engine here, at other speeds and pitches, with noise, a room's
// echo, at 8, 16 and 44.1 kHz), each also with one word changed; and there are recordings that
// should hear nothing of the line. The recordings are split into a tuning half and a held-back
// half before anything is tuned (see Half), and the figures are given for both, at the
// hearer's own word decision, at the tuning half's best and by the best path alone.

#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <set>

#include "build_files.h"
#include "bundle/file_source.h"
#include "hearing_report.h"
#include "parallel.h"
#include "process.h"
#include "speech/hearing_job.h"
#include "speech/resample.h"
#include "speech/sphinx_hearer.h"
#include "stages.h"

namespace coursec {

namespace {

// Noise at `snr_db` below the speech's power, over the whole recording.
void add_noise(std::vector<float>& samples, double snr_db, unsigned seed) {
  // The power is averaged over samples louder than 0.003, so pauses do not pull the speech level
  // down and weaken the noise. With no such sample there is no level to measure, and the recording
  // stays as it is.
  double power = 0;
  long loud = 0;
  for (float s : samples)
    if (std::fabs(s) > 0.003f) power += double(s) * s, ++loud;
  if (loud == 0) return;
  // Mean power divided by the linear ratio is the noise variance. At 20 dB the ratio is 100, so
  // speech with an RMS of 0.1 (power 0.01) gets a variance of 0.0001 and a sigma of 0.01.
  const double sigma = std::sqrt(power / loud / std::pow(10.0, snr_db / 10));
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0, sigma);
  for (float& s : samples) s = static_cast<float>(std::clamp(s + noise(random), -1.0, 1.0));
}

// How a take's recording is made: a voice (its engine, pitch shift and speed), noise at an
// SNR (0: none), a room's echo, and the rate it is recorded at.
struct Take {
  const char* family;
  Voice voice;
  double snr_db;
  bool echo;
  int rate;
};

// The takes, fixed. The even ones are the tuning half's, the odd ones the held-back half's;
// and of the lines heard (every `--hearing-every`th of the course), the even ones are said in
// the tuning half and the odd ones in the held-back half. So the held-back figures come from
// voices, speeds and noises that no threshold was chosen on, saying other lines. Each family
// has takes in both halves.
const std::vector<Take>& hearing_takes() {
  static const std::vector<Take> takes = {
      {"eSpeak NG", {Engine::Espeak, "en-gb", 0, 1.0}, 0, false, 16000},
      {"eSpeak NG", {Engine::Espeak, "en-gb-x-rp+f3", 200, 1.1}, 30, false, 44100},
      {"eSpeak NG", {Engine::Espeak, "en-us+m3", -200, 1.2}, 20, false, 44100},
      {"eSpeak NG", {Engine::Espeak, "en-gb-scotland", 0, 0.9}, 0, true, 16000},
      {"eSpeak NG", {Engine::Espeak, "en-gb-x-gbclan+f4", 300, 0.8}, 20, false, 8000},
      {"eSpeak NG", {Engine::Espeak, "en-gb+m2", -100, 1.3}, 10, false, 44100},
      {"eSpeak NG", {Engine::Espeak, "en-gb-x-gbcwmd", 100, 1.0}, 20, true, 16000},
      {"eSpeak NG", {Engine::Espeak, "en-us+f2", 250, 1.15}, 0, false, 8000},
      {"Flite", {Engine::Flite, "kal", 0, 0.9}, 20, false, 8000},
      {"Flite", {Engine::Flite, "kal16", 0, 1.1}, 30, false, 16000},
      {"Flite", {Engine::Flite, "awb", -100, 1.0}, 0, true, 44100},
      {"Flite", {Engine::Flite, "rms", 0, 0.85}, 10, false, 16000},
      {"Flite", {Engine::Flite, "slt", 200, 1.2}, 0, false, 44100},
      {"Flite", {Engine::Flite, "awb", 100, 1.3}, 20, false, 8000},
      {"festival", {Engine::Festival, "cmu_us_slt_arctic_hts", -300, 0.8}, 20, false, 16000},
      {"festival", {Engine::Festival, "cmu_us_slt_arctic_hts", 0, 1.0}, 0, true, 44100},
      {"festival", {Engine::Festival, "cmu_us_slt_arctic_hts", 300, 1.25}, 30, false, 8000},
      {"festival", {Engine::Festival, "cmu_us_slt_arctic_hts", -150, 1.1}, 10, false, 44100},
  };
  return takes;
}

Half half_of(std::size_t index) {
  return index % 2 ? Half::held_back : Half::tuning;
}

const char* half_name(Half half) {
  return half == Half::tuning ? "tuning half" : "held-back half";
}

std::string speed_name(double tempo) {
  return tempo < 0.95 ? "slower (0.8-0.9)" : tempo <= 1.05 ? "own speed (1.0)" : "faster (1.1-1.3)";
}

std::string noise_name(const Take& t) {
  if (t.echo) return t.snr_db > 0 ? "room echo, 20 dB SNR" : "room echo";
  return t.snr_db > 0 ? std::to_string(static_cast<int>(t.snr_db)) + " dB SNR" : "no noise";
}

// A room's echo (sox's reverberation), through files in `work`.
std::vector<float> with_echo(const std::vector<float>& samples, const std::filesystem::path& work,
                             unsigned id) {
  const std::string stem = "echo." + std::to_string(::getpid()) + "." + std::to_string(id);
  const auto dry = work / (stem + ".dry.flac"), wet = work / (stem + ".wet.flac");
  std::string error;
  std::vector<float> out;
  if (write_speech(dry, samples, error) &&
      run_program({"sox", dry.string(), wet.string(), "reverb", "50", "50", "80"}, error))
    out = read_speech(wet, error).value_or(std::vector<float>{});
  std::filesystem::remove(dry);
  std::filesystem::remove(wet);
  return out;
}

std::vector<float> at_rate(const std::vector<float>& samples, int rate) {
  if (rate == kSpeechRate) return samples;
  speech::Resampler resampler(samples, kSpeechRate, rate);
  std::vector<float> out(resampler.output_size());
  resampler.fill(0, out);
  return out;
}

// `text` said by a take, as the learner's microphone would give it; empty when the engine
// cannot say it.
std::vector<float> take_recording(const Build& build, const Take& take, const std::string& text,
                                  unsigned seed) {
  std::string error;
  const auto file = build.maker->synthesize_once(text, take.voice, error);
  if (!file) return {};
  auto samples =
      without_silence(read_speech(*file, error).value_or(std::vector<float>{}), kHeardMargin);
  if (samples.empty()) return {};
  if (take.echo) samples = with_echo(samples, build.options.cache, seed);
  if (take.snr_db > 0) add_noise(samples, take.snr_db, seed);
  return at_rate(samples, take.rate);
}

// The recorder's hearer, one per worker.
class Hearers {
 public:
  Hearers(const scene::SpeechModelDef& model, int jobs) : m_model(model), m_hearers(jobs) {}
  // Opens the model when a worker first asks. The slot is read and filled without a lock, so the
  // worker number must be below the job count and not be used by two threads at once. The returned
  // pointer stays owned by this class; it is null when the model cannot be opened, and the next
  // call then tries again.
  speech::SphinxHearer* of(int worker) {
    auto& h = m_hearers[static_cast<std::size_t>(worker)];
    if (!h) {
      std::string error;
      h = speech::SphinxHearer::open({m_model.model_folder, m_model.dictionary}, error);
      if (!h) {
        std::lock_guard lock(m_mutex);
        m_error = error;
      }
    }
    return h.get();
  }
  std::string error() const { return m_error; }

 private:
  scene::SpeechModelDef m_model;
  std::vector<std::unique_ptr<speech::SphinxHearer>> m_hearers;
  std::mutex m_mutex;
  std::string m_error;
};

double thread_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Reads the VmRSS row, which Linux gives in kB: the 6 skips the label, atol passes over the blanks
// and stops at the unit. Without such a row the result is 0.
long resident_kib() {
  std::ifstream in("/proc/self/status");
  for (std::string row; std::getline(in, row);)
    if (row.rfind("VmRSS:", 0) == 0) return std::atol(row.c_str() + 6);
  return 0;
}

// The words of the course that are `length` letters long, for changing a word.
std::map<std::size_t, std::vector<std::string>> words_by_length(const CourseText& text) {
  // The set drops repeats and sorts the words, so the lists have the same order on each run and
  // the choice of a replacement can be repeated.
  std::set<std::string> all;
  for (const DialogueLine* line : text.lines())
    for (const auto& w : speech::line_words(line->say)) {
      const auto word = speech::dictionary_word(w);
      if (word.find_first_of("'-") == std::string::npos) all.insert(word);
    }
  std::map<std::size_t, std::vector<std::string>> by_length;
  for (const auto& w : all) by_length[w.size()].push_back(w);
  return by_length;
}

// A line's text with word `at` replaced by `word` (its punctuation kept), or left out when
// `word` is empty.
std::string with_word(const std::string& say, std::size_t at, const std::string& word) {
  auto words = speech::line_words(say);
  std::string& shown = words[at];
  // The word is looked for in a lower-cased copy because the shown word may have capitals; the
  // copy has the same length, so the offset fits the shown word too. If the dictionary form of
  // "Tea," is "tea", putting in "milk" gives "milk,".
  const std::string old = speech::dictionary_word(shown);
  std::string lower = shown;
  std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
  if (word.empty())
    shown.clear();
  else
    shown.replace(lower.find(old), old.size(), word);
  std::string text;
  for (const auto& w : words)
    if (!w.empty()) text += (text.empty() ? "" : " ") + w;
  return text;
}

// A word of line `line` changed into another course word of its length that the line does
// not have: the text said and which word changed; nothing for a short line or no such word.
std::optional<std::pair<std::string, std::size_t>> changed_line(
    const DialogueLine& line, const std::map<std::size_t, std::vector<std::string>>& by_length) {
  const auto words = speech::line_words(line.say);
  if (words.size() < 3) return std::nullopt;
  const std::size_t at = (static_cast<std::size_t>(line.number) * 7) % words.size();
  const auto same = by_length.find(speech::dictionary_word(words[at]).size());
  if (same == by_length.end()) return std::nullopt;
  const auto& candidates = same->second;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    const std::string& c =
        candidates[(static_cast<std::size_t>(line.number) * 13 + k) % candidates.size()];
    bool in_line = false;
    for (const auto& w : words) in_line = in_line || speech::dictionary_word(w) == c;
    if (!in_line) return std::pair{with_word(line.say, at, c), at};
  }
  return std::nullopt;
}

// One recording for the hearer and what its words are.
struct Recording {
  std::vector<float> samples;
  int rate = kSpeechRate;
  std::string line;  // the line the hearer is given
  Half half = Half::tuning;
  WordRole role = WordRole::said;
  int take = -1;
  int changed = -1;  // the word said otherwise, or -1
};

// The memory the loaded model adds, and the time to hear a 5 s recording, alone.
bool measure_cost(const scene::SpeechModelDef& model, const std::vector<LineInBundle>& lines,
                  const std::vector<std::vector<float>>& own) {
  // Resident memory alone misleads here: the allocator hands the model pages that the
  // tracks' decoding freed. The heap in use tells what the model holds.
  const long before = resident_kib();
  const std::size_t heap_before = mallinfo2().uordblks;
  std::string error;
  auto hearer = speech::SphinxHearer::open({model.model_folder, model.dictionary}, error);
  if (!hearer) {
    std::cerr << "coursec: " << error << '\n';
    return false;
  }
  hearer->hear(own[0], kSpeechRate, lines[0].line->say);
  const long after = resident_kib();
  const std::size_t heap_after = mallinfo2().uordblks;
  std::vector<double> seconds;
  double worst_piece = 0;
  for (std::size_t i = 0; i < lines.size() && seconds.size() < 20; ++i) {
    std::vector<float> five(own[i]);
    five.resize(5 * kSpeechRate, 0.0f);
    const double t0 = thread_seconds();
    hearer->hear(five, kSpeechRate, lines[i].line->say);
    seconds.push_back(thread_seconds() - t0);
    auto pass = hearer->start(five, kSpeechRate, lines[i].line->say);
    for (bool done = false; !done;) {
      const double s0 = thread_seconds();
      done = pass->step(speech::kSliceSamples);
      worst_piece = std::max(worst_piece, thread_seconds() - s0);
    }
  }
  std::sort(seconds.begin(), seconds.end());
  std::printf(
      "  model loaded and one line heard: %.1f MB more heap in use (%.1f MB more resident)\n",
      (double(heap_after) - double(heap_before)) / (1 << 20), (after - before) / 1024.0);
  std::printf(
      "  a 5 s recording: %.3f s of one core (median of %zu lines, slowest %.3f s); "
      "the slowest piece of 20 ms: %.2f ms\n",
      seconds[seconds.size() / 2], seconds.size(), seconds.back(), worst_piece * 1e3);
  return true;
}

// Every word of every recording, as heard.
std::vector<WordHeard> hear_all(Hearers& hearers, std::size_t count, int jobs,
                                const std::function<Recording(std::size_t)>& recording_of) {
  std::vector<std::vector<WordHeard>> each(count);
  for_each_in_parallel(count, jobs, [&](std::size_t i, int worker) {
    speech::SphinxHearer* hearer = hearers.of(worker);
    if (!hearer) return;
    const Recording r = recording_of(i);
    if (r.samples.empty()) return;
    const auto heard = hearer->hear(r.samples, r.rate, r.line);
    for (std::size_t k = 0; k < heard.words.size(); ++k) {
      const WordRole role = r.changed < 0                      ? r.role
                            : static_cast<int>(k) == r.changed ? WordRole::changed
                                                               : WordRole::beside_changed;
      each[i].push_back({r.half, role, r.take, heard.evidence[k], heard.fit[k],
                         speech::dictionary_word(heard.words[k])});
    }
  });
  std::vector<WordHeard> all;
  for (auto& e : each) all.insert(all.end(), e.begin(), e.end());
  return all;
}

// The takes' recordings: line j of the lines heard by each take of its half, said as it is
// and with a word changed.
std::vector<WordHeard> hear_takes(const Build& build, Hearers& hearers,
                                  const std::vector<LineInBundle>& lines) {
  const auto by_length = words_by_length(build.text);
  std::vector<std::pair<std::size_t, std::size_t>> pairs;  // take, line
  for (std::size_t t = 0; t < hearing_takes().size(); ++t)
    for (std::size_t j = 0; j < lines.size(); ++j)
      if (half_of(t) == half_of(j)) pairs.push_back({t, j});
  return hear_all(hearers, 2 * pairs.size(), build.options.jobs, [&](std::size_t i) {
    const auto [t, j] = pairs[i / 2];
    const Take& take = hearing_takes()[t];
    const DialogueLine& line = *lines[j].line;
    Recording r{{}, take.rate, line.say, half_of(j), WordRole::said, static_cast<int>(t), -1};
    const unsigned seed = static_cast<unsigned>(i * 31 + t);
    if (i % 2 == 0) {
      r.samples = take_recording(build, take, line.say, seed);
    } else if (const auto changed = changed_line(line, by_length)) {
      r.samples = take_recording(build, take, changed->first, seed);
      r.changed = static_cast<int>(changed->second);
    }
    return r;
  });
}

// The course's own voice: each line as it is, with a word changed, and the recordings that do
// not say the line: silence, noise alone, another line.
std::vector<WordHeard> hear_own_voice(const Build& build, Hearers& hearers,
                                      const std::vector<LineInBundle>& lines,
                                      const std::vector<std::vector<float>>& own) {
  const auto by_length = words_by_length(build.text);
  constexpr std::size_t kKinds = 5;
  return hear_all(hearers, kKinds * lines.size(), build.options.jobs, [&](std::size_t i) {
    const std::size_t j = i / kKinds;
    const DialogueLine& line = *lines[j].line;
    Recording r{{}, kSpeechRate, line.say, half_of(j), WordRole::not_said, -1, -1};
    switch (i % kKinds) {
      case 0:
        r.samples = own[j], r.role = WordRole::own;
        break;
      case 1:
        if (const auto changed = changed_line(line, by_length)) {
          std::string error;
          const auto file =
              build.maker->synthesize_once(changed->first, build.cast->voice_of(line), error);
          if (file)
            r.samples = without_silence(read_speech(*file, error).value_or(std::vector<float>{}),
                                        kHeardMargin);
          r.changed = static_cast<int>(changed->second);
        }
        break;
      case 2:
        r.samples.assign(3 * kSpeechRate, 0.0f);
        break;
      case 3: {
        r.samples.assign(3 * kSpeechRate, 0.0f);
        std::mt19937 random(static_cast<unsigned>(j));
        std::normal_distribution<float> n(0, 0.0316f);  // -30 dBFS
        for (float& s : r.samples) s = n(random);
        break;
      }
      default:
        r.samples = own[(j + lines.size() / 2) % lines.size()];
    }
    return r;
  });
}

// The figures of one half by `decision`: in all, per family, per speed, per noise, per rate,
// the course's own voice and what does not say the line.
void print_half(const std::vector<WordHeard>& words, Half half, const WordDecision& decision) {
  std::printf(" %s, words heard %s:\n", half_name(half), decision.name().c_str());
  const auto in_half = [half](const WordHeard& w) { return w.half == half; };
  const auto of_takes = [&](auto key) {
    std::map<std::string, HearingFigures> groups;
    for (const WordHeard& w : words)
      if (in_half(w) && w.take >= 0)
        groups[key(hearing_takes()[static_cast<std::size_t>(w.take)])].add(w, decision.heard(w));
    for (const auto& [name, f] : groups) print_figures(name, f);
  };
  print_figures("voices not the course's, all", figures(words, decision, [&](const WordHeard& w) {
                  return in_half(w) && w.take >= 0;
                }));
  of_takes([](const Take& t) { return std::string(t.family); });
  of_takes([](const Take& t) { return speed_name(t.voice.tempo); });
  of_takes([](const Take& t) { return noise_name(t); });
  of_takes([](const Take& t) { return std::to_string(t.rate) + " Hz"; });
  print_figures("the course's own voice (and a word changed)",
                figures(words, decision, [&](const WordHeard& w) {
                  return in_half(w) && w.take < 0 && w.role != WordRole::not_said;
                }));
  print_figures("silence, noise alone, another line",
                figures(words, decision, [&](const WordHeard& w) {
                  return in_half(w) && w.role == WordRole::not_said;
                }));
}

// Every word heard, a row each, for weighing other rules than the hearer's.
std::string words_table(const std::vector<WordHeard>& words) {
  static const char* const kRoles[] = {"said", "own", "changed", "beside_changed", "not_said"};
  std::string table = "half\trole\ttake\tfamily\tword\tevidence\tfit\n";
  for (const WordHeard& w : words) {
    char row[256];
    std::snprintf(row, sizeof row, "%s\t%s\t%d\t%s\t%s\t%.4f\t%.4f\n",
                  w.half == Half::tuning ? "tuning" : "held_back", kRoles[static_cast<int>(w.role)],
                  w.take,
                  w.take >= 0 ? hearing_takes()[static_cast<std::size_t>(w.take)].family : "-",
                  w.word.c_str(), w.evidence, w.fit);
    table += row;
  }
  return table;
}

// The tuning half's sweeps of each word rule, and both halves' figures by the hearer's own
// decision, by the tuning half's best and by the best path alone.
void print_decisions(const std::vector<WordHeard>& words) {
  const speech::HearingTuning own_tuning;
  const WordDecision mine{own_tuning.word_rule, own_tuning.min_evidence};
  std::vector<WordFilter> families;
  for (const char* family : {"eSpeak NG", "Flite", "festival"})
    families.push_back([family](const WordHeard& w) {
      return w.take >= 0 &&
             std::string(hearing_takes()[static_cast<std::size_t>(w.take)].family) == family;
    });
  for (const auto rule :
       {speech::WordRule::path, speech::WordRule::fit, speech::WordRule::against_line})
    print_sweep(words, rule, -5, 0, 0.25, families);
  const WordDecision best = best_decision(words, families);
  const auto same = [](const WordDecision& a, const WordDecision& b) {
    return a.rule == b.rule &&
           (a.rule == speech::WordRule::path || std::fabs(a.threshold - b.threshold) < 1e-6);
  };
  std::printf("the hearer's own decision (tuning score %.3f)%s:\n",
              tuning_score(words, mine, families),
              same(best, mine) ? ", the tuning half's best too" : "");
  for (const Half half : {Half::tuning, Half::held_back}) print_half(words, half, mine);
  if (!same(best, mine)) {
    std::printf("the tuning half's best decision (tuning score %.3f):\n",
                tuning_score(words, best, families));
    for (const Half half : {Half::tuning, Half::held_back}) print_half(words, half, best);
  }
  const WordDecision path{speech::WordRule::path, 0};
  if (!same(path, mine) && !same(path, best)) {
    std::printf("the best path alone (tuning score %.3f):\n", tuning_score(words, path, families));
    for (const Half half : {Half::tuning, Half::held_back}) print_half(words, half, path);
  }
}

}  // namespace

bool hearing_stage(Build& build) {
  if (!build.options.hearing_report) return true;
  if (!build.library->speech || build.library->speech->model_folder.empty()) {
    std::cerr << "coursec: the bundle names no speech model\n";
    return false;
  }
  const scene::SpeechModelDef& model = *build.library->speech;
  auto in_bundle = lines_in_bundle(build);
  std::vector<LineInBundle> lines;
  for (std::size_t i = 0; i < in_bundle.size(); i += build.options.hearing_every)
    lines.push_back(in_bundle[i]);
  std::vector<std::vector<float>> own(lines.size());
  for_each_in_parallel(lines.size(), build.options.jobs, [&](std::size_t i, int) {
    const LineInBundle& l = lines[i];
    const bundle::DiskSource folder(l.track_audio.parent_path());
    audio::Decoder decoder;
    const auto file = folder.open(l.track_audio.filename().string());
    if (!file.asset || !decoder.open(file.asset)) return;
    const long long end = l.slow_begin >= 0 ? l.slow_begin : l.segment_end;
    own[i] = without_silence(cut_track(decoder, l.segment_begin, end), kHeardMargin);
  });
  const speech::HearingTuning tuning;
  std::printf(
      "coursec: the recorder's hearing, %zu lines, %zu takes of other voices; each word with %zu "
      "rivals at %g\n",
      lines.size(), hearing_takes().size(), tuning.rivals, tuning.rival);
  if (lines.empty()) return true;
  if (!measure_cost(model, lines, own)) return false;

  Hearers hearers(model, build.options.jobs);
  std::vector<WordHeard> words = hear_own_voice(build, hearers, lines, own);
  if (!hearers.error().empty()) {
    std::cerr << "coursec: " << hearers.error() << '\n';
    return false;
  }
  const auto takes = hear_takes(build, hearers, lines);
  words.insert(words.end(), takes.begin(), takes.end());

  print_decisions(words);
  write_if_changed(build.state / "hearing_words.tsv", words_table(words));
  std::printf("Every word: %s\n", (build.state / "hearing_words.tsv").string().c_str());
  return true;
}

}  // namespace coursec
