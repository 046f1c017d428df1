#pragma once

#include <string>
#include <string_view>

namespace scene {

// The target of a jump: a frame number or a frame label.
class FrameRef {
 public:
  FrameRef(int number) : m_number(number) {}              // NOLINT: implicit by design
  FrameRef(std::string_view label) : m_label(label) {}    // NOLINT
  FrameRef(const char* label) : m_label(label) {}         // NOLINT
  FrameRef(const std::string& label) : m_label(label) {}  // NOLINT

  bool is_label() const { return !m_label.empty(); }
  int number() const { return m_number; }
  const std::string& label() const { return m_label; }
  std::string describe() const {
    return is_label() ? '"' + m_label + '"' : std::to_string(m_number);
  }

 private:
  int m_number = 0;
  std::string m_label;
};

}  // namespace scene
