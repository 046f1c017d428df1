// The hearing report: the recorder's hearer given the course's lines as a learner might say
// them, and what it heard. The lines are the course's own voice (each line's first reading
// cut from the bundle's tracks), voices the course does not use with noise added, a line with
// one word changed or left out, and recordings that should hear nothing of the line.

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <numeric>
#include <random>
#include <set>

#include "bundle/file_source.h"
#include "parallel.h"
#include "speech/hearing_job.h"
#include "speech/sphinx_hearer.h"
#include "stages.h"

namespace coursec {

namespace {

// What one group of recordings was heard as.
struct Tally {
  long words = 0, heard = 0;
  long nothing = 0, recordings = 0;
  // The changed or left-out word, and the others of its line.
  long target = 0, target_missed = 0;
  long others = 0, others_heard = 0;

  // Sums raw counts, so the percentages of a joined tally weigh each word alike, not each
  // recording.
  void add(const Tally& t) {
    words += t.words, heard += t.heard, nothing += t.nothing, recordings += t.recordings;
    target += t.target, target_missed += t.target_missed;
    others += t.others, others_heard += t.others_heard;
  }
  double heard_percent() const { return words ? 100.0 * heard / words : 0; }
};

// Turns one hearing into counts. The target is the index of the altered word among the line's
// words, or -1 when no word was altered, which leaves the target and others counts at zero.
Tally tally(const speech::HeardLine& heard, int target) {
  Tally t;
  t.recordings = 1;
  t.nothing = heard.nothing_heard ? 1 : 0;
  t.words = static_cast<long>(heard.words.size());
  t.heard = heard.heard_count();
  if (target >= 0) {
    t.target = 1;
    t.target_missed = heard.heard[static_cast<std::size_t>(target)] ? 0 : 1;
    t.others = t.words - 1;
    // The target is taken off the heard count only when it was itself heard. With 6 words, 4 heard
    // and the target among them, others_heard is 4 - 1 = 3 of 5; with the target missed it is 4 -
    // 0 = 4 of 5.
    t.others_heard = t.heard - (1 - t.target_missed);
  }
  return t;
}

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

// The voices the course does not speak with, as speaker types.
struct OtherVoice {
  const char* type;
  Voice voice;
};
const std::vector<OtherVoice>& other_voices() {
  static const std::vector<OtherVoice> voices = {
      {"eSpeak NG en-gb, male", {Engine::Espeak, "en-gb", 0, 1.0}},
      {"eSpeak NG en-gb+f4, higher (+300 cents)", {Engine::Espeak, "en-gb+f4", 300, 1.0}},
      {"eSpeak NG en-us+m3, faster (1.2), lower (-200 cents)",
       {Engine::Espeak, "en-us+m3", -200, 1.2}},
      {"Flite kal (8 kHz), slower (0.9)", {Engine::Flite, "kal", 0, 0.9}},
  };
  return voices;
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

void print_row(const std::string& name, const Tally& t) {
  std::printf("  %-58s %5.1f %% of %ld words heard", name.c_str(), t.heard_percent(), t.words);
  if (t.nothing) std::printf("; nothing heard in %ld of %ld", t.nothing, t.recordings);
  std::printf("\n");
}

}  // namespace

// Returns true at once when no report was asked for. The figures are printed, not judged: poor
// hearing does not fail the stage, while a model that is missing or cannot be opened does.
bool hearing_stage(Build& build) {
  if (!build.options.hearing_report) return true;
  if (!build.library->speech || build.library->speech->model_folder.empty()) {
    std::cerr << "coursec: the bundle names no speech model\n";
    return false;
  }
  const int jobs = build.options.jobs;
  const scene::SpeechModelDef& model = *build.library->speech;

  // The memory the loaded model adds, and the time to hear a 5 s recording, alone.
  auto in_bundle = lines_in_bundle(build);
  std::vector<LineInBundle> lines;
  // Takes a sample of the lines: a hearing_every of 10 picks indexes 0, 10, 20 and so on. It must
  // be at least 1, or the loop would not advance.
  for (std::size_t i = 0; i < in_bundle.size(); i += build.options.hearing_every)
    lines.push_back(in_bundle[i]);
  const int rate = kSpeechRate;
  std::vector<std::vector<float>> own(lines.size());
  for_each_in_parallel(lines.size(), jobs, [&](std::size_t i, int) {
    const LineInBundle& l = lines[i];
    const bundle::DiskSource folder(l.track_audio.parent_path());
    audio::Decoder decoder;
    const auto file = folder.open(l.track_audio.filename().string());
    if (!file.asset || !decoder.open(file.asset)) return;
    // The first reading ends where the second begins; with a negative slow_begin the cut runs to
    // the segment's end.
    const long long end = l.slow_begin >= 0 ? l.slow_begin : l.segment_end;
    own[i] = without_silence(cut_track(decoder, l.segment_begin, end), kHeardMargin);
  });

  std::printf("coursec: the recorder's hearing, %zu lines\n", lines.size());
  if (lines.empty()) return true;
  {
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
    // One line is heard before memory is measured again, so what the hearer allocates while
    // hearing is counted with the model.
    hearer->hear(own[0], rate, lines[0].line->say);
    const long after = resident_kib();
    const std::size_t heap_after = mallinfo2().uordblks;
    std::vector<double> seconds;
    double worst_slice = 0;
    for (std::size_t i = 0; i < lines.size() && seconds.size() < 20; ++i) {
      std::vector<float> five(own[i]);
      five.resize(5 * rate, 0.0f);
      const double t0 = thread_seconds();
      hearer->hear(five, rate, lines[i].line->say);
      seconds.push_back(thread_seconds() - t0);
      auto pass = hearer->start(five, rate, lines[i].line->say);
      for (bool done = false; !done;) {
        const double s0 = thread_seconds();
        done = pass->step(speech::kSliceSamples);
        worst_slice = std::max(worst_slice, thread_seconds() - s0);
      }
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf(
        "  model loaded and one line heard: %.1f MB more heap in use (%.1f MB more resident)\n",
        (double(heap_after) - double(heap_before)) / (1 << 20), (after - before) / 1024.0);
    std::printf(
        "  a 5 s recording: %.3f s of one core (median of %zu lines, slowest %.3f s); "
        "the slowest slice of 0.1 s: %.1f ms\n",
        seconds[seconds.size() / 2], seconds.size(), seconds.back(), worst_slice * 1e3);
  }

  Hearers hearers(model, jobs);
  // Hears the recordings in parallel and sums their tallies. The callback runs on a worker thread
  // and gives the samples, the text to listen for and the target index. Empty samples mean skip:
  // the tally stays zero and the recording is not counted. Each index writes its own slot, so the
  // tallies need no lock.
  const auto hear_all = [&](std::size_t count, auto recording_of) {
    std::vector<Tally> tallies(count);
    for_each_in_parallel(count, jobs, [&](std::size_t i, int worker) {
      speech::SphinxHearer* hearer = hearers.of(worker);
      if (!hearer) return;
      const auto [samples, text, target] = recording_of(i);
      if (samples.empty()) return;
      const auto h = hearer->hear(samples, rate, text);
      tallies[i] = tally(h, target);
    });
    Tally total;
    for (const auto& t : tallies) total.add(t);
    return total;
  };
  using Recording = std::tuple<std::vector<float>, std::string, int>;

  print_row("the course's own voice", hear_all(lines.size(), [&](std::size_t i) {
              return Recording{own[i], lines[i].line->say, -1};
            }));
  // Workers without a hearer leave their tallies at zero, so the error is looked at after the
  // first row, before more rows are built on such figures.
  if (!hearers.error().empty()) {
    std::cerr << "coursec: " << hearers.error() << '\n';
    return false;
  }

  // Other voices, with noise.
  Tally others;
  for (std::size_t v = 0; v < other_voices().size(); ++v) {
    const Tally t = hear_all(lines.size(), [&](std::size_t i) {
      std::string error;
      const auto file =
          build.maker->synthesize_once(lines[i].line->say, other_voices()[v].voice, error);
      if (!file) return Recording{{}, "", -1};
      auto samples = read_speech(*file, error).value_or(std::vector<float>{});
      samples = without_silence(samples, kHeardMargin);
      // The seed differs for each pair of line and voice, as v stays below 31, and is the same on
      // each run, so reports can be compared.
      add_noise(samples, 20, static_cast<unsigned>(i * 31 + v));
      return Recording{samples, lines[i].line->say, -1};
    });
    print_row(std::string(other_voices()[v].type) + ", 20 dB SNR", t);
    others.add(t);
  }
  print_row("all other voices", others);

  // One word changed or left out, in the line's own voice.
  const auto by_length = words_by_length(build.text);
  for (const bool left_out : {false, true}) {
    const Tally t = hear_all(lines.size(), [&](std::size_t i) {
      const DialogueLine& line = *lines[i].line;
      const auto words = speech::line_words(line.say);
      if (words.size() < 3) return Recording{{}, "", -1};
      const std::size_t at = (static_cast<std::size_t>(line.number) * 7) % words.size();
      const std::string old = speech::dictionary_word(words[at]);
      std::string other;
      if (!left_out) {
        const auto same = by_length.find(old.size());
        if (same == by_length.end()) return Recording{{}, "", -1};
        const auto& candidates = same->second;
        for (std::size_t k = 0; k < candidates.size() && other.empty(); ++k) {
          const std::string& c =
              candidates[(static_cast<std::size_t>(line.number) * 13 + k) % candidates.size()];
          bool in_line = false;
          for (const auto& w : words) in_line = in_line || speech::dictionary_word(w) == c;
          if (!in_line) other = c;
        }
        if (other.empty()) return Recording{{}, "", -1};
      }
      std::string error;
      const auto file = build.maker->synthesize_once(with_word(line.say, at, other),
                                                     build.cast->voice_of(line), error);
      if (!file) return Recording{{}, "", -1};
      auto samples = read_speech(*file, error).value_or(std::vector<float>{});
      // The hearer gets the unchanged line as its text, so the index still points at the word that
      // was not said.
      return Recording{without_silence(samples, kHeardMargin), line.say, static_cast<int>(at)};
    });
    std::printf("  %-58s %5.1f %% of %ld marked not heard; %5.1f %% of the other %ld words heard\n",
                left_out ? "one word left out" : "one word changed (same length)",
                t.target ? 100.0 * t.target_missed / t.target : 0, t.target,
                t.others ? 100.0 * t.others_heard / t.others : 0, t.others);
  }

  // Recordings that do not say the line.
  print_row("silence (3 s)", hear_all(lines.size(), [&](std::size_t i) {
              return Recording{std::vector<float>(3 * rate, 0.0f), lines[i].line->say, -1};
            }));
  print_row("noise alone (3 s, -30 dBFS)", hear_all(lines.size(), [&](std::size_t i) {
              std::vector<float> noise(3 * rate, 0.0f);
              std::mt19937 random(static_cast<unsigned>(i));
              // -30 dBFS as an amplitude: 10^(-30/20) is about 0.0316.
              std::normal_distribution<float> n(0, 0.0316f);
              for (float& s : noise) s = n(random);
              return Recording{noise, lines[i].line->say, -1};
            }));
  print_row("another line (the course's voice)", hear_all(lines.size(), [&](std::size_t i) {
              // Shifts by half the list: of 10 lines, index 7 gets recording (7 + 5) % 10 = 2.
              // With two or more lines the shift never lands on the line itself.
              return Recording{own[(i + lines.size() / 2) % lines.size()], lines[i].line->say, -1};
            }));
  return true;
}

}  // namespace coursec
