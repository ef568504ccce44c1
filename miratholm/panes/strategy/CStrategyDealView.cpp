/*
 * Lets the user put together futures and option legs in a grid, see them analysed, and send, save
 * or load them. The legs live in m_rows: after a change Repopulate builds the grid from them and
 * Recalculate hands the ticked ones to the analysis panel. Edits run the other way, from OnNotify
 * through ApplyLegCell into the row with the record's index, so grid and m_rows must keep the same
 * order. A one-second timer brings in quotes, and m_filling holds off timer and notices while rows
 * are being built. Positions and store strategies end up in the same rows.
 */
#include "miratholm/panes/strategy/CStrategyViews.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CServiceInfo.h"
#include "clientlibs/goxTrade/CNumSpinCtrl.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/text/DateUtil.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/lomb/CLombView.h"
#include "miratholm/trade/orderentry/CViewTradeM.h"
#include "miratholm/panes/strategy/StrategyFile.h"
#include "miratholm/panes/strategy/StrategyOrders.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CTime.h"
#include "platform/mfc/afxmsg.h"
#include "platform/user/dialogtemplate.h"
#include "platform/xtp/CXTResizeDialog.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"
#include "platform/xtp/CXTPPropExchange.h"
#include "platform/xtp/CXTPPaintManager.h"

#include "miratholm/panes/strategy/StrategyViewsKit.h"

using namespace strategyviews;

// ---- The strategy-order view ----------------------------------------------------------------

IMPLEMENT_DYNCREATE(CViewStrategyDeal, CViewBase)

BEGIN_MESSAGE_MAP(CViewStrategyDeal, CViewBase)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_COMMAND_RANGE(742, 759, OnCommandId)
  ON_BN_CLICKED(CViewStrategyDeal::kIdKeep, OnKeepClicked)
  ON_COMMAND_RANGE(7101, 7110, OnCommandId)
  ON_COMMAND_RANGE(CViewStrategyDeal::kIdStoreFirst, CViewStrategyDeal::kIdStoreLast, OnCommandId)
  ON_COMMAND_RANGE(1312, 1312, OnCommandId)
  ON_COMMAND_RANGE(CViewStrategyDeal::kFirstStrategyButton, CViewStrategyDeal::kLastStrategyButton, OnStrategyButton)
  ON_MESSAGE(CViewStrategyDeal::kMsgLegButton, OnLegButton)
  ON_MESSAGE(WM_LOMB_HEADER_CLICK, OnGridHeaderClick)
  ON_MESSAGE(kMsgSpinChoiceChanged, OnPriceKindChosen)
  ON_MESSAGE(CViewStrategyDeal::kMsgRepopulate, OnRepopulate)
  ON_MESSAGE(CViewStrategyDeal::kIdRecalc, OnRecalc)
  ON_MESSAGE(CViewStrategyDeal::kMsgPositionsDone, OnPositionsDone)
  ON_MESSAGE(XTPWM_DOCKINGPANE_NOTIFY, OnDockingPaneNotify)
END_MESSAGE_MAP()

namespace {

// The containers of the strategy-order view's panes show no caption.
class CStrategyDockContainer : public CXTPDockingPaneTabbedContainer {
 public:
  using CXTPDockingPaneTabbedContainer::CXTPDockingPaneTabbedContainer;
  BOOL IsCaptionShown() const override { return FALSE; }
};

constexpr UINT kDockManagerId = 0xE8F0;  // the manager's control-bar id in the view

constexpr int kColLeft = DT_LEFT | DT_VCENTER, kColRight = DT_RIGHT | DT_VCENTER, kColCentre = DT_CENTER | DT_VCENTER;
// The legs' columns: check, delete button, side, contract, the contract button, market price,
// quantity (with its picker), price (limit or market, with its picker), open/close, condition.
// The check column does not sort: a click on its header ticks every leg, and a sort by the same
// click would move the legs away from the positions the view keeps them at.
const ReportColumnDef kLegColumns[] = {
    {RUNTIME_CLASS(CLombRepColCheck), COrderEntryRec::kSgCheck, 38120, 36, 0, false, kColLeft, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kSgLead, 38130, 38, -1, false, kColCentre, false, true, false},
    {RUNTIME_CLASS(CLombRepColBS), COrderEntryRec::kSgSide, 38122, 100, -1, true, kColLeft, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kSgSymbol, 38123, 180, -1, true, kColLeft, false, true, false},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kSgContract, 38124, 64, -1, false, kColCentre, false, true, false},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kSgQuote, 38125, 64, -1, true, kColRight, false, true, false},
    {RUNTIME_CLASS(CLombRepColVol), COrderEntryRec::kSgVolume, 38126, 110, 10, true, kColRight, true, true, false},
    {RUNTIME_CLASS(CLombRepColPrice), COrderEntryRec::kSgPrice, 38127, 204, 10, true, kColRight, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kSgOffset, 38128, 60, -1, false, kColLeft, false, true, false},
    {RUNTIME_CLASS(CLombRepColOT), COrderEntryRec::kSgCond, 38129, 60, -1, true, kColLeft, true, true, false},
};
constexpr int kStatsHeight = 200;        // the statistics panel's own height
constexpr int kEditLine = 30;            // the edit line under the grid

}  // namespace

// The docking manager makes its panes through this factory. Replacing just the tabbed container
// removes the captions and leaves the other pane types as the library makes them.
CCmdTarget* CStrategyDockManager::OnCreatePane(int nType, CXTPDockingPaneLayout* pLayout) {
  if (nType == xtpPaneTypeTabbedContainer) return new CStrategyDockContainer(this);
  return CXTPDockingPaneManager::OnCreatePane(nType, pLayout);
}

CViewStrategyDeal::CViewStrategyDeal() : m_quotes("StrategyDeal") {}
CViewStrategyDeal::~CViewStrategyDeal() = default;

void CViewStrategyDeal::SetTradeType(DWORD dwType) { CViewBase::SetTradeType(dwType); }

// A linear search over m_buttons, which also holds the apply button of the edit line but not the
// strategy buttons. The result is null for an unknown id or a button without a window, so callers
// test it.
CButton* CViewStrategyDeal::ActionButton(UINT id) const {
  for (const auto& b : m_buttons)
    if (b && b->GetSafeHwnd() && static_cast<UINT>(b->GetDlgCtrlID()) == id) return b.get();
  return nullptr;
}

void CViewStrategyDeal::SetTradeService(LPCSTR, BOOL bConnected) {
  for (UINT id : {static_cast<UINT>(kIdLoad), static_cast<UINT>(kIdSave)})
    if (CButton* b = ActionButton(id)) b->EnableWindow(bConnected);
  // Legs go out only through a connected service with a futures account to take them; the
  // legs themselves stay through a disconnection (the user may be composing a strategy).
  if (CButton* send = ActionButton(kIdSend)) send->EnableWindow(bConnected && !StrategyOrderAccount(nullptr).IsEmpty());
}

// Returning -1 makes the creation of the window fail. Child windows are created at token sizes
// where LayoutArea places them later.
int CViewStrategyDeal::OnCreate(LPCREATESTRUCT lpcs) {
  ModifyStyle(0, WS_CLIPCHILDREN);
  if (CViewBase::OnCreate(lpcs) == -1) return -1;
  CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT));
  const std::pair<UINT, const char*> buttons[] = {
      {kIdStrikeUp, "履約價上移"}, {kIdStrikeDown, "履約價下移"}, {kIdMultiple, "口數倍數 ▼"}, {kIdPriceMenu, "價格條件 ▼"},
      {kIdTickAll, "全選"}, {kIdDelete, "刪除勾選"}, {kIdSend, "送出勾選"}, {kIdPositions, "未平倉部位"}, {kIdLoad, "載入..."}, {kIdSave, "存檔..."},
      {kIdStore, "策略庫 ▼"}};
  // Buttons are 76 wide and start 80 apart: the first at 4, the eleventh at 4 + 10 * 80 = 804.
  int x = 4;
  for (const auto& [id, text] : buttons) {
    auto b = std::make_unique<CButton>();
    b->Create(Text(text), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(x, 4, x + 76, 28), this, id);
    b->SetFont(font);
    m_buttons.push_back(std::move(b));
    x += 80;
  }
  m_btKeep.Create(Text("保留已送出"), WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 0, 10, 10), this, kIdKeep);
  m_btKeep.SetFont(font);
  // The legs' grid: one strategy leg row per leg, its cells edited in place.
  m_pGrid = new CLombReportCtrl;
  if (!m_pGrid->CreateControl(this, kIdGrid, CRect(0, 32, 10, 100), 32, 16, 74, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP) ||
      !BuildReportColumns(m_pGrid, kLegColumns, static_cast<int>(std::size(kLegColumns))))
    return -1;
  CXTPReportColumns* columns = m_pGrid->GetColumns();
  if (auto* volume = dynamic_cast<CLombReportCol*>(columns->Find(COrderEntryRec::kSgVolume)))
    volume->SetPicker(new CLombVolPicker(m_pGrid, 4, 1), FALSE);
  if (auto* price = dynamic_cast<CLombReportCol*>(columns->Find(COrderEntryRec::kSgPrice))) {
    price->SetPicker(new CLombPricePicker2(m_pGrid, 4), FALSE);
    CXTPReportRecordItemEditOptions* options = price->GetEditOptions();
    options->GetConstraints()->RemoveAll();
    // The numbers 0 and 4 are the same codes that a leg's priceType uses, and ApplyLegCell
    // compares the cell's choice with them directly.
    options->AddConstraint(TradeString(kStrPriceKindLimit), 0);
    options->AddConstraint(TradeString(kStrPriceKindMarket), 4);
  }
  if (CXTPReportColumn* side = columns->Find(COrderEntryRec::kSgSide)) {
    CXTPReportRecordItemEditOptions* options = side->GetEditOptions();
    options->GetConstraints()->RemoveAll();
    options->AddConstraint(TradeString(kStrBuy), 'B');
    options->AddConstraint(TradeString(kStrSell), 'S');
  }
  if (CXTPReportColumn* cond = columns->Find(COrderEntryRec::kSgCond)) {
    CXTPReportRecordItemEditOptions* options = cond->GetEditOptions();
    options->GetConstraints()->RemoveAll();
    options->AddConstraint(TradeString(kStrCondROD), 'R');
    options->AddConstraint(TradeString(kStrCondIOC), 'I');
    options->AddConstraint(TradeString(kStrCondFOK), 'F');
  }
  m_pGrid->AllowEdit(TRUE);
  m_pGrid->Populate();
  m_stQty.Create(Text("數量"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this, 0xFFFF);
  m_edQty.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL, CRect(0, 0, 10, 10), this, kIdQty);
  m_stPrice.Create(Text("價格"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this, 0xFFFF);
  m_edPrice.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(0, 0, 10, 10), this, kIdPrice);
  auto apply = std::make_unique<CButton>();
  apply->Create(Text("修改選取列"), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 10, 10), this, kIdApply);
  // The apply button has to be the last one in m_buttons: LayoutArea reaches it through back(),
  // and LayoutStrategyButtons leaves one entry out of its count for it.
  m_buttons.push_back(std::move(apply));
  m_stStatus.Create("", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP, CRect(0, 0, 10, 10), this, kIdStatus);
  for (CWnd* w : {static_cast<CWnd*>(&m_stQty), static_cast<CWnd*>(&m_edQty), static_cast<CWnd*>(&m_stPrice),
                  static_cast<CWnd*>(&m_edPrice), static_cast<CWnd*>(m_buttons.back().get()), static_cast<CWnd*>(&m_stStatus)})
    w->SetFont(font);
  m_stats.CreatePanel(this, kIdStat);
  m_analysis.CreatePanel(this, kIdChart);
  // The statistics dialog asks the analysis panel to recalculate; the panel fills its list.
  m_stats.SetPanelWindow(m_analysis.GetSafeHwnd());
  m_analysis.SetStatDialog(&m_stats);
  m_kchart.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 10, 10), this, kIdKChart);
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->AddNotifyWnd(m_hWnd);
  SetTimer(kRefreshTimer, 1000, nullptr);
  return 0;
}

void CViewStrategyDeal::OnDestroy() {
  KillTimer(kRefreshTimer);
  // The view holds a reference to a running query. It cancels the query first and then gives the
  // reference back, so no answer is awaited by a window that is gone.
  if (m_pendingPos) {
    m_pendingPos->Cancel();
    m_pendingPos->Release();
    m_pendingPos = nullptr;
  }
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->RemoveNotifyWnd(m_hWnd);
  // The panes' windows come back to the view, which destroys them with its other children.
  if (m_dock.GetSafeHwnd()) m_dock.DestroyAll();
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->DestroyWindow();
  // The grid is a heap object that belongs to the view: first its window goes, then the object.
  // The pointer is cleared because OnSize, LayoutArea and Repopulate test it before they touch the
  // grid.
  delete m_pGrid;
  m_pGrid = nullptr;
  CViewBase::OnDestroy();
}

BEGIN_MESSAGE_MAP(CStrategyDealArea, CWnd)
  ON_WM_SIZE()
END_MESSAGE_MAP()

void CStrategyDealArea::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // The docking layout can resize the area while the view keeps its size, so the area reports its
  // own size changes.
  if (m_pView) m_pView->LayoutArea();
}

void CViewStrategyDeal::OnSize(UINT nType, int cx, int cy) {
  CViewBase::OnSize(nType, cx, cy);
  // Size messages also come before OnCreate has made the grid, and with zero size when the window
  // is minimised. Panes docked then would get shares of nothing.
  if (m_pGrid == nullptr || !m_pGrid->GetSafeHwnd() || cx <= 0 || cy <= 0) return;
  DockPanes(cx, cy);
  // The docked panes take their room; the area gets the rest (and lays the grid out).
  CRect rc(0, 0, cx, cy);
  ExcludeFooter(rc);
  // The manager's id is both ends of the range, so only that bar is laid out. What it leaves goes
  // to the window with the id AFX_IDW_PANE_FIRST, which is the area.
  if (m_dock.GetSafeHwnd() && m_area.GetSafeHwnd())
    RepositionBars(kDockManagerId, kDockManagerId, AFX_IDW_PANE_FIRST, reposDefault, nullptr, &rc);
  LayoutArea();
}

// The place for the grid in the view's coordinates. Until the area window exists, the client area
// without the footer stands in for it, so the grid can be laid out even when docking could not be
// set up.
CRect CViewStrategyDeal::GridRect() const {
  CRect rc;
  if (m_area.GetSafeHwnd()) {
    m_area.GetWindowRect(&rc);
    ScreenToClient(&rc);
  } else {
    GetClientRect(&rc);
    ExcludeFooter(rc);
  }
  // The top 32 pixels are for the buttons and the bottom 32 for the edit line. An area 300 high
  // gives a grid from 32 to 268; one only 80 high would end at 48, so the minimum height of 40
  // applies and it ends at 72.
  return CRect(rc.left + 2, rc.top + 32, rc.right - 2, std::max<int>(rc.top + 32 + 40, rc.bottom - kEditLine - 2));
}

// The edit line hangs under the grid, so it is placed from the grid's new bottom. The status text
// takes what is left up to the grid's right edge, and its width stops at 0 in a narrow view.
void CViewStrategyDeal::LayoutArea() {
  if (m_pGrid == nullptr || !m_pGrid->GetSafeHwnd() || m_buttons.empty()) return;
  const CRect g = GridRect();
  m_pGrid->MoveWindow(g.left, g.top, g.Width(), g.Height());
  const int y = g.bottom + 4;
  m_stQty.MoveWindow(4, y + 4, 30, 18);
  m_edQty.MoveWindow(36, y, 60, 22);
  m_stPrice.MoveWindow(104, y + 4, 30, 18);
  m_edPrice.MoveWindow(136, y, 80, 22);
  m_buttons.back()->MoveWindow(222, y - 1, 90, 24);
  m_btKeep.MoveWindow(320, y + 1, 90, 22);
  m_stStatus.MoveWindow(414, y + 4, std::max(0, g.right - 414), 18);
  Invalidate(FALSE);
}

void CViewStrategyDeal::DockPanes(int cx, int cy) {
  // The panes are docked once, on the first size that has room for them. Later sizes end here, so
  // the layout is not built a second time.
  if (m_dock.GetPaneCount() > 0) return;
  CRect rc(0, 0, cx, cy);
  ExcludeFooter(rc);
  const int W = rc.Width(), H = rc.Height();
  if (W <= 0 || H <= 0) return;
  // A failed install leaves the pane count at 0, and the next size message tries again.
  if (!m_dock.GetSafeHwnd() && !m_dock.InstallDockingPanes(this)) return;
  // Behind the other children: it only marks the place the panes leave.
  if (!m_area.GetSafeHwnd()) {
    m_area.m_pView = this;
    if (!m_area.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST)) return;
  }
  // Fixed in place: no caption, and nothing to close, pin away or float.
  const DWORD fixed = xtpPaneNoCloseable | xtpPaneNoHideable | 4 | 8;
  // Three tenths of the height, held between 40 and 200: a height of 500 gives 150, 1000 gives 200
  // instead of 300, and 100 gives 40 instead of 30.
  const int statH = std::min(kStatsHeight, std::max(40, H * 3 / 10));
  // OnDockingPaneNotify cancels pane actions unless this flag is set. It must cover the creating
  // and attaching below, or the view would refuse its own docking.
  m_placingPanes = true;
  // One band along the bottom, 3/5 of the height: the statistics, the index's chart, the analysis.
  CXTPDockingPane* stats = m_dock.CreatePane(CStrategyDockManager::kStatsPane, CRect(0, 0, W / 4, H * 3 / 5), xtpPaneDockBottom);
  CXTPDockingPane* chart =
      m_dock.CreatePane(CStrategyDockManager::kKChartPane, CRect(0, 0, W / 4, H * 3 / 5), xtpPaneDockBottom, stats);
  // The requested widths of a quarter, a quarter and a half add up to the whole: 250, 250 and 500
  // of 1000.
  CXTPDockingPane* analysis =
      m_dock.CreatePane(CStrategyDockManager::kAnalysisPane, CRect(0, 0, W / 2, H * 3 / 5), xtpPaneDockBottom, chart);
  const std::pair<CXTPDockingPane*, CWnd*> attach[] = {{stats, &m_stats}, {analysis, &m_analysis}, {chart, &m_kchart}};
  const char* titles[] = {"策略統計", "損益分析", "加權指數"};
  int i = 0;
  for (const auto& [pane, wnd] : attach) {
    if (!pane) continue;
    pane->SetTitle(Text(titles[i++]));
    pane->SetOptions(fixed);
    pane->Attach(wnd);
  }
  m_placingPanes = false;
  // The band keeps room for the statistics' figures.
  if (stats) stats->SetMinTrackSize(CSize(1, statH));
}

LRESULT CViewStrategyDeal::OnDockingPaneNotify(WPARAM code, LPARAM data) {
  // What data points to depends on the code: a pane for this notice, an action record for the
  // next. The code has to be tested before the cast.
  if (code == XTP_DPN_SHOWWINDOW) {
    // A pane shown without its window gets it back.
    auto* pane = reinterpret_cast<CXTPDockingPane*>(data);
    if (pane && !pane->GetChild()) {
      CWnd* w = pane->GetID() == CStrategyDockManager::kStatsPane      ? static_cast<CWnd*>(&m_stats)
                : pane->GetID() == CStrategyDockManager::kAnalysisPane ? static_cast<CWnd*>(&m_analysis)
                                                                      : static_cast<CWnd*>(&m_kchart);
      pane->Attach(w);
    }
    return 1;
  }
  if (code == XTP_DPN_ACTION) {
    // The panes stay where the view docked them.
    if (auto* action = reinterpret_cast<XTP_DOCKINGPANE_ACTION*>(data); action && !m_placingPanes) action->bCancel = TRUE;
    return 1;
  }
  return 0;
}

// The trade colours' view gradient, colour 6 at the top to colour 4 at the bottom.
void CViewStrategyDeal::PaintBackground(CDC* pDC, const CRect& rc) { FillGradient(pDC, rc, GetColor(6), GetColor(4)); }

void CViewStrategyDeal::SetKeepSent(bool keep) {
  m_keepSent = keep;
  if (m_btKeep.GetSafeHwnd()) m_btKeep.SetCheck(keep ? BST_CHECKED : BST_UNCHECKED);
}

void CViewStrategyDeal::DoPropExchange(CXTPPropExchange* pPX) {
  if (!pPX) return;
  {
    std::unique_ptr<CXTPPropExchange> ui(pPX->GetSection("UserUI"));
    if (ui) {
      int keep = m_keepSent ? 1 : 0;
      PX_Int(ui.get(), "KeepOrder", keep, 0);
      if (pPX->IsLoading()) SetKeepSent(keep != 0);
    }
  }
  // The legs are kept with the layout and come back with it, after the rows already there.
  if (pPX->IsStoring()) {
    // When storing, the work ends with the rows. The strategy buttons further down are only read.
    ExchangeDealRows(pPX, &m_rows);
    return;
  }
  // Loading appends to m_rows, so the old size marks where the new legs begin. Only those get a
  // market price here, but the watch list is made from all rows, old ones included, because it
  // replaces the one before.
  const size_t before = m_rows.size();
  if (ExchangeDealRows(pPX, &m_rows) > 0) {
    std::vector<std::string> ids;
    for (size_t i = before; i < m_rows.size(); ++i) {
      m_rows[i].market = m_quotes.Last(m_rows[i].leg.id);
      ids.push_back(m_rows[i].leg.id);
    }
    for (size_t i = 0; i < before; ++i) ids.push_back(m_rows[i].leg.id);
    m_quotes.Watch(ids);
    Repopulate();
    Recalculate();
  }
  // Settings can be loaded more than once into the same view. Without this flag each load would
  // add the same buttons again.
  if (m_buttonsRead) return;
  m_buttonsRead = true;
  std::unique_ptr<CXTPPropExchange> section(pPX->GetSection("StrategyButtons"));
  std::unique_ptr<CXTPPropExchangeEnumerator> items(section ? section->GetEnumerator("StrategyButton") : nullptr);
  POSITION pos = items ? items->GetPosition() : nullptr;
  while (pos != nullptr) {
    std::unique_ptr<CXTPPropExchange> item(items->GetNext(pos));
    int ref = -1;
    if (item) PX_Int(item.get(), "RefView", ref, -1);
    // A reference that is absent reads as -1 and is skipped. The cap is the number of command ids
    // set aside for these buttons; one more would get an id outside the range that
    // OnStrategyButton is mapped to.
    if (ref >= 0 && m_buttonRefs.size() < kLastStrategyButton - kFirstStrategyButton + 1) m_buttonRefs.push_back(ref);
  }
  LayoutStrategyButtons();
}

void CViewStrategyDeal::LayoutStrategyButtons() {
  // Called both after loading and from OnInitialUpdate, whichever order they come in. It does
  // nothing until there is a window and at least one reference, and nothing again once the buttons
  // stand.
  if (!GetSafeHwnd() || m_buttonRefs.empty() || !m_strategyButtons.empty()) return;
  auto* desk = dynamic_cast<CLombView*>(GetOwnerWnd());
  CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT));
  // After the row of buttons, each named by its tab.
  int x = 4 + static_cast<int>(m_buttons.size() - 1) * 80;
  for (size_t i = 0; i < m_buttonRefs.size(); ++i) {
    CString caption = desk ? desk->GetTabCaption(m_buttonRefs[i]) : CString();
    if (caption.IsEmpty()) caption = Text("策略");
    auto b = std::make_unique<CButton>();
    b->Create(caption + Text(" ▼"), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_NOTIFY, CRect(x, 4, x + 86, 28), this,
              static_cast<UINT>(kFirstStrategyButton + i));
    b->SetFont(font);
    m_strategyButtons.push_back(std::move(b));
    x += 90;
  }
}

BOOL CViewStrategyDeal::RunStrategyButton(UINT id) {
  // The subtraction is unsigned, so an id below the range turns into a huge index and is refused
  // by the same comparison as one above it.
  const size_t i = id - kFirstStrategyButton;
  if (i >= m_buttonRefs.size()) return FALSE;
  auto* desk = dynamic_cast<CLombView*>(GetOwnerWnd());
  // A button whose tab holds no strategy view does nothing.
  auto* strategies = desk ? dynamic_cast<CViewStrategy*>(desk->MakeTabView(m_buttonRefs[i])) : nullptr;
  if (!strategies || strategies->GetPaneCount() == 0) return FALSE;
  CMenu menu;
  if (!menu.CreatePopupMenu()) return FALSE;
  for (int t = 0; t < strategies->GetPaneCount(); ++t) {
    const CStrategyPane* pane = strategies->GetPane(t);
    menu.AppendMenu(MF_STRING, kFirstTileItem + static_cast<UINT>(t),
                    pane->m_strName + "  " + pane->m_strDescription);
  }
  CRect rc;
  if (CWnd* b = GetDlgItem(id)) b->GetWindowRect(&rc);
  // TPM_RETURNCMD makes the menu hand back the chosen id instead of sending a command. A dismissed
  // menu gives 0, which falls under kFirstTileItem and ends the call.
  const UINT chosen = static_cast<UINT>(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, rc.left, rc.bottom + 1, this));
  if (chosen < kFirstTileItem) return FALSE;
  std::vector<StrategyPack> taken;
  if (!strategies->LookUp(static_cast<int>(chosen - kFirstTileItem), this, &taken)) return FALSE;
  return AddPacks(taken);
}

void CViewStrategyDeal::OnInitialUpdate() {
  CViewBase::OnInitialUpdate();
  LayoutStrategyButtons();
  CRect rc;
  GetClientRect(&rc);
  // The layout is run by hand with the present size, so the panes are docked and the grid is
  // placed even if no further size message comes.
  OnSize(SIZE_RESTORED, rc.Width(), rc.Height());
}

void CViewStrategyDeal::TakeHandover(CPtrArray* pList) {
  if (!pList) return;
  // All packs are gathered before a single AddPacks call. AddPacks takes the ticks off the rows
  // already there, so one call per pack would leave the earlier packs unticked.
  std::vector<StrategyPack> packs;
  for (INT_PTR i = 0; i < pList->GetSize(); ++i)
    if (auto* h = dynamic_cast<CStrategyPacksHandover*>(static_cast<CHandoverObject*>(pList->GetAt(i))))
      packs.insert(packs.end(), h->packs.begin(), h->packs.end());
  if (!packs.empty()) AddPacks(packs);
}

namespace {
// A user whose order defaults ask for day trades gets futures legs that day-trade (the order's
// code 3, "Day trade"); every other leg opens.
int NewLegOpenClose(const StrategyLeg& leg) {
  if (leg.kind != LegKind::kFutures) return 0;
  CDealMgr* deal = DealMgr();
  TradeDefaultSetting defaults;
  // The settings are looked at only after the call has filled them. Without a deal manager, or
  // when the call fails, a futures leg opens with 0 like any other leg.
  const bool dayTrade = deal != nullptr && deal->GetTradeDefaultSetting(deal->GetActServiceTSID(), &defaults) && defaults.Value[4] != 0;
  return dayTrade ? 3 : 0;
}
}  // namespace

BOOL CViewStrategyDeal::AddPacks(const std::vector<StrategyPack>& packs) {
  m_filling = true;
  // Earlier legs stay in the grid but drop out of the analysis and of the next send, so a newly
  // added strategy is not mixed with them unless the user ticks them again.
  for (DealLeg& r : m_rows) r.checked = false;
  std::vector<std::string> ids;
  for (const StrategyPack& p : packs)
    for (DealLeg& r : DealLegsOfPack(p)) {
      // Only the index futures and options of the exchange are ordered here.
      if (LegContractCode(r.leg.id).empty()) continue;
      r.openClose = NewLegOpenClose(r.leg);
      // A price that came with the pack is kept and only a leg without one takes the quote. If
      // there is no quote yet, priceSet stays false and OnTimer fills the price in later.
      if (!(r.leg.premium > 0)) r.leg.premium = m_quotes.LegPrice(r.leg);
      r.priceSet = r.leg.premium > 0;
      r.market = m_quotes.Last(r.leg.id);
      ids.push_back(r.leg.id);
      m_rows.push_back(r);
    }
  for (const DealLeg& r : m_rows) ids.push_back(r.leg.id);
  m_quotes.Watch(ids);
  m_filling = false;
  Repopulate();
  Recalculate();
  return TRUE;
}

void CViewStrategyDeal::Repopulate() {
  if (m_pGrid == nullptr || !m_pGrid->GetSafeHwnd()) return;
  m_filling = true;
  // The records are all made anew, so the focus can only be carried over by its index, and only if
  // the grid still has that many rows.
  const int focused = m_pGrid->GetFocusedRowIndex();
  m_pGrid->ResetContent(FALSE);
  // Record i is made from row i. ApplyLegCell, OnNotify and OnTimer depend on this when they use a
  // record's index as an index into m_rows.
  for (const DealLeg& r : m_rows) m_pGrid->AddRecord(new COrderEntryRec(new COrder(LegOrder(r)), r.checked));
  m_pGrid->Populate();
  if (focused >= 0 && focused < m_pGrid->GetRows()->GetCount()) m_pGrid->SetFocusedRow(m_pGrid->GetRows()->GetAt(focused));
  // With -1 the apply button does nothing, since EditRow refuses a negative row. Otherwise it
  // would point past the last leg.
  if (m_editRow >= static_cast<int>(m_rows.size())) m_editRow = -1;
  m_filling = false;
}

COrderEntryRec* CViewStrategyDeal::GetLegRow(int row) const {
  // The null result covers a grid that is not there, an index out of range and a record of another
  // type. OnTimer relies on it to update a leg even when there is no cell to show it.
  CXTPReportRecords* records = m_pGrid != nullptr ? m_pGrid->GetRecords() : nullptr;
  if (records == nullptr || row < 0 || row >= records->GetCount()) return nullptr;
  return dynamic_cast<COrderEntryRec*>(records->GetAt(row));
}

void CViewStrategyDeal::Recalculate() {
  const RuleMarket& market = m_quotes.Market(0);
  // Market-priced legs count at the market's price.
  // A leg keeps the colour it was first drawn in.
  for (DealLeg& r : m_rows)
    if (r.checked && r.colour < 0) r.colour = TakeAnalysisColour(&m_colourUses);
  // The valued legs are a separate list, so the prices the user entered in m_rows stay as they
  // are. Colours are given out before this line; a list made earlier would still hold -1 for new
  // legs.
  const std::vector<DealLeg> valued = ValuedRows(m_rows);
  const double sigma = m_quotes.Sigma(0);
  // The analysis takes each ticked row as a leg of its own.
  std::vector<StrategyPack> legs;
  std::vector<std::string> names;
  std::vector<int> colours;
  for (const DealLeg& r : valued) {
    if (!r.checked) continue;
    // Each ticked row becomes a pack with a single leg. The three lists run in parallel: with rows
    // 0 and 2 ticked, row 2 is entry 1 in all of them. With nothing ticked, empty lists are still
    // passed on.
    DealLeg one = r;
    legs.push_back(CheckedPack({one}));
    names.push_back(AnalysisLegName(r.leg.side, LegContractText(r.leg)));
    colours.push_back(r.colour);
  }
  // The panel fills the statistics of these legs.
  m_analysis.SetLegs(std::move(legs), std::move(names), market.price, sigma, Today(), std::move(colours));
}

void CViewStrategyDeal::OnTimer(UINT_PTR id) {
  if (id != kRefreshTimer) {
    CViewBase::OnTimer(id);
    return;
  }
  // While m_filling is set the rows and the records may not match, so a quote could be written
  // into the wrong cell. The next tick catches up.
  if (m_filling || m_rows.empty()) return;
  bool changed = false;
  for (size_t i = 0; i < m_rows.size(); ++i) {
    DealLeg& r = m_rows[i];
    // The quotes go into the row's cells as they stand: the row may be in the middle of an edit.
    COrderEntryRec* row = GetLegRow(static_cast<int>(i));
    const double last = m_quotes.Last(r.leg.id);
    // A last price of 0 or below counts as no quote and leaves the price shown before.
    if (last > 0 && last != r.market) {
      r.market = last;
      if (row != nullptr) row->SetLastPrice(last);
      changed = true;
    }
    // A leg whose first quote was missing takes its price from the first one that comes.
    if (!r.priceSet && r.priceType == 0) {
      // Only a limit leg that has had no price gets here. Setting priceSet below stops later
      // quotes from overwriting it, or a price the user types afterwards.
      const double p = m_quotes.LegPrice(r.leg);
      if (p > 0) {
        r.leg.premium = p;
        r.priceSet = true;
        // The cell and the order behind it are both written, so the record agrees with the leg
        // without a Repopulate, which would throw away an edit in progress.
        if (auto* price = row != nullptr ? dynamic_cast<CLombRecItemComboSpin*>(row->GetItem(COrderEntryRec::kSgPrice)) : nullptr) {
          price->SetValue(p);
          row->GetOrder()->Price = p;
        }
        changed = true;
      }
    }
  }
  // One redraw and one calculation per tick at the most, however many legs have changed.
  if (changed) {
    if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
    Recalculate();
  }
}

void CViewStrategyDeal::Status(const std::string& utf8) {
  m_status = Text(utf8);
  if (m_stStatus.GetSafeHwnd()) m_stStatus.SetWindowText(m_status);
}

void CViewStrategyDeal::ShiftStrikes(bool up) {
  // The leading :: picks the free function that works on the rows; without it the method would be
  // looked up. When it reports no move, the user gets the reason and the grid is not rebuilt.
  if (!::ShiftStrikes(&m_rows, m_quotes.Market(0).chain, up)) {
    Status(up ? "已在最高履約價，未移動" : "已在最低履約價，未移動");
    return;
  }
  std::vector<std::string> ids;
  for (DealLeg& r : m_rows) {
    ids.push_back(r.leg.id);
    // A limit leg that has no set price after the shift takes the quote of its new contract. If
    // there is none yet, priceSet stays false and OnTimer supplies the price with a later quote.
    if (r.priceType == 0 && !r.priceSet) {
      r.leg.premium = m_quotes.LegPrice(r.leg);
      r.priceSet = r.leg.premium > 0;
    }
    r.market = m_quotes.Last(r.leg.id);
  }
  m_quotes.Watch(ids);
  Status("");
  Repopulate();
  Recalculate();
}

void CViewStrategyDeal::Multiply(int m) {
  MultiplyQuantities(&m_rows, m);
  Repopulate();
  Recalculate();
}

void CViewStrategyDeal::ApplyQuotePrices(bool market) {
  // All legs change, ticked or not. The quote for a market leg is taken at the moment of the
  // click, since Recalculate values such a leg at it.
  for (DealLeg& r : m_rows) {
    if (market) {
      // A market leg is valued at the contract's price now.
      r.market = m_quotes.Last(r.leg.id);
      SetPriceType(&r, 4, 0);
    } else {
      const double p = m_quotes.LegPrice(r.leg);
      SetPriceType(&r, 0, p);
    }
  }
  Repopulate();
  Recalculate();
}

void CViewStrategyDeal::SetConditions(char cond) {
  SetAllConditions(&m_rows, cond);
  Repopulate();
  Recalculate();
}

void CViewStrategyDeal::SetAllChecks(bool on) {
  for (DealLeg& r : m_rows) r.checked = on;
  Repopulate();
  Recalculate();
}

LRESULT CViewStrategyDeal::OnGridHeaderClick(WPARAM column, LPARAM) {
  auto* col = reinterpret_cast<CXTPReportColumn*>(column);
  // The column comes as a bare pointer in a message. It is looked up among this grid's columns
  // before it is used, so a header click from another grid is ignored.
  if (col == nullptr || m_pGrid == nullptr || m_pGrid->GetColumns()->IndexOf(col) < 0 ||
      col->GetItemIndex() != COrderEntryRec::kSgCheck)
    return 0;
  // The header flips its own flag and does not look at the single ticks: the first click may tick
  // all legs that are already ticked by hand, the next one clears them.
  m_bCheckAll = !m_bCheckAll;
  SetAllChecks(m_bCheckAll);
  return 1;
}

void CViewStrategyDeal::DeleteChecked() {
  // The remaining legs keep their order. The watch list has to follow, then the grid, then the
  // analysis, as these take their content from m_rows.
  m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(), [](const DealLeg& r) { return r.checked; }), m_rows.end());
  WatchRows();
  Repopulate();
  Recalculate();
}

void CViewStrategyDeal::ToggleCell(int row, int item) {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
  DealLeg& r = m_rows[(size_t)row];
  switch (item) {
    case COrderEntryRec::kSgSide: r.leg.side = r.leg.side == 'S' ? 'B' : 'S'; break;
    case COrderEntryRec::kSgPrice: SetPriceType(&r, r.priceType == 4 ? 0 : 4, m_quotes.LegPrice(r.leg)); break;
    case COrderEntryRec::kSgCond: {
      const std::vector<char> choices = ConditionChoices(r.priceType);
      auto it = std::find(choices.begin(), choices.end(), r.cond);
      r.cond = (it == choices.end() || it + 1 == choices.end()) ? choices.front() : *(it + 1);
      break;
    }
    // Switches between 0 and 1. A leg with another code, such as the day trade's 3, becomes 1 on
    // the first toggle.
    case COrderEntryRec::kSgOffset: r.openClose = r.openClose == 1 ? 0 : 1; break;
    default: return;
  }
  Repopulate();
  Recalculate();
}

// Copies one edited cell into its leg. A cell of an unexpected type or an unknown column returns
// FALSE with the leg unchanged. When the edit alters other cells of the row too, a rebuild of the
// grid is asked for by message.
BOOL CViewStrategyDeal::ApplyLegCell(int row, int item) {
  COrderEntryRec* rec = GetLegRow(row);
  if (rec == nullptr || row >= static_cast<int>(m_rows.size())) return FALSE;
  DealLeg& r = m_rows[(size_t)row];
  CXTPReportRecordItem* cell = rec->GetItem(item);
  BOOL rebuild = FALSE;
  switch (item) {
    case COrderEntryRec::kSgSide: {
      const int side = COrderEntryRec::SideOfCell(cell);
      if (side != 'B' && side != 'S') return FALSE;
      r.leg.side = static_cast<char>(side);
      break;
    }
    case COrderEntryRec::kSgVolume: {
      auto* spin = dynamic_cast<CLombRecItemComboSpin*>(cell);
      if (spin == nullptr) return FALSE;
      const double value = spin->GetValue();
      // The bounds are tested before the cast, because a double too large for long long has no
      // defined result; such a value, a negative one or a NaN counts as 0. The clamp then gives 1
      // for 0 and 1000 for 2500. An entry of 2.7 becomes 2, and the cell is corrected to match.
      r.quantity = ClampQuantity(value > 0 && value < 1e9 ? static_cast<long long>(value) : 0);
      // A quantity outside 1..1000 is pulled back into the range, in the cell too.
      if (static_cast<double>(r.quantity) != value) spin->SetValue(r.quantity);
      break;
    }
    case COrderEntryRec::kSgPrice: {
      auto* spin = dynamic_cast<CLombRecItemComboSpinButton*>(cell);
      if (spin == nullptr) return FALSE;
      // Any choice other than 4 counts as a limit price, so priceType stays one of the two codes
      // the list offers.
      const int kind = spin->GetChoice() == 4 ? 4 : 0;
      const double value = spin->GetValue();
      if (kind != r.priceType) {
        // A plausible number in the cell is kept through the change of kind, otherwise the leg's
        // quote is used. The row is rebuilt because the kind also decides which conditions are
        // allowed.
        SetPriceType(&r, kind, value > 0 && value < 1e8 ? value : m_quotes.LegPrice(r.leg));
        rebuild = TRUE;
      } else if (kind == 0 && value > 0 && value < 1e8) {
        // A typed price is a limit price on the day.
        r.leg.premium = value;
        r.priceSet = true;
        if (r.cond != 'R') {
          // The condition's cell still shows the old letter at this point, which is why the grid
          // needs a rebuild although the price cell itself is right.
          r.cond = 'R';
          rebuild = TRUE;
        }
      }
      break;
    }
    case COrderEntryRec::kSgCond: {
      auto* choice = dynamic_cast<CLombRecItemCombo*>(cell);
      if (choice == nullptr) return FALSE;
      const std::vector<char> allowed = ConditionChoices(r.priceType);
      const char cond = static_cast<char>(choice->GetValue());
      // A market leg takes no day order: the cell goes back to the leg's.
      if (std::find(allowed.begin(), allowed.end(), cond) == allowed.end()) rebuild = TRUE;
      else r.cond = cond;
      break;
    }
    default: return FALSE;
  }
  // The grid is still in the cell's notice: its rows are built again after it.
  if (rebuild) PostMessage(kMsgRepopulate);
  Recalculate();
  return TRUE;
}

BOOL CViewStrategyDeal::RunLegButton(int row, UINT command) {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return FALSE;
  if (command == COrderEntryRec::kCmdDeleteRow) {
    // One click on a row's button is easily made: the leg goes only when the user confirms.
    if (!AskRemove()) return FALSE;
    m_rows.erase(m_rows.begin() + row);
    WatchRows();
    Repopulate();
    Recalculate();
    return TRUE;
  }
  if (command != COrderEntryRec::kCmdChangeContract) return FALSE;
  CDealMgr* deal = DealMgr();
  DealLeg& r = m_rows[(size_t)row];
  CString id, name;
  int callPut = 0;
  const int chosen = deal == nullptr             ? -1
                     : r.leg.IsOption() ? deal->SymbolDlgSearchOption(this, nullptr, id, name, &callPut)
                                        : deal->SymbolDlgSearchFuture(this, nullptr, id, name);
  if (chosen == -1) {
    // No search to choose with: the user learns why the button did nothing.
    Status("商品搜尋無法使用，無法換商品");
    if (m_notice) m_notice(this, m_status);
    else if (GetSafeHwnd() != nullptr) MessageBox(m_status, nullptr, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  if (chosen != IDOK) return FALSE;
  // The change is tried on a copy. If the chosen contract is refused, the leg in the grid is still
  // what it was.
  DealLeg changed = r;
  if (!ReplaceLegContract(&changed, id.GetString(), m_quotes.Market(0))) {
    Status("此商品無法加入策略");
    return FALSE;
  }
  // A market leg gets a premium of 0 and so priceSet false. OnTimer leaves that alone, as it only
  // supplies prices to legs of priceType 0; a limit leg without a quote is filled in by it.
  changed.leg.premium = changed.priceType == 0 ? m_quotes.LegPrice(changed.leg) : 0;
  changed.priceSet = changed.leg.premium > 0;
  changed.market = m_quotes.Last(changed.leg.id);
  r = changed;
  std::vector<std::string> ids;
  for (const DealLeg& leg : m_rows) ids.push_back(leg.leg.id);
  m_quotes.Watch(ids);
  Status("");
  Repopulate();
  Recalculate();
  return TRUE;
}

LRESULT CViewStrategyDeal::OnPriceKindChosen(WPARAM clickArgs, LPARAM) {
  const auto* args = reinterpret_cast<const XTP_REPORTRECORDITEM_CLICKARGS*>(clickArgs);
  CXTPReportRecord* record = args != nullptr && args->pRow != nullptr ? args->pRow->GetRecord() : nullptr;
  // Choices reported while the grid is being filled come from the program and not from the user.
  // The control is compared as well, so only this grid's cells reach the rows; from here a chosen
  // kind takes the same path as a typed price.
  if (m_filling || record == nullptr || m_pGrid == nullptr || args->pControl != m_pGrid) return 0;
  return ApplyLegCell(record->GetIndex(), COrderEntryRec::kSgPrice) ? 1 : 0;
}

void CViewStrategyDeal::WatchRows() {
  // A leg that left the grid no longer keeps its contract's quotes coming.
  std::vector<std::string> ids;
  for (const DealLeg& r : m_rows) ids.push_back(r.leg.id);
  m_quotes.Watch(ids);
}

bool CViewStrategyDeal::AskRemove() {
  CString text;
  text.LoadString(kIdsAskDelete);
  // If m_question is set, it answers in place of the message box, so the removal can be decided
  // without a window waiting for a click.
  if (m_question) return m_question(this, text) == IDYES;
  return MessageBox(text, nullptr, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

LRESULT CViewStrategyDeal::OnLegButton(WPARAM command, LPARAM row) {
  RunLegButton(static_cast<int>(row), static_cast<UINT>(command));
  return 0;
}

void CViewStrategyDeal::ShowRowInEditLine(int row) {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
  m_editRow = row;
  const DealLeg& r = m_rows[(size_t)row];
  m_edQty.SetWindowText(Text(std::to_string(r.quantity)));
  // A market leg leaves the price field empty. That empty text reads as 0 when the apply button is
  // pressed, and EditRow then leaves the leg's price kind alone.
  m_edPrice.SetWindowText(Text(r.priceType == 4 ? "" : Num(r.leg.premium, 1)));
}

BOOL CViewStrategyDeal::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  // Notices from other controls go to the base class. Both the id and the window handle are
  // compared, so the casts further down are made only for this grid's notices.
  if (hdr == nullptr || hdr->idFrom != kIdGrid || m_pGrid == nullptr || hdr->hwndFrom != m_pGrid->GetSafeHwnd())
    return CViewBase::OnNotify(wParam, lParam, pResult);
  if (pResult != nullptr) *pResult = 0;
  if (hdr->code == NM_KEYDOWN) {
    const int row = m_pGrid->GetFocusedRowIndex();
    const UINT key = reinterpret_cast<const NMKEY*>(lParam)->nVKey;
    if (key == VK_SPACE && row >= 0 && row < static_cast<int>(m_rows.size())) {
      // Space ticks or unticks the focused leg, as a click on its box does.
      m_rows[(size_t)row].checked = !m_rows[(size_t)row].checked;
      // The grid is still handling the key, so its records must not be replaced under it. The leg
      // itself is changed at once and the rebuild waits in the message queue.
      PostMessage(kMsgRepopulate);
      Recalculate();
      if (pResult != nullptr) *pResult = 1;
      return TRUE;
    }
    if (key == VK_DELETE && row >= 0 && row < static_cast<int>(m_rows.size())) {
      // The grid is still in its key: the rows are built again after it.
      m_rows.erase(m_rows.begin() + row);
      WatchRows();
      PostMessage(kMsgRepopulate);
      Recalculate();
      if (pResult != nullptr) *pResult = 1;
    }
    return TRUE;
  }
  // Only these notices carry a row and a cell.
  switch (hdr->code) {
    case XTP_NM_REPORT_CHECKED: case kNotifyCellChanged: case XTP_NM_REPORT_VALUECHANGED: case kNotifyCellButton:
    case NM_CLICK: case NM_DBLCLK: break;
    default: return CViewBase::OnNotify(wParam, lParam, pResult);
  }
  const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
  CXTPReportRecord* record = nm->pRow != nullptr ? nm->pRow->GetRecord() : nullptr;
  // The record's index is used and not the row's place on the screen, since sorting moves rows but
  // leaves the records in the order of m_rows.
  const int row = record != nullptr ? record->GetIndex() : -1;
  // Notices raised while Repopulate fills the grid would write half-built cells back into the
  // legs, so they end here.
  if (m_filling || row < 0 || row >= static_cast<int>(m_rows.size())) return TRUE;
  // The column names the cell if there is one, otherwise the item does. With neither, -1 matches
  // none of the cells handled below.
  const int item = nm->pColumn != nullptr ? nm->pColumn->GetItemIndex() : nm->pItem != nullptr ? nm->pItem->GetIndex() : -1;
  switch (hdr->code) {
    case XTP_NM_REPORT_CHECKED:
      if (item == COrderEntryRec::kSgCheck && nm->pItem != nullptr) {
        // The box has already changed when the notice arrives, so its state is copied and not
        // toggled again.
        m_rows[(size_t)row].checked = nm->pItem->IsChecked() != FALSE;
        Recalculate();
      }
      break;
    case kNotifyCellChanged:
    case XTP_NM_REPORT_VALUECHANGED: ApplyLegCell(row, item); break;
    // A button's command runs once the click is over: the grid still walks the row's cells.
    case kNotifyCellButton: PostMessage(kMsgLegButton, static_cast<WPARAM>(nm->pt.x), row); break;
    case NM_CLICK:
      ShowRowInEditLine(row);
      // The condition list offers what the leg's price kind takes: no ROD at the market.
      if (item == COrderEntryRec::kSgCond && nm->pColumn != nullptr) {
        // The list belongs to the column and is shared by all rows. It is therefore made again for
        // each clicked leg, or it would offer the choices of the leg clicked before.
        CXTPReportRecordItemEditOptions* options = nm->pColumn->GetEditOptions();
        options->GetConstraints()->RemoveAll();
        for (char c : ConditionChoices(m_rows[(size_t)row].priceType))
          options->AddConstraint(TradeString(c == 'R' ? kStrCondROD : c == 'I' ? kStrCondIOC : kStrCondFOK), static_cast<DWORD_PTR>(c));
      }
      break;
    case NM_DBLCLK:
      if (item == COrderEntryRec::kSgOffset) ToggleCell(row, item);
      break;
    default: break;
  }
  return TRUE;
}

void CViewStrategyDeal::EditRow(int row, long long quantity, double price) {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
  DealLeg& r = m_rows[(size_t)row];
  r.quantity = ClampQuantity(quantity);
  // A price of 0, a negative one or text such as inf or nan leaves the price and its kind
  // unchanged, and just the quantity is taken. A usable price turns a market leg into a limit leg
  // with the condition R.
  if (price > 0 && std::isfinite(price)) {
    r.priceType = 0;
    r.leg.premium = price;
    r.priceSet = true;
    if (r.cond != 'R') r.cond = 'R';
  }
  Repopulate();
  Recalculate();
}

bool CViewStrategyDeal::NoneTicked() {
  // An empty list counts as nothing ticked too. The callers test for an empty grid first, so the
  // message appears only when there are legs to tick.
  if (std::any_of(m_rows.begin(), m_rows.end(), [](const DealLeg& r) { return r.checked; })) return false;
  if (ICommonHost* host = GetCommonHost()) host->AppMessageBoxId(this, kIdsTickFirst, MB_OK);
  return true;
}

BOOL CViewStrategyDeal::SendChecked() {
  if (m_rows.empty() || NoneTicked()) return FALSE;
  // These are filled by SendLegOrders: the indices of the rows that went out, the first order
  // sent, a line for each refused leg, and whether the service turned the whole send away.
  std::vector<size_t> went;
  std::optional<COrder> first;
  std::vector<CString> refused;
  BOOL stopped = FALSE;
  const BOOL sent = SendLegOrders(m_rows, this, &m_status, &went, &first, &refused, &stopped);
  if (m_stStatus.GetSafeHwnd()) m_stStatus.SetWindowText(m_status);
  if (stopped) {
    // The service does not trade now: the user is told, every leg stays.
    m_followedSend = false;
    if (m_notice) m_notice(this, m_status);
    else if (GetSafeHwnd() != nullptr) MessageBox(m_status, nullptr, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  // The desktop follows what went out on its after-order tab, unless a leg was refused: the user
  // reads why and mends the leg here.
  m_followedSend = first.has_value() && refused.empty();
  // Only the first order is posted, and only when no leg was refused. The desktop can then switch
  // tabs without hiding a leg that needs attention.
  if (m_followedSend) PostOrderSent(*first);
  if (!refused.empty()) {
    CString text = Text("下列商品未送出：");
    for (const CString& line : refused) text += "\n" + line;
    if (m_notice) m_notice(this, text);
    else if (GetSafeHwnd() != nullptr) MessageBox(text, nullptr, MB_OK | MB_ICONEXCLAMATION);
  }
  // The indices in went are walked from the back. With rows 0 and 2 sent, erasing 2 first leaves 0
  // valid; erasing 0 first would have moved row 2 to place 1 and the wrong leg would go.
  if (!went.empty() && !m_keepSent) {
    // The legs that went out leave the grid unless the user keeps them; a refused leg stays,
    // its reason in the status line.
    for (auto it = went.rbegin(); it != went.rend(); ++it) m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(*it));
    WatchRows();
    Repopulate();
    Recalculate();
  }
  return sent;
}

bool CViewStrategyDeal::SaveTo(const std::string& path) {
  std::string error;
  // Only ticked legs are written. SaveStrategyFile's reason for a failure goes to the status line,
  // while a success names the file without its folder.
  const bool ok = SaveStrategyFile(path, CheckedPack(m_rows), &error);
  Status(ok ? "已存檔 " + std::filesystem::path(path).filename().string() : "存檔失敗：" + error);
  return ok;
}

bool CViewStrategyDeal::LoadFrom(const std::string& path) {
  std::string error;
  StrategyPack pack;
  // A damaged file leaves the grid as it is.
  const bool ok = LoadStrategyFile(path, &pack, &error);
  // The file is read into a local pack first, and its legs are added to the rows already there
  // instead of replacing them.
  if (ok) AddPacks({pack});
  Status(ok ? "已載入 " + std::filesystem::path(path).filename().string() : "無法載入策略檔：" + error);
  // The user is told at once; the status line keeps the reason.
  if (!ok)
    if (ICommonHost* host = GetCommonHost()) host->AppMessageBoxId(this, kIdsFileUnreadable, MB_OK);
  return ok;
}

BOOL CViewStrategyDeal::QueryPositions() {
  CDealMgr* deal = DealMgr();
  CString tsid;
  const CString account = StrategyOrderAccount(&tsid);
  if (!deal || account.IsEmpty()) {
    Status("請先登入期貨選擇權帳號");
    return FALSE;
  }
  // One query at a time; the press while one runs waits for its answer.
  if (m_pendingPos) return TRUE;
  // From here on the service object has to be released on the way out, which happens after the
  // request block whether the query started or not.
  ITSObject* ts = deal->GetTSObject(tsid);
  if (!ts) {
    Status("無法查詢未平倉部位");
    return FALSE;
  }
  YorvP_ACCOUNT_INFO block{};
  BOOL started = FALSE;
  if (deal->BuildRequestAccInfo(ts, &block, account, "", '5')) {
    ITSRequest* request = nullptr;
    // The positions of the service's trade date (today when it names none), of every kind (8),
    // asked in the background (1).
    Vorn_TDATE tdate{};
    // The service's trade date is used if it gives one above 0. In any other case the present time
    // stands in for it.
    std::time_t day = VornGetTDate(tsid, -1, &tdate) && tdate.tDate > 0 ? static_cast<std::time_t>(tdate.tDate) : std::time(nullptr);
    std::tm local{};
    localtime_r(&day, &local);
    ITSParam* param = YorvPCreateTSParam();
    if (param != nullptr) {
      // The date is packed into one decimal number. tm_year counts from 1900 and tm_mon from 0, so
      // tm_year 100, tm_mon 0 and tm_mday 7 give 20000107.
      param->AddInt((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday);
      param->AddInt(8);
      param->AddInt(1);
    }
    const BOOL made = param != nullptr && YorvPRequest_TFXQueryOI(ts, &request, param);
    if (param != nullptr) param->Release();
    // Each query gets a new tag, which comes back as the message's lParam. OnPositionsDone
    // compares it and can so tell the present query's answer from an older one.
    YorvP_NOTIFY notify{GetSafeHwnd(), kMsgPositionsDone, reinterpret_cast<void*>(++m_posTag)};
    if (made && request && request->AddAccount(&block) >= 0 && request->Start(&notify) >= 0) {
      // The view takes a reference of its own for as long as the query runs. The local one is
      // released below in any case, which also disposes of a request that did not start.
      m_pendingPos = request;
      request->AddRef();
      m_posAccount = account;
      started = TRUE;
    }
    if (request) request->Release();
  }
  std::memset(&block, 0, sizeof block);  // the record holds the password
  ts->Release();
  Status(started ? "查詢未平倉部位中…" : "無法查詢未平倉部位");
  return started;
}

LRESULT CViewStrategyDeal::OnPositionsDone(WPARAM, LPARAM tag) {
  // An answer that carries another tag, or that arrives when no query is pending, is dropped
  // without touching the rows.
  if (!m_pendingPos || static_cast<uintptr_t>(tag) != m_posTag) return 0;
  ITSRequest* done = m_pendingPos;
  // The pending mark goes before the answer is read, so the user can ask again even if this answer
  // turns out to be unusable.
  m_pendingPos = nullptr;
  ITSResult* result = nullptr;
  CPtrArray records;
  // A refused or unreadable answer leaves the rows as they are.
  if (done->GetResult(&result) && result && result->GetResultCode() == 0 && YorvPResult_TFXQueryOI(result, &records)) {
    std::vector<COrder> positions;
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
      COrder o;
      // A record that cannot be turned into an order is left out and the others still count. The
      // orders are made here, before the result that the records came from is released.
      if (o.ImportFutOptQueryOIData(static_cast<const YorvP_RECORD*>(records.GetAt(i)))) positions.push_back(o);
    }
    TakePositions(positions);
  } else {
    Status("查詢未平倉部位失敗");
  }
  if (result) result->Release();
  done->Release();
  return 1;
}

void CViewStrategyDeal::TakePositions(const std::vector<COrder>& positions) {
  // Positions replace the whole grid, unlike AddPacks, which adds to it. They are merged before
  // rows are made of them. An account with no such positions leaves an empty grid, and the status
  // line says so.
  std::vector<DealLeg> rows = PositionRows(MergeHeldPositions(HeldPositionsOf(positions)), m_quotes.Market(0));
  m_filling = true;
  m_rows.clear();
  std::vector<std::string> ids;
  for (DealLeg& r : rows) {
    r.leg.premium = m_quotes.LegPrice(r.leg);
    r.priceSet = r.leg.premium > 0;
    r.market = m_quotes.Last(r.leg.id);
    ids.push_back(r.leg.id);
    m_rows.push_back(r);
  }
  m_quotes.Watch(ids);
  m_filling = false;
  Repopulate();
  Recalculate();
  Status(m_rows.empty() ? "此帳號沒有指數期貨選擇權的未平倉部位"
                        : "已載入 " + std::to_string(m_rows.size()) + " 筆未平倉部位");
}

namespace {
CString LoginExtra(const char* name) {
  // The value is read into a fixed buffer of 1024 bytes. A name the login does not carry gives an
  // empty string, which callers treat as not provided.
  char buf[1024] = "";
  return VornGetUserExtraValue("", name, buf, sizeof buf) ? CString(buf) : CString();
}
}  // namespace

namespace {
// The store-info text: the login's, or the active trade service's when the login names none.
CString StoreInfoText() {
  if (!StrategyStoreUsesTradeServiceInfo()) return LoginExtra("StrategyStoreURL");
  CStrategyStoreTSInfo ts;
  return ts.Refresh() ? ts.GetStoreInfo() : CString();
}
// The host the user picked, else the login's.
CString StoreHostText() {
  const CString picked = TrimSpaces(GetCurrentStoreHost());
  return picked.IsEmpty() ? LoginExtra("StrategyStoreHost") : picked;
}
}  // namespace

// Looks only at whether the store's info and host texts are there. It neither parses the info nor
// signs in, so a TRUE does not promise that the store can be reached.
BOOL IsStrategyStoreNamed() { return !StoreInfoText().IsEmpty() && !TrimSpaces(StoreHostText()).IsEmpty(); }

BOOL PrepareStrategyStore(CStrategyStoreClient* client) {
  // The login names the store (its templates, host and the key the strategy token is made with).
  if (!client || !client->ParseStoreInfo(StoreInfoText())) return FALSE;
  // Reached only when the info could be parsed; otherwise the client is left without host, login
  // values and token, and the caller gets FALSE.
  client->SetStoreHost(StoreHostText());
  ICommonHost* host = GetCommonHost();
  const CString user = host ? host->ExpandMacros(CString("[Gox.USERID]"), nullptr) : CString();
  // Without a common host the expanded values are empty strings. The calls are made all the same,
  // and IsAvailable at the end decides whether the client can be used.
  client->SetLoginValues(host ? host->ExpandMacros(CString("[Mirat.HalpKEY]"), nullptr) : CString(),
                         host ? host->ExpandMacros(CString("[Gox.MiratAPPID]"), nullptr) : CString(),
                         BuildStrategyToken(user, LoginExtra("StrategyStoreKey")));
  client->SetApiValues(StrategyStoreApiHost(), LoginExtra("StrategyStoreAPIURL"));
  char full[256] = "";
  VornGetLoginInfo(9, full, sizeof full);
  ISessionHost* session = GetSessionHost();
  client->SetTriggerValues(session ? session->GetVersionText() : CString(), full);
  return client->IsAvailable();
}

CString StrategyStoreHomeUrl(CStrategyStoreClient* client) {
  return PrepareStrategyStore(client) ? SignedInHomeUrl(client) : CString();
}

CString SignedInHomeUrl(CStrategyStoreClient* client) {
  if (!client || !client->DoParserJson()) return CString();
  CString url = client->GetHomeUrl();
  // The page is the store host's: a home address elsewhere is not opened.
  if (url.Find("[Mirat.STRATEGYSTORE]") < 0) return CString();
  // The placeholder is exchanged for the store's host: a home address of [Mirat.STRATEGYSTORE]/x
  // with the host h becomes h/x.
  url.Replace("[Mirat.STRATEGYSTORE]", client->GetStoreHost());
  return url;
}

BOOL CViewStrategyDeal::StoreSignIn() {
  // A token from an earlier sign-in is used again, so saving, loading and opening the store menu
  // sign in once between them.
  if (!m_store.GetToken().IsEmpty()) return TRUE;
  if (!PrepareStrategyStore(&m_store)) {
    Status("此帳號未提供策略庫");
    return FALSE;
  }
  // The token is checked again after the sign-in, because a reply that parses may still bring
  // none. This failure has its own message, apart from the one for an account without a store.
  if (!m_store.IsAvailable() || !m_store.DoParserJson() || m_store.GetToken().IsEmpty()) {
    Status("無法登入策略庫");
    return FALSE;
  }
  return TRUE;
}

BOOL CViewStrategyDeal::StoreSave() {
  const StrategyPack pack = CheckedPack(m_rows);
  if (pack.legs.empty()) {
    Status("請勾選要存到策略庫的商品");
    return FALSE;
  }
  if (!StoreSignIn()) return FALSE;
  // The strategy is named by its legs, as many whole ones as fit.
  std::string name;
  for (const StrategyLeg& l : pack.legs) {
    const std::string next = (name.empty() ? "" : "／") + LegText(l);
    // Lengths are bytes of UTF-8, separator included. Eight are held back for the closing mark,
    // which takes three. With a limit of 64 the legs may fill 56: after 40 bytes a leg of 20 would
    // make 60, so it is left out and the mark is added.
    if (name.size() + next.size() > static_cast<size_t>(kStoreMaxName) - 8) {
      name += "…";
      break;
    }
    name += next;
  }
  StoredStrategy s;
  s.name = Utf8ToAcp(name).c_str();
  // The store gets the same text as a strategy file, converted to the ANSI code page that the
  // client's strings use. StoreLoad converts it back before it parses it.
  s.legs = Utf8ToAcp(StrategyFileText(pack)).c_str();
  CString err;
  int id = 0;
  const BOOL ok = m_store.Save(s, &id, err);
  Status(ok ? "已存到策略庫：" + name : "策略庫存檔失敗：" + AcpToUtf8(static_cast<LPCSTR>(err)));
  return ok;
}

BOOL CViewStrategyDeal::StoreLoad(int id) {
  if (!StoreSignIn()) return FALSE;
  StoredStrategy s;
  CString err;
  StrategyPack pack;
  std::string why;
  if (!m_store.Get(id, s, err)) {
    Status("無法從策略庫載入：" + AcpToUtf8(static_cast<LPCSTR>(err)));
    return FALSE;
  }
  // The text is parsed into a local pack, and rows are added only after both the fetch and the
  // parse have succeeded. A failure of either leaves the grid unchanged.
  if (!ParseStrategyFile(AcpToUtf8(static_cast<LPCSTR>(s.legs)), &pack, &why)) {
    Status("策略庫的策略無法載入：" + why);
    return FALSE;
  }
  AddPacks({pack});
  Status("已從策略庫載入 " + AcpToUtf8(static_cast<LPCSTR>(s.name)));
  return TRUE;
}

void CViewStrategyDeal::PopupMenu(UINT button, const std::vector<std::pair<UINT, std::string>>& items) {
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  // An id of 0 stands for a separator line. The menu is shown without TPM_RETURNCMD, so the choice
  // arrives as an ordinary command in OnCommandId.
  for (const auto& [id, text] : items) menu.AppendMenu(id ? MF_STRING : MF_SEPARATOR, id, id ? Text(text).GetString() : nullptr);
  CRect rc;
  if (CWnd* b = GetDlgItem(button)) b->GetWindowRect(&rc);
  // The multiplier and price menus hang from their buttons' right edge.
  const bool right = button == kIdMultiple || button == kIdPriceMenu;
  menu.TrackPopupMenu((right ? TPM_RIGHTALIGN : TPM_LEFTALIGN) | TPM_RIGHTBUTTON, right ? rc.right : rc.left, rc.bottom + 1, this);
}

namespace {
std::string BrowseFile(CWnd* parent, bool open) {
  const std::string folder = StrategyFileFolder();
  if (folder.empty()) return {};
  CFileDialog dlg(open ? TRUE : FALSE, "xml", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | (open ? OFN_FILEMUSTEXIST : 0),
                  "Orders Data(*.xml)|*.xml||", parent);
  // The dialog only borrows the pointer to this text, so the string needs a name and must live
  // until DoModal has returned.
  const std::string initial = WinPathFromPosix(folder);
  dlg.m_ofn.lpstrInitialDir = initial.c_str();
  if (dlg.DoModal() != IDOK) return {};
  return PosixPathFromWin(dlg.GetPathName().GetString());
}
}  // namespace

void CViewStrategyDeal::OnCommandId(UINT id) {
  if (id >= kIdStoreFirst && id <= kIdStoreLast) {
    // The item's id minus kIdStoreFirst is its place in the list fetched when the menu was opened.
    // An id past the end of that list is ignored.
    if (id - kIdStoreFirst < m_storeList.size()) StoreLoad(m_storeList[id - kIdStoreFirst].id);
    return;
  }
  switch (id) {
    case kIdStrikeUp: ShiftStrikes(true); break;
    case kIdStrikeDown: ShiftStrikes(false); break;
    case kIdMultiple:
      PopupMenu(kIdMultiple, {{7101, "1 倍 (重設為 1 口)"}, {7102, "2 倍"}, {7103, "3 倍"}, {7105, "5 倍"}, {7110, "10 倍"}});
      break;
    case kIdPriceMenu:
    {
      // The price and condition items are captioned by their strings.
      auto caption = [](UINT ids) {
        // LoadString gives text in the ANSI code page, while PopupMenu expects UTF-8 and converts
        // it itself.
        CString s;
        s.LoadString(ids);
        return AcpToUtf8(static_cast<LPCSTR>(s));
      };
      PopupMenu(kIdPriceMenu, {{kIdLimitPrices, caption(37494)}, {kIdMarketPrices, caption(37495)}, {0, ""}, {kIdROD, caption(37279)},
                               {kIdIOC, caption(37283)}, {kIdFOK, caption(37282)}});
    }
      break;
    case kIdLimitPrices: ApplyQuotePrices(false); break;
    case kIdMarketPrices: ApplyQuotePrices(true); break;
    case kIdROD: SetConditions('R'); break;
    case kIdIOC: SetConditions('I'); break;
    case kIdFOK: SetConditions('F'); break;
    case kIdTickAll: SetAllChecks(true); break;
    case kIdDelete: {
      // An empty grid ends this without a word, a grid with no ticks tells the user to tick first,
      // and only then comes the question whether to delete.
      if (m_rows.empty()) break;
      if (NoneTicked()) break;
      if (AskRemove()) DeleteChecked();
      break;
    }
    case kIdSend: SendChecked(); break;
    case kIdPositions: QueryPositions(); break;
    case kIdStore: {
      if (!StoreSignIn()) break;
      CString err;
      // The list is fetched each time the menu opens. After a failure it is emptied, so strategies
      // from an earlier opening cannot be picked; the item for saving is offered either way.
      if (!m_store.List(m_storeList, err)) {
        m_storeList.clear();
        Status("無法讀取策略庫：" + AcpToUtf8(static_cast<LPCSTR>(err)));
      }
      std::vector<std::pair<UINT, std::string>> items = {{kIdStoreSave, "存到策略庫"}};
      if (!m_storeList.empty()) items.push_back({0, ""});
      // The count is limited by the ids set aside for stored strategies. An item beyond them would
      // get an id that means another command.
      for (size_t i = 0; i < m_storeList.size() && kIdStoreFirst + i <= kIdStoreLast; ++i)
        items.push_back({static_cast<UINT>(kIdStoreFirst + i), AcpToUtf8(static_cast<LPCSTR>(m_storeList[i].name))});
      PopupMenu(kIdStore, items);
      break;
    }
    case kIdStoreSave: StoreSave(); break;
    case kIdLoad: {
      const std::string path = BrowseFile(this, true);
      if (!path.empty()) LoadFrom(path);
      break;
    }
    case kIdSave: {
      const std::string path = BrowseFile(this, false);
      if (!path.empty()) SaveTo(path);
      break;
    }
    case kIdApply: {
      const int row = m_editRow;
      CString q, p;
      m_edQty.GetWindowText(q);
      m_edPrice.GetWindowText(p);
      // An empty quantity field keeps the leg's present quantity. The 1 is only a filler for a row
      // that does not exist, which EditRow then refuses. An empty price reads as 0 and changes
      // nothing.
      EditRow(row, q.IsEmpty() ? (row >= 0 && row < (int)m_rows.size() ? m_rows[(size_t)row].quantity : 1) : std::atoll(q),
              std::atof(p));
      break;
    }
    default:
      // The factor is coded in the id: 7103 multiplies by 3 and 7110 by 10. The range takes in all
      // ten factors, though the menu offers five.
      if (id >= 7101 && id <= 7110) Multiply(static_cast<int>(id - 7100));
      break;
  }
}

// Puts the two view classes on the module's list of runtime classes, through which MFC can find a
// class by its name and create it dynamically.
void RegisterStrategyViews() {
  AfxClassInit(RUNTIME_CLASS(CViewStrategy));
  AfxClassInit(RUNTIME_CLASS(CViewStrategyDeal));
}
