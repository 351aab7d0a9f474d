// The framework's strings and string resources.
#include <gtest/gtest.h>

#include <afxwin.h>

#include "HeadlessTest.h"
#include "TestApp.h"

namespace quibtest {
namespace {

using Strings = HeadlessTest;

TEST_F(Strings, LoadStringFindsTheResource) {
    CString text;
    EXPECT_TRUE(text.LoadString(kString));
    EXPECT_EQ(text, "テスト文字列");
    EXPECT_FALSE(text.IsEmpty());
    // An empty resource still counts as found: only the result tells it from a missing one, as
    // both leave the string empty.
    EXPECT_TRUE(text.LoadString(kEmptyString));
    EXPECT_TRUE(text.IsEmpty());
    text = "old";
    EXPECT_FALSE(text.LoadString(9999));
    EXPECT_TRUE(text.IsEmpty()) << "a missing string leaves the string empty";

    char buffer[8] = {};
    // One of the 8 bytes holds the terminating NUL, so 7 are copied and counted.
    EXPECT_EQ(LoadStringA(GetModuleHandleA(nullptr), kString, buffer, sizeof buffer), 7)
        << "cut to the buffer";
    // The buffer still holds text from the call above, so the empty string checked next shows that
    // a failed load clears it.
    EXPECT_EQ(LoadStringA(GetModuleHandleA(nullptr), 9999, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

}  // namespace
}  // namespace quibtest
