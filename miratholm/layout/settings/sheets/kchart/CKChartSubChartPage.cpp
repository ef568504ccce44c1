/*
 * Edits sub-chart settings as one record per frequency, using a single set of controls that shows
 * the record of m_shownFreq. ResetControls clears the records, LoadRecords fills them from the
 * working copy, and ShowRecord puts one of them on screen. SaveControls takes the controls back
 * into a record, which has to happen before another frequency is shown. Commit then writes the
 * records of all iterated frequencies to the working copy. Fields of kind 37 hold a symbol that
 * must resolve before a shown slot can be saved, and m_busy keeps focus changes from starting that
 * resolution at the wrong time.
 */
#include "miratholm/layout/settings/sheets/kchart/CKChartSubChartPage.h"

#include <cstdlib>

#include "miratholm/chartmodel/TAOutput.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/text/FreqIterator.h"
#include "miratholm/common/text/SymbolLookup.h"
#include "miratholm/common/text/SymbolNames.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/sheets/kchart/KChartPageHelpers.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

using namespace kchart_pages;

namespace {

using namespace subchart_rules;

// The message map repeats this id as the literal 1195, so the two must change together.
constexpr int kPageFlag = 1195;
constexpr UINT kSearchTip = 43610;
constexpr UINT kNeedsSubChart = 43520;

// The template is built in memory, and the function-local static makes the registration run once
// however many pages are constructed.
void RegisterTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 300, 212, ACP("副圖"), WS_CHILD | WS_CAPTION | DS_CONTROL);
    t.Font(9, "MS Shell Dlg");
    AddControls(t, CBS_DROPDOWNLIST | WS_VSCROLL);
    t.CheckBox(kPageFlag, ACP("設定指令顯示此頁"), 7, 196, 120, 10);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_KCHART_SUBCHART_PAGE), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

// The ranges are literal ids, while the handlers get the slot by subtracting a kFirst constant.
// Renumbering a control therefore means changing both, or a handler would index its arrays out of
// range.
BEGIN_MESSAGE_MAP(CKChartSubChartPage, CModePropertyPage)
  ON_CONTROL_RANGE(BN_CLICKED, 1181, 1186, OnSlotCheck)
  ON_CONTROL_RANGE(CBN_SELCHANGE, 1247, 1251, OnFamilyChange)
  ON_CONTROL_RANGE(CBN_SELCHANGE, 1242, 1246, OnIndicatorChange)
  ON_CONTROL_RANGE(BN_CLICKED, 1161, 1170, OnChoice)
  ON_CONTROL_RANGE(BN_CLICKED, 1116, 1120, OnSearch)
  ON_CONTROL_RANGE(EN_KILLFOCUS, 1136, 1140, OnTextKillFocus)
  ON_CBN_SELCHANGE(1252, OnFreqChange)
  ON_CBN_DROPDOWN(1252, OnFreqDropDown)
  ON_BN_CLICKED(1101, OnCopyToAll)
  ON_BN_CLICKED(1195, OnPageFlag)
END_MESSAGE_MAP()

CKChartSubChartPage::CKChartSubChartPage() : CModePropertyPage(IDD_KCHART_SUBCHART_PAGE) {
  // Must run before the dialog window is created, because creation looks the template up by its
  // id.
  RegisterTemplate();
  for (CGoxIconButton& b : m_btnSearch) b.SetNoFocus(FALSE);
}

// Gives null when the working copy is missing or of another type, so callers test the result
// before use.
CKChartModeData* CKChartSubChartPage::Data() const { return dynamic_cast<CKChartModeData*>(GetWorkingCopy()); }

// Gives 0 for a slot outside 0 to 4. The kind comes from the current combo selections, not from
// the stored record.
int CKChartSubChartPage::ChosenKind(int slot) {
  if (slot < 0 || slot >= 5) return 0;
  return KindOf(m_cbFamily[slot].GetCurSel(), m_cbIndicator[slot].GetCurSel());
}

void CKChartSubChartPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  // Only the first exchange takes the frequency from the data. Later UpdateData calls must leave
  // m_shownFreq alone, since it names the record that the controls belong to.
  if (!m_loaded) {
    if (CKChartModeData* d = Data()) m_shownFreq = ShownFreq(d->GetFreq());
    m_loaded = true;
  }
  for (int s = 0; s < 5; ++s) {
    DDX_Control(pDX, kFirstFamily + s, m_cbFamily[s]);
    DDX_Control(pDX, kFirstIndicator + s, m_cbIndicator[s]);
    DDX_Control(pDX, kFirstSearch + s, m_btnSearch[s]);
  }
  for (int s = 0; s < 6; ++s) DDX_Control(pDX, kFirstSlot + s, m_chkSlot[s]);
  for (int j = 0; j < 10; ++j) DDX_Control(pDX, kFirstChoice + j, m_rdChoice[j]);
  DDX_Control(pDX, kCopy, m_btnCopy);
  DDX_Control(pDX, kFreq, m_cbFreq);
  DDX_Control(pDX, kPageFlag, m_chkPage);
  std::array<bool, 5> shown{};
  std::array<int, 5> kinds{};
  // Filled only when saving. On the way to the screen both arrays stay zero, and when saving an
  // unchecked slot keeps kind 0.
  for (size_t s = 0; pDX->m_bSaveAndValidate && s < 5; ++s) {
    shown[s] = Checked(m_chkSlot[s]) != 0;
    if (shown[s]) kinds[s] = ChosenKind(static_cast<int>(s));
  }
  ExchangeParams(pDX, m_spParam, m_records[m_shownFreq].params, shown, kinds);
}

BOOL CKChartSubChartPage::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches the control members. Everything below uses
  // those members, so it has to come first.
  CPropertyPage::OnInitDialog();
  for (int j = 0; j < 10; ++j) m_rdChoice[j].ShowWindow(SW_HIDE);
  if (!m_rows.Build(this)) return FALSE;
  const BOOL tips = m_tip.Create(this);
  for (CGoxIconButton& b : m_btnSearch) {
    if (tips) m_tip.AddWindowTool(&b, Str(kSearchTip));
    b.SetBitmap(55, 16, 16, 2, RGB(192, 192, 192));
    b.SetDisplayStyle(2, TRUE);
  }
  ResetControls();
  return TRUE;
}

// ---- Rows ----

void CKChartSubChartPage::SetRowLabel(int row, BOOL show, const CString& text) {
  if (CWnd* label = GetDlgItem(kFirstLabel + row)) label->SetWindowText(text);
  ShowIds(this, {kFirstLabel + row, kFirstSpin + row, kFirstRowExtra + row}, show);
}

// Rows are numbered across all slots as 3 * slot + k, so slot 2 owns rows 6, 7 and 8.
void CKChartSubChartPage::SetRowRange(int row, int min, int max) {
  m_spParam[static_cast<size_t>(row)].SetRange(min, max);
  m_spParam[static_cast<size_t>(row)].SetDP(0);
}

// Shows the stored parameter only if it lies within min to max and was saved for the indicator now
// selected; otherwise the fallback is used. With a range of 1 to 90, a stored 120 gives the
// fallback, and so does 20 if it belonged to another kind. A cleared record has family -1 and
// never matches.
void CKChartSubChartPage::SetRowValue(int freq, int row, int slot, int k, int min, int max, int fallback) {
  (void)k;
  const CKChartSubChartRecord& rec = m_records[freq];
  const int stored = rec.params[static_cast<size_t>(row)];
  const int family = m_cbFamily[static_cast<size_t>(slot)].GetCurSel();
  const int index = m_cbIndicator[static_cast<size_t>(slot)].GetCurSel();
  const int recFamily = rec.family[static_cast<size_t>(slot)];
  const int recIndex = rec.index[static_cast<size_t>(slot)];
  const bool same = recFamily >= 0 && family >= 0 && FamilyBase(recFamily) == FamilyBase(family) &&
                    KindOf(recFamily, recIndex) == KindOf(family, index);
  CGoxSpinBox& box = m_spParam[static_cast<size_t>(row)];
  box.SetValue(min <= stored && stored <= max && same ? stored : fallback);
  box.SetUseInnerMinMax(TRUE);
}

// Puts the row in a neutral state, range 1 to 90 and value 2, with the inner limits off until
// SetRowValue turns them on again.
void CKChartSubChartPage::ResetRow(int row) {
  CGoxSpinBox& box = m_spParam[static_cast<size_t>(row)];
  box.SetUseInnerMinMax(FALSE);
  box.SetRange(1, 90);
  box.SetValue(2);
}

void CKChartSubChartPage::ClearRows(int slot) {
  for (int k = 0; k < 3; ++k) {
    SetRowLabel(3 * slot + k, FALSE, CString());
    ResetRow(3 * slot + k);
  }
}

void CKChartSubChartPage::ShowTextField(int slot, BOOL show) {
  ShowIds(this, {kFirstTextLabel + slot, kFirstText + slot, kFirstSearch + slot}, show);
}

void CKChartSubChartPage::SetTextReadOnly(int slot, BOOL readOnly) {
  if (CWnd* w = GetDlgItem(kFirstText + slot)) w->SendMessage(EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

BOOL CKChartSubChartPage::SymbolDisplayText(const CString& symbol, CString* out) {
  return GetSymbolCodeNameText(symbol, out);
}

// Picks the text by kind and falls back to display. Kind 37 turns the stored symbol into its code
// and name, keeping display when that lookup fails. The other listed kinds also hand m_slotText to
// the label lookup, while 37 leaves it for ResolveSlotText to set.
void CKChartSubChartPage::ShowSlotText(int freq, int slot, const CString& display, int kind) {
  const size_t s = static_cast<size_t>(slot);
  const CString stored = m_records[freq].text[s];
  CString shown = display;
  switch (kind) {
    case 37:
      if (!stored.IsEmpty()) {
        CString text;
        if (GetSymbolCodeNameText(stored, &text)) shown = text;
      }
      break;
    case 38: InfoItemLabel(8, stored, &m_slotText[s], &shown); break;
    case 39: InfoItemLabel(10, stored, &m_slotText[s], &shown); break;
    case 40: InfoItemLabel(11, stored, &m_slotText[s], &shown); break;
    case 46: InfoItemLabel(24, stored, &m_slotText[s], &shown); break;
    default: break;
  }
  if (CWnd* w = GetDlgItem(kFirstText + slot)) w->SetWindowText(shown);
}

void CKChartSubChartPage::SetChoiceRadios(int freq, int slot) {
  CheckChoice(m_rdChoice, slot, m_records[freq].choice[static_cast<size_t>(slot)]);
}

void CKChartSubChartPage::ShowChoiceRadios(int slot, BOOL show) {
  ShowChoice(m_rdChoice, slot, show);
}

// ---- Records ----

void CKChartSubChartPage::LoadRecords() {
  CKChartModeData* d = Data();
  if (!d) return;
  for (int f = 0; f < 5; ++f) m_familySize[static_cast<size_t>(f)] = GetTAFamilyItemCount(f);
  for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(TRUE); ++it) {
    const int f = it.GetCode();
    d->RegisterFreqParams(f);
    CKChartSubChartRecord& rec = m_records[f];
    // The sixth slot has a check box but no combos, rows or text, so the loop leaves after reading
    // it.
    for (int s = 0; s < 6; ++s) {
      const size_t i = static_cast<size_t>(s);
      ReadSlot(d, f, i, rec);
      if (s == 5) break;
      // Setup counts from 1, so an unset family or index of -1 becomes 0. The spin boxes serve as
      // working space here: what they hold after Setup is copied into the record. They end up with
      // the last frequency's values, which is why ShowRecord must follow.
      m_rows.Setup(f, s, rec.family[i] + 1, rec.index[i] + 1);
      for (int k = 0; k < 3; ++k) {
        int v = 0;
        if (m_spParam[i * 3 + static_cast<size_t>(k)].GetValue(v)) rec.params[i * 3 + static_cast<size_t>(k)] = v;
      }
      rec.text[i] = d->GetSubChartSetting(f, s)->GetParamText();
    }
  }
  const int freq = SelectedFreq(m_cbFreq);
  // The loop above ends on the last frequency it visited, so the selected one is registered again
  // to be the latest.
  d->RegisterFreqParams(freq);
}

void CKChartSubChartPage::ShowRecord(int freq) {
  const CKChartSubChartRecord& rec = m_records[freq];
  for (int s = 0; s < 6; ++s) Check(m_chkSlot[static_cast<size_t>(s)], rec.shown[static_cast<size_t>(s)]);
  for (int s = 0; s < 5; ++s) {
    const size_t i = static_cast<size_t>(s);
    // The combos are set before Setup because SetRowValue compares their selections with the
    // record. SetCurSel sends no change notification, so the rows have to be set up explicitly.
    FillFamilies(m_cbFamily[i], rec.family[i]);
    FillIndicators(m_cbIndicator[i], rec.family[i]);
    m_cbIndicator[i].SetCurSel(rec.index[i]);
    m_slotValue[i] = rec.labelType[i];
    m_rows.Setup(freq, s, rec.family[i] + 1, rec.index[i] + 1);
  }
  if (CKChartModeData* d = Data()) Check(m_chkPage, d->GetShowPan(3));
}

// Returns FALSE as soon as a shown slot of kind 37 does not resolve, with the slots before it
// already stored. Text is copied only for shown slots, so a hidden slot keeps its earlier text.
BOOL CKChartSubChartPage::SaveControls(int freq) {
  CKChartSubChartRecord& rec = m_records[freq];
  for (int s = 0; s < 5; ++s) {
    const size_t i = static_cast<size_t>(s);
    StoreSlot(rec, i, m_cbFamily[i], m_cbIndicator[i], m_slotValue[i], m_spParam);
    if (!rec.shown[i]) continue;
    if (ChosenKind(s) == 37 && !ResolveSlotText(s, FALSE)) return FALSE;
    rec.text[i] = m_slotText[i];
  }
  return TRUE;
}

void CKChartSubChartPage::ResetControls() {
  CKChartModeData* d = Data();
  if (!d) return;
  m_busy = FALSE;
  for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(TRUE); ++it) {
    CKChartSubChartRecord& rec = m_records[it.GetCode()];
    // Here -1 means nothing stored, while choice 1 stands for the first radio of a pair.
    rec.shown.fill(0);
    rec.family.fill(-1);
    rec.index.fill(-1);
    rec.labelType.fill(-1);
    rec.params.fill(-1);
    rec.choice.fill(1);
    for (CString& t : rec.text) t.Empty();
  }
  // Filled before LoadRecords, which reads the combo's selection at its end.
  FillFreqCombo(m_cbFreq, d->GetFreq());
  LoadRecords();
  const int freq = SelectedFreq(m_cbFreq);
  ShowRecord(freq);
  m_shownFreq = freq;
}

// Replaces what was typed with the resolved display text and keeps the id in m_slotText. Failure
// puts the focus back in the field. A slot not shown in the current record passes unchecked, and
// an accepted empty field leaves m_slotText as it was.
BOOL CKChartSubChartPage::ResolveSlotText(int slot, BOOL acceptEmpty) {
  const size_t i = static_cast<size_t>(slot);
  if (!m_records[m_shownFreq].shown[i]) return TRUE;
  CWnd* edit = GetDlgItem(kFirstText + slot);
  if (!edit) return TRUE;
  CString text;
  edit->GetWindowText(text);
  if (text.IsEmpty() && acceptEmpty) return TRUE;
  CString id, shown;
  if (ResolveSymbolAndText(this, text, &id, &shown)) {
    edit->SetWindowText(shown);
    m_slotText[i] = id;
    return TRUE;
  }
  edit->SetFocus();
  return FALSE;
}

// ---- Handlers ----

void CKChartSubChartPage::OnSlotCheck(UINT id) {
  const size_t s = id - kFirstSlot;
  // Stored at once rather than on save, because SaveControls and ResolveSlotText read the flag
  // from the record.
  m_records[m_shownFreq].shown[s] = Checked(m_chkSlot[s]);
}

void CKChartSubChartPage::OnFamilyChange(UINT id) {
  const int s = static_cast<int>(id) - kFirstFamily;
  const int family = m_cbFamily[static_cast<size_t>(s)].GetCurSel();
  FillIndicators(m_cbIndicator[static_cast<size_t>(s)], family);
  m_cbIndicator[static_cast<size_t>(s)].SetCurSel(0);
  // The first indicator was just selected by code, which raises no OnIndicatorChange, so the rows
  // are set up here with the one-based index 1.
  m_rows.Setup(m_shownFreq, s, family + 1, 1);
}

void CKChartSubChartPage::OnIndicatorChange(UINT id) {
  const int s = static_cast<int>(id) - kFirstIndicator;
  m_rows.Setup(m_shownFreq, s, m_cbFamily[static_cast<size_t>(s)].GetCurSel() + 1,
               m_cbIndicator[static_cast<size_t>(s)].GetCurSel() + 1);
}

void CKChartSubChartPage::OnChoice(UINT id) {
  const int j = static_cast<int>(id) - kFirstChoice;
  // Each slot has two neighbouring radios. For j = 5 the slot is 5 / 2 = 2, and the odd position
  // gives choice 2.
  m_records[m_shownFreq].choice[static_cast<size_t>(j / 2)] = j % 2 == 0 ? 1 : 2;
}

void CKChartSubChartPage::OnSearch(UINT id) {
  const int s = static_cast<int>(id) - kFirstSearch;
  const size_t i = static_cast<size_t>(s);
  CWnd* edit = GetDlgItem(kFirstText + s);
  if (!edit) return;
  // The text kinds are all of family 0.
  const int kind = GetTAIndicatorItem(0, m_cbIndicator[i].GetCurSel()).kind;
  CString current;
  edit->GetWindowText(current);
  PickSlotText(this, edit, kind, current, &m_slotText[i], &m_slotValue[i]);
}

BOOL CKChartSubChartPage::PreTranslateMessage(MSG* pMsg) {
  // Enter in a slot's text field is consumed here, so it does not press the dialog's default
  // button. For kind 37 it also resolves the symbol, with m_busy set so that a focus change
  // meanwhile does not resolve it a second time.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    for (int s = 0; s < 5; ++s) {
      CWnd* edit = GetDlgItem(kFirstText + s);
      if (!edit || pMsg->hwnd != edit->m_hWnd) continue;
      if (ChosenKind(s) == 37) {
        m_busy = TRUE;
        ResolveSlotText(s, FALSE);
        m_busy = FALSE;
      }
      return TRUE;
    }
  }
  if (m_tip.GetSafeHwnd()) m_tip.RelayEvent(pMsg);
  return CModePropertyPage::PreTranslateMessage(pMsg);
}

void CKChartSubChartPage::OnTextKillFocus(UINT id) {
  const int s = static_cast<int>(id) - kFirstText;
  if (m_busy || ChosenKind(s) != 37) return;
  CWnd* to = CWnd::GetFocus();
  // Moving to Cancel must not trigger a lookup that could pull the focus back into the field.
  if (to && to->GetDlgCtrlID() == IDCANCEL) return;
  // An empty field is accepted when the user merely leaves it; saving a shown slot is stricter.
  ResolveSlotText(s, TRUE);
}

void CKChartSubChartPage::ChooseFreq(int freq) {
  SelectFreq(m_cbFreq, freq);
  // Selecting by code sends no notification, so the handler is called directly.
  OnFreqChange();
}

void CKChartSubChartPage::OnFreqChange() {
  const int freq = SelectedFreq(m_cbFreq);
  // A frequency of 0 means the combo has no usable selection.
  if (freq == m_shownFreq || freq == 0) return;
  BOOL ok = UpdateData(TRUE);
  // Resolves every checked symbol first, so a bad one stops the switch before SaveControls begins
  // storing slots.
  for (int s = 0; ok && s < 5; ++s) {
    if (Checked(m_chkSlot[static_cast<size_t>(s)]) && ChosenKind(s) == 37) ok = ResolveSlotText(s, FALSE);
  }
  if (ok) ok = SaveControls(m_shownFreq);
  if (!ok) {
    // Puts the combo back on the record that the controls still show.
    SelectFreq(m_cbFreq, m_shownFreq);
    return;
  }
  if (CKChartModeData* d = Data()) d->RegisterFreqParams(freq);
  ShowRecord(freq);
  // Changed last, because UpdateData, ResolveSlotText and SaveControls above all need the old
  // frequency.
  m_shownFreq = freq;
}

void CKChartSubChartPage::OnFreqDropDown() {
  if (const int freq = SelectedFreq(m_cbFreq)) m_shownFreq = freq;
}

// Saves the controls first so the copies include unsaved edits. Whole records are overwritten,
// shown flags and texts included, but the working copy changes only at Commit.
void CKChartSubChartPage::OnCopyToAll() {
  if (!SaveControls(m_shownFreq)) return;
  const CKChartSubChartRecord shown = m_records[m_shownFreq];
  for (auto& [freq, rec] : m_records) {
    if (freq != m_shownFreq) rec = shown;
  }
}

void CKChartSubChartPage::OnPageFlag() {
  // Goes straight to the working copy, unlike the slot settings, which wait for Commit.
  if (CKChartModeData* d = Data()) d->SetShowPan(3, Checked(m_chkPage));
}

BOOL CKChartSubChartPage::OnSetActive() {
  // The working copy's frequency may differ from the one last shown here, so the record is shown
  // afresh. The handle test skips this until the combo is attached.
  if (CKChartModeData* d = Data(); d && m_cbFreq.GetSafeHwnd()) {
    const int freq = SelectFreq(m_cbFreq, d->GetFreq());
    ShowRecord(freq);
    m_shownFreq = freq;
  }
  return CModePropertyPage::OnSetActive();
}

// Returning FALSE keeps the user on this page, either for an unresolved symbol or for a failed
// Commit.
BOOL CKChartSubChartPage::OnKillActive() {
  if (const int freq = SelectedFreq(m_cbFreq)) {
    if (!SaveControls(freq)) return FALSE;
  }
  m_busy = TRUE;
  const BOOL ok = Commit();
  m_busy = FALSE;
  if (!ok) return FALSE;
  return CModePropertyPage::OnKillActive();
}

void CKChartSubChartPage::OnCancel() {
  // Stays set while the page closes, so a text field losing focus does not start a symbol lookup.
  m_busy = TRUE;
  CModePropertyPage::OnCancel();
}

// Takes the controls into the selected record, then writes every iterated frequency, not only the
// visible one. With no data of the expected type there is nothing to write and it reports success.
BOOL CKChartSubChartPage::Commit() {
  CKChartModeData* d = Data();
  if (!d) return TRUE;
  if (!UpdateData(TRUE)) return FALSE;
  const int selected = SelectedFreq(m_cbFreq);
  if (selected && !SaveControls(selected)) return FALSE;
  for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(TRUE); ++it) {
    const int f = it.GetCode();
    WriteRecord(d, f, m_records[f], m_slotText, f == selected, m_rdChoice);
  }
  // Tested after the loop because it examines the data just written. On failure the user gets a
  // message and the page refuses to commit, though the working copy already holds the new records.
  if (LacksSubChart(d, m_chkSlot)) {
    GetCommonHost()->AppMessageBoxId(this, kNeedsSubChart, 0);
    return FALSE;
  }
  return TRUE;
}
