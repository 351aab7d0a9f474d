/*
 * Decides how many times larger the windows are shown, from two settings and a dpi text.
 * ChooseScale takes the first usable source in order and collects the settings it rejected, so
 * that its warning can name the scale finally used. XftDpiOf cuts the dpi text out of a resource
 * string, in the form ChooseScale takes as its last argument. Neither function keeps state between
 * calls.
 */
#include "backend/DesktopScale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "backend/DesktopSetting.h"

namespace platform::backend {

namespace {

constexpr Setting kQuibScale{"QUIB_SCALE", 1, kMaxScale};
constexpr Setting kGdkScale{"GDK_SCALE", 1, kMaxScale};

}  // namespace

ScaleChoice ChooseScale(const char* quibScale, const char* gdkScale, const char* xftDpi) {
    ScaleChoice choice;
    // The settings passed over, said once the scale they give way to is known.
    std::vector<std::pair<const Setting*, const char*>> ignored;
    bool found = false;
    for (const auto& [setting, text] :
         {std::pair{&kQuibScale, quibScale}, {&kGdkScale, gdkScale}}) {
        if (!IsSet(text)) continue;
        if (const std::optional<int> scale = ReadSetting(*setting, text)) {
            choice.scale = *scale;
            found = true;
            break;
        }
        // A bad setting does not end the search: QUIB_SCALE "0" with GDK_SCALE "2" gives scale 2
        // and one warning line.
        ignored.emplace_back(setting, text);
    }
    if (!found && IsSet(xftDpi)) {
        char* end = nullptr;
        const double dpi = std::strtod(xftDpi, &end);
        // strtod also accepts "inf" and "nan", which must not reach the conversion to int below.
        if (end != xftDpi && std::isfinite(dpi) && dpi > 0) {
            // Nearest, halves down: 144 dpi (1.5) stays 1, 192 becomes 2, 240 (2.5) 2.
            const double s = std::ceil(dpi / 96.0 - 0.5);
            // Clamping before the cast keeps a huge value within int. 48 dpi gives 0 and becomes
            // 1; 960 dpi gives 10 and becomes 8.
            choice.scale = static_cast<int>(std::clamp(s, 1.0, static_cast<double>(kMaxScale)));
        }
    }
    for (const auto& [setting, text] : ignored) {
        if (!choice.warning.empty()) choice.warning += "\n";
        choice.warning += IgnoredSettingLine(*setting, text, choice.scale);
    }
    return choice;
}

std::string XftDpiOf(const char* resources) {
    if (!resources) return {};
    constexpr const char kName[] = "Xft.dpi:";
    for (const char* line = resources; *line;) {
        const char* end = std::strchr(line, '\n');
        const std::size_t length = end ? static_cast<std::size_t>(end - line) : std::strlen(line);
        // sizeof counts the closing null, hence the - 1. The name must start the line, and the
        // first line that matches decides, even if its value is blank.
        if (length >= sizeof kName - 1 && std::strncmp(line, kName, sizeof kName - 1) == 0) {
            std::string value(line + sizeof kName - 1, length - (sizeof kName - 1));
            const std::size_t first = value.find_first_not_of(" \t");
            const std::size_t last = value.find_last_not_of(" \t\r");
            return first == std::string::npos ? std::string()
                                              : value.substr(first, last - first + 1);
        }
        if (!end) break;
        line = end + 1;
    }
    return {};
}

}  // namespace platform::backend
