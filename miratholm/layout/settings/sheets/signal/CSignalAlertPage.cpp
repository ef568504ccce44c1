/*
 * Lets the user pick alerts from a catalogue, put them in order and tick the active ones.
 * ResetControls loads the groups and their records, and the selected group and sub-group narrow
 * them to m_current, which fills the available list minus what is already chosen. The chosen list
 * is rebuilt from the stored ids, and Commit writes its order and ticks back to the working copy.
 * Both lists and m_current hold plain pointers into the record arrays of m_groups, so they must be
 * emptied before those arrays are freed.
 */
#include <algorithm>
#include <cstring>

#include "miratholm/layout/settings/sheets/signal/CSignalModePropertySheet.h"
#include "platform/mfc/afxwin.h"

void RegisterSignalTemplates();

namespace {
// The message map spells out the same numbers, so a changed id has to be changed in both places.
enum : int {
  kUp = 1101, kDown = 1102, kAdd = 1103, kRemove = 1104, kAvailable = 1202, kChosen = 1203, kGroup = 1242,
  kSubGroup = 1243,
};
constexpr UINT kNothingSelected = 43500, kNoAlert = 43523, kNoActive = 43509, kGroupsMissing = 36119;

// The index must be below GetCount(): for a bad one GetItemData returns LB_ERR, which would turn
// into a non-null pointer.
const CAlertDefRecord* Record(CListBox& box, int index) {
  return reinterpret_cast<const CAlertDefRecord*>(box.GetItemData(index));
}
// An id that fills all 40 bytes has no terminator, so strnlen bounds the read; the name below is
// bounded at 52 in the same way. A null record gives an empty string.
CString RecordID(const CAlertDefRecord* r) { return r ? CString(r->szID, static_cast<int>(strnlen(r->szID, 40))) : CString(); }
CString RecordName(const CAlertDefRecord* r) {
  return r ? CString(r->szName, static_cast<int>(strnlen(r->szName, 52))) : CString();
}
}  // namespace

// CBN_SELENDOK arrives when a selection is accepted, so moving through an open drop-down list does
// not refill the lists at each entry.
BEGIN_MESSAGE_MAP(CSignalAlertPage, CModePropertyPage)
  ON_WM_DESTROY()
  ON_BN_CLICKED(1103, OnAdd)
  ON_BN_CLICKED(1104, OnRemove)
  ON_BN_CLICKED(1101, OnUp)
  ON_BN_CLICKED(1102, OnDown)
  ON_LBN_DBLCLK(1202, OnAdd)
  ON_LBN_SELCHANGE(1203, OnChosenSelChanged)
  ON_CBN_SELENDOK(1242, OnGroupChanged)
  ON_CBN_SELENDOK(1243, OnSubGroupChanged)
END_MESSAGE_MAP()

CSignalAlertPage::CSignalAlertPage()
    : CSignalAlertPage(IDD_SIGNAL_ALERT_PAGE, 0, ListIds{kGroup, kSubGroup, kAvailable, kChosen}) {
  RegisterSignalTemplates();
}

// Only the four list and combo ids vary. The buttons and the message map keep their fixed numbers,
// so a page that passes other ids needs its own map entries for their notifications.
CSignalAlertPage::CSignalAlertPage(UINT templateId, UINT caption, const ListIds& ids)
    : CModePropertyPage(templateId, caption), m_ids(ids) {}

// Null when there is no working copy or it is of another type. ResetControls and Commit test for
// that; FillChosen relies on the test in ResetControls.
CSignalModeData* CSignalAlertPage::Data() const { return dynamic_cast<CSignalModeData*>(GetWorkingCopy()); }

void CSignalAlertPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, m_ids.group, m_cbGroup);
  DDX_Control(pDX, m_ids.subGroup, m_cbSubGroup);
  DDX_Control(pDX, m_ids.available, m_lbAvailable);
  DDX_Control(pDX, m_ids.chosen, m_lbChosen);
  DDX_Control(pDX, kAdd, m_btnAdd);
  DDX_Control(pDX, kRemove, m_btnRemove);
  DDX_Control(pDX, kUp, m_btnUp);
  DDX_Control(pDX, kDown, m_btnDown);
}

BOOL CSignalAlertPage::OnInitDialog() {
  // The base class goes first because ResetControls needs the controls to be attached.
  CModePropertyPage::OnInitDialog();
  ResetControls();
  if (m_tip.Create(this)) {
    m_tip.AddWindowTool(&m_btnUp, SheetString(43615));
    m_tip.AddWindowTool(&m_btnDown, SheetString(43616));
  }
  SetMoveButtonImage(m_btnUp, true);
  SetMoveButtonImage(m_btnDown, false);
  return TRUE;
}

void CSignalAlertPage::OnDestroy() {
  // The lists point into the tables: empty them first.
  if (m_lbAvailable.GetSafeHwnd()) m_lbAvailable.ResetContent();
  if (m_lbChosen.GetSafeHwnd()) m_lbChosen.ResetContent();
  FreeTables();
  CModePropertyPage::OnDestroy();
}

// The record arrays belong to the page and are released here. A group whose catalogue failed to
// load has a null array, which delete[] accepts.
void CSignalAlertPage::FreeTables() {
  m_current.clear();
  for (Group& g : m_groups) delete[] g.records;
  m_groups.clear();
}

// Every alert group with its market's catalogue and the alert ids of each of its sub-groups.
void CSignalAlertPage::LoadTables() {
  // A reset loads again, so the previous arrays are released first; ResetControls has emptied both
  // lists by then.
  FreeTables();
  IAlertCatalogue* catalogue = GetAlertCatalogue();
  if (!catalogue) return;
  for (CAlertGroup& found : catalogue->GetAlertGroups(12)) {
    Group g;
    g.group = std::move(found);
    // Read from g, since found has just been moved from.
    g.market = AlertGroupMarket(g.group.name);
    // A group without a catalogue is still offered, but with zero records, so the loops over it do
    // nothing.
    if (!catalogue->GetBaseAttrs(g.market, 21, &g.records, &g.count, 1)) {
      g.records = nullptr;
      g.count = 0;
    }
    m_groups.push_back(std::move(g));
  }
}

// The combo positions serve as indexes into m_groups and subs, so both combos must keep the order
// in which they were filled. The result follows the catalogue, not the sub-group: records A, B, C
// with member ids C, A give A, C.
void CSignalAlertPage::BuildCurrent() {
  m_current.clear();
  const int g = m_cbGroup.GetCurSel(), s = m_cbSubGroup.GetCurSel();
  if (g < 0 || s < 0 || g >= static_cast<int>(m_groups.size())) return;
  const Group& group = m_groups[static_cast<size_t>(g)];
  if (s >= static_cast<int>(group.group.subs.size())) return;
  const std::vector<CString>& ids = group.group.subs[static_cast<size_t>(s)].ids;
  for (int i = 0; i < group.count; ++i) {
    const CString id = RecordID(&group.records[i]);
    for (const CString& member : ids) {
      if (member == id) m_current.push_back(&group.records[i]);
    }
  }
}

void CSignalAlertPage::FillAvailable() {
  m_lbAvailable.ResetContent();
  // One pass per display class: 0, then 1, then everything else, each in catalogue order. Records
  // of classes 2, 0, 1, 0 are added as second, fourth, third, first.
  for (int pass = 0; pass < 3; ++pass) {
    for (CAlertDefRecord* r : m_current) {
      const int cls = r->nDisplayClass == 0 ? 0 : r->nDisplayClass == 1 ? 1 : 2;
      if (cls != pass) continue;
      m_lbAvailable.SetItemData(m_lbAvailable.AddString(RecordName(r)), reinterpret_cast<DWORD_PTR>(r));
    }
  }
  m_lbAvailable.SetCurSel(0);
}

CString CSignalAlertPage::ShownName(const CAlertDefRecord* record, int market) const {
  return RecordName(record) + AlertMarketSuffix(market);
}

// Goes through the stored ids in order, so the list shows the stored order. An id that no searched
// group contains gets no entry.
void CSignalAlertPage::FillChosen() {
  CSignalModeData* d = Data();
  m_lbChosen.ResetContent();
  const CStringArray& chosen = d->GetAlertSelectIDs();
  for (INT_PTR i = 0; i < chosen.GetSize(); ++i) {
    for (Group& g : m_groups) {
      if (g.market == -1) continue;
      for (int k = 0; k < g.count; ++k) {
        CAlertDefRecord* r = &g.records[k];
        if (RecordID(r) != chosen[i]) continue;
        // An alert in the catalogue of two groups of one market, or stored twice, is listed
        // once: the list holds each chosen alert once, as adding one requires.
        bool listed = false;
        for (int k2 = 0; k2 < m_lbChosen.GetCount() && !listed; ++k2) listed = RecordID(Record(m_lbChosen, k2)) == chosen[i];
        if (listed) continue;
        const int at = m_lbChosen.AddString(ShownName(r, r->nMarket));
        m_lbChosen.SetItemData(at, reinterpret_cast<DWORD_PTR>(r));
      }
    }
  }
  // With an empty list this passes -1, which clears the selection, and UpdateArrows gets the same
  // -1.
  m_lbChosen.SetCurSel(m_lbChosen.GetCount() - 1);
  UpdateArrows(m_lbChosen.GetCount() - 1);
  const CStringArray& active = d->GetAlertIDs();
  // Ticks are set by id; an active id that is not in the chosen list is passed over.
  for (INT_PTR i = 0; i < active.GetSize(); ++i) {
    for (int k = 0; k < m_lbChosen.GetCount(); ++k) {
      if (RecordID(Record(m_lbChosen, k)) == active[i]) {
        m_lbChosen.SetCheck(k, 1);
        break;
      }
    }
  }
}

void CSignalAlertPage::RemoveChosenFromAvailable() {
  for (int i = 0; i < m_lbChosen.GetCount(); ++i) {
    const CString id = RecordID(Record(m_lbChosen, i));
    for (int k = 0; k < m_lbAvailable.GetCount(); ++k) {
      if (RecordID(Record(m_lbAvailable, k)) == id) {
        m_lbAvailable.DeleteString(static_cast<UINT>(k));
        // Stopping at the match also avoids walking on with indexes that DeleteString has shifted.
        break;
      }
    }
  }
  m_lbAvailable.SetCurSel(0);
  // Gives the chosen list a selection if it has entries but none selected, without moving an
  // existing one.
  if (m_lbChosen.GetCount() > 0 && m_lbChosen.GetCurSel() == LB_ERR) m_lbChosen.SetCurSel(0);
  UpdateButtons();
}

void CSignalAlertPage::ResetControls() {
  if (!Data()) return;
  m_lbAvailable.ResetContent();
  m_lbChosen.ResetContent();
  LoadTables();
  NoteMissingData(this, m_cbGroup, m_groups.empty() ? SheetString(kGroupsMissing) : CString());
  m_cbGroup.ResetContent();
  for (const Group& g : m_groups) m_cbGroup.AddString(g.group.name);
  m_cbGroup.SetCurSel(0);
  // SetCurSel sends no notification, so the handler is called directly. The chosen list is still
  // empty at that point and nothing is taken out of the available list, which is why
  // RemoveChosenFromAvailable runs again after FillChosen.
  OnGroupChanged();
  FillChosen();
  RemoveChosenFromAvailable();
}

void CSignalAlertPage::OnGroupChanged() {
  m_cbSubGroup.ResetContent();
  const int g = m_cbGroup.GetCurSel();
  if (g >= 0 && g < static_cast<int>(m_groups.size())) {
    for (const CAlertSubGroup& sub : m_groups[static_cast<size_t>(g)].group.subs) m_cbSubGroup.AddString(sub.name);
  }
  // Without sub-groups this selects nothing, BuildCurrent leaves m_current empty and the available
  // list ends up empty too.
  m_cbSubGroup.SetCurSel(0);
  BuildCurrent();
  FillAvailable();
  RemoveChosenFromAvailable();
}

void CSignalAlertPage::OnSubGroupChanged() {
  BuildCurrent();
  FillAvailable();
  RemoveChosenFromAvailable();
}

void CSignalAlertPage::UpdateArrows(int index) {
  UpdateListPairMoveButtons(m_lbChosen, index, m_btnUp, m_btnDown, m_btnAdd, m_btnRemove);
}

void CSignalAlertPage::UpdateButtons() {
  UpdateListPairAddRemove(m_lbAvailable, m_lbChosen, m_btnAdd, m_btnRemove);
}

void CSignalAlertPage::OnChosenSelChanged() { UpdateArrows(m_lbChosen.GetCurSel()); }

void CSignalAlertPage::AddAlert() {
  const int at = m_lbAvailable.GetCurSel();
  if (at == LB_ERR) {
    TellSheetUser(this, kNothingSelected);
    return;
  }
  auto* record = reinterpret_cast<CAlertDefRecord*>(m_lbAvailable.GetItemData(at));
  const CString id = RecordID(record);
  for (int i = 0; i < m_lbChosen.GetCount(); ++i) {
    if (RecordID(Record(m_lbChosen, i)) == id) {
      // Focus moves on before the Add button is disabled, as a disabled window that keeps the
      // focus would swallow the keyboard input.
      m_btnRemove.SetFocus();
      m_btnAdd.EnableWindow(FALSE);
      return;
    }
  }
  const int g = m_cbGroup.GetCurSel();
  const int market = g >= 0 && g < static_cast<int>(m_groups.size()) ? m_groups[static_cast<size_t>(g)].market : -1;
  const int below = m_lbChosen.GetCurSel();
  // The new alert goes right below the selected one, so with entry 1 selected it becomes entry 2;
  // without a selection, -1 appends it. It starts out ticked, that is, active.
  const int to = m_lbChosen.InsertString(below == LB_ERR ? -1 : below + 1, ShownName(record, market));
  m_lbChosen.SetItemData(to, reinterpret_cast<DWORD_PTR>(record));
  m_lbChosen.SetCheck(to, 1);
  m_lbChosen.SetCurSel(to);
  UpdateArrows(to);
  const int count = m_lbAvailable.GetCount();
  // The neighbour is selected before the added entry is deleted. Of five entries, adding number 2
  // selects 3, which then moves up to 2; adding the last, 4, selects 3. A single entry has no
  // neighbour, so next is the entry about to go.
  const int next = count == 1 ? at : at == count - 1 ? at - 1 : at + 1;
  m_lbAvailable.SetCurSel(next);
  // FindString matches beginnings, so the plain name is found although the chosen list adds a
  // market suffix to it.
  if (m_lbChosen.FindString(-1, ListItemText(m_lbAvailable, next)) != LB_ERR) {
    m_btnRemove.SetFocus();
    m_btnAdd.EnableWindow(FALSE);
  } else {
    m_btnAdd.EnableWindow(TRUE);
  }
  m_lbAvailable.DeleteString(static_cast<UINT>(at));
  UpdateButtons();
}

void CSignalAlertPage::RemoveAlert() {
  const int at = m_lbChosen.GetCurSel();
  if (at == LB_ERR) {
    TellSheetUser(this, kNothingSelected);
    return;
  }
  const int next = DeleteListEntry(m_lbChosen, at);
  // The available list is refilled from m_current rather than given the entry back, so the removed
  // alert returns to its usual place, and only if it belongs to the sub-group on display.
  FillAvailable();
  RemoveChosenFromAvailable();
  UpdateArrows(next);
  UpdateButtons();
}

// The order made here is the order in which Commit stores the ids.
void CSignalAlertPage::MoveAlert(bool up) {
  const int at = m_lbChosen.GetCurSel();
  if (at == LB_ERR) {
    TellSheetUser(this, kNothingSelected);
    return;
  }
  const int other = MoveCheckListEntry(m_lbChosen, at, up);
  if (other != LB_ERR) UpdateArrows(other);
}

BOOL CSignalAlertPage::Commit() {
  CSignalModeData* d = Data();
  // Without the alert groups nothing could be chosen: the sheet keeps the settings' alerts, while
  // a pane set up in the wizard cannot start without one (the empty chosen list refuses below).
  if (!d || (m_groups.empty() && !InWizardSheet(this))) return TRUE;
  CStringArray all, active;
  for (int i = 0; i < m_lbChosen.GetCount(); ++i) {
    const CString id = RecordID(Record(m_lbChosen, i));
    all.Add(id);
    if (m_lbChosen.GetCheck(i)) active.Add(id);
  }
  // Stored before the check, so a refusal for an empty list has already emptied the selection in
  // the working copy.
  d->SetAlertSelectIDs(all);
  if (all.GetSize() == 0) {
    TellSheetUser(this, kNoAlert);
    return FALSE;
  }
  // With A, B, C chosen and B unticked, the selection is A, B, C and the active ids are A, C. No
  // ticks at all is stored as well before it is refused.
  d->SetAlertIDs(active);
  if (active.GetSize() == 0) {
    TellSheetUser(this, kNoActive);
    return FALSE;
  }
  // A pane set up in the wizard starts its tabs (one alert: one list; more: one for all and one
  // each) with widths that fit their columns.
  if (InWizardSheet(this)) d->ResetColumnWidths(static_cast<size_t>(active.GetSize() == 1 ? 1 : active.GetSize() + 1));
  return TRUE;
}
