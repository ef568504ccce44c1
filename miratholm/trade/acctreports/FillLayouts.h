// The pages of the fill report as layout handlers. All five show the account's fills in the same
// columns (time, order number, side, symbol, shares, price, amount, fills, fee, tax, net) and
// keep their layouts apart; they differ in how the fills become rows:
//
//   CMatchSortLayout             page 0, fills by time
//   CMatchQueryLayout            page 2, the fill query, newest first
//   CMatchTradeMergerLayout      page 3, fills merged per order
//   CMatchByAuthNoLayout         page 4, grouped by order number, the fills under each order
//   CMatchStatisticsByBSLayout   page 5, summed by buy and sell, a row per symbol
#pragma once
#include <memory>
#include <vector>

#include "miratholm/trade/acctreports/CReportLayoutHandler.h"
#include "miratholm/trade/reports/FillReportData.h"

// A report message's fill as the fill report's pages take it, with its fee and tax.
ReportFill ToReportFill(const ReportMessageFill& fill);

// The page's place in the cycle 0, 2, 3, 4, 5 (0-4).
int FillPageIndex(int page);
// What a fill (or a row of fills) of the side leaves the account: a sale its amount less its fee
// and tax, a purchase minus its amount, fee and tax.
double FillNet(char side, double amount, double fee, long long tax);

class CFillLayout : public CReportLayoutHandler {
 public:
  // settingValue: the window's stored layout value ("ReportViewProperty").
  CFillLayout(CAuthMatchReportCtrl* pGrid, const CReportFontSet* pFonts, int page, const char* settingValue);

  static const std::vector<CString>& Keys();
  static CString Caption(int i);
  static int Align(int i) { return i >= 4 ? DT_RIGHT : i == 2 ? DT_CENTER : DT_LEFT; }
  static int Width(int i) { return i == 2 || i == 7 ? 50 : 90; }
  // The section of the page's columns in the stored layout text.
  static const char* LayoutName(int page);

  int GetPage() const { return m_nPage; }
  void SaveLayout() override;
  CString GetTitle() override;
  void ApplyColors(ReportColorStylePtr colors) override;
  COLORREF GetColumnColor(UINT nItemId, ReportColorStylePtr colors, BOOL bFlag) override;
  const std::vector<CString>& GetColumnKeys() override { return Keys(); }
  BOOL AddColumns() override;
  BOOL LoadRecords(const COrderHelper& answer, CStockkeyPoolMgr* pPool, ReportColorStylePtr colors) override;

 private:
  int m_nPage;
  const char* m_settingValue;
};

class CMatchSortLayout : public CFillLayout {
 public:
  CMatchSortLayout(CAuthMatchReportCtrl* g, const CReportFontSet* f, const char* s) : CFillLayout(g, f, 0, s) {}
};
class CMatchQueryLayout : public CFillLayout {
 public:
  CMatchQueryLayout(CAuthMatchReportCtrl* g, const CReportFontSet* f, const char* s) : CFillLayout(g, f, 2, s) {}
};
class CMatchTradeMergerLayout : public CFillLayout {
 public:
  CMatchTradeMergerLayout(CAuthMatchReportCtrl* g, const CReportFontSet* f, const char* s) : CFillLayout(g, f, 3, s) {}
};
class CMatchByAuthNoLayout : public CFillLayout {
 public:
  CMatchByAuthNoLayout(CAuthMatchReportCtrl* g, const CReportFontSet* f, const char* s) : CFillLayout(g, f, 4, s) {}
};
class CMatchStatisticsByBSLayout : public CFillLayout {
 public:
  CMatchStatisticsByBSLayout(CAuthMatchReportCtrl* g, const CReportFontSet* f, const char* s) : CFillLayout(g, f, 5, s) {}
};

// The handler of a page (any other stored page is page 0's).
std::unique_ptr<CFillLayout> MakeFillLayout(int page, CAuthMatchReportCtrl* pGrid, const CReportFontSet* pFonts,
                                            const char* settingValue);
