// The month calendar (MONTHCAL_CLASS): one month of days under a title with arrows to the
// previous and next month; a click on a day, or the arrow keys and Enter, choose a day, told
// to the parent as MCN_SELCHANGE (the selection moved) and MCN_SELECT (the user chose it).
// Selection stays within the range MCM_SETRANGE gives.
#include "platform/controls/ControlSupport.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/win32/wintime.h"

namespace caldate {

int DaysInMonth(int y, int m) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12) return 0;
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

int DayOfWeek(int y, int m, int d) {
  static const int t[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (m < 3) y -= 1;
  return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}

bool ValidDate(const SYSTEMTIME& st) {
  return st.wYear >= 1601 && st.wYear <= 9999 && st.wMonth >= 1 && st.wMonth <= 12 && st.wDay >= 1 &&
         st.wDay <= DaysInMonth(st.wYear, st.wMonth) && st.wHour < 24 && st.wMinute < 60 && st.wSecond < 60;
}

int Compare(const SYSTEMTIME& a, const SYSTEMTIME& b, bool dateOnly) {
  auto key = [&](const SYSTEMTIME& s) {
    long long k = (static_cast<long long>(s.wYear) * 100 + s.wMonth) * 100 + s.wDay;
    if (!dateOnly) k = ((k * 100 + s.wHour) * 100 + s.wMinute) * 100 + s.wSecond;
    return k;
  };
  long long ka = key(a), kb = key(b);
  return ka < kb ? -1 : ka > kb ? 1 : 0;
}

SYSTEMTIME AddDays(const SYSTEMTIME& st, int days) {
  SYSTEMTIME r = st;
  int y = r.wYear, m = r.wMonth, d = r.wDay + days;
  while (d < 1) {
    if (--m < 1) m = 12, --y;
    d += DaysInMonth(y, m);
  }
  while (d > DaysInMonth(y, m)) {
    d -= DaysInMonth(y, m);
    if (++m > 12) m = 1, ++y;
  }
  r.wYear = static_cast<WORD>(y);
  r.wMonth = static_cast<WORD>(m);
  r.wDay = static_cast<WORD>(d);
  r.wDayOfWeek = static_cast<WORD>(DayOfWeek(y, m, d));
  return r;
}

}  // namespace caldate

namespace {

using caldate::Compare;
using caldate::DaysInMonth;
using caldate::DayOfWeek;

struct MonthCal : ctl::ControlState {
  HWND hwnd = nullptr;
  DWORD style = 0;
  SYSTEMTIME sel{};
  SYSTEMTIME today{};
  SYSTEMTIME minDate{}, maxDate{};
  DWORD rangeFlags = 0;
  int viewYear = 2000, viewMonth = 1;
  HFONT font = nullptr;

  int CellW() const { return 24; }
  int CellH() const {
    ctl::ClientDC dc(hwnd, font);
    return (dc.dc() ? ctl::LineHeight(dc.dc()) : 13) + 4;
  }
  int TitleH() const { return CellH() + 6; }
  int GridTop() const { return TitleH() + CellH(); }  // under the weekday names
  RECT PrevRect() const { return RECT{2, 2, 2 + CellH(), 2 + CellH()}; }
  RECT NextRect() const { return RECT{7 * CellW() - 2 - CellH(), 2, 7 * CellW() - 2, 2 + CellH()}; }
  int FirstCell() const { return DayOfWeek(viewYear, viewMonth, 1); }

  SYSTEMTIME Clamp(SYSTEMTIME st) const {
    if ((rangeFlags & GDTR_MIN) && Compare(st, minDate, true) < 0) st = minDate;
    if ((rangeFlags & GDTR_MAX) && Compare(st, maxDate, true) > 0) st = maxDate;
    return st;
  }
  bool InRange(const SYSTEMTIME& st) const {
    return !((rangeFlags & GDTR_MIN) && Compare(st, minDate, true) < 0) &&
           !((rangeFlags & GDTR_MAX) && Compare(st, maxDate, true) > 0);
  }
  void Show(const SYSTEMTIME& st) {
    viewYear = st.wYear;
    viewMonth = st.wMonth;
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  void Notify(UINT code) {
    NMSELCHANGE n = {};
    n.stSelStart = n.stSelEnd = sel;
    ctl::NotifyParentNM(hwnd, &n.nmhdr, code);
  }
  // The user moved the selection to st (kept in range); the parent hears of a change.
  void UserSelect(SYSTEMTIME st, bool choose) {
    st = Clamp(st);
    st.wDayOfWeek = static_cast<WORD>(DayOfWeek(st.wYear, st.wMonth, st.wDay));
    bool changed = Compare(st, sel, true) != 0;
    sel.wYear = st.wYear;
    sel.wMonth = st.wMonth;
    sel.wDay = st.wDay;
    sel.wDayOfWeek = st.wDayOfWeek;
    Show(sel);
    if (changed) Notify(MCN_SELCHANGE);
    if (choose && IsWindow(hwnd)) Notify(MCN_SELECT);
  }
  void Page(int months) {
    int m = viewMonth - 1 + months;
    int y = viewYear + (m < 0 ? (m - 11) / 12 : m / 12);
    m = ((m % 12) + 12) % 12 + 1;
    SYSTEMTIME st = sel;
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(m);
    st.wDay = static_cast<WORD>(std::min<int>(sel.wDay, DaysInMonth(y, m)));
    UserSelect(st, false);
  }
  // The day of the shown month under a point, 0 for none.
  int DayAt(POINT p) const {
    if (p.y < GridTop() || p.x < 0 || p.x >= 7 * CellW()) return 0;
    int cell = ((p.y - GridTop()) / CellH()) * 7 + p.x / CellW();
    int day = cell - FirstCell() + 1;
    return day >= 1 && day <= DaysInMonth(viewYear, viewMonth) ? day : 0;
  }
  void Paint(HDC hdc);
};

void MonthCal::Paint(HDC hdc) {
  static const char* kMonths[12] = {"January", "February", "March", "April", "May", "June", "July",
                                    "August", "September", "October", "November", "December"};
  static const char* kDays[7] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
  RECT rc;
  GetClientRect(hwnd, &rc);
  HGDIOBJ oldFont = SelectObject(hdc, ctl::FontOrDefault(font));
  FillRect(hdc, &rc, GetSysColorBrush(COLOR_WINDOW));
  RECT title{0, 0, 7 * CellW(), TitleH()};
  FillRect(hdc, &title, GetSysColorBrush(COLOR_ACTIVECAPTION));
  int mode = SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(COLOR_CAPTIONTEXT));
  char buf[48];
  snprintf(buf, sizeof buf, "%s %d", kMonths[viewMonth - 1], viewYear);
  DrawTextA(hdc, buf, -1, &title, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
  RECT pr = PrevRect(), nr = NextRect();
  DrawFrameControl(hdc, &pr, DFC_SCROLL, DFCS_SCROLLLEFT | DFCS_FLAT);
  DrawFrameControl(hdc, &nr, DFC_SCROLL, DFCS_SCROLLRIGHT | DFCS_FLAT);
  SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
  for (int d = 0; d < 7; ++d) {
    RECT r{d * CellW(), TitleH(), (d + 1) * CellW(), GridTop()};
    DrawTextA(hdc, kDays[d], -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  }
  int first = FirstCell();
  for (int day = 1; day <= DaysInMonth(viewYear, viewMonth); ++day) {
    int cell = first + day - 1;
    RECT r{(cell % 7) * CellW(), GridTop() + (cell / 7) * CellH(), (cell % 7 + 1) * CellW(),
           GridTop() + (cell / 7 + 1) * CellH()};
    SYSTEMTIME st{static_cast<WORD>(viewYear), static_cast<WORD>(viewMonth), 0, static_cast<WORD>(day)};
    bool isSel = Compare(st, sel, true) == 0;
    if (isSel) FillRect(hdc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(hdc, GetSysColor(isSel ? COLOR_HIGHLIGHTTEXT : InRange(st) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    snprintf(buf, sizeof buf, "%d", day);
    DrawTextA(hdc, buf, -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    if (!(style & MCS_NOTODAYCIRCLE) && Compare(st, today, true) == 0) FrameRect(hdc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
  }
  SetBkMode(hdc, mode);
  SelectObject(hdc, oldFont);
}

LRESULT MonthCalMessage(HWND hwnd, MonthCal* mc, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    mc->hwnd = hwnd;
    mc->style = static_cast<DWORD>(reinterpret_cast<CREATESTRUCTA*>(lp)->style);
    GetLocalTime(&mc->today);
    mc->sel = mc->today;
    mc->viewYear = mc->today.wYear;
    mc->viewMonth = mc->today.wMonth;
    return DefWindowProcA(hwnd, msg, wp, lp);
  }
  switch (msg) {
    case WM_NCDESTROY:
      return DefWindowProcA(hwnd, msg, wp, lp);
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFONT:
      mc->font = reinterpret_cast<HFONT>(wp);
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(mc->font);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      ctl::PaintScope ps(hwnd, wp);
      mc->Paint(ps.dc());
      return 0;
    }
    case WM_LBUTTONDOWN: {
      if (!(GetWindowLongA(hwnd, GWL_STYLE) & WS_POPUP)) SetFocus(hwnd);
      POINT p = ctl::PointOf(lp);
      RECT pr = mc->PrevRect(), nr = mc->NextRect();
      if (ctl::PtIn(pr, p)) {
        mc->Page(-1);
      } else if (ctl::PtIn(nr, p)) {
        mc->Page(1);
      } else if (int day = mc->DayAt(p)) {
        SYSTEMTIME st = mc->sel;
        st.wYear = static_cast<WORD>(mc->viewYear);
        st.wMonth = static_cast<WORD>(mc->viewMonth);
        st.wDay = static_cast<WORD>(day);
        mc->UserSelect(st, true);
      }
      return 0;
    }
    case WM_KEYDOWN:
      switch (wp) {
        case VK_LEFT: mc->UserSelect(caldate::AddDays(mc->sel, -1), false); break;
        case VK_RIGHT: mc->UserSelect(caldate::AddDays(mc->sel, 1), false); break;
        case VK_UP: mc->UserSelect(caldate::AddDays(mc->sel, -7), false); break;
        case VK_DOWN: mc->UserSelect(caldate::AddDays(mc->sel, 7), false); break;
        case VK_PRIOR: mc->Page(-1); break;
        case VK_NEXT: mc->Page(1); break;
        case VK_RETURN: mc->Notify(MCN_SELECT); break;
        default: break;
      }
      return 0;

    case MCM_GETCURSEL: {
      auto* st = reinterpret_cast<SYSTEMTIME*>(lp);
      if (!st) return FALSE;
      *st = mc->sel;
      return TRUE;
    }
    case MCM_SETCURSEL: {
      auto* st = reinterpret_cast<const SYSTEMTIME*>(lp);
      if (!st || !caldate::ValidDate(*st) || !mc->InRange(*st)) return FALSE;
      mc->sel = *st;
      mc->sel.wDayOfWeek = static_cast<WORD>(DayOfWeek(st->wYear, st->wMonth, st->wDay));
      mc->Show(mc->sel);
      return TRUE;
    }
    case MCM_GETTODAY: {
      auto* st = reinterpret_cast<SYSTEMTIME*>(lp);
      if (!st) return FALSE;
      *st = mc->today;
      return TRUE;
    }
    case MCM_SETTODAY:
      if (auto* st = reinterpret_cast<const SYSTEMTIME*>(lp)) mc->today = *st;
      else GetLocalTime(&mc->today);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case MCM_GETRANGE: {
      auto* st = reinterpret_cast<SYSTEMTIME*>(lp);
      if (st) {
        if (mc->rangeFlags & GDTR_MIN) st[0] = mc->minDate;
        if (mc->rangeFlags & GDTR_MAX) st[1] = mc->maxDate;
      }
      return mc->rangeFlags;
    }
    case MCM_SETRANGE: {
      auto* st = reinterpret_cast<const SYSTEMTIME*>(lp);
      DWORD flags = static_cast<DWORD>(wp) & (GDTR_MIN | GDTR_MAX);
      if (flags && !st) return FALSE;
      if ((flags & GDTR_MIN) && !caldate::ValidDate(st[0])) return FALSE;
      if ((flags & GDTR_MAX) && !caldate::ValidDate(st[1])) return FALSE;
      if (flags == (GDTR_MIN | GDTR_MAX) && Compare(st[0], st[1], true) > 0) return FALSE;
      mc->rangeFlags = flags;
      if (flags & GDTR_MIN) mc->minDate = st[0];
      if (flags & GDTR_MAX) mc->maxDate = st[1];
      SYSTEMTIME c = mc->Clamp(mc->sel);
      mc->sel.wYear = c.wYear;
      mc->sel.wMonth = c.wMonth;
      mc->sel.wDay = c.wDay;
      mc->Show(mc->sel);
      return TRUE;
    }
    case MCM_GETMINREQRECT: {
      auto* r = reinterpret_cast<RECT*>(lp);
      if (!r) return FALSE;
      *r = RECT{0, 0, 7 * mc->CellW(), mc->GridTop() + 6 * mc->CellH() + 2};
      return TRUE;
    }
    case MCM_GETFIRSTDAYOFWEEK: return 6;  // Sunday, as the calendar draws it
    case MCM_GETMAXSELCOUNT: return 1;
    default: break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}
constexpr WNDPROC MonthCalProc = ctl::StateProc<MonthCal, MonthCalMessage>;

}  // namespace

void RegisterMonthCalClass() {
  ctl::RegisterClass(MONTHCAL_CLASSA, MonthCalProc, CS_DBLCLKS, IDC_ARROW, nullptr);
}
