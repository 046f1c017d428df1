#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace scene {

class Clip;

// Editing an input field's text as the learner types, by characters of its UTF-8 text.

// The number of characters (code points) in `text`.
std::size_t utf8_length(std::string_view text);
// Appends the printable text of `typed` (control characters, C0, DEL and C1, dropped; what is
// not UTF-8 as U+FFFD, one for each broken sequence), keeping the text to at most `max_chars`
// characters (0: no limit).
void append_typed(std::string& text, std::string_view typed, int max_chars);
// Removes the last character; a broken sequence at the end goes at most 4 bytes at a time.
void erase_last_char(std::string& text);

// What a learner's keys do to an input field, in the window and in headless scripts alike:
// typed characters, printable ones only, join its text where the caret stands, at its end, up to
// the field's max_chars; backspace takes the last character away.
void type_into(Clip& field, std::string_view utf8);
void erase_from(Clip& field);

}  // namespace scene
