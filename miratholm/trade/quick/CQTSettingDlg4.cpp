/*
 * Puts up the quick-trade settings as two property pages that edit one shared QTSheetValues, which
 * the sheet points to but does not own, so it must outlive the sheet. Each page finds the values
 * through its parent sheet: Load copies them into controls and members when the dialog is created,
 * and Save copies them back on OK. The trade-mode page checks its quantities when it is left as
 * well as when it is saved. The colour page keeps the edited colours in the list's cells until
 * Save. Its defaults button is the exception to this path, since it writes to the shared values
 * directly.
 */
#include "miratholm/trade/quick/CQTSettingDlg4.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "clientlibs/GoxLog/GoxLog.h"
#include "miratholm/common/paint/WndDCHelpers.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/mfc/afxmsg.h"
#include "platform/user/dialogtemplate.h"
#include "platform/user/msgbox.h"
#include "platform/win32/codepage.h"

namespace {

constexpr UINT kIdsCaption = 59700, kIdsItemColumn = 59740, kIdsBackColumn = 59741, kIdsForeColumn = 59742;
// Bases of numbered runs: a colour item's index and a font size's index are added to them, so the
// string resources must stay in the same order as those indexes.
constexpr UINT kIdsFirstItem = 59743, kIdsFirstFontSize = 59760;
constexpr UINT kIdsNoQuantity = 37460, kIdsZeroQuantity = 59590, kIdsQuantityTooLarge = 63109,
               kIdsNoConfirmQuestion = 63110;
constexpr unsigned kMaxQuantity = kQTMaxPresetQuantity;

// Shared by all instances of the page. Any value other than 0 stands in for the message box's
// result until it is set back to 0.
int g_confirmAnswer = 0;

CString Res(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

// The text goes in as an argument of "%s", so a percent sign in it is not taken for a format.
void Log(const char* text) { GoxMainLog()(64).Write("%s", text); }

// Both page constructors call this, because the templates must exist before the sheet creates a
// page's dialog. The static initialiser makes only the first call do the work.
void RegisterTemplates() {
  static const bool done = [] {
    const DWORD page = WS_CHILD | WS_CAPTION | DS_MODALFRAME;
    DialogTemplate mode(0, 0, 250, 170, ACP("下單設定"), page);
    // Each section is its title and an etched line to the page's right edge, drawn at a hidden
    // static (the page paints it).
    mode.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("快速下單數量"), 7, 4, 60, 9)
        .LText(CQTModePP_1::kIdFirstSeparator, "", 68, 4, 175, 9);
    // Two rows of four edits, 57 units apart across and 16 down: preset 5 lands at x = 14 + 1 * 57
    // = 71, y = 17 + 1 * 16 = 33. The ids run on from kIdFirstVol, and every loop over the presets
    // relies on that.
    for (int i = 0; i < 8; ++i)
      mode.EditText(CQTModePP_1::kIdFirstVol + i, 14 + (i % 4) * 57, 17 + (i / 4) * 16, 50, 12, ES_AUTOHSCROLL | ES_NUMBER | WS_TABSTOP);
    mode.LText(-1, ACP("下單方式"), 7, 52, 60, 9)
        .LText(CQTModePP_1::kIdFirstSeparator + 1, "", 68, 52, 175, 9)
        .RadioButton(CQTModePP_1::kIdSingleClick, ACP("單擊下單"), 14, 65, 80, 10, WS_GROUP | WS_TABSTOP)
        .RadioButton(CQTModePP_1::kIdDoubleClick, ACP("雙擊下單"), 100, 65, 80, 10)
        .CheckBox(CQTModePP_1::kIdRBtnDel, ACP("按右鍵刪單"), 14, 79, 100, 10, WS_TABSTOP)
        .LText(-1, ACP("下單確認"), 7, 93, 60, 9)
        .LText(CQTModePP_1::kIdFirstSeparator + 2, "", 68, 93, 175, 9)
        .CheckBox(CQTModePP_1::kIdNoConfirm, ACP("下單不需確認"), 14, 105, 110, 10, WS_TABSTOP)
        .LText(-1, ACP("分散下單"), 7, 119, 60, 9)
        .LText(CQTModePP_1::kIdFirstSeparator + 3, "", 68, 119, 175, 9)
        .CheckBox(CQTModePP_1::kIdSpreadOrder, ACP("一次點選分散下單"), 14, 131, 140, 10, WS_TABSTOP)
        .LText(-1, ACP("間隔檔數"), 14, 147, 40, 9)
        .ComboBox(CQTModePP_1::kIdSpreadPt, 56, 145, 40, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
        .LText(-1, ACP("筆數"), 104, 147, 30, 9)
        .ComboBox(CQTModePP_1::kIdSpreadNum, 126, 145, 40, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
        .PushButton(CQTModePP_1::kIdDefault, ACP("預設值"), 188, 152, 55, 14);
    DialogTemplate color(0, 0, 250, 170, ACP("顏色設定"), page);
    color.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("字型大小"), 7, 8, 40, 9)
        .ComboBox(CQTColorPP::kIdFontSize, 50, 6, 70, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
        .LText(CQTColorPP::kIdSeparator, "", 7, 20, 236, 4)
        .Control("SysListView32", CQTColorPP::kIdList, "",
                 WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDRAWFIXED, 7, 26, 236, 122)
        .PushButton(CQTColorPP::kIdDefault, ACP("預設值"), 188, 152, 55, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CQTModePP_1::IDD), mode) &&
           DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CQTColorPP::IDD), color);
  }();
  (void)done;
}

// A page's parent window is the sheet that holds it. Under any other parent the cast gives null,
// so callers check the result before using it.
QTSheetValues* SheetValues(CWnd* page) {
  auto* sheet = dynamic_cast<CQTSettingDlg4*>(page->GetParent());
  return sheet ? sheet->Values() : nullptr;
}

}  // namespace

// ---- The trade-mode page ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CQTModePP_1, CPropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(kIdSingleClick, OnSingleClick)
  ON_BN_CLICKED(kIdDoubleClick, OnDoubleClick)
  ON_BN_CLICKED(kIdRBtnDel, OnRBtnDel)
  ON_BN_CLICKED(kIdNoConfirm, OnNoConfirm)
  ON_BN_CLICKED(kIdSpreadOrder, OnSpreadOrder)
  ON_BN_CLICKED(kIdDefault, OnDefault)
END_MESSAGE_MAP()

CQTModePP_1::CQTModePP_1() : CPropertyPage(IDD) { RegisterTemplates(); }

void CQTModePP_1::SetConfirmAnswer(int answer) { g_confirmAnswer = answer; }

QTSheetValues* CQTModePP_1::Values() { return SheetValues(this); }

BOOL CQTModePP_1::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // The combo boxes come from the template and must be attached to their members before Load fills
  // and enables them through those members.
  m_cbSpreadPt.SubclassDlgItem(kIdSpreadPt, this);
  m_cbSpreadNum.SubclassDlgItem(kIdSpreadNum, this);
  // Three characters still allow up to 999, so ReadVolumes has to check the upper limit itself.
  for (int i = 0; i < 8; ++i)
    if (CEdit* e = static_cast<CEdit*>(GetDlgItem(kIdFirstVol + i))) e->SetLimitText(3);
  Load();
  // The statics are hidden but keep their places, which OnPaint needs to position the section
  // lines.
  for (int i = 0; i < kSeparators; ++i)
    if (CWnd* line = GetDlgItem(kIdFirstSeparator + static_cast<UINT>(i))) line->ShowWindow(SW_HIDE);
  return TRUE;
}

void CQTModePP_1::OnPaint() {
  CPaintDC dc(this);
  for (int i = 0; i < kSeparators; ++i) DrawGroupSeparator(&dc, this, static_cast<int>(kIdFirstSeparator) + i, 7);
}

// Disabling leaves the selections in place, and Save stores both numbers even while spread orders
// are off.
void CQTModePP_1::EnableSpread(BOOL on) {
  m_cbSpreadPt.EnableWindow(on);
  m_cbSpreadNum.EnableWindow(on);
}

void CQTModePP_1::Load() {
  QTSheetValues* v = Values();
  // A property page has no window until it is first shown. Nothing is lost by returning here, as
  // OnInitDialog loads again.
  if (!v || !m_hWnd) return;
  for (int i = 0; i < 8; ++i) {
    // A list with fewer than eight presets reads as 0 for the rest, and 0 is shown as an empty
    // edit. ReadVolumes refuses an empty edit, so the user must fill it in before leaving the
    // page.
    const unsigned q = i < static_cast<int>(v->vol.size()) ? v->vol[static_cast<size_t>(i)] : 0;
    if (q) SetDlgItemInt(kIdFirstVol + i, q, FALSE);
    else SetDlgItemText(kIdFirstVol + i, "");
  }
  m_rbtnDel = v->rbtnDel ? 1 : 0;
  // The sense is the reverse of what the name suggests: 1 ticks the box for orders without
  // confirmation, 0 means the confirmation is asked for.
  m_showCom = v->showCom ? 1 : 0;
  m_clickMode = v->dblClk ? 1 : 0;
  m_spreadOrder = v->spreadOrder ? 1 : 0;
  CheckDlgButton(kIdRBtnDel, m_rbtnDel);
  CheckDlgButton(kIdNoConfirm, m_showCom);
  CheckRadioButton(kIdSingleClick, kIdDoubleClick, m_clickMode ? kIdDoubleClick : kIdSingleClick);
  // Load also runs on a page already filled, so the old entries go first or the numbers would be
  // listed twice.
  m_cbSpreadPt.ResetContent();
  m_cbSpreadNum.ResetContent();
  for (int n = 1; n <= 3; ++n) m_cbSpreadPt.AddString(CString(std::to_string(n).c_str()));
  for (int n = 1; n <= 10; ++n) m_cbSpreadNum.AddString(CString(std::to_string(n).c_str()));
  CheckDlgButton(kIdSpreadOrder, m_spreadOrder);
  EnableSpread(m_spreadOrder);
  // The lists start at 1, so the selection is the value less one, and Save adds it back. A stored
  // 0 is clamped to 1 and selects entry 0; a stored 25 becomes 10 and selects entry 9.
  m_cbSpreadNum.SetCurSel(std::clamp(v->spreadNum, 1, 10) - 1);
  m_cbSpreadPt.SetCurSel(std::clamp(v->spreadPt, 1, 3) - 1);
}

// Checks the edits in order and stops at the first bad one, so on FALSE the output may be partly
// filled and must not be used. With tell set, the user sees the reason and the focus moves to that
// edit.
BOOL CQTModePP_1::ReadVolumes(std::array<unsigned, 8>* out, BOOL tell) {
  for (int i = 0; i < 8; ++i) {
    CString text;
    GetDlgItemText(kIdFirstVol + i, text);
    text.Trim();
    UINT why = 0;
    const char* s = text.GetString();
    char* end = nullptr;
    const unsigned long q = std::strtoul(s, &end, 10);
    // A number-only edit still accepts pasted text, hence the full check: "12a" stops before its
    // end, and "-5" is refused by its sign because strtoul would wrap it round to a huge value.
    if (text.IsEmpty() || end == s || *end != '\0' || text[0] == '-') why = kIdsNoQuantity;
    else if (q == 0) why = kIdsZeroQuantity;
    else if (q > kMaxQuantity) why = kIdsQuantityTooLarge;
    if (why) {
      if (tell) {
        ::MessageBoxA(GetSafeHwnd(), Res(why), AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* e = GetDlgItem(kIdFirstVol + i)) e->SetFocus();
      }
      return FALSE;
    }
    (*out)[static_cast<size_t>(i)] = static_cast<unsigned>(q);
  }
  return TRUE;
}

// Returning FALSE keeps this page in front, so the user can neither change tabs nor press OK past
// a bad quantity. The numbers read here are dropped; only Save stores them.
BOOL CQTModePP_1::OnKillActive() {
  std::array<unsigned, 8> vol{};
  if (!ReadVolumes(&vol, TRUE)) return FALSE;
  return CPropertyPage::OnKillActive();
}

BOOL CQTModePP_1::Save() {
  QTSheetValues* v = Values();
  if (!v) return TRUE;
  std::array<unsigned, 8> vol{};
  // The quantities are read into a local array before anything is written, so a refused one leaves
  // all the shared values as they were.
  if (!ReadVolumes(&vol, TRUE)) return FALSE;
  v->vol.assign(vol.begin(), vol.end());
  v->rbtnDel = m_rbtnDel;
  v->showCom = m_showCom;
  // The click mode and check boxes are taken from the members, not the controls, so whatever
  // changes one of those controls must change its member too.
  v->dblClk = m_clickMode;
  v->spreadOrder = m_spreadOrder;
  v->spreadPt = m_cbSpreadPt.GetCurSel() + 1;
  v->spreadNum = m_cbSpreadNum.GetCurSel() + 1;
  return TRUE;
}

void CQTModePP_1::OnOK() {
  Save();
  CPropertyPage::OnOK();
}

// Changes only the controls and members; the shared values follow at Save. Setting a check from
// code sends no click notification, so each member is set by hand beside its control.
void CQTModePP_1::SetDefaults() {
  CheckRadioButton(kIdSingleClick, kIdDoubleClick, kIdDoubleClick);
  m_clickMode = 1;
  CheckDlgButton(kIdNoConfirm, 0);
  m_showCom = 0;
  Log("CQTModePP_1::SetDefaultSetting()--User UnCheck the ConfirmCheck Setting");
  CheckDlgButton(kIdSpreadOrder, 0);
  m_spreadOrder = 0;
  CheckDlgButton(kIdRBtnDel, 0);
  m_rbtnDel = 0;
  m_cbSpreadPt.SetCurSel(0);
  m_cbSpreadNum.SetCurSel(0);
  EnableSpread(FALSE);
  const unsigned defaults[8] = {1, 2, 3, 5, 10, 15, 20, 50};
  for (int i = 0; i < 8; ++i) SetDlgItemInt(kIdFirstVol + i, defaults[i], FALSE);
}

void CQTModePP_1::OnSingleClick() { m_clickMode = 0; }
void CQTModePP_1::OnDoubleClick() { m_clickMode = 1; }
void CQTModePP_1::OnRBtnDel() { m_rbtnDel = IsDlgButtonChecked(kIdRBtnDel) ? 1 : 0; }
void CQTModePP_1::OnDefault() { SetDefaults(); }

void CQTModePP_1::OnSpreadOrder() {
  m_spreadOrder = IsDlgButtonChecked(kIdSpreadOrder) ? 1 : 0;
  EnableSpread(m_spreadOrder);
}

void CQTModePP_1::OnNoConfirm() {
  // The box already shows its new state when the click arrives, so a refusal has to clear it
  // again.
  if (IsDlgButtonChecked(kIdNoConfirm)) {
    // Orders without their confirmation are asked for once more; No is the default.
    const int answer = g_confirmAnswer != 0 ? g_confirmAnswer
                                            : ::MessageBoxA(GetSafeHwnd(), Res(kIdsNoConfirmQuestion), AfxGetAppName(),
                                                            MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2);
    Log("CQTModePP_1::OnCheckWindowConfirmCheck()--CheckBox, User Click \"v\"");
    // Only OK turns the confirmation off; closing the box with Esc counts as Cancel.
    if (answer == IDOK) {
      m_showCom = 1;
      Log("CQTModePP_1::OnCheckWindowConfirmCheck()--MessageBox, User Click \"OK\" ConfirmCheck Setting");
    } else {
      CheckDlgButton(kIdNoConfirm, 0);
      m_showCom = 0;
      Log("CQTModePP_1::OnCheckWindowConfirmCheck()--MessageBox, User Click \"Cancel\" ConfirmCheck Setting");
    }
  } else {
    Log("CQTModePP_1::OnCheckWindowConfirmCheck()--CheckBox, User Click \"x\"");
    m_showCom = 0;
  }
  GoxMainLog()(64).Write("CQTModePP_1::OnCheckWindowConfirmCheck()--User %s the ConfirmCheck Setting",
                         m_showCom ? "Check" : "UnCheck");
}

// ---- The colour page --------------------------------------------------------------------------

BOOL CQTColorListCtrl::GetPalette(int row, int col, int* count, COLORREF** colours, COLORREF* defaultColour) {
  // The custom colours are those of the window's colour scheme, as every colour pop-up of the
  // program offers them; the pop-up's default is the row's item default.
  m_palette.assign(64, 0);
  // Without a colour scheme the palette stays at 64 black entries. It is a member because the
  // caller receives a pointer into it that is used after this returns.
  if (CColorScheme* scheme = GetPaintHost()->GetColorScheme(this)) scheme->LoadSymbolColors(64, m_palette.data(), 0);
  // Goes through m_items because rows and item numbers differ once an item is left out of the
  // list. A row outside the list gives -1, and so black as the default.
  const int item = row >= 0 && row < static_cast<int>(m_items.size()) ? m_items[static_cast<size_t>(row)] : -1;
  *count = static_cast<int>(m_palette.size());
  *colours = m_palette.data();
  *defaultColour = col == 1 && item >= 0 ? QTDefaultBack(item) : RGB(0, 0, 0);
  return TRUE;
}

BEGIN_MESSAGE_MAP(CQTColorPP, CPropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(kIdDefault, OnDefault)
END_MESSAGE_MAP()

CQTColorPP::CQTColorPP() : CPropertyPage(IDD) { RegisterTemplates(); }

QTSheetValues* CQTColorPP::Values() { return SheetValues(this); }

BOOL CQTColorPP::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_cbFont.SubclassDlgItem(kIdFontSize, this);
  for (int i = 0; i < 4; ++i) m_cbFont.AddString(Res(kIdsFirstFontSize + static_cast<UINT>(i)));
  // Stands when the stored size is not one of the four, since Load then leaves the selection
  // alone.
  m_cbFont.SetCurSel(1);
  m_list.SubclassDlgItem(kIdList, this);
  m_list.InsertColumn(0, Res(kIdsItemColumn), LVCFMT_CENTER, 90);
  m_list.InsertColumn(1, Res(kIdsBackColumn), LVCFMT_CENTER, 60);
  m_list.InsertColumn(2, Res(kIdsForeColumn), LVCFMT_CENTER, 60);
  m_list.SetColorColumn(1);
  m_list.SetColorColumn(2);
  Load();
  m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  // Comes after Load because the width depends on how many rows there are and how high they are.
  SizeColumns();
  // The columns fit the list: the user does not resize them.
  if (CHeaderCtrl* header = m_list.GetHeaderCtrl(); header && header->GetSafeHwnd() && m_header.SubclassWindow(header->GetSafeHwnd()))
    for (int col = 0; col < 3; ++col) m_header.FreezeColumn(col);
  if (CWnd* line = GetDlgItem(kIdSeparator)) line->ShowWindow(SW_HIDE);
  return TRUE;
}

void CQTColorPP::OnPaint() {
  CPaintDC dc(this);
  DrawGroupSeparator(&dc, this, kIdSeparator, 7);
}

void CQTColorPP::SizeColumns() {
  CRect rc;
  m_list.GetClientRect(&rc);
  int width = rc.Width();
  // Rows that do not fit bring a scroll bar the client area does not count yet.
  CRect row;
  if (!(m_list.GetStyle() & WS_VSCROLL) && m_list.GetItemCount() > 0 && m_list.GetItemRect(0, &row, LVIR_BOUNDS) &&
      row.Height() * m_list.GetItemCount() > rc.Height())
    width -= ::GetSystemMetrics(SM_CXVSCROLL);
  // The item names take seven wide (full-width) characters and a percent sign in the list's font.
  int names = 90;
  {
    CClientDC dc(&m_list);
    CFont* old = dc.SelectObject(m_list.GetFont());
    static const CString sample(Utf8ToAcp("國國國國國國國%").c_str());
    names = dc.GetTextExtent(sample).cx;
    if (old) dc.SelectObject(old);
  }
  // The names get their measured width first, and each colour column half of what is left, between
  // 0 and 150. With width 300 and names 91 that is 209 / 2 = 104 each, and the first column takes
  // the remaining 92, odd pixel included.
  const int colours = std::max(std::min((width - names) / 2, 150), 0);
  m_list.SetColumnWidth(0, width - 2 * colours);
  m_list.SetColumnWidth(1, colours);
  m_list.SetColumnWidth(2, colours);
}

void CQTColorPP::FillRows() {
  m_list.DeleteAllItems();
  // m_items runs parallel to the list's rows, so both are emptied and filled together; if they got
  // out of step, colours would be read from and saved to the wrong item.
  m_list.m_items.clear();
  for (int k = 0; k < kQTColorItems; ++k) {
    if (!IsQTColorItemShown(k)) continue;
    const int row = m_list.InsertItem(m_list.GetItemCount(), Res(kIdsFirstItem + static_cast<UINT>(k)));
    m_list.SetItemText(row, 1, m_list.ColorToHexString(m_colors[static_cast<size_t>(k)].back));
    m_list.SetItemText(row, 2, m_list.ColorToHexString(m_colors[static_cast<size_t>(k)].fore));
    m_list.m_items.push_back(k);
  }
}

void CQTColorPP::Load() {
  QTSheetValues* v = Values();
  if (!v || !m_hWnd) return;
  if (v->fontSize >= 0 && v->fontSize < 4) m_cbFont.SetCurSel(v->fontSize);
  for (int k = 0; k < kQTColorItems; ++k) {
    UINT back = 0, fore = 0;
    // An item missing from the stored text gets its default background and black text.
    m_colors[static_cast<size_t>(k)].back = QTGetColorItem(v->colors, k, 0, &back) ? back : QTDefaultBack(k);
    m_colors[static_cast<size_t>(k)].fore = QTGetColorItem(v->colors, k, 1, &fore) ? fore : 0;
  }
  FillRows();
}

// The cell wins over m_colors, which holds only what Load read, so edits in the list reach Save
// through here. Items not listed, or whose cell yields no colour, fall back to the loaded value,
// and an item number out of range gives 0.
COLORREF CQTColorPP::ShownColor(int item, int which) const {
  for (size_t row = 0; row < m_list.m_items.size(); ++row)
    if (m_list.m_items[row] == item) {
      COLORREF c = 0;
      if (const_cast<CQTColorListCtrl&>(m_list).GetCellColor(static_cast<int>(row), which == 0 ? 1 : 2, &c)) return c;
    }
  return item >= 0 && item < kQTColorItems ? (which == 0 ? m_colors[static_cast<size_t>(item)].back
                                                         : m_colors[static_cast<size_t>(item)].fore)
                                           : 0;
}

// Writes to the cell only, so an item that is not listed is left unchanged.
void CQTColorPP::SetShownColor(int item, int which, COLORREF colour) {
  for (size_t row = 0; row < m_list.m_items.size(); ++row)
    if (m_list.m_items[row] == item) m_list.SetCellColor(static_cast<int>(row), which == 0 ? 1 : 2, colour);
}

void CQTColorPP::Save() {
  QTSheetValues* v = Values();
  if (!v || !m_hWnd) return;
  // No selection reads as -1 and is stored as 0.
  v->fontSize = std::max(m_cbFont.GetCurSel(), 0);
  // Items not listed (7 and 8) keep what they had; a text without an item gets it at its end.
  std::string text = v->colors;
  for (int k = 0; k < kQTColorItems; ++k) {
    const COLORREF back = ShownColor(k, 0), fore = ShownColor(k, 1);
    UINT old = 0;
    if (!QTGetColorItem(text, k, 0, &old)) {
      std::vector<unsigned> list = ParseUIntList(text);
      // The text is a run of triples: background, text colour, item number. An incomplete triple
      // at the end is cut off so that the new one lines up: 8 numbers become 6, then 9.
      list.resize(list.size() - list.size() % 3);
      list.insert(list.end(), {static_cast<unsigned>(back), static_cast<unsigned>(fore), static_cast<unsigned>(k)});
      text = UIntListText(list);
      continue;
    }
    text = QTSetColorItem(text, back, k, 0);
    text = QTSetColorItem(text, fore, k, 1);
  }
  v->colors = text;
}

void CQTColorPP::OnOK() {
  Save();
  CPropertyPage::OnOK();
}

void CQTColorPP::SetDefaults() {
  QTSheetValues* v = Values();
  if (!v) return;
  // The defaults are the settings' at once, before OK.
  v->fontSize = 1;
  v->colors = QTDefaultColorText();
  // Refills the controls from the values just reset, which also discards colours edited in the
  // list but not yet saved.
  Load();
}

void CQTColorPP::OnDefault() { SetDefaults(); }

// ---- The sheet --------------------------------------------------------------------------------

CQTSettingDlg4::CQTSettingDlg4(CWnd* parent, QTSheetValues* values)
    : CPropertySheet(kIdsCaption, parent), m_values(values) {
  // There is no Apply button, as the pages write their edits back on OK.
  m_psh.dwFlags |= PSH_NOAPPLYNOW;
  m_psh.dwFlags &= ~PSH_HASHELP;
  AddPage(&m_mode);
  AddPage(&m_color);
}
