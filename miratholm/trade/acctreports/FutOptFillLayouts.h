// The futures and options fill report's page as a layout handler: one CMatchFutOptQueryRec per
// order with its fills summed (a combination's second leg a line under it): time, order number,
// contract, side, offset, note, the order's price and contracts, the state, the fills' price and
// contracts, the contracts left, the live price of the pooled quote and the source.
#pragma once
#include <vector>

#include "miratholm/trade/acctreports/CReportLayoutHandler.h"

class CMatchFutOptQueryLayout : public CReportLayoutHandler {
 public:
  static constexpr const char* kLayoutName = "CMatchFutOptQueryData";
  // settingValue: the window's stored layout value ("ReportViewProperty").
  CMatchFutOptQueryLayout(CAuthMatchReportCtrl* pGrid, const CReportFontSet* pFonts, const char* settingValue)
      : CReportLayoutHandler(pGrid, pFonts), m_settingValue(settingValue) {}

  static const std::vector<CString>& Keys();
  static CString Caption(int i);
  static int Align(int i);

  void SaveLayout() override;
  CString GetTitle() override;
  void ApplyColors(ReportColorStylePtr colors) override;
  // The futures figures' captions in the figure colour, any other in the text colour.
  COLORREF GetColumnColor(UINT nItemId, ReportColorStylePtr colors, BOOL bFlag) override;
  const std::vector<CString>& GetColumnKeys() override { return Keys(); }
  // The fills read as a list: no grid lines either way.
  BOOL SetupPaintManager() override { return InstallPainterWithoutLines(); }
  BOOL AddColumns() override;
  // The rows of the answer's futures fills, each on its contracts' pooled keys ("--" for a
  // contract without a quote).
  BOOL LoadRecords(const COrderHelper& answer, CStockkeyPoolMgr* pPool, ReportColorStylePtr colors) override;
  // A contract's quote: the live price of the rows (and second legs) on its pooled key, in place;
  // TRUE when one changed.
  BOOL OnQuote(void* pContext, CStockkeyPoolMgr* pPool, const CString& symbol, ReportColorStylePtr colors) override;
  // Every row's live price from its own key.
  BOOL UpdateAllQuotes(void* pContext, CStockkeyPoolMgr* pPool, ReportColorStylePtr colors) override;
  // Whether a row (or a second leg) shows the contract of the pooled key.
  BOOL IsSymbolShown(void* pContext, CStockkeyPoolMgr* pPool, const CString& symbol) override;

 private:
  const char* m_settingValue;
};

// The quotes' id of a contract the report names by its code.
CString ReportContractQuoteId(const CString& symbol);
