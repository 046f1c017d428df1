#include "grammar_symbols.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>

#include "build_files.h"
#include "grammar/grammar_plan.h"
#include "narration_audio.h"
#include "symbol_items.h"

namespace coursec {

namespace {

using namespace grammar;

constexpr std::size_t kMaxHeading = 48;
constexpr std::size_t kMaxRule = 160;
constexpr std::size_t kMaxExample = 64;
constexpr int kTrackTail = 25;  // frames after a track's stop frame

// Colours of the section.
constexpr const char* kPurple = "#6a4c9c";
constexpr const char* kPurpleLight = "#efe9f7";
constexpr const char* kPurpleOver = "#5a3f88";
constexpr const char* kPurpleDown = "#4a336f";
constexpr const char* kHighlight = "#b03a2e";

// A plain button of `width` x `height`: a rounded box that darkens and takes a ring under the
// pointer and darkens further when pressed, with `face` (a label or a drawing) on it.
YAML::Node push_button(double width, double height, const char* up, const char* over,
                       const char* down, YAML::Node face, double radius = 0) {
  YAML::Node b;
  b["kind"] = "button";
  b["frames"] = 3;
  YAML::Node items(YAML::NodeType::Sequence);
  // Without a radius the ends are fully round: 200 x 60 gets 30, and 56 x 56 becomes a circle.
  if (radius <= 0) radius = std::min(width, height) / 2;
  const char* fills[] = {up, over, down};
  for (int f = 1; f <= 3; ++f)
    items.push_back(shape_item(
        "rect", {f, f}, 0, 0,
        {width, height, radius, fills[f - 1], f == 2 ? "#2d2340" : "", f == 2 ? 3.0 : 0.0}));
  for (const auto& item : face) items.push_back(item);
  b["items"] = items;
  return b;
}

// --- The section's symbols ---------------------------------------------------------------

// Slide sets sit at (0, 0) of their stage's card; the card is this big.
constexpr double kCardWidth = 640, kCardHeight = 470;
// A menu entry's tile, and the close button inside it on the right.
constexpr double kEntryWidth = 300, kEntryHeight = 62, kCloseSize = 48;
// Topic 4's button that goes on to the next part of the narration, centred under a slide.
constexpr double kGoOnWidth = 304;
// Leaves the same 7 pixel margin at the right as above and below: 300 - (62 - 48) / 2 - 48 = 245.
constexpr double kCloseX = kEntryWidth - (kEntryHeight - kCloseSize) / 2 - kCloseSize;
// Where the menu's panel, its entries and the stages' card lie on the stage.
// The panel reaches above the main screen's lesson heading (its glyphs reach y 94), so that no
// sliver of the heading shows over its top edge.
constexpr double kPanelX = 124, kPanelY = 86, kPanelWidth = 1032, kPanelHeight = 574;
// The columns must fit the panel, which spans x 124 to 1156 and y 86 to 660. Entries take x 152 to
// 452; the card takes x 490 to 1130 and y 168 to 638.
constexpr double kEntryX = 152, kCardX = 490, kCardY = 168;

void add_buttons(YAML::Node& symbols) {
  Text start{"Start", 24, "#ffffff", true, 150, "center"};
  symbols["grammar_start"] =
      push_button(200, 60, kPurple, kPurpleOver, kPurpleDown,
                  seq({text_item({1, 3}, 30, 16, start),
                       polygon_item({}, {{160, 18}, {182, 30}, {160, 42}}, "#ffffff")}));
  symbols["grammar_next"] =
      push_button(56, 56, kPurple, kPurpleOver, kPurpleDown,
                  seq({polygon_item({}, {{22, 15}, {40, 28}, {22, 41}}, "#ffffff")}));
  symbols["grammar_prev"] =
      push_button(56, 56, kPurple, kPurpleOver, kPurpleDown,
                  seq({polygon_item({}, {{34, 15}, {16, 28}, {34, 41}}, "#ffffff")}));
  // The go-on button of each part after a topic's first.
  for (int topic = 1; topic <= kTopicCount; ++topic) {
    for (const NarrationPart& part : parts_of(topic)) {
      if (part.number == 1) continue;
      const std::string n = std::to_string(part.number);
      Text label{"Continue with part " + n, 20, "#ffffff", true, 244, "center"};
      symbols["grammar_goon" + n] =
          push_button(kGoOnWidth, 56, "#2c7243", "#245f37", "#1c4a2b",
                      seq({text_item({1, 3}, 16, 15, label),
                           polygon_item({}, {{270, 18}, {286, 28}, {270, 38}}, "#ffffff")}));
    }
  }
  // The inner button of an expanded entry: closes the topic.
  const double a = kCloseSize * 0.34, b = kCloseSize - a;
  symbols["grammar_close"] = push_button(
      kCloseSize, kCloseSize, "#ffffff", "#f3d9d6", "#e0b8b3",
      seq({line_item({{a, a}, {b, b}}, kPurple, 4), line_item({{a, b}, {b, a}}, kPurple, 4)}));
  // The plain button of an entry's hover clip is the entry's tile.
  symbols["grammar_tile"] = push_button(kEntryWidth, kEntryHeight, kPurpleLight, "#e2d7f2",
                                        "#d3c4ea", YAML::Node(YAML::NodeType::Sequence), 14);
}

// A highlight that hides from its out label and shows from its over label. Left to itself a
// clip plays on and wraps, so each half is long enough (half an hour at 25 fps) to read as a
// steady state; it comes into the scene hidden, on its out half.
constexpr int kGlowHalf = 50000;
void add_highlights(YAML::Node& symbols) {
  // add_entries finds the glow symbol by an entry's over label, so each over label used in
  // kEntries needs a pair here.
  for (const auto& [over, out] : {std::pair{"b51", "b52"}, std::pair{"b41", "b42"}}) {
    YAML::Node glow;
    glow["frames"] = 2 * kGlowHalf;
    YAML::Node labels;
    labels[out] = 1;
    labels[over] = kGlowHalf + 1;
    labels.SetStyle(YAML::EmitterStyle::Flow);
    glow["labels"] = labels;
    glow["mouse_enabled"] = false;
    // No fill, only a 4 pixel outline set 3 pixels out from the tile on each side, and only in the
    // second half. The highlight lies over the tile, which is why it takes no mouse input.
    glow["items"] = seq({shape_item("rect", {kGlowHalf + 1, 2 * kGlowHalf}, -3, -3,
                                    {kEntryWidth + 6, kEntryHeight + 6, 16, "", "#f0b429", 4})});
    symbols[std::string("grammar_glow_") + over] = glow;
  }
}

// Entry `k`'s tile with its over glow.
YAML::Node entry_hover(const EntryPlan& e) {
  YAML::Node hover;
  hover["class"] = e.hover_class;
  hover["frames"] = e.hover_rest_frame;
  hover["items"] = seq({clip_item(e.plain_button, "grammar_tile", {1, e.hover_rest_frame}, 0, 0),
                        clip_item(e.highlight, std::string("grammar_glow_") + e.over_label,
                                  {1, e.hover_rest_frame}, 0, 0)});
  return hover;
}

// The topic's title beside its number, dark while the entry is collapsed and light while it is
// expanded, for frames 1 to `last`. It takes one or two lines beside the number, in the largest
// type that fits beside the close button too.
void add_entry_title(YAML::Node& items, const std::string& text, int last,
                     const std::vector<Key>& collapsed, const std::vector<Key>& expanded) {
  constexpr double kTitleX = 60;
  Text title{text, 16, "#2d2340", true, kCloseX - 6 - kTitleX};
  while (title.size > 12 && measure(title).height > 2.6 * title.size) title.size -= 1;
  // Two lines of about the same length read better than a word left alone on the second.
  const double lines_height = measure(title).height;
  for (Text narrower = title; narrower.width > 60; narrower.width -= 4) {
    if (measure(narrower).height > lines_height) break;
    title.width = narrower.width;
  }
  const double top = (kEntryHeight - measure(title).height) / 2;
  YAML::Node dark = text_item({1, last}, kTitleX, top, title);
  dark["keys"] = keys_of(collapsed);
  items.push_back(dark);
  title.color = "#ffffff";
  YAML::Node light = text_item({1, last}, kTitleX, top, title);
  light["keys"] = keys_of(expanded);
  items.push_back(light);
}

void add_entries(YAML::Node& symbols, const std::vector<GrammarTopic>& topics) {
  for (int k = 1; k <= kEntryCount; ++k) {
    const EntryPlan& e = kEntries[k - 1];
    const GrammarTopic& topic = topics[kTopicCount - k];
    symbols[std::string("grammar_hover") + std::to_string(k)] = entry_hover(e);

    YAML::Node entry;
    entry["class"] = e.class_name;
    entry["frames"] = e.collapse_end;
    YAML::Node labels;
    labels["g1"] = kEntryCollapsed;
    labels["g2"] = kEntryExpanded;
    labels["g3"] = kEntryClosesStage;
    labels.SetStyle(YAML::EmitterStyle::Flow);
    entry["labels"] = labels;
    const int last = e.collapse_end;
    // The expanded look fades in over the expansion and out over the collapse.
    const std::vector<Key> expanded = {{1, 0},
                                       {kEntryOpensStage, 0},
                                       {kEntryExpanded - 1, 1},
                                       {kEntryClosesStage, 1},
                                       {last - 1, 0}};
    const std::vector<Key> collapsed = {{1, 1},
                                        {kEntryOpensStage, 1},
                                        {kEntryExpanded - 1, 0},
                                        {kEntryClosesStage, 0},
                                        {last - 1, 1}};
    YAML::Node items(YAML::NodeType::Sequence);
    items.push_back(
        clip_item(e.hover, std::string("grammar_hover") + std::to_string(k), {1, last}, 0, 0));
    YAML::Node fill =
        shape_item("rect", {1, last}, 0, 0, {kEntryWidth, kEntryHeight, 14, kPurple, "", 0});
    fill["keys"] = keys_of(expanded);
    items.push_back(fill);
    const std::string number = std::to_string(topic.number);
    items.push_back(shape_item("ellipse", {1, last}, 12, 13, {36, 36, 0, "#ffffff", kPurple, 2}));
    items.push_back(text_item({1, last}, 12, 20, {number, 18, kPurple, true, 36, "center"}));
    add_entry_title(items, topic.title, last, collapsed, expanded);
    YAML::Node close = clip_item(e.inner_button, "grammar_close", {1, last}, kCloseX,
                                 (kEntryHeight - kCloseSize) / 2);
    close["keys"] = keys_of({{1, 0},
                             {kEntryExpanded - 3, 0},
                             {kEntryExpanded - 1, 1},
                             {kEntryClosesStage, 1},
                             {kEntryClosesStage + 3, 0}});
    items.push_back(close);
    entry["items"] = items;
    symbols[std::string("grammar_entry") + std::to_string(k)] = entry;
  }
}

// Slide `slide` on frame `f`: heading, rule and examples down the card, measured as they will
// be drawn; a slide with more than fits takes smaller type, and one that still does not fit is
// a problem of the content (of `file`).
void add_slide(YAML::Node& items, const GrammarSlide& slide, int f, const std::string& file,
               std::vector<std::string>& problems) {
  constexpr double kBottom = 384;  // the slide buttons lie below
  for (const double shrink : {0.0, 2.0, 4.0}) {
    std::vector<YAML::Node> drawn;
    Text heading{slide.heading, 24 - shrink / 2, "#2d2340", true, 568};
    drawn.push_back(text_item({f, f}, 36, 24, heading));
    double y = 24 + measure(heading).height + 10;
    drawn.push_back(shape_item("rect", {f, f}, 36, y, {568, 4, 2, "#d9cdee", "", 0}));
    y += 18;
    Text rule{slide.rule, 21 - shrink / 2, kInk, false, 568, "left", kHighlight};
    drawn.push_back(text_item({f, f}, 36, y, rule));
    y += measure(rule).height + 20;
    for (const std::string& example : slide.examples) {
      Text line{example, 22 - shrink, "#1f2a30", false, 530, "left", kHighlight};
      const double h = measure(line).height;
      drawn.push_back(
          shape_item("ellipse", {f, f}, 44, y + h / 2 - 5, {10, 10, 0, kPurple, "", 0}));
      drawn.push_back(text_item({f, f}, 66, y, line));
      y += h + 12 - shrink;
    }
    if (y - 12 <= kBottom || shrink == 4.0) {
      if (y - 12 > kBottom)
        problems.push_back(file + ":" + std::to_string(slide.source_line) +
                           ": the slide holds more than its card shows; shorten its rule or "
                           "examples");
      for (auto& node : drawn) items.push_back(node);
      return;
    }
  }
}

// One pair of slide buttons for all of topic `t`'s slides (frames 2 to `last`), so that their
// handlers stay, and a go-on button at the end of each part but the last. Previous is not on
// slide 1, where it would leave the narration playing over the start screen; in topic 2 it is
// wired on the third slide only, so it shows from there.
void add_slide_buttons(YAML::Node& items, int t, int last,
                       const std::vector<NarrationPart>& parts) {
  YAML::Node next = clip_item("nextgarmar6", "grammar_next", {2, last}, 548, 390);
  next["keys"] = keys_of({{last - 1, 1}, {last, 0.35}});
  if (last > 2) items.push_back(next);
  const int prev_from = kTopics[t - 1].prev_from;
  if (last >= prev_from)
    items.push_back(clip_item("Prevgarmar6", "grammar_prev", {prev_from, last}, 36, 390));
  for (const NarrationPart& part : parts) {
    if (part.last) continue;
    items.push_back(clip_item("goon", "grammar_goon" + std::to_string(part.number + 1),
                              {part.last_frame(), part.last_frame()}, (kCardWidth - kGoOnWidth) / 2,
                              390));
  }
}

YAML::Node slide_set(const GrammarTopic& topic, std::vector<std::string>& problems) {
  const int t = topic.number;
  const std::vector<NarrationPart> parts = parts_of(t);
  const int slides = static_cast<int>(topic.slides.size());
  const int last = slides + 1;
  YAML::Node set;
  set["class"] = kTopics[t - 1].slides_class;
  set["frames"] = last;
  YAML::Node items(YAML::NodeType::Sequence);
  // The start screen.
  items.push_back(text_item({1, 1}, 36, 40, {"Topic " + std::to_string(t), 20, kPurple, true}));
  items.push_back(text_item({1, 1}, 36, 72, {topic.title, 34, "#2d2340", true, 570}));
  items.push_back(text_item({1, 1}, 36, 124, {topic.subtitle, 22, "#5a4d70", false, 570}));
  items.push_back(text_item({1, 1}, 36, 180, {topic.intro, 20, kInk, false, 570}));
  items.push_back(clip_item("startg", "grammar_start", {1, 1}, 36, 300));
  // The slides, each with its counter but where the go-on button takes its place.
  for (int s = 1; s <= slides; ++s) {
    const GrammarSlide& slide = topic.slides[s - 1];
    const int f = s + 1;
    add_slide(items, slide, f, topic.file, problems);
    // The go-on button takes the counter's place on the last slide of a part but the last.
    bool continues = false;
    for (const NarrationPart& part : parts)
      continues = continues || (!part.last && f == part.last_frame());
    if (!continues)
      items.push_back(text_item({f, f}, 36, 412,
                                {"Slide " + std::to_string(s) + " of " + std::to_string(slides), 15,
                                 "#6b6478", false, 568, "center"}));
  }
  add_slide_buttons(items, t, last, parts);
  set["items"] = items;
  return set;
}

void add_stages(YAML::Node& symbols, const std::vector<GrammarTopic>& topics,
                std::vector<std::string>& problems) {
  YAML::Node holder;
  YAML::Node holder_items(YAML::NodeType::Sequence);
  for (const GrammarTopic& topic : topics) {
    const TopicPlan& plan = kTopics[topic.number - 1];
    symbols[std::string(plan.slides) + "_slides"] = slide_set(topic, problems);
    YAML::Node stage;
    stage["class"] = plan.stage_class;
    stage["frames"] = 20;
    YAML::Node labels;
    labels["g1"] = 2;
    labels["g2"] = 12;
    labels.SetStyle(YAML::EmitterStyle::Flow);
    stage["labels"] = labels;
    // Frame 1 is hidden. From label g1 the stage fades in over frames 2 to 10 while sliding 24
    // pixels left into place; from g2 it fades out over frames 12 to 20. Card and slides share
    // these keys so that they move as one.
    const std::vector<Key> fade = {
        {1, 0}, {2, 0, 24, 0, true}, {10, 1, 0, 0, true}, {12, 1}, {20, 0}};
    YAML::Node card =
        shape_item("rect", {1, 20}, 0, 0, {kCardWidth, kCardHeight, 20, "#ffffff", "#d9cdee", 2});
    card["keys"] = keys_of(fade);
    YAML::Node slides = clip_item(plan.slides, std::string(plan.slides) + "_slides", {1, 20}, 0, 0);
    slides["keys"] = keys_of(fade);
    stage["items"] = seq({card, slides});
    symbols[std::string("grammar_") + plan.stage] = stage;
    // Higher topics are drawn in front: the stage in view is always the highest one open.
    holder_items.push_back(
        clip_item(plan.stage, std::string("grammar_") + plan.stage, {1, 1}, 0, 0));
  }
  holder["items"] = holder_items;
  symbols["grammar_stages"] = holder;
}

void add_tracks(YAML::Node& symbols, const std::map<std::string, std::string>& track_audio) {
  YAML::Node holder;
  YAML::Node holder_items(YAML::NodeType::Sequence);
  for (const TrackPlan& t : kTracks) {
    YAML::Node track;
    track["class"] = t.class_name;
    track["frames"] = narration_track_frames(t.name);
    YAML::Node labels;
    for (std::size_t c = 0; c < t.cues.size(); ++c)
      labels[segment_label(t, static_cast<int>(c) + 2)] = t.cues[c] + 1;
    labels.SetStyle(YAML::EmitterStyle::Flow);
    if (!t.cues.empty()) track["labels"] = labels;
    if (auto audio = track_audio.find(t.name); audio != track_audio.end()) {
      YAML::Node sound;
      sound["file"] = audio->second;
      sound["from"] = 1;
      sound.SetStyle(YAML::EmitterStyle::Flow);
      track["sound"] = sound;
    }
    YAML::Node data;
    YAML::Node cues(YAML::NodeType::Sequence);
    for (int c : t.cues) cues.push_back(std::to_string(c));
    cues.SetStyle(YAML::EmitterStyle::Flow);
    data["cues"] = cues;
    YAML::Node stop(YAML::NodeType::Sequence);
    stop.push_back(std::to_string(t.stop));
    stop.SetStyle(YAML::EmitterStyle::Flow);
    data["stop"] = stop;
    track["data"] = data;
    symbols[std::string("narration_") + t.name] = track;
    holder_items.push_back(clip_item(t.name, std::string("narration_") + t.name, {1, 1}, 0, 0));
  }
  holder["items"] = holder_items;
  symbols["narration_holder"] = holder;
}

// Frame 1 stays empty, so the menu shows nothing until it moves on; its items start on frame 2 and
// last to kMenuOpenFrame. They are listed from back to front: the invitation comes before the
// stages, so an open stage's card covers it.
void add_menu(YAML::Node& symbols) {
  YAML::Node menu;
  menu["class"] = kMenuClass;
  menu["frames"] = kMenuOpenFrame;
  YAML::Node items(YAML::NodeType::Sequence);
  const std::vector<Key> fade_in = {{2, 0}, {14, 1}};
  YAML::Node dim =
      shape_item("rect", {2, kMenuOpenFrame}, 0, 0, {1280, 720, 0, "#10202a70", "", 0});
  dim["keys"] = keys_of(fade_in);
  items.push_back(dim);
  YAML::Node panel = shape_item("rect", {2, kMenuOpenFrame}, kPanelX, kPanelY,
                                {kPanelWidth, kPanelHeight, 24, "#f8f5fc", kPurple, 3});
  panel["keys"] = keys_of(fade_in);
  items.push_back(panel);
  YAML::Node title = text_item({2, kMenuOpenFrame}, kEntryX, 118, {"Grammar", 34, kPurple, true});
  title["keys"] = keys_of(fade_in);
  items.push_back(title);
  YAML::Node hint = text_item({2, kMenuOpenFrame}, kEntryX, 166,
                              {"Choose a topic. Close it with \xC3\x97 to see the one before.", 15,
                               "#5a4d70", false, kEntryWidth});
  hint["keys"] = keys_of(fade_in);
  items.push_back(hint);
  // Entries in topic order down the left; each comes in from the left in turn.
  for (int k = kEntryCount; k >= 1; --k) {
    const int topic = kTopicCount + 1 - k;
    // Rows 72 apart leave 10 pixels between the 62 high tiles: topic 1 is at 214, topic 2 at 286.
    const double y = 214 + 72 * (topic - 1);
    YAML::Node entry = clip_item(kEntries[k - 1].name, "grammar_entry" + std::to_string(k),
                                 {2, kMenuOpenFrame}, kEntryX, y);
    // Topic 1 moves in over frames 16 to 30, and each later topic starts 8 frames after the one
    // above it. kMenuOpenFrame has to reach 8 + 8 * kTopicCount + 14 for the last one to arrive.
    const int start = 8 + 8 * topic;
    const double from = kEntryX - 30;
    entry["keys"] = keys_of(
        {{2, 0, from, y, true}, {start, 0, from, y, true}, {start + 14, 1, kEntryX, y, true}});
    items.push_back(entry);
  }
  YAML::Node invite = text_item(
      {2, kMenuOpenFrame}, kCardX, 370,
      {"Choose a topic on the left to begin.", 24, "#6b5d87", false, kCardWidth, "center"});
  invite["keys"] = keys_of(fade_in);
  items.push_back(invite);
  items.push_back(clip_item("stageg", "grammar_stages", {2, kMenuOpenFrame}, kCardX, kCardY));
  items.push_back(clip_item("", "grammar_exit_holder", {2, kMenuOpenFrame},
                            kPanelX + kPanelWidth - 64, kPanelY + 16));
  menu["items"] = items;
  symbols["grammar_menu"] = menu;
}

// Reads one text and reports it when it is absent or too long; a text over the limit is still
// returned in full. Asterisks are marks and do not count towards the length: '*is* used' counts as
// 7. A `max` of 0 means no limit, as for the narration.
std::string text_field(const YAML::Node& node, const char* key, const std::string& where,
                       std::size_t max, std::vector<std::string>& problems) {
  if (!node[key] || !node[key].IsScalar()) {
    problems.push_back(where + "'" + key + "' is missing");
    return {};
  }
  std::string s = node[key].as<std::string>();
  std::string shown = s;
  std::erase(shown, '*');
  if (max && shown.size() > max)
    problems.push_back(where + "'" + key + "' is longer than " + std::to_string(max) +
                       " characters");
  return s;
}

}  // namespace

int narration_track_frames(const std::string& track) {
  return find_track(track)->stop + kTrackTail;
}

// Returns one element per topic in any case. A file that gives no document still adds a topic with
// just its number and file name, so topic t stays at index t - 1 for the code that looks it up.
std::vector<GrammarTopic> read_grammar_topics(const std::filesystem::path& content,
                                              std::vector<std::string>& problems) {
  std::vector<GrammarTopic> topics;
  for (int t = 1; t <= kTopicCount; ++t) {
    GrammarTopic topic;
    topic.number = t;
    topic.file = "grammar/topic" + std::to_string(t) + ".yaml";
    const std::optional<YAML::Node> file = read_content_yaml(content, topic.file, problems);
    if (!file) {
      topics.push_back(topic);
      continue;
    }
    const YAML::Node& root = *file;
    const std::string at = topic.file + ":1: ";
    topic.title = text_field(root, "title", at, 32, problems);
    topic.subtitle = text_field(root, "subtitle", at, 40, problems);
    topic.intro = text_field(root, "intro", at, 200, problems);
    const YAML::Node slides = root["slides"];
    const int wanted = slides_of(t);
    // A wrong number of slides drops them all, since slides are matched to segments by position.
    // The topic then has no slides, and narration_segments gives its segments a null slide.
    if (!slides || !slides.IsSequence() || static_cast<int>(slides.size()) != wanted) {
      problems.push_back(at + "'slides' must list " + std::to_string(wanted) +
                         " slides, one for each segment of the narration");
    } else {
      for (const auto& node : slides) {
        GrammarSlide slide;
        slide.source_line = node.Mark().line + 1;
        const std::string where = topic.file + ":" + std::to_string(slide.source_line) + ": ";
        slide.heading = text_field(node, "heading", where, kMaxHeading, problems);
        slide.rule = text_field(node, "rule", where, kMaxRule, problems);
        NarrationScript script =
            read_narration_script(text_field(node, "narration", where, 0, problems));
        if (!script.problem.empty()) problems.push_back(where + script.problem);
        slide.narration = std::move(script.spoken);
        slide.turns = std::move(script.turns);
        if (node["examples"] && node["examples"].IsSequence())
          for (const auto& x : node["examples"]) slide.examples.push_back(x.as<std::string>());
        if (slide.examples.size() < 1 || slide.examples.size() > 5)
          problems.push_back(where + "a slide shows one to five examples");
        for (const auto& x : slide.examples) {
          std::string shown = x;
          std::erase(shown, '*');
          if (shown.size() > kMaxExample)
            problems.push_back(where + "the example '" + shown + "' is longer than " +
                               std::to_string(kMaxExample) + " characters");
        }
        topic.slides.push_back(std::move(slide));
      }
    }
    topics.push_back(std::move(topic));
  }
  return topics;
}

std::vector<NarrationSegment> narration_segments(const std::vector<GrammarTopic>& topics) {
  std::vector<NarrationSegment> out;
  for (int t = 1; t <= kTopicCount; ++t) {
    const GrammarTopic& topic = topics[t - 1];
    for (const NarrationPart& part : parts_of(t)) {
      const TrackPlan& track = *part.track;
      for (int n = 1; n <= part.slides; ++n) {
        NarrationSegment s;
        s.track = track.name;
        s.segment = n;
        s.first_frame = n == 1 ? kSegmentOneFrame : track.cues[n - 2] + 1;
        s.end_frame = n < part.slides ? track.cues[n - 1] : track.stop;
        s.topic = &topic;
        const auto index = static_cast<std::size_t>(part.first_frame - kFirstSlideFrame + n - 1);
        s.slide = index < topic.slides.size() ? &topic.slides[index] : nullptr;
        out.push_back(s);
      }
    }
  }
  return out;
}

std::string grammar_symbols(const std::vector<GrammarTopic>& topics,
                            const std::map<std::string, std::string>& track_audio,
                            std::vector<std::string>& problems) {
  YAML::Node symbols;
  add_buttons(symbols);
  add_highlights(symbols);
  add_entries(symbols, topics);
  add_stages(symbols, topics, problems);
  add_tracks(symbols, track_audio);
  add_menu(symbols);
  return symbols_file(symbols,
                      "Generated by coursec from content/grammar; edit those files, not this one.");
}

}  // namespace coursec
