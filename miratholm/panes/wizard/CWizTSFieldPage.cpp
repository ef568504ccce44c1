/*
 * Runs a two-list field picker whose state lives in three places: the list boxes, the page's
 * string arrays and the settings object behind Data(). OnSetActive fills the lists and arrays from
 * the settings object; OnKillActive and SaveToModeData rebuild the arrays from the chosen list and
 * write them back. AlertPair selects the ordinary or the alert arrays afresh at each access, so a
 * layout change needs the lists refilled. FillAvailable empties both lists, so FillChosen has to
 * follow it before chosen fields show again.
 */
#include "miratholm/panes/wizard/CWizTSFieldPage.h"

#include <cstdlib>

#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/layout/settings/sheets/vur/VURFieldLists.h"
#include "miratholm/layout/settings/sheets/vur/VURModePropertySheet.h"
#include "miratholm/layout/settings/vur/VURModeData.h"
#include "miratholm/panes/wizard/WizPageKit.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

using P = CWizTSFieldPage;
constexpr UINT kNameForm0 = 42003, kNameForms = 42013;  // forms 1-4: 42014-42017
constexpr UINT kAlertFieldNames = 63844;                // + 12 for the field -1

// The static initializer runs once, for the first page constructed; later pages reuse the
// registered template.
void RegisterTemplate() {
  static const bool registered = [] {
    // The chosen list is owner-drawn with strings because CCheckListBox needs both styles, and
    // LBS_NOTIFY lets the lists send the double-click and selection messages the message map
    // handles.
    DialogTemplate f(0, 0, 280, 200, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    f.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("可選欄位:"), 7, 7, 80, 8)
        .ListBox(P::kAvailable, 7, 18, 100, 130, WS_VSCROLL | LBS_NOTIFY)
        .PushButton(P::kAdd, ACP("加入 >"), 114, 50, 46, 14)
        .PushButton(P::kRemove, ACP("< 移除"), 114, 70, 46, 14)
        .LText(-1, ACP("顯示欄位:"), 167, 7, 80, 8)
        .ListBox(P::kChosen, 167, 18, 86, 130, WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS)
        .PushButton(P::kUp, "", 257, 50, 16, 14)
        .PushButton(P::kDown, "", 257, 70, 16, 14)
        .CheckBox(P::kSymbolID, ACP("顯示商品代碼"), 7, 160, 80, 10)
        .CheckBox(P::kSymbolName, ACP("顯示商品名稱"), 7, 176, 80, 10)
        .ComboBox(P::kNameForm, 92, 174, 90, 80, wizpage::kList);
    wizpage::AddFrame(f);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(P::kTemplate), f) != FALSE;
  }();
  (void)registered;
}

using vur_fields::CodeText;

// The text of a chosen field: a data field's name, or for 0 and below an alert field's.
CString ChosenName(int id) {
  // Field -1 gives 63856 and -9 gives 63864, the same strings FillAvailable reads as 63844 + 12
  // and 63844 + 20.
  return id > 0 ? VURFieldName(id) : SheetString(static_cast<UINT>(63855 - id));
}

}  // namespace

BEGIN_MESSAGE_MAP(CWizTSFieldPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(CWizTSFieldPage::kAdd, OnAdd)
  ON_BN_CLICKED(CWizTSFieldPage::kRemove, OnRemove)
  ON_BN_CLICKED(CWizTSFieldPage::kUp, OnUp)
  ON_BN_CLICKED(CWizTSFieldPage::kDown, OnDown)
  ON_BN_CLICKED(CWizTSFieldPage::kSymbolID, OnSymbolID)
  ON_BN_CLICKED(CWizTSFieldPage::kSymbolName, OnSymbolName)
  ON_CBN_SELCHANGE(CWizTSFieldPage::kNameForm, OnNameForm)
  ON_LBN_DBLCLK(CWizTSFieldPage::kAvailable, OnAdd)
  ON_LBN_SELCHANGE(CWizTSFieldPage::kChosen, OnChosenSelChanged)
END_MESSAGE_MAP()

CWizTSFieldPage::CWizTSFieldPage() : CModePropertyPage(kTemplate, kTitle) { RegisterTemplate(); }

// m_tip is still null here if the page was never shown, since only OnInitDialog passes it on to be
// set up.
CWizTSFieldPage::~CWizTSFieldPage() { DestroyMoveButtonTips(m_tip); }

// Null when there is no working copy or it is of another mode's type, so callers test the result.
VURModeData* CWizTSFieldPage::Data() const { return dynamic_cast<VURModeData*>(GetWorkingCopy()); }

bool CWizTSFieldPage::AlertPair() const {
  VURModeData* d = Data();
  return d && d->GetUIType() == 1;
}

// Copies both pairs whatever the layout, so PageSelect and PageCheck have current contents for
// either one.
void CWizTSFieldPage::CopyFieldArrays(VURModeData* d) {
  m_arSelect.Copy(*d->GetSelectField());
  m_arCheck.Copy(*d->GetCheckField());
  m_arAlertSelect.Copy(*d->GetAlertSelectField());
  m_arAlertCheck.Copy(*d->GetAlertCheckField());
}

void CWizTSFieldPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<VURModeData*>(data);
  if (!d) return;
  m_nShowSymbolID = d->GetShowSymbolIDField();
  m_nShowSymbolName = d->GetShowSymbolnNameField();
  m_nNameField = d->GetNameField();
  CopyFieldArrays(d);
}

void CWizTSFieldPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<VURModeData*>(data);
  if (!d) return;
  d->SetShowSymbolIDField(m_nShowSymbolID);
  d->SetShowSymbolnNameField(m_nShowSymbolName);
  // A hidden name column keeps the form it had.
  if (m_nShowSymbolName) d->SetNameField(m_nNameField);
  // A page that was never shown has no list window; its pair is left alone rather than replaced
  // from a list that was never filled.
  if (m_lbChosen.GetSafeHwnd()) {
    StoreChosen();
    StoreChecked();
  }
}

void CWizTSFieldPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  BindListPairControls(pDX, m_lbAvailable, m_lbChosen, m_btnAdd, m_btnRemove, m_btnUp, m_btnDown);
  DDX_Control(pDX, kSymbolID, m_chkSymbolID);
  DDX_Control(pDX, kSymbolName, m_chkSymbolName);
  DDX_Control(pDX, kNameForm, m_cbNameForm);
}

BOOL CWizTSFieldPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  wizpage::ReadyListPairPage(this, m_tip, m_btnUp, m_btnDown, kUpTip, kDownTip);
  m_lbAvailable.ResetContent();
  m_lbChosen.ResetContent();
  // The arrays start empty with the lists; OnSetActive copies them again from the settings object.
  m_arSelect.RemoveAll();
  m_arCheck.RemoveAll();
  m_arAlertSelect.RemoveAll();
  m_arAlertCheck.RemoveAll();
  ResetControls();
  return TRUE;
}

void CWizTSFieldPage::OnPaint() {
  CPaintDC dc(this);
  wizpage::PaintDivider(dc, this);
}

void CWizTSFieldPage::ResetControls() {
  // Can be called before the controls exist, in which case OnInitDialog calls it again later.
  if (!m_lbChosen.GetSafeHwnd() || !Data()) return;
  CheckButton(m_chkSymbolID, m_nShowSymbolID);
  CheckButton(m_chkSymbolName, m_nShowSymbolName);
  FillNameForms();
  FillAvailable();
  UpdateAddRemove();
}

void CWizTSFieldPage::FillNameForms() {
  m_cbNameForm.ResetContent();
  for (int form = 0; form <= 4; ++form) {
    const UINT id = form == 0 ? kNameForm0 : kNameForms + static_cast<UINT>(form);
    m_cbNameForm.SetItemData(m_cbNameForm.AddString(SheetString(id)), static_cast<DWORD_PTR>(form));
  }
  // SetCurSel takes a row, not item data, so this relies on row and form number being equal, with
  // forms 0 to 4 added in order.
  m_cbNameForm.SetCurSel(m_nNameField);
  m_cbNameForm.EnableWindow(m_nShowSymbolName != 0);
}

// The offered fields not chosen in the settings object's pair; the alert fields (layout 1) up to
// the first without a name.
void CWizTSFieldPage::FillAvailable() {
  m_lbAvailable.ResetContent();
  m_lbChosen.ResetContent();
  VURModeData* d = Data();
  if (!d) return;
  // Read from the settings object, not from the page's arrays, so a change must be stored before
  // this call to affect what is offered.
  const CStringArray& chosen = AlertPair() ? *d->GetAlertSelectField() : *d->GetSelectField();
  vur_fields::OfferDataFields(m_lbAvailable, chosen);
  if (!AlertPair()) return;
  UINT c = 12;
  for (int id = -1; id >= -9; --id) {
    const CString name = SheetString(kAlertFieldNames + c);
    // c is not advanced here, so every later id looks up the same empty string and the rest of the
    // loop adds nothing.
    if (name.IsEmpty()) continue;
    // c advances for chosen fields too, keeping it at 11 - id: field -3 always pairs with 14,
    // whether or not -1 and -2 are offered.
    if (!vur_fields::Lists(chosen, id)) m_lbAvailable.SetItemData(m_lbAvailable.AddString(name), c);
    ++c;
  }
}

void CWizTSFieldPage::FillChosen() {
  vur_fields::ListChosen(m_lbAvailable, m_lbChosen, PageSelect(), PageCheck(), ChosenName);
  // Passes the last row, or -1 when the list is empty.
  UpdateMoveButtons(m_lbChosen.GetCount() - 1);
}

void CWizTSFieldPage::StoreSelect() {
  if (VURModeData* d = Data()) {
    if (AlertPair()) {
      d->SetAlertSelectField(m_arAlertSelect);
    } else {
      d->SetSelectField(m_arSelect);
    }
  }
}

void CWizTSFieldPage::StoreCheck() {
  if (VURModeData* d = Data()) {
    if (AlertPair()) {
      d->SetAlertCheckField(m_arAlertCheck);
    } else {
      d->SetCheckField(m_arCheck);
    }
  }
}

// Rebuilds the array from the rows in their present order, which is how moves made by MoveField
// reach the settings object.
void CWizTSFieldPage::StoreChosen() {
  vur_fields::ChosenCodes(m_lbChosen, false, -1, &PageSelect());
  StoreSelect();
}

void CWizTSFieldPage::StoreChecked() {
  vur_fields::ChosenCodes(m_lbChosen, true, -1, &PageCheck());
  StoreCheck();
}

void CWizTSFieldPage::UpdateAddRemove() {
  UpdateListPairAddRemove(m_lbAvailable, m_lbChosen, m_btnAdd, m_btnRemove);
}

void CWizTSFieldPage::UpdateMoveButtons(int index) {
  UpdateListPairMoveButtons(m_lbChosen, index, m_btnUp, m_btnDown, m_btnAdd, m_btnRemove);
}

BOOL CWizTSFieldPage::OnSetActive() {
  // The layout chosen on the display page decides the pair shown.
  if (VURModeData* d = Data(); d && m_lbChosen.GetSafeHwnd()) {
    // FillAvailable goes first because it clears the chosen list; the arrays must then be copied
    // before FillChosen reads them.
    FillAvailable();
    CopyFieldArrays(d);
    FillChosen();
  }
  return CModePropertyPage::OnSetActive();
}

BOOL CWizTSFieldPage::OnKillActive() {
  if (Data() && m_lbChosen.GetSafeHwnd()) {
    // Stored while the layout is still the one the list was filled for; once another page changes
    // it, PageSelect would refer to the other pair.
    StoreChosen();
    StoreChecked();
  }
  return CModePropertyPage::OnKillActive();
}

void CWizTSFieldPage::OnSymbolID() { m_nShowSymbolID = ButtonChecked(m_chkSymbolID); }

void CWizTSFieldPage::OnSymbolName() {
  m_nShowSymbolName = ButtonChecked(m_chkSymbolName);
  m_cbNameForm.EnableWindow(m_nShowSymbolName != 0);
}

void CWizTSFieldPage::OnNameForm() {
  const int at = m_cbNameForm.GetCurSel();
  if (at != CB_ERR) m_nNameField = static_cast<int>(m_cbNameForm.GetItemData(at));
}

void CWizTSFieldPage::OnChosenSelChanged() { UpdateMoveButtons(m_lbChosen.GetCurSel()); }

void CWizTSFieldPage::AddField() {
  // Noted before the call, which may alter the selection.
  const bool selected = m_lbAvailable.GetCurSel() != LB_ERR;
  // After the selected field (at the end with none), checked and selected.
  const int to = AddAvailableToChosen(this, m_lbAvailable, m_lbChosen, m_btnAdd, m_btnRemove, kNothingSelected);
  if (to == LB_ERR) {
    if (!selected) UpdateAddRemove();
    return;
  }
  UpdateMoveButtons(to);
  const CString id = CodeText(FieldId(m_lbChosen.GetItemData(to)));
  // The id is appended at the end even if its row went in higher up; the array takes the list's
  // order at the next StoreChosen.
  PageSelect().Add(id);
  PageCheck().Add(id);
  StoreSelect();
  StoreCheck();
  UpdateAddRemove();
}

void CWizTSFieldPage::RemoveField() {
  const int at = m_lbChosen.GetCurSel();
  if (at == LB_ERR) {
    TellSheetUser(this, kNothingSelected);
  } else {
    // The check marks must be saved first, because FillAvailable below empties the list that holds
    // them.
    StoreChecked();
    // Collects every row but the one at the selection, so storing the result makes FillAvailable
    // offer the removed field again.
    vur_fields::ChosenCodes(m_lbChosen, false, at, &PageSelect());
    StoreSelect();
    FillAvailable();
    FillChosen();
  }
  UpdateAddRemove();
}

// Changes only the list box; the arrays and the settings object keep the old order until the
// chosen rows are next collected.
void CWizTSFieldPage::MoveField(bool up) {
  const int other = MoveSelectedCheckListEntry(this, m_lbChosen, up, kNothingSelected);
  if (other != LB_ERR) UpdateMoveButtons(other);
}

BOOL CWizTSFieldPage::Commit() {
  // Tests the page's working values, which the check box handlers keep current, so it needs no
  // window.
  if (m_nShowSymbolID || m_nShowSymbolName) return TRUE;
  TellSheetUser(this, kNeedIdOrName);
  return FALSE;
}
