// The report control's in-place editors: the edit box laid over a cell, the drop-down list of an
// item's constraints and the small buttons at a cell's right edge. The control creates them when
// an item is edited and keeps them (SetInplaceEdit / SetInplaceList take program subclasses).
//
// The edit box: Enter writes the text into the item (its OnValidateEdit) and ends editing, Escape
// ends it without writing (OnEditCanceled), and losing the focus writes and ends. The list: a
// click or Enter picks the entry under it (OnConstraintChanged), Escape or losing the focus closes
// it without a choice.
#pragma once

#include "platform/xtp/XTPReportDefines.h"

class CXTPReportRecordItemConstraint;

class CXTPReportInplaceEdit : public CWnd {
  DECLARE_DYNCREATE(CXTPReportInplaceEdit)
 public:
  CXTPReportInplaceEdit();
  ~CXTPReportInplaceEdit() override;

  // Shows the editor over the rectangle with the text (creating its window on first use).
  virtual void Create(XTP_REPORTRECORDITEM_ARGS* pItemArgs, const CRect& rcEdit, const CString& strText);
  void HideWindow();
  CString GetEditText() const;
  void SetEditText(const CString& s);
  CXTPReportRecordItem* GetItem() const { return m_args.pItem; }
  XTP_REPORTRECORDITEM_ARGS* GetItemArgs() { return &m_args; }
  CXTPReportControl* GetControl() const { return m_args.pControl; }
  void SetLimitText(int n);

  XTP_REPORTRECORDITEM_ARGS m_args;

 protected:
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg UINT OnGetDlgCode();
  DECLARE_MESSAGE_MAP()
};

class CXTPReportInplaceList : public CWnd {
  DECLARE_DYNCREATE(CXTPReportInplaceList)
 public:
  CXTPReportInplaceList();
  ~CXTPReportInplaceList() override;

  // Drops the list of the item's constraints below the cell (screen coordinates of the cell).
  virtual void Create(XTP_REPORTRECORDITEM_ARGS* pItemArgs, const CRect& rcCellScreen);
  void Close();
  int GetCurSel() const;
  void SetCurSel(int n);
  int GetCount() const;
  // Picks the current entry.
  void Apply();
  void Cancel();

  XTP_REPORTRECORDITEM_ARGS m_args;

 protected:
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg UINT OnGetDlgCode();
  DECLARE_MESSAGE_MAP()
  BOOL m_bClosing = FALSE;
};

class CXTPReportInplaceButton : public CWnd {
 public:
  CXTPReportInplaceButton(UINT nID, XTP_REPORTRECORDITEM_ARGS* pItemArgs);
  BOOL CreateButton(const CRect& rc);
  UINT GetID() const { return m_nID; }

  CXTPReportControl* pControl;
  CXTPReportRecordItem* pItem;
  CXTPReportColumn* pColumn;
  CXTPReportRow* pRow;

 protected:
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()
  void PostNcDestroy() override { delete this; }
  UINT m_nID;
  BOOL m_bPressed = FALSE;
};
