// The financing report's page as a layout handler: the open margin positions, one row each
// (symbol, kind, shares, date, financed amount or deposit, collateral, the ratio at the day's
// close, the ratio now, the price), the ratio and price "--" until the symbol has a price. The
// financing detail (the windows of sales-menu kind 0) shows the fills behind the positions
// instead: symbol, kind, filled shares, fill price, fill date, the two amounts, the stored ratio,
// the ratio now and the price.
#pragma once
#include <vector>

#include "miratholm/trade/acctreports/CReportLayoutHandler.h"

class CFinanceQueryPreLayout : public CReportLayoutHandler {
 public:
  static constexpr const char* kLayoutName = "CFinanceQueryPreData";
  // settingValue: the window's stored layout value ("ReportViewProperty").
  CFinanceQueryPreLayout(CAuthMatchReportCtrl* pGrid, const CReportFontSet* pFonts, const char* settingValue)
      : CReportLayoutHandler(pGrid, pFonts), m_settingValue(settingValue) {}

  static const std::vector<CString>& Keys();
  static CString Caption(int i);
  static int Align(int i);

  void SaveLayout() override;
  CString GetTitle() override;
  void ApplyColors(ReportColorStylePtr colors) override;
  COLORREF GetColumnColor(UINT nItemId, ReportColorStylePtr colors, BOOL bFlag) override;
  const std::vector<CString>& GetColumnKeys() override { return Keys(); }
  BOOL AddColumns() override;
  BOOL LoadRecords(const COrderHelper& answer, CStockkeyPoolMgr* pPool, ReportColorStylePtr colors) override;
  // The live price (field 48, "--" without one) and the ratio at that price of the rows of one
  // symbol, or of every row; a two-leg order's row (kinds 3 and 6) keeps its cells.
  BOOL OnQuote(void* pAnswer, CStockkeyPoolMgr* pPool, const CString& symbol, ReportColorStylePtr colors) override;
  BOOL UpdateAllQuotes(void* pAnswer, CStockkeyPoolMgr* pPool, ReportColorStylePtr colors) override;
  BOOL IsSymbolShown(void* pAnswer, CStockkeyPoolMgr* pPool, const CString& symbol) override;

 protected:
  // The row's live cells from the key: TRUE when the row has them.
  BOOL SetLiveCells(CXTPReportRecord* rec, CStockKey* key) const;

  const char* m_settingValue;
  // The item of the ratio cell; the price cell follows it.
  int m_nRatioItem = 7;
};

class CFinanceDetailPreLayout : public CFinanceQueryPreLayout {
 public:
  static constexpr const char* kLayoutName = "CFinanceDetailPreData";
  CFinanceDetailPreLayout(CAuthMatchReportCtrl* pGrid, const CReportFontSet* pFonts, const char* settingValue)
      : CFinanceQueryPreLayout(pGrid, pFonts, settingValue) {
    m_nRatioItem = 8;
  }

  static const std::vector<CString>& Keys();
  static CString Caption(int i);
  static int Align(int i);

  void SaveLayout() override;
  const std::vector<CString>& GetColumnKeys() override { return Keys(); }
  BOOL AddColumns() override;
  BOOL LoadRecords(const COrderHelper& answer, CStockkeyPoolMgr* pPool, ReportColorStylePtr colors) override;
};
