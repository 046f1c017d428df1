#pragma once

// The content that is still on its way. In a browser the bundle arrives file by file after the
// course has started: the load plan (`load-plan.json`, docs/bundle-format.md) says which files
// each stage brings, and the loader binds a pending asset for each file not here yet. As each
// arrives it is checked as the loader checks a file at the start and bound in its place; a
// lesson or topic waits, showing its progress, until its sounds are all here. On the desktop
// the whole bundle is on disk and nothing is pending.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "base/handler_list.h"
#include "bundle/load_plan.h"
#include "bundle/pending_files.h"
#include "scene/library.h"
#include "section/sound_arrival.h"

namespace app {

using section::ArrivalProgress;

class ContentArrival final : public section::SoundArrival {
 public:
  // Nothing to come.
  ContentArrival() = default;
  // `waiting`: the files of `plan` not in `folder` yet; `pending`: those of them that the loader
  // bound as pending assets, checked and bound as they arrive.
  ContentArrival(std::filesystem::path folder, bundle::LoadPlan plan, std::set<std::string> waiting,
                 std::unique_ptr<bundle::PendingFiles> pending);
  ContentArrival(ContentArrival&&) noexcept;
  ContentArrival& operator=(ContentArrival&&) noexcept;
  ~ContentArrival() override;

  const bundle::LoadPlan& plan() const { return m_plan; }
  bool pending(const std::string& path) const { return m_waiting.count(path) > 0; }
  // The files still to come, in the plan's order.
  std::vector<std::string> pending_files() const;

  // The file at `path` (relative to the bundle) has been written into the folder: it is
  // checked and bound. Nothing when it can be used (or was not pending); otherwise the same
  // message `course --check` gives, and the file stays pending, its stage broken. A page tells
  // of a file it cannot have (missing on the server, or not the plan's size) in the same way,
  // without writing it: the course finds it missing.
  std::optional<std::string> file_arrived(const std::string& path);

  // The pending file at `path` cannot be had (a page found it missing on the server): it stays
  // pending, its stage broken, and what waits for it is told. False when it is not pending.
  bool file_unavailable(const std::string& path);

  // Whether every file the stage lists and every file it needs is here; true for a stage the
  // plan does not name.
  bool stage_complete(const std::string& name) const { return progress(name).complete(); }
  // How much of what stage `name` lists and needs is here.
  ArrivalProgress progress(const std::string& name) const override;
  // How much of the whole bundle is here.
  ArrivalProgress progress() const;

  // Handlers run after each file that arrives, whether it can be used or not.
  void on_arrival(base::HandlerKey key, std::function<void()> handler) override {
    m_arrivals.add(std::move(key), std::move(handler));
  }
  void stop_notices(const base::HandlerKey& key) override { m_arrivals.remove(key); }

  // Holds back files that are here already, so that what waits for them can be tried without a
  // browser (the headless driver's `content hold`): they count as pending, and their arrival is
  // checked from the folder again. `what` is a stage of the plan or a file of it; false when it
  // is neither.
  bool hold(const std::string& what);

  // The speech recogniser's files of `speech` (inside the folder) are checked as they arrive,
  // as `course --check` checks them: each model file against its own header, the dictionary
  // line by line.
  void check_speech_files(const scene::SpeechModelDef& speech);
  // Whether those files are all here, some still to come, or one of them arrived and was
  // refused (it stays pending until a good one arrives).
  enum class SpeechFiles { here, coming, refused };
  SpeechFiles speech_files() const;

 private:
  std::vector<bundle::Problem> speech_file_problems(const std::string& path,
                                                    const base::Asset& file) const;

  std::filesystem::path m_folder;
  bundle::LoadPlan m_plan;
  std::unique_ptr<bundle::PendingFiles> m_files;
  std::set<std::string> m_waiting;
  base::HandlerList<> m_arrivals;
  // The speech files by path in the bundle: a model file's name, or "" for the dictionary.
  std::map<std::string, std::string> m_speech_files;
  std::set<std::string> m_refused;  // files that arrived and could not be used
};

// The course's content, and what of it is still to come.
struct ArrivingContent {
  scene::Library library;
  ContentArrival arrival;
};

// Whether the content may still be on its way: a page writes it file by file, and headless
// runs stand in for a page; an installed course has every file, and one missing is a fault.
enum class Arrival { AsItComes, AllHere };

// Loads the bundle in `folder` as far as it is here: as it comes, the files that its load
// plan lists and the folder does not hold yet are pending, and everything else is checked as
// `course` checks it at the start. Without a load plan, or with all here, nothing is pending.
// On failure, writes every problem to `err` and returns nothing.
std::optional<ArrivingContent> load_arriving_content(const std::filesystem::path& folder,
                                                     std::ostream& err,
                                                     Arrival arrival = Arrival::AsItComes);

}  // namespace app
