#pragma once

// What the platform asks of the page it runs in: the functions of the course's JavaScript
// library (web/browser/course_page.js), linked into the module with --js-library. Each returns
// at once; whatever the browser answers later (a permission, full screen) arrives as an event
// or is read again.

#include <cstdint>

extern "C" {

// Makes the canvas's backing store `width` x `height` (the stage's size) and starts following
// the page's events: pointer, keys, typing, visibility, the back gesture, the first tap.
void course_page_start(int width, int height);
// Puts `width` x `height` RGBA pixels on the canvas.
void course_page_show(const std::uint8_t* rgba, int width, int height);
// How the canvas's picture fills its box: `fit` 0 fill, 1 contain, 2 cover, 3 none; `top_left`
// or centred.
void course_page_set_view(int fit, int top_left);
// Whether the app wants full screen: a page may enter it only inside the learner's gesture, so
// the page asks at the next tap (and leaves it at once when not wanted).
void course_page_set_full_screen(int on);
void course_page_keep_awake(int on);
void course_page_set_hand_cursor(int on);
// Typing into an input field starts (the on-screen keyboard comes) or ends.
void course_page_set_text_input(int on);
void course_page_open_url(const char* address);
// The microphone's permission as the browser last told it: 0 not asked, 1 granted, 2 denied.
int course_page_microphone_permission();
// Whether the page may have a microphone at all.
int course_page_microphone_possible();
void course_page_request_microphone();
// Where the sound output's audio context stands: 0 suspended (browsers start it so, until the
// learner's first tap or key), 1 running, 2 failed (that tap could not resume it).
int course_page_sound_state();
// The course has ended with `code`: the page stops following events and shows its closing.
void course_page_exit(int code);
// The content cannot be shown: the page shows `text`.
void course_page_problem(const char* text);
}
