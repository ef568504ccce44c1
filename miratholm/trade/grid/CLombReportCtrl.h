// CLombReportCtrl: the grid control of every trade and query grid. All grids share one painter
// (CLombRepPaintMgr); the header sorts in three states; a press and a release reach the cells of
// the focused row as the marks 0x8000 and 0x4000 of the item's mouse-move operation, so cells
// can act as buttons; columns fit the client width; check columns are set and read as a whole;
// a replaced record frees the order it showed.
//
// UI thread only.
#pragma once
#include <utility>
#include <vector>

#include "clientlibs/goxTrade/CNumSpinCtrl.h"
#include "platform/mfc/CSpinButtonCtrl.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportRow.h"

class CXTPReportRecord;
class CXTPReportRecordItem;
class CColorScheme;

// Messages of the trade grids.
constexpr UINT WM_LOMB_HEADER_CLICK = 0x698;  // to the parent after a header click; wParam the column
constexpr UINT WM_LOMB_SPIN_PICK = 0x534;     // to the grid from the spin table's picker
// Press and release marks of CXTPReportRecordItem::OnMouseMove.
constexpr UINT kLombPressFlag = 0x8000;
constexpr UINT kLombReleaseFlag = 0x4000;

// The shared painter (one reference for the caller).
CXTPReportPaintManager* GetSharedPaintManager();

class CLombReportRow : public CXTPReportRow {
 public:
  int GetHeight(CDC* pDC, int nWidth) override { return CXTPReportRow::GetHeight(pDC, nWidth) + 6; }
  // The quick report's button cell names the button under the point (its slice of the cell);
  // other cells as the toolkit's rows do.
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) override;
};

class CLombReportCtrl : public CXTPReportControl {
  DECLARE_DYNCREATE(CLombReportCtrl)
 public:
  CLombReportCtrl();
  ~CLombReportCtrl() override = default;

  // The grid's window with the shared painter. The image arguments are not used (the trade
  // grids' icon cells draw their own pictures).
  BOOL CreateControl(CWnd* pParent, UINT nId, CRect rc, int nImageWidth, int nImageHeight, UINT nBitmapId, DWORD dwStyle);
  // What the grid writes into its empty body (the painter is shared: the text is the grid's own).
  void SetEmptyText(const CString& text);
  const CString& GetEmptyText() const { return m_strEmpty; }

  // Fits the visible auto-size columns to the client width: overflow is taken from the listed
  // columns in list order down to each one's minimum (item index, minimum width); with bStretch
  // spare room is shared among the auto-size columns.
  virtual void AutoFitColumnsList(BOOL bStretch, const std::vector<std::pair<int, int>>* pColumns);
  virtual void AutoFitColumns(BOOL bStretch, const std::pair<int, int>* pColumn);
  // Removes every record and every column.
  virtual void ClearReport();
  // Widens *pWidth to the text of the record's item for the column.
  virtual void MeasureItemWidth(CXTPReportColumn* pColumn, CXTPReportRecord* pRecord, int* pWidth);

  void SetRecordCheck(CXTPReportRecord* pRecord, int nItemIndex, BOOL bCheck);
  BOOL ToggleRecordCheck(CXTPReportRecord* pRecord, int nItemIndex);
  CXTPReportRecord* FindFirstCheckedRecord(int nItemIndex) const;
  BOOL SetAllChecked(BOOL bCheck, int nItemIndex);
  // Inserts (nIndex -1: appends) or replaces the record at nIndex; a replaced record's order and
  // its children's order pointers go (the children's orders are their parent's).
  BOOL ReplaceRecord(CXTPReportRecord* pRecord, BOOL bInsert, int nIndex);
  void FocusRecord(CXTPReportRecord* pRecord);
  BOOL InvalidateItem(CXTPReportRecordItem* pItem);
  BOOL RefreshSchemeBackColor(CColorScheme* pScheme);
  void SetCustomBackground(BOOL bOn) { m_bCustomBack = bOn; }
  BOOL HasCustomBackground() const { return m_bCustomBack; }

  // The wanted widths of the visible columns (caption, icon, sort triangle, every record's
  // text); the number of auto-size columns measured.
  int MeasureColumnWidths(std::vector<CXTPReportColumn*>& columns, std::vector<int>& widths);
  // The width a column's icon takes in the header: the grid's picture set's icon width (16
  // without a set).
  int ColumnIconWidth();

  // Editing a spin cell places the grid's one spin control at the cell's arrows (made on first
  // use); its steps go to the edited cell. Hidden again when the editing ends.
  void EditItem(XTP_REPORTRECORDITEM_ARGS* pItemArgs) override;
  void ShowSpinAt(const CRect& rc, BOOL bActive);
  void HideSpin();
  CSpinButtonCtrl& GetSpinCtrl() { return m_spin; }
  // The same control as the trade API's spin-table editor (its value goes into its buddy).
  CTableNumSpinCtrl& GetTableSpin() { return m_spin; }
  // Whether focus going to pNewFocus comes from a press on the shown spin arrows.
  BOOL IsPressOnSpin(CWnd* pNewFocus);
  // One arrow step of the edited spin cell (1 up, -1 down); TRUE when its value changed.
  BOOL StepEditedSpin(int nDirection);
  // A column with an in-cell picker opens the picker from the cell's drop-down button, not the
  // list of the column's fixed choices.
  void OnInplaceButtonDown(CXTPReportInplaceButton* pButton) override;
  // Closes every column's open picker list.
  void HidePickers();
  // The edited cell's in-place button of that id (NULL when none is shown).
  CXTPReportInplaceButton* GetInplaceButton(UINT nId) const;
  // Focuses the in-place editor of the edited cell and selects all its text.
  void SelectInplaceText();

 protected:
  CXTPReportRow* CreateRow() override { return new CLombReportRow; }
  void OnDraw(CDC* pDC) override;
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  // A picker of the edited cell took a value (wParam 1, lParam the CLombPicker): it goes into the
  // in-place editor and the cell as if typed; wParam 0 only selects the editor's text.
  afx_msg LRESULT OnSpinTableMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void FitOnce(BOOL bStretch, const std::vector<std::pair<int, int>>& shrink, BOOL bList);
  CTableNumSpinCtrl m_spin;
  BOOL m_bCustomBack = FALSE;
  COLORREF m_clrCustomBack = 0;
  CString m_strEmpty;
};
