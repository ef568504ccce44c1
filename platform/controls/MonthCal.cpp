// The month calendar (MONTHCAL_CLASS): one month of days under a title with arrows to the
// previous and next month, always six weeks with the neighbouring months' days greyed, and a
// line naming today below (MCS_NOTODAY leaves it out), in the program's language; a click on a
// day, or the arrow keys and Enter, choose a day, told as MCN_SELCHANGE (the selection moved) and
// MCN_SELECT (the user chose it) to the window it was created under: a drop-down calendar tells
// the date picker that made it, not the top-level window that owns the pop-up. Selection stays
// within the range MCM_SETRANGE gives.
#include "platform/controls/ControlSupport.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/win32/codepage.h"
#include "platform/win32/wintime.h"

namespace caldate {

// Gives 0 for a month outside 1 to 12, so ValidDate's day test cannot pass for one. Centuries are
// leap years only when divisible by 400: February has 28 days in 1900 and 29 in 2000.
int DaysInMonth(int y, int m) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12) return 0;
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

// Returns 0 for Sunday to 6 for Saturday; m must be 1 to 12 because it indexes the table. For 1
// March 2024 the sum is 2024 + 506 - 20 + 5 + 2 + 1 = 2518, and 2518 % 7 = 5, a Friday.
int DayOfWeek(int y, int m, int d) {
  static const int t[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count with the year before, so that a leap day affects only the dates
  // after it.
  if (m < 3) y -= 1;
  return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}

// Checks the date and the time down to seconds; the weekday and milliseconds are not looked at, so
// callers compute the weekday themselves.
bool ValidDate(const SYSTEMTIME& st) {
  return st.wYear >= 1601 && st.wYear <= 9999 && st.wMonth >= 1 && st.wMonth <= 12 && st.wDay >= 1 &&
         st.wDay <= DaysInMonth(st.wYear, st.wMonth) && st.wHour < 24 && st.wMinute < 60 && st.wSecond < 60;
}

int Compare(const SYSTEMTIME& a, const SYSTEMTIME& b, bool dateOnly) {
  auto key = [&](const SYSTEMTIME& s) {
    // Packs the fields into decimal digits so that one number comparison orders them: 5 December
    // 2026 becomes 20261205. With the time added it has 14 digits, which is why the key is a long
    // long.
    long long k = (static_cast<long long>(s.wYear) * 100 + s.wMonth) * 100 + s.wDay;
    if (!dateOnly) k = ((k * 100 + s.wHour) * 100 + s.wMinute) * 100 + s.wSecond;
    return k;
  };
  long long ka = key(a), kb = key(b);
  return ka < kb ? -1 : ka > kb ? 1 : 0;
}

// Carries days over month and year ends and keeps the time of day. 31 January 2024 plus 30 gives
// day 61; taking off 31 and then 29 leaves 1 March.
SYSTEMTIME AddDays(const SYSTEMTIME& st, int days) {
  SYSTEMTIME r = st;
  int y = r.wYear, m = r.wMonth, d = r.wDay + days;
  while (d < 1) {
    // The month steps back before its length is added, since the days borrowed are those of the
    // earlier month: 1 March 2024 minus 1 is day 0, then 0 + 29 in February.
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

// State of one calendar window. Each change of sel is followed by Show, so the month on view is
// the one that holds the selection; keep that up in new code, because Paint highlights only within
// the shown month.
struct MonthCal : ctl::ControlState {
  HWND hwnd = nullptr;
  HWND notify = nullptr;  // the window given at creation
  DWORD style = 0;
  SYSTEMTIME sel{};
  SYSTEMTIME today{};
  // Each bound has meaning only while its GDTR_ bit is set in rangeFlags.
  SYSTEMTIME minDate{}, maxDate{};
  DWORD rangeFlags = 0;
  int viewYear = 2000, viewMonth = 1;
  HFONT font = nullptr;

  int CellW() const { return 24; }
  // Measured from the current font at each call and not stored, so a new font needs only a
  // repaint. Painting, hit testing and the required size all derive from it and therefore agree.
  int CellH() const {
    ctl::ClientDC dc(hwnd, font);
    return (dc.dc() ? ctl::LineHeight(dc.dc()) : 13) + 4;
  }
  int TitleH() const { return CellH() + 6; }
  int GridTop() const { return TitleH() + CellH(); }  // under the weekday names
  RECT PrevRect() const { return RECT{2, 2, 2 + CellH(), 2 + CellH()}; }
  RECT NextRect() const { return RECT{7 * CellW() - 2 - CellH(), 2, 7 * CellW() - 2, 2 + CellH()}; }
  int FirstCell() const { return DayOfWeek(viewYear, viewMonth, 1); }

  // Compares dates only, but a date out of range is replaced by the whole bound, its time of day
  // included. Callers therefore copy just the date fields of the result into sel.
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
    // One day at a time can be selected, so the range reported starts and ends on it.
    n.stSelStart = n.stSelEnd = sel;
    // Falls back to the ordinary parent when no window was given at creation or it no longer
    // exists.
    if (notify && IsWindow(notify)) ctl::NotifyWindowNM(notify, hwnd, &n.nmhdr, code);
    else ctl::NotifyParentNM(hwnd, &n.nmhdr, code);
  }
  // The user moved the selection to st (kept in range); the parent hears of a change.
  void UserSelect(SYSTEMTIME st, bool choose) {
    st = Clamp(st);
    // Callers change year, month and day without touching the weekday, so it is worked out again
    // here.
    st.wDayOfWeek = static_cast<WORD>(DayOfWeek(st.wYear, st.wMonth, st.wDay));
    // Has to be taken before sel is overwritten. Clicking the day already selected gives false,
    // and then only MCN_SELECT is sent.
    bool changed = Compare(st, sel, true) != 0;
    sel.wYear = st.wYear;
    sel.wMonth = st.wMonth;
    sel.wDay = st.wDay;
    sel.wDayOfWeek = st.wDayOfWeek;
    Show(sel);
    // Sent after sel and the view are updated, so a handler that asks for the selection gets the
    // new day; MCN_SELECT follows it.
    if (changed) Notify(MCN_SELCHANGE);
    if (choose && IsWindow(hwnd)) Notify(MCN_SELECT);
  }
  void Page(int months) {
    int m = viewMonth - 1 + months;
    // Integer division rounds towards zero, so negative months need the extra -11. Back from
    // January, m is -1: (-1 - 11) / 12 is -1 and the year drops, whereas -1 / 12 would be 0. The
    // next line turns -1 into month 12.
    int y = viewYear + (m < 0 ? (m - 11) / 12 : m / 12);
    m = ((m % 12) + 12) % 12 + 1;
    SYSTEMTIME st = sel;
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(m);
    // Shortens the day to fit the new month: 31 January 2024 pages to 29 February. The shortened
    // day becomes the selection, so the next page shows 29 March, not 31.
    st.wDay = static_cast<WORD>(std::min<int>(sel.wDay, DaysInMonth(y, m)));
    UserSelect(st, false);
  }
  bool TodayLine() const { return !(style & MCS_NOTODAY); }
  int GridBottom() const { return GridTop() + 6 * CellH(); }
  // Six weeks from the Sunday on or before the 1st: the first row always shows some of the
  // month before, so a month never needs a seventh row.
  SYSTEMTIME CellDate(int cell) const {
    // SYSTEMTIME puts the weekday before the day, so the 0 is the weekday and the 1 is the day of
    // the month.
    SYSTEMTIME first{static_cast<WORD>(viewYear), static_cast<WORD>(viewMonth), 0, 1};
    // A month that begins on a Sunday gets a full week of lead. March 2026 does, so cell 0 is 22
    // February and cell 7 is 1 March. At most 7 + 31 = 38 of the 42 cells are then needed.
    int lead = FirstCell() == 0 ? 7 : FirstCell();
    return caldate::AddDays(first, cell - lead);
  }
  // The date of the grid cell under a point (the neighbouring months' days included); false when
  // none.
  bool DateAt(POINT p, SYSTEMTIME* out) const {
    // Right and bottom edges are exclusive, which keeps the cell number within 0 to 41. On false,
    // out is left as it was.
    if (p.y < GridTop() || p.y >= GridBottom() || p.x < 0 || p.x >= 7 * CellW()) return false;
    *out = CellDate(((p.y - GridTop()) / CellH()) * 7 + p.x / CellW());
    return true;
  }
  void Paint(HDC hdc);
};

// Names in the program's language: the Chinese editions show "2026年12月" and one-character
// weekday names, as their calendars do.
struct CalTexts {
  const char* days[7];  // Sunday first
  const char* today;    // before the date of the today line
};

bool Chinese() {
  UINT cp = GetACP();
  return cp == 950 || cp == 936;
}

const CalTexts& Texts() {
  static const CalTexts en = {{"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"}, "Today: "};
  // Built once, on the first call, whatever the language. It keeps the pointers ACP returns, so
  // those strings have to last as long as the program.
  static const CalTexts zh = [] {
    CalTexts t = {};
    const char* names[7] = {"日", "一", "二", "三", "四", "五", "六"};
    for (int i = 0; i < 7; ++i) t.days[i] = ACP(names[i]);
    t.today = ACP("今天: ");
    return t;
  }();
  return Chinese() ? zh : en;
}

// Month must be 1 to 12, as it indexes the name table. The English form reads "December 2026".
std::string Title(int year, int month) {
  static const char* kMonths[12] = {"January", "February", "March", "April", "May", "June", "July",
                                    "August", "September", "October", "November", "December"};
  if (Chinese()) return std::to_string(year) + ACP("年") + std::to_string(month) + ACP("月");
  return std::string(kMonths[month - 1]) + " " + std::to_string(year);
}

void MonthCal::Paint(HDC hdc) {
  const CalTexts& texts = Texts();
  RECT rc;
  GetClientRect(hwnd, &rc);
  // The previous font and background mode are put back at the end, because for WM_PRINTCLIENT the
  // device context belongs to the caller.
  HGDIOBJ oldFont = SelectObject(hdc, ctl::FontOrDefault(font));
  FillRect(hdc, &rc, GetSysColorBrush(COLOR_WINDOW));
  RECT title{0, 0, 7 * CellW(), TitleH()};
  FillRect(hdc, &title, GetSysColorBrush(COLOR_ACTIVECAPTION));
  int mode = SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(COLOR_CAPTIONTEXT));
  std::string head = Title(viewYear, viewMonth);
  DrawTextA(hdc, head.c_str(), -1, &title, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
  RECT pr = PrevRect(), nr = NextRect();
  DrawFrameControl(hdc, &pr, DFC_SCROLL, DFCS_SCROLLLEFT | DFCS_FLAT);
  DrawFrameControl(hdc, &nr, DFC_SCROLL, DFCS_SCROLLRIGHT | DFCS_FLAT);
  SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
  for (int d = 0; d < 7; ++d) {
    RECT r{d * CellW(), TitleH(), (d + 1) * CellW(), GridTop()};
    DrawTextA(hdc, texts.days[d], -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  }
  // The line under the weekday names.
  RECT rule{2, GridTop() - 1, 7 * CellW() - 2, GridTop()};
  FillRect(hdc, &rule, GetSysColorBrush(COLOR_3DSHADOW));
  char buf[48];
  for (int cell = 0; cell < 42; ++cell) {
    SYSTEMTIME st = CellDate(cell);
    RECT r{(cell % 7) * CellW(), GridTop() + (cell / 7) * CellH(), (cell % 7 + 1) * CellW(),
           GridTop() + (cell / 7 + 1) * CellH()};
    // Comparing the month alone is enough: 42 consecutive days cannot reach the same month of
    // another year.
    bool inMonth = st.wMonth == viewMonth;
    bool isSel = inMonth && Compare(st, sel, true) == 0;
    if (isSel) FillRect(hdc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(hdc, GetSysColor(isSel ? COLOR_HIGHLIGHTTEXT
                                        : inMonth && InRange(st) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    snprintf(buf, sizeof buf, "%d", st.wDay);
    DrawTextA(hdc, buf, -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    // Drawn after the highlight and the number, so the red frame stays visible when today is also
    // the selected day.
    if (!(style & MCS_NOTODAYCIRCLE) && inMonth && Compare(st, today, true) == 0) {
      HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
      FrameRect(hdc, &r, red);
      DeleteObject(red);
    }
  }
  if (TodayLine()) {
    RECT line{0, GridBottom(), 7 * CellW(), GridBottom() + CellH()};
    RECT mark{line.left + 6, line.top + 3, line.left + 20, line.bottom - 3};
    if (!(style & MCS_NOTODAYCIRCLE)) {
      HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
      FrameRect(hdc, &mark, red);
      DeleteObject(red);
    }
    snprintf(buf, sizeof buf, "%s%04d/%02d/%02d", texts.today, today.wYear, today.wMonth, today.wDay);
    RECT tr = line;
    // The text starts 4 pixels after the mark's place, at x = 24, whether or not the mark is
    // drawn.
    tr.left = mark.right + 4;
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    DrawTextA(hdc, buf, -1, &tr, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOPREFIX);
  }
  SetBkMode(hdc, mode);
  SelectObject(hdc, oldFont);
}

LRESULT MonthCalMessage(HWND hwnd, MonthCal* mc, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    mc->hwnd = hwnd;
    mc->notify = reinterpret_cast<CREATESTRUCTA*>(lp)->hwndParent;
    mc->style = static_cast<DWORD>(reinterpret_cast<CREATESTRUCTA*>(lp)->style);
    // The calendar opens with today selected, and sel takes the current time of day along with the
    // date.
    GetLocalTime(&mc->today);
    mc->sel = mc->today;
    mc->viewYear = mc->today.wYear;
    mc->viewMonth = mc->today.wMonth;
    return DefWindowProcA(hwnd, msg, wp, lp);
  }
  switch (msg) {
    case WM_NCDESTROY:
      return DefWindowProcA(hwnd, msg, wp, lp);
    // Without this a dialog would use the arrow keys to move the focus, and they would never
    // arrive as WM_KEYDOWN.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFONT:
      mc->font = reinterpret_cast<HFONT>(wp);
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(mc->font);
    // Paint fills the whole client area itself, so erasing first would only cause flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      ctl::PaintScope ps(hwnd, wp);
      mc->Paint(ps.dc());
      return 0;
    }
    case WM_LBUTTONDOWN: {
      // A pop-up calendar leaves the focus where it was; one placed as a child window takes it so
      // that the keys work.
      if (!(GetWindowLongA(hwnd, GWL_STYLE) & WS_POPUP)) SetFocus(hwnd);
      POINT p = ctl::PointOf(lp);
      RECT pr = mc->PrevRect(), nr = mc->NextRect();
      if (ctl::PtIn(pr, p)) {
        mc->Page(-1);
      } else if (ctl::PtIn(nr, p)) {
        mc->Page(1);
      } else if (SYSTEMTIME day{}; mc->DateAt(p, &day)) {
        // A greyed day of the month before or after is chosen as well, and its month shown.
        SYSTEMTIME st = mc->sel;
        st.wYear = day.wYear;
        st.wMonth = day.wMonth;
        st.wDay = day.wDay;
        mc->UserSelect(st, true);
      } else if (mc->TodayLine() && p.y >= mc->GridBottom() && p.y < mc->GridBottom() + mc->CellH()) {
        SYSTEMTIME st = mc->sel;
        st.wYear = mc->today.wYear;
        st.wMonth = mc->today.wMonth;
        st.wDay = mc->today.wDay;
        mc->UserSelect(st, true);
      }
      return 0;
    }
    case WM_KEYDOWN:
      switch (wp) {
        // Steps may cross into another month, and UserSelect then turns the view; at a range limit
        // the selection stays on the bound and nothing is sent.
        case VK_LEFT: mc->UserSelect(caldate::AddDays(mc->sel, -1), false); break;
        case VK_RIGHT: mc->UserSelect(caldate::AddDays(mc->sel, 1), false); break;
        case VK_UP: mc->UserSelect(caldate::AddDays(mc->sel, -7), false); break;
        case VK_DOWN: mc->UserSelect(caldate::AddDays(mc->sel, 7), false); break;
        case VK_PRIOR: mc->Page(-1); break;
        case VK_NEXT: mc->Page(1); break;
        // The selection already stands, so Enter only reports it as chosen.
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
      // A date set by the program is refused when out of range, not moved to the bound as for the
      // user, and success sends no notification.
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
      // The caller passes room for two dates. An entry without a bound is left unwritten, so read
      // it only if its bit is in the result; a null pointer just asks for the flags.
      if (st) {
        if (mc->rangeFlags & GDTR_MIN) st[0] = mc->minDate;
        if (mc->rangeFlags & GDTR_MAX) st[1] = mc->maxDate;
      }
      return mc->rangeFlags;
    }
    case MCM_SETRANGE: {
      auto* st = reinterpret_cast<const SYSTEMTIME*>(lp);
      DWORD flags = static_cast<DWORD>(wp) & (GDTR_MIN | GDTR_MAX);
      // Flags of 0 need no dates and remove both bounds. All tests come before the first
      // assignment, so a refused call leaves the old range in force.
      if (flags && !st) return FALSE;
      if ((flags & GDTR_MIN) && !caldate::ValidDate(st[0])) return FALSE;
      if ((flags & GDTR_MAX) && !caldate::ValidDate(st[1])) return FALSE;
      if (flags == (GDTR_MIN | GDTR_MAX) && Compare(st[0], st[1], true) > 0) return FALSE;
      mc->rangeFlags = flags;
      if (flags & GDTR_MIN) mc->minDate = st[0];
      if (flags & GDTR_MAX) mc->maxDate = st[1];
      // The selection is pulled into the new range without telling the parent, and its time of day
      // is kept.
      SYSTEMTIME c = mc->Clamp(mc->sel);
      mc->sel.wYear = c.wYear;
      mc->sel.wMonth = c.wMonth;
      mc->sel.wDay = c.wDay;
      mc->Show(mc->sel);
      return TRUE;
    }
    // With a cell height of 17 the title is 23 high, the grid runs from 40 to 142, and the today
    // line and margin bring the size to 168 by 161, or 144 high without that line.
    case MCM_GETMINREQRECT: {
      auto* r = reinterpret_cast<RECT*>(lp);
      if (!r) return FALSE;
      *r = RECT{0, 0, 7 * mc->CellW(), mc->GridBottom() + (mc->TodayLine() ? mc->CellH() : 0) + 2};
      return TRUE;
    }
    // This message counts from Monday as 0, unlike DayOfWeek, where Sunday is 0.
    case MCM_GETFIRSTDAYOFWEEK: return 6;  // Sunday, as the calendar draws it
    case MCM_GETMAXSELCOUNT: return 1;
    default: break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}
// Binds MonthCalMessage and its per-window MonthCal into a plain window procedure that can be
// registered.
constexpr WNDPROC MonthCalProc = ctl::StateProc<MonthCal, MonthCalMessage>;

}  // namespace

void RegisterMonthCalClass() {
  ctl::RegisterClass(MONTHCAL_CLASSA, MonthCalProc, CS_DBLCLKS, IDC_ARROW, nullptr);
}
