#pragma once

// Where the loader reads a bundle's files from: a folder on disk, or a set of files in memory
// (tests and the fuzzer). Paths are relative to the bundle, '/'-separated, and have already
// passed check_bundle_path().

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace bundle {

enum class FileStatus {
  Found,
  Missing,
  NotAFile,  // a folder or a device
  Outside,   // a link that leads out of the bundle folder
};

class FileSource {
 public:
  virtual ~FileSource() = default;
  virtual FileStatus status(const std::string& path) const = 0;
  // At most `limit` bytes from the start of the file; nothing when it cannot be read.
  virtual std::optional<std::string> read(const std::string& path, std::size_t limit) const = 0;
  // The name under which other modules (the sound probe) can open the file.
  virtual std::string locate(const std::string& path) const = 0;
};

class DiskSource final : public FileSource {
 public:
  explicit DiskSource(std::filesystem::path folder);
  FileStatus status(const std::string& path) const override;
  std::optional<std::string> read(const std::string& path, std::size_t limit) const override;
  std::string locate(const std::string& path) const override;

 private:
  std::filesystem::path m_folder;
  std::filesystem::path m_canonical;  // empty when the folder does not exist
};

// Files by path; a path that is a prefix of others followed by '/' is a folder.
class MemorySource final : public FileSource {
 public:
  MemorySource() = default;
  explicit MemorySource(std::map<std::string, std::string> files) : m_files(std::move(files)) {}
  void add(std::string path, std::string content) { m_files[std::move(path)] = std::move(content); }

  FileStatus status(const std::string& path) const override;
  std::optional<std::string> read(const std::string& path, std::size_t limit) const override;
  // The path itself.
  std::string locate(const std::string& path) const override { return path; }

 private:
  std::map<std::string, std::string> m_files;
};

}  // namespace bundle
