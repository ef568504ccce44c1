// The caret: one for the program, owned by a window, drawn by inverting pixels so that drawing
// it twice puts the picture back, blinking on a system timer of its window.
#include "platform/user/userinternal.h"
#include "platform/user/userstate.h"
#include "platform/win32/kernel.h"

namespace user {
namespace {

// Keeps one caret in S().caret and shows it by inverting pixels. Each operation flips the caret's
// on flag under the user lock, takes a CaretDraw snapshot of what to invert, releases the lock and
// then draws, so no drawing call is made with the lock held. Flag and pixels stay in step only if
// every flip is followed by exactly one Invert. hideCount decides whether the caret may show;
// ShowCaret starts the blink timer and HideCaret stops it.
struct CaretDraw {
  HWND hwnd;
  HBITMAP bitmap;
  int x, y, w, h;
};

// Inverts the caret's pixels once (on or off).
void Invert(const CaretDraw& c) {
  HDC dc = GetDCEx(c.hwnd, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS | 0x00010000 /* the window's own clipping */);
  if (!dc) return;
  // The bitmap handle value 1 is no real bitmap but asks for a gray caret, so it must not be
  // selected into a DC; the next branch draws it with a brush.
  if (c.bitmap && c.bitmap != reinterpret_cast<HBITMAP>(1)) {
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, c.bitmap);
    BitBlt(dc, c.x, c.y, c.w, c.h, mem, 0, 0, SRCINVERT);
    // The caller's bitmap is taken out again before the DC is deleted, since it belongs to the
    // caller and is needed for the next blink.
    SelectObject(mem, old);
    DeleteDC(mem);
  } else if (c.bitmap == reinterpret_cast<HBITMAP>(1)) {
    HGDIOBJ old = SelectObject(dc, GetStockObject(GRAY_BRUSH));
    PatBlt(dc, c.x, c.y, c.w, c.h, PATINVERT);
    SelectObject(dc, old);
  } else {
    PatBlt(dc, c.x, c.y, c.w, c.h, DSTINVERT);
  }
  ReleaseDC(c.hwnd, dc);
}

// Flips the drawn state under the lock and returns what to draw, if anything.
bool FlipLocked(CaretDraw* out) {
  CaretState& c = S().caret;
  if (!c.hwnd) return false;
  c.on = !c.on;
  *out = CaretDraw{c.hwnd, c.bitmap, c.pos.x, c.pos.y, c.width, c.height};
  return true;
}

void StartBlink(HWND hwnd, UINT ms) { SetTimerInternal(CurrentQueue(), hwnd, kCaretTimer, ms, nullptr, true); }
void StopBlink(HWND hwnd) { KillTimerInternal(CurrentQueue(), hwnd, kCaretTimer, true); }

}  // namespace

void HideCaretForPaint(HWND hwnd) {
  {
    UserLock lk(S().lock);
    if (S().caret.hwnd != hwnd) return;
    S().caret.paintHidden++;
  }
  HideCaret(hwnd);
}

void ShowCaretAfterPaint(HWND hwnd) {
  {
    UserLock lk(S().lock);
    CaretState& c = S().caret;
    // paintHidden counts the hides made by HideCaretForPaint. Without one to match, nothing is
    // shown, so a HideCaret made by the program itself is not undone by painting.
    if (c.hwnd != hwnd || c.paintHidden <= 0) return;
    c.paintHidden--;
  }
  ShowCaret(hwnd);
}

void OnCaretTimer(HWND hwnd) {
  CaretDraw d;
  {
    UserLock lk(S().lock);
    CaretState& c = S().caret;
    // A tick can still arrive after the caret was hidden or given to another window; it must not
    // draw.
    if (c.hwnd != hwnd || c.hideCount > 0) return;
    if (!FlipLocked(&d)) return;
  }
  Invert(d);
}

}  // namespace user

using namespace user;

BOOL CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight) {
  {
    UserLock lk(S().lock);
    Wnd* w = LookupOrFail(hWnd);
    if (!w) return FALSE;
    if (w->queue.get() != CurrentQueueIfAny()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
  }
  DestroyCaret();
  int w = nWidth, h = nHeight;
  if (hBitmap && hBitmap != reinterpret_cast<HBITMAP>(1)) {
    BITMAP bm;
    if (GetObjectA(hBitmap, sizeof(bm), &bm)) {
      w = bm.bmWidth;
      h = bm.bmHeight;
    }
  }
  // A size of zero, given or left after the bitmap query, becomes the width or height of a window
  // border.
  if (w <= 0) w = GetSystemMetrics(SM_CXBORDER);
  if (h <= 0) h = GetSystemMetrics(SM_CYBORDER);
  UserLock lk(S().lock);
  CaretState& c = S().caret;
  // The blink time is a setting of the program, not of one caret, so it is carried over the reset
  // here and in DestroyCaret.
  UINT blink = c.blinkTime;
  c = CaretState{};
  c.blinkTime = blink;
  c.hwnd = hWnd;
  c.bitmap = hBitmap;
  c.width = w;
  c.height = h;
  c.hideCount = 1;  // hidden until ShowCaret
  return TRUE;
}

BOOL DestroyCaret() {
  CaretDraw d;
  bool draw = false;
  HWND owner;
  {
    UserLock lk(S().lock);
    CaretState& c = S().caret;
    owner = c.hwnd;
    if (!owner) return FALSE;
    // Flipped before the reset, while position and size are still there to erase the drawn caret
    // with.
    if (c.on) draw = FlipLocked(&d);
    UINT blink = c.blinkTime;
    c = CaretState{};
    c.blinkTime = blink;
  }
  if (draw && IsWindow(owner)) Invert(d);
  if (IsWindow(owner)) StopBlink(owner);
  return TRUE;
}

BOOL ShowCaret(HWND hWnd) {
  CaretDraw d;
  bool draw = false;
  HWND owner;
  UINT blink;
  {
    UserLock lk(S().lock);
    CaretState& c = S().caret;
    owner = c.hwnd;
    if (!owner || (hWnd && hWnd != owner)) return FALSE;
    if (c.hideCount > 0) c.hideCount--;
    // Hides add up: after CreateCaret (1) and HideCaret (2), the first ShowCaret leaves 1 and
    // draws nothing, the second reaches 0 and draws. Further calls stay at 0.
    if (c.hideCount > 0) return TRUE;
    if (!c.on) draw = FlipLocked(&d);
    blink = c.blinkTime;
  }
  if (draw) Invert(d);
  if (blink != INFINITE) StartBlink(owner, blink);
  return TRUE;
}

BOOL HideCaret(HWND hWnd) {
  CaretDraw d;
  bool draw = false;
  HWND owner;
  bool stop;
  {
    UserLock lk(S().lock);
    CaretState& c = S().caret;
    owner = c.hwnd;
    if (!owner || (hWnd && hWnd != owner)) return FALSE;
    c.hideCount++;
    // Only the step from shown to hidden stops the timer; deeper hides find it stopped.
    stop = c.hideCount == 1;
    if (c.on) draw = FlipLocked(&d);
  }
  if (draw) Invert(d);
  if (stop) StopBlink(owner);
  return TRUE;
}

BOOL SetCaretPos(int X, int Y) {
  CaretDraw off, on;
  bool drawOff = false, drawOn = false;
  HWND owner;
  UINT blink;
  {
    UserLock lk(S().lock);
    CaretState& c = S().caret;
    owner = c.hwnd;
    if (!owner) return FALSE;
    if (c.pos.x == X && c.pos.y == Y) return TRUE;
    // The old place is captured before pos changes. After this line the caret is off in either
    // case, so the flip below turns it on.
    if (c.on) drawOff = FlipLocked(&off);
    c.pos = POINT{X, Y};
    if (c.hideCount == 0) drawOn = FlipLocked(&on);
    blink = c.blinkTime;
  }
  if (drawOff) Invert(off);
  if (drawOn) {
    Invert(on);
    if (blink != INFINITE) StartBlink(owner, blink);  // the new place shows at once, then blinks
  }
  return TRUE;
}

BOOL GetCaretPos(LPPOINT lpPoint) {
  if (!lpPoint) return FALSE;
  UserLock lk(S().lock);
  if (!S().caret.hwnd) return FALSE;
  *lpPoint = S().caret.pos;
  return TRUE;
}

UINT GetCaretBlinkTime() {
  UserLock lk(S().lock);
  return S().caret.blinkTime;
}

BOOL SetCaretBlinkTime(UINT uMSeconds) {
  UserLock lk(S().lock);
  // Zero selects 530 ms. A timer already running keeps its interval until ShowCaret or SetCaretPos
  // starts it again.
  S().caret.blinkTime = uMSeconds ? uMSeconds : 530;
  return TRUE;
}
