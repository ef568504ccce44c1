/*
 * Turns scripted gestures and text into the window system's injection calls, then lets the calling
 * thread work them off. The mouse functions expand a gesture into moves, presses and releases; the
 * typing functions map between characters and US key codes, using two lookups that run in opposite
 * directions. Injecting only queues input, so a caller follows it with HeadlessPump before looking
 * at the result.
 */
#include "platform/display/headlessinput.h"

#include "platform/user/backend.h"
#include "platform/user/message.h"
#include "platform/win32/codepage.h"
#include "platform/win32/kernel.h"

namespace {

struct ButtonActions {
  UINT down, up;
};

// Any value not listed, including MK_LBUTTON, acts as the left button.
ButtonActions ActionsOf(UINT button) {
  switch (button) {
    case MK_RBUTTON: return {USER_MOUSE_RDOWN, USER_MOUSE_RUP};
    case MK_MBUTTON: return {USER_MOUSE_MDOWN, USER_MOUSE_MUP};
    case MK_XBUTTON1: return {USER_MOUSE_X1DOWN, USER_MOUSE_X1UP};
    case MK_XBUTTON2: return {USER_MOUSE_X2DOWN, USER_MOUSE_X2UP};
    default: return {USER_MOUSE_LDOWN, USER_MOUSE_LUP};
  }
}

// The key a US keyboard presses for an ASCII character, and whether Shift is held for it.
struct KeyOf {
  UINT vk;
  bool shift;
};

KeyOf UsKeyOf(char c) {
  // Virtual-key codes of letters are the upper-case ASCII codes, so 'c' and 'C' both give 0x43 and
  // differ only in Shift.
  if (c >= 'a' && c <= 'z') return {static_cast<UINT>(c - 'a' + 'A'), false};
  if (c >= 'A' && c <= 'Z') return {static_cast<UINT>(c), true};
  if (c >= '0' && c <= '9') return {static_cast<UINT>(c), false};
  // The index is the digit whose key types the character with Shift: ')' at 0 is Shift+0, '(' at 9
  // is Shift+9.
  static constexpr char kShiftedDigits[] = ")!@#$%^&*(";
  for (int i = 0; i < 10; ++i) {
    if (kShiftedDigits[i] == c) return {static_cast<UINT>('0' + i), true};
  }
  struct P {
    char plain, shifted;
    UINT vk;
  };
  static constexpr P kPunct[] = {{'-', '_', VK_OEM_MINUS}, {'=', '+', VK_OEM_PLUS}, {'[', '{', VK_OEM_4},
                                 {']', '}', VK_OEM_6},     {'\\', '|', VK_OEM_5},   {';', ':', VK_OEM_1},
                                 {'\'', '"', VK_OEM_7},    {',', '<', VK_OEM_COMMA}, {'.', '>', VK_OEM_PERIOD},
                                 {'/', '?', VK_OEM_2},     {'`', '~', VK_OEM_3}};
  for (const P& p : kPunct) {
    if (p.plain == c) return {p.vk, false};
    if (p.shifted == c) return {p.vk, true};
  }
  switch (c) {
    case ' ': return {VK_SPACE, false};
    case '\r':
    case '\n': return {VK_RETURN, false};
    case '\t': return {VK_TAB, false};
    case '\b': return {VK_BACK, false};
    case 0x1B: return {VK_ESCAPE, false};
    // Key 0 tells HeadlessType that no key types this character, so it is sent as a bare
    // character.
    default: return {0, false};
  }
}

// The character of a key pressed without modifiers on a US keyboard, 0 for none.
char UsCharOf(UINT vk) {
  if (vk >= 'A' && vk <= 'Z') return static_cast<char>(vk - 'A' + 'a');
  if (vk >= '0' && vk <= '9') return static_cast<char>(vk);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<char>('0' + (vk - VK_NUMPAD0));
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_TAB: return '\t';
    case VK_BACK: return '\b';
    case VK_ESCAPE: return 0x1B;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case VK_OEM_MINUS: return '-';
    case VK_OEM_PLUS: return '=';
    case VK_OEM_4: return '[';
    case VK_OEM_6: return ']';
    case VK_OEM_5: return '\\';
    case VK_OEM_1: return ';';
    case VK_OEM_7: return '\'';
    case VK_OEM_COMMA: return ',';
    case VK_OEM_PERIOD: return '.';
    case VK_OEM_2: return '/';
    case VK_OEM_3: return '`';
    default: return 0;
  }
}

}  // namespace

void HeadlessMouseMove(int x, int y, UINT keyState) { UserInjectMouse(x, y, USER_MOUSE_MOVE, keyState); }

void HeadlessClick(int x, int y, UINT button, UINT keyState) {
  ButtonActions a = ActionsOf(button);
  UserInjectMouse(x, y, USER_MOUSE_MOVE, keyState);
  UserInjectMouse(x, y, a.down, keyState);
  UserInjectMouse(x, y, a.up, keyState);
}

void HeadlessDoubleClick(int x, int y, UINT button) {
  ButtonActions a = ActionsOf(button);
  // All events carry this one time, so however slowly they are injected the second press falls
  // within the double-click time.
  DWORD t = GetTickCount();
  if (t == 0) t = 1;  // 0 would mean "now" to the window system
  UserInjectMouse(x, y, USER_MOUSE_MOVE, 0, 0, t);
  UserInjectMouse(x, y, a.down, 0, 0, t);
  UserInjectMouse(x, y, a.up, 0, 0, t);
  UserInjectMouse(x, y, a.down, 0, 0, t);
  UserInjectMouse(x, y, a.up, 0, 0, t);
}

void HeadlessDrag(int x0, int y0, int x1, int y1, int steps, UINT button) {
  ButtonActions a = ActionsOf(button);
  // Guards the division by steps below; zero or a negative count makes one move straight to the
  // end.
  if (steps < 1) steps = 1;
  UserInjectMouse(x0, y0, USER_MOUSE_MOVE, 0);
  UserInjectMouse(x0, y0, a.down, 0);
  for (int i = 1; i <= steps; ++i) {
    // Multiplying before dividing makes the last step land exactly on the end point: from 0 to 10
    // in 4 steps gives 2, 5, 7, 10.
    int x = x0 + (x1 - x0) * i / steps;
    int y = y0 + (y1 - y0) * i / steps;
    UserInjectMouse(x, y, USER_MOUSE_MOVE, 0);
  }
  UserInjectMouse(x1, y1, a.up, 0);
}

void HeadlessWheel(int x, int y, int delta, UINT keyState) {
  UserInjectMouse(x, y, USER_MOUSE_WHEEL, keyState, delta);
}

void HeadlessKey(UINT vk, BOOL down, const char* chars, int charCount) {
  // Without chars the count is forced to 0, whatever the caller passed.
  UserInjectKey(vk, down, chars, chars ? charCount : 0);
}

void HeadlessKeyPress(UINT vk) {
  char c = UsCharOf(vk);
  // The character goes with the press only; a key that types nothing passes a null pointer and 0.
  UserInjectKey(vk, TRUE, c ? &c : nullptr, c ? 1 : 0);
  UserInjectKey(vk, FALSE, nullptr, 0);
}

void HeadlessType(const char* text) {
  if (!text) return;
  const bool* lead = AcpLeadBytes();
  for (const char* p = text; *p;) {
    unsigned char b = static_cast<unsigned char>(*p);
    // The check of p[1] keeps a lead byte at the very end of the text from pairing with the
    // terminator, which p += 2 would then step past.
    if (lead[b] && p[1]) {
      UserInjectChar(p, 2);
      p += 2;
      continue;
    }
    // Bytes from 0x80 up are on no US key, so they take the character path.
    KeyOf k = b < 0x80 ? UsKeyOf(*p) : KeyOf{0, false};
    if (k.vk == 0) {
      UserInjectChar(p, 1);
    } else {
      // The Return key types a carriage return, so a line feed in the text is changed to one.
      char c = *p == '\n' ? '\r' : *p;
      // Shift goes down before the key and comes up after it, so it reads as held for the key's
      // messages and its character.
      if (k.shift) UserInjectKey(VK_SHIFT, TRUE, nullptr, 0);
      UserInjectKey(k.vk, TRUE, &c, 1);
      UserInjectKey(k.vk, FALSE, nullptr, 0);
      if (k.shift) UserInjectKey(VK_SHIFT, FALSE, nullptr, 0);
    }
    ++p;
  }
}

int HeadlessPump() {
  int n = 0;
  MSG msg;
  // A bound, so a window that keeps posting to itself cannot hold the caller forever.
  for (int guard = 0; guard < 100000; ++guard) {
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) break;
    if (msg.message == WM_QUIT) {
      // PM_REMOVE has already taken the quit message out, so it is posted again with the same exit
      // code; the loop must stop here or it would fetch it again.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    // Translating a key-down posts its character message, which a later turn of this same loop
    // retrieves and counts.
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    ++n;
  }
  // Runs however the loop ended, so windows are painted even when a quit is waiting.
  UserPaintAllPending();
  return n;
}
