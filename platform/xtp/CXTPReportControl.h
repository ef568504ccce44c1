// The report control: a grid window of records (rows) and columns with a sortable, resizable
// header, tree rows, single or multiple selection, check boxes, hyperlinks, in-place editing with
// constraint lists and buttons, tool tips per item and keyboard navigation, painted by a
// (shareable) paint manager.
//
// Use: AddColumn for each column, AddRecord for each record (or SetVirtualMode with one record
// standing for a row count), then Populate, which builds the rows: filtered records are left out,
// siblings are sorted by the sort order (each item's Compare, column by column), and the rows of
// expanded records' children follow their parent. Changes to records show after Populate (row
// structure) or RedrawControl (values). BeginUpdate/EndUpdate hold back painting in between.
//
// The parent hears of what the user does through WM_NOTIFY (codes in XTPReportDefines.h) with an
// XTP_NM_REPORTRECORDITEM block. Mouse: a click selects and focuses the row (Ctrl toggles, Shift
// extends, with multiple selection), a click on a tree row's button expands or collapses it, a
// click on a check box toggles it and on a hyperlink follows it; NM_CLICK follows the release,
// NM_DBLCLK a double click (which also edits an editable item), NM_RCLICK a right click; a click
// on the focused row's editable item edits it. Keys (each first told to the parent as NM_KEYDOWN
// with an NMKEY block; a non-zero answer takes the key and its character): arrows, Page Up/Down, Home and End move the
// focus (Shift extends the selection, Ctrl moves the focus alone), Left and Right collapse and
// expand tree rows (or move between items with FocusSubItems), + and - expand and collapse, Space
// toggles the focused row's check box, F2 and Enter edit the focused item.
#pragma once

#include <memory>
#include <vector>

#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"
#include "platform/xtp/XTPReportDefines.h"

class CXTPReportHeader;
class CXTPReportPaintManager;
class CXTPReportInplaceEdit;
class CXTPReportInplaceList;
class CXTPReportInplaceButton;
class CXTPImageManager;
class CImageList;

// The window class every report control is created with.
#define XTPREPORTCTRL_CLASSNAME "XTPReport"

class CXTPReportControl : public CWnd {
  DECLARE_DYNCREATE(CXTPReportControl)
 public:
  CXTPReportControl();
  ~CXTPReportControl() override;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);

  // ---- Content ----
  CXTPReportColumn* AddColumn(CXTPReportColumn* pColumn);
  CXTPReportRecord* AddRecord(CXTPReportRecord* pRecord);
  // Removes every record (and its rows); columns stay.
  void ResetContent(BOOL bUpdateControl = TRUE);
  virtual void Populate();
  CXTPReportRecords* GetRecords() const { return m_pRecords; }
  CXTPReportColumns* GetColumns() const { return m_pColumns; }
  CXTPReportRows* GetRows() const { return m_pRows; }
  CXTPReportSelectedRows* GetSelectedRows() const { return m_pSelectedRows; }
  // One record for nCount rows (NULL and 0 leave virtual mode); the control owns the record.
  void SetVirtualMode(CXTPReportRecord* pVirtualRecord, int nCount);
  BOOL IsVirtualMode() const { return m_pRecords->IsVirtualMode(); }
  void SetSortRecordChilds(BOOL bSort) { m_bSortRecordChilds = bSort; }

  // ---- Updates ----
  void BeginUpdate();
  void EndUpdate();
  int GetLockUpdateCount() const { return m_nLockUpdateCount; }
  void RedrawControl();
  void AdjustLayout();
  void AdjustScrollBars();
  BOOL IsChanged() const { return m_bChanged; }
  void SetChanged(BOOL bChanged = TRUE) { m_bChanged = bChanged; }

  // ---- Focus, selection, scrolling ----
  CXTPReportRow* GetFocusedRow() const;
  int GetFocusedRowIndex() const { return m_nFocusedRow; }
  // Focuses the row; unless bControlKey, the selection becomes the row (or, with bShiftKey and
  // multiple selection, the block from the selection's anchor to the row).
  BOOL SetFocusedRow(CXTPReportRow* pRow, BOOL bControlKey = FALSE);
  BOOL SetFocusedRow(CXTPReportRow* pRow, BOOL bShiftKey, BOOL bControlKey);
  CXTPReportColumn* GetFocusedColumn() const { return m_pFocusedColumn; }
  void SetFocusedColumn(CXTPReportColumn* pColumn) { m_pFocusedColumn = pColumn; }
  int GetTopRowIndex() const { return m_nTopRow; }
  void SetTopRow(int nIndex);
  void EnsureVisible(CXTPReportRow* pRow);
  // Rows that fit the report area from the top row down.
  int GetReportAreaRows(int nStartRow, BOOL bMoveDown);
  void SetMultipleSelection(BOOL bMultipleSelection) { m_bMultipleSelection = bMultipleSelection; }
  BOOL IsMultipleSelection() const { return m_bMultipleSelection; }
  void FocusSubItems(BOOL bFocusSubItems) { m_bFocusSubItems = bFocusSubItems; }
  BOOL IsFocusSubItems() const { return m_bFocusSubItems; }
  int GetLeftOffset() const { return m_nLeftOffset; }
  void SetLeftOffset(int nOffset);

  // ---- Tree ----
  void ExpandAll(BOOL bRecursive = FALSE);
  void CollapseAll();

  // ---- Geometry ----
  // The row under a point of the client area, or NULL.
  CXTPReportRow* HitTest(CPoint pt) const;
  XTPReportHitTestArea HitTestArea(CPoint pt) const;
  CRect GetReportRectangle() const { return m_rcReportArea; }
  CRect GetHeaderRect() const { return m_rcHeaderArea; }
  CRect GetFooterRect() const { return m_rcFooterArea; }
  CRect GetGroupByRect() const { return m_rcGroupByArea; }
  void ShowHeader(BOOL bShow = TRUE);
  BOOL IsHeaderVisible() const { return m_bHeaderVisible; }
  // In preview mode a row whose record has a preview item with text shows that text on a line
  // of its own under its cells.
  void EnablePreviewMode(BOOL bEnable) { m_bPreviewMode = bEnable; }
  BOOL IsPreviewModeEnabled() const { return m_bPreviewMode; }
  void ShowFooter(BOOL bShow = TRUE);
  void ShowGroupBy(BOOL bShow = TRUE);
  // Saves or restores the column layout: per column (by item index, in display order) its width,
  // visibility and sort direction, then the sort and groups orders and the group-by area.
  // Loading leaves columns the document does not name where they are, after the named ones;
  // unknown columns and bad values are skipped, widths keep the column's minimum; the rows are
  // then populated again.
  virtual void DoPropExchange(CXTPPropExchange* pPX);

  // ---- Editing ----
  void AllowEdit(BOOL bAllowEdit) { m_bAllowEdit = bAllowEdit; }
  BOOL IsAllowEdit() const { return m_bAllowEdit; }
  void EditOnClick(BOOL bEditOnClick) { m_bEditOnClick = bEditOnClick; }
  BOOL IsEditOnClick() const { return m_bEditOnClick; }
  // Starts editing the item (NULL or an item-less argument ends editing).
  virtual void EditItem(XTP_REPORTRECORDITEM_ARGS* pItemArgs);
  // The item being edited (pItem NULL when none).
  XTP_REPORTRECORDITEM_ARGS* GetActiveItem() { return &m_activeItem; }
  BOOL IsEditMode() const { return m_activeItem.pItem != nullptr; }
  CXTPReportInplaceEdit* GetInplaceEdit() const { return m_pInplaceEdit; }
  void SetInplaceEdit(CXTPReportInplaceEdit* pInplaceEdit);
  CXTPReportInplaceList* GetInplaceList() const { return m_pInplaceList; }
  void SetInplaceList(CXTPReportInplaceList* pInplaceList);
  // Writes the editor's text into the item (through its edit hooks) and tells the parent
  // (XTP_NM_REPORT_VALUECHANGED) when the value changed. Editing goes on.
  void CommitInplaceEdit(XTP_REPORTRECORDITEM_ARGS* pItemArgs);
  // The choice of the in-place list was made.
  void OnInplaceListChoice(CXTPReportRecordItemConstraint* pConstraint);
  virtual void OnInplaceButtonDown(CXTPReportInplaceButton* pButton);
  // Ends editing: bCommit writes the editor's text first (OnValidateEdit), else the item hears
  // OnEditCanceled.
  void EndEditing(BOOL bCommit);

  // ---- Look ----
  CXTPReportPaintManager* GetPaintManager() const { return m_pPaintManager; }
  // Takes the caller's reference (NULL: a new default painter).
  void SetPaintManager(CXTPReportPaintManager* pPaintManager);
  CXTPImageManager* GetImageManager() const { return m_pImageManager; }
  void SetImageManager(CXTPImageManager* pImageManager);
  // The icons of items and columns; the list stays the caller's and must outlive the control.
  void SetImageList(CImageList* pImageList);
  CXTPReportHeader* GetReportHeader() const { return m_pReportHeader; }
  // Takes ownership of the header.
  void SetReportHeader(CXTPReportHeader* pReportHeader);
  void SetGridStyle(BOOL bVertical, XTPReportGridStyle gridStyle);
  void SetDropPos(int nDropPos) { m_nDropPos = nDropPos; }

  // ---- Notifications ----
  // WM_NOTIFY to the parent with the control's id (a bare NMHDR when pNMHDR is NULL).
  virtual LRESULT SendNotifyMessage(UINT nMessage, NMHDR* pNMHDR = nullptr) const;
  LRESULT SendMessageToParent(CXTPReportRow* pRow, CXTPReportRecordItem* pItem, CXTPReportColumn* pColumn,
                              UINT nMessage, CPoint* pPoint, int nHyperlink = -1) const;

  // ---- Overridables ----
  virtual CXTPReportRow* CreateRow();
  virtual void OnDraw(CDC* pDC);
  virtual void DrawRows(CDC* pDC, CRect& rcClient);
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const override;
  // Orders two rows by the sort order; negative when pRow1 goes first.
  virtual int CompareRows(CXTPReportRow* pRow1, CXTPReportRow* pRow2);
  virtual void OnSelectionChanged();
  virtual BOOL OnFocusChanging(CXTPReportRow* pNewRow);
  // Rebuilds the displayed list after a row was expanded or collapsed.
  void RefreshDisplayedRows();
  // Whether any top-level row has children: then every row of the tree column is indented.
  BOOL GetPlainTreeHasChildren() const { return m_bTreeRows; }
  // Keeps the text of the tool tip being set up until the next one (the tool-tip control copies it).
  LPSTR KeepToolTipText(const CString& strText) const;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnPrintClientMsg(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  // The row at a point and its rectangle (in virtual mode the shared row set to that index).
  virtual CXTPReportRow* RowAtPoint(CPoint pt, CRect* pRowRect) const;
  void BuildRows(CXTPReportRows* pTree, CXTPReportRecords* pRecords, CXTPReportRow* pParent, int nLevel);
  void SortRows(CXTPReportRows* pRows);
  // Puts the rows of the tree under group rows by the group column of nLevel (and deeper).
  void GroupRows(CXTPReportRows* pTree, CXTPReportRow* pParent, int nLevel);
  void FlattenRows(CXTPReportRows* pTree);
  static void ClearIndexes(CXTPReportRows* pTree);
  void MoveFocus(int nIndex, UINT nFlags);
  void ToggleExpand(CXTPReportRow* pRow, BOOL bExpand);
  CXTPReportColumn* FirstEditableColumn(CXTPReportRow* pRow) const;

  CXTPReportRecords* m_pRecords;
  CXTPReportColumns* m_pColumns;
  CXTPReportRows* m_pPlainTree;  // the top-level rows (owning)
  CXTPReportRows* m_pRows;       // the displayed rows in order
  CXTPReportSelectedRows* m_pSelectedRows;
  CXTPReportHeader* m_pReportHeader;
  CXTPReportPaintManager* m_pPaintManager;
  CXTPImageManager* m_pImageManager;
  CXTPReportInplaceEdit* m_pInplaceEdit;
  CXTPReportInplaceList* m_pInplaceList;
  std::vector<CXTPReportInplaceButton*> m_inplaceButtons;
  XTP_REPORTRECORDITEM_ARGS m_activeItem;

  CRect m_rcReportArea, m_rcHeaderArea, m_rcGroupByArea, m_rcFooterArea;
  int m_nTopRow = 0;
  int m_nFocusedRow = -1;
  int m_nAnchorRow = -1;
  int m_nLeftOffset = 0;
  int m_nLockUpdateCount = 0;
  int m_nDropPos = -1;
  int m_nPressedRow = -1;
  BOOL m_bPressedWasFocused = FALSE;
  BOOL m_bHeaderCapture = FALSE;
  BOOL m_bChanged = TRUE;
  BOOL m_bHeaderVisible = TRUE;
  BOOL m_bPreviewMode = FALSE;
  BOOL m_bFooterVisible = FALSE;
  BOOL m_bGroupByVisible = FALSE;
  BOOL m_bMultipleSelection = TRUE;
  BOOL m_bFocusSubItems = FALSE;
  BOOL m_bKeyTaken = FALSE;  // the parent took the last key down (NM_KEYDOWN): its character is dropped
  BOOL m_bAllowEdit = FALSE;
  BOOL m_bEditOnClick = TRUE;
  BOOL m_bSortRecordChilds = TRUE;
  BOOL m_bEnding = FALSE;
  BOOL m_bTreeRows = FALSE;
  mutable CString m_strToolTipText;
  CXTPReportColumn* m_pFocusedColumn = nullptr;
  // The back buffer of painting, kept between paints at the client's size.
  CBitmap m_bmpCache;
  CSize m_szCache;
};
