/*
 * Turns strategy legs and order-grid rows into COrder records, hands them to the deal manager, and
 * turns held positions back into grid rows. A pack goes through BuildStrategyOrders, which merges
 * repeated legs; grid rows go through BuildLegOrders, which keeps one order per ticked row so that
 * results can be traced back to rows. Both builders refuse as a whole, leaving no orders and a
 * reason. LegContractCode ties the two directions together: it gives the code an order carries,
 * and PositionRows matches held positions by the same code. The senders read each order's number,
 * status and flags from the records they passed to SendOrder.
 */
#include "miratholm/panes/strategy/StrategyOrders.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/panes/option/OptionChain.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "platform/win32/codepage.h"

namespace {
constexpr UINT kStrTradingStopped = 37021;
}  // namespace

// The part from the first dot must be exactly ".TF"; the rest is matched against the roots and
// only the root is exchanged. "FITXA7.TF" is cut to "FITXA7", matches "FITX" and gives "TXF" +
// "A7". No root is a prefix of another, so the table's order does not matter.
std::string LegContractCode(const std::string& quoteId) {
  const size_t dot = quoteId.find('.');
  if (dot == std::string::npos || quoteId.substr(dot) != ".TF") return {};
  const std::string code = quoteId.substr(0, dot);
  // The quote library names the index futures by their own roots; the index options of a week
  // (TX1 to TX5) are index options as the month's are, under the exchange's own roots.
  static const std::pair<const char*, const char*> kRoots[] = {{"FIMTX", "MXF"}, {"FITX", "TXF"}, {"TXO", "TXO"},
                                                               {"TX1", "TX1"},   {"TX2", "TX2"},  {"TX3", "TX3"},
                                                               {"TX4", "TX4"},   {"TX5", "TX5"}};
  for (const auto& [quote, exchange] : kRoots) {
    const size_t n = std::strlen(quote);
    // Something must follow the root: "TXO.TF" leaves the bare "TXO" and yields an empty code.
    if (code.size() > n && code.compare(0, n, quote) == 0) return exchange + code.substr(n);
  }
  return {};
}

bool BuildStrategyOrders(const StrategyPack& pack, const CString& tsid, const CString& account, int multiple,
                         std::vector<COrder>* orders, CString* reason) {
  // Clears the list as well, because a bad leg may turn up after earlier legs have already been
  // added.
  auto fail = [&](const char* utf8) {
    if (reason) *reason = CString(Utf8ToAcp(utf8).c_str());
    if (orders) orders->clear();
    return false;
  };
  if (!orders) return false;
  orders->clear();
  if (pack.legs.empty()) return fail("沒有策略組合");
  if (multiple < 1 || multiple > 999) return fail("口數須為 1 至 999");
  for (const StrategyLeg& l : pack.legs) {
    const std::string code = LegContractCode(l.id);
    if (code.empty()) return fail("策略含有無法下單的商品");
    if (!(l.premium > 0) || !std::isfinite(l.premium)) return fail("策略的商品尚無價格");
    // A leg listed twice is one order of two contracts.
    COrder* same = nullptr;
    // The same contract on the opposite side stays an order of its own. With a multiple of 3, a
    // call bought twice starts at Vol 3 and ends at 6, at the price of the leg listed first.
    for (COrder& o : *orders)
      if (o.ProdID == code.c_str() && o.BS == l.side) same = &o;
    if (same) {
      same->Vol += multiple;
      continue;
    }
    COrder o;
    o.TSID = tsid;
    o.AccDeal = account;
    o.AccUI = account;
    o.ProdID = code.c_str();
    o.DealType = l.IsOption() ? 2 : 1;
    o.BS = l.side == 'S' ? 'S' : 'B';
    o.PT = 0;
    o.Price = l.premium;
    o.Vol = multiple;
    o.Offset = 0;
    o.Cond = 'R';
    orders->push_back(o);
  }
  return true;
}

CString StrategyOrderAccount(CString* tsid) {
  CDealMgr* deal = DealMgr();
  if (!deal) return CString();
  const CString service = deal->GetActServiceTSID();
  if (tsid) *tsid = service;
  ITSObject* ts = service.IsEmpty() ? nullptr : deal->GetTSObject(service);
  CString account;
  if (ts) {
    // Stops at the first account of type 2 with a non-empty TradeID; when there is none, the empty
    // result tells the senders to refuse.
    for (int i = 0; i < ts->GetAccCount() && account.IsEmpty(); ++i) {
      YorvP_ACCOUNT_INFO a{};
      if (ts->GetAccount(i, &a) && a.Type == 2) account = a.TradeID;
      std::memset(&a, 0, sizeof a);  // the record holds the password
    }
    ts->Release();
  }
  return account;
}

BOOL SendStrategyOrders(const StrategyPack& pack, int multiple, CWnd* owner, CString* status) {
  CDealMgr* deal = DealMgr();
  CString tsid;
  const CString account = StrategyOrderAccount(&tsid);
  if (!deal || account.IsEmpty()) {
    if (status) *status = CString(Utf8ToAcp("請先登入期貨選擇權帳號").c_str());
    return FALSE;
  }
  return SendStrategyOrdersTo(pack, multiple, tsid, account, owner, status);
}

BOOL SendStrategyOrdersTo(const StrategyPack& pack, int multiple, const CString& tsid, const CString& account, CWnd* owner,
                          CString* status) {
  CDealMgr* deal = DealMgr();
  if (!deal) return FALSE;
  std::vector<COrder> orders;
  if (!BuildStrategyOrders(pack, tsid, account, multiple, &orders, status)) return FALSE;
  CPtrArray list;
  // The list holds pointers into the vector, so orders must neither grow nor go away before
  // SendOrder returns. The status text below is then read from these same elements.
  for (COrder& o : orders) list.Add(&o);
  int out = 0;
  const BOOL sent = deal->SendOrder(&list, AUTH_NEW, &out, owner);
  if (status) {
    status->Empty();
    for (const COrder& o : orders) {
      if (!status->IsEmpty()) *status += "  ";
      *status += o.ProdID + " " + (o.OrderNo.IsEmpty() ? o.StatusText : o.OrderNo);
    }
    if (!sent && status->Trim().IsEmpty()) *status = CString(Utf8ToAcp("未送出").c_str());
  }
  return sent;
}

std::string LegName(const StrategyLeg& l) {
  if (!l.IsOption()) return "期貨";
  // The month is the middle pair of yyyymmdd: 20270120 / 100 is 202701, and its remainder by 100
  // is 1.
  const int month = (l.expiry / 100) % 100;
  return OptionStrikeText(l.strike) + " " + std::to_string(month) + "月" + (l.kind == LegKind::kCall ? "CALL" : "PUT");
}

COrder LegOrder(const DealLeg& r) {
  const bool market = r.priceType == 4;
  COrder o;
  o.ProdID = LegContractCode(r.leg.id).c_str();
  // The grid names the leg by its code, strike, month and kind.
  o.ProdName = CString(Utf8ToAcp(LegContractCode(r.leg.id) + " " + LegName(r.leg)).c_str());
  o.DealType = r.leg.IsOption() ? 2 : 1;
  o.BS = r.leg.side == 'S' ? 'S' : 'B';
  o.PT = market ? 4 : 0;
  // A market order carries price 0, whatever premium the row still shows.
  o.Price = market ? 0 : r.leg.premium;
  o.RTPrice = r.market > 0 && std::isfinite(r.market) ? r.market : 0;
  o.Vol = std::clamp(r.quantity, 1, kDealMaxQuantity);
  o.Offset = r.openClose;
  // 'R' is kept only for a limit order. A market row set to 'R' becomes 'I', as does a row with an
  // unknown condition.
  o.Cond = (r.cond == 'I' || r.cond == 'F' || (r.cond == 'R' && !market)) ? r.cond : 'I';
  o.Flags = ORDER_FLAG_STRATEGY;
  return o;
}

bool ReplaceLegContract(DealLeg* row, const std::string& quoteId, const RuleMarket& market) {
  if (row == nullptr) return false;
  const std::string code = LegContractCode(quoteId);
  if (code.empty()) return false;
  // Looks the contract up through a made-up position of one unit, so strike, kind and expiry come
  // from the chain just as for real positions.
  const std::vector<DealLeg> found = PositionRows({HeldPosition{code, row->leg.side, 0, 1}}, market);
  if (found.empty()) return false;
  const char side = row->leg.side;
  // The whole leg is overwritten, side included, hence the copy taken before. The found leg's
  // premium is 0, so the old contract's price cannot carry over, and BuildLegOrders refuses a
  // limit row until it is priced again.
  row->leg = found.front().leg;
  row->leg.side = side;
  row->priceSet = false;
  row->market = 0;
  return true;
}

// Two ticked rows of the same contract stay two orders, unlike in BuildStrategyOrders;
// SendLegOrders counts on this to match orders to rows.
bool BuildLegOrders(const std::vector<DealLeg>& rows, const CString& tsid, const CString& account,
                    std::vector<COrder>* orders, CString* reason) {
  auto fail = [&](const char* utf8) {
    if (reason) *reason = CString(Utf8ToAcp(utf8).c_str());
    if (orders) orders->clear();
    return false;
  };
  if (!orders) return false;
  orders->clear();
  for (const DealLeg& r : rows) {
    if (!r.checked) continue;
    if (LegContractCode(r.leg.id).empty()) return fail("策略含有無法下單的商品");
    const bool market = r.priceType == 4;
    if (!market && (!(r.leg.premium > 0) || !std::isfinite(r.leg.premium))) return fail("限價單須有價格");
    COrder o = LegOrder(r);
    o.TSID = tsid;
    o.AccDeal = account;
    o.AccUI = account;
    // LegOrder fills the name and the last market price for the grid; the order to be sent goes
    // without them.
    o.ProdName.Empty();
    o.RTPrice = 0;
    orders->push_back(o);
  }
  if (orders->empty()) return fail("請勾選要下單的商品");
  return true;
}

BOOL SendLegOrders(const std::vector<DealLeg>& rows, CWnd* owner, CString* status, std::vector<size_t>* sentRows,
                   std::optional<COrder>* firstSent, std::vector<CString>* refusals, BOOL* stopped) {
  // The outputs are reset before the first return, so a refused call leaves nothing from an
  // earlier one.
  if (sentRows) sentRows->clear();
  if (firstSent) firstSent->reset();
  if (refusals) refusals->clear();
  if (stopped) *stopped = FALSE;
  CDealMgr* deal = DealMgr();
  CString tsid;
  const CString account = StrategyOrderAccount(&tsid);
  if (!deal || account.IsEmpty()) {
    if (status) *status = CString(Utf8ToAcp("請先登入期貨選擇權帳號").c_str());
    return FALSE;
  }
  std::vector<COrder> orders;
  if (!BuildLegOrders(rows, tsid, account, &orders, status)) return FALSE;
  // The trade API dates each order by its market's day and marks it when its service does not
  // trade: then no leg goes.
  for (COrder& o : orders) {
    // This loop finishes before anything is sent, so one marked order holds back the whole set.
    deal->GetOrderTDate(&o);
    if ((o.Flags & ORDER_FLAG_STOPPED) == 0) continue;
    if (status) *status = TradeString(kStrTradingStopped);
    if (stopped) *stopped = TRUE;
    return FALSE;
  }
  CPtrArray list;
  for (COrder& o : orders) list.Add(&o);
  int out = 0;
  const BOOL sent = deal->SendOrder(&list, AUTH_NEW, &out, owner);
  if (firstSent && sent && out != 0) *firstSent = orders.front();
  if (sentRows) {
    // One order per ticked row, in the rows' order.
    size_t order = 0;
    // The order index advances only on ticked rows. With rows ticked, unticked, ticked, order 1
    // belongs to row 2, and that is the index reported if it was sent.
    for (size_t i = 0; i < rows.size() && order < orders.size(); ++i) {
      if (!rows[i].checked) continue;
      if (orders[order].Flags & ORDER_FLAG_SENT) sentRows->push_back(i);
      ++order;
    }
  }
  if (refusals)
    for (const COrder& o : orders)
      if ((o.Flags & ORDER_FLAG_SENT) == 0 && !o.StatusText.IsEmpty()) refusals->push_back(o.ProdID + " " + o.StatusText);
  if (status) {
    status->Empty();
    for (const COrder& o : orders) {
      if (!status->IsEmpty()) *status += "  ";
      *status += o.ProdID + " " + (o.OrderNo.IsEmpty() ? o.StatusText : o.OrderNo);
    }
    if (!sent && status->Trim().IsEmpty()) *status = CString(Utf8ToAcp("未送出").c_str());
  }
  return sent;
}

std::vector<HeldPosition> HeldPositionsOf(const std::vector<COrder>& positions) {
  std::vector<HeldPosition> out;
  for (const COrder& o : positions) {
    if (o.Vol <= 0) continue;
    // The second contract's side is held as a character code in a quantity slot; both contracts
    // share the one Vol.
    const char side2 = static_cast<char>(o.QtyAry[5]);
    if (!o.ProdID.IsEmpty()) out.push_back({o.ProdID.GetString(), o.BS == 'S' ? 'S' : 'B', o.DealType, o.Vol});
    if (!o.ProdID2.IsEmpty()) out.push_back({o.ProdID2.GetString(), side2 == 'S' ? 'S' : 'B', o.DealType, o.Vol});
  }
  return out;
}

// Buys of 2 and 3 in one contract and kind become 5 in the first one's place. Opposite sides are
// not netted.
std::vector<HeldPosition> MergeHeldPositions(const std::vector<HeldPosition>& positions) {
  std::vector<HeldPosition> out;
  for (const HeldPosition& p : positions) {
    auto same = std::find_if(out.begin(), out.end(), [&](const HeldPosition& q) {
      return q.code == p.code && q.side == p.side && q.kind == p.kind;
    });
    if (same == out.end())
      out.push_back(p);
    else
      same->quantity += p.quantity;
  }
  return out;
}

std::vector<DealLeg> PositionRows(const std::vector<HeldPosition>& merged, const RuleMarket& market) {
  // Every contract the view can order, by its exchange code.
  std::vector<StrategyLeg> known;
  for (const OptionMonth& m : market.chain.Months()) {
    for (const OptionChainRow& r : m.rows) {
      for (const auto& [id, kind] : {std::pair{r.callId, LegKind::kCall}, std::pair{r.putId, LegKind::kPut}}) {
        if (id.empty()) continue;
        StrategyLeg l;
        l.id = id;
        l.kind = kind;
        l.strike = r.strike;
        l.expiry = m.expiry;
        known.push_back(l);
      }
    }
    // The month's futures and its mini contract.
    const std::string& f = m.futuresId;
    std::vector<std::string> futures;
    if (!f.empty()) futures.push_back(f);
    // Dropping the four letters of "FITX" keeps month and suffix: "FITXA7.TF" gives "FIMTXA7.TF".
    if (f.size() > 4 && f.compare(0, 4, "FITX") == 0) futures.push_back("FIMTX" + f.substr(4));
    {
      for (const std::string& id : futures) {
        StrategyLeg l;
        l.id = id;
        l.kind = LegKind::kFutures;
        l.expiry = m.expiry;
        known.push_back(l);
      }
    }
  }
  std::vector<DealLeg> rows;
  for (const HeldPosition& p : merged) {
    // An empty code must be skipped here, since it would equal the empty result LegContractCode
    // gives for a symbol it cannot translate.
    if (p.quantity <= 0 || p.code.empty()) continue;
    auto it = std::find_if(known.begin(), known.end(), [&](const StrategyLeg& l) { return LegContractCode(l.id) == p.code; });
    if (it == known.end()) continue;
    DealLeg r;
    r.leg = *it;
    r.leg.side = p.side == 'S' ? 'S' : 'B';
    r.quantity = ClampQuantity(p.quantity);
    rows.push_back(r);
  }
  return rows;
}
