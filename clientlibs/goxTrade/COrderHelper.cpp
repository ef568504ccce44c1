/*
 * Holds the account answers and fill reports of the trade service and turns the fills into rows
 * for several views. Header and record blocks go through parsers into members, each with a flag
 * saying that an answer has arrived. Message blocks work differently: SetMsgData adds their fills
 * to the lists already held, until CleanMsgData empties them. The views are computed from those
 * fills on each call, mostly by way of MatchOrderOf, which gives a fill the form of a COrder.
 */
#include "clientlibs/goxTrade/COrderHelper.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "clientlibs/WembProxy/WembProxy.h"

namespace {

constexpr int kAccountLength = 10;

// The records of a block as one reader takes them: on success they replace what was held.
template <typename T, typename Reader>
BOOL TakeRecords(Reader read, const char* pData, int nSize, int nRecordSize, int nCount, std::vector<T>* held, BOOL* has) {
  std::vector<T> rows;
  // A count of zero or less skips the reader and still succeeds, so an empty answer empties the
  // held list and sets its flag. A failed read returns before either is touched, which is why the
  // rows are gathered in a local list first.
  if (nCount > 0 && !read(pData, nSize, nRecordSize, nCount, &rows)) return FALSE;
  *held = std::move(rows);
  *has = TRUE;
  return TRUE;
}

}  // namespace

// Returns 1 when the block was taken, 0 for a null, empty, too short or unknown one. For a credit
// header the 1 speaks for the text alone: whether the summary could be parsed is kept in
// m_bCreditSummary.
int COrderHelper::SetHeaderTDF(const char* pData, int nSize, int nType) {
  if (pData == nullptr || nSize <= 0) return 0;
  switch (nType) {
    case kHeaderCredit:
    case kHeaderMargin: {
      if (nSize <= kAccountLength) return 0;
      // The c_str() round trip ends the text at the first NUL, so padding after it is dropped
      // before the trim.
      CString text(std::string(pData + kAccountLength, static_cast<size_t>(nSize - kAccountLength)).c_str());
      text.Trim();
      m_headerText[nType == kHeaderCredit ? 0 : 1] = text;
      // The parser gets the whole block, including the leading characters that the text leaves
      // out.
      if (nType == kHeaderCredit) m_bCreditSummary = ParseCreditSummary(pData, nSize, &m_creditSummary);
      return 1;
    }
    case kHeaderFutures:
      if (!ParseFuturesFigures(pData, nSize, m_figures)) return 0;
      m_bFigures = TRUE;
      return 1;
    default:
      return 0;
  }
}

CString COrderHelper::GetHeaderText(int nType) const {
  if (nType == kHeaderCredit) return m_headerText[0];
  if (nType == kHeaderMargin) return m_headerText[1];
  return CString();
}

// Leaves the futures figures alone; they have their own reset in CleanHeaderFutOpt.
void COrderHelper::CleanHeader() {
  m_headerText[0].Empty();
  m_headerText[1].Empty();
  m_creditSummary = CreditSummary();
  m_bCreditSummary = FALSE;
}

void COrderHelper::CleanHeaderFutOpt() {
  std::memset(m_figures, 0, sizeof m_figures);
  m_bFigures = FALSE;
}

BOOL COrderHelper::SetRecordCreditTDF(const char* pData, int nSize, int nRecordSize, int nCount) {
  return TakeRecords(ParseCreditRecords, pData, nSize, nRecordSize, nCount, &m_credit, &m_bCredit);
}

BOOL COrderHelper::SetRecordStoreTDF(const char* pData, int nSize, int nRecordSize, int nCount) {
  return TakeRecords(ParseHoldingRecords, pData, nSize, nRecordSize, nCount, &m_store, &m_bStore);
}

BOOL COrderHelper::SetRecordOISummaryTDF(const char* pData, int nSize, int nRecordSize, int nCount) {
  return TakeRecords(ParseOpenInterestRecords, pData, nSize, nRecordSize, nCount, &m_oiSummary, &m_bOISummary);
}

BOOL COrderHelper::SetRecordOIDetailTDF(const char* pData, int nSize, int nRecordSize, int nCount) {
  return TakeRecords(ParseOpenInterestRecords, pData, nSize, nRecordSize, nCount, &m_oiDetail, &m_bOIDetail);
}

BOOL COrderHelper::SetOffsetData(const char* pData, int nSize, int nRecordSize, int nCount) {
  return TakeRecords(ParseOpenInterestRecords, pData, nSize, nRecordSize, nCount, &m_offset, &m_bOffset);
}

// Appends to the fills held, so taking the same answer twice counts its fills twice unless
// CleanMsgData runs in between. The flag is set even for a block without items, which lets
// AuthMatchCalcSummary tell "no fills" from "no answer yet".
void COrderHelper::SetMsgData(IMSGData* pData) {
  if (pData == nullptr) return;
  m_bMessages = TRUE;
  int32_t first = 0, second = 0;
  if (pData->GetStatus(&first, &second)) m_msgStatus = CMsgStatus{first, second, pData->GetThirdStatus()};
  BOOL futures = FALSE;
  for (int i = 0; i < pData->GetCount(); ++i) {
    const char* item = pData->GetItem(i);
    if (item == nullptr) continue;
    ReportMessageFill fill;
    ReportFutOptFill futOpt;
    // The stock reader has the first say; the futures reader sees just the items it declines. An
    // item neither takes is skipped, as is a format whose reader is null.
    if (m_readers.stockFill != nullptr && m_readers.stockFill(item, &fill)) {
      m_fills.push_back(fill);
    } else if (m_readers.futOptFill != nullptr && m_readers.futOptFill(item, &futOpt)) {
      m_futOptFills.push_back(futOpt);
      futures = TRUE;
    }
  }
  // Rebuilt from the whole list, since a new fill may belong to a group that an earlier block
  // began.
  if (futures) m_groups = BuildFutOptFillRows(m_futOptFills);
}

void COrderHelper::CleanMsgData() {
  m_fills.clear();
  m_futOptFills.clear();
  m_groups.clear();
  m_priceGroups.clear();
  m_bMessages = FALSE;
}

// Works on a copy, so m_fills stays in arrival order; fills of equal time keep that order when
// sorted.
std::vector<ReportMessageFill> COrderHelper::ViewLayoutMatch(BOOL bSort) const {
  std::vector<ReportMessageFill> fills = m_fills;
  if (bSort)
    std::stable_sort(fills.begin(), fills.end(),
                     [](const ReportMessageFill& a, const ReportMessageFill& b) { return a.time < b.time; });
  return fills;
}

BOOL COrderHelper::AuthMatchCalcSummary(MarginFillSummary& summary) const {
  if (!m_bMessages) return FALSE;
  summary = SummarizeMarginFills(m_fills);
  return TRUE;
}

// Amt[0] is the gross amount, price times shares, with the fee in Amt[1] and the tax in IntAmt[1]
// kept apart from it. FillCount stays at its default 1, which MergeFill relies on when it adds
// counts up.
COrder COrderHelper::MatchOrderOf(const ReportMessageFill& fill) {
  COrder order;
  order.ProdID = fill.symbol;
  order.OrderNo = fill.orderNo;
  order.InfoText = fill.time;
  order.BS = fill.side;
  // The message numbers its credit kinds 3 (financed) and 4 (short); an order names them 5 and 6.
  order.OT = fill.orderType == 3 ? 5 : fill.orderType == 4 ? 6 : fill.orderType;
  order.MatchVol = static_cast<int>(fill.shares);
  order.Price = fill.price;
  order.Amt[0] = fill.price * static_cast<double>(fill.shares);
  order.Amt[1] = static_cast<double>(fill.fee);
  order.IntAmt[1] = fill.tax;
  order.TradeTime = COrderUtil::ConvertTime(std::atoi(fill.date.GetString()), std::atoi(fill.time.GetString()));
  return order;
}

CStockOrderMatchVector COrderHelper::ViewLayoutOrderMatch() const {
  CStockOrderMatchVector orders;
  std::map<CString, size_t> at;
  for (const ReportMessageFill& f : m_fills) {
    // A fill without an order number is an order of its own.
    auto it = f.orderNo.IsEmpty() ? at.end() : at.find(f.orderNo);
    // An index rather than a pointer is remembered, because push_back may move the entries.
    size_t index = it != at.end() ? it->second : orders.size();
    if (it == at.end()) {
      if (!f.orderNo.IsEmpty()) at.emplace(f.orderNo, index);
      CStockOrderMatch entry;
      COrder& o = entry.order;
      o.OrderNo = f.orderNo;
      o.ProdID = f.symbol;
      o.BS = f.side;
      o.OT = f.orderType == 3 ? 5 : f.orderType == 4 ? 6 : f.orderType;
      o.Source = f.source;
      if (!f.orderTime.IsEmpty())
        o.OrderTime = COrderUtil::ConvertTime(std::atoi(f.date.GetString()), std::atoi(f.orderTime.GetString()));
      orders.push_back(std::move(entry));
    }
    CStockOrderMatch& entry = orders[index];
    COrder& o = entry.order;
    entry.fills.push_back(MatchOrderOf(f));
    // Summed afresh over the entry's fills, the one just added included.
    long long filled = 0;
    for (const COrder& x : entry.fills) filled += x.MatchVol;
    // A message without its order counts its fills as the whole order, at their price.
    const bool named = f.remaining >= 0 && f.orderQty > 0;
    // Without order data, fills of 1000 at 50 and 2000 at 51 leave Price at 50, the first fill's,
    // while Vol grows from 1000 to 3000, nothing is open and StatusCode is 501. With an order
    // quantity of 5000 and 2000 remaining, Vol is 5000, QtyAry[0] 2000 and StatusCode 500.
    o.Price = named ? f.orderPrice : (o.Price > 0 ? o.Price : f.price);
    o.Vol = static_cast<int>(named ? f.orderQty : filled);
    o.QtyAry[0] = static_cast<int>(named ? f.remaining : 0);
    o.StatusCode = o.QtyAry[0] > 0 ? 500 : 501;
    // A missing or invalid order time reads as 0; the first fill's time then stands in, so the
    // sort below has something to go by.
    if (o.OrderTime == 0) o.OrderTime = entry.fills.front().TradeTime;
  }
  std::stable_sort(orders.begin(), orders.end(), [](const CStockOrderMatch& a, const CStockOrderMatch& b) {
    return a.order.OrderTime < b.order.OrderTime;
  });
  return orders;
}

namespace {

// Adds a fill to its group's side totals; the weighted price sums stay beside the totals.
void AddToTotals(CGroupOrderMatch& group, const COrder& fill, double& buyWeighted, double& sellWeighted) {
  // The average is weighted by quantity: 1000 at 50 and 3000 at 54 give 212000 / 4000 = 53. A fill
  // of any other side enters no total.
  if (fill.BS == 'B') {
    group.buyQty += fill.MatchVol;
    group.buyAmount += fill.Amt[0];
    buyWeighted += fill.Price * fill.MatchVol;
    group.buyAvgPrice = group.buyQty != 0 ? buyWeighted / group.buyQty : 0;
  } else if (fill.BS == 'S') {
    group.sellQty += fill.MatchVol;
    group.sellAmount += fill.Amt[0];
    sellWeighted += fill.Price * fill.MatchVol;
    group.sellAvgPrice = group.sellQty != 0 ? sellWeighted / group.sellQty : 0;
  }
}

// Sums a fill into the symbol's fill of a side group.
void MergeFill(COrder& sum, const COrder& fill, double& weighted) {
  sum.MatchVol += fill.MatchVol;
  sum.Amt[0] += fill.Amt[0];
  sum.Amt[1] += fill.Amt[1];
  sum.IntAmt[1] += fill.IntAmt[1];
  sum.FillCount += fill.FillCount;
  // The unrounded sum is carried along by the caller, so the average is not rebuilt from an
  // earlier average.
  weighted += fill.Price * fill.MatchVol;
  sum.Price = sum.MatchVol != 0 ? weighted / sum.MatchVol : 0;
  // Compared as text, which puts times in order as long as they have the same width; the sum ends
  // up with the latest one.
  if (std::string(fill.InfoText.GetString()) > std::string(sum.InfoText.GetString())) sum.InfoText = fill.InfoText;
}

}  // namespace

// Type 0 gives a group per order number, in order of first appearance, with its fills kept singly.
// Any other type gives at most two groups, buys before sells, with one summed fill per symbol.
CGroupOrderMatchVector COrderHelper::GroupMatchPrice(const std::vector<COrder>& fills, int nType) {
  CGroupOrderMatchVector groups;
  if (nType == 0) {
    std::map<std::string, size_t> at;
    std::vector<std::pair<double, double>> weighted;
    for (const COrder& f : fills) {
      // emplace offers the next free index and keeps an existing one, so getting groups.size()
      // back means the key is new. Groups and weighted must grow together, as one index serves
      // both.
      auto it = at.emplace(f.OrderNo.GetString(), groups.size()).first;
      if (it->second == groups.size()) groups.emplace_back(), weighted.emplace_back(0, 0);
      groups[it->second].fills.push_back(f);
      AddToTotals(groups[it->second], f, weighted[it->second].first, weighted[it->second].second);
    }
    return groups;
  }
  for (char side : {'B', 'S'}) {
    CGroupOrderMatch group;
    double buyWeighted = 0, sellWeighted = 0;
    std::map<std::string, size_t> at;
    std::vector<double> weighted;
    for (const COrder& f : fills) {
      if (f.BS != side) continue;
      AddToTotals(group, f, buyWeighted, sellWeighted);
      auto it = at.emplace(f.ProdID.GetString(), group.fills.size()).first;
      if (it->second == group.fills.size()) {
        COrder first = f;
        // The sum may span several orders, so it carries no order number; fields MergeFill does
        // not touch stay those of the symbol's first fill.
        first.OrderNo.Empty();
        group.fills.push_back(first);
        weighted.push_back(f.Price * f.MatchVol);
      } else {
        MergeFill(group.fills[it->second], f, weighted[it->second]);
      }
    }
    if (!group.fills.empty()) groups.push_back(std::move(group));
  }
  return groups;
}

// Null without stock fills. Otherwise the pointer leads to a member that the next call overwrites,
// whatever its type, and that CleanMsgData empties, so a caller needing the groups longer must
// copy them.
const CGroupOrderMatchVector* COrderHelper::ViewLayoutMatchPrice(int nType) const {
  if (m_fills.empty()) return nullptr;
  std::vector<COrder> fills;
  fills.reserve(m_fills.size());
  for (const ReportMessageFill& f : m_fills) fills.push_back(MatchOrderOf(f));
  m_priceGroups = GroupMatchPrice(fills, nType);
  return &m_priceGroups;
}
