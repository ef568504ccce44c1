// Monitors, system metrics (the classic look at 96 dpi), system parameters, beep and flash.
#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/gdi/text.h"
#include "platform/user/userinternal.h"
#include "platform/user/userstate.h"
#include "platform/win32/codepage.h"
#include "platform/win32/kernel.h"

namespace user {
namespace {

constexpr uintptr_t kMonitorBase = 0x4D300000;

HMONITOR HandleOf(size_t i) { return reinterpret_cast<HMONITOR>(kMonitorBase + i + 1); }

bool IndexOf(HMONITOR h, const std::vector<UserMonitor>& ms, size_t* i) {
  uintptr_t v = reinterpret_cast<uintptr_t>(h);
  if (v <= kMonitorBase || v > kMonitorBase + ms.size()) return false;
  *i = v - kMonitorBase - 1;
  return true;
}

size_t PrimaryIndex(const std::vector<UserMonitor>& ms) {
  for (size_t i = 0; i < ms.size(); ++i)
    if (ms[i].primary) return i;
  return 0;
}

long long DistanceSq(const RECT& r, POINT p) {
  long long dx = p.x < r.left ? r.left - p.x : p.x >= r.right ? p.x - r.right + 1 : 0;
  long long dy = p.y < r.top ? r.top - p.y : p.y >= r.bottom ? p.y - r.bottom + 1 : 0;
  return dx * dx + dy * dy;
}

HMONITOR Fallback(const std::vector<UserMonitor>& ms, POINT near, DWORD flags) {
  if (ms.empty() || flags == MONITOR_DEFAULTTONULL) return nullptr;
  if (flags == MONITOR_DEFAULTTOPRIMARY) return HandleOf(PrimaryIndex(ms));
  size_t best = 0;
  long long bd = LLONG_MAX;
  for (size_t i = 0; i < ms.size(); ++i) {
    long long d = DistanceSq(ms[i].rcMonitor, near);
    if (d < bd) {
      bd = d;
      best = i;
    }
  }
  return HandleOf(best);
}

bool CjkCodePage() {
  UINT cp = GetACP();
  return cp == 932 || cp == 936 || cp == 949 || cp == 950;
}

void GuiFont(LOGFONTA* lf) {
  memset(lf, 0, sizeof(*lf));
  if (!GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof(*lf), lf)) {
    lf->lfHeight = -12;
    lf->lfWeight = FW_NORMAL;
    lf->lfCharSet = DEFAULT_CHARSET;
  }
}

}  // namespace

RECT VirtualScreenRect() {
  std::vector<UserMonitor> ms = MonitorList();
  RECT r = {0, 0, 0, 0};
  for (const UserMonitor& m : ms) r = Union(r, m.rcMonitor);
  return r;
}

void RefreshMonitors() {
  std::vector<UserMonitor> ms = MonitorList();
  if (ms.empty()) return;
  const UserMonitor& p = ms[PrimaryIndex(ms)];
  GdiSetScreenSize(p.rcMonitor.right - p.rcMonitor.left, p.rcMonitor.bottom - p.rcMonitor.top);
}

}  // namespace user

using namespace user;

HMONITOR MonitorFromPoint(POINT pt, DWORD dwFlags) {
  std::vector<UserMonitor> ms = MonitorList();
  for (size_t i = 0; i < ms.size(); ++i)
    if (PtIn(ms[i].rcMonitor, pt.x, pt.y)) return HandleOf(i);
  return Fallback(ms, pt, dwFlags);
}

HMONITOR MonitorFromRect(LPCRECT lprc, DWORD dwFlags) {
  if (!lprc) return nullptr;
  std::vector<UserMonitor> ms = MonitorList();
  long long bestArea = 0;
  size_t best = 0;
  for (size_t i = 0; i < ms.size(); ++i) {
    RECT r = Intersect(*lprc, ms[i].rcMonitor);
    long long a = static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
    if (a > bestArea) {
      bestArea = a;
      best = i;
    }
  }
  if (bestArea > 0) return HandleOf(best);
  POINT c = {(lprc->left + lprc->right) / 2, (lprc->top + lprc->bottom) / 2};
  return Fallback(ms, c, dwFlags);
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD dwFlags) {
  RECT r;
  {
    UserLock lk(S().lock);
    Wnd* w = Lookup(hwnd);
    if (!w) {
      std::vector<UserMonitor> ms = MonitorList();
      return Fallback(ms, POINT{0, 0}, dwFlags);
    }
    Wnd* t = TopOf(w);
    r = (t->style & WS_MINIMIZE) ? t->normalRect : t->rcWindow;
  }
  return MonitorFromRect(&r, dwFlags);
}

BOOL GetMonitorInfoA(HMONITOR hMonitor, LPMONITORINFO lpmi) {
  if (!lpmi || (lpmi->cbSize != sizeof(MONITORINFO) && lpmi->cbSize != sizeof(MONITORINFOEXA))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<UserMonitor> ms = MonitorList();
  size_t i;
  if (!IndexOf(hMonitor, ms, &i)) {
    SetLastError(ERROR_INVALID_MONITOR_HANDLE);
    return FALSE;
  }
  lpmi->rcMonitor = ms[i].rcMonitor;
  lpmi->rcWork = ms[i].rcWork;
  lpmi->dwFlags = ms[i].primary ? MONITORINFOF_PRIMARY : 0;
  if (lpmi->cbSize == sizeof(MONITORINFOEXA)) {
    auto* ex = reinterpret_cast<LPMONITORINFOEXA>(lpmi);
    snprintf(ex->szDevice, sizeof(ex->szDevice), "%s", ms[i].name);
  }
  return TRUE;
}

BOOL EnumDisplayMonitors(HDC hdc, LPCRECT lprcClip, MONITORENUMPROC lpfnEnum, LPARAM dwData) {
  if (!lpfnEnum) return FALSE;
  std::vector<UserMonitor> ms = MonitorList();
  RECT limit = VirtualScreenRect();
  if (hdc) {
    RECT box;
    if (GetClipBox(hdc, &box) != ERROR) limit = Intersect(limit, box);
  }
  if (lprcClip) limit = Intersect(limit, *lprcClip);
  for (size_t i = 0; i < ms.size(); ++i) {
    RECT r = Intersect(ms[i].rcMonitor, limit);
    if (RectEmpty(r)) continue;
    if (!lpfnEnum(HandleOf(i), hdc, &r, dwData)) return FALSE;
  }
  return TRUE;
}

int GetSystemMetrics(int nIndex) {
  switch (nIndex) {
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CYCAPTION:
    case SM_CYMENU:
      return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CXFOCUSBORDER:
    case SM_CYFOCUSBORDER:
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT:
    case SM_SAMEDISPLAYFORMAT:
      return 1;
    case SM_SWAPBUTTON: {
      UserLock lk(S().lock);
      return S().swapButtons ? 1 : 0;
    }
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
      return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CXMIN:
    case SM_CXMINTRACK:
      return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK:
      return 27;
    case SM_CXSIZE:
    case SM_CYSIZE:
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE:
      return 18;
    case SM_CYSMCAPTION:
      return 15;
    case SM_CXSMSIZE:
      return 12;
    case SM_CYSMSIZE:
      return 14;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
      return 75;
    case SM_CXMINSPACING:
    case SM_CXMINIMIZED:
      return 160;
    case SM_CYMINSPACING:
    case SM_CYMINIMIZED:
      return 24;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
      return 13;
    case SM_CMOUSEBUTTONS:
      return 3;
    case SM_ARRANGE:
      return 8;
    case SM_NETWORK:
      return 3;
    case SM_DBCSENABLED:
    case SM_IMMENABLED:
      return CjkCodePage() ? 1 : 0;
    case SM_CMONITORS:
      return static_cast<int>(MonitorList().size());
  }
  std::vector<UserMonitor> ms = MonitorList();
  if (ms.empty()) return 0;
  const UserMonitor& p = ms[PrimaryIndex(ms)];
  RECT v = VirtualScreenRect();
  int workW = p.rcWork.right - p.rcWork.left, workH = p.rcWork.bottom - p.rcWork.top;
  switch (nIndex) {
    case SM_CXSCREEN: return p.rcMonitor.right - p.rcMonitor.left;
    case SM_CYSCREEN: return p.rcMonitor.bottom - p.rcMonitor.top;
    case SM_CXFULLSCREEN: return workW;
    case SM_CYFULLSCREEN: return workH - 19;
    case SM_CXMAXTRACK: return v.right - v.left + 12;
    case SM_CYMAXTRACK: return v.bottom - v.top + 12;
    case SM_CXMAXIMIZED: return workW + 8;
    case SM_CYMAXIMIZED: return workH + 8;
    case SM_XVIRTUALSCREEN: return v.left;
    case SM_YVIRTUALSCREEN: return v.top;
    case SM_CXVIRTUALSCREEN: return v.right - v.left;
    case SM_CYVIRTUALSCREEN: return v.bottom - v.top;
  }
  return 0;
}

BOOL SystemParametersInfoA(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni) {
  auto putUint = [&](UINT v) {
    if (!pvParam) return FALSE;
    *static_cast<UINT*>(pvParam) = v;
    return TRUE;
  };
  auto putBool = [&](BOOL v) {
    if (!pvParam) return FALSE;
    *static_cast<BOOL*>(pvParam) = v;
    return TRUE;
  };
  switch (uiAction) {
    case SPI_GETWORKAREA: {
      if (!pvParam) return FALSE;
      std::vector<UserMonitor> ms = MonitorList();
      *static_cast<RECT*>(pvParam) = ms.empty() ? RECT{0, 0, 0, 0} : ms[PrimaryIndex(ms)].rcWork;
      return TRUE;
    }
    case SPI_GETNONCLIENTMETRICS: {
      auto* ncm = static_cast<NONCLIENTMETRICSA*>(pvParam);
      if (!ncm || (ncm->cbSize != sizeof(NONCLIENTMETRICSA) && ncm->cbSize != sizeof(NONCLIENTMETRICSA) - sizeof(int))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
      }
      UINT size = ncm->cbSize;
      memset(reinterpret_cast<char*>(ncm) + sizeof(UINT), 0, size - sizeof(UINT));
      LOGFONTA gui;
      GuiFont(&gui);
      ncm->iBorderWidth = 1;
      ncm->iScrollWidth = 16;
      ncm->iScrollHeight = 16;
      ncm->iCaptionWidth = 18;
      ncm->iCaptionHeight = 18;
      ncm->lfCaptionFont = gui;
      ncm->lfCaptionFont.lfWeight = FW_BOLD;
      ncm->iSmCaptionWidth = 12;
      ncm->iSmCaptionHeight = 14;
      ncm->lfSmCaptionFont = gui;
      ncm->lfSmCaptionFont.lfWeight = FW_BOLD;
      ncm->iMenuWidth = 18;
      ncm->iMenuHeight = 18;
      ncm->lfMenuFont = gui;
      ncm->lfStatusFont = gui;
      ncm->lfMessageFont = gui;
      return TRUE;
    }
    case SPI_GETICONTITLELOGFONT:
      if (!pvParam) return FALSE;
      GuiFont(static_cast<LOGFONTA*>(pvParam));
      return TRUE;
    case SPI_GETWHEELSCROLLLINES:
    case SPI_GETWHEELSCROLLCHARS:
      return putUint(3);
    case SPI_GETKEYBOARDDELAY:
      return putUint(1);
    case SPI_GETKEYBOARDSPEED:
      return putUint(31);
    case SPI_GETMOUSEHOVERTIME:
    case SPI_GETMENUSHOWDELAY:
      return putUint(400);
    case SPI_GETMOUSEHOVERWIDTH:
    case SPI_GETMOUSEHOVERHEIGHT:
      return putUint(4);
    case SPI_GETCARETWIDTH:
    case SPI_GETBORDER:
      return putUint(1);
    case SPI_GETDRAGFULLWINDOWS:
    case SPI_GETGRADIENTCAPTIONS:
    case SPI_GETBEEP:
    case SPI_GETICONTITLEWRAP:
    case SPI_GETFONTSMOOTHING:
      return putBool(TRUE);
    case SPI_GETFLATMENU:
    case SPI_GETKEYBOARDCUES:
    case SPI_GETHOTTRACKING:
    case SPI_GETMENUANIMATION:
    case SPI_GETCOMBOBOXANIMATION:
    case SPI_GETLISTBOXSMOOTHSCROLLING:
    case SPI_GETMENUFADE:
    case SPI_GETSELECTIONFADE:
    case SPI_GETTOOLTIPANIMATION:
    case SPI_GETTOOLTIPFADE:
    case SPI_GETCURSORSHADOW:
    case SPI_GETDROPSHADOW:
    case SPI_GETUIEFFECTS:
    case SPI_GETSCREENREADER:
    case SPI_GETKEYBOARDPREF:
    case SPI_GETMENUDROPALIGNMENT:
    case SPI_GETSCREENSAVERRUNNING:
    case SPI_GETSHOWIMEUI:
      return putBool(FALSE);
    case SPI_GETMOUSESPEED:
      return putUint(10);
    case SPI_GETSCREENSAVETIMEOUT:
      return putUint(0);
  }
  SetLastError(ERROR_INVALID_SPI_VALUE);
  return FALSE;
}

BOOL MessageBeep(UINT uType) {
  Backend()->Beep(uType);
  return TRUE;
}

BOOL FlashWindow(HWND hWnd, BOOL bInvert) {
  bool before, paint;
  {
    UserLock lk(S().lock);
    Wnd* w = LookupOrFail(hWnd);
    if (!w) return FALSE;
    w = TopOf(w);
    hWnd = w->hwnd;
    before = w->ncActive;
    bool now = bInvert ? !before : S().active == hWnd;
    w->ncActive = now;
    paint = now != before && ReallyVisible(w);
  }
  if (paint) NcPaint(hWnd);
  return before;
}

BOOL FlashWindowEx(PFLASHWINFO pfwi) {
  if (!pfwi || pfwi->cbSize != sizeof(FLASHWINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return FlashWindow(pfwi->hwnd, pfwi->dwFlags != FLASHW_STOP);
}
