// The one rule of the desktop's settings: whole decimal digits within the range, nothing else.
#include "backend/DesktopSetting.h"

#include <optional>

#include <gtest/gtest.h>

namespace {

using platform::backend::ReadSetting;
using platform::backend::Setting;

TEST(DesktopSetting, OnlyWholeDecimalDigitsWithinTheRangeCount) {
    // Both bounds belong to the range: 1 and 8 are read, 0 and 9 give no value. Leading zeros are
    // harmless, so "0008" is 8, and a number too long for an int must give no value instead of
    // wrapping into the range.
    constexpr Setting kScale{"QUIB_SCALE", 1, 8};
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"3", 3},
        {"1", 1},
        {"8", 8},
        {"03", 3},
        {"0008", 8},
        {" 3", {}},
        {"3 ", {}},
        {"+3", {}},
        {"-3", {}},
        {"3.0", {}},
        {"1.5", {}},
        {"0x3", {}},
        {"3\n", {}},
        {"0", {}},
        {"9", {}},
        {"three", {}},
        {"", {}},
        {nullptr, {}},
        {"99999999999999999999999", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadSetting(kScale, c.text), c.value)
            << "'" << (c.text ? c.text : "(unset)") << "'";
    // With 0 inside the range, a setting of 0 must stay distinct from no value, which the optional
    // result allows.
    constexpr Setting kSwitch{"QUIB_DEBUG_OUTPUT", 0, 1};
    EXPECT_EQ(ReadSetting(kSwitch, "0"), 0);
    EXPECT_EQ(ReadSetting(kSwitch, "1"), 1);
    EXPECT_EQ(ReadSetting(kSwitch, "2"), std::nullopt);
    EXPECT_EQ(ReadSetting(kSwitch, "yes"), std::nullopt);
}

TEST(DesktopSetting, TheLineNamesTheSettingItsValueAndTheValueUsed) {
    // The caller passes the value used instead, here 0; the bounds in the text come from the
    // setting.
    EXPECT_EQ(platform::backend::IgnoredSettingLine({"QUIB_DEBUG_OUTPUT", 0, 1}, "yes", 0),
              "quib: ignoring QUIB_DEBUG_OUTPUT='yes': not a whole number from 0 to 1; using 0");
}

}  // namespace
