#pragma once

// The names of the load plan's stages, as the content compiler writes them and the course and
// the page (web/site/course_shared.js) read them: the page's pictures, each lesson's sounds
// ("lesson1" brings what the course needs to start), each grammar topic's, the speech model,
// and the rest.

#include <string>
#include <string_view>

namespace bundle {

inline constexpr std::string_view kPictureStage = "picture";
inline constexpr std::string_view kLessonStagePrefix = "lesson";
inline constexpr std::string_view kTopicStagePrefix = "topic";
inline constexpr std::string_view kSpeechStage = "speech";
inline constexpr std::string_view kRestStage = "rest";

inline std::string lesson_stage(int lesson) {
  return std::string(kLessonStagePrefix) + std::to_string(lesson);
}
inline std::string topic_stage(int topic) {
  return std::string(kTopicStagePrefix) + std::to_string(topic);
}
// The stage after which the course starts: lesson 1's sounds and the start screen's music.
inline constexpr int kStartLesson = 1;
inline std::string start_stage() {
  return lesson_stage(kStartLesson);
}

}  // namespace bundle
