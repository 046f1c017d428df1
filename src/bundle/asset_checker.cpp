/*
 * Turns each path a scene uses into an entry that is opened and vetted on first use and only
 * looked up after that. The binding calls apply the cheap limits at once and leave in the entry a
 * pointer to the probe still to be run. decode_all runs those probes together, so it belongs after
 * the last binding call; take_pending hands on the entries whose files have yet to come. m_order
 * and m_fits point into the maps, whose nodes stay put as they grow. The compiled form must be set
 * before the first image is bound.
 */
#include "bundle/asset_checker.h"

#include "base/parallel.h"
#include "bundle/limits.h"
#include "bundle/png_header.h"

namespace bundle {

namespace {

// Compared with the sizes of the files as stored, not as decoded: 1048575 bytes in all stay on one
// thread, 1048576 may use eight.
constexpr std::int64_t kBytesWorthThreads = 1 << 20;
constexpr unsigned kMostThreads = 8;

std::string size_text(std::uint64_t width, std::uint64_t height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// Why an image of this size is refused, or nothing: it is checked before any pixel is decoded.
std::optional<std::string> image_size_problem(const PngHeader& header) {
  // The product is taken in 64 bits: 65536 by 65536 is 4294967296, which would wrap to 0 in 32
  // bits and pass the test on the total.
  if (header.width > limits::kMaxImageSide || header.height > limits::kMaxImageSide ||
      std::uint64_t{header.width} * header.height > limits::kMaxImagePixels)
    return "is " + size_text(header.width, header.height) + " pixels; an image may have " +
           std::to_string(limits::kMaxImageSide) + " pixels a side and " +
           std::to_string(limits::kMaxImagePixels) + " pixels in all";
  return std::nullopt;
}

}  // namespace

std::pair<AssetChecker::Entry*, bool> AssetChecker::entry(std::map<std::string, Entry>& entries,
                                                          Context& cx, const YamlNode& at,
                                                          const std::string& path, bool may_wait) {
  // An existing entry is left alone, so a later use gets the outcome of the first, failure
  // included. Each kind has its own map, so one path used as image and sound has two entries.
  auto [it, first_use] = entries.try_emplace(path);
  Entry& e = it->second;
  if (first_use) {
    e.path = path;
    e.first_use = {cx.file(), at.line, cx.prefix()};
    m_order.push_back(&e);
    const auto waiting = m_options.pending.find(path);
    if (may_wait && waiting != m_options.pending.end()) {
      e.pending = std::make_shared<base::PendingAsset>(path, waiting->second);
      e.file = e.pending;
      return {&e, first_use};
    }
    const OpenedFile opened = m_files.open(path);
    if (opened.asset) {
      e.file = opened.asset;
    } else {
      e.problem = describe_refusal(path, opened);
      e.told = opened.told;
    }
  }
  return {&e, first_use};
}

bool AssetChecker::report(Context& cx, const YamlNode& at, const Entry& entry, bool first_use) {
  // A broken file gives false at each use, whether or not a message goes out, so false does not
  // tell the caller that an error was added just now.
  if (entry.problem.empty()) return true;
  // A broken file is reported where it is first used, not at every use.
  if (first_use && !entry.told) cx.error(at, entry.problem);
  return false;
}

void AssetChecker::check_image(Entry& e) {
  // The bytes are kept: what is drawn is what was checked.
  bool too_large = false;
  const auto bytes = read_whole(*e.file, limits::kMaxImageFileBytes, too_large);
  e.file.reset();
  const auto refuse = [&](const std::string& why) { e.problem = "'" + e.path + "' " + why; };
  if (!bytes) {
    refuse(too_large ? "is larger than " + std::to_string(limits::kMaxImageFileBytes >> 20) +
                           " MiB, the most an image file may have"
                     : "cannot be read");
    return;
  }
  const PngHeader header = read_png_header(*bytes);
  std::string problem = header.problem;
  if (problem.empty()) problem = image_size_problem(header).value_or("");
  if (!problem.empty()) return refuse(problem);
  e.size = {static_cast<double>(header.width), static_cast<double>(header.height)};
  // A match on path, size and digest spares the decode in decode_all; the limits above apply even
  // then.
  const bool checked = m_compiled && m_compiled->image_checked(e.path, *bytes);
  e.file = std::make_shared<base::MemoryAsset>(e.path, std::move(*bytes));
  // The entry keeps a pointer into m_options, so the options must outlive decode_all and
  // take_pending.
  if (m_options.check_image && !checked) e.probe = &m_options.check_image;
}

void AssetChecker::check_font(Entry& e) {
  // Held in memory, as an image is: the font that was checked is the one that draws.
  bool too_large = false;
  const auto bytes = read_whole(*e.file, limits::kMaxFontFileBytes, too_large);
  e.file.reset();
  if (!bytes) {
    e.problem = too_large ? "is larger than " + std::to_string(limits::kMaxFontFileBytes >> 20) +
                                " MiB, the most a font file may have"
                          : "cannot be read";
    return;
  }
  e.file = std::make_shared<base::MemoryAsset>(e.path, std::move(*bytes));
  if (m_options.check_font) e.probe = &m_options.check_font;
}

base::AssetRef AssetChecker::font(Context& cx, const YamlNode& at, const std::string& path) {
  auto [e, first_use] = entry(m_fonts, cx, at, path, false);
  if (first_use && e->file) check_font(*e);
  if (!report(cx, at, *e, first_use)) return nullptr;
  return e->file;
}

// What an image that arrives after the start is held to: the bytes the compiler checked, or
// else the size the scene was built with and a decode as at the start.
AssetProbe AssetChecker::arriving_image_probe(const CheckedImage& checked) const {
  // The checked image and the decoder are captured by value, so the probe does not depend on the
  // checker or the compiled form living on.
  return [checked, decode = m_options.check_image](const base::AssetRef& file) {
    bool too_large = false;
    const auto bytes = read_whole(*file, limits::kMaxImageFileBytes, too_large);
    if (!bytes) return base::DecodeCheck{"cannot be read", 0, 0};
    // An empty DecodeCheck has no problem and so means a pass: equal bytes need neither the header
    // nor the decoder.
    if (FileStamp::of(*bytes) == checked.stamp) return base::DecodeCheck{};
    const PngHeader header = read_png_header(*bytes);
    if (!header.problem.empty()) return base::DecodeCheck{header.problem, 0, 0};
    if (header.width != checked.width || header.height != checked.height)
      return base::DecodeCheck{"is " + size_text(header.width, header.height) +
                                   " pixels; the bundle was compiled with it " +
                                   size_text(checked.width, checked.height),
                               0, 0};
    return decode ? decode(file) : base::DecodeCheck{};
  };
}

std::optional<BoundImage> AssetChecker::image(Context& cx, const YamlNode& at,
                                              const std::string& path) {
  // Only an image whose size the trusted compiled form gives, within the limits, may be still
  // to come.
  const CheckedImage* checked = m_compiled ? m_compiled->image(path) : nullptr;
  if (checked && image_size_problem({checked->width, checked->height, {}})) checked = nullptr;
  auto [e, first_use] = entry(m_images, cx, at, path, checked != nullptr);
  // Waiting was allowed only with `checked` set, so a pending entry on its first use makes the
  // dereferences below valid.
  if (first_use && e->pending) {
    e->size = {static_cast<double>(checked->width), static_cast<double>(checked->height)};
    e->arrival_probe = arriving_image_probe(*checked);
  }
  // A pending asset fills e->file too; without the last test check_image would try to read bytes
  // that have yet to come.
  if (first_use && e->file && !e->pending) check_image(*e);
  if (!report(cx, at, *e, first_use)) return std::nullopt;
  return BoundImage{e->file, e->size};
}

base::AssetRef AssetChecker::sound(Context& cx, const YamlNode& at, const std::string& path,
                                   std::optional<SoundPlacement> placement) {
  auto [e, first_use] = entry(m_sounds, cx, at, path, true);
  e->is_sound = true;
  if (first_use && e->file && m_options.check_sound) e->probe = &m_options.check_sound;
  if (!report(cx, at, *e, first_use)) return nullptr;
  // Done at each usable use, not just the first: a sound laid on two clips gives two fits, both
  // measured against one decode. Without a probe there would be no decoded result to measure.
  if (placement && e->probe) m_fits.push_back({e, {cx.file(), at.line, cx.prefix()}, *placement});
  return e->file;
}

void AssetChecker::decode_all(ProblemList& problems) {
  std::vector<Entry*> work;
  std::int64_t bytes = 0;
  for (Entry* e : m_order) {
    if (!e->probe || !e->problem.empty() || e->pending) continue;
    work.push_back(e);
    bytes += e->file->size();
  }
  // Below kBytesWorthThreads in all, more threads would cost more than they save.
  base::run_in_parallel(work.size(), bytes < kBytesWorthThreads ? 1 : kMostThreads,
                        [&](std::size_t i) {
                          Entry& e = *work[i];
                          // Each task writes only to its own entry, as m_order holds an entry
                          // once. Problems are added in the loop after this, on one thread, so
                          // messages come in order of first use.
                          e.decoded = run_probe(*e.probe, e.file);
                        });

  for (Entry* e : work) {
    if (!e->decoded.problem) continue;
    e->problem = unusable_message(e->path, e->is_sound, *e->decoded.problem);
    problems.add(e->first_use.file, e->first_use.line, e->first_use.prefix + e->problem);
  }
  for (const Fit& fit : m_fits)
    if (fit.sound->problem.empty() && !fit.sound->pending)
      report_fit(problems, fit.at, fit.sound->path, fit.sound->decoded, fit.placement);
}

std::unique_ptr<PendingFiles> AssetChecker::take_pending() const {
  auto files = std::make_unique<PendingFiles>();
  // Keyed by the entry's address, which is all a fit knows of its sound. Fits of sounds that are
  // not pending find no match below and are passed over.
  std::map<const Entry*, PendingFiles::File> found;
  for (const auto& [path, e] : m_sounds)
    if (e.pending) found[&e] = {e.pending, e.probe ? *e.probe : AssetProbe{}, e.first_use, {}};
  for (const auto& [path, e] : m_images)
    if (e.pending) found[&e] = {e.pending, e.arrival_probe, e.first_use, {}, false};
  for (const Fit& fit : m_fits)
    if (auto it = found.find(fit.sound); it != found.end())
      it->second.fits.push_back({fit.at, fit.placement});
  for (auto& [e, file] : found) files->add(e->path, std::move(file));
  return files;
}

}  // namespace bundle
