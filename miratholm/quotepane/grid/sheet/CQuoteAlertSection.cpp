// The alert section of the quote pane's group page: categories and sub-categories of the alert
// catalogue (group type 21), the available alerts of the chosen sub-category and the chosen ones
// in order, ticked when active.
#include <cstring>

#include "miratholm/layout/settings/sheets/AlertCatalogue.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/quotepane/grid/CQuoteModeData.h"
#include "miratholm/quotepane/grid/sheet/CQuoteGroupAlertPage.h"
#include "platform/mfc/afxwin.h"

namespace {
// Lets the user move alerts between an available and a chosen list box and saves the result to the
// settings. The rows of both boxes carry pointers into record arrays that the category table owns,
// so the boxes must be emptied before the table is freed. ResetAlerts loads the catalogue and the
// stored choice, the handlers then change just the controls, and CommitAlerts writes the choice
// back. The available list is rebuilt in fixed steps: pick the sub-category's records, fill the
// box, take out what is already chosen.
constexpr int kAlertCategories = 21;

// The index must be that of an existing row: for a bad one the list box returns LB_ERR, which
// would come out as a non-null pointer.
const CAlertDefRecord* Record(CListBox& box, int index) {
  return reinterpret_cast<const CAlertDefRecord*>(box.GetItemData(index));
}
CString RecordID(const CAlertDefRecord* r) {
  // The length is bounded by the array size, so an ID that fills its array without a closing zero
  // is still read correctly. A null record gives an empty string.
  return r ? CString(r->szID, static_cast<int>(strnlen(r->szID, sizeof(r->szID)))) : CString();
}
CString RecordName(const CAlertDefRecord* r) {
  return r ? CString(r->szName, static_cast<int>(strnlen(r->szName, sizeof(r->szName)))) : CString();
}
CString ItemText(CListBox& box, int index) {
  CString text;
  if (index >= 0 && index < box.GetCount()) box.GetText(index, text);
  return text;
}
}  // namespace

// The sub-category list goes first because it points into the records deleted next. Rows still in
// the list boxes would be left with dangling item data.
void CQuoteGroupAlertPage::FreeAlertTables() {
  m_subAlerts.clear();
  for (AlertCategory& c : m_alertCategories) delete[] c.records;
  m_alertCategories.clear();
}

// The combo box position doubles as the index into m_alertCategories, which holds as long as both
// keep the order in which ResetAlerts fills them. Without a valid selection the answer is -1.
int CQuoteGroupAlertPage::SelectedCategoryMarket() const {
  const int c = m_cbAlertCategory.GetCurSel();
  return c >= 0 && c < static_cast<int>(m_alertCategories.size()) ? m_alertCategories[static_cast<size_t>(c)].market
                                                                   : -1;
}

void CQuoteGroupAlertPage::SelectSubCategoryAlerts() {
  m_subAlerts.clear();
  const int c = m_cbAlertCategory.GetCurSel(), s = m_cbAlertSub.GetCurSel();
  if (c < 0 || s < 0 || c >= static_cast<int>(m_alertCategories.size())) return;
  AlertCategory& cat = m_alertCategories[static_cast<size_t>(c)];
  if (s >= static_cast<int>(cat.group.subs.size())) return;
  const std::vector<CString>& ids = cat.group.subs[static_cast<size_t>(s)].ids;
  for (int i = 0; i < cat.count; ++i) {
    for (const CString& id : ids) {
      // The outer loop runs over the records, so the result follows the catalogue's record order
      // and not the order of the sub-category's IDs.
      if (id == RecordID(&cat.records[i])) m_subAlerts.push_back(&cat.records[i]);
    }
  }
}

void CQuoteGroupAlertPage::FillAvailableAlerts() {
  m_lbAlerts.ResetContent();
  const int s = m_cbAlertSub.GetCurSel();
  if (s < 0 || s >= m_cbAlertSub.GetCount()) return;
  // One pass per display class, 0, then 1, then all others, keeps the record order within a class.
  // Records of classes 2, 0, 1, 0 come out as 0, 0, 1, 2.
  for (int pass = 0; pass < 3; ++pass) {
    for (CAlertDefRecord* r : m_subAlerts) {
      const int cls = r->nDisplayClass == 0 ? 0 : r->nDisplayClass == 1 ? 1 : 2;
      if (cls == pass) m_lbAlerts.SetItemData(m_lbAlerts.AddString(RecordName(r)), reinterpret_cast<DWORD_PTR>(r));
    }
  }
  m_lbAlerts.SetCurSel(0);
}

// Takes chosen alerts out of the available box and leaves the rows of the chosen box alone.
// Matching goes by ID, so a record of another category with the same ID is taken out as well.
void CQuoteGroupAlertPage::RemoveChosenAlerts() {
  for (int i = 0; i < m_lbChosenAlerts.GetCount(); ++i) {
    const CString id = RecordID(Record(m_lbChosenAlerts, i));
    for (int k = 0; k < m_lbAlerts.GetCount(); ++k) {
      if (RecordID(Record(m_lbAlerts, k)) == id) {
        m_lbAlerts.DeleteString(static_cast<UINT>(k));
        // The deletion has shifted the following rows up, so the search ends here and starts
        // afresh for the next chosen alert.
        break;
      }
    }
  }
  m_lbAlerts.SetCurSel(0);
  if (m_lbChosenAlerts.GetCount() > 0 && m_lbChosenAlerts.GetCurSel() == LB_ERR) m_lbChosenAlerts.SetCurSel(0);
  SetAlertAddRemoveButtons();
}

// Takes the selected position in the chosen list. Of three rows, the first can go down, the last
// up and the middle one both ways; LB_ERR disables both buttons.
void CQuoteGroupAlertPage::SetAlertReorderButtons(int p) {
  const int count = m_lbChosenAlerts.GetCount();
  const bool inside = p >= 0 && p < count;
  m_btnAlertUp.EnableWindow(inside && p > 0);
  m_btnAlertDown.EnableWindow(inside && p < count - 1);
  if (count > 0) {
    m_btnAlertRemove.EnableWindow(TRUE);
  } else {
    // The focus is moved first because Windows leaves it on a window that gets disabled, and the
    // keyboard would then go nowhere.
    m_btnAlertAdd.SetFocus();
    m_btnAlertRemove.EnableWindow(FALSE);
  }
}

void CQuoteGroupAlertPage::SetAlertAddRemoveButtons() {
  if (m_lbAlerts.GetCount() > 0) {
    m_btnAlertAdd.EnableWindow(TRUE);
  } else {
    m_btnAlertRemove.SetFocus();
    m_btnAlertAdd.EnableWindow(FALSE);
  }
  if (m_lbChosenAlerts.GetCount() > 0) {
    m_btnAlertRemove.EnableWindow(TRUE);
  } else {
    m_btnAlertAdd.SetFocus();
    m_btnAlertRemove.EnableWindow(FALSE);
  }
}

void CQuoteGroupAlertPage::ResetAlerts() {
  CQuoteModeData* d = Data();
  if (!d || !m_lbAlerts.GetSafeHwnd()) return;
  // Both boxes are emptied before FreeAlertTables deletes the records their rows point to.
  m_lbAlerts.ResetContent();
  m_lbChosenAlerts.ResetContent();
  FreeAlertTables();
  std::vector<CAlertGroup> groups;
  IAlertCatalogue* catalogue = GetAlertCatalogue();
  if (catalogue) groups = catalogue->GetAlertGroups(kAlertCategories);
  NoteMissingData(this, m_cbAlertCategory, groups.empty() ? SheetString(36119) : CString());
  m_cbAlertCategory.ResetContent();
  for (const CAlertGroup& g : groups) m_cbAlertCategory.AddString(g.name);
  m_cbAlertCategory.SetCurSel(0);
  // Runs after the names went into the combo box, because the move below empties each group. The
  // catalogue is not null here, since without one there are no groups to loop over.
  for (CAlertGroup& g : groups) {
    AlertCategory c;
    c.group = std::move(g);
    c.market = AlertGroupMarket(c.group.name);
    if (!catalogue->GetBaseAttrs(c.market, kAlertCategories, &c.records, &c.count, 1)) {
      // A category whose records can't be had is kept with none: the loops skip it, delete[]
      // accepts the null, and the table stays in step with the combo box.
      c.records = nullptr;
      c.count = 0;
    }
    m_alertCategories.push_back(std::move(c));
  }
  m_cbAlertSub.ResetContent();
  if (!m_alertCategories.empty()) {
    for (const CAlertSubGroup& sub : m_alertCategories[0].group.subs) m_cbAlertSub.AddString(sub.name);
  }
  m_cbAlertSub.SetCurSel(0);
  SelectSubCategoryAlerts();
  FillAvailableAlerts();
  const CStringArray& chosen = *d->GetSelectAlertID();
  // The stored IDs form the outer loop, so the rows appear in the order the user saved. An ID
  // found in no category gets no row.
  for (INT_PTR i = 0; i < chosen.GetSize(); ++i) {
    for (AlertCategory& c : m_alertCategories) {
      if (c.market == -1) continue;
      for (int k = 0; k < c.count; ++k) {
        CAlertDefRecord* r = &c.records[k];
        if (RecordID(r) != chosen[i]) continue;
        const int at = m_lbChosenAlerts.AddString(RecordName(r) + AlertMarketSuffix(r->nMarket));
        m_lbChosenAlerts.SetItemData(at, reinterpret_cast<DWORD_PTR>(r));
      }
    }
  }
  // With no rows this is -1, which clears the selection and disables both move buttons.
  m_lbChosenAlerts.SetCurSel(m_lbChosenAlerts.GetCount() - 1);
  SetAlertReorderButtons(m_lbChosenAlerts.GetCount() - 1);
  const CStringArray& checked = *d->GetCheckedAlertID();
  for (INT_PTR i = 0; i < checked.GetSize(); ++i) {
    for (int k = 0; k < m_lbChosenAlerts.GetCount(); ++k) {
      if (RecordID(Record(m_lbChosenAlerts, k)) == checked[i]) {
        m_lbChosenAlerts.SetCheck(k, 1);
        break;
      }
    }
  }
  RemoveChosenAlerts();
}

void CQuoteGroupAlertPage::OnAlertCategory() {
  m_cbAlertSub.ResetContent();
  const int c = m_cbAlertCategory.GetCurSel();
  if (c >= 0 && c < static_cast<int>(m_alertCategories.size())) {
    for (const CAlertSubGroup& sub : m_alertCategories[static_cast<size_t>(c)].group.subs) {
      m_cbAlertSub.AddString(sub.name);
    }
  }
  m_cbAlertSub.SetCurSel(0);
  SelectSubCategoryAlerts();
  FillAvailableAlerts();
  // The refill brought back every alert of the sub-category, including those already in the chosen
  // list.
  RemoveChosenAlerts();
  SetAlertAddRemoveButtons();
}

void CQuoteGroupAlertPage::OnAlertSubCategory() {
  SelectSubCategoryAlerts();
  FillAvailableAlerts();
  RemoveChosenAlerts();
  SetAlertAddRemoveButtons();
}

void CQuoteGroupAlertPage::OnChosenAlertChange() { SetAlertReorderButtons(m_lbChosenAlerts.GetCurSel()); }

void CQuoteGroupAlertPage::AddAlert() {
  const int at = m_lbAlerts.GetCurSel();
  if (at == LB_ERR) {
    SetAlertAddRemoveButtons();
    return;
  }
  auto* record = reinterpret_cast<CAlertDefRecord*>(m_lbAlerts.GetItemData(at));
  // An alert whose ID is already in the chosen list is not added a second time.
  for (int i = 0; i < m_lbChosenAlerts.GetCount(); ++i) {
    if (RecordID(Record(m_lbChosenAlerts, i)) == RecordID(record)) {
      m_btnAlertRemove.SetFocus();
      m_btnAlertAdd.EnableWindow(FALSE);
      return;
    }
  }
  const CString suffix = AlertMarketSuffix(SelectedCategoryMarket());
  const int below = m_lbChosenAlerts.GetCurSel();
  // The new row goes right below the selected one: with row 1 selected it becomes row 2. Without a
  // selection, -1 makes InsertString append it.
  const int to = m_lbChosenAlerts.InsertString(below == LB_ERR ? -1 : below + 1, RecordName(record) + suffix);
  m_lbChosenAlerts.SetItemData(to, reinterpret_cast<DWORD_PTR>(record));
  m_lbChosenAlerts.SetCheck(to, 1);
  m_lbChosenAlerts.SetCurSel(to);
  SetAlertReorderButtons(to);
  const int count = m_lbAlerts.GetCount();
  // Picks the neighbour to select while the added row is still there: of three rows, row 1 leads
  // to 2 and the last row, 2, leads back to 1.
  const int next = count == 1 ? at : at == count - 1 ? at - 1 : at + 1;
  m_lbAlerts.SetCurSel(next);
  if (m_lbChosenAlerts.FindString(-1, ItemText(m_lbAlerts, next) + suffix) != LB_ERR) {
    m_btnAlertRemove.SetFocus();
    m_btnAlertAdd.EnableWindow(FALSE);
  } else {
    m_btnAlertAdd.EnableWindow(TRUE);
  }
  m_lbAlerts.DeleteString(static_cast<UINT>(at));
  SetAlertAddRemoveButtons();
}

void CQuoteGroupAlertPage::RemoveAlert() {
  const int at = m_lbChosenAlerts.GetCurSel();
  if (at == LB_ERR) {
    SetAlertAddRemoveButtons();
    return;
  }
  const int count = m_lbChosenAlerts.GetCount();
  // Position after the deletion: the row below slides up into the same place, so of four rows, 1
  // stays 1, while the last, 3, becomes 2.
  const int next = count == 1 ? LB_ERR : at == count - 1 ? at - 1 : at;
  m_lbChosenAlerts.DeleteString(static_cast<UINT>(at));
  m_lbChosenAlerts.SetCurSel(next);
  // Refilling puts the removed alert back in its place by display class, provided it belongs to
  // the sub-category shown.
  FillAvailableAlerts();
  RemoveChosenAlerts();
  SetAlertReorderButtons(next);
  SetAlertAddRemoveButtons();
}

void CQuoteGroupAlertPage::MoveAlert(bool up) {
  const int at = m_lbChosenAlerts.GetCurSel();
  const int other = up ? at - 1 : at + 1;
  // LB_ERR needs its own test: it is -1, so moving down would otherwise give row 0 as a valid
  // target.
  if (at == LB_ERR || other < 0 || other >= m_lbChosenAlerts.GetCount()) return;
  const CString text = ItemText(m_lbChosenAlerts, at);
  const DWORD_PTR data = m_lbChosenAlerts.GetItemData(at);
  const int check = m_lbChosenAlerts.GetCheck(at);
  m_lbChosenAlerts.DeleteString(static_cast<UINT>(at));
  // The target index holds in both directions although the row is already gone: moving A down in
  // A, B, C leaves B, C, and inserting at 1 gives B, A, C. Item data and tick are lost with the
  // old row, hence the copies taken above.
  m_lbChosenAlerts.InsertString(other, text);
  m_lbChosenAlerts.SetItemData(other, data);
  m_lbChosenAlerts.SetCheck(other, check);
  m_lbChosenAlerts.SetCurSel(other);
  SetAlertReorderButtons(other);
}

void CQuoteGroupAlertPage::CommitAlerts() {
  CQuoteModeData* d = Data();
  // Without the alert groups nothing could be chosen: the settings keep their alerts.
  if (!d || !m_lbChosenAlerts.GetSafeHwnd() || m_alertCategories.empty()) return;
  CStringArray all, checked;
  for (int i = 0; i < m_lbChosenAlerts.GetCount(); ++i) {
    // The ID is read through the row's record pointer, so the category table must still be alive
    // when the page commits. Rows A ticked, B, C ticked store A, B, C as selected and A, C as
    // checked.
    const CString id = RecordID(Record(m_lbChosenAlerts, i));
    all.Add(id);
    if (m_lbChosenAlerts.GetCheck(i)) checked.Add(id);
  }
  d->SetSelectAlertID(all);
  d->SetCheckedAlertID(checked);
}
