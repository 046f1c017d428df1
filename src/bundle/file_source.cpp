/*
 * Opens bundle files by path, from a folder on disk or from memory, and gives back either an asset
 * or the reason for refusing. The disk source resolves links first, looks for a step that leads
 * out, opens the resolved name relative to the folder's descriptor, and then judges the opened
 * file rather than its name. FileOpener stands in front of a source and remembers, for one load,
 * which links were already told of. The describe functions turn a refusal into the words of a
 * message.
 */
#include "bundle/file_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace bundle {

namespace fs = std::filesystem;

namespace {

// True when `path` is `root` or lies below it; both canonical.
bool is_within(const fs::path& path, const fs::path& root) {
  // Compares whole path components, not characters, so '/a/bundle2' is not taken to lie within
  // '/a/bundle'.
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // the trailing "" of a root ending in '/'
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

// A file opened from the bundle folder; reads go to that file whatever its name leads to later.
class FdAsset final : public base::Asset {
 public:
  // Takes ownership of `fd`: the destructor closes it, so the caller must not.
  FdAsset(std::string name, int fd, std::int64_t size)
      : Asset(std::move(name)), m_fd(fd), m_size(size) {}
  ~FdAsset() override { ::close(m_fd); }

  std::int64_t size() const override { return m_size; }
  std::int64_t read_at(std::int64_t offset, void* out, std::size_t count) const override {
    if (offset < 0) return -1;
    while (true) {
      // pread leaves the descriptor's own position alone, so reads at different offsets do not
      // disturb each other. Only a call interrupted by a signal is repeated; a short count, or 0
      // at the end of the file, goes back as it is.
      const ssize_t got = ::pread(m_fd, out, count, static_cast<off_t>(offset));
      if (got >= 0 || errno != EINTR) return got;
    }
  }

 private:
  int m_fd;
  std::int64_t m_size;
};

OpenedFile failed(FileStatus status, std::string detail = {}) {
  OpenedFile file;
  file.status = status;
  file.detail = std::move(detail);
  return file;
}

OpenedFile found(base::AssetRef asset) {
  OpenedFile file;
  file.status = FileStatus::Found;
  file.asset = std::move(asset);
  return file;
}

FileStatus status_of_error(const std::error_code& ec) {
  if (ec == std::errc::too_many_symbolic_link_levels) return FileStatus::LinkLoop;
  // A path that goes through a file, such as 'a.png/b', gives not_a_directory and counts as
  // missing.
  if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory)
    return FileStatus::Missing;
  return FileStatus::Unreadable;
}

}  // namespace

std::string describe_status(const OpenedFile& file) {
  switch (file.status) {
    case FileStatus::Found:
      return "is a file";
    case FileStatus::Missing:
      return "is missing";
    case FileStatus::Folder:
      return "is a folder, not a file";
    case FileStatus::Special:
      return "is not a regular file (" + file.detail + ")";
    case FileStatus::Outside:
      return "leads out of the bundle folder";
    case FileStatus::LinkLoop:
      return "is a link that leads round in a loop";
    case FileStatus::Unreadable:
      return "cannot be read" + (file.detail.empty() ? "" : ": " + file.detail);
  }
  return "cannot be read";
}

std::string describe_refusal(const std::string& path, const OpenedFile& file) {
  return "'" + (file.link.empty() ? path : file.link) + "' " + describe_status(file);
}

OpenedFile FileOpener::open(const std::string& path) {
  OpenedFile file = m_source.open(path);
  // insert() yields false for a link already in the set, so the first file refused for a link has
  // `told` false and later ones have it true.
  if (file.status == FileStatus::Outside) file.told = !m_links_told.insert(file.link).second;
  return file;
}

// The canonical path and the descriptor stand or fall together. If either cannot be had,
// m_canonical is left empty, and open() then reports every file as missing.
DiskSource::DiskSource(fs::path folder) : m_folder(std::move(folder)) {
  std::error_code ec;
  m_canonical = fs::canonical(m_folder, ec);
  if (ec) m_canonical.clear();
  if (!m_canonical.empty())
    m_folder_fd = ::open(m_canonical.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (m_folder_fd < 0) m_canonical.clear();
}

DiskSource::~DiskSource() {
  if (m_folder_fd >= 0) ::close(m_folder_fd);
}

std::optional<std::string> DiskSource::steps_leading_out(const std::string& path) const {
  // For 'a/b/c' this tries 'a', 'a/b' and 'a/b/c' in turn, so the shortest part that leads out is
  // the one named. On the last pass `end` is npos and substr takes the whole path.
  for (std::size_t end = path.find('/');; end = path.find('/', end + 1)) {
    const std::string steps = path.substr(0, end);
    std::error_code ec;
    const fs::path real = fs::canonical(m_folder / steps, ec);
    // A part that does not resolve ends the search, since longer ones go through it.
    if (ec) return std::nullopt;
    if (!is_within(real, m_canonical)) return steps;
    if (end == std::string::npos) return std::nullopt;
  }
}

std::string DiskSource::disk_path(const std::string& path) const {
  if (m_canonical.empty()) return {};
  // Works on the text only: the file need not exist, and links are left unresolved.
  return (m_canonical / path).lexically_normal().string();
}

OpenedFile DiskSource::open(const std::string& path) const {
  if (m_canonical.empty()) return failed(FileStatus::Missing);
  std::error_code ec;
  const fs::path real = fs::canonical(m_folder / path, ec);
  // A file beyond a folder link that leads out is refused for the link, whether or not the
  // place it leads to holds the file.
  if (ec || !is_within(real, m_canonical)) {
    if (auto link = steps_leading_out(path)) {
      OpenedFile outside = failed(FileStatus::Outside);
      outside.link = std::move(*link);
      return outside;
    }
  }
  if (ec) return failed(status_of_error(ec), ec.message());
  // The resolved name holds no links; O_NOFOLLOW keeps a link put in the file's place now from
  // being followed, and O_NONBLOCK keeps a FIFO from holding the loader up.
  const fs::path inside = real.lexically_relative(m_canonical);
  // A path that resolves to the bundle folder itself is opened as '.', and the check of the file
  // type below then refuses it as a folder.
  const int fd = ::openat(m_folder_fd, inside.empty() || inside == "." ? "." : inside.c_str(),
                          O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    // Saved at once, because later calls may overwrite errno.
    const int error = errno;
    if (error == ELOOP)
      return failed(FileStatus::Unreadable, "it was replaced while it was opened");
    if (error == ENXIO) return failed(FileStatus::Special, "a socket");
    return failed(status_of_error(std::error_code(error, std::generic_category())),
                  std::strerror(error));
  }
  // Zeroed so that, if fstat fails, the mode matches none of the types below and the result is
  // Unreadable.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const mode_t mode = st.st_mode;
    ::close(fd);
    if (S_ISDIR(mode)) return failed(FileStatus::Folder);
    if (S_ISFIFO(mode)) return failed(FileStatus::Special, "a FIFO");
    if (S_ISSOCK(mode)) return failed(FileStatus::Special, "a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return failed(FileStatus::Special, "a device");
    return failed(FileStatus::Unreadable);
  }
  // Reads of the asset need no more than the descriptor; blocking reads suit a regular file.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // The asset owns the descriptor from here on; its size is the one measured at opening.
  return found(std::make_shared<FdAsset>(path, fd, st.st_size));
}

OpenedFile MemorySource::open(const std::string& path) const {
  if (const auto it = m_files.find(path); it != m_files.end())
    return found(std::make_shared<base::MemoryAsset>(path, it->second));
  // The slash matters: 'img.png' sorts before 'img/', so a search from 'img' alone could stop
  // there and miss 'img/a.png'. From 'img/' on, the first key shows whether the folder holds a
  // file.
  const auto next = m_files.lower_bound(path + "/");
  if (next != m_files.end() && next->first.starts_with(path + "/"))
    return failed(FileStatus::Folder);
  return failed(FileStatus::Missing);
}

}  // namespace bundle
