// Scripted input for the headless display (and for tests on any display): mouse and keys at
// screen positions, handed to the window system's input entry points as the desktop would hand
// them. Input is queued to the thread owning the window concerned; it turns into messages when
// that thread next reads its queue (HeadlessPump on the calling thread).
#pragma once

#include "platform/user/winuser.h"

// The pointer moves to (x, y) in screen coordinates. keyState: MK_SHIFT / MK_CONTROL held.
void HeadlessMouseMove(int x, int y, UINT keyState = 0);
// Press and release of one button (MK_LBUTTON, MK_RBUTTON, MK_MBUTTON, MK_XBUTTON1/2) at (x, y),
// after moving there. Two clicks in a row at one place within the double-click time make a double
// click, as with a real mouse.
void HeadlessClick(int x, int y, UINT button = MK_LBUTTON, UINT keyState = 0);
// Two clicks stamped with one time, so they always make a double click.
void HeadlessDoubleClick(int x, int y, UINT button = MK_LBUTTON);
// Press at (x0, y0), `steps` moves along the line to (x1, y1) (the last one on it), release there.
void HeadlessDrag(int x0, int y0, int x1, int y1, int steps = 4, UINT button = MK_LBUTTON);
// The wheel turned at (x, y): delta in multiples of WHEEL_DELTA, positive away from the user.
void HeadlessWheel(int x, int y, int delta, UINT keyState = 0);

// One key going down or up; chars: what it types (active code page), NULL for nothing.
void HeadlessKey(UINT vk, BOOL down, const char* chars = nullptr, int charCount = 0);
// Press and release of a key with the character a US keyboard gives for it without modifiers
// (letters lower case; Return, Tab, Back Space and Escape their control characters).
void HeadlessKeyPress(UINT vk);
// Types text of the active code page: each ASCII character as the keys a US keyboard presses for
// it (Shift included), each double-byte character as an input method commits it (its lead byte,
// then its trail byte, as two WM_CHAR). "\n" types Return.
void HeadlessType(const char* text);

// Retrieves and dispatches (with TranslateMessage) everything the calling thread's queue holds
// now, paints what is waiting and returns the number of messages dispatched. A WM_QUIT is left in
// the queue for the caller's own loop.
int HeadlessPump();
