// The "Edit" control: single-line and multi-line text entry (word wrap, or scrolling with
// ES_AUTOHSCROLL / ES_AUTOVSCROLL and the window's scroll bars), password, read-only, digits
// only, upper or lower case, a text limit, selection by keys (Ctrl+A all), mouse drag, double
// click (a word) and triple click (the line), cut / copy / paste / clear through the clipboard, one level of undo, margins and the EM_
// messages.
//
// Text is bytes of the active code page and positions are byte offsets, as in an ANSI edit of
// Win32; no position ever falls inside a double-byte character or between the CR and LF of a
// line break. A lead byte typed alone (WM_CHAR) waits for its trail byte, so an input method
// committing Chinese text byte by byte inserts whole characters.
//
// The parent hears EN_SETFOCUS, EN_KILLFOCUS, EN_UPDATE (text changed, not yet shown), EN_CHANGE
// (shown), EN_MAXTEXT (input cut at the limit), EN_HSCROLL / EN_VSCROLL (scroll bar and wheel).
// Colours come from WM_CTLCOLOREDIT, or WM_CTLCOLORSTATIC while read-only or disabled.
#include "platform/controls/ControlSupport.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <strings.h>

#include "platform/win32/codepage.h"
#include "platform/win32/globalmem.h"

namespace {

constexpr UINT kDefaultLimit = 30000;
constexpr int kWheelLines = 3;

// One displayed line: bytes [start, start + len) of the text, followed by brk bytes of line
// break ("\r\n": 2) or by nothing (a wrapped line or the last one).
struct Line {
  int start;
  int len;
  int brk;
  int width;  // pixels; -1 until measured
};

// The one level of undo: undoing removes `inserted` bytes at pos and puts `removed` back.
struct UndoRecord {
  bool valid = false;
  int pos = 0;
  int inserted = 0;
  std::string removed;
};

struct EditData : ctl::ControlState {
  std::string text;
  int anchor = 0;  // where the selection started
  int caret = 0;   // the moving end of the selection, where the caret is
  std::vector<Line> lines{Line{0, 0, 0, 0}};  // never empty
  int firstLine = 0;  // multi-line: the top line shown
  int xOffset = 0;    // pixels scrolled to the left
  UINT limit = kDefaultLimit;
  bool modified = false;
  char passwordChar = '*';
  int leftMargin = 0, rightMargin = 0;
  HFONT font = nullptr;
  int lineHeight = 16;
  int aveChar = 7;
  bool fixedRect = false;  // EM_SETRECT gave the formatting rectangle
  RECT format = {0, 0, 0, 0};
  UndoRecord undo;
  bool typing = false;  // the undo record is growing with typed characters
  BYTE pendingLead = 0;
  bool focused = false;
  bool dragging = false;
  int desiredX = -1;  // multi-line: the column Up and Down keep
  LPARAM imeStatus = 0;
  // The last double click, so that a third click soon after at the same place takes the line.
  DWORD doubleClickTime = 0;
  POINT doubleClickAt = {0, 0};
  bool doubleClicked = false;
};

EditData* Data(HWND h) { return ctl::State<EditData>(h); }
DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }
bool Multi(HWND h) { return (StyleOf(h) & ES_MULTILINE) != 0; }
bool Password(HWND h) { return (StyleOf(h) & (ES_PASSWORD | ES_MULTILINE)) == ES_PASSWORD; }
bool ReadOnly(HWND h) { return (StyleOf(h) & ES_READONLY) != 0; }
// Multi-line text wraps at the right edge unless it scrolls sideways.
bool Wraps(HWND h) {
  DWORD s = StyleOf(h);
  return (s & ES_MULTILINE) && !(s & (ES_AUTOHSCROLL | WS_HSCROLL));
}
int TextLen(const EditData* d) { return static_cast<int>(d->text.size()); }
int SelMin(const EditData* d) { return std::min(d->anchor, d->caret); }
int SelMax(const EditData* d) { return std::max(d->anchor, d->caret); }

bool IsLead(char c) { return AcpLeadBytes()[static_cast<BYTE>(c)]; }

bool IsInComboBox(HWND h) {
  char cls[32] = {};
  HWND parent = GetParent(h);
  return parent && GetClassNameA(parent, cls, sizeof cls) > 0 && strcasecmp(cls, "ComboBox") == 0;
}

// ---- Characters -------------------------------------------------------------------------------

// Bytes of the character at p of s (n bytes): 2 for a double-byte character or a line break.
int CharLen(const char* s, int n, int p, bool multi) {
  if (p >= n) return 0;
  if (multi && s[p] == '\r' && p + 1 < n && s[p + 1] == '\n') return 2;
  if (IsLead(s[p]) && p + 1 < n) return 2;
  return 1;
}

int LineOf(const EditData* d, int pos) {
  auto it = std::upper_bound(d->lines.begin(), d->lines.end(), pos, [](int p, const Line& l) { return p < l.start; });
  int i = static_cast<int>(it - d->lines.begin()) - 1;
  return std::max(0, i);
}

// The character boundary at or before pos (lines always start on one).
int Snap(HWND h, const EditData* d, int pos) {
  int n = TextLen(d);
  pos = std::clamp(pos, 0, n);
  const Line& l = d->lines[LineOf(d, pos)];
  bool multi = Multi(h);
  int p = l.start, last = l.start;
  while (p < pos) {
    last = p;
    p += CharLen(d->text.data(), n, p, multi);
  }
  return p == pos ? pos : last;
}

int NextPos(HWND h, const EditData* d, int pos) {
  return pos + CharLen(d->text.data(), TextLen(d), pos, Multi(h));
}

int PrevPos(HWND h, const EditData* d, int pos) {
  if (pos <= 0) return 0;
  return Snap(h, d, pos - 1);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The word around pos for a double click: the run of non-blank (or of blank) characters.
void WordAt(HWND h, const EditData* d, int pos, int* from, int* to) {
  int n = TextLen(d);
  const Line& l = d->lines[LineOf(d, pos)];
  int lineEnd = l.start + l.len;
  if (pos >= lineEnd) pos = std::max(l.start, PrevPos(h, d, lineEnd));
  bool blank = pos < n && IsBlank(d->text[pos]);
  int a = pos, b = pos;
  while (a > l.start) {
    int p = PrevPos(h, d, a);
    if (IsBlank(d->text[p]) != blank) break;
    a = p;
  }
  while (b < lineEnd && IsBlank(d->text[b]) == blank) b = NextPos(h, d, b);
  *from = a;
  *to = b;
}

// The line holding pos up to its line breaks (a wrapped line's rows together), the break not
// included.
void LineRangeAt(const EditData* d, int pos, int* from, int* to) {
  int first = LineOf(d, pos), last = first;
  while (first > 0 && d->lines[static_cast<size_t>(first - 1)].brk == 0) --first;
  while (last + 1 < static_cast<int>(d->lines.size()) && d->lines[static_cast<size_t>(last)].brk == 0) ++last;
  *from = d->lines[static_cast<size_t>(first)].start;
  *to = d->lines[static_cast<size_t>(last)].start + d->lines[static_cast<size_t>(last)].len;
}

int WordRight(HWND h, const EditData* d, int pos) {
  int n = TextLen(d);
  while (pos < n && !IsBlank(d->text[pos])) pos = NextPos(h, d, pos);
  while (pos < n && IsBlank(d->text[pos])) pos = NextPos(h, d, pos);
  return pos;
}

int WordLeft(HWND h, const EditData* d, int pos) {
  while (pos > 0 && IsBlank(d->text[PrevPos(h, d, pos)])) pos = PrevPos(h, d, pos);
  while (pos > 0 && !IsBlank(d->text[PrevPos(h, d, pos)])) pos = PrevPos(h, d, pos);
  return pos;
}

// ---- Measuring --------------------------------------------------------------------------------

// The text as drawn for bytes [start, start + len): the bytes themselves, or one password
// character per character.
struct Shown {
  std::string text;
  std::vector<int> map;  // byte offset in the line -> offset in text
};

void ShownText(HWND h, const EditData* d, int start, int len, Shown* out) {
  out->map.resize(static_cast<size_t>(len) + 1);
  if (!Password(h)) {
    out->text.assign(d->text, static_cast<size_t>(start), static_cast<size_t>(len));
    for (int i = 0; i <= len; ++i) out->map[static_cast<size_t>(i)] = i;
    return;
  }
  out->text.clear();
  int p = 0;
  while (p < len) {
    int cl = CharLen(d->text.data() + start, len, p, false);
    for (int k = 0; k < cl; ++k) out->map[static_cast<size_t>(p + k)] = static_cast<int>(out->text.size());
    out->text.push_back(d->passwordChar);
    p += cl;
  }
  out->map[static_cast<size_t>(len)] = static_cast<int>(out->text.size());
}

// xs[i]: the x of offset i of s from its start; tabs advance to the next multiple of tabWidth;
// an offset inside a double-byte character takes the character's start.
void Measure(HDC hdc, const std::string& s, int tabWidth, std::vector<int>* xs) {
  int n = static_cast<int>(s.size());
  xs->assign(static_cast<size_t>(n) + 1, 0);
  static thread_local std::vector<int> dx;
  int x = 0, i = 0;
  while (i < n) {
    if (s[i] == '\t') {
      x = (x / tabWidth + 1) * tabWidth;
      (*xs)[static_cast<size_t>(++i)] = x;
      continue;
    }
    int j = i;
    while (j < n && s[j] != '\t') ++j;
    int run = j - i;
    dx.resize(static_cast<size_t>(run));
    SIZE sz;
    GetTextExtentExPointA(hdc, s.data() + i, run, 0, nullptr, dx.data(), &sz);
    int k = 0;
    while (k < run) {
      int cl = (IsLead(s[i + k]) && k + 1 < run) ? 2 : 1;
      for (int b = 1; b < cl; ++b) (*xs)[static_cast<size_t>(i + k + b)] = (*xs)[static_cast<size_t>(i + k)];
      (*xs)[static_cast<size_t>(i + k + cl)] = x + dx[static_cast<size_t>(k + cl - 1)];
      k += cl;
    }
    x += sz.cx;
    i = j;
  }
}

int TabWidth(const EditData* d) { return std::max(1, d->aveChar * 8); }

// The x offsets of every byte boundary of line li (through the line's end).
void LineXs(HWND h, const EditData* d, HDC hdc, int li, std::vector<int>* xs) {
  const Line& l = d->lines[static_cast<size_t>(li)];
  Shown shown;
  ShownText(h, d, l.start, l.len, &shown);
  std::vector<int> sx;
  Measure(hdc, shown.text, TabWidth(d), &sx);
  xs->resize(static_cast<size_t>(l.len) + 1);
  for (int i = 0; i <= l.len; ++i) (*xs)[static_cast<size_t>(i)] = sx[static_cast<size_t>(shown.map[static_cast<size_t>(i)])];
}

int LineWidth(HWND h, EditData* d, HDC hdc, int li) {
  Line& l = d->lines[static_cast<size_t>(li)];
  if (l.width < 0) {
    std::vector<int> xs;
    LineXs(h, d, hdc, li, &xs);
    l.width = xs.back();
  }
  return l.width;
}

// ---- Layout -----------------------------------------------------------------------------------

void ComputeFormatRect(HWND h, EditData* d) {
  if (d->fixedRect) return;
  RECT rc;
  GetClientRect(h, &rc);
  rc.left += d->leftMargin;
  rc.right -= d->rightMargin;
  if (rc.right < rc.left) rc.right = rc.left;
  d->format = rc;
}

int FormatWidth(const EditData* d) { return d->format.right - d->format.left; }
int VisibleLines(const EditData* d) {
  return std::max(1, (d->format.bottom - d->format.top) / std::max(1, d->lineHeight));
}

// Where the lines of a paragraph [p, q) break to fit width: after a run of blanks, or next to a
// double-byte character; a word longer than the width breaks where it must.
void WrapParagraph(HWND h, EditData* d, HDC hdc, int p, int q, int width, int brk) {
  if (q == p) {
    d->lines.push_back({p, 0, brk, 0});
    return;
  }
  std::string s = d->text.substr(static_cast<size_t>(p), static_cast<size_t>(q - p));
  std::vector<int> xs;
  Measure(hdc, s, TabWidth(d), &xs);
  int n = q - p;
  int a = 0;
  while (a < n) {
    if (xs[static_cast<size_t>(n)] - xs[static_cast<size_t>(a)] <= width) {
      d->lines.push_back({p + a, n - a, brk, xs[static_cast<size_t>(n)] - xs[static_cast<size_t>(a)]});
      return;
    }
    // The last character boundary that still fits.
    int fit = a, i = a;
    while (i < n) {
      int cl = CharLen(s.data(), n, i, false);
      if (xs[static_cast<size_t>(i + cl)] - xs[static_cast<size_t>(a)] > width) break;
      i += cl;
      fit = i;
    }
    if (fit == a) fit = a + CharLen(s.data(), n, a, false);  // at least one character a line
    int cut = fit;
    if (fit < n && !IsBlank(s[static_cast<size_t>(fit)])) {
      // Back up to a break opportunity: after a blank, or before / after a double-byte character.
      int best = -1;
      int k = a;
      while (k < fit) {
        int cl = CharLen(s.data(), n, k, false);
        int next = k + cl;
        if (next <= fit && next > a) {
          bool afterBlank = IsBlank(s[static_cast<size_t>(k)]);
          bool dbcsEdge = cl == 2 || (next < n && IsLead(s[static_cast<size_t>(next)]));
          if (afterBlank || dbcsEdge) best = next;
        }
        k = next;
      }
      if (best > a) cut = best;
    }
    // Blanks at the break hang off the end of the line.
    while (cut < n && s[static_cast<size_t>(cut)] == ' ') ++cut;
    d->lines.push_back({p + a, cut - a, 0, xs[static_cast<size_t>(std::min(cut, fit))] - xs[static_cast<size_t>(a)]});
    a = cut;
  }
}

void Layout(HWND h, EditData* d) {
  d->lines.clear();
  int n = TextLen(d);
  if (!Multi(h)) {
    d->lines.push_back({0, n, 0, -1});
    return;
  }
  bool wrap = Wraps(h);
  int width = std::max(1, FormatWidth(d));
  ctl::ClientDC dc(h, d->font);
  int p = 0;
  for (;;) {
    const char* crlf = nullptr;
    for (int i = p; i + 1 < n; ++i)
      if (d->text[static_cast<size_t>(i)] == '\r' && d->text[static_cast<size_t>(i) + 1] == '\n') {
        crlf = d->text.data() + i;
        break;
      }
    int q = crlf ? static_cast<int>(crlf - d->text.data()) : n;
    int brk = crlf ? 2 : 0;
    if (wrap) WrapParagraph(h, d, dc.dc(), p, q, width, brk);
    else d->lines.push_back({p, q - p, brk, -1});
    if (!crlf) break;
    p = q + 2;
  }
}

void Metrics(HWND h, EditData* d) {
  ctl::ClientDC dc(h, d->font);
  TEXTMETRICA tm;
  if (dc.dc() && GetTextMetricsA(dc.dc(), &tm)) {
    d->lineHeight = std::max<int>(1, tm.tmHeight);
    d->aveChar = std::max<int>(1, tm.tmAveCharWidth);
  }
}

// Margins from the font: a little room so that glyphs at the edges are not cut.
int FontMargin(const EditData* d) { return std::max(1, d->aveChar / 3); }

// ---- Geometry ---------------------------------------------------------------------------------

int AlignOffset(HWND h, EditData* d, HDC hdc, int li) {
  DWORD s = StyleOf(h);
  UINT align = s & (ES_CENTER | ES_RIGHT);
  if (!align) return 0;
  int room = FormatWidth(d) - LineWidth(h, d, hdc, li);
  if (room <= 0) return 0;
  return (align & ES_CENTER) ? room / 2 : room;
}

POINT PosToPoint(HWND h, EditData* d, int pos) {
  ctl::ClientDC dc(h, d->font);
  int li = LineOf(d, pos);
  std::vector<int> xs;
  LineXs(h, d, dc.dc(), li, &xs);
  int off = std::clamp(pos - d->lines[static_cast<size_t>(li)].start, 0, d->lines[static_cast<size_t>(li)].len);
  int x = d->format.left + AlignOffset(h, d, dc.dc(), li) + xs[static_cast<size_t>(off)] - d->xOffset;
  int y = d->format.top + (li - d->firstLine) * d->lineHeight;
  return POINT{x, y};
}

int LineAtY(const EditData* d, int y) {
  int rel = y - d->format.top;
  int li = d->firstLine + (rel < 0 ? -1 - (-rel - 1) / d->lineHeight : rel / d->lineHeight);
  return std::clamp(li, 0, static_cast<int>(d->lines.size()) - 1);
}

// The character boundary of line li nearest to client x; with under, the start of the
// character under x instead.
int PosInLine(HWND h, EditData* d, HDC hdc, int li, int x, bool under = false) {
  const Line& l = d->lines[static_cast<size_t>(li)];
  std::vector<int> xs;
  LineXs(h, d, hdc, li, &xs);
  int rel = x - (d->format.left + AlignOffset(h, d, hdc, li) - d->xOffset);
  int n = TextLen(d);
  int p = 0;
  while (p < l.len) {
    int cl = CharLen(d->text.data() + l.start, n - l.start, p, false);
    if (p + cl > l.len) break;
    int mid = under ? xs[static_cast<size_t>(p + cl)] : (xs[static_cast<size_t>(p)] + xs[static_cast<size_t>(p + cl)]) / 2;
    if (rel < mid) break;
    p += cl;
  }
  int pos = l.start + p;
  // The end of a wrapped line is the start of the next: keep the caret on this line.
  if (p == l.len && l.brk == 0 && li + 1 < static_cast<int>(d->lines.size()) && p > 0) {
    int last = l.start;
    int q = 0;
    while (q < l.len) {
      last = l.start + q;
      q += CharLen(d->text.data() + l.start, n - l.start, q, false);
    }
    pos = last;
  }
  return pos;
}

int PointToPos(HWND h, EditData* d, POINT pt, bool under = false) {
  ctl::ClientDC dc(h, d->font);
  int li = Multi(h) ? LineAtY(d, pt.y) : 0;
  return PosInLine(h, d, dc.dc(), li, pt.x, under);
}

// ---- Scrolling and the caret ------------------------------------------------------------------

void UpdateScrollBars(HWND h, EditData* d) {
  DWORD s = StyleOf(h);
  if (!(s & ES_MULTILINE)) return;
  if (s & WS_VSCROLL) {
    SCROLLINFO si = {sizeof(si), SIF_ALL | SIF_DISABLENOSCROLL, 0, static_cast<int>(d->lines.size()) - 1,
                     static_cast<UINT>(VisibleLines(d)), d->firstLine, 0};
    SetScrollInfo(h, SB_VERT, &si, TRUE);
  }
  if (s & WS_HSCROLL) {
    ctl::ClientDC dc(h, d->font);
    int widest = 0;
    for (int i = 0; i < static_cast<int>(d->lines.size()); ++i) widest = std::max(widest, LineWidth(h, d, dc.dc(), i));
    SCROLLINFO si = {sizeof(si), SIF_ALL | SIF_DISABLENOSCROLL, 0, widest + d->aveChar - 1,
                     static_cast<UINT>(std::max(1, FormatWidth(d))), d->xOffset, 0};
    SetScrollInfo(h, SB_HORZ, &si, TRUE);
  }
}

void UpdateCaret(HWND h, EditData* d) {
  if (!d->focused) return;
  POINT p = PosToPoint(h, d, d->caret);
  SetCaretPos(p.x, p.y);
}

void Redraw(HWND h) { InvalidateRect(h, nullptr, TRUE); }

// Scrolls so that the caret is in view. True when anything moved.
bool ScrollCaret(HWND h, EditData* d) {
  bool moved = false;
  int li = LineOf(d, d->caret);
  if (Multi(h)) {
    int vis = VisibleLines(d);
    int first = d->firstLine;
    if (li < first) first = li;
    else if (li >= first + vis) first = li - vis + 1;
    first = std::clamp(first, 0, std::max(0, static_cast<int>(d->lines.size()) - 1));
    if (first != d->firstLine) {
      d->firstLine = first;
      moved = true;
    }
  }
  if (!Wraps(h)) {
    ctl::ClientDC dc(h, d->font);
    std::vector<int> xs;
    LineXs(h, d, dc.dc(), li, &xs);
    int x = xs[static_cast<size_t>(std::clamp(d->caret - d->lines[static_cast<size_t>(li)].start, 0,
                                              d->lines[static_cast<size_t>(li)].len))] +
            AlignOffset(h, d, dc.dc(), li);
    int w = std::max(1, FormatWidth(d));
    int off = d->xOffset;
    // Scroll by a quarter of the width at a time, as the classic control does.
    if (x < off) off = std::max(0, x - w / 4);
    else if (x > off + w - 1) off = x - w + w / 4;
    if (!Multi(h)) {
      // A single line never scrolls further than needed to show its end.
      int textW = LineWidth(h, d, dc.dc(), 0);
      off = std::clamp(off, 0, std::max(0, std::max(textW - w + 1, x - w + 1)));
    }
    off = std::max(0, off);
    if (off != d->xOffset) {
      d->xOffset = off;
      moved = true;
    }
  } else if (d->xOffset) {
    d->xOffset = 0;
    moved = true;
  }
  if (moved) {
    Redraw(h);
    UpdateScrollBars(h, d);
  }
  UpdateCaret(h, d);
  return moved;
}

// Puts the first line or the horizontal offset somewhere; true when it changed.
bool ScrollTo(HWND h, EditData* d, int firstLine, int xOffset) {
  int maxFirst = std::max(0, static_cast<int>(d->lines.size()) - 1);
  firstLine = std::clamp(firstLine, 0, maxFirst);
  xOffset = Wraps(h) ? 0 : std::max(0, xOffset);
  if (firstLine == d->firstLine && xOffset == d->xOffset) return false;
  d->firstLine = firstLine;
  d->xOffset = xOffset;
  Redraw(h);
  UpdateScrollBars(h, d);
  UpdateCaret(h, d);
  return true;
}

void Relayout(HWND h, EditData* d, bool redraw = true) {
  ComputeFormatRect(h, d);
  Layout(h, d);
  d->anchor = Snap(h, d, d->anchor);
  d->caret = Snap(h, d, d->caret);
  int maxFirst = std::max(0, static_cast<int>(d->lines.size()) - 1);
  d->firstLine = std::min(d->firstLine, maxFirst);
  UpdateScrollBars(h, d);
  if (redraw) Redraw(h);
}

// ---- Selection --------------------------------------------------------------------------------

void SetSelection(HWND h, EditData* d, int anchor, int caret) {
  anchor = Snap(h, d, anchor);
  caret = Snap(h, d, caret);
  if (anchor == d->anchor && caret == d->caret) {
    UpdateCaret(h, d);
    return;
  }
  d->anchor = anchor;
  d->caret = caret;
  d->typing = false;
  Redraw(h);
  UpdateCaret(h, d);
}

// ---- Changing the text ------------------------------------------------------------------------

// Whether text fits a control that does not scroll: one line within the width, or (multi-line)
// the lines within the height.
bool FitsWithoutScrolling(HWND h, EditData* d, const std::string& candidate) {
  DWORD s = StyleOf(h);
  if (!(s & ES_MULTILINE)) {
    if (s & ES_AUTOHSCROLL) return true;
    ctl::ClientDC dc(h, d->font);
    Shown shown;
    std::string keep = std::move(d->text);
    d->text = candidate;
    ShownText(h, d, 0, TextLen(d), &shown);
    d->text = std::move(keep);
    std::vector<int> xs;
    Measure(dc.dc(), shown.text, TabWidth(d), &xs);
    return xs.back() <= FormatWidth(d);
  }
  if (s & (ES_AUTOVSCROLL | WS_VSCROLL)) return true;
  std::string keep = std::move(d->text);
  std::vector<Line> keepLines = d->lines;
  d->text = candidate;
  Layout(h, d);
  bool fits = static_cast<int>(d->lines.size()) <= VisibleLines(d);
  d->text = std::move(keep);
  d->lines = std::move(keepLines);
  return fits;
}

// Cuts ins (at character boundaries) so the text stays within the limit and, for controls that
// do not scroll, within the window. True when something had to be cut off.
bool Constrain(HWND h, EditData* d, int from, int to, std::string* ins) {
  bool cut = false;
  long long room = static_cast<long long>(d->limit) - (TextLen(d) - (to - from));
  if (room < 0) room = 0;
  // Character boundaries of ins.
  std::vector<int> bounds{0};
  bool multi = Multi(h);
  int n = static_cast<int>(ins->size());
  for (int p = 0; p < n;) {
    p += CharLen(ins->data(), n, p, multi);
    bounds.push_back(p);
  }
  size_t keep = bounds.size() - 1;
  while (keep > 0 && bounds[keep] > room) --keep;
  if (keep < bounds.size() - 1) cut = true;
  auto candidate = [&](size_t k) {
    std::string t = d->text;
    t.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), ins->substr(0, static_cast<size_t>(bounds[k])));
    return t;
  };
  DWORD s = StyleOf(h);
  bool scrolls = (s & ES_MULTILINE) ? (s & (ES_AUTOVSCROLL | WS_VSCROLL)) != 0 : (s & ES_AUTOHSCROLL) != 0;
  if (!scrolls && keep > 0 && !FitsWithoutScrolling(h, d, candidate(keep))) {
    // The longest prefix that fits, by bisection over the character boundaries.
    size_t lo = 0, hi = keep;
    while (lo < hi) {
      size_t mid = (lo + hi + 1) / 2;
      if (FitsWithoutScrolling(h, d, candidate(mid))) lo = mid;
      else hi = mid - 1;
    }
    keep = lo;
    cut = true;
  }
  ins->resize(static_cast<size_t>(bounds[keep]));
  return cut;
}

// Replaces [from, to) with ins and puts the caret after it. Returns false when the control is
// gone (the parent destroyed it while hearing of the change).
bool Replace(HWND h, EditData* d, int from, int to, const std::string& ins, bool canUndo, bool typed) {
  if (canUndo) {
    bool grow = typed && d->typing && d->undo.valid && from == to && from == d->undo.pos + d->undo.inserted;
    if (grow) {
      d->undo.inserted += static_cast<int>(ins.size());
    } else {
      d->undo.valid = true;
      d->undo.pos = from;
      d->undo.inserted = static_cast<int>(ins.size());
      d->undo.removed = d->text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
    }
  } else {
    d->undo = UndoRecord{};
  }
  d->typing = typed;
  d->text.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), ins);
  d->anchor = d->caret = from + static_cast<int>(ins.size());
  d->modified = true;
  d->desiredX = -1;
  Layout(h, d);
  UpdateScrollBars(h, d);
  ScrollCaret(h, d);
  if (!ctl::NotifyParent(h, EN_UPDATE)) return false;
  Redraw(h);
  return ctl::NotifyParent(h, EN_CHANGE);
}

// Input from the user or EM_REPLACESEL: replaces the selection, within the limits.
bool InsertAtSelection(HWND h, EditData* d, std::string ins, bool canUndo, bool typed) {
  int from = SelMin(d), to = SelMax(d);
  bool cut = Constrain(h, d, from, to, &ins);
  if (cut) {
    if (!ctl::NotifyParent(h, EN_MAXTEXT)) return false;
    // The parent may have changed the text or the selection meanwhile.
    d = Data(h);
    from = SelMin(d);
    to = SelMax(d);
    Constrain(h, d, from, to, &ins);
  }
  if (ins.empty() && from == to) return true;
  if (ins.empty() && cut && typed) return true;  // nothing of the typing fitted: leave the selection
  return Replace(h, d, from, to, ins, canUndo, typed);
}

void SetText(HWND h, EditData* d, const char* text) {
  d->text = text ? text : "";
  d->anchor = d->caret = 0;
  d->firstLine = 0;
  d->xOffset = 0;
  d->undo = UndoRecord{};
  d->typing = false;
  d->modified = false;
  d->pendingLead = 0;
  d->desiredX = -1;
  Layout(h, d);
  UpdateScrollBars(h, d);
  UpdateCaret(h, d);
}

bool DeleteSelection(HWND h, EditData* d) {
  if (d->anchor == d->caret) return true;
  return Replace(h, d, SelMin(d), SelMax(d), std::string(), true, false);
}

// ---- Clipboard --------------------------------------------------------------------------------

void Copy(HWND h, EditData* d) {
  if (d->anchor == d->caret || Password(h)) return;
  std::string sel = d->text.substr(static_cast<size_t>(SelMin(d)), static_cast<size_t>(SelMax(d) - SelMin(d)));
  if (!OpenClipboard(h)) return;
  EmptyClipboard();
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, sel.size() + 1);
  if (mem) {
    char* p = static_cast<char*>(GlobalLock(mem));
    memcpy(p, sel.c_str(), sel.size() + 1);
    GlobalUnlock(mem);
    if (!SetClipboardData(CF_TEXT, mem)) GlobalFree(mem);
  }
  CloseClipboard();
}

bool Paste(HWND h, EditData* d) {
  if (ReadOnly(h)) return true;
  std::string text;
  if (!OpenClipboard(h)) return true;
  if (HANDLE mem = GetClipboardData(CF_TEXT)) {
    if (const char* p = static_cast<const char*>(GlobalLock(mem))) {
      text.assign(p, strnlen(p, GlobalSize(mem)));
      GlobalUnlock(mem);
    }
  }
  CloseClipboard();
  // A single line takes the clipboard text up to its first line break.
  if (!Multi(h)) text = text.substr(0, text.find_first_of("\r\n"));
  if (text.empty()) return true;
  return InsertAtSelection(h, d, std::move(text), true, false);
}

// ---- Undo -------------------------------------------------------------------------------------

bool Undo(HWND h, EditData* d) {
  if (!d->undo.valid) return false;
  UndoRecord r = d->undo;
  int n = TextLen(d);
  int pos = std::clamp(r.pos, 0, n);
  int end = std::clamp(pos + r.inserted, pos, n);
  std::string taken = d->text.substr(static_cast<size_t>(pos), static_cast<size_t>(end - pos));
  d->text.replace(static_cast<size_t>(pos), static_cast<size_t>(end - pos), r.removed);
  // Undoing again redoes: the record now puts back what this undo took.
  d->undo.valid = true;
  d->undo.pos = pos;
  d->undo.inserted = static_cast<int>(r.removed.size());
  d->undo.removed = taken;
  d->typing = false;
  d->anchor = pos;
  d->caret = pos + static_cast<int>(r.removed.size());
  d->modified = true;
  Layout(h, d);
  UpdateScrollBars(h, d);
  ScrollCaret(h, d);
  if (!ctl::NotifyParent(h, EN_UPDATE)) return true;
  Redraw(h);
  ctl::NotifyParent(h, EN_CHANGE);
  return true;
}

// ---- Keyboard ---------------------------------------------------------------------------------

bool KeyDown(UINT vk) { return (GetKeyState(static_cast<int>(vk)) & 0x8000) != 0; }

// Moves the caret (extending the selection with Shift).
void MoveCaret(HWND h, EditData* d, int pos, bool keepColumn = false) {
  bool extend = KeyDown(VK_SHIFT);
  int anchor = extend ? d->anchor : pos;
  if (!keepColumn) d->desiredX = -1;
  SetSelection(h, d, anchor, pos);
  d->typing = false;
  ScrollCaret(h, d);
}

int VerticalMove(HWND h, EditData* d, int lines) {
  int li = LineOf(d, d->caret);
  if (d->desiredX < 0) d->desiredX = PosToPoint(h, d, d->caret).x;
  int target = std::clamp(li + lines, 0, static_cast<int>(d->lines.size()) - 1);
  if (target == li) return lines < 0 ? d->lines[static_cast<size_t>(li)].start : d->caret;
  ctl::ClientDC dc(h, d->font);
  return PosInLine(h, d, dc.dc(), target, d->desiredX);
}

void OnKeyDown(HWND h, EditData* d, UINT vk) {
  bool ctrl = KeyDown(VK_CONTROL), shift = KeyDown(VK_SHIFT);
  bool multi = Multi(h);
  const Line& line = d->lines[static_cast<size_t>(LineOf(d, d->caret))];
  switch (vk) {
    case VK_LEFT:
      MoveCaret(h, d, ctrl ? WordLeft(h, d, d->caret) : PrevPos(h, d, d->caret));
      break;
    case VK_RIGHT:
      MoveCaret(h, d, ctrl ? WordRight(h, d, d->caret) : NextPos(h, d, d->caret));
      break;
    case VK_UP:
      if (multi) MoveCaret(h, d, VerticalMove(h, d, -1), true);
      else MoveCaret(h, d, PrevPos(h, d, d->caret));
      break;
    case VK_DOWN:
      if (multi) MoveCaret(h, d, VerticalMove(h, d, 1), true);
      else MoveCaret(h, d, NextPos(h, d, d->caret));
      break;
    case VK_PRIOR:
      if (multi) MoveCaret(h, d, VerticalMove(h, d, -VisibleLines(d)), true);
      break;
    case VK_NEXT:
      if (multi) MoveCaret(h, d, VerticalMove(h, d, VisibleLines(d)), true);
      break;
    case VK_HOME:
      MoveCaret(h, d, (ctrl || !multi) ? 0 : line.start);
      break;
    case VK_END: {
      int end = line.start + line.len;
      // The end of a wrapped line is the next line's start; stop before its hanging blanks' end.
      if (line.brk == 0 && end < TextLen(d) && end > line.start) end = PrevPos(h, d, end);
      MoveCaret(h, d, (ctrl || !multi) ? TextLen(d) : end);
      break;
    }
    case VK_DELETE:
      if (ReadOnly(h)) break;
      if (shift) {
        Copy(h, d);
        if (!Password(h)) DeleteSelection(h, d);
      } else if (d->anchor != d->caret) {
        DeleteSelection(h, d);
      } else if (d->caret < TextLen(d)) {
        Replace(h, d, d->caret, NextPos(h, d, d->caret), std::string(), true, false);
      }
      break;
    case VK_INSERT:
      if (ctrl) Copy(h, d);
      else if (shift) Paste(h, d);
      break;
    default:
      break;
  }
}

bool AcceptsChar(HWND h, BYTE c) {
  DWORD s = StyleOf(h);
  if ((s & ES_NUMBER) && (c < '0' || c > '9')) return false;
  return true;
}

void OnChar(HWND h, EditData* d, BYTE c) {
  switch (c) {
    case 0x01:  // Ctrl+A
      SetSelection(h, d, 0, TextLen(d));
      ScrollCaret(h, d);
      return;
    case 0x03:  // Ctrl+C
      Copy(h, d);
      return;
    case 0x16:  // Ctrl+V
      Paste(h, d);
      return;
    case 0x18:  // Ctrl+X
      if (ReadOnly(h)) return;
      Copy(h, d);
      if (!Password(h)) DeleteSelection(h, d);
      return;
    case 0x1A:  // Ctrl+Z
      if (!ReadOnly(h)) Undo(h, d);
      return;
    case '\b':
      if (ReadOnly(h)) return;
      if (d->anchor != d->caret) {
        DeleteSelection(h, d);
      } else if (d->caret > 0) {
        int from = PrevPos(h, d, d->caret);
        // Backspace over what was just typed shortens that typing, so one undo removes the rest.
        if (d->typing && d->undo.valid && d->caret == d->undo.pos + d->undo.inserted &&
            from >= d->undo.pos) {
          d->undo.inserted -= d->caret - from;
          d->text.erase(static_cast<size_t>(from), static_cast<size_t>(d->caret - from));
          d->anchor = d->caret = from;
          d->modified = true;
          Layout(h, d);
          UpdateScrollBars(h, d);
          ScrollCaret(h, d);
          if (!ctl::NotifyParent(h, EN_UPDATE)) return;
          Redraw(h);
          ctl::NotifyParent(h, EN_CHANGE);
        } else {
          Replace(h, d, from, d->caret, std::string(), true, false);
        }
      }
      return;
    default:
      break;
  }
  if (ReadOnly(h)) {
    MessageBeep(MB_OK);
    return;
  }
  std::string ins;
  if (d->pendingLead) {
    ins.push_back(static_cast<char>(d->pendingLead));
    ins.push_back(static_cast<char>(c));
    d->pendingLead = 0;
  } else if (IsLead(static_cast<char>(c))) {
    if (StyleOf(h) & ES_NUMBER) {
      MessageBeep(MB_OK);
      return;
    }
    d->pendingLead = c;
    return;
  } else if (c == '\r') {
    if (!Multi(h)) return;
    ins = "\r\n";
  } else if (c == '\t') {
    if (!Multi(h)) return;
    ins = "\t";
  } else if (c < 0x20 || c == 0x7F) {
    return;
  } else {
    if (!AcceptsChar(h, c)) {
      MessageBeep(MB_OK);
      return;
    }
    char ch = static_cast<char>(c);
    DWORD s = StyleOf(h);
    if (s & ES_UPPERCASE) CharUpperBuffA(&ch, 1);
    else if (s & ES_LOWERCASE) CharLowerBuffA(&ch, 1);
    ins.push_back(ch);
  }
  InsertAtSelection(h, d, std::move(ins), true, true);
}

LRESULT DlgCode(HWND h, LPARAM lp) {
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  if (!Multi(h)) return code;
  code |= DLGC_WANTALLKEYS;
  if (const MSG* m = reinterpret_cast<const MSG*>(lp)) {
    // Enter without ES_WANTRETURN and Escape belong to the dialog.
    if (m->message == WM_KEYDOWN || m->message == WM_CHAR) {
      if (m->wParam == VK_ESCAPE) code &= ~DLGC_WANTALLKEYS;
      if (m->wParam == VK_RETURN && !(StyleOf(h) & ES_WANTRETURN)) code &= ~DLGC_WANTALLKEYS;
    }
  }
  return code;
}

// ---- Painting ---------------------------------------------------------------------------------

void DrawRun(HDC hdc, const Shown& shown, const std::vector<int>& sx, int a, int b, int originX, int y) {
  // Runs are drawn between tabs; a tab is only space.
  int i = a;
  while (i < b) {
    if (shown.text[static_cast<size_t>(i)] == '\t') {
      ++i;
      continue;
    }
    int j = i;
    while (j < b && shown.text[static_cast<size_t>(j)] != '\t') ++j;
    TextOutA(hdc, originX + sx[static_cast<size_t>(i)], y, shown.text.data() + i, j - i);
    i = j;
  }
}

void Paint(HWND h, HDC hdc) {
  EditData* d = Data(h);
  DWORD s = StyleOf(h);
  bool disabled = (s & WS_DISABLED) != 0;
  HGDIOBJ oldFont = SelectObject(hdc, ctl::FontOrDefault(d->font));
  HBRUSH br = ctl::ParentBrush(h, hdc, (disabled || (s & ES_READONLY)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  RECT client;
  GetClientRect(h, &client);
  FillRect(hdc, &client, br);
  if (disabled) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  int saved = SaveDC(hdc);
  RECT clip = d->format;
  clip.bottom = std::min(clip.bottom, client.bottom);
  IntersectClipRect(hdc, clip.left, clip.top, clip.right, clip.bottom);
  bool showSel = d->anchor != d->caret && (d->focused || (s & ES_NOHIDESEL));
  int selA = SelMin(d), selB = SelMax(d);
  int vis = VisibleLines(d) + 1;
  int last = std::min(static_cast<int>(d->lines.size()), d->firstLine + vis);
  COLORREF text = GetTextColor(hdc);
  for (int li = Multi(h) ? d->firstLine : 0; li < last; ++li) {
    const Line& l = d->lines[static_cast<size_t>(li)];
    Shown shown;
    ShownText(h, d, l.start, l.len, &shown);
    std::vector<int> sx;
    Measure(hdc, shown.text, TabWidth(d), &sx);
    int origin = d->format.left + AlignOffset(h, d, hdc, li) - d->xOffset;
    int y = d->format.top + (li - d->firstLine) * d->lineHeight;
    int n = static_cast<int>(shown.text.size());
    int a = n, b = n;
    if (showSel) {
      int ls = std::clamp(selA - l.start, 0, l.len), le = std::clamp(selB - l.start, 0, l.len);
      a = shown.map[static_cast<size_t>(ls)];
      b = shown.map[static_cast<size_t>(le)];
    }
    DrawRun(hdc, shown, sx, 0, a, origin, y);
    if (a < b) {
      RECT band = {origin + sx[static_cast<size_t>(a)], y, origin + sx[static_cast<size_t>(b)], y + d->lineHeight};
      FillRect(hdc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
      int mode = SetBkMode(hdc, TRANSPARENT);
      SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      DrawRun(hdc, shown, sx, a, b, origin, y);
      SetTextColor(hdc, text);
      SetBkMode(hdc, mode);
    }
    DrawRun(hdc, shown, sx, b, n, origin, y);
  }
  RestoreDC(hdc, saved);
  SelectObject(hdc, oldFont);
}

// ---- Messages ---------------------------------------------------------------------------------

LRESULT OnScroll(HWND h, EditData* d, UINT msg, WPARAM wp) {
  bool vert = msg == WM_VSCROLL;
  if (!ctl::NotifyParent(h, vert ? EN_VSCROLL : EN_HSCROLL)) return 0;
  d = Data(h);
  int code = LOWORD(wp);
  if (vert) {
    int first = d->firstLine, page = VisibleLines(d);
    switch (code) {
      case SB_LINEUP: --first; break;
      case SB_LINEDOWN: ++first; break;
      case SB_PAGEUP: first -= page; break;
      case SB_PAGEDOWN: first += page; break;
      case SB_TOP: first = 0; break;
      case SB_BOTTOM: first = static_cast<int>(d->lines.size()) - page; break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: first = static_cast<short>(HIWORD(wp)); break;
      default: return 0;
    }
    first = std::min(first, std::max(0, static_cast<int>(d->lines.size()) - page));
    ScrollTo(h, d, first, d->xOffset);
  } else {
    int off = d->xOffset, w = std::max(1, FormatWidth(d));
    switch (code) {
      case SB_LINELEFT: off -= d->aveChar; break;
      case SB_LINERIGHT: off += d->aveChar; break;
      case SB_PAGELEFT: off -= w; break;
      case SB_PAGERIGHT: off += w; break;
      case SB_LEFT: off = 0; break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: off = static_cast<short>(HIWORD(wp)); break;
      default: return 0;
    }
    ScrollTo(h, d, d->firstLine, off);
  }
  return 0;
}

LRESULT EditMessage(HWND h, EditData* d, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
      DWORD style = cs->style;
      // Scroll bars imply scrolling in their direction.
      if ((style & ES_MULTILINE) && (style & WS_HSCROLL)) style |= ES_AUTOHSCROLL;
      if ((style & ES_MULTILINE) && (style & WS_VSCROLL)) style |= ES_AUTOVSCROLL;
      if (style != static_cast<DWORD>(cs->style)) SetWindowLongA(h, GWL_STYLE, static_cast<LONG>(style));
      return DefWindowProcA(h, msg, wp, lp);
    }
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
      Metrics(h, d);
      d->leftMargin = d->rightMargin = FontMargin(d);
      ComputeFormatRect(h, d);
      SetText(h, d, (cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) ? cs->lpszName : "");
      return 0;
    }
    case WM_NCDESTROY:
      return DefWindowProcA(h, msg, wp, lp);
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      ctl::PaintScope ps(h, wp);
      if (ps.dc()) Paint(h, ps.dc());
      return 0;
    }
    case WM_GETDLGCODE:
      return DlgCode(h, lp);
    case WM_SETFONT:
      d->font = reinterpret_cast<HFONT>(wp);
      Metrics(h, d);
      d->leftMargin = d->rightMargin = FontMargin(d);
      if (d->focused) {
        CreateCaret(h, nullptr, 1, d->lineHeight);
        ShowCaret(h);
      }
      Relayout(h, d, LOWORD(lp) != 0);
      ScrollCaret(h, d);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(d->font);
    case WM_SIZE:
      Relayout(h, d);
      ScrollCaret(h, d);
      return 0;
    case WM_ENABLE:
    case WM_STYLECHANGED:
      Redraw(h);
      return DefWindowProcA(h, msg, wp, lp);
    case WM_SETTEXT:
      SetText(h, d, reinterpret_cast<const char*>(lp));
      Redraw(h);
      if (!ctl::NotifyParent(h, EN_UPDATE)) return TRUE;
      ctl::NotifyParent(h, EN_CHANGE);
      return TRUE;
    case WM_GETTEXT: {
      if (wp == 0 || !lp) return 0;
      size_t n = std::min(d->text.size(), static_cast<size_t>(wp) - 1);
      memcpy(reinterpret_cast<char*>(lp), d->text.data(), n);
      reinterpret_cast<char*>(lp)[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(d->text.size());
    case WM_SETFOCUS:
      d->focused = true;
      CreateCaret(h, nullptr, 1, d->lineHeight);
      UpdateCaret(h, d);
      ShowCaret(h);
      Redraw(h);
      ctl::NotifyParent(h, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      d->focused = false;
      d->pendingLead = 0;
      d->typing = false;
      DestroyCaret();
      Redraw(h);
      ctl::NotifyParent(h, EN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(h, d, static_cast<UINT>(wp));
      return 0;
    case WM_CHAR:
      OnChar(h, d, static_cast<BYTE>(wp));
      return 0;
    case WM_LBUTTONDOWN: {
      const bool hadFocus = GetFocus() == h;
      if (!hadFocus) SetFocus(h);
      if (!IsWindow(h) || !(d = Data(h))) return 0;
      const POINT at = ctl::PointOf(lp);
      int pos = PointToPos(h, d, at);
      bool extend = (wp & MK_SHIFT) != 0;
      d->desiredX = -1;
      // A third click soon after a double click, at the same place: the whole line.
      const bool third = d->doubleClicked && !extend && static_cast<DWORD>(GetMessageTime()) - d->doubleClickTime <= GetDoubleClickTime() &&
                         std::abs(at.x - d->doubleClickAt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                         std::abs(at.y - d->doubleClickAt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
      d->doubleClicked = false;
      if (third) {
        int from, to;
        LineRangeAt(d, PointToPos(h, d, at, true), &from, &to);
        SetSelection(h, d, from, to);
        ScrollCaret(h, d);
        return 0;
      }
      // The edit of a combo box took the focus with its whole text selected (the box selects it):
      // the click keeps it so, and what is typed next replaces the text.
      if (!hadFocus && TextLen(d) > 0 && SelMin(d) == 0 && SelMax(d) == TextLen(d) && IsInComboBox(h)) return 0;
      SetSelection(h, d, extend ? d->anchor : pos, pos);
      ScrollCaret(h, d);
      d->dragging = true;
      SetCapture(h);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (d->dragging && GetCapture() == h) {
        int pos = PointToPos(h, d, ctl::PointOf(lp));
        SetSelection(h, d, d->anchor, pos);
        ScrollCaret(h, d);
      }
      return 0;
    case WM_LBUTTONUP:
      if (d->dragging) {
        d->dragging = false;
        if (GetCapture() == h) ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      d->dragging = false;
      return 0;
    case WM_LBUTTONDBLCLK: {
      int from, to;
      WordAt(h, d, PointToPos(h, d, ctl::PointOf(lp), true), &from, &to);
      SetSelection(h, d, from, to);
      ScrollCaret(h, d);
      d->doubleClicked = true;
      d->doubleClickTime = static_cast<DWORD>(GetMessageTime());
      d->doubleClickAt = ctl::PointOf(lp);
      return 0;
    }
    case WM_MOUSEWHEEL:
      if (Multi(h)) {
        int lines = -static_cast<short>(HIWORD(wp)) * kWheelLines / WHEEL_DELTA;
        if (lines && ctl::NotifyParent(h, EN_VSCROLL) && (d = Data(h)) != nullptr) {
          int page = VisibleLines(d);
          int first = std::min(d->firstLine + lines, std::max(0, static_cast<int>(d->lines.size()) - page));
          ScrollTo(h, d, first, d->xOffset);
        }
        return 0;
      }
      return DefWindowProcA(h, msg, wp, lp);
    case WM_HSCROLL:
    case WM_VSCROLL:
      return OnScroll(h, d, msg, wp);
    case WM_CUT:
      if (!ReadOnly(h) && !Password(h)) {
        Copy(h, d);
        DeleteSelection(h, d);
      }
      return 0;
    case WM_COPY:
      Copy(h, d);
      return 0;
    case WM_PASTE:
      Paste(h, d);
      return 0;
    case WM_CLEAR:
      if (!ReadOnly(h)) DeleteSelection(h, d);
      return 0;
    case WM_UNDO:
    case EM_UNDO:
      return Undo(h, d);
    case EM_CANUNDO:
      return d->undo.valid;
    case EM_EMPTYUNDOBUFFER:
      d->undo = UndoRecord{};
      d->typing = false;
      return 0;
    case EM_GETSEL: {
      int a = SelMin(d), b = SelMax(d);
      if (wp) *reinterpret_cast<DWORD*>(wp) = static_cast<DWORD>(a);
      if (lp) *reinterpret_cast<DWORD*>(lp) = static_cast<DWORD>(b);
      if (a > 0xFFFF || b > 0xFFFF) return -1;
      return MAKELONG(a, b);
    }
    case EM_SETSEL: {
      int n = TextLen(d);
      int start = static_cast<int>(wp), end = static_cast<int>(lp);
      if (start == -1) {
        // Deselects, keeping the caret where it is.
        start = end = d->caret;
      } else {
        if (start < 0 || start > n) start = n;
        if (end < 0 || end > n) end = n;
      }
      d->desiredX = -1;
      SetSelection(h, d, start, end);
      return 0;
    }
    case EM_REPLACESEL: {
      const char* s = lp ? reinterpret_cast<const char*>(lp) : "";
      InsertAtSelection(h, d, s, wp != 0, false);
      return 0;
    }
    case EM_SCROLLCARET:
      ScrollCaret(h, d);
      return 1;
    case EM_GETMODIFY:
      return d->modified;
    case EM_SETMODIFY:
      d->modified = wp != 0;
      return 0;
    case EM_GETLINECOUNT:
      return Multi(h) ? static_cast<LRESULT>(d->lines.size()) : 1;
    case EM_LINEINDEX: {
      if (!Multi(h)) return 0;
      int li = static_cast<int>(wp);
      if (li == -1) li = LineOf(d, d->caret);
      if (li < 0 || li >= static_cast<int>(d->lines.size())) return -1;
      return d->lines[static_cast<size_t>(li)].start;
    }
    case EM_LINELENGTH: {
      int pos = static_cast<int>(wp);
      if (pos == -1) {
        const Line& a = d->lines[static_cast<size_t>(LineOf(d, SelMin(d)))];
        const Line& b = d->lines[static_cast<size_t>(LineOf(d, SelMax(d)))];
        return (SelMin(d) - a.start) + (b.start + b.len - SelMax(d));
      }
      pos = std::clamp(pos, 0, TextLen(d));
      return d->lines[static_cast<size_t>(LineOf(d, pos))].len;
    }
    case EM_LINEFROMCHAR: {
      if (!Multi(h)) return 0;
      int pos = static_cast<int>(wp);
      if (pos == -1) pos = d->anchor != d->caret ? SelMin(d) : d->caret;
      return LineOf(d, std::clamp(pos, 0, TextLen(d)));
    }
    case EM_GETLINE: {
      if (!lp) return 0;
      WORD max = *reinterpret_cast<WORD*>(lp);
      int li = Multi(h) ? static_cast<int>(wp) : 0;
      if (li < 0 || li >= static_cast<int>(d->lines.size())) return 0;
      const Line& l = d->lines[static_cast<size_t>(li)];
      int n = std::min<int>(max, l.len);
      memcpy(reinterpret_cast<char*>(lp), d->text.data() + l.start, static_cast<size_t>(n));
      return n;
    }
    case EM_LIMITTEXT: {
      UINT n = static_cast<UINT>(wp);
      d->limit = n ? n : (Multi(h) ? UINT_MAX : 0x7FFFFFFE);
      return 0;
    }
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(d->limit);
    case EM_SETREADONLY: {
      DWORD s = StyleOf(h);
      DWORD ns = wp ? (s | ES_READONLY) : (s & ~static_cast<DWORD>(ES_READONLY));
      if (ns != s) SetWindowLongA(h, GWL_STYLE, static_cast<LONG>(ns));
      Redraw(h);
      return TRUE;
    }
    case EM_SETPASSWORDCHAR: {
      if (Multi(h)) return 0;
      DWORD s = StyleOf(h);
      char c = static_cast<char>(wp);
      DWORD ns = c ? (s | ES_PASSWORD) : (s & ~static_cast<DWORD>(ES_PASSWORD));
      if (c) d->passwordChar = c;
      if (ns != s) SetWindowLongA(h, GWL_STYLE, static_cast<LONG>(ns));
      Relayout(h, d);
      UpdateCaret(h, d);
      return 0;
    }
    case EM_GETPASSWORDCHAR:
      return Password(h) ? static_cast<BYTE>(d->passwordChar) : 0;
    case EM_SETMARGINS: {
      if (wp & EC_LEFTMARGIN) d->leftMargin = LOWORD(lp) == EC_USEFONTINFO ? FontMargin(d) : static_cast<int>(LOWORD(lp));
      if (wp & EC_RIGHTMARGIN) d->rightMargin = HIWORD(lp) == EC_USEFONTINFO ? FontMargin(d) : static_cast<int>(HIWORD(lp));
      if (wp == EC_USEFONTINFO) d->leftMargin = d->rightMargin = FontMargin(d);
      Relayout(h, d);
      UpdateCaret(h, d);
      return 0;
    }
    case EM_GETMARGINS:
      return MAKELONG(d->leftMargin, d->rightMargin);
    case EM_GETRECT:
      if (lp) *reinterpret_cast<RECT*>(lp) = d->format;
      return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
      if (lp) {
        d->format = *reinterpret_cast<const RECT*>(lp);
        d->fixedRect = true;
      } else {
        d->fixedRect = false;
      }
      Relayout(h, d, msg == EM_SETRECT);
      UpdateCaret(h, d);
      return 0;
    case EM_GETFIRSTVISIBLELINE: {
      if (Multi(h)) return d->firstLine;
      ctl::ClientDC dc(h, d->font);
      std::vector<int> xs;
      LineXs(h, d, dc.dc(), 0, &xs);
      int i = 0;
      while (i < d->lines[0].len && xs[static_cast<size_t>(i)] < d->xOffset) ++i;
      return i;
    }
    case EM_LINESCROLL:
      if (!Multi(h)) return FALSE;
      ScrollTo(h, d, d->firstLine + static_cast<int>(lp), d->xOffset + static_cast<int>(wp) * d->aveChar);
      return TRUE;
    case EM_SCROLL: {
      if (!Multi(h)) return 0;
      int before = d->firstLine, page = VisibleLines(d), first = before;
      switch (wp) {
        case SB_LINEUP: --first; break;
        case SB_LINEDOWN: ++first; break;
        case SB_PAGEUP: first -= page; break;
        case SB_PAGEDOWN: first += page; break;
        default: return 0;
      }
      first = std::min(first, std::max(0, static_cast<int>(d->lines.size()) - page));
      ScrollTo(h, d, first, d->xOffset);
      return MAKELRESULT(static_cast<WORD>(d->firstLine - before), TRUE);
    }
    case EM_POSFROMCHAR: {
      int pos = static_cast<int>(wp);
      if (pos < 0 || pos >= TextLen(d)) return -1;
      POINT p = PosToPoint(h, d, Snap(h, d, pos));
      return MAKELONG(static_cast<short>(p.x), static_cast<short>(p.y));
    }
    case EM_CHARFROMPOS: {
      POINT pt = ctl::PointOf(lp);
      int pos = PointToPos(h, d, pt);
      return MAKELONG(pos, Multi(h) ? LineOf(d, pos) : 0);
    }
    case EM_SETIMESTATUS: {
      if (wp != EMSIS_COMPOSITIONSTRING) return 0;
      LPARAM old = d->imeStatus;
      d->imeStatus = lp;
      return old;
    }
    case EM_GETIMESTATUS:
      return wp == EMSIS_COMPOSITIONSTRING ? d->imeStatus : 0;
    default:
      return DefWindowProcA(h, msg, wp, lp);
  }
}
constexpr WNDPROC EditProc = ctl::StateProc<EditData, EditMessage>;

}  // namespace

void RegisterEditClass() {
  ctl::RegisterClass(WC_EDITA, EditProc, CS_DBLCLKS, IDC_IBEAM, nullptr);
}
