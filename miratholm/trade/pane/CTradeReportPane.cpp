/*
 * Shows a brokerage account's orders and fills in two report grids and lets the user cancel or
 * change the orders. The pane window passes its messages to a controller, which owns the grids,
 * the toolbar controls, one data source per grid and four layout styles; the stored layout number
 * picks the style that arranges, paints and drags the splitter. Choosing another market or account
 * cancels the running queries, swaps columns and sources through SetupSources and then asks the
 * service again. A cancel or change of a normal order re-reads it from the service before sending.
 * The controls must exist before OnInitialUpdate runs, and the mode data must be set before that,
 * because the first layout comes from it.
 */
#include "miratholm/trade/pane/CTradeReportPane.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <ctime>
#include <memory>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/goxUtil/CGoxLogMgr.h"
#include "clientlibs/goxUtil/CStrUtil.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombChoiceCells.h"
#include "miratholm/trade/grid/CLombRepPaintMgr.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/pane/CTradeReportModeData.h"
#include "miratholm/trade/pane/CTradeReportColumns.h"
#include "miratholm/trade/pane/CTradeReportRecords.h"
#include "miratholm/trade/pane/CTradeReportSources.h"
#include "miratholm/trade/view/COrderDetailDlg.h"
#include "miratholm/trade/view/COrderModifyDlg.h"
#include "miratholm/trade/view/CViewErrMsgBox.h"
#include "miratholm/trade/view/CViewTitleBase.h"
#include "platform/mfc/CMenu.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRow.h"

#include "miratholm/trade/pane/CTradeReportPaneShared.h"

using namespace trade_report_pane;

// ---- Layout styles ---------------------------------------------------------------------------

void CTradeReportLayoutStyle::Relayout() {
  // Which toolbar controls the style shows: only the stacked style names its two grids, and it
  // has no close and no layout button; the single style shows the layout button to come back.
  const bool stacked = dynamic_cast<CTradeReportStackedLayout*>(this) != nullptr;
  // The fills alone have no orders to check or cancel, and no other layout to switch to.
  const bool orders = ShowsOrders();
  auto show = [&](UINT id, bool on) {
    if (CWnd* w = m_pController->GetControl(id)) w->ShowWindow(on ? SW_SHOW : SW_HIDE);
  };
  show(kIdReportOrdersCaption, stacked);
  show(kIdReportFillsCaption, stacked);
  show(kIdReportLayout, !stacked && orders);
  show(kIdReportClose, !stacked && orders);
  show(kIdReportCheckMenu, orders);
  show(kIdReportCancelChecked, orders);
  show(kIdReportOrdersGrid, orders);
  show(kIdReportFillsGrid, ShowsFills());
  // This can already rearrange the pane when the expand button appears or goes, with the splitter
  // where it last stood. The controller's Relayout works out the splitter and arranges once more
  // afterwards, so the final positions come from there.
  m_pController->UpdateExpandButton();
  if (CWnd* caption = m_pController->GetControl(kIdReportOrdersCaption))
    caption->SetWindowText(Text(ShowsFills() ? kPaneOrdersCaption : kPaneSingleCaption));
}

// Places the visible controls of one toolbar row and returns the row's height, which is the same
// even when nothing is shown. Controls in rightIds are packed from the right edge, the others from
// the left, with 3 pixels between neighbours. An id in rightIds is placed only if ids lists it
// too.
int CTradeReportLayoutStyle::LayoutRow(const CRect& area, const std::vector<UINT>& ids, const std::vector<UINT>& rightIds) {
  const int h = CTradeReportController::kRowHeight;
  const auto right = [&](UINT id) { return std::find(rightIds.begin(), rightIds.end(), id) != rightIds.end(); };
  const auto shown = [&](UINT id) -> CWnd* {
    CWnd* w = m_pController->GetControl(id);
    // Tests the control's own style bit, not whether it can be seen on screen, so a row is laid
    // out properly while the pane itself is still hidden. The handle test comes first because
    // GetControl returns member objects that may have no window yet.
    return w != nullptr && w->GetSafeHwnd() && (w->GetStyle() & WS_VISIBLE) ? w : nullptr;
  };
  const auto widthOf = [&](UINT id) {
    switch (id) {
      // A quarter of the row, held between 96 and 212 pixels: a row of 300 gives 75 and so 96, one
      // of 600 gives 150, one of 1000 gives 250 and so 212.
      case kIdReportAccount: return std::clamp(area.Width() / 4, 96, 212);
      case kIdReportOrdersCaption: return 72;
      case kIdReportNotice: case kIdReportClose: return 20;
      case kIdReportCancelChecked: return 84;
      default: return id >= kIdReportMarketFirst && id < kIdReportMarketFirst + 3 ? 44 : 56;
    }
  };
  // The right-hand controls first, from the right edge in.
  int end = area.right - 2;
  // Walked backwards so that the last id listed ends up outermost. With the right edge at 300, end
  // starts at 298 and a close button 20 wide covers 278 to 298; the next one would end at 275.
  for (auto it = rightIds.rbegin(); it != rightIds.rend(); ++it)
    if (CWnd* w = std::find(ids.begin(), ids.end(), *it) != ids.end() ? shown(*it) : nullptr) {
      end -= widthOf(*it);
      w->MoveWindow(end, area.top + 2, widthOf(*it), h - 4);
      end -= 3;
    }
  int x = area.left + 2;
  for (UINT id : ids) {
    CWnd* w = right(id) ? nullptr : shown(id);
    if (w == nullptr) continue;
    const int width = widthOf(id);
    // For a drop-down combo box the height given here includes the opened list, so the account box
    // gets 200 while the other controls get the row's height.
    w->MoveWindow(x, area.top + 2, width, id == kIdReportAccount ? 200 : h - 4);
    x += width + 3;
  }
  return h;
}


// The orders grid gets what is left under one toolbar row. Fills and splitter rectangles are
// emptied, as an empty rectangle contains no point and so cannot be hit.
void CTradeReportSingleLayout::Arrange(CRect area) {
  area.top += LayoutRow(area, kToolbar, {kIdReportClose});
  m_rcOrders = area;
  // A pane lower than its toolbar would give a negative height; the rectangle collapses to height
  // 0 instead.
  if (area.bottom < area.top) m_rcOrders.bottom = area.top;
  if (CWnd* g = m_pController->GetControl(kIdReportOrdersGrid)) g->MoveWindow(m_rcOrders);
  m_rcFills.SetRectEmpty();
  m_rcBar.SetRectEmpty();
}

// Mirror image of the single layout: the fills grid takes the room and the orders and splitter
// rectangles are empty.
void CTradeReportFillsLayout::Arrange(CRect area) {
  area.top += LayoutRow(area, kToolbar);
  m_rcFills = area;
  if (area.bottom < area.top) m_rcFills.bottom = area.top;
  if (CWnd* g = m_pController->GetControl(kIdReportFillsGrid)) g->MoveWindow(m_rcFills);
  m_rcOrders.SetRectEmpty();
  m_rcBar.SetRectEmpty();
}

// Turns the stored fraction into a bar position, measured over the full client height with the
// toolbar included: 0.5 of 400 puts the bar at 200. A ratio of 0 or less only clears
// m_bRatioValid, and Arrange then ignores the bar and splits in the middle. Without mode data
// nothing changes and the result is false.
bool CTradeReportStackedLayout::CalcSplitterFromRatio() {
  CTradeReportModeData* data = m_pController->GetModeData();
  if (data == nullptr) return false;
  CRect rc;
  m_pController->GetOwner()->GetClientRect(&rc);
  m_bRatioValid = data->GetStackedRatio() > 0;
  const int y = static_cast<int>(rc.Height() * data->GetStackedRatio());
  m_rcBar.SetRect(rc.left, y, rc.right, y + CTradeReportController::kSplitter);
  return true;
}

// The inverse of CalcSplitterFromRatio: a bar at 150 in a client height of 400 is stored as 0.375.
// With no height there is nothing to divide by, and 0.0 is stored, which later reads as a split in
// the middle.
bool CTradeReportStackedLayout::StoreRatioFromSplitter() {
  CTradeReportModeData* data = m_pController->GetModeData();
  if (data == nullptr) return false;
  CRect rc;
  m_pController->GetOwner()->GetClientRect(&rc);
  data->SetStackedRatio(rc.Height() < 1 ? 0.0 : static_cast<double>(m_rcBar.top) / rc.Height());
  return true;
}

void CTradeReportStackedLayout::Arrange(CRect area) {
  // Two toolbar rows: the caption and the markets, then the account and the actions.
  area.top += LayoutRow(area, {kIdReportOrdersCaption, kIdReportMarketFirst, kIdReportMarketFirst + 1,
                               kIdReportMarketFirst + 2, kIdReportNotice, kIdReportClose});
  area.top += LayoutRow(area, {kIdReportAccount, kIdReportQuery, kIdReportCheckMenu, kIdReportCancelChecked,
                               kIdReportExpand, kIdReportLayout});
  // Kept as the upper limit for dragging; OnMouseMove does not let the bar go above it.
  m_nTop = area.top;
  const int caption = CTradeReportController::kRowHeight - 4;
  // A dragged or stored bar fixes the height of the orders grid. The 1 taken off here is added
  // back as the gap under the grid: a bar at y gives a grid that ends at y - 1 and a new bar at y
  // again, so repeated arranging does not make it drift. Without a ratio, 307 pixels and a caption
  // of 20 give the orders (307 - 20 - 7) / 2 = 140.
  int h = m_bRatioValid ? m_rcBar.top - area.top - 1 : (area.Height() - caption - 7) / 2;
  // Leaves room below for the bar and the fills caption when the pane shrinks under a stored
  // position. The outer max keeps the height at 0 when even those do not fit.
  h = std::max(0, std::min(h, area.Height() - caption - CTradeReportController::kSplitter - 2));
  m_rcOrders.SetRect(area.left, area.top, area.right, area.top + h);
  area.top = m_rcOrders.bottom + 1;
  m_rcBar.SetRect(area.left, area.top, area.right, area.top + CTradeReportController::kSplitter);
  area.top += CTradeReportController::kSplitter + 1;
  if (CWnd* c = m_pController->GetControl(kIdReportFillsCaption)) c->MoveWindow(area.left + 5, area.top + 2, 120, caption - 4);
  area.top += caption + 1;
  m_rcFills = area;
  // In a very low pane the caption can already reach past the bottom; the fills grid then gets
  // height 0 and not a negative one.
  if (m_rcFills.bottom < m_rcFills.top) m_rcFills.bottom = m_rcFills.top;
  if (CWnd* g = m_pController->GetControl(kIdReportOrdersGrid)) g->MoveWindow(m_rcOrders);
  if (CWnd* g = m_pController->GetControl(kIdReportFillsGrid)) g->MoveWindow(m_rcFills);
}

// Draws the splitter as a line two pixels thick through the middle of the bar.
void CTradeReportStackedLayout::OnPaint(CDC* pDC) {
  CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
  CPen* old = pDC->SelectObject(&pen);
  const int y = (m_rcBar.top + m_rcBar.bottom) / 2;
  pDC->MoveTo(m_rcBar.left, y);
  pDC->LineTo(m_rcBar.right, y);
  // The old pen has to go back before the local one is destroyed at the end of the method, since
  // GDI does not delete a pen that is still selected into a device context.
  pDC->SelectObject(old);
}

// A press on the bar starts a drag by capturing the mouse. The capture itself is the drag state:
// OnMouseMove asks for it, and the window's button-up message releases it. No separate flag exists
// that could get out of step.
void CTradeReportStackedLayout::OnLButtonDown(UINT, CPoint pt) {
  if (!m_rcBar.PtInRect(pt)) return;
  m_pController->GetOwner()->SetCapture();
  ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
}

void CTradeReportStackedLayout::OnMouseMove(UINT, CPoint pt) {
  CWnd* owner = m_pController->GetOwner();
  if (m_rcBar.PtInRect(pt)) ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
  // Without the capture this is a plain move over the pane, which only sets the cursor.
  if (CWnd::GetCapture() != owner) return;
  CRect rc;
  owner->GetClientRect(&rc);
  const int caption = CTradeReportController::kRowHeight - 4;
  // The lowest position still leaves room for the bar and the fills caption. The max with m_nTop
  // matters in a low pane: std::clamp requires its lower bound not to exceed the upper one.
  const int high = std::max(m_nTop, static_cast<int>(rc.bottom) - caption - CTradeReportController::kSplitter);
  const int y = std::clamp(static_cast<int>(pt.y), m_nTop, high);
  m_rcBar.SetRect(rc.left, y, rc.right, y + CTradeReportController::kSplitter);
  // From the first drag on the position counts as chosen, so Arrange uses the bar instead of the
  // middle. The ratio is stored on each move, and the next resize works from it.
  m_bRatioValid = true;
  StoreRatioFromSplitter();
  CRect area = rc;
  // Gets the whole client area, not the part under the toolbar, because Arrange lays out the
  // toolbar rows itself and takes them off the top.
  Arrange(area);
  owner->Invalidate();
  // Paints at once, so that the line keeps up with the mouse instead of waiting until the message
  // queue is empty.
  owner->UpdateWindow();
}

// Same scheme as the stacked layout, across the width: a ratio of 0.25 in a client width of 800
// puts the bar at x = 200. Only the bar's left edge matters afterwards; Arrange sets its top and
// bottom again.
bool CTradeReportSideLayout::CalcSplitterFromRatio() {
  CTradeReportModeData* data = m_pController->GetModeData();
  if (data == nullptr) return false;
  CRect rc;
  m_pController->GetOwner()->GetClientRect(&rc);
  m_bRatioValid = data->GetSideRatio() > 0;
  const int x = static_cast<int>(rc.Width() * data->GetSideRatio());
  m_rcBar.SetRect(x, m_nTop, x + CTradeReportController::kSplitter, rc.bottom);
  return true;
}

// Stores the bar's left edge as a fraction of the client width. A width of 0 stores 0.0, which
// means a split in the middle.
bool CTradeReportSideLayout::StoreRatioFromSplitter() {
  CTradeReportModeData* data = m_pController->GetModeData();
  if (data == nullptr) return false;
  CRect rc;
  m_pController->GetOwner()->GetClientRect(&rc);
  data->SetSideRatio(rc.Width() < 1 ? 0.0 : static_cast<double>(m_rcBar.left) / rc.Width());
  return true;
}

void CTradeReportSideLayout::Arrange(CRect area) {
  area.top += LayoutRow(area, kToolbar);
  m_nTop = area.top;
  if (area.bottom < area.top) area.bottom = area.top;
  const int k = CTradeReportController::kSplitter;
  // A stored position is pulled back inside the area when the pane has become narrower. Without a
  // ratio the bar is centred: 800 pixels and a bar of 4 give x = (800 - 4) / 2 = 398.
  const int x = m_bRatioValid ? std::clamp(static_cast<int>(m_rcBar.left), static_cast<int>(area.left),
                                           std::max(static_cast<int>(area.left), static_cast<int>(area.right) - k))
                              : std::max(0, static_cast<int>(area.left) + (area.Width() - k) / 2);
  m_rcBar.SetRect(x, area.top, x + k, area.bottom);
  // One pixel stays free on both sides of the bar. The max here and the min on the next line keep
  // the widths from going negative when the bar stands at an edge.
  m_rcOrders.SetRect(area.left, area.top, std::max(static_cast<int>(area.left), x - 1), area.bottom);
  m_rcFills.SetRect(std::min(static_cast<int>(area.right), x + k + 1), area.top, area.right, area.bottom);
  if (CWnd* g = m_pController->GetControl(kIdReportOrdersGrid)) g->MoveWindow(m_rcOrders);
  if (CWnd* g = m_pController->GetControl(kIdReportFillsGrid)) g->MoveWindow(m_rcFills);
}

void CTradeReportSideLayout::OnPaint(CDC* pDC) {
  CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
  CPen* old = pDC->SelectObject(&pen);
  const int x = (m_rcBar.left + m_rcBar.right) / 2;
  pDC->MoveTo(x, m_rcBar.top);
  pDC->LineTo(x, m_rcBar.bottom);
  pDC->SelectObject(old);
}

void CTradeReportSideLayout::OnLButtonDown(UINT, CPoint pt) {
  if (!m_rcBar.PtInRect(pt)) return;
  m_pController->GetOwner()->SetCapture();
  ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
}

// Works as in the stacked layout: the cursor follows the hit test, and the bar moves only while
// the owner holds the capture. The new ratio is stored before the rearrangement.
void CTradeReportSideLayout::OnMouseMove(UINT, CPoint pt) {
  CWnd* owner = m_pController->GetOwner();
  if (m_rcBar.PtInRect(pt)) ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
  if (CWnd::GetCapture() != owner) return;
  CRect rc;
  owner->GetClientRect(&rc);
  const int k = CTradeReportController::kSplitter;
  // The bar stays wholly inside the client area. The inner max keeps the upper bound from falling
  // below the lower one in a pane narrower than the bar.
  const int x = std::clamp(static_cast<int>(pt.x), static_cast<int>(rc.left), std::max(static_cast<int>(rc.left), static_cast<int>(rc.right) - k));
  m_rcBar.SetRect(x, m_nTop, x + k, rc.bottom);
  m_bRatioValid = true;
  StoreRatioFromSplitter();
  Arrange(rc);
  owner->Invalidate();
  owner->UpdateWindow();
}

// ---- The controller ---------------------------------------------------------------------------

CTradeReportController::CTradeReportController(CWnd* pOwner)
    : m_pOwner(pOwner), m_pOrders(std::make_unique<CLombReportCtrl>()), m_pFills(std::make_unique<CLombReportCtrl>()) {
  // The index is the layout number from the mode data, so this order is fixed: 0 orders only, 1
  // stacked, 2 side by side, 3 fills only. Changing it would give stored settings another meaning.
  m_styles[0] = std::make_shared<CTradeReportSingleLayout>(this);
  m_styles[1] = std::make_shared<CTradeReportStackedLayout>(this);
  m_styles[2] = std::make_shared<CTradeReportSideLayout>(this);
  m_styles[3] = std::make_shared<CTradeReportFillsLayout>(this);
}

CLombReportCtrl* CTradeReportController::GetOrdersGrid() const { return m_pOrders.get(); }
CLombReportCtrl* CTradeReportController::GetFillsGrid() const { return m_pFills.get(); }

CTradeReportController::~CTradeReportController() {
  // Queries stop first so that no answer comes in for a source that is going away. The sources
  // follow while both grids still exist, because they were built on them.
  CancelQueries();
  m_pOrderSource.reset();
  m_pFillSource.reset();
}

void CTradeReportController::FitColumns() {
  if (m_pOrderSource) FitColumnsOf(m_pOrders.get(), m_pOrderSource->GetColumnTable());
  if (m_pFillSource) FitColumnsOf(m_pFills.get(), m_pFillSource->GetColumnTable());
}

CTradeReportSource* CTradeReportController::GetSource(bool bFills) const {
  return bFills ? m_pFillSource.get() : m_pOrderSource.get();
}

// Without mode data, or with a stored number outside 0 to 3, the layout is 0; a stored 7 therefore
// shows the orders alone. GetLayoutStyle uses the result as an index and depends on this range.
int CTradeReportController::GetLayout() const {
  const int n = m_pModeData != nullptr ? m_pModeData->GetLayout() : 0;
  return n >= 0 && n <= 3 ? n : 0;
}

CTradeReportLayoutStyle* CTradeReportController::GetLayoutStyle() const { return m_styles.at(GetLayout()).get(); }

// The one mapping from control id to window object, used by the layout styles and the pane. The
// three market buttons have consecutive ids. An unknown id gives null, while a known one gives an
// object even before its window is created.
CWnd* CTradeReportController::GetControl(UINT nId) {
  switch (nId) {
    case kIdReportOrdersGrid: return m_pOrders.get();
    case kIdReportFillsGrid: return m_pFills.get();
    case kIdReportAccount: return &m_combo;
    case kIdReportQuery: return &m_query;
    case kIdReportCheckMenu: return &m_checkMenu;
    case kIdReportCancelChecked: return &m_cancelChecked;
    case kIdReportLayout: return &m_layout;
    case kIdReportExpand: return &m_expand;
    case kIdReportClose: return &m_close;
    case kIdReportNotice: return &m_notice;
    case kIdReportMessage: return &m_message;
    case kIdReportOrdersCaption: return &m_ordersCaption;
    case kIdReportFillsCaption: return &m_fillsCaption;
    default:
      if (nId >= kIdReportMarketFirst && nId < kIdReportMarketFirst + 3) return &m_markets[nId - kIdReportMarketFirst];
      return nullptr;
  }
}

// Creates the toolbar, then the grids, and stops at the first failure, leaving the windows made so
// far in place. Sizes are placeholders that Arrange replaces. The expand button and the message
// start hidden; the expand button appears through UpdateExpandButton.
BOOL CTradeReportController::CreateControls() {
  CWnd* p = m_pOwner;
  const CRect r(0, 0, 10, 10);
  const DWORD child = WS_CHILD | WS_VISIBLE;
  BOOL ok = m_combo.Create(child | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(0, 0, 10, 200), p, kIdReportAccount) &&
            m_query.Create(Text(kPaneQuery), child | WS_TABSTOP | BS_PUSHBUTTON, r, p, kIdReportQuery) &&
            m_checkMenu.Create(Text(kPaneCheck), child | WS_TABSTOP | BS_PUSHBUTTON, r, p, kIdReportCheckMenu) &&
            m_cancelChecked.Create(Text(kPaneCancelChecked), child | WS_TABSTOP | BS_PUSHBUTTON, r, p, kIdReportCancelChecked) &&
            m_layout.Create(Text(kPaneLayout), child | WS_TABSTOP | BS_PUSHBUTTON, r, p, kIdReportLayout) &&
            m_expand.Create(Text(kPaneExpand), WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, r, p, kIdReportExpand) &&
            m_close.Create("x", child | BS_PUSHBUTTON, r, p, kIdReportClose) &&
            m_notice.Create("!", child | BS_PUSHBUTTON, r, p, kIdReportNotice) &&
            m_ordersCaption.Create(Text(kPaneOrdersCaption), child | SS_LEFT | SS_CENTERIMAGE, r, p, kIdReportOrdersCaption) &&
            m_fillsCaption.Create(Text(kPaneFillsCaption), child | SS_LEFT | SS_CENTERIMAGE, r, p, kIdReportFillsCaption) &&
            m_message.Create("", WS_CHILD | SS_LEFT | SS_ENDELLIPSIS | SS_NOPREFIX, r, p, kIdReportMessage);
  for (int m = 0; ok && m < 3; ++m)
    ok = m_markets[m].Create(Text(kPaneMarketFirst + m), child | WS_TABSTOP | BS_AUTORADIOBUTTON | BS_PUSHLIKE, r, p,
                             kIdReportMarketFirst + m);
  if (!ok) return FALSE;
  ok = m_pOrders->CreateControl(p, kIdReportOrdersGrid, r, 16, 16, 76, 0x50810115) &&
       m_pFills->CreateControl(p, kIdReportFillsGrid, r, 16, 16, 76, 0x50810115);
  if (!ok) return FALSE;
  // A stock font belongs to the system, so nobody has to delete it. CreateStockObject fonts aside,
  // controls made by hand would otherwise draw in the old system font.
  if (CFont* font = CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))))
    for (CWnd* w : {static_cast<CWnd*>(&m_combo), static_cast<CWnd*>(&m_query), static_cast<CWnd*>(&m_checkMenu),
                    static_cast<CWnd*>(&m_cancelChecked), static_cast<CWnd*>(&m_layout), static_cast<CWnd*>(&m_expand),
                    static_cast<CWnd*>(&m_ordersCaption),
                    static_cast<CWnd*>(&m_fillsCaption), static_cast<CWnd*>(&m_message), static_cast<CWnd*>(&m_markets[0]),
                    static_cast<CWnd*>(&m_markets[1]), static_cast<CWnd*>(&m_markets[2])})
      w->SetFont(font, FALSE);
  for (CLombReportCtrl* g : {m_pOrders.get(), m_pFills.get()})
    g->SetReportHeader(g == m_pOrders.get() ? new CTradeReportHeader(g, g->GetColumns())
                                            : new CCustomReportHeader(g, g->GetColumns()));
  m_message.ShowWindow(SW_HIDE);
  return TRUE;
}

void CTradeReportController::OnInitialUpdate() {
  if (CStockMgr2* stocks = StockMgr()) stocks->AddNotifyWnd(m_pOwner->GetSafeHwnd());
  // SetupSources returns early when the selected market is the shown one. The -1 differs from any
  // real market, so the first call does build the columns and sources.
  m_nShownMarket = -1;
  m_nSelectedMarket = 0;
  SetupSources();
  BuildCheckMenu();
  UpdateMarketButtons();
  UpdateNoticeIcon();
  Relayout();
}

void CTradeReportController::OnDestroy() {
  if (CStockMgr2* stocks = StockMgr()) stocks->RemoveNotifyWnd(m_pOwner->GetSafeHwnd());
  // Runs the disconnected path, which empties the account list, the combo box and both grids. It
  // works because WM_DESTROY reaches a parent before its child windows are destroyed. The timers
  // below also need the pane's handle, which is still valid here.
  FillAccounts(m_strTsid, FALSE);
  m_bRefreshPending = false;
  CancelQueries();
  for (UINT_PTR t : {kTimerReportNotice, kTimerReportOrdersMark, kTimerReportFillsMark, kTimerReportRefresh}) m_pOwner->KillTimer(t);
  ClearGrid(m_pOrders.get());
  ClearGrid(m_pFills.get());
}

void CTradeReportController::OnSize(UINT nType, int cx, int cy) {
  // A minimized or zero-sized pane has no useful geometry, so the last arrangement stays until a
  // real size arrives.
  if (nType == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
  // The bar must be worked out again from the ratio before arranging, or it would keep its pixel
  // position. At a ratio of 0.5, growing from 400 to 600 pixels in the stacked layout moves it
  // from 200 to 300.
  GetLayoutStyle()->CalcSplitterFromRatio();
  Arrange();
  FitColumns();
}

// Positions the controls for the current client size and does nothing until the pane window
// exists. It neither shows nor hides grids and does not touch columns; Relayout does that and
// calls this as one of its steps.
void CTradeReportController::Arrange() {
  if (!m_pOwner->GetSafeHwnd()) return;
  CRect rc;
  m_pOwner->GetClientRect(&rc);
  GetLayoutStyle()->Arrange(rc);
  // The message follows the first row's controls, which move with the pane's width.
  if (!m_strMessage.IsEmpty()) SetMessage(m_strMessage);
  m_pOwner->Invalidate();
}

void CTradeReportController::Relayout() {
  if (!m_pOwner->GetSafeHwnd()) return;
  // The check column's title starts over with every arrangement: its next click checks all.
  m_bAllChecked = false;
  CTradeReportLayoutStyle* style = GetLayoutStyle();
  // Visibility comes first, because LayoutRow gives no room to hidden controls. The columns are
  // chosen next, and only after the splitter and the arrangement have fixed the grids' sizes are
  // the columns fitted and the grids filled again.
  style->Relayout();
  UpdateMarketButtons();
  UpdateNoticeIcon();
  DispatchOrdersColumns();
  style->CalcSplitterFromRatio();
  Arrange();
  FitColumns();
  m_pOrders->Populate();
  m_pFills->Populate();
  m_pOwner->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// Chooses the orders grid's columns for market, layout and report type, then passes on to the
// price cells and the fills grid. Before any market is shown the selected one is used. A set
// m_expandToggle is what marks the quick report's column sets.
void CTradeReportController::DispatchOrdersColumns() {
  const int market = m_nShownMarket < 0 ? m_nSelectedMarket : m_nShownMarket;
  ShowOrderItems(OrderItemsOf(GetLayout(), market, static_cast<bool>(m_expandToggle), m_bExpanded));
  // The condition matters only where the service trades for real.
  CDealMgr* deal = DealMgr();
  // Has to follow ShowOrderItems, whose first pass hides every column. Item 6 stays hidden in
  // layouts 1 and 3; in 0 and 2 it shows unless the trade manager reports a simulated service.
  // With no manager it shows.
  if (market == 0 && m_pOrders->GetSafeHwnd())
    if (CXTPReportColumn* condition = m_pOrders->GetColumns()->Find(6))
      condition->SetVisible(GetLayout() == 1 || GetLayout() == 3 ? FALSE : deal == nullptr || !deal->IsTradeSimType(0));
  DispatchOrderCells();
  DispatchFillsColumns();
}

void CTradeReportController::DispatchFillsColumns() {
  // The quick report's fills types show their own columns first (stock: side, symbol, volume,
  // price, amount, time, name; the expanded type those alone); the pane's fills grid keeps its
  // table.
  if (!m_expandToggle || !m_pFills->GetSafeHwnd()) return;
  const int market = m_nShownMarket < 0 ? m_nSelectedMarket : m_nShownMarket;
  CXTPReportColumns* columns = m_pFills->GetColumns();
  if (market == 0 && !m_bExpanded) {
    // The listed columns take their places and their table's visibility (the expanded type shows
    // them all); the others stay as they are.
    static const int kItems[] = {3, 2, 5, 4, 7, 6, 0};
    const CTradeReportColumnTable& table = TradeReportColumns(0, true);
    // Places are settled from left to right, so with the listed columns present a move to place p
    // shifts only columns that have not had their turn. Item 3 goes to place 0, then item 2 to
    // place 1, and so on.
    for (int p = 0; p < static_cast<int>(std::size(kItems)); ++p) {
      CXTPReportColumn* column = columns->Find(kItems[p]);
      if (column == nullptr) continue;
      for (int r = 0; r < table.nCount; ++r)
        if (table.pRows[r].nItemIndex == kItems[p]) column->SetVisible(table.pRows[r].bVisible);
      if (column->GetIndex() != p) columns->ChangeColumnOrder(std::min(p, columns->GetCount() - 1), column->GetIndex());
    }
    return;
  }
  static const std::vector<int> kStockWide = {3, 2, 5, 4, 7, 6, 0}, kFutOpt = {1, 2, 4, 6, 7}, kFutOptWide = {1, 2, 4, 6, 7, 0},
                                kOverseas = {2, 3, 5, 4, 6};
  const std::vector<int>& items = market == 0 ? kStockWide : market == 1 ? (m_bExpanded ? kFutOptWide : kFutOpt) : kOverseas;
  // Everything is hidden first, then the listed items are shown and moved. For market 1 the
  // expanded type adds item 0 after the other five; any market other than 0 and 1 takes the last
  // list.
  for (int i = 0; i < columns->GetCount(); ++i) columns->GetAt(i)->SetVisible(FALSE);
  for (size_t p = 0; p < items.size(); ++p) {
    CXTPReportColumn* column = columns->Find(items[p]);
    if (column == nullptr) continue;
    column->SetVisible(TRUE);
    const int at = std::min(static_cast<int>(p), columns->GetCount() - 1);
    if (column->GetIndex() != at) columns->ChangeColumnOrder(at, column->GetIndex());
  }
}

void CTradeReportController::DispatchOrderCells() {
  // The prices keep their trailing zeros in the orders grid alone, unless the host cuts them.
  const int market = m_nShownMarket < 0 ? m_nSelectedMarket : m_nShownMarket;
  static const int kPriceItems[3][2] = {{7, 11}, {5, 9}, {8, 13}};
  // Also guards the table above, which has one pair of price items for each of the markets 0 to 2.
  // Outside virtual mode there is no shared record to set.
  if (market < 0 || market > 2 || !m_pOrders->GetSafeHwnd() || !m_pOrders->IsVirtualMode()) return;
  // Zeros are kept only in layout 0, and there only while the host has not asked for trimming.
  const BOOL trim = m_bTrimPrices || GetLayout() != 0;
  // In virtual mode a single record stands for all rows, so setting its items once changes the
  // whole grid; the redraw below makes it visible.
  CXTPReportRecord* record = m_pOrders->GetRecords()->GetAt(0);
  if (auto* rec = dynamic_cast<CTradeReportVirtualRec*>(record))
    for (int item : kPriceItems[market]) rec->SetTrimZeros(item, trim);
  m_pOrders->RedrawControl();
}

void CTradeReportController::ShowOrderItems(const std::vector<int>& items) {
  if (!m_pOrders->GetSafeHwnd()) return;
  ShowItemsOf(m_pOrders.get(), items);
}

// Makes exactly the listed items visible, in the list's order: with {2, 3, 5}, item 2 goes to
// place 0, item 3 to 1 and item 5 to 2. Hidden columns remain in the collection and end up further
// right, so another list can bring them back later.
void CTradeReportController::ShowItemsOf(CLombReportCtrl* pGrid, const std::vector<int>& items) {
  CXTPReportColumns* columns = pGrid->GetColumns();
  for (int i = 0; i < columns->GetCount(); ++i) columns->GetAt(i)->SetVisible(FALSE);
  // Each listed item takes its place in the list's order; one the grid lacks still uses its place.
  for (size_t p = 0; p < items.size(); ++p) {
    CXTPReportColumn* column = columns->Find(items[p]);
    if (column == nullptr) continue;
    column->SetVisible(TRUE);
    const int at = std::min(static_cast<int>(p), columns->GetCount() - 1);
    if (column->GetIndex() != at) columns->ChangeColumnOrder(at, column->GetIndex());
  }
}

// Returns a reference to a static list, which stays valid after the call. The numbers are item
// indexes in that market's own column table, so the same number means another column in another
// market. A market outside 0 to 2 is clamped: -1 reads as 0. Layouts 0 and 3 fall through to the
// single layout's set.
const std::vector<int>& CTradeReportController::OrderItemsOf(int nLayout, int nMarket, bool bQuick, bool bExpanded) {
  // Stacked and side by side, beside or under the fills the orders grid keeps the columns a trader
  // reads first; Hong Kong stacked shows its table without the name, the done volume, the average
  // price and the order number.
  static const std::vector<int> kStacked[3] = {
      {2, 3, 4, 5, 7, 9, 10, 12, 13}, {1, 2, 3, 4, 5, 6, 8, 10, 11}, {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 15, 16}};
  static const std::vector<int> kSide[3] = {
      {2, 3, 4, 5, 7, 9, 10, 12, 13}, {1, 2, 3, 4, 10, 5, 6, 12, 8, 11, 0, 15}, {0, 1, 2, 4, 5, 6, 7, 8, 9, 12, 11, 15}};
  const int m = std::clamp(nMarket, 0, 2);
  // The quick report's orders grid shows its report type's set under any arrangement.
  if (bQuick) return SingleLayoutOrderItems(m, bQuick, bExpanded);
  if (nLayout == 1) return kStacked[m];
  if (nLayout == 2) return kSide[m];
  return SingleLayoutOrderItems(m, bQuick, bExpanded);
}

const std::vector<int>& CTradeReportController::SingleLayoutOrderItems(int nMarket, bool bQuick, bool bExpanded) {
  // Check, buttons, time, name, symbol, side, (stocks: condition), working, price, filled, status,
  // order number. The quick report's stock and futures sets: without the time and order number,
  // the expanded sets with the name and order number after them. Hong Kong orders show the same
  // columns either way.
  static const std::vector<int> kStock = {2, 3, 13, 0, 4, 5, 6, 9, 7, 10, 12, 17};
  static const std::vector<int> kFutOpt = {1, 2, 11, 0, 3, 4, 7, 5, 12, 8, 10, 15};
  static const std::vector<int> kOverseas = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 11, 13, 15, 14};
  static const std::vector<int> kQuickStock = {2, 3, 4, 5, 6, 12, 7, 8, 9, 10, 13};
  static const std::vector<int> kQuickStockWide = {2, 3, 4, 5, 6, 12, 7, 8, 9, 10, 13, 0, 17};
  static const std::vector<int> kQuickFutOpt = {1, 2, 3, 4, 10, 5, 6, 12, 8, 11};
  static const std::vector<int> kQuickFutOptWide = {1, 2, 3, 4, 10, 5, 6, 12, 8, 11, 0, 15};
  static const std::vector<int> kQuickOverseas = {0, 1, 2, 4, 5, 6, 7, 8, 11, 15};
  // The expanded flag counts only for the quick report, and there only for markets 0 and 1. Market
  // 2 is tested first because it has one set.
  if (bQuick) {
    if (nMarket == 2) return kQuickOverseas;
    if (nMarket == 1) return bExpanded ? kQuickFutOptWide : kQuickFutOpt;
    return bExpanded ? kQuickStockWide : kQuickStock;
  }
  if (nMarket == 2) return kOverseas;
  if (nMarket == 1) return kFutOpt;
  return kStock;
}

// Besides storing the callback this switches the column choice, as a non-empty toggle selects the
// quick report's sets. The columns themselves change with the next dispatch, for example from
// SetColumnStyle or Relayout.
void CTradeReportController::SetExpandToggle(std::function<void()> toggle) {
  m_expandToggle = std::move(toggle);
  UpdateExpandButton();
}

void CTradeReportController::UpdateExpandButton() {
  if (!m_expand.GetSafeHwnd()) return;
  const int market = m_nShownMarket < 0 ? m_nSelectedMarket : m_nShownMarket;
  const bool shown = m_expandToggle && market != 2;
  // Nothing to do when the button already has the wanted state. This matters because the layout
  // styles call this method too: the pane is arranged here only on a real change. The style bit is
  // compared so that the test also holds in a hidden pane.
  if (shown == ((m_expand.GetStyle() & WS_VISIBLE) != 0)) return;
  m_expand.ShowWindow(shown ? SW_SHOW : SW_HIDE);
  Arrange();
}

// Takes the host's report type and price style and applies both at once if the grid exists;
// otherwise they wait in the members. The button's text names the state a click leads to, so it
// reads as compact while the report is expanded.
void CTradeReportController::SetColumnStyle(bool bExpanded, bool bTrimPrices) {
  m_bExpanded = bExpanded;
  m_bTrimPrices = bTrimPrices;
  if (m_expand.GetSafeHwnd()) m_expand.SetWindowText(Text(bExpanded ? kPaneCompact : kPaneExpand));
  if (m_pOrders && m_pOrders->GetSafeHwnd()) DispatchOrdersColumns();
}

// Counts the decimals a price needs by printing it with nMost decimals and dropping trailing
// zeros. 12.5 with 2 prints "12.50" and needs 1; 12 with 2 prints "12.00" and needs 0. The loop
// ends when n reaches 0, so zeros before the point are not counted: 100 with 0 decimals stays 0. A
// negative nMost counts as 0.
int CTradeReportController::NeededDecimals(double dPrice, int nMost) {
  int n = nMost < 0 ? 0 : nMost;
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", n, dPrice);
  for (size_t len = std::strlen(text); n > 0 && len > 0 && text[len - 1] == '0'; --len) --n;
  return n;
}

// Directions 0 and 1 force the stacked layout. Directions 2 and 3 replace only the stacked layout
// with side by side, so a user's single layout survives the docking change. If the layout already
// fits, the method returns without stopping queries or redrawing.
void CTradeReportController::OnDockingChanged(int nDirection) {
  if (m_pModeData == nullptr) return;
  if (nDirection == 0 || nDirection == 1) {
    if (m_pModeData->GetLayout() == 1) return;
    m_pModeData->SetLayout(1);
  } else if (nDirection == 2 || nDirection == 3) {
    if (m_pModeData->GetLayout() != 1) return;
    m_pModeData->SetLayout(2);
  }
  CancelQueries();
  Relayout();
}

// Unlike OnDockingChanged this overrides whatever was stored: directions 0 and 1 give the stacked
// layout, any other value side by side.
void CTradeReportController::ApplyOpeningLayout(int nDirection) {
  if (m_pModeData == nullptr) return;
  m_pModeData->SetLayout(nDirection == 0 || nDirection == 1 ? 1 : 2);
  Relayout();
}

void CTradeReportController::OnLayoutButton() {
  if (m_pModeData == nullptr) return;
  const int now = GetLayout();
  // Switches between orders only and side by side: 0 becomes 2 and 2 becomes 0. The stacked layout
  // and the fills alone keep their number, as their toolbars do not show this button.
  m_pModeData->SetLayout(now == 0 ? 2 : now == 1 ? 1 : now == 3 ? 3 : 0);
  CancelQueries();
  Relayout();
  // Posted, not sent, so the refresh runs after this click has been handled and the new
  // arrangement stands. It replaces the queries cancelled above.
  m_pOwner->PostMessage(kMsgReportRefresh, 0, 0);
}

// ---- Accounts and markets ----

bool CTradeReportController::IsListedUnder(int nType, int nMarket) {
  // Tells which account types belong to a market's own list. Type 0 belongs to all three, types 1
  // and 4 to market 0, type 2 to market 1 and type 3 to market 2. Other types belong nowhere, and
  // FillAccounts leaves such accounts out.
  switch (nType) {
    case 0: return nMarket >= 0 && nMarket <= 2;
    case 1: case 4: return nMarket == 0;
    case 2: return nMarket == 1;
    case 3: return nMarket == 2;
    default: return false;
  }
}

// Wider than IsListedUnder: an account of type 1 is not listed under market 2 but may still be
// asked for it, since it is listed under market 0. An account of type 2 may not.
bool CTradeReportController::AsksMarket(int nType, int nMarket) {
  // The brokerage keeps a stock account's Hong Kong sub-brokerage books under the same account.
  return IsListedUnder(nType, nMarket) || (nMarket == 2 && IsListedUnder(nType, 0));
}

// Gives the lowest market that lists the type, so type 0, which fits all three, yields 0. The
// result is -1 for an unknown type.
int CTradeReportController::MarketOfAccount(int nType) {
  for (int m = 0; m < 3; ++m)
    if (IsListedUnder(nType, m)) return m;
  return -1;
}

void CTradeReportController::FillAccounts(const CString& strTsid, BOOL bConnected) {
  m_strTsid = strTsid;
  m_bConnected = bConnected;
  if (!m_combo.GetSafeHwnd()) return;
  // Accounts and combo entries are cleared together because they run in parallel: entry i of the
  // box is m_accounts[i]. GetSelectedAccount and SelectAccount both depend on that.
  m_accounts.clear();
  m_notices.clear();
  StopNotice();
  m_combo.ResetContent();
  EnableQueryButtons(TRUE);
  CDealMgr* deal = DealMgr();
  ITSObject* ts = bConnected && deal != nullptr && !strTsid.IsEmpty() ? deal->GetTSObject(strTsid) : nullptr;
  // An empty orders grid says why nothing is listed, as the query button would.
  m_pOrders->SetEmptyText(ts != nullptr ? CString() : Text(kPaneNotConnected));
  if (ts == nullptr) {
    m_combo.SetCurSel(-1);
    ClearGrid(m_pOrders.get());
    ClearGrid(m_pFills.get());
    m_pOrders->Populate();
    m_pFills->Populate();
    return;
  }
  for (int i = 0; i < ts->GetAccCount(); ++i) {
    auto a = std::make_unique<YorvP_ACCOUNT_INFO>();
    std::memset(a.get(), 0, sizeof *a);
    // With -1 preset, a record whose type is not filled in finds no market and is skipped.
    a->Type = -1;
    if (ts->GetAccount(i, a.get()) && MarketOfAccount(a->Type) >= 0) {
      CTradeReportAccount acc;
      acc.nType = a->Type;
      acc.strId = Field(a->TradeID, sizeof a->TradeID);
      acc.strKey = Field(a->TradeKey, sizeof a->TradeKey);
      acc.strDisplay = acc.strId;
      // An account is kept only if the box took its text, so the two lists stay the same length.
      // The box is created without sorting and appends at the end, which keeps the indexes equal;
      // adding CBS_SORT would make a selection point at another account.
      if (m_combo.AddString(acc.strDisplay) >= 0) m_accounts.push_back(acc);
    }
    std::memset(a.get(), 0, sizeof *a);  // the record holds the password
  }
  // Gives back the service object obtained above. The early return needs no release, as it is
  // taken only when there is no object.
  ts->Release();
  if (m_combo.GetCount() == 0) m_pOrders->SetEmptyText(Text(kPaneNoAccount));
  if (m_combo.GetCount() > 0) {
    if (m_combo.GetCurSel() < 0) m_combo.SetCurSel(0);
    // The layout's market picks its first account; the remembered one only when there is no
    // such market or it has no account.
    if (!SelectMarketOfLayout() && !m_current.strId.IsEmpty()) SelectAccount(m_current.strId, m_current.nType);
  }
}

// Takes the first account, in the order the service listed them, that can be asked for the
// selected market. Without one the selection stays as it was and the result is FALSE.
BOOL CTradeReportController::SelectFirstAccountOfMarket() {
  for (const CTradeReportAccount& a : m_accounts)
    if (AsksMarket(a.nType, m_nSelectedMarket)) return SelectAccount(a.strId, a.nType);
  return FALSE;
}

BOOL CTradeReportController::SelectMarketOfLayout() {
  // A host without a layout market (the docking pane's market buttons) keeps its selection.
  const int market = m_layoutMarket ? m_layoutMarket() : -1;
  if (market < 0 || market > 2) return FALSE;
  // The market is set even when no account fits it. The FALSE that follows then lets FillAccounts
  // go back to the remembered account.
  m_nSelectedMarket = market;
  return SelectFirstAccountOfMarket();
}

void CTradeReportController::FitComboDropWidth() {
  if (!m_combo.GetSafeHwnd() || m_combo.GetCount() <= 0) return;
  // The list drops as wide as its widest account, never narrower than it was.
  CClientDC dc(&m_combo);
  // Text has to be measured in the box's own font, as a fresh device context has the system
  // default selected. The old font goes back before the context is released.
  CFont* old = dc.SelectObject(m_combo.GetFont());
  int widest = m_combo.GetDroppedWidth();
  for (int i = 0; i < m_combo.GetCount(); ++i) {
    CString text;
    m_combo.GetLBText(i, text);
    widest = std::max(widest, static_cast<int>(dc.GetTextExtent(text).cx));
  }
  dc.SelectObject(old);
  m_combo.SetDroppedWidth(static_cast<UINT>(widest));
}

// Both id and type must match. On success the box and m_current change together; on failure
// neither changes.
BOOL CTradeReportController::SelectAccount(const CString& strId, int nType) {
  if (!m_combo.GetSafeHwnd()) return FALSE;
  for (size_t i = 0; i < m_accounts.size(); ++i) {
    if (m_accounts[i].strId == strId && m_accounts[i].nType == nType) {
      m_combo.SetCurSel(static_cast<int>(i));
      m_current = m_accounts[i];
      return TRUE;
    }
  }
  return FALSE;
}

// Returns null when box and list differ in length, for then an index could mean the wrong account.
// The pointer leads into m_accounts and is valid only until FillAccounts rebuilds that list.
const CTradeReportAccount* CTradeReportController::GetSelectedAccount() const {
  if (!m_combo.GetSafeHwnd() || m_combo.GetCount() != static_cast<int>(m_accounts.size())) return nullptr;
  const int sel = m_combo.GetCurSel();
  return sel >= 0 && sel < static_cast<int>(m_accounts.size()) ? &m_accounts[static_cast<size_t>(sel)] : nullptr;
}

void CTradeReportController::OnServiceChanged(const CString& strTsid, BOOL bConnected) {
  // The trade API's stock manager may have started after the pane: its pushes reach the pane
  // from then on (a window is listed once).
  if (CStockMgr2* stocks = StockMgr()) stocks->AddNotifyWnd(m_pOwner->GetSafeHwnd());
  // The accounts come first, as the steps below read them: the selected account sets the market,
  // the market sets columns and sources, and the buttons follow from both. The query goes last,
  // when the new sources are ready for its answer.
  FillAccounts(strTsid, bConnected);
  FitComboDropWidth();
  if (const CTradeReportAccount* a = GetSelectedAccount()) {
    m_current = *a;
    const int market = MarketOfAccount(a->nType);
    m_nSelectedMarket = a->nType == 0 ? 0 : market;
  }
  SetupSources();
  UpdateMarketButtons();
  UpdateNoticeIcon();
  Arrange();
  if (bConnected) Query(TRUE);
}

void CTradeReportController::SetupSources() {
  // An unchanged market keeps its columns, sort order and sources. Otherwise m_nShownMarket is
  // updated between the two calls, because DispatchOrdersColumns picks its lists by the shown
  // market and would use the old one.
  if (m_nSelectedMarket == m_nShownMarket) return;
  BuildColumns(m_nSelectedMarket);
  m_nShownMarket = m_nSelectedMarket;
  DispatchOrdersColumns();
}

void CTradeReportController::BuildColumns(int nMarket) {
  // The old sources leave their grids' virtual mode before the grids get the market's columns.
  m_pOrderSource.reset();
  m_pFillSource.reset();
  for (CLombReportCtrl* grid : {m_pOrders.get(), m_pFills.get()}) {
    const bool fills = grid == m_pFills.get();
    const CTradeReportColumnTable& table = TradeReportColumns(nMarket, fills);
    grid->ResetContent(FALSE);
    // The sort order refers to the previous market's columns and must not carry over to the new
    // ones.
    if (auto* header = dynamic_cast<CCustomReportHeader*>(grid->GetReportHeader())) header->ResetSortOrder();
    if (table.pRows != nullptr) BuildReportColumns(grid, table.pRows, table.nCount);
    // Hong Kong fills show their symbol, side, shares, price, time and currency, in that order.
    if (fills && nMarket == 2) ShowItemsOf(grid, {2, 3, 5, 4, 6, 9});
    (fills ? m_pFillSource : m_pOrderSource) = MakeTradeReportSource(nMarket, fills, grid, this);
    if (grid->GetSafeHwnd()) grid->Populate();
  }
}

void CTradeReportController::UpdateMarketButtons() {
  bool present[3] = {false, false, false};
  // A stock account's sub-brokerage books make the Hong Kong market one of its own.
  for (const CTradeReportAccount& a : m_accounts)
    for (int m = 0; m < 3; ++m) present[m] = present[m] || AsksMarket(a.nType, m);
  // With a single market there is nothing to choose, so no button shows. One account of type 2
  // gives k = 1 and no buttons; one account of type 1 can be asked for markets 0 and 2, gives k =
  // 2 and shows those two.
  const int k = static_cast<int>(present[0]) + static_cast<int>(present[1]) + static_cast<int>(present[2]);
  // The quick report's market follows its report type and the selected account: its market
  // buttons never show, though they still say which markets the accounts have.
  const bool quick = IsQuickReportHost();
  for (int m = 0; m < 3; ++m) {
    if (!m_markets[m].GetSafeHwnd()) continue;
    m_markets[m].EnableWindow(present[m]);
    m_markets[m].ShowWindow(!quick && present[m] && k != 1 ? SW_SHOW : SW_HIDE);
    m_markets[m].SetCheck(m == m_nSelectedMarket ? BST_CHECKED : BST_UNCHECKED);
  }
}

// A click on the market already shown only sets the buttons again and asks nothing.
void CTradeReportController::OnMarketButton(int nMarket) {
  if (nMarket < 0 || nMarket > 2) return;
  m_nSelectedMarket = nMarket;
  if (m_nSelectedMarket != m_nShownMarket) {
    // Cancelled before the sources are replaced, so that an answer for the old market does not
    // meet the new market's columns.
    CancelQueries();
    SetupSources();
    // The first account of that market, unless the selected one already asks it.
    if (!AsksMarket(m_current.nType, nMarket))
      for (const CTradeReportAccount& a : m_accounts)
        if (AsksMarket(a.nType, nMarket) && SelectAccount(a.strId, a.nType)) break;
    Requery();
    ClearAccountNotices(m_current.strId, m_current.nType);
  }
  UpdateMarketButtons();
  UpdateExpandButton();
}

void CTradeReportController::OnAccountChanged() {
  const CTradeReportAccount* a = GetSelectedAccount();
  // Choosing the same account again sends no new query. Id and type are compared together, as in
  // SelectAccount.
  if (a == nullptr || (a->strId == m_current.strId && a->nType == m_current.nType)) return;
  CancelQueries();
  m_current = *a;
  m_nSelectedMarket = a->nType == 0 ? 0 : MarketOfAccount(a->nType);
  // The follower is told only if the account really brought another market; two accounts of the
  // same market do not trigger it.
  const int shown = m_nShownMarket;
  SetupSources();
  if (m_nShownMarket != shown && m_marketFollower) m_marketFollower(m_nShownMarket);
  Requery();
  ClearAccountNotices(m_current.strId, m_current.nType);
  UpdateMarketButtons();
  UpdateExpandButton();
}

// ---- Order actions ----

INT_PTR CTradeReportController::RunModal(CDialog& dialog, COrder& order) {
  // A host can set m_runModal to take the dialog's place; without it the dialog opens normally.
  // Callers treat the result like that of DoModal.
  return m_runModal ? m_runModal(dialog, order) : dialog.DoModal();
}

// Asks the service for an order's present state. The result is 1 if it still works, 0 if the
// answer shows it done or does not contain it, and -1 if the question could not be put or
// answered. *out is written only for 1, so callers must check the result before using it.
int CTradeReportController::ReReadOrder(const CString& orderNo, COrder* out) {
  const CTradeReportAccount* account = GetSelectedAccount();
  CDealMgr* deal = DealMgr();
  const MarketQueries* queries = QueriesOf(m_nShownMarket);
  if (orderNo.IsEmpty() || account == nullptr || deal == nullptr || queries == nullptr) return -1;
  if (m_nShownMarket == 0) {
    // The order alone, asked by its number.
    ITSResult* one = AskOneOrder(orderNo);
    if (one == nullptr) return -1;
    // The loop runs until a working order with this number is found. A matching record that no
    // longer works leaves the state at 0, and so does an answer without the number.
    int state = 0;
    CPtrArray records;
    if (queries->orderRecords(one, &records))
      for (INT_PTR i = 0; i < records.GetSize() && state == 0; ++i) {
        COrder o;
        const auto* rec = static_cast<const YorvP_RECORD*>(records.GetAt(i));
        if (rec == nullptr || !(o.*queries->importOrder)(rec) || o.OrderNo != orderNo) continue;
        state = StillWorks(o, m_nShownMarket) ? 1 : 0;
        if (state == 1) *out = o;
      }
    one->Release();
    return state;
  }
  ITSObject* ts = deal->GetTSObject(m_strTsid);
  if (ts == nullptr) return -1;
  int found = -1;
  YorvP_ACCOUNT_INFO block{};
  ITSRequest* request = nullptr;
  ITSParam* param = nullptr;
  if (m_nShownMarket == 0) {
    param = YorvPCreateTSParam();
    param->AddText("0");
  }
  ITSResult* result = nullptr;
  // The steps stop at the first failure, which leaves found at -1. Whatever was created until then
  // is released below, which is why each pointer is tested for null there.
  if (deal->BuildRequestAccInfo(ts, &block, account->strId, account->strKey, '5') && queries->orders(ts, &request, param) &&
      request != nullptr && request->AddAccount(&block) >= 0 && deal->HandleRequest(request, &result, 30) &&
      result != nullptr && result->GetResultCode() == 0) {
    found = 0;
    CPtrArray records;
    if (queries->orderRecords(result, &records))
      for (INT_PTR i = 0; i < records.GetSize() && found == 0; ++i) {
        const auto* rec = static_cast<const YorvP_RECORD*>(records.GetAt(i));
        COrder o;
        if (rec == nullptr || !(o.*queries->importOrder)(rec) || o.OrderNo != orderNo) continue;
        if (StillWorks(o, m_nShownMarket)) {
          *out = o;
          found = 1;
        } else {
          // The 2 ends the loop, which runs only while found is 0, and is turned back into 0 on
          // return. Stopping matters since the number has been matched and the rest of the list
          // cannot change the answer.
          found = 2;  // the order is there but no longer works
        }
      }
  }
  if (result != nullptr) result->Release();
  if (request != nullptr) request->Release();
  if (param != nullptr) param->Release();
  // The block holds the account's id and key, so it is wiped before its stack memory is given up.
  std::memset(&block, 0, sizeof block);
  ts->Release();
  return found == 2 ? 0 : found;
}

static_assert(kAuthCancelSingle == AUTH_CANCEL_ONE, "the trade API's one-order cancel");

// Translates a button command into the trade API's option, or -1 for an unknown command. 6906
// depends on the count: one order gives the single cancel, three give the ordinary one. For
// futures and options 6902 also reads the static m_nModifyType, which must be set before the call;
// 0 there means price only.
int MapCommandToAuthOption(UINT nCommand, int nDealType, BOOL bSimService, int nOrders) {
  const bool futOpt = IsFutOptDealType(nDealType);
  switch (nCommand) {
    case 6901: return AUTH_CANCEL;
    case 6906: return nOrders == 1 ? kAuthCancelSingle : AUTH_CANCEL;
    case 6902: return futOpt && COrderModifyFutOpt::m_nModifyType == 0 ? AUTH_MODIFY_PRICE : AUTH_MODIFY;
    case 6903: return !futOpt && bSimService ? AUTH_MODIFY_PRICE_SIM : AUTH_MODIFY_PRICE;
    case 6918: return AUTH_CANCEL_PRE;
    default: return -1;
  }
}

// Carries out a row button's command and returns 1 only if a detail was opened or the service took
// the order. A row that is gone, a command the row does not offer and a closed dialog all give 0.
int CTradeReportController::OnRowCommand(UINT nCommand, int nRow) {
  const auto row = m_pOrderSource ? m_pOrderSource->GetOrderAt(nRow) : std::nullopt;
  if (!row) return 0;
  COrder order = row->order;
  // Handled before the test on remaining volume, so a finished order can still show its detail.
  // The pre-order cancel below also comes before that test.
  if (nCommand == 6914) {
    if (m_pOrderSource->GetDetailButtons(nRow).empty()) return 0;
    CGoxLogMgr::WriteProcStart(kLogCategory, "Detail");
    OpenOrderDetail(order);
    CGoxLogMgr::WriteProcEnd(kLogCategory, "Detail");
    return 1;
  }
  if (nCommand == 6918 && m_nShownMarket == 2) return CancelPreOrder(nRow, order);
  if ((nCommand != 6901 && nCommand != 6902 && nCommand != 6903) || order.RemainVol <= 0) return 0;
  if (nCommand == 6902 && m_nShownMarket == 2) return 0;
  // An order acts only through the buttons its service allows it.
  const auto buttons = m_pOrderSource->GetCellButtons(nRow);
  if (std::none_of(buttons.begin(), buttons.end(), [nCommand](const auto& b) { return b.first == static_cast<int>(nCommand); }))
    return 0;
  // The row shows the order as the last answer gave it: the cancel or change is built from the
  // order as the service holds it now, under its own number, and refused when it works no more.
  COrder now;
  const int state = ReReadOrder(order.OrderNo, &now);
  if (state != 1) {
    CString text;
    text.Format(Text(62257), order.OrderNo.GetString());
    SetMessage(text);
    // Only a definite answer that the order no longer works opens a message box; when the service
    // could not be asked, the text appears in the pane alone. In both cases the list is queried
    // again so the row catches up.
    if (state == 0) CViewTitleBase::ShowViewMessage(m_pOwner, text, MB_OK | MB_ICONEXCLAMATION);
    Query(TRUE);
    return 0;
  }
  order = now;
  // The order as re-read goes out under the selected account, so its id, key and service are
  // filled in here.
  order.AccDeal = m_current.strId;
  order.AccKey = m_current.strKey;
  order.TSID = m_strTsid;
  // TakeActingSide swaps two fields, so calling it twice would undo it. A cancel does it here; a
  // change does it after the dialog, which therefore still sees the side as the service gave it.
  // Exactly one call happens on the way to SendOrder.
  if (nCommand == 6901) TakeActingSide(&order);
  const char* name = nCommand == 6901 ? "Cancel" : nCommand == 6902 ? "Modify" : "ModifyPrice";
  CGoxLogMgr::WriteProcStart(kLogCategory, name);
  BOOL sent = FALSE;
  CDealMgr* deal = DealMgr();
  // A futures or options order changes in its own dialog, a foreign order in the generic one,
  // a stock order in the stock one; the change button modifies, the price button gives a new
  // price only.
  const bool futOpt = IsFutOptDealType(order.DealType);
  std::unique_ptr<COrderModifyDlg> modify;
  if (nCommand != 6901) {
    const int type = nCommand == 6902 ? 1 : 0;
    if (futOpt) {
      COrderModifyFutOpt::m_nModifyType = type;
      modify = std::make_unique<COrderModifyFutOpt>(&order, m_pOwner);
    } else if (order.DealType == 4) {
      // A foreign order's price change goes at once as the service holds the order; its lots
      // change in the generic dialog.
      if (nCommand == 6902) modify = std::make_unique<COrderModify>(&order, m_pOwner);
    } else {
      COrderModifyStock::m_nModifyType = type;
      modify = std::make_unique<COrderModifyStock>(&order, m_pOwner);
    }
    if (deal != nullptr && modify) modify->SetCreditType(deal->GetCreditType());
  }
  // Without a dialog the order goes straight out, which covers cancels and the price change of a
  // foreign order. With one, only IDOK sends it.
  if (deal != nullptr && (!modify || RunModal(*modify, order) == IDOK)) {
    if (nCommand != 6901) TakeActingSide(&order);
    int out = 0;
    const int option = nCommand == 6901 ? AUTH_CANCEL : MapCommandToAuthOption(nCommand, order.DealType, deal->IsTradeSimType(0));
    // Counts as sent only if the call succeeds and also reports something in out. Otherwise the
    // status text the order carries, if there is one, is shown in the pane.
    sent = deal->SendOrder(&order, option, &out, m_pOwner->GetTopLevelParent()) && out != 0;
    if (!sent && !order.StatusText.IsEmpty()) SetMessage(order.StatusText);
  }
  CGoxLogMgr::WriteProcEnd(kLogCategory, name);
  if (sent) Query(TRUE);
  if (sent && m_afterSent) m_afterSent(order);
  return sent ? 1 : 0;
}

// Unlike the other cancels this uses the row's order as it stands, without re-reading it and
// without TakeActingSide. The order is passed by value, so adding the account fields does not
// touch the caller's copy.
int CTradeReportController::CancelPreOrder(int nRow, COrder order) {
  // Only where the service offers the pre-order's own cancel; the row's order names it.
  const auto buttons = m_pOrderSource->GetCellButtons(nRow);
  if (std::none_of(buttons.begin(), buttons.end(), [](const auto& b) { return b.first == 6918; })) return 0;
  order.AccDeal = m_current.strId;
  order.AccKey = m_current.strKey;
  order.TSID = m_strTsid;
  CGoxLogMgr::WriteProcStart(kLogCategory, "Cancel");
  BOOL sent = FALSE;
  if (CDealMgr* deal = DealMgr()) {
    int out = 0;
    sent = deal->SendOrder(&order, AUTH_CANCEL_PRE, &out, m_pOwner->GetTopLevelParent()) && out != 0;
    if (!sent && !order.StatusText.IsEmpty()) SetMessage(order.StatusText);
  }
  CGoxLogMgr::WriteProcEnd(kLogCategory, "Cancel");
  if (sent) Query(TRUE);
  if (sent && m_afterSent) m_afterSent(order);
  return sent ? 1 : 0;
}

// Tells whether a point in the orders grid lies on a status cell that reacts to a click. A
// negative nStatus means the market's table has no such column, and a point outside the rows has
// no row; both give FALSE.
BOOL CTradeReportController::IsLinkAt(CPoint ptGrid) const {
  if (!m_pOrderSource || m_pOrders == nullptr || m_pOrders->GetSafeHwnd() == nullptr) return FALSE;
  CXTPReportRow* row = m_pOrders->HitTest(ptGrid);
  const int status = m_pOrderSource->GetColumnTable().nStatus;
  CXTPReportColumn* column = status >= 0 ? m_pOrders->GetColumns()->Find(status) : nullptr;
  if (row == nullptr || column == nullptr || !column->IsVisible()) return FALSE;
  // The status column's span in the grid, as the rows lay their cells out.
  int left = m_pOrders->GetReportRectangle().left - m_pOrders->GetLeftOffset();
  CXTPReportColumns* columns = m_pOrders->GetColumns();
  // Adds up the visible columns before the status column; hidden ones take no width. With the grid
  // at 0, scrolled by 30, and columns of 60 and 50 in front, the status starts at 80. If it is 40
  // wide, x from 80 to 119 hits it.
  for (int i = 0; i < columns->GetCount() && columns->GetAt(i) != column; ++i)
    if (columns->GetAt(i)->IsVisible()) left += columns->GetAt(i)->GetWidth();
  if (ptGrid.x < left || ptGrid.x >= left + column->GetWidth()) return FALSE;
  // What a click on the status opens (the order's detail or its code and status).
  return m_pOrderSource->IsActionCell(status, row->GetIndex());
}

int CTradeReportController::OnStatusClick(int nRow) {
  if (!m_pOrderSource || !m_pOrderSource->IsActionCell(m_pOrderSource->GetColumnTable().nStatus, nRow)) return 0;
  const auto row = m_pOrderSource->GetOrderAt(nRow);
  if (!row) return 0;
  const COrder& order = row->order;
  // A stock order's link shows the service's message and code for it (asked for when the row
  // has not both); a futures or options order's tells why it was refused, and an overseas
  // order's shows its code and status.
  if (m_nShownMarket == 0) {
    // The box asks for the order under the selected account.
    COrder shown = order;
    shown.AccDeal = m_current.strId;
    shown.AccKey = m_current.strKey;
    shown.TSID = m_strTsid;
    // Both the text and the code must be there for the box to open with ready data. If one is
    // missing, the box gets the order instead and can look it up.
    if (!order.NoteText.IsEmpty() && !order.ErrorCode.IsEmpty()) {
      CViewErrMsgBox box(m_strTsid, order.NoteText, order.ErrorCode, m_pOwner);
      RunModal(box, shown);
    } else {
      CViewErrMsgBox box(m_strTsid, &shown, m_pOwner);
      RunModal(box, shown);
    }
    return 1;
  }
  if (m_nShownMarket == 1) {
    COrder shown = order;
    // The refusal goes first, as its text is built here from the refused price; note and code are
    // used only when the order was not refused.
    if (order.RejectFlag) {
      CViewErrMsgBox box(m_strTsid, FutOptRejectText(order), CString(), m_pOwner);
      RunModal(box, shown);
    } else if (!order.NoteText.IsEmpty() || !order.ErrorCode.IsEmpty()) {
      CViewErrMsgBox box(m_strTsid, order.NoteText, order.ErrorCode, m_pOwner);
      RunModal(box, shown);
    } else {
      // The box asks the service for the order's own error.
      CViewErrMsgBox box(m_strTsid, &shown, m_pOwner);
      RunModal(box, shown);
    }
    return 1;
  }
  CString text;
  text.Format("%s:%s\n%s:%s", Text(37438).GetString(), order.NoteText.GetString(), Text(37439).GetString(),
              order.StatusText.GetString());
  CViewTitleBase::ShowViewMessage(m_pOwner, text, MB_OK | MB_ICONSTOP);
  return 1;
}

// For TT 8 and 10 the side to send is kept in QtyAry[5], and this exchanges it with BS. Being a
// swap, it must run once per order sent; a second call restores the first state. Other orders are
// left as they are.
void TakeActingSide(COrder* pOrder) {
  if (pOrder->TT == 8 || pOrder->TT == 10) std::swap(pOrder->BS, pOrder->QtyAry[5]);
}

CString FutOptRejectText(const COrder& order) {
  // The refused price in the order's decimals, its trailing zeros cut.
  CString format = "%f";
  // Builds a format out of a format: 2 decimals give "%.2f", so 15230.5 is first written as
  // "15230.50" and then trimmed to "15230.5". A negative count keeps "%f" with its six decimals.
  if (order.PriceDecimals >= 0) format.Format("%%.%df", order.PriceDecimals);
  CString price;
  price.Format(format.GetString(), order.RejectPrice);
  price = CStrUtil::TrimNumberString(price.GetString());
  // Partly filled before the rest was refused, or refused whole.
  CString text;
  text.Format(Text(order.MatchVol > 0 ? 61333 : 61334).GetString(), price.GetString());
  return text;
}

void CTradeReportController::OpenOrderDetail(const COrder& order) {
  // The detail asks the service for the order under the selected account.
  auto* copy = new COrder(order);
  copy->AccDeal = m_current.strId;
  copy->AccKey = m_current.strKey;
  copy->TSID = m_strTsid;
  COrderDetailDlg detail(copy, m_pOwner);
  RunModal(detail, *copy);
}

// Sends the checked orders as one batch and returns how many of them were marked as sent. Orders
// with nothing left are skipped, the others are re-read one by one. The notice below therefore
// also appears when rows were checked but none of them still works.
int CTradeReportController::CancelChecked() {
  std::vector<std::unique_ptr<COrder>> orders;
  for (const COrder& checked : m_pOrderSource ? m_pOrderSource->CollectCheckedOrders() : std::vector<COrder>()) {
    if (checked.RemainVol <= 0) continue;
    // Each checked order as the service holds it now; one that works no more is left out.
    auto o = std::make_unique<COrder>();
    if (ReReadOrder(checked.OrderNo, o.get()) != 1) continue;
    o->AccDeal = m_current.strId;
    o->AccKey = m_current.strKey;
    o->TSID = m_strTsid;
    TakeActingSide(o.get());
    orders.push_back(std::move(o));
  }
  if (orders.empty()) {
    CViewTitleBase::ShowViewMessage(m_pOwner, TradeString(kStrNothingChecked), MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  // Logged as the cancel it is.
  CGoxLogMgr::WriteProcStart(kLogCategory, "Cancel");
  CPtrArray list;
  // The list only borrows the orders; the vector owns them and must live until the flags have been
  // counted, because SendOrder marks the result in the orders themselves.
  for (auto& o : orders) list.Add(o.get());
  int out = 0;
  CDealMgr* deal = DealMgr();
  const BOOL sent = deal != nullptr && deal->SendOrder(&list, AUTH_CANCEL, &out, m_pOwner->GetTopLevelParent());
  int n = 0;
  for (auto& o : orders) n += (o->Flags & ORDER_FLAG_SENT) ? 1 : 0;
  CGoxLogMgr::WriteProcEnd(kLogCategory, "Cancel");
  // Only what the service took is followed up: the list asked again, the order's view shown.
  if (sent && out != 0) Query(TRUE);
  // The callback runs once for the whole batch, with the first order standing for it.
  if (sent && out != 0 && n > 0 && m_afterSent) m_afterSent(*orders.front());
  return n;
}

// CheckRows takes 0 for all and 1 for none. Starting unchecked, the first click passes 0 and sets
// the flag, the second passes 1 and clears it.
void CTradeReportController::OnCheckHeaderClick() { CheckRows(m_bAllChecked ? 1 : 0); }

void CTradeReportController::CheckRows(int nWhich) {
  // All and none set the state the check column's title toggles; the buys or sells leave it.
  if (nWhich == 0 || nWhich == 1) m_bAllChecked = nWhich == 0;
  if (!m_pOrderSource) return;
  m_pOrderSource->CheckRows(nWhich);
  m_pOrders->RedrawControl();
}

// Rows that cannot be checked ignore the click, so checks appear only where the source allows
// them.
void CTradeReportController::ToggleRowCheck(int nRow) {
  if (!m_pOrderSource || !m_pOrderSource->IsRowCheckable(nRow)) return;
  m_pOrderSource->SetRowChecked(nRow, !m_pOrderSource->IsRowChecked(nRow));
  m_pOrders->RedrawControl();
}

void CTradeReportController::BuildCheckMenu() {
  m_checkMenu.ResetMenu();
  const struct {
    UINT id;
    CTradeReportMenuButton::Callback fn;
  } items[] = {{58230, &CTradeReportController::CheckBuyOrders},
               {58231, &CTradeReportController::CheckSellOrders},
               {58232, &CTradeReportController::CheckAllOrders},
               {58233, &CTradeReportController::UncheckAllOrders}};
  // The id serves twice, as the menu command and as the number of its text, so an entry needs a
  // string under the same number.
  for (const auto& item : items) m_checkMenu.AddItem(item.id, Text(item.id), item.fn);
}

void CTradeReportController::ShowCheckMenu() {
  CRect rc;
  m_checkMenu.GetWindowRect(&rc);
  m_checkMenu.TrackAndRun(this, rc.left, rc.bottom, m_pOwner);
}

// ---- The menu button ----

CTradeReportMenuButton::CTradeReportMenuButton() { m_menu.CreatePopupMenu(); }

void CTradeReportMenuButton::ResetMenu() {
  // Deletes from the end, since removing an entry moves those behind it down by one and a forward
  // loop would skip some. The callbacks are cleared with them so that none outlives its entry.
  for (int i = static_cast<int>(m_menu.GetMenuItemCount()) - 1; i >= 0; --i) m_menu.DeleteMenu(static_cast<UINT>(i), MF_BYPOSITION);
  m_items.clear();
}

void CTradeReportMenuButton::AddItem(UINT nId, const CString& strText, Callback fn) {
  // The callback is stored only if the menu took the entry. Adding an id again replaces its
  // callback.
  if (m_menu.AppendMenu(MF_STRING, nId, strText)) m_items[nId] = fn;
}

UINT CTradeReportMenuButton::TrackAndRun(CTradeReportController* pController, int x, int y, CWnd* pOwner) {
  // The toolkit's pop-up, drawn as the command bars draw theirs; the chosen id comes back.
  const UINT chosen = CXTPCommandBars::TrackPopupMenu(&m_menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, x, y, pOwner);
  // With TPM_RETURNCMD the choice comes back as a value and no command message is sent, so the
  // callback has to run here. A menu closed without a choice gives 0, for which RunItem finds no
  // entry.
  RunItem(pController, chosen);
  return chosen;
}

BOOL CTradeReportMenuButton::RunItem(CTradeReportController* pController, UINT nId) const {
  const auto it = m_items.find(nId);
  if (pController == nullptr || it == m_items.end() || it->second == nullptr) return FALSE;
  (pController->*(it->second))();
  return TRUE;
}

void CTradeReportMenuButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (lpDIS == nullptr || lpDIS->hDC == nullptr) return;
  const CRect rc(lpDIS->rcItem);
  // The button itself, its caption centred beside the arrow's zone; then the zone gets the face
  // and the frame runs round the whole button again.
  DRAWITEMSTRUCT inner = *lpDIS;
  // The base class draws a narrower button, which centres the caption to the left of the arrow.
  // The max keeps the rectangle from turning inside out when the button is narrower than the zone.
  inner.rcItem.right = std::max(rc.left, rc.right - kArrowZone);
  CXTButton::DrawItem(&inner);
  const int zone = rc.right - inner.rcItem.right;
  if (zone <= 0) return;
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  // Read from the pixels after the base class has drawn, so the zone takes on the face of the
  // button's current state. Reading it earlier would give whatever was there before.
  const COLORREF face = pDC->GetPixel(inner.rcItem.left + 1, (rc.top + rc.bottom) / 2);
  {
    // The inner frame's right line is painted over; top, bottom and right edge take the
    // frame's colours from its left part.
    const COLORREF edge = pDC->GetPixel(rc.left, (rc.top + rc.bottom) / 2);
    const COLORREF top = pDC->GetPixel(rc.left + 1, rc.top), bottom = pDC->GetPixel(rc.left + 1, rc.bottom - 1);
    // Starts one pixel to the left in order to cover the inner frame's right line, and stops one
    // short of the outer edge. For a button 60 wide with a zone of 14 the inner part ends at 46,
    // the fill covers 45 to 58 and the edge takes 59.
    pDC->FillSolidRect(inner.rcItem.right - 1, rc.top + 1, zone, std::max(0, rc.Height() - 2), face);
    pDC->FillSolidRect(inner.rcItem.right - 1, rc.top, zone + 1, 1, top);
    pDC->FillSolidRect(inner.rcItem.right - 1, rc.bottom - 1, zone + 1, 1, bottom);
    pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), edge);
  }
  if (zone < kArrowZone) return;
  // A small down arrow of black one-pixel lines, centred in the zone.
  const int cx = rc.right - kArrowZone / 2 - 1, cy = (rc.top + rc.bottom) / 2;
  // Three rows, 5, 3 and 1 pixels wide, each starting one pixel further right and lower, which
  // makes a triangle pointing down.
  for (int i = 0; i < 3; ++i) pDC->FillSolidRect(cx - 2 + i, cy - 1 + i, 5 - 2 * i, 1, RGB(0, 0, 0));
}

void CTradeReportController::OnOrdersClick(const XTP_NM_REPORTRECORDITEM* pItem) {
  if (pItem == nullptr || pItem->pColumn == nullptr || !m_pOrderSource) return;
  const CTradeReportColumnTable& table = m_pOrderSource->GetColumnTable();
  const int item = pItem->pColumn->GetItemIndex();
  // A click without a row is on the column titles. There only the check column's title does
  // anything here; sorting arrives through its own message and notification.
  if (pItem->pRow == nullptr) {
    if (item == table.nCheck && pItem->pItem == nullptr) OnCheckHeaderClick();
    return;
  }
  const int row = pItem->pRow->GetIndex();
  if (item == table.nCheck) {
    ToggleRowCheck(row);
  } else if (item == table.nButtons || item == table.nDetail) {
    // Where the clicked row's buttons cell starts: every row's cells stand at the same x.
    int left = -m_pOrders->GetLeftOffset();
    CXTPReportColumns* columns = m_pOrders->GetColumns();
    for (int i = 0; i < columns->GetCount() && columns->GetAt(i) != pItem->pColumn; ++i)
      if (columns->GetAt(i)->IsVisible()) left += columns->GetAt(i)->GetWidth();
    left += m_pOrders->GetReportRectangle().left;
    // The button is found from the cell's left edge and the click's x. A result of 0 means the
    // click fell between the buttons, and nothing runs.
    if (const int command = m_pOrderSource->HitCellButton(row, item, left, pItem->pt.x))
      OnRowCommand(static_cast<UINT>(command), row);
  } else if (item == table.nStatus) {
    OnStatusClick(row);
  }
}

// The message carries only the column, so the grid it belongs to is found by looking for it in
// both sources. A column that neither grid holds is ignored.
void CTradeReportController::OnHeaderClick(CXTPReportColumn* pColumn) {
  for (CTradeReportSource* source : {m_pFillSource.get(), m_pOrderSource.get()})
    if (source != nullptr && pColumn != nullptr && source->GetGrid()->GetColumns()->IndexOf(pColumn) >= 0)
      source->SetSortColumn(pColumn);
}

void CTradeReportController::OnSortChanged(bool bFills) {
  // Sorting moves the orders to other rows, so the focused order is remembered by number and not
  // by row, and looked up again afterwards.
  const CString focused = bFills ? CString() : FocusedOrderNo();
  if (CTradeReportSource* source = GetSource(bFills)) source->Sort();
  RefocusOrder(focused);
}

int CTradeReportController::GetOrderRowCount() const { return m_pOrderSource ? m_pOrderSource->GetRowCount() : 0; }

int CTradeReportController::GetFillRowCount() const { return m_pFillSource ? m_pFillSource->GetRowCount() : 0; }

std::optional<COrder> CTradeReportController::GetOrderAt(int nRow) const {
  auto row = m_pOrderSource ? m_pOrderSource->GetOrderAt(nRow) : std::nullopt;
  if (!row) return std::nullopt;
  // The optional is a local copy, so its order can be moved out without touching the source.
  return std::move(row->order);
}

std::optional<COrder> CTradeReportController::GetFillAt(int nRow) const {
  auto row = m_pFillSource ? m_pFillSource->GetOrderAt(nRow) : std::nullopt;
  if (!row) return std::nullopt;
  return std::move(row->order);
}

// ---- The pane window ----------------------------------------------------------------------------

CTradeReportPane::CTradeReportPane() : m_pController(std::make_shared<CTradeReportController>(this)) {}

CTradeReportPane::~CTradeReportPane() {
  // The window has to go here, while the object is still a CTradeReportPane with its controller:
  // WM_DESTROY then reaches this class's WindowProc and OnDestroy can clean up. In the base
  // class's destructor the override would no longer apply.
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CTradeReportPane::CreatePane(CWnd* pParent, UINT nId, CTradeReportModeData* pModeData) {
  // Set before anything is laid out, because OnInitialUpdate ends in a layout chosen from this
  // data. Only the pointer is passed on; the frame that owns the data must keep it alive as long
  // as the pane uses it.
  m_pController->SetModeData(pModeData);
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  // Created without WS_VISIBLE, so the host decides when to show it. If a later step fails the
  // window still exists, and the destructor removes it.
  if (!CreateEx(0, cls, "", WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 230, 115), pParent, nId)) return FALSE;
  if (!m_pController->CreateControls()) return FALSE;
  m_pController->OnInitialUpdate();
  return TRUE;
}

BOOL CTradeReportPane::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  CTradeReportController& c = *m_pController;
  switch (id) {
    case kIdReportQuery: c.OnQueryButton(); return TRUE;
    case kIdReportCheckMenu: c.ShowCheckMenu(); return TRUE;
    case kIdReportCancelChecked: c.CancelChecked(); return TRUE;
    case kIdReportLayout: c.OnLayoutButton(); return TRUE;
    case kIdReportExpand: c.OnExpandButton(); return TRUE;
    case kIdReportNotice: c.OnNoticeClicked(); return TRUE;
    // New settings may bring another layout, so running queries are stopped and the pane is laid
    // out from the start.
    case kCmdReportSettingsReloaded: c.CancelQueries(); c.Relayout(); return TRUE;
    case kIdReportClose:
      // The frame may already be gone while the pane is still there, hence the check of its
      // handle.
      if (m_hFrame != nullptr && ::IsWindow(m_hFrame)) ::SendMessage(m_hFrame, 0x537, static_cast<WPARAM>(-8), 6703);
      return TRUE;
    case kIdReportAccount:
      // The combo box reports other events under the same id; only a changed selection leads to a
      // query, the rest are taken and ignored.
      if (code == CBN_SELCHANGE) c.OnAccountChanged();
      return TRUE;
    default:
      if (id >= kIdReportMarketFirst && id < kIdReportMarketFirst + 3) {
        c.OnMarketButton(static_cast<int>(id - kIdReportMarketFirst));
        return TRUE;
      }
      break;
  }
  return CWnd::OnCommand(wParam, lParam);
}

BOOL CTradeReportPane::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Grid notifications begin with an NMHDR, so id and code can be read before the larger structure
  // is known. The cast further down to the report item is valid only for the click code it is tied
  // to.
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  const bool grid = hdr != nullptr && (hdr->idFrom == kIdReportOrdersGrid || hdr->idFrom == kIdReportFillsGrid);
  if (grid && hdr->code == kNotifyCellButton) {
    // The virtual rows' buttons answer the grid's click on their cell.
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
  }
  if (grid && hdr->code == static_cast<UINT>(XTP_NM_REPORT_SORTORDERCHANGED)) {
    m_pController->OnSortChanged(hdr->idFrom == kIdReportFillsGrid);
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
  }
  if (grid && hdr->idFrom == kIdReportOrdersGrid && hdr->code == static_cast<UINT>(NM_CLICK))
    m_pController->OnOrdersClick(reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam));
  return CWnd::OnNotify(wParam, lParam, pResult);
}

LRESULT CTradeReportPane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  CTradeReportController& c = *m_pController;
  switch (message) {
    case WM_SIZE: {
      // The base class handles the new size first, then the controller places the controls for it.
      const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
      c.OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return r;
    }
    case WM_PAINT: {
      // Creating the paint context is what marks the area as painted. It must happen even for
      // layouts that draw nothing, or Windows would go on sending WM_PAINT.
      CPaintDC dc(this);
      c.GetLayoutStyle()->OnPaint(&dc);
      return 0;
    }
    case WM_LBUTTONDOWN:
      // The cast to short keeps the sign. While the mouse is captured it can be left of or above
      // the pane, and 0xFFFB must then read as -5 and not as 65531.
      c.GetLayoutStyle()->OnLButtonDown(static_cast<UINT>(wParam), CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
      return 0;
    case WM_MOUSEMOVE:
      c.GetLayoutStyle()->OnMouseMove(static_cast<UINT>(wParam), CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
      return 0;
    case WM_LBUTTONUP:
      // Ends a splitter drag. Only the pane's own capture is released, so one held by another
      // window is left in place.
      if (CWnd::GetCapture() == this) ::ReleaseCapture();
      return 0;
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lParam) == c.GetControl(kIdReportMessage)->GetSafeHwnd()) {
        // The base class goes first because it sets up the device context and returns the
        // background brush; the red set after it would otherwise be overwritten.
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        ::SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 0, 0));
        return r;
      }
      break;
    case WM_TIMER:
      c.OnTimer(static_cast<UINT_PTR>(wParam));
      return 0;
    case WM_DESTROY:
      // The controller cleans up while the child windows still exist, and then the message goes on
      // to the base class.
      c.OnDestroy();
      break;
    case kMsgVirtualLinkHit:
      return c.IsLinkAt(lParam != 0 ? *reinterpret_cast<const CPoint*>(lParam) : CPoint(-1, -1));
    case kMsgReportRequestDone:
      return c.OnRequestDone(lParam);
    case kMsgReportRefresh:
      return c.OnRefreshBroadcast(wParam, lParam);
    case kMsgReportTradePush:
      // A hidden pane drops pushes: the next showing asks again.
      if (!IsWindowVisible()) return 1;
      c.OnTradePush(wParam, reinterpret_cast<const YorvNotifyRecord*>(lParam));
      return 0;
    case kMsgReportConnection:
      return c.OnConnectionNotify(wParam, lParam);
    case WM_LOMB_HEADER_CLICK:
      c.OnHeaderClick(reinterpret_cast<CXTPReportColumn*>(wParam));
      // The 1 reports the title click as handled.
      return 1;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
