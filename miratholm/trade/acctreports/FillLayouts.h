// The pages of the fill report as layout handlers, each keeping its own column layout:
//
//   CMatchSortLayout             page 0, the account's orders by the time they were placed, each
//                                with its first fill and its later fills as child rows
//   CMatchQueryLayout            page 2, the fill query, a row per fill with the symbol's live
//                                price, change and volume
//   CMatchTradeMergerLayout      page 3, each order's fills merged, its fills as child rows
//   CMatchByAuthNoLayout         page 4, grouped by order number
//   CMatchStatisticsByBSLayout   page 5, grouped by buy and sell, a row per symbol
//
// Pages 0, 2 and 3 build the trade rows' own records (CMatchSortRec, CMatchQueryRec,
// CMatchTradeMergerRec) from the answer store's order views. The grouped pages (4 and 5) have
// columns of their own (CGroupedFillLayout): each group's fill rows, then its buy and sell totals
// (a side that has fills) and a blank row, with the symbols' live prices.
#pragma once
#include <memory>
#include <vector>

#include "miratholm/trade/acctreports/CReportLayoutHandler.h"
#include "miratholm/trade/reports/FillReportData.h"

class CStockKey;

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
  // Lets go of the symbols its rows pooled (the pool outlives the handler).
  ~CFillLayout() override;

  // The keys of page 0, 2 or 3 (another page: page 0's), in the order of the row's cells.
  static const std::vector<CString>& Keys(int page);
  // The caption of a column as the page's table stands (its quantity captions as the last
  // AddColumns of any window set them).
  static CString Caption(int page, int i);
  // The page's title (string id).
  static UINT TitleId(int page);
  // The quantity captions for a main frame's sales-menu kind: lots unless the kind is 0.
  static void SetSalesMenuKind(int kind);
  static int Align(int page, int i);
  static int Width(int) { return 80; }
  // The section of the page's columns in the stored layout text.
  static const char* LayoutName(int page);

  int GetPage() const { return m_nPage; }
  const char* GetSettingValue() const { return m_settingValue; }
  void SaveLayout() override;
  CString GetTitle() override;
  void ApplyColors(ReportColorStylePtr colors) override;
  // The summary figures 50011-50014 take the page's four figure colours, 50015 and 50016 the
  // first of their pair with bFlag and the second without; any other id colour 1.
  COLORREF GetColumnColor(UINT nItemId, ReportColorStylePtr colors, BOOL bFlag) override;
  const std::vector<CString>& GetColumnKeys() override { return Keys(m_nPage); }
  BOOL SetupPaintManager() override { return InstallPainterWithoutLines(); }
  BOOL AddColumns() override;
  BOOL LoadRecords(const COrderHelper& answer, CStockkeyPoolMgr* pPool, ReportColorStylePtr colors) override;
  // The live cells (page 0 the last price, page 2 also the change and the volume) of the rows
  // of the symbol's orders; page 3 has none. TRUE when a row changed.
  BOOL OnQuote(void* pContext, CStockkeyPoolMgr* pPool, const CString& symbol, ReportColorStylePtr colors) override;
  BOOL UpdateAllQuotes(void* pContext, CStockkeyPoolMgr* pPool, ReportColorStylePtr colors) override;
  BOOL IsSymbolShown(void* pContext, CStockkeyPoolMgr* pPool, const CString& symbol) override;

 protected:
  // The rows' symbols are pooled while they show: the last rows' let go once the new ones hold
  // theirs.
  void KeepPooled(CStockkeyPoolMgr* pPool, std::vector<CString> symbols);

 private:
  // The live cells of a row from the key; TRUE when the row has them.
  BOOL SetLiveCells(CXTPReportRecord* rec, CStockKey* key) const;

  int m_nPage;
  const char* m_settingValue;
  CStockkeyPoolMgr* m_pPooledIn = nullptr;
  std::vector<CString> m_pooled;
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

// Pages 4 and 5: NO (page 4 only), STOCK, BSTYPE, MATCHPRICE, MATCHVOL, MATCHAMOUNT, RTPRICE. A
// fill row's cells keep their colour under both colour styles; a price at the symbol's limit
// takes the limit colour.
class CGroupedFillLayout : public CFillLayout {
 public:
  enum Column { kNo, kStock, kSide, kPrice, kVolume, kAmount, kLive };

  CGroupedFillLayout(CAuthMatchReportCtrl* g, const CReportFontSet* f, int page, const char* s) : CFillLayout(g, f, page, s) {}

  static const std::vector<CString>& GroupedKeys(int page);
  static CString GroupedCaption(int page, int i);
  static int GroupedAlign(int page, int i);
  // What the page's column i shows.
  static Column ColumnOf(int page, int i) { return static_cast<Column>(page == 4 ? i : i + 1); }

  void SaveLayout() override;
  CString GetTitle() override;
  const std::vector<CString>& GetColumnKeys() override { return GroupedKeys(GetPage()); }
  BOOL AddColumns() override;
  BOOL LoadRecords(const COrderHelper& answer, CStockkeyPoolMgr* pPool, ReportColorStylePtr colors) override;
  BOOL OnQuote(void* pContext, CStockkeyPoolMgr* pPool, const CString& symbol, ReportColorStylePtr colors) override;
  BOOL UpdateAllQuotes(void* pContext, CStockkeyPoolMgr* pPool, ReportColorStylePtr colors) override;
  BOOL IsSymbolShown(void* pContext, CStockkeyPoolMgr* pPool, const CString& symbol) override;

  // The colour set's colour id of a cell under the style the set is switched to: side 'B' or
  // 'S' (another: none), change the sign of the live price's change (nullptr: no live price),
  // atLimit whether the cell's price is a limit price, total whether the row is a total row.
  int CellColorId(Column column, int side, const double* change, BOOL atLimit, BOOL total) const;

 private:
  // The range of records OnQuote looks at: FALSE when the scroll state cannot be read.
  BOOL QuotedRange(int* pFirst, int* pEnd) const;
  // Sets a fill row's live price cell from the key (nullptr: none).
  void SetLivePrice(CXTPReportRecord* rec, const CStockKey* key, const CString& code, const ReportColorStylePtr& colors);
  int LiveColumn() const { return GetPage() == 4 ? 6 : 5; }
  int StockColumn() const { return GetPage() == 4 ? 1 : 0; }
};

class CMatchByAuthNoLayout : public CGroupedFillLayout {
 public:
  CMatchByAuthNoLayout(CAuthMatchReportCtrl* g, const CReportFontSet* f, const char* s) : CGroupedFillLayout(g, f, 4, s) {}
};
class CMatchStatisticsByBSLayout : public CGroupedFillLayout {
 public:
  CMatchStatisticsByBSLayout(CAuthMatchReportCtrl* g, const CReportFontSet* f, const char* s)
      : CGroupedFillLayout(g, f, 5, s) {}
};

// The handler of a page (any other stored page is page 0's).
std::unique_ptr<CFillLayout> MakeFillLayout(int page, CAuthMatchReportCtrl* pGrid, const CReportFontSet* pFonts,
                                            const char* settingValue);
