/*
 * Runs a two-page settings sheet directly over the live system parameters. Each page constructor
 * registers the in-memory dialog templates, OnInitDialog copies the stored values into the
 * controls, and OnApply writes them back when the user presses OK. The second page holds its
 * home-page edits in two arrays until then, because one set of controls shows two entries in turn.
 * Work outside the layout goes through the host object, and numeric codes sent with Notify
 * announce some of the changed settings. RunSysparamDialog wraps the modal run and does the
 * saving, so showing the sheet by DoModal alone would leave the accepted values unsaved.
 */
#include "miratholm/layout/settings/sheets/CSysparamDlg.h"

#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/system/GlobalServices.h"
#include "miratholm/common/text/RecentSymbols.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFileFind.h"
#include "platform/mfc/DDX.h"
#include "platform/mfc/afxmsg.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

// Links the hot-key lists to virtual-key codes: entry 0 is F1 (112) and entry 11 is F12 (123).
constexpr int kVkF1 = 112;
constexpr UINT kStrSameHotKey = 62714;
constexpr UINT kStrCustomPage0Missing = 43505;
constexpr UINT kStrCustomPage1Missing = 43506;
constexpr UINT kStrSaveByAccount = 62900;
constexpr UINT kStrRecentCleared = 62504;
constexpr UINT kStrDefaultDigitFace = 36022;
constexpr UINT kStrHomeEntry = 37373;
constexpr UINT kStrDefaultHomeTitle = 6480;
// The position of a string in this list and the two below is the value stored for the setting, so
// reordering the ids would change the meaning of saved parameters.
constexpr UINT kStrGridLine[] = {40132, 40133, 40134};
constexpr UINT kStrUpdateBk[] = {40135, 40136};
constexpr UINT kStrMiniWarning[] = {64992, 64993};

// Stands in while no host is installed, so GetSysparamHost never returns null and callers need no
// check.
ISysparamHost g_defaultHost;
ISysparamHost* g_host = nullptr;

CString LoadText(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

BOOL Checked(const CButton& b) { return b.GetCheck() == BST_CHECKED; }
// Callers store the new value first and send the code afterwards.
void Notify(int code) { VornCall("", -1, code, ""); }

// The title of a page "title@url": the part before the first "@", empty without one.
CString TitleOf(const CString& page) {
  const int at = page.Find('@');
  return at < 0 ? CString() : page.Left(at);
}

}  // namespace

int ISysparamHost::MessageBoxId(CWnd* pParent, UINT nId, UINT nType) {
  return GetCommonHost()->AppMessageBoxId(pParent, nId, nType);
}

// Without a parent no box appears and the answer is IDOK, as if the user had confirmed it.
int ISysparamHost::MessageBoxText(CWnd* pParent, const CString& text, UINT nType) {
  return pParent ? pParent->MessageBox(text, nullptr, nType) : IDOK;
}

// Only the pointer is kept, so the host must outlive its installation; passing null before
// destroying it brings the default back.
void SetSysparamHost(ISysparamHost* host) { g_host = host; }
ISysparamHost* GetSysparamHost() { return g_host ? g_host : &g_defaultHost; }

// Both page constructors call this, so the templates exist before either page window is created;
// the static flag makes the later calls return at once.
void RegisterSysparamTemplates() {
  static bool done = false;
  if (done) return;
  done = true;
  // The page captions serve as the tab labels, and the letters in brackets match the keys tested
  // in PreTranslateMessage.
  const DWORD page = WS_CHILD | WS_CAPTION | DS_MODALFRAME;
  const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
  DialogTemplate t1(0, 0, 280, 196, ACP("一般(G)"), page);
  // WS_GROUP on the first button of each set keeps the choices apart: picking 1168 must not clear
  // 1166 or 1167. The two face lists are sorted, so their entries have no fixed index and are
  // looked up by text.
  t1.Font(9, "MS Shell Dlg")
      .GroupBox(-1, ACP("無效代碼"), 7, 4, 266, 26)
      .RadioButton(1163, ACP("不處理"), 14, 14, 70, 10, WS_GROUP)
      .RadioButton(1164, ACP("提示"), 94, 14, 70, 10)
      .RadioButton(1165, ACP("自動清除"), 174, 14, 80, 10)
      .GroupBox(-1, ACP("自訂頁面一"), 7, 32, 266, 38)
      .RadioButton(1166, ACP("無"), 14, 42, 40, 10, WS_GROUP)
      .RadioButton(1167, ACP("頁面檔"), 60, 42, 60, 10)
      .EditText(1121, 14, 54, 200, 12, ES_AUTOHSCROLL)
      .PushButton(1101, ACP("選擇..."), 220, 53, 46, 14)
      .GroupBox(-1, ACP("自訂頁面二"), 7, 72, 266, 38)
      .RadioButton(1168, ACP("無"), 14, 82, 40, 10, WS_GROUP)
      .RadioButton(1169, ACP("頁面檔"), 60, 82, 60, 10)
      .EditText(1122, 14, 94, 200, 12, ES_AUTOHSCROLL)
      .PushButton(1102, ACP("選擇..."), 220, 93, 46, 14)
      .LText(-1, ACP("預設字型大小"), 7, 116, 60, 10)
      .ComboBox(1242, 70, 114, 60, 120, list)
      .LText(-1, ACP("文字字型"), 7, 132, 60, 10)
      .ComboBox(1243, 70, 130, 120, 120, list | CBS_SORT)
      .LText(-1, ACP("數字字型"), 7, 148, 60, 10)
      .ComboBox(1244, 70, 146, 120, 120, list | CBS_SORT)
      .LText(-1, ACP("迷你模式熱鍵"), 7, 164, 60, 10)
      .ComboBox(1245, 70, 162, 50, 120, list)
      .ComboBox(1246, 126, 162, 50, 120, list)
      .CheckBox(1181, ACP("依帳號儲存設定"), 7, 180, 160, 10);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CSysparmTab1::IDD), t1);

  // Several control ids of the first page return here with another meaning; 1181, for example, is
  // the per-account box there and the auto-save box here. An id is therefore meaningful only
  // together with its page.
  DialogTemplate t2(0, 0, 280, 196, ACP("進階(A)"), page);
  t2.Font(9, "MS Shell Dlg")
      .CheckBox(1181, ACP("自動儲存頁面"), 7, 6, 120, 10)
      .RadioButton(1161, ACP("一般鍵盤"), 140, 6, 60, 10, WS_GROUP)
      .RadioButton(1162, ACP("數字鍵盤"), 204, 6, 60, 10)
      .CheckBox(1182, ACP("記住最近商品"), 7, 20, 120, 10)
      .PushButton(1102, ACP("清除最近商品"), 140, 18, 70, 14)
      .PushButton(1104, ACP("說明"), 216, 18, 50, 14)
      .GroupBox(-1, ACP("首頁"), 7, 36, 266, 66)
      .ComboBox(1242, 14, 46, 70, 60, list)
      .RadioButton(1163, ACP("預設"), 90, 48, 50, 10, WS_GROUP)
      .RadioButton(1164, ACP("上次頁面"), 144, 48, 56, 10)
      .RadioButton(1165, ACP("自訂"), 204, 48, 50, 10)
      .LText(-1, ACP("預設首頁"), 14, 66, 50, 10)
      .EditText(1121, 66, 64, 200, 12, ES_AUTOHSCROLL)
      .LText(-1, ACP("自訂首頁"), 14, 84, 50, 10)
      .EditText(1122, 66, 82, 150, 12, ES_AUTOHSCROLL)
      .PushButton(1101, ACP("目前頁面"), 220, 81, 46, 14)
      .CheckBox(1184, ACP("單一頁籤"), 7, 108, 120, 10)
      .CheckBox(1185, ACP("單一視窗停駐檢查"), 140, 108, 130, 10)
      .LText(-1, ACP("格線"), 7, 124, 60, 10)
      .ComboBox(1243, 70, 122, 100, 60, list)
      .LText(-1, ACP("資料更新底色"), 7, 140, 60, 10)
      .ComboBox(1244, 70, 138, 100, 60, list)
      .LText(-1, ACP("迷你模式警示"), 7, 156, 60, 10)
      .ComboBox(1252, 70, 154, 100, 60, list)
      .CheckBox(1188, ACP("顯示警示歷史視窗"), 7, 174, 120, 10)
      .CheckBox(1189, ACP("顯示模擬報價"), 140, 174, 120, 10);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CSysparmTab2::IDD), t2);
}

// ---- First page -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSysparmTab1, CPropertyPage)
  ON_COMMAND_RANGE(1101, 1102, OnChoosePage)
  ON_COMMAND_RANGE(1166, 1169, OnCustomPageKind)
END_MESSAGE_MAP()

CSysparmTab1::CSysparmTab1() : CPropertyPage(IDD) { RegisterSysparamTemplates(); }

// This only binds the controls to the members; no values travel here, OnInitDialog and OnApply
// move them by hand. Button 1163 + i becomes m_invalid[i], so the array index is also the stored
// value.
void CSysparmTab1::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  for (int i = 0; i < 3; ++i) DDX_Control(pDX, 1163 + i, m_invalid[i]);
  for (int i = 0; i < 4; ++i) DDX_Control(pDX, 1166 + i, m_custom[i]);
  DDX_Control(pDX, 1121, m_customPage[0]);
  DDX_Control(pDX, 1122, m_customPage[1]);
  DDX_Control(pDX, 1101, m_choose[0]);
  DDX_Control(pDX, 1102, m_choose[1]);
  DDX_Control(pDX, 1242, m_fontSize);
  DDX_Control(pDX, 1243, m_textFace);
  DDX_Control(pDX, 1244, m_digitFace);
  DDX_Control(pDX, 1245, m_hotKey[0]);
  DDX_Control(pDX, 1246, m_hotKey[1]);
  DDX_Control(pDX, 1181, m_saveByAcc);
}

BOOL CSysparmTab1::OnInitDialog() {
  // The base call must come first, because it runs DoDataExchange and the controls are unbound
  // until then.
  CPropertyPage::OnInitDialog();
  CSysParam& sp = GetSysParam();
  CFontMgr2* fonts = GetFontMgr();

  FillFontFaceCombos({&m_textFace, &m_digitFace});

  for (CButton& b : m_invalid) b.SetCheck(BST_UNCHECKED);
  const int invalid = sp.GetInvalidIDType();
  // A stored value other than 0 or 1 shows as the third choice, and OK then writes it back as 2.
  m_invalid[invalid == 0 ? 0 : invalid == 1 ? 1 : 2].SetCheck(BST_CHECKED);

  const CString* pages[2] = {&sp.GetCustomPage0(), &sp.GetCustomPage1()};
  for (int i = 0; i < 2; ++i) {
    m_custom[2 * i].SetCheck(BST_UNCHECKED);
    m_custom[2 * i + 1].SetCheck(BST_UNCHECKED);
    m_customPage[i].SetLimitText(256);
    // Each page has a pair of ids: for i = 1 they are 1168 (none) and 1169 (file), which become
    // m_custom indexes 2 and 3 once 1166 is subtracted.
    const UINT chosen = pages[i]->IsEmpty() ? 1166 + 2 * i : 1167 + 2 * i;
    if (!pages[i]->IsEmpty()) m_customPage[i].SetWindowText(*pages[i]);
    m_custom[chosen - 1166].SetCheck(BST_CHECKED);
    // SetCheck raises no click, so the command is sent by hand; it runs OnCustomPageKind, which
    // enables or disables the edit and the button beside it.
    SendMessage(WM_COMMAND, chosen);
  }

  m_fontSize.FillSizes();
  m_fontSize.SelectSize(sp.GetDefaultFont());
  CString text, digit;
  sp.GetDefaultFontFaces(text, digit);
  // An empty stored face is shown as its fallback. If that face is in the list it is selected, and
  // OK then stores it by name.
  if (text.IsEmpty()) text = fonts->GetSystemFaceName();
  if (digit.IsEmpty()) digit = LoadText(kStrDefaultDigitFace);
  // A face not installed here shows no selection, so OK leaves the stored faces as they are.
  m_textFace.SetCurSel(m_textFace.FindString(-1, text));
  m_digitFace.SetCurSel(m_digitFace.FindString(-1, digit));

  for (int k = 0; k < 2; ++k) {
    m_hotKey[k].ResetContent();
    for (int n = 1; n <= 12; ++n) {
      CString f;
      f.Format("F%d", n);
      m_hotKey[k].AddString(f);
    }
    m_hotKey[k].SetCurSel(0);
    // Key 122 selects entry 10, which is F11. A key outside F1 to F12, such as the 0 of a host
    // without hot keys, gives an index outside the list and leaves the box without a selection.
    m_hotKey[k].SetCurSel(GetSysparamHost()->GetHotKey(k) - kVkF1);
  }
  m_saveByAcc.SetCheck(sp.m_nSaveSettingByAcc ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

// Odd offsets from 1166 are the file choices: 1169 gives 3, so the second edit and its button are
// enabled, while 1168 gives 2 and disables them. The typed text stays in the edit either way.
void CSysparmTab1::OnCustomPageKind(UINT nID) {
  const int i = nID < 1168 ? 0 : 1;
  const BOOL enable = (nID - 1166) % 2 == 1;
  m_customPage[i].EnableWindow(enable);
  m_choose[i].EnableWindow(enable);
}

// Cancelling the picker leaves the edit as it was. A chosen path is only shown here; it is checked
// and stored in OnApply.
void CSysparmTab1::OnChoosePage(UINT nID) {
  CString path;
  if (GetSysparamHost()->ChoosePageFile(this, path)) m_customPage[nID - 1101].SetWindowText(path);
}

// Yields the value to store for one custom page: an empty string when "none" is checked, otherwise
// the typed path if it exists. On FALSE the user has already been told and out is untouched, so
// the caller only has to stop.
BOOL CSysparmTab1::CheckCustomPage(UINT noneId, UINT editId, UINT messageId, CString& out) {
  CButton* none = (CButton*)GetDlgItem(noneId);
  if (none && none->GetCheck() == BST_CHECKED) {
    out.Empty();
    return TRUE;
  }
  CEdit& edit = m_customPage[editId - 1121];
  CString path;
  edit.GetWindowText(path);
  CFileFind find;
  // The test is for existence alone, so the path of an existing folder passes too. An empty path
  // is refused even though the file choice is checked.
  if (!path.IsEmpty() && find.FindFile(path)) {
    out = path;
    return TRUE;
  }
  GetSysparamHost()->MessageBoxId(this, messageId, MB_OK);
  // Puts the user at the refused text, with all of it selected so that typing replaces it.
  edit.SetFocus();
  edit.SetSel(0, -1);
  edit.SendMessage(EM_SCROLLCARET);
  return FALSE;
}

// Values are stored step by step as their checks pass, so a refusal stops only what follows it:
// the hot keys are already with the host when a custom page is turned down.
BOOL CSysparmTab1::OnApply() {
  CSysParam& sp = GetSysParam();
  ISysparamHost* host = GetSysparamHost();
  const int key0 = m_hotKey[0].GetCurSel(), key1 = m_hotKey[1].GetCurSel();
  // Two boxes without a selection both give CB_ERR and so count as equal, which refuses them as
  // well.
  if (key0 == key1) {
    host->MessageBoxId(this, kStrSameHotKey, MB_OK);
    return FALSE;
  }
  host->SetHotKey(0, key0 + kVkF1, TRUE);
  host->SetHotKey(1, key1 + kVkF1, TRUE);

  CString page;
  if (!CheckCustomPage(1166, 1121, kStrCustomPage0Missing, page)) return FALSE;
  sp.SetCustomPage0(page);
  if (!CheckCustomPage(1168, 1122, kStrCustomPage1Missing, page)) return FALSE;
  sp.SetCustomPage1(page);

  // With neither of the first two buttons checked the third is taken, mirroring the choice made in
  // OnInitDialog.
  sp.SetInvalidIDType(Checked(m_invalid[0]) ? 0 : Checked(m_invalid[1]) ? 1 : 2);

  sp.SetDefaultFont(m_fontSize.GetSelSize());
  const int textSel = m_textFace.GetCurSel(), digitSel = m_digitFace.GetCurSel();
  // With no selection in both lists the whole block is skipped: the stored faces and the font
  // manager stay as they are, and code 24 is not sent.
  if (textSel != CB_ERR || digitSel != CB_ERR) {
    CString text, digit;
    if (textSel != CB_ERR) m_textFace.GetLBText(textSel, text);
    if (digitSel != CB_ERR) m_digitFace.GetLBText(digitSel, digit);
    if (!text.IsEmpty()) GetFontMgr()->SetDefaultTextFace(text);
    if (!digit.IsEmpty()) GetFontMgr()->SetDefaultDigitFace(digit);
    sp.SetDefaultFontFaces(text, digit);
    Notify(24);
  }

  const int byAcc = Checked(m_saveByAcc) ? 1 : 0;
  // The question appears only when the box differs from the stored value. An answer other than Yes
  // keeps the old value, and the page still applies.
  if (byAcc != sp.m_nSaveSettingByAcc && host->MessageBoxId(this, kStrSaveByAccount, MB_YESNO) == IDYES)
    sp.m_nSaveSettingByAcc = byAcc;
  return TRUE;
}

// ---- Second page ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSysparmTab2, CPropertyPage)
  ON_BN_CLICKED(1101, OnTakeActivePage)
  ON_BN_CLICKED(1102, OnClearRecent)
  ON_BN_CLICKED(1104, OnHelp)
  ON_COMMAND_RANGE(1163, 1165, OnHomeType)
  ON_CBN_SELCHANGE(1242, OnHomeEntry)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CSysparmTab2::CSysparmTab2() : CPropertyPage(IDD) { RegisterSysparamTemplates(); }

void CSysparmTab2::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, 1181, m_autoSave);
  DDX_Control(pDX, 1161, m_keyboard[0]);
  DDX_Control(pDX, 1162, m_keyboard[1]);
  DDX_Control(pDX, 1182, m_remRecent);
  DDX_Control(pDX, 1102, m_clearRecent);
  DDX_Control(pDX, 1104, m_help);
  DDX_Control(pDX, 1242, m_entry);
  for (int i = 0; i < 3; ++i) DDX_Control(pDX, 1163 + i, m_homeType[i]);
  DDX_Control(pDX, 1121, m_defaultTitle);
  DDX_Control(pDX, 1122, m_ownTitle);
  DDX_Control(pDX, 1101, m_takePage);
  DDX_Control(pDX, 1184, m_singleTab);
  DDX_Control(pDX, 1185, m_docking);
  DDX_Control(pDX, 1243, m_gridLine);
  DDX_Control(pDX, 1244, m_updateBk);
  DDX_Control(pDX, 1252, m_miniWarning);
  DDX_Control(pDX, 1188, m_alertHist);
  DDX_Control(pDX, 1189, m_simQuote);
}

// Fills the controls from the live parameters; the home-page part also prepares the arrays that
// ShowEntry reads.
BOOL CSysparmTab2::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  CSysParam& sp = GetSysParam();
  ISysparamHost* host = GetSysparamHost();
  // Maps any nonzero value to BST_CHECKED; passed on raw, a 2 would mean the indeterminate state.
  auto check = [](CButton& b, int on) { b.SetCheck(on ? BST_CHECKED : BST_UNCHECKED); };
  check(m_autoSave, sp.m_nAutoSavePage);
  check(m_keyboard[0], sp.GetKeyBoardType() == 0);
  check(m_keyboard[1], sp.GetKeyBoardType());
  check(m_remRecent, sp.m_nRemRecentSymbol);

  const CString entry = LoadText(kStrHomeEntry);
  m_entry.ResetContent();
  for (int n = 1; n <= 2; ++n) {
    CString s;
    s.Format("%s%d", (LPCSTR)entry, n);
    m_entry.AddString(s);
  }
  // Both title boxes are for display only; the pages change through the button and the radio
  // choices.
  m_defaultTitle.EnableWindow(FALSE);
  m_ownTitle.EnableWindow(FALSE);
  // Working copies, one element per home-page entry. Edits stay here until OnApply, so Cancel
  // drops them.
  m_types.SetSize(2);
  m_pages.SetSize(2);
  for (int i = 0; i < 2; ++i) {
    m_types[i] = static_cast<UINT>(sp.GetHomePageType(i));
    m_pages[i] = sp.GetHomePageUrl(i);
    CString title, url;
    if (m_pages[i].IsEmpty() && host->HasOwnerFrame() && host->GetDefaultHomePage(i, title, url))
      m_pages[i] = title + "@" + url;
  }
  m_entry.SetCurSel(0);
  // SetCurSel sends no selection-change message, so the first entry is shown by a direct call,
  // which needs both arrays filled.
  ShowEntry(0);

  check(m_singleTab, sp.GetSingleTab());
  check(m_docking, sp.GetSingleFrameDockingInspect());
  m_gridLine.ResetContent();
  for (int i = 0; i < 3; ++i) m_gridLine.InsertString(i, LoadText(kStrGridLine[i]));
  m_gridLine.SetCurSel(sp.GetGridLineType());
  m_miniWarning.ResetContent();
  for (int i = 0; i < 2; ++i) m_miniWarning.InsertString(i, LoadText(kStrMiniWarning[i]));
  m_miniWarning.SetCurSel(sp.GetMiniWarningMsg() ? 1 : 0);
  m_updateBk.ResetContent();
  for (int i = 0; i < 2; ++i) m_updateBk.InsertString(i, LoadText(kStrUpdateBk[i]));
  m_updateBk.SetCurSel(sp.GetShowDataUpdateBkClr() ? 1 : 0);
  check(m_alertHist, sp.GetAlertHistDlgShow());
  check(m_simQuote, sp.GetShowSimQuote());
  return TRUE;
}

// No selection counts as entry 0, so the result is a valid index into m_types and m_pages.
int CSysparmTab2::SelectedEntry() const {
  const int k = m_entry.GetCurSel();
  return k == 1 ? 1 : 0;
}

void CSysparmTab2::ShowEntry(int k) {
  const UINT type = m_types[k];
  // A type outside 0 to 2 leaves the three buttons as they stand. A negative stored value also
  // ends up here, since it turns into a large number when held as UINT.
  if (type <= 2)
    for (UINT i = 0; i < 3; ++i) m_homeType[i].SetCheck(i == type ? BST_CHECKED : BST_UNCHECKED);
  CString title = LoadText(kStrDefaultHomeTitle);
  const int lf = title.Find('\n');
  // Without an owner frame the default title is the first line of the string resource, or empty if
  // that has no line break.
  title = lf < 0 ? CString() : title.Left(lf);
  if (GetSysparamHost()->HasOwnerFrame()) {
    CString url;
    // Emptied first, so that the resource text does not remain when the frame has no default page
    // for this entry.
    title.Empty();
    GetSysparamHost()->GetDefaultHomePage(k, title, url);
  }
  m_defaultTitle.SetWindowText(title);
  m_ownTitle.SetWindowText(TitleOf(m_pages[k]));
}

void CSysparmTab2::OnHomeEntry() { ShowEntry(SelectedEntry()); }

// 1163 to 1165 become types 0 to 2. The type is kept per entry, so switching entries and back
// shows the choice again.
void CSysparmTab2::OnHomeType(UINT nID) { m_types[SelectedEntry()] = nID - 1163; }

// Makes the owner frame's active document the custom page of the selected entry. It does nothing
// without a frame, shows the host's error text when there is no link, and ignores a link that
// lacks a title or a URL.
void CSysparmTab2::OnTakeActivePage() {
  ISysparamHost* host = GetSysparamHost();
  if (!host->HasOwnerFrame()) return;
  CString title, url, error;
  if (!host->GetActivePageLink(title, url, error)) {
    host->MessageBoxText(this, error, MB_OK);
    return;
  }
  if (url.IsEmpty() || title.IsEmpty()) return;
  m_pages[SelectedEntry()] = title + "@" + url;
  m_ownTitle.SetWindowText(title);
  m_homeType[0].SetCheck(BST_UNCHECKED);
  m_homeType[1].SetCheck(BST_UNCHECKED);
  m_homeType[2].SetCheck(BST_CHECKED);
  // Setting the checks by code does not reach OnHomeType; this command does, and records type 2
  // for the entry.
  SendMessage(WM_COMMAND, 1165);
}

// Takes effect at once, not on OK, so Cancel does not bring the list back.
void CSysparmTab2::OnClearRecent() {
  GetRecentSymbols()->Clear();
  GetSysparamHost()->MessageBoxId(this, kStrRecentCleared, MB_OK);
}

void CSysparmTab2::OnHelp() { GetSysparamHost()->ShowHelp(); }

// Creating and destroying the paint DC validates the update region; without that, Windows would
// keep sending WM_PAINT.
void CSysparmTab2::OnPaint() { CPaintDC dc(this); }

// Refuses nothing. Settings with a notification code are compared with the stored value first, so
// an unchanged setting sends no code.
BOOL CSysparmTab2::OnApply() {
  CSysParam& sp = GetSysParam();
  sp.SetKeyBoardType(Checked(m_keyboard[0]) ? 0 : 1);
  sp.m_nRemRecentSymbol = Checked(m_remRecent) ? 1 : 0;
  sp.SetMiniWarningMsg(m_miniWarning.GetCurSel() == 1 ? 1 : 0);
  for (int i = 0; i < 2; ++i) {
    int type = static_cast<int>(m_types[i]);
    // Type 2 needs a page of its own, so an entry without one is stored as type 0.
    if (type == 2 && m_pages[i].IsEmpty()) type = 0;
    sp.SetHomePageType(i, type);
    sp.SetHomePageUrl(i, m_pages[i]);
  }
  sp.m_nAutoSavePage = Checked(m_autoSave) ? 1 : 0;
  sp.SetSingleTab(Checked(m_singleTab) ? 1 : 0);
  const int docking = Checked(m_docking) ? 1 : 0;
  if (docking != sp.GetSingleFrameDockingInspect()) {
    sp.SetSingleFrameDockingInspect(docking);
    Notify(27);
  }
  // A stored type outside the list shows no selection; that keeps the stored value.
  const int grid = m_gridLine.GetCurSel();
  if (grid != CB_ERR && grid != sp.GetGridLineType()) {
    sp.SetGridLineType(grid);
    Notify(28);
  }
  const BOOL updateBk = m_updateBk.GetCurSel() != 0;
  if (updateBk != sp.GetShowDataUpdateBkClr()) {
    sp.SetShowDataUpdateBkClr(updateBk);
    Notify(29);
  }
  const int alertHist = Checked(m_alertHist) ? 1 : 0;
  sp.SetAlertHistDlgShow(alertHist);
  // The host receives the switch on each OK of this page, changed or not.
  GetSysparamHost()->SetAlertHistSys(alertHist);
  const BOOL sim = Checked(m_simQuote);
  if (sim != sp.GetShowSimQuote()) {
    sp.SetShowSimQuote(sim);
    Notify(30);
  }
  return TRUE;
}

// ---- Sheet ------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSysparamDlg, CPropertySheet)
  ON_WM_SYSKEYDOWN()
END_MESSAGE_MAP()

CSysparamDlg::CSysparamDlg(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage) {
  // Removes the Apply button, which leaves OK as the user's way to reach OnApply. The flag has to
  // be set before the sheet window is created.
  m_psh.dwFlags |= PSH_NOAPPLYNOW;
  AddPage(&m_tab1);
  AddPage(&m_tab2);
  m_nTab1 = GetPageIndex(&m_tab1);
  m_nTab2 = GetPageIndex(&m_tab2);
}

// Looks at the keys before the focused control receives them, so the shortcuts work from any
// control on the sheet. The message still goes on to the base class afterwards.
BOOL CSysparamDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_SYSKEYDOWN) {
    if (pMsg->wParam == 'G') SetActivePage(m_nTab1);
    else if (pMsg->wParam == 'A') SetActivePage(m_nTab2);
  }
  return CPropertySheet::PreTranslateMessage(pMsg);
}

void CSysparamDlg::OnSysKeyDown(UINT, UINT, UINT) { Default(); }

INT_PTR RunSysparamDialog() {
  CSysparamDlg dlg(LoadText(60090), nullptr, 0);
  return RunSysparamDialog(dlg);
}

INT_PTR RunSysparamDialog(CSysparamDlg& dlg) {
  CSysParam& sp = GetSysParam();
  // Must be read before the modal run, since the first page overwrites the live value on OK.
  const int byAccBefore = sp.m_nSaveSettingByAcc;
  const INT_PTR result = dlg.DoModal();
  if (result != IDOK) return result;
  ISysparamHost* host = GetSysparamHost();
  // The order matters to the host: it hears of the change before the save, and of a moved
  // per-account setting only once the file is written.
  host->OnSysparamChanged();
  sp.Save();
  if (sp.m_nSaveSettingByAcc != byAccBefore) host->OnSaveSettingByAccChanged(byAccBefore, sp.m_nSaveSettingByAcc);
  return result;
}
