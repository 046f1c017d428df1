#pragma once

// One consistent, distinct voice per speaker: an engine voice plus a pitch shift and a tempo.
// Women speak with the festival HTS voice, men with flite's kal16, rms and awb; speakers who
// share a lesson differ in voice or pitch so the learner can tell them apart.

#include <string>
#include <vector>

#include "course_source.h"

namespace coursec {

enum class Engine { Festival, Flite, Espeak };

struct Voice {
  Engine engine = Engine::Flite;
  std::string name;     // engine voice: cmu_us_slt_arctic_hts, kal16, rms, awb, en-us...
  int pitch_cents = 0;  // applied after synthesis, keeping the tempo
  double tempo = 1.0;   // 1 is the engine's own speed
  // Identifies everything that shapes the sound, for the speech cache.
  std::string key() const;
};

// Which engines this machine has; festival needs its HTS voice installed too.
struct EngineSet {
  bool festival = false, flite = false, espeak = false;
  static EngineSet detect();
};

// The voice for each speaker label, and for the narrator ("nophoto").
class VoiceCast {
 public:
  VoiceCast(const CourseText& text, const EngineSet& engines);
  const Voice& voice(const std::string& who) const;
  std::vector<std::pair<std::string, Voice>> all() const { return m_voices; }

 private:
  Voice fallback(Voice v) const;
  EngineSet m_engines;
  std::vector<std::pair<std::string, Voice>> m_voices;
};

std::string to_string(Engine engine);

}  // namespace coursec
