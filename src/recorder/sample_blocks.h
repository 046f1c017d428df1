#pragma once

// A recording's samples in blocks of a second. A capture grows a block at a time, never moving
// what it holds, so a five-minute recording needs no room for a second copy of itself while it
// grows (a single growing buffer doubles, and copies, as it goes); clearing it gives all of its
// memory back.

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace recorder {

class SampleBlocks {
 public:
  static constexpr std::size_t kBlockSamples = 44100;

  SampleBlocks() = default;
  // For a recording made elsewhere (the tests' own).
  SampleBlocks(const std::vector<float>& samples) { append(samples); }  // NOLINT: a conversion

  void append(std::span<const float> samples) {
    while (!samples.empty()) {
      if (m_blocks.empty() || m_blocks.back().size() == kBlockSamples) {
        m_blocks.emplace_back();
        m_blocks.back().reserve(kBlockSamples);
      }
      std::vector<float>& block = m_blocks.back();
      const std::size_t taken = std::min(kBlockSamples - block.size(), samples.size());
      block.insert(block.end(), samples.begin(), samples.begin() + taken);
      samples = samples.subspan(taken);
      m_size += taken;
    }
  }
  std::size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  float operator[](std::size_t i) const { return m_blocks[i / kBlockSamples][i % kBlockSamples]; }
  // The samples in one piece, for the hearing of a short recording.
  std::vector<float> joined() const {
    std::vector<float> all;
    all.reserve(m_size);
    for (const std::vector<float>& block : m_blocks)
      all.insert(all.end(), block.begin(), block.end());
    return all;
  }
  // Empty, its memory given back.
  void release() {
    // Swapped out: assigning {} would keep the list's capacity.
    std::vector<std::vector<float>>().swap(m_blocks);
    m_size = 0;
  }
  // What it holds in memory, in samples.
  std::size_t capacity() const {
    std::size_t total = m_blocks.capacity() * sizeof(std::vector<float>) / sizeof(float);
    for (const std::vector<float>& block : m_blocks) total += block.capacity();
    return total;
  }

 private:
  std::vector<std::vector<float>> m_blocks;
  std::size_t m_size = 0;
};

}  // namespace recorder
