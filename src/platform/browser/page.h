#pragma once

// What the platform asks of the page it runs in: the functions of the course's JavaScript
// library (web/browser/course_page.js), linked into the module with --js-library. Each returns
// at once; whatever the browser answers later (a permission, full screen) arrives as an event
// or is read again.

#include <cstdint>

extern "C" {

// Starts following the page's events: pointer, keys, typing, visibility, the back gesture, the
// first tap, and the canvas's size in device pixels. The stage is `width` x `height` (the
// canvas's data-stage-width and -height say so); the page's margins (beside the safe area)
// take its `background` colour, 0xRRGGBB.
void course_page_start(int width, int height, int background);
// The canvas's box in the screen's own pixels: its CSS size times devicePixelRatio, as it
// stands now (the page follows rotation, zoom and a move to another screen). The course draws
// at most so many of them (BrowserWindowHost).
void course_page_output_size(int* width, int* height);
// Puts `width` x `height` RGBA pixels on the canvas, its backing store made that size: those
// in the rectangle at (`x`, `y`) of `rect_width` x `rect_height`, all of them when the canvas
// was of another size.
void course_page_show(const std::uint8_t* rgba, int width, int height, int x, int y, int rect_width,
                      int rect_height);
// Whether the app wants full screen: a page may enter it only inside the learner's gesture, so
// the page asks at the next tap (and leaves it at once when not wanted).
void course_page_set_full_screen(int on);
void course_page_keep_awake(int on);
void course_page_set_hand_cursor(int on);
// Typing into an input field starts (the on-screen keyboard comes) or ends.
void course_page_set_text_input(int on);
void course_page_open_url(const char* address);
// The microphone's permission as the browser last told it: a MicrophonePermission (page_codes.h).
int course_page_microphone_permission();
// Whether the page may have a microphone at all.
int course_page_microphone_possible();
void course_page_request_microphone();
// Where the sound output's audio context stands, a SoundState (page_codes.h): suspended
// (browsers start it so, until the learner's first tap or key), running, or failed (that tap
// could not resume it).
int course_page_sound_state();
// The course has ended with `code`: the page stops following events and shows its closing.
void course_page_exit(int code);
// The content cannot be shown: the page shows `text`.
void course_page_problem(const char* text);
}
