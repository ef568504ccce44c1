// The tool-tip control (TOOLTIPS_CLASS): a topmost pop-up that shows the text of the tool under
// the pointer after the initial delay (a timer), hides it after the auto-pop delay, on a click,
// or when the pointer leaves the tool. Tools are rectangles of a window or whole windows
// (TTF_IDISHWND); their mouse messages come by TTM_RELAYEVENT or, with TTF_SUBCLASS, straight
// from the tool's window. Text is fixed, or asked of the tool's window by TTN_GETDISPINFO
// (TTN_NEEDTEXT) when it is LPSTR_TEXTCALLBACK. Tracking tools (TTF_TRACK) are shown where and
// when the program says.
#include "platform/controls/ControlSupport.h"

#include <strings.h>

#include <cstring>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/resstrings.h"

namespace {

// The string table's text of a MAKEINTRESOURCE id; empty when the table has none.
std::string ResourceText(LPCSTR id) {
  // A MAKEINTRESOURCE value carries its number in the pointer bits themselves, so it is converted
  // back and never dereferenced. Callers check IS_INTRESOURCE first.
  std::string_view text;
  if (!FindResourceString(static_cast<UINT>(reinterpret_cast<UINT_PTR>(id)), &text)) return {};
  return std::string(text);
}

// The one property name is shared by the tips, so a window holds at most one Subclass record:
// DoSubclass leaves a window alone that already has one, and Unsubclass checks whose it is.
constexpr const char* kSubclassProp = "ToolTipSubclass";

// One registered tool, identified by the pair hwnd and id. With TTF_IDISHWND the id is itself the
// HWND of the tool and hwnd is the window that gets the notifications.
struct Tool {
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  // In client coordinates of hwnd. Hit testing ignores it for TTF_IDISHWND tools.
  RECT rect{};
  HINSTANCE hinst = nullptr;
  // True when the text has to be asked for at show time; text is then empty until an answer with
  // TTF_DI_SETITEM is stored.
  bool callback = false;
  std::string text;
  LPARAM lParam = 0;
};

// The window procedure a TTF_SUBCLASS tool had, and the tip its mouse messages go to.
struct Subclass {
  WNDPROC old = nullptr;
  HWND tip = nullptr;
};

// State of one tip window. current and tracking are indexes into tools, with -1 for none, so
// whoever erases a tool must shift them. While tracking is set it takes precedence over current,
// and relayed mouse input is ignored.
struct Tip : ctl::ControlState {
  HWND hwnd = nullptr;
  DWORD style = 0;
  std::vector<Tool> tools;
  bool active = true;
  int current = -1;  // the tool under the pointer
  bool shown = false;
  int tracking = -1;  // the tracking tool shown, if any
  POINT trackPos{0, 0};
  int initial = 500, autopop = 5000, reshow = 100;
  bool customDelays[3] = {false, false, false};
  DWORD lastHide = 0;
  // Makes the next tool use the short reshow delay instead of the initial one; a click or the
  // pointer leaving the window clears it.
  bool recentlyShown = false;
  // Zero or less means a single line of any length; a positive value wraps the text at that many
  // pixels.
  int maxWidth = -1;
  RECT margin{0, 0, 0, 0};
  // CLR_INVALID stands for the system tip colour, which is looked up at each use and so follows a
  // change of the system colours.
  COLORREF bk = CLR_INVALID, fg = CLR_INVALID;
  HFONT font = nullptr;
  // The text last put up, which Paint draws and WM_GETTEXT returns. Hide leaves it in place, so it
  // does not tell whether the tip is visible.
  std::string shownText;
  // The start value lies outside the 16-bit range of mouse coordinates, so the first move always
  // counts as a new position.
  POINT lastPt{-100000, -100000};

  bool Same(const Tool& t, HWND hwnd, UINT_PTR id) const { return t.hwnd == hwnd && t.id == id; }
  int Find(HWND hwnd, UINT_PTR id) const {
    for (size_t i = 0; i < tools.size(); ++i)
      if (Same(tools[i], hwnd, id)) return static_cast<int>(i);
    return -1;
  }
  int Find(const TOOLINFOA* ti) const { return ti ? Find(ti->hwnd, ti->uId) : -1; }

  // The tool at a point given in the client coordinates of window w.
  int HitTest(HWND w, POINT p) const {
    // The first match in order of adding wins where tools overlap. Tracking tools never match, as
    // the program alone shows them.
    for (size_t i = 0; i < tools.size(); ++i) {
      const Tool& t = tools[i];
      if (t.flags & TTF_TRACK) continue;
      if (t.flags & TTF_IDISHWND) {
        HWND tw = reinterpret_cast<HWND>(t.id);
        // A move over a child window counts for the whole-window tool around it; a rectangle tool
        // needs its own window exactly.
        if (tw == w || IsChild(tw, w)) return static_cast<int>(i);
        continue;
      }
      if (t.hwnd != w) continue;
      if (ctl::PtIn(t.rect, p)) return static_cast<int>(i);
    }
    return -1;
  }

  // Fixed text is returned as stored. For a callback tool the owner window is asked synchronously,
  // so its handler may change the tool list or destroy the tip before this returns; that is why
  // Show checks both again afterwards.
  std::string TextOf(int i) {
    Tool& t = tools[i];
    if (!t.callback) return t.text;
    NMTTDISPINFOA di = {};
    di.uFlags = t.flags;
    di.lParam = t.lParam;
    di.hinst = t.hinst;
    di.hdr.hwndFrom = hwnd;
    di.hdr.idFrom = t.id;
    di.hdr.code = TTN_GETDISPINFOA;
    HWND to = t.hwnd;
    if (to) SendMessageA(to, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&di));
    std::string s;
    // An owner that answers with the callback marker again gives no text. This test must come
    // first, because the marker is not a resource id and the later branch would read it as a
    // string pointer.
    if (di.lpszText == LPSTR_TEXTCALLBACKA) {
      s.clear();
    } else if (di.hinst && di.lpszText && IS_INTRESOURCE(di.lpszText)) {
      s = ResourceText(di.lpszText);
    } else if (di.lpszText && !IS_INTRESOURCE(di.lpszText)) {
      s = di.lpszText;
    } else {
      // The handler left lpszText alone and wrote into szText. The length is bounded because 80
      // characters may fill the array without a terminator.
      s.assign(di.szText, strnlen(di.szText, sizeof di.szText));
    }
    // With TTF_DI_SETITEM the answer becomes the tool's fixed text and the owner is not asked
    // again.
    if (IsWindow(hwnd) && (di.uFlags & TTF_DI_SETITEM) && i < static_cast<int>(tools.size())) {
      tools[i].callback = false;
      tools[i].text = s;
    }
    return s;
  }

  // Gives the window size and leaves the bare text size in textRect. The 6 and 4 pixels are the
  // insets of 3 and 2 per side that Paint applies: a 60 by 13 text without margins gives a 66 by
  // 17 window.
  SIZE Measure(const std::string& s, RECT* textRect) const {
    ctl::ClientDC dc(hwnd, font);
    RECT r{0, 0, maxWidth > 0 ? maxWidth : 32767, 0};
    UINT fmt = DT_CALCRECT | DT_NOPREFIX | (maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
    // Unless the tip has TTS_NOPREFIX, an ampersand is taken as a mnemonic mark. Paint must choose
    // the same flags, or the text would not fit the size measured here.
    if (!(style & TTS_NOPREFIX)) fmt &= ~DT_NOPREFIX;
    if (dc.dc()) DrawTextA(dc.dc(), s.c_str(), static_cast<int>(s.size()), &r, fmt);
    *textRect = r;
    return SIZE{r.right - r.left + 6 + margin.left + margin.right, r.bottom - r.top + 4 + margin.top + margin.bottom};
  }

  // Shows tool i's tip: near the pointer, centred below the tool, or at the tracking position.
  void Show(int i) {
    std::string s = TextOf(i);
    if (!IsWindow(hwnd) || i >= static_cast<int>(tools.size())) return;
    // A tool without text takes down whatever tip is up rather than leaving an empty box or the
    // old text.
    if (s.empty()) {
      Hide();
      return;
    }
    const Tool& t = tools[i];
    shownText = s;
    RECT tr;
    SIZE sz = Measure(s, &tr);
    POINT at;
    if (t.flags & TTF_TRACK) {
      at = trackPos;
      if (!(t.flags & TTF_ABSOLUTE)) at.y += 0;
    } else if (t.flags & TTF_CENTERTIP) {
      RECT r = t.rect;
      // A whole-window tool has no rectangle of its own in use, so its current client area is
      // taken.
      if (t.flags & TTF_IDISHWND) GetClientRect(reinterpret_cast<HWND>(t.id), &r);
      HWND owner = (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd;
      POINT c{(r.left + r.right) / 2, r.bottom};
      ClientToScreen(owner, &c);
      // The tip sits 2 pixels under the tool with the midpoints aligned: for a centre at x = 100
      // and a tip 66 wide, the left edge is 67.
      at = POINT{c.x - sz.cx / 2, c.y + 2};
    } else {
      GetCursorPos(&at);
      at.y += 20;
    }
    NMHDR hdr{hwnd, t.id, TTN_SHOW};
    // TTN_SHOW goes out before the window appears. A nonzero answer means the owner has placed the
    // tip itself, so the position worked out above is dropped through SWP_NOMOVE, while the size
    // still applies.
    LRESULT moved = t.hwnd ? SendMessageA(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&hdr)) : 0;
    if (!IsWindow(hwnd)) return;
    UINT flags = SWP_NOACTIVATE | SWP_SHOWWINDOW | (moved ? SWP_NOMOVE : 0);
    SetWindowPos(hwnd, HWND_TOPMOST, at.x, at.y, sz.cx, sz.cy, flags);
    InvalidateRect(hwnd, nullptr, TRUE);
    shown = true;
    recentlyShown = true;
    KillTimer(hwnd, TOOLTIP_TIMER_SHOW);
    // Each showing restarts the auto-pop period. A tracking tip gets no such timer and stays until
    // the program ends it.
    if (!(t.flags & TTF_TRACK)) SetTimer(hwnd, TOOLTIP_TIMER_POP, static_cast<UINT>(autopop), nullptr);
  }

  // Cancels a pending show as well as a visible tip, so it is useful even when nothing is up.
  // TTN_POP names the tool by the present indexes, which is why callers change current or tracking
  // only after this call.
  void Hide() {
    KillTimer(hwnd, TOOLTIP_TIMER_SHOW);
    KillTimer(hwnd, TOOLTIP_TIMER_POP);
    if (!shown) return;
    // Cleared before the notification, so a handler that pops the tip again returns early and
    // TTN_POP is not sent twice.
    shown = false;
    int i = tracking >= 0 ? tracking : current;
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    if (i >= 0 && i < static_cast<int>(tools.size()) && tools[i].hwnd) {
      NMHDR hdr{hwnd, tools[i].id, TTN_POP};
      SendMessageA(tools[i].hwnd, WM_NOTIFY, tools[i].id, reinterpret_cast<LPARAM>(&hdr));
    }
  }

  // A mouse message of a tool's window, relayed or seen through the subclass.
  void Relay(const MSG& m) {
    if (!active || tracking >= 0) return;
    switch (m.message) {
      case WM_MOUSEMOVE: {
        POINT p = ctl::PointOf(m.lParam);
        // Windows can send WM_MOUSEMOVE without any movement. A repeat is skipped only while over
        // a tool; over none, the hit test runs again and finds a tool added meanwhile.
        if (p.x == lastPt.x && p.y == lastPt.y && current >= 0) return;
        lastPt = p;
        int i = HitTest(m.hwnd, p);
        // Moving within the same tool neither restarts the delay nor brings back a tip that a
        // click or the auto-pop took down, because current survives both.
        if (i == current) return;
        bool wasShown = shown;
        Hide();
        current = i;
        if (i < 0) {
          // Remembers across a gap between tools that a tip was up: crossing from a shown tip over
          // empty space into another tool waits reshow (100) and not initial (500).
          recentlyShown = wasShown;
          return;
        }
        // Moving from one tip straight to another tool shows the next one soon.
        SetTimer(hwnd, TOOLTIP_TIMER_SHOW, static_cast<UINT>(wasShown || recentlyShown ? reshow : initial), nullptr);
        return;
      }
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_RBUTTONDOWN:
      case WM_RBUTTONUP:
      case WM_MBUTTONDOWN:
      case WM_MBUTTONUP:
      case WM_MOUSEWHEEL:
      case WM_NCMOUSEMOVE:
        Hide();
        recentlyShown = false;
        KillTimer(hwnd, TOOLTIP_TIMER_SHOW);
        return;
      case WM_MOUSELEAVE:
        Hide();
        current = -1;
        recentlyShown = false;
        // Forgets the position so that re-entering at the very same point is treated as a move.
        lastPt = POINT{-100000, -100000};
        return;
      default: return;
    }
  }

  // A negative time selects the default drawn from the double-click time. TTDT_AUTOMATIC sets the
  // three delays in fixed proportion: 500 gives 500 initial, 5000 auto-pop and 100 reshow.
  void SetDelays(WPARAM which, int ms) {
    switch (which) {
      case TTDT_AUTOMATIC: {
        int base = ms < 0 ? static_cast<int>(GetDoubleClickTime()) : ms;
        initial = base;
        autopop = base * 10;
        reshow = base / 5;
        break;
      }
      case TTDT_INITIAL: initial = ms < 0 ? static_cast<int>(GetDoubleClickTime()) : ms; break;
      case TTDT_AUTOPOP: autopop = ms < 0 ? static_cast<int>(GetDoubleClickTime()) * 10 : ms; break;
      case TTDT_RESHOW: reshow = ms < 0 ? static_cast<int>(GetDoubleClickTime()) / 5 : ms; break;
      default: break;
    }
  }

  void Unsubclass(const Tool& t);
  void DoSubclass(const Tool& t);
  void Paint(HDC hdc);
};

// Stands in front of a tool window's own procedure: it relays mouse messages to the tip, then
// passes every message on, so the window behaves as before.
LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* sc = static_cast<Subclass*>(GetPropA(hwnd, kSubclassProp));
  if (!sc) return DefWindowProcA(hwnd, msg, wp, lp);
  // Copied now because the record is deleted on WM_NCDESTROY, before the final call below needs
  // the procedure.
  WNDPROC old = sc->old;
  if ((msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || msg == WM_MOUSELEAVE || msg == WM_NCMOUSEMOVE) {
    if (msg == WM_MOUSEMOVE) {
      // A leave request is used up once WM_MOUSELEAVE is posted, so it is renewed on each move;
      // without it the tip would not learn that the pointer had left.
      TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, hwnd, 0};
      TrackMouseEvent(&tme);
    }
    if (IsWindow(sc->tip)) {
      MSG m{hwnd, msg, wp, lp, static_cast<DWORD>(GetMessageTime()), {}};
      SendMessageA(sc->tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
    }
  }
  // The window's last message: the record must be freed here, as no later call could reach it.
  if (msg == WM_NCDESTROY) {
    RemovePropA(hwnd, kSubclassProp);
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    delete sc;
  }
  return CallWindowProcA(old, hwnd, msg, wp, lp);
}

void Tip::DoSubclass(const Tool& t) {
  HWND w = (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd;
  if (!IsWindow(w) || GetPropA(w, kSubclassProp)) return;
  auto* sc = new Subclass;
  sc->tip = hwnd;
  // The property is set before the procedure is swapped, so SubclassProc finds its record from its
  // first message on.
  SetPropA(w, kSubclassProp, sc);
  sc->old = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc)));
}

// The argument must be the element inside tools, not a copy, since the loop tells it from the
// others by address.
void Tip::Unsubclass(const Tool& t) {
  HWND w = (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd;
  if (!IsWindow(w)) return;
  auto* sc = static_cast<Subclass*>(GetPropA(w, kSubclassProp));
  if (!sc || sc->tip != hwnd) return;
  // Another tool of this tip may still use the window.
  for (const Tool& o : tools) {
    if (&o == &t || !(o.flags & TTF_SUBCLASS)) continue;
    HWND ow = (o.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(o.id) : o.hwnd;
    if (ow == w) return;
  }
  // Restoring the old procedure is possible only while ours is still the outermost; otherwise it
  // would cut off a procedure installed later.
  if (GetWindowLongPtrA(w, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&SubclassProc)) {
    SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sc->old));
    RemovePropA(w, kSubclassProp);
    delete sc;
  } else {
    sc->tip = nullptr;  // someone subclassed after us: stay in the chain, relay nothing
  }
}

void Tip::Paint(HDC hdc) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  HBRUSH br = CreateSolidBrush(bk == CLR_INVALID ? GetSysColor(COLOR_INFOBK) : bk);
  FillRect(hdc, &rc, br);
  DeleteObject(br);
  FrameRect(hdc, &rc, GetSysColorBrush(COLOR_WINDOWFRAME));
  HGDIOBJ old = SelectObject(hdc, ctl::FontOrDefault(font));
  SetTextColor(hdc, fg == CLR_INVALID ? GetSysColor(COLOR_INFOTEXT) : fg);
  int mode = SetBkMode(hdc, TRANSPARENT);
  RECT tr{rc.left + 3 + margin.left, rc.top + 2 + margin.top, rc.right - 3 - margin.right, rc.bottom - 2 - margin.bottom};
  UINT fmt = (maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE) | ((style & TTS_NOPREFIX) ? DT_NOPREFIX : 0);
  DrawTextA(hdc, shownText.c_str(), static_cast<int>(shownText.size()), &tr, fmt);
  SetBkMode(hdc, mode);
  SelectObject(hdc, old);
}

// Fills a caller's TOOLINFO. lParam is written only if cbSize says the structure reaches that far,
// and the reserved last member is not required.
void CopyOut(const Tool& t, TOOLINFOA* ti) {
  ti->uFlags = t.flags;
  ti->hwnd = t.hwnd;
  ti->uId = t.id;
  ti->rect = t.rect;
  ti->hinst = t.hinst;
  if (ti->cbSize >= sizeof(TOOLINFOA) - sizeof(void*)) ti->lParam = t.lParam;
  // lpszText is the caller's buffer (at least 80 bytes, as in Win32) when not NULL.
  if (ti->lpszText && ti->lpszText != LPSTR_TEXTCALLBACKA && !IS_INTRESOURCE(ti->lpszText)) {
    if (t.callback) {
      // The pointer is replaced by the marker and the caller's buffer stays untouched.
      ti->lpszText = LPSTR_TEXTCALLBACKA;
    } else {
      size_t n = std::min<size_t>(t.text.size(), 79);
      memcpy(ti->lpszText, t.text.data(), n);
      ti->lpszText[n] = '\0';
    }
  }
}

// A resource id is resolved at once, so the tool keeps the string and not the id. A null pointer
// leaves empty text, which Show treats as nothing to show.
void SetText(Tool& t, const TOOLINFOA* ti) {
  t.callback = ti->lpszText == LPSTR_TEXTCALLBACKA;
  t.text.clear();
  if (t.callback || !ti->lpszText) return;
  if (IS_INTRESOURCE(ti->lpszText)) {
    t.text = ResourceText(ti->lpszText);
  } else {
    t.text = ti->lpszText;
  }
}

LRESULT TipMessage(HWND hwnd, Tip* tp, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    // Set first, because the Tip methods use it for their timers and window calls.
    tp->hwnd = hwnd;
    tp->style = static_cast<DWORD>(reinterpret_cast<CREATESTRUCTA*>(lp)->style);
    tp->SetDelays(TTDT_AUTOMATIC, -1);
    // A tip is always a pop-up, topmost, and never in the task bar.
    SetWindowLongA(hwnd, GWL_EXSTYLE, GetWindowLongA(hwnd, GWL_EXSTYLE) | WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    return DefWindowProcA(hwnd, msg, wp, lp);
  }
  switch (msg) {
    case WM_NCDESTROY: {
      for (const Tool& t : tp->tools)
        if (t.flags & TTF_SUBCLASS) tp->Unsubclass(t);
      return DefWindowProcA(hwnd, msg, wp, lp);
    }
    // Mouse input falls through to the window beneath, so a tip lying under the pointer does not
    // take the moves away from the tool.
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_SETFONT: tp->font = reinterpret_cast<HFONT>(wp); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(tp->font);
    // Paint fills the whole client area, so a separate erase would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      ctl::PaintScope ps(hwnd, wp);
      tp->Paint(ps.dc());
      return 0;
    }
    case WM_TIMER:
      if (wp == TOOLTIP_TIMER_SHOW) {
        // Windows timers repeat, so the timer is killed on its first tick to act as a single
        // delay.
        KillTimer(hwnd, TOOLTIP_TIMER_SHOW);
        if (tp->active && tp->current >= 0 && tp->tracking < 0) tp->Show(tp->current);
      } else if (wp == TOOLTIP_TIMER_POP) {
        KillTimer(hwnd, TOOLTIP_TIMER_POP);
        if (tp->tracking < 0) tp->Hide();
      }
      return 0;
    case WM_GETTEXT: {
      if (!lp || wp == 0) return 0;
      // The buffer size counts the terminator: wp = 5 copies at most 4 characters.
      size_t n = std::min(tp->shownText.size(), static_cast<size_t>(wp) - 1);
      memcpy(reinterpret_cast<char*>(lp), tp->shownText.data(), n);
      reinterpret_cast<char*>(lp)[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(tp->shownText.size());

    case TTM_ACTIVATE:
      tp->active = wp != 0;
      if (!tp->active) {
        tp->Hide();
        tp->current = -1;
      }
      return 0;
    case TTM_ADDTOOLA: {
      auto* ti = reinterpret_cast<const TOOLINFOA*>(lp);
      // The smallest accepted structure ends with lpszText; lParam is read below only from a
      // longer one.
      if (!ti || ti->cbSize < TTTOOLINFOA_V1_SIZE) return FALSE;
      Tool t;
      t.flags = ti->uFlags;
      t.hwnd = ti->hwnd;
      t.id = ti->uId;
      t.rect = ti->rect;
      t.hinst = ti->hinst;
      if (ti->cbSize >= sizeof(TOOLINFOA) - sizeof(void*)) t.lParam = ti->lParam;
      SetText(t, ti);
      int existing = tp->Find(t.hwnd, t.id);
      if (existing >= 0) return FALSE;
      tp->tools.push_back(t);
      if (t.flags & TTF_SUBCLASS) tp->DoSubclass(t);
      return TRUE;
    }
    case TTM_DELTOOLA: {
      int i = tp->Find(reinterpret_cast<const TOOLINFOA*>(lp));
      if (i < 0) return 0;
      if (i == tp->current || i == tp->tracking) {
        tp->Hide();
        tp->current = -1;
        tp->tracking = -1;
      }
      // Must come before the erase, since Unsubclass compares against the elements of the list.
      if (tp->tools[i].flags & TTF_SUBCLASS) tp->Unsubclass(tp->tools[i]);
      tp->tools.erase(tp->tools.begin() + i);
      // Indexes above the erased tool move down by one: with current = 2, deleting tool 0 makes it
      // 1.
      if (tp->current > i) --tp->current;
      if (tp->tracking > i) --tp->tracking;
      return 0;
    }
    case TTM_NEWTOOLRECTA: {
      auto* ti = reinterpret_cast<const TOOLINFOA*>(lp);
      int i = tp->Find(ti);
      if (i >= 0) tp->tools[i].rect = ti->rect;
      return 0;
    }
    case TTM_GETTOOLINFOA: {
      auto* ti = reinterpret_cast<TOOLINFOA*>(lp);
      int i = tp->Find(ti);
      if (i < 0) return FALSE;
      CopyOut(tp->tools[i], ti);
      return TRUE;
    }
    case TTM_SETTOOLINFOA: {
      auto* ti = reinterpret_cast<const TOOLINFOA*>(lp);
      int i = tp->Find(ti);
      if (i < 0) return 0;
      Tool& t = tp->tools[i];
      t.flags = ti->uFlags;
      t.rect = ti->rect;
      t.hinst = ti->hinst;
      if (ti->cbSize >= sizeof(TOOLINFOA) - sizeof(void*)) t.lParam = ti->lParam;
      SetText(t, ti);
      return 0;
    }
    case TTM_UPDATETIPTEXTA: {
      auto* ti = reinterpret_cast<const TOOLINFOA*>(lp);
      int i = tp->Find(ti);
      if (i < 0) return 0;
      SetText(tp->tools[i], ti);
      // Showing again measures the new text and resizes the tip; it also sends TTN_SHOW and
      // restarts the auto-pop. New text that is empty hides it.
      if (tp->shown && (i == tp->current || i == tp->tracking)) tp->Show(i);
      return 0;
    }
    case TTM_GETTEXTA: {
      auto* ti = reinterpret_cast<TOOLINFOA*>(lp);
      int i = tp->Find(ti);
      if (i < 0 || !ti->lpszText) return 0;
      // A callback tool reports empty text here; its owner is not asked.
      std::string s = tp->tools[i].callback ? std::string() : tp->tools[i].text;
      size_t cap = wp ? static_cast<size_t>(wp) : 80;
      size_t n = std::min(s.size(), cap - 1);
      memcpy(ti->lpszText, s.data(), n);
      ti->lpszText[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case TTM_HITTESTA: {
      auto* ht = reinterpret_cast<TTHITTESTINFOA*>(lp);
      if (!ht) return FALSE;
      int i = tp->HitTest(ht->hwnd, ht->pt);
      if (i < 0) return FALSE;
      // The caller must set ti.cbSize to receive the tool's data; otherwise it learns only whether
      // a tool was hit.
      if (ht->ti.cbSize >= TTTOOLINFOA_V1_SIZE) CopyOut(tp->tools[i], &ht->ti);
      return TRUE;
    }
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(tp->tools.size());
    case TTM_ENUMTOOLSA: {
      auto* ti = reinterpret_cast<TOOLINFOA*>(lp);
      if (!ti || wp >= tp->tools.size()) return FALSE;
      CopyOut(tp->tools[wp], ti);
      return TRUE;
    }
    case TTM_GETCURRENTTOOLA: {
      int i = tp->tracking >= 0 ? tp->tracking : tp->current;
      if (i < 0 || !tp->shown) return FALSE;
      if (auto* ti = reinterpret_cast<TOOLINFOA*>(lp)) CopyOut(tp->tools[i], ti);
      return TRUE;
    }
    case TTM_RELAYEVENT:
      if (auto* m = reinterpret_cast<const MSG*>(lp)) tp->Relay(*m);
      return 0;
    case TTM_TRACKACTIVATE: {
      int i = tp->Find(reinterpret_cast<const TOOLINFOA*>(lp));
      if (wp) {
        if (i < 0 || !(tp->tools[i].flags & TTF_TRACK)) return 0;
        // Set even while the control is inactive, and from then on relayed mouse messages are
        // ignored until tracking ends.
        tp->tracking = i;
        if (tp->active) tp->Show(i);
      } else if (i >= 0 && i == tp->tracking) {
        tp->Hide();
        tp->tracking = -1;
      }
      return 0;
    }
    case TTM_TRACKPOSITION:
      // The halves are read as signed, since screen coordinates left of or above the primary
      // monitor are negative: 0xFFF6 means -10.
      tp->trackPos = POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      if (tp->shown && tp->tracking >= 0)
        SetWindowPos(hwnd, HWND_TOPMOST, tp->trackPos.x, tp->trackPos.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
      return 0;
    // The time is the signed low word, so 0xFFFF arrives as -1 and asks for the default.
    case TTM_SETDELAYTIME: tp->SetDelays(wp, static_cast<short>(LOWORD(lp))); return 0;
    case TTM_GETDELAYTIME:
      switch (wp) {
        case TTDT_RESHOW: return tp->reshow;
        case TTDT_AUTOPOP: return tp->autopop;
        default: return tp->initial;
      }
    case TTM_SETTIPBKCOLOR: tp->bk = static_cast<COLORREF>(wp); InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case TTM_SETTIPTEXTCOLOR: tp->fg = static_cast<COLORREF>(wp); InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case TTM_GETTIPBKCOLOR: return tp->bk == CLR_INVALID ? GetSysColor(COLOR_INFOBK) : tp->bk;
    case TTM_GETTIPTEXTCOLOR: return tp->fg == CLR_INVALID ? GetSysColor(COLOR_INFOTEXT) : tp->fg;
    case TTM_SETMAXTIPWIDTH: {
      LRESULT old = tp->maxWidth;
      // Takes effect in the size at the next Show; the tip is not measured again here.
      tp->maxWidth = static_cast<int>(lp);
      return old;
    }
    case TTM_GETMAXTIPWIDTH: return tp->maxWidth;
    case TTM_SETMARGIN:
      if (lp) tp->margin = *reinterpret_cast<const RECT*>(lp);
      return 0;
    case TTM_GETMARGIN:
      if (lp) *reinterpret_cast<RECT*>(lp) = tp->margin;
      return 0;
    case TTM_POP:
      tp->Hide();
      return 0;
    case TTM_UPDATE: {
      int i = tp->tracking >= 0 ? tp->tracking : tp->current;
      if (tp->shown && i >= 0) tp->Show(i);
      return 0;
    }
    case TTM_WINDOWFROMPOINT: {
      auto* p = reinterpret_cast<const POINT*>(lp);
      return p ? reinterpret_cast<LRESULT>(WindowFromPoint(*p)) : 0;
    }
    default: break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}
constexpr WNDPROC TipProc = ctl::StateProc<Tip, TipMessage>;

}  // namespace

void RegisterToolTipClass() {
  // CS_SAVEBITS lets the system keep the pixels under the tip and put them back when it goes,
  // sparing the windows beneath a repaint.
  ctl::RegisterClass(TOOLTIPS_CLASSA, TipProc, CS_SAVEBITS, IDC_ARROW, nullptr);
}

