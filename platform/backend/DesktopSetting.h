// The one rule for the desktop program's settings in the environment (QUIB_SCALE, GDK_SCALE,
// QUIB_DEBUG_OUTPUT): a value is whole decimal digits and nothing else (no sign, blank or point)
// within the setting's range. Unset or empty is unset; anything else is ignored, and the program
// says so in one line that names the setting and the value it uses instead.
#pragma once

#include <optional>
#include <string>

namespace platform::backend {

struct Setting {
    const char* name;
    int min, max;
};

bool IsSet(const char* text);

// The value, or nothing when the text is unset or breaks the rule.
std::optional<int> ReadSetting(const Setting& setting, const char* text);

// The line for a value that broke the rule, naming the value used instead.
std::string IgnoredSettingLine(const Setting& setting, const char* text, int used);

}  // namespace platform::backend
