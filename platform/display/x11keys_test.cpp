/*
 * Runs each conversion in x11keys.h over hand-written cases and compares the result with the
 * expected number or text. The X headers supply the key symbols and winuser.h the virtual-key
 * codes, so both sides of a mapping are written by name. The first two tests also check the
 * extended flag, and the text test builds its string from the returned length. The cases include
 * inputs that must give nothing.
 */
#include "platform/display/x11keys.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/user/winuser.h"

// XK_Z and XK_underscore share the keys of their unshifted symbols. Left and right Ctrl both give
// VK_CONTROL, so the flag alone tells them apart.
TEST(X11Keys, KeysymsMapToVirtualKeysAndTheExtendedFlag) {
  struct Case {
    unsigned long keysym;
    UINT vk;
    bool extended;
  } cases[] = {
      {XK_a, 'A', false},           {XK_Z, 'Z', false},
      {XK_0, '0', false},           {XK_9, '9', false},
      {XK_F1, VK_F1, false},        {XK_F12, VK_F12, false},
      {XK_Return, VK_RETURN, false}, {XK_KP_Enter, VK_RETURN, true},
      {XK_Up, VK_UP, true},         {XK_KP_Up, VK_UP, false},  // keypad arrows are not extended
      {XK_Prior, VK_PRIOR, true},   {XK_KP_Next, VK_NEXT, false},
      {XK_Delete, VK_DELETE, true}, {XK_KP_Delete, VK_DELETE, false},
      {XK_KP_7, VK_NUMPAD7, false}, {XK_KP_Divide, VK_DIVIDE, true},
      {XK_KP_Decimal, VK_DECIMAL, false},
      {XK_Control_L, VK_CONTROL, false}, {XK_Control_R, VK_CONTROL, true},
      {XK_Alt_R, VK_MENU, true},    {XK_Shift_R, VK_SHIFT, false},
      {XK_ISO_Left_Tab, VK_TAB, false},
      {XK_minus, VK_OEM_MINUS, false}, {XK_underscore, VK_OEM_MINUS, false},
      {XK_apostrophe, VK_OEM_7, false}, {XK_grave, VK_OEM_3, false},
      {XK_Menu, VK_APPS, true},     {XK_Super_L, VK_LWIN, true},
      {XK_Cyrillic_a, 0, false},    {0, 0, false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected flag, so a row passes only if the function writes it,
    // even where the virtual key is 0.
    bool ext = !c.extended;
    EXPECT_EQ(X11KeysymToVk(c.keysym, &ext), c.vk) << std::hex << c.keysym;
    EXPECT_EQ(ext, c.extended) << std::hex << c.keysym;
  }
}

// Return and keypad Enter both expect scan code 0x1C and differ just in the flag.
TEST(X11Keys, KeycodesGivePcScanCodes) {
  // X key code = Linux input code + 8.
  struct Case {
    unsigned keycode;
    UINT scan;
    bool extended;
  } cases[] = {
      {9, 0x01, false},    // Escape
      {38, 0x1E, false},   // A
      {36, 0x1C, false},   // Return
      {104, 0x1C, true},   // keypad Enter
      {105, 0x1D, true},   // right Ctrl
      {111, 0x48, true},   // Up
      {119, 0x53, true},   // Delete
      {79, 0x47, false},   // keypad 7 / Home
      {96, 0x58, false},   // F12
      {5, 0, false},       // below the first key code
      {255, 0, false},     // no PC key
  };
  for (const Case& c : cases) {
    bool ext = !c.extended;
    EXPECT_EQ(X11KeycodeToScan(c.keycode, &ext), c.scan) << c.keycode;
    EXPECT_EQ(ext, c.extended) << c.keycode;
  }
}

// Return gives 0 here, so a caller needs X11KeysymToVk for keys whose symbol already names them.
TEST(X11Keys, UsPositionsNameKeysOfOtherLayouts) {
  EXPECT_EQ(X11KeycodeToUsVk(38), 'A');            // Cyrillic "ф" sits on A
  EXPECT_EQ(X11KeycodeToUsVk(24), 'Q');
  EXPECT_EQ(X11KeycodeToUsVk(58), 'M');
  EXPECT_EQ(X11KeycodeToUsVk(10), '1');
  EXPECT_EQ(X11KeycodeToUsVk(19), '0');
  EXPECT_EQ(X11KeycodeToUsVk(47), VK_OEM_1);
  EXPECT_EQ(X11KeycodeToUsVk(94), VK_OEM_102);
  EXPECT_EQ(X11KeycodeToUsVk(36), 0u);  // Return has a symbol of its own everywhere
  EXPECT_EQ(X11KeycodeToUsVk(3), 0u);
}

TEST(X11Keys, KeysymTextWithoutAnInputMethod) {
  struct Case {
    unsigned long keysym;
    const char* utf8;
  } cases[] = {
      {XK_a, "a"},
      {XK_A, "A"},
      {XK_eacute, "\xC3\xA9"},
      {0x01004E2D, "\xE4\xB8\xAD"},   // U+4E2D as a Unicode key symbol
      {0x0101F600, "\xF0\x9F\x98\x80"},
      {XK_Return, "\r"},
      {XK_BackSpace, "\b"},
      {XK_KP_5, "5"},
      {XK_KP_Add, "+"},
      {XK_Left, ""},
      {XK_Shift_L, ""},
      {0x0100D800, ""},  // a lone surrogate is no character
  };
  for (const Case& c : cases) {
    // The function needs 5 bytes. Comparing exactly n bytes makes an empty expected text a check
    // that n is 0.
    char buf[8];
    int n = X11KeysymToUtf8(c.keysym, buf);
    EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), c.utf8) << std::hex << c.keysym;
  }
}
