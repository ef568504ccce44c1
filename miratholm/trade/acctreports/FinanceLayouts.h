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

 protected:
  const char* m_settingValue;
};

class CFinanceDetailPreLayout : public CFinanceQueryPreLayout {
 public:
  static constexpr const char* kLayoutName = "CFinanceDetailPreData";
  CFinanceDetailPreLayout(CAuthMatchReportCtrl* pGrid, const CReportFontSet* pFonts, const char* settingValue)
      : CFinanceQueryPreLayout(pGrid, pFonts, settingValue) {}

  static const std::vector<CString>& Keys();
  static CString Caption(int i);
  static int Align(int i);

  void SaveLayout() override;
  const std::vector<CString>& GetColumnKeys() override { return Keys(); }
  BOOL AddColumns() override;
  BOOL LoadRecords(const COrderHelper& answer, CStockkeyPoolMgr* pPool, ReportColorStylePtr colors) override;
};
