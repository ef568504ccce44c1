#include "miratholm/trade/pane/CTradeReportSources.h"

#include <algorithm>
#include <cstdlib>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/trade/grid/CLombRepPaintMgr.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/pane/CTradeReportPane.h"
#include "miratholm/trade/pane/CTradeReportRecords.h"
#include "platform/xtp/CXTPReportColumn.h"

namespace {

using Records = BOOL (*)(ITSResult*, CPtrArray*);
using Importer = BOOL (COrder::*)(const YorvP_RECORD*);

Records RecordsOf(int market, bool fills) {
  static const Records kOrders[3] = {YorvPResult_QueryAll, YorvPResult_TFXQueryAll, YorvPResult_HKQueryMergeOrder};
  static const Records kFills[3] = {YorvPResult_QueryMatch, YorvPResult_TFXQueryMatch, YorvPResult_HKQueryMatch};
  return market < 0 || market > 2 ? nullptr : fills ? kFills[market] : kOrders[market];
}

Importer ImporterOf(int market, bool fills) {
  static const Importer kOrders[3] = {&COrder::ImportQueryResData, &COrder::ImportQueryFutOptData,
                                      &COrder::ImportHKQueryResData};
  static const Importer kFills[3] = {&COrder::ImportMatchResData, &COrder::ImportFutOptQueryMatchData,
                                     &COrder::ImportHKMatchResData};
  return market < 0 || market > 2 ? nullptr : fills ? kFills[market] : kOrders[market];
}

// A fill has no number of its own: its record's fields name it.
std::string FillKey(const YorvP_RECORD& rec) {
  std::string key;
  for (const CString& f : rec.fields) {
    key += f.GetString();
    key += '\x1f';
  }
  return key;
}

}  // namespace

CTradeReportSource::CTradeReportSource(CLombReportCtrl* pGrid, CTradeReportController* pController, int nMarket, bool bFills)
    : m_pGrid(pGrid), m_pController(pController), m_nMarket(nMarket), m_bFills(bFills) {}

CTradeReportSource::~CTradeReportSource() {
  // The grid's record asks this source for its rows: it goes first.
  if (m_pGrid != nullptr && m_pGrid->IsVirtualMode()) {
    m_pGrid->SetVirtualMode(nullptr, 0);
    if (m_pGrid->GetSafeHwnd()) m_pGrid->Populate();
  }
  if (m_pHeld != nullptr) m_pHeld->Release();
}

bool CTradeReportSource::Import(const YorvP_RECORD* pRecord, COrder* pOrder) const {
  const Importer import = ImporterOf(m_nMarket, m_bFills);
  if (pRecord == nullptr || import == nullptr || !(pOrder->*import)(pRecord)) return false;
  // What the record leaves out: the fill price of a stock order, the account, the service and
  // the decimals of the market's prices.
  if (m_nMarket == 0 && !m_bFills && !pRecord->Field(24).IsEmpty()) pOrder->Price2 = std::atof(pRecord->Field(24).GetString());
  if (m_pController != nullptr) {
    if (pOrder->AccDeal.IsEmpty())
      if (const CTradeReportAccount* account = m_pController->GetSelectedAccount()) pOrder->AccDeal = account->strId;
    pOrder->TSID = m_pController->GetTsid();
  }
  pOrder->PriceDecimals = m_nMarket == 2 ? 3 : 2;
  return true;
}

CTradeReportSource::RowState CTradeReportSource::MakeState(const YorvP_RECORD* pRecord) const {
  RowState state;
  state.pRecord = pRecord;
  COrder& o = state.order;
  if (!Import(pRecord, &o)) return state;
  state.number = m_bFills ? FillKey(*pRecord) : std::string((o.OrderNo.IsEmpty() ? o.OID : o.OrderNo).GetString());
  state.seq = static_cast<long long>(o.OrderTime);
  state.bTwoLegs = HasDisplayRows() && !o.ProdID2.IsEmpty();
  return state;
}

void CTradeReportSource::Clear() {
  m_states.clear();
  m_display.clear();
  m_sort.clear();
  m_pushed.clear();
  if (m_pHeld != nullptr) {
    m_pHeld->Release();
    m_pHeld = nullptr;
  }
  ++m_nGeneration;
  if (m_pGrid != nullptr) {
    m_pGrid->SetVirtualMode(nullptr, 0);
    if (m_pGrid->GetSafeHwnd()) m_pGrid->Populate();
  }
}

void CTradeReportSource::Blank() {
  ++m_nGeneration;
  if (m_pGrid == nullptr) return;
  m_pGrid->SetVirtualMode(nullptr, 0);
  if (m_pGrid->GetSafeHwnd()) m_pGrid->Populate();
}

BOOL CTradeReportSource::ParseResult(ITSResult* pResult) {
  // The list asked again keeps a sorted grid sorted.
  const bool sorted = !m_sort.empty();
  Clear();
  const Records records = RecordsOf(m_nMarket, m_bFills);
  CPtrArray list;
  if (pResult == nullptr || records == nullptr || !records(pResult, &list)) return FALSE;
  pResult->AddRef();
  m_pHeld = pResult;
  std::vector<RowState> read;
  read.reserve(static_cast<size_t>(list.GetSize()));
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    RowState state = MakeState(static_cast<const YorvP_RECORD*>(list.GetAt(i)));
    if (!state.number.empty()) read.push_back(std::move(state));
  }
  std::vector<long long> times;
  std::vector<bool> waiting;
  times.reserve(read.size());
  waiting.reserve(read.size());
  // The quick report puts the Hong Kong orders still waiting for their session (state 5) first;
  // the trade report pane keeps them among the others.
  const bool waitingFirst = m_nMarket == 2 && !m_bFills && m_pController != nullptr && m_pController->IsQuickReportHost();
  for (const RowState& r : read) {
    times.push_back(r.seq);
    waiting.push_back(waitingFirst && r.order.OrderState == 5);
  }
  m_states.reserve(read.size());
  for (size_t i : TradeReportNaturalOrder(m_nMarket, m_bFills, times, waiting)) m_states.push_back(std::move(read[i]));
  if (sorted) {
    Sort();
  } else {
    RebuildDisplayRows();
    ShowRows();
  }
  return !m_states.empty();
}

int CTradeReportSource::Merge(const YorvP_RECORD* pRecord) {
  if (pRecord == nullptr) return 0;
  auto copy = std::make_unique<YorvP_RECORD>(*pRecord);
  RowState state = MakeState(copy.get());
  if (state.number.empty()) return 0;
  ++m_nGeneration;
  for (RowState& s : m_states) {
    if (s.number != state.number) continue;
    // The row takes the order as it is now and keeps its check and mark; a record an earlier
    // merge brought for it goes (a day of pushes keeps one record per order).
    const YorvP_RECORD* old = s.pRecord;
    m_pushed.erase(std::remove_if(m_pushed.begin(), m_pushed.end(), [old](const auto& p) { return p.get() == old; }),
                   m_pushed.end());
    s.pRecord = copy.get();
    s.order = std::move(state.order);
    s.seq = state.seq;
    s.bTwoLegs = state.bTwoLegs;
    m_pushed.push_back(std::move(copy));
    if (HasDisplayRows()) RebuildDisplayRows();
    return 1;
  }
  m_pushed.push_back(std::move(copy));
  m_states.insert(m_states.begin(), std::move(state));
  // The sort index names states by position: a new first row puts it out of date, so a sorted
  // grid sorts again (the new order takes its place by the key).
  const bool sorted = !m_sort.empty();
  m_sort.clear();
  if (sorted) Sort();
  else RebuildDisplayRows();
  return 2;
}

int CTradeReportSource::MergeResult(ITSResult* pResult, const CString& strOrderNo, std::string* pNumber) {
  const Records records = RecordsOf(m_nMarket, m_bFills);
  if (pResult == nullptr || records == nullptr) return -1;
  CPtrArray list;
  int done = 0;
  if (records(pResult, &list))
    for (INT_PTR i = 0; i < list.GetSize() && done == 0; ++i) {
      const auto* rec = static_cast<const YorvP_RECORD*>(list.GetAt(i));
      COrder o;
      if (!Import(rec, &o) || (!strOrderNo.IsEmpty() && o.OrderNo != strOrderNo)) continue;
      done = Merge(rec);
      if (done > 0 && pNumber != nullptr) *pNumber = (o.OrderNo.IsEmpty() ? o.OID : o.OrderNo).GetString();
    }
  return done;
}

void CTradeReportSource::RebuildDisplayRows() {
  m_display.clear();
  if (!HasDisplayRows()) return;
  auto add = [&](size_t s) {
    m_display.emplace_back(0, s);
    if (m_states[s].bTwoLegs) m_display.emplace_back(1, s);
  };
  if (!m_sort.empty()) {
    for (size_t s : m_sort) add(s);
  } else {
    for (size_t s = 0; s < m_states.size(); ++s) add(s);
  }
}

int CTradeReportSource::GetRowCount() const {
  return HasDisplayRows() ? static_cast<int>(m_display.size()) : static_cast<int>(m_states.size());
}

int CTradeReportSource::GetBandPosition(int nRow) const {
  if (nRow < 0) return -1;
  if (!HasDisplayRows()) return nRow;
  size_t state = 0;
  int sub = 0;
  if (!StateOfRow(nRow, &state, &sub)) return nRow;
  if (m_sort.empty()) return static_cast<int>(state);
  const auto at = std::find(m_sort.begin(), m_sort.end(), state);
  return at != m_sort.end() ? static_cast<int>(at - m_sort.begin()) : -1;
}

bool CTradeReportSource::StateOfRow(int nRow, size_t* pState, int* pSub) const {
  if (nRow < 0 || nRow >= GetRowCount()) return false;
  if (HasDisplayRows()) {
    *pSub = m_display[static_cast<size_t>(nRow)].first;
    *pState = m_display[static_cast<size_t>(nRow)].second;
  } else {
    *pSub = 0;
    *pState = !m_sort.empty() && static_cast<size_t>(nRow) < m_sort.size() ? m_sort[static_cast<size_t>(nRow)]
                                                                         : static_cast<size_t>(nRow);
  }
  return *pState < m_states.size();
}

std::optional<CTradeReportRowOrder> CTradeReportSource::GetOrderAt(int nRow) const {
  size_t state = 0;
  int sub = 0;
  if (!StateOfRow(nRow, &state, &sub)) return std::nullopt;
  CTradeReportRowOrder out;
  out.nSub = sub;
  out.order = m_states[state].order;
  return out;
}

const COrder* CTradeReportSource::OrderOfRow(int nRow, int* pSub) const {
  size_t state = 0;
  int sub = 0;
  if (!StateOfRow(nRow, &state, &sub)) return nullptr;
  if (pSub != nullptr) *pSub = sub;
  return &m_states[state].order;
}

int CTradeReportSource::FindRow(const CString& strOrderNo) const {
  for (int r = 0; r < GetRowCount(); ++r) {
    size_t state = 0;
    int sub = 0;
    if (StateOfRow(r, &state, &sub) && sub == 0 && m_states[state].number == strOrderNo.GetString()) return r;
  }
  return -1;
}

BOOL CTradeReportSource::IsRowCheckable(int nRow) const {
  // Only an order that can still be cancelled, on its own row.
  if (m_bFills) return FALSE;
  int sub = 0;
  const COrder* order = OrderOfRow(nRow, &sub);
  return order != nullptr && sub == 0 && StillWorks(*order);
}

BOOL CTradeReportSource::IsRowChecked(int nRow) const {
  size_t state = 0;
  int sub = 0;
  return !m_bFills && StateOfRow(nRow, &state, &sub) && sub == 0 && m_states[state].nChecked == 1 && IsRowCheckable(nRow);
}

void CTradeReportSource::SetRowChecked(int nRow, BOOL bChecked) {
  size_t state = 0;
  int sub = 0;
  if (!IsRowCheckable(nRow) || !StateOfRow(nRow, &state, &sub)) return;
  m_states[state].nChecked = bChecked ? 1 : 0;
  ++m_nGeneration;
}

void CTradeReportSource::CheckRows(int nWhich) {
  if (m_bFills) return;
  for (int r = 0; r < GetRowCount(); ++r) {
    if (!IsRowCheckable(r)) continue;
    BOOL on = nWhich == 0;
    if (nWhich == 2 || nWhich == 3)
      if (const COrder* order = OrderOfRow(r)) on = order->BS == (nWhich == 2 ? 'B' : 'S');
    SetRowChecked(r, on);
  }
  ++m_nGeneration;
}

std::vector<COrder> CTradeReportSource::CollectCheckedOrders() const {
  std::vector<COrder> out;
  for (int r = 0; r < GetRowCount(); ++r)
    if (IsRowChecked(r))
      if (auto row = GetOrderAt(r)) out.push_back(std::move(row->order));
  return out;
}

std::vector<size_t> TradeReportNaturalOrder(int nMarket, bool bFills, const std::vector<long long>& times,
                                            const std::vector<bool>& first) {
  std::vector<size_t> order(times.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Newest first, as the pushes add theirs. Of orders of the same second the later one comes
  // first (the answer lists those in the order they came), except the day's Hong Kong orders,
  // which keep the answer's order among themselves.
  if (nMarket != 2 || bFills) std::reverse(order.begin(), order.end());
  // The rows marked to go first (the Hong Kong orders still waiting for their session) head the
  // list, newest first among themselves too.
  auto leads = [&first](size_t i) { return i < first.size() && first[i]; };
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (leads(a) != leads(b)) return leads(a);
    return times[a] > times[b];
  });
  return order;
}

std::vector<int> StockOrderCommands(const COrder& o) {
  // The ones its service allows: cancel, change the quantity, and change the price except for
  // odd lots (trade types 1, 2 and 11) and a market order.
  std::vector<int> out;
  if ((o.Flags & ORDER_FLAG_CANCELLABLE) != 0) out.push_back(6901);
  if ((o.Flags & ORDER_FLAG_MODIFIABLE) != 0) out.push_back(6902);
  if ((o.Flags & ORDER_FLAG_PRICE_MODIFIABLE) != 0 && o.TT != 1 && o.TT != 2 && o.TT != 11 && o.PT != 4)
    out.push_back(6903);
  return out;
}

std::vector<int> FutOptOrderCommands(const COrder& o) {
  // A two-leg options order (kind 3) changes its lots only at the market price and never its
  // price; a market order's price changes only while it stays in force for the day (ROD).
  std::vector<int> out;
  const bool market = o.PT == 4;
  if ((o.Flags & ORDER_FLAG_CANCELLABLE) != 0) out.push_back(6901);
  if ((o.Flags & ORDER_FLAG_MODIFIABLE) != 0 && (o.DealType != 3 || market)) out.push_back(6902);
  if ((o.Flags & ORDER_FLAG_PRICE_MODIFIABLE) != 0 && o.DealType != 3 && (!market || o.Cond == 'R'))
    out.push_back(6903);
  return out;
}

bool CTradeReportSource::StillWorks(const COrder& o) const {
  // An order works while lots are left and its service marks it cancellable.
  return o.RemainVol > 0 && (o.Flags & ORDER_FLAG_CANCELLABLE) != 0;
}

std::vector<std::pair<int, CString>> CTradeReportSource::GetCellButtons(int nRow) const {
  std::vector<std::pair<int, CString>> out;
  if (m_bFills) return out;
  int sub = 0;
  const COrder* order = OrderOfRow(nRow, &sub);
  // A Hong Kong order is cancelled from here, never changed; a second leg's row acts through
  // its order's row.
  if (order == nullptr || sub != 0) return out;
  if (m_nMarket == 0) {
    // An order of a symbol the service cannot take is acted on by none of them.
    if (!order->IsValidSymbol()) return out;
    for (int command : StockOrderCommands(*order))
      out.emplace_back(command, TradeString(command == 6901   ? kStrCancelButton
                                            : command == 6902 ? kStrModifyButton
                                                              : kStrModifyPrice));
    return out;
  }
  if (m_nMarket == 1) {
    // The service's action flags alone decide, as for a stock order.
    for (int command : FutOptOrderCommands(*order))
      out.emplace_back(command, TradeString(command == 6901   ? kStrCancelButton
                                            : command == 6902 ? kStrModifyButton
                                                              : kStrModifyPrice));
    return out;
  }
  // An overseas order is cancelled while it works; a pre-order the brokerage holds for a later
  // session is deleted by its own cancel.
  if (StillWorks(*order)) out.emplace_back(6901, TradeString(kStrCancelButton));
  else if ((order->Flags & ORDER_FLAG_PRE_CANCELLABLE) != 0) out.emplace_back(6918, TradeString(kStrCancelButton));
  return out;
}

std::vector<std::pair<int, CString>> CTradeReportSource::GetShownCellButtons(int nRow, std::vector<bool>* pEnabled) const {
  std::vector<std::pair<int, CString>> out;
  if (pEnabled != nullptr) pEnabled->clear();
  if (m_bFills) return out;
  int sub = 0;
  if (OrderOfRow(nRow, &sub) == nullptr) return out;
  const auto allowed = GetCellButtons(nRow);
  auto add = [&](int command, UINT caption) {
    const bool on = std::any_of(allowed.begin(), allowed.end(), [command](const auto& b) { return b.first == command; });
    out.emplace_back(command, TradeString(caption));
    if (pEnabled != nullptr) pEnabled->push_back(on);
  };
  if (m_nMarket == 0 || m_nMarket == 1) {
    add(6901, kStrCancelButton);
    add(6902, kStrModifyButton);
    add(6903, kStrModifyPrice);
    return out;
  }
  // A foreign order's one button: its cancel, or the pre-order's own cancel.
  add(allowed.empty() ? 6901 : allowed.front().first, kStrCancelButton);
  return out;
}

std::vector<std::pair<int, CString>> CTradeReportSource::GetDetailButtons(int nRow) const {
  std::vector<std::pair<int, CString>> out;
  if (m_bFills || GetColumnTable().nDetail < 0) return out;
  int sub = 0;
  const COrder* order = OrderOfRow(nRow, &sub);
  if (order != nullptr && sub == 0 && order->StatusKind == 1) out.emplace_back(6914, CString());
  return out;
}

int CTradeReportSource::HitCellButton(int nRow, int nItem, int nCellLeft, int x) const {
  const CTradeReportColumnTable& table = GetColumnTable();
  if (nItem < 0 || (nItem != table.nButtons && nItem != table.nDetail)) return 0;
  const bool detail = nItem == table.nDetail;
  std::vector<bool> enabled;
  const auto buttons = detail ? GetDetailButtons(nRow) : GetShownCellButtons(nRow, &enabled);
  // Where the cell draws them: slots of one width from the cell's left edge.
  const int width = detail ? CTradeReportDetailItem::kSlotWidth
                    : m_nMarket == 2 ? CTradeReportButtonsItem::kCancelButtonWidth
                                     : CTradeReportButtonsItem::kButtonWidth;
  const int offset = x - nCellLeft;
  if (offset < 0) return 0;
  const size_t i = static_cast<size_t>(offset / width);
  // A disabled button takes no click.
  if (i < enabled.size() && !enabled[i]) return 0;
  return i < buttons.size() ? buttons[i].first : 0;
}

BOOL CTradeReportSource::IsActionCell(int nItem, int nRow) const {
  if (m_bFills || nItem != GetColumnTable().nStatus) return FALSE;
  int sub = 0;
  // A plain status is no link: a click on it opens nothing (its order's detail is the detail
  // button's).
  const COrder* order = OrderOfRow(nRow, &sub);
  // A futures or options order refused at a price links to why.
  return order != nullptr && sub == 0 && (order->StatusKind != 1 || (m_nMarket == 1 && order->RejectFlag));
}

int CTradeReportSource::SetSortColumn(CXTPReportColumn* pColumn) {
  if (pColumn != nullptr && !pColumn->IsSortable()) return 1;
  m_nSortColumn = pColumn != nullptr ? pColumn->GetItemIndex() : -1;
  return 1;
}

void CTradeReportSource::Sort() {
  auto* header = m_pGrid != nullptr ? dynamic_cast<CCustomReportHeader*>(m_pGrid->GetReportHeader()) : nullptr;
  if (header == nullptr) return;
  m_sort.clear();
  const int direction = header->GetSortDirection();
  if (direction != 0 && m_nSortColumn != -1) {
    std::vector<std::pair<size_t, std::pair<CTradeReportSortKey, CTradeReportSortKey>>> entries;
    entries.reserve(m_states.size());
    for (size_t i = 0; i < m_states.size(); ++i) {
      std::pair<CTradeReportSortKey, CTradeReportSortKey> key = TradeReportSortKeyOf(m_nMarket, m_bFills, m_nSortColumn, m_states[i].order);
      // Without a second key the ties keep the natural order (newest first).
      if (key.second.empty) key.second = CTradeReportSortKey::Of(CTradeReportSortKey::kInteger, 0);
      entries.emplace_back(i, std::move(key));
    }
    std::stable_sort(entries.begin(), entries.end(), [direction](const auto& a, const auto& b) {
      int r = a.second.first.Compare(b.second.first);
      if (r == 0) r = a.second.second.Compare(b.second.second);
      return direction > 0 ? r < 0 : r > 0;
    });
    m_sort.reserve(entries.size());
    for (const auto& e : entries) m_sort.push_back(e.first);
  }
  RebuildDisplayRows();
  ++m_nGeneration;
  ShowRows();
}

BOOL CTradeReportSource::MarkNewest(long long* pLast) {
  long long newest = *pLast;
  for (const RowState& s : m_states) newest = std::max(newest, s.seq);
  const bool changed = newest > *pLast;
  *pLast = newest;
  // Only the newest keeps its mark.
  for (RowState& s : m_states) s.bMarked = changed && s.seq == newest;
  ++m_nGeneration;
  return changed;
}

void CTradeReportSource::MarkOrder(const CString& strOrderNo, long long* pLast) {
  for (RowState& s : m_states)
    if (s.number == strOrderNo.GetString()) {
      s.bMarked = true;
      *pLast = std::max(*pLast, s.seq);
    }
  ++m_nGeneration;
}

void CTradeReportSource::ClearMarks(long long threshold) {
  for (RowState& s : m_states)
    if (s.seq <= threshold) s.bMarked = false;
  ++m_nGeneration;
}

BOOL CTradeReportSource::IsRowMarked(int nRow) const {
  size_t state = 0;
  int sub = 0;
  return StateOfRow(nRow, &state, &sub) && m_states[state].bMarked;
}

int CTradeReportSource::GetMarkedRow() const {
  for (int r = 0; r < GetRowCount(); ++r)
    if (IsRowMarked(r)) return r;
  return -1;
}

void CTradeReportSource::ShowRows() {
  ++m_nGeneration;
  if (m_pGrid == nullptr) return;
  const int count = GetRowCount();
  if (count == 0) {
    if (m_pGrid->IsVirtualMode()) m_pGrid->SetVirtualMode(nullptr, 0);
  } else if (m_pGrid->IsVirtualMode() && m_pGrid->GetRecords()->GetCount() == count) {
    // Same count: the record reads the rows anew when they are drawn.
  } else {
    m_pGrid->SetVirtualMode(MakeRecord(), count);
  }
  if (m_pGrid->GetSafeHwnd()) {
    m_pGrid->Populate();
    m_pGrid->RedrawControl();
  }
}

#define TRADE_REPORT_SOURCE_RECORD(Source, Record) \
  CStockTradeRec* Source::MakeRecord() {                                                     \
    return new Record(new COrder, this, m_pController == nullptr || !m_pController->IsQuickReportHost()); \
  }
TRADE_REPORT_SOURCE_RECORD(CStockOrderSource, CQuickStockAuthQuery)
TRADE_REPORT_SOURCE_RECORD(CFutOptOrderSource, CQuickFutOptAuthQuery)
TRADE_REPORT_SOURCE_RECORD(COverseasOrderSource, CQuickOverseasAuthQuery)
TRADE_REPORT_SOURCE_RECORD(CStockMatchSource, CQuickStockMatchQuery)
TRADE_REPORT_SOURCE_RECORD(CFutOptMatchSource, CQuickFutOptMatchQuery)
TRADE_REPORT_SOURCE_RECORD(COverseasMatchSource, CQuickOverseasMatchQuery)
#undef TRADE_REPORT_SOURCE_RECORD

std::unique_ptr<CTradeReportSource> MakeTradeReportSource(int nMarket, bool bFills, CLombReportCtrl* pGrid,
                                                          CTradeReportController* pController) {
  switch (nMarket * 2 + (bFills ? 1 : 0)) {
    case 0: return std::make_unique<CStockOrderSource>(pGrid, pController);
    case 1: return std::make_unique<CStockMatchSource>(pGrid, pController);
    case 2: return std::make_unique<CFutOptOrderSource>(pGrid, pController);
    case 3: return std::make_unique<CFutOptMatchSource>(pGrid, pController);
    case 4: return std::make_unique<COverseasOrderSource>(pGrid, pController);
    case 5: return std::make_unique<COverseasMatchSource>(pGrid, pController);
    default: return nullptr;
  }
}
