#pragma once

// One image or sound file of the bundle, bound when the bundle is loaded: the loader opens each
// file once, inside the bundle folder, and everything that reads it later (the renderer, the
// decoders) reads through this handle, never by its path. So what was checked is what is read,
// whatever happens to the folder's names afterwards.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace base {

class Asset {
 public:
  explicit Asset(std::string name) : m_name(std::move(name)) {}
  virtual ~Asset() = default;
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;

  // The file's path in the bundle, for messages.
  const std::string& name() const { return m_name; }
  virtual std::int64_t size() const = 0;
  // Copies up to `count` bytes from `offset` into `out`: the bytes copied (0 at the end), or -1
  // when the file cannot be read. Safe to call from several threads.
  virtual std::int64_t read_at(std::int64_t offset, void* out, std::size_t count) const = 0;

 private:
  std::string m_name;
};

using AssetRef = std::shared_ptr<const Asset>;

// An asset whose bytes are held in memory.
class MemoryAsset final : public Asset {
 public:
  MemoryAsset(std::string name, std::string bytes)
      : Asset(std::move(name)), m_bytes(std::move(bytes)) {}

  std::int64_t size() const override { return static_cast<std::int64_t>(m_bytes.size()); }
  std::int64_t read_at(std::int64_t offset, void* out, std::size_t count) const override {
    if (offset < 0) return -1;
    if (offset >= size()) return 0;
    const auto start = static_cast<std::size_t>(offset);
    const std::size_t n = std::min(count, m_bytes.size() - start);
    std::memcpy(out, m_bytes.data() + start, n);
    return static_cast<std::int64_t>(n);
  }

 private:
  std::string m_bytes;
};

// A file that has not arrived yet (a browser fetches the bundle file by file): it has the size
// the load plan gives and cannot be read until the file it stands for is bound by arrive().
// Nothing reads it before then: what plays it waits for it to arrive.
class PendingAsset final : public Asset {
 public:
  PendingAsset(std::string name, std::int64_t size) : Asset(std::move(name)), m_size(size) {}

  std::int64_t size() const override {
    const AssetRef file = arrived();
    return file ? file->size() : m_size;
  }
  std::int64_t read_at(std::int64_t offset, void* out, std::size_t count) const override {
    const AssetRef file = arrived();
    return file ? file->read_at(offset, out, count) : -1;
  }
  // The file, once it is here; nothing before.
  AssetRef arrived() const {
    std::lock_guard lock(m_mutex);
    return m_file;
  }
  void arrive(AssetRef file) {
    std::lock_guard lock(m_mutex);
    m_file = std::move(file);
  }

 private:
  std::int64_t m_size;
  mutable std::mutex m_mutex;
  AssetRef m_file;
};

// A read position in an asset, for libraries that read a stream (codec callbacks). Each reader
// has its own, so one asset serves any number of them.
class AssetCursor {
 public:
  explicit AssetCursor(AssetRef asset) : m_asset(std::move(asset)) {}

  const Asset& asset() const { return *m_asset; }
  std::int64_t tell() const { return m_offset; }
  std::int64_t size() const { return m_asset->size(); }
  // Bytes read, 0 at the end, -1 on a read error.
  std::int64_t read(void* out, std::size_t count) {
    const std::int64_t got = m_asset->read_at(m_offset, out, count);
    if (got > 0) m_offset += got;
    return got;
  }
  // `whence` as for fseek; false (the position unchanged) for a position before the start.
  bool seek(std::int64_t offset, int whence) {
    const std::int64_t base = whence == SEEK_CUR ? m_offset : whence == SEEK_END ? size() : 0;
    if (offset < -base) return false;
    m_offset = base + offset;
    return true;
  }

 private:
  AssetRef m_asset;
  std::int64_t m_offset = 0;
};

// What a decoder found on reading an asset whole.
struct DecodeCheck {
  std::optional<std::string> problem;  // why it cannot be used; nothing when it can
  std::int64_t length = 0;             // sounds: sample frames
  int rate = 0;                        // sounds: sample frames per second
};

// All of `asset`'s bytes when there are at most `limit`; nothing when it cannot be read.
// `too_large` tells which.
inline std::optional<std::string> read_whole(const Asset& asset, std::size_t limit,
                                             bool& too_large) {
  too_large = asset.size() > static_cast<std::int64_t>(limit);
  if (too_large) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(asset.size()), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::int64_t got =
        asset.read_at(static_cast<std::int64_t>(done), bytes.data() + done, bytes.size() - done);
    if (got < 0) return std::nullopt;
    if (got == 0) break;  // the file has shrunk since it was opened
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace base
