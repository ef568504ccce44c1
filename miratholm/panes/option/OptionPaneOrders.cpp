// The option pane's linked futures (selector 1246) and the orders its cells hand over: the
// three-order arbitrage baskets of the parity columns 1001 and 1003, which go into the owner
// frame's multi-row order view as checked rows, and a spread row's two-leg order, which goes to
// the trade pane's order entry. The trader sends them from there; nothing leaves from here.
#include <algorithm>
#include <set>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/layout/settings/option/COptionModeData.h"
#include "miratholm/panes/option/COptionPaneWnd.h"
#include "miratholm/panes/option/CSpreadQuoteGridWnd.h"
#include "miratholm/quotepane/CQuotePaneWnd.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/win32/codepage.h"

namespace {

constexpr int kLinkedTable = 21;      // the quote service's linked futures of the option underlyings
constexpr int kMultiplierTable = 12;  // the futures market's products and their multipliers
constexpr UINT kStrMonthMark = 43456;  // the mark of a continuous near-month name ("近")
constexpr UINT kStrBasketNotice = 61086;

std::vector<std::vector<std::string>> InfoRows(int table) {
  CStockKey::AddInfoData(table);
  std::vector<std::vector<std::string>> rows;
  if (const CPtrArray* t = CStockKey::GetInfoArray(table))
    for (INT_PTR i = 0; i < t->GetSize(); ++i)
      if (const auto* r = static_cast<const CStringArray*>(t->GetAt(i))) {
        std::vector<std::string> row;
        for (INT_PTR k = 0; k < r->GetSize(); ++k) row.emplace_back(r->GetAt(k).GetString());
        rows.push_back(std::move(row));
      }
  return rows;
}

CString Res(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

// The main frames that showed the basket notice once.
std::set<HWND>& NoticedFrames() {
  static std::set<HWND> frames;
  return frames;
}

// One basket order on a contract: its deal type and market code follow the contract's symbol
// type (6 options, 5 futures; 8 and 10 are their two-leg orders); FALSE for a type no order
// takes.
bool OrderOf(const BasketLeg& leg, CStockKey* key, const CString& tradeKey, COrder* out) {
  COrder o;
  if (!key || !BasketOrderKind(key->GetSymbolType(), key->GetSubType(), &o.DealType, &o.TT)) return false;
  if (leg.side != 'B' && leg.side != 'S') return false;
  o.ProdID = leg.code.c_str();
  o.BS = leg.side;
  o.Vol = leg.quantity;
  // The trade pane that is active now sends the orders.
  o.TSID = tradeKey;
  o.PT = leg.market ? 4 : 0;
  o.Price = leg.market ? 0 : leg.price;
  // A basket's market orders fill at once or not at all: no leg waits in the book alone.
  o.Cond = leg.market ? 'I' : 'R';
  *out = o;
  return true;
}

std::string KeyText(CStockKey* key, int field) {
  CString text("--");
  if (key) key->GetFieldString(field, text, 0);
  return std::string(text.GetString());
}

// The exchange code of a key's contract (its read id names the month of a continuous id).
std::string KeyCode(CStockKey* key, const std::string& id) {
  if (!key) return ContractCodeOf(id);
  CString read;
  if (key->GetReadID(read) && !read.IsEmpty()) {
    const std::string code = ContractCodeOf(std::string(read.GetString()));
    if (!code.empty()) return code;
  }
  return ContractCodeOf(id);
}

}  // namespace

// ---- The linked futures --------------------------------------------------------------------------

bool COptionPaneWnd::IsLinkedSelectorShown() const {
  return m_cbLinked.GetSafeHwnd() && m_showArbitrage && !m_linkedCandidates.empty() && !m_chain.Months().empty();
}

void COptionPaneWnd::FillLinkedCombo() {
  std::vector<std::string> candidates;
  if (m_showArbitrage) {
    candidates = LinkedFuturesCandidates(InfoRows(kLinkedTable), m_underlying);
    // The baskets' multipliers are asked for now: the service sends its tables on their own time.
    CStockKey::AddInfoData(kMultiplierTable);
  }
  // Only futures the quote library knows are offered: the selector's items and the list stay
  // in step.
  std::vector<std::string> ids, labels;
  const std::string mark(Res(kStrMonthMark).GetString());
  for (const std::string& id : candidates) {
    m_poolUnderlying.AddPoolStockKey(id.c_str());
    CStockKey* key = m_poolUnderlying.GetPoolStockKey(id.c_str());
    if (!key) continue;
    CString name;
    key->GetName(name);
    ids.push_back(id);
    labels.push_back(LinkedFuturesLabel(id, std::string(name.GetString()), mark));
  }
  // The chosen product stays while it is offered.
  std::string chosen = m_linkedId;
  if (std::find(ids.begin(), ids.end(), chosen) == ids.end()) chosen = ids.empty() ? std::string() : ids.front();
  m_linkedCandidates = ids;
  m_linkedId = chosen;
  if (m_cbLinked.GetSafeHwnd()) {
    m_cbLinked.ResetContent();
    for (const std::string& l : labels) m_cbLinked.AddString(CString(l.c_str()));
    const auto at = std::find(ids.begin(), ids.end(), chosen);
    if (at != ids.end()) m_cbLinked.SetCurSel(static_cast<int>(at - ids.begin()));
  }
  ResolveArbFuturesOfMonth();
}

void COptionPaneWnd::ResolveArbFuturesOfMonth() {
  m_arbFutures.clear();
  if (m_linkedId.empty() || m_chainType != 1 || m_month < 0 || m_month >= static_cast<int>(m_chain.Months().size())) return;
  m_arbFutures = ResolveArbFutures(m_underlyingFutures, m_linkedId, m_chain.Months()[static_cast<size_t>(m_month)].expiry);
  if (!m_arbFutures.empty()) {
    m_poolUnderlying.AddPoolStockKey(m_arbFutures.c_str());
    if (CStockKey* key = m_poolUnderlying.GetPoolStockKey(m_arbFutures.c_str())) key->UpdateQuote();
  }
}

CStockKey* COptionPaneWnd::ArbFuturesKey() const {
  // Without a linked product (the quote service lists none) the month's own futures.
  if (m_linkedId.empty()) return FuturesKey();
  return m_arbFutures.empty() ? nullptr : m_poolUnderlying.GetPoolStockKey(m_arbFutures.c_str());
}

BOOL COptionPaneWnd::SelectLinkedFutures(int index) {
  if (index < 0 || index >= static_cast<int>(m_linkedCandidates.size())) return FALSE;
  if (m_cbLinked.GetSafeHwnd()) m_cbLinked.SetCurSel(index);
  const std::string& id = m_linkedCandidates[static_cast<size_t>(index)];
  if (id == m_linkedId) {
    if (m_cbLinked.GetSafeHwnd()) m_cbLinked.Invalidate(FALSE);
    return FALSE;
  }
  m_linkedId = id;
  ResolveArbFuturesOfMonth();
  RedrawGrids();
  return TRUE;
}

void COptionPaneWnd::OnLinkedSelected() {
  SetFocus();
  if (m_cbLinked.GetSafeHwnd()) SelectLinkedFutures(m_cbLinked.GetCurSel());
}

void COptionPaneWnd::LayoutLinkedCombo() {
  m_linkedRight = 0;
  if (!m_cbLinked.GetSafeHwnd()) return;
  if (!IsLinkedSelectorShown() || IsSpreadView()) {
    m_cbLinked.ShowWindow(SW_HIDE);
    return;
  }
  // At the head of the futures quote line, which then names the chosen product's contract.
  const int w = std::min(ComboWidth(m_cbLinked) - 40, std::max(static_cast<int>(m_rcFutures.right - m_rcFutures.left) / 3, 60));
  m_cbLinked.MoveWindow(m_rcFutures.left + 2, m_rcToolbar.top, std::max(w, 60), m_rowHeight * 6, FALSE);
  m_cbLinked.ShowWindow(SW_SHOWNA);
  m_linkedRight = m_rcFutures.left + 2 + std::max(w, 60) + 4;
}

// ---- Orders --------------------------------------------------------------------------------------

bool COptionPaneWnd::BuildArbitrageOrders(int row, UINT column, std::vector<COrder>* orders, CString* reason) {
  auto fail = [&](const char* utf8) {
    if (reason) *reason = CString(Utf8ToAcp(utf8).c_str());
    if (orders) orders->clear();
    return false;
  };
  if (!orders) return false;
  orders->clear();
  if (IsSpreadView() || m_chainType != 1 || row < 0 || row >= RowCount()) return fail("沒有此履約價");
  if (column != kArbFirst + 1 && column != kArbLast) return fail("此欄無法下單");
  const OptionChainRow& r = m_chain.Months()[static_cast<size_t>(m_month)].rows[static_cast<size_t>(row)];
  CStockKey* call = OptionKey(r.callId);
  CStockKey* put = OptionKey(r.putId);
  CStockKey* fut = ArbFuturesKey();
  if (!call || !put) return fail("買權或賣權尚無報價");
  if (!fut) return fail("沒有連結的期貨合約");
  std::string futId;
  {
    CString id;
    fut->GetID(id);
    futId = id.GetString();
  }
  const std::string futProduct = m_linkedId.empty() ? OptionProductOf(futId) : m_linkedId.substr(0, m_linkedId.find('*'));
  const int ratio = ArbitrageLegRatio(InfoRows(kMultiplierTable), futProduct, OptionProductOf(r.callId));
  if (ratio <= 0) return fail("沒有期貨與選擇權的契約乘數");
  std::vector<BasketLeg> legs;
  if (!BuildArbitrageBasket(column, KeyCode(call, r.callId), KeyCode(put, r.putId), KeyCode(fut, futId),
                            KeyText(call, SF_BID), KeyText(call, SF_ASK), KeyText(put, SF_BID), KeyText(put, SF_ASK),
                            ratio, &legs))
    return fail("委買或委賣價尚未揭示");
  IPaintHost* host = GetPaintHost();
  auto* desktop = dynamic_cast<IDesktopFrame*>(host ? host->FindOwnerFrame(this) : nullptr);
  const CString tradeKey = desktop ? desktop->GetActiveTradePaneKey() : CString();
  CStockKey* const keys[] = {call, put, fut};
  for (size_t i = 0; i < legs.size(); ++i) {
    COrder o;
    if (!OrderOf(legs[i], keys[i], tradeKey, &o)) return fail("此商品無法下單");
    orders->push_back(o);
  }
  return true;
}

bool COptionPaneWnd::BuildSpreadOrder(int row, COrder* order, CString* reason) {
  auto fail = [&](const char* utf8) {
    if (reason) *reason = CString(Utf8ToAcp(utf8).c_str());
    return false;
  };
  if (!order || !IsSpreadView() || row < 0 || row >= static_cast<int>(m_spreadRows.size())) return false;
  const SpreadRowDef& d = m_spreadRows[static_cast<size_t>(row)].def;
  CStockKey* low = OptionKey(d.lowId);
  CStockKey* high = OptionKey(d.highId);
  if (!low || !high) return fail("買權或賣權尚無報價");
  // The long leg is bought at its ask, the short leg sold at its bid; the legs take opposite
  // sides, so the order's price is the spread between them.
  const char lowSide = SpreadLongsLowerStrike(m_spreadType) ? 'B' : 'S';
  const char highSide = lowSide == 'B' ? 'S' : 'B';
  const std::string lowPrice = KeyText(low, lowSide == 'B' ? SF_ASK : SF_BID);
  const std::string highPrice = KeyText(high, highSide == 'B' ? SF_ASK : SF_BID);
  double price = 0;
  int decimals = 0;
  if (!TwoLegOrderPrice(lowPrice, highPrice, false, &price, &decimals)) return fail("委買或委賣價尚未揭示");
  COrder o;
  o.DealType = 3;
  o.TT = 8;  // the options market's two-leg orders
  o.Vol = 1;
  o.ProdID = KeyCode(low, d.lowId).c_str();
  o.ProdID2 = KeyCode(high, d.highId).c_str();
  o.BS = lowSide;
  o.QtyAry[5] = highSide;
  o.PT = 0;
  o.Price = price;
  o.PriceDecimals = decimals;
  *order = o;
  return true;
}

BOOL COptionPaneWnd::OfferBasket(CStockKey* key, std::vector<COrder>* orders, BOOL test) {
  IPaintHost* host = GetPaintHost();
  CFrameWnd* frame = host ? host->FindOwnerFrame(this) : nullptr;
  if (!key || !frame || !frame->GetSafeHwnd()) return FALSE;
  // The trade pane must take the contract at all: its market, the connection.
  CQuoteTradeOffer offer;
  offer.pKey = key;
  offer.nField = SF_PRICE;
  offer.bTest = TRUE;
  offer.nQuantity = -1;
  if (frame->SendMessage(QuoteTradeOfferMessage(), 0, reinterpret_cast<LPARAM>(&offer)) == 0) return FALSE;
  if (test) return TRUE;
  if (!orders || orders->empty()) return FALSE;
  auto* basket = new CPtrArray;
  for (const COrder& o : *orders) basket->Add(new COrder(o));
  if (!frame->PostMessage(kMsgOrderBasket, kOrderBasketTab, reinterpret_cast<LPARAM>(basket))) {
    for (INT_PTR i = 0; i < basket->GetSize(); ++i) delete static_cast<COrder*>(basket->GetAt(i));
    delete basket;
    return FALSE;
  }
  return TRUE;
}

BOOL COptionPaneWnd::ArbitrageCellAt(CPoint point, int* row, UINT* column) const {
  if (!m_showArbitrage || IsSpreadView() || m_gridMode) return FALSE;
  CPoint local;
  COptionGridWnd* grid = GridAt(point, &local);
  int r = -1;
  UINT f = 0;
  if (grid != &m_gridPut || !grid->CellAtPoint(local, &r, &f) || f < kArbFirst || f > kArbLast) return FALSE;
  *row = r;
  *column = f;
  return TRUE;
}

BOOL COptionPaneWnd::OfferArbitrageCell(CPoint point, BOOL test) {
  int row = 0;
  UINT column = 0;
  if (!ArbitrageCellAt(point, &row, &column) || (column != kArbFirst + 1 && column != kArbLast)) return FALSE;
  const OptionChainRow& r = m_chain.Months()[static_cast<size_t>(m_month)].rows[static_cast<size_t>(row)];
  CStockKey* put = OptionKey(r.putId);
  IPaintHost* host = GetPaintHost();
  CFrameWnd* frame = host ? host->FindOwnerFrame(this) : nullptr;
  // The first double click on a parity cell in a main frame says what a basket is, whether or
  // not the cell has a gain to take.
  if (!test && put && frame && NoticedFrames().insert(frame->GetSafeHwnd()).second)
    if (ICommonHost* common = GetCommonHost()) common->AppMessageBoxId(this, kStrBasketNotice, MB_OK | MB_ICONINFORMATION);
  // A cell without a gain to take opens nothing.
  if (CellText(row, false, column) == "--") return FALSE;
  if (test) return OfferBasket(put, nullptr, TRUE);
  std::vector<COrder> orders;
  CString reason;
  if (!BuildArbitrageOrders(row, column, &orders, &reason)) {
    if (frame) frame->SetMessageText(reason);
    return FALSE;
  }
  return OfferBasket(put, &orders, FALSE);
}

int COptionPaneWnd::SpreadOrderRowAt(CPoint point) const {
  if (!IsSpreadView() || !m_gridSpread || !m_gridSpread->GetSafeHwnd()) return -1;
  CRect rc;
  m_gridSpread->GetWindowRect(&rc);
  ScreenToClient(&rc);
  if (!rc.PtInRect(point)) return -1;
  return m_gridSpread->OrderRowAt(CPoint(point.x - rc.left, point.y - rc.top));
}

BOOL COptionPaneWnd::OfferSpreadCell(CPoint point, BOOL test) {
  const int row = SpreadOrderRowAt(point);
  if (row < 0) return FALSE;
  CStockKey* first = OptionKey(m_spreadRows[static_cast<size_t>(row)].def.lowId);
  // The trade pane must take the contract at all: its market, the connection.
  const BOOL taken = OfferBasket(first, nullptr, TRUE);
  if (test || !taken) return taken;
  IPaintHost* host = GetPaintHost();
  CFrameWnd* frame = host ? host->FindOwnerFrame(this) : nullptr;
  if (!frame || !frame->GetSafeHwnd()) return FALSE;
  COrder order;
  CString reason;
  if (!BuildSpreadOrder(row, &order, &reason)) {
    frame->SetMessageText(reason);
    return FALSE;
  }
  // The trade pane's order entry takes the order as it is; the trader sends it from there.
  auto* copy = new COrder(order);
  if (!frame->PostMessage(kMsgOrder, static_cast<WPARAM>(kOrderCodeTradeDesktop), reinterpret_cast<LPARAM>(copy))) {
    delete copy;
    return FALSE;
  }
  return TRUE;
}
