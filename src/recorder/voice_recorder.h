#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <span>

#include "audio/sample_fed_sound.h"
#include "platform/platform.h"
#include "recorder/model_line.h"
#include "recorder/practice_feedback.h"
#include "recorder/practice_hearing.h"
#include "recorder/recorder_plan.h"
#include "recorder/sample_blocks.h"
#include "section/panel_script.h"

namespace recorder {

// The voice recorder panel (recorder_plan.h has its names and frames). The open frame sets
// the panel up afresh: an empty capture buffer and playback copy, a new sample-fed output, the
// microphone settings. The record button captures the microphone into memory; the play button
// plays the last finished recording back, each sample on both channels, from where the last
// playback stopped. Closing the panel stops neither a recording nor a playback.
//
// Beyond the panel's own steps: a capture ends by itself at kMaxRecordingSamples, as if the
// record button were pressed; an opening first ends a capture or playback left running from
// before the panel closed; without a microphone (or with permission refused) recording gives
// an empty recording and the panel shows `mic_note`; a held recording shows its length in
// `rec_len` and its outline on the bars `wave1`..`waveN`, each a clip whose frame K shows
// level K.
//
// Speaking practice: the dialogue line that `txtcon` shows at the opening (none on a title
// line) is the line to say. "Listen to the line" plays its segment; each stopped recording of
// up to speech::kMaxHearingSeconds is heard against it (PracticeHearing, polled once a frame) and
// its words are shown heard or not; "Listen to both" plays the line, then the recording. Drives
// kControls, and where there are mic_note, rec_len, wave1.., and the practice's controls
// (recorder_plan.h).
class VoiceRecorder : public section::PanelScript {
 public:
  static constexpr int kRecordRate = 44100;
  // Five minutes: the capture ends there.
  static constexpr std::size_t kMaxRecordingSamples = 5 * 60 * kRecordRate;

  // `hearing` may be null: the course cannot hear, and the panel gives no feedback.
  VoiceRecorder(scene::Clip& clip, platform::Platform& platform, PracticeHearing* hearing);

  // The state the panel's fields describe, for tests and invariant checks.
  bool recording() const { return m_rec_mode; }
  bool playing() const { return m_play_mode; }
  std::size_t held_samples() const { return m_recording.size(); }
  // What the capture and the held recording keep in memory, in samples.
  std::size_t kept_samples() const { return m_captured.capacity() + m_recording.capacity(); }
  std::size_t read_position() const { return m_read; }
  // Whether a recording has been stopped since the panel opened (it may be empty).
  bool holds_recording() const { return m_holds_recording; }
  const PracticeFeedback& feedback() const { return m_feedback; }
  bool model_playing() const { return m_model.playing(); }

 private:
  void on_open() override;
  void end_left_running();
  void init();

  void on_record();
  void mic_sample_data_handler(std::span<const float> samples);
  void start_record();
  void stop_record();

  void on_play();
  void play_sound();
  void stop_sound();
  void playback_sample_handler(audio::SampleRequest& request);
  void on_playback_complete();

  void show_play_ui();
  void hide_play_ui();
  void show_record_ui(bool shown);
  void show_play_look(bool playing);
  void show_recording_info();

  void on_tick_end();
  void listen_to_line(bool then_recording);
  void show_practice();
  void open_hearing();  // says whether the course can hear now
  // A child of the open panel, or nothing when the panel is closed (a capture or playback
  // that ends with the panel closed has no controls to update).
  scene::Clip* control(const char* name) const;

  platform::Platform& m_platform;
  PracticeHearing* m_hearing;
  HearingState m_hearing_state = HearingState::absent;
  PracticeFeedback m_feedback;
  ModelLine m_model;
  bool m_rec_mode = false;
  bool m_play_mode = false;
  bool m_holds_recording = false;
  platform::Microphone* m_mic = nullptr;
  SampleBlocks m_captured;   // the samples of the capture under way
  SampleBlocks m_recording;  // the last finished recording, which playback reads
  std::size_t m_read = 0;    // next sample of m_recording to hand to the output
  std::shared_ptr<audio::SampleFedSound> m_sound;
  std::shared_ptr<audio::SoundChannel> m_playback;  // the channel the recording plays on
};

}  // namespace recorder
