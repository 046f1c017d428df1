/*
 * Builds the symbols of the About panel, its content and its version ribbon, from about.yaml, and
 * lists which voices of a cast speak and in which roles. That list is handed to about_symbols,
 * which credits the voices and reports one that has no credit. The page is laid out from the top:
 * title, intro, then three columns that append to one shared item list and move down by the
 * measured height of each text. Problems are gathered along the way rather than stopping at the
 * first, and a new one makes the result empty.
 */
#include "about_symbols.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>

#include "build_files.h"
#include "course_plan.h"
#include "symbol_items.h"

namespace coursec {

namespace {

constexpr const char* kFile = "about.yaml";
constexpr const char* kBlue = "#2d5d7b";     // headings, as on the other panels
constexpr const char* kNameInk = "#1f3b4d";  // the bold names in the credits
constexpr double kBodySize = 15;
constexpr double kIconHeight = 32;  // the controls' buttons, drawn at their `scale`
constexpr double kIconStep = 38;
constexpr double kControlTextX = 80;

// Where the texts lie on the stage: inside the card of the About panel (`about_panel` in
// scene/main_screen.yaml: 1200 x 648 at 40, 36) with its margins, in three columns.
constexpr double kLeft = 80, kTitleTop = 58, kIntroTop = 106, kIntroWidth = 1120;
// The card's lower edge, 36 + 648 = 684, less a margin of 24: no column's text may end below 660.
constexpr double kBottom = 36 + 648 - 24;
struct Column {
  double x, width;
};
// The columns leave gaps of 40 pixels: 80 + 420 ends at 500 and 540 + 300 at 840. The last ends at
// 1200, the same right edge as the intro, 80 + 1120.
constexpr Column kControls{80, 420}, kVoices{540, 300}, kMadeWith{880, 320};

std::string where(int line) {
  return std::string(kFile) + ":" + std::to_string(line) + ": ";
}

// yaml-cpp counts lines from zero, while messages count from one.
int line_of(const YAML::Node& node) {
  return node.Mark().line + 1;
}

// A column filled from the top: its items and where the next one goes.
class ColumnLayout {
 public:
  // Holds a reference to the caller's item list, which must outlive the layout. Items are drawn at
  // absolute positions, so several columns can append to the same list.
  ColumnLayout(Column column, double top, YAML::Node& items)
      : m_column(column), m_y(top), m_items(items) {}

  void heading(const std::string& text) {
    // The extra space separates a heading from the entry above it; the first heading of a column
    // starts right at the top.
    if (m_y > m_top_of_column) m_y += 10;
    m_items.push_back(text_item({}, m_column.x, m_y, {text, 19, kBlue, true, m_column.width}));
    m_y += 32;
  }

  // A wrapped entry whose `**name**` is drawn bold; `line` is where it was authored.
  void entry(const std::string& text, int line, std::vector<std::string>& problems) {
    const Text t{text, kBodySize, kInk, false, m_column.width, "left", kNameInk};
    m_items.push_back(text_item({}, m_column.x, m_y, t));
    // Moves down by the height of the wrapped text plus a gap of 9, which check() takes off again
    // to find where the text really ends.
    m_y += measure(t).height + 9;
    check(line, problems);
  }

  // A control: its buttons drawn small on the left, its text beside them.
  void control(const std::vector<std::string>& icons, double scale, const std::string& text,
               int line, std::vector<std::string>& problems) {
    const Text t{text, kBodySize, kInk, false, m_column.width - kControlTextX};
    const double h = measure(t).height;
    // The row is as tall as the taller of buttons and text, and the other is centred in it: a text
    // 20 high in a row of 32 starts 6 pixels down.
    const double row = std::max(kIconHeight, h);
    for (std::size_t i = 0; i < icons.size(); ++i) {
      // Buttons stand 38 pixels apart and the text begins at 80, so there is room for two; a third
      // would start at 76, right against the text.
      YAML::Node icon = clip_item("", icons[i], {}, m_column.x + kIconStep * static_cast<double>(i),
                                  m_y + (row - kIconHeight) / 2);
      icon["scale"] = scale;
      m_items.push_back(icon);
    }
    m_items.push_back(text_item({}, m_column.x + kControlTextX, m_y + (row - h) / 2, t));
    m_y += row + 10;
    check(line, problems);
  }

 private:
  void check(int line, std::vector<std::string>& problems) {
    // Reports a column once, at the entry that first crosses the limit, since every later entry
    // would be too low as well. With m_y at 681 the text ends at 672, so the message says 12
    // pixels.
    if (m_y - 9 > kBottom && !m_overflowed) {
      problems.push_back(where(line) + "the About panel's column ends " +
                         std::to_string(static_cast<int>(m_y - 9 - kBottom)) +
                         " pixels below the panel; shorten its texts");
      m_overflowed = true;
    }
  }

  Column m_column;
  double m_y;
  // Initialised from m_y, so it must stay declared after it: members are set up in the order of
  // their declaration.
  double m_top_of_column = m_y;
  YAML::Node& m_items;
  bool m_overflowed = false;
};

// A missing or non-scalar value is recorded and an empty string returned, so the caller can go on
// and find further problems in the same run.
std::string scalar(const YAML::Node& node, const char* key, std::vector<std::string>& problems) {
  if (node[key] && node[key].IsScalar()) return node[key].as<std::string>();
  problems.push_back(where(line_of(node)) + "'" + key + "' is missing");
  return {};
}

// Returns an empty sequence after recording the problem, so callers can loop over the result
// without a check of their own.
YAML::Node list(const YAML::Node& root, const char* key, std::vector<std::string>& problems) {
  if (root[key] && root[key].IsSequence() && root[key].size() > 0) return root[key];
  problems.push_back(where(line_of(root)) + "'" + key + "' must list at least one entry");
  return YAML::Node(YAML::NodeType::Sequence);
}

// Writes a list as in a sentence: "a", "a and b", "a, b and c".
std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i)
    out += (i == 0 ? "" : i + 1 == words.size() ? " and " : ", ") + words[i];
  return out;
}

// An engine's credit, with the voices of it that speak and for whom; empty when none speaks.
std::string engine_credit(const YAML::Node& engine, const std::vector<VoiceUse>& voices,
                          std::vector<std::string>& problems) {
  const std::string id = scalar(engine, "engine", problems);
  std::vector<std::string> spoken;
  for (const VoiceUse& use : voices) {
    // The slash is part of the prefix, so an engine whose id merely begins another engine's id
    // does not claim that one's voices.
    if (use.voice.rfind(id + "/", 0) != 0) continue;
    spoken.push_back(use.voice.substr(id.size() + 1) + " (" + joined(use.roles) + ")");
  }
  // Returns before name and credit are read, so those are required only of engines that speak.
  if (spoken.empty()) return {};
  return "**" + scalar(engine, "name", problems) + "**, " +
         (spoken.size() == 1 ? "voice " : "voices ") + joined(spoken) + ". " +
         scalar(engine, "credit", problems);
}

// Each voice that speaks must be listed under its engine: a credit is never left out.
void check_voices_credited(const YAML::Node& engines, const std::vector<VoiceUse>& voices,
                           std::vector<std::string>& problems) {
  for (const VoiceUse& use : voices) {
    bool credited = false;
    for (const auto& engine : engines) {
      // An entry without an id or a list of voices credits nothing, so its voices are reported
      // below as uncredited.
      if (!engine["engine"] || !engine["voices"] || !engine["voices"].IsSequence()) continue;
      for (const auto& v : engine["voices"])
        credited =
            credited || use.voice == engine["engine"].as<std::string>() + "/" + v.as<std::string>();
    }
    if (!credited)
      problems.push_back(where(line_of(engines)) + "the voice " + use.voice + " speaks for " +
                         joined(use.roles) + " but has no credit under 'engines'");
  }
}

YAML::Node ribbon(const std::string& version) {
  YAML::Node r;
  YAML::Node field;
  field["size"] = 16;
  field["bold"] = true;
  field["color"] = kNameInk;
  field["align"] = "center";
  field["width"] = 180;
  field["height"] = 24;
  field["text"] = "Version " + version;
  field.SetStyle(YAML::EmitterStyle::Flow);
  YAML::Node text;
  text["name"] = "version";
  text["at"] = flow_seq({0, 8});
  text["field"] = field;
  r["items"] = seq({shape_item("rect", {}, 0, 0, {180, 38, 19, "#e6eff4", "#c9d3da", 1}), text});
  return r;
}

}  // namespace

// Gathers the cast into one entry per voice, identified as engine/name, with each role listed
// once. The order is that of first use: speakers, narrators, then the teacher. A voice shared by
// two women gets "women" once, and one that also narrates gets both roles.
std::vector<VoiceUse> voices_in_use(const VoiceCast& cast) {
  std::vector<VoiceUse> uses;
  auto add = [&](const Voice& voice, const std::string& role) {
    const std::string id = to_string(voice.engine) + "/" + voice.name;
    auto use =
        std::find_if(uses.begin(), uses.end(), [&](const VoiceUse& u) { return u.voice == id; });
    // insert may move the whole vector, so the iterator is taken anew from its result before the
    // roles are touched.
    if (use == uses.end()) use = uses.insert(uses.end(), VoiceUse{id, {}});
    if (std::find(use->roles.begin(), use->roles.end(), role) == use->roles.end())
      use->roles.push_back(role);
  };
  for (const auto& [label, voice] : cast.all())
    add(voice, label.find("woman") != std::string::npos ? "women" : "men");
  for (const Voice& narrator : cast.narrators()) add(narrator, "the narrator");
  add(cast.teacher(), "the grammar teacher");
  return uses;
}

std::string about_symbols(const std::filesystem::path& content, const std::string& version,
                          const std::vector<VoiceUse>& voices, std::vector<std::string>& problems) {
  const std::optional<YAML::Node> file = read_content_yaml(content, kFile, problems);
  if (!file) return {};
  const YAML::Node& root = *file;
  // The list may already hold problems from elsewhere; only those added after this point empty the
  // result.
  const std::size_t before = problems.size();
  if (version.empty()) problems.push_back(where(1) + "the course's version is not known");

  YAML::Node items(YAML::NodeType::Sequence);
  items.push_back(text_item({}, kLeft, kTitleTop, {"About this course", 32, kBlue, true}));
  const Text intro{scalar(root, "intro", problems), 17, kInk, false, kIntroWidth};
  items.push_back(text_item({}, kLeft, kIntroTop, intro));
  // The columns start below the intro, however many lines it wraps to, so a longer intro leaves
  // them less height before the limit at 660.
  const double top = kIntroTop + measure(intro).height + 24;
  // Thin rules between the columns.
  for (const Column& c : {kVoices, kMadeWith})
    items.push_back(
        shape_item("rect", {}, c.x - 21, top, {1.5, kBottom - top, 0, "#d5dee4", "", 0}));

  ColumnLayout controls(kControls, top, items);
  controls.heading("How to use it");
  for (const auto& c : list(root, "controls", problems)) {
    std::vector<std::string> icons;
    if (c["icons"] && c["icons"].IsSequence())
      for (const auto& icon : c["icons"]) icons.push_back(icon.as<std::string>());
    // A missing or non-numeric scale becomes 0, which the test below rejects together with
    // negative values.
    const double scale = c["scale"] ? c["scale"].as<double>(0) : 0;
    if (icons.empty() || !(scale > 0))
      problems.push_back(where(line_of(c)) + "a control names its 'icons' and their 'scale'");
    // Laid out even after a problem, so a missing text or an overflow is reported in the same run.
    controls.control(icons, scale, scalar(c, "text", problems), line_of(c), problems);
  }

  ColumnLayout credits(kVoices, top, items);
  credits.heading("Voices");
  const YAML::Node engines = list(root, "engines", problems);
  // Has to look at all engines together: engine_credit below sees one engine at a time and could
  // not tell that a voice belongs to none.
  check_voices_credited(engines, voices, problems);
  for (const auto& engine : engines)
    if (const std::string credit = engine_credit(engine, voices, problems); !credit.empty())
      credits.entry(credit, line_of(engine), problems);
  credits.heading("Font");
  for (const auto& font : list(root, "fonts", problems))
    credits.entry("**" + scalar(font, "name", problems) + "**: " + scalar(font, "credit", problems),
                  line_of(font), problems);

  ColumnLayout made_with(kMadeWith, top, items);
  made_with.heading("Made with");
  for (const auto& library : list(root, "libraries", problems))
    made_with.entry(
        "**" + scalar(library, "name", problems) + "**: " + scalar(library, "credit", problems),
        line_of(library), problems);
  // Checked only after all three columns are filled, so the author gets every problem at once and
  // no partly built panel is written.
  if (problems.size() != before) return {};

  YAML::Node about;
  // Nothing on the panel but its exit takes the pointer; the buttons drawn here are pictures.
  about["mouse_enabled"] = false;
  about["items"] = items;
  YAML::Node symbols;
  symbols["about_content"] = about;
  symbols["about_ribbon"] = ribbon(version);
  return symbols_file(
      symbols, "Generated by coursec from content/about.yaml; edit that file, not this one.");
}

}  // namespace coursec
