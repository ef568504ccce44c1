// COrderHelper: a report window's answer store. It takes what the window's queries answered:
// the blocks of the report service (the credit header "F031", the margin header "F040", the
// futures figures "Q011", the credit positions "F023", the holdings "F011", the futures
// positions "Q030", "Q050" and "Q020") and the account's report messages, decodes them into
// the trade library's records (ReportAnswers.h) and lets the window's page handlers view them.
// A view is null while nothing of its kind was stored (the page has nothing to show). A block
// that cannot be read leaves what the store held of its kind as it was. The views the window
// keeps current with live prices hand out their records for writing. UI thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/ReportAnswers.h"

class IMSGData;

// Which of the account's messages a window holds, as the message service numbers them (its last
// sequence, its count and a third number); all 0 while it holds none. The window's message
// query names them, so that the service sends only what follows.
struct CMsgStatus {
  int32_t first = 0, second = 0, third = 0;
};

// A price group of the fill report: its fills (COrder: OrderNo, ProdID, ProdName, BS, OT the
// credit kind, TT, Price the fill price, MatchVol the quantity, Amt[0] the amount, Amt[1] the
// fee, IntAmt[1] the tax, InfoText the time, FillCount) and its buy and sell totals (average
// prices weighted by quantity, 0 without that side).
struct CGroupOrderMatch {
  std::vector<COrder> fills;
  double buyAvgPrice = 0, buyAmount = 0, sellAvgPrice = 0, sellAmount = 0;
  int32_t buyQty = 0, sellQty = 0;
};
using CGroupOrderMatchVector = std::vector<CGroupOrderMatch>;

// A stock order of the fill messages with its fills. order: OrderNo, ProdID, BS, OT, Price the
// order price, Vol the ordered quantity, QtyAry[0] the quantity left to fill after its last
// fill, StatusCode 500 while some is left and 501 once it is all filled, OrderTime, Source;
// fills in the order they came (MatchOrderOf, TradeTime the fill's time).
struct CStockOrderMatch {
  COrder order;
  std::vector<COrder> fills;
};
using CStockOrderMatchVector = std::vector<CStockOrderMatch>;

class COrderHelper {
 public:
  // The readers of one report message (a push record): a stock fill and a futures or options
  // fill; a reader that is not given takes nothing.
  struct MsgReaders {
    BOOL (*stockFill)(const std::string& record, ReportMessageFill* out) = nullptr;
    BOOL (*futOptFill)(const std::string& record, ReportFutOptFill* out) = nullptr;
  };
  enum { kHeaderCredit = 3, kHeaderMargin = 4, kHeaderFutures = 5 };

  COrderHelper() = default;
  explicit COrderHelper(MsgReaders readers) : m_readers(readers) {}

  void SetReportDate(int nDate) { m_nReportDate = nDate; }
  int GetReportDate() const { return m_nReportDate; }

  // A block's header (kHeaderCredit, kHeaderMargin: the header's bytes, the account's 10 first;
  // kHeaderFutures: the "Q011" record): 1 when it was read, 0 when not (the kind's header as it
  // was).
  int SetHeaderTDF(const char* pData, int nSize, int nType);
  // The credit header's text after the account, trimmed, and the margin header's.
  CString GetHeaderText(int nType) const;
  // The credit summary of the credit header; null without one.
  const CreditSummary* GetCreditSummary() const { return m_bCreditSummary ? &m_creditSummary : nullptr; }
  // The eight futures figures of "Q011"; null without them.
  const double* GetFuturesFigures() const { return m_bFigures ? m_figures : nullptr; }
  // The same figures, all 0 without them.
  const double (&FuturesFigures() const)[8] { return m_figures; }

  BOOL SetRecordCreditTDF(const char* pData, int nSize, int nRecordSize, int nCount);
  BOOL SetRecordStoreTDF(const char* pData, int nSize, int nRecordSize, int nCount);
  BOOL SetRecordOISummaryTDF(const char* pData, int nSize, int nRecordSize, int nCount);
  BOOL SetRecordOIDetailTDF(const char* pData, int nSize, int nRecordSize, int nCount);
  BOOL SetOffsetData(const char* pData, int nSize, int nRecordSize, int nCount);
  // The messages' fills follow those already held, each taken by the reader of its kind; the
  // futures fills are grouped by order again; the messages' status, when they name one, becomes
  // the store's.
  void SetMsgData(IMSGData* pData);
  void GetMsgStatus(CMsgStatus& status) const { status = m_msgStatus; }
  void SetMsgStatus(const CMsgStatus& status) { m_msgStatus = status; }
  void CleanMsgStatus() { m_msgStatus = CMsgStatus(); }

  void CleanHeader();
  void CleanHeaderFutOpt();
  void CleanCredit() { m_credit.clear(), m_bCredit = FALSE; }
  void CleanStore() { m_store.clear(), m_bStore = FALSE; }
  void CleanOISummary() { m_oiSummary.clear(), m_bOISummary = FALSE; }
  void CleanOIDetail() { m_oiDetail.clear(), m_bOIDetail = FALSE; }
  void CleanOffsetData() { m_offset.clear(), m_bOffset = FALSE; }
  void CleanMsgData();
  void CleanGroupOrderMatchData() { m_groups.clear(), m_priceGroups.clear(); }

  const std::vector<CCredit>* ViewLayoutCredit() const { return m_bCredit ? &m_credit : nullptr; }
  std::vector<CCredit>* ViewLayoutCredit() { return m_bCredit ? &m_credit : nullptr; }
  const std::vector<StockHolding>* ViewLayoutStore() const { return m_bStore ? &m_store : nullptr; }
  std::vector<StockHolding>* ViewLayoutStore() { return m_bStore ? &m_store : nullptr; }
  const CPairOrderVector* ViewLayoutOISummary() const { return m_bOISummary ? &m_oiSummary : nullptr; }
  const CPairOrderVector* ViewLayoutOIDetail() const { return m_bOIDetail ? &m_oiDetail : nullptr; }
  const CPairOrderVector* ViewLayoutOffset() const { return m_bOffset ? &m_offset : nullptr; }
  // The messages' stock fills: in the order they came, or with bSort by fill time (fills of
  // one time in that order).
  std::vector<ReportMessageFill> ViewLayoutMatch(BOOL bSort) const;
  const std::vector<ReportMessageFill>& GetMatchData() const { return m_fills; }
  const std::vector<ReportFutOptFill>& GetFutOptMatchData() const { return m_futOptFills; }
  // The futures fills by order, a combination's second leg as its child.
  const std::vector<CGroupOrder>* ViewLayoutAuthMatch() const { return m_futOptFills.empty() ? nullptr : &m_groups; }
  std::vector<CGroupOrder>* ViewLayoutAuthMatch() { return m_futOptFills.empty() ? nullptr : &m_groups; }
  // The stock fills by order, in the order of each order's placing time (orders of one time in
  // the order of their first fill); empty while no stock fill is stored.
  CStockOrderMatchVector ViewLayoutOrderMatch() const;
  // The stock fills in price groups (GroupMatchPrice); null while no stock fill is stored.
  const CGroupOrderMatchVector* ViewLayoutMatchPrice(int nType) const;
  // nType 0: a group per order number, in the order of each order's first fill, its fills as
  // they came. nType 1: a group of the buys, then one of the sells (a side without fills has
  // none; a fill of neither side is left out), each symbol's fills of the side summed into one
  // fill (in the order of the symbol's first fill: the quantity, amount, fee and tax added, the
  // price weighted by quantity, the latest time, FillCount the fills summed, no order number).
  static CGroupOrderMatchVector GroupMatchPrice(const std::vector<COrder>& fills, int nType);
  // A stock fill of the messages as the price groups hold it.
  static COrder MatchOrderOf(const ReportMessageFill& fill);
  // The day's margin fills of the stock fills (the twelve figures); FALSE when no messages were
  // stored.
  BOOL AuthMatchCalcSummary(MarginFillSummary& summary) const;

 private:
  MsgReaders m_readers;
  int m_nReportDate = 0;
  CString m_headerText[2];
  CreditSummary m_creditSummary;
  BOOL m_bCreditSummary = FALSE;
  double m_figures[8] = {};
  BOOL m_bFigures = FALSE;
  std::vector<CCredit> m_credit;
  std::vector<StockHolding> m_store;
  CPairOrderVector m_oiSummary, m_oiDetail, m_offset;
  BOOL m_bCredit = FALSE, m_bStore = FALSE, m_bOISummary = FALSE, m_bOIDetail = FALSE, m_bOffset = FALSE;
  std::vector<ReportMessageFill> m_fills;
  std::vector<ReportFutOptFill> m_futOptFills;
  std::vector<CGroupOrder> m_groups;
  // The last price view handed out (a view of the stored fills, made when asked for).
  mutable CGroupOrderMatchVector m_priceGroups;
  BOOL m_bMessages = FALSE;
  CMsgStatus m_msgStatus;
};
