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
constexpr int kFamilies[5] = {1000, 2000, 0, 100, 200};
constexpr UINT kCategoryNames[5] = {44100, 44121, 44128, 44190, 44191};
constexpr UINT kItemTitle1 = 41450, kItemTitle2 = 41451;
constexpr int kSymbolKind = 37;

void RegisterTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 300, 200, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    const DWORD list = wizpage::kList;
    t.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("週期:"), 7, 8, 24, 8)
        .ComboBox(P::kFreq, 32, 6, 80, 160, list)
        .PushButton(P::kCopy, ACP("套用至所有週期"), 120, 5, 80, 14);
    for (int s = 0; s < 5; ++s) {
      const int y = 26 + s * 31;
      t.CheckBox(P::kFirstSlot + s, (CString(ACP("副圖")) + std::to_string(s + 1).c_str()).GetString(), 7, y + 1, 40,
                 10)
          .ComboBox(P::kFirstCategory + s, 50, y, 70, 120, list)
          .ComboBox(P::kFirstIndicator + s, 124, y, 90, 160, list)
          .RadioButton(P::kFirstChoice + 2 * s, ACP("選項一"), 220, y + 1, 36, 10, WS_GROUP)
          .RadioButton(P::kFirstChoice + 2 * s + 1, ACP("選項二"), 258, y + 1, 36, 10);
      for (int j = 0; j < 3; ++j) {
        const int k = 3 * s + j, x = 50 + j * 82;
        t.LText(P::kFirstLabel + k, "", x, y + 17, 30, 8)
            .EditText(P::kFirstSpin + k, x + 30, y + 15, 34, 13)
            .LText(P::kFirstCompanion + k, "", x + 66, y + 17, 12, 8);
      }
      t.LText(P::kFirstTextLabel + s, ACP("參數:"), 50, y + 17, 28, 8)
          .EditText(P::kFirstText + s, 80, y + 15, 150, 12, ES_AUTOHSCROLL)
          .PushButton(P::kFirstPicker + s, "", 233, y + 14, 16, 14);
    }
    t.CheckBox(P::kFirstSlot + 5, (CString(ACP("副圖")) + "6").GetString(), 7, 182, 40, 10);
    wizpage::AddFrame(t);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(P::kTemplate), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

// ---- Layouts ----

int CWizKChartParamLayout::Key(int category, int item) {
  return std::atoi((std::to_string(category) + std::to_string(item)).c_str());
}

bool CWizKChartParamLayout::Build(CWizKChartSubChartPage* page) {
  m_page = page;
  m_map.clear();
  try {
    for (int category = 1; category <= 5; ++category) {
      const int count = GetTAFamilyItemCount(category - 1);
      for (int item = 1; item <= count; ++item) {
        IndicatorParamLayout layout;
        if (!FindIndicatorParamLayout(category, item, &layout)) continue;
        Routine routine;
        if (layout.shape == IndicatorParamLayout::kNumeric) {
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
          routine = [this](int, int slot) {
            for (int j = 0; j < 3; ++j) m_page->HideParam(m_first + j);
            m_page->ShowTextControls(slot, false);
          };
        }
        m_map.emplace(Key(category, item), std::move(routine));
      }
    }
  } catch (const std::exception&) {
    m_map.clear();
    return false;
  }
  return true;
}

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

CKChartModeData* CWizKChartSubChartPage::Data() const { return dynamic_cast<CKChartModeData*>(GetWorkingCopy()); }

int CWizKChartSubChartPage::FamilyOf(int category) {
  return category >= 0 && category < 5 ? kFamilies[category] : 1000;
}

int CWizKChartSubChartPage::KindOf(int category, int item) {
  if (category < 0 || category >= 5) return 1001;
  return GetTAIndicatorItem(kFamilies[category], item).kind;
}

void CWizKChartSubChartPage::CategoryOfKind(int kind, int* category, int* item) {
  *category = 0;
  *item = 0;
  if (kind >= 1001 && kind <= 1031) {
    *item = kind - 1001;
  } else if (kind >= 2001 && kind <= 2018) {
    *category = 1;
    *item = kind - 2001;
  } else if ((kind >= 1 && kind <= 53) || (kind >= 101 && kind <= 107) || (kind >= 201 && kind <= 218)) {
    for (int c = 2; c < 5; ++c) {
      const int count = GetTAFamilyItemCount(c);
      for (int i = 0; i < count; ++i) {
        if (GetTAIndicatorItem(kFamilies[c], i).kind == kind) {
          *category = c;
          *item = i;
          return;
        }
      }
    }
  }
}

int CWizKChartSubChartPage::ChosenKind(int slot) {
  if (slot < 0 || slot >= 5) return 0;
  const size_t s = static_cast<size_t>(slot);
  return KindOf(m_cbCategory[s].GetCurSel(), m_cbIndicator[s].GetCurSel());
}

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
  KChartSubChartDraft& rec = m_records[m_editFreq];
  for (size_t k = 0; k < 15; ++k) DDX_SpinBox(pDX, kFirstSpin + static_cast<int>(k), m_spParam[k], 1, 90, 0, rec.params[k]);
  if (!pDX->m_bSaveAndValidate) return;
  for (size_t s = 0; s < 5; ++s) {
    if (!Checked(m_chkSlot[s])) continue;
    const int kind = ChosenKind(static_cast<int>(s));
    if (kind == 1004 || kind == 1009) {
      // The second period may not be below the first.
      int first = 0, lo = 0, hi = 0, dp = 0;
      m_spParam[3 * s + 1].GetRange(lo, hi, dp);
      if (m_spParam[3 * s].GetValue(first)) m_spParam[3 * s + 1].SetRange(first, hi);
    }
    for (size_t j = 0; j < 3; ++j) {
      const size_t k = 3 * s + j;
      DDV_MinMaxSpinBox(pDX, kFirstSpin + static_cast<int>(k), m_spParam[k], 1, 90, 0, rec.params[k]);
    }
  }
}

BOOL CWizKChartSubChartPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  m_busy = FALSE;
  if (CWnd* divider = GetDlgItem(wizpage::kDivider)) {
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
  for (int id : {kFirstLabel + k, kFirstSpin + k, kFirstCompanion + k}) {
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
}

void CWizKChartSubChartPage::SetParamRange(int k, int min, int max) {
  m_spParam[static_cast<size_t>(k)].SetRange(min, max);
  m_spParam[static_cast<size_t>(k)].SetDP(0);
}

void CWizKChartSubChartPage::SetStartValue(int k, int slot, int min, int max, int value) {
  const KChartSubChartDraft& rec = m_records[SelectedFreq(m_cbFreq)];
  const size_t s = static_cast<size_t>(slot);
  const int stored = rec.params[static_cast<size_t>(k)];
  const int category = m_cbCategory[s].GetCurSel(), item = m_cbIndicator[s].GetCurSel();
  // Values stored for another indicator are not this one's.
  const bool same = category >= 0 && item >= 0 && KindOf(rec.category[s], rec.item[s]) == KindOf(category, item);
  CGoxSpinBox& box = m_spParam[static_cast<size_t>(k)];
  box.SetValue(same && min <= stored && stored <= max ? stored : value);
  box.SetUseInnerMinMax(TRUE);
}

void CWizKChartSubChartPage::HideParam(int k) {
  SetParamLabel(k, false, CString());
  CGoxSpinBox& box = m_spParam[static_cast<size_t>(k)];
  box.SetValue(2);
  box.SetUseInnerMinMax(FALSE);
}

void CWizKChartSubChartPage::ShowTextControls(int slot, bool show) {
  for (int id : {kFirstTextLabel + slot, kFirstText + slot, kFirstPicker + slot}) {
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
}

void CWizKChartSubChartPage::SetTextReadOnly(int slot, bool readOnly) {
  if (CWnd* w = GetDlgItem(kFirstText + slot)) w->SendMessage(EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

void CWizKChartSubChartPage::ShowSlotText(int code, int slot, int kind, const CString& settingsText) {
  const size_t s = static_cast<size_t>(slot);
  const CString stored = m_records[code].text[s];
  CString shown;
  auto label = [&](int table) {
    CString key = stored;
    if (key.IsEmpty()) GetInfoItemText(&key, table);
    m_slotText[s] = key;
    GetInfoItemLabel(&shown, key, table);
    if (shown.IsEmpty()) {
      GetInfoItemText(&key, table);
      m_slotText[s] = key;
      GetInfoItemLabel(&shown, key, table);
    }
  };
  switch (kind) {
    case kSymbolKind: {
      CString name;
      if (!settingsText.IsEmpty()) shown = GetSymbolCodeNameText(settingsText, &name) ? name : settingsText;
      if (!stored.IsEmpty() && GetSymbolCodeNameText(stored, &name)) shown = name;
      break;
    }
    case 38: label(8); break;
    case 39: label(10); break;
    case 40: label(11); break;
    case 46: label(24); break;
    default: break;
  }
  if (CWnd* w = GetDlgItem(kFirstText + slot)) w->SetWindowText(shown);
}

void CWizKChartSubChartPage::SetChoiceRadios(int code, int slot) {
  const int choice = m_records[code].choice[static_cast<size_t>(slot)];
  Check(m_rdChoice[static_cast<size_t>(2 * slot)], choice != 2);
  Check(m_rdChoice[static_cast<size_t>(2 * slot + 1)], choice == 2);
}

void CWizKChartSubChartPage::ShowChoiceRadios(int slot, bool show) {
  if (slot < 0 || slot >= 5) return;
  for (int j : {2 * slot, 2 * slot + 1}) {
    CButton& r = m_rdChoice[static_cast<size_t>(j)];
    if (r.GetSafeHwnd()) r.ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
}

// ---- Records ----

void CWizKChartSubChartPage::FillIndicators(int slot, int category) {
  CComboBox& box = m_cbIndicator[static_cast<size_t>(slot)];
  box.ResetContent();
  if (category < 0 || category >= 5) return;
  const int count = GetTAFamilyItemCount(category);
  for (int i = 0; i < count; ++i) box.AddString(GetTAIndicatorItem(kFamilies[category], i).name);
}

void CWizKChartSubChartPage::LoadRecords() {
  m_records.clear();
  CKChartModeData* d = Data();
  if (!d) return;
  for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(TRUE); ++it) {
    const int code = it.GetCode();
    d->RegisterFreqParams(code);
    // The layouts read the record of the code the list selects.
    SelectFreq(m_cbFreq, code);
    KChartSubChartDraft& rec = m_records[code];
    for (size_t s = 0; s < 6; ++s) {
      CSubChartSetting* sub = d->GetSubChartSetting(code, static_cast<int>(s));
      rec.shown[s] = sub->IsShown() ? 1 : 0;
      if (s == 5) break;
      const int kind = sub->GetKind(1);
      int category = 0, item = 0;
      CategoryOfKind(kind, &category, &item);
      rec.category[s] = category;
      rec.item[s] = item;
      rec.labelShowType[s] = sub->GetLabelShowType();
      rec.choice[s] = kind == 1030 ? sub->GetParam(1) : 1;
      m_layout.Apply(code, static_cast<int>(s), category + 1, item + 1);
      for (size_t j = 0; j < 3; ++j) {
        int v = 0;
        if (m_spParam[3 * s + j].GetValue(v)) rec.params[3 * s + j] = v;
      }
      rec.text[s] = sub->GetParamText();
    }
  }
  m_shownFreq = SelectFreq(m_cbFreq, d->GetFreq());
  d->RegisterCurrentParams();
}

void CWizKChartSubChartPage::ResetControls() {
  if (!m_cbFreq.GetSafeHwnd()) return;
  const int code = SelectedFreq(m_cbFreq);
  const KChartSubChartDraft& rec = m_records[code];
  for (size_t s = 0; s < 6; ++s) Check(m_chkSlot[s], rec.shown[s]);
  for (size_t s = 0; s < 5; ++s) {
    CComboBox& category = m_cbCategory[s];
    category.ResetContent();
    for (UINT id : kCategoryNames) category.AddString(Str(id));
    category.SetCurSel(rec.category[s]);
    FillIndicators(static_cast<int>(s), rec.category[s]);
    m_cbIndicator[s].SetCurSel(rec.item[s]);
    m_slotLabelShowType[s] = rec.labelShowType[s];
    m_layout.Apply(code, static_cast<int>(s), rec.category[s] + 1, rec.item[s] + 1);
  }
}

BOOL CWizKChartSubChartPage::StoreControls(int code) {
  m_editFreq = code;
  KChartSubChartDraft& rec = m_records[code];
  for (size_t s = 0; s < 5; ++s) {
    rec.category[s] = m_cbCategory[s].GetCurSel();
    rec.item[s] = m_cbIndicator[s].GetCurSel();
    rec.labelShowType[s] = m_slotLabelShowType[s];
    for (size_t j = 0; j < 3; ++j) {
      int v = 0;
      if (m_spParam[3 * s + j].GetValue(v)) rec.params[3 * s + j] = v;
    }
    if (!rec.shown[s]) continue;
    if (ChosenKind(static_cast<int>(s)) == kSymbolKind && !CheckSymbol(static_cast<int>(s), false)) return FALSE;
    rec.text[s] = m_slotText[s];
  }
  return TRUE;
}

BOOL CWizKChartSubChartPage::ResolveSymbolParam(int slot, const CString& text) {
  CString symbol, name;
  if (!ResolveSymbolAndText(this, text, &symbol, &name)) return FALSE;
  if (CWnd* edit = GetDlgItem(kFirstText + slot)) edit->SetWindowText(name);
  m_slotText[static_cast<size_t>(slot)] = symbol;
  return TRUE;
}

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
  m_records[SelectedFreq(m_cbFreq)].shown[s] = Checked(m_chkSlot[s]);
}

void CWizKChartSubChartPage::OnCategoryChange(UINT id) {
  const int s = static_cast<int>(id) - kFirstCategory;
  const int category = m_cbCategory[static_cast<size_t>(s)].GetCurSel();
  FillIndicators(s, category);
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
  m_records[m_editFreq].choice[static_cast<size_t>(j / 2)] = j % 2 == 0 ? 1 : 2;
}

void CWizKChartSubChartPage::OnPicker(UINT id) {
  const int s = static_cast<int>(id) - kFirstPicker;
  const size_t i = static_cast<size_t>(s);
  CWnd* edit = GetDlgItem(kFirstText + s);
  if (!edit) return;
  CString name, key, label;
  switch (ChosenKind(s)) {
    case kSymbolKind: ResolveSymbolParam(s, CString()); return;
    case 38:
      if (SearchFinIndi(m_hWnd, m_slotText[i], name, key) && !key.IsEmpty()) {
        GetInfoItemLabel(&label, key, 8);
        edit->SetWindowText(label);
        m_slotText[i] = key;
      }
      return;
    case 39:
    case 46: {
      const bool data = ChosenKind(s) == 39;
      const int table = data ? 10 : 24;
      if (SearchCommIndi(m_hWnd, m_slotText[i], name, key, data ? CString() : Str(kItemTitle1),
                         data ? CString() : Str(kItemTitle2), table) &&
          !key.IsEmpty()) {
        GetInfoItemLabel(&label, key, table);
        edit->SetWindowText(label);
        m_slotText[i] = key;
      }
      return;
    }
    case 40: {
      CString number;
      if (SearchOptionIndi(m_hWnd, m_slotText[i], name, key, number) && !key.IsEmpty()) {
        GetInfoItemLabel(&label, key, 11);
        edit->SetWindowText(label);
        m_slotText[i] = key;
        m_slotLabelShowType[i] = std::atoi(number.GetString());
      }
      return;
    }
    default: return;
  }
}

BOOL CWizKChartSubChartPage::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    for (int s = 0; s < 5; ++s) {
      CWnd* edit = GetDlgItem(kFirstText + s);
      if (!edit || pMsg->hwnd != edit->m_hWnd || ChosenKind(s) != kSymbolKind) continue;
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

void CWizKChartSubChartPage::OnFreqDropDown() {
  if (const int code = SelectedFreq(m_cbFreq)) m_shownFreq = code;
}

void CWizKChartSubChartPage::OnCopyToAll() {
  const int code = SelectedFreq(m_cbFreq);
  if (!StoreControls(code)) return;
  const KChartSubChartDraft source = m_records[code];
  for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(TRUE); ++it) {
    if (it.GetCode() != code) m_records[it.GetCode()] = source;
  }
}

BOOL CWizKChartSubChartPage::OnSetActive() {
  if (CKChartModeData* d = Data(); d && m_cbFreq.GetSafeHwnd()) {
    // The controls show the chart's frequency, which a page before this one may have changed.
    m_shownFreq = SelectFreq(m_cbFreq, d->GetFreq());
    ResetControls();
  }
  return CModePropertyPage::OnSetActive();
}

BOOL CWizKChartSubChartPage::OnKillActive() {
  if (!StoreControls(SelectedFreq(m_cbFreq))) return FALSE;
  m_busy = TRUE;
  const BOOL ok = Commit();
  m_busy = FALSE;
  return ok && CModePropertyPage::OnKillActive();
}

void CWizKChartSubChartPage::OnCancel() {
  m_busy = TRUE;
  CModePropertyPage::OnCancel();
}

BOOL CWizKChartSubChartPage::Commit() { return WriteBack(); }

void CWizKChartSubChartPage::SaveToModeData(CModeData*) {
  if (m_cbFreq.GetSafeHwnd()) WriteBack();
}

BOOL CWizKChartSubChartPage::WriteBack() {
  CKChartModeData* d = Data();
  if (!d || !m_cbFreq.GetSafeHwnd()) return TRUE;
  const int selected = SelectedFreq(m_cbFreq);
  if (!UpdateData(TRUE) || !StoreControls(selected)) return FALSE;
  for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(TRUE); ++it) {
    const int code = it.GetCode();
    KChartSubChartDraft& rec = m_records[code];
    for (size_t s = 0; s < 6; ++s) {
      CSubChartSetting* sub = d->GetSubChartSetting(code, static_cast<int>(s));
      sub->SetShown(rec.shown[s] != 0);
      // The sixth slot's indicator is not the page's; a hidden slot keeps its indicator.
      if (s == 5 || !rec.shown[s]) continue;
      const int kind = KindOf(rec.category[s], rec.item[s]);
      sub->SetKind(0, FamilyOf(rec.category[s]));
      sub->SetKind(1, kind);
      for (size_t j = 0; j < 3; ++j) sub->SetParam(static_cast<int>(j), rec.params[3 * s + j]);
      switch (kind) {
        case kSymbolKind:
          if (m_slotText[s] != rec.text[s] && code == selected) rec.text[s] = m_slotText[s];
          sub->SetParamText(rec.text[s]);
          break;
        case 38:
        case 39:
        case 46: sub->SetParamText(rec.text[s]); break;
        case 40:
          sub->SetParamText(rec.text[s]);
          sub->SetLabelShowType(rec.labelShowType[s]);
          break;
        default: sub->SetParamText(CString()); break;
      }
      if (kind == 1030) {
        const int choice = Checked(m_rdChoice[2 * s]) ? 1 : Checked(m_rdChoice[2 * s + 1]) ? 2 : 0;
        if (choice) {
          rec.choice[s] = choice;
          sub->SetParam(1, choice);
        }
      }
    }
  }
  bool any = false;
  for (size_t s = 0; s < 5; ++s) any = any || Checked(m_chkSlot[s]);
  if (!any && d->GetMainSetting(d->GetFreq())->GetType() == 5) {
    GetCommonHost()->AppMessageBoxId(this, kNeedsSubChart, 0);
    return FALSE;
  }
  return TRUE;
}
