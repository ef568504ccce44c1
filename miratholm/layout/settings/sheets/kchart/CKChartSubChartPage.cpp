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

enum : int {
  kCopy = 1101, kFirstSearch = 1116, kFirstSpin = 1121, kFirstText = 1136, kFirstLabel = 1141, kFirstTextLabel = 1156,
  kFirstChoice = 1161, kFirstSlot = 1181, kPageFlag = 1195, kFirstIndicator = 1242, kFirstFamily = 1247,
  kFreq = 1252, kFirstRowExtra = 1222,
};
constexpr int kFamilyBases[5] = {1000, 2000, 0, 100, 200};
constexpr UINT kFamilyText[5] = {44100, 44121, 44128, 44190, 44191};
constexpr UINT kSearchTip = 43610;
constexpr UINT kNeedsSubChart = 43520;
constexpr UINT kItemTitle1 = 41450, kItemTitle2 = 41451;

void RegisterTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 300, 212, ACP("副圖"), WS_CHILD | WS_CAPTION | DS_CONTROL);
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL;
    t.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("週期:"), 7, 8, 24, 8)
        .ComboBox(kFreq, 32, 6, 80, 160, list)
        .PushButton(kCopy, ACP("套用至所有週期"), 120, 5, 80, 14);
    static const char* const kSlotNames[6] = {"1", "2", "3", "4", "5", "6"};
    for (int s = 0; s < 5; ++s) {
      const int y = 26 + s * 31;
      t.CheckBox(kFirstSlot + s, (CString(ACP("副圖")) + kSlotNames[s]).GetString(), 7, y + 1, 40, 10)
          .ComboBox(kFirstFamily + s, 50, y, 70, 120, list)
          .ComboBox(kFirstIndicator + s, 124, y, 90, 160, list)
          .RadioButton(kFirstChoice + 2 * s, ACP("選項一"), 220, y + 1, 36, 10, WS_GROUP)
          .RadioButton(kFirstChoice + 2 * s + 1, ACP("選項二"), 258, y + 1, 36, 10);
      for (int k = 0; k < 3; ++k) {
        const int r = 3 * s + k, x = 50 + k * 82;
        t.LText(kFirstLabel + r, "", x, y + 17, 30, 8)
            .EditText(kFirstSpin + r, x + 30, y + 15, 34, 13)
            .LText(kFirstRowExtra + r, "", x + 66, y + 17, 12, 8);
      }
      t.LText(kFirstTextLabel + s, ACP("參數:"), 50, y + 17, 28, 8)
          .EditText(kFirstText + s, 80, y + 15, 150, 12, ES_AUTOHSCROLL)
          .PushButton(kFirstSearch + s, "", 233, y + 14, 16, 14);
    }
    t.CheckBox(kFirstSlot + 5, (CString(ACP("副圖")) + kSlotNames[5]).GetString(), 7, 182, 40, 10)
        .CheckBox(kPageFlag, ACP("設定指令顯示此頁"), 7, 196, 120, 10);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_KCHART_SUBCHART_PAGE), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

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
  RegisterTemplate();
  for (CGoxIconButton& b : m_btnSearch) b.SetNoFocus(FALSE);
}

CKChartModeData* CKChartSubChartPage::Data() const { return dynamic_cast<CKChartModeData*>(GetWorkingCopy()); }

int CKChartSubChartPage::FamilyBase(int family) { return family >= 0 && family < 5 ? kFamilyBases[family] : 1000; }

int CKChartSubChartPage::KindOf(int family, int index) {
  if (family < 0 || family >= 5) return 1001;
  return GetTAIndicatorItem(kFamilyBases[family], index).kind;
}

void CKChartSubChartPage::FamilyOfKind(int kind, int* family, int* index) {
  *family = 0;
  *index = 0;
  if (kind >= 1001 && kind <= 1031) {
    *index = kind - 1001;
    return;
  }
  if (kind >= 2001 && kind <= 2018) {
    *family = 1;
    *index = kind - 2001;
    return;
  }
  if ((kind >= 1 && kind <= 53) || (kind >= 101 && kind <= 107) || (kind >= 201 && kind <= 218)) {
    for (int f = 2; f < 5; ++f) {
      const int count = GetTAFamilyItemCount(f);
      for (int i = 0; i < count; ++i) {
        if (GetTAIndicatorItem(kFamilyBases[f], i).kind == kind) {
          *family = f;
          *index = i;
          return;
        }
      }
    }
  }
}

int CKChartSubChartPage::ChosenKind(int slot) {
  if (slot < 0 || slot >= 5) return 0;
  return KindOf(m_cbFamily[slot].GetCurSel(), m_cbIndicator[slot].GetCurSel());
}

void CKChartSubChartPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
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
  CKChartSubChartRecord& rec = m_records[m_shownFreq];
  for (int r = 0; r < 15; ++r) DDX_SpinBox(pDX, kFirstSpin + r, m_spParam[r], 1, 90, 0, rec.params[r]);
  if (!pDX->m_bSaveAndValidate) return;
  for (int s = 0; s < 5; ++s) {
    if (!Checked(m_chkSlot[s])) continue;
    const int kind = ChosenKind(s);
    if (kind == 1004 || kind == 1009) {
      // The second value may not be below the first.
      int first = 0, lo = 0, hi = 0, dp = 0;
      m_spParam[3 * s + 1].GetRange(lo, hi, dp);
      if (m_spParam[3 * s].GetValue(first)) m_spParam[3 * s + 1].SetRange(first, hi);
    }
    for (int k = 0; k < 3; ++k) {
      const int r = 3 * s + k;
      DDV_MinMaxSpinBox(pDX, kFirstSpin + r, m_spParam[r], 1, 90, 0, rec.params[r]);
    }
  }
}

BOOL CKChartSubChartPage::OnInitDialog() {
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
  for (int id : {kFirstLabel + row, kFirstSpin + row, kFirstRowExtra + row}) {
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
}

void CKChartSubChartPage::SetRowRange(int row, int min, int max) {
  m_spParam[static_cast<size_t>(row)].SetRange(min, max);
  m_spParam[static_cast<size_t>(row)].SetDP(0);
}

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
  for (int id : {kFirstTextLabel + slot, kFirstText + slot, kFirstSearch + slot}) {
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
}

void CKChartSubChartPage::SetTextReadOnly(int slot, BOOL readOnly) {
  if (CWnd* w = GetDlgItem(kFirstText + slot)) w->SendMessage(EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

BOOL CKChartSubChartPage::SymbolDisplayText(const CString& symbol, CString* out) {
  return GetSymbolCodeNameText(symbol, out);
}

void CKChartSubChartPage::ShowSlotText(int freq, int slot, const CString& display, int kind) {
  const size_t s = static_cast<size_t>(slot);
  const CString stored = m_records[freq].text[s];
  CString shown = display;
  auto label = [&](int infoType) {
    CString key = stored;
    if (key.IsEmpty()) GetInfoItemText(&key, infoType);
    m_slotText[s] = key;
    GetInfoItemLabel(&shown, key, infoType);
    if (shown.IsEmpty()) {
      GetInfoItemText(&key, infoType);
      m_slotText[s] = key;
      GetInfoItemLabel(&shown, key, infoType);
    }
  };
  switch (kind) {
    case 37:
      if (!stored.IsEmpty()) {
        CString text;
        if (GetSymbolCodeNameText(stored, &text)) shown = text;
      }
      break;
    case 38: label(8); break;
    case 39: label(10); break;
    case 40: label(11); break;
    case 46: label(24); break;
    default: break;
  }
  if (CWnd* w = GetDlgItem(kFirstText + slot)) w->SetWindowText(shown);
}

void CKChartSubChartPage::SetChoiceRadios(int freq, int slot) {
  const int choice = m_records[freq].choice[static_cast<size_t>(slot)];
  Check(m_rdChoice[static_cast<size_t>(2 * slot)], choice != 2);
  Check(m_rdChoice[static_cast<size_t>(2 * slot + 1)], choice == 2);
}

void CKChartSubChartPage::ShowChoiceRadios(int slot, BOOL show) {
  if (slot < 0 || slot >= 5) return;
  for (int j : {2 * slot, 2 * slot + 1}) {
    if (m_rdChoice[static_cast<size_t>(j)].GetSafeHwnd()) m_rdChoice[static_cast<size_t>(j)].ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
}

// ---- Records ----

void CKChartSubChartPage::FillIndicators(int slot, int family) {
  CComboBox& box = m_cbIndicator[static_cast<size_t>(slot)];
  box.ResetContent();
  if (family < 0 || family >= 5) return;
  const int count = GetTAFamilyItemCount(family);
  for (int i = 0; i < count; ++i) box.AddString(GetTAIndicatorItem(kFamilyBases[family], i).name);
}

void CKChartSubChartPage::LoadRecords() {
  CKChartModeData* d = Data();
  if (!d) return;
  for (int f = 0; f < 5; ++f) m_familySize[static_cast<size_t>(f)] = GetTAFamilyItemCount(f);
  for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(TRUE); ++it) {
    const int f = it.GetCode();
    d->RegisterFreqParams(f);
    CKChartSubChartRecord& rec = m_records[f];
    for (int s = 0; s < 6; ++s) {
      CSubChartSetting* sub = d->GetSubChartSetting(f, s);
      const size_t i = static_cast<size_t>(s);
      rec.shown[i] = sub->IsShown() ? 1 : 0;
      if (s == 5) break;
      const int kind = sub->GetKind(1);
      int family = 0, index = 0;
      FamilyOfKind(kind, &family, &index);
      rec.family[i] = family;
      rec.index[i] = index;
      rec.labelType[i] = sub->GetLabelShowType();
      rec.choice[i] = kind == 1030 ? sub->GetParam(1) : 1;
      m_rows.Setup(f, s, family + 1, index + 1);
      for (int k = 0; k < 3; ++k) {
        int v = 0;
        if (m_spParam[i * 3 + static_cast<size_t>(k)].GetValue(v)) rec.params[i * 3 + static_cast<size_t>(k)] = v;
      }
      rec.text[i] = sub->GetParamText();
    }
  }
  const int freq = SelectedFreq(m_cbFreq);
  d->RegisterFreqParams(freq);
}

void CKChartSubChartPage::ShowRecord(int freq) {
  const CKChartSubChartRecord& rec = m_records[freq];
  for (int s = 0; s < 6; ++s) Check(m_chkSlot[static_cast<size_t>(s)], rec.shown[static_cast<size_t>(s)]);
  for (int s = 0; s < 5; ++s) {
    const size_t i = static_cast<size_t>(s);
    CComboBox& family = m_cbFamily[i];
    family.ResetContent();
    for (UINT id : kFamilyText) family.AddString(Str(id));
    family.SetCurSel(rec.family[i]);
    FillIndicators(s, rec.family[i]);
    m_cbIndicator[i].SetCurSel(rec.index[i]);
    m_slotValue[i] = rec.labelType[i];
    m_rows.Setup(freq, s, rec.family[i] + 1, rec.index[i] + 1);
  }
  if (CKChartModeData* d = Data()) Check(m_chkPage, d->GetShowPan(3));
}

BOOL CKChartSubChartPage::SaveControls(int freq) {
  CKChartSubChartRecord& rec = m_records[freq];
  for (int s = 0; s < 5; ++s) {
    const size_t i = static_cast<size_t>(s);
    rec.family[i] = m_cbFamily[i].GetCurSel();
    rec.index[i] = m_cbIndicator[i].GetCurSel();
    rec.labelType[i] = m_slotValue[i];
    for (size_t k = 0; k < 3; ++k) {
      int v = 0;
      if (m_spParam[3 * i + k].GetValue(v)) rec.params[3 * i + k] = v;
    }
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
    rec.shown.fill(0);
    rec.family.fill(-1);
    rec.index.fill(-1);
    rec.labelType.fill(-1);
    rec.params.fill(-1);
    rec.choice.fill(1);
    for (CString& t : rec.text) t.Empty();
  }
  FillFreqCombo(m_cbFreq, d->GetFreq());
  LoadRecords();
  const int freq = SelectedFreq(m_cbFreq);
  ShowRecord(freq);
  m_shownFreq = freq;
}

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
  m_records[m_shownFreq].shown[s] = Checked(m_chkSlot[s]);
}

void CKChartSubChartPage::OnFamilyChange(UINT id) {
  const int s = static_cast<int>(id) - kFirstFamily;
  const int family = m_cbFamily[static_cast<size_t>(s)].GetCurSel();
  FillIndicators(s, family);
  m_cbIndicator[static_cast<size_t>(s)].SetCurSel(0);
  m_rows.Setup(m_shownFreq, s, family + 1, 1);
}

void CKChartSubChartPage::OnIndicatorChange(UINT id) {
  const int s = static_cast<int>(id) - kFirstIndicator;
  m_rows.Setup(m_shownFreq, s, m_cbFamily[static_cast<size_t>(s)].GetCurSel() + 1,
               m_cbIndicator[static_cast<size_t>(s)].GetCurSel() + 1);
}

void CKChartSubChartPage::OnChoice(UINT id) {
  const int j = static_cast<int>(id) - kFirstChoice;
  m_records[m_shownFreq].choice[static_cast<size_t>(j / 2)] = j % 2 == 0 ? 1 : 2;
}

void CKChartSubChartPage::OnSearch(UINT id) {
  const int s = static_cast<int>(id) - kFirstSearch;
  const size_t i = static_cast<size_t>(s);
  CWnd* edit = GetDlgItem(kFirstText + s);
  if (!edit) return;
  // The text kinds are all of family 0.
  const int kind = GetTAIndicatorItem(0, m_cbIndicator[i].GetCurSel()).kind;
  CString current, name, key, label;
  edit->GetWindowText(current);
  switch (kind) {
    case 37: {
      CString symbol, shown;
      if (ResolveSymbolAndText(this, CString(), &symbol, &shown)) {
        edit->SetWindowText(shown);
        m_slotText[i] = symbol;
      }
      return;
    }
    case 38:
      if (SearchFinIndi(m_hWnd, current, name, key) && !key.IsEmpty()) {
        GetInfoItemLabel(&label, key, 8);
        edit->SetWindowText(label);
        m_slotText[i] = key;
      }
      return;
    case 39:
    case 46: {
      const int type = kind == 39 ? 10 : 24;
      const CString t1 = kind == 39 ? CString() : Str(kItemTitle1);
      const CString t2 = kind == 39 ? CString() : Str(kItemTitle2);
      if (SearchCommIndi(m_hWnd, current, name, key, t1, t2, type) && !key.IsEmpty()) {
        GetInfoItemLabel(&label, key, type);
        edit->SetWindowText(label);
        m_slotText[i] = key;
      }
      return;
    }
    case 40: {
      CString number;
      if (SearchOptionIndi(m_hWnd, current, name, key, number) && !key.IsEmpty()) {
        GetInfoItemLabel(&label, key, 11);
        edit->SetWindowText(label);
        m_slotText[i] = key;
        m_slotValue[i] = std::atoi(number.GetString());
      }
      return;
    }
    default: return;
  }
}

BOOL CKChartSubChartPage::PreTranslateMessage(MSG* pMsg) {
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
  if (to && to->GetDlgCtrlID() == IDCANCEL) return;
  ResolveSlotText(s, TRUE);
}

void CKChartSubChartPage::ChooseFreq(int freq) {
  SelectFreq(m_cbFreq, freq);
  OnFreqChange();
}

void CKChartSubChartPage::OnFreqChange() {
  const int freq = SelectedFreq(m_cbFreq);
  if (freq == m_shownFreq || freq == 0) return;
  BOOL ok = UpdateData(TRUE);
  for (int s = 0; ok && s < 5; ++s) {
    if (Checked(m_chkSlot[static_cast<size_t>(s)]) && ChosenKind(s) == 37) ok = ResolveSlotText(s, FALSE);
  }
  if (ok) ok = SaveControls(m_shownFreq);
  if (!ok) {
    SelectFreq(m_cbFreq, m_shownFreq);
    return;
  }
  if (CKChartModeData* d = Data()) d->RegisterFreqParams(freq);
  ShowRecord(freq);
  m_shownFreq = freq;
}

void CKChartSubChartPage::OnFreqDropDown() {
  if (const int freq = SelectedFreq(m_cbFreq)) m_shownFreq = freq;
}

void CKChartSubChartPage::OnCopyToAll() {
  if (!SaveControls(m_shownFreq)) return;
  const CKChartSubChartRecord shown = m_records[m_shownFreq];
  for (auto& [freq, rec] : m_records) {
    if (freq != m_shownFreq) rec = shown;
  }
}

void CKChartSubChartPage::OnPageFlag() {
  if (CKChartModeData* d = Data()) d->SetShowPan(3, Checked(m_chkPage));
}

BOOL CKChartSubChartPage::OnSetActive() {
  if (CKChartModeData* d = Data(); d && m_cbFreq.GetSafeHwnd()) {
    const int freq = SelectFreq(m_cbFreq, d->GetFreq());
    ShowRecord(freq);
    m_shownFreq = freq;
  }
  return CModePropertyPage::OnSetActive();
}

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
  m_busy = TRUE;
  CModePropertyPage::OnCancel();
}

BOOL CKChartSubChartPage::Commit() {
  CKChartModeData* d = Data();
  if (!d) return TRUE;
  if (!UpdateData(TRUE)) return FALSE;
  const int selected = SelectedFreq(m_cbFreq);
  if (selected && !SaveControls(selected)) return FALSE;
  for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(TRUE); ++it) {
    const int f = it.GetCode();
    CKChartSubChartRecord& rec = m_records[f];
    for (int s = 0; s < 6; ++s) {
      const size_t i = static_cast<size_t>(s);
      CSubChartSetting* sub = d->GetSubChartSetting(f, s);
      sub->SetShown(rec.shown[i]);
      if (s == 5 || !rec.shown[i]) continue;
      const int kind = KindOf(rec.family[i], rec.index[i]);
      sub->SetKind(0, FamilyBase(rec.family[i]));
      sub->SetKind(1, kind);
      for (int k = 0; k < 3; ++k) sub->SetParam(k, rec.params[i * 3 + static_cast<size_t>(k)]);
      switch (kind) {
        case 37:
          if (m_slotText[i] != rec.text[i] && f == selected) rec.text[i] = m_slotText[i];
          sub->SetParamText(rec.text[i]);
          break;
        case 38:
        case 39:
        case 46: sub->SetParamText(rec.text[i]); break;
        case 40:
          sub->SetParamText(rec.text[i]);
          sub->SetLabelShowType(rec.labelType[i]);
          break;
        default: sub->SetParamText(CString()); break;
      }
      if (kind == 1030) {
        const int choice = Checked(m_rdChoice[2 * i]) ? 1 : Checked(m_rdChoice[2 * i + 1]) ? 2 : 0;
        if (choice) {
          rec.choice[i] = choice;
          sub->SetParam(1, choice);
        }
      }
    }
  }
  if (d->GetMainSetting(d->GetFreq())->GetType() == 5) {
    bool any = false;
    for (int s = 0; s < 5; ++s) any = any || Checked(m_chkSlot[static_cast<size_t>(s)]);
    if (!any) {
      GetCommonHost()->AppMessageBoxId(this, kNeedsSubChart, 0);
      return FALSE;
    }
  }
  return TRUE;
}
