// The pages of the open-interest reports as layout handlers: each knows its columns (keys,
// captions, alignment, the stored layout of its window), its title and how its rows become the
// grid's records, coloured from the window's colour style (text, rising and buying, falling and
// selling) with a price at a limit marked by its background.
//
//   CFXOPTOICollectLayout   positions summed by contract and side (ten columns)
//   CFXOPTOIDetailLayout    positions fill by fill (thirteen columns)
//   CFXOPTOffsetLayout      offset positions with their realised profit
//   CFXOPTOIRealTimeLayout  the second window's summary (seven columns)
//   CFXOPTOIDetailLayout2   the second window's fills page (the detail columns)
#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "miratholm/trade/acctreports/CReportLayoutHandler.h"
#include "miratholm/trade/acctreports/OpenInterestData.h"

// The answer store's positions a page shows: the summary for the summaries, the detail, the
// offsets; null for another page or while the store has none.
const CPairOrderVector* OpenInterestEntriesOf(const COrderHelper& answer, int page);

class COpenInterestLayout : public CReportLayoutHandler {
 public:
  // settingValue: the window's stored layout value ("ReportViewProperty").
  COpenInterestLayout(CAuthMatchReportCtrl* pGrid, const CReportFontSet* pFonts, int page, const char* settingValue);

  int GetPage() const { return m_nPage; }
  void SaveLayout() override;
  CString GetTitle() override;
  void ApplyColors(ReportColorStylePtr colors) override;
  COLORREF GetColumnColor(UINT nItemId, ReportColorStylePtr colors, BOOL bFlag) override;
  const std::vector<CString>& GetColumnKeys() override { return OpenInterestKeys(m_nPage); }
  BOOL SetupPaintManager() override { return InstallPainterWithoutLines(); }
  BOOL AddColumns() override;
  BOOL LoadRecords(const COrderHelper& answer, CStockkeyPoolMgr* pPool, ReportColorStylePtr colors) override;
  // A quote of one contract: the rows in view that show it take their cells again in place.
  BOOL OnQuote(void* pContext, CStockkeyPoolMgr* pPool, const CString& symbol, ReportColorStylePtr colors) override;
  // Every shown row's cells again (after a scroll).
  BOOL UpdateAllQuotes(void* pContext, CStockkeyPoolMgr* pPool, ReportColorStylePtr colors) override;
  // Whether a row in view shows the contract.
  BOOL IsSymbolShown(void* pContext, CStockkeyPoolMgr* pPool, const CString& symbol) override;
  // The column of the row's contract (a link to its page).
  int ContractColumn() const { return m_nPage == 2 || m_nPage == kOpenInterestRealTimePage ? 0 : 1; }
  int ColumnAlign(int i) const;
  // The contracts' quotes the rows show (none: every row without a quote).
  void SetQuoteSource(OpenInterestQuoteSource source) { m_quote = std::move(source); }
  // The frame's sales-menu kind (-1 outside a frame).
  int SalesKind() const;
  // The columns the sales desk of kind 1 never sees on this page.
  virtual std::vector<int> DeskHidden() const { return OpenInterestDeskHidden(m_nPage); }

 private:
  // The grid's rows in view (all of them without a vertical scroll bar); FALSE when the scroll
  // bar's page cannot be read.
  BOOL RowsInView(std::vector<CXTPReportRow*>* rows) const;
  // The record of a loaded row takes the row's texts, numbers and colours.
  void SetCells(CXTPReportRecord* rec, const OpenInterestRow& row, const ReportColorStylePtr& colors) const;
  // The record's row made again from its source with the contract's quote now.
  BOOL Requote(CXTPReportRecord* rec, const ReportColorStylePtr& colors) const;

  int m_nPage;
  const char* m_settingValue;
  // Per record index: where its row came from and its contract, as loaded.
  std::vector<OpenInterestRowSource> m_sources;
  std::vector<CString> m_shown;
  OpenInterestQuoteSource m_quote;
};

class CFXOPTOICollectLayout : public COpenInterestLayout {
 public:
  CFXOPTOICollectLayout(CAuthMatchReportCtrl* g, const CReportFontSet* f, const char* s) : COpenInterestLayout(g, f, 0, s) {}
};
class CFXOPTOIDetailLayout : public COpenInterestLayout {
 public:
  CFXOPTOIDetailLayout(CAuthMatchReportCtrl* g, const CReportFontSet* f, const char* s) : COpenInterestLayout(g, f, 1, s) {}
};
class CFXOPTOffsetLayout : public COpenInterestLayout {
 public:
  CFXOPTOffsetLayout(CAuthMatchReportCtrl* g, const CReportFontSet* f, const char* s) : COpenInterestLayout(g, f, 2, s) {}
};
class CFXOPTOIRealTimeLayout : public COpenInterestLayout {
 public:
  CFXOPTOIRealTimeLayout(CAuthMatchReportCtrl* g, const CReportFontSet* f, const char* s)
      : COpenInterestLayout(g, f, kOpenInterestRealTimePage, s) {}
};
class CFXOPTOIDetailLayout2 : public COpenInterestLayout {
 public:
  CFXOPTOIDetailLayout2(CAuthMatchReportCtrl* g, const CReportFontSet* f, const char* s) : COpenInterestLayout(g, f, 1, s) {}
  // The second window's desk keeps the legs.
  std::vector<int> DeskHidden() const override { return {5, 10, 11}; }
};

// The handler of a page of the first window (0-2) or of the second (its pages 0 and 1); nullptr
// for a page the window has not.
std::unique_ptr<COpenInterestLayout> MakeOpenInterestLayout(BOOL bSecondWindow, int page, CAuthMatchReportCtrl* pGrid,
                                                            const CReportFontSet* pFonts, const char* settingValue);
