/*
 * Reads a setting as a plain decimal number within its range and words the line that tells the
 * user when one is ignored.
 */
#include "backend/DesktopSetting.h"

namespace platform::backend {

bool IsSet(const char* text) { return text && *text; }

std::optional<int> ReadSetting(const Setting& setting, const char* text) {
    if (!IsSet(text)) return std::nullopt;
    long value = 0;
    for (const char* c = text; *c; ++c) {
        // Digits only: "+2", " 2" and "1.5" are all refused, while "02" reads as 2.
        if (*c < '0' || *c > '9') return std::nullopt;
        value = value * 10 + (*c - '0');
        if (value > setting.max) return std::nullopt;  // and long before it could overflow
    }
    // Checked only after the last digit, since a number still being read may yet grow to reach the
    // minimum.
    if (value < setting.min) return std::nullopt;
    return static_cast<int>(value);
}

std::string IgnoredSettingLine(const Setting& setting, const char* text, int used) {
    return std::string("quib: ignoring ") + setting.name + "='" + (text ? text : "") +
           "': not a whole number from " + std::to_string(setting.min) + " to " +
           std::to_string(setting.max) + "; using " + std::to_string(used);
}

}  // namespace platform::backend
