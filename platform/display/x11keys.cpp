/*
 * Translates X key events into Windows terms through stateless lookups: a key symbol to a virtual
 * key or to UTF-8 text, and a hardware keycode to a PC scan code or to the virtual key of a US
 * layout. The symbol functions follow the user's active layout, because the symbol already
 * reflects it, while the keycode functions depend only on the key's physical position. Contiguous
 * ranges are mapped by arithmetic and the rest by small tables searched linearly. Each function
 * answers 0 for input it does not know, so callers must test for that. Nothing mutable is shared,
 * so calls need no order or lock.
 */
#include "platform/display/x11keys.h"

#include <X11/keysym.h>
#include <X11/XF86keysym.h>

#include "platform/user/winuser.h"

namespace {

// One symbol and the virtual key it stands for. Several symbols may share a virtual key, as the
// shifted and unshifted characters of one key do, but a symbol should appear once, since the
// search stops at the first match.
struct KeyEntry {
  unsigned long keysym;
  UINT vk;
  // Tells apart keys that share a virtual key: Return and keypad Enter are both VK_RETURN, and
  // only the keypad one is extended.
  bool extended;
};

// Symbols outside the ranges handled by arithmetic below. Keypad navigation symbols (NumLock
// off) are the plain navigation keys without the extended flag, as a PC keyboard's numeric pad
// reports them.
constexpr KeyEntry kKeys[] = {
    {XK_BackSpace, VK_BACK, false},
    {XK_Tab, VK_TAB, false},
    {XK_ISO_Left_Tab, VK_TAB, false},
    {XK_Clear, VK_CLEAR, false},
    {XK_Return, VK_RETURN, false},
    {XK_Pause, VK_PAUSE, false},
    {XK_Scroll_Lock, VK_SCROLL, false},
    {XK_Sys_Req, VK_SNAPSHOT, true},
    {XK_Escape, VK_ESCAPE, false},
    {XK_Delete, VK_DELETE, true},
    {XK_Home, VK_HOME, true},
    {XK_Left, VK_LEFT, true},
    {XK_Up, VK_UP, true},
    {XK_Right, VK_RIGHT, true},
    {XK_Down, VK_DOWN, true},
    {XK_Prior, VK_PRIOR, true},
    {XK_Next, VK_NEXT, true},
    {XK_End, VK_END, true},
    {XK_Begin, VK_CLEAR, false},
    {XK_Select, VK_SELECT, false},
    {XK_Print, VK_SNAPSHOT, true},
    {XK_Execute, VK_EXECUTE, false},
    {XK_Insert, VK_INSERT, true},
    {XK_Menu, VK_APPS, true},
    {XK_Help, VK_HELP, false},
    {XK_Break, VK_CANCEL, true},
    {XK_Num_Lock, VK_NUMLOCK, true},
    {XK_KP_Space, VK_SPACE, false},
    {XK_KP_Tab, VK_TAB, false},
    {XK_KP_Enter, VK_RETURN, true},
    {XK_KP_Home, VK_HOME, false},
    {XK_KP_Left, VK_LEFT, false},
    {XK_KP_Up, VK_UP, false},
    {XK_KP_Right, VK_RIGHT, false},
    {XK_KP_Down, VK_DOWN, false},
    {XK_KP_Prior, VK_PRIOR, false},
    {XK_KP_Next, VK_NEXT, false},
    {XK_KP_End, VK_END, false},
    {XK_KP_Begin, VK_CLEAR, false},
    {XK_KP_Insert, VK_INSERT, false},
    {XK_KP_Delete, VK_DELETE, false},
    {XK_KP_Equal, VK_OEM_PLUS, false},
    {XK_KP_Multiply, VK_MULTIPLY, false},
    {XK_KP_Add, VK_ADD, false},
    {XK_KP_Separator, VK_SEPARATOR, false},
    {XK_KP_Subtract, VK_SUBTRACT, false},
    {XK_KP_Decimal, VK_DECIMAL, false},
    {XK_KP_Divide, VK_DIVIDE, true},
    {XK_Shift_L, VK_SHIFT, false},
    {XK_Shift_R, VK_SHIFT, false},
    {XK_Control_L, VK_CONTROL, false},
    {XK_Control_R, VK_CONTROL, true},
    {XK_Caps_Lock, VK_CAPITAL, false},
    {XK_Shift_Lock, VK_CAPITAL, false},
    {XK_Meta_L, VK_MENU, false},
    {XK_Meta_R, VK_MENU, true},
    {XK_Alt_L, VK_MENU, false},
    {XK_Alt_R, VK_MENU, true},
    {XK_ISO_Level3_Shift, VK_MENU, true},  // AltGr
    {XK_Super_L, VK_LWIN, true},
    {XK_Super_R, VK_RWIN, true},
    {XK_space, VK_SPACE, false},
    {XK_semicolon, VK_OEM_1, false},
    {XK_colon, VK_OEM_1, false},
    {XK_equal, VK_OEM_PLUS, false},
    {XK_plus, VK_OEM_PLUS, false},
    {XK_comma, VK_OEM_COMMA, false},
    {XK_less, VK_OEM_102, false},
    {XK_minus, VK_OEM_MINUS, false},
    {XK_underscore, VK_OEM_MINUS, false},
    {XK_period, VK_OEM_PERIOD, false},
    {XK_greater, VK_OEM_PERIOD, false},
    {XK_slash, VK_OEM_2, false},
    {XK_question, VK_OEM_2, false},
    {XK_grave, VK_OEM_3, false},
    {XK_asciitilde, VK_OEM_3, false},
    {XK_bracketleft, VK_OEM_4, false},
    {XK_braceleft, VK_OEM_4, false},
    {XK_backslash, VK_OEM_5, false},
    {XK_bar, VK_OEM_5, false},
    {XK_bracketright, VK_OEM_6, false},
    {XK_braceright, VK_OEM_6, false},
    {XK_apostrophe, VK_OEM_7, false},
    {XK_quotedbl, VK_OEM_7, false},
    {XK_Kanji, VK_KANJI, false},
    {XK_Hangul, VK_HANGUL, false},
    {XK_Hangul_Hanja, VK_HANJA, false},
    {XK_Henkan, VK_CONVERT, false},
    {XK_Muhenkan, VK_NONCONVERT, false},
    {XF86XK_Back, VK_BROWSER_BACK, true},
    {XF86XK_Forward, VK_BROWSER_FORWARD, true},
    {XF86XK_AudioMute, VK_VOLUME_MUTE, true},
    {XF86XK_AudioLowerVolume, VK_VOLUME_DOWN, true},
    {XF86XK_AudioRaiseVolume, VK_VOLUME_UP, true},
};

// PC scan codes of the E0-prefixed keys, by Linux input code (KEY_KPENTER = 96 ...).
struct ScanEntry {
  unsigned int code;
  // The code without its E0 prefix; X11KeycodeToScan reports the prefix through its extended flag
  // instead.
  UINT scan;
};
constexpr ScanEntry kExtendedScans[] = {
    {96, 0x1C},   // keypad Enter
    {97, 0x1D},   // right Ctrl
    {98, 0x35},   // keypad divide
    {99, 0x37},   // Print Screen
    {100, 0x38},  // right Alt
    {102, 0x47},  // Home
    {103, 0x48},  // Up
    {104, 0x49},  // Page Up
    {105, 0x4B},  // Left
    {106, 0x4D},  // Right
    {107, 0x4F},  // End
    {108, 0x50},  // Down
    {109, 0x51},  // Page Down
    {110, 0x52},  // Insert
    {111, 0x53},  // Delete
    {125, 0x5B},  // left Windows key
    {126, 0x5C},  // right Windows key
    {127, 0x5D},  // application key
};

}  // namespace

// The extended flag can become true only through kKeys, so letters, digits and function keys leave
// it false. An unknown symbol gives 0 and false. The extended pointer may be null.
UINT X11KeysymToVk(unsigned long keysym, bool* extended) {
  bool ext = false;
  UINT vk = 0;
  if (keysym >= XK_a && keysym <= XK_z) {
    // Both letter cases give the same virtual key, which is the uppercase ASCII code: XK_c and
    // XK_C both yield 'C'. Shift state is therefore lost here and has to come from elsewhere.
    vk = static_cast<UINT>('A' + (keysym - XK_a));
  } else if (keysym >= XK_A && keysym <= XK_Z) {
    vk = static_cast<UINT>('A' + (keysym - XK_A));
  } else if (keysym >= XK_0 && keysym <= XK_9) {
    vk = static_cast<UINT>('0' + (keysym - XK_0));
  } else if (keysym >= XK_KP_0 && keysym <= XK_KP_9) {
    vk = static_cast<UINT>(VK_NUMPAD0 + (keysym - XK_KP_0));
  } else if (keysym >= XK_F1 && keysym <= XK_F24) {
    vk = static_cast<UINT>(VK_F1 + (keysym - XK_F1));
  } else {
    for (const KeyEntry& e : kKeys) {
      if (e.keysym == keysym) {
        vk = e.vk;
        ext = e.extended;
        break;
      }
    }
  }
  if (extended) *extended = ext;
  return vk;
}

// Main block and keypad codes pass through unchanged, and the E0 keys come from the table. Keycode
// 36 is input code 28, returned as 0x1C and not extended; keycode 104 is input code 96, which also
// gives 0x1C but extended, so Return and keypad Enter differ only by the flag.
UINT X11KeycodeToScan(unsigned int keycode, bool* extended) {
  if (extended) *extended = false;
  // X keycodes here are Linux input codes plus 8. Without this test the unsigned subtraction below
  // would wrap to a huge code for smaller values.
  if (keycode < 8) return 0;
  unsigned int code = keycode - 8;
  // Linux input codes 1..88 are the PC set-1 scan codes of the main block and the keypad.
  if (code >= 1 && code <= 88) return code;
  for (const ScanEntry& e : kExtendedScans) {
    if (e.code == code) {
      if (extended) *extended = true;
      return e.scan;
    }
  }
  return 0;
}

// Ignores the active layout: keycode 38 is input code 30, and kMain[30] is 'A' even where that key
// types another letter. In kMain the index is the input code and a zero byte marks a key that is
// not a letter or digit. The literals are split so that "\0" followed by a digit is not read as
// one octal escape.
UINT X11KeycodeToUsVk(unsigned int keycode) {
  // Linux input codes 2..53 of the main block on a US keyboard.
  static constexpr char kMain[] =
      "\0\0" "1234567890" "\0\0\0\0" "QWERTYUIOP" "\0\0\0\0" "ASDFGHJKL" "\0\0\0\0\0" "ZXCVBNM";
  // Pairs of input code and virtual key for the punctuation positions, which kMain leaves as zero
  // or does not reach.
  static constexpr UINT kPunct[][2] = {{12, VK_OEM_MINUS}, {13, VK_OEM_PLUS},   {26, VK_OEM_4},
                                       {27, VK_OEM_6},     {39, VK_OEM_1},      {40, VK_OEM_7},
                                       {41, VK_OEM_3},     {43, VK_OEM_5},      {51, VK_OEM_COMMA},
                                       {52, VK_OEM_PERIOD}, {53, VK_OEM_2},     {86, VK_OEM_102}};
  if (keycode < 8) return 0;
  unsigned int code = keycode - 8;
  // The size less one leaves out the literal's terminator, so the last index is 50, 'M'. A zero
  // entry falls through to the punctuation search; keys in neither table, such as Space or Enter,
  // end in 0.
  if (code < sizeof(kMain) - 1 && kMain[code]) return static_cast<UINT>(kMain[code]);
  for (const auto& p : kPunct) {
    if (p[0] == code) return p[1];
  }
  return 0;
}

// Writes one to four bytes without a terminator and returns the count, so out must have room for
// four. A result of 0 means the symbol has no text here, and out is left untouched.
int X11KeysymToUtf8(unsigned long keysym, char* out) {
  unsigned long cp = 0;
  if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) {
    cp = keysym;  // Latin-1 symbols are their own code points
  } else if (keysym >= 0x01000100 && keysym <= 0x0110FFFF) {
    // Unicode symbols carry the code point above an offset of 0x01000000, so 0x010020AC becomes
    // U+20AC.
    cp = keysym - 0x01000000;
  } else {
    switch (keysym) {
      case XK_BackSpace: cp = 0x08; break;
      case XK_Tab: case XK_ISO_Left_Tab: case XK_KP_Tab: cp = 0x09; break;
      case XK_Return: case XK_KP_Enter: cp = 0x0D; break;
      case XK_Escape: cp = 0x1B; break;
      case XK_KP_Space: cp = 0x20; break;
      case XK_KP_Multiply: cp = '*'; break;
      case XK_KP_Add: cp = '+'; break;
      case XK_KP_Subtract: cp = '-'; break;
      case XK_KP_Decimal: cp = '.'; break;
      case XK_KP_Divide: cp = '/'; break;
      case XK_KP_Equal: cp = '='; break;
      default:
        // The keypad digits form a range, which a case label cannot express in standard C++, so
        // they are tested here. Any other symbol leaves cp at 0.
        if (keysym >= XK_KP_0 && keysym <= XK_KP_9) cp = '0' + (keysym - XK_KP_0);
        break;
    }
  }
  // Zero marks a symbol that matched nothing. Surrogate values can arrive through the Unicode
  // range, for example 0x0100D800, and have no valid UTF-8 form.
  if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    // Two bytes hold 5 and 6 bits: U+00E9 becomes C3 A9.
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    // Three bytes hold 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  // The range test above caps cp at 0x10FFFF, so four bytes suffice: U+1F600 becomes F0 9F 98 80.
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}
