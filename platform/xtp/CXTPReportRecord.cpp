/*
 * Keeps the report's data as a tree: a record holds a list of items, a collection holds records,
 * and a record may have a child collection of its own. Back pointers set on adding let an item
 * find its record, and a record its collection and, through that, its parent record. Deletion runs
 * down the same tree. Lookups go by position and give null or -1 for what is not held.
 */
#include "platform/xtp/CXTPReportRecord.h"

#include <algorithm>

#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecordItem.h"

IMPLEMENT_DYNCREATE(CXTPReportRecord, CCmdTarget)

CXTPReportRecord::CXTPReportRecord() = default;

CXTPReportRecord::~CXTPReportRecord() {
  RemoveAll();
  delete m_pChildren;
  delete m_pPreviewItem;
}

// The place in the list is the index that a column's item index refers to, so the order of the
// AddItem calls decides which column shows the item.
CXTPReportRecordItem* CXTPReportRecord::AddItem(CXTPReportRecordItem* pItem) {
  if (!pItem) return nullptr;
  pItem->m_pRecord = this;
  m_items.push_back(pItem);
  return pItem;
}

CXTPReportRecordItem* CXTPReportRecord::GetItem(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetItemCount()) return nullptr;
  return m_items[static_cast<size_t>(nIndex)];
}

CXTPReportRecordItem* CXTPReportRecord::GetItem(CXTPReportColumn* pColumn) const {
  return pColumn ? GetItem(pColumn->GetItemIndex()) : nullptr;
}

int CXTPReportRecord::IndexOf(const CXTPReportRecordItem* pItem) const {
  auto it = std::find(m_items.begin(), m_items.end(), pItem);
  return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

void CXTPReportRecord::RemoveAll() {
  for (auto* i : m_items) delete i;
  m_items.clear();
}

CXTPReportRecords* CXTPReportRecord::GetChilds() {
  if (!m_pChildren) m_pChildren = new CXTPReportRecords(this);
  return m_pChildren;
}

BOOL CXTPReportRecord::HasChildren() const { return m_pChildren && m_pChildren->GetCount() > 0; }

CXTPReportRecord* CXTPReportRecord::GetParentRecord() const { return m_pRecords ? m_pRecords->GetOwnerRecord() : nullptr; }

int CXTPReportRecord::GetIndex() const { return m_pRecords ? m_pRecords->IndexOf(this) : -1; }

void CXTPReportRecord::SetPreviewItem(CXTPReportRecordItem* pItem) {
  // Setting the same item again must stop here, or the delete below would destroy the item being
  // kept.
  if (pItem == m_pPreviewItem) return;
  delete m_pPreviewItem;
  m_pPreviewItem = pItem;
  if (pItem) pItem->m_pRecord = this;
}

void CXTPReportRecord::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS*, XTP_REPORTRECORDITEM_METRICS*) {}

// ---- The collection -------------------------------------------------------------------------

CXTPReportRecords::CXTPReportRecords(CXTPReportRecord* pOwnerRecord) : m_pOwnerRecord(pOwnerRecord) {}

CXTPReportRecords::~CXTPReportRecords() {
  RemoveAll();
  delete m_pVirtualRecord;
}

int CXTPReportRecords::GetCount() const {
  return m_pVirtualRecord ? m_nVirtualCount : static_cast<int>(m_records.size());
}

// With a virtual count of 1000, index 999 gives the one record and index 1000 gives null.
CXTPReportRecord* CXTPReportRecords::GetAt(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount()) return nullptr;
  if (m_pVirtualRecord) return m_pVirtualRecord;
  return m_records[static_cast<size_t>(nIndex)];
}

CXTPReportRecord* CXTPReportRecords::Add(CXTPReportRecord* pRecord) {
  if (!pRecord) return nullptr;
  pRecord->m_pRecords = this;
  m_records.push_back(pRecord);
  return pRecord;
}

void CXTPReportRecords::InsertAt(int nIndex, CXTPReportRecord* pRecord) {
  if (!pRecord) return;
  // An index past either end is moved to that end: with 3 records, 10 appends and -2 inserts at
  // the front.
  nIndex = std::clamp(nIndex, 0, static_cast<int>(m_records.size()));
  pRecord->m_pRecords = this;
  m_records.insert(m_records.begin() + nIndex, pRecord);
}

void CXTPReportRecords::RemoveAt(int nIndex) {
  // Checks the real list and not GetCount: in virtual mode the count covers rows that have no slot
  // in m_records to erase.
  if (nIndex < 0 || nIndex >= static_cast<int>(m_records.size())) return;
  CXTPReportRecord* r = m_records[static_cast<size_t>(nIndex)];
  m_records.erase(m_records.begin() + nIndex);
  delete r;
}

BOOL CXTPReportRecords::Detach(CXTPReportRecord* pRecord) {
  auto it = std::find(m_records.begin(), m_records.end(), pRecord);
  if (it == m_records.end()) return FALSE;
  m_records.erase(it);
  // From here the record belongs to the caller, and its GetIndex gives -1.
  pRecord->m_pRecords = nullptr;
  return TRUE;
}

void CXTPReportRecords::RemoveAll() {
  std::vector<CXTPReportRecord*> old;
  // The list is emptied before the deletes, so a record destructor that looks at this collection
  // finds no deleted entries.
  old.swap(m_records);
  for (auto* r : old) delete r;
  delete m_pVirtualRecord;
  m_pVirtualRecord = nullptr;
  m_nVirtualCount = 0;
}

int CXTPReportRecords::IndexOf(const CXTPReportRecord* pRecord) const {
  auto it = std::find(m_records.begin(), m_records.end(), pRecord);
  return it == m_records.end() ? -1 : static_cast<int>(it - m_records.begin());
}

void CXTPReportRecords::SetVirtualMode(CXTPReportRecord* pVirtualRecord, int nCount) {
  // The same record again only changes the count; it must not delete what it keeps.
  if (pVirtualRecord && pVirtualRecord == m_pVirtualRecord) m_pVirtualRecord = nullptr;
  RemoveAll();
  m_pVirtualRecord = pVirtualRecord;
  // A null record ends virtual mode with a count of 0; a negative count also becomes 0.
  m_nVirtualCount = pVirtualRecord ? std::max(0, nCount) : 0;
  if (pVirtualRecord) pVirtualRecord->m_pRecords = this;
}
