/*
 * Fills two report grids from the trade service's answers, one for unrealised and one for realised
 * gains. In both views BuildRequest makes the request, BuildColumns lays out the grid, and AddRows
 * imports each record into a COrder, wraps it in a row and returns the number of holdings or sales
 * added. The unrealised view asks for all kinds of holding at once and filters the answer by the
 * kind combo, which also selects the columns, so the columns and the row class must follow the
 * same kind.
 */
#include "miratholm/trade/view/GainsViews.h"

#include <cstdlib>
#include <ctime>
#include <memory>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/common/text/DateUtil.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/records/QueryRecords.h"

// Registers the classes for creation by name through CRuntimeClass, so renaming one breaks whoever
// looks it up by its string.
IMPLEMENT_DYNCREATE(CViewStockUnrealizedGL, CViewStockQuery)
IMPLEMENT_DYNCREATE(CViewStockRealizedGL, CViewStockQuery)

namespace {

constexpr int kLeft = DT_LEFT | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;
constexpr int kCenter = DT_CENTER | DT_VCENTER;
// One column definition; just the item index, caption id, width and alignment vary, the remaining
// fields are the same in every table here.
#define COL(item, caption, width, align) \
  { RUNTIME_CLASS(CLombReportCol), item, caption, width, -1, true, align, false, true, true }

constexpr UINT kStrColCostBase = 62883, kStrColGainLessInterest = 62884, kStrColFinanced = 62885,
               kStrColCollateral = 62886, kStrColSalePrice = 62887, kStrColFee = 62888, kStrColProceeds = 62889,
               kStrColRealizedGain = 62890, kStrColReturn = 62891, kStrColTradeDate = 62892,
               kStrTitleUnrealizedGL = 62893, kStrTitleRealizedGL = 62894;

// The seven cells every kind of holding shows first: symbol, shares, cost price, cost, price,
// market value, gain.
#define UNREALIZED_FIRST_SEVEN                                                                     \
  COL(0, kStrColFirst + 40, 110, kLeft), COL(1, kStrColFirst + 41, 70, kRight),                    \
      COL(2, kStrColFirst + 42, 70, kRight), COL(3, kStrColFirst + 43, 90, kRight),                \
      COL(4, kStrColFirst + 44, 70, kRight), COL(5, kStrColFirst + 45, 90, kRight),                \
      COL(6, kStrColFirst + 46, 80, kRight)

// Items 0 to 6 mean the same in the three tables, but from 7 on they depend on the kind: item 7 is
// the cost base for cash and margin and the collateral for short. A table therefore fits only the
// row class of its own kind.
const ReportColumnDef kCashColumns[] = {UNREALIZED_FIRST_SEVEN, COL(7, kStrColCostBase, 90, kRight)};
const ReportColumnDef kMarginColumns[] = {UNREALIZED_FIRST_SEVEN, COL(7, kStrColCostBase, 90, kRight),
                                          COL(8, kStrColGainLessInterest, 90, kRight),
                                          COL(9, kStrColFinanced, 90, kRight)};
const ReportColumnDef kShortColumns[] = {UNREALIZED_FIRST_SEVEN, COL(7, kStrColCollateral, 90, kRight),
                                         COL(8, kStrColSalePrice, 70, kRight), COL(9, kStrColFee, 60, kRight)};
#undef UNREALIZED_FIRST_SEVEN

// Numbered apart from the unrealised tables: the trade date is item 0 here, which moves the symbol
// to item 1.
const ReportColumnDef kRealizedColumns[] = {
    COL(0, kStrColTradeDate, 80, kCenter),      COL(1, kStrColFirst + 40, 110, kLeft),
    COL(2, kStrColFirst + 6, 70, kCenter),      COL(3, kStrColFirst + 41, 70, kRight),
    COL(4, kStrColFirst + 10, 70, kRight),      COL(5, kStrColProceeds, 90, kRight),
    COL(6, kStrColFirst + 43, 90, kRight),      COL(7, kStrColRealizedGain, 90, kRight),
    COL(8, kStrColReturn, 70, kRight),
};
#undef COL

// N is deduced from the array, so a column added to a table is counted without further change.
template <size_t N>
void Build(CLombReportCtrl* grid, const ReportColumnDef (&rows)[N]) {
  BuildReportColumns(grid, rows, static_cast<int>(N));
}

constexpr UINT kKindComboId = 671;
// The kinds of holding: caption and row kind.
const std::pair<UINT, int> kKinds[] = {{kStrOTCash, 0}, {kStrOTMargin, 5}, {kStrOTShort, 6}};

}  // namespace

// ---- Unrealised gains by kind ----

BEGIN_MESSAGE_MAP(CViewStockUnrealizedGL, CViewStockQuery)
ON_WM_CREATE()
ON_CBN_SELCHANGE(kKindComboId, OnKindChanged)
END_MESSAGE_MAP()

CViewStockUnrealizedGL::CViewStockUnrealizedGL() { SetTitleText(TradeString(kStrTitleUnrealizedGL)); }

// Odd types 1, 3 and 5 give 5 and even types 2, 4 and 6 give 6; any other value, not just 0,
// counts as cash. An order type of 3 is thus listed under margin.
int CViewStockUnrealizedGL::KindOfOT(int nOT) {
  switch (nOT) {
    case 1: case 3: case 5: return 5;
    case 2: case 4: case 6: return 6;
    default: return 0;
  }
}

// Reads the kind from the item data, not from the list position: the second entry gives 5, not 1.
// With no combo window or no selection it answers 0, so BuildColumns falls back to the cash table.
int CViewStockUnrealizedGL::GetKind() const {
  if (m_kindCombo.GetSafeHwnd() == nullptr || m_kindCombo.GetCurSel() < 0) return 0;
  return static_cast<int>(m_kindCombo.GetItemData(m_kindCombo.GetCurSel()));
}

int CViewStockUnrealizedGL::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewStockQuery::OnCreate(lpcs) == -1) return -1;
  // The combo spans x 462 to 546. Its rectangle is 200 pixels high because a drop-down's height
  // includes the opened list.
  constexpr int x = 462, width = 84;
  if (!m_kindCombo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST,
                          CRect(x, 3, x + width, 203), this, kKindComboId))
    return -1;
  if (CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT))) m_kindCombo.SetFont(font, FALSE);
  // The combo has no CBS_SORT, so the entries keep the order of kKinds and the first one is cash.
  for (const auto& [caption, kind] : kKinds)
    m_kindCombo.SetItemData(m_kindCombo.AddString(TradeString(caption)), static_cast<DWORD_PTR>(kind));
  // SetCurSel sends no CBN_SELCHANGE, so this does not run OnKindChanged and starts no query.
  m_kindCombo.SetCurSel(0);
  // Both labels move right by the combo's width plus a gap, 84 + 4 = 88 pixels. GetWindowRect
  // gives screen coordinates, while MoveWindow on a child wants the parent's, hence the
  // conversion.
  for (CWnd* w : {static_cast<CWnd*>(&m_accountLabel), static_cast<CWnd*>(&m_statusLabel)}) {
    CRect rc;
    w->GetWindowRect(&rc);
    ScreenToClient(&rc);
    rc.OffsetRect(width + 4, 0);
    w->MoveWindow(rc);
  }
  return 0;
}

void CViewStockUnrealizedGL::OnKindChanged() {
  // Each kind has cells of its own: the columns follow it, and the kind's rows are asked for.
  ClearGrid(m_pGrid);
  // The combo already holds the new selection when CBN_SELCHANGE arrives, so GetKind picks the new
  // table here.
  BuildColumns();
  InitColumns();
  m_pGrid->Populate();
  SetUserQuery(TRUE);
  Query();
}

void CViewStockUnrealizedGL::BuildColumns() {
  switch (GetKind()) {
    case 5: Build(m_pGrid, kMarginColumns); break;
    case 6: Build(m_pGrid, kShortColumns); break;
    default: Build(m_pGrid, kCashColumns); break;
  }
}

BOOL CViewStockUnrealizedGL::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  return YorvPRequest_UnGains(pObject, ppRequest, nullptr);
}

int CViewStockUnrealizedGL::AddRows(ITSResult* pResult) {
  CPtrArray records;
  if (!YorvPResult_UnGains(pResult, &records)) return 0;
  // Read when the answer is added, not when it was asked for, so the rows match the kind selected
  // now even if the selection changed in between.
  const int kind = GetKind();
  int n = 0;
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    auto order = std::make_shared<COrder>();
    if (!ImportUnGainsRecord(static_cast<const YorvP_RECORD*>(records.GetAt(i)), order.get())) continue;
    // The request names no kind, so holdings of the other kinds arrive too and are dropped here,
    // uncounted.
    if (KindOfOT(order->OT) != kind) continue;
    FillOrderAccount(order.get());
    if (kind == 5) m_pGrid->AddRecord(new CViewStockUnrealizedGLOT5Rec(order));
    else if (kind == 6) m_pGrid->AddRecord(new CViewStockUnrealizedGLOT6Rec(order));
    else m_pGrid->AddRecord(new CViewStockUnrealizedGLOT0Rec(new CPtrArray, order));
    ++n;
  }
  return n;
}

// ---- Realised gains ----

CViewStockRealizedGL::CViewStockRealizedGL() { SetTitleText(TradeString(kStrTitleRealizedGL)); }

// Counts calendar days, across month ends and leap days: a market day of 20280301 gives 20280131
// to 20280301.
void CViewStockRealizedGL::GetDateRange(long* pFrom, long* pTo) {
  // The 30 days up to the market's today, the day the books date their sales by.
  const long today = GetMarketToday();
  *pFrom = AddDaysToDate(today, -30);
  *pTo = today;
}

BOOL CViewStockRealizedGL::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  ITSParam* param = YorvPCreateTSParam();
  if (param == nullptr) return FALSE;
  long from = 0, to = 0;
  GetDateRange(&from, &to);
  // The parameter texts go in by position, first the start date and then the end date, each as
  // plain YYYYMMDD digits.
  CString text;
  text.Format("%ld", from);
  param->AddText(text);
  text.Format("%ld", to);
  param->AddText(text);
  const BOOL ok = YorvPRequest_Gains(pObject, ppRequest, param);
  // Released whether or not the request was made, so a failure does not leak the parameter object.
  param->Release();
  return ok;
}

void CViewStockRealizedGL::BuildColumns() { Build(m_pGrid, kRealizedColumns); }

int CViewStockRealizedGL::AddRows(ITSResult* pResult) {
  CPtrArray records;
  if (!YorvPResult_Gains(pResult, &records)) return 0;
  // The total row carries the sums of the costs (Price) and the gains (RTPrice).
  auto total = std::make_shared<COrder>();
  int n = 0;
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    auto order = std::make_shared<COrder>();
    if (!ImportGainsRecord(static_cast<const YorvP_RECORD*>(records.GetAt(i)), order.get())) continue;
    FillOrderAccount(order.get());
    // Amt[1] is the sale's cost and Amt[2] its gain. Two sales costing 500,000 each with gains of
    // 72,456 and 67,478 total 1,000,000 and 139,934, from which the total row shows 13.99 percent.
    total->Price += order->Amt[1];
    total->RTPrice += order->Amt[2];
    m_pGrid->AddRecord(new CViewStockRealizedGLRec(order));
    ++n;
  }
  // Added after the loop so that it stands last, and left out when no sale was imported. It is not
  // counted: two sales make three grid rows but return 2.
  if (n > 0) m_pGrid->AddRecord(new CViewStockRealizedGLSummaryRec(total));
  return n;
}
