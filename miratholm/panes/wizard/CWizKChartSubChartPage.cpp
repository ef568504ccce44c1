/*
 * Edits a K-line chart's sub-chart slots, holding one draft record per frequency so that several
 * frequencies can be changed before the settings are written. CWizKChartParamLayout maps each
 * indicator to a routine that arranges and fills its slot's controls. LoadRecords reads the
 * settings through those same controls, ResetControls shows the selected frequency's record,
 * StoreControls takes the controls back into it, and WriteBack sends the records to the working
 * copy. The layouts and the frequency list must be ready before the records are loaded, and the
 * list must select the record being shown or checked, since several helpers find it that way.
 */
#include "miratholm/panes/wizard/CWizKChartSubChartPage.h"

#include <cstdlib>
#include <exception>
#include <string>

#include "miratholm/chartmodel/TAOutput.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/text/FreqIterator.h"
#include "miratholm/common/text/SymbolLookup.h"
#include "miratholm/common/text/SymbolNames.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/sheets/kchart/CIndicatorParamRows.h"
#include "miratholm/layout/settings/sheets/kchart/KChartPageHelpers.h"
#include "miratholm/panes/wizard/WizPageKit.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

using namespace kchart_pages;

namespace {

using P = CWizKChartSubChartPage;
using subchart_rules::kSymbolKind;

// The static local makes the registration run once per process, however many pages are
// constructed.
void RegisterTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 300, 200, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    t.Font(9, "MS Shell Dlg");
    subchart_rules::AddControls(t, wizpage::kList);
    wizpage::AddFrame(t);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(P::kTemplate), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

// ---- Layouts ----

int CWizKChartParamLayout::Key(int category, int item) {
  // The digits are joined, not added: category 1 with item 30 gives 130, category 2 with item 3
  // gives 23. Categories 1 to 5 take one digit, so two pairs cannot share a key. An empty
  // selection arrives as 0, 0 and gives 0, which is never stored.
  return std::atoi((std::to_string(category) + std::to_string(item)).c_str());
}

// Fills the map with one routine per indicator that has a layout. The routines capture this object
// and read m_page and m_first when they run, so one routine serves all five slots, but only
// through Apply, which sets m_first beforehand.
bool CWizKChartParamLayout::Build(CWizKChartSubChartPage* page) {
  m_page = page;
  m_map.clear();
  try {
    // Categories and items count from 1 here, while the family count is asked for from 0. An
    // indicator without a layout gets no entry, and Apply then does nothing for it.
    for (int category = 1; category <= 5; ++category) {
      const int count = GetTAFamilyItemCount(category - 1);
      for (int item = 1; item <= count; ++item) {
        IndicatorParamLayout layout;
        if (!FindIndicatorParamLayout(category, item, &layout)) continue;
        // The wizard names kind 1025's first period the short one, beside its second.
        if (layout.kind == 1025) layout.labels[0] = 44071;
        Routine routine;
        if (layout.shape == IndicatorParamLayout::kNumeric) {
          // The layout is captured by value because the local one is gone by the time the routine
          // runs.
          routine = [this, layout](int code, int slot) {
            CWizKChartSubChartPage* p = m_page;
            const int first = m_first;
            for (int j = 0; j < 3; ++j) {
              if (j < layout.rows) {
                p->SetParamLabel(first + j, true, Str(layout.labels[j]));
                p->SetParamRange(first + j, layout.min[j], layout.max[j]);
              } else {
                p->SetParamLabel(first + j, false, CString());
              }
            }
            // The settings' values are only the fallback: SetStartValue prefers the draft's value
            // where it fits. Without settings the fallback is zero.
            int values[3] = {0, 0, 0}, labelType = 0;
            CString text;
            if (CKChartModeData* d = p->Data()) {
              d->GetIndicatorSetting(code, slot, layout.kind, &values[0], &values[1], &values[2], &text, &labelType);
            }
            for (int j = 0; j < 3; ++j) {
              if (j < layout.rows) {
                p->SetStartValue(first + j, slot, layout.min[j], layout.max[j], values[j]);
              } else {
                p->HideParam(first + j);
              }
            }
            p->ShowTextControls(slot, false);
            if (layout.kind == 1030) p->SetChoiceRadios(code, slot);
          };
        } else if (layout.shape == IndicatorParamLayout::kText) {
          // Only the symbol kind can be typed into. The other text kinds are read-only here and
          // change through the picker, so the settings' text is fetched for the symbol alone.
          routine = [this, kind = layout.kind](int code, int slot) {
            CWizKChartSubChartPage* p = m_page;
            for (int j = 0; j < 3; ++j) p->HideParam(m_first + j);
            p->ShowTextControls(slot, true);
            p->SetTextReadOnly(slot, kind != kSymbolKind);
            CString text;
            if (kind == kSymbolKind) {
              int values[3] = {0, 0, 0}, labelType = 0;
              if (CKChartModeData* d = p->Data()) {
                d->GetIndicatorSetting(code, slot, kind, &values[0], &values[1], &values[2], &text, &labelType);
              }
            }
            p->ShowSlotText(code, slot, kind, text);
          };
        } else {
          // An indicator of neither shape has nothing to set, so whatever the slot's previous
          // indicator showed is hidden.
          routine = [this](int, int slot) {
            for (int j = 0; j < 3; ++j) m_page->HideParam(m_first + j);
            m_page->ShowTextControls(slot, false);
          };
        }
        m_map.emplace(Key(category, item), std::move(routine));
      }
    }
  } catch (const std::exception&) {
    // A half-filled map is dropped, so that a failed build leaves no routine for Apply to run.
    m_map.clear();
    return false;
  }
  return true;
}

// Takes category and item counted from 1. Each slot owns three consecutive parameter boxes, so
// slot 2 starts at box 6 and uses 6, 7 and 8. The choice radios are shown for category 1, item 30
// and hidden for other indicators that have a routine.
void CWizKChartParamLayout::Apply(int code, int slot, int category, int item) {
  const int key = Key(category, item);
  auto it = m_map.find(key);
  if (it == m_map.end() || !m_page) return;
  m_first = 3 * slot;
  it->second(code, slot);
  m_page->ShowChoiceRadios(slot, key == 130);
}

// ---- Page ----

BEGIN_MESSAGE_MAP(CWizKChartSubChartPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_WM_DESTROY()
  ON_CONTROL_RANGE(BN_CLICKED, 1181, 1186, OnSlotCheck)
  ON_CONTROL_RANGE(CBN_SELCHANGE, 1247, 1251, OnCategoryChange)
  ON_CONTROL_RANGE(CBN_SELCHANGE, 1242, 1246, OnIndicatorChange)
  ON_CONTROL_RANGE(BN_CLICKED, 1161, 1170, OnChoice)
  ON_CONTROL_RANGE(BN_CLICKED, 1116, 1120, OnPicker)
  ON_CONTROL_RANGE(EN_KILLFOCUS, 1136, 1140, OnTextKillFocus)
  ON_CBN_SELCHANGE(CWizKChartSubChartPage::kFreq, OnFreqChange)
  ON_CBN_DROPDOWN(CWizKChartSubChartPage::kFreq, OnFreqDropDown)
  ON_BN_CLICKED(CWizKChartSubChartPage::kCopy, OnCopyToAll)
END_MESSAGE_MAP()

CWizKChartSubChartPage::CWizKChartSubChartPage() : CModePropertyPage(kTemplate, kTitle) {
  RegisterTemplate();
  for (CGoxIconButton& b : m_btnPicker) b.SetNoFocus(FALSE);
}

// Null when there is no working copy or it belongs to another pane mode, so callers test the
// result.
CKChartModeData* CWizKChartSubChartPage::Data() const { return dynamic_cast<CKChartModeData*>(GetWorkingCopy()); }

// Uses the lists' own positions, which count from 0, unlike Apply. A slot outside 0 to 4 gives 0;
// the sixth slot has no lists.
int CWizKChartSubChartPage::ChosenKind(int slot) {
  if (slot < 0 || slot >= 5) return 0;
  const size_t s = static_cast<size_t>(slot);
  return KindOf(m_cbCategory[s].GetCurSel(), m_cbIndicator[s].GetCurSel());
}

// The controls are attached before anything is read, since the check boxes and lists tell
// ExchangeParams which slots are shown and with which kind. A slot that is not ticked keeps kind
// 0.
void CWizKChartSubChartPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  if (!pDX->m_bSaveAndValidate) {
    if (CKChartModeData* d = Data()) m_editFreq = d->GetFreq();
  }
  for (size_t s = 0; s < 5; ++s) {
    DDX_Control(pDX, kFirstCategory + static_cast<int>(s), m_cbCategory[s]);
    DDX_Control(pDX, kFirstIndicator + static_cast<int>(s), m_cbIndicator[s]);
    DDX_Control(pDX, kFirstPicker + static_cast<int>(s), m_btnPicker[s]);
  }
  for (size_t s = 0; s < 6; ++s) DDX_Control(pDX, kFirstSlot + static_cast<int>(s), m_chkSlot[s]);
  for (size_t j = 0; j < 10; ++j) DDX_Control(pDX, kFirstChoice + static_cast<int>(j), m_rdChoice[j]);
  DDX_Control(pDX, kCopy, m_btnCopy);
  DDX_Control(pDX, kFreq, m_cbFreq);
  std::array<bool, 5> shown{};
  std::array<int, 5> kinds{};
  for (size_t s = 0; pDX->m_bSaveAndValidate && s < 5; ++s) {
    shown[s] = Checked(m_chkSlot[s]) != 0;
    if (shown[s]) kinds[s] = ChosenKind(static_cast<int>(s));
  }
  subchart_rules::ExchangeParams(pDX, m_spParam, m_records[m_editFreq].params, shown, kinds);
}

// The base call comes first because it attaches the controls. Then the order matters: Build before
// LoadRecords, which applies layouts, and the frequency list before LoadRecords, which selects in
// it. ResetControls comes last because loading leaves the controls as the last frequency set them.
BOOL CWizKChartSubChartPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  m_busy = FALSE;
  if (CWnd* divider = GetDlgItem(wizpage::kDivider)) {
    // The divider control serves only to give a position; its rectangle is kept for OnPaint and
    // the window is removed.
    divider->GetWindowRect(&m_rcDivider);
    ScreenToClient(&m_rcDivider);
    divider->DestroyWindow();
  }
  wizpage::HideFrame(this);
  for (CButton& r : m_rdChoice) r.ShowWindow(SW_HIDE);
  if (!m_layout.Build(this)) return FALSE;
  if (m_tip.GetSafeHwnd()) m_tip.DestroyWindow();
  const BOOL tips = m_tip.Create(this);
  for (CGoxIconButton& b : m_btnPicker) {
    if (tips) m_tip.AddWindowTool(&b, Str(kPickerTip));
    b.SetBitmap(55, 16, 16, 2, RGB(192, 192, 192));
    b.SetDisplayStyle(2, TRUE);
  }
  if (CKChartModeData* d = Data()) FillFreqCombo(m_cbFreq, d->GetFreq());
  LoadRecords();
  ResetControls();
  return TRUE;
}

// Draws the divider as a vertical line through the middle of the kept rectangle: with left 150 and
// width 4 it stands at x 152. A rectangle without height draws nothing.
void CWizKChartSubChartPage::OnPaint() {
  CPaintDC dc(this);
  if (m_rcDivider.bottom <= m_rcDivider.top) return;
  dc.MoveTo(m_rcDivider.left + m_rcDivider.Width() / 2, m_rcDivider.top);
  dc.LineTo(m_rcDivider.left + m_rcDivider.Width() / 2, m_rcDivider.bottom);
}

void CWizKChartSubChartPage::OnDestroy() {
  if (m_tip.GetSafeHwnd()) m_tip.DestroyWindow();
  CModePropertyPage::OnDestroy();
}

// ---- What the layouts use ----

void CWizKChartSubChartPage::SetParamLabel(int k, bool show, const CString& text) {
  if (CWnd* label = GetDlgItem(kFirstLabel + k)) label->SetWindowText(text);
  subchart_rules::ShowIds(this, {kFirstLabel + k, kFirstSpin + k, kFirstCompanion + k}, show);
}

void CWizKChartSubChartPage::SetParamRange(int k, int min, int max) {
  m_spParam[static_cast<size_t>(k)].SetRange(min, max);
  m_spParam[static_cast<size_t>(k)].SetDP(0);
}

// Starts the box with the draft's value if the record holds the same indicator and the value lies
// in its range, else with the given one. For a range of 1 to 100, a stored 20 stays and a stored 0
// gives way to the settings' value. While LoadRecords first runs, the lists are still empty and
// select -1, so the settings' value is taken.
void CWizKChartSubChartPage::SetStartValue(int k, int slot, int min, int max, int value) {
  const KChartSubChartDraft& rec = m_records[SelectedFreq(m_cbFreq)];
  const size_t s = static_cast<size_t>(slot);
  const int stored = rec.params[static_cast<size_t>(k)];
  const int category = m_cbCategory[s].GetCurSel(), item = m_cbIndicator[s].GetCurSel();
  // Values stored for another indicator are not this one's.
  const bool same = category >= 0 && item >= 0 && KindOf(rec.family[s], rec.index[s]) == KindOf(category, item);
  CGoxSpinBox& box = m_spParam[static_cast<size_t>(k)];
  box.SetValue(same && min <= stored && stored <= max ? stored : value);
  box.SetUseInnerMinMax(TRUE);
}

// The box's inner limits are switched off as well, and SetStartValue switches them on again when
// an indicator needs the box.
void CWizKChartSubChartPage::HideParam(int k) {
  SetParamLabel(k, false, CString());
  CGoxSpinBox& box = m_spParam[static_cast<size_t>(k)];
  box.SetValue(2);
  box.SetUseInnerMinMax(FALSE);
}

void CWizKChartSubChartPage::ShowTextControls(int slot, bool show) {
  subchart_rules::ShowIds(this, {kFirstTextLabel + slot, kFirstText + slot, kFirstPicker + slot}, show);
}

void CWizKChartSubChartPage::SetTextReadOnly(int slot, bool readOnly) {
  if (CWnd* w = GetDlgItem(kFirstText + slot)) w->SendMessage(EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

// A symbol is shown by its name. The draft's symbol wins over the settings' one, but only if it
// resolves; a settings symbol without a name is shown as it is. This branch leaves m_slotText
// alone, as ResolveSymbolParam sets it once the text is checked. Another kind without a case
// clears the box.
void CWizKChartSubChartPage::ShowSlotText(int code, int slot, int kind, const CString& settingsText) {
  const size_t s = static_cast<size_t>(slot);
  const CString stored = m_records[code].text[s];
  CString shown;
  switch (kind) {
    case kSymbolKind: {
      CString name;
      if (!settingsText.IsEmpty()) shown = GetSymbolCodeNameText(settingsText, &name) ? name : settingsText;
      if (!stored.IsEmpty() && GetSymbolCodeNameText(stored, &name)) shown = name;
      break;
    }
    case 38: subchart_rules::InfoItemLabel(8, stored, &m_slotText[s], &shown); break;
    case 39: subchart_rules::InfoItemLabel(10, stored, &m_slotText[s], &shown); break;
    case 40: subchart_rules::InfoItemLabel(11, stored, &m_slotText[s], &shown); break;
    case 46: subchart_rules::InfoItemLabel(24, stored, &m_slotText[s], &shown); break;
    default: break;
  }
  if (CWnd* w = GetDlgItem(kFirstText + slot)) w->SetWindowText(shown);
}

void CWizKChartSubChartPage::SetChoiceRadios(int code, int slot) {
  subchart_rules::CheckChoice(m_rdChoice, slot, m_records[code].choice[static_cast<size_t>(slot)]);
}

void CWizKChartSubChartPage::ShowChoiceRadios(int slot, bool show) {
  subchart_rules::ShowChoice(m_rdChoice, slot, show);
}

// ---- Records ----

void CWizKChartSubChartPage::LoadRecords() {
  m_records.clear();
  CKChartModeData* d = Data();
  if (!d) return;
  // Each frequency is selected and its parameters registered before its slots are read. Apply puts
  // the starting values into the spin boxes, and they are read back from there into the record; a
  // box that gives no value leaves the record's number unchanged.
  for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(TRUE); ++it) {
    const int code = it.GetCode();
    d->RegisterFreqParams(code);
    // The layouts read the record of the code the list selects.
    SelectFreq(m_cbFreq, code);
    KChartSubChartDraft& rec = m_records[code];
    for (size_t s = 0; s < 6; ++s) {
      subchart_rules::ReadSlot(d, code, s, rec);
      // The sixth slot has a check box but no indicator, parameters or text.
      if (s == 5) break;
      m_layout.Apply(code, static_cast<int>(s), rec.family[s] + 1, rec.index[s] + 1);
      for (size_t j = 0; j < 3; ++j) {
        int v = 0;
        if (m_spParam[3 * s + j].GetValue(v)) rec.params[3 * s + j] = v;
      }
      rec.text[s] = d->GetSubChartSetting(code, static_cast<int>(s))->GetParamText();
    }
  }
  m_shownFreq = SelectFreq(m_cbFreq, d->GetFreq());
  // The loop registered every frequency's parameters in turn, so the current ones are registered
  // again at the end.
  d->RegisterCurrentParams();
}

// Shows the selected frequency's record. The lists are selected before Apply because SetStartValue
// compares their selection with the record, and setting a selection from code sends no change
// message that would apply the layout. Family 0 and index 29 become category 1, item 30.
void CWizKChartSubChartPage::ResetControls() {
  if (!m_cbFreq.GetSafeHwnd()) return;
  const int code = SelectedFreq(m_cbFreq);
  const KChartSubChartDraft& rec = m_records[code];
  for (size_t s = 0; s < 6; ++s) Check(m_chkSlot[s], rec.shown[s]);
  for (size_t s = 0; s < 5; ++s) {
    subchart_rules::FillFamilies(m_cbCategory[s], rec.family[s]);
    subchart_rules::FillIndicators(m_cbIndicator[s], rec.family[s]);
    m_cbIndicator[s].SetCurSel(rec.index[s]);
    m_slotLabelShowType[s] = rec.labelType[s];
    m_layout.Apply(code, static_cast<int>(s), rec.family[s] + 1, rec.index[s] + 1);
  }
}

// Takes the controls into the record of the given frequency. FALSE means a shown slot's symbol did
// not resolve; the slots before it are already stored by then.
BOOL CWizKChartSubChartPage::StoreControls(int code) {
  m_editFreq = code;
  KChartSubChartDraft& rec = m_records[code];
  for (size_t s = 0; s < 5; ++s) {
    subchart_rules::StoreSlot(rec, s, m_cbCategory[s], m_cbIndicator[s], m_slotLabelShowType[s], m_spParam);
    if (!rec.shown[s]) continue;
    // The check must come before the text is copied, since it is what puts the resolved symbol
    // into m_slotText. A hidden slot skips both and keeps its old text.
    if (ChosenKind(static_cast<int>(s)) == kSymbolKind && !CheckSymbol(static_cast<int>(s), false)) return FALSE;
    rec.text[s] = m_slotText[s];
  }
  return TRUE;
}

// The edit box gets the readable name while m_slotText keeps the symbol itself, which is what the
// record stores. If the lookup fails, both stay as they were.
BOOL CWizKChartSubChartPage::ResolveSymbolParam(int slot, const CString& text) {
  CString symbol, name;
  if (!ResolveSymbolAndText(this, text, &symbol, &name)) return FALSE;
  if (CWnd* edit = GetDlgItem(kFirstText + slot)) edit->SetWindowText(name);
  m_slotText[static_cast<size_t>(slot)] = symbol;
  return TRUE;
}

// A hidden slot passes unchecked. Lenient lets an empty box pass, as when the focus merely moves
// on; otherwise even an empty text goes to the lookup. On failure the focus returns to the box.
BOOL CWizKChartSubChartPage::CheckSymbol(int slot, bool lenient) {
  if (!m_records[SelectedFreq(m_cbFreq)].shown[static_cast<size_t>(slot)]) return TRUE;
  CWnd* edit = GetDlgItem(kFirstText + slot);
  if (!edit) return TRUE;
  CString text;
  edit->GetWindowText(text);
  if (lenient && text.IsEmpty()) return TRUE;
  if (ResolveSymbolParam(slot, text)) return TRUE;
  edit->SetFocus();
  return FALSE;
}

// ---- Handlers ----

void CWizKChartSubChartPage::OnSlotCheck(UINT id) {
  const size_t s = id - kFirstSlot;
  // Written to the record at once, because CheckSymbol and StoreControls read the flag there.
  m_records[SelectedFreq(m_cbFreq)].shown[s] = Checked(m_chkSlot[s]);
}

void CWizKChartSubChartPage::OnCategoryChange(UINT id) {
  const int s = static_cast<int>(id) - kFirstCategory;
  const int category = m_cbCategory[static_cast<size_t>(s)].GetCurSel();
  subchart_rules::FillIndicators(m_cbIndicator[static_cast<size_t>(s)], category);
  // Selecting from code sends no change message, so the layout of the new family's first indicator
  // is applied directly.
  m_cbIndicator[static_cast<size_t>(s)].SetCurSel(0);
  m_layout.Apply(SelectedFreq(m_cbFreq), s, category + 1, 1);
}

void CWizKChartSubChartPage::OnIndicatorChange(UINT id) {
  const int s = static_cast<int>(id) - kFirstIndicator;
  m_layout.Apply(SelectedFreq(m_cbFreq), s, m_cbCategory[static_cast<size_t>(s)].GetCurSel() + 1,
                 m_cbIndicator[static_cast<size_t>(s)].GetCurSel() + 1);
}

void CWizKChartSubChartPage::OnChoice(UINT id) {
  if (m_editFreq < 2) return;
  const int j = static_cast<int>(id) - kFirstChoice;
  // Each slot has two neighbouring radios: number 4 is slot 2 with choice 1, number 5 is slot 2
  // with choice 2.
  m_records[m_editFreq].choice[static_cast<size_t>(j / 2)] = j % 2 == 0 ? 1 : 2;
}

void CWizKChartSubChartPage::OnPicker(UINT id) {
  const int s = static_cast<int>(id) - kFirstPicker;
  const size_t i = static_cast<size_t>(s);
  CWnd* edit = GetDlgItem(kFirstText + s);
  if (!edit) return;
  subchart_rules::PickSlotText(this, edit, ChosenKind(s), m_slotText[i], &m_slotText[i], &m_slotLabelShowType[i]);
}

// Enter in a symbol box looks the text up and is consumed even if nothing is found, so it does not
// reach the dialog's default button. Other keys, and Enter elsewhere, take the normal way.
BOOL CWizKChartSubChartPage::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    for (int s = 0; s < 5; ++s) {
      CWnd* edit = GetDlgItem(kFirstText + s);
      if (!edit || pMsg->hwnd != edit->m_hWnd || ChosenKind(s) != kSymbolKind) continue;
      // The lookup may move the focus; the flag keeps OnTextKillFocus from starting a second one.
      m_busy = TRUE;
      CString text;
      edit->GetWindowText(text);
      ResolveSymbolParam(s, text);
      m_busy = FALSE;
      return TRUE;
    }
  }
  if (m_tip.GetSafeHwnd()) m_tip.RelayEvent(pMsg);
  return CModePropertyPage::PreTranslateMessage(pMsg);
}

void CWizKChartSubChartPage::OnTextKillFocus(UINT id) {
  const int s = static_cast<int>(id) - kFirstText;
  CWnd* to = CWnd::GetFocus();
  // Cancel, or a focus gone nowhere, must not be held up by a symbol that does not resolve.
  if (!to || to->GetDlgCtrlID() == IDCANCEL || m_busy) return;
  if (ChosenKind(s) == kSymbolKind) CheckSymbol(s, true);
}

// The list already selects the new frequency when this runs, so m_shownFreq is what still names
// the old one. If a check or the storing fails, the list stays on the old frequency with its
// controls untouched. Otherwise the new one is selected again and its record shown.
void CWizKChartSubChartPage::OnFreqChange() {
  const int code = SelectedFreq(m_cbFreq);
  if (code == m_shownFreq || code == 0) return;
  BOOL ok = UpdateData(TRUE);
  // The checks read the record the controls show.
  SelectFreq(m_cbFreq, m_shownFreq);
  for (int s = 0; ok && s < 5; ++s) {
    if (Checked(m_chkSlot[static_cast<size_t>(s)]) && ChosenKind(s) == kSymbolKind) ok = CheckSymbol(s, false);
  }
  if (ok) ok = StoreControls(m_shownFreq);
  if (!ok) return;
  SelectFreq(m_cbFreq, code);
  if (CKChartModeData* d = Data()) d->RegisterFreqParams(code);
  ResetControls();
  m_shownFreq = code;
}

// Remembers the frequency to store and return to. Zero, for no selection, does not overwrite it.
void CWizKChartSubChartPage::OnFreqDropDown() {
  if (const int code = SelectedFreq(m_cbFreq)) m_shownFreq = code;
}

// Stores the visible edits first, so that they are copied too. Only the drafts change here; the
// settings follow in WriteBack.
void CWizKChartSubChartPage::OnCopyToAll() {
  const int code = SelectedFreq(m_cbFreq);
  if (!StoreControls(code)) return;
  // A copy of the whole record, so the source does not depend on the records being assigned in the
  // loop.
  const KChartSubChartDraft source = m_records[code];
  for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(TRUE); ++it) {
    if (it.GetCode() != code) m_records[it.GetCode()] = source;
  }
}

BOOL CWizKChartSubChartPage::OnSetActive() {
  // Posted rather than sent, so that the sheet handles it after the page switch in progress.
  if (CWnd* sheet = GetParent()) sheet->PostMessage(PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_NEXT);
  if (CKChartModeData* d = Data(); d && m_cbFreq.GetSafeHwnd()) {
    // The controls show the chart's frequency, which a page before this one may have changed.
    m_shownFreq = SelectFreq(m_cbFreq, d->GetFreq());
    ResetControls();
  }
  return CModePropertyPage::OnSetActive();
}

BOOL CWizKChartSubChartPage::OnKillActive() {
  // StoreControls also sets m_editFreq to the selected frequency, which the UpdateData inside
  // Commit uses to choose the record for the parameters.
  if (!StoreControls(SelectedFreq(m_cbFreq))) return FALSE;
  // A message box in Commit takes the focus, and the flag stops that from starting a symbol check.
  m_busy = TRUE;
  const BOOL ok = Commit();
  m_busy = FALSE;
  return ok && CModePropertyPage::OnKillActive();
}

void CWizKChartSubChartPage::OnCancel() {
  // Stays set, so that losing the focus while closing cannot start a symbol check.
  m_busy = TRUE;
  CModePropertyPage::OnCancel();
}

BOOL CWizKChartSubChartPage::Commit() { return WriteBack(); }

// Writes to the page's own working copy, not through the argument. A page whose window was never
// created has no edits and writes nothing.
void CWizKChartSubChartPage::SaveToModeData(CModeData*) {
  if (m_cbFreq.GetSafeHwnd()) WriteBack();
}

// Having no settings or no window counts as success, since there is nothing to write. FALSE comes
// from a refused exchange, an unresolved symbol or the sub-chart check.
BOOL CWizKChartSubChartPage::WriteBack() {
  CKChartModeData* d = Data();
  if (!d || !m_cbFreq.GetSafeHwnd()) return TRUE;
  const int selected = SelectedFreq(m_cbFreq);
  if (!UpdateData(TRUE) || !StoreControls(selected)) return FALSE;
  for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(TRUE); ++it) {
    const int code = it.GetCode();
    // The selected frequency is marked because the radios and m_slotText hold its state and no
    // other's.
    subchart_rules::WriteRecord(d, code, m_records[code], m_slotText, code == selected, m_rdChoice);
  }
  // Tested after the loop, as it reads the settings just written. A refusal therefore leaves the
  // records in the working copy and only holds the page.
  if (subchart_rules::LacksSubChart(d, m_chkSlot)) {
    GetCommonHost()->AppMessageBoxId(this, kNeedsSubChart, 0);
    return FALSE;
  }
  return TRUE;
}
