/*
 * Measures how well built speech can be understood by cutting it out of the decoded tracks,
 * letting a recogniser hear it and counting word errors against the script. listen_to_lines comes
 * first: it spreads the lines over workers, and each line goes through listen_to, which takes the
 * heard text from the cache folder or cuts, trims and listens, then scores it. The HeardLine
 * results, in the order of the input, feed the print and table functions, which only read them.
 * Scores are worked out anew on each run, since the cache holds heard text, pitch and length but
 * no error counts.
 */
#include "intelligibility.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <ostream>
#include <set>
#include <sstream>
#include <thread>

#include "audio/decoder.h"
#include "bundle/file_source.h"
#include "course_plan.h"
#include "parallel.h"
#include "speech.h"

namespace coursec {

// Positions count stereo frames, not single floats. The result is empty for an empty range or a
// failed seek, and shorter than asked for when the decoder runs out before `end`.
std::vector<float> cut_track(audio::Decoder& decoder, long long begin, long long end) {
  std::vector<float> mono;
  if (end <= begin || !decoder.seek(begin)) return mono;
  // Two interleaved floats a frame, so one read holds at most 8192 frames.
  std::vector<float> stereo(2 * 8192);
  for (long long at = begin; at < end;) {
    const int want = static_cast<int>(std::min<long long>(8192, end - at));
    const int got = decoder.read_stereo(stereo.data(), want);
    if (got <= 0) break;
    // Even indexes are the left channel; the right one is dropped.
    for (int i = 0; i < got; ++i) mono.push_back(stereo[2 * static_cast<std::size_t>(i)]);
    at += got;
  }
  return mono;
}

// Samples that are all quiet, or none at all, give an empty result whatever the margin.
std::vector<float> without_silence(const std::vector<float>& samples, long margin) {
  constexpr float kFloor = 0.003f;
  const auto loud = [](float s) { return std::fabs(s) > kFloor; };
  auto first = std::find_if(samples.begin(), samples.end(), loud);
  // The search runs backwards, and base() turns its hit into the position just after the last loud
  // sample, which makes [first, last) a normal forward range. With nothing loud, first is the end
  // and last the beginning, which the next test catches.
  auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
  if (first >= last) return {};
  // The margin stops at the ends of the samples: with a margin of 11025 and the first loud sample
  // at 4000, the result starts at 0.
  first -= std::min<long>(margin, first - samples.begin());
  last += std::min<long>(margin, samples.end() - last);
  return std::vector<float>(first, last);
}

namespace {

namespace fs = std::filesystem;

// Cached records are a few lines of text: one value a line.
std::vector<std::string> read_record(const fs::path& path) {
  // A file that cannot be opened leaves the list empty, so callers recognise a missing record by
  // its number of fields.
  std::vector<std::string> fields;
  std::ifstream in(path);
  for (std::string field; std::getline(in, field);) fields.push_back(field);
  return fields;
}

// The record is written under a temporary name and then renamed, so another worker reading the
// same path does not meet a half-written one. The thread's hash in the name keeps workers that
// write the same record out of each other's temporary file.
void write_record(const fs::path& path, const std::vector<std::string>& fields) {
  const fs::path tmp = path.string() + "." +
                       std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())) +
                       ".tmp";
  {
    // The inner block closes the stream, and so flushes it, before the rename.
    std::ofstream out(tmp);
    for (const auto& f : fields) out << f << '\n';
  }
  // A failed rename is no error for the run: the temporary file is removed and the line is simply
  // listened to again next time.
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) fs::remove(tmp, ec);
}

// Fills `out` for one line. `decoder` must belong to this line's track and to the calling worker
// alone, because it is left open for the worker's next line on that track.
void listen_to(const LineInBundle& in, HeardLine& out, Recogniser& ears, audio::Decoder& decoder,
               const fs::path& cache) {
  out.line = in.line;
  out.voice = in.voice;
  out.has_second = in.slow_begin >= 0;
  // The key joins the recogniser's version and the line's speech sources, so a change in either
  // leads to a new record name and a new hearing.
  const fs::path record =
      cache / (content_hash(std::string(kRecogniserVersion) + "\n" + in.source_key) + ".txt");
  auto fields = read_record(record);
  // A complete record has four fields: pitch with length, first reading, second reading and a
  // closing mark. The second reading may be an empty line, but it still counts as a field.
  if (fields.size() != 4) {
    const bundle::DiskSource folder(in.track_audio.parent_path());
    const auto file = folder.open(in.track_audio.filename().string());
    if (decoder.is_open() || (file.asset && decoder.open(file.asset))) {
      // Without a second reading the first one runs to the end of the segment.
      const long long first_end = out.has_second ? in.slow_begin : in.segment_end;
      const auto first = cut_track(decoder, in.segment_begin, first_end);
      // The second reading follows the first after a pause: it is heard from within that
      // pause, as the first is from within the quiet before it.
      const auto second =
          out.has_second
              ? cut_track(decoder, std::max(in.segment_begin, in.slow_begin - kHeardMargin),
                          in.segment_end)
              : std::vector<float>{};
      const int rate = decoder.rate();
      // Pitch and length are taken from speech trimmed without a margin, so the quiet around it
      // does not lengthen the time used for the pace. The recogniser below gets the same cut with
      // the margin kept.
      const auto first_speech = without_silence(first);
      char numbers[64];
      std::snprintf(numbers, sizeof numbers, "%.2f %.3f", median_pitch(first_speech, rate),
                    double(first_speech.size()) / rate);
      fields = {numbers, ears.hear(without_silence(first, kHeardMargin), rate),
                out.has_second ? ears.hear(without_silence(second, kHeardMargin), rate) : "",
                "heard"};
      write_record(record, fields);
    } else {
      // This result is not written to the cache, so the next run tries the track again. With
      // nothing heard every word counts as missed: a line of 6 words scores 6 errors of 6.
      fields = {"0 0", "", "", ""};
    }
  }
  // Fresh and cached lines both pass through the text form, such as "118.25 2.340", so their
  // figures are rounded alike and repeated runs report the same numbers.
  std::istringstream(fields[0]) >> out.pitch >> out.seconds;
  out.heard_first = fields[1];
  out.heard_second = fields[2];
  out.first = word_errors(in.line->say, out.heard_first);
  if (out.has_second) out.second = word_errors(in.second_said, out.heard_second);

  if (in.engine_voice.empty()) return;
  // The extra "engine" part keeps these keys apart from those of the built lines. Only the file's
  // name enters the key, so the record is reused for as long as that name stays the same.
  const fs::path engine_record =
      cache / (content_hash(std::string(kRecogniserVersion) + "\nengine\n" +
                            in.engine_voice.filename().string()) +
               ".txt");
  auto engine_fields = read_record(engine_record);
  if (engine_fields.size() != 1) {
    std::string error;
    auto samples = read_speech(in.engine_voice, error);
    if (samples) {
      // The cached speech is trimmed: the same quiet around it as the built line has.
      samples->insert(samples->begin(), kHeardMargin, 0.0f);
      samples->insert(samples->end(), kHeardMargin, 0.0f);
    }
    engine_fields = {samples ? ears.hear(*samples, kSpeechRate) : ""};
    write_record(engine_record, engine_fields);
  }
  out.has_engine = true;
  out.heard_engine = engine_fields[0];
  out.engine = word_errors(in.line->say, out.heard_engine);
}

// The rate can exceed 1, because extra heard words count as errors too: 6 errors against 3 words
// give 2.0. A text without words rates 0 instead of dividing by zero.
double rate_of(const WordErrors& e) {
  return e.words ? double(e.errors) / e.words : 0.0;
}

std::string percent(int errors, int words) {
  char s[16];
  std::snprintf(s, sizeof s, "%5.1f %%", words ? 100.0 * errors / words : 0.0);
  return s;
}

bool is_woman(const std::string& label) {
  return label.find("woman") != std::string::npos;
}

// Ranks run from youngest to oldest. Any other text, the empty one included, ranks as oldest.
int age_rank(const std::string& age) {
  return age == "child" ? 0 : age == "young" ? 1 : age == "adult" ? 2 : 3;
}

}  // namespace

std::optional<std::vector<HeardLine>> listen_to_lines(const std::vector<LineInBundle>& lines,
                                                      const ListenOptions& options,
                                                      std::string& error) {
  // This overload throws if the folder cannot be created.
  fs::create_directories(options.cache);
  {
    // One recogniser is loaded and dropped first, so that a missing model ends the run with a
    // message before any worker starts. This happens even if every line is cached.
    Recogniser probe;
    if (!probe.ready()) {
      error = probe.error();
      return std::nullopt;
    }
  }
  // Sized once and never grown: each worker writes only to its own line's element, which needs no
  // lock and keeps the order of `lines`.
  std::vector<HeardLine> heard(lines.size());
  // One recogniser, and one decoder per track, for each worker: both keep state while working.
  const int jobs = std::max(1, options.jobs);
  // Both lists are indexed by worker number, so they need one element for each of the `jobs`
  // workers. A recogniser is made at its worker's first line, and a decoder entry when the worker
  // first meets that track.
  std::vector<std::unique_ptr<Recogniser>> ears(static_cast<std::size_t>(jobs));
  std::vector<std::map<fs::path, audio::Decoder>> decoders(static_cast<std::size_t>(jobs));
  for_each_in_parallel(lines.size(), jobs, [&](std::size_t i, int worker) {
    auto& mine = ears[static_cast<std::size_t>(worker)];
    if (!mine) mine = std::make_unique<Recogniser>();
    listen_to(lines[i], heard[i], *mine,
              decoders[static_cast<std::size_t>(worker)][lines[i].track_audio], options.cache);
  });
  return heard;
}

void print_narration_intelligibility(std::ostream& out, std::ostream& warnings,
                                     const std::vector<NarrationSegment>& segments,
                                     const std::vector<HeardLine>& heard,
                                     const ListenOptions& options) {
  // The pace is the learner's: words over the time from the first word to the last, pauses
  // between sentences included.
  struct Sum {
    WordErrors errors;
    double seconds = 0;
  };
  std::map<std::string, Sum> by_track;
  // The map sorts by name; this list keeps the tracks in the order they first appear.
  std::vector<std::string> order;
  Sum all;
  std::vector<std::size_t> worst;
  // Segments and heard lines are paired by index alone, so both lists must be in the same order.
  for (std::size_t i = 0; i < heard.size() && i < segments.size(); ++i) {
    const WordErrors& e = heard[i].first;
    if (!by_track.count(segments[i].track)) order.push_back(segments[i].track);
    // Errors and words are summed before dividing, so long segments weigh more: 1 of 2 and 0 of 8
    // give 10 %, not the 25 % that averaging the rates would give.
    for (Sum* sum : {&by_track[segments[i].track], &all}) {
      sum->errors.errors += e.errors;
      sum->errors.words += e.words;
      sum->seconds += heard[i].seconds;
    }
    worst.push_back(i);
    // A rate exactly at the threshold earns no warning.
    if (rate_of(e) > options.warn_above) {
      const NarrationSegment& s = segments[i];
      warnings << "content/" << (s.topic ? s.topic->file : "grammar") << ":"
               << (s.slide ? s.slide->source_line : 1) << ": warning: the narration of slide \""
               << (s.slide ? s.slide->heading : "") << "\" has " << percent(e.errors, e.words)
               << " word errors\n";
    }
  }
  // As an example of the pace, 45 words in 18 seconds are 60 * 45 / 18 = 150 words a minute. A
  // track with no measured speech shows 0.
  auto row = [&](const std::string& name, const Sum& sum) {
    char line[96];
    std::snprintf(line, sizeof line, "  %-7s %s  of %4d words, %3.0f words a minute\n",
                  name.c_str(), percent(sum.errors.errors, sum.errors.words).c_str(),
                  sum.errors.words, sum.seconds > 0 ? 60 * sum.errors.words / sum.seconds : 0.0);
    out << line;
  };
  out << "Intelligibility of the grammar narration: word errors and pace per track\n";
  for (const auto& track : order) row(track, by_track[track]);
  row("all", all);
  out << "  (" << heard.size() << " segments)\n";
  std::sort(worst.begin(), worst.end(), [&](std::size_t a, std::size_t b) {
    return rate_of(heard[a].first) > rate_of(heard[b].first);
  });
  out << "Worst segments:\n";
  for (std::size_t k = 0; k < worst.size() && k < 5; ++k) {
    const NarrationSegment& s = segments[worst[k]];
    out << "  " << s.track << " segment " << s.segment << " (" << (s.slide ? s.slide->heading : "")
        << ")" << percent(heard[worst[k]].first.errors, heard[worst[k]].first.words) << "\n";
  }
}

void print_intelligibility(std::ostream& out, std::ostream& warnings, const CourseText& text,
                           const std::vector<HeardLine>& heard, const ListenOptions& options) {
  struct Sum {
    int lines = 0;
    WordErrors first, second, engine;
  };
  auto add = [](WordErrors& to, const WordErrors& e) {
    to.errors += e.errors;
    to.words += e.words;
  };
  std::map<std::string, Sum> by_speaker;
  std::vector<std::string> order;
  Sum all;
  for (const auto& h : heard) {
    const std::string who = h.line->who == kNoPhoto ? std::string(kNoPhoto) : h.line->who;
    if (!by_speaker.count(who)) order.push_back(who);
    for (Sum* s : {&by_speaker[who], &all}) {
      ++s->lines;
      add(s->first, h.first);
      if (h.has_second) add(s->second, h.second);
      if (h.has_engine) add(s->engine, h.engine);
    }
  }
  // The engine column appears only when at least one line was compared with the engine's own
  // voice; the heading and every row must follow the same flag.
  const bool engine = all.engine.words > 0;
  out << "Intelligibility (pocketsphinx, generic US English model): word errors per speaker\n";
  out << "  speaker    name        voice                            lines   first   second"
      << (engine ? "   engine voice alone" : "") << '\n';
  // The field widths here match the spacing of the heading above. A speaker without second
  // readings shows 0.0 % in that column, since percent gives 0 for no words.
  auto row = [&](const std::string& label, const std::string& name, const std::string& voice,
                 const Sum& s) {
    char head[96];
    std::snprintf(head, sizeof head, "  %-10s %-11s %-32s %5d", label.c_str(), name.c_str(),
                  voice.c_str(), s.lines);
    out << head << ' ' << percent(s.first.errors, s.first.words) << ' '
        << percent(s.second.errors, s.second.words);
    if (engine) out << "  " << percent(s.engine.errors, s.engine.words);
    out << '\n';
  };
  for (const auto& who : order) {
    const Speaker* s = text.speaker(who);
    // Stays the speaker's one voice while all their lines agree. At the first different voice it
    // becomes "one a lesson", and it keeps that text because no later voice equals it.
    std::string voice;
    for (const auto& h : heard)
      if (h.line->who == who) voice = voice.empty() || voice == h.voice ? h.voice : "one a lesson";
    row(who, s ? s->name : "narrator", voice, by_speaker[who]);
  }
  row("all", "", "", all);

  std::vector<const HeardLine*> worst;
  for (const auto& h : heard) worst.push_back(&h);
  // Stable, so lines with equal rates stay in the order they were heard in.
  std::stable_sort(worst.begin(), worst.end(), [](const HeardLine* a, const HeardLine* b) {
    return rate_of(a->first) > rate_of(b->first);
  });
  out << "Worst lines (first reading):\n";
  for (std::size_t i = 0; i < std::min<std::size_t>(12, worst.size()); ++i) {
    const HeardLine& h = *worst[i];
    // The 12 spaces added below to the lengths of number and speaker put "heard" right under
    // "said": they stand for the "s", the two single spaces, the seven characters of the
    // percentage and the two spaces after it.
    out << "  s" << h.line->number << ' ' << h.line->who << ' '
        << percent(h.first.errors, h.first.words) << "  said \"" << h.line->say << "\"\n"
        << "  " << std::string(std::to_string(h.line->number).size() + h.line->who.size() + 12, ' ')
        << "heard \"" << h.heard_first << "\"\n";
  }
  int over = 0;
  for (const auto& h : heard) {
    if (rate_of(h.first) <= options.warn_above) continue;
    ++over;
    warnings << "content/" << h.line->file << ":" << h.line->source_line << ": warning: line "
             << h.line->number << " is hard to understand (" << std::lround(100 * rate_of(h.first))
             << " % word errors): heard \"" << h.heard_first << "\"\n";
  }
  out << over << " line(s) over " << static_cast<int>(options.warn_above * 100)
      << " % word errors\n";
}

// Fields are written unquoted, so the texts must hold no tabs or line breaks. An empty
// engine_errors means no engine reading, while 0 means a perfect one. There is no column for
// engine words, as that reading is scored against the same text as the first and has the same
// count.
std::string intelligibility_table(const std::vector<HeardLine>& heard) {
  std::ostringstream t;
  t << "line\tspeaker\tvoice\tpitch_hz\tfirst_errors\tfirst_words\tsecond_errors\tsecond_"
       "words\tengine_errors\tsaid\theard_first\theard_second\theard_engine\n";
  for (const auto& h : heard)
    t << h.line->number << '\t' << h.line->who << '\t' << h.voice << '\t' << h.pitch << '\t'
      << h.first.errors << '\t' << h.first.words << '\t' << h.second.errors << '\t'
      << h.second.words << '\t' << (h.has_engine ? std::to_string(h.engine.errors) : "") << '\t'
      << h.line->say << '\t' << h.heard_first << '\t' << h.heard_second << '\t' << h.heard_engine
      << '\n';
  return t.str();
}

// Judges each lesson on its own, so a speaker may change voice from one lesson to the next. A
// broken rule does not stop the check: every lesson is printed, and the result is false if any of
// them broke one.
bool print_pitch_table(std::ostream& out, const CourseText& text,
                       const std::vector<HeardLine>& heard) {
  bool all_hold = true;
  out << "Median pitch per speaker, measured on the built tracks (first readings)\n";
  for (const auto& lesson : text.lessons) {
    struct Row {
      std::string label, name, age, voice;
      std::vector<double> pitches;
      int words = 0;
      double seconds = 0;
      // Works on a copy, since nth_element reorders its input. With an even count it takes the
      // upper of the two middle values: 110 and 120 give 120. Without any pitch it gives 0.
      double median() const {
        auto p = pitches;
        if (p.empty()) return 0;
        std::nth_element(p.begin(), p.begin() + static_cast<long>(p.size() / 2), p.end());
        return p[p.size() / 2];
      }
    };
    std::vector<Row> rows;
    // Finds the speaker's row or adds one. The reference lasts only until the next row is added,
    // as the vector may then move its elements.
    auto row_of = [&](const std::string& label) -> Row& {
      for (auto& r : rows)
        if (r.label == label) return r;
      const Speaker* s = text.speaker(label);
      rows.push_back({label, s ? s->name : "narrator", s ? s->age : "", "", {}, 0, 0});
      return rows.back();
    };
    for (const auto& h : heard) {
      if (conversation::lesson_of_line(h.line->number) != lesson.number) continue;
      Row& r = row_of(h.line->who);
      r.voice = h.voice;
      // A pitch of 0 means none could be measured, and counting it would pull the median down.
      if (h.pitch > 0) r.pitches.push_back(h.pitch);
      r.words += static_cast<int>(spoken_words(h.line->say).size());
      r.seconds += h.seconds;
    }
    out << "lesson " << lesson.number << '\n';
    for (const auto& r : rows) {
      char line[160];
      std::snprintf(line, sizeof line, "  %-10s %-9s %-6s %-32s %6.1f Hz  %4.2f words/s\n",
                    r.label.c_str(), r.name.c_str(), r.age.c_str(), r.voice.c_str(), r.median(),
                    r.seconds > 0 ? r.words / r.seconds : 0.0);
      out << line;
    }
    std::vector<std::string> broken;
    // Each pair of speakers is compared once, as j starts after i.
    for (std::size_t i = 0; i < rows.size(); ++i) {
      for (std::size_t j = i + 1; j < rows.size(); ++j) {
        const Row& a = rows[i];
        const Row& b = rows[j];
        const double hi = std::max(a.median(), b.median()), lo = std::min(a.median(), b.median());
        // Two speakers may share a voice only if their medians lie at least 15 % apart: 120 and
        // 132 Hz are 10 % apart and break the rule, 120 and 140 Hz pass. A speaker without a
        // measured pitch cannot show the distance and breaks it too.
        if (a.voice == b.voice && (lo <= 0 || hi / lo < 1.15)) {
          char why[64];
          std::snprintf(why, sizeof why, " only %.0f %% apart", lo > 0 ? 100 * (hi / lo - 1) : 0);
          broken.push_back(a.label + " and " + b.label + " share " + a.voice + why);
        }
        const bool narrator = a.label == kNoPhoto || b.label == kNoPhoto;
        // For the narrator a shared voice is a breach however far apart the pitches are.
        if (narrator && a.voice == b.voice)
          broken.push_back("the narrator shares " + a.voice + " with a speaker");
        // Age is compared only between two speakers of the same kind, both with or both without
        // "woman" in the label, and never with the narrator.
        if (narrator || is_woman(a.label) != is_woman(b.label)) continue;
        // With equal ranks this picks b as the older, which does not matter because the next test
        // leaves such pairs out.
        const Row& older = age_rank(a.age) > age_rank(b.age) ? a : b;
        const Row& younger = &older == &a ? b : a;
        if (age_rank(older.age) == age_rank(younger.age)) continue;
        // The older speaker must be strictly lower: an adult at 110 Hz beside a young speaker at
        // 125 Hz holds, equal medians do not.
        if (older.median() >= younger.median())
          broken.push_back(older.label + " (" + older.age + ") is not lower than " + younger.label +
                           " (" + younger.age + ")");
      }
    }
    for (const auto& b : broken) out << "  casting rule broken: " << b << '\n';
    if (!broken.empty()) all_hold = false;
  }
  out << (all_hold ? "The casting rules hold in every lesson.\n"
                   : "Some casting rules are broken (above).\n");
  return all_hold;
}

}  // namespace coursec
