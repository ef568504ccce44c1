// The currency cross-rate table: a square grid with one row and one column for the base
// currency and one for each exchange-rate symbol of a function group of the user's menu
// configuration (the document URL's query is the group's number; each entry a symbol id and a
// quote direction "t" or "f"). Cell (r, c) is currency c against currency r; live quotes keep it
// current and a changed cell is highlighted for one to two seconds.
//
// CFXTableViewWnd is the hosted view (module 6); it only carries one CFXTableWnd, which lays
// out, scrolls, paints and prints the table.
//
// UI thread only: notices come from the stock manager by SendMessage; the highlights age with
// the session's once-a-second callback, which the table joins while it lives.
#pragma once
#include <memory>
#include <vector>

#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "miratholm/common/style/CFontSetting.h"
#include "miratholm/common/system/SecondTimer.h"
#include "miratholm/docview/CChildViewWnd.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CTime.h"
#include "platform/mfc/afxwin.h"

class CCrossRateTable;
class CStockKey;

// ---- Geometry and notices, apart from any window ----

// Data rows (or columns) that fit: avail is the client extent beyond the table's origin and the
// 16-pixel scroll bar; whole cells only, the header row (and title band) taken off.
int FXVisibleRows(int clientHeight, int tableTop, int rowHeight);
int FXVisibleColumns(int clientWidth, int tableLeft, int columnWidth);
// The first data row or column after a scroll-bar code (SB_LINEUP .. SB_THUMBPOSITION) with
// the page size and last = N + 1; thumb tracking leaves it where it is.
int FXScrollTarget(int nCode, int nFirst, int nPage, int nLast, int nThumb);
// Whether a data notice of this kind carries a quote change the table uses: kinds 3 and 5 with
// data; kind 5 only when its change list (count at byte 20, 16-bit codes from byte 24) is empty
// or holds code 1. The notice's symbol id (its leading text) goes to strSymbol.
BOOL FXNoticeQualifies(int nKind, const void* pData, CString& strSymbol);
// The printing time of the footer: year/month/day and the hour modulo 12.
CString FXFormatPrintTime(const CTime& t);

class CFXTableWnd : public CWnd, public ISecondTimerClient {
  DECLARE_DYNCREATE(CFXTableWnd)
 public:
  enum { kVertBar = 9575, kHorzBar = 9576, kCorner = 9578 };
  CFXTableWnd();
  ~CFXTableWnd() override;

  // The configured symbols and their direction flags; FALSE without a document or group.
  BOOL GetTableSymbols(std::vector<CString>& symbols, std::vector<CString>& flags);
  void LoadRows();
  void BuildRateTable();
  void ClearRows();
  void OnActivate(BOOL bActive);
  // Clears the marks older than a second and repaints their cells.
  void OnSecondTick();
  void OnSecondTimer() override { OnSecondTick(); }
  // Draws the table as the screen shows it.
  void Draw(CDC* pDC, const CRect& clip);

  int GetSymbolCount() const { return m_nSymbols; }
  int GetRowKeyCount() const { return (int)m_rows.size(); }
  int GetFirstRow() const { return m_nFirstRow; }
  int GetFirstColumn() const { return m_nFirstColumn; }
  int GetColumnWidth() const { return m_nColumnWidth; }
  int GetRowHeight();
  const CRect& GetTableRect() const { return m_tableRect; }
  CCrossRateTable* GetRateTable() const { return m_pRates.get(); }
  // The text a data cell shows (model row and column).
  CString GetCellText(int r, int c) const;
  CFontSetting& GetWorkFont() { return m_workFont; }
  CFlatScrollbar& GetScrollBar(BOOL bVert) { return bVert ? m_vert : m_horz; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnVScroll(UINT nCode, UINT nPos, CScrollBar* pBar);
  afx_msg void OnHScroll(UINT nCode, UINT nPos, CScrollBar* pBar);
  afx_msg void OnDrawItem(int nId, LPDRAWITEMSTRUCT lpdis);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnDataNotify(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnColorSetChange(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnFontFacesChange(WPARAM wParam, LPARAM lParam);
  afx_msg void OnFontCommand(UINT nId);
  afx_msg void OnUpdateFontCommand(CCmdUI* pCmdUI);
  afx_msg void OnUpdateAlwaysOn(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  void CalcColumnWidth();
  void Relayout();
  void UpdateScrollBars();
  void InvalidateCell(int r, int c);
  COLORREF Color(int nId);
  int ColorStyle();
  CFont* DigitFont();

  int m_nColumnWidth = 80;
  int m_nSymbols = 0;
  int m_nFirstRow = 0;
  int m_nFirstColumn = 0;
  int m_nLastWidth = 0;
  int m_nLastHeight = 0;
  CFontSetting m_workFont;
  std::vector<CStockKey*> m_rows;
  CFlatScrollbar m_vert;
  CFlatScrollbar m_horz;
  CButton m_corner;
  CRect m_tableRect;
  std::unique_ptr<CCrossRateTable> m_pRates;
  bool m_registered = false;
};

class CFXTableViewWnd : public CChildViewWnd {
  DECLARE_DYNCREATE(CFXTableViewWnd)
 public:
  enum { kTable = 5000 };
  CFXTableViewWnd();
  ~CFXTableViewWnd() override;

  void OnPrint(CDC* pDC, int nKind, int nParam, CPrintInfo* pInfo) override;
  void OnActivateFrame(BOOL bActive) override;
  CFXTableWnd& GetTable() { return m_table; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  CFXTableWnd m_table;
};
