// Breaking text into lines that fit a width, for message boxes and word-wrapped static text.
#pragma once

#include <string_view>
#include <vector>

#include "gdi/text/Font.h"

namespace platform::gdi::text {

// Splits text at every "\n" (a "\r" before it is dropped) and, when maxWidth is above 0, wherever
// a line would grow wider than maxWidth: at the last space (Latin or ideographic), whose run of
// spaces is dropped, or between two characters where one is Japanese or Chinese (not before
// closing punctuation, a long-vowel mark or a sound mark, not after opening punctuation). A run
// with no such place is cut between characters. The lines are views into text; there is always
// at least one.
std::vector<std::string_view> WrapUtf8(Font* font, std::string_view text, int maxWidth);

// Whether a line may end between a and b without a space.
bool CanBreakBetween(char32_t a, char32_t b);

}  // namespace platform::gdi::text
