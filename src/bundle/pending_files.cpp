/*
 * Checks sound files against the clips that play them and words the problems found. A file that
 * comes late goes through the same helpers in arrive(), which binds it only if nothing is wrong.
 */
#include "bundle/pending_files.h"

namespace bundle {

// An empty probe would throw here and be told as the file's problem, so callers test for one
// first.
base::DecodeCheck run_probe(const AssetProbe& probe, const base::AssetRef& file) {
  try {
    return probe(file);
  } catch (const std::exception& ex) {
    base::DecodeCheck failed;
    failed.problem = ex.what();
    return failed;
  }
}

std::string unusable_message(const std::string& path, bool is_sound, const std::string& problem) {
  return "'" + path + "' " + (is_sound ? "cannot be played: " : "") + problem;
}

void report_fit(ProblemList& problems, const ProblemPlace& at, const std::string& path,
                const base::DecodeCheck& sound, const SoundPlacement& p) {
  // A clip sounds its recording from frame `from` to its last frame, and no further: it then
  // stops or wraps to frame 1. A recording that lasts into a frame beyond that is cut short.
  if (sound.rate <= 0) return;
  // Rounds up to whole frames: length 101 at rate 50 and 25 fps gives (2525 + 49) / 50 = 51. On
  // frames 11..60 there is room for 50, so one is lost.
  const std::int64_t spans = (sound.length * p.fps + sound.rate - 1) / sound.rate;
  const std::int64_t room = p.frame_count - p.from + 1;
  if (spans <= room) return;
  const std::int64_t lost = spans - room;
  problems.add(at.file, at.line,
               at.prefix + "'" + path + "' lasts " + std::to_string(spans) +
                   " frames, but the clip sounds it on frames " + std::to_string(p.from) + ".." +
                   std::to_string(p.frame_count) + " (" + std::to_string(room) + "); its last " +
                   (lost == 1 ? "frame" : std::to_string(lost) + " frames") +
                   " would never be heard");
}

// After a problem the file stays pending, so it can arrive again.
std::vector<Problem> PendingFiles::arrive(const std::string& path, const FileSource& source) {
  const auto it = m_files.find(path);
  if (it == m_files.end()) return {};
  const File& file = it->second;
  ProblemList problems;
  const auto refuse = [&](const std::string& message) {
    problems.add(file.first_use.file, file.first_use.line, file.first_use.prefix + message);
  };
  FileOpener opener(source);
  const OpenedFile opened = opener.open(path);
  if (!opened.asset) {
    refuse(describe_refusal(path, opened));
    return problems.take();
  }
  if (file.probe) {
    const base::DecodeCheck decoded = run_probe(file.probe, opened.asset);
    if (decoded.problem) {
      refuse(unusable_message(path, file.is_sound, *decoded.problem));
      return problems.take();
    }
    // Each clip is checked, so one arrival can report several.
    for (const Fit& fit : file.fits) report_fit(problems, fit.at, path, decoded, fit.placement);
    if (!problems.empty()) return problems.take();
  }
  file.asset->arrive(opened.asset);
  // Erased last, since `file` refers into this entry.
  m_files.erase(it);
  return {};
}

}  // namespace bundle
