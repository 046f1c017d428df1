#pragma once

// The voice recorder's names and numbers, in one place for the logic, the shell and the tests:
// where the root places the panel, its class, its frames and the controls it drives.

#include <array>

#include "section/panel_script.h"

namespace recorder {

inline constexpr const char* kPanelPath = "Recordd";
inline constexpr const char* kClassName = "Symbol148_198";
// Closed on frame 1, opening over frames 2-17, open on frame 18, closing from frame 19 to its
// last frame.
inline constexpr section::PanelFrames kFrames{.closed = 1, .open = 18, .close_from = 19};

inline constexpr const char* kExit = "exitt2";
inline constexpr const char* kRecordButton = "rec_btn";
inline constexpr const char* kRecordCaption = "rec_lab";
inline constexpr const char* kRecordMessage = "rec_mesg";
inline constexpr const char* kPlayButton = "play_btn";
inline constexpr const char* kPlayCaption = "play_lab";
inline constexpr const char* kPlayMessage = "play_mesg";
// The controls the panel needs.
inline constexpr auto kControls = std::to_array({kRecordButton, kRecordCaption, kRecordMessage,
                                                 kPlayButton, kPlayCaption, kPlayMessage, kExit});

// Captions and messages: frame 1 at rest, frame 2 (played from there for a message) while
// recording or playing.
inline constexpr int kIdleFrame = 1;
inline constexpr int kBusyFrame = 2;

// Where the content has them: the note about a missing microphone, the held recording's
// length, and the outline's bars wave1, wave2, ...
inline constexpr const char* kMicNote = "mic_note";
inline constexpr const char* kLengthText = "rec_len";
inline constexpr const char* kWaveBarPrefix = "wave";

// Where the content has them, the practice of the dialogue line shown when the panel opened:
// the line's text (a field), the same words once heard (a field whose highlight marks the
// heard ones), the one line that sums up the hearing, the success look shown when every word
// was heard, and the buttons that play the line alone and the line then the recording.
inline constexpr const char* kLineText = "rec_line";
inline constexpr const char* kHeardWords = "rec_words";
inline constexpr const char* kSummaryText = "rec_sum";
inline constexpr const char* kSuccessLook = "rec_good";
inline constexpr const char* kLineButton = "line_btn";
inline constexpr const char* kBothButton = "both_btn";
// The success look and the two buttons show nothing on frame 1 and themselves on frame 2, so
// that they stay out of sight while the panel opens.
inline constexpr int kOffFrame = 1;
inline constexpr int kOnFrame = 2;
// What the line's place says when there is no line to practise.
inline constexpr const char* kNoLineText =
    "To practise saying a line of the dialogue, open the recorder while the line is shown.";

}  // namespace recorder
