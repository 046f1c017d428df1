#pragma once

// Reads the authored lessons (content/lessons/lessonNN.yaml) and checks them against the
// course plan. Problems name the source file and line.

#include <filesystem>
#include <string>
#include <vector>

namespace coursec {

struct Speaker {
  std::string label;  // l1woman1 ...
  std::string name;
  std::string age;  // child | young | adult | older
};

struct DialogueLine {
  int number = 0;   // 1..384 across the course
  std::string who;  // a speaker label, or "nophoto" for the lesson announcement
  std::string say;
  std::string file;
  int source_line = 0;
};

struct Lesson {
  int number = 0;
  std::string title;
  // Spoken by the narrator after the announcement, in place of its slower second reading: a
  // word of guidance where the first line's segment is long.
  std::string intro;
  std::vector<Speaker> speakers;
  std::vector<DialogueLine> lines;
};

struct CourseText {
  std::vector<Lesson> lessons;
  // All lines in course order.
  std::vector<const DialogueLine*> lines() const;
  const Speaker* speaker(const std::string& label) const;
};

inline constexpr std::size_t kMaxLineLength = 90;
inline constexpr std::size_t kMaxTitleLength = 28;
inline constexpr std::size_t kMaxIntroLength = 300;

// Reads every lesson; `problems` gets one "file:line: what" entry per problem.
CourseText read_course_text(const std::filesystem::path& content,
                            std::vector<std::string>& problems);

}  // namespace coursec
