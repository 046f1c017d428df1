#include "voices.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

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
         std::to_string(static_cast<int>(tempo * 1000 + 0.5));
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

VoiceCast::VoiceCast(const CourseText& text, const EngineSet& engines) : m_engines(engines) {
  // Pitch steps for the women of one lesson, in cents: spread so that up to seven women in
  // one conversation stay apart; age moves the whole voice up or down.
  static const int kWomanPitch[] = {0, 250, -150, 400, 120, -260, 330};
  static const double kWomanTempo[] = {1.0, 1.05, 0.95, 1.02, 0.97, 0.93, 1.06};
  static const char* kMaleVoices[] = {"kal16", "rms", "awb"};
  static const int kManPitch[] = {0, -120, 150};
  auto age_shift = [](const std::string& age) {
    return age == "child" ? 450 : age == "young" ? 80 : age == "older" ? -180 : 0;
  };
  auto age_tempo = [](const std::string& age) { return age == "older" ? 0.94 : 1.0; };

  m_voices.push_back({"nophoto", fallback({Engine::Flite, "rms", -60, 0.95})});
  int course_men = 0;
  for (const auto& lesson : text.lessons) {
    int women = 0, men = 0;
    for (const auto& s : lesson.speakers) {
      Voice v;
      if (s.label.find("woman") != std::string::npos) {
        v = {Engine::Festival, "cmu_us_slt_arctic_hts", kWomanPitch[women % 7] + age_shift(s.age),
             kWomanTempo[women % 7] * age_tempo(s.age)};
        ++women;
      } else {
        // Men of one lesson get different engine voices; across lessons the voices rotate.
        v = {Engine::Flite, kMaleVoices[(course_men + men) % 3],
             kManPitch[(men + course_men / 3) % 3] + age_shift(s.age) / 2,
             (men % 2 ? 0.96 : 1.03) * age_tempo(s.age)};
        ++men;
      }
      m_voices.push_back({s.label, fallback(v)});
    }
    course_men += men;
  }
}

const Voice& VoiceCast::voice(const std::string& who) const {
  for (const auto& [label, v] : m_voices)
    if (label == who) return v;
  throw std::out_of_range("no voice for speaker '" + who + "'");
}

}  // namespace coursec
