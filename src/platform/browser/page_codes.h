#pragma once

// The numbers the page and the course pass each other, as lists of (name, value): the course's
// state as the page reads it, a pointer event's kind, the sound output's state and the
// microphone's permission as the page tells them. web/site/course_shared.js holds the same lists
// for the page's JavaScript under the same names (first letter small), and a test holds the two
// to each other.

// clang-format off
#define COURSE_STATES(X) X(Loading, 0) X(Waiting, 1) X(Running, 2) X(Ended, 3) X(Failed, 4)
#define POINTER_KINDS(X) X(Moved, 0) X(Pressed, 1) X(Released, 2) X(Left, 3) X(Lifted, 4)
#define SOUND_STATES(X) X(Suspended, 0) X(Running, 1) X(Failed, 2)
#define MICROPHONE_PERMISSIONS(X) X(NotAsked, 0) X(Granted, 1) X(Denied, 2)
// clang-format on

namespace platform::browser {

#define COURSE_PAGE_CODE(name, value) name = value,
enum class CourseState { COURSE_STATES(COURSE_PAGE_CODE) };
enum class PointerKind { POINTER_KINDS(COURSE_PAGE_CODE) };
enum class SoundState { SOUND_STATES(COURSE_PAGE_CODE) };
enum class MicrophonePermission { MICROPHONE_PERMISSIONS(COURSE_PAGE_CODE) };
#undef COURSE_PAGE_CODE

}  // namespace platform::browser
