/*
 * Loads the lesson files one after another into a CourseText and checks each against its
 * LessonPlan. The reader gives each lesson a slot and its first line number, checks title and
 * intro, then hands one Reader on to the steps that fill in the speakers and the lines. A failed
 * check adds an entry to one shared problems list and reading goes on where it can, often with the
 * faulty text still stored. The caller therefore has to look at that list before using the result.
 */
#include "course_source.h"

#include <yaml-cpp/yaml.h>

#include <cstdio>
#include <set>

#include "build_files.h"
#include "course_plan.h"

namespace coursec {

// The pointers lead into this object's own lessons, so they hold only while it lives and its
// lesson and line vectors stay unchanged.
std::vector<const DialogueLine*> CourseText::lines() const {
  std::vector<const DialogueLine*> out;
  for (const auto& lesson : lessons)
    for (const auto& line : lesson.lines) out.push_back(&line);
  return out;
}

// Gives null for a label that no lesson lists. In a course read from files that includes
// "nophoto", since read_speakers keeps only labels from the plan.
const Speaker* CourseText::speaker(const std::string& label) const {
  for (const auto& lesson : lessons)
    for (const auto& s : lesson.speakers)
      if (s.label == label) return &s;
  return nullptr;
}

namespace {

// Accepts bytes 0x20 to 0x7e only, so a tab, a line break or an accented letter fails, and in text
// that passes size() is the number of characters. An empty string passes too; callers that need
// some text test for that themselves.
bool plain_text(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c > 0x7e) return false;
  return true;
}

struct Reader {
  std::string file;
  std::vector<std::string>& problems;
  void problem(const YAML::Node& at, const std::string& what) {
    problems.push_back(file + ":" + std::to_string(at.Mark().line + 1) + ": " + what);
  }
  // An absent key, a list, a map or a null is reported at the line of the enclosing map and read
  // as empty text. The caller's own check then runs on that empty text, so a missing title gives
  // two problems.
  std::string text(const YAML::Node& map, const char* key) {
    const YAML::Node v = map[key];
    if (!v || !v.IsScalar()) {
      problem(map, std::string("'") + key + "' must be a text");
      return {};
    }
    return v.as<std::string>();
  }
};

// The speakers of a lesson: each label of its plan mapped to {name, age}.
void read_speakers(Reader& r, const YAML::Node& doc, int number, const LessonPlan& plan,
                   Lesson& lesson) {
  const std::set<std::string> wanted(plan.speakers.begin(), plan.speakers.end());
  const YAML::Node speakers = doc["speakers"];
  if (!speakers || !speakers.IsMap()) {
    r.problem(doc, "'speakers' must map each speaker label to {name, age}");
    return;
  }
  for (const auto& kv : speakers) {
    const std::string label = kv.first.as<std::string>();
    if (!wanted.count(label)) {
      r.problem(kv.first,
                "speaker '" + label + "' is not a speaker of lesson " + std::to_string(number));
      continue;
    }
    Speaker s{label, kv.second.IsMap() ? r.text(kv.second, "name") : "",
              kv.second.IsMap() ? r.text(kv.second, "age") : ""};
    static const std::set<std::string> ages = {"child", "young", "adult", "older"};
    // A value that is not a map leaves the age empty, so this test reports it as well.
    if (!ages.count(s.age))
      r.problem(kv.second, "speaker '" + label + "': age must be child, young, adult or older");
    lesson.speakers.push_back(s);
  }
  for (const auto& label : plan.speakers) {
    bool found = false;
    for (const auto& s : lesson.speakers) found = found || s.label == label;
    if (!found) r.problem(speakers, "speaker '" + label + "' is missing");
  }
}

// The lines of a lesson: the announcement first, then its speakers' lines, each said by one.
void read_lines(Reader& r, const YAML::Node& doc, int number, int first_line,
                const LessonPlan& plan, Lesson& lesson) {
  const std::set<std::string> wanted(plan.speakers.begin(), plan.speakers.end());
  const YAML::Node lines = doc["lines"];
  if (!lines || !lines.IsSequence()) {
    r.problem(doc, "'lines' must be a list of {who, say}");
    return;
  }
  if (static_cast<int>(lines.size()) != plan.lines)
    r.problem(lines, "lesson " + std::to_string(number) + " has " + std::to_string(lines.size()) +
                         " lines; it must have " + std::to_string(plan.lines));
  std::set<std::string> used;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const YAML::Node n = lines[i];
    DialogueLine line;
    line.number = first_line + static_cast<int>(i);
    line.file = r.file;
    line.source_line = n.Mark().line + 1;
    if (!n.IsMap()) {
      r.problem(n, "a line is {who, say}");
      continue;
    }
    line.who = r.text(n, "who");
    line.say = r.text(n, "say");
    const std::string where = "line " + std::to_string(line.number);
    if (i == 0 && line.who != kNoPhoto)
      r.problem(n, where + " opens the lesson and must be spoken by 'nophoto' (the announcement)");
    // The plan's labels do not include 'nophoto', so a second announcement further down is
    // rejected here.
    if (i > 0 && !wanted.count(line.who))
      r.problem(
          n, where + ": '" + line.who + "' is not a speaker of lesson " + std::to_string(number));
    if (line.say.empty() || line.say.size() > kMaxLineLength || !plain_text(line.say))
      r.problem(n, where + ": the text must be plain text of 1 to " +
                       std::to_string(kMaxLineLength) + " characters");
    used.insert(line.who);
    lesson.lines.push_back(line);
  }
  for (const auto& label : plan.speakers)
    if (!used.count(label)) r.problem(lines, "speaker '" + label + "' has no line");
}

void read_lesson(const std::filesystem::path& content, const std::string& file, int number,
                 int first_line, Lesson& lesson, std::vector<std::string>& problems) {
  Reader r{file, problems};
  const std::optional<YAML::Node> source = read_content_yaml(content, file, problems);
  if (!source) return;
  const YAML::Node& doc = *source;
  const LessonPlan& plan = lesson_plans()[number - 1];
  lesson.number = number;
  if (!doc.IsMap()) {
    problems.push_back(r.file + ":1: a lesson is a map with title, speakers and lines");
    return;
  }
  lesson.title = r.text(doc, "title");
  if (lesson.title.empty() || lesson.title.size() > kMaxTitleLength || !plain_text(lesson.title))
    r.problem(
        doc["title"] ? doc["title"] : doc,
        "the title must be plain text of 1 to " + std::to_string(kMaxTitleLength) + " characters");
  if (doc["intro"]) {
    lesson.intro = r.text(doc, "intro");
    if (lesson.intro.size() > kMaxIntroLength || !plain_text(lesson.intro))
      r.problem(doc["intro"], "the intro must be plain text of at most " +
                                  std::to_string(kMaxIntroLength) + " characters");
  }
  read_speakers(r, doc, number, plan, lesson);
  read_lines(r, doc, number, first_line, plan, lesson);
}

}  // namespace

CourseText read_course_text(const std::filesystem::path& content,
                            std::vector<std::string>& problems) {
  CourseText text;
  // All slots exist from the start, so lesson n stays at index n - 1 even when an earlier file is
  // missing. The slot of a missing file keeps number 0 and has no lines.
  text.lessons.resize(kLessons);
  for (int n = 1; n <= kLessons; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "lesson%02d.yaml", n);
    const std::string file = std::string("lessons/") + name;
    if (!std::filesystem::exists(content / file)) {
      problems.push_back(file + ":1: the lesson file is missing");
      continue;
    }
    read_lesson(content, file, n, first_line_of(n), text.lessons[n - 1], problems);
  }
  return text;
}

}  // namespace coursec
