// Report columns: what a column shows (the record item at its item index), its caption, width,
// alignment, sorting and editing; the column collection of a control; and the ordered list of
// columns the rows are sorted by.
#pragma once

#include <vector>

#include "platform/xtp/XTPReportDefines.h"

class CXTPReportColumns;
class CXTPReportRecordItemEditOptions;
class CXTPPropExchange;

class CXTPReportColumn : public CCmdTarget {
  DECLARE_DYNCREATE(CXTPReportColumn)
 public:
  CXTPReportColumn();
  CXTPReportColumn(int nItemIndex, LPCTSTR strName, int nWidth, BOOL bAutoSize = TRUE,
                   int nIconID = XTP_REPORT_NOICON, BOOL bSortable = TRUE, BOOL bVisible = TRUE);
  ~CXTPReportColumn() override;

  int GetItemIndex() const { return m_nItemIndex; }
  void SetItemIndex(int n) { m_nItemIndex = n; }
  // The position of the column in its collection.
  int GetIndex() const;
  CString GetCaption() const { return m_strName; }
  void SetCaption(LPCTSTR strCaption) { m_strName = strCaption; }
  int GetIconID() const { return m_nIconID; }
  void SetIconID(int nIconID) { m_nIconID = nIconID; }

  // The width the column is drawn with; SetWidth sets the width the user and auto-size start from.
  int GetWidth() const { return m_nWidth; }
  int SetWidth(int nNewWidth);
  int GetMinWidth() const { return m_nMinWidth; }
  int SetMinWidth(int nMinWidth);
  int GetMaxWidth() const { return m_nMaxWidth; }
  void SetMaxWidth(int n) { m_nMaxWidth = n; }
  BOOL IsAutoSize() const { return m_bAutoSize; }
  void SetAutoSize(BOOL bAutoSize) { m_bAutoSize = bAutoSize; }
  BOOL IsResizable() const { return m_bIsResizable; }
  void EnableResize(BOOL bIsResizable) { m_bIsResizable = bIsResizable; }

  int GetAlignment() const { return m_nAlignment; }
  void SetAlignment(int nAlignment) { m_nAlignment = nAlignment; }
  int GetHeaderAlignment() const { return m_nHeaderAlignment < 0 ? (m_nAlignment & (DT_CENTER | DT_RIGHT)) : m_nHeaderAlignment; }
  void SetHeaderAlignment(int nAlignment) { m_nHeaderAlignment = nAlignment; }
  int GetIndent() const { return m_nIndent; }
  void SetIndent(int n) { m_nIndent = n; }

  BOOL IsSortable() const { return m_bSortable; }
  void SetSortable(BOOL bSortable) { m_bSortable = bSortable; }
  BOOL IsSortedIncreasing() const { return m_bSortIncreasing; }
  void SetSortIncreasing(BOOL bSortIncreasing) { m_bSortIncreasing = bSortIncreasing; }
  // Whether the column is in the sort order.
  BOOL IsSorted() const;
  // Whether the header shows a sort triangle for it.
  BOOL HasSortTriangle() const;
  void SetDrawSortTriangle(BOOL b) { m_bDrawSortTriangle = b; }

  BOOL IsVisible() const { return m_bVisible; }
  void SetVisible(BOOL bVisible = TRUE) { m_bVisible = bVisible; }
  BOOL IsTreeColumn() const { return m_bTreeColumn; }
  void SetTreeColumn(BOOL b) { m_bTreeColumn = b; }

  BOOL IsEditable() const { return m_bEditable; }
  void SetEditable(BOOL bEditable = TRUE) { m_bEditable = bEditable; }
  CXTPReportRecordItemEditOptions* GetEditOptions();
  void SetEditOptions(CXTPReportRecordItemEditOptions* pEditOptions);

  // The column's header cell, in control client coordinates.
  CRect GetRect() const { return m_rcColumn; }
  void SetRect(const CRect& rc) { m_rcColumn = rc; }
  CXTPReportColumns* GetColumns() const { return m_pColumns; }
  CXTPReportControl* GetControl() const;
  BOOL IsDragging() const;

  virtual void DoPropExchange(CXTPPropExchange*) {}

 protected:
  friend class CXTPReportColumns;
  int m_nItemIndex = 0;
  CString m_strName;
  int m_nWidth = 50;
  int m_nMinWidth = 10;
  int m_nMaxWidth = 0;
  BOOL m_bAutoSize = TRUE;
  BOOL m_bIsResizable = TRUE;
  int m_nIconID = XTP_REPORT_NOICON;
  int m_nAlignment = DT_LEFT;
  int m_nHeaderAlignment = -1;
  int m_nIndent = 0;
  BOOL m_bSortable = TRUE;
  BOOL m_bSortIncreasing = TRUE;
  BOOL m_bDrawSortTriangle = TRUE;
  BOOL m_bVisible = TRUE;
  BOOL m_bTreeColumn = FALSE;
  BOOL m_bEditable = TRUE;
  CXTPReportRecordItemEditOptions* m_pEditOptions = nullptr;
  CRect m_rcColumn;
  CXTPReportColumns* m_pColumns = nullptr;
};

// The columns rows are sorted (or grouped) by, first column first.
class CXTPReportColumnOrder : public CCmdTarget {
 public:
  explicit CXTPReportColumnOrder(CXTPReportColumns* pColumns) : m_pColumns(pColumns) {}
  int GetCount() const { return static_cast<int>(m_columns.size()); }
  CXTPReportColumn* GetAt(int nIndex) const;
  int Add(CXTPReportColumn* pColumn);
  int Add(CXTPReportColumn* pColumn, BOOL bSortIncreasing);
  void InsertAt(int nIndex, CXTPReportColumn* pColumn);
  int IndexOf(const CXTPReportColumn* pColumn) const;
  void RemoveAt(int nIndex);
  void Remove(CXTPReportColumn* pColumn);
  void Clear() { m_columns.clear(); }

 private:
  [[maybe_unused]] CXTPReportColumns* m_pColumns;
  std::vector<CXTPReportColumn*> m_columns;
};

class CXTPReportColumns : public CCmdTarget {
 public:
  explicit CXTPReportColumns(CXTPReportControl* pControl);
  ~CXTPReportColumns() override;

  int GetCount() const { return static_cast<int>(m_columns.size()); }
  CXTPReportColumn* GetAt(int nIndex) const;
  void Add(CXTPReportColumn* pColumn);
  void InsertAt(int nIndex, CXTPReportColumn* pColumn);
  void Remove(CXTPReportColumn* pColumn);
  void Clear();
  int IndexOf(const CXTPReportColumn* pColumn) const;
  // The first column showing the item index, or NULL.
  CXTPReportColumn* Find(int nItemIndex) const;
  // Moves a column to another place (the header's drag and drop).
  void ChangeColumnOrder(int nNewOrder, int nOldOrder);

  int GetVisibleColumnsCount() const;
  // The visible columns in their order.
  void GetVisibleColumns(std::vector<CXTPReportColumn*>& arrColumns) const;
  CXTPReportColumn* GetFirstVisibleColumn() const;
  CXTPReportColumn* GetLastVisibleColumn() const;

  CXTPReportColumnOrder* GetSortOrder() const { return m_pSortOrder; }
  CXTPReportColumnOrder* GetGroupsOrder() const { return m_pGroupsOrder; }
  // Makes the column the only one of the sort order.
  void SetSortColumn(CXTPReportColumn* pColumn, BOOL bIncreasing);
  CXTPReportControl* GetReportControl() const { return m_pControl; }

 private:
  CXTPReportControl* m_pControl;
  std::vector<CXTPReportColumn*> m_columns;
  CXTPReportColumnOrder* m_pSortOrder;
  CXTPReportColumnOrder* m_pGroupsOrder;
};
