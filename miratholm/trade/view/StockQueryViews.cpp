#include "miratholm/trade/view/StockQueryViews.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/records/QueryRecords.h"
#include "miratholm/trade/orderentry/CViewTrade.h"
#include "miratholm/trade/view/CViewBookRate.h"
#include "miratholm/trade/view/CViewBookStock.h"
#include "miratholm/trade/view/CViewCustomHome.h"
#include "miratholm/trade/view/CViewLuskHKHolding.h"
#include "miratholm/trade/view/CViewLuskHKTradeM.h"
#include "miratholm/trade/view/COrderDetailDlg.h"
#include "miratholm/trade/view/COrderModifyDlg.h"
#include "miratholm/trade/view/CViewMatch.h"
#include "miratholm/trade/grid/TradeStrings.h"

IMPLEMENT_DYNAMIC(CViewStockQuery, CViewTitleReport)
IMPLEMENT_DYNCREATE(CViewStockOrders, CViewStockQuery)
IMPLEMENT_DYNCREATE(CViewStockHoldings, CViewStockQuery)
IMPLEMENT_DYNCREATE(CViewStockUnGains, CViewStockQuery)

void RegisterTradeViewClasses() {
  // Naming the classes keeps their registrations in the program: the stores cannot be dropped,
  // so a class of another object file of the library is linked in too.
  [[maybe_unused]] static CRuntimeClass* volatile classes[9];
  classes[0] = RUNTIME_CLASS(CViewStockOrders);
  classes[1] = RUNTIME_CLASS(CViewStockHoldings);
  classes[2] = RUNTIME_CLASS(CViewStockUnGains);
  classes[3] = RUNTIME_CLASS(CViewMatch);
  classes[4] = RUNTIME_CLASS(CViewBookStock);
  classes[5] = RUNTIME_CLASS(CViewBookRate);
  classes[6] = RUNTIME_CLASS(CViewLuskHKHolding);
  classes[7] = RUNTIME_CLASS(CViewCustomHome);
  classes[8] = RUNTIME_CLASS(CViewLuskHKTradeM);
  RegisterOrderEntryClasses();
}

namespace {

constexpr int kLeft = DT_LEFT | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;
constexpr int kCenter = DT_CENTER | DT_VCENTER;
#define COL(cls, item, caption, width, align) \
  { RUNTIME_CLASS(cls), item, kStrColFirst + (caption), width, -1, true, align, false, true, true }

const ReportColumnDef kOrderColumns[] = {
    {RUNTIME_CLASS(CLombRepColCheck), 0, kStrColFirst + 0, 36, -1, false, kCenter, true, true, false},
    COL(CLombReportCol, 1, 1, 132, kCenter),   COL(CLombReportCol, 2, 2, 90, kLeft),
    COL(CLombReportCol, 3, 3, 70, kCenter),   COL(CLombReportCol, 4, 4, 70, kCenter),
    COL(CLombReportCol, 5, 5, 50, kCenter),   COL(CLombReportCol, 6, 6, 70, kCenter),
    COL(CLombReportCol, 7, 7, 44, kCenter),   COL(CLombReportCol, 8, 8, 110, kLeft),
    COL(CLombReportCol, 9, 9, 60, kRight),    COL(CLombReportCol, 10, 10, 66, kRight),
    COL(CLombReportCol, 11, 11, 60, kRight),  COL(CLombReportCol, 12, 12, 60, kRight),
    COL(CLombReportCol, 13, 13, 66, kRight),  COL(CLombReportCol, 16, 14, 110, kLeft),
};

const ReportColumnDef kHoldingColumns[] = {
    COL(CLombReportCol, 0, 20, 110, kLeft),  COL(CLombReportCol, 1, 21, 48, kCenter),
    COL(CLombReportCol, 2, 22, 66, kRight),  COL(CLombReportCol, 3, 23, 70, kRight),
    COL(CLombReportCol, 4, 24, 66, kRight),  COL(CLombReportCol, 5, 25, 66, kRight),
    COL(CLombReportCol, 6, 26, 66, kRight),  COL(CLombReportCol, 7, 27, 66, kRight),
    COL(CLombReportCol, 8, 28, 70, kRight),  COL(CLombReportCol, 13, 29, 70, kRight),
    COL(CLombReportCol, 18, 30, 90, kRight),
};

const ReportColumnDef kGainsColumns[] = {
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

}  // namespace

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
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  m_strServerTime.Empty();
  if (pResult != nullptr && pResult->GetServerTime(&y, &mo, &d, &h, &mi, &s))
    m_strServerTime.Format("%04d%02d%02d %02d%02d%02d", y, mo, d, h, mi, s);
  return m_nRows;
}

int CViewStockQuery::UpdateDisplay() {
  m_pGrid->Populate();
  SetUpdateTime(m_strServerTime);
  if (IsUserQuery()) ShowNoDataMessage(m_nRows);
  return m_nRows;
}

// ---- The day's orders ----

BEGIN_MESSAGE_MAP(CViewStockOrders, CViewStockQuery)
ON_WM_CREATE()
ON_BN_CLICKED(750, OnCheckAll)
ON_BN_CLICKED(751, OnCheckNone)
ON_BN_CLICKED(752, OnCheckBuys)
ON_BN_CLICKED(753, OnCheckSells)
ON_BN_CLICKED(754, OnCancelChecked)
END_MESSAGE_MAP()

CViewStockOrders::CViewStockOrders() { SetTitleText(TradeString(kStrTitleOrders)); }

void CViewStockOrders::SetTradeType(DWORD dwType) {
  const BOOL wasFutOpt = IsFutOpt();
  CViewStockQuery::SetTradeType(dwType);
  SetTitleText(TradeString(IsFutOpt() ? kStrTitleFutOrders : kStrTitleOrders));
  if (wasFutOpt != IsFutOpt() && GetSafeHwnd() != nullptr) {
    ClearGrid(m_pGrid);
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
    x += widths[i] + 4;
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

void CViewStockOrders::CheckAll(BOOL bCheck) {
  m_pGrid->SetAllChecked(bCheck, 0);
  m_pGrid->Populate();
}

void CViewStockOrders::CheckBySide(BOOL bBuy) {
  CXTPReportRecords* records = m_pGrid->GetRecords();
  for (int i = 0; records != nullptr && i < records->GetCount(); ++i) {
    auto* rec = dynamic_cast<CStockQueryOrderRec*>(records->GetAt(i));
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
    ShowViewMessage(this, TradeString(kStrNothingChecked), MB_ICONEXCLAMATION);
    return 5;
  }
  return RunCheckedOrderCommand(0);
}

void CViewStockOrders::BuildColumns() { Build(m_pGrid, kOrderColumns); }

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
      FillOrderAccount(order.get());
      order->PriceDecimals = order->DealType == 2 ? 1 : 0;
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
      m_pGrid->AddRecord(new CStockQueryOrderRec(FALSE, buttons, order.release(), TRUE, nullptr));
      return true;
    });
  return EachRecord(pResult, YorvPResult_QueryAll, [this](const YorvP_RECORD* rec) {
    auto order = std::make_unique<COrder>();
    if (!order->ImportQueryResData(rec)) return false;
    FillOrderAccount(order.get());
    if (!rec->Field(21).IsEmpty()) order->AccDeal = rec->Field(21);
    // The answer's average fill price (field 24), empty before a fill.
    if (!rec->Field(24).IsEmpty()) order->Price2 = std::atof(rec->Field(24).GetString());
    order->PriceDecimals = 2;
    CPtrArray* buttons = new CPtrArray;
    if (order->RemainVol > 0) {
      buttons->Add(MakeCellButton(6901, TradeString(kStrCancelButton)));
      buttons->Add(MakeCellButton(6902, TradeString(kStrModifyButton)));
    }
    buttons->Add(MakeCellButton(6914, TradeString(kStrDetailButton)));
    m_pGrid->AddRecord(new CStockQueryOrderRec(FALSE, buttons, order.release(), TRUE, nullptr));
    return true;
  });
}

int CViewStockOrders::ConfirmCommand(UINT nCommand, std::vector<COrder>& orders) {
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
  COrderModifyDlg dialog(&order, this);
  return dialog.DoModal();
}

int CViewStockOrders::PrepareOrders(std::vector<COrder>& out, UINT, std::vector<COrder>& orders) {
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

int CViewStockOrders::OnOrdersSent(UINT, std::vector<COrder>&, BOOL bSent) {
  if (bSent) PostMessage(WM_TRADE_REQUERY, 0, 0);
  return bSent ? 1 : 2;
}

// ---- Holdings ----

CViewStockHoldings::CViewStockHoldings() { SetTitleText(TradeString(kStrTitleHoldings)); }

void CViewStockHoldings::BuildColumns() { Build(m_pGrid, kHoldingColumns); }

BOOL CViewStockHoldings::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  return YorvPRequest_QueryHolding(pObject, ppRequest, nullptr);
}

int CViewStockHoldings::AddRows(ITSResult* pResult) {
  return EachRecord(pResult, YorvPResult_QueryHolding, [this](const YorvP_RECORD* rec) {
    auto order = std::make_unique<COrder>();
    if (!order->ImportStockHoldingRec(rec)) return false;
    const double price = order->RTPrice;
    auto* row = new CStockHoldingRec(std::move(order));
    row->SetQuote(price);
    m_pGrid->AddRecord(row);
    return true;
  });
}

// ---- Unrealised gains ----

CViewStockUnGains::CViewStockUnGains() { SetTitleText(TradeString(kStrTitleGains)); }

void CViewStockUnGains::BuildColumns() { Build(m_pGrid, kGainsColumns); }

BOOL CViewStockUnGains::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  return YorvPRequest_UnGains(pObject, ppRequest, nullptr);
}

int CViewStockUnGains::AddRows(ITSResult* pResult) {
  return EachRecord(pResult, YorvPResult_UnGains, [this](const YorvP_RECORD* rec) {
    auto order = std::make_shared<COrder>();
    if (!ImportUnGainsRecord(rec, order.get())) return false;
    m_pGrid->AddRecord(new CViewStockUnrealizedGLOT0Rec(nullptr, order));
    return true;
  });
}
