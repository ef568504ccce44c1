// COpenInterestModel: the data part of the futures open-interest dialog. It builds the request
// for the open positions of one account, reads the answer into orders, keeps the positions of
// the chosen trade type, merges equal positions into one row each, keeps the rows' gains from
// the contracts' quotes and builds the closing order of a position. It has no window: the dialog
// forwards its answers, quote notices and clicks to it.
//
// UI thread only.
#pragma once
#include <vector>

#include "clientlibs/goxTrade/COrder.h"

class CLombReportCtrl;
class COpenInterestDlg;
class ITSObject;
class ITSRequest;
class ITSResult;

class COpenInterestModel {
 public:
  explicit COpenInterestModel(COpenInterestDlg* pDlg);
  virtual ~COpenInterestModel();
  COpenInterestModel(const COpenInterestModel&) = delete;
  COpenInterestModel& operator=(const COpenInterestModel&) = delete;

  // Every column, or all but the gains (the currency is not touched); 0 without a report.
  virtual int ShowColumns(BOOL bAll);
  // Keeps a position that passed the trade-type filter (the filter class says which).
  virtual BOOL KeepPosition(std::vector<COrder>& positions, const COrder& order, int nFilterClass);
  // A merged position's row; none for a quantity below 1.
  virtual BOOL AddRow(const COrder& order);

  int GetTradeType() const { return m_nTradeType; }
  void SetTradeType(int nTradeType) { m_nTradeType = nTradeType; }
  // 1 an automatic query, 0 the user's; the request carries it.
  int GetAutoFlag() const { return m_nAuto; }
  void SetAutoFlag(int nAuto) { m_nAuto = nAuto; }
  void SetReport(CLombReportCtrl* pReport) { m_pReport = pReport; }
  void SetDialog(COpenInterestDlg* pDlg) { m_pDlg = pDlg; }
  // Rows were added and the report still has to show them.
  BOOL IsRefreshPending() const { return m_bRefreshPending; }
  void ClearRefreshPending() { m_bRefreshPending = FALSE; }

  // Whether positions of trade type t show under the model's trade type m: its own, every one
  // under 7 or 300, the options pairs (8) under options (6), the futures pairs (10) under
  // futures (5).
  static BOOL AcceptsTradeType(int m, int t);
  // The class of positions a trade type lists: 1 one leg (5, 6, 7), 2 pairs (8, 10), 3 all (300).
  static int FilterClass(int m);
  // The trade day (yyyymmdd) the positions of a trade type are asked for: the service's trade
  // date of that type's date type, else this machine's today.
  static int QueryTradeDate(const CString& strTSID, int nTradeType);

  // The request of the positions of the model's trade type on the day given: {date, trade-type
  // class, auto flag}. FALSE when none can be made.
  BOOL MakeRequest(ITSObject* pObject, ITSRequest** ppRequest, int nDate) const;
  // Reads an answer: every position that imports, for the account (its id and shown name) of
  // the service. FALSE when the answer is failed or unreadable: it then holds no position.
  BOOL ReadAnswer(ITSResult* pResult, const CString& strAccount, const CString& strAccountName, const CString& strTSID);
  // The rows of the last answer under the trade type: kept positions, merged, one row each.
  BOOL BuildRows();
  const std::vector<COrder>& GetPositions() const { return m_positions; }
  // A quote notice of the symbol: the rows whose first contract it is take its price again.
  // TRUE when a row's gain was read again.
  BOOL OnQuote(const CString& strSymbol);
  // The closing order of the row's position for a click on its column (2, the quantity):
  // the other side (of each leg), at the fitting price, offset "close". FALSE when the position's
  // trade type makes none.
  BOOL OrderFromCell(int nColumn, const COrder& position, COrder* pOrder) const;

 private:
  COpenInterestDlg* m_pDlg;
  CLombReportCtrl* m_pReport = nullptr;
  int m_nTradeType = 7;
  int m_nAuto = 1;
  BOOL m_bRefreshPending = FALSE;
  std::vector<COrder> m_answer;     // every position of the last readable answer
  std::vector<COrder> m_positions;  // the positions the trade type keeps, before merging
};
