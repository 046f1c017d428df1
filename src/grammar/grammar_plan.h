#pragma once

// The grammar section's names and numbers, in one place for the logic, the content compiler
// and the tests: the six menu entries with what each drives, the six topics with their stage,
// slide set and narration, and the eight narration tracks.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace grammar {

inline constexpr const char* kMenuPath = "grammar/grammer";
inline constexpr const char* kMenuClass = "Symbol131_96";
inline constexpr const char* kExitHolderClass = "sprite71_166";
inline constexpr const char* kNarrationHolderPath = "grammar/Gsoundg";
inline constexpr const char* kBackgroundPath = "grammar/grammarbackground";
inline constexpr int kMenuOpenFrame = 365;

// Entry k (1..6) opens topic 7 - k.
struct EntryPlan {
  const char* name;  // movieClip_k
  const char* class_name;
  const char* inner_button;  // collapses the entry
  const char* hover;         // the hover clip: highlight and plain button
  const char* hover_class;
  int hover_rest_frame;  // where the hover clip stops and wires its plain button
  const char* plain_button;
  const char* highlight;
  const char* over_label;
  const char* out_label;
  bool stops_gsound1;  // the collapse handler stops Gsound1 in gramar1
  int collapse_end;    // the frame that sends the entry back to "g1"
};

inline constexpr auto kEntries = std::to_array<EntryPlan>({
    {"movieClip_1", "Symbol1copy2_140", "movieClip_13", "but5", "sprite268copy2_141", 28,
     "button_1", "b1", "b51", "b52", false, 161},
    {"movieClip_2", "Symbol2copy6_134", "movieClip_12", "but4", "sprite302copy2_135", 36,
     "button_2", "b4", "b41", "b42", true, 160},
    {"movieClip_3", "Symbol3copy5_151", "movieClip_11", "but3", "sprite311copy3_152", 36,
     "button_3", "bu3", "b51", "b52", true, 160},
    {"movieClip_4", "Symbol4copy2_146", "movieClip_10", "but6", "sprite344copy6_147", 36,
     "button_6", "bu6", "b41", "b42", false, 160},
    {"movieClip_5", "Symbol5copy2_161", "movieClip_9", "but1", "sprite353copy2_162", 36, "button_5",
     "bu1", "b51", "b52", true, 160},
    {"movieClip_6", "Symbol6copy2_155", "movieClip_7", "but6", "sprite344copy5_156", 36, "button_6",
     "bu6", "b41", "b42", true, 160},
});
inline constexpr int kEntryCount = static_cast<int>(kEntries.size());

// Entry frames: the intro ends on the collapsed rest "g1"; 142 opens the stage; 150 is the
// expanded rest "g2"; 151 guards it; 152 ("g3") closes the stage.
inline constexpr int kEntryCollapsed = 141;
inline constexpr int kEntryOpensStage = 142;
inline constexpr int kEntryExpanded = 150;
inline constexpr int kEntryGuard = 151;
inline constexpr int kEntryClosesStage = 152;

// A topic's stage and slide set, and the rules its slides follow. A slide set shows the start
// screen on frame 1 and one slide a frame from frame 2; `nextgarmar6` is wired on frame 2.
struct TopicPlan {
  const char* stage;  // stagegN
  const char* stage_class;
  const char* slides;  // gramarN
  const char* slides_class;
  int closing_frame;  // the stage frame of the closing action
  int prev_from;      // the slide frame that wires `Prevgarmar6`; it shows from there on
  int next_again;     // a slide frame that wires `nextgarmar6` once more ("nextAgain"); 0: none
};

inline constexpr auto kTopics = std::to_array<TopicPlan>({
    {"stageg1", "stageg1_98", "gramar1", "Tween9_100", 13, 3, 0},
    {"stageg2", "stageg2_110", "gramar2", "Tween12_111", 12, 4, 0},
    {"stageg3", "stageg3_115", "gramar3", "Tween15_116", 12, 3, 0},
    {"stageg4", "stageg4_120", "gramar4", "Tween18_121", 13, 3, 0},
    {"stageg5", "stageg5_125", "gramar5", "Tween21_126", 12, 3, 0},
    {"stageg6", "stageg6_130", "gramar6", "Tween24_131", 12, 3, 3},
});
inline constexpr int kTopicCount = static_cast<int>(kTopics.size());
static_assert(kEntryCount == kTopicCount, "one menu entry a topic");

inline constexpr int kFirstSlideFrame = 2;

// Stage frames: closed on 1, opening from "g1" on 2, open on 11, closing from "g2" on 12.
inline constexpr int kStageOpen = 11;

// This level's recorded narration: the slide cues (where one slide's narration ends) and the
// stop frame of each track, in frames from the track's frame 1. The content compiler fits each
// segment's speech into its slot; other recordings place their cues by the same rules.
inline constexpr int kCuesL1[] = {3125, 6666};
inline constexpr int kCuesL2[] = {3836, 7212};
inline constexpr int kCuesL3[] = {3160, 5683};
inline constexpr int kCuesL4p1[] = {2139, 5066};
inline constexpr int kCuesL4p2[] = {1892, 3459, 5343, 7941, 8520, 9415};
inline constexpr int kCuesL4p3[] = {859,  1753, 2735,  3963,  5329,  6821,
                                    8528, 9893, 11836, 13442, 15356, 15890};
inline constexpr int kCuesL5[] = {2086, 6045};
inline constexpr int kCuesL6[] = {2414};

// A narration track speaks the slides of its topic, one segment a slide: a topic with more
// than one track (topic 4) speaks them in parts, one track after the other, in table order.
// A track rests on frame 1 and its first segment starts on frame 2; the labels of segments 2,
// 3.. are `label_letter` followed by `label_from`, `label_from` + 1..
struct TrackPlan {
  const char* name;
  const char* class_name;
  int topic;
  std::span<const int> cues;
  int stop;
  char label_letter;
  int label_from;
};

inline constexpr auto kTracks = std::to_array<TrackPlan>({
    {"l1", "l1_178", 1, kCuesL1, 9966, 'l', 1},
    {"l2", "l2_179", 2, kCuesL2, 9050, 'l', 1},
    {"l3", "l3_180", 3, kCuesL3, 7215, 'l', 1},
    {"l4p1", "l4_181", 4, kCuesL4p1, 6500, 'l', 1},
    {"l4p2", "l4p2_182", 4, kCuesL4p2, 9530, 's', 2},
    {"l4p3", "l4p3_183", 4, kCuesL4p3, 17913, 's', 2},
    {"l5", "l5_184", 5, kCuesL5, 9682, 'l', 1},
    {"l6", "l6_185", 6, kCuesL6, 6840, 'k', 1},
});

inline constexpr int kSegmentOneFrame = 2;

// One track's share of its topic's slides.
struct NarrationPart {
  const TrackPlan* track;
  int number;       // from 1, in the order the parts speak
  int first_frame;  // the slide frame of its first segment
  int slides;       // one a segment
  bool last;        // the topic's last part; each other part ends on `goon`, into the next

  int last_frame() const { return first_frame + slides - 1; }
};

// The parts of `topic`, in order.
std::vector<NarrationPart> parts_of(int topic);
// The slides of `topic`: as many as its tracks have segments.
int slides_of(int topic);
// The track named `name`, or nullptr.
const TrackPlan* find_track(std::string_view name);
// The label that starts segment `segment` (from 2) of `track`: "l1", "k1", "s2"..
std::string segment_label(const TrackPlan& track, int segment);

inline std::string stage_path(int topic) {
  return std::string(kMenuPath) + "/stageg/" + kTopics[topic - 1].stage;
}
inline std::string slides_path(int topic) {
  return stage_path(topic) + "/" + kTopics[topic - 1].slides;
}
inline std::string track_path(const std::string& track) {
  return std::string(kNarrationHolderPath) + "/" + track;
}

}  // namespace grammar
