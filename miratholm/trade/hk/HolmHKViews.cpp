#include "miratholm/trade/hk/HolmHKViews.h"

#include "miratholm/common/text/DateUtil.h"
#include "miratholm/trade/hk/HolmHKFills.h"
#include "miratholm/trade/hk/HolmHKReport.h"
#include "miratholm/trade/hk/HolmHKSell.h"

#include <algorithm>
#include <any>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CTradeViewParser.h"
#include "miratholm/trade/broker/BrokerStrings.h"
#include "miratholm/trade/broker/RequeryReach.h"
#include "miratholm/trade/acctreports/CTreeReportHeader.h"
#include "miratholm/trade/broker/HolmAnswer.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/records/HKRecords.h"
#include "miratholm/trade/records/QueryRecords.h"
#include "miratholm/trade/records/RowCells.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"

IMPLEMENT_DYNCREATE(CViewHolmHKAccBalance2, CHolmAccountView)
IMPLEMENT_DYNCREATE(CViewHolmHKPostion, CHolmHKMarketView)
IMPLEMENT_DYNCREATE(CViewHolmHKUnRealize, CHolmHKMarketView)
IMPLEMENT_DYNCREATE(CViewHolmHKQueryOrder, CViewStockOrders)
IMPLEMENT_DYNCREATE(CViewHolmHKRealizeGain, CHolmHKMarketView)

namespace {

enum : UINT {
  kStrTitleBalance = 62250,
  kStrTitlePosition = 62251,
  kStrTitleUnRealize = 62252,
  kStrColExchange = 61128,
  kStrColCurrency = 61036,
  kStrColBankAccount = 62255,
  kStrColBalance = 61263,
  kStrColCflBalance = 61264,
  kStrColCflAmount = 61258,
  kStrColCflExchange = 61265,
  kStrColT1 = 61259,
  kStrColSellAmount = 61260,
  kStrColT1Used = 61261,
  kStrColBuyingPower = 61262,
  kStrColSymbol = 61007,
  kStrColPrice = 62052,
  kStrColHeld = 61246,     // the holding's six quantities, in the columns' order
  kStrColSellable = 37968,
  kStrColCanSell = 61251,
  kStrColValue = 61188,
  kStrColUseQty = 61110,
  kStrColCost = 62253,
  kStrColRefPrice = 61105,
  kStrColCostAmount = 61266,
  kStrColGain = 61121,
  kStrColRate = 61122,
  kStrMarketHK = 62646,
  kStrGroupBank = 61257,
  kStrAllMarkets = 61209,
  kStrAllOrders = 37285,
  kStrOpenOrders = 37286,
  kStrSelectMenu = 62273,
  kStrValueOf = 62254,  // "%s 市值"
  kStrTitleHKOrders = 62256,
  kStrNoLongerCancellable = 62257,
  kStrAlreadyFilled = 62274,     // "委託 %s 已全部成交，不能刪單"
  kStrAlreadyCancelled = 62275,  // "委託 %s 已刪單"
  kStrNoOrders = 37462,
  kStrNotReadAgain = 62276,      // the orders could not be read again before the cancel
  kStrTitleRealize = 62258,
  kStrColTradeDate = 61060,
  kStrColSide = 61022,
  kStrColQty = 62259,
  kStrColDealPrice = 61215,
  kStrColSaleQty = 61013,
  kStrColTradeCurrency = 61205,
  kStrColSaleGain = 61168,
  kStrColReceivable = 61267,
  kStrColPayable = 61268,
  kStrColRealized = 62260,
  kStrColSettleCurrency = 61202,
};

// The usable shares of a holding record of the holdings query.
constexpr int kUsableField = 11;

// The setting that names the currencies and their exchanges when the broker gives none.
constexpr const char* kDefaultCurrencies = "HKD-SEHK=0;USD-US=0";

constexpr int kCenter = DT_CENTER | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;
#define HCOL(item, caption, width, align, sortable) \
  { RUNTIME_CLASS(CLombReportCol), item, caption, width, -1, sortable, align, false, true, true }

const ReportColumnDef kBalanceColumns[] = {
    HCOL(0, kStrColExchange, 70, kCenter, true),     HCOL(1, kStrColCurrency, 70, kCenter, true),
    HCOL(2, kStrColBankAccount, 70, kCenter, false), HCOL(3, kStrColBalance, 70, kRight, false),
    HCOL(4, kStrColCflBalance, 70, kRight, false),   HCOL(5, kStrColBalance, 70, kRight, false),
    HCOL(6, kStrColCflExchange, 70, kRight, false),  HCOL(7, kStrColT1, 70, kRight, true),
    HCOL(8, kStrColSellAmount, 70, kRight, true),    HCOL(9, kStrColT1Used, 70, kRight, true),
    HCOL(10, kStrColBuyingPower, 70, kRight, true)};

const ReportColumnDef kPositionColumns[] = {
    HCOL(0, kStrColExchange, 60, kCenter, true), HCOL(1, kStrColSymbol, 52, kCenter, true),
    HCOL(2, kStrColPrice, 60, kRight, true),     HCOL(3, kStrColHeld, 60, kRight, true),
    HCOL(4, kStrColHeld + 1, 60, kRight, true),  HCOL(5, kStrColHeld + 2, 60, kRight, true),
    HCOL(6, kStrColHeld + 3, 60, kRight, true),  HCOL(7, kStrColHeld + 4, 60, kRight, true),
    HCOL(8, kStrColCanSell, 60, kRight, true),   HCOL(9, kStrColValue, 60, kRight, true),
    HCOL(10, kStrColCurrency, 60, kCenter, true)};

const ReportColumnDef kUnRealizeColumns[] = {
    HCOL(0, kStrColExchange, 60, kCenter, true), HCOL(1, kStrColSymbol, 60, kCenter, true),
    HCOL(2, kStrColRefPrice, 60, kRight, true),  HCOL(3, kStrColUseQty, 52, kRight, true),
    HCOL(4, kStrColCostAmount, 52, kRight, true), HCOL(5, kStrColValue, 52, kRight, true),
    HCOL(6, kStrColGain, 52, kRight, true),      HCOL(7, kStrColRate, 52, kRight, true),
    HCOL(8, kStrColSettleCurrency, 60, kCenter, true)};
const ReportColumnDef kRealizeColumns[] = {
    HCOL(0, kStrColTradeDate, 96, kCenter, true),  HCOL(1, kStrColExchange, 52, kCenter, true),
    HCOL(2, kStrColSymbol, 70, kCenter, true),     HCOL(3, kStrColSide, 52, kCenter, true),
    HCOL(4, kStrColSaleQty, 52, kRight, true),     HCOL(5, kStrColDealPrice, 52, kRight, true),
    HCOL(6, kStrColTradeCurrency, 52, kCenter, true), HCOL(7, kStrColReceivable, 52, kRight, true),
    HCOL(8, kStrColPayable, 52, kRight, true),     HCOL(9, kStrColSaleGain, 52, kRight, true),
    HCOL(10, kStrColRate, 52, kRight, true),       HCOL(11, kStrColSettleCurrency, 52, kCenter, true)};
#undef HCOL

const ViewFieldDef kBalanceFields[] = {
    {0, "ExchID", 1, 1},      {1, "Currency", 1, 1},   {2, "BankAccount", 1, 1}, {3, "Balance", 1, 1},
    {4, "CFL_Balance", 1, 1}, {5, "CFL_Amount", 1, 1}, {6, "CFL_AmountExchange", 1, 1},
    {7, "T1", 1, 1},          {8, "SellAmount", 1, 1}, {9, "T1_Used", 1, 1},     {10, "BuyingPower", 1, 1},
    {0, "", 0, 0}};

const ViewFieldDef kRealizeFields[] = {
    {0, "TDate", 1, 1},     {1, "StockID", 1, 1},   {2, "StockName", 1, 1},    {3, "BS", 1, 1},
    {4, "Qty", 1, 1},       {5, "Amount", 1, 1},    {6, "Currency", 1, 1},     {7, "ShouldGet", 1, 1},
    {8, "ShouldPay", 1, 1}, {9, "GainLost", 1, 1},  {10, "GainLostRate", 1, 1}, {11, "Currency_Settle", 1, 1},
    {12, "TT", 1, 1},       {0, "", 0, 0}};

const ViewFieldDef kPositionFields[] = {
    {0, "StockID", 1, 1},  {1, "TT", 1, 1},   {2, "UseQty", 1, 1},    {3, "Currency", 1, 1},
    {4, "Cost", 1, 1},     {5, "Deal", 1, 1}, {6, "StockName", 1, 1}, {0, "", 0, 0}};

// The Hong Kong orders' columns, one per cell of their rows: check, cancel button, account,
// order time, side, market, symbol, ordered, price, currency, reduced, filled, average fill
// price, order number, status, the brokerage's code text and the order date (hidden).
#define HKCOL(item, caption, align) \
  { RUNTIME_CLASS(CLombReportCol), item, caption, 60, -1, true, align, false, true, true }
const ReportColumnDef kHKOrderColumns[] = {
    {RUNTIME_CLASS(CLombRepColCheck), 0, 61000, 36, 0, false, DT_LEFT | DT_VCENTER, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), 1, 61001, 38, -1, false, DT_CENTER | DT_VCENTER, false, true, false},
    HKCOL(2, 61020, DT_CENTER | DT_VCENTER),  HKCOL(3, 61003, DT_CENTER | DT_VCENTER),
    HKCOL(4, 61022, DT_CENTER | DT_VCENTER),  HKCOL(5, 61128, DT_CENTER | DT_VCENTER),
    HKCOL(6, 61007, DT_CENTER | DT_VCENTER),  HKCOL(7, 61103, DT_RIGHT | DT_VCENTER),
    HKCOL(8, 61010, DT_RIGHT | DT_VCENTER),   HKCOL(9, 61036, DT_RIGHT | DT_VCENTER),
    HKCOL(10, 61102, DT_RIGHT | DT_VCENTER),  HKCOL(11, 61101, DT_RIGHT | DT_VCENTER),
    HKCOL(12, 61111, DT_RIGHT | DT_VCENTER),  HKCOL(13, 61004, DT_CENTER | DT_VCENTER),
    HKCOL(14, 61016, DT_CENTER | DT_VCENTER), HKCOL(15, 39115, DT_CENTER | DT_VCENTER),
    {RUNTIME_CLASS(CLombReportCol), 16, 39003, 60, -1, true, DT_CENTER | DT_VCENTER, false, false, true},
};
#undef HKCOL

template <size_t N>
const ReportColumnDef* Table(const ReportColumnDef (&t)[N], int* pCount) {
  *pCount = static_cast<int>(N);
  return t;
}

CHolmAccountRec* NewRow(std::vector<CXTPReportRecordItem*> cells) {
  auto* rec = new CHolmAccountRec;
  for (CXTPReportRecordItem* c : cells) rec->AddItem(c);
  rec->SetOrder(nullptr);
  return rec;
}

CXTPReportRecordItem* Amount(const CString& text) {
  return new CReportRecordItemNumber(std::strtod(text, nullptr), "%.2f", -1, "", "", 0);
}

// A number cell that shows nothing at zero (a quantity or a price that the books leave out).
CXTPReportRecordItem* Number(double value, LPCSTR format) {
  auto* cell = new CReportRecordItemNumber(value, format, -1, "", "", 0);
  cell->SetBlankWhenZero(TRUE);
  return cell;
}

// The exchange of a Hong Kong answer's exchange code.
CString ExchangeText(const CString& code) {
  return code == "SEHK" || code.IsEmpty() ? TradeString(kStrMarketHK) : code;
}

// The service's name of a currency; the code where it names none.
CString CurrencyName(const CString& code) {
  CDealMgr* deal = DealMgr();
  const CBrokerServiceInfo* info = deal != nullptr ? GetBrokerServiceInfo(deal->GetActServiceTSID()) : nullptr;
  return info != nullptr ? info->GetCurrencyName(code) : code;
}

// The trade date as YYYYMMDD: the market's day.
int TradeDate() { return static_cast<int>(GetMarketToday()); }

}  // namespace

// ---- Balance ----

BEGIN_MESSAGE_MAP(CViewHolmHKAccBalance2, CHolmAccountView)
ON_WM_CREATE()
ON_CBN_SELCHANGE(kAccountComboId, OnAccountChange)
END_MESSAGE_MAP()

CViewHolmHKAccBalance2::CViewHolmHKAccBalance2() {
  SetTitleText(BrokerString(kStrTitleBalance));
  m_bStore = FALSE;  // a balance view made anew starts empty
  m_bHKAccounts = TRUE;
  // A currency without money at an exchange is an empty grid, not something to be told.
  m_bNoDataMessage = FALSE;
  // The currency combo (671); its items are the setting's currencies, filled once it exists.
  m_kindItems = {{kStrColCurrency, 0}};
  m_currencies = ParseCurrencySetting(kDefaultCurrencies);
}

int CViewHolmHKAccBalance2::OnCreate(LPCREATESTRUCT lpcs) {
  if (CHolmAccountView::OnCreate(lpcs) == -1) return -1;
  // Two header rows: the bank's figures and the cross-currency figures under their groups.
  const std::vector<TreeHeaderNode> nodes = {
      {1, kStrColExchange, -1},   {2, kStrColCurrency, -1},     {3, kStrGroupBank, -1},       {9, kStrColBankAccount, 3},
      {10, kStrColBalance, 3},    {11, kStrColCflBalance, 3},   {4, kStrColCflAmount, -1},    {12, kStrColBalance, 4},
      {13, kStrColCflExchange, 4}, {5, kStrColT1, -1},          {6, kStrColSellAmount, -1},   {7, kStrColT1Used, -1},
      {8, kStrColBuyingPower, -1}};
  HolmSetupTreeHeader(m_pGrid, nodes);
  return 0;
}

void CViewHolmHKAccBalance2::OnInitialUpdate() {
  CHolmAccountView::OnInitialUpdate();
  FreeRows();
  LoadSupportedLists();
  LoadCurrencySetting();
  FillCurrencyCombo();
  UpdateDisplay();
}

void CViewHolmHKAccBalance2::LoadSupportedLists() {
  m_supportedCurrencies.clear();
  m_supportedExchanges.clear();
  CDealMgr* deal = DealMgr();
  if (deal == nullptr) return;
  const CString tsid = deal->GetActServiceTSID();
  CPtrArray records;
  deal->GetSupportCurrency(tsid, &records);
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    std::unique_ptr<CCurrencyInfo> c(static_cast<CCurrencyInfo*>(records.GetAt(i)));
    m_supportedCurrencies.push_back(*c);
  }
  records.RemoveAll();
  deal->GetSupportExchange(tsid, &records);
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    std::unique_ptr<CExchangeInfo> e(static_cast<CExchangeInfo*>(records.GetAt(i)));
    m_supportedExchanges.push_back(*e);
  }
}

void CViewHolmHKAccBalance2::LoadCurrencySetting() {
  CDealMgr* deal = DealMgr();
  const CBrokerServiceInfo* info = deal != nullptr ? GetBrokerServiceInfo(deal->GetActServiceTSID()) : nullptr;
  const CString text = info != nullptr ? info->GetViewSettingText(static_cast<int>(GetFooterId()), 4) : CString();
  m_currencies = ParseCurrencySetting(text.IsEmpty() ? CString(kDefaultCurrencies) : text);
}

void CViewHolmHKAccBalance2::SetCurrencySetting(const CString& strSetting) {
  m_currencies = ParseCurrencySetting(strSetting);
  FillCurrencyCombo();
}

void CViewHolmHKAccBalance2::FillCurrencyCombo() {
  if (m_kindCombo.GetSafeHwnd() == nullptr) return;
  if (m_currencies.empty()) LoadCurrencySetting();
  m_kindCombo.ResetContent();
  // The setting's currencies in its order, each under the name the service gives it; one the
  // service does not trade gets no item.
  for (const auto& entry : m_currencies)
    for (size_t i = 0; i < m_supportedCurrencies.size(); ++i)
      if (m_supportedCurrencies[i].Code == entry.first) {
        const int item = m_kindCombo.AddString(m_supportedCurrencies[i].Name);
        m_kindCombo.SetItemData(item, static_cast<DWORD_PTR>(i));
      }
  m_kindCombo.SetCurSel(m_kindCombo.GetCount() > 0 ? 0 : -1);
}

void CViewHolmHKAccBalance2::FreeRows() {
  m_marketAnswers.clear();
  if (m_pGrid != nullptr) ClearGrid(m_pGrid);
}

void CViewHolmHKAccBalance2::OnAccountChange() {
  // Another account empties the rows and offers the first currency again; it asks nothing, and
  // an exchange still to be asked is asked for the account now selected.
  OnAccountSelected(m_combo.GetCurSel(), FALSE);
  FreeRows();
  FillCurrencyCombo();
  UpdateDisplay();
}

const std::vector<CString>* CViewHolmHKAccBalance2::MarketsOf(const CString& strCode) const {
  for (const auto& entry : m_currencies)
    if (entry.first == strCode) return &entry.second;
  return nullptr;
}

CString CViewHolmHKAccBalance2::ChosenCurrency() const {
  const int chosen = GetKindItem();
  return chosen >= 0 && static_cast<size_t>(chosen) < m_supportedCurrencies.size()
             ? m_supportedCurrencies[static_cast<size_t>(chosen)].Code
             : CString();
}

BOOL CViewHolmHKAccBalance2::SelectCurrency(const CString& strCode) {
  for (int i = 0; m_kindCombo.GetSafeHwnd() != nullptr && i < m_kindCombo.GetCount(); ++i) {
    const size_t data = static_cast<size_t>(m_kindCombo.GetItemData(i));
    if (data < m_supportedCurrencies.size() && m_supportedCurrencies[data].Code == strCode)
      return m_kindCombo.SetCurSel(i) >= 0;
  }
  return FALSE;
}

BOOL CViewHolmHKAccBalance2::MakeRequest() {
  const CString code = ChosenCurrency();
  const std::vector<CString>* markets = code.IsEmpty() ? nullptr : MarketsOf(code);
  // No currency, or none the setting binds to exchanges: nothing is asked and the rows stay.
  if (markets == nullptr) return FALSE;
  m_strCurrency = code;
  m_marketQueue.assign(markets->begin(), markets->end());
  FreeRows();
  m_bQueueUser = IsUserQuery();
  if (m_marketQueue.empty()) return FALSE;
  m_strMarket = m_marketQueue.front();
  m_marketQueue.pop_front();
  return CHolmAccountView::MakeRequest();
}

int CViewHolmHKAccBalance2::ParseResult(ITSResult* pResult) {
  if (pResult == nullptr) return 0;
  m_marketAnswers.push_back(pResult->GetXml());
  // The next exchange of the currency; the rows show once every exchange has answered.
  while (!m_marketQueue.empty()) {
    const CString code = ChosenCurrency();
    if (!code.IsEmpty()) m_strCurrency = code;
    m_strMarket = m_marketQueue.front();
    m_marketQueue.pop_front();
    const CString account = m_strDataAccount;
    if (CHolmAccountView::MakeRequest()) return 0;
    m_strDataAccount = account;
  }
  SetUserQuery(m_bQueueUser);
  return CHolmAccountView::ParseResult(pResult);
}

std::vector<std::pair<CString, std::vector<CString>>> CViewHolmHKAccBalance2::ParseCurrencySetting(
    const CString& strSetting) {
  std::vector<std::pair<CString, std::vector<CString>>> out;
  CString rest = strSetting;
  while (true) {
    const int semi = rest.Find(';');
    CString entry = semi < 0 ? rest : rest.Left(semi);
    const int dash = entry.Find('-'), eq = entry.Find('=');
    if (dash > 0 && eq > dash) {
      std::vector<CString> markets;
      CString list = entry.Mid(dash + 1, eq - dash - 1);
      while (true) {
        const int comma = list.Find(',');
        markets.push_back(comma < 0 ? list : list.Left(comma));
        if (comma < 0) break;
        list = list.Mid(comma + 1);
      }
      // A later entry of a currency binds it to its own exchanges; the code is listed again.
      const CString code = entry.Left(dash);
      for (auto& e : out)
        if (e.first == code) e.second = markets;
      out.emplace_back(code, markets);
    }
    if (semi < 0) break;
    rest = rest.Mid(semi + 1);
  }
  return out;
}

const ReportColumnDef* CViewHolmHKAccBalance2::GetColumnTable(int* pCount) const { return Table(kBalanceColumns, pCount); }

void CViewHolmHKAccBalance2::FillParams(ITSParam* pParam) {
  // The exchange being asked and the chosen currency.
  pParam->AddText(m_strMarket);
  pParam->AddText(m_strCurrency);
}

int CViewHolmHKAccBalance2::AddRows(ITSResult*) {
  int shown = 0;
  auto add = [&](const MSXML2::IXMLDOMNode& node) {
    const holm::Fields f = holm::ReadFields(node, kBalanceFields);
    if (f.size() != 11) return;
    // The service's names of the exchange and the currency; the codes where it has none.
    CString exchange = f[0];
    for (const CExchangeInfo& e : m_supportedExchanges)
      if (e.Code == f[0]) {
        exchange = e.Name;
        break;
      }
    CString currency = f[1];
    for (const CCurrencyInfo& c : m_supportedCurrencies)
      if (c.Code == f[1]) {
        currency = c.Name;
        break;
      }
    std::vector<CXTPReportRecordItem*> cells = {new CXTPReportRecordItemText(exchange),
                                                new CXTPReportRecordItemText(currency),
                                                new CXTPReportRecordItemText(f[2])};
    for (size_t i = 3; i < 11; ++i) cells.push_back(Amount(f[i]));
    m_pGrid->AddRecord(NewRow(cells));
    ++shown;
  };
  for (const CString& answer : m_marketAnswers) holm::ForEachRow(answer, add);
  return shown;
}

// ---- Positions ----

BEGIN_MESSAGE_MAP(CViewHolmHKPostion, CHolmHKMarketView)
ON_NOTIFY(NM_CLICK, kReportGridId, OnGridClick)
ON_MESSAGE(WM_TRADE_REQUERY, OnHKRequery)
END_MESSAGE_MAP()

int CViewHolmHKPostion::ParseResult(ITSResult* pResult) {
  const BOOL user = IsUserQuery();
  const int rows = CHolmHKMarketView::ParseResult(pResult);
  if (user && pResult != nullptr) PostRequeryViaStockMgr(reinterpret_cast<WPARAM>(GetSafeHwnd()), kHKRequeryKind);
  return rows;
}

LRESULT CViewHolmHKPostion::OnHKRequery(WPARAM wParam, LPARAM lParam) {
  // Another Hong Kong list's broadcast reaches the shown tab of the trade desktop only.
  if (!RequeryReaches(this, wParam, lParam, kHKRequeryKind, true)) return 1;
  SetUserQuery(FALSE);
  CViewTitleBase::OnRequery(wParam, lParam);
  return 1;
}

CViewHolmHKPostion::CViewHolmHKPostion() {
  m_bVirtualRows = TRUE;
  SetTitleText(BrokerString(kStrTitlePosition));
  m_bStore = FALSE;
  m_bQueryOnAccountChange = TRUE;
  // One row per currency: the currency and its name, the value and its sum.
  m_nSummaryRows = 3;
  m_summaryWidths = {80, 80, 80, 80};
}

const ReportColumnDef* CViewHolmHKPostion::GetColumnTable(int* pCount) const { return Table(kPositionColumns, pCount); }

BOOL CViewHolmHKPostion::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  // The day's holdings; the flag tells a refresh from the user's own query.
  YorvP_QUERY_INFO2 info{};
  info.TDate = TradeDate();
  info.Refresh = IsUserQuery() ? 0 : 1;
  return YorvPRequest_HKQueryHolding(pObject, ppRequest, &info);
}

int CViewHolmHKPostion::AddRows(ITSResult* pResult) {
  if (pResult != nullptr) {
    m_holdings.clear();
    ITSResultHKHolding* set = nullptr;
    if (YorvPResult_HKQueryHolding(pResult, &set)) {
      for (int i = 0; i < set->GetCount(); ++i) {
        const YorvP_HOLDING* row = set->GetAt(i);
        const YorvP_RECORD* rec = set->GetSource(i);
        Holding h;
        if (row != nullptr && rec != nullptr && h.order.ImportHKHoldingRec(rec)) {
          h.usable = std::atoi(rec->Field(kUsableField));
          h.market = row->Market;
          h.currency = row->Currency;
          h.value = row->Qty * row->Price;
          m_holdings.push_back(h);
        }
      }
      set->Release();
    }
  }
  int shown = 0;
  CDealMgr* deal = DealMgr();
  const CBrokerServiceInfo* info = deal != nullptr ? GetBrokerServiceInfo(deal->GetActServiceTSID()) : nullptr;
  for (size_t i = 0; i < m_holdings.size(); ++i) {
    const Holding& h = m_holdings[i];
    COrder o = h.order;
    // The service's names of the holding's exchange and currency.
    if (info != nullptr) {
      o.MarketName = HKMarketNameOf(info, o.TT + 100);
      info->FillCurrencyName(&o);
    }
    // A holding of another market (by its row's market code or trade type) is neither shown nor
    // summed.
    if (!IsMarketShown(h.market, o.TT + 100)) continue;
    ++shown;
    const int* q = o.QtyAry;
    // The value of the position the books keep, in the row's currency.
    const double value = h.value;
    m_values[h.currency] += value;
    // The value in the price's own format; a holding without value shows "0".
    CString priceFormat = "%.3f";
    if (o.PriceDecimals >= 0) priceFormat.Format("%%.%df", o.PriceDecimals);
    auto* valueCell = new CReportRecordItemNumber(value, value == 0.0 ? "%.0f" : priceFormat.GetString(), -1, "", "", 0);
    auto* symbol = new CReportRecordItemProdID(o.FormatSymbolString(1), "");
    auto* sellable = new CReportRecordItemNumber(h.usable, "%.0f", -1, "", "", 0);
    for (CXTPReportRecordItem* link : {static_cast<CXTPReportRecordItem*>(symbol), static_cast<CXTPReportRecordItem*>(sellable)})
      link->AddHyperlink(new CXTPReportHyperlink(0, std::max(1, link->GetCaption(nullptr).GetLength())));
    const CString market = !o.MarketName.IsEmpty() ? o.MarketName : TradeString(kStrMarketHK);
    const CString currency = !o.CurrencyName.IsEmpty() ? o.CurrencyName : o.Currency;
    // The market sorts by its code and the currency by its code, not by the names shown.
    const CMarketInfo* listed = HKFindMarket(info, CString(), o.TT + 100);
    CHolmAccountRec* rec = NewRow({new CHolmCodedTextCell(market, listed != nullptr ? listed->Code : CString()), symbol, Number(o.Price, priceFormat),
                                   Number(q[0], "%.0f"), Number(q[1], "%.0f"), Number(q[2], "%.0f"),
                                   Number(q[3], "%.0f"), Number(q[4], "%.0f"), sellable, valueCell,
                                   new CHolmCodedTextCell(currency, o.Currency)});
    // The row knows its holding.
    rec->SetExtraData(i);
    m_pGrid->AddRecord(rec);
  }
  return shown;
}

BOOL CViewHolmHKPostion::OfferSell(int nRow, int nItem) {
  if (nItem != 1 && nItem != 8) return FALSE;
  CHolmAccountRec* rec = HasVirtualRows() ? StoredRowRecord(StoredIndexOf(nRow))
                                          : dynamic_cast<CHolmAccountRec*>(m_pGrid->GetRecords()->GetAt(nRow));
  const std::any extra = rec != nullptr ? rec->GetExtraData() : std::any();
  const size_t* index = std::any_cast<size_t>(&extra);
  if (index == nullptr || *index >= m_holdings.size()) return FALSE;
  const Holding& h = m_holdings[*index];
  COrder sell(h.order);
  FillOrderAccount(&sell);
  sell.PT = 0;
  sell.BS = 'S';
  if (nItem == 8) sell.Vol = h.usable;
  sell.Price = h.order.RTPrice;
  return HandToOrderForm(sell);
}

BOOL CViewHolmHKPostion::HandToOrderForm(const COrder& order) { return HandOrderToOrderForm(this, order); }

void CViewHolmHKPostion::OnGridClick(NMHDR* pNotify, LRESULT* pResult) {
  if (pResult != nullptr) *pResult = 0;
  const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(pNotify);
  if (nm == nullptr || nm->pRow == nullptr || nm->pColumn == nullptr) return;
  OfferSell(nm->pRow->GetIndex(), nm->pColumn->GetItemIndex());
}

void CViewHolmHKPostion::GetSummary(std::vector<std::pair<CString, CString>>& pairs) {
  CDealMgr* deal = DealMgr();
  const CBrokerServiceInfo* info = deal != nullptr ? GetBrokerServiceInfo(deal->GetActServiceTSID()) : nullptr;
  for (const auto& [currency, value] : m_values) {
    // Holdings without a currency are summed but not shown.
    if (currency.IsEmpty()) continue;
    CString text;
    text.Format("%.3f", value);
    pairs.emplace_back(TradeString(kStrColCurrency), info != nullptr ? info->GetCurrencyName(currency) : currency);
    pairs.emplace_back(TradeString(kStrColValue), COrderUtil::ConvertNumber(text, -1));
  }
}

// ---- Unrealised gains ----

CViewHolmHKUnRealize::CViewHolmHKUnRealize() {
  m_bVirtualRows = TRUE;
  SetTitleText(BrokerString(kStrTitleUnRealize));
  m_bCsv = TRUE;
}

CViewHolmHKUnRealize::Gain CViewHolmHKUnRealize::GainOf(int nQty, double dPrice, double dCost) {
  Gain g{};
  g.value = nQty * dPrice;
  g.gain = g.value - dCost;
  g.hasRate = dCost != 0.0;
  g.rate = g.hasRate ? g.gain / dCost * 100.0 : -200.0;
  return g;
}

const ReportColumnDef* CViewHolmHKUnRealize::GetColumnTable(int* pCount) const { return Table(kUnRealizeColumns, pCount); }

void CViewHolmHKUnRealize::FillParams(ITSParam* pParam) { pParam->AddInt(TradeDate()); }

int CViewHolmHKUnRealize::AddRows(ITSResult*) {
  int shown = 0;
  const CBrokerServiceInfo* info = HKActiveBrokerInfo();
  holm::ForEachRow(m_strAnswer, [&](const MSXML2::IXMLDOMNode& node) {
    const holm::Fields f = holm::ReadFields(node, kPositionFields);
    if (f.size() != 7) return;
    // The row's market code is its symbol id's (the trade library's id of the code on the row's
    // market); the exchange column names it and sorts by the market number.
    const int marketNo = std::atoi(f[1]) + 100;
    const CString symbolId = CTradeViewParser::GetKelvoID(f[0], marketNo);
    const int dot = symbolId.Find('.');
    const CString code = dot < 0 ? symbolId : symbolId.Mid(dot + 1);
    if (!IsMarketShown(code, marketNo)) return;
    auto* exchange = new CReportRecordItemNumber(static_cast<double>(marketNo), "%.0f", -1, "", "", 0);
    exchange->SetCaption(code.IsEmpty() ? TradeString(kStrMarketHK) : HKExchangeText(info, code));
    const int qty = std::atoi(f[2]);
    const double cost = std::strtod(f[4], nullptr), price = std::strtod(f[5], nullptr);
    const Gain g = GainOf(qty, price, cost);
    // The amounts in the price format of the row's market: its price decimals as the service's
    // markets give them, else the foreign orders' default.
    COrder market;
    market.DealType = 4;
    market.ProdID = symbolId;
    if (CDealMgr* deal = DealMgr()) market.TSID = deal->GetActServiceTSID();
    market.PriceDecimals = market.PriceDecimals2 = -1;
    CViewBase::PrepareOrder(&market);
    CString amount = "%f";
    if (market.PriceDecimals >= 0) amount.Format("%%.%df", market.PriceDecimals);
    // The code and name the trade library gives the symbol id (the answer's own name is not read).
    CString symbolCode, symbolName;
    COrderUtil::ConvertSymbol(symbolId, 4, &symbolCode, &symbolName);
    const CString symbol = COrderUtil::FormatSymbolString(symbolCode, symbolName, 1);
    auto* rate = new CReportRecordItemNumber(g.rate, g.hasRate && g.rate != 0.0 ? "%.2f%%" : "", -1, "", "", 0);
    auto* rec = NewRow({exchange, new CReportRecordItemProdID(symbol, ""),
                        Number(price, amount), new CReportRecordItemNumber(qty, "%.0f", -1, "", "", 0),
                        Number(cost, amount), Number(g.value, amount), Number(g.gain, amount), rate,
                        new CHolmCodedTextCell(CurrencyName(f[3]), f[3])});
    m_pGrid->AddRecord(rec);
    ++shown;
  });
  return shown;
}

// ---- Realised gains ----

CViewHolmHKRealizeGain::CViewHolmHKRealizeGain() {
  m_bVirtualRows = TRUE;
  SetTitleText(BrokerString(kStrTitleRealize));
  m_bDates = m_bCsv = TRUE;
  // The gains of the chosen days are asked for as the view opens, as the holdings are.
  m_bAutoQuery = true;
}

const ReportColumnDef* CViewHolmHKRealizeGain::GetColumnTable(int* pCount) const { return Table(kRealizeColumns, pCount); }

void CViewHolmHKRealizeGain::FillParams(ITSParam* pParam) {
  // The market's number as the books count it ("0" the Hong Kong exchange); "" every market.
  const CMarketInfo* market = m_markets.MarketOf(GetKindItem());
  CString text;
  if (market != nullptr) text.Format("%d", market->Market[0] - 100);
  pParam->AddText(text);
  pParam->AddInt(static_cast<int>(GetStartDate()));
  pParam->AddInt(static_cast<int>(GetEndDate()));
}

int CViewHolmHKRealizeGain::AddRows(ITSResult*) {
  int shown = 0;
  const CBrokerServiceInfo* info = HKActiveBrokerInfo();
  holm::ForEachRow(m_strAnswer, [&](const MSXML2::IXMLDOMNode& node) {
    const holm::Fields f = holm::ReadFields(node, kRealizeFields);
    if (f.size() != 13) return;
    // The row's market is the service's of its market number; the exchange column names it.
    const int marketNo = std::atoi(f[12]) + 100;
    const CMarketInfo* market = HKFindMarket(info, CString(), marketNo);
    const CString code = market != nullptr ? market->Code : CString();
    if (!IsMarketShown(code, marketNo)) return;
    const double price = std::strtod(f[5], nullptr);
    CXTPReportRecordItem* priceCell = Number(price, "%.3f");
    if (price == 0.0) priceCell->SetCaption(HKZeroPriceText(marketNo));
    const int qty = std::atoi(f[4]);
    const double payable = std::strtod(f[8], nullptr), gain = std::strtod(f[9], nullptr);
    const double rate = std::strtod(f[10], nullptr);
    CString symbol = f[1];
    if (!f[2].IsEmpty()) symbol += " " + f[2];
    const int bs = CTradeViewParser::ParseBS(f[3]);
    const CString side = bs == 'B' ? TradeString(kStrBuy) : bs == 'S' ? TradeString(kStrSell) : CString();
    // "--" where the answer gives nothing: no shares, nothing to pay, no gain, no rate.
    // A dashed cell still sorts by its number.
    auto dashed = [](double value, LPCSTR format) -> CXTPReportRecordItem* {
      auto* cell = new CReportRecordItemNumber(value, format, -1, "", "", 0);
      if (value == 0.0) cell->SetCaption("--");
      return cell;
    };
    auto* exchange = new CHolmCodedTextCell(code.IsEmpty() ? TradeString(kStrMarketHK) : HKExchangeText(info, code), code);
    auto* rec = NewRow({HolmDateCell(holm::DateOf(f[0])), exchange,
                        new CReportRecordItemProdID(symbol, ""), new CXTPReportRecordItemText(side),
                        dashed(qty > 0 ? qty : 0, "%.0f"), priceCell,
                        new CHolmCodedTextCell(CurrencyName(f[6]), f[6]), Amount(f[7]),
                        dashed(payable > 0 ? payable : 0, "%.2f"), dashed(gain, "%.3f"), dashed(rate, "%.3f"),
                        new CHolmCodedTextCell(CurrencyName(f[11]), f[11])});
    // The side in its colour; the other cells keep the row's. The currencies sort by their codes.
    rec->SetItemColor(3, GetColor(bs == 'B' ? 0 : bs == 'S' ? 1 : 5));
    m_pGrid->AddRecord(rec);
    ++shown;
  });
  return shown;
}

// ---- Orders ----

namespace {

// A text cell of the orders grid's one record. A link's spot is where it was last drawn, and
// the one cell is drawn for every row, so that spot is the last row's: a click on a linked cell
// is its link (the status links cover their whole text).
class CHKOrderShownText : public CLombBaseRecItemText {
 public:
  CHKOrderShownText() : CLombBaseRecItemText(CString()) {}
  void OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) override {
    if (pClickArgs == nullptr || pClickArgs->pControl == nullptr || GetHyperlinksCount() == 0) {
      CLombBaseRecItemText::OnClick(pClickArgs);
      return;
    }
    pClickArgs->pControl->SendMessageToParent(pClickArgs->pRow, this, pClickArgs->pColumn, XTP_NM_REPORT_HYPERLINK,
                                              &pClickArgs->ptClient, 0);
  }
};

// The orders grid's one record: when the grid hands its row out for an index it takes the
// captions, colours, links, check mark and buttons of that row's record and lends itself the
// row's order, so drawing, clicks, links and the commands all see the row's own.
class CHKOrderShownRec : public CStockTradeRec {
 public:
  CHKOrderShownRec(CViewHolmHKQueryOrder* pView, const CStockTradeRec& first) : m_pView(pView) {
    for (int i = 0; i < first.GetItemCount(); ++i) {
      const CXTPReportRecordItem* theirs = first.GetItem(i);
      if (dynamic_cast<const CLombButtonsItem*>(theirs) != nullptr) AddItem(new CHolmRowButtonsItem);
      else if (theirs != nullptr && theirs->GetHasCheckbox()) AddItem(new CLombKeyedTextItem(FALSE, ""));
      else AddItem(new CHKOrderShownText);
    }
  }
  void OnVirtualRow(int nIndex) override {
    CStockTradeRec* shown = m_pView->StoredRow(m_pView->StoredIndexOf(nIndex));
    SetBorrowedOrder(shown != nullptr ? shown->GetOrder() : nullptr);
    for (int i = 0; i < GetItemCount(); ++i) {
      CXTPReportRecordItem* theirs = shown != nullptr ? shown->GetItem(i) : nullptr;
      if (auto* buttons = dynamic_cast<CHolmRowButtonsItem*>(GetItem(i))) {
        buttons->ShowButtonsOf(dynamic_cast<const CLombButtonsItem*>(theirs));
        continue;
      }
      auto* mine = static_cast<CLombBaseRecItemText*>(GetItem(i));
      if (mine->GetHasCheckbox()) {
        mine->SetChecked(theirs != nullptr && theirs->IsChecked());
        mine->SetEditable(theirs != nullptr && theirs->IsEditable());
        continue;
      }
      mine->SetValue(theirs != nullptr ? theirs->GetCaption(nullptr) : CString());
      mine->SetTextColor(theirs != nullptr ? theirs->GetTextColor() : XTP_REPORT_COLOR_DEFAULT);
      mine->SetBold(theirs != nullptr && theirs->IsBold());
      mine->RemoveHyperlinks();
      for (int h = 0; theirs != nullptr && h < theirs->GetHyperlinksCount(); ++h) {
        const CXTPReportHyperlink* link = theirs->GetHyperlinkAt(h);
        mine->AddHyperlink(new CXTPReportHyperlink(link->m_nHyperTextBegin, link->m_nHyperTextLen));
      }
    }
  }

  // A row's cell text as its view keeps it (what the column fit measures): the stored row's
  // caption of that cell, as the row shows it.
  CString GetViewCellText(IRowDataView*, int nRow, int nColumn) override {
    OnVirtualRow(nRow);
    CXTPReportRecordItem* item = GetItem(nColumn);
    return item != nullptr ? item->GetCaption(nullptr) : CString();
  }

 private:
  CViewHolmHKQueryOrder* m_pView;
};

// A day's Hong Kong order as its row shows it: check (a mark only where it can be cancelled),
// the cancel button, account, order time, side, market, symbol, ordered shares ("--" for
// none), price (its kind's text for none), currency, reduced and filled shares, average fill
// price ("--" for none), order number (else its id), status (red and a link when the
// brokerage's code says the order failed), code text and order date.
class CHolmHKQueryOrderRec : public CStockTradeRec {
 public:
  CHolmHKQueryOrderRec(COrder* pOrder, BOOL bCancellable) {
    using namespace rowcells;
    std::unique_ptr<COrder> owned(pOrder);
    const COrder& o = *owned;
    const int unit = std::max(1, Unit(o));
    AddItem(Check(FALSE, bCancellable));
    auto* buttons = new CPtrArray;
    if (bCancellable) buttons->Add(MakeCellButton(6901, TradeString(kStrCancelButton)));
    AddItem(new CLombButtonsItem(buttons));
    AddItem(Text(o.AccUI.IsEmpty() ? o.AccDeal : o.AccUI));
    AddItem(Date(o.OrderTime, "%Y/%m/%d %H:%M:%S"));
    AddItem(SideCell(o, TRUE));
    // The market and the currency by their names, each sorted by its code.
    AddItem(new CHolmCodedTextCell(!o.MarketName.IsEmpty() ? o.MarketName : ExchangeText(o.MarketCode), o.MarketCode));
    AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
    AddItem(o.Vol > 0 ? static_cast<CXTPReportRecordItem*>(Num(o.Vol / unit)) : NumText("--"));
    CString format;
    format.Format("%%.%df", o.PriceDecimals >= 0 ? o.PriceDecimals : 3);
    if (o.PT == 4) AddItem(NumText(TradeString(kStrPriceMarket)));
    else if (o.Price == 0) AddItem(NumText(ZeroPriceText(o.PT)));
    else AddItem(NumF(o.Price, format));
    AddItem(new CHolmCodedTextCell(CurrencyName(o), o.Currency));
    AddItem(Num(o.CancelVol > 0 ? o.CancelVol / unit : 0));
    AddItem(Num(o.MatchVol > 0 ? o.MatchVol / unit : 0));
    AddItem(o.Price2 != 0 ? static_cast<CXTPReportRecordItem*>(NumF(o.Price2, format)) : NumText("--"));
    AddItem(Text(o.OrderNo.IsEmpty() ? o.OID : o.OrderNo));
    CXTPReportRecordItemText* status = StatusCell(o);
    status->SetTextColor(o.StatusKind != 1 ? RGB(255, 0, 0) : RGB(0, 0, 0));
    AddItem(status);
    AddItem(Text(o.NoteText));
    AddItem(Date(o.OrderTime, "%Y/%m/%d"));
    SetOrder(owned.release());
  }

 private:
  static CString CurrencyName(const COrder& o) {
    if (!o.CurrencyName.IsEmpty()) return o.CurrencyName;
    CDealMgr* deal = DealMgr();
    CBrokerServiceInfo* info = deal != nullptr ? GetBrokerServiceInfo(deal->GetActServiceTSID()) : nullptr;
    return info != nullptr && !o.Currency.IsEmpty() ? info->GetCurrencyName(o.Currency) : o.Currency;
  }
};

// The brokerage's code of an order: empty or "0" for one that went through.
constexpr int kHKOrderCodeField = 29;

}  // namespace

BEGIN_MESSAGE_MAP(CViewHolmHKQueryOrder, CViewStockOrders)
ON_WM_CREATE()
ON_BN_CLICKED(750, OnSelectMenu)
ON_CBN_SELCHANGE(671, OnMarketChange)
ON_CBN_SELCHANGE(672, OnFilterChange)
ON_CBN_SELCHANGE(kAccountComboId, OnAccountChange)
ON_MESSAGE(WM_LOMB_HEADER_CLICK, OnCheckHeaderClick)
END_MESSAGE_MAP()

LRESULT CViewHolmHKQueryOrder::OnCheckHeaderClick(WPARAM wParam, LPARAM lParam) {
  // The grid shows the view's own rows: a click on the check column's header marks every
  // cancellable row, the next one clears them.
  auto* col = reinterpret_cast<CXTPReportColumn*>(wParam);
  if (col == nullptr || m_pGrid->GetColumns()->IndexOf(col) < 0 || col->GetItemIndex() != 0)
    return CViewStockOrders::OnHeaderClick(wParam, lParam);
  m_bAllChecked = !m_bAllChecked;
  CheckAll(m_bAllChecked);
  return 1;
}

void CViewHolmHKQueryOrder::OnAccountChange() {
  OnSelChangeAccount();
  ShowAccountColumn();
  PostMessage(WM_COMMAND, MAKEWPARAM(kQueryButtonId, BN_CLICKED), 0);
}

BOOL CViewHolmHKQueryOrder::FillOrderAccount(COrder* pOrder) {
  if (pOrder == nullptr) return FALSE;
  if (GetSelectedAccount() != nullptr) return CViewStockOrders::FillOrderAccount(pOrder);
  CComboBox& combo = GetAccountCombo();
  for (int i = 0; combo.GetSafeHwnd() != nullptr && i < combo.GetCount(); ++i) {
    const auto* a = static_cast<const TradeAccount*>(combo.GetItemDataPtr(i));
    if (a == nullptr || pOrder->AccDeal.IsEmpty()) continue;
    const CString& id = a->strId;
    const BOOL same = id == pOrder->AccDeal ||
                      (id.GetLength() > pOrder->AccDeal.GetLength() && id.Right(pOrder->AccDeal.GetLength() + 1) == "-" + pOrder->AccDeal);
    if (!same) continue;
    pOrder->AccDeal = a->strId;
    pOrder->AccUI = a->strDisplay;
    pOrder->AccKey = a->strKey;
    return TRUE;
  }
  return FALSE;
}

int CViewHolmHKQueryOrder::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewStockOrders::OnCreate(lpcs) == -1) return -1;
  // The selection menu takes the place of the four mark buttons; the batch cancel, the market
  // combo and the order filter follow it, and the labels after them move along.
  CRect first, cancel;
  m_gridButtons[0].GetWindowRect(&first);
  ScreenToClient(&first);
  m_gridButtons[4].GetWindowRect(&cancel);
  ScreenToClient(&cancel);
  for (int i = 0; i < 4; ++i) m_gridButtons[i].DestroyWindow();
  CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT));
  int x = first.left;
  if (!m_select.Create(BrokerString(kStrSelectMenu), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                       CRect(x, first.top, x + 72, first.bottom), this, 750))
    return -1;
  x += 76;
  m_gridButtons[4].MoveWindow(x, cancel.top, cancel.Width(), cancel.Height());
  x += cancel.Width() + 4;
  const DWORD combo = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
  if (!m_market.Create(combo, CRect(x, first.top, x + 84, first.top + 200), this, 671)) return -1;
  x += 88;
  if (!m_filter.Create(combo, CRect(x, first.top, x + 84, first.top + 200), this, 672)) return -1;
  x += 88;
  for (CWnd* w : {static_cast<CWnd*>(&m_select), static_cast<CWnd*>(&m_market), static_cast<CWnd*>(&m_filter)})
    if (font != nullptr) w->SetFont(font, FALSE);
  for (const auto& [text, data] : {std::pair<UINT, int>{kStrAllOrders, kFilterAll}, {kStrOpenOrders, kFilterOpen}})
    m_filter.SetItemData(m_filter.AddString(TradeString(text)), static_cast<DWORD_PTR>(data));
  m_filter.SetCurSel(0);
  m_select.ClearItems();
  m_select.AddItem(kCmdCheckBuys, BrokerString(kCmdCheckBuys), [this] { CheckBySide(TRUE); });
  m_select.AddItem(kCmdCheckSells, BrokerString(kCmdCheckSells), [this] { CheckBySide(FALSE); });
  m_select.AddItem(kCmdCheckAll, BrokerString(kCmdCheckAll), [this] { CheckAll(TRUE); });
  m_select.AddItem(kCmdUncheckAll, BrokerString(kCmdUncheckAll), [this] { CheckAll(FALSE); });
  // The labels after the controls: as far right as the controls now reach.
  const int shift = x - (cancel.right + 4);
  for (CWnd* w : {static_cast<CWnd*>(&m_accountLabel), static_cast<CWnd*>(&m_statusLabel)}) {
    CRect rc;
    w->GetWindowRect(&rc);
    ScreenToClient(&rc);
    rc.OffsetRect(shift, 0);
    w->MoveWindow(rc);
  }
  return 0;
}

int CViewHolmHKQueryOrder::UpdateDisplay() {
  SetUpdateTime(m_strServerTime);
  return m_nRows;
}

void CViewHolmHKQueryOrder::OnInitialUpdate() {
  m_markets.Fill(m_market, static_cast<int>(GetFooterId()), this);
  CViewStockOrders::OnInitialUpdate();
}

void CViewHolmHKQueryOrder::OnMarketChange() {
  if (m_market.GetCurSel() < 0) return;
  RebuildRows();
}

BOOL CViewHolmHKQueryOrder::IsOpenOrder(const COrder& order) {
  if (order.Vol - order.MatchVol - order.CancelVol <= 0) return FALSE;
  return (order.Flags & ORDER_FLAG_CANCELLABLE) != 0;
}

void CViewHolmHKQueryOrder::RebuildRows() {
  const int marketSel = m_market.GetSafeHwnd() != nullptr ? m_market.GetCurSel() : -1;
  const int market = marketSel < 0 ? -1 : static_cast<int>(m_market.GetItemData(marketSel));
  const int filterSel = m_filter.GetSafeHwnd() != nullptr ? m_filter.GetCurSel() : -1;
  const BOOL openOnly = filterSel >= 0 && static_cast<int>(m_filter.GetItemData(filterSel)) == kFilterOpen;
  m_shown.clear();
  m_sortTable.clear();
  for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
    CStockTradeRec* rec = m_rows[static_cast<size_t>(i)].get();
    // Every rebuild starts unmarked: a mark on a row the filter hides would be cancelled unseen.
    if (CXTPReportRecordItem* check = rec->GetItem(0)) check->SetChecked(FALSE);
    const COrder* o = rec->GetOrder();
    if (o == nullptr || !m_markets.Accepts(market, o->MarketCode, o->TT + 100)) continue;
    if (openOnly && !IsOpenOrder(*o)) continue;
    m_shown.push_back(i);
  }
  if (m_pGrid == nullptr || m_pGrid->GetRecords() == nullptr) return;
  if (CXTPReportColumnOrder* sort = m_pGrid->GetColumns()->GetSortOrder()) sort->Clear();
  const int count = static_cast<int>(m_shown.size());
  m_pGrid->SetVirtualMode(count > 0 ? new CHKOrderShownRec(this, *m_rows[static_cast<size_t>(m_shown[0])]) : nullptr, count);
  ShowAccountColumn();
  m_pGrid->Populate();
  // The rows' columns share the spare width; the account column gives way down to 60 first.
  const std::pair<int, int> account(2, 60);
  if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->AutoFitColumns(TRUE, &account);
  if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
}

void CViewHolmHKQueryOrder::ShowAccountColumn() {
  CXTPReportColumn* col = m_pGrid != nullptr && m_pGrid->GetColumns() != nullptr ? m_pGrid->GetColumns()->Find(2) : nullptr;
  if (col == nullptr) return;
  CComboBox& accounts = GetAccountCombo();
  col->SetVisible(accounts.GetSafeHwnd() != nullptr && accounts.GetCount() > 1 && accounts.GetCurSel() == 0);
}

CViewHolmHKQueryOrder::CViewHolmHKQueryOrder() { SetTitleText(BrokerString(kStrTitleHKOrders)); }

int CViewHolmHKQueryOrder::ParseResult(ITSResult* pResult) {
  const int rows = CViewStockOrders::ParseResult(pResult);
  ShowStoredRows();
  return rows;
}

void CViewHolmHKQueryOrder::ShowStoredRows() {
  CXTPReportRecords* records = m_pGrid != nullptr ? m_pGrid->GetRecords() : nullptr;
  if (records == nullptr) return;
  m_sortTable.clear();
  m_rows.clear();
  while (!records->IsVirtualMode() && records->GetCount() > 0) {
    auto* rec = dynamic_cast<CStockTradeRec*>(records->GetAt(0));
    if (rec == nullptr || !records->Detach(rec)) break;
    m_rows.emplace_back(rec);
  }
  RebuildRows();
}

void CViewHolmHKQueryOrder::ClearGrid(CLombReportCtrl* pGrid) {
  if (pGrid == m_pGrid && pGrid != nullptr && pGrid->GetRecords() != nullptr) {
    // The one record lends the rows' orders: it goes before them.
    if (pGrid->IsVirtualMode()) pGrid->SetVirtualMode(nullptr, 0);
    m_sortTable.clear();
    m_shown.clear();
    m_rows.clear();
  }
  CViewStockOrders::ClearGrid(pGrid);
}

int CViewHolmHKQueryOrder::StoredIndexOf(int nRow) const {
  const std::vector<int>& order = m_sortTable.empty() ? m_shown : m_sortTable;
  return nRow >= 0 && nRow < static_cast<int>(order.size()) ? order[static_cast<size_t>(nRow)] : -1;
}

CStockTradeRec* CViewHolmHKQueryOrder::StoredRow(int nStored) const {
  return nStored >= 0 && nStored < static_cast<int>(m_rows.size()) ? m_rows[static_cast<size_t>(nStored)].get() : nullptr;
}

void CViewHolmHKQueryOrder::SortStoredRows(int nItem, int nDirection) {
  // The shown rows sorted, as the stored rows they are.
  const std::vector<int> order =
      HolmSortOrder(GetShownCount(), [&](int i) { return StoredRow(m_shown[static_cast<size_t>(i)]); }, nItem, nDirection);
  m_sortTable.clear();
  for (int i : order) m_sortTable.push_back(m_shown[static_cast<size_t>(i)]);
  if (m_pGrid->GetSafeHwnd() != nullptr) {
    m_pGrid->Populate();
    m_pGrid->RedrawControl();
  }
}

void CViewHolmHKQueryOrder::CheckAll(BOOL bCheck) {
  // The rows shown: the filters' hidden ones stay unmarked.
  for (int i : m_shown)
    if (CXTPReportRecordItem* item = StoredRow(i)->GetItem(0); item != nullptr && item->IsEditable()) item->SetChecked(bCheck);
  if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
}

void CViewHolmHKQueryOrder::CheckBySide(BOOL bBuy) {
  for (int i : m_shown) {
    CStockTradeRec* rec = StoredRow(i);
    CXTPReportRecordItem* item = rec->GetItem(0);
    if (item != nullptr && item->IsEditable() && rec->GetOrder() != nullptr)
      item->SetChecked(rec->GetOrder()->BS == (bBuy ? 'B' : 'S'));
  }
  if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
}

BOOL CViewHolmHKQueryOrder::CollectCheckedOrdersEx(CLombReportCtrl* pGrid, std::vector<COrder>& orders, int nCheckItem) {
  if (pGrid != m_pGrid || pGrid == nullptr || !pGrid->IsVirtualMode())
    return CViewStockOrders::CollectCheckedOrdersEx(pGrid, orders, nCheckItem);
  for (int row = 0; row < GetShownCount(); ++row) {
    const CStockTradeRec* rec = StoredRow(StoredIndexOf(row));
    const CXTPReportRecordItem* item = rec != nullptr ? rec->GetItem(nCheckItem) : nullptr;
    if (item == nullptr || !item->IsChecked() || rec->GetOrder() == nullptr) continue;
    COrder order = *rec->GetOrder();
    // A market-kind price goes out as none.
    if (order.PT == 1 || order.PT == 2 || order.PT == 3 || order.PT == 4 || order.PT == 24) order.Price = 0;
    orders.push_back(order);
  }
  return TRUE;
}

void CViewHolmHKQueryOrder::GetRowOrder(std::any& out, int nRow) {
  out.reset();
  const CStockTradeRec* rec = nRow >= 0 && nRow < GetShownCount() ? StoredRow(StoredIndexOf(nRow)) : nullptr;
  if (rec != nullptr && rec->GetOrder() != nullptr) out = CRowOrderEntry{0, *rec->GetOrder()};
}

BOOL CViewHolmHKQueryOrder::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr != nullptr && hdr->idFrom == kReportGridId && m_pGrid->IsVirtualMode()) {
    if (hdr->code == static_cast<UINT>(XTP_NM_REPORT_SORTORDERCHANGED)) {
      // The grid cannot order one record: the view orders its rows by the header's sort.
      CXTPReportColumnOrder* order = m_pGrid->GetColumns()->GetSortOrder();
      CXTPReportColumn* col = order != nullptr && order->GetCount() > 0 ? order->GetAt(0) : nullptr;
      SortStoredRows(col != nullptr ? col->GetItemIndex() : -1,
                     col == nullptr || !col->IsSortable() ? 0 : col->IsSortedIncreasing() ? 1 : -1);
      if (pResult != nullptr) *pResult = 0;
      return TRUE;
    }
    if (hdr->code == static_cast<UINT>(XTP_NM_REPORT_CHECKED)) {
      // The check box clicked is the one record's: the mark goes to the row it was shown for.
      const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
      CStockTradeRec* rec = nm->pRow != nullptr ? StoredRow(StoredIndexOf(nm->pRow->GetIndex())) : nullptr;
      CXTPReportRecordItem* item = rec != nullptr && nm->pItem != nullptr ? rec->GetItem(nm->pItem->GetIndex()) : nullptr;
      if (item != nullptr && item->IsEditable()) item->SetChecked(nm->pItem->IsChecked());
    }
  }
  return CViewStockOrders::OnNotify(wParam, lParam, pResult);
}

void CViewHolmHKQueryOrder::SetTradeType(DWORD dwType) {
  // The Hong Kong orders are a stock account's whatever the layout's value.
  CViewStockOrders::SetTradeType(dwType == 1 ? 0 : dwType);
  SetTitleText(BrokerString(kStrTitleHKOrders));
}

BOOL CViewHolmHKQueryOrder::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  // Every Hong Kong order of the day (199), merged; -1 after the two empty texts.
  YorvP_QUERY_INFO info{};
  info.TradeType = 199;
  info.Refresh = IsUserQuery() ? 0 : 1;
  info.Reserved[0] = -1;
  return YorvPRequest_HKQueryMergeOrder(pObject, ppRequest, &info);
}

int CViewHolmHKQueryOrder::AddRows(ITSResult* pResult) {
  ITSResultHKQueryOrder* set = nullptr;
  if (!YorvPResult_HKQueryOrder(pResult, &set)) return 0;
  int rows = 0;
  for (int i = 0; i < set->GetCount(); ++i) {
    // The trade library imports the answer's record behind the row.
    const YorvP_QUERYORDER_RECORD_HK* row = set->GetAt(i);
    const YorvP_RECORD* rec = set->GetSource(i);
    auto order = std::make_unique<COrder>();
    if (row == nullptr || rec == nullptr || !order->ImportHKQueryResData(rec)) continue;
    FillOrderAccount(order.get());
    order->PriceDecimals = 3;
    // The kind of a Hong Kong order is the currency it trades in.
    order->KindText = order->Currency;
    // An order the brokerage refused carries its code: its status links to the reason.
    const CString code = rec->Field(kHKOrderCodeField);
    order->StatusKind = code.IsEmpty() || code == "0" ? 1 : 2;
    // The row's flag bit 0: the service would still cancel the order.
    const BOOL cancellable = (row->Flags & 1) != 0 && order->RemainVol > 0;
    m_pGrid->AddRecord(new CHolmHKQueryOrderRec(order.release(), cancellable));
    ++rows;
  }
  set->Release();
  return rows;
}

void CViewHolmHKQueryOrder::BuildColumns() {
  int count = 0;
  const ReportColumnDef* table = Table(kHKOrderColumns, &count);
  BuildReportColumns(m_pGrid, table, count);
}

int CViewHolmHKQueryOrder::ConfirmCommand(UINT nCommand, std::vector<COrder>& orders) {
  m_strRefusal.Empty();
  // Cancels only: the Hong Kong orders are neither changed nor shown in detail from here.
  if (nCommand != 6901) return 6;
  if (orders.empty()) {
    m_strRefusal = TradeString(kStrNoOrders);
    ShowViewMessage(this, m_strRefusal, 0);
    return 10;
  }
  return CViewStockOrders::ConfirmCommand(nCommand, orders);
}

int CViewHolmHKQueryOrder::OnOrdersSent(UINT, std::vector<COrder>& orders, BOOL bSent, int) {
  if (orders.empty()) return 2;
  // A refused or failed send leaves the rows and their marks as they were.
  if (!bSent) return 3;
  PostMessage(WM_TRADE_REQUERY, 0, 0);
  return 1;
}

BOOL CViewHolmHKQueryOrder::ReadOrdersAgain(std::map<CString, COrder>* byNumber) {
  byNumber->clear();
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
  ITSResultHKQueryOrder* set = nullptr;
  if (ok) ok = YorvPResult_HKQueryOrder(result, &set);
  for (int i = 0; ok && i < set->GetCount(); ++i) {
    // The trade library imports the answer's record behind each row.
    COrder order;
    const YorvP_RECORD* rec = set->GetSource(i);
    if (rec == nullptr || !order.ImportHKQueryResData(rec) || order.OrderNo.IsEmpty()) continue;
    FillOrderAccount(&order);
    order.PriceDecimals = 3;
    (*byNumber)[order.OrderNo] = order;
  }
  if (set != nullptr) set->Release();
  if (result != nullptr) result->Release();
  if (request != nullptr) request->Release();
  ts->Release();
  return ok;
}

int CViewHolmHKQueryOrder::PrepareOrders(std::vector<COrder>& out, UINT nCommand, std::vector<COrder>& orders) {
  // The rows are the view's last answer, and an order may have been filled or cancelled since:
  // the orders are read again from the service just before the cancel goes out, each named by
  // its own number, and a cancel goes out for exactly the order the service now gives, and only
  // while it can still be cancelled.
  std::map<CString, COrder> now;
  if (!ReadOrdersAgain(&now)) {
    m_strRefusal = BrokerString(kStrNotReadAgain);
    ShowViewMessage(this, m_strRefusal, MB_ICONEXCLAMATION);
    return 6;
  }
  std::vector<COrder> current;
  for (const COrder& o : orders) {
    auto it = o.OrderNo.IsEmpty() ? now.end() : now.find(o.OrderNo);
    const COrder* fresh = it == now.end() ? nullptr : &it->second;
    if (fresh == nullptr || (fresh->Flags & ORDER_FLAG_CANCELLABLE) == 0 || fresh->RemainVol <= 0) {
      // The reason as the service's answer gives it: filled, cancelled, or no longer open.
      UINT why = kStrNoLongerCancellable;
      if (fresh != nullptr && fresh->RemainVol <= 0)
        why = fresh->CancelVol > 0 ? kStrAlreadyCancelled : fresh->MatchVol > 0 ? kStrAlreadyFilled : why;
      m_strRefusal.Format(BrokerString(why), o.OrderNo.GetString());
      ShowViewMessage(this, m_strRefusal, MB_ICONEXCLAMATION);
      return 6;
    }
    current.push_back(*fresh);
  }
  return PutUnderServiceAccounts(out, current);
}

void RegisterHKViewClasses() {
  // Naming the classes keeps their registrations in the program, so the desktop finds them by
  // the names of its layout.
  [[maybe_unused]] static CRuntimeClass* volatile classes[5];
  classes[0] = RUNTIME_CLASS(CViewHolmHKAccBalance2);
  classes[1] = RUNTIME_CLASS(CViewHolmHKPostion);
  classes[2] = RUNTIME_CLASS(CViewHolmHKUnRealize);
  classes[3] = RUNTIME_CLASS(CViewHolmHKQueryOrder);
  classes[4] = RUNTIME_CLASS(CViewHolmHKRealizeGain);
  RegisterHKFillViewClasses();
  RegisterHKReportViewClasses();
  RegisterHKSellViewClasses();
}
