#pragma once

// One consistent, distinct voice per speaker: an engine voice, a pitch shift that keeps the
// formants, and a tempo the engine speaks at. The casting rules (docs/content.md): within a
// lesson every speaker differs from every other in engine voice or by at least 15 % in median
// pitch; older speakers are lower and slower than younger ones of the same sex; the narrator
// has an engine voice that no speaker of its lesson has.

#include <span>
#include <string>
#include <vector>

#include "course_source.h"

namespace coursec {

enum class Engine { Festival, Flite, Espeak };

struct Voice {
  Engine engine = Engine::Flite;
  std::string name;     // engine voice: cmu_us_slt_arctic_hts, kal16, rms, awb, en-us...
  int pitch_cents = 0;  // applied after synthesis, keeping the tempo and the formants
  double tempo = 1.0;   // 1 is the engine's own speed; the engine itself speaks faster or slower
  // The second reading's tempo against the first: slower where the engine slows down without
  // losing clarity.
  double slow_tempo = 0.85;
  // Identifies everything that shapes the sound, for the speech cache.
  std::string key() const;
};

// Which engines this machine has; festival needs its HTS voice installed too.
struct EngineSet {
  bool festival = false, flite = false, espeak = false;
  static EngineSet detect();
};

// The voice for each speaker label, and for each lesson's narrator ("nophoto").
class VoiceCast {
 public:
  VoiceCast(const CourseText& text, const EngineSet& engines);
  // A speaker's voice, by its label.
  const Voice& voice(const std::string& who) const;
  // The voice that speaks `line`: its speaker's, or the narrator's of its lesson.
  const Voice& voice_of(const DialogueLine& line) const;
  // The narrator of a lesson (from 1).
  const Voice& narrator(int lesson) const {
    return m_narrators.at(static_cast<std::size_t>(lesson - 1));
  }
  // The grammar teacher: festival's HTS voice at its own pitch, the clearest of the engine
  // voices when it speaks slowly; the narration takes its pace from its slots.
  Voice teacher() const;
  // Lessons with more speakers of one sex than the casting has distinct voices for.
  const std::vector<std::string>& problems() const { return m_problems; }
  std::vector<std::pair<std::string, Voice>> all() const { return m_voices; }
  // Each lesson's narrator, lesson 1 first.
  const std::vector<Voice>& narrators() const { return m_narrators; }

 private:
  Voice fallback(Voice v) const;
  Voice narrator_for(std::span<const std::pair<std::string, Voice>> speakers) const;
  EngineSet m_engines;
  std::vector<std::pair<std::string, Voice>> m_voices;  // the speakers
  std::vector<Voice> m_narrators;                       // one per lesson
  std::vector<std::string> m_problems;
};

// The median pitch that `voice` has in the built course, in Hz, from its engine voice's own
// median pitch (measured) and its shift.
double expected_pitch(const Voice& voice);

std::string to_string(Engine engine);

}  // namespace coursec
