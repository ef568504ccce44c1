/*
 * Fills three report grids for a trading desktop: stock holdings, today's futures and options
 * fills, and open futures and options positions. A view sends its request in BuildRequest and
 * takes the answer in AddRows; the holdings make their rows right there, while the other two
 * rebuild theirs in Refilter from the kept records. A row's cells come from one COrder, and the
 * order of its AddItem calls gives the item numbers that the columns, quote updates and click
 * handlers use, so those must change together. Quote notices then rewrite prices, values and gains
 * in place. A clicked link or button turns the row's order into a new one for the order form.
 */
#include "miratholm/trade/edition/EditionViews.h"
#include "miratholm/trade/edition/EditionViewCells.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "miratholm/trade/grid/TradeColors.h"

#include "miratholm/trade/edition/EditionAccountViews.h"
#include "miratholm/trade/edition/EditionHistory.h"
#include "miratholm/trade/edition/EditionHoldingDetail.h"
#include "miratholm/trade/edition/EditionSubscription.h"
#include "miratholm/trade/edition/EditionWithdraw.h"
#include "miratholm/trade/edition/EditionHoldingOrders.h"
#include "miratholm/trade/edition/EditionTradeM.h"
#include "miratholm/common/text/DateUtil.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <set>
#include <cstring>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/YorvObj/YorvObj.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/trade/acctreports/CTreeReportHeader.h"
#include "miratholm/trade/broker/CHolmAccountView.h"
#include "miratholm/trade/broker/RequeryReach.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/orderentry/COpenInterestDlg.h"
#include "miratholm/trade/records/OpenInterestRecords.h"
#include "miratholm/trade/records/RowCells.h"
#include "miratholm/trade/view/CViewErrMsgBox.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportRecordItem.h"

IMPLEMENT_DYNAMIC(CBrevStockHoldingRec, CStockTradeRec)
IMPLEMENT_DYNCREATE(CViewBrevStockHolding, CViewStockQuery)
IMPLEMENT_DYNAMIC(CBrevTFXQueryMatchRec, CStockTradeRec)
IMPLEMENT_DYNCREATE(CViewBrevTFXMatchOrder, CViewStockQuery)
IMPLEMENT_DYNAMIC(CBrevFutOptTFXQueryOIRec, CStockTradeRec)
IMPLEMENT_DYNCREATE(CViewBrevFutOptTFXQueryOI, CViewStockQuery)

using namespace edition_cells;

// ---- Holdings ----

namespace {

enum : UINT {
  kStrEdTitleHoldings = 37301,
  kStrColHoldPrice = 37537,
  kStrColDepository = 61314,
  kStrGroupCash = 61315,
  kStrGroupOdd = 61316,
  kStrColOpening = 61317,
  kStrColBalance = 61318,
  kStrColSellable = 61319,
  kStrColMarginSellable = 61320,
  kStrColShortCoverable = 61321,
  kStrGroupMargin = 61322,
  kStrGroupShort = 61323,
  kStrColOddOpening = 61346,
  kStrColOddBalance = 61347,
  kStrColBuy = 37544,
  kStrColSell = 37545,
  kStrColOrdered2 = 37546,
  kStrColFilled2 = 37547,
  kStrHoldValue = 37548,
  kStrColHoldSymbol = 61034,
};
constexpr int kCmdSellHolding = 6908;

// The holding's quantity slots of one group (0 cash, 1 margin, 2 short): the day's start, the
// position, working buys, bought, working sells, sold, sellable.
enum { kOpen = 0, kPosition = 1, kBuyOrdered = 2, kBought = 3, kSellOrdered = 4, kSold = 5, kSellable = 6 };
// The slots lie in one flat array, seven to a group, with no range check: group must be 0 to 3 and
// slot 0 to 6. Margin sellable is 1 * 7 + 6 = 13. Group 3, the odd-lot holding, is read as well,
// so the index reaches 27.
int Q(const COrder& o, int group, int slot) { return o.QtyAry[group * 7 + slot]; }

// Whole lots in a share count, cut toward zero: with a unit of 1,000, 2,500 shares are 2 lots and
// -1,500 are -1. The unit is raised to at least 1 because a symbol without one would divide by
// zero.
int Lots(const COrder& o, int shares) {
  const int unit = std::max(1, o.GetVolUnit());
  return (shares - shares % unit) / unit;
}
// The shares left over after the whole lots, 500 of 2,500 with a unit of 1,000. A negative count
// leaves a negative rest, as % does in C++.
int Odd(const COrder& o, int shares) { return shares % std::max(1, o.GetVolUnit()); }

// A quantity cell, blank at zero unless bZeroShown; a link under its whole text when bLinked.
CXTPReportRecordItem* HoldCell(int value, bool bLinked = false, bool bZeroShown = false) {
  // The two branches make different classes, so one is cast to their common base to give the
  // conditional a single type. A blank is a text item, not a number item, which is why OnNotify
  // has to test for a number before it reads a value.
  CXTPReportRecordItem* cell = value == 0 && !bZeroShown ? static_cast<CXTPReportRecordItem*>(new CXTPReportRecordItemText(""))
                                                        : new CReportRecordItemNumber(value, -1, "", "", 0);
  // A link has a length of at least one character, so a linked blank cell still gets a valid link
  // range.
  if (bLinked) cell->AddHyperlink(new CXTPReportHyperlink(0, std::max(1, cell->GetCaption(nullptr).GetLength())));
  return cell;
}

// The header's node identifiers: leaves get their columns' positions when bound.
std::vector<TreeHeaderNode> HoldingHeaderNodes() {
  // Builds the header from the top down and left to right. The nodes without children must come
  // out in the record's item order: symbol 0, price 1, cash 2-8, depository 9, margin 10-16, short
  // 17-23, odd lots 24-30. BuildColumns picks captions by that position, so moving a node here
  // moves captions onto other data.
  std::vector<TreeHeaderNode> nodes;
  // The identifiers just have to be unique, since a child names its parent by them. Symbol takes
  // 100 and price 101, then the cash group is 102, its buy side 105 with leaves 106 and 107, and
  // its balance 111.
  int id = 100;
  auto group = [&](UINT caption, UINT first, UINT second, UINT last) {
    const int g = id++;
    nodes.push_back({g, caption, -1});
    nodes.push_back({id++, first, g});
    nodes.push_back({id++, second, g});
    // Buy goes before sell, and ordered before filled, to match the slots array in
    // CBrevStockHoldingRec.
    for (UINT side : {UINT(kStrColBuy), UINT(kStrColSell)}) {
      const int s = id++;
      nodes.push_back({s, side, g});
      nodes.push_back({id++, kStrColOrdered2, s});
      nodes.push_back({id++, kStrColFilled2, s});
    }
    nodes.push_back({id++, last, g});
  };
  nodes.push_back({id++, kStrColHoldSymbol, -1});
  nodes.push_back({id++, kStrColHoldPrice, -1});
  group(kStrGroupCash, kStrColOpening, kStrColSellable, kStrColBalance);
  nodes.push_back({id++, kStrColDepository, -1});
  group(kStrGroupMargin, kStrColOpening, kStrColMarginSellable, kStrColBalance);
  group(kStrGroupShort, kStrColOpening, kStrColShortCoverable, kStrColBalance);
  group(kStrGroupOdd, kStrColOddOpening, kStrColSellable, kStrColOddBalance);
  return nodes;
}

}  // namespace

// Value of a holding at price p: cash shares, plus whole margin lots less the loan in Amt[0], plus
// whole short lots. With a unit of 1,000 and a price of 50, cash of 2,000 held and 1,000 bought
// gives 150,000; a margin position of 1,500 counts as 1 lot, 50,000, less a loan of 30,000; the
// total is 170,000. The odd-lot group takes no part.
double BrevHoldingValue(const COrder& o, double p) {
  // Without a price the value is 0 as a whole; going on would leave the margin loan standing alone
  // as a negative value.
  if (p <= 0) return 0;
  const int unit = std::max(1, o.GetVolUnit());
  // Without a cash balance the holding's other cash shares give its value; the margin
  // position's loan is not the holder's.
  const double cash = Q(o, 0, kPosition) > 0 ? double(Q(o, 0, kOpen) + Q(o, 0, kBought) - Q(o, 0, kSold)) * p
                                             : double(o.IntAmt[0]) * p;
  const double margin = double(Lots(o, Q(o, 1, kPosition))) * unit * p - o.Amt[0];
  const double shortValue = double(Lots(o, Q(o, 2, kPosition))) * unit * p;
  return cash + margin + shortValue;
}

// Makes the 31 cells of a holding, items 0 to 30, and decides which of them are links. The
// unique_ptr keeps the order until SetOrder at the end, so an exception while the cells are made
// still frees it. The item numbers given links here are the ones OrderFromHolding switches on.
CBrevStockHoldingRec::CBrevStockHoldingRec(COrder* pOrder, BOOL bDayTrade, BOOL bSellFirst) : m_bDayTrade(bDayTrade) {
  std::unique_ptr<COrder> owned(pOrder);
  const COrder& o = *owned;
  const bool valid = o.IsValidSymbol() != FALSE;
  auto* symbol = new CReportRecordItemProdID(o.FormatSymbolString(1), o.ProdID);
  if (valid) symbol->AddHyperlink(new CXTPReportHyperlink(0, std::max(1, symbol->GetCaption(nullptr).GetLength())));
  AddItem(symbol);                                                               // 0
  auto* price = new CReportRecordItemNumber(o.RTPrice, "%.2f", -1, "", "", 0);
  if (valid) price->AddHyperlink(new CXTPReportHyperlink(0, 6));
  AddItem(price);                                                                // 1
  // The slots in the order the columns show them, which is not the order they are stored in:
  // sellable comes second and the position last.
  const int slots[7] = {kOpen, kSellable, kBuyOrdered, kBought, kSellOrdered, kSold, kPosition};
  const int marginBought = Q(o, 1, kBought), shortSold = Q(o, 2, kSold);
  for (int group = 0; group < 3; ++group) {
    for (int i = 0; i < 7; ++i) {
      // The added 1 makes room for the depository cell, item 9, which follows the cash group.
      // Margin bought is group 1, i 3: 2 + 7 + 1 + 3 = 13. Short sold is group 2, i 5: 2 + 14 + 1
      // + 5 = 22.
      const int item = 2 + group * 7 + (group > 0 ? 1 : 0) + i;
      // The day's opening quantity, items 2, 10 and 17, is a link whenever the symbol is valid;
      // the tests below replace this for four cells by item number.
      bool linked = i == 0 && valid;
      // Item 5 is the cash shares bought today, which can be offered for sale the same day just
      // when day trading is allowed.
      if (item == 5) linked = bDayTrade && valid;
      // Item 7 is the cash shares sold today. Its link buys them back, so it stays while the
      // working buys cover fewer whole lots than were sold: 3,000 sold with 1,000 on order
      // compares 1 with 3 and links. OrderFromHolding then offers the 2 lots between them.
      if (item == 7) linked = bSellFirst && valid && o.DealType == 0 && Lots(o, Q(o, 0, kBuyOrdered)) < Lots(o, Q(o, 0, kSold));
      // Items 13 and 22 set today's margin buys against today's short sales. The side that is
      // larger gets the link, so at most one of the two has it, and equal amounts link neither.
      if (item == 13) linked = shortSold < marginBought;
      if (item == 22) linked = marginBought < shortSold;
      // A zero is shown as a number just in the opening cell of a holding whose symbol is not
      // valid; other zeros stay blank.
      AddItem(HoldCell(Lots(o, Q(o, group, slots[i])), linked, i == 0 && !valid));  // 2-8, 10-16, 17-23
    }
    // The depository's shares, whole ones only.
    if (group == 0) AddItem(HoldCell(Lots(o, static_cast<int>(std::trunc(o.Amt[1])))));  // 9
  }
  // The odd-lot holding's shares; the lot-checked kind counts its odd shares with the cash
  // holding's of the same role.
  const bool lotChecked = o.DealType == 5;
  // For deal type 5 the odd-lot and cash shares of a slot are added before the whole lots are
  // taken off: 300 and 2,500 with a unit of 1,000 make 2,800, so 800 is shown. Other types show
  // group 3 as it is.
  auto odd = [&](int slot) { return lotChecked ? Odd(o, Q(o, 3, slot) + Q(o, 0, slot)) : Q(o, 3, slot); };
  // The loop stops at six because the seventh slot, the position, is worked out on the next line
  // and not read from the array.
  for (int i = 0; i < 6; ++i) AddItem(HoldCell(odd(slots[i]), i == 0 && valid, i == 0 && !valid));  // 24-29
  // The odd-lot balance is the opening less sold plus bought: 300 opening, 100 sold and 50 bought
  // show 250.
  AddItem(HoldCell(odd(kOpen) - odd(kSold) + odd(kBought)));  // 30
  SetOrder(owned.release());
}

BEGIN_MESSAGE_MAP(CViewBrevStockHolding, CViewStockQuery)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_MESSAGE(WM_STOCKMGR2_QUOTE, OnQuoteNotice)
ON_MESSAGE(WM_TRADE_REQUERY, OnRequeryNotice)
ON_CBN_SELCHANGE(kAccountComboId, OnAccountChange)
END_MESSAGE_MAP()

LRESULT CViewBrevStockHolding::OnRequeryNotice(WPARAM wParam, LPARAM lParam) {
  // A requery notice from another view or from this one's account box. Notices that RequeryReaches
  // turns down are ignored, and the message counts as handled either way.
  if (!RequeryReaches(this, wParam, lParam, kRequeryKind, true)) return 0;
  // This must come before Query. AddRows tells the other holdings views to ask again when the
  // query was the user's own, so an answer to a notice that still counted as the user's would set
  // the views asking each other without end.
  SetUserQuery(FALSE);
  // While a request is still out, a mark is left in place of a second request.
  if (GetPendingCount() > 0) {
    SetPendingRequery(TRUE);
    return 0;
  }
  if (m_queryButton.IsWindowEnabled() && OnAccountSelected(m_combo.GetCurSel(), TRUE)) Query();
  return 0;
}

void CViewBrevStockHolding::OnAccountChange() {
  // The account chosen is asked for at once.
  OnSelChangeAccount();
  // Posted and not called, so the selection notice finishes first. The request then passes the
  // same checks as any requery in OnRequeryNotice and does not count as the user's own, so the
  // other views are not told.
  PostMessage(WM_TRADE_REQUERY, 0, 0);
}

CViewBrevStockHolding::CViewBrevStockHolding() { SetTitleText(TradeString(kStrEdTitleHoldings)); }

void CViewBrevStockHolding::SetTradeType(DWORD dwType) {
  CViewStockQuery::SetTradeType(dwType);
  // The title is set again after the base call, so this view's own title holds whatever the trade
  // type.
  SetTitleText(TradeString(kStrEdTitleHoldings));
}

int CViewBrevStockHolding::OnCreate(LPCREATESTRUCT lpcs) {
  // Returning -1 from OnCreate makes the framework give up creating the window, so a failed base
  // or totals bar ends here, before the window is registered for quotes.
  if (CViewStockQuery::OnCreate(lpcs) == -1) return -1;
  // Only the totals line of the bar: the holdings have no filters.
  if (!m_bar.CreateTotals(this)) return -1;
  // The stock manager tells the quotes of the held symbols.
  if (CStockMgr2* stocks = StockMgr()) stocks->AddNotifyWnd(GetSafeHwnd());
  return 0;
}

void CViewBrevStockHolding::OnDestroy() {
  // Unregistered while the window handle still exists, since the manager is told by handle; the
  // quote keys follow, and the base teardown comes last.
  if (CStockMgr2* stocks = StockMgr()) stocks->RemoveNotifyWnd(GetSafeHwnd());
  ReleaseQuoteKeys();
  CViewStockQuery::OnDestroy();
}

// Gives back one key for each id noted by AddRows, repeats included. The list is emptied even when
// there is no stock manager, so a second call has nothing to give back twice.
void CViewBrevStockHolding::ReleaseQuoteKeys() {
  if (CStockMgr2* stocks = StockMgr())
    for (const CString& id : m_quoteIds) stocks->DelPoolStockKey(id);
  m_quoteIds.clear();
}

LRESULT CViewBrevStockHolding::OnQuoteNotice(WPARAM wParam, LPARAM lParam) {
  const auto* symbol = reinterpret_cast<LPCSTR>(lParam);
  // Notice codes 3 to 6 with a symbol in lParam are taken as quotes; anything else leaves the grid
  // as it was.
  if (wParam < 3 || wParam > 6 || symbol == nullptr || *symbol == '\0') return 0;
  UpdateQuoteCells(symbol, 1);
  // One price changes one or more rows, yet the total is summed anew over all of them, so it
  // cannot drift from the rows. Before an answer is read there is no total to refresh.
  if (m_bHasTotal) {
    RecomputeTotal();
    UpdateDisplay();
  }
  return 0;
}

// Sums from the orders behind the rows and not from the cells' text, so a new quote counts once it
// is in the row order's RTPrice. Rows of another class or without an order are passed over, and a
// missing grid gives 0.
void CViewBrevStockHolding::RecomputeTotal() {
  m_dTotal = 0;
  CXTPReportRecords* records = m_pGrid != nullptr ? m_pGrid->GetRecords() : nullptr;
  for (int i = 0; records != nullptr && i < records->GetCount(); ++i)
    if (auto* row = dynamic_cast<CStockTradeRec*>(records->GetAt(i)); row != nullptr && row->GetOrder() != nullptr)
      m_dTotal += BrevHoldingValue(*row->GetOrder(), row->GetOrder()->RTPrice);
}

void CViewBrevStockHolding::OnSize(UINT nType, int cx, int cy) {
  CViewStockQuery::OnSize(nType, cx, cy);
  // A minimized window or an empty client area has no room to lay out, so the bar and grid keep
  // their last places.
  if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0) m_bar.Layout(this, m_pGrid, GetTitleHeight(), GetFooterWndHeight());
}

void CViewBrevStockHolding::BuildColumns() {
  std::vector<ReportColumnDef> rows;
  const int kRightAlign = DT_RIGHT | DT_VCENTER;
  rows.push_back({RUNTIME_CLASS(CLombReportCol), 0, kStrColHoldSymbol, 180, -1, true, DT_CENTER | DT_VCENTER, false, true, true});
  // The current price is carried for the value and the orders it loads, not shown at first.
  rows.push_back({RUNTIME_CLASS(CLombReportCol), 1, kStrColHoldPrice, 64, -1, true, kRightAlign, false, false, true});
  // Each column takes its leaf's caption; the header shows the kinds and sides above them.
  std::vector<UINT> leaves;
  // A node is a leaf when no other node names it as parent. That leaves 31 captions whose
  // positions equal the record's item numbers.
  for (const TreeHeaderNode& n : HoldingHeaderNodes()) {
    bool parent = false;
    for (const TreeHeaderNode& c : HoldingHeaderNodes()) parent = parent || c.parent == n.id;
    if (!parent) leaves.push_back(n.caption);
  }
  // The caption is looked up by item number: leaves[9] is the depository's and leaves[24] the
  // odd-lot opening. An item added to the record needs its leaf at the same place in
  // HoldingHeaderNodes, and this loop's end moved with it.
  for (int item = 2; item <= 30; ++item)
    rows.push_back({RUNTIME_CLASS(CLombReportCol), item, leaves[static_cast<size_t>(item)], 60, -1, false, kRightAlign, false, true, true});
  BuildReportColumns(m_pGrid, rows.data(), static_cast<int>(rows.size()));
  // Called after the columns are built, as the header's leaves are bound to columns that must
  // already exist.
  HolmSetupTreeHeader(m_pGrid, HoldingHeaderNodes());
}

// Turns a click on a holding's cell into an order. The cell's item number picks the side, the
// credit type and how much is still open to trade; the symbol, account and the rest are copied
// from the holding. The price is the holding's current one. Quantities never go below zero, so a
// holding with everything already on order gives a volume of 0.
COrder CViewBrevStockHolding::OrderFromHolding(const COrder& held, int nItem, BOOL bDayTrade, double dCellValue) {
  const int unit = std::max(1, held.GetVolUnit());
  const int open = Q(held, 0, kOpen), bought = Q(held, 0, kBought), sellOrdered = Q(held, 0, kSellOrdered);
  const bool stock = held.DealType == 0, checked = held.DealType == 5;
  // The number shown in the clicked cell, with fractions cut off and anything below 1 taken as 0.
  // Items 13 and 22 use it when the holding is not deal type 0.
  const int cell = dCellValue < 1 ? 0 : static_cast<int>(dCellValue);
  COrder o(held);
  int q = 0;
  char side = static_cast<char>(held.BS);
  int credit = held.OT;
  // At -1 the volume is q itself. Cases that count in lots set it to shares: a q of 2 with a unit
  // of 1,000 becomes 2,000.
  int shares = -1;  // the order's volume when set apart from q
  auto lots = [&](int n) { return Lots(held, n); };
  switch (nItem) {
    case 2:
    case 5:
      // Working sells are set against today's buys first when day trading is allowed, so if the
      // buys exceed them the whole opening stays free. With 3,000 opening, 2,000 bought and 2,500
      // on sale, the buys do not cover the sells and 3,000 + 2,000 - 2,500 = 2,500 leaves 2 lots.
      // Without day trading the sells come straight off the opening.
      if (nItem == 2)
        q = bDayTrade ? (bought > sellOrdered ? lots(open) : lots(open + bought - sellOrdered)) : lots(open - sellOrdered);
      else
        q = open > sellOrdered ? lots(bought) : lots(open + bought - sellOrdered);
      // Working sells can exceed what is held, which would make the difference negative.
      q = std::max(0, q);
      if (stock) side = 'S', credit = 0, shares = q * unit;
      else if (checked) side = 'S', shares = q * unit * 1000;
      break;
    case 7:
      // Sold and reordered shares are each cut to whole lots before they are subtracted, as in the
      // record's test for this link, so a linked cell has at least 1 lot to buy back.
      q = std::max(0, lots(Q(held, 0, kSold)) - lots(Q(held, 0, kBuyOrdered)));
      if (stock) side = 'B', credit = 0, shares = q * unit;
      break;
    case 10:
      // The margin opening less its working sells, sold with credit type 5, the same type the
      // holding was bought under.
      q = std::max(0, lots(Q(held, 1, kOpen) - Q(held, 1, kSellOrdered)));
      if (stock) side = 'S', credit = 5, shares = q * unit;
      break;
    case 13:
      // For deal type 0 the difference is already in shares, so the separate share volume is not
      // set and q goes out unchanged: 5,000 against 2,000 gives 3,000. The order is a sale with
      // credit type 6.
      q = std::max(0, stock ? std::abs(Q(held, 1, kBought) - Q(held, 2, kSellOrdered)) : cell);
      if (stock) side = 'S', credit = 6;
      break;
    case 17:
      // The short opening less its working buys, bought back with credit type 6.
      q = std::max(0, lots(Q(held, 2, kOpen) - Q(held, 2, kBuyOrdered)));
      if (stock) side = 'B', credit = 6, shares = q * unit;
      break;
    case 22:
      // The counterpart of item 13: a buy with credit type 5 sized by working margin buys against
      // today's short sales, again in shares.
      q = std::max(0, stock ? std::abs(Q(held, 1, kBuyOrdered) - Q(held, 2, kSold)) : cell);
      if (stock) side = 'B', credit = 5;
      break;
    case 24:
      // Odd lots are counted in shares and not cut to lots: 300 opening with 100 on sale offers
      // 200.
      q = std::max(0, Q(held, 3, kOpen) - Q(held, 3, kSellOrdered));
      if (stock) side = 'S', credit = 0, o.TT = 11;
      else if (checked) side = 'S';
      break;
    default:
      // The other links, such as the symbol and the price, start a sale with a volume of 0, as q
      // was never set.
      side = 'S';
      break;
  }
  o.OT = credit;
  o.BS = side;
  // A share count of 0 is still a set volume, hence the test against zero and not for a positive
  // number.
  o.Vol = shares >= 0 ? shares : q;
  o.Price = held.RTPrice;
  return o;
}

BOOL CViewBrevStockHolding::HandToOrderForm(const COrder& order) { return HandOrderToOrderForm(this, order); }

// Takes two notices of this grid, a clicked link and a cell button, and passes the rest to the
// base. The notice carries a row and an item that may be null, so both are checked before use; a
// notice of these kinds counts as handled even when it leads to no order.
BOOL CViewBrevStockHolding::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
  if (nm != nullptr && nm->hdr.idFrom == kReportGridId && nm->hdr.code == static_cast<UINT>(XTP_NM_REPORT_HYPERLINK)) {
    const auto* rec = nm->pRow != nullptr ? dynamic_cast<CBrevStockHoldingRec*>(nm->pRow->GetRecord()) : nullptr;
    if (rec != nullptr && rec->GetOrder() != nullptr && nm->pItem != nullptr && nm->nHyperlink >= 0) {
      const auto* number = dynamic_cast<const CXTPReportRecordItemNumber*>(nm->pItem);
      // The item's index is the number OrderFromHolding switches on. A blank cell is text and has
      // no number, so it passes 0.
      HandToOrderForm(OrderFromHolding(*rec->GetOrder(), nm->pItem->GetIndex(), rec->IsDayTrade(),
                                       number != nullptr ? number->GetValue() : 0.0));
    }
    if (pResult != nullptr) *pResult = 1;
    return TRUE;
  }
  // A command cell's sell command (6908) offers the row's own holding as a sale at the current
  // price.
  if (nm != nullptr && nm->hdr.idFrom == kReportGridId && nm->hdr.code == kNotifyCellButton) {
    const auto* rec = nm->pRow != nullptr ? dynamic_cast<CBrevStockHoldingRec*>(nm->pRow->GetRecord()) : nullptr;
    if (nm->pt.x == kCmdSellHolding && rec != nullptr && rec->GetOrder() != nullptr) {
      // Works on a copy, so the holding shown in the grid keeps its own side and price.
      COrder sale(*rec->GetOrder());
      sale.BS = 'S';
      sale.Price = sale.RTPrice;
      HandToOrderForm(sale);
    }
    if (pResult != nullptr) *pResult = 1;
    return TRUE;
  }
  return CViewStockQuery::OnNotify(wParam, lParam, pResult);
}

BOOL CViewBrevStockHolding::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  return BrevRequestHoldings(pObject, ppRequest, IsUserQuery());
}

// The trade date of an account type as a number, year then month then day. The login server gives
// it as seconds in an int, which is widened to time_t and split in local time.
int BrevTradeDate(int nAccountType) {
  CDealMgr* deal = DealMgr();
  int midnight = 0;
  // The market's today while the login server tells no trade date.
  if (deal == nullptr || !VornGetAccTDate(deal->GetActServiceTSID(), nAccountType, &midnight) || midnight <= 0)
    return static_cast<int>(GetMarketToday());
  std::time_t day = static_cast<std::time_t>(midnight);
  std::tm local{};
  localtime_r(&day, &local);
  // tm_year counts from 1900 and tm_mon from 0, hence the two additions; May is tm_mon 4 and adds
  // 500.
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

// The same number as BrevTradeDate, but looked up by trade kind: the kind is first turned into a
// date type, and the answer comes in a structure.
int BrevKindTradeDate(int nKind) {
  CDealMgr* deal = DealMgr();
  Vorn_TDATE date{};
  // The login server's trade date of the kind's market; the market's today while it tells none.
  if (deal == nullptr || !VornGetTDate(deal->GetActServiceTSID(), deal->ConvertTT2TDateType(nKind), &date) || date.tDate <= 0)
    return static_cast<int>(GetMarketToday());
  const std::time_t day = static_cast<std::time_t>(date.tDate);
  std::tm local{};
  localtime_r(&day, &local);
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

BOOL BrevRequestHoldings(ITSObject* pObject, ITSRequest** ppRequest, BOOL bUserQuery) {
  ITSParam* param = YorvPCreateTSParam();
  if (param == nullptr) return FALSE;
  // The parameters are read by position, so the order matters: the trade date of account type 1,
  // then 0 for a user's query or 1 for a refresh.
  param->AddInt(BrevTradeDate(1));
  param->AddInt(bUserQuery ? 0 : 1);
  const BOOL ok = YorvPRequest_QueryHolding(pObject, ppRequest, param);
  // The parameter is released whether or not the request was made, so the failed case leaks
  // nothing; the result is kept for the caller first.
  param->Release();
  return ok;
}

// Replaces the holdings with a new answer. The total is switched off at the start, so an answer
// that cannot be read leaves no stale total on the bar, and it is switched on again once the rows
// carry their quotes.
int CViewBrevStockHolding::AddRows(ITSResult* pResult) {
  m_dTotal = 0;
  m_bHasTotal = false;
  CPtrArray records;
  if (pResult == nullptr || !YorvPResult_QueryHolding(pResult, &records)) return 0;
  int n = 0;
  CString symbols;
  // The keys of the last answer's symbols go before new ids are noted; otherwise the list would
  // grow with each answer.
  ReleaseQuoteKeys();
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    auto order = std::make_unique<COrder>();
    // A record that does not import is left out, and the unique_ptr frees its order.
    if (!order->ImportStockHoldingRec(static_cast<const YorvP_RECORD*>(records.GetAt(i)))) continue;
    m_dTotal += BrevHoldingValue(*order, order->RTPrice);
    CDealMgr* deal = DealMgr();
    const TradeAccount* account = GetSelectedAccount();
    // A result of 1 allows both selling today's buys and buying back today's sales; any other
    // nonzero result allows the first alone. Without a deal manager or a chosen account it is 0
    // and neither link appears.
    const int hedge = deal != nullptr && account != nullptr ? deal->CanHedge(order->ProdID, account->strId, 0) : 0;
    // The quotes' id of the symbol, which the price column follows.
    CString quoteId;
    if (COrderUtil::ConvertSymbol(order->ProdID, order->DealType, &quoteId, nullptr)) {
      symbols += quoteId + ",";
      m_quoteIds.push_back(quoteId);
    }
    m_pGrid->AddRecord(new CBrevStockHoldingRec(order.release(), hedge != 0, hedge == 1));
    ++n;
  }
  // The symbols' prices now into the rows, and the value at those prices.
  symbols.TrimRight(',');
  RefreshQuoteColumns(symbols, 1, 1);
  // Replaces the sum made while adding rows, which used the prices that came with the answer, by
  // one at the refreshed prices.
  RecomputeTotal();
  m_bHasTotal = true;
  // The user's own answer: the other holdings views of the desktop ask again.
  if (IsUserQuery()) PostRequeryViaStockMgr(reinterpret_cast<WPARAM>(GetSafeHwnd()), kRequeryKind);
  return n;
}

int CViewBrevStockHolding::UpdateDisplay() {
  const int rows = CViewStockQuery::UpdateDisplay();
  WidenColumnsToContent();
  // The total needs both a read answer and at least one row; otherwise an empty list clears the
  // bar.
  if (m_bHasTotal && rows > 0) m_bar.ShowTotals({{TradeString(kStrHoldValue), BrevAmountText(m_dTotal)}});
  else m_bar.ShowTotals({});
  // Laid out again after the totals are set, so the grid and the bar fit what is now shown.
  m_bar.Layout(this, m_pGrid, GetTitleHeight(), GetFooterWndHeight());
  return rows;
}

// ---- Today's futures and options fills ----

namespace {

// Two ids are used under two names: 62069 captions the order id in both grids, and 61105 captions
// the legs' price in the fills and the reference price in the positions. Changing either text
// changes both grids.
enum : UINT {
  kStrCloseButton = 37277,
  kStrExportButton = 57890,
  kStrEdTitleFutFills = 62291,
  kStrEdTitleOI = 37322,
  kStrOpenGain = 62295,
  kStrColTradeDate = 61060,
  kStrColFutFillPrice = 61018,
  kStrColFillOrderId = 62069,
  kStrColLegValue = 62063,
  kStrColLegPriceNow = 61105,
  kStrColRefPrice = 61105,
  kStrTotalBoughtQty = 62296,
  kStrTotalSoldQty = 62297,
  kStrColOrderId = 62069,
  kStrColOpenQty = 62206,
  kStrOIKindAll = 37293,
  kStrOIKindFutures = 37150,
  kStrOIKindOptions = 37151,
  kStrColListedPrice = 62034,
  kStrColLastPrice = 37929,
  kStrColOICheck = 37920,
  kStrColOISide = 37922,
  kStrColOISymbol = 37923,
  kStrColOIGain = 61214,
  kStrColOIMargin = 37930,
};

constexpr UINT kCmdClosePosition = 6904;
constexpr UINT kExportButtonId = 745;

// A position's gain, red when it is a loss.
CXTPReportRecordItem* GainCell(double gain) {
  // The cell keeps the gain as its number and gets a formatted caption on top. A gain of exactly 0
  // keeps the default colour.
  auto* cell = new CReportRecordItemNumber(gain, -1, "", "", 0);
  cell->SetCaption(BrevAmountText(gain));
  if (gain < 0) cell->SetTextColor(RGB(255, 0, 0));
  return cell;
}

CXTPReportRecordItem* FutPriceCell(const COrder& o, double price) {
  // One decimal for deal types 2 and 3 and none for the others, whatever decimals the order itself
  // names. The fill price cell below follows PositionPriceDecimals instead.
  const int decimals = o.DealType == 2 || o.DealType == 3 ? 1 : 0;
  return new CReportRecordItemNumber(price, MakeDecimalFormat(decimals).GetString(), -1, "", "", 0);
}

// A fill's price with the order's price decimals (and the one more an average carries); "--"
// for none.
CXTPReportRecordItem* FutFillPriceCell(const COrder& o, double price, int extraDecimals) {
  // Written as a negated comparison so that a price that is not a number shows "--" too.
  if (!(price > 0)) return new CReportRecordItemNumber(CString("--"), -1, "", "", 0);
  // A contract of deal type 1 without decimals of its own gets 4, and 5 when the price is an
  // average.
  const int decimals = CBrevFutOptTFXQueryOIRec::PositionPriceDecimals(o) + extraDecimals;
  return new CReportRecordItemNumber(price, MakeDecimalFormat(decimals).GetString(), -1, "", "", 0);
}

CXTPReportRecordItem* FutFillQtyCell(int qty) {
  if (qty <= 0) return new CReportRecordItemNumber(CString("--"), -1, "", "", 0);
  return new CReportRecordItemNumber(qty, -1, "", "", 0);
}

CString OffsetText(int offset) {
  // Codes 0, 1 and 3 have a text; any other code, 2 included, gives an empty cell.
  const UINT id = offset == 0 ? 37276 : offset == 1 ? 37277 : offset == 3 ? 37278 : 0;
  return id != 0 ? TradeString(id) : CString();
}

// Every column starts 70 wide; the order id, the legs' values, the open/close and the legs'
// prices now are kept with the rows but not shown.
const ReportColumnDef kFutFillColumns[] = {
    {RUNTIME_CLASS(CLombReportCol), 0, kStrColAccount, 70, -1, true, DT_CENTER | DT_VCENTER, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 1, kStrColFillOrderId, 70, -1, true, DT_CENTER | DT_VCENTER, false, false, true},
    {RUNTIME_CLASS(CLombReportCol), 2, kStrColOrderNo, 70, -1, true, DT_CENTER | DT_VCENTER, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 3, kStrColFutSymbol, 70, -1, true, DT_CENTER | DT_VCENTER, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 4, kStrColFutSide, 70, -1, true, DT_CENTER | DT_VCENTER, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 5, kStrColLegValue, 70, -1, true, DT_RIGHT | DT_VCENTER, false, false, false},
    {RUNTIME_CLASS(CLombReportCol), 6, kStrColFutFillPrice, 70, -1, true, DT_RIGHT | DT_VCENTER, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 7, kStrColContracts, 70, -1, true, DT_RIGHT | DT_VCENTER, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 8, kStrColOffset, 70, -1, true, DT_CENTER | DT_VCENTER, false, false, true},
    {RUNTIME_CLASS(CLombReportCol), 9, kStrColFillTime, 70, -1, true, DT_CENTER | DT_VCENTER, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 10, kStrColLegPriceNow, 70, -1, false, DT_RIGHT | DT_VCENTER, false, false, true},
};

// A leg's value (the trade API's per-leg amount of a fill) with the order's price decimals.
CXTPReportRecordItem* LegValueCell(const COrder& o, double value) {
  return new CReportRecordItemNumber(value, MakeDecimalFormat(o.PriceDecimals).GetString(), -1, "", "", 0);
}

// The second value of a line is the record item it shows, so it must follow the AddItem order in
// CBrevFutOptTFXQueryOIRec. The quote handler writes items 13, 15 and 17 by number, and the export
// leaves out item 1, so renumbering touches those places too.
const ReportColumnDef kOIColumns[] = {
    {RUNTIME_CLASS(CLombRepColCheck), 0, kStrColOICheck, 36, -1, false, kLeft, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), 1, kStrColButtons, 38, -1, false, kCenter, false, true, false},
    {RUNTIME_CLASS(CLombReportCol), 2, kStrColAccount, 70, -1, true, kCenter, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 3, kStrColTradeDate, 70, -1, true, kCenter, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 4, kStrColOrderId, 70, -1, true, kCenter, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 5, kStrColOrderNo, 70, -1, true, kCenter, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 6, kStrColOISide, 60, -1, true, kCenter, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 7, kStrColOISymbol, 180, -1, true, kCenter, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 8, kStrColContractName, 70, -1, true, kCenter, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 9, kStrColStrike, 70, -1, true, kCenter, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 10, kStrColFutFillPrice, 60, -1, true, kRight, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 11, kStrColOpenQty, 60, -1, true, kRight, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 12, kStrColContracts, 60, -1, true, kRight, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 13, kStrColRefPrice, 64, -1, true, kRight, false, false, true},
    {RUNTIME_CLASS(CLombReportCol), 14, kStrColListedPrice, 64, -1, true, kRight, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 15, kStrColOIGain, 60, -1, true, kRight, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 16, kStrColOIMargin, 64, -1, true, kCenter, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), 17, kStrColLastPrice, 60, -1, true, kRight, false, false, true},
};

// A contract's last price as its cell shows it: "0" without one.
CString LastPriceText(const COrder& o, double price) {
  // The special no-price value and any price of 0 or less both come out as "0".
  if (price == kNoPriceValue || !(price > 0)) return "0";
  CString text;
  text.Format(MakeDecimalFormat(o.DealType == 2 || o.DealType == 3 ? 1 : 0).GetString(), price);
  return text;
}

}  // namespace

// One fill as a row of 11 cells, with a second row under it for a two-leg contract. The extra
// decimals are for averaged prices: 1 for grouped fills and 0 for single ones. The prices and
// quantities must be in the order before this is called, because the cells take them here.
CBrevTFXQueryMatchRec::CBrevTFXQueryMatchRec(COrder* pOrder, int nExtraDecimals) {
  std::unique_ptr<COrder> owned(pOrder);
  const COrder& o = *owned;
  AddItem(new CXTPReportRecordItemText(o.AccUI.IsEmpty() ? o.AccDeal : o.AccUI));  // 0
  AddItem(new CXTPReportRecordItemText(o.OID));                                   // 1
  // An order that has no order number yet shows its order id in that column.
  AddItem(new CXTPReportRecordItemText(o.OrderNo.IsEmpty() ? o.OID : o.OrderNo));  // 2
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), o.ProdID));        // 3
  // A spread's row is its first leg; the second leg has a row of its own under it.
  auto* side = new CReportRecordTypeSortItem(GetSideText(o.BS));
  ApplySideTextColor(side, &o, FALSE);
  AddItem(side);                                                                  // 4
  // In a fill's order StatusAlert holds the first leg's value and HedgeAny the second's; both are
  // shown as plain numbers here.
  AddItem(LegValueCell(o, o.StatusAlert));                                        // 5
  AddItem(FutFillPriceCell(o, o.Price, nExtraDecimals));                          // 6
  AddItem(FutFillQtyCell(o.MatchVol));                                            // 7
  AddItem(new CXTPReportRecordItemText(OffsetText(o.Offset)));                    // 8
  AddItem(TimeCell(o.OrderTime, "%H:%M:%S"));                                     // 9
  AddItem(CurrentPriceCell(o, FutOptCurrentPrice(o.ProdID)));                     // 10
  // After release the unique_ptr is empty, so the leg's cells below read the order through this
  // pointer.
  COrder* order = owned.release();
  SetOrder(order);
  if (!rowcells::TwoLegs(*order)) return;
  auto* leg = new CBrevTFXQueryMatchRec;
  // The leg's row needs the same item numbers as its parent, since the columns are shared; unused
  // places are filled with blanks so that the price still lands on item 10.
  for (int i = 0; i <= 2; ++i) leg->AddItem(new CXTPReportRecordItemText(""));    // 0-2
  leg->AddItem(new CReportRecordItemProdID(rowcells::LegSymbol(*order), ""));     // 3
  // A copy with the second leg's side, because the colouring takes the side from an order and the
  // parent's must not change.
  COrder legSide(*order);
  legSide.BS = order->SecondBS();
  auto* legSideCell = new CReportRecordTypeSortItem(GetSideText(legSide.BS));
  ApplySideTextColor(legSideCell, &legSide, FALSE);
  leg->AddItem(legSideCell);                                                      // 4
  leg->AddItem(LegValueCell(*order, order->HedgeAny));                            // 5
  leg->AddItem(FutFillPriceCell(*order, order->Price2, nExtraDecimals));          // 6
  leg->AddItem(FutFillQtyCell(order->Vol2));                                      // 7
  leg->AddItem(new CXTPReportRecordItemText(""));                                 // 8
  leg->AddItem(new CXTPReportRecordItemText(""));                                 // 9
  leg->AddItem(CurrentPriceCell(*order, FutOptCurrentPrice(order->ProdID2)));     // 10
  // The leg only borrows the order that the parent row holds, so it must not outlive the parent or
  // free the order.
  leg->SetBorrowedOrder(order);
  GetChilds()->Add(leg);
}

// The legs of an order that a quote's name refers to, by contract code or by quote id, without
// regard to case. The result has none, one or both legs, always as contract codes, which is what
// UpdateLegQuote and the price lookup take. The positions view uses it too.
std::vector<CString> CBrevTFXQueryMatchRec::LegsNamedBy(const COrder& order, const CString& strSymbol) {
  std::vector<CString> legs;
  if (strSymbol.IsEmpty()) return legs;
  for (const CString& leg : {order.ProdID, order.ProdID2})
    if (!leg.IsEmpty() && (leg.CompareNoCase(strSymbol) == 0 || FutOptQuoteId(leg).CompareNoCase(strSymbol) == 0))
      legs.push_back(leg);
  return legs;
}

CXTPReportRecordItem* CBrevTFXQueryMatchRec::CurrentPriceCell(const COrder& o, double dPrice) {
  if (dPrice == kNoPriceValue || !(dPrice > 0)) return new CReportRecordItemNumber(CString("--"), -1, "", "", 0);
  return new CReportRecordItemNumber(dPrice, MakeDecimalFormat(o.PriceDecimals).GetString(), -1, "", "", 0);
}

// Writes a contract's new price into the row, its leg row, or both, and reports whether a cell was
// found, even if the price is the same as before. The contract is matched by code and not by quote
// id, so callers go through LegsNamedBy first.
BOOL CBrevTFXQueryMatchRec::UpdateLegQuote(const CString& strContract, double dPrice) {
  const COrder* o = GetOrder();
  if (o == nullptr) return FALSE;
  BOOL changed = FALSE;
  auto put = [&](CXTPReportRecord* row, const CString& leg) {
    auto* cell = row != nullptr ? dynamic_cast<CXTPReportRecordItemNumber*>(row->GetItem(10)) : nullptr;
    if (cell == nullptr || leg.IsEmpty() || leg.CompareNoCase(strContract) != 0) return;
    const bool priced = dPrice != kNoPriceValue && dPrice > 0;
    CString text("--");
    if (priced) text.Format(MakeDecimalFormat(o->PriceDecimals).GetString(), dPrice);
    // Value and caption are set separately: without a price the number becomes 0 while the text
    // says "--".
    cell->SetValue(priced ? dPrice : 0);
    cell->SetCaption(text);
    changed = TRUE;
  };
  put(this, o->ProdID);
  // Child 0 is the second leg's row made by the constructor; without one just the first leg is
  // updated.
  if (rowcells::TwoLegs(*o) && GetChilds() != nullptr && GetChilds()->GetCount() > 0) put(GetChilds()->GetAt(0), o->ProdID2);
  return changed;
}

BEGIN_MESSAGE_MAP(CViewBrevTFXMatchOrder, CViewStockQuery)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_MESSAGE(WM_STOCKMGR2_QUOTE, OnQuoteNotice)
ON_WM_SIZE()
ON_CBN_SELCHANGE(671, OnFilterChange)
ON_CBN_SELCHANGE(672, OnFilterChange)
END_MESSAGE_MAP()

CViewBrevTFXMatchOrder::CViewBrevTFXMatchOrder() {
  CViewStockQuery::SetTradeType(1);
  SetTitleText(TradeString(kStrEdTitleFutFills));
}

void CViewBrevTFXMatchOrder::OnDestroy() {
  if (CStockMgr2* stocks = StockMgr()) stocks->RemoveNotifyWnd(GetSafeHwnd());
  CViewStockQuery::OnDestroy();
}

LRESULT CViewBrevTFXMatchOrder::OnQuoteNotice(WPARAM wParam, LPARAM lParam) {
  const auto* symbol = reinterpret_cast<LPCSTR>(lParam);
  if (wParam < 3 || wParam > 6 || symbol == nullptr || *symbol == '\0' || m_pGrid == nullptr) return 1;
  // The notice names the quote (its quote id); the rows name their legs by contract code.
  const CString named(symbol);
  BOOL changed = FALSE;
  CXTPReportRecords* records = m_pGrid->GetRecords();
  for (int i = 0; records != nullptr && i < records->GetCount(); ++i)
    if (auto* row = dynamic_cast<CBrevTFXQueryMatchRec*>(records->GetAt(i)); row != nullptr && row->GetOrder() != nullptr)
      for (const CString& leg : CBrevTFXQueryMatchRec::LegsNamedBy(*row->GetOrder(), named))
        changed |= row->UpdateLegQuote(leg, FutOptCurrentPrice(leg));
  // One redraw after all the rows, and none when no listed contract was named.
  if (changed && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
  return 1;
}

int CViewBrevTFXMatchOrder::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewStockQuery::OnCreate(lpcs) == -1) return -1;
  // The stock manager tells the quotes of the listed contracts.
  if (CStockMgr2* stocks = StockMgr()) stocks->AddNotifyWnd(GetSafeHwnd());
  // The pairs are a caption and the code chosen with it: kinds 7 for all, 5 for futures and 6 for
  // options, then mode 1 for single fills and 0 for grouped ones. A negative result means the bar
  // could not be made.
  return CreateBar(0, {{kStrKindAll, 7}, {kStrFillKindFutures, 5}, {kStrFillKindOptions, 6}}, {{kStrModeEach, 1}, {kStrModeGrouped, 0}},
                   false) < 0
             ? -1
             : 0;
}

void CViewBrevTFXMatchOrder::BuildColumns() { Build(m_pGrid, kFutFillColumns); }

BOOL CViewBrevTFXMatchOrder::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  return YorvPRequest_TFXQueryMatch(pObject, ppRequest, nullptr);
}

int CViewBrevTFXMatchOrder::AddRows(ITSResult* pResult) { return KeepAnswer(pResult, YorvPResult_TFXQueryMatch); }

// Rebuilds the list from the records already kept, so a change of kind or grouping needs no new
// request. Before the first answer it returns FALSE and leaves the grid alone.
BOOL CViewBrevTFXMatchOrder::Refilter() {
  if (!m_bHasAnswer) return FALSE;
  ClearGrid(m_pGrid);
  const bool grouped = IsGrouped();
  // The builder filters by kind, joins one order's fills when grouped, and writes the bought and
  // sold totals through the last two pointers, so the totals belong to the rows now shown.
  for (const BrevFutFillRow& row : BuildBrevFutFillRows(m_records, m_bar.KindItem(), grouped, &m_dBought, &m_dSold)) {
    auto order = std::make_unique<COrder>();
    if (!order->ImportFutOptQueryMatchData(&row.rec)) continue;
    // The service gives no decimals: a contract's prices take the futures and options default.
    order->PriceDecimals = CBrevFutOptTFXQueryOIRec::PositionPriceDecimals(*order);
    FillOrderAccount(order.get());
    // The quantity and price of the built row replace the imported ones, as a grouped row stands
    // for several fills while its record is a single one.
    order->MatchVol = row.qty;
    order->Price = row.Price();
    if (rowcells::TwoLegs(*order)) {
      order->Vol2 = row.qty2;
      order->Price2 = row.Price2();
    }
    auto* fill = new CBrevTFXQueryMatchRec(order.release(), grouped ? 1 : 0);
    ShowMillis(fill, 9, row.rec, 16, "%Y/%m/%d %H:%M:%S");
    m_pGrid->AddRecord(fill);
  }
  // One order's fills together: no single order number or time, the price their average.
  ApplyColumnVisibility({{0, GetAccountCombo().GetCount() > 1}, {2, !grouped}, {9, !grouped}});
  if (CXTPReportColumn* price = m_pGrid->GetColumns()->Find(6))
    price->SetCaption(TradeString(grouped ? UINT(kStrColGroupPrice) : UINT(kStrColFutFillPrice)));
  // Populate makes the visible rows from the records, so it must come before ExpandAll, which
  // opens the second legs.
  m_pGrid->Populate();
  m_pGrid->ExpandAll();
  CString bought, sold;
  // The totals are doubles; they are turned into whole-number text first, and ConvertNumber then
  // takes that text.
  bought.Format("%.0f", m_dBought);
  sold.Format("%.0f", m_dSold);
  m_bar.ShowTotals({{TradeString(kStrTotalBoughtQty), COrderUtil::ConvertNumber(bought, -1)},
                    {TradeString(kStrTotalSoldQty), COrderUtil::ConvertNumber(sold, -1)}});
  LayoutBar();
  return TRUE;
}

// ---- Open futures and options positions ----

BOOL CBrevFutOptTFXQueryOIRec::IsClosable(const COrder& held) { return held.Vol > 0; }

int CBrevFutOptTFXQueryOIRec::PositionPriceDecimals(const COrder& held) {
  // A negative count means none was given; 0 is a real answer and is kept.
  if (held.PriceDecimals >= 0) return held.PriceDecimals;
  // The service gives none: stocks two, futures and options four, anything else three.
  switch (held.DealType) {
    case 0: case 5: return 2;
    case 1: case 2: case 3: case 6: return 4;
    default: return 3;
  }
}

COLORREF CBrevFutOptTFXQueryOIRec::GetSideBackColor() const {
  // The background of a two-leg position follows its second leg, as do CheckSide and the side of
  // its closing order, while the side cell shows the first leg.
  if (const COrder* order = GetOrder(); order != nullptr && rowcells::TwoLegs(*order)) return rowcells::LegSideColor(order->SecondBS());
  return CStockTradeRec::GetSideBackColor();
}

// One position as 18 cells, items 0 to 17, with a row of the same shape under it for a second leg.
// The listed price is passed apart from the order because Refilter may already have replaced the
// order's RTPrice by the price now.
CBrevFutOptTFXQueryOIRec::CBrevFutOptTFXQueryOIRec(COrder* pOrder, double dListedPrice) {
  std::unique_ptr<COrder> owned(pOrder);
  const COrder& o = *owned;
  auto* buttons = new CPtrArray;
  // A position with no contracts gets an empty button list, though both action cells are still
  // made so that the later items keep their numbers.
  if (IsClosable(o)) buttons->Add(MakeCellButton(kCmdClosePosition, TradeString(kStrCloseButton), 4, TRUE));
  AddOrderActionCells(this, buttons, IsClosable(o));                              // 0, 1
  AddItem(new CXTPReportRecordItemText(o.AccUI.IsEmpty() ? o.AccDeal : o.AccUI));  // 2
  AddItem(o.OrderTime > 0 ? TimeCell(o.OrderTime, "%Y/%m/%d") : new CXTPReportRecordItemText(""));  // 3
  AddItem(new CXTPReportRecordItemText(o.OID));                                   // 4
  AddItem(new CXTPReportRecordItemText(o.OrderNo));                               // 5
  // A spread's row is its first leg's side; its second leg's is on the row under it.
  auto* side = new CReportRecordTypeSortItem(GetSideText(o.BS));
  ApplySideTextColor(side, &o, FALSE);
  AddItem(side);                                                                  // 6
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), o.ProdID));        // 7
  const BrevTFXInfo info = BrevContractInfo(o.ProdID, o.ProdName, o.DealType);
  AddItem(new CXTPReportRecordItemText(info.name));                               // 8
  AddItem(new CXTPReportRecordItemText(info.strike));                             // 9
  // Made once and used for the average price of both legs.
  const CString priceFormat = MakeDecimalFormat(PositionPriceDecimals(o));
  auto* avg = new CReportRecordItemNumber(o.Price, priceFormat, -1, "", "", 0);
  AddItem(avg);                                                                   // 10
  AddItem(new CReportRecordItemNumber(o.Vol, -1, "", "", 0));                     // 11
  AddItem(new CReportRecordItemNumber(std::max(0, o.Vol2), -1, "", "", 0));       // 12
  AddItem(FutPriceCell(o, o.RTPrice));                                            // 13
  CString listed;
  listed.Format("%.3f", dListedPrice);
  AddItem(new CXTPReportRecordItemText(listed));                                  // 14
  // Amt[0] is the first leg's gain, Amt[1] the deposit and Amt[2] the second leg's gain. The
  // deposit is shown on the first row alone.
  AddItem(GainCell(o.Amt[0]));                                                    // 15
  auto* deposit = new CReportRecordItemNumber(o.Amt[1], -1, "", "", 0);
  deposit->SetCaption(BrevAmountText(o.Amt[1]));
  AddItem(deposit);                                                               // 16
  AddItem(new CXTPReportRecordItemText(""));                                      // 17, the last price
  COrder* order = owned.release();
  SetOrder(order);
  if (!rowcells::TwoLegs(*order)) return;
  // The second leg: its side, contract, average price and gain; the contracts are the parent's.
  auto* leg = new CBrevFutOptTFXQueryOIRec;
  COrder legSide(*order);
  legSide.BS = order->SecondBS();
  // Plain empty items stand in for the check box and the buttons, since a leg cannot be checked or
  // closed apart from its position.
  leg->AddItem(new CXTPReportRecordItem);                                          // 0
  leg->AddItem(new CXTPReportRecordItem);                                          // 1
  for (int i = 2; i <= 5; ++i) leg->AddItem(new CXTPReportRecordItemText(""));    // 2-5
  auto* legSideCell = new CReportRecordTypeSortItem(GetSideText(legSide.BS));
  ApplySideTextColor(legSideCell, &legSide, FALSE);
  leg->AddItem(legSideCell);                                                      // 6
  leg->AddItem(new CReportRecordItemProdID(rowcells::LegSymbol(*order), ""));               // 7
  const BrevTFXInfo legInfo = BrevContractInfo(order->ProdID2, order->ProdName2, order->DealType);
  leg->AddItem(new CXTPReportRecordItemText(legInfo.name));                       // 8
  leg->AddItem(new CXTPReportRecordItemText(legInfo.strike));                     // 9
  leg->AddItem(new CReportRecordItemNumber(order->Price2, priceFormat, -1, "", "", 0));  // 10
  leg->AddItem(new CReportRecordItemNumber(order->Vol, -1, "", "", 0));           // 11
  leg->AddItem(new CReportRecordItemNumber(std::max(0, order->Vol2), -1, "", "", 0));  // 12
  leg->AddItem(FutPriceCell(*order, 0));                                          // 13
  leg->AddItem(new CXTPReportRecordItemText(""));                                 // 14
  leg->AddItem(GainCell(order->Amt[2]));                                          // 15
  leg->AddItem(new CXTPReportRecordItem);                                         // 16
  leg->AddItem(new CXTPReportRecordItemText(""));                                 // 17
  // As with the fills, the parent row holds the order and the leg row just points to it.
  leg->SetBorrowedOrder(order);
  GetChilds()->Add(leg);
}

namespace {
constexpr UINT kExportBitmap = 94;
}  // namespace

BEGIN_MESSAGE_MAP(CViewBrevFutOptTFXQueryOI, CViewStockQuery)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_MESSAGE(WM_STOCKMGR2_QUOTE, OnQuoteNotice)
ON_MESSAGE(WM_TRADE_REQUERY, OnRequeryNotice)
ON_CBN_SELCHANGE(kAccountComboId, OnAccountChange)
ON_WM_SIZE()
ON_CBN_SELCHANGE(671, OnFilterChange)
ON_BN_CLICKED(kExportButtonId, OnExport)
END_MESSAGE_MAP()

CViewBrevFutOptTFXQueryOI::CViewBrevFutOptTFXQueryOI() {
  CViewStockQuery::SetTradeType(1);
  // Prices are read through this pointer. Where it is tested, null counts as having no price.
  m_price = &FutOptCurrentPrice;
  SetTitleText(TradeString(kStrEdTitleOI));
}

void CViewBrevFutOptTFXQueryOI::SetTradeType(DWORD dwType) {
  CBrevDayView<CViewStockQuery>::SetTradeType(dwType);
  SetTitleText(TradeString(kStrEdTitleOI));
}

int CViewBrevFutOptTFXQueryOI::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewStockQuery::OnCreate(lpcs) == -1) return -1;
  // The bar returns the x position after its last control, which is where the export button
  // starts; a negative value means it failed.
  const int x = CreateBar(0, {{kStrOIKindAll, 7}, {kStrOIKindFutures, 5}, {kStrOIKindOptions, 6}}, {}, false);
  if (x < 0) return -1;
  // The export picture with its tip; RecalcTitleLayout keeps it at the title row's right end.
  if (!m_export.Create("", WS_CHILD | WS_VISIBLE | BS_CENTER | BS_OWNERDRAW, CRect(x, 2, x + 26, 28), this, kExportButtonId))
    return -1;
  m_export.SetDisplayStyle(2, FALSE);
  m_export.SetBitmap(kExportBitmap, 24, 24, 0, RGB(192, 192, 192));
  // The tip is optional: if it cannot be made, the button works without one and the window is
  // still created.
  if (m_exportTip.Create(this)) m_exportTip.AddWindowTool(&m_export, TradeString(kStrExportButton));
  // The stock manager tells the quotes of the listed contracts.
  if (CStockMgr2* stocks = StockMgr()) stocks->AddNotifyWnd(GetSafeHwnd());
  return 0;
}

void CViewBrevFutOptTFXQueryOI::OnDestroy() {
  if (CStockMgr2* stocks = StockMgr()) stocks->RemoveNotifyWnd(GetSafeHwnd());
  CViewStockQuery::OnDestroy();
}

// Brings a new quote into the positions: the hidden last price of either leg, then, for the first
// leg, the price, the gain and the order behind them. The total is summed again and drawn once at
// the end. It returns 1 whether or not a row matched.
LRESULT CViewBrevFutOptTFXQueryOI::OnQuoteNotice(WPARAM wParam, LPARAM lParam) {
  const auto* symbol = reinterpret_cast<LPCSTR>(lParam);
  if (wParam < 3 || wParam > 6 || symbol == nullptr || *symbol == '\0' || m_pGrid == nullptr || m_price == nullptr) return 1;
  const CString named(symbol);
  BOOL changed = FALSE;
  CXTPReportRecords* records = m_pGrid->GetRecords();
  for (int i = 0; records != nullptr && i < records->GetCount(); ++i) {
    auto* row = dynamic_cast<CBrevFutOptTFXQueryOIRec*>(records->GetAt(i));
    COrder* o = row != nullptr ? row->GetOrder() : nullptr;
    if (o == nullptr) continue;
    for (const CString& leg : CBrevTFXQueryMatchRec::LegsNamedBy(*o, named)) {
      const bool first = leg == o->ProdID;
      // The first leg is on the position's own row and the second on child 0; a position without
      // that child is skipped.
      CXTPReportRecord* target = first ? row : row->GetChilds()->GetCount() > 0 ? row->GetChilds()->GetAt(0) : nullptr;
      if (target == nullptr) continue;
      const double now = m_price(leg);
      target->GetItem(17)->SetCaption(LastPriceText(*o, now));
      changed = TRUE;
      // The gain follows the first leg's price now, as the rows were made.
      const double gain = first ? OpenInterestGain(*o, now) : kNoPriceValue;
      // The second leg's price changes its last-price cell alone. Without a price or a gain the
      // first leg keeps the figures it had.
      if (!first || now == kNoPriceValue || gain == kNoPriceValue) continue;
      // The order is updated together with the cells, because the total below reads the gain from
      // the order.
      o->RTPrice = now;
      o->Amt[0] = gain;
      if (auto* price = dynamic_cast<CXTPReportRecordItemNumber*>(row->GetItem(13))) price->SetValue(now);
      if (auto* cell = dynamic_cast<CXTPReportRecordItemNumber*>(row->GetItem(15))) {
        cell->SetValue(gain);
        cell->SetCaption(BrevAmountText(gain));
        // A gain that is no longer negative must lose the red it was given earlier.
        cell->SetTextColor(gain < 0 ? RGB(255, 0, 0) : XTP_REPORT_COLOR_DEFAULT);
      }
    }
  }
  if (!changed) return 1;
  // Summed over all rows by the same rule as Refilter, so contracts without a price stay out of
  // the total here too.
  m_dGain = 0;
  for (int i = 0; records != nullptr && i < records->GetCount(); ++i)
    if (auto* row = dynamic_cast<CStockTradeRec*>(records->GetAt(i)); row != nullptr && row->GetOrder() != nullptr)
      if (m_price(row->GetOrder()->ProdID) != kNoPriceValue) m_dGain += PositionGain(*row->GetOrder());
  m_bar.ShowTotals({{TradeString(kStrOpenGain), BrevAmountText(m_dGain) + " "}});
  LayoutBar();
  if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
  return 1;
}

// Keeps the export button at the right end of the title row. The base goes first because it places
// the label and the query button that the button is measured against.
void CViewBrevFutOptTFXQueryOI::RecalcTitleLayout(int nMode) {
  CViewStockQuery::RecalcTitleLayout(nMode);
  // The layout can run before OnCreate has made the button.
  if (m_export.GetSafeHwnd() == nullptr) return;
  CRect view, button;
  GetClientRect(&view);
  m_export.GetWindowRect(&button);
  ScreenToClient(&button);
  // Three pixels are kept free at the right edge: a view 400 wide with a button of 26 puts it at
  // 371.
  const int x = view.right - button.Width() - 3;
  if (x <= 0) {
    m_export.ShowWindow(SW_HIDE);
    return;
  }
  m_export.ShowWindow(SW_SHOW);
  // The status label gives way to the button; the button gives way to the query button.
  auto rightOf = [this](CWnd& w) {
    CRect rc;
    w.GetWindowRect(&rc);
    ScreenToClient(&rc);
    return rc.right;
  };
  // With the button at 371, a label ending at 369 is hidden, as 369 + 3 is past it, and one ending
  // at 368 stays.
  if (m_statusLabel.GetSafeHwnd() != nullptr) m_statusLabel.ShowWindow(rightOf(m_statusLabel) + 3 > x ? SW_HIDE : SW_SHOW);
  if (m_queryButton.GetSafeHwnd() != nullptr && rightOf(m_queryButton) + 3 > x) m_export.ShowWindow(SW_HIDE);
  // Moved even when hidden, so it is in the right place when it is shown again.
  m_export.MoveWindow(x, button.top, button.Width(), button.Height());
}

// The order that closes a position: the same contract and volume with the sides reversed. A
// two-leg order keeps its first leg's side in QtyAry[5] and its second leg's in BS, so holding B
// and S gives S in QtyAry[5] and B in BS. The price is set to 0, so the held average is not
// carried over as an order price.
COrder CViewBrevFutOptTFXQueryOI::ClosingOrder(const COrder& held) {
  // A side that is neither buy nor sell becomes N and is not guessed.
  auto reverse = [](int side) { return side == 'B' ? 'S' : side == 'S' ? 'B' : 'N'; };
  COrder o(held);
  if (rowcells::TwoLegs(held)) {
    o.QtyAry[5] = reverse(held.BS);
    o.BS = reverse(held.SecondBS());
  } else {
    o.BS = reverse(held.BS);
  }
  o.PT = 1;
  o.Price = 0;
  return o;
}

// The second leg's gain counts just for a two-leg position: 1,200 and -300 make 900. For a single
// leg Amt[2] is ignored.
double CViewBrevFutOptTFXQueryOI::PositionGain(const COrder& held) {
  return held.Amt[0] + (rowcells::TwoLegs(held) ? held.Amt[2] : 0);
}

// The exported columns are those of the grid without the buttons of item 1. The hidden reference
// and last prices are included.
std::vector<int> CViewBrevFutOptTFXQueryOI::GetCsvColumns() {
  std::vector<int> columns;
  for (const ReportColumnDef& c : kOIColumns)
    if (c.nItemIndex != 1) columns.push_back(c.nItemIndex);
  return columns;
}

void CViewBrevFutOptTFXQueryOI::CheckAll() {
  if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->SetAllChecked(TRUE, 0);
}

void CViewBrevFutOptTFXQueryOI::UncheckAll() {
  if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->SetAllChecked(FALSE, 0);
}

// Sets the check of each position to whether it is on the given side, so checks on the other side
// are cleared. A two-leg position is judged by its second leg.
void CViewBrevFutOptTFXQueryOI::CheckSide(int nSide) {
  if (m_pGrid->GetSafeHwnd() == nullptr) return;
  CXTPReportRecords* records = m_pGrid->GetRecords();
  for (int i = 0; records != nullptr && i < records->GetCount(); ++i)
    if (auto* row = dynamic_cast<CStockTradeRec*>(records->GetAt(i)); row != nullptr && row->GetOrder() != nullptr) {
      const COrder& o = *row->GetOrder();
      m_pGrid->SetRecordCheck(row, 0, (rowcells::TwoLegs(o) ? o.SecondBS() : o.BS) == nSide);
    }
  // Refreshes the rows with their new checks and opens the second legs again.
  m_pGrid->Populate();
  m_pGrid->ExpandAll();
}

void CViewBrevFutOptTFXQueryOI::OnExport() { ExportRowsToCsv(GetCsvColumns(), -1); }

BOOL CViewBrevFutOptTFXQueryOI::HandToOrderForm(const COrder& order) { return HandOrderToOrderForm(this, order); }

BOOL CViewBrevFutOptTFXQueryOI::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
  if (nm != nullptr && nm->hdr.idFrom == kReportGridId && nm->hdr.code == kNotifyCellButton) {
    const auto* rec = nm->pRow != nullptr ? dynamic_cast<CStockTradeRec*>(nm->pRow->GetRecord()) : nullptr;
    const BOOL close = rec != nullptr && rec->GetOrder() != nullptr && nm->pt.x == static_cast<int>(kCmdClosePosition);
    if (close) HandToOrderForm(ClosingOrder(*rec->GetOrder()));
    // Any cell button is taken as handled here, but the result is 1 just when a closing order was
    // handed over.
    if (pResult != nullptr) *pResult = close ? 1 : 0;
    return TRUE;
  }
  return CViewStockQuery::OnNotify(wParam, lParam, pResult);
}

void CViewBrevFutOptTFXQueryOI::BuildColumns() { Build(m_pGrid, kOIColumns); }

void CViewBrevFutOptTFXQueryOI::ApplyOIColumnVisibility() {
  // The account column is of use when there is more than one account. It is applied after the
  // first update, a change of trade service and each refilter, as the number of accounts may have
  // changed by then.
  ApplyColumnVisibility({{2, GetAccountCombo().GetCount() > 1}, {13, FALSE}, {17, FALSE}});
}

void CViewBrevFutOptTFXQueryOI::OnInitialUpdate() {
  CBrevDayView::OnInitialUpdate();
  ApplyOIColumnVisibility();
}

void CViewBrevFutOptTFXQueryOI::SetTradeService(LPCSTR pszServiceId, BOOL bConnected) {
  CBrevDayView::SetTradeService(pszServiceId, bConnected);
  ApplyOIColumnVisibility();
}

BOOL CViewBrevFutOptTFXQueryOI::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  const int kind = GetFilters().KindItem();
  // Without a chosen kind there is nothing to ask for, so no request is made.
  if (kind < 0) return FALSE;
  ITSParam* param = YorvPCreateTSParam();
  if (param == nullptr) return FALSE;
  // The positions of the futures account's trade date, of the kind chosen, and whether the user
  // asked or a refresh did.
  param->AddInt(BrevKindTradeDate(kind));
  param->AddInt(TransformTradeType(kind));
  param->AddInt(IsUserQuery() ? 0 : 1);
  const BOOL ok = YorvPRequest_TFXQueryOI(pObject, ppRequest, param);
  param->Release();
  return ok;
}

int CViewBrevFutOptTFXQueryOI::AddRows(ITSResult* pResult) {
  // An answer read: every trade service's futures and options holdings are read again.
  if (pResult != nullptr) COpenInterestDlg::RefreshHoldings(2);
  // Called even without a result, so the base logic sees a failed answer as well; the notices to
  // other views before and after it need a real one.
  const int shown = KeepAnswer(pResult, YorvPResult_TFXQueryOI);
  // The user's own answer: the other open-interest views of the desktop ask again.
  if (pResult != nullptr && IsUserQuery()) PostRequeryViaStockMgr(reinterpret_cast<WPARAM>(GetSafeHwnd()), kRequeryKind);
  return shown;
}

void CViewBrevFutOptTFXQueryOI::OnAccountChange() {
  // The account chosen is asked for at once.
  OnSelChangeAccount();
  PostMessage(WM_TRADE_REQUERY, 0, 0);
}

LRESULT CViewBrevFutOptTFXQueryOI::OnRequeryNotice(WPARAM wParam, LPARAM lParam) {
  if (!RequeryReaches(this, wParam, lParam, kRequeryKind, true)) return 0;
  // Cleared before the query for the same reason as in the holdings: an answer that counted as the
  // user's would make AddRows send the notice round again.
  SetUserQuery(FALSE);
  if (GetPendingCount() > 0) {
    SetPendingRequery(TRUE);
    return 0;
  }
  if (m_queryButton.IsWindowEnabled() && OnAccountSelected(m_combo.GetCurSel(), TRUE)) Query();
  return 0;
}

// Rebuilds the positions from the kept records for the chosen kind, each at the price now, and
// sums the total gain afresh. It returns FALSE before the first answer.
BOOL CViewBrevFutOptTFXQueryOI::Refilter() {
  if (!m_bHasAnswer) return FALSE;
  ClearGrid(m_pGrid);
  m_dGain = 0;
  const int kind = m_bar.KindItem();
  for (const YorvP_RECORD& rec : m_records) {
    // Field 0: the product type, "1" for options.
    if (kind != 7 && (std::atoi(rec.Field(0).GetString()) == 1 ? 6 : 5) != kind) continue;
    auto order = std::make_unique<COrder>();
    if (!order->ImportFutOptQueryOIData(&rec)) continue;
    FillOrderAccount(order.get());
    // The gain at the price now, by the rule the ladder and the other open-interest views use;
    // the service's own (at its reference price) only while the contract has no price.
    const double listed = order->RTPrice;
    const double now = m_price != nullptr ? m_price(order->ProdID) : kNoPriceValue;
    const double gain = OpenInterestGain(*order, now);
    // Price and gain are replaced together or not at all, so the gain shown always belongs to the
    // price beside it. The second leg's gain in Amt[2] stays as the service gave it.
    if (gain != kNoPriceValue) {
      order->RTPrice = now;
      order->Amt[0] = gain;
    }
    // The total is of the positions the quotes follow: a contract they do not know has no
    // price the gain could be held to.
    if (now != kNoPriceValue) m_dGain += PositionGain(*order);
    auto* row = new CBrevFutOptTFXQueryOIRec(order.release(), listed);
    // The last prices (first leg on the row, second leg under it) go with the quotes; they are
    // not shown but kept with the rows.
    const COrder& held = *row->GetOrder();
    // Read back through the row, because the order was released to it above.
    row->GetItem(17)->SetCaption(LastPriceText(held, now));
    if (row->GetChilds()->GetCount() > 0) {
      const double second = m_price != nullptr ? m_price(held.ProdID2) : kNoPriceValue;
      row->GetChilds()->GetAt(0)->GetItem(17)->SetCaption(LastPriceText(held, second));
    }
    m_pGrid->AddRecord(row);
  }
  ApplyOIColumnVisibility();
  // The rows must exist before they can be expanded.
  m_pGrid->Populate();
  // A two-leg position shows its second leg under it.
  m_pGrid->ExpandAll();
  // The total keeps a blank after it, clear of the list's right edge.
  m_bar.ShowTotals({{TradeString(kStrOpenGain), BrevAmountText(m_dGain) + " "}});
  LayoutBar();
  return TRUE;
}

// A time with its milliseconds. A clock above 235959, the largest six-digit time of day, has the
// milliseconds as its last three digits: 93015250 ends in .250 and 93015 in .000. A time of 0 or
// less gives an empty text.
CString BrevMillisTimeText(std::time_t t, int nClock, const char* pszFormat) {
  if (t <= 0) return CString();
  CString text;
  text.Format("%s.%03d", TimeText(t, pszFormat).GetString(), nClock > 235959 ? nClock % 1000 : 0);
  return text;
}
