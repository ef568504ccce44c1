/*
 * Runs the news pane: one headline list, filtered by the pane's settings, feeds a split window
 * with a headline list cell and an article cell, or a moving ticker. QueryHeadlines builds the
 * list from the provider, category and watch list filters; the cells read it through their parent
 * windows and the ticker through its queue. ApplyDisplayType turns the settings' type into what is
 * shown: 1 the list, 2 list and article, 3 the ticker, 4 the article alone. Messages of the stock
 * manager and menu commands change the list or the settings and then come back to these same
 * steps. The watch list has to be refreshed before a query, since the query takes its symbols from
 * it.
 */
#include "miratholm/news/NewsPane.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "clientlibs/goxCommon/goxCommon.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/LayoutMenus.h"
#include "miratholm/layout/settings/sheets/news/CNewsModePropertySheet.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/afxmsg.h"
#include "platform/mfc/CMenu.h"

#include "miratholm/news/NewsPaneShared.h"

using namespace news_pane;

// ---- Child window base ----

BOOL CNewsChildWnd::SetActive(BOOL active) {
  // Folds any non-zero value to 1, so that the comparison sees only real changes. The result tells
  // PreTranslateMessage whether the cell has just become active; a second click in the same cell
  // gives FALSE and OnActivated isn't run again.
  const int v = active ? 1 : 0;
  if (v == m_nActive) return FALSE;
  m_nActive = v;
  return TRUE;
}

void CNewsChildWnd::DrawBackground(CDC* dc, const RECT* rc) {
  if (dc && rc) dc->FillSolidRect(rc, Color(const_cast<CNewsChildWnd*>(this), kColBack, RGB(0, 0, 0)));
}

// Relies on the nesting cell, split window, pane. With a level missing, or a grandparent of
// another class, the result is null, and Settings and List then give null as well, so their
// callers must test for it.
CNewsPaneWnd* CNewsChildWnd::GetPane() const {
  CWnd* split = GetParent();
  CWnd* pane = split ? split->GetParent() : nullptr;
  return pane ? DYNAMIC_DOWNCAST(CNewsPaneWnd, pane) : nullptr;
}

CNewsModeData* CNewsChildWnd::Settings() const {
  CNewsPaneWnd* pane = GetPane();
  return pane ? pane->GetNewsModeData() : nullptr;
}

CNewsHeadlineList* CNewsChildWnd::List() const {
  CNewsPaneWnd* pane = GetPane();
  return pane ? pane->GetHeadlineList() : nullptr;
}

// MFC offers a child's messages to its parents' PreTranslateMessage too, so a click on a control
// inside the cell activates the cell as well. SetActiveCell clears the flag of the cell active
// before but doesn't set this one's, which is why SetActive follows here. The click itself goes on
// to its target.
BOOL CNewsChildWnd::PreTranslateMessage(MSG* pMsg) {
  if ((pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_LBUTTONDBLCLK) &&
      (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
    if (CNewsPaneWnd* pane = GetPane()) pane->Split().SetActiveCell(this);
    if (SetActive(TRUE)) {
      OnActivated();
      Invalidate(FALSE);
    }
  }
  return CWnd::PreTranslateMessage(pMsg);
}

BOOL CNewsChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CLIPCHILDREN;
  if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(0);
  return CWnd::PreCreateWindow(cs);
}

IMPLEMENT_DYNAMIC(CNewsChildWnd, CWnd)
IMPLEMENT_DYNCREATE(CNewsTitleWnd, CNewsChildWnd)
IMPLEMENT_DYNCREATE(CNewsDetailWnd, CNewsChildWnd)

// ---- Split window ----

IMPLEMENT_DYNCREATE(CNewsSplitWnd, CPaneSplitWnd)

BEGIN_MESSAGE_MAP(CNewsSplitWnd, CPaneSplitWnd)
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SETFOCUS()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CNewsSplitWnd::CNewsSplitWnd() {
  m_area.SetBar(kBar);
  m_area.SetBorder(kBorder);
  m_lastArea = m_area;
}

BOOL CNewsSplitWnd::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CLIPCHILDREN;
  return CPaneSplitWnd::PreCreateWindow(cs);
}

CNewsChildWnd* CNewsSplitWnd::Cell(int i) const { return dynamic_cast<CNewsChildWnd*>(GetPane(i)); }

// May be called again: once cells exist it only takes the pane pointer and succeeds. The saved top
// and bottom sizes are a ratio, 1 to 1 without settings. The second argument of Layout asks for
// two cells only for type 2; the other types start with one and ApplyLayout or ShowArticleOnly
// arrange the rest.
BOOL CNewsSplitWnd::CreateCells(CNewsPaneWnd* pane) {
  m_pane = pane;
  if (GetPaneCount() > 0) return TRUE;
  if (!pane) return FALSE;
  CNewsPaneArea area;
  area.SetBar(kBar);
  area.SetBorder(kBorder);
  // The extent of the pane's cell in the page, else the pane as it stands.
  CRect rc;
  if (CPaneModeSet* set = pane->GetModeDataSet()) set->GetRect(&rc);
  if (rc.IsRectEmpty()) pane->GetClientRect(&rc);
  // Keeps the extent larger than the two borders even when the pane has no size yet, so that the
  // layout starts from a positive inner area.
  area.SetExtent(std::max<int>(rc.Width(), 2 * kBorder + 2), std::max<int>(rc.Height(), 2 * kBorder + 2));
  CNewsModeData* s = pane->GetNewsModeData();
  int top = 1, down = 1;
  if (s) s->GetSplitSizes(&top, &down);
  area.Layout(TRUE, s && s->GetType() == 2, &top, &down);
  CRuntimeClass* classes[2] = {pane->GetChildClass(0), pane->GetChildClass(1)};
  if (!CreatePanes(area, nullptr, classes)) return FALSE;
  m_active = Cell(0);
  return TRUE;
}

// Gives a snapshot in slot order, the list before the article when both are there. Slots without a
// living window are left out, so callers may use each entry without a test.
std::vector<CNewsChildWnd*> CNewsSplitWnd::Cells() {
  std::vector<CNewsChildWnd*> cells;
  for (int i = 0; i < GetPaneCount(); ++i)
    if (CNewsChildWnd* c = Cell(i); c && c->GetSafeHwnd()) cells.push_back(c);
  return cells;
}

CNewsTitleWnd* CNewsSplitWnd::GetList() { return dynamic_cast<CNewsTitleWnd*>(GetPane(0)); }

CNewsDetailWnd* CNewsSplitWnd::GetDetail() {
  for (int i = 0; i < GetPaneCount(); ++i)
    if (auto* d = dynamic_cast<CNewsDetailWnd*>(GetPane(i))) return d;
  return nullptr;
}

BOOL CNewsSplitWnd::IsArticleOnly() { return GetPaneCount() == 1 && GetDetail() != nullptr; }

// Goes from one cell to two and in no other case. The kind missing is the one made: the article
// beside a list, the list beside an article. The new window has an empty rectangle until Place
// runs, so the caller has to set the divider and call Place.
BOOL CNewsSplitWnd::AddCell() {
  if (!m_pane || GetPaneCount() != 1) return FALSE;
  const bool listThere = GetList() != nullptr;
  // The new cell is made in slot 1 whatever its kind. For a list the slots are swapped afterwards,
  // because GetList looks at slot 0 only and the drawing takes slot 0 as the upper cell.
  m_pPaneClass = m_pane->GetChildClass(listThere ? 1 : 0);
  CRect rc;
  GetClientRect(&rc);
  CWnd* made = CreatePaneWindow(1, CRect(0, 0, 0, 0), GetNextPaneID(), 0);
  if (!made) return FALSE;
  m_area.m_nPaneCount = 2;
  // The article stays below: a list added to it goes on top.
  if (!listThere) std::swap(m_pPaneWnd[0], m_pPaneWnd[1]);
  // Before the pane is ready the cell isn't initialised here: CNewsPaneWnd::OnInitialUpdate does
  // that for every cell after its first layout.
  if (m_pane->IsReady())
    if (auto* c = dynamic_cast<CNewsChildWnd*>(made)) c->OnInitialUpdate();
  return TRUE;
}

// The last cell can't be removed. The active pointer is dropped first, as the window it points to
// is about to be destroyed.
void CNewsSplitWnd::RemoveCell(int i) {
  if (i < 0 || i >= GetPaneCount() || GetPaneCount() < 2) return;
  CWnd* gone = GetPane(i);
  if (m_active == gone) m_active = nullptr;
  // The other cell takes the room of the one going (the article from below, the list from above).
  const int keep = i == 0 ? 1 : 0;
  // When Merge refuses, the same result is reached by hand: the slots after the one going move
  // down, the count drops, and the window, whose pointer was kept in gone, is destroyed last.
  if (!Merge(keep, i == 0 ? MERGE_TOP : MERGE_BOTTOM)) {
    for (int k = i; k + 1 < AREA_MAX_PANES; ++k) m_pPaneWnd[k] = m_pPaneWnd[k + 1];
    m_pPaneWnd[AREA_MAX_PANES - 1] = nullptr;
    m_area.m_nPaneCount -= 1;
    if (gone && gone->GetSafeHwnd()) gone->DestroyWindow();
  }
}

// Shares the height left beside the bar in the ratio of the two sizes. With top 2, bottom 102, bar
// 4 and sizes 1 and 3 the room is 97, a quarter of it is 24 and the divider stands at 26. Sizes
// adding up to 0 count as 1 to 1, which avoids a division by zero; the product is taken in 64 bits
// so large sizes don't overflow it.
int CNewsSplitWnd::SplitAt(int top, int bottom, int bar, int topSize, int downSize) {
  if (topSize + downSize == 0) topSize = downSize = 1;
  return top + static_cast<int>(static_cast<long long>(bottom - bar - top + 1) * topSize / (topSize + downSize));
}

namespace {

// n * num / den rounded half away from zero (den > 0).
int ScaleRounded(int n, int num, int den) {
  // Adding half the divisor before the division rounds to the nearest: 7 * 1 / 2 gives (7 + 1) / 2
  // = 4. Negative products are turned positive first, since integer division cuts toward zero, so
  // -7 * 1 / 2 gives -4.
  const long long p = static_cast<long long>(n) * num;
  return static_cast<int>(p >= 0 ? (p + den / 2) / den : -((-p + den / 2) / den));
}

}  // namespace

// Scales the divider with the height between the borders, then keeps the cells' least heights u
// (above) and v (below). If the border were 2, hy would be 1, and a divider at 51 in a height of
// 104 would go to 50 * 200 / 100 + 1 = 101 in a height of 204.
int CNewsSplitWnd::ScaleDivider(int y, int oldCy, int newCy, int u, int v) {
  constexpr int a = kBorder;
  const int hy = a - a / 2;  // the left edge starts at (a, a)
  if (oldCy - 2 * a <= 0) return y;
  y = ScaleRounded(y - hy, newCy - 2 * a, oldCy - 2 * a) + hy;
  const int edgeTop = a, edgeBottom = newCy - a;
  const int above = y - hy - edgeTop, below = edgeBottom - y - hy;
  // One cell gives way only while it has more than its least height: the lower one then gets
  // exactly v, or the upper one exactly u. When both are short, the scaled place stands.
  if (above > u && below < v)
    y = hy + edgeTop + (above + below - v);
  else if (above < u && below > v)
    y = hy + edgeTop + u;
  return y;
}

// The least height at which OnSize still lays the cells out. A single cell also counts the bar,
// because the strip from which the other cell is pulled out stays beside it.
int CNewsSplitWnd::GetMinHeight() {
  int h = 2 * kBorder;
  CNewsTitleWnd* list = GetList();
  CNewsDetailWnd* detail = GetDetail();
  if (GetPaneCount() == 2 && list && detail) return h + list->GetMinHeight() + kBar + detail->GetMinHeight();
  if (IsArticleOnly()) return h + kBar + detail->GetMinHeight();
  return h + kBar + (list ? list->GetMinHeight() : 0);
}

// Limits a dragged divider to the least heights u above and v below. With top 0, bottom 100, u 20
// and v 30, a pointer at 85 gives 70 and one at 10 gives 20. FALSE leaves out unchanged: the upper
// cell is too small and the lower one has nothing to give.
BOOL CNewsSplitWnd::DragDivider(int y, int top, int bottom, int u, int v, int* out) {
  if (y - top > u && bottom - y < v)
    y = bottom - v;
  else if (y - top < u) {
    if (bottom - y <= v) return FALSE;
    y = top + u;
  }
  *out = y;
  return TRUE;
}

// The result is a display type for the settings: let go at the top edge the list is closed and the
// article stays (4), at the bottom edge the list stays (1), anywhere between both stay (2).
int CNewsSplitWnd::DropType(int y, int cy) {
  if (y <= kMergeBand) return 4;
  if (y >= cy - kMergeBand) return 1;
  return 2;
}

// Brings the cells to one list, or to list over article, from whichever state they are in. Calling
// it again with the same wish adds and removes nothing, but for two cells it puts the divider back
// to the saved ratio, so a caller wanting another place must set it afterwards.
void CNewsSplitWnd::ApplyLayout(BOOL show, BOOL two) {
  if (!m_pane || !show || GetPaneCount() == 0) return;
  if (two) {
    if (GetPaneCount() == 1 && AddCell()) m_active = Cell(0);
    CNewsModeData* s = m_pane->GetNewsModeData();
    CRect rc;
    GetClientRect(&rc);
    int top = 1, down = 1;
    if (s) s->GetSplitSizes(&top, &down);
    // The article goes below the single list cell, which spans the client inside the border.
    m_divider = SplitAt(rc.top + kBorder, rc.bottom - kBorder, kBar, top, down);
    // Remembers the height this divider belongs to. OnSize compares with it and won't scale the
    // divider again for the same height.
    m_extentCy = rc.Height();
  } else {
    // The article merged into the list; an article alone first gets the list on top of it.
    if (IsArticleOnly()) AddCell();
    // With two cells the list is in slot 0, so slot 1 is the article. The same holds after the
    // AddCell above, which puts a new list on top.
    if (GetPaneCount() == 2) RemoveCell(1);
    m_active = GetList();
    if (CPaneFrame* f = m_pane->GetPaneFrame())
      if (f->IsActivePaneFrame() && GetList()) GetList()->SetFocus();
  }
  Place();
}

// The counterpart of the single list in ApplyLayout: a lone list first gets an article below it,
// then slot 0, the list, goes. An article already alone is kept as it is.
void CNewsSplitWnd::ShowArticleOnly() {
  if (!m_pane || GetPaneCount() == 0) return;
  if (GetPaneCount() == 1 && GetList()) AddCell();
  if (GetPaneCount() == 2) RemoveCell(0);
  if (CNewsDetailWnd* d = GetDetail()) SetActiveCell(d);
  Place();
}

void CNewsSplitWnd::SetDivider(int y) {
  m_divider = y;
  Place();
}

// The strip by which the hidden cell is pulled out: along the top when the article is alone, along
// the bottom when the list is. It is empty with two cells, where the divider itself is taken hold
// of.
CRect CNewsSplitWnd::GetSplitHandle() {
  CRect rc;
  if (!m_hWnd || GetPaneCount() != 1) return CRect();
  GetClientRect(&rc);
  if (IsArticleOnly()) return CRect(0, 0, rc.right, std::min<int>(rc.bottom, 1 + kBar));
  return CRect(0, std::max<int>(0, rc.bottom - 1 - kBar), rc.right, rc.bottom);
}

// The cells' rectangles from the divider (two cells) or the strip a single cell leaves.
void CNewsSplitWnd::Place() {
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  const int w = std::max(rc.Width() - 2, 0), right = 1 + w;
  m_area.m_size = rc.Size();
  if (GetPaneCount() == 2) {
    // The divider is limited for this placement only and m_divider keeps its value, so a passing
    // small height doesn't lose the place. The maxima below keep a rectangle's bottom from rising
    // above its top.
    const int y = std::clamp(m_divider, 0, rc.Height());
    m_area.m_rcPane[0] = RECT{1, 1, right, std::max(y, 1)};
    m_area.m_rcPane[1] = RECT{1, y + kBar, right, std::max<int>(y + kBar, rc.Height() - 1)};
  } else if (IsArticleOnly()) {
    // The strip above the article is where the list is pulled down again.
    m_area.m_rcPane[0] = RECT{1, 1 + kBar, right, std::max<int>(1 + kBar, rc.Height() - 1)};
  } else if (GetPaneCount() == 1) {
    m_area.m_rcPane[0] = RECT{1, 1, right, std::max<int>(1, rc.Height() - 1 - kBar)};
  }
  for (int i = 0; i < GetPaneCount(); ++i) SetPaneWindowPos(i);
  SaveLastArea();
  Invalidate(FALSE);
}

// Clears the old cell's active flag and moves the list's grid focus mark. The new cell's own flag
// isn't set here; its PreTranslateMessage does that on a click. A null cell leaves none active.
void CNewsSplitWnd::SetActiveCell(CNewsChildWnd* cell) {
  if (cell == m_active) return;
  if (m_active) {
    m_active->SetActive(FALSE);
    if (auto* l = dynamic_cast<CNewsTitleWnd*>(m_active)) l->SetGridFocus(FALSE);
  }
  m_active = cell;
  if (auto* l = dynamic_cast<CNewsTitleWnd*>(cell)) l->SetGridFocus(TRUE);
}

void CNewsSplitWnd::OnSize(UINT type, int cx, int cy) {
  // Only a new height moves the divider; a change of width alone goes straight to Place.
  if (type != SIZE_MINIMIZED && cx > 0 && cy > 0 && GetCellCount() > 0 && cy != m_extentCy) {
    // Too small for the cells: they stay where they were.
    if (cy < GetMinHeight()) return;
    if (GetPaneCount() == 2) {
      CNewsTitleWnd* list = GetList();
      CNewsDetailWnd* detail = GetDetail();
      // Scaling needs an earlier height. At the first size there is none, and the saved ratio
      // gives the divider instead.
      if (m_extentCy > 0 && list && detail) {
        m_divider = ScaleDivider(m_divider, m_extentCy, cy, list->GetMinHeight(), detail->GetMinHeight());
      } else if (m_pane) {
        CNewsModeData* s = m_pane->GetNewsModeData();
        int top = 1, down = 1;
        if (s) s->GetSplitSizes(&top, &down);
        m_divider = SplitAt(kBorder, cy - kBorder, kBar, top, down);
      }
    }
    m_extentCy = cy;
  }
  CWnd::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
  Place();
}

void CNewsSplitWnd::OnDrawPaneBorder(CDC* dc, CWnd*, const CRect& rc) {
  if (!dc) return;
  const COLORREF back = Color(this, kColBack, RGB(0, 0, 0));
  CPen pen(PS_SOLID, 3, back);
  CPen* old = dc->SelectObject(&pen);
  CRect frame = rc;
  frame.InflateRect(1, 1);
  dc->Draw3dRect(&frame, back, ::GetSysColor(COLOR_BTNHIGHLIGHT));
  dc->MoveTo(rc.right, rc.top);
  dc->LineTo(rc.right, rc.bottom);
  CRect client;
  GetClientRect(&client);
  // A frame that reaches the client's bottom edge also gets its lowest line drawn over in the
  // background colour.
  if (frame.bottom == client.bottom) {
    dc->MoveTo(frame.left, frame.bottom);
    dc->LineTo(frame.right, frame.bottom);
  }
  // The pen must leave the device context before its object ends with this function, as a selected
  // GDI object can't be deleted.
  dc->SelectObject(old);
}

void CNewsSplitWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, Color(this, kColBack, RGB(0, 0, 0)));
  for (int i = 0; i < GetPaneCount(); ++i) OnDrawPaneBorder(&dc, GetPane(i), GetPaneRect(i));
  // The divider, and the strip a single cell leaves where it rests, show a raised edge.
  CRect bar = GetSplitHandle();
  // GetSplitHandle is empty with two cells, so the bar is taken from the divider here; with one
  // cell the strip is drawn in its place.
  if (GetPaneCount() == 2) bar = CRect(0, m_divider, rc.right, m_divider + kBar);
  if (!bar.IsRectEmpty()) {
    bar.DeflateRect(1, 0);
    dc.FillSolidRect(&bar, ::GetSysColor(COLOR_BTNFACE));
    dc.Draw3dRect(&bar, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
  }
}

void CNewsSplitWnd::OnSetFocus(CWnd*) {
  if (CNewsTitleWnd* l = GetList())
    l->SetFocus();
  else if (CNewsDetailWnd* d = GetDetail())
    d->SetFocus();
}

BOOL CNewsSplitWnd::OnSetCursor(CWnd* wnd, UINT hit, UINT msg) {
  // A cell passes WM_SETCURSOR to its parent with itself as wnd, so this test keeps the sizing
  // cursor to the bare parts of the split window: borders, bar and strip.
  if (wnd == this && GetCellCount() > 0) {
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
    return TRUE;
  }
  return CWnd::OnSetCursor(wnd, hit, msg);
}

void CNewsSplitWnd::OnLButtonDown(UINT, CPoint pt) {
  if (!m_pane || !m_pane->IsReady()) return;
  if (GetPaneCount() == 2) {
    // The bar can be caught half its height beyond either edge. A bar of 4 at 100, for instance,
    // would answer from 98 to 106.
    if (pt.y < m_divider - kBar / 2 || pt.y > m_divider + kBar + kBar / 2) return;
  } else {
    CRect handle = GetSplitHandle();
    handle.InflateRect(0, 1);
    if (handle.IsRectEmpty() || !handle.PtInRect(pt)) return;
    // The divider comes out of the strip: both cells, the one pulled out as small as it may be.
    const BOOL fromTop = IsArticleOnly();
    if (!AddCell()) return;
    m_pulled = TRUE;
    CRect rc;
    GetClientRect(&rc);
    rc.DeflateRect(0, 2 * kBorder);
    const int u = GetList()->GetMinHeight(), v = GetDetail()->GetMinHeight();
    // The cell pulled out gets its least height: the list measured from the top, the article from
    // the bottom. Both cells exist at this point because AddCell has succeeded, so GetList and
    // GetDetail aren't null.
    m_divider = fromTop ? std::min<int>(rc.bottom, rc.top + u) : std::max<int>(rc.top, rc.bottom - v);
    // Gives back the full client height: DeflateRect took 2 * kBorder off both top and bottom. The
    // next OnSize needs this height to scale from.
    m_extentCy = rc.Height() + 4 * kBorder;
    Place();
  }
  m_dragging = TRUE;
  SetCapture();
}

void CNewsSplitWnd::OnMouseMove(UINT flags, CPoint pt) {
  if (!m_pane || !m_pane->IsReady() || !m_dragging || GetPaneCount() != 2) {
    CWnd::OnMouseMove(flags, pt);
    return;
  }
  CRect rc;
  GetClientRect(&rc);
  rc.DeflateRect(0, 2 * kBorder);
  int y = 0;
  // Neither cell able to keep its height: the divider stays.
  if (DragDivider(pt.y, rc.top, rc.bottom, GetList()->GetMinHeight(), GetDetail()->GetMinHeight(), &y)) SetDivider(y);
}

// The pointer's place at release decides the new type, not the divider's, which may have stopped
// earlier at a least height. The drag flags are cleared before the capture is given up.
void CNewsSplitWnd::OnLButtonUp(UINT flags, CPoint pt) {
  if (m_dragging) {
    m_dragging = FALSE;
    const BOOL pulled = m_pulled;
    m_pulled = FALSE;
    ReleaseCapture();
    CRect rc;
    GetClientRect(&rc);
    const int type = DropType(pt.y, rc.Height());
    CNewsModeData* s = m_pane ? m_pane->GetNewsModeData() : nullptr;
    if (s && type == 2) {
      // A cell just pulled out shows the selected headline's article; the divider stays where
      // it was let go.
      if (pulled) {
        // ApplyDisplayType goes through ApplyLayout, which sets the divider from the sizes saved
        // earlier. The place is therefore kept here and put back afterwards, and only then are the
        // new sizes read from the cells' rectangles.
        const int y = m_divider;
        s->SetType(2);
        s->m_nShowDetailWnd = 1;
        m_pane->ApplyDisplayType();
        SetDivider(y);
      }
      // The heights are saved as pixels but serve as a ratio: SplitAt shares a later window height
      // between them.
      s->m_nTopSize = m_area.m_rcPane[0].bottom - m_area.m_rcPane[0].top;
      s->m_nDownSize = m_area.m_rcPane[1].bottom - m_area.m_rcPane[1].top;
      s->SetType(2);
      s->m_nShowDetailWnd = 1;
      m_pane->MarkModified(2);
    } else if (s) {
      // Let go at an edge: the cell the divider closed is merged away.
      s->SetType(type);
      m_pane->ApplyDisplayType();
      m_pane->MarkModified(2);
    }
    // The cells shown or hidden repaint whole, after what their hiding uncovered.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  }
  CWnd::OnLButtonUp(flags, pt);
}

// ---- Ticker ----

BOOL CNewsPaneMarqueeWnd::Next(CNewsHeadline* out) {
  if (!m_queue) return FALSE;
  NEWS_TICKER_ITEM item;
  // m_list points to the pane's own list pointer, handed over in OnCreate, so a list exchanged by
  // the pane is seen at the next pull without setting the source again.
  if (!m_queue->GetNext(&item, m_list ? *m_list : nullptr)) return FALSE;
  out->time = item.time;
  out->title = item.title;
  out->symbols = item.symbols;
  const NewsHeader a = NewsToArticleHeader(item.header);
  // The header goes over as raw bytes in the article window's form, so the buffer must have room
  // for a whole NewsHeader (156 bytes).
  std::memcpy(out->header.data(), &a, sizeof a);
  return TRUE;
}

CFontRef* CNewsPaneMarqueeWnd::GetFontRef(int nStyle) {
  auto* pane = GetSafeHwnd() ? dynamic_cast<CNewsPaneWnd*>(GetParent()) : nullptr;
  CNewsModeData* s = pane ? pane->GetNewsModeData() : nullptr;
  return s && (nStyle == 0 || nStyle == 1) ? s->GetFont(nStyle) : nullptr;
}

CFont* CNewsPaneMarqueeWnd::GetFont(int nStyle) {
  CFontRef* ref = GetFontRef(nStyle);
  return ref ? ref->GetFont() : nullptr;
}

// A group starts only on headlines still to show; the ones after it may come from a refill.
BOOL CNewsPaneMarqueeWnd::LoadItems(int nGroup) {
  if (!m_queue || m_queue->GetPendingCount() < 1) return FALSE;
  CNewsHeadline headline;
  if (!Next(&headline)) return FALSE;
  return StartGroup(nGroup, MakeItem(headline));
}

void CNewsPaneMarqueeWnd::AppendItems(int nGroup) {
  // Asks for recent headlines, where LoadItems asks for pending ones. A running group may thus be
  // continued when no new group could be started.
  if (!m_queue || m_queue->GetRecentCount() < 1) return;
  CNewsHeadline headline;
  if (Next(&headline)) m_groups[nGroup].push_back(MakeItem(headline));
}

// ---- The pane ----

void RegisterNewsPaneMode() {
  // Both classes are registered under the same mode number. GetNewsModeData asks for the settings
  // by that number and casts them, so the two entries have to stay together.
  SetPaneWndClass(CNewsPaneWnd::kMode, RUNTIME_CLASS(CNewsPaneWnd));
  SetModeDataClass(CNewsPaneWnd::kMode, RUNTIME_CLASS(CNewsModeData));
  InstallNewsRelations();
}

IMPLEMENT_DYNCREATE(CNewsPaneWnd, CPaneWnd)

BEGIN_MESSAGE_MAP(CNewsPaneWnd, CPaneWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_SETFOCUS()
  ON_WM_CONTEXTMENU()
  ON_MESSAGE(0x464, OnDataNotify)
  ON_MESSAGE(0x46e, OnSymbolListChanged)
  ON_MESSAGE(0x602, OnGroupChanged)
  ON_MESSAGE(0x604, OnColorSetChanged)
  ON_MESSAGE(0x605, OnRefresh)
  ON_MESSAGE(0x608, OnLinkMessage)
  ON_MESSAGE(kMsgCloseArticle, OnCloseArticle)
  ON_COMMAND_RANGE(6105, 6107, OnFontSize)
  ON_COMMAND(6115, OnSettings)
  ON_COMMAND(6121, OnSaveOverSystemPage)
  ON_COMMAND(7502, OnShowTitle)
  ON_UPDATE_COMMAND_UI(7502, OnUpdateShowTitle)
  ON_COMMAND_RANGE(9052, 9054, OnSpeed)
  ON_UPDATE_COMMAND_UI_RANGE(9052, 9054, OnUpdateSpeed)
END_MESSAGE_MAP()

CNewsPaneWnd::CNewsPaneWnd() = default;

// The pane holds one reference on each list. QueryHeadlines and RefreshWatchList release the one
// they replace, which leaves just the last of each to release here.
CNewsPaneWnd::~CNewsPaneWnd() {
  if (m_list) m_list->Release();
  m_list = nullptr;
  if (m_watchList) m_watchList->Release();
  m_watchList = nullptr;
}

CNewsModeData* CNewsPaneWnd::GetNewsModeData() { return dynamic_cast<CNewsModeData*>(GetModeData(kMode)); }

CString CNewsPaneWnd::GetTitle(BOOL activeTab) {
  CPaneModeSet* set = GetModeDataSet();
  if (!set) return CString();
  return CPaneWnd::GetTitle(activeTab);
}

BOOL CNewsPaneWnd::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CLIPCHILDREN;
  if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(0);
  return CPaneWnd::PreCreateWindow(cs);
}

// Returning -1 makes Windows give up the creation. The pane signs up with the stock manager last,
// when both child windows exist; OnDestroy signs off first, while the window handle is still
// valid. The ticker starts suspended until the settings say that it is shown.
int CNewsPaneWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CPaneWnd::OnCreate(cs) == -1) return -1;
  if (!m_split.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, m_hWnd,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kSplit))))
    return -1;
  if (!m_marquee.Create(this, kMarquee)) return -1;
  SuspendMarquee(TRUE);
  m_marquee.SetSource(&m_ticker, &m_list);
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->AddNotifyWnd(m_hWnd);
  return 0;
}

void CNewsPaneWnd::OnDestroy() {
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->RemoveNotifyWnd(m_hWnd);
  CPaneWnd::OnDestroy();
  if (m_split.GetSafeHwnd()) m_split.DestroyWindow();
  if (m_marquee.GetSafeHwnd()) m_marquee.DestroyWindow();
}

// The order matters: the cells first, the watch list before the headlines that are filtered by it,
// the headlines before the cells' first update that shows them. Once the pane is ready a further
// call does nothing.
void CNewsPaneWnd::OnInitialUpdate() {
  if (IsReady()) return;
  CNewsModeData* s = GetNewsModeData();
  if (!m_split.CreateCells(this)) return;
  if (s && s->m_nFilterSymbol) RefreshWatchList();
  ReloadHeadlines();
  m_split.ApplyLayout(TRUE, s && s->GetType() == 2 && s->m_nShowDetailWnd);
  for (CNewsChildWnd* c : m_split.Cells()) c->OnInitialUpdate();
  if (s) {
    m_marquee.ApplySpeedSetting(s);
  }
  CRect rc;
  GetClientRect(&rc);
  m_split.MoveWindow(0, 0, rc.Width(), rc.Height());
  ApplyDisplayType();
  UpdateMarqueeRunning();
  RefreshListName();
  CPaneWnd::OnInitialUpdate();
}

// Collects what a query needs from the settings. Symbols stay empty without the symbol filter,
// codes without the category filter. m_watched keeps the symbols used, and WatchListStands later
// compares with them to see whether the headlines are still right.
void CNewsPaneWnd::FillFilters(CNewsSourceList& src, CStringArray& symbols, CStringArray& codes) {
  FilterSourceList(&src);
  CNewsModeData* s = GetNewsModeData();
  if (s && s->m_nFilterSymbol) {
    m_watched = WatchedSymbols();
    CNewsHeadlineList helper;
    helper.CollectSymbols(m_watched, &symbols);
  }
  if (src.GetFilterCategory()) {
    CNewsHeadlineList helper;
    helper.GetCheckedCategoryCodes(&src, &codes);
  }
}

// The old list is released before the new one is asked for, so after a failure m_watchList is null
// and WatchedSymbols is empty. A caller still needing the old list must hold its own reference, as
// OnSymbolListChanged does.
void CNewsPaneWnd::RefreshWatchList() {
  if (m_watchList) m_watchList->Release();
  m_watchList = nullptr;
  CNewsModeData* s = GetNewsModeData();
  CStockMgr* mgr = CStockMgr::Get();
  CStockList* list = nullptr;
  if (s && mgr && mgr->CreateStockListFor(s->GetListID(TRUE), &list, 1)) m_watchList = list;
}

std::vector<CString> CNewsPaneWnd::WatchedSymbols() const {
  std::vector<CString> watched;
  for (int i = 0; m_watchList && i < m_watchList->GetCount(); ++i) {
    CString id;
    if (m_watchList->GetSymbolID(i, id, FALSE) > 0) watched.push_back(id);
  }
  return watched;
}

// TRUE means that the headlines needn't be queried again. A list that can't be reloaded is
// replaced and counts as changed, even if the new one holds the same symbols. So m_watchList may
// be another object after a FALSE.
bool CNewsPaneWnd::WatchListStands() {
  if (m_watchList && m_watchList->Reload()) {
    // Read again in place: the headlines follow only when its symbols are others now.
    return WatchedSymbols() == m_watched;
  }
  RefreshWatchList();
  return false;
}

void CNewsPaneWnd::OnSymbolGroupChanged(int kind, LPARAM data) {
  CNewsModeData* s = GetNewsModeData();
  if (!s) return;
  if (kind == 14)
    if (CPaneFrame* frame = GetPaneFrame(); frame && frame->OnSymbolListChanged(reinterpret_cast<const void*>(data)))
      RefreshListName();
  // Without the symbol filter the headlines don't depend on a watch list. With it, everything is
  // queried anew only if the symbols differ from those last used.
  if (!s->m_nFilterSymbol || WatchListStands()) return;
  m_marquee.ClearNews();
  QueryHeadlines(&m_list);
  GiveMarquee(TRUE);
  ResetChildren();
  ApplyDisplayType();
}

BOOL CNewsPaneWnd::FilterSourceList(CNewsSourceList* src) {
  NewsFillSources(src);
  CNewsModeData* s = GetNewsModeData();
  if (!s) return TRUE;
  src->SetFilterCategory(s->m_nFilterCat);
  src->SetFilterProvider(s->m_nFilterProvider);
  src->SetFilterSymbol(s->m_nFilterSymbol);
  // Counts whether a saved provider matches one of the login's. With A and B saved and only C
  // offered, nothing is checked and the provider filter is switched off, rather than hiding every
  // headline. The saved provider list and its flag in the settings are reset with it.
  BOOL any = FALSE;
  NEWS_PROVIDER p;
  for (int i = 0; i < src->GetProviderCount(); ++i) {
    BOOL on = FALSE;
    if (src->GetProvider(i, &p))
      for (INT_PTR k = 0; k < s->m_arProvider.GetSize() && !on; ++k) on = s->m_arProvider[k] == p.szID;
    src->SetProviderChecked(i, on);
    any = any || on;
  }
  if (!any) {
    // A provider list that names none of the login's providers filters nothing.
    src->SetFilterProvider(FALSE);
    s->m_arProvider.RemoveAll();
    s->m_nFilterProvider = 0;
  }
  NEWS_CATEGORY c;
  for (int i = 0; i < src->GetCategoryCount(); ++i) {
    BOOL on = FALSE;
    if (src->GetCategory(i, &c))
      for (INT_PTR k = 0; k < s->m_arCat.GetSize() && !on; ++k) on = s->m_arCat[k] == c.szID;
    src->SetCategoryChecked(i, on);
  }
  return TRUE;
}

// The new list is filled before the old one is released, and on failure *list stays as it was. The
// caller must pass null or a pointer whose reference it owns; the new reference then belongs to
// the caller.
BOOL CNewsPaneWnd::QueryHeadlines(CNewsHeadlineList** list) {
  CNewsHeadlineList* fresh = nullptr;
  if (!NewsCreateList(&fresh)) return FALSE;
  CNewsSourceList src;
  CStringArray symbols, codes;
  FillFilters(src, symbols, codes);
  fresh->Query(&src, &symbols, &codes, "", "", -1);
  if (*list) (*list)->Release();
  *list = fresh;
  return TRUE;
}

// The filters are collected afresh for each pushed headline, so it has to pass the same settings
// as a queried one.
int CNewsPaneWnd::InsertPushedHeadline(const NEWS_NOTICE* notice) {
  if (!m_list) return 0;
  CNewsSourceList src;
  CStringArray symbols, codes;
  FillFilters(src, symbols, codes);
  return m_list->InsertNew(notice, &src, &symbols, &codes, "", "", -1);
}

void CNewsPaneWnd::GiveMarquee(BOOL reset) {
  // The marquee pulls from the queue; the queue only learns which headlines are new (all of
  // them after a reset).
  if (reset) m_ticker.Reset();
  m_ticker.AddFrom(m_list);
}

BOOL CNewsPaneWnd::ReloadHeadlines() {
  if (!GetNewsModeData() || !QueryHeadlines(&m_list)) return FALSE;
  GiveMarquee(TRUE);
  return TRUE;
}

void CNewsPaneWnd::ResetChildren() {
  for (CNewsChildWnd* c : m_split.Cells()) c->ResetView();
}

// Tells whether the rows on screen differ between two lists, by the titles of the first and last
// visible row and the stripe flag of every row between. With top 10 and 20 rows, titles 10 and 29
// and stripes 10 to 29 are compared. A list no longer than the screen, or a missing one, counts as
// changed; without a list cell nothing does.
BOOL CNewsPaneWnd::IsVisibleRangeChanged(CNewsHeadlineList* older, CNewsHeadlineList* newer) {
  if (!older || !newer) return TRUE;
  CNewsTitleWnd* list = m_split.GetList();
  if (!list) return FALSE;
  const int t = list->GetTopIndex(), v = list->GetVisibleRowCount();
  if (v >= newer->GetCount() || v >= older->GetCount()) return TRUE;
  auto title = [](CNewsHeadlineList* l, int i) {
    NEWS_HEADER h;
    return l->GetHeader(i, &h) ? CString(h.szTitle) : CString();
  };
  if (title(older, t) != title(newer, t) || title(older, t + v - 1) != title(newer, t + v - 1)) return TRUE;
  for (int i = t; i < t + v; ++i) {
    CNewsHeadlineItem* a = older->GetItem(i);
    CNewsHeadlineItem* b = newer->GetItem(i);
    if (!a || !b || a->m_bStripe != b->m_bStripe) return TRUE;
  }
  return FALSE;
}

void CNewsPaneWnd::NotifyHeadlinesChanged(BOOL reselect) {
  for (CNewsChildWnd* c : m_split.Cells()) c->OnHeadlinesChanged(reselect);
  if (CNewsDetailWnd* d = m_split.GetDetail()) d->Invalidate(FALSE);
}

LRESULT CNewsPaneWnd::OnDataNotify(WPARAM wParam, LPARAM lParam) {
  if (!IsReady()) return 0;
  const int kind = static_cast<int>(wParam);
  // Kinds 12, 16, 17 and 19 query the whole list again, 13 and 14 concern symbol groups, 18 brings
  // one pushed headline, and 20 names a headline whose article is shown again if it is the one on
  // display. Kinds 18 and 20 carry a NEWS_NOTICE in lParam.
  switch (kind) {
    case 12:
    case 16:
    case 17:
    case 19: {
      CNewsHeadlineList* fresh = nullptr;
      const int before = m_list ? m_list->GetCount() : 0;
      RefreshWatchList();
      if (!QueryHeadlines(&fresh)) fresh = nullptr;
      // The counts decide: with 120 headlines before and after, the new list is released and the
      // one on display stays.
      if ((fresh ? fresh->GetCount() : 0) == before) {
        if (fresh) fresh->Release();
        return 0;
      }
      // Has to come before the release below, since it reads both lists. The ticker and the cells
      // are told only after m_list points to the new one.
      const BOOL changed = IsVisibleRangeChanged(m_list, fresh);
      if (m_list) m_list->Release();
      m_list = fresh;
      GiveMarquee(FALSE);
      NotifyHeadlinesChanged(changed);
      break;
    }
    case 13:
    case 14: OnSymbolGroupChanged(kind, lParam); break;
    case 18: {
      if (!m_list || !lParam) break;
      const int inserted = InsertPushedHeadline(reinterpret_cast<const NEWS_NOTICE*>(lParam));
      CNewsTitleWnd* list = m_split.GetList();
      // The cells are asked to select again only if the list stands at its top and something was
      // put in; a reader who has scrolled down gives FALSE.
      const BOOL reselect = list && list->GetTopIndex() == 0 && inserted != 0;
      GiveMarquee(FALSE);
      NotifyHeadlinesChanged(reselect);
      break;
    }
    case 20: {
      CNewsDetailWnd* d = m_split.GetDetail();
      if (d && m_list && lParam && m_list->IsSameNews(d->GetShownIndex(), reinterpret_cast<const NEWS_NOTICE*>(lParam)))
        d->ShowNewsAt(d->GetShownIndex());
      break;
    }
    default: break;
  }
  return 0;
}

LRESULT CNewsPaneWnd::OnSymbolListChanged(WPARAM wParam, LPARAM lParam) {
  CNewsModeData* s = GetNewsModeData();
  if (!IsReady() || wParam != 3 || !lParam || !s || !s->m_nFilterSymbol || !m_watchList) return 0;
  // A service message of kind 4 (offset 72 of its record) says a symbol list changed.
  int32_t kind = 0;
  std::memcpy(&kind, reinterpret_cast<const char*>(lParam) + 72, sizeof kind);
  if (kind != 4) return 0;
  CStockList* held = m_watchList;
  // WatchListStands may release m_watchList. This extra reference keeps the old list alive until
  // the Release at the end, and its identity is read beforehand to be compared with the list that
  // takes its place.
  held->AddRef();
  CListID before;
  held->GetListID(before);
  if (!WatchListStands()) {
    m_marquee.ClearNews();
    ReloadHeadlines();
    ResetChildren();
    ShowArticle(0, TRUE);
    RedrawChildren();
    // A watch list that went gives way to another list: the page keeps that one.
    CListID after;
    if (m_watchList) m_watchList->GetListID(after);
    if (m_watchList && after != before) {
      s->SetListID(&after);
      RefreshListName();
      MarkModified(1);
    }
  }
  held->Release();
  return 0;
}

LRESULT CNewsPaneWnd::OnGroupChanged(WPARAM wParam, LPARAM) {
  CNewsModeData* s = GetNewsModeData();
  auto* id = reinterpret_cast<CListID*>(wParam);
  // Only a pane that follows a watch list takes the list another pane of its group chose.
  if (!s || !s->m_nFilterSymbol || !id || id->GetType() == 3) return 0;
  CListID* mine = s->GetListID(TRUE);
  // A list already followed changes nothing, which also ends the matter when a pane is told of the
  // list it has itself chosen.
  if (mine && mine->GetID() == id->GetID() && mine->GetType() == id->GetType()) return 0;
  // The settings take the identity first, because RefreshWatchList makes its list from the
  // settings and QueryHeadlines takes its symbols from that list.
  s->SetListID(id);
  RefreshListName();
  m_marquee.ClearNews();
  m_ticker.Reset();
  RefreshWatchList();
  QueryHeadlines(&m_list);
  GiveMarquee(TRUE);
  ResetChildren();
  ApplyDisplayType();
  MarkModified(1);
  return 0;
}

LRESULT CNewsPaneWnd::OnColorSetChanged(WPARAM, LPARAM) {
  if (IsReady()) RedrawChildren();
  return 0;
}

LRESULT CNewsPaneWnd::OnRefresh(WPARAM, LPARAM) {
  CNewsModeData* s = GetNewsModeData();
  CStockMgr* mgr = CStockMgr::Get();
  if (!IsReady() || !s) return 0;
  CNewsCage* cage = mgr ? mgr->GetNewsCage() : nullptr;
  // With providers named only their headlines leave the cache and are asked for again; with none
  // named the whole cache is emptied.
  if (s->m_arProvider.GetSize() > 0) {
    for (INT_PTR i = 0; i < s->m_arProvider.GetSize(); ++i)
      if (cage) cage->RemoveProviderHeadlines(s->m_arProvider[i]);
    if (m_list) m_list->RequestUpdate(&s->m_arProvider);
  } else {
    if (cage) cage->ClearHeadlines();
    if (m_list) m_list->RequestUpdate(nullptr);
  }
  // Remembers the article on display before ShowEmpty clears it, so that ShowArticle can find it
  // in the refilled list. An all-zero header, thus an empty title, means that nothing is waited
  // for.
  std::memset(&m_pending, 0, sizeof m_pending);
  if (CNewsDetailWnd* d = m_split.GetDetail(); d && s->GetType() == 2) d->GetShownHeader(&m_pending);
  if (CNewsTitleWnd* l = m_split.GetList()) l->RefreshView();
  if (CNewsDetailWnd* d = m_split.GetDetail()) d->ShowEmpty();
  return 0;
}

LRESULT CNewsPaneWnd::OnLinkMessage(WPARAM wParam, LPARAM) {
  CNewsModeData* s = GetNewsModeData();
  if (!s || !wParam) return 0;
  s->m_arProvider.RemoveAll();
  // The array stores its own copy of the text, so the sender's pointer needs to last only for the
  // call. If the login doesn't have this provider, FilterSourceList drops it again during the
  // reload and the provider filter is off.
  s->m_arProvider.Add(reinterpret_cast<LPCSTR>(wParam));
  s->m_nFilterProvider = 1;
  if (s->m_nFilterSymbol) RefreshWatchList();
  RefreshListName();
  ReloadHeadlines();
  for (CNewsChildWnd* c : m_split.Cells()) c->OnInitialUpdate();
  ApplyDisplayType();
  return 0;
}

LRESULT CNewsPaneWnd::OnCloseArticle(WPARAM, LPARAM) {
  SetShowDetail(FALSE);
  MarkModified(2);
  return 0;
}

void CNewsPaneWnd::ShowArticle(int index, BOOL force) {
  CNewsDetailWnd* d = m_split.GetDetail();
  // Without an article cell the detail flag is set and the layout made anew. For type 2 that
  // already shows the selected headline, so index is used only when forced. The cell may still be
  // missing afterwards, for example with type 1.
  if (!d) {
    SetShowDetail(TRUE);
    d = m_split.GetDetail();
    if (d && force) d->ShowNewsAt(index);
    return;
  }
  if (force || !d->IsLocked()) {
    d->ShowNewsAt(index);
    return;
  }
  // A locked article isn't replaced without force, except when it is blank and a header is
  // remembered from OnRefresh: once that headline is found in the list it is shown and the memory
  // is cleared. Until then later calls try again.
  if (d->GetHtml().Find("<body></body>") >= 0 && m_pending.szTitle[0] && m_list) {
    const int found = m_list->FindHeader(&m_pending);
    if (found >= 0) {
      d->ShowNewsAt(found);
      std::memset(&m_pending, 0, sizeof m_pending);
    }
  }
}

// The flag alone has an effect only with type 2, where ApplyDisplayType chooses between list and
// list with article. Returns FALSE only without settings.
BOOL CNewsPaneWnd::SetShowDetail(BOOL show) {
  CNewsModeData* s = GetNewsModeData();
  if (!s) return FALSE;
  s->m_nShowDetailWnd = show ? 1 : 0;
  ApplyDisplayType();
  return TRUE;
}

BOOL CNewsPaneWnd::FocusChild(int which) {
  // By the cells' kinds: the list is the first cell, the article the second one below it (an
  // article alone in the pane is not the list's neighbour).
  const std::vector<CNewsChildWnd*> cells = m_split.Cells();
  if (which == 1) {
    BOOL done = FALSE;
    if (auto* l = cells.empty() ? nullptr : dynamic_cast<CNewsTitleWnd*>(cells[0])) {
      l->SetFocus();
      done = TRUE;
    }
    if (cells.size() > 1) {
      cells[1]->Invalidate(FALSE);
      done = TRUE;
    }
    return done;
  }
  if (which == 4 && cells.size() > 1) {
    if (auto* d = dynamic_cast<CNewsDetailWnd*>(cells[1])) {
      d->SetFocus();
      return TRUE;
    }
  }
  return FALSE;
}

int CNewsPaneWnd::GetPrintPageCount(int scale, int, int top, int, int bottom, int multiPage, int) {
  if (!multiPage) return 1;
  CNewsDetailWnd* last = nullptr;
  for (CNewsChildWnd* c : m_split.Cells())
    if (auto* d = dynamic_cast<CNewsDetailWnd*>(c)) last = d;
  // Without an article the list prints on one page.
  if (!last || bottom == top) return 1;
  RECT r;
  last->GetPrintRect(&r);
  // The scaled height in whole pages, with two more for the cut-off remainder and reserve. An
  // article 1000 high at scale 3 on a page from 100 to 1100 gives 3000 / 1000 + 2 = 5. The test
  // for bottom equal to top above prevents a division by zero.
  return (r.bottom - r.top) * scale / (bottom - top) + 2;
}

void CNewsPaneWnd::OnShowPane(BOOL shown) {
  CPaneWnd::OnShowPane(shown);
  // A hidden pane keeps its ticker marked busy; showing the pane lifts the mark and paints the
  // ticker afresh.
  m_marquee.SetBusy(shown ? 0 : 1);
  if (shown && m_marquee.GetSafeHwnd()) m_marquee.Invalidate(TRUE);
}

void CNewsPaneWnd::RefreshListName() {
  if (CNewsModeData* s = GetNewsModeData()) s->RefreshWatchListName();
}

void CNewsPaneWnd::SetArticleCaptionActive(BOOL on) {
  if (CNewsDetailWnd* d = m_split.GetDetail()) d->SetCaptionActive(on);
}

void CNewsPaneWnd::InvalidateArticleWindows() {
  if (CNewsDetailWnd* d = m_split.GetDetail()) d->InvalidateAll();
}

// Brings windows, cells and ticker in line with the settings, and is called after each change of
// them. It may be repeated, but for list and article it sets the divider to the saved sizes and
// gives the list the focus. A type outside 1 to 4 changes nothing.
void CNewsPaneWnd::ApplyDisplayType() {
  CNewsModeData* s = GetNewsModeData();
  if (!s || !m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  const int type = s->GetType();
  if (type == 1 || (type == 2 && !s->m_nShowDetailWnd)) {
    m_marquee.ShowWindow(SW_HIDE);
    m_split.ShowWindow(SW_SHOW);
    m_split.ApplyLayout(TRUE, FALSE);
    m_split.MoveWindow(0, 0, rc.Width(), rc.Height());
    m_marquee.SetRunning(0);
  } else if (type == 2) {
    m_marquee.ShowWindow(SW_HIDE);
    m_split.ShowWindow(SW_SHOW);
    // The split window gets its size before the layout, because ApplyLayout works out the divider
    // from the client height.
    m_split.MoveWindow(0, 0, rc.Width(), rc.Height());
    m_split.ApplyLayout(TRUE, TRUE);
    if (CNewsTitleWnd* l = m_split.GetList()) {
      int index = l->GetSelectedIndex();
      // Without a selection the first headline's article is shown; with an empty list index stays
      // -1 and is passed on so.
      if (index == -1 && m_list && m_list->GetCount() > 0) index = 0;
      if (CNewsDetailWnd* d = m_split.GetDetail()) d->ShowNewsAt(index);
      l->SetFocus();
    }
    m_marquee.SetRunning(0);
  } else if (type == 3) {
    m_marquee.ShowWindow(SW_SHOW);
    m_split.ShowWindow(SW_HIDE);
    m_marquee.MoveWindow(0, 0, rc.Width(), rc.Height());
    m_marquee.SetRunning(1);
  } else if (type == 4) {
    m_marquee.ShowWindow(SW_HIDE);
    m_split.ShowWindow(SW_SHOW);
    m_split.MoveWindow(0, 0, rc.Width(), rc.Height());
    m_split.ShowArticleOnly();
    m_marquee.SetRunning(0);
  }
}

void CNewsPaneWnd::UpdateMarqueeRunning() {
  CNewsModeData* s = GetNewsModeData();
  if (!s) return;
  if (s->GetType() != 3) SuspendMarquee(TRUE);
  if (s->GetType() == 3) SuspendMarquee(FALSE);
}

void CNewsPaneWnd::SuspendMarquee(BOOL suspend) {
  // The negations compare both values as yes or no, so any non-zero BOOL counts as the same. Pause
  // is thus sent only on a real change.
  if (!suspend == !m_bMarqueeSuspended || !m_marquee.GetSafeHwnd()) return;
  m_bMarqueeSuspended = suspend;
  m_marquee.Pause(suspend ? 1 : 0);
}

// A mere resize only shows and moves the windows. The cells aren't rebuilt, and the split window's
// own OnSize scales the divider. An unknown type, or missing settings, hides both windows.
void CNewsPaneWnd::LayoutChildren(int cx, int cy) {
  CNewsModeData* s = GetNewsModeData();
  const int type = s ? s->GetType() : 0;
  if (type == 1 || type == 2 || type == 4) {
    m_split.ShowWindow(SW_SHOW);
    m_marquee.ShowWindow(SW_HIDE);
    m_split.MoveWindow(0, 0, cx, cy);
  } else if (type == 3) {
    m_split.ShowWindow(SW_HIDE);
    m_marquee.ShowWindow(SW_SHOW);
    m_marquee.MoveWindow(0, 0, cx, cy);
  } else {
    m_split.ShowWindow(SW_HIDE);
    m_marquee.ShowWindow(SW_HIDE);
  }
}

void CNewsPaneWnd::OnSize(UINT type, int cx, int cy) {
  CPaneWnd::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED || cx == 0 || cy == 0 || !IsReady()) return;
  LayoutChildren(cx, cy);
}

void CNewsPaneWnd::OnSetFocus(CWnd*) {
  CNewsModeData* s = GetNewsModeData();
  if (s && s->GetType() != 3 && m_split.GetSafeHwnd()) m_split.SetFocus();
}

// Space is the pane's own; a drawing tool takes every key, as in any pane.
BOOL CNewsPaneWnd::WantsKey(const MSG* msg) {
  return (msg && msg->message == WM_CHAR && msg->wParam == ' ') || CPaneWnd::WantsKey(msg);
}

void CNewsPaneWnd::OnActivateFrame(BOOL active) {
  CNewsModeData* s = GetNewsModeData();
  // The ticker runs only while its frame is active; with the other types it stays suspended and
  // activation doesn't touch it.
  if (s && s->GetType() == 3) SuspendMarquee(!active);
}

BOOL CNewsPaneWnd::CopySelection() {
  BOOL result = FALSE;
  for (CNewsChildWnd* c : m_split.Cells())
    if (auto* d = dynamic_cast<CNewsDetailWnd*>(c)) result = d->CopySelection();
  return result;
}

void CNewsPaneWnd::RedrawChildren() {
  Invalidate(TRUE);
  m_split.Invalidate(TRUE);
  for (CNewsChildWnd* c : m_split.Cells()) c->OnColorSchemeChanged();
  if (m_marquee.GetSafeHwnd()) m_marquee.Invalidate(TRUE);
}

void CNewsPaneWnd::MarkModified(int level) {
  if (CPaneFrame* f = GetPaneFrame()) f->SetModifiedLevel(level, TRUE, FALSE);
}

void CNewsPaneWnd::OnFontSize(UINT id) {
  CNewsModeData* s = GetNewsModeData();
  if (!IsReady() || !s) return;
  if (id == 6105) s->IncreaseFontSize();
  if (id == 6106) s->DecreaseFontSize();
  if (id == 6107) s->ResetFontSize();
  for (CNewsChildWnd* c : m_split.Cells()) c->OnFontChanged();
  m_marquee.Remeasure();
  ApplyDisplayType();
  MarkModified(2);
}

BOOL CNewsPaneWnd::ApplySettings(CNewsModeData* current, CNewsModeData* edited) {
  MarkModified(2);
  // The differences have to be taken before CopyFrom below, which makes current equal to edited.
  const BOOL layout = current->GetType() != edited->GetType() || current->m_nShowDetailWnd != edited->m_nShowDetailWnd ||
                      current->GetFontSize() != edited->GetFontSize() ||
                      current->GetTextFontFace() != edited->GetTextFontFace() ||
                      current->GetDigitFontFace() != edited->GetDigitFontFace();
  // The order counts: A, B against B, A is a difference, which costs no more than another query.
  auto sameArray = [](const CStringArray& a, const CStringArray& b) {
    if (a.GetSize() != b.GetSize()) return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
      if (a[i] != b[i]) return false;
    return true;
  };
  const BOOL filters = current->m_nFilterSymbol != edited->m_nFilterSymbol || current->m_nFilterCat != edited->m_nFilterCat ||
                       current->m_nFilterProvider != edited->m_nFilterProvider ||
                       !sameArray(current->m_arProvider, edited->m_arProvider) || !sameArray(current->m_arCat, edited->m_arCat);
  const BOOL listChanged = !(current->m_listID == edited->m_listID);
  const int showTitle = current->m_nShowTitle;
  current->CopyFrom(edited);
  m_marquee.ApplySpeedSetting(current);
  // The costliest change decides: other filters or another watch list need a new query, otherwise
  // other fonts or another layout need a new measuring, otherwise a changed title setting needs
  // the cells reset. ApplyDisplayType follows in each case.
  if (filters || listChanged) {
    m_marquee.ClearNews();
    m_ticker.Reset();
    RefreshWatchList();
    QueryHeadlines(&m_list);
    GiveMarquee(TRUE);
    ResetChildren();
    RefreshListName();
  } else if (layout) {
    for (CNewsChildWnd* c : m_split.Cells()) c->OnFontChanged();
    m_marquee.Remeasure();
  } else if (showTitle != current->m_nShowTitle) {
    ResetChildren();
  }
  ApplyDisplayType();
  UpdateMarqueeRunning();
  if (!GetModeDataSet()) return FALSE;
  // Panes of the same synchronisation group follow the watch list chosen here.
  NotifySyncGroup();
  return TRUE;
}

void CNewsPaneWnd::OnSettings() {
  CNewsModeData* s = GetNewsModeData();
  if (!s) return;
  if (CPageViewWnd* view = GetPageViewWnd(); view && view->IsPageLocked()) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  CNewsModePropertySheet sheet(this);
  // The sheet works on a copy of the settings, so leaving it without OK changes nothing.
  // ApplySettings then compares the copy with the live settings to see what must be done.
  sheet.m_data.CopyBaseFrom(s);
  sheet.m_data.CopyValues(*s);
  if (sheet.DoModal() == IDOK && ApplySettings(s, &sheet.m_data)) Invalidate(TRUE);
}

void CNewsPaneWnd::OnSaveOverSystemPage() {
  // Posted, not sent: the frame handles the command after this one has returned.
  if (CWnd* frame = GetPaintHost() ? GetPaintHost()->FindOwnerFrame(this) : nullptr; frame && frame->m_hWnd)
    frame->PostMessage(WM_COMMAND, 6122, 0);
}

void CNewsPaneWnd::OnShowTitle() {
  CNewsModeData* s = GetNewsModeData();
  if (!s) return;
  s->m_nShowTitle = !s->m_nShowTitle;
  ResetChildren();
  ApplyDisplayType();
  MarkModified(2);
}

void CNewsPaneWnd::OnUpdateShowTitle(CCmdUI* cmd) {
  CNewsModeData* s = GetNewsModeData();
  const BOOL ticker = s && s->GetType() == 3;
  cmd->Enable(s && !ticker);
  cmd->SetCheck(s && !ticker && s->m_nShowTitle);
}

void CNewsPaneWnd::OnSpeed(UINT id) {
  CNewsModeData* s = GetNewsModeData();
  if (!s) return;
  // The menu's commands 9052 to 9054 stand for the speeds 1 to 3; OnUpdateSpeed adds the same 9051
  // to find the entry to check.
  const int speed = static_cast<int>(id) - 9051;
  if (speed == s->m_nSpeed) return;
  s->m_nSpeed = speed;
  m_marquee.ApplySpeedSetting(s);
  MarkModified(2);
}

void CNewsPaneWnd::OnUpdateSpeed(CCmdUI* cmd) {
  CNewsModeData* s = GetNewsModeData();
  cmd->Enable(s && s->GetType() == 3);
  cmd->SetCheck(s && static_cast<int>(cmd->m_nID) == s->m_nSpeed + 9051);
}

void CNewsPaneWnd::OnContextMenu(CWnd*, CPoint pt) {
  if (GetMode() != kMode || !GetNewsModeData()) return;
  CActivePaneScope active(this);
  CMenu menu;
  if (!LoadLayoutMenu(kMenuPane, menu)) return;
  CMenu* sub = menu.GetSubMenu(0);
  if (!sub) return;
  // Saving the page back over the system page is offered on a system page only.
  CPageViewWnd* view = GetPageViewWnd();
  CPageDocData* doc = view ? view->GetPageDocData() : nullptr;
  if (!doc || !doc->System) sub->DeleteMenu(6121, MF_BYCOMMAND);
  AppendUserSettingsMenuItem(sub);
  TrimContextMenu(sub);
  // The menu runs its own message loop, in which the ticker's messages would still be handled, so
  // the ticker is held busy until the menu closes.
  m_marquee.SetBusy(1);
  CFrameWnd* owner = GetPaintHost()->FindOwnerFrame(this);
  sub->TrackPopupMenu(TPM_RIGHTBUTTON, pt.x, pt.y, owner ? static_cast<CWnd*>(owner) : this);
  m_marquee.SetBusy(0);
}

// Puts the cells one below the other in one outer table, the list as a caption table and a row
// table, the article in a bordered one. Cells not present simply add nothing, and both print paths
// use the same text.
CString CNewsPaneWnd::BuildPrintHtml() {
  CString text = "<Table border = 0><tr><td>";
  for (CNewsChildWnd* c : m_split.Cells()) {
    if (auto* l = dynamic_cast<CNewsTitleWnd*>(c)) {
      text += "<Table width = 100% border = 0>";
      l->AppendCaptionHtml(text);
      text += "</Table><Table width = 100% border = 0>";
      l->AppendRowsHtml(text);
      text += "</Table>";
    } else if (auto* d = dynamic_cast<CNewsDetailWnd*>(c)) {
      text += "<Table width = 100% border = 1><tr><td>";
      d->AppendArticleHtml(&text);
      text += "</td></tr></Table>";
    }
  }
  text += "</td></tr></Table><br><br>";
  return "<html><body>" + text + "</body></html>";
}

void CNewsPaneWnd::PrintOwnContent(CDC* dc, int scale) {
  if (!dc || !m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  const int w = std::max(rc.Width(), 1);
  // Not shown on the screen: the control only lays the page out for the print.
  CGoxHtmlCtrl page;
  CColorScheme* scheme = SchemeOf(this);
  if (!page.Create(CRect(0, 0, w, std::max(rc.Height(), 1)), this, kPrintPage, 3, scheme ? scheme->GetStyle() : 0, 0))
    return;
  page.SetHtml(BuildPrintHtml());
  // The control starts at the pane's size. A longer page gets its full height before printing, so
  // that what lies below the pane's height is laid out too.
  if (page.GetPageHeight() > rc.Height()) page.MoveWindow(0, 0, w, page.GetPageHeight(), FALSE);
  page.Printing(dc, scale);
  page.DestroyWindow();
}

// Serves both printing and the preview; they differ only in the last call. The control is a
// temporary child without size, made for this one page and destroyed afterwards.
BOOL CNewsPaneWnd::PrintHtmlPage(BOOL preview) {
  if (!m_hWnd) return FALSE;
  CGoxHtmlCtrl page;
  if (!page.Create(CRect(0, 0, 0, 0), this, kPrintPage, 3, 1, WS_CHILD | WS_VISIBLE)) return FALSE;
  page.SetNoFocus(TRUE);
  page.Set3DBorder(TRUE);
  page.SetContextMenu(FALSE);
  page.SetSelection(FALSE);
  page.SetHtml(BuildPrintHtml());
  CString title;
  if (CWnd* owner = GetPaintHost() ? GetPaintHost()->FindOwnerFrame(this) : nullptr; owner && owner->m_hWnd)
    owner->GetWindowText(title);
  // The header's format has one "%s" for the title; the title is a value, never a format.
  CString header, footer;
  header.LoadString(kPrintHeader);
  header.Replace("%s", title);
  footer.LoadString(kPrintFooter);
  if (preview)
    page.IEDefaultPrintPreview(header, footer);
  else
    page.IEDefaultPrint(header, footer);
  page.DestroyWindow();
  return TRUE;
}

BOOL CNewsPaneWnd::PrintHtml() { return PrintHtmlPage(FALSE); }

BOOL CNewsPaneWnd::PrintPreviewHtml() { return PrintHtmlPage(TRUE); }

void CNewsPaneWnd::Paint(CDC* dc, int scale) {
  CNewsModeData* s = GetNewsModeData();
  if (!dc || !s) return;
  if (s->GetType() == 1 || s->GetType() == 2) {
    for (CNewsChildWnd* c : m_split.Cells()) {
      CRect r;
      c->GetWindowRect(&r);
      ScreenToClient(&r);
      // Shifts the origin so that the cell draws itself from 0, 0 and still lands at its place in
      // the pane, in print scale: a cell at 1, 151 with scale 4 starts at 4, 604. The earlier
      // origin is put back after each cell, or the shifts would add up.
      CPoint old = dc->OffsetViewportOrg(r.left * scale, r.top * scale);
      if (auto* l = dynamic_cast<CNewsTitleWnd*>(c)) l->PrintDraw(dc, scale);
      if (auto* d = dynamic_cast<CNewsDetailWnd*>(c)) d->PrintDraw(dc, scale);
      dc->SetViewportOrg(old);
    }
  } else if (s->GetType() == 3) {
    // Busy while it is drawn, so that the ticker is held during the rendering and goes on
    // afterwards.
    m_marquee.SetBusy(1);
    m_marquee.Render(dc);
    m_marquee.SetBusy(0);
  }
}
