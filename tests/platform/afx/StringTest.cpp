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
    EXPECT_TRUE(text.LoadString(kEmptyString));
    EXPECT_TRUE(text.IsEmpty());
    // Filled again, because the load before left it empty and a failed load that changed nothing
    // would go unnoticed.
    text = "old";
    EXPECT_FALSE(text.LoadString(9999));
    EXPECT_TRUE(text.IsEmpty()) << "a missing string leaves the string empty";

    char buffer[8] = {};
    // The result counts bytes: 7 of them fit, and the eighth byte of the buffer holds the
    // terminator.
    EXPECT_EQ(LoadStringA(GetModuleHandleA(nullptr), kString, buffer, sizeof buffer), 7)
        << "cut to the buffer";
    // The buffer still holds those 7 bytes, so the empty string below shows that a failed load
    // clears it.
    EXPECT_EQ(LoadStringA(GetModuleHandleA(nullptr), 9999, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(Strings, FormatConcatenateCompare) {
    CString s;
    s.Format("D3Z:%s %d", "resize", 640);
    EXPECT_EQ(s, "D3Z:resize 640");
    // 4 for "D3Z:", 6 for "resize", 1 blank and 3 digits; by the same sum "640" is found at 11
    // below.
    EXPECT_EQ(s.GetLength(), 14);
    s += " x ";
    s += CString("480");
    s += '!';
    EXPECT_STREQ(static_cast<LPCTSTR>(s), "D3Z:resize 640 x 480!");
    EXPECT_TRUE(s != "D3Z");
    EXPECT_EQ(s.Left(3), "D3Z");
    EXPECT_EQ(s.Mid(4, 6), "resize");
    EXPECT_EQ(s.Right(1), "!");
    EXPECT_EQ(s.Find("640"), 11);
    EXPECT_EQ(s.Find('Q'), -1);
    CString longer;
    // Gives 299 zeros and a 7, far more than a small formatting buffer would hold.
    longer.Format("%0300d", 7);
    EXPECT_EQ(longer.GetLength(), 300) << "no fixed buffer";
}

TEST_F(Strings, MessageBoxFromAStringResource) {
    TestApp app;
    app.onIdle = [&](LONG) {
        if (app.idleCounts.size() == 1) {
            // Queued first, since AfxMessageBox does not return until the box is answered.
            actions.push_back([] { platform::backend::events::Key(VK_RETURN, true); });
            EXPECT_EQ(AfxMessageBox(kString), IDOK);
            PostQuitMessage(0);
        }
        return TRUE;
    };
    ASSERT_EQ(AfxWinMain(0, nullptr), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], std::string(AfxGetAppName()) + ": テスト文字列");
}

}  // namespace
}  // namespace quibtest
