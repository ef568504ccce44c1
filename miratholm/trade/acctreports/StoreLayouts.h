// The inventory's page as a layout handler: one row per holding (symbol, live price and change
// ratio, then for the cash, agent and certificate positions the previous, bought, sold, remaining
// and usable shares, and the remaining shares of all three), under a header that names each
// position kind above its five columns.
#pragma once
#include <vector>

#include "miratholm/trade/acctreports/CReportLayoutHandler.h"

class CStoreQueryLayout : public CReportLayoutHandler {
 public:
  static constexpr const char* kLayoutName = "CStoreQueryData";
  // settingValue: the window's stored layout value ("ReportViewProperty").
  CStoreQueryLayout(CAuthMatchReportCtrl* pGrid, const CReportFontSet* pFonts, const char* settingValue)
      : CReportLayoutHandler(pGrid, pFonts), m_settingValue(settingValue) {}

  static const std::vector<CString>& Keys();
  static CString Caption(int i);
  // The column's name in the column menu: a position's column with its kind.
  static CString MenuCaption(int i);
  static int Align(int i) { return i == 0 ? DT_LEFT : DT_RIGHT; }
  static int Width(int) { return 60; }

  void SaveLayout() override;
  CString GetTitle() override;
  void ApplyColors(ReportColorStylePtr colors) override;
  COLORREF GetColumnColor(UINT nItemId, ReportColorStylePtr colors, BOOL bFlag) override;
  const std::vector<CString>& GetColumnKeys() override { return Keys(); }
  // The grouped titles: the position kinds above their columns.
  BOOL SetupHeader() override;
  BOOL AddColumns() override;
  BOOL LoadRecords(const COrderHelper& answer, CStockkeyPoolMgr* pPool, ReportColorStylePtr colors) override;
  // A symbol's quote: the live price and change ratio of its rows, in place; TRUE when one
  // changed.
  BOOL OnQuote(void* pContext, CStockkeyPoolMgr* pPool, const CString& symbol, ReportColorStylePtr colors) override;
  // Every row's live cells from its own key.
  BOOL UpdateAllQuotes(void* pContext, CStockkeyPoolMgr* pPool, ReportColorStylePtr colors) override;
  // Whether a row shows the symbol of the pooled key.
  BOOL IsSymbolShown(void* pContext, CStockkeyPoolMgr* pPool, const CString& symbol) override;

 private:
  const char* m_settingValue;
};
