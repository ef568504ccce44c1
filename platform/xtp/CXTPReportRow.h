// Report rows: what the control shows of its records after Populate. A row shows one record;
// tree rows hold the rows of the record's children, shown while the row is expanded. The
// control keeps the rows in two shapes: the tree of top-level rows, and the flat list of the rows
// on screen in display order (GetRows), whose indexes the selection, focus and scrolling use.
//
// In virtual mode there are no row objects per row: the flat list answers every index with one
// row object set to that index (valid until the next GetAt), and the selection is a set of
// indexes, so the control needs no memory per row.
#pragma once

#include <set>
#include <vector>

#include "platform/xtp/XTPReportDefines.h"

class CXTPReportRows;
struct tagTOOLINFOA;

class CXTPReportRow : public CCmdTarget {
 public:
  CXTPReportRow();
  ~CXTPReportRow() override;

  void InitRow(CXTPReportControl* pControl, CXTPReportRecord* pRecord);
  CXTPReportRecord* GetRecord() const { return m_pRecord; }
  CXTPReportControl* GetControl() const { return m_pControl; }
  // The row's position in the control's flat list of displayed rows; -1 when not displayed.
  int GetIndex() const { return m_nIndex; }
  CXTPReportRow* GetParentRow() const { return m_pParentRow; }
  CXTPReportRows* GetChilds();
  BOOL HasChildren() const;
  int GetTreeDepth() const { return m_nRowLevel; }
  virtual BOOL IsGroupRow() const { return FALSE; }

  virtual BOOL IsExpanded() const;
  // Expands or collapses the row and rebuilds the displayed list (XTP_NM_REPORT_ROWEXPANDED).
  virtual void SetExpanded(BOOL bExpanded);
  BOOL IsSelected() const;
  void SetSelected(BOOL bSelected);
  BOOL IsFocused() const;
  void EnsureVisible();

  // Height of the row for a width of the report area; the paint manager's row height.
  virtual int GetHeight(CDC* pDC, int nWidth);
  virtual void Draw(CDC* pDC, CRect rcRow, int nLeftOffset);
  // The item under a point of the control's client area; its cell rectangle and column.
  virtual CXTPReportRecordItem* HitTest(CPoint ptPoint, CRect* pRectItem = nullptr, CXTPReportColumn** ppColumn = nullptr);
  // The tool tip of the item under the point (-1 when none); fills the tool information.
  virtual INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* pTI);
  // Item, record, selection and parent metrics in that order.
  virtual void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics);
  virtual void OnClick(CPoint ptClicked);
  virtual void OnDblClick(CPoint ptClicked);

  CRect GetRect() const { return m_rcRow; }
  // The cell of the item on this row as last laid out (empty when off screen).
  CRect GetItemRect(CXTPReportRecordItem* pItem);
  // The expand button of a tree row as last drawn.
  CRect GetCollapseRect() const { return m_rcCollapse; }

 protected:
  friend class CXTPReportControl;
  friend class CXTPReportRows;
  CXTPReportControl* m_pControl = nullptr;
  CXTPReportRecord* m_pRecord = nullptr;
  CXTPReportRow* m_pParentRow = nullptr;
  CXTPReportRows* m_pChilds = nullptr;
  int m_nIndex = -1;
  int m_nRowLevel = 0;
  CRect m_rcRow;
  CRect m_rcCollapse;
};

// A group row: the heading of the rows whose items of a group column share one group caption
// (CXTPReportRecordItem::GetGroupCaption). It has no record; its children are the rows of the
// group (or the groups of the next group column), shown while it is expanded (the default).
class CXTPReportGroupRow : public CXTPReportRow {
 public:
  explicit CXTPReportGroupRow(LPCTSTR lpszGroupCaption) : m_strGroupText(lpszGroupCaption) {}
  BOOL IsGroupRow() const override { return TRUE; }
  CString GetCaption() const { return m_strGroupText; }
  BOOL IsExpanded() const override { return m_bExpanded; }
  void SetExpanded(BOOL bExpanded) override;
  void Draw(CDC* pDC, CRect rcRow, int nLeftOffset) override;

 protected:
  CString m_strGroupText;
  BOOL m_bExpanded = TRUE;
};

class CXTPReportRows : public CCmdTarget {
 public:
  // bOwns: the collection deletes its rows (the tree); the flat list only points at them.
  explicit CXTPReportRows(BOOL bOwns = TRUE) : m_bOwns(bOwns) {}
  ~CXTPReportRows() override;

  int GetCount() const { return m_pVirtualRow ? m_nVirtualCount : static_cast<int>(m_rows.size()); }
  CXTPReportRow* GetAt(int nIndex) const;
  void Add(CXTPReportRow* pRow) { m_rows.push_back(pRow); }
  void InsertAt(int nIndex, CXTPReportRow* pRow);
  void Clear();
  // The row showing the record, or NULL (not in virtual mode).
  CXTPReportRow* Find(const CXTPReportRecord* pRecord) const;
  void SetVirtualMode(CXTPReportRow* pRow, int nCount);
  BOOL IsVirtualMode() const { return m_pVirtualRow != nullptr; }

 private:
  friend class CXTPReportControl;
  std::vector<CXTPReportRow*> m_rows;
  BOOL m_bOwns;
  CXTPReportRow* m_pVirtualRow = nullptr;  // owned
  int m_nVirtualCount = 0;
};

// The selected rows, by displayed index.
class CXTPReportSelectedRows : public CCmdTarget {
 public:
  explicit CXTPReportSelectedRows(CXTPReportControl* pControl) : m_pControl(pControl) {}
  int GetCount() const { return static_cast<int>(m_indexes.size()); }
  // The nth selected row in display order.
  CXTPReportRow* GetAt(int nIndex) const;
  BOOL Contains(const CXTPReportRow* pRow) const;
  BOOL Contains(int nIndex) const { return m_indexes.count(nIndex) != 0; }
  void Add(CXTPReportRow* pRow);
  void Remove(CXTPReportRow* pRow);
  // Makes the row the only selected one.
  void Select(CXTPReportRow* pRow);
  void Clear();
  // Selects the rows between two displayed indexes, both included.
  void SelectBlock(int nFrom, int nTo);
  const std::set<int>& Indexes() const { return m_indexes; }

 private:
  friend class CXTPReportControl;
  void Changed();
  CXTPReportControl* m_pControl;
  std::set<int> m_indexes;
};
