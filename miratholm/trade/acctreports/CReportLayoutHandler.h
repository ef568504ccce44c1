// CReportLayoutHandler: one report kind of an account report window (fills by time, financing
// positions, open interest by contract ...). A handler knows its report's columns, how the rows
// are built from the window's answer store, how live quotes change them, which colours apply and
// how its column layout is kept; the window holds one handler per page and hands it the answer,
// its stock-key pool and its colour style. This base fixes the order of the steps and gives the
// shared refresh cycle and the default header; the report-specific steps are the handlers' own.
//
// The colour style is shared by the window and its rows and passed by value: every operation
// lets its reference go when it returns, on every path. UI thread only.
#pragma once
#include <memory>
#include <vector>

#include "clientlibs/goxTrade/COrderHelper.h"
#include "miratholm/common/style/CReportColorStyle.h"
#include "miratholm/trade/acctreports/CAuthMatchReportCtrl.h"
#include "miratholm/trade/acctreports/CReportFontSet.h"

class CStockkeyPoolMgr;

using ReportColorStylePtr = std::shared_ptr<CReportColorStyle>;

class CReportLayoutHandler {
 public:
  // The grid and the window's font set are the window's (neither owned; both outlive the
  // handler).
  CReportLayoutHandler(CAuthMatchReportCtrl* pGrid, const CReportFontSet* pFonts) : m_pGrid(pGrid), m_pFonts(pFonts) {}
  virtual ~CReportLayoutHandler() = default;
  CReportLayoutHandler(const CReportLayoutHandler&) = delete;
  CReportLayoutHandler& operator=(const CReportLayoutHandler&) = delete;

  // Writes the column layout (after the user sorted or showed or hid a column).
  virtual void SaveLayout() = 0;
  // TRUE when the grid has its window and the header, the paint manager and the columns were set
  // up, in that order; the first step that fails ends it.
  virtual BOOL IsReady();
  // The rows again from the answer: cleared first with bClear; on a failed read the rows stay as
  // they were (empty with bClear). Then the grid is repopulated, expanded and fitted and scrolled
  // back with the scroll code (SB_THUMBPOSITION and SB_THUMBTRACK carry nPos).
  virtual BOOL Refresh(const COrderHelper& answer, CStockkeyPoolMgr* pPool, ReportColorStylePtr colors,
                       UINT nScrollCode, int nPos, BOOL bClear);
  // A quote of a shown symbol: TRUE when a row changed.
  virtual BOOL OnQuote(void* pContext, CStockkeyPoolMgr* pPool, const CString& symbol, ReportColorStylePtr colors);
  virtual BOOL UpdateAllQuotes(void* pContext, CStockkeyPoolMgr* pPool, ReportColorStylePtr colors);
  // Whether a row shows the symbol (the window asks before OnQuote).
  virtual BOOL IsSymbolShown(void* pContext, CStockkeyPoolMgr* pPool, const CString& symbol);
  virtual CString GetTitle() = 0;
  // The colours into the grid's paint manager.
  virtual void ApplyColors(ReportColorStylePtr colors) = 0;
  // The colour of a summary figure (by its caption id).
  virtual COLORREF GetColumnColor(UINT nItemId, ReportColorStylePtr colors, BOOL bFlag) = 0;
  virtual const std::vector<CString>& GetColumnKeys() = 0;
  virtual BOOL SetupPaintManager() { return TRUE; }
  // The trade grids' header, its sort ending when the first sort column turns from increasing
  // to decreasing; FALSE without the grid's window.
  virtual BOOL SetupHeader();
  // The columns with the stored layout.
  virtual BOOL AddColumns() = 0;
  // One record per row of the answer; FALSE when the answer could not be read.
  virtual BOOL LoadRecords(const COrderHelper& answer, CStockkeyPoolMgr* pPool, ReportColorStylePtr colors) = 0;

  CAuthMatchReportCtrl* GetGrid() const { return m_pGrid; }
  const CReportFontSet* GetFonts() const { return m_pFonts; }

 protected:
  BOOL HasGridWindow() const { return m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr; }
  // The report painter in the grid (a new one unless it has one) and no grid lines; FALSE
  // without the grid's window.
  BOOL InstallPainterWithoutLines();
  // The report painter's colours from the colour set's ids: header caption text, header
  // gradient pair, column divider, even and odd row backgrounds; the rows' text and the grid's
  // background take the set's text and background colours. Only for the report painter.
  struct PaintColorIds {
    int caption, top, bottom, divider, even, odd;
  };
  void ApplyPaintColors(const ReportColorStylePtr& colors, const PaintColorIds& ids);

  CAuthMatchReportCtrl* m_pGrid;
  const CReportFontSet* m_pFonts;
};
