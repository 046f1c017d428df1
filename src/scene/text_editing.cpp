#include "scene/text_editing.h"

#include "scene/clip.h"

namespace scene {

namespace {

bool continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The UTF-8 sequence that starts at `at`: a whole character, or the longest start of one that
// goes wrong (at least its first byte), which stands for one U+FFFD.
struct Sequence {
  std::size_t length = 1;
  char32_t code = 0;
  bool valid = false;
};

Sequence sequence_at(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {1, lead, true};
  // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
  int more = 0;
  char32_t code = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {};
  }
  std::size_t end = at + 1;
  for (int i = 0; i < more; ++i, ++end) {
    if (end >= text.size() || byte(end) < low || byte(end) > high) return {end - at, 0, false};
    code = (code << 6) | (byte(end) & 0x3F);
    low = 0x80;
    high = 0xBF;
  }
  return {end - at, code, true};
}

bool is_control(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

// `typed` as a field takes it.
std::string printable_text(std::string_view typed) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
  std::string out;
  out.reserve(typed.size());
  for (std::size_t at = 0; at < typed.size();) {
    const Sequence s = sequence_at(typed, at);
    if (!s.valid)
      out += kReplacement;
    else if (!is_control(s.code))
      out.append(typed.substr(at, s.length));
    at += s.length;
  }
  return out;
}

}  // namespace

std::size_t utf8_length(std::string_view text) {
  std::size_t n = 0;
  for (char c : text) n += continuation(c) ? 0 : 1;
  return n;
}

void append_typed(std::string& text, std::string_view typed, int max_chars) {
  const std::string printable = printable_text(typed);
  if (max_chars <= 0) {
    text += printable;
    return;
  }
  std::size_t length = utf8_length(text);
  for (std::size_t i = 0; i < printable.size();) {
    std::size_t end = i + 1;
    while (end < printable.size() && continuation(printable[end])) ++end;
    if (length >= static_cast<std::size_t>(max_chars)) return;
    text.append(printable, i, end - i);
    ++length;
    i = end;
  }
}

void erase_last_char(std::string& text) {
  for (int popped = 0; !text.empty() && popped < 4; ++popped) {
    const bool lead = !continuation(text.back());
    text.pop_back();
    if (lead) return;
  }
}

void type_into(Clip& field, std::string_view utf8) {
  std::string text = field.text();
  append_typed(text, utf8, field.symbol().field ? field.symbol().field->max_chars : 0);
  field.set_text(std::move(text));
}

void erase_from(Clip& field) {
  std::string text = field.text();
  erase_last_char(text);
  field.set_text(std::move(text));
}

}  // namespace scene
