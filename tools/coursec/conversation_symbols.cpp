#include "conversation_symbols.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bundle_fonts.h"
#include "conversation/lesson_map.h"
#include "course_plan.h"
#include "render/text_layouts.h"
#include "symbol_items.h"

namespace coursec {

namespace {

// The line panel behind `txtcon` is near-black (#101820, on the main screen). The line text is
// a pale green because each swatch's tint must turn it into a colour of its own that stays
// readable there: the orange tint makes it amber, the blue one (full red wherever there is
// any) pale yellow, the white one (every channel times ten) white. White text would not change
// at all under the blue tint.
constexpr const char* kLineColour = "#bafc96";
constexpr double kLineSize = 34;
constexpr double kTextWidth = 942;
// "Line 3 of 38" sits small at the panel's foot, right-aligned under the line's text.
constexpr double kProgressTop = 150;
constexpr double kProgressSize = 16;
constexpr double kProgressGap = 8;

// Ink on the light ground around the panel: names, titles, captions.
constexpr const char* kHeadingInk = "#1f3b4d";
constexpr const char* kAccent = "#2d5d7b";
constexpr double kNameSize = 22;
// The course progress bar under "Lesson 3 of 10", as wide as the portrait frame.
constexpr double kCourseBarWidth = 212;

YAML::Node labels_of(const std::vector<std::pair<std::string, int>>& list) {
  YAML::Node labels(YAML::NodeType::Map);
  for (const auto& [name, frame] : list) labels[name] = frame;
  return labels;
}

// How `say` sits in the line panel, measured as the app draws it.
struct LineFit {
  double height = 0;
  int rows = 0;
};

LineFit fit_line(const std::string& say) {
  const render::TextLayouts& layouts = course_text();
  scene::TextStyle style;
  style.size = kLineSize;
  const double row = layouts.measure(style, "Ag", 0).height;
  const double height = layouts.measure(style, say, kTextWidth).height;
  return {height, static_cast<int>(std::lround(height / row))};
}

// The narrator's card in the portrait frame, for the lines that no speaker says: an open book
// on a calm ground, captioned like a speaker's photo.
std::vector<YAML::Node> narrator_card(Frames frame) {
  const double s = kPortraitSize;
  auto at = [s](double fx, double fy) { return std::pair{fx * s, fy * s}; };
  std::vector<YAML::Node> items;
  items.push_back(shape_item("rect", frame, 0, 0, {s, s, 14, "#dfe9f0"}));
  const std::vector<std::pair<double, double>> left = {at(0.17, 0.33), at(0.5, 0.39), at(0.5, 0.72),
                                                       at(0.17, 0.66)};
  const std::vector<std::pair<double, double>> right = {at(0.5, 0.39), at(0.83, 0.33),
                                                        at(0.83, 0.66), at(0.5, 0.72)};
  items.push_back(polygon_item(frame, left, "#ffffff", kAccent, 4));
  items.push_back(polygon_item(frame, right, "#ffffff", kAccent, 4));
  for (int row = 0; row < 3; ++row) {
    const double fy = 0.44 + 0.075 * row;
    const double end = row == 2 ? 0.36 : 0.43;
    items.push_back(line_item({at(0.23, fy), at(end, fy + 0.03)}, "#8fb3c9", 3, frame));
    items.push_back(line_item({at(1 - end, fy + 0.03), at(0.77, fy)}, "#8fb3c9", 3, frame));
  }
  items.push_back(text_item(frame, 0, s + 8,
                            {.string = "Narrator",
                             .size = kNameSize,
                             .color = kHeadingInk,
                             .bold = true,
                             .width = s,
                             .align = "center"}));
  return items;
}

}  // namespace

std::string line_progress(int line) {
  const int lesson = conversation::lesson_of_line(line);
  const int first = first_line_of(lesson);
  return "Line " + std::to_string(line - first + 1) + " of " +
         std::to_string(lesson_plans()[lesson - 1].lines);
}

std::string pause_caption(const conversation::PauseLabel& pause, int fps) {
  const double seconds = (pause.end - pause.frame) / static_cast<double>(fps);
  char caption[48];
  std::snprintf(caption, sizeof caption, "Pause after each line: %.1f s", seconds);
  return caption;
}

namespace {

// txtcon: one frame per line, the line's text and where it stands in its lesson. The speaker's
// name is on the photo, outside this clip, so that a tint of the text leaves it be.
YAML::Node line_text(const CourseText& text, std::vector<std::string>& problems) {
  const auto lines = text.lines();
  YAML::Node symbol;
  symbol["class"] = conversation::kLineScriptClass;
  symbol["frames"] = kLines;
  std::vector<std::pair<std::string, int>> lesson_labels;
  for (int l = 2; l <= kLessons; ++l)
    lesson_labels.push_back({"l" + std::to_string(l), first_line_of(l)});
  symbol["labels"] = labels_of(lesson_labels);
  YAML::Node speakers(YAML::NodeType::Sequence);
  for (const auto* line : lines) speakers.push_back(line->who);
  speakers.SetStyle(YAML::EmitterStyle::Flow);
  symbol["data"][conversation::kSpeakerData] = speakers;
  YAML::Node items(YAML::NodeType::Sequence);
  for (const auto* line : lines) {
    const Frames frame{line->number, line->number};
    const LineFit fit = fit_line(line->say);
    if (fit.rows > kLineRowsThatFit)
      problems.push_back(line->file + ":" + std::to_string(line->source_line) + ": line " +
                         std::to_string(line->number) + " takes " + std::to_string(fit.rows) +
                         " rows of the line panel, which holds " +
                         std::to_string(kLineRowsThatFit) + "; say it in fewer words");
    // A short line stands in the middle of the space above the progress, as a long one does.
    const double top = std::max(0.0, (kProgressTop - kProgressGap - fit.height) / 2);
    items.push_back(text_item(
        frame, 0, top,
        {.string = line->say, .size = kLineSize, .color = kLineColour, .width = kTextWidth}));
    items.push_back(text_item(frame, 0, kProgressTop,
                              {.string = line_progress(line->number),
                               .size = kProgressSize,
                               .color = kLineColour,
                               .width = kTextWidth,
                               .align = "right"}));
  }
  symbol["items"] = items;
  return symbol;
}

// persons: the narrator's card on "nophoto" (frame 1), then one labelled frame per speaker:
// the photo with the speaker's name under it.
YAML::Node persons(const CourseText& text, const ConversationArt& art) {
  std::vector<std::pair<std::string, int>> person_labels = {{kNoPhoto, 1}};
  for (const auto& [label, path] : art.portraits)
    person_labels.push_back({label, static_cast<int>(person_labels.size()) + 1});
  YAML::Node symbol;
  symbol["frames"] = static_cast<int>(person_labels.size());
  symbol["autoplay"] = false;
  symbol["labels"] = labels_of(person_labels);
  YAML::Node items(YAML::NodeType::Sequence);
  for (const auto& item : narrator_card(Frames{1, 1})) items.push_back(item);
  for (std::size_t i = 1; i < person_labels.size(); ++i) {
    const int f = static_cast<int>(i) + 1;
    const Frames frame{f, f};
    const std::string& label = person_labels[i].first;
    items.push_back(image_item(frame, 0, 0, art.portraits.at(label), kPortraitSize, kPortraitSize));
    if (const Speaker* speaker = text.speaker(label))
      items.push_back(text_item(frame, 0, kPortraitSize + 8,
                                {.string = speaker->name,
                                 .size = kNameSize,
                                 .color = kHeadingInk,
                                 .bold = true,
                                 .width = kPortraitSize,
                                 .align = "center"}));
  }
  symbol["items"] = items;
  return symbol;
}

// lessontitel: frame n shows lesson n's title; its number is conver1's to tell.
YAML::Node lesson_title(const CourseText& text) {
  YAML::Node symbol;
  symbol["class"] = conversation::kLessonTitleClass;
  symbol["frames"] = kLessons;
  YAML::Node items(YAML::NodeType::Sequence);
  for (const auto& lesson : text.lessons)
    items.push_back(
        text_item(Frames{lesson.number, lesson.number}, 0, 0,
                  {.string = lesson.title, .size = 30, .color = kHeadingInk, .bold = true}));
  symbol["items"] = items;
  return symbol;
}

// conver1: one labelled frame per lesson, the lesson's place in the course in words and as a
// bar.
YAML::Node lesson_place() {
  YAML::Node symbol;
  symbol["frames"] = kLessons;
  symbol["autoplay"] = false;
  std::vector<std::pair<std::string, int>> conver_labels;
  for (int l = 1; l <= kLessons; ++l)
    conver_labels.push_back({(l <= 6 ? "L" : "l") + std::to_string(l), l});
  symbol["labels"] = labels_of(conver_labels);
  YAML::Node items(YAML::NodeType::Sequence);
  items.push_back(shape_item("rect", Frames{}, 0, 28, {kCourseBarWidth, 6, 3, "#d3dbe1"}));
  for (int l = 1; l <= kLessons; ++l) {
    const Frames frame{l, l};
    items.push_back(
        text_item(frame, 0, 0,
                  {.string = "Lesson " + std::to_string(l) + " of " + std::to_string(kLessons),
                   .size = 18,
                   .color = kAccent,
                   .bold = true}));
    items.push_back(
        shape_item("rect", frame, 0, 28, {kCourseBarWidth * l / kLessons, 6, 3, "#2d6f9a"}));
  }
  symbol["items"] = items;
  return symbol;
}

// A speech track: segment labels, cue frames as data for the class, the recording.
YAML::Node speech_track(const TrackSpec& spec, const TrackLayout& layout,
                        const std::string& audio) {
  YAML::Node symbol;
  symbol["class"] = spec.class_name;
  symbol["frames"] = layout.frame_count;
  std::vector<std::pair<std::string, int>> segment_labels;
  for (const auto& s : layout.segments)
    segment_labels.push_back({"s" + std::to_string(s.line), s.label_frame});
  symbol["labels"] = labels_of(segment_labels);
  symbol["sound"]["file"] = audio;
  symbol["sound"]["from"] = 1;
  YAML::Node cues(YAML::NodeType::Sequence);
  for (int cue : layout.cues) cues.push_back(std::to_string(cue));
  cues.SetStyle(YAML::EmitterStyle::Flow);
  symbol["data"][conversation::kCuesData] = cues;
  return symbol;
}

// The pause clock: one pause label per selector frame, from the shortest pause to the longest,
// so that stepping forward lengthens the pause.
YAML::Node pause_clock() {
  YAML::Node symbol;
  symbol["class"] = conversation::kPauseClockClass;
  symbol["frames"] = kPauseLabels[3].end;
  std::vector<std::pair<std::string, int>> pause_labels;
  for (const auto& p : kPauseLabels) pause_labels.push_back({p.name, p.frame});
  symbol["labels"] = labels_of(pause_labels);
  return symbol;
}

// The selector that holds the pause clock. The caption ends at the selector's right edge,
// where the step buttons follow it.
YAML::Node pause_selector(int fps) {
  YAML::Node symbol;
  symbol["frames"] = 4;
  symbol["autoplay"] = false;
  std::vector<std::pair<std::string, int>> selector_labels;
  for (int i = 0; i < 4; ++i) selector_labels.push_back({kPauseLabels[i].name, i + 1});
  symbol["labels"] = labels_of(selector_labels);
  YAML::Node items(YAML::NodeType::Sequence);
  YAML::Node clock;
  clock["name"] = "delaytime";
  clock["clip"] = "delaytime";
  items.push_back(clock);
  for (int i = 0; i < 4; ++i)
    items.push_back(text_item(Frames{i + 1, i + 1}, 0, 0,
                              {.string = pause_caption(kPauseLabels[i], fps),
                               .size = 18,
                               .color = kHeadingInk,
                               .bold = true,
                               .width = 300,
                               .align = "right"}));
  symbol["items"] = items;
  return symbol;
}

}  // namespace

std::string conversation_symbols(const CourseText& text, const std::vector<TrackSpec>& tracks,
                                 const std::vector<TrackLayout>& layouts,
                                 const ConversationArt& art, int fps,
                                 std::vector<std::string>& problems) {
  YAML::Node symbols;
  symbols[conversation::kLines] = line_text(text, problems);
  symbols[conversation::kPortraits] = persons(text, art);
  symbols[conversation::kLessonTitle] = lesson_title(text);
  symbols[conversation::kLessonScene] = lesson_place();
  for (std::size_t t = 0; t < tracks.size(); ++t)
    symbols[tracks[t].name] =
        speech_track(tracks[t], layouts[t], art.track_audio.at(tracks[t].name));
  symbols["delaytime"] = pause_clock();
  symbols[conversation::kPauseSelector] = pause_selector(fps);
  return symbols_file(
      symbols, "Generated by coursec from content/lessons; edit the lessons, not this file.");
}

}  // namespace coursec
