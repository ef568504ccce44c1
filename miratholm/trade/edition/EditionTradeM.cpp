/*
 * Runs the multi-order entry grids for stocks, Hong Kong shares and futures or options, where one
 * grid row carries one order and its cells edit that order in place. An order enters through
 * AddOrder, which fills in defaults, builds the row record and inserts it on top; after that
 * OnNotify turns cell notices into changes of the order. Sending works on copies: rows are
 * checked, copied and given to the deal manager, and the flags it leaves on the copies decide
 * which rows go. The stock grid is the base class; the other two bring their own columns, record
 * type and cell handling and reuse its send, delete and save code. Commands of a row's buttons are
 * posted instead of run inside the notice, since they may remove that row.
 */
#include "miratholm/trade/edition/EditionTradeM.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CLombPicker.h"
#include "clientlibs/goxTrade/CServiceInfo.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/ITSConfig.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxUtil/CGoxLogMgr.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombRepPaintMgr.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/orderentry/CTradeBarForm.h"
#include "miratholm/trade/orderentry/OrderBucket.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "miratholm/trade/view/CViewTitleBase.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/xtp/CXTPPropExchange.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"
#include "platform/xtp/XTPReportDefines.h"
#include "platform/xtp/XTPReportDefines.h"

IMPLEMENT_DYNCREATE(CViewBrevTradeM, CViewTradeM)
IMPLEMENT_DYNAMIC(CBrevStockTradeRec, COrderEntryRec)

namespace {

// A cell whose list is its own: the choices of its row, not of the column.
class CBrevChoiceItem : public CXTPReportRecordItemText {
 public:
  explicit CBrevChoiceItem(const CString& strText) : CXTPReportRecordItemText(strText) {}
  // The column passed in is ignored: the grid gets the cell's own options, so two rows under one
  // column can offer different lists, for example a single credit text in one row and five in the
  // next.
  CXTPReportRecordItemEditOptions* GetEditOptions(CXTPReportColumn*) override { return &m_options; }
  // Replaces the whole list, so it can be called again whenever the account or price type of the
  // row changes. The data stored with a constraint is its place in the list, not the code behind
  // it; callers find the code again by comparing texts.
  void SetChoices(const std::vector<CString>& texts) {
    m_options.GetConstraints()->RemoveAll();
    for (size_t i = 0; i < texts.size(); ++i) m_options.AddConstraint(texts[i], i);
    // These two flags together make the cell a pick list: a value comes from the list and cannot
    // be typed freely, which the comparison of texts later relies on.
    m_options.m_bConstraintEdit = TRUE;
    m_options.m_bAllowEdit = FALSE;
    // The button is added once only; without the test each refresh of the list would hang another
    // one on the cell.
    if (m_options.GetButtonCount() == 0) m_options.AddComboButton();
  }

 private:
  CXTPReportRecordItemEditOptions m_options;
};

}  // namespace

namespace {

// Text ids of the refusals. BrevOrderRefusal uses nText 0 for "nothing wrong", so an id added here
// must not be 0.
constexpr UINT kBrevStrNothingChecked = 37462;
constexpr UINT kBrevStrPriceRequired = 37452;
constexpr UINT kBrevStrSideRequired = 37453;
constexpr UINT kBrevStrVolumeRequired = 37460;
constexpr UINT kBrevStrVolumeInvalid = 59590;
constexpr UINT kBrevStrUnknownSymbol = 57885;
constexpr UINT kBrevStrMarketAll = 37477;
constexpr const char* kLogClass = "CViewBrevTradeM";
// A price typed as this number asks for the market.
constexpr double kBrevMarketMark = 999999999.0;
constexpr UINT_PTR kCurrentPriceTimer = 9239;

// Asks for the product's own lot size first, then for the manager's general volume unit, and
// settles on 1000 when neither is above 0 or there is no manager. The result is therefore at least
// 1, and callers divide by it and take remainders without a test of their own.
int LotUnit(const COrder& o) {
  CDealMgr* deal = DealMgr();
  int lot = deal != nullptr ? deal->GetProdLotSize(o.ProdID) : 0;
  if (lot <= 0 && deal != nullptr) lot = deal->GetVolUnit(0, 0);
  return lot > 0 ? lot : 1000;
}

// Whether the quotes know the stock code (listed or over the counter).
BOOL KnownStock(const CString& strCode) {
  CStockMgr2* stocks = StockMgr();
  if (stocks == nullptr || strCode.IsEmpty()) return FALSE;
  for (const CString& id : {strCode + ".TW", strCode + ".TWO"})
    if (stocks->AddPoolStockKey(id, 0) != nullptr) {
      // Pooling the key was only the question asked; it is given back at once, because each
      // successful AddPoolStockKey needs one DelPoolStockKey or the symbol would stay pooled with
      // no row using it.
      stocks->DelPoolStockKey(id);
      return TRUE;
    }
  return FALSE;
}

// A code other than 'B' or 'S', such as 0 for an order without a side yet, gives the text of
// kStrFieldSide.
CString SideText(int bs) {
  return OrderEntryString(bs == 'B' ? kStrBuySide : bs == 'S' ? kStrSellSide : kStrFieldSide);
}

}  // namespace

// Surrounding blanks and letter case do not matter: " buy " is trimmed and raised to "BUY" and
// gives 'B'. Both string tables are compared as well, so the text a side cell shows can be read
// back. The result 0 means not understood, and ApplyTextEdit uses it directly as false.
int BrevParseSide(const CString& strText) {
  CString t(strText);
  t.Trim();
  t.MakeUpper();
  if (t == "B" || t == "BUY" || t == OrderEntryString(kStrBuySide) || t == TradeString(kStrBuy)) return 'B';
  if (t == "S" || t == "SELL" || t == OrderEntryString(kStrSellSide) || t == TradeString(kStrSell)) return 'S';
  return 0;
}

// Returns the first rule the order breaks, with the text to show and the tag to log; an nText of 0
// lets it pass. bVolumeFirst changes which refusal is reported when both volume and price are
// wrong, not whether the order is refused: with Vol 0 and Price 0 on a plain stock order the user
// reads about the volume with TRUE and about the price with FALSE.
BrevOrderRefusal BrevCheckOrderForSend(const COrder& o, int nLotUnit, bool bVolumeFirst) {
  if (o.BS != 'B' && o.BS != 'S') return {kBrevStrSideRequired, "CHECK_BS"};
  const int kind = o.DealType;
  // A unit of 0 or less would make the remainders below divide by zero, so it counts as 1, which
  // every whole volume satisfies.
  const int unit = nLotUnit > 0 ? nLotUnit : 1;
  // With a unit of 1000 and DealType 0, a Vol of 1500 leaves 500 over and is refused, 2000 passes;
  // with TT 1 a Vol of 500 passes and 1000 is refused because it reaches a full lot. Other deal
  // types are held here only to a volume above 0.
  auto volume = [&]() -> BrevOrderRefusal {
    if (o.Vol == 0) return {kBrevStrVolumeRequired, "CHECK_VOL"};
    // Board-lot stock orders go in whole lots; odd-lot orders (trade type 1) stay under one lot.
    if (o.Vol < 0 || (kind == 0 && o.TT != 1 && o.Vol % unit != 0) || (kind == 0 && o.TT == 1 && o.Vol >= unit))
      return {kBrevStrVolumeInvalid, "CHECK_VOL"};
    return {};
  };
  if (bVolumeFirst)
    if (const BrevOrderRefusal r = volume(); r.nText != 0) return r;
  // A limit pair of legs on one side is priced at the legs' sum, never 0; legs on opposite sides
  // may trade at a spread of 0.
  const bool oneSidedPair = kind == 3 && o.PT == 0 && CViewBrevTradeMFutOpt::FirstLegSide(o) == o.SecondBS();
  // A price of 0 is refused only where the order has to name one. A DealType 0 order with PT 0 is
  // refused unless its TT is 2, while the same order with PT 4 passes. For DealType 3 with PT 0,
  // legs 'B' and 'S' may stand at 0, but legs 'B' and 'B' may not.
  if (o.Price == 0.0 &&
      (kind == 5 || (kind == 0 && o.PT == 0 && o.TT != 2) || ((kind == 1 || kind == 2) && o.PT == 0) || oneSidedPair ||
       (kind == 4 && o.PT != 4 && o.TT != 2)))
    return {kBrevStrPriceRequired, "CHECK_PRICE"};
  if (!bVolumeFirst)
    if (const BrevOrderRefusal r = volume(); r.nText != 0) return r;
  // DealType 5 may go below one lot, but from one lot upwards only in whole lots: with a unit of
  // 1000, 500 passes, 1500 is refused and 3000 passes. It runs last, so a missing volume or price
  // is reported before it.
  if (kind == 5 && o.Vol >= unit && o.Vol % unit != 0) return {kBrevStrVolumeInvalid, "CHECK_ZERO"};
  return {};
}

BEGIN_MESSAGE_MAP(CViewBrevTradeM, CViewTradeM)
ON_WM_CREATE()
ON_BN_CLICKED(kMultiSendId, OnButton753)
ON_BN_CLICKED(kBrevSendId, OnSendEdition)
ON_BN_CLICKED(kMultiCheckAllId, OnCheckAllEdition)
ON_BN_CLICKED(kMultiUncheckAllId, OnUncheckAllEdition)
ON_BN_CLICKED(kMultiSaveId, OnSaveEdition)
ON_BN_CLICKED(kMultiDeleteId, OnDeleteEdition)
ON_MESSAGE(kMsgRowCommand, OnRowCommand)
ON_MESSAGE(kMsgSpinChoiceChanged, OnStockPriceButton)
ON_MESSAGE(WM_TRADEBAR_MESSAGE, OnHandOver)
END_MESSAGE_MAP()

CViewBrevTradeM::CViewBrevTradeM() {
  // The bar's trade number is set here because CreateColumns and SetTradeType read it back later
  // to choose pickers and columns. The derived grids run this constructor first and then put their
  // own number, 6 or 1, over it.
  m_bar.SetTrade(0);
  RefreshLastPricesEvery(kCurrentPriceTimer);
}

namespace {
// The text of a stock order's trade type.
CString TradeTypeText(int nTT) {
  // The texts of 0, 1 and 2 are found by adding the code to the first id, so those three ids must
  // stay consecutive in the string table. A code with no text of its own is shown as its number.
  if (nTT >= 0 && nTT <= 2) return TradeString(kStrTTFirst + static_cast<UINT>(nTT));
  if (nTT == 9) return TradeString(kStrTTEmerging);
  CString text;
  text.Format("%d", nTT);
  return text;
}
}  // namespace

// The factor between the lots in the cell and the order's Vol. With a lot of 1000 a Vol of 3000
// shows as 3, and a typed 4 is stored as 4000; where the factor is 1, a Vol of 300 shows as 300.
// The constructor, ApplyStockEdit and CapRowVolume must all take it from here, otherwise a volume
// shown and one stored differ by the lot size.
int CBrevStockTradeRec::LotsUnitOf(const COrder& o) {
  if (o.TT == 1 || o.TT == 11 || o.DealType == 4 || o.DealType == 5) return 1;
  return LotUnit(o);
}

CBrevStockTradeRec::CBrevStockTradeRec(COrder* pOrder, BOOL bChecked) : COrderEntryRec(kStatus) {
  // The cells are appended in the sequence of the record's item numbers, and GetItem(kPrice) or a
  // column's item index finds them by that place. A cell added, dropped or moved here shifts the
  // ones after it, so the item numbers and the column table have to change along. pOrder must not
  // be null: it is read before the record takes it over.
  const COrder& o = *pOrder;
  AddItem(new CLombKeyedTextItem(bChecked, ""));
  AddRowButtons();
  auto* send = new CPtrArray;
  send->Add(MakeCellButton(kCmdSendRow, OrderEntryString(kStrRowSend)));
  AddItem(new CLombButtonsItem(send, 36));
  auto* account = new CXTPReportRecordItemText(o.AccUI.IsEmpty() ? o.AccDeal : o.AccUI);
  account->SetEditable(TRUE);
  AddItem(account);
  AddTextCell(TradeTypeText(o.TT));
  // A hedged order's credit cell shows the type it goes back to: cash.
  const int credit = o.OT == kCreditHedge ? 0 : o.OT;
  auto* choice = new CBrevChoiceItem(CViewBrevTradeM::CreditText(credit));
  std::vector<CString> texts;
  for (int code : CViewBrevTradeM::CreditChoices(o)) texts.push_back(CViewBrevTradeM::CreditText(code));
  choice->SetChoices(texts);
  // With one text there is nothing to pick, so the cell is locked; the same holds for TT 1 and 11,
  // for which CreditChoices returns only 0.
  choice->SetEditable(o.TT != 1 && o.TT != 11 && texts.size() > 1);
  AddItem(choice);
  auto* hedge = new CLombKeyedTextItem(o.OT == kCreditHedge, TradeString(61238));
  hedge->SetEditable(FALSE);
  AddItem(hedge);
  AddSideCell(o.BS);
  AddTextCell(o.MarketName);
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  AddItem(new CXTPReportRecordItemNumber(0.0, "%g"));
  const int unit = LotsUnitOf(o);
  auto* volume = new CLombRecItemComboSpinVol(o.Vol / unit, 2, o.GetMaxVol(nullptr));
  volume->SetDecimals(0);
  AddItem(volume);
  auto* price = new CLombRecItemComboSpinButton(o.Price, o.PT, o.DealType != 4, 1);
  // A negative PriceDecimals means no precision is known and gives two places; 0 is a real
  // precision and is kept.
  price->SetDecimals(o.PriceDecimals >= 0 ? o.PriceDecimals : 2);
  price->SetSpinWithoutButton(TRUE);
  // Nine characters are just enough to type the market mark 999999999; a lower limit would make
  // TakeMarketMark unreachable from the keyboard.
  price->SetMaxTextLength(9);
  // After-hours trades go at the day's close: no price to give; odd lots have no market.
  if (o.TT == 2) {
    price->SetEnabled(FALSE);
    price->SetEditable(FALSE);
  }
  if (o.TT == 1 || o.TT == 11) price->SetOptionEnabled(0, 4);
  AddItem(price);
  auto* cond = new CBrevChoiceItem(CViewBrevTradeMFutOpt::CondText(o.Cond));
  cond->SetChoices({CViewBrevTradeMFutOpt::CondText('R'), CViewBrevTradeMFutOpt::CondText('I'),
                    CViewBrevTradeMFutOpt::CondText('F')});
  cond->SetEditable(o.TT != 1 && o.TT != 2 && o.TT != 11);
  AddItem(cond);
  AddTextCell(o.CurrencyName);
  auto* typeFive = new CLombKeyedTextItem(o.PT == 5, "");
  typeFive->SetEditable(TRUE);
  AddItem(typeFive);
  AddTextCell("");
  // The row keeps its symbol's quotes coming while it lives (listed or over the counter).
  if (CStockMgr2* stocks = StockMgr(); stocks != nullptr && !o.ProdID.IsEmpty())
    for (const CString& id : {o.ProdID + ".TW", o.ProdID + ".TWO"})
      if (stocks->AddPoolStockKey(id, 0) != nullptr) {
        // The manager is remembered with the id, so the destructor can tell whether the current
        // manager is still the one that holds the key. Stopping at the first id that pools leaves
        // exactly one key to give back.
        m_pPool = stocks;
        m_strPooled = id;
        break;
      }
  SetOrder(pOrder);
}

CBrevStockTradeRec::~CBrevStockTradeRec() {
  // Only the manager that pooled the key gives it back (trading may have ended since).
  if (m_pPool != nullptr && StockMgr() == m_pPool) m_pPool->DelPoolStockKey(m_strPooled);
}

// A volume moves by one lot per step and a price by the step GetSpinValue works out. FALSE tells
// the caller not to take *pNext although it has been written: from 2 lots a step down gives 1 and
// is accepted, from 1 it gives 0 and is refused.
BOOL CBrevStockTradeRec::SpinStep(int nItem, double dValue, int nDirection, double* pNext) {
  if (GetOrder() == nullptr || pNext == nullptr || (nItem != kVolume && nItem != kPrice)) return FALSE;
  if (nItem == kVolume) {
    *pNext = dValue + (nDirection > 0 ? 1 : nDirection < 0 ? -1 : 0);
    return *pNext > 0;
  }
  *pNext = GetSpinValue(nDirection, 1, dValue);
  return *pNext > 0;
}

// A price that is not above 0 or reaches 1e8 counts as no quote and is stored as 0, the same range
// CurrentPriceOf uses. The cell and the order's RTPrice are set to the same number; when the cell
// is missing neither is touched.
void CBrevStockTradeRec::SetCurrentPrice(double dPrice) {
  auto* cell = dynamic_cast<CXTPReportRecordItemNumber*>(GetItem(kCurrent));
  if (cell == nullptr) return;
  cell->SetValue(dPrice > 0 && dPrice < 1e8 ? dPrice : 0);
  if (GetOrder() != nullptr) GetOrder()->RTPrice = dPrice > 0 && dPrice < 1e8 ? dPrice : 0;
}

// Lists the trade ids of the active service's accounts that fit the order, in the service's
// sequence; without a service the list is empty. The second pass matters only for DealType 4: the
// first looks for Type 3, and if none is found the second takes Types 1 and 4. For other orders it
// repeats a test that found nothing.
std::vector<CString> CViewBrevTradeM::AccountsFor(const COrder& order) {
  std::vector<CString> out;
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal != nullptr ? deal->GetTSObject(deal->GetActServiceTSID()) : nullptr;
  if (ts == nullptr) return out;
  // Futures and options on the futures accounts; Hong Kong stocks on the foreign accounts, else
  // on the stock accounts the sub-brokerage books them on; stocks on the stock accounts.
  const BOOL futures = CViewTrade::IsFutOptOrder(order);
  for (int pass = 0; pass < 2 && out.empty(); ++pass)
    for (int i = 0; i < ts->GetAccCount(); ++i) {
      YorvP_ACCOUNT_INFO a{};
      // The type is preset to -1 so that a record the service leaves without a type matches none
      // of the tests below, which a zeroed field might.
      a.Type = -1;
      if (!ts->GetAccount(i, &a)) continue;
      const bool fits = futures ? a.Type == 2 : order.DealType == 4 && pass == 0 ? a.Type == 3 : a.Type == 1 || a.Type == 4;
      if (fits) out.push_back(a.TradeID);
      std::memset(&a, 0, sizeof a);  // the record holds the password
    }
  // Gives back the reference taken by GetTSObject; the only way out above it is the one where
  // there was no object.
  ts->Release();
  return out;
}

// Decides which accounts ShowAccountColumnFor counts. It is virtual because the markets use
// different account types: here 0, 1 and 4, in the Hong Kong grid 0, 3 and 4, in the futures grid
// 0 and 2.
BOOL CViewBrevTradeM::IsEditableOrderType(const YorvP_ACCOUNT_INFO* pAccount) const {
  return pAccount != nullptr && (pAccount->Type == 0 || pAccount->Type == 1 || pAccount->Type == 4);
}

void CViewBrevTradeM::SetTradeService(LPCSTR pszServiceId, BOOL bConnected) {
  CViewTradeM::SetTradeService(pszServiceId, bConnected);
  // A bucket's orders need the service's accounts: load and save only while it is there.
  for (CButton* b : {&m_load, &m_save})
    if (b->GetSafeHwnd() != nullptr) b->EnableWindow(bConnected);
  // Which accounts exist depends on the service, so the account column is judged anew each time
  // the service changes. The id is passed on so that the named service is counted, even if another
  // one is active.
  ShowAccountColumnFor(pszServiceId);
}

void CViewBrevTradeM::ShowAccountColumnFor(LPCSTR pszServiceId) {
  CXTPReportColumn* col = m_pGrid != nullptr && m_pGrid->GetColumns() != nullptr ? m_pGrid->GetColumns()->Find(AccountItem()) : nullptr;
  CDealMgr* deal = DealMgr();
  if (col == nullptr || deal == nullptr) return;
  // A null or empty id stands for the active service. When no object comes back the loop is
  // skipped, the count stays 0 and the account column is hidden.
  ITSObject* ts = deal->GetTSObject(pszServiceId != nullptr && *pszServiceId != '\0' ? CString(pszServiceId) : deal->GetActServiceTSID());
  int count = 0;
  for (int i = 0; ts != nullptr && i < ts->GetAccCount(); ++i) {
    YorvP_ACCOUNT_INFO a{};
    a.Type = -1;
    if (ts->GetAccount(i, &a) && IsEditableOrderType(&a)) ++count;
    std::memset(&a, 0, sizeof a);  // the record holds the password
  }
  if (ts != nullptr) ts->Release();
  // One account leaves nothing to tell the rows apart by.
  col->SetVisible(count >= 2);
  if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
}

// The codes a credit cell may offer, in the sequence of its list. TT 1 and 11, an order with no
// AccDeal and an account without credit all give just 0. The order's account is looked up on every
// call, so the answer can change once another account is picked, and callers must not keep it.
std::vector<int> CViewBrevTradeM::CreditChoices(const COrder& order) {
  if (order.TT == 1 || order.TT == 11) return {0};
  BOOL credit = FALSE;
  CDealMgr* deal = DealMgr();
  if (ITSObject* ts = deal != nullptr && !order.AccDeal.IsEmpty() ? deal->GetTSObject(deal->GetActServiceTSID()) : nullptr) {
    YorvP_ACCOUNT_INFO a{};
    if (ts->FindAccount(order.AccDeal, &a)) credit = a.Credit != 0;
    std::memset(&a, 0, sizeof a);  // the record holds the password
    ts->Release();
  }
  if (!credit) return {0};
  // The service's credit setting names its credit kinds: mode 2 its four, else margin and short.
  ITSConfig* config = deal != nullptr ? deal->GetConfigObject() : nullptr;
  // An empty list, unlike {0}, means that the credit setting could not be read. ApplyTextEdit then
  // finds no code in it, sets OT to 0 and locks the cell.
  if (config == nullptr) return {};
  int block[4] = {};
  const BOOL named = config->GetCreditSetting(block);
  config->Release();
  return named && block[1] == 2 ? std::vector<int>{0, 1, 2, 3, 4} : std::vector<int>{0, 5, 6};
}

// Formats through a temporary order so that the wording follows the service's credit type. The
// text is also the key for the way back: ApplyTextEdit and UpdateHedgeState compare it with the
// cell to find the code, so codes offered together need different texts.
CString CViewBrevTradeM::CreditText(int nCredit) {
  COrder o;
  o.OT = nCredit;
  CDealMgr* deal = DealMgr();
  const CString text = o.FormatOTString(deal != nullptr ? deal->GetCreditType() : 0, FALSE, FALSE);
  return text.IsEmpty() ? TradeString(37153) : text;
}

// Returns the price now, or 0 when there is none. A pair is resolved by calling itself once for
// each leg. With the first leg at 100 and the second at 103, legs on one side give 203 and legs on
// opposite sides give 103 - 100 = 3; swapped prices give -3, so a pair's result can be negative.
double CViewBrevTradeM::CurrentPriceOf(const COrder& order) {
  CStockMgr2* stocks = StockMgr();
  if (stocks == nullptr || order.ProdID.IsEmpty()) return 0;
  if (!order.ProdID2.IsEmpty() && (order.DealType == 3 || order.DealType == 6)) {
    // A two-leg order's price is the pair's: the legs' sum when both are on one side, else the
    // second leg's less the first's; none while a leg has no price.
    COrder first(order), second(order);
    // Each leg is turned into a plain order: DealType 3 becomes 2 and 6 becomes 1, and ProdID2 is
    // emptied. The empty ProdID2 is what ends the recursion, since the branch for pairs is entered
    // only when it is set.
    first.DealType = second.DealType = order.DealType == 3 ? 2 : 1;
    first.ProdID2.Empty();
    second.ProdID = order.ProdID2;
    second.ProdID2.Empty();
    const double a = CurrentPriceOf(first), b = CurrentPriceOf(second);
    if (a <= 0 || b <= 0) return 0;
    const double pair = CViewBrevTradeMFutOpt::FirstLegSide(order) == order.SecondBS() ? b + a : b - a;
    // Two legs at the same price give a true difference of 0, which callers would read as "no
    // price". It is returned as 1e-9 instead, and CBrevFutOptTradeRec::SetCurrentPrice shows that
    // as 0.
    return pair != 0 ? pair : 1e-9;
  }
  std::vector<CString> ids;
  if (CViewTrade::IsFutOptOrder(order)) ids.push_back(FutOptQuoteId(order.ProdID));
  else if (order.DealType == 4) ids.push_back(order.ProdID + ".hk");
  else ids = {order.ProdID + ".TW", order.ProdID + ".TWO"};
  // The ids are tried in turn and the first with a usable price wins, so a stock is looked up as
  // ".TW" before ".TWO". Within one symbol the last price comes first and the reference price
  // stands in when there was no deal. The key is given back before the price is tested, so both
  // outcomes leave the pool balanced.
  for (const CString& id : ids) {
    if (id.IsEmpty()) continue;
    CStockKey* key = stocks->AddPoolStockKey(id, 0);
    if (key == nullptr) continue;
    key->UpdateQuote();
    CString text;
    double price = key->GetDoubleFieldString(SF_PRICE, text);
    if (!(price > 0 && price < 1e8)) price = key->GetDoubleFieldString(SF_REFERENCE, text);
    stocks->DelPoolStockKey(id);
    if (price > 0 && price < 1e8) return price;
  }
  return 0;
}

// Compares the cell's text before and after, not the number, so the grid is redrawn only if some
// row looks different. Rows of another record type are passed over by the cast; the Hong Kong and
// futures grids have their own versions for theirs.
void CViewBrevTradeM::RefreshLastPrices() {
  BOOL changed = FALSE;
  for (int i = 0; i < GetRowCount(); ++i)
    if (auto* row = dynamic_cast<CBrevStockTradeRec*>(GetRow(i)); row != nullptr && row->GetOrder() != nullptr) {
      const CString before = row->GetItem(CBrevStockTradeRec::kCurrent) != nullptr
                                 ? row->GetItem(CBrevStockTradeRec::kCurrent)->GetCaption(nullptr)
                                 : CString();
      row->SetCurrentPrice(CurrentPriceOf(*row->GetOrder()));
      changed = changed || row->GetItem(CBrevStockTradeRec::kCurrent)->GetCaption(nullptr) != before;
    }
  if (changed && m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
}

namespace {
using S = CBrevStockTradeRec;
constexpr int kStkCentre = DT_CENTER | DT_VCENTER, kStkRight = DT_RIGHT | DT_VCENTER;
// The second field of a line is the item number in CBrevStockTradeRec, and it is what
// columns->Find(S::kPrice) and similar lookups go by. It must name the cell the record's
// constructor put at that place, or a column would show and edit its neighbour's value.
const ReportColumnDef kStockColumns[] = {
    {RUNTIME_CLASS(CLombRepColCheck), S::kCheck, 37500, 36, 0, true, kStkCentre, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), S::kButtons, 37508, 76, -1, false, kStkCentre, false, true, false},
    {RUNTIME_CLASS(CLombReportCol), S::kSend, 37518, 38, -1, false, kStkCentre, false, false, false},
    {RUNTIME_CLASS(CLombReportCol), S::kAccount, 37502, 170, -1, true, kStkCentre, true, true, true},
    {RUNTIME_CLASS(CLombReportCol), S::kTradeType, 37517, 100, -1, true, kStkCentre, false, true, false},
    {RUNTIME_CLASS(CLombRepColOT), S::kCredit, 61213, 80, -1, true, kStkCentre, true, true, false},
    {RUNTIME_CLASS(CLombRepColCheck), S::kHedge, 61239, 150, -1, false, kStkCentre, true, true, false},
    {RUNTIME_CLASS(CLombRepColBS), S::kSide, 37504, 100, -1, true, kStkCentre, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), S::kExchange, 37510, 96, -1, true, kStkCentre, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), S::kSymbol, 62068, 180, -1, true, kStkCentre, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), S::kCurrent, 61105, 64, -1, true, kStkRight, false, true, true},
    {RUNTIME_CLASS(CLombRepColVol), S::kVolume, 37506, 96, 10, true, kStkRight, true, true, false},
    {RUNTIME_CLASS(CLombRepColPrice), S::kPrice, 61039, 204, 10, true, kStkRight, true, true, false},
    {RUNTIME_CLASS(CLombRepColOT), S::kCond, 61040, 80, -1, true, kStkCentre, true, false, false},
    {RUNTIME_CLASS(CLombReportCol), S::kCurrency, 37511, 64, -1, true, kStkCentre, false, true, true},
    {RUNTIME_CLASS(CLombRepColCheck), S::kTypeFive, 37516, 80, -1, true, kStkCentre, true, true, true},
};

// The item of a row's lots and price cells in its own grid.
int RowVolumeItem(COrderEntryRec* pRow) {
  if (dynamic_cast<CBrevStockTradeRec*>(pRow) != nullptr) return S::kVolume;
  if (dynamic_cast<CBrevFutOptTradeRec*>(pRow) != nullptr) return CBrevFutOptTradeRec::kVolume;
  return pRow->VolumeItem();
}
// The picker a stock grid's lots or price cell takes for the order's kind (-1: none).
int StockPickerType(const COrder& o, bool bVolume) {
  // OnNotify compares this number with GetPickerType of the picker in the column and builds a new
  // picker with it when they differ. DealType 3 has a list for its lots but none for its price,
  // and DealType 5 takes 9 for lots and 7 for prices.
  switch (o.DealType) {
    case 0: return o.TT == 1 || o.TT == 11 ? 1 : 0;
    case 1: return 2;
    case 2: return 4;
    case 3: return bVolume ? 4 : -1;
    case 4: return 6;
    case 5: return bVolume ? 9 : 7;
    default: return -1;
  }
}
int RowPriceItem(COrderEntryRec* pRow) {
  if (dynamic_cast<CBrevStockTradeRec*>(pRow) != nullptr) return S::kPrice;
  if (dynamic_cast<CBrevFutOptTradeRec*>(pRow) != nullptr) return CBrevFutOptTradeRec::kPrice;
  return pRow->PriceItem();
}
}  // namespace

BOOL CViewBrevTradeM::CreateColumns() {
  if (!BuildReportColumns(m_pGrid, kStockColumns, static_cast<int>(sizeof kStockColumns / sizeof kStockColumns[0])))
    return FALSE;
  const int type = m_bar.GetTrade() == 6 ? 6 : 0;
  CXTPReportColumns* columns = m_pGrid->GetColumns();
  // The pickers set here are only the starting ones, fit for the bar's trade number. A click into
  // a row's lots or price cell later swaps in the kind that the row's own order needs.
  if (auto* vol = dynamic_cast<CLombReportCol*>(columns->Find(S::kVolume))) {
    vol->SetPicker(new CLombVolPicker(m_pGrid, type, 1), FALSE);
    // Lots are whole numbers: the cell takes digits only.
    vol->GetEditOptions()->m_dwEditStyle |= ES_NUMBER;
  }
  if (auto* price = dynamic_cast<CLombReportCol*>(columns->Find(S::kPrice))) price->SetPicker(new CLombPricePicker2(m_pGrid, type), FALSE);
  CDealMgr* deal = DealMgr();
  // A foreign order takes the market price alone, and no price kind at all where the service's
  // foreign option offers none.
  if (auto* price = dynamic_cast<CLombRepColPrice*>(columns->Find(S::kPrice)); price != nullptr && type == 6) {
    if (ITSConfig* config = deal != nullptr ? deal->GetConfigObject() : nullptr) {
      int block[4] = {};
      config->GetHKOptionSetting(block);
      config->Release();
      if (block[2] == 0) price->EnablePriceKinds(FALSE);
      else price->SetPriceKinds(0);
    }
  }
  // Simulated trading takes every order for the day: no time in force to choose.
  if (CXTPReportColumn* cond = columns->Find(S::kCond)) cond->SetVisible(deal == nullptr || !deal->IsTradeSimType(0));
  return TRUE;
}

// Calls CViewTrade directly and so passes over the version of CViewTradeM; the part wanted from
// it, ApplyTradeTypeColumns, is called by itself before this grid's columns are shown or hidden by
// their own item numbers.
void CViewBrevTradeM::SetTradeType(DWORD dwType) {
  CViewTrade::SetTradeType(dwType);
  // The buttons under the bar follow the trade type as on every grid; the columns are this grid's.
  ApplyTradeTypeColumns();
  CXTPReportColumns* columns = m_pGrid != nullptr ? m_pGrid->GetColumns() : nullptr;
  if (columns == nullptr) return;
  auto show = [&](int item, BOOL bShown) {
    if (CXTPReportColumn* col = columns->Find(item)) col->SetVisible(bShown);
  };
  if (dwType == 2) show(S::kPrice, FALSE);
  if (m_bar.GetTrade() == 6) {
    show(S::kTradeType, FALSE);
    show(S::kCredit, FALSE);
    CDealMgr* deal = DealMgr();
    TradeDefaultSetting defaults;
    // The column is offered only where the service's defaults have Value[1] set. ApplyStockEdit
    // asks the same question again before it takes a tick, so the two conditions have to stay
    // alike.
    const BOOL offered = deal != nullptr && deal->GetTradeDefaultSetting(deal->GetActServiceTSID(), &defaults) && defaults.Value[1] != 0;
    show(S::kTypeFive, offered);
  } else {
    for (int item : {S::kExchange, S::kCurrency, S::kTypeFive}) show(item, FALSE);
  }
  if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
}

// Settles whether the row may be hedged, and has to be called after each change of side, account
// or credit type. It is allowed only with BS 'S', OT 0 or already hedged, TT 0 and the manager's
// consent for this product and account. A null row, a row without an order or one with a DealType
// other than 0 is left alone.
void CViewBrevTradeM::UpdateHedgeState(CBrevStockTradeRec* pRow) {
  COrder* o = pRow != nullptr ? pRow->GetOrder() : nullptr;
  auto* hedge = o != nullptr ? dynamic_cast<CLombKeyedTextItem*>(pRow->GetItem(S::kHedge)) : nullptr;
  if (hedge == nullptr || o->DealType != 0 || pRow->GetItem(S::kAccount) == nullptr) return;
  CDealMgr* deal = DealMgr();
  const BOOL allowed = o->BS == 'S' && (o->OT == 0 || o->OT == S::kCreditHedge) && o->TT == 0 && deal != nullptr &&
                       deal->CanHedge(o->ProdID, o->AccDeal, 0) == 1;
  // Taking the hedge away needs both steps: the box is cleared, and OT goes back to the type the
  // credit cell still shows, found by its text. If no offered text matches, OT would stay at the
  // hedge code, so the last line sets it to 0.
  if (!allowed) {
    hedge->SetChecked(FALSE);
    if (const CXTPReportRecordItem* credit = pRow->GetItem(S::kCredit))
      for (int code : CreditChoices(*o))
        if (CString(const_cast<CXTPReportRecordItem*>(credit)->GetCaption(nullptr)) == CreditText(code)) o->OT = code;
    if (o->OT == S::kCreditHedge) o->OT = 0;
  }
  hedge->SetEditable(allowed);
}

// This list belongs to the column, not to a row, so it is the one of the order added last. For
// that reason ApplyTextEdit checks a picked account once more against the accounts that fit the
// row's own order.
void CViewBrevTradeM::ListAccounts(const COrder& order) {
  CXTPReportColumn* col = m_pGrid != nullptr && m_pGrid->GetColumns() != nullptr ? m_pGrid->GetColumns()->Find(AccountItem()) : nullptr;
  if (col == nullptr) return;
  const std::vector<CString> accounts = AccountsFor(order);
  // One account leaves nothing to pick.
  col->SetEditable(accounts.size() > 1);
  CXTPReportRecordItemEditOptions* options = col->GetEditOptions();
  if (options == nullptr) return;
  options->GetConstraints()->RemoveAll();
  for (size_t i = 0; i < accounts.size(); ++i) options->AddConstraint(accounts[i], i);
  options->m_bConstraintEdit = TRUE;
  options->m_bAllowEdit = FALSE;
  if (options->GetButtonCount() == 0) options->AddComboButton();
}

// Two checks in a row: the fixed rules of BrevCheckOrderForSend, then the field check of the trade
// bar. The first failure is shown in the row's status and in a box, and the row gets the focus.
// bLog is TRUE for the send of the whole grid, where failures are also written to the log and the
// price is judged before the volume.
BOOL CViewBrevTradeM::CheckRowForSend(COrderEntryRec* pRow, BOOL bLog) {
  const COrder& o = *pRow->GetOrder();
  // A row sent alone (nothing logged) is checked for its volume before its price.
  const BrevOrderRefusal refusal = BrevCheckOrderForSend(o, LotUnit(o), !bLog);
  if (refusal.nText != 0) {
    Refuse(pRow, refusal, TRUE, bLog);
    return FALSE;
  }
  // The field check is handed a writable order, so it gets a copy, and whatever it changes does
  // not reach the row. m_lastCheck is reset first so that the text read afterwards comes from this
  // row and not from an earlier one.
  COrder copy(o);
  m_lastCheck = OrderCheck{};
  if (!CheckFieldsQuietly(&copy)) {
    const CString text = m_lastCheck.Text();
    pRow->SetStatus(text);
    ShowMessage(text, MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
    if (bLog) CGoxLogMgr::WriteLog(kLogClass, "CHECK_PRICE", text);
    if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->FocusRecord(pRow);
    return FALSE;
  }
  // Clears a refusal left from an earlier attempt, which would otherwise stay beside an order that
  // now passes.
  pRow->SetStatus("");
  return TRUE;
}

// lParam is the record index posted by OnNotify, and it is turned into a row only now, after the
// click has ended. If no row comes back, RunRowCommand returns FALSE.
LRESULT CViewBrevTradeM::OnRowCommand(WPARAM wParam, LPARAM lParam) {
  return RunRowCommand(GetRow(static_cast<int>(lParam)), static_cast<UINT>(wParam));
}

// Runs the delete or send button of one row and returns TRUE only if the row was deleted or its
// order sent. A command other than these two is refused, as is a deletion the user declines or an
// order that fails its check.
BOOL CViewBrevTradeM::RunRowCommand(COrderEntryRec* pRow, UINT nCommand) {
  if (pRow == nullptr || pRow->GetOrder() == nullptr || m_pGrid == nullptr) return FALSE;
  if (nCommand == CBrevStockTradeRec::kCmdDeleteRow) {
    if (!DeleteRowAsked(pRow)) return FALSE;
    RefitColumns();
    return TRUE;
  }
  // A row sent alone says why it may not go, and logs nothing.
  if (nCommand != CBrevStockTradeRec::kCmdSendRow || !CheckRowForSend(pRow, FALSE)) return FALSE;
  CDealMgr* deal = DealMgr();
  if (deal == nullptr) return FALSE;
  // The manager works on a copy, so the row's order stays as typed when the send fails. Flags are
  // cleared beforehand; otherwise an ORDER_FLAG_SENT from an earlier send of a kept row would look
  // like success now.
  COrder copy(*pRow->GetOrder());
  copy.Flags = 0;
  CPtrArray orders;
  orders.Add(&copy);
  int out = 0;
  // The deal manager shows the order for the user to confirm before it goes out.
  const BOOL went = deal->SendOrder(&orders, AUTH_NEW, &out, GetTopLevelParent());
  // The array only borrowed the address of the local copy and is emptied before that copy is read
  // and goes out of scope.
  orders.RemoveAll();
  if (went && out != 0) PostOrderSent(copy);
  const BOOL sent = (copy.Flags & ORDER_FLAG_SENT) != 0;
  CString text;
  if (sent) text.Format(OrderEntryString(kStrOrderSent), copy.OrderNo.GetString());
  else text.Format(OrderEntryString(kStrOrderNotSent), copy.StatusText.GetString());
  pRow->SetStatus(text);
  const BOOL keep = KeepsRows();
  if (sent && !keep) {
    // The row leaves the grid here and pRow must not be used afterwards, which is why its status
    // is written and KeepsRows is asked before this point.
    m_pGrid->GetRecords()->RemoveAt(pRow->GetIndex());
  } else if (sent) {
    // A kept row is unchecked, so the grid's send does not send it again.
    if (CXTPReportRecordItem* check = pRow->GetItem(COrderEntryRec::kCheck)) check->SetChecked(FALSE);
  }
  Refresh();
  if (sent && !keep) RefitColumns();
  return sent;
}

int CViewBrevTradeM::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewTradeM::OnCreate(lpcs) == -1) return -1;
  if (m_bMarketForAll && m_sidePrice.GetSafeHwnd() != nullptr) m_sidePrice.SetWindowText(TradeString(kBrevStrMarketAll));
  // The market-for-all grids send from 755 and put every row at the market from 753; the
  // limit-for-all grid keeps the base's 752 and 753.
  if (m_bMarketForAll) {
    // The base has already created the buttons, so changing their ids here is enough to reroute
    // them: the message map goes by id, and kBrevSendId leads to OnSendEdition.
    if (m_send.GetSafeHwnd() != nullptr) m_send.SetDlgCtrlID(kBrevSendId);
    if (m_sidePrice.GetSafeHwnd() != nullptr) m_sidePrice.SetDlgCtrlID(kBrevMarketAllId);
  }
  return 0;
}

// A tick is kept twice, in the order's Selected flag and in the row's box. Sending reads the box,
// while the flag travels with the copies that are saved, so both are set here, as OnNotify does
// for a click on one box.
void CViewBrevTradeM::CheckAllOrders(BOOL bChecked) {
  for (int i = 0; i < GetRowCount(); ++i)
    if (COrderEntryRec* row = GetRow(i); row != nullptr && row->GetOrder() != nullptr) row->GetOrder()->Selected = bChecked != FALSE;
  if (bChecked) CheckAll();
  else UncheckAll();
}

// One button id with two meanings: in a grid that prices all rows at once it changes the price
// types and sends nothing, in the others it sends the checked rows.
void CViewBrevTradeM::OnButton753() {
  if (m_bMarketForAll) PriceAllRows();
  else SendCheckedOrders();
}

void CViewBrevTradeM::SetRowMarket(COrderEntryRec* pRow) { SetRowPriceType(pRow, 4); }

// Writes the price type into order and cell together and sets both prices to 0, because a type
// other than 0 names the price by itself. pRow and its order must exist. The price cell of a Hong
// Kong row is of another class, so the cast gives null and only the order changes.
void CViewBrevTradeM::SetRowPriceType(COrderEntryRec* pRow, int nPriceType) {
  COrder* o = pRow->GetOrder();
  o->PT = nPriceType;
  o->Price = 0;
  if (auto* cell = dynamic_cast<CLombRecItemComboSpinButton*>(pRow->GetItem(RowPriceItem(pRow)))) {
    cell->SetChoice(nPriceType);
    cell->SetValue(0);
  }
}

int CViewBrevTradeM::PriceAllRows() {
  if (!m_bMarketForAll) return CViewTradeM::PriceAllRows();
  // Simulated trading takes no market orders: a buy goes at the price button 1, a sale at 2.
  CDealMgr* deal = DealMgr();
  const BOOL simulated = deal != nullptr && deal->IsTradeSimType(0);
  int changed = 0;
  for (int i = 0; i < GetRowCount(); ++i) {
    COrderEntryRec* row = GetRow(i);
    // An after-hours row goes at the close: it has no price type to change.
    if (row == nullptr || row->GetOrder() == nullptr || row->GetOrder()->TT == 2) continue;
    if (simulated) SetRowPriceType(row, row->GetOrder()->BS == 'B' ? 1 : 2);
    else SetRowMarket(row);
    // Counts the rows that were set, including those that already had this price type; rows with
    // TT 2 are not counted.
    ++changed;
  }
  Refresh();
  return changed;
}

BOOL CViewBrevTradeM::AddOrder(COrder* pOrder) {
  // The order belongs to this function from here on, whatever the outcome: a return of FALSE
  // deletes it, and a success passes it to the row. The caller must not use or delete it after the
  // call.
  std::unique_ptr<COrder> owned(pOrder);
  if (!owned || m_pGrid == nullptr || m_pGrid->GetRecords() == nullptr) return FALSE;
  // Simulated trading takes stock orders as ROD limit orders: a market order goes at the price now.
  if (CDealMgr* deal = DealMgr(); deal != nullptr && deal->IsTradeSimType(0) && owned->DealType == 0) {
    owned->Cond = 'R';
    if (owned->PT == 4) {
      owned->PT = 0;
      // Without a quote this is 0. The row is still added, but BrevCheckOrderForSend refuses it
      // for want of a price until one is typed.
      owned->Price = CurrentPriceOf(*owned);
    }
  }
  if (owned->Cond == ' ' || owned->Cond == 0) owned->Cond = 'R';
  FillDefaultAccount(owned.get());
  // The row takes the order over in the next line, so a copy with the account already filled in is
  // kept for listing the accounts.
  const COrder kind(*owned);
  auto* row = new CBrevStockTradeRec(owned.release(), TRUE);
  if (row->GetOrder() != nullptr) row->SetCurrentPrice(CurrentPriceOf(*row->GetOrder()));
  // New rows go to index 0, so the grid reads from the newest to the oldest; OrdersToKeep walks it
  // backwards to undo that.
  m_pGrid->GetRecords()->InsertAt(0, row);
  UpdateHedgeState(row);
  ListAccounts(kind);
  // A long symbol text may narrow down to 60 pixels when the columns overflow.
  const std::pair<int, int> symbol(S::kSymbol, 60);
  if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->AutoFitColumns(FALSE, &symbol);
  return TRUE;
}

// Carries the text of one cell into the order and returns TRUE only if the order took it. Either
// way the cell is then written back from the order, so a refused entry disappears and an accepted
// one gets its standard wording, for example "b" becomes the full text of the buy side.
BOOL CViewBrevTradeM::ApplyTextEdit(COrderEntryRec* pRow, int nItem) {
  if (pRow == nullptr || pRow->GetOrder() == nullptr) return FALSE;
  auto* cell = dynamic_cast<CXTPReportRecordItemText*>(pRow->GetItem(nItem));
  if (cell == nullptr) return FALSE;
  COrder& o = *pRow->GetOrder();
  BOOL taken = FALSE;
  if (nItem == CBrevStockTradeRec::kSide) {
    if (const int side = BrevParseSide(cell->GetValue())) {
      o.BS = side;
      taken = TRUE;
    } else {
      ShowMessage(OrderEntryString(kBrevStrSideRequired), MB_OK | MB_ICONEXCLAMATION);
    }
    cell->SetValue(SideText(o.BS));
  } else if (nItem == CBrevStockTradeRec::kCredit) {
    const std::vector<int> codes = CreditChoices(o);
    for (int code : codes)
      if (cell->GetValue() == CreditText(code)) {
        o.OT = code;
        taken = TRUE;
      }
    cell->SetValue(CreditText(o.OT));
  } else if (nItem == CBrevStockTradeRec::kAccount) {
    // Only an account of the row's market is taken.
    const std::vector<CString> accounts = AccountsFor(o);
    if (std::find(accounts.begin(), accounts.end(), cell->GetValue()) != accounts.end()) {
      o.AccDeal = cell->GetValue();
      // AccUI is the preferred text for the account and still names the old one, so it is emptied
      // and AccDeal is shown instead.
      o.AccUI.Empty();
      taken = TRUE;
    }
    cell->SetValue(o.AccDeal);
    // The account's credit decides the credit types the row offers.
    if (auto* credit = dynamic_cast<CBrevChoiceItem*>(pRow->GetItem(CBrevStockTradeRec::kCredit))) {
      const std::vector<int> codes = CreditChoices(o);
      // The new account may not offer the old credit type. An OT of 5 with a new list of {0} is
      // not found and goes back to 0; with {0, 5, 6} it stays. This runs before the cell is
      // rewritten, so list, text and order agree.
      if (std::find(codes.begin(), codes.end(), o.OT) == codes.end()) o.OT = 0;
      std::vector<CString> texts;
      for (int code : codes) texts.push_back(CreditText(code));
      credit->SetChoices(texts);
      credit->SetEditable(texts.size() > 1);
      credit->SetValue(CreditText(o.OT));
    }
  } else if (nItem == CBrevStockTradeRec::kSymbol) {
    CString code = cell->GetValue();
    code.Trim();
    code.MakeUpper();
    // Only the code in front is wanted, since the cell normally shows more than the code: "1234
    // NAME" is cut at the blank to "1234", and "1234.tw" has become "1234.TW" and is cut at the
    // dot. A blank or dot in first place does not cut, so it cannot produce an empty code.
    if (const int dot = code.Find(' '); dot > 0) code = code.Left(dot);
    if (const int dot = code.Find('.'); dot > 0) code = code.Left(dot);
    if (code.GetLength() <= 12 && KnownStock(code)) {
      if (code != o.ProdID) {
        o.ProdID = code;
        // The name belongs to the old code and is dropped with it; retyping the same code keeps
        // the name.
        o.ProdName.Empty();
      }
      taken = TRUE;
    } else {
      CString text;
      text.Format("%s: %s", TradeString(kBrevStrUnknownSymbol).GetString(), code.GetString());
      ShowMessage(text, MB_OK | MB_ICONEXCLAMATION);
    }
    cell->SetValue(o.FormatSymbolString(1));
  } else {
    return FALSE;
  }
  if (taken) {
    // An accepted edit may have made the order valid or invalid, so the row's status is worked out
    // again, on a copy and without a message box.
    COrder copy(o);
    m_lastCheck = OrderCheck{};
    pRow->SetStatus(CheckFieldsQuietly(&copy) ? CString() : m_lastCheck.Text());
  }
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
  return taken;
}

// Applies one cell of a stock row to its order. bAction is TRUE for a cell's own action
// (kNotifyCellChanged) and FALSE for a value that was typed or picked
// (XTP_NM_REPORT_VALUECHANGED). A side counts only as an action; lots and prices count only as
// values, so their actions pass through here without changing the order.
BOOL CViewBrevTradeM::ApplyStockEdit(CBrevStockTradeRec* pRow, int nItem, BOOL bAction) {
  if (pRow == nullptr || pRow->GetOrder() == nullptr) return FALSE;
  COrder& o = *pRow->GetOrder();
  CXTPReportRecordItem* item = pRow->GetItem(nItem);
  if (item == nullptr) return FALSE;
  BOOL taken = TRUE;
  switch (nItem) {
    case S::kAccount:
    case S::kCredit:
      taken = ApplyTextEdit(pRow, nItem);
      // Runs after the edit, since hedging depends on the account and credit type just taken.
      UpdateHedgeState(pRow);
      break;
    case S::kSide: {
      if (!bAction) return FALSE;
      const int side = COrderEntryRec::SideOfCell(item);
      o.BS = side == 'S' ? 'S' : 'B';
      UpdateHedgeState(pRow);
      break;
    }
    case S::kHedge: {
      // Hedged: credit type 16; cleared: the credit cell's type again.
      if (item->IsChecked()) {
        o.OT = S::kCreditHedge;
      } else {
        // Starts from 0, so an order whose credit text matches none of the present choices does
        // not keep the hedge code.
        o.OT = 0;
        for (int code : CreditChoices(o))
          if (CString(pRow->GetItem(S::kCredit)->GetCaption(nullptr)) == CreditText(code)) o.OT = code;
      }
      break;
    }
    case S::kVolume: {
      // CapRowVolume returning TRUE means that it has already set cell and order to the limit, so
      // the value must not be converted a second time below.
      if (bAction || CapRowVolume(pRow)) break;
      auto* spin = dynamic_cast<CLombRecItemComboSpin*>(item);
      if (spin == nullptr) return FALSE;
      const int unit = CBrevStockTradeRec::LotsUnitOf(o);
      const double lots = spin->GetValue();
      // Only whole lots are taken. With a unit of 1000 a typed 3 is stored as 3000, while 2.5 is
      // refused and the cell returns to the order's volume divided by the unit.
      if (lots != std::floor(lots)) {
        ShowMessage(COrderUtil::OrderCheckErrorString(-12, CString(), 999), MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
        spin->SetValue(o.Vol / unit);
        taken = FALSE;
      } else {
        o.Vol = static_cast<int>(lots) * unit;
      }
      break;
    }
    case S::kPrice: {
      // The mark has to be looked for first: at 999999999 it lies above the limit of 1e8 below and
      // would otherwise be stored as a limit price of 0.
      if (bAction || TakeMarketMark(pRow)) break;
      auto* cell = dynamic_cast<CLombRecItemComboSpinButton*>(item);
      if (cell == nullptr) return FALSE;
      // A typed price is a limit price.
      cell->SetChoice(0);
      o.PT = 0;
      // A number outside the range above 0 and below 1e8 becomes 0, which the send check reports
      // as a missing price.
      o.Price = cell->GetValue() > 0 && cell->GetValue() < 1e8 ? cell->GetValue() : 0;
      break;
    }
    case S::kCond: {
      const int code = CViewBrevTradeMFutOpt::CondOf(item->GetCaption(nullptr));
      if (code < 0) return FALSE;
      o.Cond = code;
      break;
    }
    case S::kTypeFive: {
      CDealMgr* deal = DealMgr();
      TradeDefaultSetting defaults;
      if (deal == nullptr || !deal->GetTradeDefaultSetting(deal->GetActServiceTSID(), &defaults) || defaults.Value[1] == 0)
        return FALSE;
      o.PT = item->IsChecked() ? 5 : 0;
      break;
    }
    default:
      return FALSE;
  }
  if (taken) {
    COrder copy(o);
    m_lastCheck = OrderCheck{};
    pRow->SetStatus(CheckFieldsQuietly(&copy) ? CString() : m_lastCheck.Text());
  }
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
  return taken;
}

LRESULT CViewBrevTradeM::OnHandOver(WPARAM wParam, LPARAM lParam) {
  const int kind = static_cast<int>(wParam);
  const BOOL orders = kind == kTradeBarAddOrder || kind == kTradeBarAddOrders;
  // AddOrder inserts at index 0, and a sort still in force could show the new row somewhere else.
  // The sort is therefore dropped before the orders arrive, so the newest stands on top.
  if (orders && m_pGrid != nullptr)
    if (auto* header = dynamic_cast<CCustomReportHeader*>(m_pGrid->GetReportHeader())) header->ResetSortOrder();
  const LRESULT result = OnTradeBarMessage(wParam, lParam);
  const std::pair<int, int> any(-1, 10);
  // The columns are fitted only after orders were really taken over (a result other than 0) and
  // only in grids that ask for it, because fitting changes the widths the user sees.
  if (orders && result != 0 && FitsColumnsOnHandOver() && m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr)
    m_pGrid->AutoFitColumns(FALSE, &any);
  return result;
}

LRESULT CViewBrevTradeM::OnStockPriceButton(WPARAM wParam, LPARAM lParam) {
  // The handler of the price buttons on a stock row: the cell has already changed its choice and
  // the order follows it. A row of another type goes to OnSpinChoiceChanged. The result is 1 once
  // the order was updated, 0 when the row lacks the price cell or an order.
  const auto* args = reinterpret_cast<const XTP_REPORTRECORDITEM_CLICKARGS*>(wParam);
  auto* row = args != nullptr && args->pRow != nullptr ? dynamic_cast<CBrevStockTradeRec*>(args->pRow->GetRecord()) : nullptr;
  if (row == nullptr) return OnSpinChoiceChanged(wParam, lParam);
  auto* cell = dynamic_cast<CLombRecItemComboSpinButton*>(row->GetItem(S::kPrice));
  if (cell == nullptr || row->GetOrder() == nullptr) return 0;
  COrder& o = *row->GetOrder();
  o.PT = cell->GetChoice();
  if (o.PT != 0) {
    // A price button names the price: the order gives none.
    o.Price = 0;
  } else {
    // The limit takes the price that fits the quote now, else the number the cell kept.
    const double fit = CurrentPriceOf(o);
    // Three steps: with a quote of 52.5 the order takes 52.5; without one, a kept 50 in the cell
    // is used; if the cell has nothing usable either, the price is 0 and the order cannot be sent
    // until one is typed.
    o.Price = fit > 0 ? fit : cell->GetValue() > 0 && cell->GetValue() < 1e8 ? cell->GetValue() : 0;
    cell->SetValue(o.Price);
  }
  COrder copy(o);
  m_lastCheck = OrderCheck{};
  row->SetStatus(CheckFieldsQuietly(&copy) ? CString() : m_lastCheck.Text());
  return 1;
}

void CViewBrevTradeM::RefitColumns() {
  if (m_pGrid == nullptr || m_pGrid->GetSafeHwnd() == nullptr) return;
  const std::pair<int, int> any(-1, 10);
  m_pGrid->AutoFitColumns(FALSE, &any);
}

void CViewBrevTradeM::OnDeleteEdition() {
  if (DeleteChecked() > 0) RefitColumns();
}

BOOL CViewBrevTradeM::PreTranslateMessage(MSG* pMsg) {
  // The base may remove rows while it handles a key and does not say so in its result, so the
  // count before and after decides whether the columns need fitting.
  const int before = GetRowCount();
  const BOOL taken = CViewTradeM::PreTranslateMessage(pMsg);
  if (GetRowCount() != before) RefitColumns();
  return taken;
}

// Sorts the grid's notices by code: a changed sort order, a key, a cell button, and last the
// notices about a cell's value or click. The sequence matters for lParam, which is read as an item
// notice only for the codes that carry one; everything else is treated as a plain NMHDR and passed
// to the base.
BOOL CViewBrevTradeM::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr != nullptr && hdr->idFrom == kMultiGridId && hdr->code == static_cast<UINT>(XTP_NM_REPORT_SORTORDERCHANGED)) {
    RefitColumns();
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
  }
  if (hdr != nullptr && hdr->idFrom == kMultiGridId && hdr->code == static_cast<UINT>(NM_KEYDOWN)) {
    // The Delete key may take the focused row away.
    const int before = GetRowCount();
    const BOOL handled = CViewTradeM::OnNotify(wParam, lParam, pResult);
    if (GetRowCount() != before) RefitColumns();
    return handled;
  }
  if (hdr != nullptr && hdr->idFrom == kMultiGridId && hdr->code == kNotifyCellButton) {
    const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
    CXTPReportRecord* rec = nm->pRow != nullptr ? nm->pRow->GetRecord() : nm->pItem != nullptr ? nm->pItem->GetRecord() : nullptr;
    // Run once the click is over: the grid still walks the row's cells after this notice, and
    // the command may take the row away.
    if (rec != nullptr) PostMessage(kMsgRowCommand, static_cast<WPARAM>(nm->pt.x), static_cast<LPARAM>(rec->GetIndex()));
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
  }
  const BOOL cellNotice = hdr != nullptr && hdr->idFrom == kMultiGridId &&
                          (hdr->code == XTP_NM_REPORT_VALUECHANGED || hdr->code == kNotifyCellChanged ||
                           hdr->code == static_cast<UINT>(NM_CLICK));
  const auto* nm = cellNotice ? reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam) : nullptr;
  CXTPReportRecord* rec = nm == nullptr ? nullptr : nm->pRow != nullptr ? nm->pRow->GetRecord() : nm->pItem != nullptr ? nm->pItem->GetRecord() : nullptr;
  auto* row = dynamic_cast<CBrevStockTradeRec*>(rec);
  if (row == nullptr || row->GetOrder() == nullptr) return CViewTradeM::OnNotify(wParam, lParam, pResult);
  // The column gives the item number when there is one; a notice without a column falls back to
  // the item's own index, and -1 matches no cell.
  const int item = nm->pColumn != nullptr ? nm->pColumn->GetItemIndex() : nm->pItem != nullptr ? nm->pItem->GetIndex() : -1;
  if (item == S::kCheck) {
    // The box's state is the order's checked flag.
    row->GetOrder()->Selected = row->IsRowChecked();
  } else if (hdr->code == XTP_NM_REPORT_VALUECHANGED) {
    ApplyStockEdit(row, item, FALSE);
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
  } else if (hdr->code == kNotifyCellChanged) {
    const BOOL taken = ApplyStockEdit(row, item, TRUE);
    // Tells the grid whether the action was taken: 1 for accepted, 0 for refused.
    if (pResult != nullptr) *pResult = taken ? 1 : 0;
    return TRUE;
  } else if (item == S::kCredit) {
    // The list offers what the row's account takes now.
    ApplyTextEdit(row, S::kAccount);
  } else if (item == S::kVolume || item == S::kPrice) {
    // The row's kind decides its picker; one of another kind is replaced.
    auto* col = dynamic_cast<CLombReportCol*>(m_pGrid->GetColumns()->Find(item));
    const int type = StockPickerType(*row->GetOrder(), item == S::kVolume);
    // A column holds one picker for all rows, so it is exchanged when a row of another kind is
    // clicked. With no picker yet, one is made only if the type is 0 or more; with one present, a
    // type of -1 leads to a null picker and so removes the list.
    if (col != nullptr && (col->GetPicker() == nullptr ? type >= 0 : col->GetPicker()->GetPickerType() != type)) {
      CLombPicker* picker = nullptr;
      if (type >= 0) picker = item == S::kVolume ? static_cast<CLombPicker*>(new CLombVolPicker(m_pGrid, type, 1))
                                                 : static_cast<CLombPicker*>(new CLombPricePicker2(m_pGrid, type));
      col->SetPicker(picker, TRUE);
    }
  }
  if (hdr->code == kNotifyCellChanged) {
    if (pResult != nullptr) *pResult = 1;
    return TRUE;
  }
  // The stock row was dealt with above, so the call goes straight to CViewTrade and leaves out the
  // cell handling of CViewTradeM.
  return CViewTrade::OnNotify(wParam, lParam, pResult);
}

// Returns TRUE only if it stepped in, and the caller then skips its own conversion. A value within
// the limit gives FALSE even if it is a fraction, which the caller judges.
BOOL CViewBrevTradeM::CapRowVolume(COrderEntryRec* pRow) {
  auto* spin = dynamic_cast<CLombRecItemComboSpin*>(pRow->GetItem(RowVolumeItem(pRow)));
  // The stock and futures rows count lots and contracts; the Hong Kong grid checks its shares.
  if (spin == nullptr || pRow->GetOrder() == nullptr || dynamic_cast<CBrevHKTradeRec*>(pRow) != nullptr) return FALSE;
  COrder& o = *pRow->GetOrder();
  const int most = o.GetMaxVol(nullptr);
  const double value = spin->GetValue();
  if (value >= 0 && value <= most) return FALSE;
  // Beyond what one order carries (or below none): the cell and the order take the most.
  ShowMessage(COrderUtil::OrderCheckErrorString(-11, CString(), 999), MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
  const int unit = dynamic_cast<CBrevStockTradeRec*>(pRow) != nullptr ? CBrevStockTradeRec::LotsUnitOf(o)
                   : pRow->VolumeUnit() > 0                          ? pRow->VolumeUnit()
                                                                     : 1;
  spin->SetValue(most);
  // The limit counts what the cell counts, so it is multiplied by the row's unit: with a limit of
  // 499 and a unit of 1000, a typed 600 leaves 499 in the cell and 499000 in the order.
  o.Vol = most * unit;
  pRow->SetStatus("");
  return TRUE;
}

BOOL CViewBrevTradeM::TakeMarketMark(COrderEntryRec* pRow) {
  auto* cell = dynamic_cast<CLombRecItemComboSpinButton*>(pRow->GetItem(RowPriceItem(pRow)));
  if (cell == nullptr || pRow->GetOrder() == nullptr || dynamic_cast<CBrevHKTradeRec*>(pRow) != nullptr) return FALSE;
  // Comparing a double for equality is sound here, because 999999999 is a whole number that a
  // double holds exactly. Any other value returns FALSE and is left to the caller as an ordinary
  // price.
  if (cell->GetValue() != kBrevMarketMark) return FALSE;
  SetRowPriceType(pRow, 4);
  pRow->SetStatus("");
  return TRUE;
}

// Shows a refusal in one place for all checks. pRow is null when the refusal concerns the grid and
// not a row. The box comes before the focus is set, so that after it closes the user is back in
// the grid, on the row to correct.
void CViewBrevTradeM::Refuse(COrderEntryRec* pRow, const BrevOrderRefusal& refusal, BOOL bTopMost, BOOL bLog) {
  const CString text = OrderEntryString(refusal.nText);
  if (pRow != nullptr) pRow->SetStatus(text);
  ShowMessage(text, MB_OK | MB_ICONEXCLAMATION | (bTopMost ? MB_TOPMOST : 0));
  if (bLog) CGoxLogMgr::WriteLog(kLogClass, refusal.pszCheck, text);
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) {
    m_pGrid->SetFocus();
    if (pRow != nullptr) m_pGrid->FocusRecord(pRow);
    m_pGrid->RedrawControl();
  }
}

// Sends the checked rows in one call and returns how many orders went out; 0 also covers an empty
// grid, nothing checked and a failed check. All rows are checked before the first copy is made, so
// a bad last row keeps the good ones back too.
int CViewBrevTradeM::SendCheckedOrders() {
  // An empty grid says so in a plain box; rows none of which is checked in a topmost one.
  if (GetRowCount() == 0) {
    Refuse(nullptr, {kBrevStrNothingChecked, "CHECK_SEL"}, FALSE);
    return 0;
  }
  std::vector<COrderEntryRec*> rows;
  for (int i = 0; i < GetRowCount(); ++i)
    if (COrderEntryRec* row = GetRow(i); row != nullptr && row->IsRowChecked() && row->GetOrder() != nullptr)
      rows.push_back(row);
  if (rows.empty()) {
    Refuse(nullptr, {kBrevStrNothingChecked, "CHECK_SEL"});
    return 0;
  }
  // The first row that fails stops the whole send: nothing goes out. Each order is first dated
  // by the market's day; while its service does not trade that row stops the send.
  CDealMgr* deal = DealMgr();
  for (COrderEntryRec* row : rows) {
    if (deal != nullptr) deal->GetOrderTDate(row->GetOrder());
    if ((row->GetOrder()->Flags & ORDER_FLAG_STOPPED) != 0) {
      Refuse(row, {kStrTradingStopped, "CHECK_STOP"});
      return 0;
    }
    if (!CheckRowForSend(row)) return 0;
  }
  if (deal == nullptr) return 0;
  // copies[i] belongs to rows[i], and the results are read back by that pairing below, so both
  // must be filled in the same sequence without leaving a row out. Holding each copy by pointer
  // keeps its address valid while the vector grows.
  std::vector<std::unique_ptr<COrder>> copies;
  CPtrArray orders;
  for (COrderEntryRec* row : rows) {
    copies.push_back(std::make_unique<COrder>(*row->GetOrder()));
    copies.back()->Flags = 0;
    orders.Add(copies.back().get());
  }
  int out = 0;
  // The deal manager shows the orders for the user to confirm before any goes out.
  const BOOL went = deal->SendOrder(&orders, AUTH_NEW, &out, GetTopLevelParent());
  orders.RemoveAll();
  // A send that asks for it takes the desktop to its after-order view of the first order.
  if (went && out != 0) PostOrderSent(*copies.front());
  const BOOL keep = KeepsRows();
  int sent = 0;
  std::vector<CXTPReportRecord*> gone;
  for (size_t i = 0; i < rows.size(); ++i) {
    const COrder& result = *copies[i];
    CString text;
    // Success is decided for each order alone: out of three, two may leave the grid while the
    // third stays with the reason in its status.
    if ((result.Flags & ORDER_FLAG_SENT) != 0) {
      ++sent;
      text.Format(OrderEntryString(kStrOrderSent), result.OrderNo.GetString());
      if (keep) {
        if (CXTPReportRecordItem* check = rows[i]->GetItem(COrderEntryRec::kCheck)) check->SetChecked(FALSE);
      } else {
        gone.push_back(rows[i]);
      }
    } else {
      text.Format(OrderEntryString(kStrOrderNotSent), result.StatusText.GetString());
    }
    rows[i]->SetStatus(text);
  }
  // Rows are removed only after all results were read, and each index is asked for at the moment
  // of removal. With rows 0 and 2 gone, the second one has moved to index 1 by the time it is its
  // turn.
  for (CXTPReportRecord* rec : gone) m_pGrid->GetRecords()->RemoveAt(rec->GetIndex());
  Refresh();
  RefitColumns();
  return sent;
}

std::vector<COrder> CViewBrevTradeM::OrdersToKeep() const {
  std::vector<COrder> orders;
  // Walks from the bottom row up, because AddOrder puts new rows on top: orders entered as A, B, C
  // stand as C, B, A and are written as A, B, C again.
  for (int i = GetRowCount() - 1; i >= 0; --i)
    if (COrderEntryRec* row = GetRow(i); row != nullptr && row->GetOrder() != nullptr) orders.push_back(*row->GetOrder());
  return orders;
}

BOOL CViewBrevTradeM::SaveBucketFile(const CString& strPath) { return SaveOrderBucket(strPath, OrdersToKeep()); }

void CViewBrevTradeM::OnSaveEdition() {
  const CString path = ChooseBucketFile(FALSE);
  // An empty path means that no file was chosen, so it ends without a message; only a failed write
  // is reported.
  if (!path.IsEmpty() && !SaveBucketFile(path)) {
    CString text;
    text.Format(TradeString(kStrFileError), path.GetString(), "");
    ShowMessage(text, MB_OK | MB_ICONEXCLAMATION);
  }
}

IMPLEMENT_DYNCREATE(CViewBrevTradeMFutOpt, CViewBrevTradeM)
IMPLEMENT_DYNCREATE(CViewBrevHKTradeM, CViewBrevTradeM)

CViewBrevHKTradeM::CViewBrevHKTradeM() {
  m_bar.SetTrade(6);
  m_bMarketForAll = FALSE;  // its own button takes every row to its side's best price
}

CViewBrevTradeMFutOpt::CViewBrevTradeMFutOpt() { m_bar.SetTrade(1); }

// A derived message map is searched before its base's, so kMsgSpinChoiceChanged reaches
// OnPriceButton here and the stock grid's OnStockPriceButton is not called.
BEGIN_MESSAGE_MAP(CViewBrevTradeMFutOpt, CViewBrevTradeM)
ON_MESSAGE(WM_STOCKMGR2_QUOTE, OnRowQuoteNotice)
ON_MESSAGE(kMsgSpinChoiceChanged, OnPriceButton)
END_MESSAGE_MAP()

namespace {

enum : UINT {
  kStrColHKCheck = 37500,
  kStrColHKButtons = 37508,
  kStrColHKAccount = 37502,
  kStrColHKCredit = 37503,
  kStrColHKSide = 37504,
  kStrColHKExchange = 37510,
  kStrColHKSymbol = 37505,
  kStrColHKCurrent = 37509,
  kStrColHKVolume = 37506,
  kStrColHKPrice = 37520,
  kStrColHKCurrency = 37511,
  kStrColHKSend = 37518,
  kStrExchangeHK = 62646,
};

constexpr int kHKLeft = DT_LEFT | DT_VCENTER, kHKCentre = DT_CENTER | DT_VCENTER, kHKRight = DT_RIGHT | DT_VCENTER;
using R = CBrevHKTradeRec;
const ReportColumnDef kHKColumns[] = {
    {RUNTIME_CLASS(CLombRepColCheck), R::kCheck, kStrColHKCheck, 36, 0, true, kHKCentre, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), R::kButtons, kStrColHKButtons, 76, -1, false, kHKCentre, false, true, false},
    {RUNTIME_CLASS(CLombReportCol), R::kAccount, kStrColHKAccount, 170, -1, true, kHKLeft, false, true, true},
    {RUNTIME_CLASS(CLombRepColOT), R::kCredit, kStrColHKCredit, 80, -1, true, kHKLeft, true, true, false},
    {RUNTIME_CLASS(CLombRepColBS), R::kSide, kStrColHKSide, 100, -1, true, kHKLeft, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), R::kExchange, kStrColHKExchange, 96, -1, true, kHKCentre, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), R::kSymbol, kStrColHKSymbol, 180, -1, true, kHKCentre, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), R::kCurrent, kStrColHKCurrent, 64, -1, true, kHKRight, false, true, true},
    {RUNTIME_CLASS(CLombRepColVol), R::kVolume, kStrColHKVolume, 180, 10, true, kHKRight, true, true, false},
    {RUNTIME_CLASS(CLombRepColPrice), R::kPrice, kStrColHKPrice, 180, 10, true, kHKRight, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), R::kCurrency, kStrColHKCurrency, 64, -1, true, kHKLeft, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), R::kSend, kStrColHKSend, 38, -1, false, kHKCentre, false, false, false},
};

CLombReportCol* HKColumn(CLombReportCtrl* grid, int nItem) {
  return grid != nullptr && grid->GetColumns() != nullptr ? dynamic_cast<CLombReportCol*>(grid->GetColumns()->Find(nItem))
                                                          : nullptr;
}

// The exchange a row names: the order's own, else the one the broker gives its symbol, else
// the Hong Kong exchange the grid trades on.
CString HKExchangeText(const COrder& o) {
  if (!o.MarketName.IsEmpty()) return o.MarketName;
  CDealMgr* deal = DealMgr();
  if (CBrokerServiceInfo* info = deal != nullptr ? GetBrokerServiceInfo(deal->GetActServiceTSID()) : nullptr) {
    // FillExchangeName writes into the order it is given, so it gets a copy and the row's order
    // keeps its empty MarketName.
    COrder copy(o);
    if (info->FillExchangeName(&copy) && !copy.MarketName.IsEmpty()) return copy.MarketName;
  }
  return TradeString(kStrExchangeHK);
}

}  // namespace

IMPLEMENT_DYNAMIC(CBrevHKTradeRec, COrderEntryRec)

CBrevHKTradeRec::CBrevHKTradeRec(COrder* pOrder, BOOL bChecked) : COrderEntryRec(kStatus) {
  // As in the stock record, the sequence of the AddItem calls is the numbering of the items, and
  // it must match the item numbers used in kHKColumns.
  const COrder& o = *pOrder;
  AddItem(new CLombKeyedTextItem(bChecked, ""));
  AddRowButtons();
  AddTextCell(o.AccUI.IsEmpty() ? o.AccDeal : o.AccUI);
  AddItem(new CLombRecItemComboTT(static_cast<UINT>(o.OT)));
  auto* side = new CLombRecItemCombo(static_cast<UINT>(o.BS == 'B' || o.BS == 'S' ? o.BS : 0));
  side->SetEditable(TRUE);
  AddItem(side);
  AddTextCell(HKExchangeText(o));
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  AddItem(new CXTPReportRecordItemNumber(0.0, "%g"));
  // A Hong Kong order counts shares: the cell is the order's volume itself.
  auto* volume = new CLombRecItemComboSpinVol(o.Vol, 2, o.GetMaxVol(nullptr));
  volume->SetDecimals(0);
  AddItem(volume);
  // This cell has no price type buttons, unlike the stock grid's. Code that casts to
  // CLombRecItemComboSpinButton finds nothing here, so LimitAllPrices sets the cell itself.
  auto* price = new CLombRecItemComboSpin(o.Price, 1);
  price->SetDecimals(o.PriceDecimals >= 0 ? o.PriceDecimals : 3);
  price->SetSpinWithoutButton(TRUE);
  AddItem(price);
  AddTextCell(CurrencyText(o));
  auto* send = new CPtrArray;
  send->Add(MakeCellButton(kCmdSendRow, OrderEntryString(kStrRowSend)));
  AddItem(new CLombButtonsItem(send, 36));
  AddTextCell("");
  SetOrder(pOrder);
}

BOOL CBrevHKTradeRec::SpinStep(int nItem, double dValue, int nDirection, double* pNext) {
  if (GetOrder() == nullptr || pNext == nullptr || (nItem != kVolume && nItem != kPrice)) return FALSE;
  *pNext = GetSpinValue(nDirection, nItem == kPrice ? 1 : 2, dValue);
  return *pNext > 0;
}

// Stores the price in the order even if the cell is missing, because RefreshLastPrices compares
// RTPrice to see whether anything moved. There is no upper limit here; a single symbol's price
// from CurrentPriceOf is already below 1e8.
void CBrevHKTradeRec::SetCurrentPrice(double dPrice) {
  if (auto* cell = dynamic_cast<CXTPReportRecordItemNumber*>(GetItem(kCurrent))) cell->SetValue(dPrice > 0 ? dPrice : 0);
  if (GetOrder() != nullptr) GetOrder()->RTPrice = dPrice > 0 ? dPrice : 0;
}

// Prefers the name in the order, then the broker's name for the currency code; without broker
// information the bare code, such as "HKD", is shown.
CString CBrevHKTradeRec::CurrencyText(const COrder& o) {
  if (!o.CurrencyName.IsEmpty()) return o.CurrencyName;
  CDealMgr* deal = DealMgr();
  CBrokerServiceInfo* info = deal != nullptr ? GetBrokerServiceInfo(deal->GetActServiceTSID()) : nullptr;
  // The books trade the Hong Kong exchange in Hong Kong dollars unless the order names another.
  const CString code = o.Currency.IsEmpty() ? CString("HKD") : o.Currency;
  return info != nullptr ? info->GetCurrencyName(code) : code;
}

BEGIN_MESSAGE_MAP(CViewBrevHKTradeM, CViewBrevTradeM)
ON_COMMAND(kLimitAllCommand, OnLimitAll)
END_MESSAGE_MAP()

BOOL CViewBrevHKTradeM::CreateColumns() {
  if (!BuildReportColumns(m_pGrid, kHKColumns, static_cast<int>(sizeof kHKColumns / sizeof kHKColumns[0])))
    return FALSE;
  // The pickers of a Hong Kong row: whole board lots of shares, the prices around the last deal.
  if (CLombReportCol* vol = HKColumn(m_pGrid, R::kVolume)) vol->SetPicker(new CLombVolPicker(m_pGrid, 6, 1), FALSE);
  if (CLombReportCol* price = HKColumn(m_pGrid, R::kPrice)) price->SetPicker(new CLombPricePicker2(m_pGrid, 6), FALSE);
  if (CXTPReportColumn* credit = m_pGrid->GetColumns()->Find(R::kCredit)) credit->SetVisible(FALSE);
  return TRUE;
}

void CViewBrevHKTradeM::SetTradeType(DWORD dwType) {
  // Passes over the version of CViewBrevTradeM, which looks up columns by the item numbers of the
  // stock record; in this grid those numbers stand for other cells.
  CViewTradeM::SetTradeType(dwType);
  if (m_pGrid == nullptr || m_pGrid->GetColumns() == nullptr) return;
  if (CXTPReportColumn* price = m_pGrid->GetColumns()->Find(R::kPrice)) price->SetVisible(dwType != 2);
  // Hidden again after each change of trade type, because the base call above may show it. The
  // cell itself stays in the record so that the item numbers do not shift.
  if (CXTPReportColumn* credit = m_pGrid->GetColumns()->Find(R::kCredit)) credit->SetVisible(FALSE);
  if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
}

BOOL CViewBrevHKTradeM::IsEditableOrderType(const YorvP_ACCOUNT_INFO* pAccount) const {
  return pAccount != nullptr && (pAccount->Type == 0 || pAccount->Type == 3 || pAccount->Type == 4);
}

BOOL CViewBrevHKTradeM::LoadOrders(const std::vector<COrder>& orders) {
  std::vector<COrder> picked(orders);
  // Every loaded order is marked as selected. The marks go on a copy of the list, since the
  // caller's is const.
  for (COrder& o : picked) o.Selected = true;
  return CViewBrevTradeM::LoadOrders(picked);
}

BOOL CViewBrevHKTradeM::AddOrder(COrder* pOrder) {
  // Takes over the order as the stock grid does: a FALSE return deletes it. It does less after
  // that: no hedge state, no account list and no fitting of columns.
  std::unique_ptr<COrder> owned(pOrder);
  if (!owned || m_pGrid == nullptr || m_pGrid->GetRecords() == nullptr) return FALSE;
  if (owned->Cond == ' ' || owned->Cond == 0) owned->Cond = 'R';
  FillDefaultAccount(owned.get());
  auto* row = new CBrevHKTradeRec(owned.release(), TRUE);
  row->SetCurrentPrice(CurrentPriceOf(*row->GetOrder()));
  m_pGrid->GetRecords()->InsertAt(0, row);
  return TRUE;
}

void CViewBrevHKTradeM::RefreshLastPrices() {
  BOOL changed = FALSE;
  for (int i = 0; i < GetRowCount(); ++i)
    if (auto* row = dynamic_cast<CBrevHKTradeRec*>(GetRow(i)); row != nullptr && row->GetOrder() != nullptr) {
      const double before = row->GetOrder()->RTPrice;
      row->SetCurrentPrice(CurrentPriceOf(*row->GetOrder()));
      changed = changed || row->GetOrder()->RTPrice != before;
    }
  if (changed && m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
}

// Applies one cell to the order and returns FALSE if nothing was taken. A null row is accepted, as
// OnNotify calls it without testing. The cell's class is tested together with the item number, so
// a number that meets an unexpected cell changes nothing.
BOOL CViewBrevHKTradeM::ApplyRowEdit(CBrevHKTradeRec* pRow, int nItem) {
  if (pRow == nullptr || pRow->GetOrder() == nullptr) return FALSE;
  COrder& o = *pRow->GetOrder();
  CXTPReportRecordItem* item = pRow->GetItem(nItem);
  auto* choice = dynamic_cast<CLombRecItemCombo*>(item);
  auto* spin = dynamic_cast<CLombRecItemComboSpin*>(item);
  BOOL taken = TRUE;
  if (nItem == R::kCredit && choice != nullptr) {
    o.OT = static_cast<int>(choice->GetValue());
  } else if (nItem == R::kSide && choice != nullptr) {
    // Whatever is not 'S' becomes 'B', and the cell is written back so that it shows the side the
    // order really has.
    o.BS = static_cast<int>(choice->GetValue()) == 'S' ? 'S' : 'B';
    choice->SetValue(static_cast<UINT>(o.BS));
  } else if (nItem == R::kVolume && spin != nullptr) {
    // Shares, one by one: the cell counts what the order sends.
    const int maximum = o.GetMaxVol(nullptr);
    const double value = spin->GetValue();
    // Too many shares become the most an order takes (said so); a count below zero is said to
    // be out of range too, but the order keeps its shares rather than jump to the maximum.
    if (value > maximum || value < 0) {
      ShowMessage(COrderUtil::OrderCheckErrorString(-11, CString(), 999), MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
      if (value > maximum) o.Vol = maximum;
      spin->SetValue(o.Vol);
      taken = FALSE;
    } else if (value != std::floor(value)) {
      ShowMessage(COrderUtil::OrderCheckErrorString(-12, CString(), 999), MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
      spin->SetValue(o.Vol);
      taken = FALSE;
    } else {
      o.Vol = static_cast<int>(value);
    }
  } else if (nItem == R::kPrice && spin != nullptr) {
    const double value = spin->GetValue();
    o.Price = value > 0 && value < 1e8 ? value : 0;
  } else {
    return FALSE;
  }
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
  return taken;
}

// Gives each row the price type of its side, 1 with BS 'B' and 2 otherwise; rows with TT 2 are
// left as they are.
void CViewBrevHKTradeM::LimitAllPrices() {
  CStockMgr2* stocks = StockMgr();
  for (int i = 0; i < GetRowCount(); ++i) {
    auto* row = dynamic_cast<CBrevHKTradeRec*>(GetRow(i));
    if (row == nullptr || row->GetOrder() == nullptr || row->GetOrder()->TT == 2) continue;
    COrder& o = *row->GetOrder();
    o.PT = o.BS == 'B' ? 1 : 2;
    // A quoted symbol goes at the side's best price: the order names none of its own.
    CStockKey* key = stocks != nullptr && !o.ProdID.IsEmpty() ? stocks->AddPoolStockKey(o.ProdID + ".hk", 0) : nullptr;
    // The key is only a test of whether the symbol is quoted and is given back at once. Without it
    // the row still gets the new price type but keeps the price it had, in the order and in the
    // cell.
    if (key != nullptr) {
      stocks->DelPoolStockKey(o.ProdID + ".hk");
      o.Price = 0;
      if (auto* price = dynamic_cast<CLombRecItemComboSpin*>(row->GetItem(R::kPrice))) price->SetValue(0);
    }
  }
  Refresh();
}

BOOL CViewBrevHKTradeM::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  const BOOL grid = hdr != nullptr && hdr->idFrom == kMultiGridId;
  const BOOL cellNotice = grid && (hdr->code == XTP_NM_REPORT_VALUECHANGED || hdr->code == kNotifyCellChanged ||
                                   hdr->code == static_cast<UINT>(NM_CLICK) || hdr->code == static_cast<UINT>(XTP_NM_REPORT_CHECKED));
  if (!cellNotice) {
    // A double click ends here and does not reach the base. Sorting, keys and cell buttons do go
    // on to the stock grid, whose handling of those does not depend on the record type.
    if (grid && hdr->code == static_cast<UINT>(NM_DBLCLK)) {
      if (pResult != nullptr) *pResult = 0;
      return TRUE;
    }
    return CViewBrevTradeM::OnNotify(wParam, lParam, pResult);
  }
  // Only these notices carry a cell's block.
  const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
  auto* row = nm->pRow != nullptr ? dynamic_cast<CBrevHKTradeRec*>(nm->pRow->GetRecord()) : nullptr;
  const int item = nm->pColumn != nullptr ? nm->pColumn->GetItemIndex() : nm->pItem != nullptr ? nm->pItem->GetIndex() : -1;
  if (hdr->code == static_cast<UINT>(XTP_NM_REPORT_CHECKED) && row != nullptr && row->GetOrder() != nullptr && item == R::kCheck) {
    // The box's state is the order's selection.
    row->GetOrder()->Selected = row->GetItem(R::kCheck) != nullptr && row->GetItem(R::kCheck)->IsChecked();
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
  }
  // This grid's cells are its own: the stock grid's handling of its items does not apply.
  if (hdr->code == XTP_NM_REPORT_VALUECHANGED || hdr->code == kNotifyCellChanged) {
    ApplyRowEdit(row, item);
    // The cell notice is answered with 1 whether or not the edit was taken; a refused edit has
    // already put the cell right.
    if (pResult != nullptr) *pResult = hdr->code == kNotifyCellChanged ? 1 : 0;
    return TRUE;
  }
  if (row != nullptr && row->GetOrder() != nullptr && (item == R::kVolume || item == R::kPrice)) {
    // The row's kind decides its picker; one of another kind is replaced.
    CLombReportCol* col = HKColumn(m_pGrid, item);
    const int type = item == R::kVolume ? VolumePickerType(*row->GetOrder()) : PricePickerType(*row->GetOrder());
    if (col != nullptr && (col->GetPicker() == nullptr || col->GetPicker()->GetPickerType() != type)) {
      CLombPicker* picker = nullptr;
      if (type >= 0) picker = item == R::kVolume ? static_cast<CLombPicker*>(new CLombVolPicker(m_pGrid, type, 1))
                                                 : static_cast<CLombPicker*>(new CLombPricePicker2(m_pGrid, type));
      col->SetPicker(picker, TRUE);
    }
  }
  return CViewTrade::OnNotify(wParam, lParam, pResult);
}

namespace {

enum : UINT {
  kStrOffsetAuto = 37369,

};

}  // namespace

// The mask has one bit per code: a mask of 7 (binary 111) lets through 0, 1 and 2, and code 3
// needs the bit worth 8. For DealType 1 the mask is not looked at and the list is always 0, 1, 3.
std::vector<int> CViewBrevTradeMFutOpt::OffsetChoices(const COrder& order, int nMask) {
  const std::vector<int> codes = order.DealType == 1 ? std::vector<int>{0, 1, 3} : std::vector<int>{0, 1, 2, 3};
  if (order.DealType == 1) return codes;
  std::vector<int> out;
  for (int code : codes)
    if (nMask & (1 << code)) out.push_back(code);
  return out;
}

// Falls back to 7, that is the codes 0, 1 and 2, when there is no manager or it has no setting for
// the service and deal type.
int CViewBrevTradeMFutOpt::OffsetMaskFor(const COrder& order) {
  CDealMgr* deal = DealMgr();
  TradeBarSetting setting;
  if (deal != nullptr && deal->GetTradeBarSetting(deal->GetActServiceTSID(), order.DealType, setting) != 0) return setting.Mask;
  return 7;
}

// Decides the kind of cell a row gets for its offset: a tick box when TRUE, a pick list when
// FALSE. The record is built once with that answer, and ApplyChoice and OnNotify later go by the
// class of the cell instead of asking again. The order's own service counts before the active one.
BOOL CViewBrevTradeMFutOpt::ShowsAutomaticOffset(const COrder& order) {
  CDealMgr* deal = DealMgr();
  TradeDefaultSetting defaults;
  const CString service = order.TSID.IsEmpty() && deal != nullptr ? deal->GetActServiceTSID() : order.TSID;
  return order.DealType == 1 && deal != nullptr && deal->GetTradeDefaultSetting(service, &defaults) && defaults.Value[4] != 0;
}

BOOL CViewBrevTradeMFutOpt::IsEditableOrderType(const YorvP_ACCOUNT_INFO* pAccount) const {
  return pAccount != nullptr && (pAccount->Type == 0 || pAccount->Type == 2);
}

// 'R' is not offered for TT 8 or for price types 4 and 24. AddOrder and ApplyChoice turn an 'R'
// into 'I' under the same conditions, so a change here has to be made there too.
std::vector<int> CViewBrevTradeMFutOpt::CondChoices(int nPriceType, int nTradeType) {
  if (nTradeType == 8 || nPriceType == 4 || nPriceType == 24) return {'I', 'F'};
  return {'R', 'I', 'F'};
}

// Rebuilds the two lists of a row and sets both texts from the order, so the order always wins
// over what the cell showed. Call it after the order was changed. A tick box in the offset cell
// fails the cast and is left alone.
void CViewBrevTradeMFutOpt::ListRowChoices(COrderEntryRec* pRow) {
  const COrder* order = pRow != nullptr ? pRow->GetOrder() : nullptr;
  if (order == nullptr) return;
  std::vector<CString> texts;
  if (auto* cell = dynamic_cast<CBrevChoiceItem*>(pRow->GetItem(kOffsetItem))) {
    for (int code : OffsetChoices(*order, OffsetMaskFor(*order))) texts.push_back(OffsetText(code));
    cell->SetChoices(texts);
    cell->SetValue(OffsetText(order->Offset));
  }
  texts.clear();
  if (auto* cell = dynamic_cast<CBrevChoiceItem*>(pRow->GetItem(kCondItem))) {
    for (int code : CondChoices(order->PT, order->TT)) texts.push_back(CondText(code));
    cell->SetChoices(texts);
    cell->SetValue(CondText(order->Cond));
  }
}

CString CViewBrevTradeMFutOpt::OffsetText(int nOffset) {
  if (nOffset == 3) return TradeString(kStrOffsetAuto);
  if (nOffset == 2) return TradeString(kStrOffsetDayTrade);
  return OrderEntryString(nOffset == 1 ? kStrOffsetClose : kStrOffsetOpen);
}

CString CViewBrevTradeMFutOpt::CondText(int nCond) {
  return TradeString(nCond == 'I' ? kStrCondIOC : nCond == 'F' ? kStrCondFOK : kStrCondROD);
}

// Finds a code by comparing the text with that of each code, which works only while the four texts
// differ; -1 means that none matched, and callers then leave the order unchanged.
int CViewBrevTradeMFutOpt::OffsetOf(const CString& strText) {
  for (int code : {0, 1, 2, 3})
    if (strText == OffsetText(code)) return code;
  return -1;
}

// The way back from CondText. Since CondText answers any unknown code with the text of 'R', an
// order with an odd value would be read back as 'R'.
int CViewBrevTradeMFutOpt::CondOf(const CString& strText) {
  for (int code : {'R', 'I', 'F'})
    if (strText == CondText(code)) return code;
  return -1;
}

namespace {
using F = CBrevFutOptTradeRec;
constexpr int kFoCentre = DT_CENTER | DT_VCENTER, kFoRight = DT_RIGHT | DT_VCENTER;
const ReportColumnDef kFutOptColumns[] = {
    {RUNTIME_CLASS(CLombRepColCheck), F::kCheck, 37500, 36, 0, true, kFoCentre, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), F::kButtons, 37508, 76, -1, false, kFoCentre, false, true, false},
    {RUNTIME_CLASS(CLombReportCol), F::kSend, 37518, 38, -1, false, kFoCentre, false, false, false},
    {RUNTIME_CLASS(CLombReportCol), F::kAccount, 37502, 170, -1, true, kFoCentre, true, true, true},
    {RUNTIME_CLASS(CLombRepColBS), F::kSide, 37504, 100, -1, true, kFoCentre, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), F::kSymbol, 61034, 216, -1, true, kFoCentre, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), F::kCurrent, 61105, 64, -1, true, kFoRight, false, true, true},
    {RUNTIME_CLASS(CLombRepColVol), F::kVolume, 37512, 96, 10, true, kFoRight, true, true, false},
    {RUNTIME_CLASS(CLombRepColPrice), F::kPrice, 37520, 196, 10, true, kFoRight, true, true, false},
    {RUNTIME_CLASS(CLombRepColOT), F::kOffset, 37513, 70, -1, true, kFoCentre, true, true, false},
    {RUNTIME_CLASS(CLombRepColOT), F::kCond, 37514, 60, -1, true, kFoCentre, true, true, false},
};

CLombReportCol* FutOptColumn(CLombReportCtrl* grid, int nItem) {
  return grid != nullptr && grid->GetColumns() != nullptr ? dynamic_cast<CLombReportCol*>(grid->GetColumns()->Find(nItem))
                                                          : nullptr;
}

// The pickers a futures row's cells take by the order's kind: the contracts' list (-1: none).
int FutVolumePickerType(const COrder& o) {
  switch (o.DealType) {
    case 0: return o.TT == 1 ? 1 : 0;
    case 1: case 6: return 2;
    case 2: case 3: return 4;
    case 4: return 6;
    case 5: return 7;
    default: return -1;
  }
}
int FutPricePickerType(const COrder& o) {
  switch (o.DealType) {
    case 1: case 6: return 2;
    case 2: return 4;
    default: return -1;  // a futures pair is priced by its legs: no list
  }
}
}  // namespace

IMPLEMENT_DYNAMIC(CBrevFutOptTradeRec, COrderEntryRec)

CString CBrevFutOptTradeRec::SymbolText(const COrder& o) {
  // The legs are merged into one symbol for a pair. If the merge yields nothing, or the second
  // product is missing, the order's ordinary symbol text is used, so the cell does not end up
  // empty for that reason.
  if ((o.DealType == 3 || o.DealType == 6) && !o.ProdID2.IsEmpty()) {
    CString merged;
    char flag = 0;
    COrder::MergeOptFutID(&merged, &flag, o.DealType, o.ProdID, CViewBrevTradeMFutOpt::FirstLegSide(o), o.ProdID2, o.SecondBS());
    if (!merged.IsEmpty()) return merged;
  }
  return o.FormatSymbolString(0);
}

CBrevFutOptTradeRec::CBrevFutOptTradeRec(COrder* pOrder, BOOL bChecked) : COrderEntryRec(kStatus) {
  const COrder& o = *pOrder;
  AddItem(new CLombKeyedTextItem(bChecked, ""));
  AddRowButtons();
  auto* send = new CPtrArray;
  send->Add(MakeCellButton(kCmdSendRow, OrderEntryString(kStrRowSend)));
  AddItem(new CLombButtonsItem(send, 36));
  auto* account = new CXTPReportRecordItemText(o.AccUI.IsEmpty() ? o.AccDeal : o.AccUI);
  account->SetEditable(TRUE);
  AddItem(account);
  // A two-leg order's side belongs to its legs: shown, not chosen.
  AddSideCell(o.BS, o.DealType == 3 || o.DealType == 6);
  AddItem(new CReportRecordItemProdID(SymbolText(o), ""));
  AddItem(new CXTPReportRecordItemNumber(0.0, "%g"));
  // Contracts are counted one by one: the cell is the volume itself.
  auto* volume = new CLombRecItemComboSpinVol(o.Vol, 2, o.GetMaxVol(nullptr));
  volume->SetDecimals(0);
  AddItem(volume);
  auto* price = new CLombRecItemComboSpinButton(o.Price, o.PT, TRUE, 1);
  price->SetDecimals(o.PriceDecimals >= 0 ? o.PriceDecimals : 2);
  price->SetSpinWithoutButton(TRUE);
  price->SetMaxTextLength(9);
  // A two-leg order's price is a spread: zero or below zero too; a futures pair has no drop-down.
  if (o.DealType == 3) {
    price->SetButtonShown(FALSE);
    // A futures pair has no range market.
    price->SetOptionEnabled(0, 24);
  }
  if (o.DealType == 3 || o.DealType == 6) {
    price->SetAllowNegative(TRUE);
    price->SetCanZero(TRUE);
  }
  AddItem(price);
  // Both branches must add exactly one cell, as the items after it are found by position.
  if (CViewBrevTradeMFutOpt::ShowsAutomaticOffset(o)) {
    auto* automatic = new CLombKeyedTextItem(o.Offset == 3, CViewBrevTradeMFutOpt::OffsetText(3));
    automatic->SetEditable(TRUE);
    AddItem(automatic);
  } else {
    auto* offset = new CBrevChoiceItem(CViewBrevTradeMFutOpt::OffsetText(o.Offset));
    offset->SetEditable(TRUE);
    AddItem(offset);
  }
  auto* cond = new CBrevChoiceItem(CViewBrevTradeMFutOpt::CondText(o.Cond));
  cond->SetEditable(TRUE);
  AddItem(cond);
  AddTextCell("");
  // The row keeps its quotes coming while it lives: its contract's, a pair's second leg's, a
  // combination's own product's.
  if (CStockMgr2* stocks = StockMgr()) {
    std::vector<CString> ids{FutOptQuoteId(o.ProdID)};
    if (!o.ProdID2.IsEmpty()) ids.push_back(FutOptQuoteId(o.ProdID2));
    if (o.TT == 10) ids.push_back(FutOptQuoteId(COrderUtil::MakeFutureMProdID(o.ProdID, o.ProdID2)));
    // Only ids that really were pooled are remembered, so the destructor gives back just those. A
    // pair whose second leg is unknown to the quotes holds one key instead of two.
    for (const CString& id : ids)
      if (!id.IsEmpty() && stocks->AddPoolStockKey(id, 0) != nullptr) m_pooled.push_back(id);
    m_pPool = stocks;
  }
  SetOrder(pOrder);
}

CBrevFutOptTradeRec::~CBrevFutOptTradeRec() {
  // Only the manager that pooled the keys gives them back (trading may have ended since).
  if (m_pPool != nullptr && StockMgr() == m_pPool)
    for (const CString& id : m_pooled) m_pPool->DelPoolStockKey(id);
}

BOOL CBrevFutOptTradeRec::SpinStep(int nItem, double dValue, int nDirection, double* pNext) {
  if (GetOrder() == nullptr || pNext == nullptr || (nItem != kVolume && nItem != kPrice)) return FALSE;
  *pNext = GetSpinValue(nDirection, nItem == kPrice ? 1 : 2, dValue);
  // A price step is accepted whatever it leads to, because a spread may be 0 or negative; a volume
  // has to stay above 0, so one contract cannot be stepped down further.
  return nItem == kPrice ? TRUE : *pNext > 0;
}

void CBrevFutOptTradeRec::SetCurrentPrice(double dPrice) {
  auto* cell = dynamic_cast<CXTPReportRecordItemNumber*>(GetItem(kCurrent));
  if (cell == nullptr) return;
  // A spread of nothing comes as a hair above 0: it shows as 0.
  const double shown = std::fabs(dPrice) < 1e-6 ? 0.0 : dPrice;
  cell->SetValue(shown);
  CString text;
  text.Format("%g", shown);
  // The caption is set along with the value because RefreshRowPrice compares captions to learn
  // whether the row looks different.
  cell->SetCaption(text);
}

BOOL CViewBrevTradeMFutOpt::CreateColumns() {
  if (!BuildReportColumns(m_pGrid, kFutOptColumns, static_cast<int>(sizeof kFutOptColumns / sizeof kFutOptColumns[0])))
    return FALSE;
  if (CLombReportCol* vol = FutOptColumn(m_pGrid, F::kVolume)) {
    vol->SetPicker(new CLombVolPicker(m_pGrid, 2, 1), FALSE);
    // Contracts are whole numbers: the cell takes digits only.
    vol->GetEditOptions()->m_dwEditStyle |= ES_NUMBER;
  }
  if (CLombReportCol* price = FutOptColumn(m_pGrid, F::kPrice)) {
    price->SetPicker(new CLombPricePicker2(m_pGrid, 2), FALSE);
    // The price buttons: limit, market and the range market.
    CXTPReportRecordItemEditOptions* options = price->GetEditOptions();
    options->GetConstraints()->RemoveAll();
    options->AddConstraint(TradeString(59340), 0);
    options->AddConstraint(TradeString(59344), 4);
    options->AddConstraint(TradeString(59344), 24);
  }
  return TRUE;
}

void CViewBrevTradeMFutOpt::SetTradeService(LPCSTR pszServiceId, BOOL bConnected) {
  CViewBrevTradeM::SetTradeService(pszServiceId, bConnected);
  const std::pair<int, int> spread(-1, 10);
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->AutoFitColumns(TRUE, &spread);
}

// Fills in the first account of this grid's default type. TRUE says that such an account exists,
// not that the order was changed: an order that already names one in AccDeal or AccUI is left as
// it is.
BOOL CViewBrevTradeM::FillDefaultAccount(COrder* pOrder) const {
  if (pOrder == nullptr) return FALSE;
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal != nullptr ? deal->GetTSObject(deal->GetActServiceTSID()) : nullptr;
  if (ts == nullptr) return FALSE;
  BOOL found = FALSE;
  for (int i = 0; i < ts->GetAccCount() && !found; ++i) {
    YorvP_ACCOUNT_INFO a{};
    a.Type = -1;
    if (ts->GetAccount(i, &a) && a.Type == DefaultAccountType()) {
      found = TRUE;
      // An order that names its account keeps it.
      if (pOrder->AccDeal.IsEmpty() && pOrder->AccUI.IsEmpty()) {
        pOrder->AccDeal = a.TradeID;
        pOrder->AccUI = a.TradeID;
      }
    }
    std::memset(&a, 0, sizeof a);  // the record holds the password
  }
  ts->Release();
  return found;
}

BOOL CViewBrevTradeMFutOpt::AddOrder(COrder* pOrder) {
  std::unique_ptr<COrder> owned(pOrder);
  // Only futures and options orders are taken over here.
  if (!owned || !CViewTrade::IsFutOptOrder(*owned) || m_pGrid == nullptr || m_pGrid->GetRecords() == nullptr) return FALSE;
  FillDefaultAccount(owned.get());
  // The two steps depend on their sequence: an empty value first becomes 'R', and only then can
  // the next line turn it into 'I' for a market order. The other way round such an order would
  // keep 'R'.
  if (owned->Cond == ' ' || owned->Cond == 0) owned->Cond = 'R';
  // A market order or a pair stays in force only as IOC or FOK.
  if ((owned->PT == 4 || owned->PT == 24 || owned->TT == 8) && owned->Cond == 'R') owned->Cond = 'I';
  const COrder kind(*owned);
  auto* row = new CBrevFutOptTradeRec(owned.release(), TRUE);
  m_pGrid->GetRecords()->InsertAt(0, row);
  // The record was built with empty lists; they are filled now that the order has its final Cond,
  // and the texts are set from it.
  ListRowChoices(row);
  RefreshRowPrice(row);
  ListAccounts(kind);
  return TRUE;
}

// Takes a picked offset or time in force into the order. Unknown text or another item number
// returns FALSE and leaves the order alone. For a tick box, ticked is stored as 3 and cleared as
// 2.
BOOL CViewBrevTradeMFutOpt::ApplyChoice(CXTPReportRecord* pRecord, int nItem) {
  auto* row = dynamic_cast<COrderEntryRec*>(pRecord);
  COrder* order = row != nullptr ? row->GetOrder() : nullptr;
  CXTPReportRecordItem* cell = row != nullptr ? row->GetItem(nItem) : nullptr;
  if (order == nullptr || cell == nullptr) return FALSE;
  if (const auto* automatic = dynamic_cast<CLombKeyedTextItem*>(cell); automatic != nullptr && nItem == kOffsetItem) {
    order->Offset = automatic->IsChecked() ? 3 : 2;
    return TRUE;
  }
  const CString text = cell->GetCaption(nullptr);
  if (nItem == kOffsetItem) {
    const int code = OffsetOf(text);
    if (code < 0) return FALSE;
    order->Offset = code;
    return TRUE;
  }
  if (nItem == kCondItem) {
    int code = CondOf(text);
    if (code < 0) return FALSE;
    // A market order stays in force only as IOC or FOK.
    if ((order->PT == 4 || order->PT == 24 || order->TT == 8) && code == 'R') code = 'I';
    order->Cond = code;
    // The code may have been changed just above, so the cell is written again: picking 'R' on an
    // order with PT 4 stores 'I' and the cell shows the text of 'I'.
    if (auto* t = dynamic_cast<CXTPReportRecordItemText*>(cell)) t->SetValue(CondText(code));
    return TRUE;
  }
  return FALSE;
}

// Carries the time in force over to a new price type. Going to PT 4 or 24, 'R' and 'F' become 'I';
// coming back to a limit, 'I' becomes 'R' while 'F' stays. So 'R' to market and back ends at 'R'
// again, but 'F' does not return.
int CViewBrevTradeMFutOpt::CondForPriceType(int nCond, int nPriceType, int nTradeType) {
  // A pair's time in force is IOC or FOK whatever its price type.
  if (nTradeType == 8) return nCond;
  const BOOL market = nPriceType == 4 || nPriceType == 24;
  if (market && (nCond == 'R' || nCond == 'F')) return 'I';
  if (!market && nCond == 'I') return 'R';
  return nCond;
}

// The optional result is needed because 0 and negative numbers are real prices for a pair; empty
// means that no price fits and the caller keeps the one it has. With TT 8, a first leg fitting at
// 100 and a second at 103, opposite sides give 3. A TT not listed here gives nothing.
std::optional<double> CViewBrevTradeMFutOpt::FitPriceOf(const COrder& order, const FitSource& fit) {
  std::optional<double> price;
  auto positive = [](double v) { return v > 0 && v < 1e8 ? std::optional<double>(v) : std::nullopt; };
  switch (order.TT) {
    case 5:
    case 6:
      price = positive(fit(FutOptQuoteId(order.ProdID), order.BS));
      break;
    case 8: {
      // Each leg at the price that fits its own side.
      const int firstSide = FirstLegSide(order);
      const double first = fit(FutOptQuoteId(order.ProdID), firstSide);
      const double second = fit(FutOptQuoteId(order.ProdID2), order.SecondBS());
      if (order.ProdID2.IsEmpty() || !(first > 0) || !(second > 0)) break;
      if (order.DealType == 6) price = second - first;
      else if (order.DealType == 3) price = firstSide == order.SecondBS() ? second + first : second - first;
      break;
    }
    case 10:
      // With TT 10 the combination is quoted under a product id of its own, so one price is looked
      // up with the order's side instead of two legs.
      price = positive(fit(FutOptQuoteId(COrderUtil::MakeFutureMProdID(order.ProdID, order.ProdID2)), order.BS));
      break;
    default:
      break;
  }
  return price;
}

double CViewBrevTradeMFutOpt::QuoteFitPrice(const CString& strQuoteId, int nSide) {
  CStockMgr2* stocks = StockMgr();
  if (stocks == nullptr || strQuoteId.IsEmpty()) return 0;
  CStockKey* key = stocks->AddPoolStockKey(strQuoteId, 0);
  if (key == nullptr) return 0;
  key->UpdateQuote();
  double price = 0;
  CString text;
  // The price at which the order could trade now: the bid for 'S', the ask for any other side. If
  // that field is empty the last price is used, then the reference price, and 0 if none of them is
  // in range.
  for (int field : {nSide == 'S' ? SF_BID : SF_ASK, SF_PRICE, SF_REFERENCE}) {
    const double v = key->GetDoubleFieldString(field, text);
    if (v > 0 && v < 1e8) {
      price = v;
      break;
    }
  }
  stocks->DelPoolStockKey(strQuoteId);
  return price;
}

int CViewBrevTradeMFutOpt::FirstLegSide(const COrder& order) {
  // The first entry of QtyAry counts as the leg's side only when it is 'B' or 'S'; otherwise the
  // order's BS stands for it.
  return order.QtyAry[0] == 'B' || order.QtyAry[0] == 'S' ? order.QtyAry[0] : order.BS;
}

// Tells whether a quote notice concerns the row. An empty id matches nothing, so a contract
// without a quote id does not react to notices. With TT 8 either leg counts, since the spread
// changes with both.
BOOL CViewBrevTradeMFutOpt::IsSymbolAllowed(const COrder& order, const CString& strQuoteId) {
  if (strQuoteId.IsEmpty()) return FALSE;
  auto quoteOf = [&](const CString& contract) {
    const CString id = FutOptQuoteId(contract);
    return !id.IsEmpty() && id == strQuoteId;
  };
  if (order.TT == 10) {
    // The combination trades as one product: its legs' own quotes do not price it.
    const CString combined = COrderUtil::MakeFutureMProdID(order.ProdID, order.ProdID2);
    return combined == strQuoteId || quoteOf(combined);
  }
  if (order.TT == 8) return quoteOf(order.ProdID) || (!order.ProdID2.IsEmpty() && quoteOf(order.ProdID2));
  return quoteOf(order.ProdID);
}

// The price for the current cell, with the source passed in. TT 10 shows the order's own price,
// and only TT 8 is worked out from its legs: last prices of 100 and 103 give 3 on opposite sides
// and 203 on one side. 0 is returned while a leg has no price.
double CViewBrevTradeMFutOpt::SpreadPriceOf(const COrder& order, const PriceSource& last) {
  if (order.TT == 10) return order.Price;
  if (order.TT != 8) return last(order);
  if (order.ProdID2.IsEmpty()) return 0;
  COrder first(order), second(order);
  // Each leg is reduced to a single contract, with TT 0 and no second product, because
  // CurrentPriceOf would otherwise treat it as a pair again.
  first.TT = second.TT = 0;
  first.ProdID2.Empty();
  second.ProdID = order.ProdID2;
  second.ProdID2.Empty();
  const double a = last(first), b = last(second);
  if (!(a > 0) || !(b > 0)) return 0;
  const double spread = FirstLegSide(order) == order.SecondBS() ? b + a : b - a;
  // A spread of nothing is a price (shown as 0), not the want of one.
  return spread != 0 ? spread : 1e-9;
}

// Returns TRUE only if the visible text changed. Callers gather this over all rows and redraw the
// grid once at the end, so a quote that leaves the text alone costs no redraw.
BOOL CViewBrevTradeMFutOpt::RefreshRowPrice(CBrevFutOptTradeRec* pRow) {
  if (pRow == nullptr || pRow->GetOrder() == nullptr || pRow->GetItem(F::kCurrent) == nullptr) return FALSE;
  const CString before = pRow->GetItem(F::kCurrent)->GetCaption(nullptr);
  pRow->SetCurrentPrice(SpreadPriceOf(*pRow->GetOrder(), CurrentPriceOf));
  return pRow->GetItem(F::kCurrent)->GetCaption(nullptr) != before;
}

void CViewBrevTradeMFutOpt::RefreshLastPrices() {
  BOOL changed = FALSE;
  for (int i = 0; i < GetRowCount(); ++i)
    if (RefreshRowPrice(dynamic_cast<CBrevFutOptTradeRec*>(GetRow(i)))) changed = TRUE;
  if (changed && m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
}

LRESULT CViewBrevTradeMFutOpt::OnRowQuoteNotice(WPARAM wParam, LPARAM lParam) {
  // Kinds 3 to 5 are a symbol's price, bid and ask changes.
  const auto* symbol = reinterpret_cast<LPCSTR>(lParam);
  if (wParam < 3 || wParam > 5 || symbol == nullptr || *symbol == '\0') return 1;
  BOOL changed = FALSE;
  for (int i = 0; i < GetRowCount(); ++i) {
    auto* row = dynamic_cast<CBrevFutOptTradeRec*>(GetRow(i));
    if (row != nullptr && row->GetOrder() != nullptr && IsSymbolAllowed(*row->GetOrder(), symbol) && RefreshRowPrice(row))
      changed = TRUE;
  }
  if (changed && m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
  return 1;
}

int CViewBrevTradeMFutOpt::PriceAllRows() {
  int changed = 0;
  for (int i = 0; i < GetRowCount(); ++i) {
    COrderEntryRec* row = GetRow(i);
    if (row == nullptr || row->GetOrder() == nullptr) continue;
    SetRowPriceTypeFut(row, 4);
    ++changed;
  }
  Refresh();
  return changed;
}

// Sets the price type, then the price, then the time in force, then the cell. The type has to be
// in the order before RefreshTimeInForceList, which reads it from there, and the cell comes last
// because it shows the resulting price. Price types 4 and 24 name no price and store 0.
void CViewBrevTradeMFutOpt::SetRowPriceTypeFut(COrderEntryRec* pRow, int nPriceType) {
  COrder* order = pRow != nullptr ? pRow->GetOrder() : nullptr;
  if (order == nullptr) return;
  auto* cell = dynamic_cast<CLombRecItemComboSpinButton*>(pRow->GetItem(F::kPrice));
  if (cell != nullptr) cell->SetChoice(nPriceType);
  order->PT = nPriceType;
  if (nPriceType == 4 || nPriceType == 24) {
    order->Price = 0;
  } else if (const std::optional<double> fit = FitPriceOf(*order, QuoteFitPrice)) {
    // A limit takes the price that fits the quote; without a quote the typed price stays.
    order->Price = *fit;
  }
  RefreshTimeInForceList(pRow);
  if (cell != nullptr) {
    // A caption that is set would be shown in place of the value, so it is emptied for the new
    // number to appear.
    cell->SetCaption("");
    cell->SetValue(order->Price);
  }
}

void CViewBrevTradeMFutOpt::RefreshTimeInForceList(COrderEntryRec* pRow) {
  COrder* order = pRow != nullptr ? pRow->GetOrder() : nullptr;
  // An order with TT 8 keeps its time in force whatever the price type, and its list does not
  // change either, so there is nothing to refresh.
  if (order == nullptr || order->TT == 8 || pRow->GetItem(kCondItem) == nullptr) return;
  order->Cond = CondForPriceType(order->Cond, order->PT, order->TT);
  ListRowChoices(pRow);
}

void CViewBrevTradeMFutOpt::OnRowPriceTypeChanged(COrderEntryRec* pRow) {
  if (pRow != nullptr && pRow->GetOrder() != nullptr) SetRowPriceTypeFut(pRow, pRow->GetOrder()->PT);
}

LRESULT CViewBrevTradeMFutOpt::OnPriceButton(WPARAM wParam, LPARAM lParam) {
  const auto* args = reinterpret_cast<const XTP_REPORTRECORDITEM_CLICKARGS*>(wParam);
  auto* row = args != nullptr && args->pRow != nullptr ? dynamic_cast<CBrevFutOptTradeRec*>(args->pRow->GetRecord()) : nullptr;
  if (row == nullptr) return OnSpinChoiceChanged(wParam, lParam);
  auto* cell = dynamic_cast<CLombRecItemComboSpinButton*>(row->GetItem(F::kPrice));
  if (cell == nullptr || row->GetOrder() == nullptr) return 0;
  SetRowPriceTypeFut(row, cell->GetChoice());
  // The limit button gives the number back to the user: the click goes on into the cell.
  return cell->GetChoice() == 0 ? 0 : 1;
}

// Applies one cell to the order and returns TRUE if it was taken. Refused accounts, volumes and
// choices leave the order's value as the one that counts, and the volume and account cells are
// written again from the order. The row's status is renewed only after an edit that was taken.
BOOL CViewBrevTradeMFutOpt::ApplyRowEdit(CBrevFutOptTradeRec* pRow, int nItem) {
  if (pRow == nullptr || pRow->GetOrder() == nullptr) return FALSE;
  COrder& o = *pRow->GetOrder();
  CXTPReportRecordItem* item = pRow->GetItem(nItem);
  if (item == nullptr) return FALSE;
  BOOL taken = TRUE;
  if (nItem == F::kAccount) {
    // Only an account of the row's market is taken; the cell shows the order's own again.
    auto* cell = dynamic_cast<CXTPReportRecordItemText*>(item);
    const std::vector<CString> accounts = AccountsFor(o);
    taken = cell != nullptr && std::find(accounts.begin(), accounts.end(), cell->GetValue()) != accounts.end();
    if (taken) {
      o.AccDeal = cell->GetValue();
      o.AccUI = cell->GetValue();
    }
    if (cell != nullptr) cell->SetValue(o.AccUI.IsEmpty() ? o.AccDeal : o.AccUI);
  } else if (nItem == F::kSide) {
    const int side = COrderEntryRec::SideOfCell(item);
    if (side == 0) return FALSE;
    o.BS = side;
  } else if (nItem == F::kVolume) {
    auto* spin = dynamic_cast<CLombRecItemComboSpin*>(item);
    if (spin == nullptr) return FALSE;
    const double value = spin->GetValue();
    const int most = o.GetMaxVol(nullptr);
    if (value > most || value < 0) {
      // Beyond what one order carries (or below none): the cell and the order take the most.
      ShowMessage(COrderUtil::OrderCheckErrorString(-11, CString(), 999), MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
      o.Vol = value > most ? most : o.Vol;
      taken = FALSE;
    } else if (value != std::floor(value)) {
      ShowMessage(COrderUtil::OrderCheckErrorString(value > 0 ? -12 : -3, CString(), 999),
                  MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
      taken = FALSE;
    } else {
      o.Vol = static_cast<int>(value);
    }
    spin->SetValue(o.Vol);
  } else if (nItem == F::kPrice) {
    auto* cell = dynamic_cast<CLombRecItemComboSpinButton*>(item);
    if (cell == nullptr) return FALSE;
    // The market mark is tested before the number is used as a price, as no range check follows
    // that would catch it: a spread may be negative, so every other value is stored as typed.
    if (cell->GetValue() == kBrevMarketMark) {
      SetRowPriceTypeFut(pRow, 4);
    } else {
      const int before = o.PT;
      cell->SetChoice(0);
      o.PT = 0;
      o.Price = cell->GetValue();
      // Only a change from another price type can alter the list: an order with PT 4 and 'I' that
      // gets a typed price becomes PT 0 with 'R', and the list then offers 'R' again. From limit
      // to limit the user's choice is left alone.
      if (before != 0) RefreshTimeInForceList(pRow);
    }
  } else if (nItem == kOffsetItem || nItem == kCondItem) {
    taken = ApplyChoice(pRow, nItem);
  } else {
    return FALSE;
  }
  if (taken) {
    COrder copy(o);
    m_lastCheck = OrderCheck{};
    pRow->SetStatus(CheckFieldsQuietly(&copy) ? CString() : m_lastCheck.Text());
  }
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
  return taken;
}

BOOL CViewBrevTradeMFutOpt::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  const BOOL grid = hdr != nullptr && hdr->idFrom == kMultiGridId;
  const BOOL cellNotice = grid && (hdr->code == XTP_NM_REPORT_VALUECHANGED || hdr->code == kNotifyCellChanged ||
                                   hdr->code == static_cast<UINT>(NM_CLICK));
  // Everything that is not about a cell's value or click goes to the stock grid, which handles
  // sorting, the Delete key and the row buttons for these rows as well. Only past this line may
  // lParam be read as an item notice.
  if (!cellNotice) return CViewBrevTradeM::OnNotify(wParam, lParam, pResult);
  const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
  CXTPReportRecord* rec = nm->pRow != nullptr ? nm->pRow->GetRecord() : nm->pItem != nullptr ? nm->pItem->GetRecord() : nullptr;
  auto* row = dynamic_cast<CBrevFutOptTradeRec*>(rec);
  const int item = nm->pColumn != nullptr ? nm->pColumn->GetItemIndex() : nm->pItem != nullptr ? nm->pItem->GetIndex() : -1;
  if (row == nullptr || row->GetOrder() == nullptr) return CViewBrevTradeM::OnNotify(wParam, lParam, pResult);
  COrder& o = *row->GetOrder();
  // The check cell is left out here because its state goes into Selected further down;
  // ApplyRowEdit does not know that item and would return FALSE.
  if (hdr->code == XTP_NM_REPORT_VALUECHANGED || (hdr->code == kNotifyCellChanged && item != F::kCheck)) {
    ApplyRowEdit(row, item);
    if (pResult != nullptr) *pResult = hdr->code == kNotifyCellChanged ? 1 : 0;
    return TRUE;
  }
  if (item == F::kCheck) {
    // The box's state is the order's checked flag.
    o.Selected = row->IsRowChecked();
  } else if (item == kOffsetItem && dynamic_cast<CLombKeyedTextItem*>(row->GetItem(kOffsetItem)) != nullptr) {
    ApplyChoice(row, kOffsetItem);
  } else if (hdr->code == static_cast<UINT>(NM_CLICK) && (item == F::kVolume || item == F::kPrice)) {
    // The row's kind decides its picker; one of another kind is replaced.
    CLombReportCol* col = FutOptColumn(m_pGrid, item);
    const int type = item == F::kVolume ? FutVolumePickerType(o) : FutPricePickerType(o);
    // The picker is exchanged only if it is of another type than the row needs. The last part
    // spares the case where none is needed and none is there; a type of -1 with a picker present
    // removes it.
    if (col != nullptr && (col->GetPicker() == nullptr || col->GetPicker()->GetPickerType() != type) &&
        !(type < 0 && col->GetPicker() == nullptr)) {
      CLombPicker* picker = nullptr;
      if (type >= 0) picker = item == F::kVolume ? static_cast<CLombPicker*>(new CLombVolPicker(m_pGrid, type, 1))
                                                 : static_cast<CLombPicker*>(new CLombPricePicker2(m_pGrid, type));
      col->SetPicker(picker, TRUE);
    }
  }
  if (hdr->code == kNotifyCellChanged) {
    if (pResult != nullptr) *pResult = 1;
    return TRUE;
  }
  // Leaves out both CViewBrevTradeM and CViewTradeM: their cell handling goes by other item
  // numbers, and this row has been dealt with already.
  return CViewTrade::OnNotify(wParam, lParam, pResult);
}
