// The edition's stock positions of an account (the trade API's position list): each position,
// or (merged, the first mode) each account, kind and stock together with their summed shares and
// the average of their prices, valued live at the stock's last price from the quotes: market
// value, the last and reference prices and the unrealised gain, and their total.
//
// UI thread only.
#pragma once
#include <vector>

#include "miratholm/trade/broker/CHolmAccountView.h"

struct BrevPositionRow {
  CString account, symbol, name;
  int kind = 0;  // the answer's kind: 0 cash, 1 and 3 margin, 2 and 4 short
  int qty = 0;
  double price = 0, financed = 0, shortAmount1 = 0, shortAmount2 = 0, value = 0, ratio = 0;
  double cost = 0;  // qty × price summed over the merged rows
  // The kind as shown: 0 cash, 5 margin purchase, 6 short sale.
  int DisplayKind() const { return kind == 1 || kind == 3 ? 5 : kind == 2 || kind == 4 ? 6 : 0; }
};
// The positions of the records, one row each or (bMerged) one per account, kind and stock in the
// order of their first row: shares and amounts summed, the price the summed cost over the summed
// shares cut (not rounded) to hundredths.
std::vector<BrevPositionRow> BuildBrevPositionRows(const std::vector<YorvP_RECORD>& records, bool bMerged);
// A position's market value and unrealised gain at a price: cash q × p; margin q × p less what
// is financed; short the deposit and proceeds less q × p; the gain (p − price) × q, the other way
// round for a short sale.
double BrevPositionValue(const BrevPositionRow& row, double dPrice);
double BrevPositionGain(const BrevPositionRow& row, double dPrice);

class CViewBrevStockHoldingDetail : public CHolmAccountView {
  DECLARE_DYNCREATE(CViewBrevStockHoldingDetail)
 public:
  CViewBrevStockHoldingDetail();
  bool IsMerged() const { return GetKindItem() != 0; }
  const std::vector<BrevPositionRow>& GetShownRows() const { return m_rows; }
  // The last price a row is valued at (0 without a quote); tests give their own.
  virtual double LastPrice(const CString& strSymbol, double* pReference);
  // Reads the prices again and values the rows; the total gain.
  double RefreshQuotes();
  // The display text of the account-combo entry of an account id; empty when none offers it.
  CString AccountDisplayText(const CString& strAccount);
  // The file names each row's account even where a single account hides its column.
  BOOL BuildCsv(CString& out) override;

 protected:
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  BOOL CopyAnswerRecords(ITSResult* pResult, std::vector<YorvP_RECORD>* pRecords) override;
  int AddRows(ITSResult* pResult) override;
  // The account's percentage goes with the rows it came from: a rebuild that shows none, or a
  // lost service, leaves no percentage behind.
  void ResetRows() override {
    m_rows.clear();
    m_dRatio = 0;
  }
  void GetSummary(std::vector<std::pair<CString, CString>>& pairs) override;
  int GetGivingColumn() const override { return 1; }
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnQuote(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
  std::vector<BrevPositionRow> m_rows;
  double m_dRatio = 0;  // the account's percentage of the first row
};
