#include "miratholm/trade/view/StockQueryViews.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/records/OrderRecords.h"
#include "miratholm/trade/records/QueryRecords.h"
#include "miratholm/trade/records/UnGainsRecords.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "clientlibs/goxUtil/CXMLHelper.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRow.h"
#include "platform/xtp/XTPReportDefines.h"
#include <cstring>
#include "miratholm/trade/orderentry/CViewTrade.h"
#include "miratholm/trade/view/CViewBookRate.h"
#include "miratholm/trade/view/CViewBookStock.h"
#include "miratholm/trade/view/CViewCustomHome.h"
#include "miratholm/trade/view/CViewHolding.h"
#include "miratholm/trade/view/CViewLuskHKHolding.h"
#include "miratholm/trade/view/CViewLuskHKTradeM.h"
#include "miratholm/trade/view/COrderDetailDlg.h"
#include "miratholm/trade/view/CUnGainsDetailDlg.h"
#include "miratholm/trade/view/COrderModifyDlg.h"
#include "miratholm/trade/view/CViewMatch.h"
#include "miratholm/trade/view/GainsViews.h"
#include "miratholm/trade/grid/TradeStrings.h"

IMPLEMENT_DYNAMIC(CViewStockQuery, CViewTitleReport)
IMPLEMENT_DYNCREATE(CViewStockOrders, CViewStockQuery)
IMPLEMENT_DYNCREATE(CViewQuery, CViewStockOrders)
IMPLEMENT_DYNCREATE(CViewQueryNext, CViewQuery)
IMPLEMENT_DYNCREATE(CViewPreOrders, CViewStockOrders)
IMPLEMENT_DYNCREATE(CViewPlaxStockUnGains, CViewStockQuery)
IMPLEMENT_DYNCREATE(CViewStockUnGains, CViewPlaxStockUnGains)

void RegisterTradeViewClasses() {
  // Naming the classes keeps their registrations in the program: the stores cannot be dropped,
  // so a class of another object file of the library is linked in too.
  [[maybe_unused]] static CRuntimeClass* volatile classes[20];
  classes[0] = RUNTIME_CLASS(CViewStockOrders);
  classes[1] = RUNTIME_CLASS(CViewStockHoldings);
  classes[2] = RUNTIME_CLASS(CViewPlaxStockUnGains);
  classes[3] = RUNTIME_CLASS(CViewMatch);
  classes[4] = RUNTIME_CLASS(CViewBookStock);
  classes[5] = RUNTIME_CLASS(CViewBookRate);
  classes[6] = RUNTIME_CLASS(CViewLuskHKHolding);
  classes[7] = RUNTIME_CLASS(CViewCustomHome);
  classes[8] = RUNTIME_CLASS(CViewLuskHKTradeM);
  classes[9] = RUNTIME_CLASS(CViewHoldingSell);
  classes[10] = RUNTIME_CLASS(CViewHoldingBuy);
  classes[11] = RUNTIME_CLASS(CViewTodayDeal);
  classes[12] = RUNTIME_CLASS(CViewQueryNext);
  classes[13] = RUNTIME_CLASS(CViewPreOrders);
  classes[14] = RUNTIME_CLASS(CViewStockUnrealizedGL);
  classes[15] = RUNTIME_CLASS(CViewStockRealizedGL);
  classes[16] = RUNTIME_CLASS(CViewQuery);
  classes[17] = RUNTIME_CLASS(CViewHolding);
  classes[18] = RUNTIME_CLASS(CViewStockHoldings);
  classes[19] = RUNTIME_CLASS(CViewStockUnGains);
  RegisterOrderEntryClasses();
}

namespace {

constexpr int kLeft = DT_LEFT | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;
constexpr int kCenter = DT_CENTER | DT_VCENTER;
#define COL(cls, item, caption, width, align) \
  { RUNTIME_CLASS(cls), item, kStrColFirst + (caption), width, -1, true, align, false, true, true }

// The stock orders' columns, one to each cell of the order row: check, the row's buttons, time,
// order number, kind and side, symbol, ordered, price, working, filled, status. Odd lots are
// counted in shares: their three quantities say so. The check, time and filled captions are the
// order list's own (61000, 61002, 61009); the others keep texts of their own, as the ids after
// 61002 head other cells in the fills and history lists.
constexpr UINT kStrColCheck = 61000, kStrColOrderTime = 61002, kStrColFilled = 61009;
constexpr UINT kStrColOddOrdered = 64235, kStrColOddWorking = 64236, kStrColOddFilled = 64237;
#define COLID(cls, item, caption, width, align) \
  { RUNTIME_CLASS(cls), item, caption, width, -1, true, align, false, true, true }
const ReportColumnDef kOrderColumns[] = {
    {RUNTIME_CLASS(CLombRepColCheck), 0, kStrColCheck, 36, 0, true, kLeft, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), 1, kStrColFirst + 1, 38, -1, false, kCenter, false, true, false},
    COLID(CLombReportCol, 2, kStrColOrderTime, 130, kLeft), COL(CLombReportCol, 3, 4, 64, kLeft),
    COL(CLombReportCol, 4, 5, 64, kLeft),    COL(CLombReportCol, 5, 8, 180, kLeft),
    COL(CLombReportCol, 6, 9, 110, kRight),  COL(CLombReportCol, 7, 10, 110, kRight),
    COL(CLombReportCol, 8, 11, 110, kRight), COLID(CLombReportCol, 9, kStrColFilled, 110, kRight),
    COL(CLombReportCol, 10, 14, 96, kRight),
};

// The futures and options orders' fourteen columns, one to each of the futures order row's
// first cells (check 61000, then 38100 onwards): the buttons, account, time, order number, side,
// contract, contracts, price, offset, condition, working, filled and fill price.
constexpr UINT kStrFutColFirst = 38100;
#define FUTCOL(item, width, align) \
  { RUNTIME_CLASS(CLombReportCol), item, kStrFutColFirst + (item) - 1, width, -1, true, align, false, true, true }
const ReportColumnDef kFutOrderColumns[] = {
    {RUNTIME_CLASS(CLombRepColCheck), 0, kStrColCheck, 36, 0, true, kLeft, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), 1, kStrFutColFirst, 38, -1, false, kCenter, false, true, false},
    FUTCOL(2, 76, kLeft),    FUTCOL(3, 76, kLeft),   FUTCOL(4, 64, kLeft),    FUTCOL(5, 64, kLeft),
    FUTCOL(6, 96, kLeft),    FUTCOL(7, 96, kRight),  FUTCOL(8, 64, kRight),   FUTCOL(9, 64, kLeft),
    FUTCOL(10, 96, kLeft),   FUTCOL(11, 110, kRight), FUTCOL(12, 110, kRight), FUTCOL(13, 64, kLeft),
};
#undef FUTCOL
#undef COLID

// The pre-orders' offset column.
constexpr UINT kStrColOffset = 62072;

// The pre-order rows' columns: the stock row's ten cells (time with its date, the kind before the
// symbol, the trade type after it) and the futures row's twelve.
const ReportColumnDef kPreOrderColumns[] = {
    {RUNTIME_CLASS(CLombRepColCheck), 0, kStrColFirst + 0, 36, -1, false, kCenter, true, true, false},
    COL(CLombReportCol, 1, 1, 120, kCenter),  COL(CLombReportCol, 2, 3, 130, kCenter),
    COL(CLombReportCol, 3, 4, 70, kCenter),   COL(CLombReportCol, 4, 6, 70, kCenter),
    COL(CLombReportCol, 5, 8, 110, kLeft),    COL(CLombReportCol, 6, 5, 60, kCenter),
    COL(CLombReportCol, 7, 9, 60, kRight),    COL(CLombReportCol, 8, 10, 66, kRight),
    COL(CLombReportCol, 9, 14, 110, kLeft),
};
const ReportColumnDef kFutPreOrderColumns[] = {
    {RUNTIME_CLASS(CLombRepColCheck), 0, kStrColFirst + 0, 36, -1, false, kCenter, true, true, false},
    COL(CLombReportCol, 1, 1, 120, kCenter),  COL(CLombReportCol, 2, 2, 70, kLeft),
    COL(CLombReportCol, 3, 3, 130, kCenter),  COL(CLombReportCol, 4, 4, 70, kCenter),
    COL(CLombReportCol, 5, 6, 50, kCenter),   COL(CLombReportCol, 6, 8, 110, kLeft),
    COL(CLombReportCol, 7, 9, 60, kRight),    COL(CLombReportCol, 8, 10, 66, kRight),
    {RUNTIME_CLASS(CLombReportCol), 9, kStrColOffset, 50, -1, true, kCenter, false, true, true},
    COL(CLombReportCol, 10, 7, 44, kCenter),  COL(CLombReportCol, 11, 14, 110, kLeft),
};

[[maybe_unused]] const ReportColumnDef kGainsColumns[] = {
    COL(CLombReportCol, 0, 40, 110, kLeft), COL(CLombReportCol, 1, 41, 70, kRight),
    COL(CLombReportCol, 2, 42, 70, kRight), COL(CLombReportCol, 3, 43, 90, kRight),
    COL(CLombReportCol, 4, 44, 70, kRight), COL(CLombReportCol, 5, 45, 90, kRight),
    COL(CLombReportCol, 6, 46, 80, kRight),
};
#undef COL

template <size_t N>
void Build(CLombReportCtrl* grid, const ReportColumnDef (&rows)[N]) {
  BuildReportColumns(grid, rows, static_cast<int>(N));
}

// The records of a result through the pair's result function.
template <class F>
int EachRecord(ITSResult* result, F resultFn, const std::function<bool(const YorvP_RECORD*)>& add) {
  CPtrArray records;
  if (!resultFn(result, &records)) return 0;
  int n = 0;
  for (INT_PTR i = 0; i < records.GetSize(); ++i)
    if (add(static_cast<const YorvP_RECORD*>(records.GetAt(i)))) ++n;
  return n;
}


// The main frame's order channel and its code of an order for the trade desktop's order form
// (the frame owns the order).
constexpr UINT kMsgFrameOrder = 0x537;
constexpr int kFrameOrderForDesktop = -11;
constexpr UINT kCmdReorder = 6903;
constexpr UINT kStrReorderButton = 64756;

// The symbol with its market, as the order form takes symbols: the market whose quotes know the
// stock (the exchange when neither does).
CString SymbolWithMarket(const CString& prodId) {
  if (prodId.Find('.') >= 0) return prodId;
  if (CStockMgr2* stocks = StockMgr())
    for (const CString& id : {prodId + ".TW", prodId + ".TWO"})
      if (stocks->AddPoolStockKey(id, 0) != nullptr) {
        stocks->DelPoolStockKey(id);
        return id;
      }
  return prodId + ".TW";
}

// A copy of the order for the order form of the view's main frame (which owns it from then on).
BOOL HandToOrderForm(CWnd* view, const COrder& order) {
  CWnd* frame = view->GetTopLevelParent();
  if (frame == nullptr || frame == view) return FALSE;
  auto copy = std::make_unique<COrder>(order);
  // A contract goes by its quote id, as the quotes name it.
  const CString contract = CViewTrade::IsFutOptOrder(order) ? FutOptQuoteId(order.ProdID) : CString();
  if (!contract.IsEmpty()) copy->ProdID = contract;
  else if (order.DealType == 4 && order.ProdID.Find('.') < 0) copy->ProdID = order.ProdID + ".HK";
  else copy->ProdID = SymbolWithMarket(order.ProdID);
  if (!frame->PostMessage(kMsgFrameOrder, static_cast<WPARAM>(kFrameOrderForDesktop), reinterpret_cast<LPARAM>(copy.get())))
    return FALSE;
  copy.release();
  return TRUE;
}

}  // namespace

BOOL HandOrderToOrderForm(CWnd* pView, const COrder& order) { return pView != nullptr && HandToOrderForm(pView, order); }

// ---- The shared query ----

BEGIN_MESSAGE_MAP(CViewStockQuery, CViewTitleReport)
ON_WM_CREATE()
END_MESSAGE_MAP()

CViewStockQuery::CViewStockQuery() { m_bAutoQuery = true; }

int CViewStockQuery::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewTitleReport::OnCreate(lpcs) == -1) return -1;
  BuildColumns();
  InitColumns();
  m_pGrid->Populate();
  return 0;
}

BOOL CViewStockQuery::MakeRequest() {
  return SendAccountsRequest([this](ITSObject* ts, ITSRequest** request) { return BuildRequest(ts, request); });
}

int CViewStockQuery::ParseResult(ITSResult* pResult) {
  ClearGrid(m_pGrid);
  m_nRows = pResult != nullptr ? AddRows(pResult) : 0;
  FitColumnsToTexts();
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  m_strServerTime.Empty();
  if (pResult != nullptr && pResult->GetServerTime(&y, &mo, &d, &h, &mi, &s))
    m_strServerTime.Format("%04d%02d%02d %02d%02d%02d", y, mo, d, h, mi, s);
  return m_nRows;
}

void CViewStockQuery::FitColumnsToTexts() {
  if (m_pGrid->GetSafeHwnd() == nullptr) return;
  std::vector<CXTPReportColumn*> columns;
  std::vector<int> widths;
  m_pGrid->MeasureColumnWidths(columns, widths);
  // A column grows to its caption and its rows' texts (the header keeps 4 pixels either side of
  // its caption, 2 more than the measure leaves), never shrinks below the width it has: a name
  // or a four-character caption was cut short while the view had room to spare.
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i]->IsAutoSize() && widths[i] + 2 > columns[i]->GetWidth()) columns[i]->SetWidth(widths[i] + 2);
}

int CViewStockQuery::UpdateDisplay() {
  m_pGrid->Populate();
  SetUpdateTime(m_strServerTime);
  if (IsUserQuery()) ShowNoDataMessage(m_nRows);
  return m_nRows;
}

// ---- The day's orders ----

namespace {

constexpr UINT kOrderTradeTypeComboId = 671;
constexpr UINT kOrderStatusComboId = 672;
// The filters' items: caption and item data.
const std::pair<UINT, int> kOrderTradeTypes[] = {{37287, 0}, {37288, 1}, {37289, 2}};
// The futures and options trade types: every kind, futures, options, and again every kind under
// the word the other lists give it; a view with its status filter hidden lists the first three.
const std::pair<UINT, int> kOrderFutOptKinds[] = {{37292, 7}, {37290, 5}, {37291, 6}, {37293, 8}};
constexpr int kFutOptKindFutures = 5, kFutOptKindOptions = 6;
// All orders, the working ones, the pre-orders.
const std::pair<UINT, int> kOrderStatuses[] = {{37285, 0}, {37286, 1}, {kStrFilterPreOrders, 2}};
constexpr int kStatusPreOrders = 2;

}  // namespace

BEGIN_MESSAGE_MAP(CViewStockOrders, CViewStockQuery)
ON_WM_CREATE()
ON_BN_CLICKED(750, OnCheckAll)
ON_BN_CLICKED(751, OnCheckNone)
ON_BN_CLICKED(752, OnCheckBuys)
ON_BN_CLICKED(753, OnCheckSells)
ON_BN_CLICKED(754, OnCancelChecked)
ON_CBN_SELCHANGE(kOrderTradeTypeComboId, OnFilterChanged)
ON_CBN_SELCHANGE(kOrderStatusComboId, OnFilterChanged)
END_MESSAGE_MAP()

CViewStockOrders::CViewStockOrders() { SetTitleText(TradeString(kStrTitleOrders)); }

void CViewStockOrders::SetTradeType(DWORD dwType) {
  const BOOL wasFutOpt = IsFutOpt();
  CViewStockQuery::SetTradeType(dwType);
  SetTitleText(TradeString(IsFutOpt() ? kStrTitleFutOrders : kStrTitleOrders));
  if (wasFutOpt != IsFutOpt()) FillTradeTypeFilter();
  if (wasFutOpt != IsFutOpt() && GetSafeHwnd() != nullptr) {
    ClearGrid(m_pGrid);
    // The futures rows have cells of their own: the columns follow the kind of order.
    BuildColumns();
    InitColumns();
    m_pGrid->Populate();
    // The accounts of the other kind leave the combo.
    ShowActiveService();
  }
}

int CViewStockOrders::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewStockQuery::OnCreate(lpcs) == -1) return -1;
  // The five grid buttons follow the query button; the account and status labels move right.
  const int widths[5] = {44, 52, 64, 64, 72};
  int x = 462;
  for (int i = 0; i < 5; ++i) {
    if (!m_gridButtons[i].Create(TradeString(kStrGridButtonFirst + i), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP,
                                 CRect(x, 3, x + widths[i], 27), this, 750 + i))
      return -1;
    if (CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT))) m_gridButtons[i].SetFont(font, FALSE);
    m_gridButtons[i].SetXButtonStyle(BS_XT_WINXP_COMPAT | BS_XT_SHOWFOCUS, FALSE);
    x += widths[i] + 4;
  }
  // The filters of the stock view; the edition's order views make their own in their place.
  if (GetRuntimeClass() == RUNTIME_CLASS(CViewStockOrders) || GetRuntimeClass() == RUNTIME_CLASS(CViewQuery) ||
      GetRuntimeClass() == RUNTIME_CLASS(CViewQueryNext) || GetRuntimeClass() == RUNTIME_CLASS(CViewPreOrders)) {
    const DWORD combo = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
    const std::pair<CComboBox*, UINT> combos[] = {{&m_tradeTypeCombo, kOrderTradeTypeComboId},
                                                  {&m_statusCombo, kOrderStatusComboId}};
    for (const auto& [box, id] : combos) {
      if (!box->Create(combo, CRect(x, 3, x + 84, 203), this, id)) return -1;
      if (CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT))) box->SetFont(font, FALSE);
      x += 88;
    }
    for (const auto& [caption, data] : kOrderStatuses)
      m_statusCombo.SetItemData(m_statusCombo.AddString(TradeString(caption)), static_cast<DWORD_PTR>(data));
    m_statusCombo.SetCurSel(0);
    FillTradeTypeFilter();
  }
  const int shift = x - 462;
  for (CWnd* w : {static_cast<CWnd*>(&m_accountLabel), static_cast<CWnd*>(&m_statusLabel)}) {
    CRect rc;
    w->GetWindowRect(&rc);
    ScreenToClient(&rc);
    rc.OffsetRect(shift, 0);
    w->MoveWindow(rc);
  }
  return 0;
}

void CViewStockOrders::FillTradeTypeFilter() {
  if (m_tradeTypeCombo.GetSafeHwnd() == nullptr) return;
  m_tradeTypeCombo.ResetContent();
  if (IsFutOpt()) {
    // Without the status filter the two-leg orders are not offered apart.
    const bool allKinds = m_statusCombo.GetSafeHwnd() == nullptr || m_statusCombo.IsWindowEnabled();
    const size_t count = allKinds ? std::size(kOrderFutOptKinds) : 3;
    for (size_t i = 0; i < count; ++i)
      m_tradeTypeCombo.SetItemData(m_tradeTypeCombo.AddString(TradeString(kOrderFutOptKinds[i].first)),
                                   static_cast<DWORD_PTR>(kOrderFutOptKinds[i].second));
  } else {
    for (const auto& [caption, data] : kOrderTradeTypes)
      m_tradeTypeCombo.SetItemData(m_tradeTypeCombo.AddString(TradeString(caption)), static_cast<DWORD_PTR>(data));
  }
  // The entry at the position of the view's own stock trade type, else the first; the futures
  // view's trade type is no position among the kinds, so it starts with every kind.
  const int type = IsFutOpt() ? -1 : GetTradeType();
  m_tradeTypeCombo.SetCurSel(type >= 0 && type < m_tradeTypeCombo.GetCount() ? type : 0);
}

BOOL CViewStockOrders::PassesFilters(const COrder& order) const {
  // A disabled status filter (the single-filter view's) lists every order.
  if (m_statusCombo.GetSafeHwnd() != nullptr && m_statusCombo.IsWindowEnabled() && m_statusCombo.GetCurSel() >= 0 &&
      m_statusCombo.GetItemData(m_statusCombo.GetCurSel()) == 1 && order.RemainVol <= 0)
    return FALSE;
  if (m_tradeTypeCombo.GetSafeHwnd() == nullptr || m_tradeTypeCombo.GetCurSel() < 0) return TRUE;
  const int type = static_cast<int>(m_tradeTypeCombo.GetItemData(m_tradeTypeCombo.GetCurSel()));
  if (!IsFutOpt()) return type == order.TT;
  // Futures are futures and futures pairs, options the options and their pairs.
  const bool options = order.DealType == 2 || order.DealType == 3;
  if (type == kFutOptKindFutures) return !options;
  if (type == kFutOptKindOptions) return options;
  return TRUE;
}

CString CViewStockOrders::FormatOrderMessage(const COrder& order) {
  CString text;
  if (!order.StatusText.IsEmpty())
    text.Format("%s\r\n%s", order.StatusText.GetString(), TradeString(kStrOrderMessageHint).GetString());
  return text;
}

BOOL CViewStockOrders::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr != nullptr && hdr->idFrom == kReportGridId && hdr->code == static_cast<UINT>(XTP_NM_REPORT_HYPERLINK)) {
    const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
    const auto* rec = nm->nHyperlink >= 0 && nm->pRow != nullptr ? dynamic_cast<CStockTradeRec*>(nm->pRow->GetRecord())
                                                                 : nullptr;
    const CString text = rec != nullptr && rec->GetOrder() != nullptr ? FormatOrderMessage(*rec->GetOrder()) : CString();
    if (!text.IsEmpty()) ShowViewMessage(this, text, MB_ICONINFORMATION);
    if (pResult != nullptr) *pResult = 1;
    return TRUE;
  }
  return CViewStockQuery::OnNotify(wParam, lParam, pResult);
}

BOOL CViewStockOrders::ShowsPreOrders() const {
  if (m_bPreOrderView) return TRUE;
  return m_statusCombo.GetSafeHwnd() != nullptr && m_statusCombo.IsWindowEnabled() && m_statusCombo.GetCurSel() >= 0 &&
         static_cast<int>(m_statusCombo.GetItemData(m_statusCombo.GetCurSel())) == kStatusPreOrders;
}

void CViewStockOrders::RebuildColumns() {
  if (GetSafeHwnd() == nullptr) return;
  ClearGrid(m_pGrid);
  BuildColumns();
  InitColumns();
  m_pGrid->Populate();
}

void CViewStockOrders::HideStatusFilter() {
  if (m_statusCombo.GetSafeHwnd() == nullptr || !m_statusCombo.IsWindowEnabled()) return;
  CRect combo;
  m_statusCombo.GetWindowRect(&combo);
  m_statusCombo.ShowWindow(SW_HIDE);
  m_statusCombo.EnableWindow(FALSE);
  const int shift = combo.Width() + 4;
  for (CWnd* w : {static_cast<CWnd*>(&m_accountLabel), static_cast<CWnd*>(&m_statusLabel)}) {
    CRect rc;
    w->GetWindowRect(&rc);
    ScreenToClient(&rc);
    rc.OffsetRect(-shift, 0);
    w->MoveWindow(rc);
  }
}

void CViewStockOrders::OnFilterChanged() {
  // The pre-orders come in rows of their own: the columns follow the choice.
  if (ShowsPreOrders() != m_bPreOrderColumns) RebuildColumns();
  else ApplyTradeTypeColumns();
  SetUserQuery(TRUE);
  Query();
}

void CViewStockOrders::CheckAll(BOOL bCheck) {
  m_pGrid->SetAllChecked(bCheck, 0);
  m_pGrid->Populate();
}

void CViewStockOrders::CheckBySide(BOOL bBuy) {
  CXTPReportRecords* records = m_pGrid->GetRecords();
  for (int i = 0; records != nullptr && i < records->GetCount(); ++i) {
    auto* rec = dynamic_cast<CStockTradeRec*>(records->GetAt(i));
    if (rec == nullptr || rec->GetOrder() == nullptr) continue;
    m_pGrid->SetRecordCheck(rec, 0, rec->GetOrder()->BS == (bBuy ? 'B' : 'S'));
  }
  m_pGrid->Populate();
}

int CViewStockOrders::CancelChecked() {
  if (m_pGrid->GetRecords() == nullptr || m_pGrid->GetRecords()->GetCount() == 0) return 5;
  std::vector<COrder> checked;
  CollectCheckedOrdersEx(m_pGrid, checked, 0);
  if (checked.empty()) {
    // A hint, not a warning: the plain box.
    ShowViewMessage(this, TradeString(kStrNothingChecked), 0);
    return 5;
  }
  return RunCheckedOrderCommand(0);
}

// ---- The day's orders under one filter ----

BEGIN_MESSAGE_MAP(CViewQueryNext, CViewQuery)
ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {
// The single-filter view's titles: stock orders, futures and options orders.
constexpr UINT kStrTitleOneFilter = 37309, kStrTitleOneFilterFutOpt = 37310;
constexpr UINT kStrColOrderedOneFilter = 61012;
}  // namespace

CViewQueryNext::CViewQueryNext() { SetTitleText(TradeString(kStrTitleOneFilter)); }

void CViewQueryNext::SetTradeType(DWORD dwType) {
  CViewQuery::SetTradeType(dwType);
  SetTitleText(TradeString(IsFutOpt() ? kStrTitleOneFilterFutOpt : kStrTitleOneFilter));
}

void CViewQueryNext::ApplyTradeTypeColumns() {
  CViewQuery::ApplyTradeTypeColumns();
  if (m_bPreOrderColumns || m_pGrid == nullptr || m_pGrid->GetColumns() == nullptr) return;
  CXTPReportColumns* columns = m_pGrid->GetColumns();
  const int first = IsFutOpt() ? 11 : 8;
  for (int item : {first, first + 1})
    if (CXTPReportColumn* col = columns->Find(item)) col->SetVisible(FALSE);
  // Board lots ordered have the single-filter list's own caption; odd lots keep their shares.
  if (!IsFutOpt() && TradeTypeShown() != 1)
    if (CXTPReportColumn* ordered = columns->Find(6)) ordered->SetCaption(TradeString(kStrColOrderedOneFilter));
  if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
}

int CViewQueryNext::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewQuery::OnCreate(lpcs) == -1) return -1;
  // The one filter left is the trade type: the status filter goes and what follows it closes up.
  HideStatusFilter();
  FillTradeTypeFilter();
  return 0;
}

// ---- The day's pre-orders ----

BEGIN_MESSAGE_MAP(CViewPreOrders, CViewStockOrders)
ON_WM_CREATE()
END_MESSAGE_MAP()

CViewPreOrders::CViewPreOrders() {
  m_bPreOrderView = TRUE;
  SetTitleText(TradeString(kStrTitlePreOrders));
}

void CViewPreOrders::SetTradeType(DWORD dwType) {
  CViewStockOrders::SetTradeType(dwType);
  SetTitleText(TradeString(IsFutOpt() ? kStrTitleFutPreOrders : kStrTitlePreOrders));
}

int CViewPreOrders::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewStockOrders::OnCreate(lpcs) == -1) return -1;
  HideStatusFilter();
  return 0;
}

void CViewStockOrders::BuildColumns() {
  m_bPreOrderColumns = ShowsPreOrders();
  if (m_bPreOrderColumns && IsFutOpt()) Build(m_pGrid, kFutPreOrderColumns);
  else if (m_bPreOrderColumns) Build(m_pGrid, kPreOrderColumns);
  else if (IsFutOpt()) Build(m_pGrid, kFutOrderColumns);
  else Build(m_pGrid, kOrderColumns);
  ApplyTradeTypeColumns();
}

int CViewStockOrders::TradeTypeShown() const {
  return m_tradeTypeCombo.GetSafeHwnd() != nullptr && m_tradeTypeCombo.GetCurSel() >= 0
             ? static_cast<int>(m_tradeTypeCombo.GetItemData(m_tradeTypeCombo.GetCurSel()))
             : 0;
}

void CViewStockOrders::ApplyTradeTypeColumns() {
  if (m_bPreOrderColumns || IsFutOpt() || m_pGrid == nullptr || m_pGrid->GetColumns() == nullptr) return;
  const int type = TradeTypeShown();
  CXTPReportColumns* columns = m_pGrid->GetColumns();
  // After-hours orders trade at the close: no price of their own.
  if (CXTPReportColumn* price = columns->Find(7)) price->SetVisible(type == 0 || type == 1);
  const std::pair<int, UINT> captions[] = {{6, type == 1 ? kStrColOddOrdered : kStrColFirst + 9},
                                           {8, type == 1 ? kStrColOddWorking : kStrColFirst + 11},
                                           {9, type == 1 ? kStrColOddFilled : kStrColFilled}};
  for (const auto& [item, caption] : captions)
    if (CXTPReportColumn* col = columns->Find(item)) col->SetCaption(TradeString(caption));
  if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
}

BOOL CViewStockOrders::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  if (IsFutOpt()) return YorvPRequest_TFXQueryAll(pObject, ppRequest, nullptr);
  ITSParam* param = YorvPCreateTSParam();
  param->AddText("0");  // every order of the day, not only the working ones
  const BOOL ok = YorvPRequest_QueryAll(pObject, ppRequest, param);
  param->Release();
  return ok;
}

int CViewStockOrders::AddRows(ITSResult* pResult) {
  if (IsFutOpt())
    return EachRecord(pResult, YorvPResult_TFXQueryAll, [this](const YorvP_RECORD* rec) {
      auto order = std::make_unique<COrder>();
      if (!order->ImportQueryFutOptData(rec)) return false;
      // The answer's pre-order flag (field 25).
      const BOOL preOrder = rec->Field(25) == "1";
      if (!PassesFilters(*order) || (ShowsPreOrders() && !preOrder)) return false;
      FillOrderAccount(order.get());
      order->PriceDecimals = order->DealType == 2 ? 1 : 0;
      order->PriceDecimals2 = order->PriceDecimals;
      // The answer names the price type by its letter: a market order shows as one.
      if (rec->Field(11) == "M") order->PT = 4;
      // The answer's average fill price (field 24), empty before a fill.
      if (!rec->Field(24).IsEmpty()) order->Price2 = std::atof(rec->Field(24).GetString());
      CPtrArray* buttons = new CPtrArray;
      // A working order is cancelled or changed from its row; details are the stock rows' only.
      if (order->RemainVol > 0) {
        buttons->Add(MakeCellButton(6901, TradeString(kStrCancelButton)));
        buttons->Add(MakeCellButton(6902, TradeString(kStrModifyButton)));
      }
      if (ShowsPreOrders()) m_pGrid->AddRecord(new CFutOptQueryPreOrder(FALSE, buttons, order.release(), TRUE));
      // A two-leg order's second leg is a row under it.
      else m_pGrid->AddRecord(new CFutOptQueryOrder(FALSE, buttons, order.release(), TRUE, std::make_unique<CPtrArray>()));
      return true;
    });
  return EachRecord(pResult, YorvPResult_QueryAll, [this](const YorvP_RECORD* rec) {
    auto order = std::make_unique<COrder>();
    if (!order->ImportQueryResData(rec)) return false;
    // The answer's pre-order flag (field 9).
    const BOOL preOrder = rec->Field(9) == "1";
    if (!PassesFilters(*order) || (ShowsPreOrders() && !preOrder)) return false;
    FillOrderAccount(order.get());
    if (!rec->Field(21).IsEmpty()) order->AccDeal = rec->Field(21);
    // The answer's average fill price (field 24), empty before a fill.
    if (!rec->Field(24).IsEmpty()) order->Price2 = std::atof(rec->Field(24).GetString());
    order->PriceDecimals = 2;
    auto buttons = std::make_unique<CPtrArray>();
    if (order->RemainVol > 0) {
      buttons->Add(MakeCellButton(6901, TradeString(kStrCancelButton)));
      buttons->Add(MakeCellButton(6902, TradeString(kStrModifyButton)));
    }
    if (ShowsPreOrders()) {
      m_pGrid->AddRecord(new CStockQueryPreOrderRec(FALSE, std::move(buttons), std::move(order), TRUE));
      return true;
    }
    buttons->Add(MakeCellButton(6914, TradeString(kStrDetailButton)));
    buttons->Add(MakeCellButton(kCmdReorder, TradeString(kStrReorderButton)));
    m_pGrid->AddRecord(new CStockQueryRec(FALSE, buttons.release(), order.release(), TRUE));
    return true;
  });
}

int CViewStockOrders::ConfirmCommand(UINT nCommand, std::vector<COrder>& orders) {
  if (nCommand == kCmdReorder) {
    // The order again, as it was placed, into the order form; nothing is sent from here.
    if (orders.size() == 1) {
      COrder again = orders[0];
      // The order as it stands now (after any decrease); an order that names no second
      // quantity is placed again at its own, never at none.
      if (again.Vol2 > 0) again.Vol = again.Vol2;
      again.OrderNo.Empty();
      again.OID.Empty();
      again.MatchVol = again.RemainVol = again.CancelVol = 0;
      again.StatusText.Empty();
      again.Flags = 0;
      // Placed again it takes its price from the side it trades on: a buy from the buy-side
      // quote, a sell from the sell-side one.
      again.PT = again.BS == 'B' ? 1 : again.BS == 'S' ? 2 : 0;
      if (const TradeAccount* account = GetSelectedAccount()) {
        again.AccDeal = account->strId;
        again.AccKey = account->strKey;
      }
      // On the desktop the order goes to the desktop's order view; elsewhere to the frame's order form.
      if (!PostOrderToOrderView(again)) HandToOrderForm(this, again);
    }
    return 6;
  }
  if (nCommand == 6914) {
    // The detail window asks for the order on its own; nothing is sent from here.
    if (orders.size() == 1) {
      auto* order = new COrder(orders[0]);
      if (const TradeAccount* account = GetSelectedAccount()) {
        order->AccDeal = account->strId;
        order->AccKey = account->strKey;
      }
      RunDetailDialog(order);
    }
    return 6;
  }
  // Only a cancel or a change of an order still working goes on; SendOrder's form asks the user.
  if ((nCommand != 6901 && nCommand != 6902) || orders.empty()) return 6;
  if (IsFutOpt() && nCommand != 6901 && nCommand != 6902) return 6;
  // Of several checked orders only the working ones are cancelled.
  if (nCommand == 6901 && orders.size() > 1)
    orders.erase(std::remove_if(orders.begin(), orders.end(), [](const COrder& o) { return o.RemainVol <= 0; }),
                 orders.end());
  if (orders.empty()) return 6;
  for (const COrder& o : orders)
    if (o.RemainVol <= 0) return 6;
  if (nCommand == 6902) return orders.size() == 1 && RunModifyDialog(orders[0]) == IDOK ? 7 : 6;
  return 7;
}

INT_PTR CViewStockOrders::RunDetailDialog(COrder* pOrder) {
  COrderDetailDlg dialog(pOrder, this);
  return dialog.DoModal();
}

INT_PTR CViewStockOrders::RunModifyDialog(COrder& order) {
  COrderModify dialog(&order, this);
  if (CDealMgr* deal = DealMgr()) dialog.SetCreditType(deal->GetCreditType());
  return dialog.DoModal();
}

namespace {
constexpr UINT kStrOrderNotOpen = 62257;        // "委託 %s 已不能刪單，請重新查詢"
constexpr UINT kStrOrderFilled = 62274;         // "委託 %s 已全部成交，不能刪單"
constexpr UINT kStrOrderCancelled = 62275;      // "委託 %s 已刪單"
constexpr UINT kStrOrdersNotReadAgain = 62276;  // the orders could not be read again

// An order of the day as both the rows and a reading again name it: its number and the
// service's id of it, which tell apart orders of several accounts that share a number.
CString DayOrderKey(const COrder& o) { return o.OrderNo + "\n" + o.OID; }
}  // namespace

BOOL CViewStockOrders::ReadDayOrdersAgain(std::map<CString, COrder>* now) {
  now->clear();
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal != nullptr ? deal->GetTSObject(deal->GetActServiceTSID()) : nullptr;
  if (ts == nullptr) return FALSE;
  ITSRequest* request = nullptr;
  ITSResult* result = nullptr;
  std::vector<YorvP_ACCOUNT_INFO> blocks;
  BOOL ok = BuildRequest(ts, &request) && request != nullptr && AddAccountsToRequest(ts, blocks) && !blocks.empty();
  for (size_t i = 0; ok && i < blocks.size(); ++i) ok = request->AddAccount(&blocks[i]) >= 0;
  for (YorvP_ACCOUNT_INFO& b : blocks) std::memset(b.Password, 0, sizeof b.Password);
  if (ok) ok = deal->HandleRequest(request, &result, 30) && result != nullptr && result->GetResultCode() == 0;
  CPtrArray records;
  if (ok) ok = IsFutOpt() ? YorvPResult_TFXQueryAll(result, &records) : YorvPResult_QueryAll(result, &records);
  for (INT_PTR i = 0; ok && i < records.GetSize(); ++i) {
    const auto* rec = static_cast<const YorvP_RECORD*>(records.GetAt(i));
    COrder order;
    if (!(IsFutOpt() ? order.ImportQueryFutOptData(rec) : order.ImportQueryResData(rec)) || order.OrderNo.IsEmpty())
      continue;
    // What was cancelled of it: the ordered less what the answer says is left of it uncancelled.
    order.CancelVol = std::max(0, order.Vol - std::atoi(rec->Field(IsFutOpt() ? 18 : 22).GetString()));
    (*now)[DayOrderKey(order)] = order;
  }
  if (result != nullptr) result->Release();
  if (request != nullptr) request->Release();
  ts->Release();
  return ok;
}

int CViewStockOrders::PrepareOrders(std::vector<COrder>& out, UINT, std::vector<COrder>& orders) {
  // The rows are the view's last answer, and an order may have been filled or cancelled since:
  // the orders are read again from the service just before a cancel or a change goes out, and
  // one that is no longer working there is not sent; the refusal says why.
  std::map<CString, COrder> now;
  if (!ReadDayOrdersAgain(&now)) {
    ShowViewMessage(this, TradeString(kStrOrdersNotReadAgain), MB_ICONEXCLAMATION);
    return 6;
  }
  for (const COrder& o : orders) {
    auto it = o.OrderNo.IsEmpty() ? now.end() : now.find(DayOrderKey(o));
    if (it != now.end() && it->second.RemainVol > 0) continue;
    UINT why = kStrOrderNotOpen;
    if (it != now.end()) why = it->second.CancelVol > 0 ? kStrOrderCancelled : it->second.MatchVol > 0 ? kStrOrderFilled : why;
    CString reason;
    reason.Format(TradeString(why), o.OrderNo.GetString());
    ShowViewMessage(this, reason, MB_ICONEXCLAMATION);
    return 6;
  }
  return PutUnderServiceAccounts(out, orders);
}

int CViewStockOrders::PutUnderServiceAccounts(std::vector<COrder>& out, const std::vector<COrder>& orders) {
  const TradeAccount* account = GetSelectedAccount();
  for (COrder o : orders) {
    // The answer names the account without its branch; the order goes out under the service's.
    if (account != nullptr) {
      o.AccDeal = account->strId;
      o.AccKey = account->strKey;
    }
    out.push_back(o);
  }
  return out.empty() ? 6 : 8;
}

int CViewStockOrders::OnOrdersSent(UINT, std::vector<COrder>&, BOOL bSent, int) {
  if (bSent) PostMessage(WM_TRADE_REQUERY, 0, 0);
  return bSent ? 1 : 2;
}

// ---- Holdings ----

// ---- Unrealised gains ----

namespace {

constexpr UINT kKindComboId = 671;
constexpr UINT kSymbolEditId = 1121;
constexpr UINT kExportButtonId = 745;
constexpr UINT kExportPicture = 94, kStrExportTip = 57890;
constexpr int kExportSide = 26;
constexpr int kSymbolEditWidth = 90;

#define GCOL(item, caption, width, align, edit, sortable, visible, autosize) \
  { RUNTIME_CLASS(CLombReportCol), item, caption, width, -1, sortable, align, edit, visible, autosize }
const ReportColumnDef kUnGainsColumns[] = {
    GCOL(0, 61269, 60, kCenter, false, true, true, true),   GCOL(1, 61034, 60, kCenter, false, true, true, true),
    GCOL(2, 61128, 60, kCenter, false, true, true, true),   GCOL(3, 61042, 60, kCenter, false, true, true, true),
    GCOL(4, 61111, 60, kRight, false, true, true, true),    GCOL(5, 61154, 60, kRight, false, true, true, true),
    GCOL(6, 61282, 60, kRight, false, true, true, true),    GCOL(7, 61105, 60, kRight, false, true, true, true),
    GCOL(8, 61270, 60, kRight, false, true, true, true),    GCOL(9, 61271, 60, kRight, false, true, true, true),
    GCOL(10, 61272, 60, kRight, false, true, true, true),   GCOL(11, 61273, 60, kRight, false, true, true, true),
    GCOL(12, 61274, 60, kRight, false, true, true, true),   GCOL(13, 61275, 60, kRight, true, true, true, true),
    GCOL(14, 61278, 38, kCenter, false, false, true, false), GCOL(15, 61276, 60, kRight, false, true, true, true),
    GCOL(16, 61277, 60, kRight, false, true, true, true),   GCOL(17, 61080, 38, kCenter, false, false, true, false),
};
#undef GCOL

// The kind filter's items: the item data of each caption.
const std::pair<UINT, int> kKindFilters[] = {{61352, 4}, {61353, 0}, {61354, 1}, {61355, 2}, {61356, 3}};

}  // namespace

BEGIN_MESSAGE_MAP(CViewPlaxStockUnGains, CViewStockQuery)
ON_WM_CREATE()
ON_WM_SIZE()
ON_CBN_SELCHANGE(kKindComboId, OnKindChanged)
ON_BN_CLICKED(kExportButtonId, OnExport)
ON_BN_CLICKED(kQueryButtonId, OnGainsQuery)
ON_CBN_SELCHANGE(kAccountComboId, OnGainsAccountChange)
END_MESSAGE_MAP()

CViewPlaxStockUnGains::CViewPlaxStockUnGains() {
  SetTitleText(TradeString(kStrTitleGains));
  EnsureSummaryTable();
}

int CViewPlaxStockUnGains::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewStockQuery::OnCreate(lpcs) == -1) return -1;
  const DWORD child = WS_CHILD | WS_VISIBLE;
  // The symbol box sits after the query button; the account and status labels move past it.
  m_symbolEdit.Create(child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, CRect(464, 4, 464 + kSymbolEditWidth, 26), this,
                      kSymbolEditId);
  for (CWnd* w : {static_cast<CWnd*>(&m_accountLabel), static_cast<CWnd*>(&m_statusLabel)}) {
    CRect rc;
    w->GetWindowRect(&rc);
    ScreenToClient(&rc);
    rc.OffsetRect(kSymbolEditWidth + 8, 0);
    w->MoveWindow(rc);
  }
  m_kindCombo.Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 3, 100, 203), this, kKindComboId);
  for (const auto& [caption, data] : kKindFilters) {
    const int at = m_kindCombo.AddString(TradeString(caption));
    m_kindCombo.SetItemData(at, static_cast<DWORD_PTR>(data));
  }
  m_kindCombo.SetCurSel(0);
  if (m_exportButton.Create("", child | BS_PUSHBUTTON | BS_CENTER, CRect(0, 2, kExportSide, 2 + kExportSide), this, kExportButtonId)) {
    m_exportButton.SetBitmap(kExportPicture, 24, 24, 0, RGB(192, 192, 192));
    if (m_exportTip.Create(this)) m_exportTip.AddWindowTool(&m_exportButton, TradeString(kStrExportTip));
  }
  if (CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT))) m_symbolEdit.SetFont(font, FALSE);
  CReportSummaryTable* table = GetSummaryTable();
  for (int row = 0; row < 4; ++row) {
    table->SetCell(0, row, TradeString(row == 0 ? 62099 : 61221 + row), CReportSummaryTable::kAlignRight, TRUE);
    table->SetCell(1, row, CString(), CReportSummaryTable::kAlignCenter, FALSE);
    table->SetCell(2, row, TradeString(59255), 0, FALSE);
  }
  table->SetFlaggedBackColor(GetColor(18));
  table->ResetColumns();
  WidenColumnsToContent();
  return 0;
}

void CViewPlaxStockUnGains::BuildColumns() { BuildReportColumns(m_pGrid, kUnGainsColumns, 18); }

BOOL CViewPlaxStockUnGains::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  ITSParam* param = YorvPCreateTSParam();
  if (param == nullptr) return FALSE;
  param->AddText("");
  const BOOL ok = YorvPRequest_MIXQueryData(pObject, ppRequest, "eUnGains", param);
  param->Release();
  return ok;
}

int CViewPlaxStockUnGains::AddRows(ITSResult*) { return 0; }

int CViewPlaxStockUnGains::ParseResult(ITSResult* pResult) {
  CViewStockQuery::ParseResult(nullptr);
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (pResult != nullptr && pResult->GetServerTime(&y, &mo, &d, &h, &mi, &s))
    m_strServerTime.Format("%04d%02d%02d %02d%02d%02d", y, mo, d, h, mi, s);
  m_strAnswer = pResult != nullptr ? CString(pResult->GetXml()) : CString();
  return ParseUnGains(m_strAnswer);
}

int CViewPlaxStockUnGains::ParseUnGains(const CString& strXml) {
  ClearGrid(m_pGrid);
  ClearSummary();
  m_nRows = 0;
  MSXML2::IXMLDOMDocument doc;
  if (strXml.IsEmpty() || !CXMLHelper::ParseXML(strXml, doc)) {
    m_pGrid->Populate();
    return 0;
  }
  MSXML2::IXMLDOMNode data = doc.selectSingleNode("/Info/Data");
  if (!data) data = doc.selectSingleNode("//Info/Data");
  if (data) {
    if (MSXML2::IXMLDOMNode global = data.selectSingleNode("Global")) {
      m_summary.assign(4, 0.0);
      static const char* const kNames[] = {"AssetsNet", "CRAmt", "DBAmt", "UnGainsAmt"};
      for (int i = 0; i < 4; ++i) CXmlUtil::GetValue(global, kNames[i], m_summary[static_cast<size_t>(i)]);
    }
    CStringArray values;
    for (MSXML2::IXMLDOMNode row = data.FirstChildElement("Row"); row; row = row.NextSiblingElement("Row")) {
      if (!ReadXmlAttributes(row, kUnGainsRowAttrs, &values)) continue;
      auto holding = std::make_shared<CUnGainsData>();
      holding->LoadRow(values);
      if (MSXML2::IXMLDOMNode lots = row.GetfirstChild()) {
        for (MSXML2::IXMLDOMNode lot = lots.GetfirstChild(); lot; lot = lot.GetnextSibling()) {
          if (!ReadXmlAttributes(lot, kUnGainsDetailAttrs, &values)) continue;
          auto item = std::make_unique<CUnGainsData>();
          item->strStockId = holding->strStockId;
          item->strStockName = holding->strStockName;
          item->LoadDetail(values);
          holding->lots.push_back(std::move(item));
        }
      }
      if (!MatchSymbolFilter(holding->strStockId) || !MatchKindFilter(holding->nKind)) continue;
      if (const TradeAccount* account = FindAccount(holding->strAccountId)) holding->strAccountName = account->strDisplay;
      m_pGrid->AddRecord(new CPlaxStockUnGainsRec(holding));
      ++m_nRows;
    }
  }
  m_pGrid->Populate();
  // The columns fill the grid's width; when they do not all fit, the account column gives up its
  // room first, down to 60 pixels.
  const std::pair<int, int> fit{0, 60};
  m_pGrid->AutoFitColumns(TRUE, &fit);
  return 1;
}

int CViewPlaxStockUnGains::UpdateDisplay() {
  const int rows = CViewStockQuery::UpdateDisplay();
  FillSummary();
  LayoutSummary();
  return rows;
}

void CViewPlaxStockUnGains::FillSummary() {
  CReportSummaryTable* table = GetSummaryTable();
  if (table == nullptr || table->GetListCtrl().GetSafeHwnd() == nullptr) return;
  for (int row = 0; row < 4; ++row) {
    CString text;
    if (m_summary.size() == 4) text.Format("%.0f", m_summary[static_cast<size_t>(row)]);
    table->SetCell(1, row, text.IsEmpty() ? text : COrderUtil::ConvertNumber(text, -1), CReportSummaryTable::kAlignCenter,
                   FALSE);
  }
  table->Fill();
}

void CViewPlaxStockUnGains::LayoutSummary() {
  CReportSummaryTable* table = GetSummaryTable();
  if (table == nullptr || table->GetListCtrl().GetSafeHwnd() == nullptr || m_pGrid->GetSafeHwnd() == nullptr) return;
  CListCtrl& list = table->GetListCtrl();
  CRect rc;
  GetClientRect(&rc);
  rc.top = GetTitleHeight();
  rc.bottom -= GetFooterWndHeight();
  if (m_summary.size() != 4) {
    list.ShowWindow(SW_HIDE);
  } else {
    CClientDC dc(this);
    const int rowHeight = dc.GetTextExtent(ACP("國")).cy * 16 / 10 + 1;
    const int height = std::min<int>(rc.Height(), 4 * rowHeight + 2);
    list.MoveWindow(rc.left, rc.bottom - height, std::min<int>(rc.Width(), 240), height);
    for (int c = 0; c < 3; ++c) list.SetColumnWidth(c, 80);
    list.ShowWindow(SW_SHOW);
    rc.bottom -= height;
  }
  m_pGrid->MoveWindow(rc.left, rc.top, rc.Width(), std::max<int>(0, rc.Height()));
}

void CViewPlaxStockUnGains::OnSize(UINT nType, int cx, int cy) {
  CViewStockQuery::OnSize(nType, cx, cy);
  if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0) LayoutSummary();
}

void CViewPlaxStockUnGains::RecalcTitleLayout(int nMode) {
  CViewStockQuery::RecalcTitleLayout(nMode);
  if (m_exportButton.GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  CRect rc;
  m_exportButton.GetWindowRect(&rc);
  ScreenToClient(&rc);
  const int x = client.right - rc.Width() - 3;
  m_exportButton.ShowWindow(x > 0 ? SW_SHOW : SW_HIDE);
  if (x <= 0) return;
  // The status text gives way to the button; the query button does not: the export goes.
  for (CWnd* w : {static_cast<CWnd*>(&m_statusLabel), static_cast<CWnd*>(&m_queryButton)}) {
    if (w->GetSafeHwnd() == nullptr) continue;
    w->ShowWindow(SW_SHOW);
    CRect at;
    w->GetWindowRect(&at);
    ScreenToClient(&at);
    if (at.right + 3 <= x) continue;
    if (w == &m_queryButton) m_exportButton.ShowWindow(SW_HIDE);
    else w->ShowWindow(SW_HIDE);
  }
  m_exportButton.MoveWindow(x, rc.top, rc.Width(), rc.Height());
}

void CViewPlaxStockUnGains::SetTradeService(LPCSTR pszServiceId, BOOL bConnected) {
  CViewStockQuery::SetTradeService(pszServiceId, bConnected);
  m_strAnswer.Empty();
  ClearGrid(m_pGrid);
  ClearSummary();
  FillSummary();
  LayoutSummary();
}

void CViewPlaxStockUnGains::OnQueryState(int nState) {
  if (m_queryButton.GetSafeHwnd() != nullptr) m_queryButton.EnableWindow(nState != 0);
  if (m_combo.GetSafeHwnd() != nullptr) m_combo.EnableWindow(nState != 0);
}

BOOL CViewPlaxStockUnGains::MatchSymbolFilter(const CString& strStockId) const {
  if (m_strSymbolFilter.IsEmpty()) return TRUE;
  return m_strSymbolFilter.CompareNoCase(strStockId) == 0;
}

BOOL CViewPlaxStockUnGains::MatchKindFilter(int nKind) const {
  const int sel = m_kindCombo.GetSafeHwnd() != nullptr ? m_kindCombo.GetCurSel() : 0;
  if (sel < 0) return FALSE;
  const int data = m_kindCombo.GetSafeHwnd() != nullptr ? static_cast<int>(m_kindCombo.GetItemData(sel)) : 4;
  switch (data) {
    case 4: return TRUE;
    case 0: return nKind == 1 || nKind == 2 || (nKind >= 5 && nKind <= 9);
    case 1: return nKind == 0 || nKind == 15;
    case 2: return nKind == 1 || nKind == 5 || nKind == 7;
    case 3: return nKind == 2 || nKind == 6 || nKind == 8;
    default: return FALSE;
  }
}

void CViewPlaxStockUnGains::OnInitialUpdate() {
  CViewStockQuery::OnInitialUpdate();
  if (m_pGrid == nullptr || m_pGrid->GetSafeHwnd() == nullptr) return;
  const std::pair<int, int> fit{0, 180};
  m_pGrid->AutoFitColumns(TRUE, &fit);
}

void CViewPlaxStockUnGains::OnGainsQuery() {
  if (m_queryButton.GetSafeHwnd() == nullptr || !m_queryButton.IsWindowEnabled()) return;
  SetUserQuery(TRUE);
  if (!OnAccountSelected(m_combo.GetCurSel(), TRUE)) return;
  CString text;
  if (m_symbolEdit.GetSafeHwnd() != nullptr) m_symbolEdit.GetWindowText(text);
  text.Trim();
  if (text.IsEmpty()) {
    m_strSymbolFilter.Empty();
    Query();
    return;
  }
  // The first word is the code; what the box shows after a resolution is "code name".
  const int end = text.FindOneOf(". ");
  CString code = end >= 0 ? text.Left(end) : text;
  code.MakeUpper();
  CString quoteId, name;
  if (!COrderUtil::ConvertSymbol(code, 0, &quoteId, &name)) return;
  const int dot = quoteId.Find('.');
  m_strSymbolFilter = dot > 0 ? quoteId.Left(dot) : quoteId;
  m_symbolEdit.SetWindowText(name.IsEmpty() ? m_strSymbolFilter : m_strSymbolFilter + " " + name);
  Query();
}

void CViewPlaxStockUnGains::OnGainsAccountChange() {
  OnSelChangeAccount();
  OnGainsQuery();
}

void CViewPlaxStockUnGains::OnKindChanged() {
  ParseUnGains(m_strAnswer);
  UpdateDisplay();
}

BOOL CViewPlaxStockUnGains::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  // Only the cell-button and value-changed notifications carry a row and a cell.
  if (hdr == nullptr || hdr->idFrom != kReportGridId ||
      (hdr->code != kNotifyCellButton && hdr->code != static_cast<UINT>(XTP_NM_REPORT_VALUECHANGED)))
    return CViewStockQuery::OnNotify(wParam, lParam, pResult);
  const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
  CXTPReportRecord* rec = nm->pRow != nullptr ? nm->pRow->GetRecord() : (nm->pItem != nullptr ? nm->pItem->GetRecord() : nullptr);
  auto* row = dynamic_cast<CPlaxStockUnGainsRec*>(rec);
  if (hdr->code == kNotifyCellButton) {
    if (pResult != nullptr) *pResult = 0;
    if (row == nullptr || row->GetHolding() == nullptr) return TRUE;
    if (static_cast<UINT>(nm->pt.x) == kUnGainsDetailCommand) {
      RunDetailDialog(row->GetHolding());
      // Asked again once the dialog is closed; a running query is waited for.
      PostMessage(WM_TRADE_REQUERY, 0, 0);
    } else if (static_cast<UINT>(nm->pt.x) == kUnGainsCalcCommand) {
      CalculateRow(row);
      m_pGrid->RedrawControl();
    }
    return TRUE;
  }
  if (hdr->code == static_cast<UINT>(XTP_NM_REPORT_VALUECHANGED)) {
    if (row != nullptr && row->GetHolding() != nullptr)
      if (auto* entry = dynamic_cast<CLombRecItemEdit*>(row->GetItem(13))) row->GetHolding()->dEnteredPrice = entry->GetValue();
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
  }
  return CViewStockQuery::OnNotify(wParam, lParam, pResult);
}

BOOL CViewPlaxStockUnGains::CalculateRow(CPlaxStockUnGainsRec* pRow) {
  CUnGainsData* holding = pRow != nullptr ? pRow->GetHolding() : nullptr;
  if (holding == nullptr || holding->dEnteredPrice == 0) return FALSE;
  CString xml;
  if (!RequestCalcGain(*holding, &xml)) return FALSE;
  MSXML2::IXMLDOMDocument doc;
  if (!CXMLHelper::ParseXML(xml, doc)) return FALSE;
  MSXML2::IXMLDOMNode data = doc.selectSingleNode("/Info/Data");
  if (!data) data = doc.selectSingleNode("//Info/Data");
  if (!data) return FALSE;
  BOOL shown = FALSE;
  CStringArray values;
  for (MSXML2::IXMLDOMNode item = data.GetfirstChild(); item; item = item.GetnextSibling()) {
    if (!ReadXmlAttributes(item, kUnGainsCalcAttrs, &values)) continue;
    pRow->SetCalcResult(values[6], values[7] + "%");
    shown = TRUE;
  }
  return shown;
}

BOOL CViewPlaxStockUnGains::RequestCalcGain(const CUnGainsData& h, CString* pXml) {
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal != nullptr ? deal->GetTSObject(deal->GetActServiceTSID()) : nullptr;
  if (ts == nullptr) return FALSE;
  auto whole = [](double d) {
    CString t;
    t.Format("%lld", static_cast<long long>(d));
    return t;
  };
  ITSParam* param = YorvPCreateTSParam();
  param->AddText(h.nKind == 5 ? "1" : h.nKind == 6 ? "2" : "0");
  param->AddText(h.strStockId);
  param->AddText(whole(h.dQty));
  param->AddText(whole(-h.dCost));
  param->AddText(h.strFeeRate);
  param->AddText(h.strTaxRate);
  param->AddText(h.strTaxGRate);
  for (double d : {h.dCrAmt, h.dCrInt, h.dDnAmt, h.dGtAmt, h.dDnInt, h.dGtInt, h.dHiAmt}) param->AddText(whole(d));
  CString price;
  price.Format("%.4f", h.dEnteredPrice);
  param->AddText(price);
  ITSRequest* request = nullptr;
  ITSResult* result = nullptr;
  std::vector<YorvP_ACCOUNT_INFO> blocks;
  BOOL ok = YorvPRequest_MIXQueryData(ts, &request, "eCalGain", param) && request != nullptr &&
            AddAccountsToRequest(ts, blocks) && !blocks.empty();
  for (size_t i = 0; ok && i < blocks.size(); ++i) ok = request->AddAccount(&blocks[i]) >= 0;
  for (YorvP_ACCOUNT_INFO& b : blocks) std::memset(b.Password, 0, sizeof b.Password);
  BOOL answered = FALSE;
  if (ok) {
    deal->HandleRequest(request, &result);
    if (result == nullptr) {
      ShowViewMessage(this, TradeString(60080), 0);
    } else if (result->GetResultCode() == 0) {
      if (pXml != nullptr) *pXml = result->GetXml();
      answered = TRUE;
    } else {
      CString text;
      const CString code = result->GetCodeText(), message = result->GetCodeMessage();
      if (!deal->XferErrorCode(result->GetResultCode(), text) && (!code.IsEmpty() || !message.IsEmpty()))
        text.Format("%s:%s\n%s:%s", TradeString(37438).GetString(), code.GetString(), TradeString(37439).GetString(),
                    message.GetString());
      ShowViewMessage(this, text, 0);
    }
  }
  if (result != nullptr) result->Release();
  if (request != nullptr) request->Release();
  param->Release();
  ts->Release();
  return answered;
}

INT_PTR CViewPlaxStockUnGains::RunDetailDialog(CUnGainsData* pHolding) {
  CUnGainsDetailDlg dialog(this);
  dialog.SetHolding(pHolding, GetStatusText());
  CDealMgr* deal = DealMgr();
  if (ITSObject* ts = deal != nullptr ? deal->GetTSObject(deal->GetActServiceTSID()) : nullptr) {
    std::vector<YorvP_ACCOUNT_INFO> blocks;
    if (AddAccountsToRequest(ts, blocks)) dialog.SetAccounts(blocks);
    for (YorvP_ACCOUNT_INFO& b : blocks) std::memset(b.Password, 0, sizeof b.Password);
    ts->Release();
  }
  return dialog.DoModal();
}

BOOL CViewPlaxStockUnGains::ExportCsv() {
  std::vector<int> columns;
  for (int i = 0; i <= 16; ++i)
    if (i != 14) columns.push_back(i);
  return ExportRowsToCsv(columns, -1);
}
