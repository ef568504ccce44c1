/*
 * Turns an account's holdings into ready order rows for three views: selling, buying back shorts,
 * and offsetting margin and short trades. AddRows imports each holding, BrevProposeHoldingOrders
 * works out the orders still open for it, and each becomes a row that owns its COrder.
 * OnRefreshTimer then shows the rows of the chosen trade type, and user edits are written through
 * to the row's order. For sending, ConfirmCommand checks the orders and PrepareOrders turns sides
 * and credit kinds where the view needs it. m_pooled holds the quote keys the view has taken, and
 * m_priceEdited remembers the symbols whose price the user set.
 */
#include "miratholm/trade/edition/EditionHoldingOrders.h"
#include "miratholm/trade/edition/EditionViews.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <iterator>
#include <memory>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"
#include "platform/xtp/XTPReportDefines.h"

// The view base is only DYNAMIC, as its constructor needs the view kind; the three views under it
// can be created through their run-time class.
IMPLEMENT_DYNAMIC(CBrevHoldingOrderRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CBrevStockHoldingSellRec, CBrevHoldingOrderRec)
IMPLEMENT_DYNAMIC(CBrevStockHoldingBuyRec, CBrevHoldingOrderRec)
IMPLEMENT_DYNAMIC(CBrevStockHoldingEqualRec, CBrevHoldingOrderRec)
IMPLEMENT_DYNAMIC(CViewBrevHoldingOrders, CViewStockQuery)
IMPLEMENT_DYNCREATE(CViewBrevStockHoldingSell, CViewBrevHoldingOrders)
IMPLEMENT_DYNCREATE(CViewBrevStockHoldingBuy, CViewBrevHoldingOrders)
IMPLEMENT_DYNCREATE(CViewBrevStockHoldingEqual, CViewBrevHoldingOrders)

namespace {

enum : UINT {
  kStrColCheck = 37570,
  kStrColSend = 61001,
  kStrColCode = 37579,
  kStrColCredit = 37571,
  kStrColSymbol = 62068,
  kStrColQuote = 37577,
  kStrColQuantity = 37573,
  kStrColOffsetQuantity = 37578,
  kStrColVolume = 37574,
  kStrColShares = 37588,
  kStrColPrice = 37575,
  kStrColCond = 61040,
  kStrComboCash = 62012,
  kStrComboAfterHours = 37289,
  kStrComboBlock = 38083,
  kStrComboOdd = 38084,
  kStrComboEmerging = 58190,
  kStrCodeCash = 62067,
  kStrCodeOdd = 38082,
  kStrCodeAfterHours = 37147,
  kStrCodeEmerging = 37199,
  kStrCodeBlock = 38080,
  kStrUnitShares = 37274,
  kStrStopped = 37021,
  kStrNeedPrice = 37452,
  kStrNeedVolume = 37460,
  kStrNoneChecked = 37462,
  kStrWholeUnits = 59590,
  kStrSendButton = 64755,
  kStrSendChecked = 64753,
  kStrMenuButton = 50487,
  kStrTitleSell = 50480,  // Sell 0, 1/11, 2; Buy 0, 2; Equal 0, 2 follow
};

// The credit kinds of the proposals: cash, margin 5 and short 6 (the trade API sends margin and
// short as the brokerage codes them).
constexpr int kCash = 0, kMargin = 5, kShort = 6;
// The price kinds of the price cells: 0 a limit price, 2 limit up, 3 limit down, 4 market.
constexpr int kLimitUp = 2, kLimitDown = 3, kMarket = 4;
// Not a price but the price cell's value for a market order: OnValueChanged turns it into price
// kind 4 before it can reach the order's price.
constexpr double kMarketPriceValue = 999999999;

// The slots of a holding's groups (COrder::QtyAry): 0 cash, 1 margin, 2 short, 3 odd lots.
enum { kOpen = 0, kBuyOrdered = 2, kBought = 3, kSellOrdered = 4, kSold = 5 };
// Each group takes seven slots in a row, so the short group's ordered buys, group 2 and slot 2,
// are at index 16.
int Q(const COrder& o, int group, int slot) { return o.QtyAry[group * 7 + slot]; }

int UnitOf(const COrder& o) { return std::max(1, o.GetVolUnit()); }
// Cuts to whole units: 2500 shares at a unit of 1000 are 2 lots, and 999 are none.
int Lots(const COrder& o, int shares) {
  const int unit = UnitOf(o);
  return (shares - shares % unit) / unit;
}

CString CodeText(int code) {
  switch (code) {
    case 0: return TradeString(kStrCodeCash);
    case 1: return TradeString(kStrCodeOdd);
    case 2: return TradeString(kStrCodeAfterHours);
    case 9: return TradeString(kStrCodeEmerging);
    case 11: return TradeString(kStrCodeBlock);
    default: return CString();
  }
}

constexpr int kLeft = DT_LEFT | DT_VCENTER, kCentre = DT_CENTER | DT_VCENTER, kRight = DT_RIGHT | DT_VCENTER;

}  // namespace

// ---- The proposals ----

std::vector<BrevHoldingProposal> BrevProposeHoldingOrders(int nViewKind, const COrder& h, const BrevHoldingContext& c,
                                                           const BrevPriceSource& price) {
  // Works on the holding and the context alone, apart from the price source, so it needs no view.
  // The quantities read from the holding are shares, and an order's volume is in shares too,
  // whatever unit the row shows later.
  std::vector<BrevHoldingProposal> out;
  const int unit = UnitOf(h);
  auto lots = [&](int shares) { return Lots(h, shares); };
  // A copy of the holding with the listed values; a source without a quote keeps its price.
  auto add = [&](int volume, int code, int credit, int side, int kind, int arg, int image, bool limitType,
                 std::vector<BrevHoldingProposal>::iterator* at = nullptr) {
    // Lets the callers below pass plain differences: when orders already cover the position the
    // result is zero or less and no row comes of it.
    if (volume <= 0) return;
    BrevHoldingProposal p;
    p.order = h;
    p.order.Vol = volume;
    p.order.TT = code;
    p.order.OT = credit;
    p.order.BS = side;
    // Credit rows begin as limit orders; a cash row keeps the price kind that came with the
    // holding.
    if (limitType) p.order.PT = 0;
    const double now = price ? price(p.order, kind, arg) : 0.0;
    if (now > 0) p.order.Price = now;
    p.nImage = image;
    if (at != nullptr) out.insert(*at, p);
    else out.push_back(p);
  };
  const int cashOpen = Q(h, 0, kOpen), cashBought = Q(h, 0, kBought), cashSellOrdered = Q(h, 0, kSellOrdered);
  const int cashSold = Q(h, 0, kSold), cashBuyOrdered = Q(h, 0, kBuyOrdered);
  const int marginOpen = Q(h, 1, kOpen), marginSellOrdered = Q(h, 1, kSellOrdered), marginBought = Q(h, 1, kBought);
  const int marginBuyOrdered = Q(h, 1, kBuyOrdered);
  const int shortOpen = Q(h, 2, kOpen), shortBuyOrdered = Q(h, 2, kBuyOrdered), shortSold = Q(h, 2, kSold);
  const int shortSellOrdered = Q(h, 2, kSellOrdered);
  if (nViewKind == kBrevHoldingSell) {
    if (h.DealType == 0) {
      int cash = 0;
      // With nHedge set, sell orders are counted against the cash bought first and only the rest
      // against the open shares. In lots, open 2, bought 3 and sells ordered 1 leave 2 to sell;
      // with 4 ordered it is 2 + 3 - 4 = 1.
      if (c.nHedge != 0)
        cash = lots(cashSellOrdered) < lots(cashBought) ? lots(cashOpen) : lots(cashOpen) + lots(cashBought) - lots(cashSellOrdered);
      else
        cash = lots(cashOpen) - lots(cashSellOrdered);
      add(cash * unit, 0, kCash, 'S', kBrevFitCode, 0, 11, false);
      // Odd lots come from their own group and are not cut to units. They are proposed as trade
      // type 1, and OnRefreshTimer makes them 11 when that type is chosen.
      add(Q(h, 3, kOpen) - Q(h, 3, kSellOrdered), 1, kCash, 'S', kBrevFitCode, 11, 11, false);
      add((marginOpen - marginSellOrdered) / unit * unit, 0, kMargin, 'S', kBrevFitCode, 0, 17, true);
    } else if (h.DealType == 5) {
      // The symbol's own unit goes first; the holding's serves when it is unknown. The cash shares
      // left are split into two rows: 2350 at a unit of 1000 give one of 2000 and one of 350.
      const int u = c.nSymbolUnit > 0 ? c.nSymbolUnit : unit;
      const int left = cashOpen - cashSellOrdered;
      add(left / u * u, 9, kCash, 'S', kBrevFitCode, 0, 11, false);
      add(left > 0 ? left % u : 0, 9, kCash, 'S', kBrevFitCode, 11, 11, false);
      add(marginOpen - marginSellOrdered, 9, kMargin, 'S', kBrevFitCode, 0, 17, true);
    }
    return out;
  }
  // Buy and Equal propose for every kind of holding. A sell-first day trade not yet covered by
  // buys is bought back in cash.
  if (c.nHedge == 1 && lots(cashBuyOrdered) < lots(cashSold))
    add(cashSold - cashBuyOrdered, 0, kCash, 'S', kBrevFitSide, 'B', 26, false);
  // Short shares still open less the buys already ordered, cut to whole units: 5000 open and 1500
  // ordered leave 3500, so 3000 are proposed. The side stays S, that of the position;
  // PrepareOrders makes it a buy.
  if (nViewKind == kBrevHoldingBuy) {
    add((shortOpen - shortBuyOrdered) / unit * unit, c.nViewCode, kShort, 'S', kBrevPriceNow, 0, 18, true);
    return out;
  }
  if (c.nHedge != 0) {
    // Here sell orders are counted against the open shares first and then against the bought ones,
    // the reverse of the Sell view. With a unit of 1000, open 1000, bought 2000 and sells ordered
    // 2000 leave (2000 + 1000 - 2000) / 1000 = 1 lot to offset.
    const int bought = cashSellOrdered < cashOpen ? cashBought / unit : (cashBought + cashOpen - cashSellOrdered) / unit;
    add(bought * unit, 0, kCash, 'B', kBrevFitSide, 'S', 11, false);
  }
  // The margin offset goes before the first short row.
  auto firstShort = std::find_if(out.begin(), out.end(), [](const BrevHoldingProposal& p) { return p.order.OT == kShort; });
  // Margin bought is offset by short sales, so the short sells already ordered count against it:
  // 3000 bought and 1000 ordered leave 2000. The insert invalidates firstShort, which must not be
  // used for another row.
  add((marginBought - shortSellOrdered) / unit * unit, c.nViewCode, kMargin, 'B', kBrevPriceNow, 0, 19, true, &firstShort);
  add((shortSold - marginBuyOrdered) / unit * unit, c.nViewCode, kShort, 'S', kBrevPriceNow, 0, 16, true);
  return out;
}

// ---- The rows ----

CBrevHoldingOrderRec::CBrevHoldingOrderRec(int nViewKind, const BrevHoldingProposal& p) : m_nViewKind(nViewKind) {
  // The unique_ptr owns the copy until SetOrder takes it in the last line, so it is freed if
  // building a cell throws. The cells must be added in the order 0 to 9, because the columns and
  // GetItem address them by that index.
  auto owned = std::make_unique<COrder>(p.order);
  const COrder& o = *owned;
  const bool valid = o.IsValidSymbol() != FALSE;
  const bool sell = nViewKind == kBrevHoldingSell;
  // Only an offset row gets a limit here; OnValueChanged holds the edited volume to it.
  if (nViewKind == kBrevHoldingEqual) m_nVolumeLimit = o.Vol;
  if (valid) {
    AddItem(new CLombKeyedTextItem(FALSE, ""));  // 0
    auto* buttons = new CPtrArray;
    buttons->Add(MakeCellButton(CViewBrevHoldingOrders::kCmdSendRow, TradeString(kStrSendButton), p.nImage, TRUE));
    AddItem(new CLombButtonsItem(buttons));  // 1
  } else {
    // Two blank cells keep the places of check box and send button, so that the cells after them
    // have the same indexes in a row whose symbol is not valid.
    AddItem(new CLombBaseRecItemText(""));
    AddItem(new CLombBaseRecItemText(""));
  }
  // 2: an odd-lot row of the Sell view keeps its trade type; the others choose board lots or
  // after hours.
  if (sell && (o.TT == 1 || o.TT == 11)) {
    auto* text = new CLombBaseRecItemText(CodeText(o.TT));
    text->SetEditable(FALSE);
    text->SetItemData(1);
    AddItem(text);
  } else {
    auto* combo = new CLombRecItemComboTT(static_cast<UINT>(o.TT));
    combo->SetItemData(o.TT == 0 || o.TT == 2 ? 0 : static_cast<DWORD_PTR>(-1));
    AddItem(combo);
  }
  // 3: the credit text.
  CDealMgr* deal = DealMgr();
  auto* credit = new CLombBaseRecItemText(sell && (o.TT == 1 || o.TT == 11)
                                              ? CodeText(o.TT)
                                              : o.FormatOTString(deal != nullptr ? deal->GetCreditType() : 0, FALSE, FALSE));
  credit->SetEditable(FALSE);
  // The credit kind's group orders the column: cash, the buying credit kinds, the selling ones.
  const int group = o.OT == 0 ? 0 : o.OT == 1 || o.OT == 3 || o.OT == 5 ? 1 : o.OT == 2 || o.OT == 4 || o.OT == 6 ? 2 : -1;
  credit->SetItemData(static_cast<DWORD_PTR>(group));
  if (!sell && o.TT == 0 && (o.BS == 'S' || o.BS == 'L')) credit->SetTextColor(GetColor(0));
  AddItem(credit);
  auto* symbol = new CReportRecordItemProdID(o.FormatSymbolString(1), "");  // 4
  symbol->SetEditable(FALSE);
  AddItem(symbol);
  auto* quote = new CReportRecordItemNumber(0.0, -1, "", "", 0);  // 5
  quote->SetBlankWhenZero(TRUE);
  quote->SetEditable(FALSE);
  AddItem(quote);
  // 6: the quantity, in shares with their unit (Sell), in the row's units (Buy, Equal).
  const int unit = sell && (o.TT == 1 || o.TT == 9 || o.TT == 11) ? 1 : UnitOf(o);
  auto* quantity = sell ? new CReportRecordItemNumber(o.Vol, -1, o.GetVolUnitType() == 1 ? TradeString(kStrUnitShares) : CString(), "", 0)
                        : new CReportRecordItemNumber(o.Vol / std::max(1, UnitOf(o)), -1, "", "", 0);
  quantity->SetEditable(FALSE);
  AddItem(quantity);
  // 7: the volume the user sends, in the row's units.
  const double volume = sell ? o.Vol / unit : o.Vol / UnitOf(o);
  if (nViewKind == kBrevHoldingEqual) AddItem(new CLombRecItemComboSpin(volume, 2));
  else AddItem(new CLombRecItemComboSpinVol(volume, 2, o.GetMaxVol(nullptr)));
  AddItem(new CLombRecItemComboSpinButton2(o.Price, o.PT, TRUE, 1));  // 8
  if (nViewKind == kBrevHoldingEqual) AddItem(new CLombBaseRecItemText(""));  // 9: the order keeps its own
  else AddItem(new CLombRecItemComboCond(static_cast<UINT>(o.Cond)));
  SetOrder(owned.release());
}

int CBrevHoldingOrderRec::VolumeUnit() const {
  const COrder* o = GetOrder();
  if (o == nullptr) return 1;
  if (m_nViewKind == kBrevHoldingSell && (o->TT == 1 || o->TT == 9 || o->TT == 11)) return 1;
  return UnitOf(*o);
}

void CBrevHoldingOrderRec::SetQuote(double dPrice) {
  if (auto* cell = dynamic_cast<CReportRecordItemNumber*>(GetItem(kQuote))) cell->SetValue(dPrice);
  if (COrder* o = GetOrder()) o->RTPrice = dPrice;
}

// ---- The views ----

BEGIN_MESSAGE_MAP(CViewBrevHoldingOrders, CViewStockQuery)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_BN_CLICKED(kMenuButtonId, OnMenuButton)
ON_BN_CLICKED(kSendCheckedId, OnSendButton)
ON_CBN_SELCHANGE(kTradeTypeComboId, OnTradeTypeChange)
ON_CBN_SELCHANGE(kAccountComboId, OnAccountChange)
ON_MESSAGE(kMsgSpinChoiceChanged, OnSpinChoiceChanged)
ON_MESSAGE(WM_STOCKMGR2_QUOTE, OnQuoteNotice)
ON_MESSAGE(0x5F3, OnDesktopLink)
ON_MESSAGE(WM_STOCKMGR2_SERVICE, OnServiceNotice)
END_MESSAGE_MAP()

CViewBrevHoldingOrders::CViewBrevHoldingOrders(int nViewKind) : m_nViewKind(nViewKind) {
  // The titles lie in one run of ids: three for Sell, then two each for Buy and Equal, hence the
  // offsets 0, 3 and 5.
  SetTitleText(TradeString(kStrTitleSell + (nViewKind == kBrevHoldingSell ? 0 : nViewKind == kBrevHoldingBuy ? 3 : 5)));
}

void CViewBrevHoldingOrders::SetTradeType(DWORD dwType) {
  CViewStockQuery::SetTradeType(dwType);
  const int code = GetTradeType();
  UINT title = 0;
  // Picks the title within the view's own run: Buy after hours is 50480 + 3 + 1 = 50484. 99 stands
  // for a code without a title of its own, which keeps the present caption.
  if (m_nViewKind == kBrevHoldingSell) title = code == 0 ? 0 : code == 1 || code == 11 ? 1 : code == 2 ? 2 : 99;
  else title = code == 0 ? 0 : code == 2 ? 1 : 99;
  if (title != 99) SetTitleText(TradeString(kStrTitleSell + (m_nViewKind == kBrevHoldingSell ? 0 : m_nViewKind == kBrevHoldingBuy ? 3 : 5) + title));
  if (m_pGrid->GetSafeHwnd() == nullptr || title == 99) return;
  // After hours an order goes at the day's close: no price column; odd lots count shares.
  if (CXTPReportColumn* price = m_pGrid->GetColumns()->Find(CBrevHoldingOrderRec::kPrice)) price->SetVisible(code != 2);
  if (CXTPReportColumn* volume = m_pGrid->GetColumns()->Find(CBrevHoldingOrderRec::kVolume))
    volume->SetCaption(TradeString(m_nViewKind == kBrevHoldingSell && (code == 1 || code == 11) ? kStrColShares : kStrColVolume));
  m_pGrid->Populate();
}

int CViewBrevHoldingOrders::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewStockQuery::OnCreate(lpcs) == -1) return -1;
  m_pGrid->AllowEdit(TRUE);
  CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT));
  if (!m_tradeType.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | WS_TABSTOP, CRect(462, 3, 552, 203), this,
                          kTradeTypeComboId) ||
      !m_menuButton.Create(TradeString(kStrMenuButton), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP, CRect(556, 3, 616, 27),
                           this, kMenuButtonId) ||
      !m_sendButton.Create(TradeString(kStrSendChecked), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP, CRect(620, 3, 700, 27),
                           this, kSendCheckedId))
    return -1;
  for (CWnd* w : {static_cast<CWnd*>(&m_tradeType), static_cast<CWnd*>(&m_menuButton), static_cast<CWnd*>(&m_sendButton)})
    if (font != nullptr) w->SetFont(font, FALSE);
  LayoutControls();
  // The title's own code again, now that the columns it changes exist.
  SetTradeType(static_cast<DWORD>(std::max(0, GetTradeType())));
  return 0;
}

void CViewBrevHoldingOrders::OnDestroy() {
  ClearData();
  ReleaseKeys();
  CViewStockQuery::OnDestroy();
}

void CViewBrevHoldingOrders::OnSize(UINT nType, int cx, int cy) {
  CViewStockQuery::OnSize(nType, cx, cy);
  if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0) LayoutControls();
}

void CViewBrevHoldingOrders::LayoutControls() {
  // A size message can come while OnCreate is still at work. The send button is created last, so
  // its handle shows that the other two controls exist as well.
  if (m_sendButton.GetSafeHwnd() == nullptr) return;
  // The view's controls follow the query button; the account and status labels move past them.
  CRect query;
  GetQueryButton().GetWindowRect(&query);
  ScreenToClient(&query);
  // Each step is the control's width plus a gap. With the query button ending at 100 the combo
  // starts at 106, the menu button at 200, the send button at 264 and the labels at 352.
  int x = query.right + 6;
  m_tradeType.MoveWindow(x, query.top, 90, 200);
  x += 94;
  m_menuButton.MoveWindow(x, query.top, 60, query.Height());
  x += 64;
  m_sendButton.MoveWindow(x, query.top, 80, query.Height());
  x += 88;
  for (CWnd* label : {static_cast<CWnd*>(&m_accountLabel), static_cast<CWnd*>(&m_statusLabel)}) {
    CRect rc;
    label->GetWindowRect(&rc);
    ScreenToClient(&rc);
    rc.OffsetRect(x - rc.left, 0);
    label->MoveWindow(rc);
    x = rc.right + 8;
  }
}

void CViewBrevHoldingOrders::BuildColumns() {
  const bool sell = m_nViewKind == kBrevHoldingSell;
  const int code = GetTradeType();
  // The second value is the index of the record's cell and has to follow the order in which
  // CBrevHoldingOrderRec adds them. The volume caption and the price column's visibility start
  // from the present trade type; SetTradeType later changes them in place.
  const ReportColumnDef columns[] = {
      {RUNTIME_CLASS(CLombRepColCheck), 0, kStrColCheck, 36, 0, true, kLeft, true, true, false},
      {RUNTIME_CLASS(CLombReportCol), 1, kStrColSend, 38, -1, false, kCentre, false, true, false},
      {sell ? RUNTIME_CLASS(CLombReportCol) : RUNTIME_CLASS(CLombRepColOT), 2, kStrColCode, 60, -1, true, kCentre, true, false, false},
      {RUNTIME_CLASS(CLombReportCol), 3, kStrColCredit, 60, -1, true, kCentre, false, true, true},
      {RUNTIME_CLASS(CLombReportCol), 4, kStrColSymbol, 180, -1, true, kCentre, false, true, true},
      {RUNTIME_CLASS(CLombReportCol), 5, kStrColQuote, 64, -1, true, kRight, false, true, true},
      {RUNTIME_CLASS(CLombReportCol), 6, m_nViewKind == kBrevHoldingEqual ? kStrColOffsetQuantity : kStrColQuantity, 96, -1,
       true, kRight, false, true, true},
      {RUNTIME_CLASS(CLombRepColVol), 7, sell && (code == 1 || code == 11) ? kStrColShares : kStrColVolume, 110, 10, true,
       kRight, true, true, false},
      {RUNTIME_CLASS(CLombRepColPrice), 8, kStrColPrice, 240, 10, true, kRight, true, code != 2, false},
      {RUNTIME_CLASS(CLombRepColOT), 9, kStrColCond, 85, -1, true, kCentre, true, true, false},
  };
  BuildReportColumns(m_pGrid, columns, static_cast<int>(std::size(columns)));
  CXTPReportColumns* cols = m_pGrid->GetColumns();
  // The trade types a row may take, and the times in force.
  if (CXTPReportColumn* col = cols->Find(2)) {
    CXTPReportRecordItemEditOptions* options = col->GetEditOptions();
    // The old choices are removed first, so that building the columns again does not list them
    // twice. The number beside each text is the trade type that OnValueChanged stores in the
    // order.
    options->GetConstraints()->RemoveAll();
    options->AddConstraint(TradeString(kStrCodeCash), 0);
    options->AddConstraint(TradeString(kStrCodeAfterHours), 2);
    options->m_bConstraintEdit = TRUE;
  }
  if (CXTPReportColumn* col = cols->Find(9)) {
    CXTPReportRecordItemEditOptions* options = col->GetEditOptions();
    options->GetConstraints()->RemoveAll();
    options->AddConstraint(TradeString(37279), 'R');
    options->AddConstraint(TradeString(37283), 'I');
    options->AddConstraint(TradeString(37282), 'F');
  }
  // Both columns begin with picker type 0; in the Sell view OnNotify changes it to suit the row
  // clicked.
  if (auto* col = dynamic_cast<CLombReportCol*>(cols->Find(7))) col->SetPicker(new CLombVolPicker(m_pGrid, 0, 1), FALSE);
  if (auto* col = dynamic_cast<CLombReportCol*>(cols->Find(8))) col->SetPicker(new CLombPricePicker2(m_pGrid, 0), FALSE);
}

void CViewBrevHoldingOrders::OnInitialUpdate() {
  CViewStockQuery::OnInitialUpdate();
  ClearData();
  FillTradeTypeCombo();
  // The time in force is chosen in real trading only.
  CDealMgr* deal = DealMgr();
  ApplyColumnVisibility({{CBrevHoldingOrderRec::kCond, deal == nullptr || !deal->IsTradeSimType(0)}});
  LayoutControls();
}

void CViewBrevHoldingOrders::FillTradeTypeCombo() {
  if (m_tradeType.GetSafeHwnd() == nullptr) return;
  // The chosen position is kept over the refill as long as the new list still has it; otherwise
  // the first entry is taken. The item data holds the trade type, which GetChosenCode reads back.
  const int previous = m_tradeType.GetCurSel();
  m_tradeType.ResetContent();
  auto add = [&](UINT text, int code) { m_tradeType.SetItemData(m_tradeType.AddString(TradeString(text)), static_cast<DWORD_PTR>(code)); };
  add(kStrComboCash, 0);
  add(kStrComboAfterHours, 2);
  if (m_nViewKind == kBrevHoldingSell) {
    add(kStrComboBlock, 11);
    add(kStrComboOdd, 1);
    CDealMgr* deal = DealMgr();
    if (deal != nullptr && (deal->GetSupportTrade(nullptr) & 0x20) != 0) add(kStrComboEmerging, 9);
  }
  m_tradeType.SetCurSel(previous >= 0 && previous < m_tradeType.GetCount() ? previous : 0);
  // The Sell view opens on the trade type of the desktop's odd-lot or emerging-board group.
  const ITradeViewHost* host = GetViewHost();
  const int kind = host != nullptr ? host->GetServiceKind() : -1;
  if (m_nViewKind == kBrevHoldingSell && (kind == 5 || kind == 11)) {
    // Service kind 5 takes the third entry, which is trade type 11 as the entries are added above;
    // another entry put in before it would shift this. Kind 11 looks for trade type 9 and falls
    // back on the first entry where the list does not offer it.
    int at = kind == 5 ? 2 : 0;
    for (int i = 0; kind == 11 && i < m_tradeType.GetCount(); ++i)
      if (m_tradeType.GetItemData(i) == 9) at = i;
    m_tradeType.SetCurSel(at);
  }
  m_nPrevSel = m_tradeType.GetCurSel();
}

void CViewBrevHoldingOrders::SelectDesktopTradeType(int nServiceKind) {
  if (m_nViewKind != kBrevHoldingSell || m_tradeType.GetSafeHwnd() == nullptr) return;
  // Only four service kinds have a trade type here; 999 matches no entry and leaves the choice as
  // it is. SetCurSel sends no CBN_SELCHANGE, so OnTradeTypeChange does not run and nothing is
  // asked for again.
  const int code = nServiceKind == 0 ? 0 : nServiceKind == 4 ? 2 : nServiceKind == 5 ? 11 : nServiceKind == 11 ? 9 : 999;
  for (int i = 0; i < m_tradeType.GetCount(); ++i)
    if (static_cast<int>(m_tradeType.GetItemData(i)) == code) {
      m_tradeType.SetCurSel(i);
      return;
    }
}

LRESULT CViewBrevHoldingOrders::OnDesktopLink(WPARAM, LPARAM) {
  // The desktop changed its trade group: the matching trade type is chosen, nothing asked again.
  if (ITradeViewHost* host = GetViewHost()) SelectDesktopTradeType(host->GetServiceKind());
  return 1;
}

LRESULT CViewBrevHoldingOrders::OnServiceNotice(WPARAM wParam, LPARAM lParam) {
  // A stamp of the view's service from its trade date on empties the offsets of the Equal view:
  // they were the previous day's.
  const auto* notice = reinterpret_cast<const CBrevTradeDateNotice*>(lParam);
  CDealMgr* deal = DealMgr();
  if (m_nViewKind != kBrevHoldingEqual || wParam != 12 || notice == nullptr || deal == nullptr) return 0;
  // The key may fill its buffer without a closing zero, so its length is bounded by the buffer's
  // size.
  const CString key(notice->szKey, static_cast<int>(strnlen(notice->szKey, sizeof notice->szKey)));
  if (key.IsEmpty() || key != deal->GetActServiceTSID() || notice->nFlag != 1 || notice->nStamp == 0) return 0;
  Vorn_TDATE date{};
  // The rows are cleared only if the stamp is not earlier than either of the service's two dates,
  // the one asked for with 0 and the one asked for with 2. A date that cannot be read holds
  // nothing back.
  bool clear = !VornGetTDate(key, 0, &date) || notice->nStamp >= date.tLast;
  if (clear) {
    Vorn_TDATE second{};
    clear = !VornGetTDate(key, 2, &second) || notice->nStamp >= second.tLast;
  }
  if (clear) {
    ClearData();
    UpdateDisplay();
  }
  return 0;
}

int CViewBrevHoldingOrders::GetChosenCode() const {
  const int sel = m_tradeType.GetSafeHwnd() != nullptr ? m_tradeType.GetCurSel() : -1;
  return sel < 0 ? -1 : static_cast<int>(m_tradeType.GetItemData(sel));
}

void CViewBrevHoldingOrders::OnTradeTypeChange() {
  m_nPrevSel = m_tradeType.GetCurSel();
  PostMessage(WM_TRADE_REQUERY, 0, 0);
}

void CViewBrevHoldingOrders::OnAccountChange() {
  // The rows propose orders of the account they were read for: another account is asked for at
  // once.
  OnSelChangeAccount();
  PostMessage(WM_TRADE_REQUERY, 0, 0);
}

void CViewBrevHoldingOrders::SetTradeService(LPCSTR pszServiceId, BOOL bConnected) {
  CViewStockQuery::SetTradeService(pszServiceId, bConnected);
  // Rows read from the former service would otherwise stay on show, ready to be sent, after the
  // change.
  ClearData();
}

BOOL CViewBrevHoldingOrders::AutoSizeColumns(BOOL) {
  const std::pair<int, int> symbol{CBrevHoldingOrderRec::kSymbol, 60};
  m_pGrid->AutoFitColumns(TRUE, &symbol);
  return TRUE;
}

void CViewBrevHoldingOrders::CheckAll() {
  if (m_pGrid->GetSafeHwnd() == nullptr) return;
  m_pGrid->SetAllChecked(TRUE, 0);
  m_pGrid->Populate();
}

void CViewBrevHoldingOrders::UncheckAll() {
  if (m_pGrid->GetSafeHwnd() == nullptr) return;
  m_pGrid->SetAllChecked(FALSE, 0);
  m_pGrid->Populate();
}

BOOL CViewBrevHoldingOrders::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  return BrevRequestHoldings(pObject, ppRequest, IsUserQuery());
}

CStockKey* CViewBrevHoldingOrders::KeyOf(const CString& strProdId) {
  CStockMgr2* stocks = StockMgr();
  if (stocks == nullptr || strProdId.IsEmpty()) return nullptr;
  // A product already in m_pooled is not added again, so there is one entry for each key taken and
  // ReleaseKeys gives each back once. Null comes back for an empty id, without a stock manager, or
  // where the symbol cannot be converted.
  if (auto it = m_pooled.find(strProdId); it != m_pooled.end()) return stocks->GetPoolStockKey(it->second);
  CString id, name;
  if (!COrderUtil::ConvertSymbol(strProdId, 0, &id, &name)) return nullptr;
  CStockKey* key = stocks->AddPoolStockKey(id, 1);
  if (key != nullptr) m_pooled[strProdId] = id;
  return key;
}

void CViewBrevHoldingOrders::ReleaseKeys() {
  if (CStockMgr2* stocks = StockMgr())
    for (const auto& [prod, id] : m_pooled) stocks->DelPoolStockKey(id);
  m_pooled.clear();
}

double CViewBrevHoldingOrders::SourcePrice(const COrder& order, int nKind, int nArg) {
  CStockKey* key = KeyOf(order.ProdID);
  if (key == nullptr) return 0;
  key->UpdateQuote();
  // The fit price of a side is its best quote; a trade type's is the price it trades at now.
  if (nKind == kBrevFitSide) {
    int power = 0;
    // The fit price is a whole number scaled by the key's decimal base: 5025 at a base of 100 is
    // 50.25. With no fit price the current price below is used.
    const long fit = COrderUtil::GetFitPriceLong3(key, nArg, &power, 0);
    if (fit > 0) return static_cast<double>(fit) / CStockMgr2::GetDecimalBase(key, 0);
  }
  return CStockMgr2::GetPriceNow(key, nullptr, nullptr);
}

int CViewBrevHoldingOrders::AddRows(ITSResult* pResult) {
  // The marks belong to the rows now being replaced; kept on, they would stop the new rows from
  // taking a quote's price.
  m_priceEdited.clear();
  CPtrArray records;
  if (pResult == nullptr || !YorvPResult_QueryHolding(pResult, &records)) return 0;
  const TradeAccount* account = GetSelectedAccount();
  CDealMgr* deal = DealMgr();
  BrevPriceSource price = m_price ? m_price : [this](const COrder& o, int kind, int arg) { return SourcePrice(o, kind, arg); };
  int rows = 0;
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    COrder holding;
    if (!holding.ImportStockHoldingRec(static_cast<const YorvP_RECORD*>(records.GetAt(i)))) continue;
    // The import names the board's trade type; the holding itself is a stock of its kind.
    holding.DealType = holding.TT == 9 ? 5 : 0;
    holding.TT = 0;
    FillOrderAccount(&holding);
    if (holding.TSID.IsEmpty() && deal != nullptr) holding.TSID = deal->GetActServiceTSID();
    BrevHoldingContext context;
    // Without a trade manager or a selected account nHedge stays 0, and no day-trade rows are
    // proposed.
    context.nHedge = deal != nullptr && account != nullptr ? deal->CanHedge(holding.ProdID, account->strId, 0) : 0;
    context.nViewCode = std::max(0, GetTradeType());
    context.nSymbolUnit = deal != nullptr ? deal->GetProdLotSize(holding.ProdID) : 0;
    for (BrevHoldingProposal& p : BrevProposeHoldingOrders(m_nViewKind, holding, context, price)) {
      // Set before the row copies the order: the count of rows now is the index the new row will
      // get, and ConfirmCommand uses it to focus a refused order's row.
      p.order.RowIndex = GetRowTotal();
      CBrevHoldingOrderRec* row = m_nViewKind == kBrevHoldingSell  ? static_cast<CBrevHoldingOrderRec*>(new CBrevStockHoldingSellRec(p))
                                  : m_nViewKind == kBrevHoldingBuy ? static_cast<CBrevHoldingOrderRec*>(new CBrevStockHoldingBuyRec(p))
                                                                   : new CBrevStockHoldingEqualRec(p);
      m_pGrid->AddRecord(row);
      ++rows;
    }
  }
  // The current prices of the rows' symbols.
  std::map<CString, bool> symbols;
  for (int i = 0; i < GetRowTotal(); ++i)
    if (CBrevHoldingOrderRec* row = GetRow(i); row != nullptr && row->GetOrder() != nullptr) symbols[row->GetOrder()->ProdID] = true;
  // Each symbol is asked for once, since OnSymbolQuote writes to all of its rows.
  for (const auto& [symbol, unused] : symbols) OnSymbolQuote(symbol);
  // Raised first because OnRefreshTimer returns at once without it.
  m_bRowsChanged = true;
  OnRefreshTimer();
  return rows;
}

int CViewBrevHoldingOrders::UpdateDisplay() {
  const int rows = CViewStockQuery::UpdateDisplay();
  AutoSizeColumns(TRUE);
  return rows;
}

CBrevHoldingOrderRec* CViewBrevHoldingOrders::GetRow(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetRowTotal()) return nullptr;
  return dynamic_cast<CBrevHoldingOrderRec*>(m_pGrid->GetRecords()->GetAt(nIndex));
}

int CViewBrevHoldingOrders::GetRowTotal() const {
  return m_pGrid->GetSafeHwnd() != nullptr && m_pGrid->GetRecords() != nullptr ? m_pGrid->GetRecords()->GetCount() : 0;
}

BOOL CViewBrevHoldingOrders::OnRefreshTimer() {
  if (!m_bRowsChanged || m_pGrid->GetSafeHwnd() == nullptr) return TRUE;
  // The pass must run once per set of rows: it rewrites each shown order's TT, so with type 2
  // chosen a second pass would look for 0, find 2 and hide the row.
  m_bRowsChanged = false;
  const int s = GetChosenCode();
  if (s < 0) return TRUE;
  // Maps the chosen type to the one the rows were proposed with. In the Sell view 1 and 11 both
  // show the odd-lot rows proposed as 1, and 2 shows the board-lot rows proposed as 0; the order
  // then takes the chosen type.
  const int filter = m_nViewKind == kBrevHoldingSell ? (s == 1 || s == 11 ? 1 : s == 2 ? 0 : s) : (s == 2 ? 0 : s);
  for (int i = 0; i < GetRowTotal(); ++i) {
    CBrevHoldingOrderRec* row = GetRow(i);
    COrder* o = row != nullptr ? row->GetOrder() : nullptr;
    if (o == nullptr) continue;
    const bool shown = o->TT == filter;
    row->SetVisible(shown);
    if (!shown) continue;
    o->TT = s;
    // An odd-lot row of the Sell view has plain text in this cell, so the cast gives null and the
    // text stays.
    if (auto* code = dynamic_cast<CLombRecItemComboTT*>(row->GetItem(CBrevHoldingOrderRec::kCode))) code->SetValue(static_cast<UINT>(s));
    auto* price = dynamic_cast<CLombRecItemComboSpinButton2*>(row->GetItem(CBrevHoldingOrderRec::kPrice));
    if (price == nullptr) continue;
    // After hours the price is the day's close: no price kinds; the emerging board shows the
    // chosen kind without its highlight.
    for (int kind = 1; kind <= 4; ++kind) price->SetOptionEnabled(s != 2, kind);
    price->SetActive(s != 9);
    if (s == 2) {
      price->SetChoice(0);
      o->PT = 0;
    }
  }
  m_pGrid->Populate();
  AutoSizeColumns(TRUE);
  return TRUE;
}

void CViewBrevHoldingOrders::OnSymbolQuote(const CString& strProdId) {
  CStockKey* key = KeyOf(strProdId);
  if (key != nullptr) key->UpdateQuote();
  // A symbol without a key gives 0, which blanks the quote cell and leaves the order prices alone.
  const double now = key != nullptr ? CStockMgr2::GetPriceNow(key, nullptr, nullptr) : 0.0;
  bool changed = false;
  for (int i = 0; i < GetRowTotal(); ++i) {
    CBrevHoldingOrderRec* row = GetRow(i);
    COrder* o = row != nullptr ? row->GetOrder() : nullptr;
    if (o == nullptr || o->ProdID != strProdId) continue;
    row->SetQuote(now);
    changed = true;
    // A row without a price of its own takes the current one, unless the user priced it.
    if (!m_priceEdited.count(strProdId) && o->Price == 0 && now != 0) {
      o->Price = now;
      if (auto* price = dynamic_cast<CLombRecItemComboSpinButton2*>(row->GetItem(CBrevHoldingOrderRec::kPrice))) price->SetValue(now);
    }
  }
  if (changed && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
}

LRESULT CViewBrevHoldingOrders::OnQuoteNotice(WPARAM wParam, LPARAM lParam) {
  const char* symbol = reinterpret_cast<const char*>(lParam);
  if (wParam < 3 || wParam > 6 || symbol == nullptr || *symbol == '\0') return 0;
  // The notice names the quote id; the rows name the symbol.
  CString id(symbol);
  for (const auto& [prod, pooled] : m_pooled)
    if (pooled.CompareNoCase(id) == 0 || prod == id) {
      OnSymbolQuote(prod);
      break;
    }
  return 0;
}

// ---- Editing ----

BOOL CViewBrevHoldingOrders::OnValueChanged(CBrevHoldingOrderRec* pRow, int nItem) {
  COrder* o = pRow != nullptr ? pRow->GetOrder() : nullptr;
  if (o == nullptr) return FALSE;
  switch (nItem) {
    case CBrevHoldingOrderRec::kVolume: {
      auto* cell = dynamic_cast<CLombRecItemComboSpin*>(pRow->GetItem(nItem));
      if (cell == nullptr) return FALSE;
      // The cell counts in the row's units and the order in shares: 2 at a unit of 1000 becomes
      // 2000. A result that is not positive or reaches 1e9 becomes 0, which also keeps the cast to
      // int in range, and ConfirmCommand refuses an order of 0.
      const double volume = std::trunc(pRow->VolumeUnit() * cell->GetValue());
      o->Vol = volume > 0 && volume < 1e9 ? static_cast<int>(volume) : 0;
      // An offset goes no further than the position it offsets.
      if (pRow->GetVolumeLimit() > 0 && o->Vol > pRow->GetVolumeLimit()) {
        // The cell is written back as well: with a limit of 2000 and a unit of 1000, a typed 3
        // turns into 2 and the order holds 2000.
        o->Vol = pRow->GetVolumeLimit();
        cell->SetValue(static_cast<double>(o->Vol) / pRow->VolumeUnit());
      }
      break;
    }
    case CBrevHoldingOrderRec::kPrice: {
      auto* cell = dynamic_cast<CLombRecItemComboSpinButton2*>(pRow->GetItem(nItem));
      if (cell == nullptr) return FALSE;
      // The mark is kept by symbol, not by row, so OnSymbolQuote stops filling prices in the other
      // rows of the same stock too.
      m_priceEdited[o->ProdID] = true;
      if (cell->GetValue() == kMarketPriceValue) {
        ApplyPriceType(pRow, kMarket);
      } else {
        cell->SetChoice(0);
        o->PT = 0;
        o->Price = cell->GetValue();
      }
      break;
    }
    case CBrevHoldingOrderRec::kCode: {
      auto* cell = dynamic_cast<CLombRecItemComboTT*>(pRow->GetItem(nItem));
      if (cell == nullptr) return FALSE;
      o->TT = static_cast<int>(cell->GetValue());
      if (auto* price = dynamic_cast<CLombRecItemComboSpinButton2*>(pRow->GetItem(CBrevHoldingOrderRec::kPrice))) {
        for (int kind = 1; kind <= 4; ++kind) price->SetOptionEnabled(o->TT != 2, kind);
        price->SetActive(m_nViewKind != kBrevHoldingSell || o->TT != 9);
        if (o->TT == 2) {
          price->SetChoice(0);
          o->PT = 0;
        }
      }
      break;
    }
    case CBrevHoldingOrderRec::kCond: {
      auto* cell = dynamic_cast<CLombRecItemComboCond*>(pRow->GetItem(nItem));
      if (cell == nullptr) return FALSE;
      o->Cond = static_cast<int>(cell->GetValue());
      break;
    }
    default:
      return FALSE;
  }
  if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
  return TRUE;
}

void CViewBrevHoldingOrders::ApplyPriceType(CBrevHoldingOrderRec* pRow, int nType) {
  COrder* o = pRow != nullptr ? pRow->GetOrder() : nullptr;
  auto* cell = pRow != nullptr ? dynamic_cast<CLombRecItemComboSpinButton2*>(pRow->GetItem(CBrevHoldingOrderRec::kPrice)) : nullptr;
  if (o == nullptr || cell == nullptr) return;
  cell->SetChoice(nType);
  if (m_pooled.count(o->ProdID) == 0 && KeyOf(o->ProdID) == nullptr) return;
  // With price kinds 1 to 4 the kind stands in for a number, so the price is zeroed, and
  // ConfirmCommand accepts a zero price for these kinds. Kind 0 makes it a limit order and leaves
  // the price as it stands.
  if (nType >= 1 && nType <= 4) {
    o->PT = nType;
    o->Price = 0;
    cell->SetValue(0);
  } else {
    o->PT = 0;
  }
}

int CViewBrevHoldingOrders::OnCellAction(CBrevHoldingOrderRec* pRow) {
  COrder* o = pRow != nullptr ? pRow->GetOrder() : nullptr;
  auto* cell = pRow != nullptr ? dynamic_cast<CLombRecItemComboSpinButton2*>(pRow->GetItem(CBrevHoldingOrderRec::kPrice)) : nullptr;
  if (o == nullptr || cell == nullptr) return 0;
  const int pressed = cell->GetChoice();
  // In the Sell view any button marks the symbol as priced by the user; in the other two only the
  // limit button does.
  if (m_nViewKind == kBrevHoldingSell || pressed == 0) m_priceEdited[o->ProdID] = true;
  if (pressed != 0) {
    ApplyPriceType(pRow, pressed);
    return 1;
  }
  // The limit button: the fit price of the row's trade type (Sell), the price now (Buy, Equal).
  o->PT = 0;
  const BrevPriceSource price = m_price ? m_price : [this](const COrder& x, int kind, int arg) { return SourcePrice(x, kind, arg); };
  const double fit = m_nViewKind == kBrevHoldingSell ? price(*o, kBrevFitCode, o->TT) : price(*o, kBrevPriceNow, 0);
  if (fit > 0) {
    o->Price = fit;
    cell->SetValue(fit);
  }
  return 0;
}

LRESULT CViewBrevHoldingOrders::OnSpinChoiceChanged(WPARAM wParam, LPARAM) {
  const auto* args = reinterpret_cast<const XTP_REPORTRECORDITEM_CLICKARGS*>(wParam);
  auto* row = args != nullptr && args->pRow != nullptr ? dynamic_cast<CBrevHoldingOrderRec*>(args->pRow->GetRecord()) : nullptr;
  if (row == nullptr || args->pColumn == nullptr || args->pColumn->GetItemIndex() != CBrevHoldingOrderRec::kPrice) return 0;
  return OnCellAction(row);
}

BOOL CViewBrevHoldingOrders::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  // lParam may be read as a report notice only when the grid sent it, so the control id is checked
  // before nm is used.
  if (hdr != nullptr && hdr->idFrom == kReportGridId) {
    const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
    if (hdr->code == XTP_NM_REPORT_VALUECHANGED) {
      if (nm->pRow != nullptr && nm->pColumn != nullptr)
        OnValueChanged(dynamic_cast<CBrevHoldingOrderRec*>(nm->pRow->GetRecord()), nm->pColumn->GetItemIndex());
      if (pResult != nullptr) *pResult = 0;
      return TRUE;
    }
    if (hdr->code == kNotifyCellButton) {
      RunOrderCommand(nm);
      if (pResult != nullptr) *pResult = 1;
      return TRUE;
    }
    // The Sell grid's sort notice: with the trade type the first column shown, the rows sort by
    // symbol and credit under it.
    if (hdr->code == kNotifySortColumns && m_nViewKind == kBrevHoldingSell) {
      AddSymbolSortUnderTradeType();
      if (pResult != nullptr) *pResult = 0;
      return TRUE;
    }
    // A click on a Sell row's volume or price gives the cell the picker its row counts in.
    if (hdr->code == NM_CLICK && m_nViewKind == kBrevHoldingSell && nm->pRow != nullptr && nm->pColumn != nullptr) {
      const auto* row = dynamic_cast<CBrevHoldingOrderRec*>(nm->pRow->GetRecord());
      const COrder* o = row != nullptr ? row->GetOrder() : nullptr;
      const int item = nm->pColumn->GetItemIndex();
      if (o != nullptr && (item == CBrevHoldingOrderRec::kVolume || item == CBrevHoldingOrderRec::kPrice)) {
        // A column has one picker for all its rows, so it is changed to fit the row clicked. At a
        // unit of 1000, the volume cell of a DealType 5 row gets type 7 for 350 shares and type 9
        // for 2000; -1 leaves the picker alone. The click itself goes on to the base class.
        int wanted = -1;
        if (o->DealType == 0) wanted = o->TT == 1 || o->TT == 11 ? 1 : 0;
        else if (o->DealType == 5) wanted = item == CBrevHoldingOrderRec::kPrice ? 7 : (o->Vol % UnitOf(*o) != 0 ? 7 : 9);
        auto* col = dynamic_cast<CLombReportCol*>(nm->pColumn);
        if (col != nullptr && wanted >= 0 && (col->GetPicker() == nullptr || col->GetPicker()->GetPickerType() != wanted)) {
          if (item == CBrevHoldingOrderRec::kVolume) col->SetPicker(new CLombVolPicker(m_pGrid, wanted, 1), FALSE);
          else col->SetPicker(new CLombPricePicker2(m_pGrid, wanted), FALSE);
        }
      }
    }
  }
  return CViewStockQuery::OnNotify(wParam, lParam, pResult);
}

void CViewBrevHoldingOrders::AddSymbolSortUnderTradeType() {
  CXTPReportColumns* cols = m_pGrid->GetSafeHwnd() != nullptr ? m_pGrid->GetColumns() : nullptr;
  CXTPReportColumn* first = cols != nullptr && cols->GetCount() > 0 ? cols->GetAt(0) : nullptr;
  if (first == nullptr || first->GetItemIndex() != CBrevHoldingOrderRec::kCode) return;
  for (int item : {CBrevHoldingOrderRec::kSymbol, CBrevHoldingOrderRec::kCredit})
    if (CXTPReportColumn* col = cols->Find(item)) cols->GetSortOrder()->Add(col);
}

// ---- The menu ----

std::vector<std::pair<UINT, BOOL>> CViewBrevHoldingOrders::GetMenuItems() const {
  const int code = GetChosenCode();
  // Pricing all rows at once is not offered for trade type 2, nor for 9 in the Sell view.
  // RunMenuCommand reads the same list and so turns away a greyed command however it is called.
  const BOOL priced = m_nViewKind == kBrevHoldingSell ? code != 9 && code != 2 : code != 2;
  switch (m_nViewKind) {
    case kBrevHoldingSell:
      return {{kMenuCheckAll, TRUE}, {kMenuCheckMargin, TRUE}, {kMenuCheckCash, TRUE}, {kMenuUncheckAll, TRUE}, {kMenuPriceAll, priced}};
    case kBrevHoldingBuy:
      return {{kMenuCheckAll, TRUE}, {kMenuUncheckAll, TRUE}, {kMenuPriceAll, priced}};
    default:
      return {{kMenuCheckAll, TRUE}, {kMenuCheckMargin, TRUE}, {kMenuCheckShort, TRUE}, {kMenuUncheckAll, TRUE}, {kMenuPriceAll, priced}};
  }
}

UINT CViewBrevHoldingOrders::TrackMenu(CMenu& menu, CPoint pt) {
  // TPM_RETURNCMD makes the call return the chosen command, or 0 if the menu is dismissed, and
  // TPM_NONOTIFY keeps the choice from also arriving as a message.
  return static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, pt.x, pt.y, this));
}

void CViewBrevHoldingOrders::OnMenuButton() {
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  for (const auto& [command, enabled] : GetMenuItems())
    menu.AppendMenu(MF_STRING | (enabled ? 0 : MF_GRAYED), command, TradeString(command));
  CRect rc;
  m_menuButton.GetWindowRect(&rc);
  if (const UINT chosen = TrackMenu(menu, CPoint(rc.left, rc.bottom))) RunMenuCommand(chosen);
}

void CViewBrevHoldingOrders::RunMenuCommand(UINT nCommand) {
  for (const auto& [command, enabled] : GetMenuItems())
    if (command == nCommand && !enabled) return;
  switch (nCommand) {
    case kMenuCheckAll: CheckAll(); break;
    case kMenuUncheckAll: UncheckAll(); break;
    case kMenuCheckMargin: CheckCreditRows(kMargin, m_nViewKind == kBrevHoldingSell); break;
    case kMenuCheckCash: CheckCreditRows(kCash, TRUE); break;
    case kMenuCheckShort: CheckCreditRows(kShort, FALSE); break;
    case kMenuPriceAll: PriceAllRows(); break;
    default: break;
  }
}

void CViewBrevHoldingOrders::CheckCreditRows(int nCredit, BOOL bVisibleOnly) {
  for (int i = 0; i < GetRowTotal(); ++i) {
    CBrevHoldingOrderRec* row = GetRow(i);
    if (row == nullptr || row->GetOrder() == nullptr || (bVisibleOnly && !row->IsVisible())) continue;
    // Sets the check both ways: rows of another credit kind lose theirs. In the Sell view hidden
    // rows are passed over and keep the check they had.
    m_pGrid->SetRecordCheck(row, 0, row->GetOrder()->OT == nCredit);
  }
  m_pGrid->Populate();
}

void CViewBrevHoldingOrders::PriceAllRows() {
  CDealMgr* deal = DealMgr();
  const bool sim = deal != nullptr && deal->IsTradeSimType(0);
  for (int i = 0; i < GetRowTotal(); ++i) {
    CBrevHoldingOrderRec* row = GetRow(i);
    const COrder* o = row != nullptr ? row->GetOrder() : nullptr;
    if (o == nullptr || o->TT == 2) continue;
    // Simulated trading has no market price: the side's limit stands for it.
    ApplyPriceType(row, sim ? (o->BS == 'S' ? kLimitDown : kLimitUp) : kMarket);
  }
  m_pGrid->Populate();
}

// ---- Sending ----

int CViewBrevHoldingOrders::ConfirmCommand(UINT nCommand, std::vector<COrder>& orders) {
  // Answers 7 when all orders pass, 0 for a command it does not check, and another number for each
  // reason to refuse. The first refusal ends the check, so the orders after it are not looked at.
  if (nCommand != kCmdSendRow) return 0;
  if (orders.empty()) {
    ShowViewMessage(this, TradeString(kStrNoneChecked), MB_ICONEXCLAMATION);
    return 10;
  }
  CDealMgr* deal = DealMgr();
  if (deal == nullptr) return 4;
  auto refuse = [&](UINT text, const COrder& o, int answer) {
    ShowViewMessage(this, TradeString(text), MB_ICONEXCLAMATION);
    // The row to correct gets the focus, found by the RowIndex that AddRows gave the order; an
    // index outside the present rows is ignored. Answer 15, a stopped order, leaves the focus
    // where it is.
    if (answer != 15 && o.RowIndex >= 0 && o.RowIndex < GetRowTotal()) {
      m_pGrid->SetFocus();
      m_pGrid->FocusRecord(m_pGrid->GetRecords()->GetAt(o.RowIndex));
    }
    return answer;
  };
  for (COrder& o : orders) {
    // An offset is dated as the day's orders it offsets, its earlier marks cleared.
    if (m_nViewKind == kBrevHoldingEqual) o.Flags &= ~2u;
    // Comes before the checks because it works on the order itself, and the stopped flag is read
    // from it next.
    deal->GetOrderTDate(&o);
    if ((o.Flags & ORDER_FLAG_STOPPED) != 0) return refuse(kStrStopped, o, 15);
    if (o.Vol == 0) return refuse(kStrNeedVolume, o, 11);
    // For DealType 5 an amount below one unit or a multiple of it may go, but not a mix: at a unit
    // of 1000, 350 and 2000 pass and 2350 is refused. The Sell proposals split cash shares in the
    // same way.
    if (m_nViewKind == kBrevHoldingSell && o.DealType == 5 && o.Vol >= UnitOf(o) && o.Vol % UnitOf(o) != 0)
      return refuse(kStrWholeUnits, o, 11);
    // A zero price passes after hours and with price kinds 1 to 4; a limit order needs a number.
    if (o.Price == 0 && o.TT != 2 && (o.PT < 1 || o.PT > 4)) return refuse(kStrNeedPrice, o, 13);
  }
  return 7;
}

int CViewBrevHoldingOrders::PrepareOrders(std::vector<COrder>& out, UINT, std::vector<COrder>& orders) {
  // Which credit kind offsets which is the trade manager's to say: without one nothing goes.
  if (m_nViewKind == kBrevHoldingEqual && DealMgr() == nullptr) return 9;
  // Each order is a copy, so the rows go on showing the position itself.
  for (COrder o : orders) {
    // The Buy rows show the position they buy back; they go out as buys. The Equal rows go out
    // as the other side of the other credit kind: a margin buy offset by a short sale.
    if (m_nViewKind == kBrevHoldingBuy) o.BS = 'B';
    if (m_nViewKind == kBrevHoldingEqual) {
      // Credit kind and side are turned separately: a margin buy, 5 and B, goes out as 6 and S,
      // while a cash buy keeps kind 0 and goes out as a sale. The cash row with side S for shares
      // sold first becomes a buy in the same way.
      if (o.OT == kMargin || o.OT == kShort) o.OT = o.OT == kMargin ? kShort : kMargin;
      if (o.BS == 'B' || o.BS == 'S') o.BS = o.BS == 'B' ? 'S' : 'B';
    }
    out.push_back(o);
  }
  return 8;
}

int CViewBrevHoldingOrders::OnOrdersSent(UINT, std::vector<COrder>& orders, BOOL bSent, int nOut) {
  return FollowUpSend(orders, bSent, nOut);
}
