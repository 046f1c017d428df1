#include "bundle/file_source.h"

#include <fstream>
#include <system_error>

namespace bundle {

namespace fs = std::filesystem;

namespace {

// True when `path` is `root` or lies below it; both canonical.
bool is_within(const fs::path& path, const fs::path& root) {
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // the trailing "" of a root ending in '/'
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

}  // namespace

DiskSource::DiskSource(fs::path folder) : m_folder(std::move(folder)) {
  std::error_code ec;
  if (fs::is_directory(m_folder, ec)) m_canonical = fs::canonical(m_folder, ec);
  if (ec) m_canonical.clear();
}

FileStatus DiskSource::status(const std::string& path) const {
  if (m_canonical.empty()) return FileStatus::Missing;
  std::error_code ec;
  const fs::path full = m_folder / path;
  const fs::file_status st = fs::status(full, ec);
  if (ec || !fs::exists(st)) return FileStatus::Missing;
  const fs::path real = fs::canonical(full, ec);
  if (ec) return FileStatus::Missing;
  if (!is_within(real, m_canonical)) return FileStatus::Outside;
  return fs::is_regular_file(st) ? FileStatus::Found : FileStatus::NotAFile;
}

std::optional<std::string> DiskSource::read(const std::string& path, std::size_t limit) const {
  if (status(path) != FileStatus::Found) return std::nullopt;
  std::ifstream in(m_folder / path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string out;
  char buffer[1 << 16];
  while (out.size() < limit && in) {
    const std::size_t want = std::min(sizeof buffer, limit - out.size());
    in.read(buffer, static_cast<std::streamsize>(want));
    out.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) return std::nullopt;
  return out;
}

std::string DiskSource::locate(const std::string& path) const {
  return (m_folder / path).string();
}

FileStatus MemorySource::status(const std::string& path) const {
  if (m_files.count(path)) return FileStatus::Found;
  const auto next = m_files.lower_bound(path + "/");
  if (next != m_files.end() && next->first.starts_with(path + "/")) return FileStatus::NotAFile;
  return FileStatus::Missing;
}

std::optional<std::string> MemorySource::read(const std::string& path, std::size_t limit) const {
  const auto it = m_files.find(path);
  if (it == m_files.end()) return std::nullopt;
  return it->second.substr(0, limit);
}

}  // namespace bundle
