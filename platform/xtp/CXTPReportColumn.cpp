/*
 * Keeps the columns of a report in display order, together with the orders they are sorted and
 * grouped by. The collection owns its columns and deletes them, while the two order lists hold
 * plain pointers to the same objects, so a column has to leave both before it is deleted.
 * Inserting a column sets its pointer back to the collection, through which it finds its index,
 * its sorted state and its control. Outside a collection these answer -1, FALSE and null.
 */
#include "platform/xtp/CXTPReportColumn.h"

#include <algorithm>

#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportHeader.h"
#include "platform/xtp/CXTPReportRecordItem.h"

IMPLEMENT_DYNCREATE(CXTPReportColumn, CCmdTarget)

CXTPReportColumn::CXTPReportColumn() = default;

// A null name becomes an empty string and a negative width becomes 0.
CXTPReportColumn::CXTPReportColumn(int nItemIndex, LPCTSTR strName, int nWidth, BOOL bAutoSize, int nIconID,
                                   BOOL bSortable, BOOL bVisible)
    : m_nItemIndex(nItemIndex), m_strName(strName ? strName : ""), m_nWidth(std::max(0, nWidth)),
      m_bAutoSize(bAutoSize), m_nIconID(nIconID), m_bSortable(bSortable), m_bVisible(bVisible) {}

CXTPReportColumn::~CXTPReportColumn() { delete m_pEditOptions; }

int CXTPReportColumn::GetIndex() const { return m_pColumns ? m_pColumns->IndexOf(this) : -1; }

// Returns the previous width. The maximum counts only when it is above 0: with a maximum of 300,
// asking for 500 stores 300. The minimum width is not applied here.
int CXTPReportColumn::SetWidth(int nNewWidth) {
  int old = m_nWidth;
  m_nWidth = std::max(nNewWidth, 0);
  if (m_nMaxWidth > 0) m_nWidth = std::min(m_nWidth, m_nMaxWidth);
  return old;
}

// Only records the limit; the present width is not raised to it.
int CXTPReportColumn::SetMinWidth(int nMinWidth) {
  int old = m_nMinWidth;
  m_nMinWidth = std::max(0, nMinWidth);
  return old;
}

BOOL CXTPReportColumn::IsSorted() const {
  return m_pColumns && m_pColumns->GetSortOrder()->IndexOf(this) >= 0;
}

BOOL CXTPReportColumn::HasSortTriangle() const { return m_bDrawSortTriangle && IsSorted(); }

// Made on first use, so a column nobody asks has no options object. The column owns it and the
// caller must not delete it.
CXTPReportRecordItemEditOptions* CXTPReportColumn::GetEditOptions() {
  if (!m_pEditOptions) m_pEditOptions = new CXTPReportRecordItemEditOptions;
  return m_pEditOptions;
}

void CXTPReportColumn::SetEditOptions(CXTPReportRecordItemEditOptions* pEditOptions) {
  // Without this test, setting the present object again would delete it and then keep the dead
  // pointer.
  if (pEditOptions == m_pEditOptions) return;
  delete m_pEditOptions;
  // The column takes ownership. After a null, the next GetEditOptions makes a new object.
  m_pEditOptions = pEditOptions;
}

CXTPReportControl* CXTPReportColumn::GetControl() const { return m_pColumns ? m_pColumns->GetReportControl() : nullptr; }

BOOL CXTPReportColumn::IsDragging() const {
  CXTPReportControl* c = GetControl();
  return c && c->GetReportHeader() && c->GetReportHeader()->GetDraggingColumn() == this;
}

// ---- Sort order ---------------------------------------------------------------------------------

CXTPReportColumn* CXTPReportColumnOrder::GetAt(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount()) return nullptr;
  return m_columns[static_cast<size_t>(nIndex)];
}

int CXTPReportColumnOrder::Add(CXTPReportColumn* pColumn) {
  if (!pColumn) return -1;
  // Removing first keeps each column in the list once. Adding A again to A, B gives B, A and
  // returns 1.
  Remove(pColumn);
  m_columns.push_back(pColumn);
  return GetCount() - 1;
}

int CXTPReportColumnOrder::Add(CXTPReportColumn* pColumn, BOOL bSortIncreasing) {
  // The direction is stored on the column and not in the list, so the sort and group orders share
  // one direction per column.
  if (pColumn) pColumn->SetSortIncreasing(bSortIncreasing);
  return Add(pColumn);
}

void CXTPReportColumnOrder::InsertAt(int nIndex, CXTPReportColumn* pColumn) {
  if (!pColumn) return;
  Remove(pColumn);
  // Clamped after the removal, which may have shortened the list; the index counts positions
  // without the column. Inserting A at 2 into A, B, C gives B, C, A.
  nIndex = std::clamp(nIndex, 0, GetCount());
  m_columns.insert(m_columns.begin() + nIndex, pColumn);
}

int CXTPReportColumnOrder::IndexOf(const CXTPReportColumn* pColumn) const {
  auto it = std::find(m_columns.begin(), m_columns.end(), pColumn);
  return it == m_columns.end() ? -1 : static_cast<int>(it - m_columns.begin());
}

void CXTPReportColumnOrder::RemoveAt(int nIndex) {
  // An index out of range is ignored. Remove depends on this, because it passes on the -1 that
  // IndexOf gives for a column not in the list.
  if (nIndex >= 0 && nIndex < GetCount()) m_columns.erase(m_columns.begin() + nIndex);
}

void CXTPReportColumnOrder::Remove(CXTPReportColumn* pColumn) { RemoveAt(IndexOf(pColumn)); }

// ---- The collection -------------------------------------------------------------------------------

CXTPReportColumns::CXTPReportColumns(CXTPReportControl* pControl)
    : m_pControl(pControl), m_pSortOrder(new CXTPReportColumnOrder(this)), m_pGroupsOrder(new CXTPReportColumnOrder(this)) {}

CXTPReportColumns::~CXTPReportColumns() {
  // Clear still uses both order lists, so they are deleted after it.
  Clear();
  delete m_pSortOrder;
  delete m_pGroupsOrder;
}

CXTPReportColumn* CXTPReportColumns::GetAt(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount()) return nullptr;
  return m_columns[static_cast<size_t>(nIndex)];
}

void CXTPReportColumns::Add(CXTPReportColumn* pColumn) { InsertAt(GetCount(), pColumn); }

// Takes ownership of the column. Insert a column only once: unlike the order lists, this does not
// look for an earlier entry.
void CXTPReportColumns::InsertAt(int nIndex, CXTPReportColumn* pColumn) {
  if (!pColumn) return;
  pColumn->m_pColumns = this;
  nIndex = std::clamp(nIndex, 0, GetCount());
  m_columns.insert(m_columns.begin() + nIndex, pColumn);
}

void CXTPReportColumns::Remove(CXTPReportColumn* pColumn) {
  int i = IndexOf(pColumn);
  // A column that is not in this collection is neither changed nor deleted.
  if (i < 0) return;
  // Both orders drop the column before the delete, so neither is left with a dead pointer.
  m_pSortOrder->Remove(pColumn);
  m_pGroupsOrder->Remove(pColumn);
  m_columns.erase(m_columns.begin() + i);
  delete pColumn;
}

void CXTPReportColumns::Clear() {
  m_pSortOrder->Clear();
  m_pGroupsOrder->Clear();
  std::vector<CXTPReportColumn*> old;
  // The list is emptied before the first delete, so the collection never shows a column that is
  // already gone.
  old.swap(m_columns);
  for (auto* c : old) delete c;
}

int CXTPReportColumns::IndexOf(const CXTPReportColumn* pColumn) const {
  auto it = std::find(m_columns.begin(), m_columns.end(), pColumn);
  return it == m_columns.end() ? -1 : static_cast<int>(it - m_columns.begin());
}

// Matches the item index, which stays with a column when it is moved, unlike its position. The
// first match wins.
CXTPReportColumn* CXTPReportColumns::Find(int nItemIndex) const {
  for (auto* c : m_columns)
    if (c->GetItemIndex() == nItemIndex) return c;
  return nullptr;
}

void CXTPReportColumns::ChangeColumnOrder(int nNewOrder, int nOldOrder) {
  if (nOldOrder < 0 || nOldOrder >= GetCount() || nNewOrder == nOldOrder) return;
  CXTPReportColumn* c = m_columns[static_cast<size_t>(nOldOrder)];
  m_columns.erase(m_columns.begin() + nOldOrder);
  // The new position is counted after the column has been taken out. In A, B, C, D, moving 0 to 2
  // gives B, C, A, D. A position past the end is clamped, while an invalid old one does nothing.
  nNewOrder = std::clamp(nNewOrder, 0, GetCount());
  m_columns.insert(m_columns.begin() + nNewOrder, c);
}

int CXTPReportColumns::GetVisibleColumnsCount() const {
  return static_cast<int>(std::count_if(m_columns.begin(), m_columns.end(), [](auto* c) { return c->IsVisible(); }));
}

// Positions in the result count visible columns only, so they can differ from GetIndex.
void CXTPReportColumns::GetVisibleColumns(std::vector<CXTPReportColumn*>& arrColumns) const {
  arrColumns.clear();
  for (auto* c : m_columns)
    if (c->IsVisible()) arrColumns.push_back(c);
}

CXTPReportColumn* CXTPReportColumns::GetFirstVisibleColumn() const {
  for (auto* c : m_columns)
    if (c->IsVisible()) return c;
  return nullptr;
}

CXTPReportColumn* CXTPReportColumns::GetLastVisibleColumn() const {
  for (auto it = m_columns.rbegin(); it != m_columns.rend(); ++it)
    if ((*it)->IsVisible()) return *it;
  return nullptr;
}

// Replaces the whole sort order by one column; a null column leaves it empty. The group order is
// not touched.
void CXTPReportColumns::SetSortColumn(CXTPReportColumn* pColumn, BOOL bIncreasing) {
  m_pSortOrder->Clear();
  if (pColumn) m_pSortOrder->Add(pColumn, bIncreasing);
}
