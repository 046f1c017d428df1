/*
 * Tracks which bundle files are still to come and checks each one as it arrives.
 * load_arriving_content reads the load plan, notes which listed files the folder lacks, loads the
 * rest and hands what is left to a ContentArrival. From then on m_waiting holds the pending paths
 * and m_refused those of them that were turned down; a path leaves either set only when
 * file_arrived finds nothing wrong with it. Progress and the state of the speech files are worked
 * out from these sets at each call, so the sets must change before the handlers are told.
 */
#include "app/content_arrival.h"

#include "app/content_loader.h"
#include "bundle/file_source.h"
#include "bundle/limits.h"
#include "bundle/speech_model.h"

namespace app {

ContentArrival::ContentArrival(std::filesystem::path folder, bundle::LoadPlan plan,
                               std::set<std::string> waiting,
                               std::unique_ptr<bundle::PendingFiles> pending)
    : m_folder(std::move(folder)),
      m_plan(std::move(plan)),
      m_files(std::move(pending)),
      m_waiting(std::move(waiting)) {}

ContentArrival::ContentArrival(ContentArrival&&) noexcept = default;
ContentArrival& ContentArrival::operator=(ContentArrival&&) noexcept = default;
ContentArrival::~ContentArrival() = default;

// Walks the plan rather than m_waiting, because the set is sorted by path and would lose the
// plan's order.
std::vector<std::string> ContentArrival::pending_files() const {
  std::vector<std::string> files;
  for (const bundle::PlanStage& stage : m_plan.stages)
    for (const bundle::PlannedFile& file : stage.files)
      if (pending(file.path)) files.push_back(file.path);
  return files;
}

std::optional<std::string> ContentArrival::file_arrived(const std::string& path) {
  if (!pending(path)) return std::nullopt;
  const bundle::DiskSource folder(m_folder);
  std::vector<bundle::Problem> problems;
  // m_files is null in a default-made object, and it knows only the files the loader bound as
  // pending, so both are asked before it takes the file.
  if (m_files && m_files->contains(path)) {
    problems = m_files->arrive(path, folder);
  } else {
    // A file held back after the start, or one that nothing plays: it only has to be there.
    bundle::FileOpener opener(folder);
    const bundle::OpenedFile opened = opener.open(path);
    if (!opened.asset)
      problems.push_back({path, 0, bundle::describe_refusal(path, opened)});
    else
      problems = speech_file_problems(path, *opened.asset);
  }
  if (!problems.empty()) {
    // What waits for it can say that it cannot be loaded.
    file_unavailable(path);
    return content_problems_text(m_folder, problems);
  }
  // Both sets are updated before the handlers run, so that a handler asking for progress or
  // speech_files already finds the file here. Clearing m_refused lets a good copy mend a stage
  // that an earlier bad copy broke.
  m_refused.erase(path);
  m_waiting.erase(path);
  m_arrivals.call();
  return std::nullopt;
}

bool ContentArrival::file_unavailable(const std::string& path) {
  if (!pending(path)) return false;
  // The path stays in m_waiting, so every refused file is also a pending one. A second refusal of
  // the same path changes nothing here but still runs the handlers.
  m_refused.insert(path);
  m_arrivals.call();
  return true;
}

void ContentArrival::check_speech_files(const scene::SpeechModelDef& speech) {
  if (speech.model_folder.empty()) return;
  // The loader gives them as paths on disk, under the folder's canonical path.
  std::error_code error;
  // weakly_canonical gives an empty path when it fails, so inside() then measures from m_folder as
  // it was given.
  const auto folder = std::filesystem::weakly_canonical(m_folder, error);
  // Compares the paths as text only. With the folder at /c/bundle, /c/bundle/speech/en becomes
  // speech/en, the spelling that pending() and file_arrived() look up.
  const auto inside = [&](const std::string& path) {
    return std::filesystem::path(path)
        .lexically_relative(error ? m_folder : folder)
        .generic_string();
  };
  for (const char* name : bundle::kSpeechModelFiles)
    m_speech_files[inside(speech.model_folder) + "/" + name] = name;
  m_speech_files[inside(speech.dictionary)] = "";
}

ContentArrival::SpeechFiles ContentArrival::speech_files() const {
  SpeechFiles files = SpeechFiles::here;
  for (const auto& [path, name] : m_speech_files) {
    // Asked before pending(), since a refused file is pending too and would otherwise be reported
    // as merely coming. One refusal settles the answer; with no speech files registered the answer
    // is here.
    if (m_refused.count(path)) return SpeechFiles::refused;
    if (pending(path)) files = SpeechFiles::coming;
  }
  return files;
}

std::vector<bundle::Problem> ContentArrival::speech_file_problems(const std::string& path,
                                                                  const base::Asset& file) const {
  const auto found = m_speech_files.find(path);
  // A file that is not one of the recogniser's has nothing further to check: that it could be
  // opened is enough.
  if (found == m_speech_files.end()) return {};
  if (!found->second.empty()) {
    const std::string problem = bundle::speech_model_file_problem(found->second, file);
    if (problem.empty()) return {};
    return {{path, 0, problem}};
  }
  bool too_large = false;
  const auto text = base::read_whole(file, bundle::limits::kMaxFileBytes, too_large);
  if (!text) return {{path, 0, too_large ? "is too large for a dictionary" : "cannot be read"}};
  // A dictionary problem carries its own line number, where the problems above concern the file as
  // a whole and give 0.
  if (const auto problem = bundle::dictionary_problem(*text))
    return {{path, problem->line, problem->message}};
  return {};
}

ArrivalProgress ContentArrival::progress(const std::string& name) const {
  ArrivalProgress progress;
  const bundle::PlanStage* stage = m_plan.stage(name);
  if (!stage) return progress;
  // A file may be both listed and needed, and is counted once. If a stage lists A (100 bytes) and
  // needs A and B (50 bytes, pending), the total is 150 and 100 are here.
  std::set<std::string> counted;
  const auto count = [&](const std::string& path) {
    const bundle::PlannedFile* file = m_plan.file(path);
    if (!file || !counted.insert(path).second) return;
    progress.total += file->bytes;
    if (!pending(path)) progress.here += file->bytes;
    if (m_refused.count(path)) progress.broken = true;
  };
  for (const bundle::PlannedFile& file : stage->files) count(file.path);
  for (const std::string& path : stage->needs) count(path);
  return progress;
}

ArrivalProgress ContentArrival::progress() const {
  ArrivalProgress progress;
  for (const bundle::PlanStage& stage : m_plan.stages)
    for (const bundle::PlannedFile& file : stage.files) {
      progress.total += file.bytes;
      if (!pending(file.path)) progress.here += file.bytes;
    }
  return progress;
}

bool ContentArrival::hold(const std::string& what) {
  // Stage names are tried first, so a name that is both a stage and a file holds the stage. Only
  // the files it lists are held, not those it needs.
  if (const bundle::PlanStage* stage = m_plan.stage(what)) {
    for (const bundle::PlannedFile& file : stage->files) m_waiting.insert(file.path);
    return true;
  }
  if (!m_plan.file(what)) return false;
  m_waiting.insert(what);
  return true;
}

std::optional<ArrivingContent> load_arriving_content(const std::filesystem::path& folder,
                                                     std::ostream& err, Arrival arrival) {
  bundle::LoadPlan plan;
  std::set<std::string> waiting;
  std::map<std::string, std::int64_t> pending;
  if (arrival == Arrival::AsItComes) {
    const bundle::DiskSource source(folder);
    bundle::FileOpener opener(source);
    const bundle::OpenedFile opened = opener.open(std::string(bundle::kLoadPlanFile));
    // Without a plan that opens, waiting and pending stay empty and the bundle is loaded as if it
    // were all here.
    if (opened.asset) {
      bool too_large = false;
      const auto text = base::read_whole(*opened.asset, bundle::limits::kMaxFileBytes, too_large);
      bundle::ProblemList problems;
      auto read = text ? bundle::read_load_plan(*text, problems) : std::nullopt;
      if (!read) {
        // The reader reports its own problems; the list is empty when the text could not be read
        // at all, and the message must still say something.
        if (problems.empty())
          problems.add(std::string(bundle::kLoadPlanFile), 0, "the file cannot be read");
        err << content_problems_text(folder, problems.take());
        return std::nullopt;
      }
      plan = std::move(*read);
      for (const bundle::PlanStage& stage : plan.stages)
        for (const bundle::PlannedFile& file : stage.files)
          if (opener.open(file.path).status == bundle::FileStatus::Missing) {
            // Only a missing file is held to be on its way. One that fails to open for another
            // reason is not marked as pending for the loader.
            waiting.insert(file.path);
            pending[file.path] = file.bytes;
          }
    }
  }
  auto loaded = load_content(folder, err, pending);
  if (!loaded) return std::nullopt;
  ContentArrival coming(folder, std::move(plan), std::move(waiting), std::move(loaded->pending));
  // Must come before the library is moved out in the next statement.
  if (loaded->library.speech) coming.check_speech_files(*loaded->library.speech);
  return ArrivingContent{std::move(loaded->library), std::move(coming)};
}

}  // namespace app
