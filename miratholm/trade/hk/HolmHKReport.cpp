/*
 * Shows an account's product positions and its trades for a chosen month in two grids, asked for
 * one after the other through a single query button. m_bNextTrades says whose turn it is:
 * OnReportQuery sets it before the request goes out, and MakeRequest and ParseResult read it, so
 * it must not change while a query runs. With both grids shown, a products query is followed by a
 * posted click that asks for the trades. The trades answer is stored with its account, and the
 * second grid is rebuilt from that store. Layout, menu and export follow the two flags for the
 * shown grids.
 */
#include "miratholm/trade/hk/HolmHKReport.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <iterator>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/common/text/DateUtil.h"
#include "miratholm/trade/broker/BrokerStrings.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"

IMPLEMENT_DYNCREATE(CViewHolmHKBSReport, CHolmAccountView)

// ---- The report ----

namespace {

enum : UINT {
  kMonthComboId = 671,
  kGridMenuId = 750,
  kSecondGridId = 6948,
  kFirstLabelId = 650,
  kSecondLabelId = 651,
  // These two numbers serve both as menu commands and as string ids: the same text names the menu
  // item and the label above the grid.
  kCmdFirstGrid = 62054,
  kCmdSecondGrid = 62056,
  kStrOnlyGrid = 62058,
  kStrNoPositions = 61255,
  kStrNoTrades = 61256,
  kStrTitle = 62267,
  kStrGridMenu = 62269,
  kStrMonth = 62270,  // "%d 年 %d 月"
  kStrColProduct = 61199,
  kStrColProductName = 61034,
  kStrColCurrency = 61036,
  kStrColMarketName = 61200,
  kStrColQuantity = 61104,
  kStrColCostPrice = 62040,
  kStrColMarketPrice = 61201,
  kStrColCost = 62041,
  kStrColNet = 61254,
  kStrColNetRate = 61122,
  kStrColCustodian = 62043,
  kStrColTradeDate = 61015,
  kStrColPayDate = 61203,
  kStrColSide = 61204,
  kStrColTradeCurrency = 61205,
  kStrColPrice = 61010,
  kStrColAmount = 61206,
  kStrColFee = 61061,
  kStrColFee2 = 61207,
  kStrColNetAmount = 61159,
  kStrColRate = 61208,
  kStrColNetAmount2 = 61193,
  kStrBuyText = 37201,
  kStrSellText = 37202,
};

constexpr int kCenter = DT_CENTER | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;
#define HCOL(item, caption, align, visible) \
  { RUNTIME_CLASS(CLombReportCol), item, caption, 70, -1, true, align, false, visible, true }

// The first number of an entry is the cell's place in the record, so AddRows must add its cells in
// this order: item 4, the quantity, is the fifth AddItem. A column put in the middle also shifts
// the text columns that GridCsv tells apart by number.
const ReportColumnDef kProductColumns[] = {
    HCOL(0, kStrColProduct, kCenter, true),     HCOL(1, kStrColProductName, kCenter, true),
    HCOL(2, kStrColCurrency, kCenter, true),    HCOL(3, kStrColMarketName, kCenter, true),
    HCOL(4, kStrColQuantity, kRight, true),     HCOL(5, kStrColCostPrice, kRight, true),
    HCOL(6, kStrColMarketPrice, kRight, true),  HCOL(7, kStrColCost, kRight, true),
    HCOL(8, kStrColNet, kRight, true),          HCOL(9, kStrColNetRate, kRight, true),
    HCOL(10, kStrColCustodian, kCenter, true)};

// AddTradeRows adds its cells in this order and colours item 5, the side, by number. Items 13 and
// 14 start hidden, and the export leaves them out until they are made visible.
const ReportColumnDef kTradeColumns[] = {
    HCOL(0, kStrColTradeDate, kCenter, true),   HCOL(1, kStrColPayDate, kCenter, true),
    HCOL(2, kStrColProduct, kCenter, true),     HCOL(3, kStrColProductName, kCenter, true),
    HCOL(4, kStrColMarketName, kCenter, true),  HCOL(5, kStrColSide, kCenter, true),
    HCOL(6, kStrColTradeCurrency, kCenter, true), HCOL(7, kStrColQuantity, kRight, true),
    HCOL(8, kStrColPrice, kRight, true),        HCOL(9, kStrColAmount, kRight, true),
    HCOL(10, kStrColFee, kRight, true),         HCOL(11, kStrColFee2, kRight, true),
    HCOL(12, kStrColNetAmount, kRight, true),   HCOL(13, kStrColRate, kRight, false),
    HCOL(14, kStrColNetAmount2, kRight, false)};
#undef HCOL

// The row builder reads a field by its number here, not by its name, so f[9] is "ComID". The entry
// with the empty name ends the table; the 20 before it are the count AddRows checks.
const ViewFieldDef kProductFields[] = {
    {0, "Type", 0, 1},       {1, "exchname", 0, 1},    {2, "Qty", 0, 1},          {3, "Cost", 0, 1},
    {4, "refdate", 0, 1},    {5, "Price", 0, 1},       {6, "MarketPrice", 0, 1},  {7, "Net", 0, 1},
    {8, "Net2", 0, 1},       {9, "ComID", 0, 1},       {10, "ComName", 0, 1},     {11, "Currency2", 0, 1},
    {12, "custodian_name", 0, 1}, {13, "marketname", 0, 1}, {14, "Currency", 0, 1}, {15, "comtype", 0, 1},
    {16, "Rate", 0, 1},      {17, "RealCostAmt", 0, 1}, {18, "RealMarketPrice", 0, 1}, {19, "RealGainLost", 0, 1},
    {0, "", 0, 0}};

// Numbered 0 to 21, which makes the 22 fields that AddTradeRows checks. A field added here needs
// that check changed too, or the rows would be skipped.
const ViewFieldDef kTradeFields[] = {
    {0, "TDate", 0, 1},      {1, "ComID", 0, 1},       {2, "marketid", 0, 1},     {3, "ProdType", 0, 1},
    {4, "ExchID", 0, 1},     {5, "BS", 0, 1},          {6, "Currency", 0, 1},     {7, "Qty", 0, 1},
    {8, "Price", 0, 1},      {9, "Amount", 0, 1},      {10, "Fee", 0, 1},         {11, "Fee2", 0, 1},
    {12, "net_amt_base", 0, 1}, {13, "marketname", 0, 1}, {14, "TradeType", 0, 1}, {15, "trade_note", 0, 1},
    {16, "ComName", 0, 1},   {17, "exchname", 0, 1},   {18, "paydate", 0, 1},     {19, "Rate", 0, 1},
    {20, "currency_settle", 0, 1}, {21, "net_amt_base2", 0, 1}, {0, "", 0, 0}};

// Text without a leading number gives 0, and reading stops at the first character that doesn't
// fit: "12.5x" gives 12.5.
double Real(const CString& s) { return std::strtod(s, nullptr); }

CXTPReportRecordItem* Text(const CString& s) { return new CXTPReportRecordItemText(s); }
CXTPReportRecordItem* Dashed(const CString& s) { return Text(s.IsEmpty() ? CString("--") : s); }
CXTPReportRecordItem* Number(double v, LPCSTR format) { return new CReportRecordItemNumber(v, format, -1, "", "", 0); }
// A number that shows "--" at exactly zero.
CXTPReportRecordItem* NumberOrDash(double v, LPCSTR format) {
  auto* cell = new CReportRecordItemNumber(v, format, -1, "", "", 0);
  // Only the caption changes; the cell still holds 0. The test is on the unrounded value, so 0.001
  // with "%.2f" shows "0.00" and not the dashes.
  if (v == 0.0) cell->SetCaption("--");
  return cell;
}

// The side text of the trades answer: the books' codes read as their texts.
CString SideText(const CString& bs) {
  // A value other than the two codes passes through unchanged, so an answer that already carries
  // the text gets the same colour in AddTradeRows.
  if (bs == "B") return BrokerString(kStrBuyText);
  if (bs == "S") return BrokerString(kStrSellText);
  return bs;
}

// The service's name of a currency; the code where it names none.
CString CurrencyName(const CString& code) {
  CDealMgr* deal = DealMgr();
  const CBrokerServiceInfo* info = deal != nullptr ? GetBrokerServiceInfo(deal->GetActServiceTSID()) : nullptr;
  return info != nullptr ? info->GetCurrencyName(code) : code;
}

}  // namespace

std::vector<int> HKReportMonths(long nToday) {
  int y = static_cast<int>(nToday / 10000), m = static_cast<int>(nToday / 100 % 100);
  std::vector<int> months;
  for (int i = 0; i < 6; ++i) {
    // The month steps back before it is stored, so the current month is left out, and going below
    // January moves to December of the year before. For 20240215 the list is 202401, 202312,
    // 202311, 202310, 202309, 202308.
    if (--m == 0) m = 12, --y;
    months.push_back(y * 100 + m);
  }
  return months;
}

BEGIN_MESSAGE_MAP(CViewHolmHKBSReport, CHolmAccountView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_BN_CLICKED(kQueryButtonId, OnReportQuery)
ON_CBN_SELCHANGE(kAccountComboId, OnReportAccountChange)
ON_BN_CLICKED(kGridMenuId, OnGridMenuButton)
ON_BN_CLICKED(kCsvButtonId, OnReportCsv)
END_MESSAGE_MAP()

CViewHolmHKBSReport::CViewHolmHKBSReport() : m_pSecond(new CLombReportCtrl) {
  SetTitleText(BrokerString(kStrTitle));
  m_bHKAccounts = TRUE;
  m_bCsv = TRUE;
  // Each answer names its own grid: a view made anew starts empty.
  m_bStore = FALSE;
  m_bNoDataMessage = FALSE;
}

// OnDestroy has already destroyed the grid's window; the object itself, made in the constructor,
// lives until here.
CViewHolmHKBSReport::~CViewHolmHKBSReport() { delete m_pSecond; }

const ReportColumnDef* CViewHolmHKBSReport::GetColumnTable(int* pCount) const {
  *pCount = static_cast<int>(std::size(kProductColumns));
  return kProductColumns;
}

// The base comes first because the children made here need the view's window. Returning -1 from
// any step makes the creation of the window fail.
int CViewHolmHKBSReport::OnCreate(LPCREATESTRUCT lpcs) {
  if (CHolmAccountView::OnCreate(lpcs) == -1) return -1;
  if (!m_pSecond->CreateControl(this, kSecondGridId, CRect(0, 0, 0, 0), 32, 16, 74, 0x50810115)) return -1;
  if (!BuildReportColumns(m_pSecond, kTradeColumns, static_cast<int>(std::size(kTradeColumns)))) return -1;
  CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT));
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  // For a drop-down combo the height covers the opened list as well, hence the bottom of 200
  // beside the button's 27.
  if (!m_month.Create(child | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(464, 3, 574, 200), this, kMonthComboId) ||
      !m_gridMenu.Create(BrokerString(kStrGridMenu), child | BS_PUSHBUTTON, CRect(580, 3, 680, 27), this, kGridMenuId))
    return -1;
  // The labels are created without WS_VISIBLE and with no size; LayoutView places and shows them
  // when there is room.
  if (!m_firstLabel.Create(BrokerString(kCmdFirstGrid), WS_CHILD | SS_LEFT, CRect(0, 0, 0, 0), this, kFirstLabelId) ||
      !m_secondLabel.Create(BrokerString(kCmdSecondGrid), WS_CHILD | SS_LEFT, CRect(0, 0, 0, 0), this, kSecondLabelId))
    return -1;
  for (CWnd* w : {static_cast<CWnd*>(&m_month), static_cast<CWnd*>(&m_gridMenu), static_cast<CWnd*>(&m_firstLabel),
                  static_cast<CWnd*>(&m_secondLabel)})
    if (font != nullptr) w->SetFont(font, FALSE);
  // The six months before the market's this one, the last first.
  const long today = GetMarketToday();
  for (int month : HKReportMonths(today)) {
    CString text;
    // 202312 splits into 2023 and 12 for the text, while the item data keeps the whole number for
    // FillParams.
    text.Format(BrokerString(kStrMonth), month / 100, month % 100);
    m_month.SetItemData(m_month.AddString(text), static_cast<DWORD_PTR>(month));
  }
  m_month.SetCurSel(0);
  m_gridMenu.ClearItems();
  m_gridMenu.AddItem(kCmdFirstGrid, BrokerString(kCmdFirstGrid), [this] { ToggleFirstGrid(); });
  m_gridMenu.AddItem(kCmdSecondGrid, BrokerString(kCmdSecondGrid), [this] { ToggleSecondGrid(); });
  UpdateGridMenuChecks();
  m_pSecond->Populate();
  return 0;
}

// The second grid belongs to this class, so it is emptied and its window destroyed here, before
// the base takes down its own part.
void CViewHolmHKBSReport::OnDestroy() {
  ClearGrid(m_pSecond);
  if (m_pSecond->GetSafeHwnd() != nullptr) m_pSecond->DestroyWindow();
  CHolmAccountView::OnDestroy();
}

void CViewHolmHKBSReport::FillParams(ITSParam* pParam) {
  const int sel = m_month.GetCurSel();
  // Sends the month as yyyymm, such as 202312, or 0 when nothing is selected.
  pParam->AddInt(sel < 0 ? 0 : static_cast<int>(m_month.GetItemData(sel)));
}

void CViewHolmHKBSReport::OnReportQuery() {
  // Clicks are also posted by code, and a posted click arrives even when the button is disabled,
  // so both conditions are tested here. Changing the turn while a query runs would make
  // ParseResult read the answer as the other grid's.
  if (!m_queryButton.IsWindowEnabled() || GetPendingCount() > 0) return;
  // Both grids: the products, then the trades; one grid: its own query only. Without an account
  // nothing is asked (the base says why) and the turn of the grids stays.
  if (GetSelectedAccount() != nullptr) m_bNextTrades = m_bFirst && m_bSecond ? !m_bNextTrades : !m_bFirst;
  OnQueryButton();
}

void CViewHolmHKBSReport::OnQueryState(int nState) {
  // The account stays while a query runs: its answer is the account's.
  CHolmAccountView::OnQueryState(nState);
  if (m_combo.GetSafeHwnd() != nullptr) m_combo.EnableWindow(nState != 0);
}

void CViewHolmHKBSReport::SetTradeService(LPCSTR pszServiceId, BOOL bConnected) {
  CHolmAccountView::SetTradeService(pszServiceId, bConnected);
  if (bConnected) return;
  // The trades go with the service, as the products do: they were its account's.
  m_strTrades.Empty();
  m_strTradesAccount.Empty();
  // With the stored answer gone, this just empties the second grid and redraws it.
  AddTradeRows();
}

// The turn is set to the trades because OnReportQuery flips it before asking: with both grids
// shown, TRUE becomes FALSE and the products go first. With one grid shown, the turn is worked out
// from that grid and the value set here doesn't matter.
void CViewHolmHKBSReport::OnReportAccountChange() {
  OnAccountChange();
  // Another account asks the shown grids anew, starting with the products.
  m_bNextTrades = TRUE;
  PostMessage(WM_COMMAND, MAKEWPARAM(kQueryButtonId, BN_CLICKED), reinterpret_cast<LPARAM>(m_queryButton.GetSafeHwnd()));
}

// The requery is requested on the products' turn only. The trades' turn asks for none, so a pair
// of queries ends there instead of going round again.
BOOL CViewHolmHKBSReport::MakeRequest() {
  // With both grids shown the products' answer is followed by the trades' query.
  if (!m_bNextTrades && m_bFirst && m_bSecond) SetPendingRequery(TRUE);
  return CHolmAccountView::MakeRequest();
}

void CViewHolmHKBSReport::OnQueryComplete() {
  // Posted and not called directly, so the handling of the present answer ends before the next
  // query starts. The click passes through OnReportQuery, which turns to the other grid when both
  // are shown.
  PostMessage(WM_COMMAND, MAKEWPARAM(kQueryButtonId, BN_CLICKED), reinterpret_cast<LPARAM>(m_queryButton.GetSafeHwnd()));
}

int CViewHolmHKBSReport::ParseResult(ITSResult* pResult) {
  if (pResult == nullptr) return 0;
  // Read before the answer is handled, so the choice to show a message rests on the query that
  // brought this answer. A query the user didn't start stays silent when it finds no rows.
  const BOOL user = IsUserQuery();
  if (!m_bNextTrades) {
    const int rows = CHolmAccountView::ParseResult(pResult);
    if (user && rows == 0) ShowViewMessage(this, BrokerString(kStrNoPositions), 0);
    return rows;
  }
  // The answer and its account are stored before AddTradeRows runs, because that method reads
  // nothing else. The text is kept whole so that RebuildRows can make the rows again without a
  // query.
  m_strTrades = pResult->GetXml();
  m_strTradesAccount = m_strDataAccount;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (pResult->GetServerTime(&y, &mo, &d, &h, &mi, &s)) {
    // Padded with zeros to a fixed width, such as "20240305 090705". If the answer gives no server
    // time, the earlier one stays.
    m_strServerTime.Format("%04d%02d%02d %02d%02d%02d", y, mo, d, h, mi, s);
    SetUpdateTime(m_strServerTime);
  }
  const int rows = AddTradeRows();
  if (user && rows == 0) ShowViewMessage(this, BrokerString(kStrNoTrades), 0);
  return rows;
}

// Reads the stored m_strAnswer and ignores its argument, so the rows don't depend on a live result
// object.
int CViewHolmHKBSReport::AddRows(ITSResult*) {
  int shown = 0;
  holm::ForEachRow(m_strAnswer, [&](const MSXML2::IXMLDOMNode& node) {
    const holm::Fields f = holm::ReadFields(node, kProductFields);
    // A row with another number of fields is passed over and not counted; the indexes below would
    // otherwise reach past its end.
    if (f.size() != 20) return;
    auto* rec = new CHolmAccountRec;
    rec->AddItem(Text(f[9]));
    rec->AddItem(Text(f[10]));
    rec->AddItem(Text(CurrencyName(f[14])));
    rec->AddItem(Dashed(f[13]));
    rec->AddItem(Number(Real(f[2]), "%.4f"));
    rec->AddItem(Number(Real(f[5]), "%.4f"));
    rec->AddItem(Number(Real(f[6]), "%.2f"));
    rec->AddItem(Number(Real(f[3]), "%.2f"));
    rec->AddItem(Number(Real(f[7]), "%.2f"));
    // The cell keeps the plain number and gets the percent text as its caption. The value is not
    // scaled: 1.5 shows as "1.50%".
    auto* rate = new CReportRecordItemNumber(Real(f[8]), "", -1, "", "", 0);
    CString caption;
    caption.Format("%.2f%%", Real(f[8]));
    rate->SetCaption(caption);
    rec->AddItem(rate);
    rec->AddItem(Dashed(f[12]));
    rec->SetOrder(nullptr);
    m_pGrid->AddRecord(rec);
    ++shown;
  });
  return shown;
}

// Clears the grid before anything else, so it stays empty unless the stored answer belongs to the
// selected account. That check keeps one account's trades from appearing under another, whichever
// method asked for the rebuild.
int CViewHolmHKBSReport::AddTradeRows() {
  ClearGrid(m_pSecond);
  m_nTradeRows = 0;
  const TradeAccount* account = GetSelectedAccount();
  if (account != nullptr && account->strId == m_strTradesAccount && !m_strTrades.IsEmpty())
    holm::ForEachRow(m_strTrades, [&](const MSXML2::IXMLDOMNode& node) {
      const holm::Fields f = holm::ReadFields(node, kTradeFields);
      if (f.size() != 22) return;
      auto* rec = new CHolmAccountRec;
      for (const CString& date : {f[0], f[18]}) {
        const long d = std::strtol(date, nullptr, 10);
        // Runs for the trade date and then the pay date, giving items 0 and 1. A field that holds
        // no date still gets an empty cell, or the cells after it would move one column to the
        // left.
        rec->AddItem(holm::DateOf(date) > 0 ? HolmDateCell(d) : Text(""));
      }
      rec->AddItem(Text(f[1]));
      rec->AddItem(Text(f[16]));
      rec->AddItem(Dashed(f[13]));
      // The side's text, coloured when it is a purchase's or a sale's, as a code or as a text.
      const CString side = SideText(f[5]);
      rec->AddItem(Text(side));
      const BOOL buy = side == BrokerString(kStrBuyText), sell = side == BrokerString(kStrSellText);
      // 5 is the side's place in kTradeColumns and has to move with it.
      if (buy || sell) rec->SetItemColor(5, GetColor(buy ? 0 : 1));
      rec->AddItem(Text(CurrencyName(f[6])));
      rec->AddItem(Number(Real(f[7]), "%.4f"));
      rec->AddItem(Number(Real(f[8]), "%.4f"));
      rec->AddItem(Number(Real(f[9]), "%.4f"));
      rec->AddItem(Number(Real(f[10]), "%.2f"));
      rec->AddItem(Number(Real(f[11]), "%.2f"));
      rec->AddItem(NumberOrDash(Real(f[12]), "%.2f"));
      rec->AddItem(NumberOrDash(Real(f[19]), "%.2f"));
      rec->AddItem(Number(Real(f[21]), "%.2f"));
      rec->SetOrder(nullptr);
      m_pSecond->AddRecord(rec);
      ++m_nTradeRows;
    });
  // The report control shows new records only after Populate, so it is called once when they are
  // all in. It also runs when there are none, to show the emptied grid.
  m_pSecond->Populate();
  AutoSizeColumns(TRUE);
  return m_nTradeRows;
}

int CViewHolmHKBSReport::RebuildRows() {
  // The base rebuilds the products and the trades follow from their own store; the count returned
  // is the products' alone.
  const int products = CHolmAccountView::RebuildRows();
  AddTradeRows();
  return products;
}

BOOL CViewHolmHKBSReport::AutoSizeColumns(BOOL bStretch) {
  // 0 and 2 are the places of the product column in the products' and the trades' table.
  const std::pair<int, int> first{0, 60}, second{2, 60};
  if (m_pGrid->GetSafeHwnd() != nullptr && m_pGrid->GetColumns()->GetCount() > 0) m_pGrid->AutoFitColumns(bStretch, &first);
  if (m_pSecond->GetSafeHwnd() != nullptr && m_pSecond->GetColumns()->GetCount() > 0)
    m_pSecond->AutoFitColumns(bStretch, &second);
  return TRUE;
}

void CViewHolmHKBSReport::LayoutView() {
  // The second grid gets its window only after the base's OnCreate has returned, so a layout that
  // comes earlier has to do nothing.
  if (m_pGrid->GetSafeHwnd() == nullptr || m_pSecond->GetSafeHwnd() == nullptr) return;
  CRect g;
  GetClientRect(&g);
  if (g.IsRectEmpty()) return;
  g.top = GetTitleHeight();
  g.bottom -= GetFooterWndHeight();
  const int bottom = g.bottom;
  // Both labels are hidden first and place() shows those it is given, so a label without room, or
  // of a grid not shown, stays hidden.
  m_firstLabel.ShowWindow(SW_HIDE);
  m_secondLabel.ShowWindow(SW_HIDE);
  auto place = [](CWnd& w, int left, int top, int width, int height) {
    // A very small view can leave a negative height once title and footer are taken off; it is
    // held at 0.
    w.MoveWindow(left, top, width, std::max(0, height));
    w.ShowWindow(SW_SHOW);
  };
  if (m_bFirst && m_bSecond) {
    // The grids share the height equally, labels included. With top 30 and bottom 330, m is 180:
    // the first label takes 30 to 46 and its grid runs to 180, the second label takes 180 to 196
    // and its grid runs to 330. With a height of 20 each half is 10, so both labels are dropped.
    int m = g.top + (g.bottom - g.top) / 2;
    if (m - g.top >= 16) {
      place(m_firstLabel, g.left, g.top, g.Width(), 16);
      g.top += 16;
    }
    place(*m_pGrid, g.left, g.top, g.Width(), m - g.top);
    if (m + 16 <= bottom) {
      place(m_secondLabel, g.left, m, g.Width(), 16);
      m += 16;
    }
    place(*m_pSecond, g.left, m, g.Width(), bottom - m);
    return;
  }
  // One grid is shown here, as the toggles refuse to hide the last one; testing m_bFirst is
  // therefore enough to tell which.
  CStatic& label = m_bFirst ? m_firstLabel : m_secondLabel;
  CLombReportCtrl* shown = m_bFirst ? m_pGrid : m_pSecond;
  CLombReportCtrl* hidden = m_bFirst ? m_pSecond : m_pGrid;
  if (g.Height() >= 16) {
    place(label, g.left, g.top, g.Width(), 16);
    g.top += 16;
  }
  place(*shown, g.left, g.top, g.Width(), g.Height());
  hidden->ShowWindow(SW_HIDE);
}

void CViewHolmHKBSReport::UpdateGridMenuChecks() {
  m_gridMenu.CheckItem(kCmdFirstGrid, m_bFirst);
  m_gridMenu.CheckItem(kCmdSecondGrid, m_bSecond);
}

BOOL CViewHolmHKBSReport::ToggleFirstGrid() {
  // Keeps at least one grid shown, which LayoutView and OnReportQuery count on. A refused toggle
  // returns FALSE and changes neither flag nor menu check.
  if (m_bFirst && !m_bSecond) {
    ShowViewMessage(this, BrokerString(kStrOnlyGrid), 0);
    return FALSE;
  }
  m_bFirst = !m_bFirst;
  UpdateGridMenuChecks();
  UpdateDisplay();
  return TRUE;
}

BOOL CViewHolmHKBSReport::ToggleSecondGrid() {
  // The same rule from the other side: the trades can't be hidden while the products are.
  if (m_bSecond && !m_bFirst) {
    ShowViewMessage(this, BrokerString(kStrOnlyGrid), 0);
    return FALSE;
  }
  m_bSecond = !m_bSecond;
  UpdateGridMenuChecks();
  UpdateDisplay();
  return TRUE;
}

void CViewHolmHKBSReport::OnGridMenuButton() { m_gridMenu.TrackPopup(this); }

CString CViewHolmHKBSReport::GridCsv(CLombReportCtrl* pGrid, BOOL bSecond) {
  CString text;
  CXTPReportColumns* cols = pGrid->GetColumns();
  CXTPReportRows* rows = pGrid->GetRows();
  // A grid without rows still writes its header.
  if (pGrid->GetRecords() == nullptr || rows == nullptr) return text;
  // Products: the ids, names, currency, market and custodian are texts; trades: the dates to
  // the currency.
  auto isText = [bSecond](int item) { return bSecond ? item <= 6 : item <= 3 || item == 10; };
  // The columns in the order of the grid's table, wherever the user has dragged them.
  const int count = bSecond ? static_cast<int>(std::size(kTradeColumns)) : static_cast<int>(std::size(kProductColumns));
  const ReportColumnDef* table = bSecond ? kTradeColumns : kProductColumns;
  for (int i = 0; i < count; ++i)
    if (CXTPReportColumn* col = cols->Find(table[i].nItemIndex); col != nullptr && col->IsVisible())
      AppendCsvField(text, col->GetCaption(), TRUE);
  text += "\n";
  // Goes through the rows and not the records, so the export has the order seen on screen. A row
  // without a record is left out.
  for (int r = 0; r < rows->GetCount(); ++r) {
    CXTPReportRecord* rec = rows->GetAt(r) != nullptr ? rows->GetAt(r)->GetRecord() : nullptr;
    if (rec == nullptr) continue;
    for (int i = 0; i < count; ++i) {
      CXTPReportColumn* col = cols->Find(table[i].nItemIndex);
      if (col == nullptr || !col->IsVisible()) continue;
      CXTPReportRecordItem* item = rec->GetItem(col);
      if (item == nullptr) continue;
      CString caption = item->GetCaption(col);
      // Takes the commas out of the caption: "1,234.50" is written as "1234.50".
      caption.Remove(',');
      AppendCsvField(text, caption, isText(col->GetItemIndex()));
    }
    text += "\n";
  }
  return text;
}

CString CViewHolmHKBSReport::BuildReportCsv() {
  CString text;
  if (m_bFirst) text = GridCsv(m_pGrid, FALSE);
  if (m_bSecond) {
    // GridCsv ends its last line itself, so this extra break leaves one empty line between the two
    // tables.
    if (m_bFirst) text += "\n";
    text += GridCsv(m_pSecond, TRUE);
  }
  return text;
}

void CViewHolmHKBSReport::OnReportCsv() {
  const CString path = ChooseExportFile(this);
  // Without a path nothing is built or written.
  if (path.IsEmpty()) return;
  WriteExportFile(this, path, BuildReportCsv());
}

void RegisterHKReportViewClasses() {
  // The volatile store keeps the reference to the runtime class from being optimised away, so a
  // program that calls this function links the view's class in.
  [[maybe_unused]] static CRuntimeClass* volatile classes[1];
  classes[0] = RUNTIME_CLASS(CViewHolmHKBSReport);
}
