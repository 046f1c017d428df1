#pragma once

// The sound files that the loader bound before they were here (LoadOptions::pending), each with
// what checking it needs: its probe, where it was first used and the clips that lay it. When a
// file arrives it gets the checks the loader gives a file that is here at the start, and the
// same messages.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/asset.h"
#include "bundle/file_source.h"
#include "bundle/problems.h"

namespace bundle {

using AssetProbe = std::function<base::DecodeCheck(const base::AssetRef& file)>;

// Where a problem found after reading the file that names it is reported.
struct ProblemPlace {
  std::string file;
  int line = 0;
  std::string prefix;  // the reader's chain there, "symbol 'menu': "
};

// Where a clip lays its sound: from frame `from` to its last frame, `frame_count`.
struct SoundPlacement {
  int from = 1;
  int frame_count = 1;
  int fps = 25;
};

// `probe` on `file`, a failure to decode it told as its problem.
base::DecodeCheck run_probe(const AssetProbe& probe, const base::AssetRef& file);
// "'audio/a.ogg' cannot be played: ...": a decoder's problem with the file at `path`.
std::string unusable_message(const std::string& path, bool is_sound, const std::string& problem);
// Adds a problem at `at` when `sound`, decoded from `path`, lasts beyond the frames that its
// clip sounds it on.
void report_fit(ProblemList& problems, const ProblemPlace& at, const std::string& path,
                const base::DecodeCheck& sound, const SoundPlacement& placement);

class PendingFiles {
 public:
  struct Fit {
    ProblemPlace at;
    SoundPlacement placement;
  };
  struct File {
    std::shared_ptr<base::PendingAsset> asset;
    AssetProbe probe;  // none when the loader was given no sound check
    ProblemPlace first_use;
    std::vector<Fit> fits;
    bool is_sound = true;  // else an image
  };

  void add(const std::string& path, File file) { m_files[path] = std::move(file); }
  bool contains(const std::string& path) const { return m_files.count(path) > 0; }
  bool empty() const { return m_files.empty(); }

  // Opens the file at `path` from `source`, checks it and, when it can be used, binds it in
  // place of its pending asset: then it is no longer pending. The problems found, none when
  // it was bound or is not pending.
  std::vector<Problem> arrive(const std::string& path, const FileSource& source);

 private:
  std::map<std::string, File> m_files;
};

}  // namespace bundle
