/*
 * Fills and edits the pair of column lists, with each entry's item data holding its column id.
 * Names come from a title manager, and a column without a name is left out. The end marker added
 * by ListColumns stays the last entry of the chosen list, so RemoveAt, Move and the arrow buttons
 * count on it, and IsColumn keeps it from being treated as a column.
 */
#include "miratholm/layout/settings/sheets/option/COptionColumnLists.h"

#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/afxwin.h"

namespace {

constexpr UINT kOfferedColumns[] = {49, 50, 48, 78, 79, 51, 52, 101, 102, 8, 9, 7, 6, 77, 80, 37, 38,
                                    39, 114, 151, 141, 147, 143, 137, 138, 139, 140, 144, 142, 148, 145, 146, 272, 273};

CString ColumnName(CGoxTitleMgr* titles, UINT id) {
  char name[CGoxTitleMgr::kFieldNameBuffer] = "";
  return titles->GetFieldName(static_cast<int>(id), name) ? CString(name) : CString();
}

}  // namespace

CGoxTitleMgr* COptionColumnLists::Titles() {
  IPaintHost* host = GetPaintHost();
  if (CGoxTitleMgr* titles = host ? host->GetTitleMgr() : nullptr) return titles;
  // A host that names no fields leaves them to the stock manager's title manager, the one the
  // quote lists name their columns by.
  CStockMgr* stocks = CStockMgr::Get();
  return stocks ? stocks->GetTitleMgr() : nullptr;
}

// Also false for LB_ERR, so a list's current selection can be passed in unchecked.
bool COptionColumnLists::IsColumn(int index) {
  return index >= 0 && index < m_chosen.GetCount() && m_chosen.GetItemData(index) != kEndMarker;
}

void COptionColumnLists::FillAvailable() {
  m_available.ResetContent();
  CGoxTitleMgr* titles = Titles();
  if (!titles) return;
  for (UINT id : kOfferedColumns) {
    const CString name = ColumnName(titles, id);
    if (!name.IsEmpty()) m_available.SetItemData(m_available.AddString(name), id);
  }
}

// Appends to the chosen list without emptying it, so the list should be empty beforehand or it
// would hold two markers.
void COptionColumnLists::ListColumns(CGoxTitleMgr* titles, const CUIntArray& ids) {
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
    const CString name = ColumnName(titles, ids[i]);
    if (!name.IsEmpty()) m_chosen.SetItemData(m_chosen.AddString(name), ids[i]);
  }
  const int marker = m_chosen.AddString(" ");
  m_chosen.SetItemData(marker, kEndMarker);
  m_chosen.SetCurSel(marker);
  UpdateMoveButtons(marker);
}

void COptionColumnLists::UpdateAddRemove() {
  EnableListPairAdd(m_available.GetCount() > 0, m_add, m_remove);
  EnableListPairRemove(IsColumn(m_chosen.GetCurSel()), m_add, m_remove);
}

void COptionColumnLists::UpdateMoveButtons(int index) {
  EnableMoveArrows(index, m_chosen.GetCount() - 1, m_up, m_down);
  EnableListPairRemove(IsColumn(index), m_add, m_remove);
}

int COptionColumnLists::RemoveAt(int at) {
  const int count = m_chosen.GetCount();
  // With three columns and the marker (count 4), removing 2 selects 1, while removing 1 selects
  // the column that moves up to 1. A count of 2 means the last column goes, and nothing is
  // selected rather than the marker.
  const int next = count == 2 ? LB_ERR : at == count - 2 ? at - 1 : at;
  m_chosen.DeleteString(static_cast<UINT>(at));
  m_chosen.SetCurSel(next);
  FillAvailable();
  return next;
}

void COptionColumnLists::Move(CWnd* page, UINT nothingSelected, bool up) {
  const int at = m_chosen.GetCurSel();
  if (at == LB_ERR) {
    TellSheetUser(page, nothingSelected);
    return;
  }
  const int other = up ? at - 1 : at + 1;
  if (other < 0 || other >= m_chosen.GetCount()) return;
  // Next to the marker only the selection moves and the order stays.
  if (IsColumn(at) && IsColumn(other)) {
    const CString text = ListItemText(m_chosen, at);
    const DWORD_PTR data = m_chosen.GetItemData(at);
    m_chosen.DeleteString(static_cast<UINT>(at));
    // The index holds in both directions: moving X down in X, Y, marker leaves Y, marker after the
    // delete, and inserting at 1 gives Y, X, marker.
    m_chosen.InsertString(other, text);
    m_chosen.SetItemData(other, data);
  }
  m_chosen.SetCurSel(other);
  UpdateMoveButtons(other);
}

// Adds to ids without emptying it first.
void COptionColumnLists::ColumnIds(CUIntArray* ids) {
  for (int i = 0; i < m_chosen.GetCount(); ++i) {
    if (IsColumn(i)) ids->Add(static_cast<UINT>(m_chosen.GetItemData(i)));
  }
}
