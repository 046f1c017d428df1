/*
 * Plays one conversation line and remembers its number; that number gates both poll() and stop(),
 * so neither disturbs the conversation when no line was started here.
 */
#include "recorder/model_line.h"

#include "conversation/conversation_controls.h"

namespace recorder {

void ModelLine::play(scene::Scene& scene, int line, bool then_recording) {
  conversation::play_line(scene, line);
  m_line = line;
  m_then_recording = then_recording;
}

bool ModelLine::poll(scene::Scene& scene) {
  if (!m_line || conversation::line_speaking(scene, *m_line)) return false;
  m_line.reset();
  conversation::pause_reset(scene);
  return m_then_recording;
}

void ModelLine::stop(scene::Scene& scene) {
  if (!m_line) return;
  m_line.reset();
  conversation::halt_conversation(scene);
}

}  // namespace recorder
