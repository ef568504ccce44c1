/*
 * Shows headlines as rows of marker, time and title, and holds the helpers that create lists,
 * format times and open addresses. Keys and scroll bar end in Navigate, which has NewsNavigate
 * work out a new selection and top row on plain numbers. Both are kept with copies of their
 * headers, by which Reanchor finds the same headlines after the list has changed. Drawing a cell
 * records where its text stands, and hover, cursor and tips test against those rectangles, so they
 * work once the rows are painted. A row counts from the top of the view; adding m_nTop gives the
 * index in the list.
 */
#include "miratholm/news/NewsGrid.h"

#include <algorithm>
#include <cstring>

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/marquee/NewsMarquee.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/afxmsg.h"

namespace {

// The fields may fill their arrays without a terminating null, so the length is searched for
// within n bytes.
CString Field(const char* p, size_t n) { return CString(p, static_cast<int>(strnlen(p, n))); }

NewsUrlOpener& Opener() {
  // Created at the first call, so an opener can be set however early in the program's start.
  static NewsUrlOpener opener;
  return opener;
}

// Stripe, hover and text colours of the headline rows.
constexpr int kColBack = 20, kColText = 21, kColStripeA = 58, kColStripeB = 59, kColHot = 202, kColFocus = 204;

}  // namespace

BOOL NewsCreateList(CNewsHeadlineList** out) {
  CStockMgr* mgr = CStockMgr::Get();
  if (!out || !mgr || !mgr->GetNewsCage()) return FALSE;
  // The caller owns the new list. On failure the out pointer is left untouched.
  auto* list = new CNewsHeadlineList;
  list->SetCage(mgr->GetNewsCage());
  *out = list;
  return TRUE;
}

BOOL NewsFillSources(CNewsSourceList* out) {
  CStockMgr* mgr = CStockMgr::Get();
  return out && mgr && mgr->GetNewsCage() ? mgr->GetNewsCage()->FillSourceList(out) : FALSE;
}

void InstallNewsRelations() {
  SetNewsRelationLookup([](const CString& symbol, CStringArray* out) -> BOOL {
    // The manager is looked up at every call, so this can be installed before one exists; until
    // then a lookup gives FALSE.
    CStockMgr* mgr = CStockMgr::Get();
    return mgr && mgr->GetRelatedSymbolIDs(symbol, 5, out);
  });
}

NewsHeader NewsToArticleHeader(const NEWS_HEADER& h) {
  NewsHeader a;
  std::memset(&a, 0, sizeof a);
  // The sizes are those of the target's fields, so the source's must be at least as long. The
  // title alone gets a forced terminator.
  std::memcpy(a.szID, h.szID, sizeof a.szID);
  std::memcpy(a.szDate, h.szDate, sizeof a.szDate);
  std::memcpy(a.szTime, h.szTime, sizeof a.szTime);
  a.nSerial = h.nSerial;
  std::memcpy(a.szTitle, h.szTitle, sizeof a.szTitle);
  a.szTitle[sizeof a.szTitle - 1] = 0;
  return a;
}

CString NewsTimeText(const NEWS_HEADER& h) {
  char text[] = "--/-- --:--";
  const CString date = Field(h.szDate, sizeof h.szDate), time = Field(h.szTime, sizeof h.szTime);
  // Characters 4 to 7 of the date fill the first half, the first four of the time the second, so
  // "0930" becomes 09:30. A field that is too short leaves its dashes.
  if (date.GetLength() >= 8) {
    text[0] = date[4], text[1] = date[5], text[3] = date[6], text[4] = date[7];
  }
  if (time.GetLength() >= 4) {
    text[6] = time[0], text[7] = time[1], text[9] = time[2], text[10] = time[3];
  }
  return text;
}

CString NewsSymbolLinks(const CString& symbols) { return CNewsMarqueeWnd::BuildSymbolLinks(symbols); }

void SetNewsUrlOpener(NewsUrlOpener opener) { Opener() = std::move(opener); }

BOOL NewsOpenUrl(CWnd* from, const CString& url) { return Opener() ? Opener()(from, url) : FALSE; }

// Moves the selection s and the top row t in a list of n rows, v of them visible; pos counts for
// code 9 alone. The result says whether the selection changed, so mere scrolling returns FALSE.
BOOL NewsNavigate(int code, int pos, int n, int v, int* ps, int* pt) {
  int& s = *ps;
  int& t = *pt;
  const int old = s;
  switch (code) {
    case 1:  // Up
      if (s <= 0) {
        if (t > 0) t = 0;
        break;
      }
      s = s - 1;
      // A selection outside the view is brought back to its nearer edge. With v 10, t 0 and s 20,
      // moving up gives s 19 and t 10, so the selection is the last visible row.
      if (old < t)
        t = s;
      else if (old >= t + v)
        t = std::max(old - v, 0);
      else if (old == t && t > 0)
        t = t - 1;
      break;
    case 2:  // Down
      // The last headline cannot move further, but if it lies below the view the last page is
      // brought up.
      if (s == n - 1 && s >= t + v) {
        t = std::max(n - v, 0);
        break;
      }
      if (s >= n - 1) break;
      s = s + 1;
      // As for moving up, but one further: with v 10, t 0 and s 20, s becomes 21 and t 12, so rows
      // 12 to 21 show.
      if (old < t)
        t = s;
      else if (old >= t + v)
        t = std::max(old - v + 2, 0);
      else if (old == t + v - 1)
        t = t + 1;
      break;
    case 3: t = std::max(0, t - v); break;
    // The last page stays full: with n 25 and v 10, a top of 10 goes to 15 and not to 20.
    case 4: t = n - t - v < v ? std::max(n - v, 0) : t + v; break;
    case 5: s = t = std::max(s - v, 0); break;
    // Moves the selection by a page and puts it on top while a full page follows. With n 25 and v
    // 10, s 3 gives s and t 13, but s 10 gives s 20 with t 15. The final max keeps an empty list
    // at 0.
    case 6: {
      int x = s + v;
      if (n - x >= v) {
        t = x;
      } else if (n < v) {
        t = 0;
        x = n - 1;
      } else {
        t = n - v;
        x = std::min(x, n - 1);
      }
      s = std::max(x, 0);
      break;
    }
    case 7: t = t >= 1 ? t - 1 : 0; break;
    case 8: t = n - t - 1 >= v ? t + 1 : std::max(n - v, 0); break;
    case 9:
      if (pos < 0) break;
      // A position past the last full page is pulled back: with n 25 and v 10, 20 becomes 15.
      t = pos;
      if (n > v && pos > n - v) t = n - v;
      break;
    case 11: s = t = 0; break;
    default: break;
  }
  return s != old;
}

BEGIN_MESSAGE_MAP(CNewsHeadlineGrid, CGridWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CNewsHeadlineGrid::CNewsHeadlineGrid() {
  ShowHeader(FALSE);
  EnableColumnResize(FALSE);
}

BOOL CNewsHeadlineGrid::CreateGrid(CWnd* parent, UINT id) {
  ShowHeader(FALSE);
  if (!Create(parent, CRect(0, 0, 0, 0), id)) return FALSE;
  EnableToolTips(TRUE);
  return TRUE;
}

int CNewsHeadlineGrid::OnCreate(LPCREATESTRUCT cs) { return CGridWnd::OnCreate(cs); }

void CNewsHeadlineGrid::OnDestroy() {
  // Stopped while the window handle still exists.
  KillTimer(kHoverTimer);
  CGridWnd::OnDestroy();
}

CColorScheme* CNewsHeadlineGrid::Scheme() { return GetPaintHost()->GetColorScheme(this); }

void CNewsHeadlineGrid::SetupColumns(int cx) {
  // Clearing first lets this be called again without doubling the columns. The widths given here
  // are provisional; SetColumnWidths replaces them.
  DeleteAllColumns();
  AddColumn("", 10, TRUE);
  AddColumn("時間", 50, TRUE);
  AddColumn("標題", 10, TRUE);
  SetFixedColumns(3);
  ScrollToColumn(3);
  SetColumnWidths(cx);
}

void CNewsHeadlineGrid::SetColumnWidths(int cx) {
  if (!m_hWnd) return;
  int marker = 10, time = 50;
  if (CFontRef* f = m_host.font ? m_host.font() : nullptr) {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(f->GetFont());
    // The sample stands for the widest time text, and its trailing blank keeps the title apart
    // from it. Without a font the widths 10 and 50 remain.
    time = f->DoCalcTextSize(&dc, "MM/DD 00:00 ").cx;
    if (m_host.marker) marker = f->DoCalcTextSize(&dc, ">>").cx + 2;
    dc.SelectObject(old);
  }
  SetColumnWidth(0, marker, FALSE);
  SetColumnWidth(1, time, FALSE);
  SetColumnWidth(2, std::max(cx - time - marker, 0), TRUE);
  RecalcLayout();
}

void CNewsHeadlineGrid::MeasureRowHeight() {
  CFontRef* f = m_host.font ? m_host.font() : nullptr;
  if (!f || !m_hWnd) return;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(f->GetFont());
  // One full-width character gives the row its height, since the titles may hold such characters.
  m_nFixedRowHeight = f->DoCalcTextSize(&dc, "國").cy;
  dc.SelectObject(old);
}

int CNewsHeadlineGrid::GetFontHeight() {
  CFontRef* f = m_host.font ? m_host.font() : nullptr;
  if (!f || !m_hWnd) return 0;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(f->GetFont());
  const int h = f->DoCalcTextSize(&dc, "國").cy;
  dc.SelectObject(old);
  return h;
}

void CNewsHeadlineGrid::SetSelection(int s) {
  if (s < 0) return;
  m_nSel = s;
  StoreSelectedHeader();
}

void CNewsHeadlineGrid::SetTopIndex(int t) {
  if (t < 0) return;
  // The header is stored with the index so that Reanchor can find this row again.
  m_nTop = t;
  CNewsHeadlineList* list = List();
  if (!list)
    std::memset(&m_topHeader, 0, sizeof m_topHeader);
  else
    list->GetHeader(t, &m_topHeader);
}

void CNewsHeadlineGrid::StoreSelectedHeader() {
  if (CNewsHeadlineList* list = List()) list->GetHeader(m_nSel, &m_selHeader);
}

BOOL CNewsHeadlineGrid::Navigate(int code, int pos) {
  CNewsHeadlineList* list = List();
  if (!list) return FALSE;
  int s = m_nSel, t = m_nTop;
  const BOOL moved = NewsNavigate(code, pos, list->GetCount(), GetVisibleRowCount(), &s, &t);
  m_nSel = s;
  // The top header is read again only when the top has moved; the selected one is refreshed every
  // time. An open tip is cancelled because another headline may now lie under the pointer.
  if (t != m_nTop) SetTopIndex(t);
  StoreSelectedHeader();
  if (m_hWnd) {
    Invalidate(TRUE);
    CancelToolTips(FALSE);
  }
  return moved;
}

void CNewsHeadlineGrid::ScrollByBar(UINT code, UINT pos) {
  // The bar moves the view alone; none of these codes changes the selection.
  switch (code) {
    case SB_LINEUP: Navigate(7); break;
    case SB_LINEDOWN: Navigate(8); break;
    case SB_PAGEUP: Navigate(3); break;
    case SB_PAGEDOWN: Navigate(4); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: Navigate(9, static_cast<int>(pos)); break;
    default: break;
  }
}

void CNewsHeadlineGrid::PrintInParent(CDC* dc, int scale) {
  if (!GetSafeHwnd() || !GetParent()) return;
  CRect g;
  GetWindowRect(&g);
  GetParent()->ScreenToClient(&g);
  // The viewport origin is in device units, so the grid's place in its parent is scaled before the
  // grid draws from its own corner.
  CPoint old = dc->OffsetViewportOrg(g.left * scale, g.top * scale);
  DrawAll(dc);
  dc->SetViewportOrg(old);
}

BOOL CNewsHeadlineGrid::Reanchor() {
  CNewsHeadlineList* list = List();
  if (!list) return FALSE;
  const int s = m_nSel, t = m_nTop;
  // An index of 0 is not looked up, so a view at the top stays there when headlines are added. A
  // selection at 4 is found at 6 after two arrive above it; one that is gone falls back to 0.
  if (m_nSel != 0) m_nSel = std::max(list->FindHeader(&m_selHeader), 0);
  if (m_nTop != 0) SetTopIndex(std::max(list->FindHeader(&m_topHeader), 0));
  return s != m_nSel || t != m_nTop;
}

void CNewsHeadlineGrid::Reset() {
  // Set directly, so the hover timer may still run; OnTimer stops it at its next tick.
  m_nHot = -1;
  m_nSel = m_nTop = 0;
  ClearStoredHeaders();
  ResetLinkRects();
}

void CNewsHeadlineGrid::ClearStoredHeaders() {
  std::memset(&m_selHeader, 0, sizeof m_selHeader);
  std::memset(&m_topHeader, 0, sizeof m_topHeader);
  if (m_hWnd) Invalidate(TRUE);
}

void CNewsHeadlineGrid::KeepSelectionVisible(int cy) {
  const int v = GetVisibleRowCount(cy);
  CNewsHeadlineList* list = List();
  // First avoids empty rows at the end: with 25 headlines, top 20 and 10 visible, the top goes
  // back to 15. Otherwise a selection below the view is raised to its last row: selection 12 with
  // top 0 gives top 3.
  if (list && list->GetCount() - m_nTop < v)
    SetTopIndex(std::max(list->GetCount() - v, 0));
  else if (v > 0 && m_nSel - m_nTop >= v)
    SetTopIndex(m_nSel - v + 1);
  if (m_hWnd) Invalidate(TRUE);
}

void CNewsHeadlineGrid::SetFocusFlag(BOOL on) {
  m_nFocus = on ? 1 : 0;
  if (m_hWnd) Invalidate(FALSE);
}

void CNewsHeadlineGrid::ResetLinkRects() {
  const int v = m_hWnd ? std::max(GetVisibleRowCount(), 0) : 0;
  // One empty rectangle for each visible row, which no point can hit until the row is drawn. Both
  // vectors must keep the same length, because HitTestLink uses one index for both.
  m_timeRects.assign(static_cast<size_t>(v), CRect(0, 0, 0, 0));
  m_titleRects.assign(static_cast<size_t>(v), CRect(0, 0, 0, 0));
}

int CNewsHeadlineGrid::HitTestLink(CPoint pt) const {
  for (size_t i = 0; i < m_timeRects.size(); ++i)
    if (m_timeRects[i].PtInRect(pt) || m_titleRects[i].PtInRect(pt)) return m_nTop + static_cast<int>(i);
  return -1;
}

BOOL CNewsHeadlineGrid::BandEdges(int* left, int* right) const {
  auto* self = const_cast<CNewsHeadlineGrid*>(this);
  const int count = self->GetColumnCount();
  RECT first, last;
  // On failure both outputs stay untouched, and OnToolHitTest relies on that: it fills in the
  // client edges beforehand.
  if (count < 3 || !self->GetColumnRect(m_host.bandFromTime ? 1 : 0, &first) || !self->GetColumnRect(2, &last))
    return FALSE;
  *left = first.left;
  *right = last.right;
  return TRUE;
}

int CNewsHeadlineGrid::HitTestRow(CPoint pt) {
  const int h = GetRowHeight();
  if (h <= 0 || pt.y < 0 || pt.x < 0) return -1;
  int left = 0, right = 0;
  // Counts the whole band of a row, unlike HitTestLink, which wants the drawn text. The row may
  // still lie past the end of the list, so callers check that.
  if (BandEdges(&left, &right) && (pt.x < left || pt.x >= right)) return -1;
  const int row = pt.y / h;
  return row < GetVisibleRowCount() ? row : -1;
}

CString CNewsHeadlineGrid::ToolTipText(int index) const {
  CNewsHeadlineList* list = List();
  NEWS_HEADER h;
  if (!list || !list->GetHeader(index, &h)) return CString();
  CString text = NewsTimeText(h) + " " + Field(h.szTitle, sizeof h.szTitle);
  text.TrimRight();
  // With the terminating null, 79 bytes fill the 80 that a tip request has room for.
  return text.Left(79);
}

void CNewsHeadlineGrid::DrawBackground(CDC* dc, const RECT* area) {
  CColorScheme* scheme = Scheme();
  if (dc && area) dc->FillSolidRect(area, scheme ? scheme->GetColor(kColBack) : RGB(0, 0, 0));
}

void CNewsHeadlineGrid::DrawRow(int row, const RECT* rowRect, CDC* dc) {
  CNewsHeadlineList* list = List();
  const int v = GetVisibleRowCount();
  if (row < 0 || row >= v) return;
  const int i = m_nTop + row;
  CColorScheme* scheme = Scheme();
  // The stripe goes by the list index, not the row, so a headline keeps its colour while the list
  // scrolls.
  BOOL a = (i % 2) == 0;
  if (m_host.stripeByItem) {
    if (!list || i >= list->GetCount()) return;
    if (CNewsHeadlineItem* item = list->GetItem(i)) a = item->m_bStripe != 0;
  }
  // Filled before the base class draws the row, as it would otherwise cover what was drawn.
  if (scheme) dc->FillSolidRect(rowRect, scheme->GetColor(a ? kColStripeA : kColStripeB));
  CGridWnd::DrawRow(row, rowRect, dc);
}

void CNewsHeadlineGrid::DrawCell(int row, int col, const RECT* cell, CDC* dc) {
  CNewsHeadlineList* list = List();
  CColorScheme* scheme = Scheme();
  if (!list || !scheme) return;
  const int i = m_nTop + row;
  if (row >= 0 && row < static_cast<int>(m_timeRects.size()) && col > 0) {
    // Emptied before the early return below, so that a row past the end of the list does not keep
    // the link of a headline that stood there before.
    if (col == 1) m_timeRects[static_cast<size_t>(row)].SetRectEmpty();
    if (col == 2) m_titleRects[static_cast<size_t>(row)].SetRectEmpty();
  }
  NEWS_HEADER h;
  if (i >= list->GetCount() || !list->GetHeader(i, &h)) return;
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldText = dc->SetTextColor(scheme->GetColor(row == m_nHot ? kColHot : kColText));
  CFontRef* f = m_host.font ? m_host.font() : nullptr;
  CFont* oldFont = f && f->GetFont() ? dc->SelectObject(f->GetFont()) : nullptr;
  if (m_nFocus && i == m_nSel && m_host.marker) dc->FillSolidRect(cell, scheme->GetColor(kColFocus));
  CRect rc(*cell);
  CString title = Field(h.szTitle, sizeof h.szTitle);
  title.Trim();
  auto underline = [&](int right) {
    CPen pen(PS_SOLID, 1, scheme->GetColor(kColText));
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(rc.left, rc.bottom - 1);
    dc->LineTo(right, rc.bottom - 1);
    dc->SelectObject(old);
  };
  if (col == 0 && m_host.marker && i == m_nSel) {
    dc->DrawText(">>", &rc, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  } else if (col == 1) {
    dc->DrawText(NewsTimeText(h), &rc, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    if (row == m_nHot && !title.IsEmpty()) underline(rc.right);
    if (row < static_cast<int>(m_timeRects.size())) m_timeRects[static_cast<size_t>(row)] = rc;
  } else if (col == 2) {
    dc->DrawText(title, &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    // The text is cut to the cell, so the link and its underline are too: a title 300 wide in a
    // cell of 200 counts as 200.
    const int width = title.IsEmpty() ? 0 : std::min<int>(dc->GetTextExtent(title).cx, rc.Width());
    if (row == m_nHot && width > 0) underline(rc.left + width);
    if (row < static_cast<int>(m_titleRects.size()) && width > 0)
      m_titleRects[static_cast<size_t>(row)] = CRect(rc.left, rc.top, rc.left + width, rc.bottom);
  }
  if (oldFont) dc->SelectObject(oldFont);
  dc->SetTextColor(oldText);
  dc->SetBkMode(oldMode);
}

void CNewsHeadlineGrid::InvalidateBand(int row) {
  if (row < 0 || !m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  const int h = GetRowHeight();
  InvalidateRect(CRect(0, row * h, rc.right, (row + 1) * h), FALSE);
}

void CNewsHeadlineGrid::SetHot(int row) {
  if (row == m_nHot) return;
  // The old and the new row are both repainted; a row of -1 is ignored by InvalidateBand.
  InvalidateBand(m_nHot);
  m_nHot = row;
  InvalidateBand(m_nHot);
  UpdateWindow();
  // The pointer's leaving is looked for only while a headline is lit.
  if (!m_hWnd) return;
  if (m_nHot >= 0) SetTimer(kHoverTimer, 300, nullptr);
  else KillTimer(kHoverTimer);
}

void CNewsHeadlineGrid::OnTimer(UINT_PTR id) {
  if (id != kHoverTimer) {
    CGridWnd::OnTimer(id);
    return;
  }
  if (m_nHot < 0) {
    KillTimer(kHoverTimer);
    return;
  }
  POINT pt;
  ::GetCursorPos(&pt);
  // No mouse move arrives once the pointer is over another window, so the timer checks for it.
  // SetHot(-1) then also stops the timer.
  if (::WindowFromPoint(pt) != m_hWnd) SetHot(-1);
}

void CNewsHeadlineGrid::OnSize(UINT type, int cx, int cy) {
  CGridWnd::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
  Invalidate(TRUE);
  KeepSelectionVisible(cy);
  ResetLinkRects();
}

void CNewsHeadlineGrid::OnMouseMove(UINT flags, CPoint pt) {
  const int hit = HitTestLink(pt);
  // The hit is a list index, while m_nHot holds a row of the view.
  SetHot(hit < 0 ? -1 : hit - m_nTop);
  CGridWnd::OnMouseMove(flags, pt);
}

BOOL CNewsHeadlineGrid::OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
  // The headline under the pointer as it stands now (the rows may have moved under a still
  // pointer).
  POINT at;
  ::GetCursorPos(&at);
  ScreenToClient(&at);
  const int link = HitTestLink(CPoint(at));
  SetHot(link < 0 ? -1 : link - m_nTop);
  return CGridWnd::OnSetCursor(wnd, hit, message);
}

void CNewsHeadlineGrid::OnLButtonDown(UINT flags, CPoint pt) {
  CNewsHeadlineList* list = List();
  const int row = HitTestRow(pt);
  if (row >= 0 && list && m_nTop + row < list->GetCount()) {
    m_nSel = m_nTop + row;
    // Selection and header are stored before the callback, so it finds the grid up to date.
    StoreSelectedHeader();
    Invalidate(FALSE);
    if (m_host.clicked) m_host.clicked(m_nSel);
  }
  // The callback may have destroyed the window, so the base class is called only if it still
  // exists.
  if (::IsWindow(m_hWnd)) CGridWnd::OnLButtonDown(flags, pt);
}

void CNewsHeadlineGrid::OnLButtonDblClk(UINT flags, CPoint pt) {
  CNewsHeadlineList* list = List();
  const int row = HitTestRow(pt);
  NEWS_HEADER h;
  // The list may have changed between the two clicks, so the headline now under the pointer must
  // have the serial of the one selected by the first.
  if (row >= 0 && list && list->GetHeader(m_nTop + row, &h) && h.nSerial == m_selHeader.nSerial &&
      m_host.dblclicked)
    m_host.dblclicked(m_nTop + row);
  if (::IsWindow(m_hWnd)) CGridWnd::OnLButtonUp(flags, pt);
}

BOOL CNewsHeadlineGrid::PreTranslateMessage(MSG* pMsg) {
  // The tip control needs to see the mouse messages before they are dispatched.
  FilterToolTipMessage(pMsg);
  return CGridWnd::PreTranslateMessage(pMsg);
}

INT_PTR CNewsHeadlineGrid::OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const {
  CNewsHeadlineList* list = List();
  const int i = HitTestLink(point);
  if (i < 0 || !list || i >= list->GetCount()) return -1;
  if (pTI) {
    CRect client;
    GetClientRect(&client);
    const int h = const_cast<CNewsHeadlineGrid*>(this)->GetRowHeight();
    const int row = i - m_nTop;
    pTI->hwnd = m_hWnd;
    // The list index serves as the tool's id, so moving to another headline brings a new tip, and
    // OnNotify gets the index back when the text is asked for.
    pTI->uId = static_cast<UINT_PTR>(i);
    pTI->lpszText = LPSTR_TEXTCALLBACK;
    int left = 0, right = client.right;
    BandEdges(&left, &right);
    pTI->rect = CRect(left, row * h, right, (row + 1) * h);
  }
  return i;
}

BOOL CNewsHeadlineGrid::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && (hdr->code == TTN_NEEDTEXTA || hdr->code == TTN_NEEDTEXTW)) {
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(hdr);
    UINT_PTR id = hdr->idFrom;
    if (info->uFlags & TTF_IDISHWND) id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
    const CString text = ToolTipText(static_cast<int>(id));
    std::strncpy(info->szText, text, sizeof info->szText - 1);
    info->szText[sizeof info->szText - 1] = 0;
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CGridWnd::OnNotify(wParam, lParam, pResult);
}
