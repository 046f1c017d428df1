#include "voices.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <stdexcept>

#include "course_plan.h"

namespace coursec {

std::string to_string(Engine engine) {
  switch (engine) {
    case Engine::Festival:
      return "festival";
    case Engine::Flite:
      return "flite";
    case Engine::Espeak:
      return "espeak-ng";
  }
  return "?";
}

std::string Voice::key() const {
  return to_string(engine) + "/" + name + "/" + std::to_string(pitch_cents) + "/" +
         std::to_string(static_cast<int>(tempo * 1000 + 0.5)) + "/" +
         std::to_string(static_cast<int>(slow_tempo * 1000 + 0.5));
}

namespace {
bool on_path(const char* program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string dirs = path;
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = dirs.find(':', start);
    const std::string dir =
        dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && std::filesystem::exists(std::filesystem::path(dir) / program)) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}
}  // namespace

EngineSet EngineSet::detect() {
  EngineSet e;
  e.festival = on_path("festival") &&
               std::filesystem::exists("/usr/share/festival/voices/us/cmu_us_slt_arctic_hts");
  e.flite = on_path("flite");
  e.espeak = on_path("espeak-ng");
  return e;
}

Voice VoiceCast::teacher() const {
  return fallback({Engine::Festival, "cmu_us_slt_arctic_hts", 0, 1.0, 1.0});
}

Voice VoiceCast::fallback(Voice v) const {
  if (v.engine == Engine::Festival && !m_engines.festival) {
    v.engine = Engine::Flite;
    v.name = "slt";
  }
  if (v.engine == Engine::Flite && !m_engines.flite) {
    v.engine = Engine::Espeak;
    v.name = v.name == "slt" ? "en-us+f3" : "en-us";
  }
  return v;
}

namespace {

// A place on a sex's ladder of voices: an engine voice and a pitch shift. Neighbouring places
// alternate between two engine voices and lie about 9 % (150 cents) apart in median pitch, so
// any two places of the same engine voice are 17 % or more apart: more than 15 % even where a
// speaker's few lines sit high or low in the voice's range.
struct Place {
  Engine engine;
  const char* name;
  int cents;
};

constexpr const char* kHts = "cmu_us_slt_arctic_hts";
// Women, highest first: about 206, 189, 173, 159, 144, 133, 122 and 112 Hz, from the engines'
// own median pitch of about 173 Hz (festival HTS, the clearer of the two, left unshifted where
// most young women sit) and 172 Hz (flite slt).
constexpr Place kWomen[] = {{Engine::Festival, kHts, 300},  {Engine::Flite, "slt", 150},
                            {Engine::Festival, kHts, 0},    {Engine::Flite, "slt", -150},
                            {Engine::Festival, kHts, -320}, {Engine::Flite, "slt", -450},
                            {Engine::Festival, kHts, -600}, {Engine::Flite, "slt", -750}};
// Men, highest first: 130, 103, 113 and 89 Hz. Scottish awb and American rms differ enough to
// be left at their own pitch until age lowers them.
constexpr Place kMen[] = {{Engine::Flite, "awb", 0},
                          {Engine::Flite, "rms", 0},
                          {Engine::Flite, "awb", -250},
                          {Engine::Flite, "rms", -250}};

int age_rank(const std::string& age) {
  return age == "child" ? 0 : age == "young" ? 1 : age == "adult" ? 2 : 3;
}

// The highest place a speaker of this age may take: older speakers sit lower on the ladder.
int first_place(bool woman, int rank, int young_in_lesson) {
  if (woman) {
    // Young women start at the engines' own pitch, or higher up when more than two of them
    // share the lesson, so that the adults and older women below still fit.
    if (rank <= 1) return std::max(0, 2 - std::max(0, young_in_lesson - 2));
    return rank == 2 ? 4 : 5;
  }
  return rank <= 2 ? 0 : 3;
}

// Festival's HTS voice reads a little slower as clearly as at its own speed (at 0.85 it was
// heard worse); flite's voices lose some clarity when slowed, so theirs is only a touch slower.
double slow_tempo(Engine engine) {
  return engine == Engine::Flite ? 0.93 : 0.9;
}

double age_tempo(int rank) {
  return rank <= 1 ? 1.0 : rank == 2 ? 0.97 : 0.9;
}

}  // namespace

VoiceCast::VoiceCast(const CourseText& text, const EngineSet& engines) : m_engines(engines) {
  for (const auto& lesson : text.lessons) {
    const std::size_t first_speaker = m_voices.size();
    // Each sex of the lesson, youngest first, takes the next free place on its ladder, never
    // higher than its age allows.
    for (const bool woman : {true, false}) {
      std::vector<const Speaker*> cast;
      for (const auto& s : lesson.speakers)
        if ((s.label.find("woman") != std::string::npos) == woman) cast.push_back(&s);
      std::stable_sort(cast.begin(), cast.end(), [](const Speaker* a, const Speaker* b) {
        return age_rank(a->age) < age_rank(b->age);
      });
      const int young = static_cast<int>(std::count_if(
          cast.begin(), cast.end(), [](const Speaker* s) { return age_rank(s->age) <= 1; }));
      const std::span<const Place> ladder = woman ? std::span<const Place>(kWomen) : kMen;
      int next = 0;
      for (const Speaker* s : cast) {
        const int rank = age_rank(s->age);
        int place = std::max(next, first_place(woman, rank, young));
        if (place >= static_cast<int>(ladder.size())) {
          m_problems.push_back("lesson " + std::to_string(lesson.number) + ": " + s->label +
                               " finds no voice of its own: a lesson has distinct voices for " +
                               std::to_string(ladder.size()) + (woman ? " women" : " men"));
          place = static_cast<int>(ladder.size()) - 1;
        }
        next = place + 1;
        const Place& p = ladder[static_cast<std::size_t>(place)];
        m_voices.push_back({s->label, fallback({p.engine, p.name, p.cents, age_tempo(rank),
                                                slow_tempo(p.engine)})});
      }
    }
    m_narrators.push_back(
        narrator_for(std::span(m_voices).subspan(first_speaker, m_voices.size() - first_speaker)));
  }
}

Voice VoiceCast::narrator_for(std::span<const std::pair<std::string, Voice>> speakers) const {
  // The narrator has an engine voice that no speaker of its lesson uses, so it never sounds
  // like one: the clearest of them to the recogniser in the titles (festival's HTS voice best, then
  // flite's rms; kal16 worst).
  static const std::pair<Engine, const char*> kNarrators[] = {{Engine::Festival, kHts},
                                                              {Engine::Flite, "rms"},
                                                              {Engine::Flite, "awb"},
                                                              {Engine::Flite, "slt"},
                                                              {Engine::Flite, "kal16"}};
  for (const auto& [engine, name] : kNarrators) {
    const Voice v = fallback({engine, name, 0, 0.95, slow_tempo(engine)});
    const bool taken = std::any_of(speakers.begin(), speakers.end(), [&](const auto& s) {
      return s.second.engine == v.engine && s.second.name == v.name;
    });
    if (!taken) return v;
  }
  return fallback({Engine::Flite, "kal16", 0, 0.95, slow_tempo(Engine::Flite)});
}

const Voice& VoiceCast::voice_of(const DialogueLine& line) const {
  if (line.who != kNoPhoto) return voice(line.who);
  const auto lesson = static_cast<std::size_t>(conversation::lesson_of_line(line.number));
  if (lesson < 1 || lesson > m_narrators.size())
    throw std::out_of_range("no narrator for line " + std::to_string(line.number));
  return m_narrators[lesson - 1];
}

double expected_pitch(const Voice& voice) {
  // Median pitch of each engine voice as it speaks the course, unshifted.
  static const std::pair<const char*, double> kOwnPitch[] = {
      {kHts, 173}, {"slt", 172}, {"awb", 130}, {"rms", 103}, {"kal16", 100}};
  double own = 0;
  for (const auto& [name, hz] : kOwnPitch)
    if (voice.name == name) own = hz;
  return own * std::pow(2.0, voice.pitch_cents / 1200.0);
}

const Voice& VoiceCast::voice(const std::string& who) const {
  for (const auto& [label, v] : m_voices)
    if (label == who) return v;
  throw std::out_of_range("no voice for speaker '" + who + "'");
}

}  // namespace coursec
