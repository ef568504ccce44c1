// The date-time picker (DATETIMEPICK_CLASS): a date or time shown in fields by a format
// ("yyyy/MM/dd", "HH:mm", ...), each field edited by the arrow keys (Left/Right choose, Up/Down
// step) and by typed digits, kept within the range of DTM_SETRANGE, each change told to the
// parent as DTN_DATETIMECHANGE. Dates drop a month calendar (button, F4, Alt+Down) between
// DTN_DROPDOWN and DTN_CLOSEUP; DTS_UPDOWN shows step arrows instead; DTS_SHOWNONE adds a check
// box for "no value".
#include "platform/controls/ControlSupport.h"

#include <cstring>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/wintime.h"

namespace {

using caldate::Compare;
using caldate::DaysInMonth;

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
const char* const kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// One piece of the format: a field of the date or time, or literal text.
struct Field {
  char kind = 0;  // 0 literal; y M d H h m s t; 'w' the weekday (shown, not edited)
  int count = 0;  // letters in the format: d, dd, ddd ...
  std::string literal;
  bool Editable() const { return kind && kind != 'w'; }
};

// Splits the format left to right into runs: "yyyy/MM/dd dddd" gives y(4), "/", M(2), "/", d(2), "
// ", w(4). The rest of the picker walks this list, so a field's index here is what cur and FieldAt
// refer to.
std::vector<Field> Parse(const std::string& f) {
  std::vector<Field> out;
  for (size_t i = 0; i < f.size();) {
    char c = f[i];
    if (c == '\'') {
      // Quoted text is taken literally, so letters such as d or h inside it do not become fields.
      // Without a closing quote the text runs to the end of the format, and an empty pair ''
      // stands for one quote character.
      size_t j = f.find('\'', i + 1);
      Field lit;
      lit.literal = f.substr(i + 1, (j == std::string::npos ? f.size() : j) - i - 1);
      if (lit.literal.empty() && j == i + 1) lit.literal = "'";
      out.push_back(lit);
      i = j == std::string::npos ? f.size() : j + 1;
      continue;
    }
    if (strchr("yMdHhmst", c)) {
      size_t j = i;
      while (j < f.size() && f[j] == c) ++j;
      Field fd;
      fd.kind = c;
      fd.count = static_cast<int>(j - i);
      // Three or more d's ask for the weekday name, which follows from the date and so gets a kind
      // of its own that Editable() rejects.
      if (c == 'd' && fd.count >= 3) fd.kind = 'w';
      out.push_back(fd);
      i = j;
      continue;
    }
    // Neighbouring plain characters gather in one literal; a new one starts only after a field or
    // at the beginning.
    if (out.empty() || out.back().kind) out.push_back(Field{});
    out.back().literal.push_back(c);
    ++i;
  }
  return out;
}

// Everything one picker window remembers. Two rules hold throughout: cur is -1 or the index of an
// editable field, and a non-null cal means the calendar is down, which changes how keys, clicks
// and capture loss are handled.
struct Picker : ctl::ControlState {
  HWND hwnd = nullptr;
  DWORD style = 0;
  SYSTEMTIME st{};
  // False means "no value". st keeps the last date and time meanwhile, so ticking the check box
  // again brings them back.
  bool valid = true;
  std::string format;
  std::vector<Field> fields;
  int cur = -1;  // the field being edited
  // The number typed so far in the current field and how many digits it has; MoveField, a click on
  // a field and the Up/Down keys start it afresh.
  int typed = 0, typedDigits = 0;
  // Each limit counts only while its GDTR_ bit is set in rangeFlags.
  SYSTEMTIME minT{}, maxT{};
  DWORD rangeFlags = 0;
  HWND cal = nullptr;
  // Both fonts belong to the caller: the picker stores the handles and does not delete them.
  HFONT font = nullptr, calFont = nullptr;
  bool focused = false;

  // DTS_TIMEFORMAT (0x0009) includes the DTS_UPDOWN bit (0x0001), so all its bits must be
  // compared. It also means a time picker counts as UpDown() and has no calendar to drop.
  bool Time() const { return (style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT; }
  bool UpDown() const { return (style & DTS_UPDOWN) != 0; }
  int ButtonWidth() const { return GetSystemMetrics(SM_CXVSCROLL); }
  int CheckWidth() const { return (style & DTS_SHOWNONE) ? 16 : 0; }

  // A null or empty f restores the default for the style. The century style (0x000C) contains the
  // long-date bit (0x0004), so it has to be tested in full before the long format can be chosen.
  void SetFormat(const char* f) {
    if (f && *f) {
      format = f;
    } else if (Time()) {
      format = "HH:mm:ss";
    } else if ((style & DTS_SHORTDATECENTURYFORMAT) == DTS_SHORTDATECENTURYFORMAT || !(style & DTS_LONGDATEFORMAT)) {
      format = "yyyy/MM/dd";
    } else {
      format = "yyyy/MM/dd dddd";
    }
    fields = Parse(format);
    // Editing starts at the first editable field. A format with none leaves cur at -1, which Step
    // and Digit check before indexing fields.
    cur = -1;
    for (size_t i = 0; i < fields.size(); ++i)
      if (fields[i].Editable()) {
        cur = static_cast<int>(i);
        break;
      }
    InvalidateRect(hwnd, nullptr, TRUE);
  }

  std::string FieldText(const Field& f) const {
    char b[32];
    switch (f.kind) {
      case 0: return f.literal;
      case 'y':
        if (f.count <= 2) snprintf(b, sizeof b, f.count == 1 ? "%d" : "%02d", st.wYear % 100);
        else snprintf(b, sizeof b, "%04d", st.wYear);
        return b;
      case 'M':
        // wMonth - 1 indexes the name table, so st must hold a month from 1 to 12. "MMM" shows the
        // first three letters, "MMMM" the whole name.
        if (f.count >= 3) return f.count == 3 ? std::string(kMonthNames[st.wMonth - 1], 3) : kMonthNames[st.wMonth - 1];
        snprintf(b, sizeof b, f.count == 1 ? "%d" : "%02d", st.wMonth);
        return b;
      case 'd': snprintf(b, sizeof b, f.count == 1 ? "%d" : "%02d", st.wDay); return b;
      case 'w': {
        // The weekday is worked out from the date itself, so the text does not depend on
        // st.wDayOfWeek.
        int w = caldate::DayOfWeek(st.wYear, st.wMonth, st.wDay);
        return f.count == 3 ? std::string(kDayNames[w], 3) : kDayNames[w];
      }
      case 'H': snprintf(b, sizeof b, f.count == 1 ? "%d" : "%02d", st.wHour); return b;
      case 'h': {
        // The twelve-hour clock has no zero: hour 0 and hour 12 both show as 12, and 13 shows as
        // 1.
        int h = st.wHour % 12 == 0 ? 12 : st.wHour % 12;
        snprintf(b, sizeof b, f.count == 1 ? "%d" : "%02d", h);
        return b;
      }
      case 'm': snprintf(b, sizeof b, f.count == 1 ? "%d" : "%02d", st.wMinute); return b;
      case 's': snprintf(b, sizeof b, f.count == 1 ? "%d" : "%02d", st.wSecond); return b;
      case 't': return f.count == 1 ? std::string(st.wHour < 12 ? "A" : "P") : std::string(st.wHour < 12 ? "AM" : "PM");
      default: return {};
    }
  }
  std::string Text() const {
    std::string s;
    for (const Field& f : fields) s += FieldText(f);
    return s;
  }

  // Moves a value outside the range to the nearer limit. Compare's false makes the time of day
  // count too, so a limit can fall in the middle of a day.
  SYSTEMTIME Clamp(SYSTEMTIME t) const {
    if ((rangeFlags & GDTR_MIN) && Compare(t, minT, false) < 0) t = minT;
    if ((rangeFlags & GDTR_MAX) && Compare(t, maxT, false) > 0) t = maxT;
    return t;
  }
  bool InRange(const SYSTEMTIME& t) const {
    return !((rangeFlags & GDTR_MIN) && Compare(t, minT, false) < 0) &&
           !((rangeFlags & GDTR_MAX) && Compare(t, maxT, false) > 0);
  }

  // Sends the state already stored in the picker, so callers must update st and valid first. With
  // no value the flag is GDT_NONE, though st still carries the last date.
  void Notify() {
    NMDATETIMECHANGE n = {};
    n.dwFlags = valid ? GDT_VALID : GDT_NONE;
    n.st = st;
    ctl::NotifyParentNM(hwnd, &n.nmhdr, DTN_DATETIMECHANGE);
  }
  // The user changed the value to t: it is kept in range and, when it differs, told.
  void UserSet(SYSTEMTIME t) {
    // The day is cut to the month's length before anything else, since the checks after it need a
    // real date: 31 January moved to February becomes the 28th or 29th.
    t.wDay = static_cast<WORD>(std::min<int>(t.wDay, DaysInMonth(t.wYear, t.wMonth)));
    t = Clamp(t);
    // Computed after Clamp, because the limit may lie on another day.
    t.wDayOfWeek = static_cast<WORD>(caldate::DayOfWeek(t.wYear, t.wMonth, t.wDay));
    // Setting a value where there was none counts as a change even if the date is the same.
    bool changed = Compare(t, st, false) != 0 || !valid;
    // The new value is stored before Notify, so a handler that asks for the time gets the new one.
    st = t;
    valid = true;
    InvalidateRect(hwnd, nullptr, TRUE);
    if (changed) Notify();
  }

  // Steps the current field by delta, wrapping within the field (years stay within 1601..9999).
  void Step(int delta) {
    if (cur < 0 || !valid) return;
    SYSTEMTIME t = st;
    // The added span keeps the remainder from going negative: minute 0 stepped down gives (-1 % 60
    // + 60) % 60 = 59, and month 12 stepped up gives 1 + 12 % 12 = 1. No carry goes to the
    // neighbouring field.
    auto wrap = [](int v, int lo, int hi) { return lo + (((v - lo) % (hi - lo + 1)) + (hi - lo + 1)) % (hi - lo + 1); };
    switch (fields[cur].kind) {
      case 'y': t.wYear = static_cast<WORD>(std::clamp(t.wYear + delta, 1601, 9999)); break;
      case 'M': t.wMonth = static_cast<WORD>(wrap(t.wMonth + delta, 1, 12)); break;
      case 'd': t.wDay = static_cast<WORD>(wrap(t.wDay + delta, 1, DaysInMonth(t.wYear, t.wMonth))); break;
      case 'H':
      case 'h': t.wHour = static_cast<WORD>(wrap(t.wHour + delta, 0, 23)); break;
      case 'm': t.wMinute = static_cast<WORD>(wrap(t.wMinute + delta, 0, 59)); break;
      case 's': t.wSecond = static_cast<WORD>(wrap(t.wSecond + delta, 0, 59)); break;
      // Either direction swaps morning and afternoon, so delta's sign does not matter here.
      case 't': t.wHour = static_cast<WORD>((t.wHour + 12) % 24); break;
      default: return;
    }
    // A step that would leave the range is refused rather than clamped to some other value.
    t.wDay = static_cast<WORD>(std::min<int>(t.wDay, DaysInMonth(t.wYear, t.wMonth)));
    // UserSet would clamp, so the refusal has to come before it.
    if (!InRange(t)) return;
    UserSet(t);
  }

  // A digit typed into the current field: the digits typed so far make its value; a full field
  // moves on to the next one.
  void Digit(int d) {
    if (cur < 0 || !valid) return;
    const Field& f = fields[cur];
    // Matches what FieldText shows: two digits for y and yy, four for longer years, two for the
    // other fields.
    int maxDigits = f.kind == 'y' ? (f.count <= 2 ? 2 : 4) : 2;
    if (!strchr("yMdHhms", f.kind)) return;
    typed = typed * 10 + d;
    ++typedDigits;
    SYSTEMTIME t = st;
    int v = typed;
    switch (f.kind) {
      case 'y':
        // The digits stay in typed without touching st, so the half-typed year 202 is never shown
        // or told to the parent.
        if (typedDigits < maxDigits) return;  // a year takes effect when whole
        t.wYear = static_cast<WORD>(maxDigits == 2 ? 2000 + v : std::clamp(v, 1601, 9999));
        break;
      // A number too big for the field starts again from the last digit: 1 then 3 is no month, so
      // it becomes 3 with one digit typed. A leading 0 is remembered but not stored, as there is
      // no month 0; 0 then 5 gives May. The day works the same way, against the length of the
      // current month.
      case 'M': if (v < 1 || v > 12) { typed = d; typedDigits = 1; v = d; } if (v >= 1) t.wMonth = static_cast<WORD>(v); break;
      case 'd': if (v < 1 || v > DaysInMonth(t.wYear, t.wMonth)) { typed = d; typedDigits = 1; v = d; } if (v >= 1) t.wDay = static_cast<WORD>(v); break;
      // Zero is a real hour, so only the upper bound is checked: 7 then 8 makes 78, which becomes
      // 8, and the field waits for another digit.
      case 'H': if (v > 23) { typed = d; typedDigits = 1; v = d; } t.wHour = static_cast<WORD>(v); break;
      // The typed hour keeps the current half of the day: 4 typed at 15:00 gives 16, and 12 gives
      // 12 in the afternoon but 0 in the morning.
      case 'h': if (v < 1 || v > 12) { typed = d; typedDigits = 1; v = d; } if (v >= 1) t.wHour = static_cast<WORD>(v % 12 + (st.wHour >= 12 ? 12 : 0)); break;
      case 'm': if (v > 59) { typed = d; typedDigits = 1; v = d; } t.wMinute = static_cast<WORD>(v); break;
      case 's': if (v > 59) { typed = d; typedDigits = 1; v = d; } t.wSecond = static_cast<WORD>(v); break;
      default: return;
    }
    UserSet(t);
    if (typedDigits >= maxDigits) MoveField(1);
  }

  // Looks past literals and the weekday for the next editable field in the direction dir. At
  // either end cur stays where it is, but the typed digits are dropped all the same, so the next
  // digit begins a new number.
  void MoveField(int dir) {
    typed = typedDigits = 0;
    for (int i = cur + dir; i >= 0 && i < static_cast<int>(fields.size()); i += dir)
      if (fields[i].Editable()) {
        cur = i;
        break;
      }
    InvalidateRect(hwnd, nullptr, TRUE);
  }

  RECT TextRect() const {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return RECT{2 + CheckWidth(), 2, rc.right - 2 - ButtonWidth(), rc.bottom - 2};
  }
  RECT ButtonRect() const {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return RECT{rc.right - 2 - ButtonWidth(), 2, rc.right - 2, rc.bottom - 2};
  }
  // Measures the fields from the same start and with the same text as Paint, so a click lands on
  // the field drawn there; the two must be changed together. Returns -1 over a literal, the
  // weekday or the space after the last field.
  int FieldAt(int x) const {
    ctl::ClientDC dc(hwnd, font);
    int pos = TextRect().left + 1;
    for (size_t i = 0; i < fields.size(); ++i) {
      std::string s = FieldText(fields[i]);
      SIZE sz{0, 0};
      if (dc.dc()) GetTextExtentPoint32A(dc.dc(), s.c_str(), static_cast<int>(s.size()), &sz);
      if (x < pos + sz.cx) return fields[i].Editable() ? static_cast<int>(i) : -1;
      pos += sz.cx;
    }
    return -1;
  }

  void Drop();
  void CloseUp(bool take);
  void Paint(HDC hdc);
};

void Picker::Drop() {
  // Nothing drops when a calendar is already down, when step arrows take the button's place, or
  // when there is no value to start from.
  if (cal || UpDown() || !valid) return;
  RECT wr;
  GetWindowRect(hwnd, &wr);
  // Created hidden at a token size; the real size is known only after the font is set and the
  // calendar has been asked for it. The picker is its owner and handles its MCN_SELECT in
  // WM_NOTIFY.
  cal = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, MONTHCAL_CLASSA, "", WS_POPUP | WS_BORDER, wr.left, wr.bottom, 10,
                        10, hwnd, nullptr, nullptr, nullptr);
  if (!cal) return;
  if (calFont) SendMessageA(cal, WM_SETFONT, reinterpret_cast<WPARAM>(calFont), FALSE);
  SYSTEMTIME range[2] = {minT, maxT};
  SendMessageA(cal, MCM_SETRANGE, rangeFlags, reinterpret_cast<LPARAM>(range));
  SendMessageA(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&st));
  RECT req{};
  SendMessageA(cal, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&req));
  // The parent may adjust the calendar (its range ...) on DTN_DROPDOWN, before it is shown.
  NMHDR hdr = {};
  ctl::NotifyParentNM(hwnd, &hdr, DTN_DROPDOWN);
  // The handler may have destroyed the picker or caused CloseUp, which clears cal.
  if (!IsWindow(hwnd) || !cal) return;
  // SWP_NOACTIVATE leaves the focus with the picker; losing it would close the calendar again
  // through WM_KILLFOCUS.
  SetWindowPos(cal, HWND_TOPMOST, wr.left, wr.bottom, req.right + 2, req.bottom + 2, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // With the capture, clicks outside the picker reach its WM_LBUTTONDOWN, which either passes them
  // to the calendar or closes it.
  SetCapture(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Closes the calendar and, if take is set, adopts its date. Without a calendar it does nothing, so
// callers need not check.
void Picker::CloseUp(bool take) {
  if (!cal) return;
  SYSTEMTIME chosen{};
  // The choice must be read while the calendar window still exists.
  bool got = take && SendMessageA(cal, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&chosen));
  HWND c = cal;
  // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED straight back
  // to this window, and a cal still set would start a second CloseUp inside this one.
  cal = nullptr;
  if (GetCapture() == hwnd) ReleaseCapture();
  DestroyWindow(c);
  InvalidateRect(hwnd, nullptr, TRUE);
  NMHDR hdr = {};
  ctl::NotifyParentNM(hwnd, &hdr, DTN_CLOSEUP);
  if (!IsWindow(hwnd)) return;
  if (got) {
    // Only the date comes from the calendar; the time of day is kept. UserSet tells the parent
    // after DTN_CLOSEUP, and says nothing if the same date was chosen.
    SYSTEMTIME t = st;
    t.wYear = chosen.wYear;
    t.wMonth = chosen.wMonth;
    t.wDay = chosen.wDay;
    UserSet(t);
  }
}

void Picker::Paint(HDC hdc) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  HGDIOBJ oldFont = SelectObject(hdc, ctl::FontOrDefault(font));
  bool enabled = IsWindowEnabled(hwnd) != FALSE;
  FillRect(hdc, &rc, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_3DFACE));
  DrawEdge(hdc, &rc, EDGE_SUNKEN, BF_RECT);
  if (style & DTS_SHOWNONE) {
    // A 13-pixel box centred in height: in a client area 24 high it runs from 5 to 18. It fits in
    // the 16 pixels CheckWidth sets aside.
    RECT cb{4, (rc.bottom - 13) / 2, 17, (rc.bottom - 13) / 2 + 13};
    DrawFrameControl(hdc, &cb, DFC_BUTTON, DFCS_BUTTONCHECK | (valid ? DFCS_CHECKED : 0));
  }
  RECT tr = TextRect();
  int x = tr.left + 1;
  int mode = SetBkMode(hdc, TRANSPARENT);
  for (size_t i = 0; i < fields.size(); ++i) {
    std::string s = FieldText(fields[i]);
    SIZE sz{0, 0};
    GetTextExtentPoint32A(hdc, s.c_str(), static_cast<int>(s.size()), &sz);
    RECT fr{x, tr.top, x + sz.cx, tr.bottom};
    // The current field is highlighted only while keys would edit it, so not while the calendar is
    // down and takes them.
    bool hot = focused && valid && static_cast<int>(i) == cur && !cal;
    if (hot) FillRect(hdc, &fr, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(hdc, GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : (enabled && valid) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    DrawTextA(hdc, s.c_str(), static_cast<int>(s.size()), &fr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    x += sz.cx;
  }
  SetBkMode(hdc, mode);
  RECT b = ButtonRect();
  if (UpDown()) {
    RECT up{b.left, b.top, b.right, (b.top + b.bottom) / 2}, down{b.left, (b.top + b.bottom) / 2, b.right, b.bottom};
    DrawFrameControl(hdc, &up, DFC_SCROLL, DFCS_SCROLLUP);
    DrawFrameControl(hdc, &down, DFC_SCROLL, DFCS_SCROLLDOWN);
  } else {
    DrawFrameControl(hdc, &b, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (cal ? DFCS_PUSHED | DFCS_FLAT : 0));
  }
  SelectObject(hdc, oldFont);
}

// Handles the messages for one window, with p as its state. Handlers of the parent run inside many
// of these cases and may destroy the window, hence the IsWindow checks after such calls.
LRESULT PickerMessage(HWND hwnd, Picker* p, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    // hwnd and style come before SetFormat, which invalidates the window and picks the default
    // format from the style. The style is copied only here, so a later change of the window's
    // style is not noticed.
    p->hwnd = hwnd;
    p->style = static_cast<DWORD>(reinterpret_cast<CREATESTRUCTA*>(lp)->style);
    GetLocalTime(&p->st);
    p->st.wMilliseconds = 0;
    p->SetFormat(nullptr);
    return DefWindowProcA(hwnd, msg, wp, lp);
  }
  switch (msg) {
    case WM_NCDESTROY:
      // The calendar is an owned window and may already be gone. It is destroyed directly rather
      // than through CloseUp, so no DTN_CLOSEUP is sent from here.
      if (p->cal && IsWindow(p->cal)) DestroyWindow(p->cal);
      return DefWindowProcA(hwnd, msg, wp, lp);
    // While the calendar is down every key is the picker's (Enter chooses, Escape closes), as a
    // dropped combo box asks for them too.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (p->cal ? DLGC_WANTALLKEYS : 0);
    case WM_SETFONT:
      p->font = reinterpret_cast<HFONT>(wp);
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(p->font);
    // Paint fills the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      ctl::PaintScope ps(hwnd, wp);
      p->Paint(ps.dc());
      return 0;
    }
    case WM_SETFOCUS:
      p->focused = true;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_KILLFOCUS:
      p->focused = false;
      p->CloseUp(false);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETTEXT: {
      std::string s = p->valid ? p->Text() : std::string();
      if (!lp || wp == 0) return 0;
      // wp counts the terminating zero: a buffer of 5 receives "09:3" from "09:30" and the result
      // is 4. The check for 0 above keeps wp - 1 from wrapping round.
      size_t n = std::min(s.size(), static_cast<size_t>(wp) - 1);
      memcpy(reinterpret_cast<char*>(lp), s.data(), n);
      reinterpret_cast<char*>(lp)[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return p->valid ? static_cast<LRESULT>(p->Text().size()) : 0;
    case WM_LBUTTONDOWN: {
      POINT pt = ctl::PointOf(lp);
      if (p->cal) {
        // While the calendar is down this window has the capture: clicks in the calendar go
        // there, any other closes it.
        POINT s = pt;
        // The calendar is a separate pop-up, so the point goes through screen coordinates to be
        // tested and then into the calendar's own for the forwarded click.
        ClientToScreen(hwnd, &s);
        RECT cr;
        GetWindowRect(p->cal, &cr);
        if (ctl::PtIn(cr, s)) {
          ScreenToClient(p->cal, &s);
          SendMessageA(p->cal, WM_LBUTTONDOWN, wp, MAKELPARAM(s.x, s.y));
        } else {
          p->CloseUp(false);
        }
        return 0;
      }
      SetFocus(hwnd);
      // Taking the focus runs other windows' handlers, which may destroy this one.
      if (!IsWindow(hwnd)) return 0;
      if ((p->style & DTS_SHOWNONE) && pt.x < 2 + p->CheckWidth()) {
        p->valid = !p->valid;
        InvalidateRect(hwnd, nullptr, TRUE);
        p->Notify();
        return 0;
      }
      RECT b = p->ButtonRect();
      if (ctl::PtIn(b, pt)) {
        if (p->UpDown()) p->Step(pt.y < (b.top + b.bottom) / 2 ? 1 : -1);
        else p->Drop();
        return 0;
      }
      // A click on a literal or the weekday gives -1 and leaves the current field alone.
      int f = p->FieldAt(pt.x);
      if (f >= 0) {
        p->cur = f;
        p->typed = p->typedDigits = 0;
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      if (p->cal) {
        // Enter takes the calendar's date; Escape, F4 and Alt+Up leave the value as it was. Other
        // keys move the selection in the calendar, which changes nothing here until it is chosen.
        if (wp == VK_RETURN) p->CloseUp(true);
        else if (wp == VK_ESCAPE || wp == VK_F4 || (msg == WM_SYSKEYDOWN && wp == VK_UP)) p->CloseUp(false);
        else SendMessageA(p->cal, WM_KEYDOWN, wp, lp);
        return 0;
      }
      // Alt+Down drops the calendar; other Alt combinations go on to the default handling, which
      // the system menu and Alt+F4 depend on.
      if (msg == WM_SYSKEYDOWN) {
        if (wp == VK_DOWN) p->Drop();
        else return DefWindowProcA(hwnd, msg, wp, lp);
        return 0;
      }
      switch (wp) {
        case VK_LEFT: p->MoveField(-1); break;
        case VK_RIGHT: p->MoveField(1); break;
        // A step ends any half-typed number, so the next digit does not add to it.
        case VK_UP: p->typed = p->typedDigits = 0; p->Step(1); break;
        case VK_DOWN: p->typed = p->typedDigits = 0; p->Step(-1); break;
        case VK_F4: p->Drop(); break;
        case VK_SPACE:
          if (p->style & DTS_SHOWNONE) {
            p->valid = !p->valid;
            InvalidateRect(hwnd, nullptr, TRUE);
            p->Notify();
          }
          break;
        default: break;
      }
      return 0;
    }
    case WM_CHAR:
      if (wp >= '0' && wp <= '9') p->Digit(static_cast<int>(wp - '0'));
      return 0;
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lp);
      // The calendar is destroyed here from inside its own notification, which relies on a
      // control's state living until its running call has returned.
      if (p->cal && hdr->hwndFrom == p->cal && hdr->code == MCN_SELECT) p->CloseUp(true);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Another window has taken the capture, so clicks outside would no longer arrive here to
      // close the calendar.
      if (p->cal && reinterpret_cast<HWND>(lp) != hwnd) p->CloseUp(false);
      return 0;

    case DTM_GETSYSTEMTIME: {
      auto* st = reinterpret_cast<SYSTEMTIME*>(lp);
      if (!st) return GDT_ERROR;
      // The caller's structure is left untouched when there is no value.
      if (!p->valid) return GDT_NONE;
      *st = p->st;
      return GDT_VALID;
    }
    case DTM_SETSYSTEMTIME: {
      if (wp == GDT_NONE) {
        // "No value" is accepted only where the check box can show it.
        if (!(p->style & DTS_SHOWNONE)) return FALSE;
        p->valid = false;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
      }
      auto* st = reinterpret_cast<const SYSTEMTIME*>(lp);
      // Unlike a value typed by the user, one set by the program is refused when out of range, not
      // clamped. The parent is not notified of it, since it did not come from the user.
      if (wp != GDT_VALID || !st || !caldate::ValidDate(*st) || !p->InRange(*st)) return FALSE;
      p->st = *st;
      p->st.wDayOfWeek = static_cast<WORD>(caldate::DayOfWeek(st->wYear, st->wMonth, st->wDay));
      p->valid = true;
      if (p->cal) SendMessageA(p->cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&p->st));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case DTM_GETRANGE: {
      auto* st = reinterpret_cast<SYSTEMTIME*>(lp);
      if (st) {
        // lp points to two entries, minimum then maximum; an entry without a limit is not written.
        if (p->rangeFlags & GDTR_MIN) st[0] = p->minT;
        if (p->rangeFlags & GDTR_MAX) st[1] = p->maxT;
      }
      return p->rangeFlags;
    }
    case DTM_SETRANGE: {
      auto* st = reinterpret_cast<const SYSTEMTIME*>(lp);
      DWORD flags = static_cast<DWORD>(wp) & (GDTR_MIN | GDTR_MAX);
      // Everything is checked before anything is stored, so a refused call leaves the old range in
      // force. Flags of 0 remove both limits and need no array.
      if (flags && !st) return FALSE;
      if ((flags & GDTR_MIN) && !caldate::ValidDate(st[0])) return FALSE;
      if ((flags & GDTR_MAX) && !caldate::ValidDate(st[1])) return FALSE;
      p->rangeFlags = flags;
      if (flags & GDTR_MIN) p->minT = st[0];
      if (flags & GDTR_MAX) p->maxT = st[1];
      // Clamp reads the flags and limits, so they must be stored first. The value may move here
      // without a DTN_DATETIMECHANGE.
      p->st = p->Clamp(p->st);
      if (p->cal) SendMessageA(p->cal, MCM_SETRANGE, wp, lp);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case DTM_SETFORMATA: p->SetFormat(reinterpret_cast<const char*>(lp)); return TRUE;
    case DTM_GETMONTHCAL: return reinterpret_cast<LRESULT>(p->cal);
    // Used the next time Drop creates a calendar; one already down keeps its font.
    case DTM_SETMCFONT: p->calFont = reinterpret_cast<HFONT>(wp); return 0;
    case DTM_GETMCFONT: return reinterpret_cast<LRESULT>(p->calFont);
    default: break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}
constexpr WNDPROC PickerProc = ctl::StateProc<Picker, PickerMessage>;

}  // namespace

// Must run before the first window of this class is created, or CreateWindowEx fails for want of
// the class.
void RegisterDateTimeClass() {
  ctl::RegisterClass(DATETIMEPICK_CLASSA, PickerProc, CS_DBLCLKS, IDC_ARROW, nullptr);
}
