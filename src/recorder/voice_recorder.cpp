/*
 * Records the learner's voice into memory, plays it back and has the finished recording heard
 * against a dialogue line. Microphone samples collect in m_captured; stopping moves them to
 * m_recording, which playback, outline and hearing read. m_rec_mode and m_play_mode make the two
 * button handlers toggles, and a full capture or a line followed by the recording goes through
 * those same handlers. on_open() must run first, because it sets the m_mic and m_sound that the
 * others use. Hearing results and the end of the line are polled on the stage's tick.
 */
#include "recorder/voice_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "audio/mixer.h"
#include "recorder/practice_line.h"
#include "recorder/practice_view.h"

namespace recorder {

namespace {
// Each name goes through key() both when a handler is attached and when it is removed, so the two
// calls must use the same constant.
constexpr const char* kMicHandler = "micSampleDataHandler";
constexpr const char* kPlaybackHandler = "playbackSampleHandler";
constexpr const char* kEndHandler = "onSC";
}  // namespace

VoiceRecorder::VoiceRecorder(scene::Clip& clip, platform::Platform& platform,
                             PracticeHearing* hearing)
    : PanelScript(clip, {&kFrames, 1}, kExit), m_platform(platform), m_hearing(hearing) {}

// The set-up of the open frame, after the exit is wired and the panel held.
void VoiceRecorder::on_open() {
  end_left_running();
  // What an earlier session recorded is given back: a new opening starts without it.
  m_captured.release();
  m_recording.release();
  m_read = 0;
  m_sound = m_platform.mixer().create_sample_fed_sound();
  m_mic = &m_platform.microphone();
  // end_left_running() detaches the handlers but leaves these flags alone. A flag still true here
  // would make the next button press take the stop branch.
  m_rec_mode = false;
  m_play_mode = false;
  m_holds_recording = false;
  need_child(kRecordCaption).set_mouse_enabled(false);
  need_child(kPlayCaption).set_mouse_enabled(false);
  wire(need_child(kRecordButton), scene::Event::Click, "onRecord", [this] { on_record(); });
  wire(need_child(kPlayButton), scene::Event::Click, "onPlay", [this] { on_play(); });
  hide_play_ui();
  init();
  // The hearer's model loads at the first opening, not at the course's start.
  open_hearing();
  m_feedback.reset(shown_practice_line(clip().scene()));
  for (const auto& [button, then_recording] : {std::pair{kLineButton, false}, {kBothButton, true}})
    if (scene::Clip* c = control(button))
      wire(*c, scene::Event::Click, button,
           [this, then = then_recording] { listen_to_line(then); });
  clip().scene().stage().on_tick_end(key("practiceTick"), [this] { on_tick_end(); });
  show_recording_info();
}

// A capture or a playback left running when the panel closed would go on feeding buffers
// that the set-up replaces, and the old output would play over the new session.
void VoiceRecorder::end_left_running() {
  if (m_mic) m_mic->unsubscribe(key(kMicHandler));
  stop_sound();
  m_model.stop(clip().scene());
}

void VoiceRecorder::init() {
  m_mic->set_silence_level(0);
  m_mic->set_gain(50);
  m_mic->set_rate(44);
}

// A toggle, called by the button and by a full capture. In the stop branch stop_record() must
// precede hear(), since it is what puts the new samples into m_recording.
void VoiceRecorder::on_record() {
  if (!m_rec_mode) {
    m_rec_mode = true;
    if (scene::Clip* lab = control(kRecordCaption)) lab->goto_and_stop(kBusyFrame);
    if (scene::Clip* mesg = control(kRecordMessage)) mesg->goto_and_play(kBusyFrame);
    // The microphone would take the line in with the learner's voice.
    m_model.stop(clip().scene());
    m_feedback.clear();
    start_record();
  } else {
    m_rec_mode = false;
    if (scene::Clip* lab = control(kRecordCaption)) lab->goto_and_stop(kIdleFrame);
    if (scene::Clip* mesg = control(kRecordMessage)) mesg->goto_and_stop(kIdleFrame);
    stop_record();
    show_play_ui();
    // A model still on its way may have come while the learner spoke.
    if (m_hearing_state == HearingState::coming) open_hearing();
    m_feedback.hear(m_recording, kRecordRate,
                    m_hearing_state == HearingState::ready ? m_hearing : nullptr);
  }
  show_recording_info();
}

// Keeps only what fits. The limit is 5 * 60 * 44100 = 13,230,000 samples: with 13,229,000 held and
// 2,048 arriving, 1,000 are kept and the capture ends. Because of this cut m_captured never
// exceeds the limit, so the unsigned subtraction cannot wrap.
void VoiceRecorder::mic_sample_data_handler(std::span<const float> samples) {
  const std::size_t room = kMaxRecordingSamples - m_captured.size();
  const std::size_t taken = std::min(room, samples.size());
  m_captured.append(samples.first(taken));
  if (m_captured.size() >= kMaxRecordingSamples) on_record();  // the capture is full
}

void VoiceRecorder::start_record() {
  m_mic->subscribe(key(kMicHandler), guarded<std::span<const float>>([this](auto samples) {
                     mic_sample_data_handler(samples);
                   }));
}

void VoiceRecorder::stop_record() {
  m_mic->unsubscribe(key(kMicHandler));
  m_recording = std::move(m_captured);  // the recording before it is given back
  m_holds_recording = true;
  m_read = 0;
  // The move takes the blocks but leaves the plain count m_size unchanged. Without this release
  // the next capture would start with the old length, and so with too little room.
  m_captured.release();
}

// Stopping here leaves m_read where it is, so the next press resumes from there; only a playback
// that runs to its end, a new recording, a new opening or "both" rewinds it.
void VoiceRecorder::on_play() {
  if (!m_play_mode) {
    m_model.stop(clip().scene());
    m_play_mode = true;
    show_play_look(true);
    show_record_ui(false);
    play_sound();
  } else {
    m_play_mode = false;
    show_play_look(false);
    show_record_ui(true);
    stop_sound();
  }
  show_practice();
}

void VoiceRecorder::play_sound() {
  m_sound->on_sample_request(key(kPlaybackHandler),
                             guarded<audio::SampleRequest&>(
                                 [this](audio::SampleRequest& r) { playback_sample_handler(r); }));
  m_playback = m_sound->play();
  m_playback->on_sound_complete(key(kEndHandler), guarded<>([this] { on_playback_complete(); }));
}

// Also runs at the first opening, before there is a sound or a channel, hence the two null checks.
void VoiceRecorder::stop_sound() {
  if (m_sound) m_sound->off_sample_request(key(kPlaybackHandler));
  if (m_playback) {
    m_playback->stop();
    m_playback->off_sound_complete(key(kEndHandler));
  }
}

// Writes at most kMaxRequestFrames samples, each to both channels. The last request may get fewer,
// and one made after the end gets none.
void VoiceRecorder::playback_sample_handler(audio::SampleRequest& request) {
  for (int i = 0; i < audio::kMaxRequestFrames && m_read < m_recording.size(); ++i) {
    const float sample = m_recording[m_read++];
    request.write(sample, sample);
  }
}

void VoiceRecorder::on_playback_complete() {
  m_platform.trace("SOUND_COMPLETE");
  stop_sound();
  m_read = 0;
  m_play_mode = false;
  show_play_look(false);
  show_record_ui(true);
  show_practice();
}

void VoiceRecorder::show_play_ui() {
  for (const char* name : {kPlayButton, kPlayCaption})
    if (scene::Clip* c = control(name)) c->set_visible(true);
}

void VoiceRecorder::hide_play_ui() {
  for (const char* name : {kPlayButton, kPlayCaption})
    if (scene::Clip* c = control(name)) c->set_visible(false);
}

void VoiceRecorder::show_record_ui(bool shown) {
  for (const char* name : {kRecordButton, kRecordCaption})
    if (scene::Clip* c = control(name)) c->set_visible(shown);
}

void VoiceRecorder::show_play_look(bool playing) {
  if (scene::Clip* lab = control(kPlayCaption))
    lab->goto_and_stop(playing ? kBusyFrame : kIdleFrame);
  if (scene::Clip* mesg = control(kPlayMessage)) {
    if (playing)
      mesg->goto_and_play(kBusyFrame);
    else
      mesg->goto_and_stop(kIdleFrame);
  }
}

// The note about a missing microphone, the held recording's length and its outline.
void VoiceRecorder::show_recording_info() {
  if (scene::Clip* note = control(kMicNote)) {
    note->set_visible(!m_mic->available() ||
                      m_mic->permission() == platform::MicPermission::Denied);
  }
  const bool held = !m_recording.empty();
  if (scene::Clip* length = control(kLengthText)) {
    // Until there is a recording the place says so, rather than standing empty.
    char text[64] = "No recording yet";
    // The cast keeps the fraction: 66,150 samples give 1.5 s, where integer division would give 1.
    if (held)
      std::snprintf(text, sizeof text, "Your recording: %.1f s",
                    static_cast<double>(m_recording.size()) / kRecordRate);
    length->set_text(text);
  }
  std::vector<scene::Clip*> bars;
  // Bars are numbered from 1 and the search stops at the first missing number. With no bars the
  // loop below does not run, so nothing is divided by zero.
  while (scene::Clip* bar = control((kWaveBarPrefix + std::to_string(bars.size() + 1)).c_str()))
    bars.push_back(bar);
  for (std::size_t k = 0; k < bars.size(); ++k) {
    // Multiplying before dividing shares out every sample: 10 samples over 4 bars give 0-2, 2-5,
    // 5-7 and 7-10, each end excluded.
    const std::size_t from = m_recording.size() * k / bars.size();
    const std::size_t to = m_recording.size() * (k + 1) / bars.size();
    float peak = 0;
    for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::fabs(m_recording[i]));
    const int levels = bars[k]->total_frames();
    // Maps the peak to a frame from 1 to levels: with 11 frames, silence gives 1, a peak of 0.5
    // gives 6, and 1.0 or louder gives 11.
    const int level = 1 + static_cast<int>(std::lround(std::min(peak, 1.0f) * (levels - 1)));
    bars[k]->set_visible(held);
    bars[k]->goto_and_stop(level);
  }
  show_practice();
}

void VoiceRecorder::on_tick_end() {
  if (m_feedback.poll()) show_practice();
  // on_play() is a toggle, so calling it during a playback would stop that playback instead of
  // starting one.
  if (m_model.poll(clip().scene()) && !m_play_mode) {
    // Both: the recording follows the line from its start.
    m_read = 0;
    on_play();
  }
}

void VoiceRecorder::listen_to_line(bool then_recording) {
  if (!m_feedback.line() || m_rec_mode || m_play_mode) return;
  if (then_recording && m_recording.empty()) return;
  m_model.play(clip().scene(), m_feedback.line()->number, then_recording);
}

void VoiceRecorder::open_hearing() {
  m_hearing_state = m_hearing ? m_hearing->open() : HearingState::absent;
}

void VoiceRecorder::show_practice() {
  if (clip().current_frame() != kFrames.open) return;  // closed: no controls to update
  // The qualifier is needed: inside the class the plain name finds this method, not the free
  // function that draws the panel.
  recorder::show_practice(clip(), m_feedback,
                          {.busy = m_rec_mode || m_play_mode,
                           .holds_recording = !m_recording.empty(),
                           .hearing = m_hearing_state});
}

scene::Clip* VoiceRecorder::control(const char* name) const {
  return clip().child(name);
}

}  // namespace recorder
