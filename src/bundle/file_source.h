#pragma once

// Where the loader reads a bundle's files from: a folder on disk, or a set of files in memory
// (tests and the fuzzer). Paths are relative to the bundle, '/'-separated, and have already
// passed bundle_path_problem(). A file is opened once; what is read later is read through the
// asset it gives.

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "base/asset.h"

namespace bundle {

enum class FileStatus {
  Found,
  Missing,
  Folder,
  Special,   // a FIFO, a device or a socket
  Outside,   // a link that leads out of the bundle folder
  LinkLoop,  // links that lead round in a circle
  Unreadable,
};

struct OpenedFile {
  FileStatus status = FileStatus::Missing;
  base::AssetRef asset;  // set exactly when Found
  std::string detail;    // what the system said, for Unreadable
  // For Outside: the path of the link that leads out, the file's own or a folder's on its way.
  std::string link;
  bool told = false;  // refused for a link that an earlier refusal told of (FileOpener)
};

// "is missing", "is a folder, not a file", ...: the end of a message that starts with the path.
std::string describe_status(const OpenedFile& file);
// "'img/a.png' is missing", "'images' leads out of the bundle folder": why the file at `path`
// was not opened, said of the path it is about.
std::string describe_refusal(const std::string& path, const OpenedFile& file);

// The bundle reads its files whole with the assets' own reader.
using base::read_whole;

class FileSource {
 public:
  virtual ~FileSource() = default;
  virtual OpenedFile open(const std::string& path) const = 0;
  // Where a file or folder of the bundle is on disk, for a reader that opens by path; empty
  // when the bundle is not a folder.
  virtual std::string disk_path(const std::string&) const { return {}; }
};

// Files are opened relative to the folder as it was found at the start, and only when the
// path leads to a regular file inside it.
class DiskSource final : public FileSource {
 public:
  explicit DiskSource(std::filesystem::path folder);
  ~DiskSource() override;
  DiskSource(const DiskSource&) = delete;
  DiskSource& operator=(const DiskSource&) = delete;

  OpenedFile open(const std::string& path) const override;
  std::string disk_path(const std::string& path) const override;

 private:
  // The first steps of `path` that resolve to a place outside the folder, or nothing.
  std::optional<std::string> steps_leading_out(const std::string& path) const;

  std::filesystem::path m_folder;
  std::filesystem::path m_canonical;  // empty when the folder cannot be opened
  int m_folder_fd = -1;
};

// Opens the files of one load. A link that leads out of the bundle folder is told of once: the
// other files beyond a folder link are refused with `told` set, without a word of their own.
class FileOpener {
 public:
  explicit FileOpener(const FileSource& source) : m_source(source) {}
  OpenedFile open(const std::string& path);
  const FileSource& source() const { return m_source; }

 private:
  const FileSource& m_source;
  std::set<std::string> m_links_told;
};

// Files by path; a path that is a prefix of others followed by '/' is a folder.
class MemorySource final : public FileSource {
 public:
  MemorySource() = default;
  explicit MemorySource(std::map<std::string, std::string> files) : m_files(std::move(files)) {}
  void add(std::string path, std::string content) { m_files[std::move(path)] = std::move(content); }

  OpenedFile open(const std::string& path) const override;

 private:
  std::map<std::string, std::string> m_files;
};

}  // namespace bundle
