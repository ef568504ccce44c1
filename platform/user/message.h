// Messages: the per-thread queues, sending and posting, the message loop calls, timers,
// registered messages and thread hooks.
//
// Each thread gets its queue the first time it uses one. A message sent to a window of another
// thread is delivered on that thread while the sender waits; the waiting sender keeps handling
// messages sent to it, so two threads may send to each other. Retrieval follows Win32's order:
// sent messages, posted messages, WM_QUIT, input, WM_PAINT, WM_TIMER (paint and timer messages are
// generated only when nothing else is waiting).
#pragma once

#include "platform/user/winuser.h"

// ---- Sending --------------------------------------------------------------------------------

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
#define SendMessage SendMessageA
// To a window of another thread: queued without waiting. To one of the caller's: a plain send.
BOOL SendNotifyMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
#define SendNotifyMessage SendNotifyMessageA
LRESULT SendMessageTimeoutA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT fuFlags, UINT uTimeout,
                            DWORD_PTR* lpdwResult);
#define SendMessageTimeout SendMessageTimeoutA
BOOL InSendMessage();
DWORD InSendMessageEx(LPVOID lpReserved);
BOOL ReplyMessage(LRESULT lResult);

// ---- Posting --------------------------------------------------------------------------------

BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
#define PostMessage PostMessageA
BOOL PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam);
#define PostThreadMessage PostThreadMessageA
void PostQuitMessage(int nExitCode);
// The wall clock was set: WM_TIMECHANGE is posted to every top-level window. The layer's own
// watch of the clock calls it for each setting, once a thread has a message queue.
void UserNotifyTimeChange();

// ---- The loop -------------------------------------------------------------------------------

// hWnd NULL: any message of the thread; (HWND)-1: thread messages only; else that window and its
// children. wMsgFilterMin/Max 0/0: all messages.
BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
#define GetMessage GetMessageA
BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
#define PeekMessage PeekMessageA
BOOL WaitMessage();
BOOL TranslateMessage(const MSG* lpMsg);
LRESULT DispatchMessageA(const MSG* lpMsg);
#define DispatchMessage DispatchMessageA
LONG GetMessageTime();
DWORD GetMessagePos();
LPARAM GetMessageExtraInfo();
// HIWORD: QS_ kinds added since the last call, LOWORD: kinds waiting now.
DWORD GetQueueStatus(UINT flags);
BOOL GetInputState();

// ---- Timers ---------------------------------------------------------------------------------

// Elapse below USER_TIMER_MINIMUM (10 ms) is raised to it. A timer is due again `uElapse` after
// its WM_TIMER was retrieved; one WM_TIMER at most is pending per timer.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);

// ---- Registered messages and atoms ----------------------------------------------------------

// 0xC000..0xFFFF; the same name gives the same number (names compare without case).
UINT RegisterWindowMessageA(LPCSTR lpString);
#define RegisterWindowMessage RegisterWindowMessageA
ATOM GlobalAddAtomA(LPCSTR lpString);
#define GlobalAddAtom GlobalAddAtomA
ATOM GlobalFindAtomA(LPCSTR lpString);
#define GlobalFindAtom GlobalFindAtomA
ATOM GlobalDeleteAtom(ATOM nAtom);
UINT GlobalGetAtomNameA(ATOM nAtom, LPSTR lpBuffer, int nSize);
#define GlobalGetAtomName GlobalGetAtomNameA

// ---- Hooks ----------------------------------------------------------------------------------

// Thread hooks: WH_CALLWNDPROC, WH_CALLWNDPROCRET, WH_GETMESSAGE, WH_KEYBOARD, WH_MOUSE,
// WH_MSGFILTER. dwThreadId 0 hooks every thread of the process.
HHOOK SetWindowsHookExA(int idHook, HOOKPROC lpfn, HINSTANCE hmod, DWORD dwThreadId);
#define SetWindowsHookEx SetWindowsHookExA
BOOL UnhookWindowsHookEx(HHOOK hhk);
LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam);
BOOL CallMsgFilterA(LPMSG lpMsg, int nCode);
#define CallMsgFilter CallMsgFilterA
