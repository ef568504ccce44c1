// A grid of push-button cells over an owner-drawn report list: cell i is row i / columns,
// column i % columns. Pressing a cell makes it current and tells the parent message 0x538 with
// wParam = MAKEWPARAM(0, index) on the press and MAKEWPARAM(2, index) on the release over the
// same cell. Derived grids draw their own cells (DrawGridCell) from the protected settings.
//
// Init(columns, column width) lays out the columns; SetGridInfo fills cells, adding rows as
// needed; rows are as high as the text height times the height ratio, plus one.
#pragma once
#include <vector>

#include "platform/mfc/CListCtrl.h"

#define WM_GRIDBUTTON_NOTIFY 0x538

class CGridButtonCtrl : public CListCtrl {
  DECLARE_DYNAMIC(CGridButtonCtrl)

 public:
  CGridButtonCtrl();
  ~CGridButtonCtrl() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
  BOOL Init(int nColumns, int nColumnWidth);
  void Term();
  void SetHeiRatio(float fRatio) { m_fHeiRatio = fRatio; }
  BOOL SetGridInfo(int nIndex, const char* szText, void* pData, int nState);
  int GetCurIndex() const { return m_nCurIndex; }
  void* GetGridData(int nIndex) const;
  int GetGridCount() const { return (int)m_cells.size(); }

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  // The reflected WM_MEASUREITEM of the owner-drawn rows.
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMIS);

 protected:
  struct Cell {
    void* data = nullptr;
    int state = 0;
    bool used = false;
  };
  BOOL IsValidGrid(int nIndex) const { return nIndex >= 0 && nIndex < (int)m_cells.size() && m_cells[nIndex].used; }
  static int GetStringLineCount(const char* szText);
  virtual CString GetCellText(int nIndex);
  virtual void DrawGridCell(int nRow, int nColumn, CRect rect, CDC* pDC, int nExtra);
  // The cell under a point, -1 for none.
  int CellFromPoint(CPoint pt);

  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

  int m_nColumns = 0;
  int m_nCurIndex = -1;
  std::vector<Cell> m_cells;
  BOOL m_bDrawMode = FALSE;
  COLORREF m_crText, m_crBack, m_crText2;
  float m_fFontScale = 0;
  UINT m_nTextFormat = DT_CENTER;
  BOOL m_bFrame = TRUE;
  float m_fHeiRatio = 0;
  int m_nPressed = -1;
};
