/*
 * Pins the sizes of the Win32 types on a 64-bit Linux, and checks that the word and colour macros
 * give back the values that were packed.
 */
#include "platform/win32/wintypes.h"

#include <gtest/gtest.h>

// Record layouts read from files and peers depend on these sizes being Win32's, not LP64's.
TEST(WinTypes, SizesAreWin32s) {
  EXPECT_EQ(sizeof(BOOL), 4u);
  EXPECT_EQ(sizeof(BYTE), 1u);
  EXPECT_EQ(sizeof(WORD), 2u);
  EXPECT_EQ(sizeof(DWORD), 4u);
  EXPECT_EQ(sizeof(LONG), 4u);
  EXPECT_EQ(sizeof(WCHAR), 2u);
  EXPECT_EQ(sizeof(WPARAM), sizeof(void*));
  EXPECT_EQ(sizeof(LPARAM), sizeof(void*));
  EXPECT_EQ(sizeof(LRESULT), sizeof(void*));
  EXPECT_EQ(sizeof(RECT), 16u);
  EXPECT_EQ(sizeof(POINT), 8u);
  EXPECT_EQ(sizeof(SYSTEMTIME), 16u);
  EXPECT_EQ(sizeof(FILETIME), 8u);
  EXPECT_EQ(sizeof(GUID), 16u);
}

TEST(WinTypes, WordAndColourMacros) {
  // A negative x is the hard case: -5 is stored as 0xFFFB, must not disturb the 300 above it, and
  // must come back negative.
  LPARAM lp = MAKELPARAM(-5, 300);
  EXPECT_EQ(GET_X_LPARAM(lp), -5);
  EXPECT_EQ(GET_Y_LPARAM(lp), 300);
  EXPECT_EQ(LOWORD(0x12345678u), 0x5678);
  EXPECT_EQ(HIWORD(0x12345678u), 0x1234);
  COLORREF c = RGB(1, 2, 3);
  EXPECT_EQ(c, 0x030201u);
  EXPECT_EQ(GetRValue(c), 1);
  EXPECT_EQ(GetGValue(c), 2);
  EXPECT_EQ(GetBValue(c), 3);
}
