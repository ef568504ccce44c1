// What the files of the window system call in one another. Private to platform/user.
// "Lock held" means UserLock must be held by the caller; everything else takes it itself and
// must be called without it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/user/userstate.h"

class GdiRegion;

namespace user {

// System timer ids (WM_SYSTIMER wParam).
constexpr UINT_PTR kCaretTimer = 0xFFFF;
constexpr UINT_PTR kScrollTimer = 0xFFFE;
constexpr UINT_PTR kHoverTimer = 0xFFFD;

// userstate.cpp
HWND AllocHandleUnlocked(UserState* s, Wnd* w);
void ForgetQueue(DWORD tid);

// atom.cpp
ATOM AtomAdd(const char* name, bool addRef);
ATOM AtomFind(const char* name);
bool AtomName(ATOM atom, std::string* out);

// class.cpp
void EnsureSystemClasses();
WndClass* FindClass(LPCSTR name);  // lock held

// mdi.cpp
void RegisterMdiClientClass();  // once; the first class look-up calls it

// message.cpp
bool HookInstalled(int id);
LRESULT CallHooks(int id, int code, WPARAM wp, LPARAM lp);
// Hooks not yet freed: installed ones, and unhooked ones whose procedure is still running.
size_t UserLiveHookCount();
LRESULT CallWndProcHooked(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, bool fromOtherThread);
void ProcessInbox(ThreadQueue* me);
bool PostToQueue(ThreadQueue* q, const MSG& m);
void PostRaw(ThreadQueue* q, RawEvent ev);
void WakeQueue(ThreadQueue* q, DWORD qs);  // may be called with the lock held
UINT_PTR SetTimerInternal(ThreadQueue* q, HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc, bool system);
// When a periodic timer of the given period, due at `due` and ticking at now, ticks next
// (UserTickCount ms).
uint64_t NextDue(uint64_t due, uint64_t now, UINT elapse);
bool KillTimerInternal(ThreadQueue* q, HWND hwnd, UINT_PTR id, bool system);
void KillWindowTimers(ThreadQueue* q, HWND hwnd);
void QueueThreadExit(const std::shared_ptr<ThreadQueue>& q);

// window.cpp
void DestroyThreadWindows(ThreadQueue* q);
void GetMinMaxInfoFor(HWND hwnd, MINMAXINFO* mmi);
void ActivateOtherWindow(HWND hidden);
BOOL SetWindowPosInternal(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags, bool fromBackend);
bool ApplyMinMax(HWND hwnd, int cmd, bool show);
// Hides the shown owned pop-ups of a top-level being minimised, or shows again those it hid.
void ShowPopupsWithOwner(HWND owner, bool show);

// windowregion.cpp
// The window region as it takes effect now: NULL without one, and while the window is minimised
// (its minimised form is the window system's, not the shape it was cut to). Lock held.
const GdiRegion* ActiveShape(const Wnd* w);
// A point in w's window coordinates lies in its shape (always true without one). Lock held.
bool InShape(const Wnd* w, int x, int y);
// out -= the part of the screen w covers, w's window origin being at `origin`. Lock held.
void SubtractWindowArea(GdiRegion* out, const Wnd* w, POINT origin);
// Hands a top-level's shape to the desktop (after creation, a region change, minimise or
// restore). No lock held.
void TellBackendShape(HWND hwnd);

// defwindow.cpp
bool HasDlgFrame(DWORD st, DWORD ex);
bool HasThickFrame(DWORD st);
bool HasThinFrame(DWORD st);
RECT NcInsets(DWORD st, DWORD ex, bool menu, bool scrollBars);
RECT ClientFromWindow(DWORD st, DWORD ex, const RECT& win);
void NcPaintInto(HWND hwnd, HDC hdc);  // hdc origin at the window's top-left
void NcPaint(HWND hwnd);
LRESULT NcHitTest(HWND hwnd, POINT screen);
// The window menu of a window with WS_SYSMENU, at a screen point; the choice is sent as
// WM_SYSCOMMAND (lParam 0 when the menu was opened from the keyboard).
void ShowWindowMenu(HWND hwnd, POINT screen, bool fromKeyboard);
// Forgets the window's own copy of its window menu (GetSystemMenu), at its destruction.
void DropSystemMenu(HWND hwnd);

// paint.cpp
void UpdatePaintFlag(Wnd* w);                                            // lock held
void NotifyPaintOwner(Wnd* w);                                           // lock held
void InvalidateInternal(Wnd* w, const GdiRegion* rgnClient, UINT flags);  // lock held
void InvalidateNonClient(Wnd* w);                                        // lock held
void ValidateSubtree(Wnd* w);                                            // lock held
void ForgetWindowDcs(HWND hwnd);                                         // lock held
HWND FindPaintWindow(ThreadQueue* q, HWND filter, const std::vector<HWND>& windows, bool remove);
void FlushPresents(ThreadQueue* q);
void SendPendingNcPaintErase(HWND hwnd);
void MarkDirty(HWND top, const RECT& surfaceRect);
void PaintAllPending(ThreadQueue* q);

// input.cpp
void ProcessRawEvent(ThreadQueue* q, RawEvent& ev);
void ApplyInputState(ThreadQueue* q, const CookedInput& ci);
HWND SetActiveInternal(HWND hwnd, bool click, bool fromBackend);
void ReleaseCaptureOf(HWND hwnd);
void OnSystemTimer(HWND hwnd, UINT_PTR id);
// The queue that input at a screen point (mouse) or for the keyboard goes to. Lock held.
std::shared_ptr<ThreadQueue> MouseTargetQueue(int x, int y, HWND hintTop = nullptr);
std::shared_ptr<ThreadQueue> KeyTargetQueue();

// caret.cpp
void HideCaretForPaint(HWND hwnd);
void ShowCaretAfterPaint(HWND hwnd);
void OnCaretTimer(HWND hwnd);

// scrollbar.cpp
int ScrollBarHitTest(HWND hwnd, int x, int y);  // window coordinates; HTVSCROLL, HTHSCROLL, HTSIZE or 0
void DrawWindowScrollBars(HWND hwnd, HDC hdc);
void TrackWindowScrollBar(HWND hwnd, int bar, POINT screen);
// The classic scroll-bar track: a checker brush drawn with the DC's text (face) and background
// (highlight) colours. Shared, never deleted.
HBRUSH TrackBrush();

// clipboard.cpp
void ClipboardThreadExit(DWORD tid);
void ClipboardWindowDestroyed(HWND hwnd);
void ClipboardLost();

// monitor.cpp
RECT VirtualScreenRect();
void RefreshMonitors();

// backend.cpp
UserBackend* Backend();
std::vector<UserMonitor> MonitorList();

}  // namespace user
