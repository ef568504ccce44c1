// A report record (one row of data: its items in column item-index order, its child records
// for tree rows) and the record collection of a control or of a parent record.
//
// Collections own their records and records own their items: Add, InsertAt and AddItem take
// ownership; RemoveAt, RemoveAll and the destructors delete. In virtual mode a collection holds
// one record that stands for every row (SetVirtualMode with the row count); the control asks that
// record for every cell, giving the row index in the draw arguments' row.
#pragma once

#include <vector>

#include "platform/xtp/XTPReportDefines.h"

class CXTPReportRecords;
class CXTPPropExchange;

class CXTPReportRecord : public CCmdTarget {
  DECLARE_DYNCREATE(CXTPReportRecord)
 public:
  CXTPReportRecord();
  ~CXTPReportRecord() override;

  CXTPReportRecordItem* AddItem(CXTPReportRecordItem* pItem);
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  CXTPReportRecordItem* GetItem(int nIndex) const;
  // The item the column shows (by the column's item index).
  CXTPReportRecordItem* GetItem(CXTPReportColumn* pColumn) const;
  int IndexOf(const CXTPReportRecordItem* pItem) const;
  void RemoveAll();

  // Children (tree rows); the collection is made on first use.
  CXTPReportRecords* GetChilds();
  BOOL HasChildren() const;
  CXTPReportRecord* GetParentRecord() const;
  CXTPReportRecords* GetRecords() const { return m_pRecords; }
  int GetIndex() const;

  BOOL IsExpanded() const { return m_bExpanded; }
  void SetExpanded(BOOL bExpanded) { m_bExpanded = bExpanded; }
  BOOL IsVisible() const { return m_bVisible; }
  void SetVisible(BOOL bVisible) { m_bVisible = bVisible; }
  BOOL IsLocked() const { return m_bLocked; }
  void SetLocked(BOOL bLocked) { m_bLocked = bLocked; }
  BOOL IsEditable() const { return m_bEditable; }
  void SetEditable(BOOL bEditable = TRUE) { m_bEditable = bEditable; }

  // A preview item shown under the row when the control is in preview mode.
  void SetPreviewItem(CXTPReportRecordItem* pItem);
  CXTPReportRecordItem* GetPreviewItem() const { return m_pPreviewItem; }

  // Called for every item drawn, after the item's own metrics.
  virtual void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics);
  // In virtual mode: the control's one row now stands for row nIndex (the rows collection tells
  // the virtual record whenever it hands that row out for an index). A record that shows each row
  // from its owner's data takes that row's values into its items here, so that drawing, hit
  // tests, clicks and tool tips all see the row's own cells.
  virtual void OnVirtualRow(int nIndex) {}
  // TRUE hides the record from the rows Populate makes.
  virtual BOOL IsFiltered() const { return FALSE; }
  virtual void DoPropExchange(CXTPPropExchange*) {}

 private:
  friend class CXTPReportRecords;
  std::vector<CXTPReportRecordItem*> m_items;
  CXTPReportRecords* m_pChildren = nullptr;
  CXTPReportRecords* m_pRecords = nullptr;  // the collection holding this record
  CXTPReportRecordItem* m_pPreviewItem = nullptr;
  BOOL m_bExpanded = FALSE;
  BOOL m_bVisible = TRUE;
  BOOL m_bLocked = FALSE;
  BOOL m_bEditable = TRUE;
};

class CXTPReportRecords : public CCmdTarget {
 public:
  explicit CXTPReportRecords(CXTPReportRecord* pOwnerRecord = nullptr);
  ~CXTPReportRecords() override;

  // In virtual mode the count is the virtual row count and every index gives the one record.
  int GetCount() const;
  CXTPReportRecord* GetAt(int nIndex) const;
  CXTPReportRecord* Add(CXTPReportRecord* pRecord);
  void InsertAt(int nIndex, CXTPReportRecord* pRecord);
  void RemoveAt(int nIndex);
  // Removes the record from the collection without deleting it (FALSE when not held).
  BOOL Detach(CXTPReportRecord* pRecord);
  void RemoveAll();
  int IndexOf(const CXTPReportRecord* pRecord) const;

  void SetVirtualMode(CXTPReportRecord* pVirtualRecord, int nCount);
  BOOL IsVirtualMode() const { return m_pVirtualRecord != nullptr; }
  CXTPReportRecord* GetOwnerRecord() const { return m_pOwnerRecord; }

 private:
  std::vector<CXTPReportRecord*> m_records;
  CXTPReportRecord* m_pOwnerRecord;
  CXTPReportRecord* m_pVirtualRecord = nullptr;
  int m_nVirtualCount = 0;
};
