/*
 * Edits an input field's text by whole UTF-8 characters. The two Clip functions copy the field's
 * text, change the copy and set it back, leaving the string functions free of any clip. Typed
 * bytes are first turned into well-formed printable text, so the limit is counted on what is
 * really added.
 */
#include "scene/text_editing.h"

#include "base/utf8.h"
#include "scene/clip.h"

namespace scene {

namespace {

bool continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool is_control(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

// `typed` as a field takes it: bad bytes shown as U+FFFD, control characters dropped.
std::string printable_text(std::string_view typed) {
  std::string out;
  out.reserve(typed.size());
  for (std::size_t at = 0; at < typed.size();) {
    const char32_t c = base::next_utf8(typed, at);
    if (!is_control(c)) base::append_utf8(out, c);
  }
  return out;
}

}  // namespace

std::size_t utf8_length(std::string_view text) {
  std::size_t n = 0;
  // Each character has one byte that is not a continuation, so "é" (C3 A9) counts as 1.
  for (char c : text) n += continuation(c) ? 0 : 1;
  return n;
}

void append_typed(std::string& text, std::string_view typed, int max_chars) {
  const std::string printable = printable_text(typed);
  if (max_chars <= 0) {
    text += printable;
    return;
  }
  // Text already over the limit is left as it is; only additions stop. With "ab", typed "cde" and
  // a limit of 3, "c" goes in and "d" ends the loop.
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
  // For "aé" this pops A9, then the lead C3, and stops with "a" left.
  for (int popped = 0; !text.empty() && popped < 4; ++popped) {
    const bool lead = !continuation(text.back());
    text.pop_back();
    if (lead) return;
  }
}

void type_into(Clip& field, std::string_view utf8) {
  std::string text = field.text();
  // A symbol without field data gets 0, which means no limit.
  append_typed(text, utf8, field.symbol().field ? field.symbol().field->max_chars : 0);
  field.set_text(std::move(text));
}

void erase_from(Clip& field) {
  std::string text = field.text();
  erase_last_char(text);
  field.set_text(std::move(text));
}

}  // namespace scene
