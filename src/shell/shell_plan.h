#pragma once

// The shell's names and numbers, in one place for the logic and the tests: the root clip's
// class, the frames the opening wires its buttons on, the toolbar's and the sections' buttons,
// the clips the root places, the volume control and the About panel.

#include <array>

#include "conversation/lesson_map.h"
#include "grammar/grammar_plan.h"
#include "recorder/recorder_plan.h"
#include "section/panel_script.h"
#include "vocabulary/vocabulary_panel.h"

namespace shell {

// The class name of the root clip, the main screen.
inline constexpr const char* kMainScreenClass = "MainScreen";

// Root frames: start-up on 1; the opening brings the buttons into view and each is wired on
// the frame it appears (the quiz on 4, the text on 12, the vocabulary on 37, the recorder on 43,
// the pause selector's steps on 83); the rest on 203.
inline constexpr int kStartFrame = 1;
inline constexpr int kQuizButtonFrame = 4;
inline constexpr int kTextButtonFrame = 12;
inline constexpr int kVocabularyButtonFrame = 37;
inline constexpr int kRecordButtonFrame = 43;
inline constexpr int kPauseStepsFrame = 83;
inline constexpr int kRestFrame = 203;

// The section panels the root places, and the frame each opens from.
inline constexpr const char* kQuizHome = "quizehome";
inline constexpr const char* kAboutPanel = "aboutt";
inline constexpr int kPanelOpenFrame = 2;

// The pause selector: its two step buttons, shown and hidden with the selector itself.
inline constexpr const char* kPauseLonger = "movieClip_5";
inline constexpr const char* kPauseShorter = "movieClip_6";

// The text colour swatches.
inline constexpr const char* kOrangeSwatch = "orangecolor";
inline constexpr const char* kWhiteSwatch = "witecolor";
inline constexpr const char* kBlueSwatch = "bluecolor";
inline constexpr auto kSwatches = std::to_array({kOrangeSwatch, kWhiteSwatch, kBlueSwatch});

// The background music and its two loops, where the content has them.
inline constexpr const char* kMusic = "soundbackground";
inline constexpr const char* kMusicDown = "soundown";
inline constexpr const char* kMusicUp = "soundup";

// The toolbar's and the sections' buttons.
inline constexpr const char* kGrammarButton = "a1";
inline constexpr const char* kSocialButton = "facebook";
inline constexpr const char* kAboutButton = "about";
inline constexpr const char* kPlayButton = "playb";
inline constexpr const char* kStopButton = "stopb";
inline constexpr const char* kPauseButton = "puseb";
inline constexpr const char* kNextLineButton = "nextb";
inline constexpr const char* kPrevLineButton = "prevb";
inline constexpr const char* kPauseSelectorButton = "clock";
inline constexpr const char* kPrevLessonButton = "pervl";
inline constexpr const char* kNextLessonButton = "nextl";
inline constexpr const char* kExitButton = "exitb";
inline constexpr const char* kColourButton = "color";
inline constexpr const char* kQuizButton = "quizee";
inline constexpr const char* kTextButton = "s1a";
inline constexpr const char* kVocabularyButton = "vocabulary";
inline constexpr const char* kRecordButton = "record";
inline constexpr const char* kWebsiteButton = "website";

// The clips the root drives by name, paths from the root.
inline constexpr auto kDrives = std::to_array<const char*>(
    {kPauseLonger, kPauseShorter, conversation::kPauseSelector, kOrangeSwatch, kWhiteSwatch,
     kBlueSwatch, conversation::kLines, conversation::kLessonStrip, grammar::kMenuPath, kQuizHome,
     vocabulary::kPanelPath, recorder::kPanelPath, kAboutPanel,
     // The toolbar's and the sections' buttons.
     kGrammarButton, kSocialButton, kAboutButton, kPlayButton, kStopButton, kPauseButton,
     kNextLineButton, kPrevLineButton, kPauseSelectorButton, kPrevLessonButton, kNextLessonButton,
     kExitButton, kColourButton, kQuizButton, kTextButton, kVocabularyButton, kRecordButton,
     kWebsiteButton});

// The volume control: its slider sets the global volume; wired on its frame 1.
inline constexpr const char* kVolumeClass = "Symbol179_71";
inline constexpr const char* kVolumeSlider = "sc";

// The About panel: closed on frame 1, opening on 2-16, open on 17, closing from 18 to its last
// frame; the open frame wires its exit.
inline constexpr const char* kAboutClass = "Symbol154_230";
inline constexpr const char* kAboutExit = "exitt3";
inline constexpr section::PanelFrames kAboutFrames{.closed = 1, .open = 17, .close_from = 17};

}  // namespace shell
