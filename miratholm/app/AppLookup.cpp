/*
 * Keeps the pointer to the session window and builds the program's message boxes, foreground
 * switch and memory report. Each message box passes its type through AppMessageBoxType before
 * goxCommon shows it, so the icon rule sits in one place. SetFrameMgr stores the session window,
 * and the top-most box falls back on it when its caller names no owner. The memory figures are
 * read by one function and logged by another, with the caller carrying them between the two.
 */
#include "miratholm/app/AppLookup.h"

#include <atomic>

#include "clientlibs/GoxLog/GoxLog.h"
#include "miratholm/app/FrameMgr.h"
#include "miratholm/common/system/CommonHost.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "platform/gdi/guiresources.h"
#include "platform/win32/environment.h"
#include "platform/win32/processes.h"
#include "platform/win32/resstrings.h"

namespace {

// Not owned: the pointer is only stored and handed out, so it must be set back to null before the
// window is destroyed.
std::atomic<CFrameMgr*> g_frameMgr{nullptr};

}  // namespace

CFrameMgr* GetFrameMgr() { return g_frameMgr.load(); }
void SetFrameMgr(CFrameMgr* frameMgr) { g_frameMgr = frameMgr; }

UINT AppMessageBoxType(UINT type) {
  // The low four bits hold the button set and the next four the icon. MB_YESNO (0x04) becomes
  // 0x34, while MB_YESNO with MB_ICONQUESTION (0x24) and a plain MB_RETRYCANCEL (0x05) stay as
  // they are.
  UINT buttons = type & 0x000F;
  if ((type & 0x00F0) == 0 && (buttons == MB_OK || buttons == MB_OKCANCEL || buttons == MB_YESNOCANCEL ||
                               buttons == MB_YESNO))
    type |= MB_ICONEXCLAMATION;
  return type;
}

int AppMessageBox(HWND owner, LPCSTR text, UINT type) { return goxShowMessageStr(owner, text, AppMessageBoxType(type)); }

int AppMessageBoxId(HWND owner, UINT textId, UINT type) {
  char buf[1024] = {};
  LoadStringA(nullptr, textId, buf, sizeof buf);
  return AppMessageBox(owner, buf, type);
}

int AppMessageBoxCaptioned(HWND owner, UINT textId, UINT captionId, UINT type) {
  char text[1024] = {}, caption[256] = {};
  LoadStringA(nullptr, textId, text, sizeof text);
  if (captionId != 0) LoadStringA(nullptr, captionId, caption, sizeof caption);
  return goxShowMessageCaptioned(owner, text, caption, AppMessageBoxType(type));
}

int AppTopMostMessageBox(LPCSTR text, CWnd* owner, UINT type) {
  HWND h = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
  // Only a null owner falls back on the session window; an owner object without a handle leaves
  // the box unowned.
  if (owner == nullptr)
    if (CFrameMgr* mgr = GetFrameMgr()) h = mgr->GetSafeHwnd();
  return AppMessageBox(h, text ? text : "", type | MB_TOPMOST);
}

BOOL ForceForegroundWindow(CWnd* wnd) {
  const HWND h = wnd != nullptr ? wnd->GetSafeHwnd() : nullptr;
  if (h == nullptr || !::IsWindow(h)) return FALSE;
  if (::GetWindowLongA(h, GWL_STYLE) & WS_MINIMIZE) {
    ::ShowWindow(h, SW_SHOWMAXIMIZED);
    ::UpdateWindow(h);
  }
  return ::SetForegroundWindow(h);
}

BOOL IsAppRestartState() { return GetCommonHost()->IsAppReady(); }

BOOL GetMemoryStatus(int* totalMB, int* loadPercent, int* availMB) {
  MEMORYSTATUSEX m = {};
  // GlobalMemoryStatusEx needs the structure's size set before the call, or it fails. The shifts
  // by 20 turn bytes into MB.
  m.dwLength = sizeof m;
  GlobalMemoryStatusEx(&m);
  *totalMB = static_cast<int>(m.ullTotalPhys >> 20);
  *loadPercent = static_cast<int>(m.dwMemoryLoad);
  *availMB = static_cast<int>(m.ullAvailPhys >> 20);
  return TRUE;
}

void LogMemoryStatus(int totalMB, int loadPercent, int availMB) {
  CGoxLog& log = GoxMainLog();
  log(GOXLOG_INFO).Write("Total Physical Mem: %dMB", totalMB);
  log(GOXLOG_INFO).Write("MemoryLoad: %d%%", loadPercent);
  log(GOXLOG_INFO).Write("Total Physical Available Mem: %dMB", availMB);
  log(GOXLOG_INFO).Write("Used GDI: %d", static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)));
}
