// Item grid panels: a framed title over a grid of text cells with a flat vertical scroll bar,
// showing a list of named links (each item a text shown and a value the view uses when the item
// is chosen). The grid paints the cells, tracks the hot cell under the mouse, moves it with the
// keys and reports a chosen item to the panel, which reports it to its parent (WM_NOTIFY: an
// NMHDR with the panel's id and code 0, followed by the item index).
//
// CLinkGridWnd / CLinkGridPanel (the link view) order the items row by row; CNavGridWnd /
// CNavGridPanel (the navigation view) column by column, and can show a message in place of
// the items (the grid is inactive until its texts are cleared).
//
// UI thread only.
#pragma once
#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "miratholm/common/style/CFontSetting.h"
#include "platform/mfc/CStringArray.h"
#include "platform/mfc/afxwin.h"

// The notice a panel sends its parent when an item is chosen.
struct NMITEMGRID {
  NMHDR hdr;
  int nIndex;
};

class CItemGridWnd : public CWnd {
 public:
  explicit CItemGridWnd(BOOL bByColumn);
  ~CItemGridWnd() override;

  void AddText(const CString& s);
  void ClearTexts();
  void AddValue(const CString& s);
  void ClearValues() { m_values.RemoveAll(); }
  int GetCount() const { return (int)m_texts.GetSize(); }
  BOOL GetItem(int nIndex, CString* pText, CString* pValue) const;
  void SetColumns(int n);
  int GetColumns() const { return m_nColumns; }
  void CalcRowCount();
  int GetRowCount() const { return m_nRows; }
  BOOL SetCurrent(int nIndex);
  int GetCurrent() const { return m_nCurrent; }
  // The first row shown (row-major grids: its first item is first shown item / columns).
  int GetFirstRow() const { return m_nFirstRow; }
  void SetFirstRow(int nRow) { m_nFirstRow = nRow; }
  int GetColumnOffset() const { return m_nColumnOffset; }
  void SetColumnOffset(int n) { m_nColumnOffset = n; }
  void SetFontSize(int nSize);
  int GetFontSize() { return m_font.FontSize(); }
  int GetMargin() const { return m_nMargin; }
  void SetGridColors(int style, COLORREF back, COLORREF text, COLORREF hot);
  // Rows that fit in the grid's height.
  int GetVisibleRows() const;
  BOOL NeedsVerticalScroll() const;
  // The item at a client point and its cell; -1 for none.
  int HitTest(CPoint pt, CRect* pCell = nullptr) const;
  // The key handling; TRUE when the key was one of the grid's.
  BOOL OnKey(UINT vk);
  void Paint(CDC* pDC);
  // The index shown at a cell (column of the visible columns, visible row); -1 for none.
  int IndexAt(int nColumn, int nRow) const;
  // The column and row (of all rows) of an item.
  void CellOf(int nIndex, int* pColumn, int* pRow) const;

  BOOL m_bInactive = FALSE;  // a message is shown in place of the items
  BOOL m_bCentred = FALSE;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMouseMove(UINT nFlags, CPoint pt);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
  DECLARE_MESSAGE_MAP()

 private:
  void CalcMetrics(CDC* pDC);
  void FitFont();
  CFont* TextFont();
  int ColumnWidth() const;
  void Report(int nIndex);
  void MoveTo(int nIndex, BOOL bForce);
  CRect CellRect(int nIndex) const;

  BOOL m_bByColumn;
  CStringArray m_texts, m_values;
  int m_nCurrent = -1;
  int m_nFirstRow = 0;
  int m_nColumnOffset = 0;
  COLORREF m_crBack = RGB(255, 255, 255), m_crText = RGB(0, 0, 0), m_crHot = RGB(0, 0, 0);
  int m_nStyle = 0;
  int m_nColumns = 4, m_nEffectiveColumns = 4, m_nRows = 0;
  int m_nCellWidth = 12, m_nRowHeight = 20, m_nMargin = 2;
  CFontSetting m_font;
  CPoint m_lastMouse{-1, -1};
};

class CLinkGridWnd : public CItemGridWnd {
 public:
  CLinkGridWnd() : CItemGridWnd(FALSE) {}
};

class CNavGridWnd : public CItemGridWnd {
 public:
  CNavGridWnd() : CItemGridWnd(TRUE) {}
  // One text (string 47263 when empty) in place of the items; clicks and keys do nothing until
  // the texts are cleared.
  void ShowMessage(const CString& strText);
  BOOL SameContents(const CStringArray* pTexts, const CStringArray* pValues) const;
  void SetCentred() { m_bCentred = TRUE; }
};

class CItemGridPanel : public CWnd {
 public:
  enum { kGrid = 9571, kVScroll = 9572, kHScroll = 9573 };
  explicit CItemGridPanel(CItemGridWnd* pGrid);
  ~CItemGridPanel() override;

  BOOL Create(CWnd* pParent, const RECT& rect, UINT nID);
  CItemGridWnd& GetGrid() { return *m_pGrid; }
  CFlatScrollbar& GetVScroll() { return m_vScroll; }
  void AddText(const CString& s) { m_pGrid->AddText(s); }
  void ClearTexts() { m_pGrid->ClearTexts(); }
  void AddValue(const CString& s) { m_pGrid->AddValue(s); }
  void ClearValues() { m_pGrid->ClearValues(); }
  int GetCount() const { return m_pGrid->GetCount(); }
  BOOL GetItem(int nIndex, CString* pText, CString* pValue) const { return m_pGrid->GetItem(nIndex, pText, pValue); }
  void SetTitle(const CString& s);
  void SetColors(int style, COLORREF back, COLORREF title, COLORREF frame, COLORREF text, int value, COLORREF cellFill,
                 COLORREF cellFrame, COLORREF extra1, COLORREF extra2, COLORREF hotText);
  void SetFontSizes(int nGridSize, int nTitleSize);
  void SetColumns(int n);
  BOOL SetCurrent(int nIndex) { return m_pGrid->SetCurrent(nIndex); }
  void OnKey(UINT vk);
  // Brings an item into view by scrolling.
  void EnsureVisible(int nIndex);
  // Lays the title, the grid and the bar out again (after the items changed).
  void Relayout();
  void Print(CDC* pDC, int nScale);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

 private:
  void Layout(int cx, int cy);
  void PaintTitle(CDC* pDC);
  int TitleHeight();
  void Scroll(BOOL bVertical, UINT nCode, int nPos);

  CItemGridWnd* m_pGrid;
  CFlatScrollbar m_vScroll, m_hScroll;
  SCROLLINFO m_vInfo{}, m_hInfo{};
  BOOL m_bVShown = FALSE;
  COLORREF m_crBack = RGB(255, 255, 255), m_crTitle = RGB(0, 0, 0), m_crFrame = RGB(0, 0, 0);
  CFontSetting m_font;
  CString m_strTitle;
};

class CLinkGridPanel : public CItemGridPanel {
 public:
  CLinkGridPanel() : CItemGridPanel(&m_linkGrid) {}

 private:
  CLinkGridWnd m_linkGrid;
};

class CNavGridPanel : public CItemGridPanel {
 public:
  CNavGridPanel() : CItemGridPanel(&m_navGrid) {}
  CNavGridWnd& GetNavGrid() { return m_navGrid; }

 private:
  CNavGridWnd m_navGrid;
};
