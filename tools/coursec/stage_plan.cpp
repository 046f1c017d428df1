#include <algorithm>
#include <fstream>
#include <iostream>
#include <set>

#include "background_music.h"
#include "build_files.h"
#include "bundle/load_plan.h"
#include "bundle/stage_names.h"
#include "grammar_symbols.h"
#include "stages.h"

namespace coursec {

namespace {

namespace fs = std::filesystem;

bool is_sound_file(const std::string& path) {
  for (const char* ext : {".ogg", ".wav", ".flac"})
    if (path.ends_with(ext)) return true;
  return false;
}

bool is_image_file(const std::string& path) {
  return path.ends_with(".png");
}

// The recorder's speech recogniser: only the recorder reads it, and not before it opens.
bool is_speech_model_file(const std::string& path) {
  return path.starts_with(std::string(kSpeechFolder) + "/");
}

// The speech tracks that hold the lines of `lesson`.
std::vector<std::string> lesson_sounds(const Build& build, const Lesson& lesson) {
  std::vector<std::string> sounds;
  for (const TrackSpec& track : speech_tracks()) {
    const bool holds = std::any_of(lesson.lines.begin(), lesson.lines.end(), [&](const auto& l) {
      return l.number >= track.first_line && l.number <= track.last_line;
    });
    if (holds) sounds.push_back(build.art.track_audio.at(track.name));
  }
  return sounds;
}

// The narration tracks that topic `number` speaks, in their order.
std::vector<std::string> topic_sounds(const Build& build, int number) {
  std::vector<std::string> sounds;
  for (const NarrationSegment& segment : narration_segments(build.topics)) {
    if (segment.topic->number != number) continue;
    const auto audio = build.narration.track_audio.find(segment.track);
    if (audio == build.narration.track_audio.end()) continue;
    if (std::find(sounds.begin(), sounds.end(), audio->second) == sounds.end())
      sounds.push_back(audio->second);
  }
  return sounds;
}

}  // namespace

bool plan_stage(Build& build) {
  const fs::path& out = build.options.out;
  std::vector<std::string> files = bundle_files(out);
  std::erase(files, std::string(bundle::kLoadPlanFile));
  std::map<std::string, std::int64_t> sizes;
  std::string digests;
  for (const std::string& path : files) {
    const std::string content = read_file(out / path);
    sizes[path] = static_cast<std::int64_t>(content.size());
    digests += path + ' ' + content_hash(content) + '\n';
  }

  bundle::LoadPlan plan;
  plan.version = content_hash(digests);
  std::set<std::string> listed;
  // Each stage brings what it needs that no earlier stage brought.
  const auto add_stage = [&](std::string name, std::vector<std::string> needs) {
    bundle::PlanStage stage{std::move(name), {}, {}};
    for (const std::string& path : needs) {
      if (!sizes.count(path)) {
        std::cerr << "coursec: the load plan's stage '" << stage.name << "' needs '" << path
                  << "', which is not in the bundle\n";
        return false;
      }
      if (listed.insert(path).second) stage.files.push_back({path, sizes[path]});
    }
    stage.needs = std::move(needs);
    plan.stages.push_back(std::move(stage));
    return true;
  };

  // The images (the speakers' photos) come with lesson 1: the first picture shows none, and
  // the course moves only once lesson 1 is here.
  std::vector<std::string> picture, images;
  for (const std::string& path : files) {
    if (is_image_file(path))
      images.push_back(path);
    else if (!is_sound_file(path) && !is_speech_model_file(path))
      picture.push_back(path);
  }
  bool ok = add_stage(std::string(bundle::kPictureStage), picture);
  for (const Lesson& lesson : build.text.lessons) {
    std::vector<std::string> needs = lesson_sounds(build, lesson);
    // The start screen plays the music, and it starts with lesson 1.
    if (lesson.number == 1) {
      needs.insert(needs.end(), {kMusicDownFile, kMusicUpFile});
      needs.insert(needs.end(), images.begin(), images.end());
    }
    ok = ok && add_stage(bundle::lesson_stage(lesson.number), needs);
  }
  for (const GrammarTopic& topic : build.topics)
    ok = ok && add_stage(bundle::topic_stage(topic.number), topic_sounds(build, topic.number));
  std::vector<std::string> speech;
  for (const std::string& path : files)
    if (is_speech_model_file(path)) speech.push_back(path);
  ok = ok && add_stage(std::string(bundle::kSpeechStage), speech);
  std::vector<std::string> rest;
  for (const std::string& path : files)
    if (!listed.count(path)) rest.push_back(path);
  ok = ok && add_stage(std::string(bundle::kRestStage), rest);
  if (!ok) return false;
  // The rest needs nothing: it is only what no stage asked for.
  plan.stages.back().needs.clear();
  write_if_changed(out / bundle::kLoadPlanFile, bundle::write_load_plan(plan));
  return true;
}

}  // namespace coursec
