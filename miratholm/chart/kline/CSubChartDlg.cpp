/*
 * Lays out one shared set of rows (three spin boxes, a text row and a radio pair) for the chosen
 * indicator and writes the entries into the dialog's copy of a slot. CTAParamLayoutMap::Build
 * binds a routine to a catalogue position; Apply runs it, which fetches values through
 * LookupValues and pushes them into the row setters. m_values mirrors the spin boxes after
 * UpdateData, while m_dataText holds the key or symbol behind the text on display. Load has to
 * come before the dialog opens, and within OnInitDialog the map is built before InitFromSetting
 * applies it.
 */
#include "miratholm/chart/kline/CSubChartDlg.h"

#include <cstdlib>
#include <exception>
#include <string>

#include "miratholm/chartmodel/TAOutput.h"
#include "miratholm/common/text/SymbolLookup.h"
#include "miratholm/common/text/SymbolNames.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/sheets/kchart/CIndicatorParamRows.h"
#include "platform/mfc/afxmsg.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

enum : int {
  // Row r uses the base ids plus r, so the spin boxes take 1121 to 1123 and the labels 1141 to
  // 1143; a fourth row would run into the data edit at 1124 and its label at 1144. The message
  // maps repeat 1104, 1124, 1161, 1162 and 1202 as literals and have to follow a change here.
  kFirstSpin = 1121, kFirstLabel = 1141, kFirstRowExtra = 1222, kDataEdit = 1124, kPick = 1104,
  kDataLabel = 1144, kDataExtra = 1146, kName = 1145, kChoice1 = 1161, kChoice2 = 1162, kList = 1202,
};
constexpr UINT kStrPickTip = 43610, kStrNameSuffix = 47412, kStrNoParam = 47413;
constexpr UINT kStrNewTitle = 47435, kStrEditTitle = 47436, kStrItemTitle1 = 41450, kStrItemTitle2 = 41451;
// Family ids by list position. Position p here, in m_counts and m_firsts, and as p + 1 in the
// layout key must mean the same family.
constexpr int kFamilies[5] = {1000, 2000, 0, 100, 200};

CString Str(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

// The parameter rows, the data row and the choice pair, in the same places in both templates;
// the parameter dialog has the indicator name above them, the other the list at the left.
void AddRows(DialogTemplate& t, int x, int y) {
  for (int r = 0; r < 3; ++r) {
    const int ry = y + 18 * r;
    t.LText(kFirstLabel + r, "", x, ry + 2, 44, 8)
        .EditText(kFirstSpin + r, x + 46, ry, 40, 13)
        .LText(kFirstRowExtra + r, "", x + 88, ry + 2, 10, 8);
  }
  // The data row starts at the same y as parameter row 0, so a layout routine hides one group
  // whenever it shows the other.
  t.LText(kDataLabel, ACP("參數:"), x, y + 2, 28, 8)
      .EditText(kDataEdit, x + 30, y, 100, 13, ES_AUTOHSCROLL)
      .PushButton(kPick, "", x + 132, y - 1, 16, 14)
      .LText(kDataExtra, "", x, y + 18, 120, 8)
      .RadioButton(kChoice1, ACP("選項一"), x, y + 22, 50, 10, WS_GROUP)
      .RadioButton(kChoice2, ACP("選項二"), x + 56, y + 22, 50, 10);
}

void RegisterTemplates() {
  static const bool registered = [] {
    const DWORD style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    DialogTemplate p(0, 0, 180, 110, "", style);
    p.Font(9, "MS Shell Dlg").LText(kName, "", 7, 7, 166, 8);
    AddRows(p, 7, 24);
    p.DefPushButton(IDOK, ACP("確定"), 64, 89, 50, 14).PushButton(IDCANCEL, ACP("取消"), 123, 89, 50, 14);
    DialogTemplate d(0, 0, 290, 200, "", style);
    d.Font(9, "MS Shell Dlg")
        .Control("LISTBOX", kList, "", WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY, 7, 7, 120, 186);
    AddRows(d, 135, 9);
    d.DefPushButton(IDOK, ACP("確定"), 174, 179, 50, 14).PushButton(IDCANCEL, ACP("取消"), 233, 179, 50, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(IDD_SUBCHART_PARAM_DLG), p) != FALSE &&
           DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(IDD_SUBCHART_DLG), d) != FALSE;
  }();
  (void)registered;
}

// Returns 0 for a kind without an item table, which callers use as false; kind 39 gives table 10.
// OnPick passes the same table numbers as literals, so the two have to change together.
int InfoTableOf(int kind) {
  switch (kind) {
    case 38: return 8;
    case 39: return 10;
    case 40: return 11;
    case 46: return 24;
    default: return 0;
  }
}

}  // namespace

// ---- Layout map ------------------------------------------------------------------------------

BOOL CTAParamLayoutMap::Build(CSubChartDlgBase* owner) {
  m_owner = owner;
  m_table.clear();
  try {
    for (int f = 0; f < 5; ++f) {
      const int count = GetTAFamilyItemCount(f);
      for (int i = 0; i < count; ++i) {
        IndicatorParamLayout l;
        if (!FindIndicatorParamLayout(f + 1, i + 1, &l)) continue;
        // Joining the digits keeps keys distinct only while the family position has one digit: 1
        // with 12 gives 112, and so would 11 with 2. The five families here stay within 1 to 5.
        const int key = std::atoi((std::to_string(f + 1) + std::to_string(i + 1)).c_str());
        CSubChartDlgBase* dlg = owner;
        if (l.shape == IndicatorParamLayout::kNumeric) {
          // The routine runs long after this loop, so it takes the layout by value. The dialog is
          // held as a bare pointer, which works because the map is a member of that dialog.
          m_table[key] = [dlg, l] {
            int values[3] = {2, 2, 2};
            CString text;
            dlg->LookupValues(l.kind, l.def, values, &text);
            for (int k = 0; k < 3; ++k) {
              const size_t j = static_cast<size_t>(k);
              dlg->SetParamRow(k, k < l.rows, k < l.rows ? Str(l.labels[j]) : CString());
            }
            for (int k = 0; k < 3; ++k) {
              const size_t j = static_cast<size_t>(k);
              if (k < l.rows) {
                dlg->SetParamRange(k, l.min[j], l.max[j]);
                dlg->SetParamValue(k, values[j]);
              } else {
                dlg->ResetParamRow(k);
              }
            }
            dlg->HideDataRow();
            // For kind 1030 the second parameter also says which radio button is on, so it goes to
            // the pair here and comes back from it in OnOK.
            if (l.kind == 1030) dlg->SetChoice(values[1]);
          };
        } else if (l.shape == IndicatorParamLayout::kText) {
          m_table[key] = [dlg, kind = l.kind] {
            dlg->ClearParamRows();
            dlg->ShowDataRow(SW_SHOW);
            dlg->SetDataReadOnly(kind != 37);
            const int defaults[3] = {2, 2, 2};
            int values[3] = {2, 2, 2};
            CString text;
            dlg->LookupValues(kind, defaults, values, &text);
            if (text.IsEmpty() && InfoTableOf(kind)) GetInfoItemText(&text, InfoTableOf(kind));
            dlg->SetDataText(text, kind);
          };
        } else {
          m_table[key] = [dlg] {
            // The rows have to be hidden before the note is shown, because the parameter dialog
            // writes the note into the label of row 0, which ClearParamRows empties and hides.
            dlg->ClearParamRows();
            dlg->HideDataRow();
            dlg->ShowNoParamNote();
          };
        }
      }
    }
  } catch (const std::exception&) {
    m_table.clear();
    return FALSE;
  }
  return TRUE;
}

BOOL CTAParamLayoutMap::Has(int familyPos1, int itemPos1) const {
  return m_table.count(std::atoi((std::to_string(familyPos1) + std::to_string(itemPos1)).c_str())) != 0;
}

void CTAParamLayoutMap::Apply(int rowSet, int familyPos1, int itemPos1) {
  auto it = m_table.find(std::atoi((std::to_string(familyPos1) + std::to_string(itemPos1)).c_str()));
  if (it == m_table.end() || !m_owner) return;
  m_rowSet = rowSet;
  m_firstRow = rowSet * 3;
  it->second();
  m_owner->ShowChoicePair(familyPos1 == 1 && itemPos1 == 30);
}

// ---- Shared rows -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSubChartDlgBase, CDialog)
  ON_BN_CLICKED(1104, OnPick)
  ON_EN_KILLFOCUS(1124, OnDataKillFocus)
  ON_BN_CLICKED(1161, OnChoiceClicked)
  ON_BN_CLICKED(1162, OnChoiceClicked)
END_MESSAGE_MAP()

CSubChartDlgBase::CSubChartDlgBase(UINT idd, CWnd* parent) : CDialog(idd, parent) {
  RegisterTemplates();
  m_pick.SetNoFocus(FALSE);
}

void CSubChartDlgBase::SetParamRow(int row, BOOL show, const CString& label) {
  if (row < 0 || row > 2) return;
  if (CWnd* w = GetDlgItem(kFirstLabel + row)) w->SetWindowText(label);
  for (int id : {kFirstLabel + row, kFirstSpin + row, kFirstRowExtra + row})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CSubChartDlgBase::SetParamRange(int row, int min, int max) {
  if (row < 0 || row > 2) return;
  m_spin[static_cast<size_t>(row)].SetRange(min, max);
  m_spin[static_cast<size_t>(row)].SetDP(0);
}

void CSubChartDlgBase::SetParamValue(int row, int value) {
  if (row < 0 || row > 2) return;
  CGoxSpinBox& box = m_spin[static_cast<size_t>(row)];
  box.SetValue(value);
  box.SetUseInnerMinMax(TRUE);
}

void CSubChartDlgBase::ResetParamRow(int row) {
  if (row < 0 || row > 2) return;
  CGoxSpinBox& box = m_spin[static_cast<size_t>(row)];
  box.SetUseInnerMinMax(FALSE);
  box.SetRange(1, 90);
  box.SetValue(2);
}

void CSubChartDlgBase::ClearParamRows() {
  for (int r = 0; r < 3; ++r) {
    SetParamRow(r, FALSE, CString());
    ResetParamRow(r);
  }
}

void CSubChartDlgBase::ShowDataRow(int show) {
  for (int id : {kDataLabel, kDataEdit, kPick, kDataExtra})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(show);
}

void CSubChartDlgBase::SetDataReadOnly(BOOL readOnly) {
  if (CWnd* w = GetDlgItem(kDataEdit)) w->SendMessage(EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

// The edit may show a readable name while m_dataText keeps the key that is stored in the slot. For
// kind 37 a failed name lookup falls back to the raw symbol.
void CSubChartDlgBase::SetDataText(const CString& text, int kind) {
  CString shown = text;
  if (kind == 37) {
    CString name;
    if (GetSymbolCodeNameText(text, &name)) shown = name;
  } else if (InfoTableOf(kind)) {
    GetInfoItemLabel(&shown, text, InfoTableOf(kind));
  } else {
    if (CWnd* w = GetDlgItem(kDataEdit)) w->SetWindowText(text);
    return;
  }
  m_dataText = text;
  if (CWnd* w = GetDlgItem(kDataEdit)) w->SetWindowText(shown);
}

void CSubChartDlgBase::ShowChoicePair(BOOL show) {
  for (int id : {kChoice1, kChoice2})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CSubChartDlgBase::SetChoice(int n) {
  if (n != 1 && n != 2) return;
  CheckDlgButton(kChoice1, n == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kChoice2, n == 2 ? BST_CHECKED : BST_UNCHECKED);
}

int CSubChartDlgBase::GetChoice() {
  if (IsDlgButtonChecked(kChoice1) == BST_CHECKED) return 1;
  if (IsDlgButtonChecked(kChoice2) == BST_CHECKED) return 2;
  return 0;
}

void CSubChartDlgBase::LookupValues(int kind, const int defaults[3], int values[3], CString* text) {
  for (int k = 0; k < 3; ++k) values[k] = defaults[k];
  text->Empty();
  if (!m_registry.Find(kind) && m_settings && (kind == 1002 || kind == 1004 || kind == 1030 || kind == 2001)) {
    // The built-in table has no defaults of these kinds: the slot defaults of the frequency do.
    CSubChartSetting fill;
    fill.SetKind(1, kind);
    m_settings->FillSubChartDefaults(m_freq, &fill);
    for (int k = 0; k < 3; ++k) values[k] = fill.GetParam(k);
    *text = fill.GetParamText();
    return;
  }
  int extra = 0;
  m_registry.Lookup(kind, values[0], values[1], values[2], *text, extra);
}

// Reads the boxes without the DDX and DDV pass, so leaving a list line does not demand valid
// input. A box with no window, or one whose GetValue fails, yields the last m_values entry.
void CSubChartDlgBase::ReadSpinValues(int out[3]) {
  for (int k = 0; k < 3; ++k) {
    int v = m_values[static_cast<size_t>(k)];
    if (m_spin[static_cast<size_t>(k)].GetSafeHwnd() && m_spin[static_cast<size_t>(k)].GetValue(v)) out[k] = v;
    else out[k] = m_values[static_cast<size_t>(k)];
  }
}

void CSubChartDlgBase::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // All three boxes are read before any is validated, because the rule below needs the first value
  // fresh in m_values[0].
  for (int r = 0; r < 3; ++r)
    DDX_SpinBox(pDX, kFirstSpin + r, m_spin[static_cast<size_t>(r)], 1, 90, 0, m_values[static_cast<size_t>(r)]);
  const int kind = CurrentKind();
  if (pDX->m_bSaveAndValidate && (kind == 1004 || kind == 1009) && m_spin[1].GetUseInnerMinMax()) {
    // The second period may not be shorter than the first.
    int lo = 0, hi = 0, dp = 0;
    m_spin[1].GetRange(lo, hi, dp);
    // Only the lower end moves: with 20 in the first box and 1 to 90 on the second, the second
    // becomes 20 to 90 before the validation loop reaches it.
    m_spin[1].SetRange(m_values[0], hi);
  }
  for (int r = 0; r < 3; ++r)
    DDV_MinMaxSpinBox(pDX, kFirstSpin + r, m_spin[static_cast<size_t>(r)], 1, 90, 0, m_values[static_cast<size_t>(r)]);
  DDX_Control(pDX, kPick, m_pick);
  DDX_Control(pDX, kChoice1, m_choice1);
  DDX_Control(pDX, kChoice2, m_choice2);
}

BOOL CSubChartDlgBase::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_SYSKEYDOWN && (pMsg->wParam == 'X' || pMsg->wParam == 'x')) {
    if (m_pick.GetSafeHwnd() && m_pick.IsWindowEnabled()) {
      OnPick();
      return TRUE;
    }
  }
  CWnd* edit = GetDlgItem(kDataEdit);
  // Enter in a symbol field resolves the text instead of reaching the default button, which would
  // close the dialog with the text unresolved.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && edit && pMsg->hwnd == edit->m_hWnd &&
      CurrentKind() == 37) {
    CString text;
    edit->GetWindowText(text);
    // If resolving moves the focus, OnDataKillFocus would resolve the same text a second time
    // without this flag.
    m_inEnter = TRUE;
    ApplySymbolText(text);
    m_inEnter = FALSE;
    return TRUE;
  }
  if (m_tip.GetSafeHwnd()) m_tip.RelayEvent(pMsg);
  return CDialog::PreTranslateMessage(pMsg);
}

void CSubChartDlgBase::SetUpPickButton() {
  const BOOL tips = m_tip.Create(this);
  if (tips) m_tip.AddWindowTool(&m_pick, Str(kStrPickTip));
  m_pick.SetBitmap(55, 16, 16, 2, RGB(192, 192, 192));
  m_pick.SetDisplayStyle(2, TRUE);
}

BOOL CSubChartDlgBase::ApplySymbolText(const CString& text) {
  CString symbol, shown;
  if (!ResolveSymbolAndText(this, text, &symbol, &shown)) return FALSE;
  if (CWnd* w = GetDlgItem(kDataEdit)) w->SetWindowText(shown);
  m_dataText = symbol;
  return TRUE;
}

void CSubChartDlgBase::OnPick() {
  const int kind = CurrentKind();
  CString name, key, label, number;
  auto show = [this](const CString& k, int table) {
    CString l;
    GetInfoItemLabel(&l, k, table);
    if (CWnd* w = GetDlgItem(kDataEdit)) w->SetWindowText(l);
    m_dataText = k;
  };
  switch (kind) {
    case 37: ApplySymbolText(CString()); break;
    case 38:
      if (SearchFinIndi(m_hWnd, m_dataText, label, key) && !key.IsEmpty()) show(key, 8);
      break;
    case 39:
      if (SearchCommIndi(m_hWnd, m_dataText, name, key, CString(), CString(), 10) && !key.IsEmpty()) show(key, 10);
      break;
    case 40:
      if (SearchOptionIndi(m_hWnd, m_dataText, name, key, number) && !key.IsEmpty()) show(key, 11);
      break;
    case 46:
      if (SearchCommIndi(m_hWnd, m_dataText, name, key, Str(kStrItemTitle1), Str(kStrItemTitle2), 24) &&
          !key.IsEmpty())
        show(key, 24);
      break;
    default: break;
  }
}

void CSubChartDlgBase::OnDataKillFocus() {
  if (m_inEnter) return;
  CWnd* focus = CWnd::GetFocus();
  // Focus moving to Cancel skips the check; otherwise an unknown symbol would pull the focus back
  // and keep the user from leaving.
  if ((focus && focus->GetDlgCtrlID() == IDCANCEL) || CurrentKind() != 37) return;
  CWnd* edit = GetDlgItem(kDataEdit);
  if (!edit) return;
  CString text;
  edit->GetWindowText(text);
  if (text.IsEmpty()) return;
  if (!ApplySymbolText(text)) edit->SetFocus();
}

// ---- Parameter dialog ------------------------------------------------------------------------

CSubChartParamDlg::CSubChartParamDlg(CWnd* parent) : CSubChartDlgBase(IDD_SUBCHART_PARAM_DLG, parent) {}

void CSubChartParamDlg::Load(CKChartModeData* settings, int slot) {
  if (!settings || slot < 0 || slot > 5) return;
  m_slot = slot;
  m_freq = settings->GetFreq();
  // The pointer is kept for LookupValues, so the settings object has to outlive the dialog's use
  // of it.
  m_settings = settings;
  if (CSubChartSetting* s = settings->GetSubChartSetting(m_freq, slot)) m_setting = *s;
}

void CSubChartParamDlg::Store(CKChartModeData* settings) {
  if (!settings) return;
  // The target is looked up under the frequency set now, not the m_freq saved by Load, so the two
  // have to match for the copy to return to its source.
  if (CSubChartSetting* s = settings->GetSubChartSetting(settings->GetFreq(), m_slot)) *s = m_setting;
}

void CSubChartParamDlg::ShowNoParamNote() {
  if (CWnd* w = GetDlgItem(kFirstLabel)) {
    w->SetWindowText(Str(kStrNoParam));
    w->ShowWindow(SW_SHOW);
  }
}

BOOL CSubChartParamDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowChoicePair(FALSE);
  if (CWnd* w = GetDlgItem(kFirstSpin)) w->SetFocus();
  if (!m_layout.Build(this)) return FALSE;
  SetUpPickButton();
  InitFromSetting();
  return FALSE;
}

void CSubChartParamDlg::InitFromSetting() {
  for (int k = 0; k < 3; ++k) m_values[static_cast<size_t>(k)] = m_setting.GetParam(k);
  m_dataText = m_setting.GetParamText();
  const int kind = m_setting.GetKind(1), family = m_setting.GetKind(0);
  // Registering the slot's values before Apply is what makes them appear: the layout routine asks
  // the registry, which would otherwise answer with built-in defaults.
  m_registry.Register(kind, m_values[0], m_values[1], m_values[2], m_dataText, 0);
  if (family < 0) return;
  const TAIndicatorFamily fam = GetTAIndicatorFamily(family);
  m_familyName = fam.title;
  const int famPos = GetTAFamilyIndex(family);
  int itemPos = 0;
  m_indicatorName.Empty();
  for (int i = 0; i < fam.count; ++i) {
    const TAIndicatorItem item = GetTAIndicatorItem(family, i);
    if (item.kind == kind) {
      itemPos = i;
      m_indicatorName = item.name;
      break;
    }
  }
  // Both positions are zero based here and one based in the map: family position 0 and item 29 run
  // entry 130, the one with the radio pair.
  m_layout.Apply(0, famPos + 1, itemPos + 1);
  SetWindowText(m_familyName);
  m_indicatorName += Str(kStrNameSuffix);
  if (CWnd* w = GetDlgItem(kName)) w->SetWindowText(m_indicatorName);
}

void CSubChartParamDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  for (int k = 0; k < 3; ++k) m_setting.SetParam(k, m_values[static_cast<size_t>(k)]);
  // Has to follow the loop, since it overwrites the second parameter just copied from its spin
  // box. A result of 0 means neither button is on and the box value stands.
  if (GetChoice() > 0) m_setting.SetParam(1, GetChoice());
  m_setting.SetParamText(m_dataText);
  CDialog::OnOK();
}

// ---- Indicator dialog ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSubChartDlg, CSubChartDlgBase)
  ON_LBN_SELCHANGE(1202, OnSelChange)
  ON_MESSAGE(0x5F4, OnDigitsSelected)
END_MESSAGE_MAP()

CSubChartDlg::CSubChartDlg(CWnd* parent) : CSubChartDlgBase(IDD_SUBCHART_DLG, parent) {}

void CSubChartDlg::Load(CKChartModeData* settings, int slot) {
  if (!settings || slot < 0 || slot > 5) return;
  m_slot = slot;
  m_freq = settings->GetFreq();
  m_settings = settings;
  if (CSubChartSetting* s = settings->GetSubChartSetting(m_freq, slot)) {
    m_setting = *s;
    m_newSlot = !s->IsShown();
  }
}

void CSubChartDlg::Store(CKChartModeData* settings) {
  if (!settings) return;
  if (CSubChartSetting* s = settings->GetSubChartSetting(settings->GetFreq(), m_slot)) *s = m_setting;
}

void CSubChartDlg::DoDataExchange(CDataExchange* pDX) {
  // The list is attached before the base exchange, because that calls CurrentKind, which reads the
  // list.
  DDX_Control(pDX, kList, m_list);
  CSubChartDlgBase::DoDataExchange(pDX);
}

int CSubChartDlg::CurrentKind() {
  if (m_shown < 0 || !m_list.GetSafeHwnd()) return -1;
  return static_cast<int>(m_list.GetItemData(m_shown));
}

BOOL CSubChartDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowChoicePair(FALSE);
  if (!m_layout.Build(this)) return FALSE;
  SetWindowText(Str(m_newSlot ? kStrNewTitle : kStrEditTitle));
  SetUpPickButton();
  InitFromSetting();
  return TRUE;
}

void CSubChartDlg::InitFromSetting() {
  int first = 0;
  for (int p = 0; p < 5; ++p) {
    m_counts[static_cast<size_t>(p)] = GetTAFamilyItemCount(p);
    m_firsts[static_cast<size_t>(p)] = first;
    first += m_counts[static_cast<size_t>(p)];
  }
  int number = 1;
  for (int p = 0; p < 5; ++p) {
    // The number runs on across families, and the list box has no LBS_SORT style, so a line's
    // index equals its catalogue position. The kind travels as item data for CurrentKind.
    for (int i = 0; i < m_counts[static_cast<size_t>(p)]; ++i, ++number) {
      const TAIndicatorItem item = GetTAIndicatorItem(kFamilies[p], i);
      CString text;
      text.Format("%-3d%s%s", number, "  ", static_cast<LPCSTR>(item.name));
      const int line = m_list.AddString(text);
      if (line >= 0) m_list.SetItemData(line, static_cast<DWORD_PTR>(item.kind));
    }
  }
  const int kind = m_setting.GetKind(1);
  int found = -1;
  for (int i = 0; i < m_list.GetCount(); ++i) {
    if (static_cast<int>(m_list.GetItemData(i)) == kind) {
      found = i;
      break;
    }
  }
  if (found >= 0) {
    for (int k = 0; k < 3; ++k) m_values[static_cast<size_t>(k)] = m_setting.GetParam(k);
    m_dataText = m_setting.GetParamText();
    m_registry.Register(kind, m_values[0], m_values[1], m_values[2], m_dataText, 0);
  }
  m_shown = found >= 0 ? found : 0;
  LayoutIndex(m_shown);
  m_list.SetCurSel(m_shown);
}

void CSubChartDlg::LayoutIndex(int i) {
  if (i < 0) {
    ClearParamRows();
    HideDataRow();
    return;
  }
  int pos = 4;
  for (int p = 1; p < 5; ++p) {
    if (i < m_firsts[static_cast<size_t>(p)]) {
      pos = p - 1;
      break;
    }
  }
  m_family = kFamilies[pos];
  m_layout.Apply(0, pos + 1, i - m_firsts[static_cast<size_t>(pos)] + 1);
}

void CSubChartDlg::SelectIndex(int index) {
  if (!m_list.GetSafeHwnd() || index < 0 || index >= m_list.GetCount()) return;
  m_list.SetCurSel(index);
  OnSelChange();
}

void CSubChartDlg::OnSelChange() {
  // CurrentKind still answers for the old line here, as m_shown has not moved, so the edits are
  // saved under the indicator being left.
  if (m_shown != -1) {
    int v[3];
    ReadSpinValues(v);
    m_registry.Register(CurrentKind(), v[0], v[1], v[2], m_dataText, 0);
  }
  // Cleared so that the old indicator's text cannot be stored with the new one; numeric layouts do
  // not touch m_dataText. With no selection GetCurSel gives -1 and LayoutIndex hides the rows.
  m_values = {2, 2, 2};
  m_dataText.Empty();
  m_shown = m_list.GetCurSel();
  LayoutIndex(m_shown);
}

LRESULT CSubChartDlg::OnDigitsSelected(WPARAM, LPARAM) {
  OnSelChange();
  return 0;
}

void CSubChartDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  const int kind = CurrentKind();
  m_setting.SetKind(0, m_family);
  m_setting.SetKind(1, kind);
  for (int k = 0; k < 3; ++k) m_setting.SetParam(k, m_values[static_cast<size_t>(k)]);
  // The kind is checked here because the radio buttons keep their state, hidden, after the user
  // moves from kind 1030 to another line.
  if (kind == 1030 && GetChoice() > 0) m_setting.SetParam(1, GetChoice());
  m_setting.SetParamText(m_dataText);
  CDialog::OnOK();
}
