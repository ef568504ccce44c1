#include "miratholm/common/text/StringUtil.h"
#include "miratholm/docview/CFXTableWnd.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/style/PrintHeader.h"
#include "miratholm/docview/CNavigationViewWnd.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/fx/CrossRateTable.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CPrintDialog.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

IMPLEMENT_DYNCREATE(CFXTableWnd, CWnd)
IMPLEMENT_DYNCREATE(CFXTableViewWnd, CChildViewWnd)

namespace {
constexpr UINT kMsgDataNotify = 0x464;
constexpr UINT kMsgColorSet = 0x604;
constexpr UINT kMsgRefresh = 0x605;
constexpr UINT kMsgFontFaces = 0x609;
constexpr UINT kStrTitle = 40561;
constexpr UINT kStrBase = 40562;
constexpr int kBar = 16;
constexpr int kMargin = 8;
}  // namespace

// ---- Geometry and notices ----

int FXVisibleRows(int clientHeight, int tableTop, int rowHeight) {
  // Counts the data rows that fit above the horizontal bar. The last row must end short of the
  // edge, so an exact fit loses one, and two more go to the title and the header row. With height
  // 300, top 8 and rows of 24, 276 / 24 gives 11, hence 9; with height 288 the fit is exact, 11
  // becomes 10, hence 8.
  const int a = clientHeight - (tableTop + kBar);
  if (rowHeight <= 0 || a <= 0) return 0;
  int n = a / rowHeight;
  if (a % rowHeight == 0) --n;
  return n >= 3 ? n - 2 : 0;
}

int FXVisibleColumns(int clientWidth, int tableLeft, int columnWidth) {
  const int a = clientWidth - (tableLeft + kBar);
  if (columnWidth <= 0 || a <= 0) return 0;
  int n = a / columnWidth;
  if (a % columnWidth == 0) --n;
  // Only the header column is taken off here, as the title takes no width: width 400, left 8 and
  // columns of 80 give 4, hence 3.
  return n >= 2 ? n - 1 : 0;
}

// Gives the new first line for a scroll code. nLast is one past the last line, and a page of 0
// counts as 1 so that scrolling still moves. With page 4 and nLast 10, page down goes from 0 to 4
// and then to 6, where the last page is full. Dragging the thumb changes nothing until
// SB_THUMBPOSITION arrives.
int FXScrollTarget(int nCode, int nFirst, int nPage, int nLast, int nThumb) {
  const int page = std::max(1, nPage);
  switch (nCode) {
    case SB_LINEUP: return nFirst > 0 ? nFirst - 1 : nFirst;
    case SB_LINEDOWN: return nFirst + page < nLast ? nFirst + 1 : nFirst;
    case SB_PAGEUP: return std::max(0, nFirst - page);
    case SB_PAGEDOWN: return nFirst + 2 * page < nLast ? nFirst + page : std::max(0, nLast - page);
    case SB_THUMBPOSITION: return std::max(0, nThumb);
    default: return nFirst;
  }
}

// Tells whether a notice can change a rate. The record starts with a symbol of up to 20 bytes,
// which need not end in a null. Kind 5 adds a 32-bit count at offset 20 and 16-bit codes from
// offset 24, and it qualifies when the count is 0 or one of the codes read is 1. strSymbol can be
// filled even when the result is FALSE.
BOOL FXNoticeQualifies(int nKind, const void* pData, CString& strSymbol) {
  strSymbol.Empty();
  if ((nKind != 3 && nKind != 5) || pData == nullptr) return FALSE;
  const auto* bytes = static_cast<const unsigned char*>(pData);
  const char* text = reinterpret_cast<const char*>(bytes);
  strSymbol = CString(text, (int)strnlen(text, 20));
  if (nKind == 5) {
    std::uint32_t count = 0;
    std::memcpy(&count, bytes + 20, sizeof count);
    if (count == 0) return TRUE;
    // The record holds at most the library's number of series: a larger count is not read past it.
    for (std::uint32_t i = 0; i < count && i < static_cast<std::uint32_t>(HALP_NOTIFY_MAXSERIES); ++i) {
      std::uint16_t code = 0;
      // memcpy reads the field without asking for an aligned record.
      std::memcpy(&code, bytes + 24 + 2 * i, sizeof code);
      if (code == 1) return TRUE;
    }
    return FALSE;
  }
  return TRUE;
}

CString FXFormatPrintTime(const CTime& t) { return PrintTimeText(t); }

// ---- CFXTableWnd ----

BEGIN_MESSAGE_MAP(CFXTableWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_VSCROLL()
  ON_WM_HSCROLL()
  ON_WM_DRAWITEM()
  ON_WM_DESTROY()
  ON_MESSAGE(kMsgDataNotify, OnDataNotify)
  ON_MESSAGE(kMsgColorSet, OnColorSetChange)
  ON_MESSAGE(kMsgRefresh, OnRefresh)
  ON_MESSAGE(kMsgFontFaces, OnFontFacesChange)
  ON_COMMAND_RANGE(6105, 6107, OnFontCommand)
  ON_UPDATE_COMMAND_UI_RANGE(6105, 6106, OnUpdateFontCommand)
  ON_UPDATE_COMMAND_UI(6203, OnUpdateAlwaysOn)
END_MESSAGE_MAP()

CFXTableWnd::CFXTableWnd() = default;

CFXTableWnd::~CFXTableWnd() {
  // The rate table was built with the address of m_rows, so it goes before the keys are deleted.
  if (m_pRates) m_pRates->Clear();
  m_pRates.reset();
  ClearRows();
}

COLORREF CFXTableWnd::Color(int nId) {
  CColorScheme* s = GetPaintHost()->GetColorScheme(this);
  return s ? s->GetColor(nId) : RGB(0, 0, 0);
}

int CFXTableWnd::ColorStyle() {
  CColorScheme* s = GetPaintHost()->GetColorScheme(this);
  return s ? s->GetStyle() : 0;
}

CFont* CFXTableWnd::DigitFont() {
  CFontRef* ref = m_workFont.GetFont(2, FALSE);
  return ref ? ref->GetFont() : nullptr;
}

int CFXTableWnd::GetRowHeight() {
  CFontRef* ref = m_workFont.GetFont(0, FALSE);
  const int h = ref ? ref->CalcTextSize(nullptr, CString(ACP("國"))).cy : 0;
  // Twice the height of a full-width character; without a font the row is 18 pixels.
  return 2 * (h > 0 ? h : 9);
}

int CFXTableWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  CStockMgr* mgr = CStockMgr::Get();
  // Without a stock manager the window is still created; it then has no keys and receives no
  // registration. Returning -1 further down makes the creation fail.
  if (mgr != nullptr) {
    if (!mgr->AddNotifyWnd(m_hWnd)) return -1;
    m_registered = true;
  }
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  const int colors = ColorStyle();
  if (!m_vert.Create(nullptr, "", style | 0x301, CRect(0, 0, 0, 0), this, kVertBar, nullptr, colors)) return -1;
  if (!m_horz.Create(nullptr, "", style | 0x300, CRect(0, 0, 0, 0), this, kHorzBar, nullptr, colors)) return -1;
  if (!m_corner.Create("", style | BS_OWNERDRAW, CRect(0, 0, 0, 0), this, kCorner)) return -1;
  m_workFont.ResetFontSize();
  // LoadRows must precede BuildRateTable, which takes m_rows and m_nSymbols from it.
  LoadRows();
  BuildRateTable();
  CalcColumnWidth();
  AddSecondTimerClient(this);
  return 0;
}

void CFXTableWnd::OnDestroy() {
  ClearRows();
  // The flag pairs the removal with a registration that succeeded, since the manager may not have
  // existed at creation.
  if (m_registered) {
    if (CStockMgr* mgr = CStockMgr::Get()) mgr->RemoveNotifyWnd(m_hWnd);
    m_registered = false;
  }
  RemoveSecondTimerClient(this);
  CWnd::OnDestroy();
}

// Fills two parallel lists, symbol and flag, from the function group whose number is the leading
// digits of the document's URL query: "12&x" means group 12, and no digits mean group 0. Without a
// view, a document or a group both lists stay empty and the result is FALSE.
BOOL CFXTableWnd::GetTableSymbols(std::vector<CString>& symbols, std::vector<CString>& flags) {
  symbols.clear();
  flags.clear();
  auto* view = dynamic_cast<CChildViewWnd*>(GetParent());
  CgoxDoc* doc = view ? view->GetDocument() : nullptr;
  if (doc == nullptr) return FALSE;
  const CString query = doc->GetUrlQuery();
  int number = 0;
  for (int i = 0; i < query.GetLength() && query[i] >= '0' && query[i] <= '9'; ++i) number = number * 10 + (query[i] - '0');
  std::vector<std::pair<CString, CString>> group;
  if (!GetUserMenuConfig().GetFunctionGroup(number, group) || group.empty()) return FALSE;
  for (const auto& [symbol, flag] : group) {
    symbols.push_back(symbol);
    flags.push_back(flag);
  }
  return TRUE;
}

void CFXTableWnd::ClearRows() {
  for (CStockKey* key : m_rows) delete key;
  m_rows.clear();
}

void CFXTableWnd::LoadRows() {
  std::vector<CString> symbols, flags;
  GetTableSymbols(symbols, flags);
  // m_nSymbols counts the configured symbols and sets the size of the grid, even if keys are not
  // created. m_rows can therefore be shorter, and code that indexes it by line has to check its
  // size.
  m_nSymbols = (int)symbols.size();
  ClearRows();
  CStockMgr* mgr = CStockMgr::Get();
  if (mgr == nullptr) return;
  for (const CString& s : symbols) {
    CStockKey* key = nullptr;
    if (mgr->CreateStockKey(s, &key, TRUE) && key != nullptr) m_rows.push_back(key);
    if (key != nullptr) key->UpdateTick(2, 0, 0);
  }
}

void CFXTableWnd::BuildRateTable() {
  if (m_pRates) m_pRates->Clear();
  m_pRates = std::make_unique<CCrossRateTable>();
  std::vector<CString> symbols, flags;
  GetTableSymbols(symbols, flags);
  m_pRates->Build(&m_rows, flags, m_nSymbols + 1);
}

CString CFXTableWnd::GetCellText(int r, int c) const {
  if (r == c) return "1";
  CString text = "--";
  if (m_pRates) m_pRates->GetValue(r, c, &text);
  return text;
}

// The width of ten zeros in the same font that DigitFont selects for the cells, or 80 without a
// font. It has to run again after a font change.
void CFXTableWnd::CalcColumnWidth() {
  CFontRef* ref = m_workFont.GetFont(2, FALSE);
  const int w = ref ? ref->CalcTextSize(nullptr, "0000000000").cx : 0;
  m_nColumnWidth = w > 0 ? w : 80;
}

// Sets m_tableRect to whole columns and rows from its top left corner. Counting starts at 1 column
// for the header and 2 rows for title and header. A line that reaches the edge is still counted,
// so the last one may be cut off: with width 400 and columns of 80, data columns start at 88, 168,
// 248 and 328, which makes 5 columns and a right edge of 408.
void CFXTableWnd::Relayout() {
  CRect client;
  GetClientRect(&client);
  const int H = GetRowHeight();
  const int W = m_nColumnWidth;
  const int N = m_nSymbols;
  m_tableRect = client;
  m_tableRect.DeflateRect(kMargin, kMargin);
  m_tableRect.right -= kBar;
  m_tableRect.bottom -= kBar;
  int cols = 1;
  for (int c = m_nFirstColumn, x = m_tableRect.left + W; c <= N && cols < N + 2; ++c, x += W) {
    ++cols;
    if (x + W >= client.right - kBar) break;
  }
  int rows = 2;
  for (int r = m_nFirstRow, y = m_tableRect.top + 2 * H; r <= N && rows < N + 3; ++r, y += H) {
    ++rows;
    if (y + H >= client.bottom - kBar) break;
  }
  m_tableRect.right = m_tableRect.left + W * cols;
  m_tableRect.bottom = m_tableRect.top + H * rows;
}

void CFXTableWnd::UpdateScrollBars() {
  CRect client;
  GetClientRect(&client);
  const int H = GetRowHeight();
  const int N = m_nSymbols;
  // The full height is title, header and N + 1 data rows; the full width is the header and N + 1
  // data columns.
  const bool needV = client.bottom - kBar < (N + 3) * H + m_tableRect.top;
  const bool needH = client.right - kBar < (N + 2) * m_nColumnWidth + m_tableRect.left;
  bool moved = false;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  if (needV) {
    // nMax is inclusive, so 0 to N covers N + 1 lines. The bar's last position is N + 1 minus the
    // page, the same end that FXScrollTarget uses: N = 9 and page 4 give 6.
    si.nMax = N;
    si.nPage = (UINT)std::max(1, FXVisibleRows(client.Height(), m_tableRect.top, H));
    si.nPos = m_nFirstRow;
  } else if (m_nFirstRow != 0) {
    m_nFirstRow = 0;
    moved = true;
  }
  if (m_vert.m_hWnd) m_vert.SetScrollInfo(&si);
  si = SCROLLINFO{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  if (needH) {
    si.nMax = N;
    si.nPage = (UINT)std::max(1, FXVisibleColumns(client.Width(), m_tableRect.left, m_nColumnWidth));
    si.nPos = m_nFirstColumn;
  } else if (m_nFirstColumn != 0) {
    m_nFirstColumn = 0;
    moved = true;
  }
  if (m_horz.m_hWnd) m_horz.SetScrollInfo(&si);
  if (moved) {
    // m_tableRect was computed for the old first line, so it has to be laid out again.
    Relayout();
    Invalidate();
  }
}

void CFXTableWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // The handle checks matter because a size message can arrive before the bars are created.
  if (m_vert.m_hWnd) m_vert.MoveWindow(cx - kBar, 0, kBar, std::max(0, cy - kBar));
  if (m_horz.m_hWnd) m_horz.MoveWindow(0, cy - kBar, std::max(0, cx - kBar), kBar);
  if (m_corner.m_hWnd) m_corner.MoveWindow(cx - kBar, cy - kBar, kBar, kBar);
  Relayout();
  UpdateScrollBars();
  // The grid keeps its top left corner, so only the strip right of it and, after a change of
  // height, the one below it are invalidated here.
  CRect right(m_tableRect.right, 0, cx, cy);
  InvalidateRect(&right);
  if (cy != m_nLastHeight) {
    CRect below(0, m_tableRect.bottom, cx, cy);
    InvalidateRect(&below);
  }
  UpdateWindow();
  m_nLastWidth = cx;
  m_nLastHeight = cy;
}

void CFXTableWnd::OnVScroll(UINT nCode, UINT nPos, CScrollBar*) {
  CRect client;
  GetClientRect(&client);
  const int page = FXVisibleRows(client.Height(), m_tableRect.top, GetRowHeight());
  const int next = FXScrollTarget((int)nCode, m_nFirstRow, page, m_nSymbols + 1, (int)nPos);
  if (next == m_nFirstRow) return;
  m_nFirstRow = next;
  m_vert.SetScrollPos(next);
  // The number of rows up to the end depends on the first one, so the layout is redone before the
  // repaint.
  Relayout();
  CRect grid(0, 0, client.right - kBar, client.bottom - kBar);
  InvalidateRect(&grid);
}

void CFXTableWnd::OnHScroll(UINT nCode, UINT nPos, CScrollBar*) {
  CRect client;
  GetClientRect(&client);
  const int page = FXVisibleColumns(client.Width(), m_tableRect.left, m_nColumnWidth);
  m_nFirstColumn = FXScrollTarget((int)nCode, m_nFirstColumn, page, m_nSymbols + 1, (int)nPos);
  m_horz.SetScrollPos(m_nFirstColumn);
  Relayout();
  CRect grid(0, 0, client.right - kBar, client.bottom - kBar);
  InvalidateRect(&grid);
}

void CFXTableWnd::OnDrawItem(int nId, LPDRAWITEMSTRUCT lpdis) {
  if (nId != kCorner || lpdis == nullptr) return CWnd::OnDrawItem(nId, lpdis);
  if (CDC* dc = CDC::FromHandle(lpdis->hDC)) dc->FillSolidRect(&lpdis->rcItem, Color(20));
}

// Draw fills the whole clip itself, so the default erase is suppressed.
BOOL CFXTableWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CFXTableWnd::OnPaint() {
  // Constructed before the early return, because it is what validates the update region; without
  // it the paint message would keep coming.
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CRect clip;
  dc.GetClipBox(&clip);
  CRect area(0, 0, client.right - kBar, client.bottom - kBar);
  if (!clip.IntersectRect(&clip, &area)) return;
  // Drawn off screen in the DC every table shares, then copied: a quote that repaints a row and
  // a column never flickers.
  static CMemDCCache cache;
  CDC* mem = cache.GetMemDC(client.Width(), client.Height(), FALSE);
  if (mem == nullptr) {
    Draw(&dc, clip);
    return;
  }
  Draw(mem, clip);
  dc.BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), mem, clip.left, clip.top, SRCCOPY);
}

// Paints the current layout within a clip given in client coordinates. It needs no paint message,
// so OnPrint uses it with a printer DC as well. Relayout must have run since the last change of
// size, font or scroll position.
void CFXTableWnd::Draw(CDC* pDC, const CRect& clip) {
  CRect client;
  GetClientRect(&client);
  const CRect inner(0, 0, client.right - kBar, client.bottom - kBar);
  const int H = GetRowHeight();
  const int W = m_nColumnWidth;
  const int N = m_nSymbols;
  pDC->FillSolidRect(&clip, Color(20));
  pDC->SetBkMode(TRANSPARENT);

  // Title band.
  CFont* oldFont = nullptr;
  if (CFontRef* big = m_workFont.GetLargerFont(1, 0, FALSE))
    if (CFont* f = big->GetFont()) oldFont = pDC->SelectObject(f);
  pDC->SetTextColor(Color(21));
  CRect title(m_tableRect.left, m_tableRect.top, m_tableRect.right, m_tableRect.top + H);
  pDC->DrawText(LoadResString(kStrTitle), &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (oldFont) pDC->SelectObject(oldFont);

  // Frame and grid lines.
  const int gridTop = m_tableRect.top + H;
  CPen pen(PS_SOLID, 1, Color(338));
  CPen* oldPen = pDC->SelectObject(&pen);
  // One counter serves both directions. The closing right and bottom edges are not among these
  // lines; the frame below draws them, one pixel larger because FrameRect leaves out its right and
  // bottom coordinates.
  for (int m = 0; m <= N + 1; ++m) {
    const int x = m_tableRect.left + W * m;
    if (x <= m_tableRect.right && x < inner.right) {
      pDC->MoveTo(x, gridTop);
      pDC->LineTo(x, std::min<int>(m_tableRect.bottom, inner.bottom));
    }
    const int y = gridTop + H * m;
    if (y <= m_tableRect.bottom && y < inner.bottom) {
      pDC->MoveTo(m_tableRect.left, y);
      pDC->LineTo(std::min<int>(m_tableRect.right, inner.right), y);
    }
  }
  CRect frame(m_tableRect.left, gridTop, m_tableRect.right + 1, m_tableRect.bottom + 1);
  frame.IntersectRect(&frame, &inner);
  CBrush frameBrush(Color(338));
  pDC->FrameRect(&frame, &frameBrush);
  // The pen is deselected before it is destroyed at the end of the function.
  pDC->SelectObject(oldPen);

  CFont* digits = DigitFont();
  oldFont = digits ? pDC->SelectObject(digits) : nullptr;
  CRect sample(0, 0, 0, 0);
  pDC->DrawText(CString(ACP("國...")), &sample, DT_CALCRECT | DT_SINGLELINE);
  // The narrowest width at which a shortened text still makes sense; cells below it show only
  // "...".
  const int headerNeed = sample.Width();
  sample.SetRect(0, 0, 0, 0);
  pDC->DrawText("0...", &sample, DT_CALCRECT | DT_SINGLELINE);
  const int dataNeed = sample.Width();
  auto cellText = [&](CRect cell, COLORREF back, COLORREF fore, const CString& text, int need) {
    // Moving the left and top sides in by one pixel keeps the fill off the grid lines.
    cell.DeflateRect(1, 1, 0, 0);
    CRect hit;
    // Cells outside the clip cost no text output, which keeps the repaint after one quote small.
    if (!hit.IntersectRect(&cell, &clip)) return;
    pDC->FillSolidRect(&cell, back);
    pDC->SetTextColor(fore);
    pDC->DrawText(cell.Width() < need ? CString("...") : text, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  };
  auto headerText = [&](int index) -> CString {
    if (index == 1) return LoadResString(kStrBase);
    CString name;
    if (index >= 2 && index - 2 < (int)m_rows.size()) m_rows[index - 2]->GetName(name);
    return name;
  };
  // Header row (corner first), then the header column.
  for (int i = 0;; ++i) {
    const int index = i == 0 ? 0 : i + m_nFirstColumn;
    const int x = m_tableRect.left + W * i;
    if (index > N + 1 || x > inner.right) break;
    CRect cell(x, gridTop, x + W, gridTop + H);
    if (i == 0)
      cellText(cell, Color(345), Color(339), CString(), 0);
    else
      cellText(cell, Color(340), Color(339), headerText(index), headerNeed);
  }
  for (int i = 1;; ++i) {
    const int index = i + m_nFirstRow;
    const int y = gridTop + H * i;
    if (index > N + 1 || y > inner.bottom) break;
    cellText(CRect(m_tableRect.left, y, m_tableRect.left + W, y + H), Color(340), Color(339), headerText(index),
             headerNeed);
  }
  // Data cells.
  for (int i = 1;; ++i) {
    const int r = m_nFirstRow + i - 1;
    const int y = gridTop + H * i;
    if (r > N || y > inner.bottom) break;
    for (int j = 1;; ++j) {
      const int c = m_nFirstColumn + j - 1;
      const int x = m_tableRect.left + W * j;
      if (c > N || x > inner.right) break;
      COLORREF back = Color((r & 1) ? 343 : 342);
      // The diagonal takes precedence over the change highlight, and both over the alternating row
      // colours.
      if (r == c)
        back = Color(345);
      else if (m_pRates && m_pRates->GetChanged(r, c))
        back = Color(346);
      cellText(CRect(x, y, x + W, y + H), back, Color(344), GetCellText(r, c), dataNeed);
    }
  }
  if (oldFont) pDC->SelectObject(oldFont);
}

void CFXTableWnd::InvalidateCell(int r, int c) {
  const int H = GetRowHeight();
  const int i = r - m_nFirstRow + 1;
  const int j = c - m_nFirstColumn + 1;
  if (i < 1 || j < 1) return;
  const int x = m_tableRect.left + m_nColumnWidth * j;
  const int y = m_tableRect.top + H * (i + 1);
  if (x >= m_tableRect.right || y >= m_tableRect.bottom) return;
  CRect cell(x, y, x + m_nColumnWidth, y + H);
  InvalidateRect(&cell);
}

LRESULT CFXTableWnd::OnDataNotify(WPARAM wParam, LPARAM lParam) {
  // The keys see each notice first, so that OnQuote below works with keys that have already
  // handled it.
  for (CStockKey* key : m_rows) key->OnHalpSDataNotify(wParam, lParam);
  CString symbol;
  if (!FXNoticeQualifies((int)wParam, reinterpret_cast<const void*>(lParam), symbol) || !m_pRates) return 0;
  for (int k = 0; k < (int)m_rows.size(); ++k) {
    CString id, readId;
    m_rows[k]->GetID(id);
    m_rows[k]->GetReadID(readId);
    // A symbol may match by either id. The loop goes on after a match, so a symbol listed twice
    // updates both of its lines.
    if (symbol != id && symbol != readId) continue;
    std::vector<CString> symbols, flags;
    GetTableSymbols(symbols, flags);
    m_pRates->OnQuote(m_rows, k + 1, flags);
    const int H = GetRowHeight();
    const int i = k + 1 - m_nFirstRow + 1;
    if (i >= 1) {
      const int y = m_tableRect.top + H * (i + 1);
      // A quote changes the rates along its row and its column, so both bands are invalidated,
      // without their header cells.
      CRect band(m_tableRect.left + m_nColumnWidth, y, m_tableRect.right, y + H);
      InvalidateRect(&band);
    }
    const int j = k + 1 - m_nFirstColumn + 1;
    if (j >= 1) {
      const int x = m_tableRect.left + m_nColumnWidth * j;
      CRect band(x, m_tableRect.top + 2 * H, x + m_nColumnWidth, m_tableRect.bottom);
      InvalidateRect(&band);
    }
  }
  return 0;
}

void CFXTableWnd::OnSecondTick() {
  if (!m_pRates) return;
  const time_t now = time(nullptr) - 1;
  const int n = m_pRates->Size();
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c)
      if (m_pRates->GetChanged(r, c) && m_pRates->GetChangeTime(r, c) - 1 < now) {
        m_pRates->ClearChanged(r, c);
        InvalidateCell(r, c);
      }
}

// Keys are held only while the frame is active. m_rows is refilled in place, so the address given
// to the rate table remains valid, and m_nSymbols keeps the grid's size meanwhile.
void CFXTableWnd::OnActivate(BOOL bActive) {
  if (bActive)
    LoadRows();
  else
    ClearRows();
}

LRESULT CFXTableWnd::OnColorSetChange(WPARAM, LPARAM) {
  Invalidate();
  m_vert.ColorSetChange(ColorStyle());
  m_horz.ColorSetChange(ColorStyle());
  return 0;
}

LRESULT CFXTableWnd::OnRefresh(WPARAM, LPARAM) {
  LoadRows();
  if (m_pRates) m_pRates->ResetAll();
  Invalidate();
  // Paints the reset table at once, before the rebuild replaces it; the second Invalidate then
  // brings up the new values.
  UpdateWindow();
  BuildRateTable();
  Invalidate();
  return 0;
}

LRESULT CFXTableWnd::OnFontFacesChange(WPARAM, LPARAM) {
  // The order matters: the layout uses the new column width, and the scroll bars use the new
  // layout.
  CalcColumnWidth();
  Relayout();
  UpdateScrollBars();
  Invalidate();
  return 0;
}

void CFXTableWnd::OnFontCommand(UINT nId) {
  if (nId == 6105)
    m_workFont.EnlargeFont();
  else if (nId == 6106)
    m_workFont.ShrinkFont();
  else
    m_workFont.ResetFontSize();
  OnFontFacesChange(0, 0);
}

void CFXTableWnd::OnUpdateFontCommand(CCmdUI* pCmdUI) { m_workFont.OnUpdateFontSizeCmd(pCmdUI); }
void CFXTableWnd::OnUpdateAlwaysOn(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

// ---- CFXTableViewWnd ----

BEGIN_MESSAGE_MAP(CFXTableViewWnd, CChildViewWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CFXTableViewWnd::CFXTableViewWnd() = default;
CFXTableViewWnd::~CFXTableViewWnd() = default;

int CFXTableViewWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CChildViewWnd::OnCreate(lpcs) == -1) return -1;
  // The table's own OnCreate already reads the document through this parent. If there is none yet,
  // the grid starts with the base line alone.
  if (!m_table.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kTable)) return -1;
  return 0;
}

void CFXTableViewWnd::OnSize(UINT nType, int cx, int cy) {
  CChildViewWnd::OnSize(nType, cx, cy);
  // A size of zero, as when minimised, is skipped and the table keeps its last layout.
  if (cx != 0 && cy != 0 && m_table.m_hWnd) m_table.MoveWindow(0, 0, cx, cy);
}

void CFXTableViewWnd::OnActivateFrame(BOOL bActive) {
  if (m_table.m_hWnd) m_table.OnActivate(bActive);
}

// Prints what the screen shows, at the current scroll position, because Draw uses the live layout.
// The 16 taken off each side is the width of the scroll bars.
void CFXTableViewWnd::OnPrint(CDC* pDC, int nKind, int, CPrintInfo* pInfo) {
  if (!m_table.m_hWnd) return;
  PrintViewPage(&m_table, pDC, nKind, pInfo, [&](int d) {
    CRect client;
    m_table.GetClientRect(&client);
    m_table.Draw(pDC, CRect(0, 0, client.right - 16, client.bottom - 16));
    // The scroll bars go onto the paper at their places, as the screen shows them.
    for (BOOL vert : {TRUE, FALSE}) {
      CFlatScrollbar& bar = m_table.GetScrollBar(vert);
      if (!bar.m_hWnd) continue;
      CRect at;
      bar.GetWindowRect(&at);
      m_table.ScreenToClient(&at);
      // The viewport origin is in device units, so the bar's offset is multiplied by d: 384 with d
      // = 4 moves it by 1536. The old origin is put back before the next bar.
      const CPoint old = pDC->OffsetViewportOrg(d * at.left, d * at.top);
      bar.Printing(pDC);
      pDC->SetViewportOrg(old.x, old.y);
    }
  });
}
