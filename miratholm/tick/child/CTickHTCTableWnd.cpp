/*
 * Shows one of four tick streams as a table with a header, a scroll bar and, for two of the types,
 * a button that flips the row order. The HT type in the settings decides the stream, the columns
 * and the labels. LoadRows turns the stream into m_rows, Layout places the parts, UpdateScrollInfo
 * sets the bar and UpdateColumnWidths measures the rows in view; Reload and the symbol and
 * settings changes run them in that order, as each builds on the one before. The rows stay in
 * stream order, and GetVisibleRange alone decides in which direction they are read.
 */
#include "miratholm/tick/child/CTickHTCTableWnd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxGraphic/CDrawFunc.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/docview/DocHost.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/child/TickTableParts.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

IMPLEMENT_DYNCREATE(CTickHTCTableWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickHTCTableWnd, CTickChildWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_VSCROLL()
  ON_WM_KEYDOWN()
  ON_COMMAND(1103, OnOrderButton)
END_MESSAGE_MAP()

namespace {

constexpr int kNo = static_cast<int>(0x80000000u);
constexpr UINT kScrollId = 7609, kIdOrder = 1103;
constexpr UINT kStrNotice = 40123, kStrMissing = 39118, kStrOverflow = 63880, kBmpOrder = 7656;
constexpr UINT kStrNewestFirst = 40120, kStrOldestFirst = 40121, kStrDate = 41110, kStrBuy = 40240, kStrSell = 40241;
constexpr int kColBack = 20, kColText = 21, kColCell = 27, kColBuy = 28, kColSell = 29, kColHeader = 92;
constexpr UINT kLeft = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
constexpr UINT kRight = kLeft | DT_RIGHT, kCentre = kLeft | DT_CENTER;

CString Load(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

// The row's symbol as the symbol table knows it (type-1 look-up); empty when unknown.
CString FindSymbol(const CString& text) {
  CString id;
  // An unknown symbol and an absent stock manager both come out empty, which the cells show as the
  // missing text.
  if (text.IsEmpty() || !g_pStockMgr || !g_pStockMgr->LookUpSymbolGetString(1, text, CString(), id)) return CString();
  return id;
}

// Writes a price held as an integer with the symbol's own number of decimals, or 2 when the
// look-up fails or answers outside 0 to 6. With 2 decimals -12345 becomes "-123.45"; with 0 it
// becomes "-12345".
CString PriceText(const CString& symbol, long v) {
  int dp = 2;
  if (!g_pStockMgr || !g_pStockMgr->LookUpSymbolGetInt(1005, symbol, CString(), &dp) || dp < 0 || dp > 6) dp = 2;
  long div = 1;
  for (int i = 0; i < dp; ++i) div *= 10;
  // The sign is written separately, because -50 / 100 is 0 and would lose it; this way it reads
  // "-0.50". The fraction is padded with zeros, so 12305 reads "123.05" and not "123.5".
  const long whole = std::labs(v) / div, frac = std::labs(v) % div;
  char buf[40];
  if (dp == 0) std::snprintf(buf, sizeof buf, "%s%ld", v < 0 ? "-" : "", whole);
  else std::snprintf(buf, sizeof buf, "%s%ld.%0*ld", v < 0 ? "-" : "", whole, dp, frac);
  return CString(buf);
}

}  // namespace

CTickHTCTableWnd::~CTickHTCTableWnd() {
  // The tip belongs to this object and may be null if its creation failed. Its window is destroyed
  // before the object is deleted.
  if (m_pToolTip && m_pToolTip->m_hWnd) m_pToolTip->DestroyWindow();
  delete m_pToolTip;
}

int CTickHTCTableWnd::StreamOfType(int type) {
  switch (type) {
    case 1: return 53;
    case 2: return 39;
    case 3: return 43;
    case 4: return 42;
    // 0 means that the type has no stream; GetHTKind reports it as false.
    default: return 0;
  }
}

// The field ids from left to right. The same ids choose the label in LabelOfField and the format
// in CellText, so a new column needs a case in both.
std::vector<int> CTickHTCTableWnd::ColumnsOfType(int type) {
  switch (type) {
    case 1: return {1, 49, 101, 50, 102};
    case 2: return {47, 1, 49, 50, 48, 51};
    case 3: return {1, 71, 48, 51};
    case 4: return {47, 1, 48, 51};
    default: return {};
  }
}

UINT CTickHTCTableWnd::LabelOfField(int field, int type) {
  switch (field) {
    case 1: case 2: return 39016;
    case 47: return 38994;
    // The one label that depends on the type as well as on the field.
    case 48: return type == 1 || type == 3 ? 40126 : 40128;
    case 49: return 41106;
    case 50: return 41108;
    case 51: return 40127;
    case 52: return 60070;
    case 53: case 71: return 40125;
    case 101: return 41107;
    case 102: return 41109;
    default: return 0;
  }
}

int CTickHTCTableWnd::GetHTType() {
  CTickModeData* md = GetTickModeData();
  return md ? md->GetHTType() : 0;
}

bool CTickHTCTableWnd::GetHTKind(int* kind) {
  const int k = StreamOfType(GetHTType());
  // Written even when there is no stream, so the caller then holds 0.
  if (kind) *kind = k;
  return k != 0;
}

bool CTickHTCTableWnd::IsNewestFirst() {
  const int t = GetHTType();
  // Types 1 and 3 are read oldest first whatever the setting says; the order button exists only
  // for types 2 and 4.
  return m_bNewestFirst && t != 1 && t != 3;
}

bool CTickHTCTableWnd::ShowsContent() {
  // Without a type the table is still drawn while the system page is being edited; elsewhere the
  // notice takes its place.
  if (GetHTType() != 0) return true;
  IDocHost* host = GetDocHost();
  return host && host->IsEditSystemPage();
}

BOOL CTickHTCTableWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CTickChildWnd::PreCreateWindow(cs)) return FALSE;
  // Keeps the window's own painting off the scroll bar and the button.
  cs.style |= WS_CLIPCHILDREN;
  return TRUE;
}

// ---- Rows --------------------------------------------------------------------------------------

void CTickHTCTableWnd::LoadRows(int kind, bool reset) {
  CStockKey* key = GetStockKey();
  if (!key) return;
  // Two streams are updated in sequence and two as a whole; any other kind leaves the rows as they
  // are.
  if (kind == 39 || kind == 42) key->UpdateTick(kind, 0, 0);
  else if (kind == 43 || kind == 53) key->UpdateNotsequenceTick(kind);
  else return;
  key->UpdateQuote();
  // Without a reset the loaded rows stay and the loop below starts at their count: with 10 rows
  // and 12 ticks it adds 10 and 11.
  if (reset) m_rows.clear();
  const int n = key->GetTickCurrentIndex(kind);
  if (n <= 0) return;
  const bool grouped = kind == 42 || kind == 43;
  auto group = [&](int i) {
    CString s;
    key->GetTickFieldString(kind, i, 417, s);
    return std::atol(s.GetString());
  };
  bool band = m_rows.empty() ? false : m_rows.back().band;
  // Starts from the last loaded row, so appended rows carry on its band. Each change of group
  // flips the band: groups 5, 5, 7, 7, 5 give false, false, true, true, false, so neighbouring
  // groups always differ in colour.
  long last = grouped ? group(m_rows.empty() ? 0 : m_rows.back().tick) : 0;
  for (int i = static_cast<int>(m_rows.size()); i < n; ++i) {
    if (grouped) {
      const long g = group(i);
      if (g != last) band = !band, last = g;
      m_rows.push_back({i, band});
    } else {
      m_rows.push_back({i, false});
    }
  }
}

void CTickHTCTableWnd::Clear() {
  m_rows.clear();
  m_columns = ColumnsOfType(GetHTType());
  // Zeroed widths make the next measurement count as a change. There are at least 6 entries, the
  // largest number of columns of any type.
  m_widths.assign(std::max<size_t>(m_columns.size(), 6), 0);
}

void CTickHTCTableWnd::MeasureHeights() {
  tick_table::MeasureHeights(*this, &m_nHeaderHeight, &m_nRowHeight);
}

int CTickHTCTableWnd::VisibleRows() const {
  return tick_table::RowsIn(m_rcBody, m_nRowHeight);
}

bool CTickHTCTableWnd::NeedsScroll() const { return VisibleRows() < static_cast<int>(m_rows.size()); }

void CTickHTCTableWnd::Layout() {
  if (!m_hWnd || !GetTickModeData()) return;
  RECT c;
  GetClientRect(&c);
  const int type = GetHTType();
  // Type 1 leaves 32 pixels at the top for the date line, so its table begins at 33 and the others
  // at 1.
  m_rcTable = RECT{c.left + 1, (type == 1 ? 32 : 0) + 1, c.right - 1, c.bottom - 1};
  const bool corner = type == 2 || type == 4;
  // The order button takes the lowest 16 pixels of the bar's strip: a table from 1 to 199 gives a
  // bar to 183 and the button below it. The lower bound keeps the bar's height from going negative
  // in a very small window.
  const int barBottom = std::max(static_cast<int>(m_rcTable.top), static_cast<int>(m_rcTable.bottom) - (corner ? 16 : 0));
  if (m_scroll.m_hWnd) m_scroll.MoveWindow(m_rcTable.right - 16, m_rcTable.top, 16, barBottom - m_rcTable.top);
  if (m_btnOrder.m_hWnd) {
    if (corner && ShowsContent()) {
      m_btnOrder.MoveWindow(m_rcTable.right - 16, barBottom, 16, 16);
      m_btnOrder.ShowWindow(SW_SHOW);
    } else {
      m_btnOrder.MoveWindow(0, 0, 0, 0);
      m_btnOrder.ShowWindow(SW_HIDE);
    }
  }
  m_rcHeader = RECT{m_rcTable.left, m_rcTable.top, m_rcTable.right, m_rcTable.top + m_nHeaderHeight};
  m_rcBody = RECT{m_rcTable.left, m_rcHeader.bottom, m_rcTable.right, m_rcTable.bottom};
  // NeedsScroll counts the rows that fit in m_rcBody, so the body must be set first. Only then is
  // its width cut by the 16 pixels of the bar, which leaves the row count unchanged.
  const bool show = NeedsScroll() && ShowsContent() && !IsFrameInFullScreenMode2(this);
  if (m_scroll.m_hWnd) m_scroll.ShowWindow(show ? SW_SHOW : SW_HIDE);
  if (show) m_rcHeader.right = m_rcBody.right = m_rcTable.right - 16;
}

void CTickHTCTableWnd::UpdateScrollInfo(int reason) {
  // Kept before the update, because "was at the end" has to be judged against the row count of the
  // last call.
  const int prevLast = m_nLastRow;
  m_nLastRow = static_cast<int>(m_rows.size()) - 1;
  if (!m_scroll.m_hWnd) return;
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  m_scroll.GetScrollInfo(&si);
  SCROLLINFO set = {};
  set.cbSize = sizeof set;
  set.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  if (!NeedsScroll()) {
    // An all-zero range empties the bar. With m_bScrollSet false OnVScroll does nothing, and the
    // next time a bar is needed no stale position is used.
    m_scroll.SetScrollInfo(&set, TRUE);
    m_scroll.ShowWindow(SW_HIDE);
    m_bScrollSet = false;
    return;
  }
  const int page = VisibleRows();
  // The largest position that still fills the page: 30 rows at 12 a page give 29 - 12 + 1 = 18.
  const int e = m_nLastRow - page + 1;
  const bool newest = IsNewestFirst();
  // At position 18 with 12 rows a page the sum is 30, one past the former last row 29, so the bar
  // stood at its end.
  const bool atEnd = m_bScrollSet && si.nPos + static_cast<int>(si.nPage) == prevLast + 1;
  const bool atStart = m_bScrollSet && si.nPos == 0;
  int pos;
  switch (reason) {
    case 2: case 3: case 4:
      // New data, a new size or new settings keep the position, except that a bar at its end
      // follows it: with two more rows 18 becomes 20. Otherwise the position is only held to the
      // new maximum.
      if (m_bScrollSet) pos = atEnd ? std::max(e, 0) : std::min(si.nPos, e);
      else pos = newest ? 0 : std::max(e, 0);
      break;
    case 6:
      // Reason 6 is the flipped order. From either end the view goes to where the newest rows now
      // are: the top when newest is first, the bottom otherwise. A position in between stays.
      if (atStart || atEnd) pos = newest || e < 0 ? 0 : e;
      else pos = std::min(si.nPos, e);
      break;
    // Other reasons, such as a new symbol, begin at the newest rows.
    default: pos = newest ? 0 : e; break;
  }
  set.nMin = 0;
  set.nMax = std::max(m_nLastRow, 0);
  set.nPage = static_cast<UINT>(page);
  set.nPos = std::max(0, pos);
  m_scroll.SetScrollInfo(&set, TRUE);
  m_bScrollSet = true;
}

void CTickHTCTableWnd::GetVisibleRange(bool scroll, int* first, int* last) {
  const int end = static_cast<int>(m_rows.size()) - 1;
  const bool newest = IsNewestFirst();
  // An empty table gives 0 and -1. The callers would take that for a step of -1, so they also test
  // m_rows before they loop.
  if (end < 0) {
    *first = 0, *last = -1;
    return;
  }
  if (!scroll || !m_scroll.m_hWnd) {
    *first = newest ? end : 0, *last = newest ? 0 : end;
    return;
  }
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  m_scroll.GetScrollInfo(&si);
  const int page = static_cast<int>(si.nPage), pos = si.nPos;
  // The position counts from the top of the view, so for newest first it is turned round. With 30
  // rows, 12 a page, position 0 gives rows 29 down to 18 and position 18 gives 11 down to 0. The
  // bound page - 1 keeps the last page full.
  if (newest) {
    *first = std::min(end, std::max(end - pos, page - 1));
    *last = std::max(*first - page + 1, 0);
  } else {
    *first = std::clamp(pos, 0, end);
    *last = std::min(pos + page - 1, end);
  }
}

// ---- Cells -------------------------------------------------------------------------------------

CString CTickHTCTableWnd::CellText(int field, int row, int* color, UINT* align) {
  *color = kColCell;
  *align = kRight;
  CString text;
  CStockKey* key = GetStockKey();
  int kind = 0;
  // A row out of range or a type without a stream gives empty text with the default colour and
  // alignment.
  if (!key || !GetHTKind(&kind) || row < 0 || row >= static_cast<int>(m_rows.size())) return text;
  // The row's place in m_rows leads to its index in the stream; the stream is asked by that index.
  const int tick = m_rows[static_cast<size_t>(row)].tick;
  const long v = key->GetTickFieldString(kind, tick, field, text, 0);
  CString symText;
  key->GetTickFieldString(kind, tick, 1, symText, 0);
  switch (field) {
    case 1: case 2: {
      *align = kLeft;
      CString name;
      // The name from the symbol table comes first; without one the stream's own text is shown,
      // with "--" turned into an empty cell.
      if (g_pStockMgr && !symText.IsEmpty() && g_pStockMgr->LookUpSymbolGetString(2, symText, CString(), name)) return name;
      return text == "--" ? CString() : text;
    }
    case 47: *align = kLeft; return text;
    case 48: case 49: case 50: {
      const CString sym = FindSymbol(symText);
      // A price of 0 counts as missing. The quantities below differ: there a 0 is formatted and
      // shown.
      if (sym.IsEmpty() || v == 0 || v == kNo) return Load(kStrMissing);
      return PriceText(sym, v);
    }
    case 51: case 52: case 101: case 102: {
      const CString sym = FindSymbol(symText);
      if (sym.IsEmpty() || v == kNo) return Load(kStrMissing);
      int type = 0, sub = 0;
      if (g_pStockMgr) g_pStockMgr->LookUpSymbolGetInt(110, sym, CString(), &type);
      if (g_pStockMgr) g_pStockMgr->LookUpSymbolGetInt(111, sym, CString(), &sub);
      CString out = text;
      FormatQuoteFieldValue(sym, type, sub, &out, static_cast<double>(v), field, static_cast<int>(key->GetField(13)), 1,
                            nullptr, 0);
      return out;
    }
    case 53: case 71: {
      *align = kCentre;
      if (FindSymbol(symText).IsEmpty()) return Load(kStrMissing);
      // The side comes as text: "0" is buy and "1" is sell, each with its colour. Any other text
      // is shown as it is, in the default colour.
      if (text == "0") return *color = kColBuy, Load(kStrBuy);
      if (text == "1") return *color = kColSell, Load(kStrSell);
      return text;
    }
    default: return text;
  }
}

CString CTickHTCTableWnd::MeasureText(int field, int row) {
  int color;
  UINT align;
  // The first field is measured as it is drawn, since CellText may replace the symbol with its
  // name.
  if (field == 1) return CellText(field, row, &color, &align);
  CString text;
  CStockKey* key = GetStockKey();
  int kind = 0;
  if (!key || !GetHTKind(&kind) || row < 0 || row >= static_cast<int>(m_rows.size())) return text;
  const int tick = m_rows[static_cast<size_t>(row)].tick;
  key->GetTickFieldString(kind, tick, field, text, 0);
  // Other fields are measured by the stream's raw text, not by the formatted one that is drawn.
  // Field 51 goes through CellText unless the symbol's type is 6.
  if (field != 51) return text;
  CString symText;
  key->GetTickFieldString(kind, tick, 1, symText, 0);
  const CString sym = FindSymbol(symText);
  int type = 0;
  if (g_pStockMgr && !sym.IsEmpty()) g_pStockMgr->LookUpSymbolGetInt(110, sym, CString(), &type);
  return type == 6 ? text : CellText(field, row, &color, &align);
}

bool CTickHTCTableWnd::UpdateColumnWidths() {
  if (!m_hWnd || !GetTickModeData()) return false;
  const int n = static_cast<int>(m_columns.size());
  if (n == 0) return false;
  CClientDC dc(this);
  // Each column gets at least an equal share of the body, 80 pixels for 6 columns in 480. This
  // rests on m_rcBody, so Layout has to run before.
  const int minimum = (m_rcBody.right - m_rcBody.left) / n;
  std::vector<int> header(static_cast<size_t>(n)), content(static_cast<size_t>(n), minimum);
  const int type = GetHTType();
  for (int c = 0; c < n; ++c)
    header[static_cast<size_t>(c)] =
        std::max(GetTextWidth(&dc, 0, Load(LabelOfField(m_columns[static_cast<size_t>(c)], type)), FALSE), minimum);
  int first, last;
  GetVisibleRange(NeedsScroll(), &first, &last);
  const int step = first <= last ? 1 : -1;
  // Only the rows in view are measured, but at least one even when the body has no room. The test
  // on last ends the loop when there are fewer rows than places.
  for (int i = first, k = 0; !m_rows.empty() && k < std::max(VisibleRows(), 1); i += step, ++k) {
    for (int c = 0; c < n; ++c) {
      const int f = m_columns[static_cast<size_t>(c)];
      const CString s = MeasureText(f, i);
      content[static_cast<size_t>(c)] = std::max(content[static_cast<size_t>(c)], GetTextWidth(&dc, f == 1 ? 0 : 1, s, TRUE));
    }
    if (i == last) break;
  }
  bool headerDiffers = false, contentDiffers = false;
  for (int c = 0; c < n; ++c) {
    headerDiffers = headerDiffers || header[static_cast<size_t>(c)] != m_widths[static_cast<size_t>(c)];
    contentDiffers = contentDiffers || content[static_cast<size_t>(c)] != m_widths[static_cast<size_t>(c)];
  }
  bool changed = false;
  for (int c = 0; c < n; ++c) {
    int& w = m_widths[static_cast<size_t>(c)];
    const int h = header[static_cast<size_t>(c)], t = content[static_cast<size_t>(c)];
    // The three branches come to the larger of header and content, since the side that does not
    // differ equals the stored width in every column. So a width can also shrink here, unlike one
    // that is only ever raised.
    const int nw = headerDiffers && contentDiffers ? std::max(h, t) : contentDiffers ? std::max(w, t) : headerDiffers ? std::max(w, h) : w;
    if (nw != w) w = nw, changed = true;
  }
  // Tells the caller whether columns have moved, in which case repainting the rows alone would
  // leave the header out of line.
  return changed;
}

int CTickHTCTableWnd::GetColumnGap() const {
  const int n = static_cast<int>(m_columns.size());
  if (n < 2) return 0;
  int sum = 0;
  for (int c = 0; c < n; ++c) sum += m_widths[static_cast<size_t>(c)];
  // The shares handed out by UpdateColumnWidths nearly fill the body, so at the measured width the
  // gap is 0 or 1: 485 pixels in 6 shares of 80 leave 5, and 5 / 5 is 1.
  const int gap = (static_cast<int>(m_rcBody.right - m_rcBody.left) - sum) / (n - 1);
  return gap <= 0 ? 0 : std::min(gap, 70);
}

RECT CTickHTCTableWnd::CellRect(int col, int line) const {
  const int n = static_cast<int>(m_columns.size()), gap = GetColumnGap();
  int total = gap * std::max(0, n - 1), x = 0;
  for (int c = 0; c < n; ++c) total += m_widths[static_cast<size_t>(c)];
  for (int c = 0; c < col; ++c) x += m_widths[static_cast<size_t>(c)] + gap;
  const int width = m_rcBody.right - m_rcBody.left;
  // Columns narrower than the body are centred as a block; wider ones begin at its left edge and
  // may run past the right, so DrawTable clips them.
  const int left = m_rcBody.left + (width > total ? (width - total) / 2 : 0) + x;
  const int top = m_rcBody.top + line * m_nRowHeight;
  return RECT{left, top + 1, left + m_widths[static_cast<size_t>(col)], top + m_nRowHeight - 1};
}

bool CTickHTCTableWnd::FitText(CDC* dc, CString* text, const RECT& rc, bool digits) {
  if (text->IsEmpty()) return false;
  // Measured in the font now selected in the DC, so the caller must select the cell's font first.
  const int w = dc->GetTextExtent(*text).cx, room = rc.right - rc.left;
  if (w <= room) return true;
  const int sample = dc->GetTextExtent(digits ? CString("9...") : CString(ACP("國..."))).cx;
  // With a text of 40 and a sample of 30 pixels, a room of 25 gives the overflow text, while 32
  // leaves the text for DT_END_ELLIPSIS to shorten.
  if (room < std::min(sample, w)) {
    *text = Load(kStrOverflow);
    return false;
  }
  return true;
}

// ---- Painting ----------------------------------------------------------------------------------

void CTickHTCTableWnd::DrawNotice(CDC* dc, const RECT& rc) {
  tick_table::DrawNotice(dc, rc, m_pScheme, GetTickModeData(), kStrNotice);
}

void CTickHTCTableWnd::DrawDateLine(CDC* dc) {
  CStockKey* key = GetStockKey();
  CTickModeData* md = GetTickModeData();
  if (!key || !md || GetHTType() != 1) return;
  const long date = key->GetField(535);
  CString time;
  key->GetFieldString(47, time);
  CString line = Load(kStrDate);
  // The date is one number, so 20250310 becomes "2025/3/10 ". Without a plausible date only the
  // label and the time are shown.
  if (date > 19000000 && date != kNo) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%ld/%ld/%ld ", date / 10000, date / 100 % 100, date % 100);
    line += buf;
  }
  line += time;
  CFontRef* font = md->GetFont(0);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(m_pScheme->GetColor(kColText));
  RECT r{3, 3, m_rcTable.right, m_rcTable.top};
  dc->DrawText(line, &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

void CTickHTCTableWnd::DrawTable(CDC* dc) {
  CTickModeData* md = GetTickModeData();
  if (!md) return;
  const int n = static_cast<int>(m_columns.size()), type = GetHTType();
  int first, last;
  GetVisibleRange(NeedsScroll(), &first, &last);
  const int step = first <= last ? 1 : -1;
  CStockKey* key = GetStockKey();
  int kind = 0;
  GetHTKind(&kind);
  // Looks for an "M" in the visible rows before any cell is drawn, because one marked row makes
  // all price cells of type 4 give up room.
  if (key && (type == 2 || type == 4) && !m_rows.empty()) {
    for (int i = first;; i += step) {
      CString mark;
      key->GetTickFieldString(kind, m_rows[static_cast<size_t>(i)].tick, 197, mark, 0);
      if (mark.CompareNoCase("M") == 0) m_bHasMarker = true;
      if (i == last) break;
    }
  }
  const int mode = dc->SetBkMode(TRANSPARENT);
  auto clip = [](RECT r, LONG right) {
    if (r.right > right) r.right = right;
    return r;
  };
  {
    CFontRef* font = md->GetFont(0);
    CFontSelector fs(dc, font ? font->GetFont() : nullptr);
    dc->SetTextColor(m_pScheme->GetColor(kColHeader));
    for (int c = 0; c < n; ++c) {
      const int f = m_columns[static_cast<size_t>(c)];
      RECT r = CellRect(c, 0);
      // The column gives the left and right edges, the header strip the height.
      r.top = m_rcHeader.top, r.bottom = m_rcHeader.bottom;
      if (r.left >= m_rcHeader.right) continue;
      r = clip(r, m_rcHeader.right);
      CString s = Load(LabelOfField(f, type));
      FitText(dc, &s, r, false);
      const UINT align = f == 1 || f == 47 ? kLeft : f == 71 ? kCentre : kRight;
      dc->DrawText(s, &r, align);
    }
  }
  const int visible = VisibleRows();
  if (type == 3 || type == 4) {
    // Each run of rows of one group in its band colour, framed.
    int line = 0;
    for (int i = first; !m_rows.empty() && line < visible;) {
      const bool band = m_rows[static_cast<size_t>(i)].band;
      int end = line;
      int j = i;
      while (j != last && m_rows[static_cast<size_t>(j + step)].band == band && end + 1 < visible) j += step, ++end;
      RECT a = CellRect(0, line), b = CellRect(n - 1, end);
      // Gives back the pixel that CellRect leaves free above and below, so the frame spans whole
      // rows and neighbouring runs touch.
      RECT g{a.left - 1, a.top - 1, std::min(b.right + 1, m_rcBody.right), b.bottom + 1};
      dc->FillSolidRect(&g, m_pScheme->GetColor(band ? 124 : 125));
      CDrawFunc::DrawChartBorder(dc, g, m_pScheme->GetColor(band ? 126 : 127), 1);
      if (j == last) break;
      i = j + step;
      line = end + 1;
    }
  }
  CFontRef* digit = md->GetSmallerFont(1);
  CFontRef* textFont = md->GetSmallerFont(0);
  for (int i = first, line = 0; !m_rows.empty() && line < visible; i += step, ++line) {
    CString mark;
    if (key && type == 4 && m_bHasMarker) key->GetTickFieldString(kind, m_rows[static_cast<size_t>(i)].tick, 197, mark, 0);
    // "--" is the stream's text for no mark and must not be drawn.
    if (mark == "--") mark.Empty();
    for (int c = 0; c < n; ++c) {
      const int f = m_columns[static_cast<size_t>(c)];
      RECT r = CellRect(c, line);
      if (r.left >= m_rcBody.right) continue;
      r = clip(r, m_rcBody.right);
      int color;
      UINT align;
      CString s = CellText(f, i, &color, &align);
      CFontRef* font = f == 1 || f == 2 ? textFont : digit;
      CFontSelector fs(dc, font ? font->GetFont() : nullptr);
      RECT tr = r;
      if (type == 4 && m_bHasMarker && (f == 48 || f == 49 || f == 50)) {
        RECT mr = r;
        // The room for a space and an "M" is taken from every row, marked or not, so the prices
        // stay aligned with each other.
        tr.right -= dc->GetTextExtent(CString(" ")).cx + dc->GetTextExtent(CString("M")).cx;
        mr.left = tr.right;
        // A price shown as missing gets no mark beside it.
        if (!mark.IsEmpty() && s != Load(kStrMissing)) {
          dc->SetTextColor(m_pScheme->GetColor(kColText));
          dc->DrawText(mark, &mr, kRight);
        }
      }
      FitText(dc, &s, tr, true);
      dc->SetTextColor(m_pScheme->GetColor(color));
      dc->DrawText(s, &tr, align);
    }
    // Stops at the last visible row, before the step could lead outside m_rows.
    if (i == last) break;
  }
  dc->SetBkMode(mode);
}

void CTickHTCTableWnd::OnDraw(CDC* dc) {
  if (!m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  const RECT box = PaintBox(dc);
  if (!ShowsContent()) {
    // The notice fills the whole window, so the child windows are hidden; Layout shows them again
    // once there is content.
    if (m_btnOrder.m_hWnd) m_btnOrder.ShowWindow(SW_HIDE);
    if (m_scroll.m_hWnd) m_scroll.ShowWindow(SW_HIDE);
    PaintThroughMemDC(dc, box, [&](CDC* target) { DrawNotice(target, client); });
    return;
  }
  PaintThroughMemDC(dc, box, [&](CDC* target) {
    target->FillSolidRect(&box, m_pScheme->GetColor(kColBack));
    // Until the pane is ready only the background is drawn, as the rows and widths may not be set
    // yet.
    if (!IsPaneReady()) return;
    DrawDateLine(target);
    DrawTable(target);
  });
}

void CTickHTCTableWnd::DrawBackground(CDC* dc, int scale) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  if (!ShowsContent()) {
    DrawNotice(dc, client);
    return;
  }
  dc->FillSolidRect(&client, m_pScheme->GetColor(kColBack));
  DrawTable(dc);
  // The button and the bar are child windows and not part of DrawTable, so they are put into the
  // picture separately.
  tick_table::PrintButton(dc, *this, m_btnOrder, scale);
  if (!m_rows.empty() && NeedsScroll()) tick_table::PrintScrollBar(dc, *this, m_scroll, scale);
}

// ---- Events ------------------------------------------------------------------------------------

int CTickHTCTableWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTickChildWnd::OnCreate(cs) == -1) return -1;
  const int style = m_pScheme ? m_pScheme->GetStyle() : 0;
  if (!m_scroll.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kScrollId, nullptr,
                       style))
    return -1;
  // A 16 x 16 corner holds no caption: the button wears the row order's picture.
  if (!m_btnOrder.Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_CENTER, RECT{}, this, kIdOrder)) return -1;
  m_btnOrder.SetBitmap(kBmpOrder, 16, 16, 0, RGB(192, 192, 192));
  m_btnOrder.SetDisplayStyle(2, TRUE);
  m_pToolTip = new CGoxToolTip;
  // A failed tip does not stop the window: the pointer goes back to null, and its users test for
  // that.
  if (!m_pToolTip->Create(this)) {
    delete m_pToolTip;
    m_pToolTip = nullptr;
  }
  // Gives the columns and widths their entries before the first size message reaches the measuring
  // code.
  Clear();
  MeasureHeights();
  return 0;
}

void CTickHTCTableWnd::SyncOrderButton(bool toggle, bool notify) {
  CTickPaneWnd* pane = FindOwnerTickPane();
  CTickModeData* md = GetTickModeData();
  if (!md) return;
  // The settings hold the order and m_bNewestFirst is a copy taken from them, so the toggle writes
  // there first and then reads back.
  if (toggle) md->SetTickTableOrder(md->GetTickTableOrder() ? 0 : 1);
  m_bNewestFirst = md->GetTickTableOrder() != 0;
  if (m_btnOrder.m_hWnd) {
    m_btnOrder.SetCheck(m_bNewestFirst ? BST_UNCHECKED : BST_CHECKED);
    if (m_pToolTip && m_pToolTip->m_hWnd) {
      const CString tip = Load(m_bNewestFirst ? kStrNewestFirst : kStrOldestFirst);
      // The old tool is removed first, as the button must end up with a single tip whose text fits
      // the new order.
      m_pToolTip->DelTool(this, reinterpret_cast<UINT_PTR>(m_btnOrder.m_hWnd));
      m_pToolTip->AddWindowTool(&m_btnOrder, tip.GetString());
    }
  }
  // Only a change by the user marks the pane modified; the call on showing passes false for both
  // flags.
  if (notify && pane) pane->MarkModified(1);
}

void CTickHTCTableWnd::OnOrderButton() {
  const int type = GetHTType();
  if (type != 2 && type != 4) return;
  SyncOrderButton(true, true);
  // The order changes just the reading direction, so nothing is loaded again; reason 6 keeps the
  // newest rows in view if the bar stood at an end.
  UpdateScrollInfo(6);
  UpdateColumnWidths();
  Invalidate();
}

void CTickHTCTableWnd::Reload() {
  int kind = 0;
  if (GetHTKind(&kind)) LoadRows(kind, true);
  else m_rows.clear();
  Layout();
  UpdateScrollInfo(3);
  UpdateColumnWidths();
  if (!m_hWnd) return;
  // While a splitter is dragged the repaint is left to the pane through its refresh flag.
  if (IsPaneSplitterTracking()) SetPaneNeedRefresh(TRUE);
  else Invalidate();
}

void CTickHTCTableWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) {
    if (m_scroll.m_hWnd) m_scroll.ShowWindow(SW_HIDE);
    return;
  }
  Layout();
  UpdateScrollInfo(4);
  UpdateColumnWidths();
  Invalidate();
}

void CTickHTCTableWnd::OnVScroll(UINT code, UINT, CScrollBar*) {
  if (!m_bScrollSet || !m_scroll.m_hWnd) return;
  if (!tick_table::ScrollBy(m_scroll, code)) return;
  // Rows scrolled into view can change the widths. Then the whole window is repainted, otherwise
  // only the table.
  if (UpdateColumnWidths()) Invalidate();
  else InvalidateRect(&m_rcTable, FALSE);
  UpdateWindow();
}

void CTickHTCTableWnd::OnKeyDown(UINT key, UINT, UINT) {
  UINT code;
  // Keys become scroll messages, so they pass the same tests in OnVScroll as the bar itself.
  if (tick_table::ScrollCodeOfKey(key, &code))
    SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(m_scroll.m_hWnd));
}

void CTickHTCTableWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  CStockKey* key = GetStockKey();
  if (!key) return;
  CString id;
  key->GetID(id);
  // Only the tick cases may read through this pointer; for the sunrise and tick-list kinds the
  // data is plain text.
  const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(data);
  int stream = 0;
  const bool have = GetHTKind(&stream);
  switch (kind) {
    case HALPS_EXCHCHANGE: case HALPS_EXCHSYMBOLCHANGE:
      if (mine) Reload();
      return;
    case HALPS_SUNRISE: case HALPS_SYMBOLTICKLISTCHANGE:
      if (data && id == CString(reinterpret_cast<const char*>(data))) Reload();
      return;
    case HALPS_TICKRESET: case HALPS_SYMBOLTICK: {
      if (!data || id != CString(rec->Symbol()) || !have) return;
      // The count is held to the record's capacity, so the loop cannot read beyond its list. A
      // count of 0 names no series and is taken to concern all of them.
      const int count = std::clamp(static_cast<int>(rec->GetInt32(20)), 0, HALP_NOTIFY_MAXSERIES);
      bool affected = count == 0;
      // The library announces the tick table's deals under the deals' own series.
      for (int i = 0; i < count && !affected; ++i) {
        // The series are 16-bit numbers from offset 24 on, so the third is read at 28.
        const int listed = rec->GetInt16(24 + 2 * i);
        affected = listed == stream || (stream == TS_TABLETICKS && listed == TS_TICK) ||
                   (stream == TS_HTODD && listed == TS_ODD);
      }
      const int type = GetHTType();
      if (!affected) {
        if (type == 2 && key->IsQuoteUpdated() && m_hWnd) {
          RECT top{0, 0, 0, m_rcTable.top};
          GetClientRect(&top);
          top.bottom = m_rcTable.top;
          InvalidateRect(&top, FALSE);
        }
        return;
      }
      // Types 1 and 3 are loaded afresh on each notice; types 2 and 4 only append the new ticks,
      // which keeps the loaded rows and their bands.
      if (type != 2 && type != 4) {
        Reload();
        return;
      }
      LoadRows(stream, false);
      UpdateScrollInfo(3);
      // The new rows may be the first to need the bar, so the parts are placed again before the
      // widths are measured in the narrowed body.
      Layout();
      if (IsPaneSplitterTracking()) {
        SetPaneNeedRefresh(TRUE);
        return;
      }
      if (UpdateColumnWidths()) Invalidate();
      else if (m_hWnd) InvalidateRect(&m_rcBody, FALSE);
      return;
    }
    default: return;
  }
}

void CTickHTCTableWnd::OnSymbolChanged() {
  Clear();
  int kind = 0;
  if (GetHTKind(&kind)) LoadRows(kind, true);
  Layout();
  // Makes UpdateScrollInfo ignore the former symbol's position; reason 1 then starts at the newest
  // rows.
  m_bScrollSet = false;
  UpdateScrollInfo(1);
  UpdateColumnWidths();
  if (m_scroll.m_hWnd && m_pScheme) m_scroll.ColorSetChange(m_pScheme->GetStyle());
  if (m_hWnd) Invalidate();
}

void CTickHTCTableWnd::OnSettingsChanged() {
  // Another HT type brings other columns, and other fonts bring other heights, so both are renewed
  // before the rows are laid out.
  Clear();
  MeasureHeights();
  int kind = 0;
  if (GetHTKind(&kind)) LoadRows(kind, true);
  Layout();
  UpdateScrollInfo(2);
  UpdateColumnWidths();
  if (m_hWnd) Invalidate();
}

void CTickHTCTableWnd::RedrawNow() {
  int kind = 0;
  if (GetHTKind(&kind)) LoadRows(kind, true);
  Layout();
  // Reason 2 keeps the scroll position, since the symbol is the same.
  UpdateScrollInfo(2);
  UpdateColumnWidths();
  if (m_hWnd) Invalidate();
}

void CTickHTCTableWnd::OnColorSchemeChanged() {
  if (!m_pScheme) return;
  if (m_scroll.m_hWnd) m_scroll.ColorSetChange(m_pScheme->GetStyle());
  if (m_hWnd) Invalidate();
}

void CTickHTCTableWnd::OnShowChanged(BOOL show) {
  if (!show) return;
  // Comes first, because OnSymbolChanged places the scroll bar by m_bNewestFirst, which is read
  // from the settings here.
  SyncOrderButton(false, false);
  Clear();
  MeasureHeights();
  OnColorSchemeChanged();
  OnSymbolChanged();
}
