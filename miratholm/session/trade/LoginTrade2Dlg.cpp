/*
 * Runs the trade login dialog: it fills the controls from the service's configuration and the
 * user's settings, checks and stores the input, and logs the service in through m_pModule. OnOK
 * drives this through StartLogin and StoreSettings. Without an edition tag a good trade login
 * closes the dialog; with one, StartSessionLogin logs the session in too, and OnLoginNotify or
 * OnRefreshProgress ends it through EndLogin. m_bCancelling and m_bSessionWait decide whether a
 * late answer still counts. SetService must come before the window is created, because
 * OnInitDialog gives up without a configuration.
 */
#include "miratholm/session/trade/LoginTrade2Dlg.h"

#include <cstring>
#include <ctime>
#include <initializer_list>
#include <string>

#include "clientlibs/YorvObj/YorvObj.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxCommon/CAutoCalcMsgBox.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxUtil/LayoutUtil.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/session/KycWebDlg.h"
#include "miratholm/session/LoginDlg.h"
#include "miratholm/session/MgrVorn.h"
#include "miratholm/session/ProxySettingDlg.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/session/UserSettings.h"
#include "miratholm/session/trade/MgrYorv2.h"
#include "platform/mfc/afxwin.h"
#include "platform/xtp/CXTPPropExchange.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/resstrings.h"

namespace {

// The position in this table is the offset of a type's radio button, label and edit from their
// first control id; the value is its bit in GetIdTypes. Type 4 stands at index 2, so its edit is
// IDC_TRADE_PID + 2.
constexpr int kTypes[4] = {1, 2, 4, 8};
constexpr UINT_PTR kFocusTimer = 2;
constexpr UINT kIdsOk = 900;
constexpr int kMultiMarketBoxWidth = 700;
constexpr UINT kRefreshProgress = 0x5A7;
// What every main frame is asked once the session is logged in.
constexpr int kFrameActionDisplayMode = 3, kFrameActionLoginBars = 4;

// An unknown id gives an empty string. The view is copied into a std::string first because a
// string_view need not end in a zero byte, which the CString constructor relies on.
CString Text(UINT id) {
  std::string_view s;
  if (!FindResourceString(id, &s)) return CString();
  return CString(std::string(s).c_str());
}

// Gives -1 for a value that is not exactly one of the four, such as the mix 3. Callers must test
// this before adding the index to a control id.
int IndexOfType(int type) {
  for (int k = 0; k < 4; ++k)
    if (kTypes[k] == type) return k;
  return -1;
}

// Points into the given settings, so one mapping serves both LoadSettings, which reads through it,
// and StoreSettings, which writes through it.
CString* SettingOfType(CTradeSettings& t, int type) {
  switch (type) {
    case 1: return &t.m_strTradePID;
    case 2: return &t.m_strTradeIVACNO;
    case 4: return &t.m_strTradeFOID;
    case 8: return &t.m_strTradeGenID;
    default: return nullptr;
  }
}

void RegisterTemplate() {
  // The initialiser of a static local runs once, however many dialogs are constructed. The
  // constructor calls this so that the template exists before a window is created from it.
  static const bool registered = [] {
    DialogTemplate t(0, 0, 250, 250, Text(47501), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_THICKFRAME);
    // SS_NOTIFY makes the static control report clicks; without it OnLogo would not be called.
    t.Font(9, "MS Shell Dlg").LText(IDC_TRADE_LOGO, "", 8, 6, 234, 12, SS_NOTIFY);
    t.LText(IDC_TRADE_TYPE_GROUP, Text(47512), 8, 22, 50, 10);
    // Left edges and widths in dialog units: the first button covers 60 to 118 and the second
    // starts at 120.
    const int x[4] = {60, 120, 158, 206}, cx[4] = {58, 36, 46, 38};
    for (int k = 0; k < 4; ++k)
      t.RadioButton(IDC_TRADE_PID_RADIO + k, Text(47502 + k), x[k], 21, cx[k], 10, k == 0 ? WS_GROUP : 0);
    // The four edits lie on the same spot, so exactly one may be visible at a time; SelectIdType
    // sees to that.
    for (int k = 0; k < 4; ++k) {
      t.LText(IDC_TRADE_PID_LABEL + k, Text(47502 + k), 8, 40, 50, 10);
      t.EditText(IDC_TRADE_PID + k, 60, 38, 182, 13, ES_AUTOHSCROLL);
    }
    t.LText(IDC_TRADE_BRANCH_LABEL, Text(47506), 8, 57, 50, 10)
        .ComboBox(IDC_TRADE_BRANCH, 60, 55, 182, 80, CBS_DROPDOWNLIST | WS_VSCROLL)
        .LText(-1, Text(47507), 8, 74, 50, 10)
        .EditText(IDC_TRADE_PASSWORD, 60, 72, 182, 13, ES_AUTOHSCROLL | ES_PASSWORD)
        // The display-mode pair's row, which the compact layout gives to the remember box.
        .RadioButton(IDC_TRADE_MODE0, "", 60, 90, 44, 10, WS_GROUP)
        .RadioButton(IDC_TRADE_MODE1, "", 104, 90, 44, 10, 0)
        .CheckBox(IDC_TRADE_FUTOPT, Text(47509), 152, 90, 90, 10)
        .CheckBox(IDC_TRADE_REMEMBER, Text(47508), 60, 103, 90, 10)
        .CheckBox(IDC_TRADE_MULTI_MARKET, Text(47511), 60, 116, 182, 10)
        .CheckBox(IDC_TRADE_KEEP_PASSWORD, Text(47510), 60, 129, 90, 10)
        .LText(IDC_TRADE_SEPARATOR, "", 8, 142, 234, 1, SS_ETCHEDHORZ)
        .EditText(IDC_TRADE_MESSAGES, 8, 146, 234, 40, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER)
        .LText(IDC_TRADE_HTML_PLACE, "", 8, 190, 234, 32)
        .PushButton(IDC_TRADE_PROXY, Text(37306), 8, 228, 60, 14)
        .DefPushButton(IDOK, Text(37074), 128, 228, 54, 14)
        .PushButton(IDCANCEL, Text(37073), 188, 228, 54, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_LOGIN_TRADE), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

void GetTradeLoginID(const CUserSettings& settings, CString& id) {
  const CTradeSettings& t = settings.m_trade;
  switch (t.m_nTradeMethod) {
    case 1: id = t.m_strTradePID; break;
    case 2: id = t.m_strTradeIVACNO; break;
    case 4: id = t.m_strTradeFOID; break;
    case 8: id = t.m_strTradeGenID; break;
    default: id.Empty(); break;
  }
}

// The handlers are named by type value while the ids count by position, so offset 2 leads to
// OnIdType4 and offset 3 to OnIdType8.
BEGIN_MESSAGE_MAP(CLoginTrade2Dlg, CXTResizeDialog)
  ON_BN_CLICKED(IDC_TRADE_PID_RADIO, OnIdType1)
  ON_BN_CLICKED(IDC_TRADE_PID_RADIO + 1, OnIdType2)
  ON_BN_CLICKED(IDC_TRADE_PID_RADIO + 2, OnIdType4)
  ON_BN_CLICKED(IDC_TRADE_PID_RADIO + 3, OnIdType8)
  ON_BN_CLICKED(IDC_TRADE_REMEMBER, OnRemember)
  ON_BN_CLICKED(IDC_TRADE_KEEP_PASSWORD, OnKeepPassword)
  ON_BN_CLICKED(IDC_TRADE_MULTI_MARKET, OnMultiMarket)
  ON_BN_CLICKED(IDC_TRADE_PROXY, OnProxySettings)
  ON_MESSAGE(WM_VORN_NOTIFY, OnLoginNotify)
  ON_MESSAGE(kRefreshProgress, OnRefreshProgress)
  ON_STN_CLICKED(IDC_TRADE_LOGO, OnLogo)
  ON_WM_SETCURSOR()
  ON_WM_MOVE()
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CLoginTrade2Dlg::CLoginTrade2Dlg(CWnd* pParent) : CXTResizeDialog(IDD_LOGIN_TRADE, pParent) { RegisterTemplate(); }

// Gives back the reference that SetService took.
CLoginTrade2Dlg::~CLoginTrade2Dlg() {
  if (m_pConfig) m_pConfig->Release();
}

void CLoginTrade2Dlg::SetService(int index, ITSConfig* config) {
  m_nIndex = index;
  // The new reference is taken before the old one is dropped, so that passing the configuration
  // already held cannot destroy it in between.
  if (config) config->AddRef();
  if (m_pConfig) m_pConfig->Release();
  m_pConfig = config;
}

BOOL CLoginTrade2Dlg::CreateModeless(CWnd* pParent) {
  // Tells Finish to hide the window instead of ending a modal loop. It is set before Create
  // because OnInitDialog runs inside that call.
  m_bModeless = TRUE;
  if (!CDialog::Create(IDD_LOGIN_TRADE, pParent)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

// Every plain box goes through here, so its text can be read from m_strLastBox afterwards. A
// headless host shows nothing and gets the agreeing answer. The mask keeps only the button set:
// MB_YESNO | MB_ICONWARNING is 0x34, and 0x34 & 0xF is 4, which is MB_YESNO.
int CLoginTrade2Dlg::Ask(const CString& text, UINT type) {
  m_strLastBox = text;
  if (GetSessionHost()->IsHeadless()) return (type & 0xF) == MB_YESNO ? IDYES : IDOK;
  return MessageBox(text, nullptr, type);
}

// The controls' rectangles in client coordinates.
CRect CLoginTrade2Dlg::ItemRect(int id) {
  // Stays an empty rectangle at the origin when the control does not exist.
  CRect rc(0, 0, 0, 0);
  if (CWnd* item = GetDlgItem(id)) {
    item->GetWindowRect(&rc);
    ScreenToClient(&rc);
  }
  return rc;
}

void CLoginTrade2Dlg::CompactLayout() {
  constexpr int kGap = 6, kBottomMargin = 12;
  for (int id : std::initializer_list<int>{IDC_TRADE_MODE0, IDC_TRADE_MODE1, IDC_TRADE_SEPARATOR})
    if (CWnd* item = GetDlgItem(id)) item->ShowWindow(SW_HIDE);
  // The remember box takes the display-mode pair's row.
  CRect remember = ItemRect(IDC_TRADE_REMEMBER);
  // Shifts by the difference of the tops, so column and size stay the same. In template units that
  // is 90 - 103 = -13, a move upwards.
  remember.OffsetRect(0, ItemRect(IDC_TRADE_MODE0).top - remember.top);
  if (CWnd* item = GetDlgItem(IDC_TRADE_REMEMBER)) item->MoveWindow(remember, FALSE);
  CRect client;
  GetClientRect(&client);
  // The other two option boxes under it, in its column; then the (hidden) separator, the
  // messages and the broker's page across the messages' breadth; then the buttons' row.
  const LAYOUT_ENTRY boxes[] = {{IDC_TRADE_MULTI_MARKET, 1, 0, 0}, {IDC_TRADE_KEEP_PASSWORD, 1, 0, 0}};
  // The bottom of 0x7FFF leaves the column open downwards; GetEnd then says where the next block
  // may begin.
  LayoutUtil boxLayout(CRect(remember.left, remember.bottom + kGap, client.right, 0x7FFF), boxes, 2, this, LAYOUT_VERT,
                       LAYOUT_SKIP_HIDDEN, kGap);
  const CRect messages = ItemRect(IDC_TRADE_MESSAGES);
  const LAYOUT_ENTRY areas[] = {
      {IDC_TRADE_SEPARATOR, 0, 1, 0}, {IDC_TRADE_MESSAGES, 1, 1, 0}, {IDC_TRADE_HTML_PLACE, 1, 1, 0}};
  LayoutUtil areaLayout(CRect(messages.left, boxLayout.GetEnd() + kGap, messages.right, 0x7FFF), areas, 3, this, LAYOUT_VERT,
                        LAYOUT_SKIP_HIDDEN, kGap);
  const int buttonsTop = areaLayout.GetEnd() + kGap;
  for (int id : std::initializer_list<int>{IDC_TRADE_PROXY, IDOK, IDCANCEL}) {
    CRect rc = ItemRect(id);
    // Only the top changes, so the three buttons line up in one row and keep their horizontal
    // places.
    rc.OffsetRect(0, buttonsTop - rc.top);
    if (CWnd* item = GetDlgItem(id)) item->MoveWindow(rc, FALSE);
  }
  // The dialog ends 12 pixels under the login button.
  CRect window;
  GetWindowRect(&window);
  // Window height less client height is what the caption and borders take. With a window of 430, a
  // client area of 400 and a login button ending at 350, the new height is 30 + 350 + 12 = 392.
  const int height = window.Height() - client.Height() + ItemRect(IDOK).bottom + kBottomMargin;
  SetWindowPos(nullptr, 0, 0, window.Width(), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CLoginTrade2Dlg::OnInitDialog() {
  // Comes before the base class and the SetResize calls, so that the resize rules start from the
  // compact positions and not from the template's.
  CompactLayout();
  CXTResizeDialog::OnInitDialog();
  // The members must be attached to their controls before FillConfig, LoadSettings and
  // SetLoginIdle use them.
  m_branch.SubclassDlgItem(IDC_TRADE_BRANCH, this);
  for (int k = 0; k < 4; ++k) m_ids[k].SubclassDlgItem(IDC_TRADE_PID + k, this);
  m_password.SubclassDlgItem(IDC_TRADE_PASSWORD, this);
  m_messages.SubclassDlgItem(IDC_TRADE_MESSAGES, this);
  m_btnLogin.SubclassDlgItem(IDOK, this);
  m_btnCancel.SubclassDlgItem(IDCANCEL, this);
  m_btnProxy.SubclassDlgItem(IDC_TRADE_PROXY, this);
  for (CXTButton* b : {&m_btnLogin, &m_btnCancel, &m_btnProxy}) b->SetXButtonStyle(0x1010, TRUE);
  // The four numbers say how much of a size change the left, top, right and bottom edges follow.
  // The buttons move with the bottom edge, the messages grow both ways, and the page's place moves
  // down and only widens.
  SetResize(IDC_TRADE_PROXY, 0, 1, 0, 1);
  SetResize(IDOK, 1, 1, 1, 1);
  SetResize(IDCANCEL, 1, 1, 1, 1);
  for (int id : std::initializer_list<int>{IDC_TRADE_LOGO, IDC_TRADE_PID, IDC_TRADE_PID + 1, IDC_TRADE_PID + 2, IDC_TRADE_PID + 3,
                 IDC_TRADE_BRANCH, IDC_TRADE_PASSWORD})
    SetResize(id, 0, 0, 1, 0);
  SetResize(IDC_TRADE_MESSAGES, 0, 0, 1, 1);
  SetResize(IDC_TRADE_HTML_PLACE, 0, 1, 1, 1);
  if (m_nIndex < 0 || !m_pConfig) {
    EndDialog(IDCANCEL);
    return FALSE;
  }
  if (!FillConfig()) {
    Ask(Text(37059), MB_OK | MB_ICONWARNING | MB_TOPMOST);
    EndDialog(IDCANCEL);
    return FALSE;
  }
  if (!FillIdTypes()) {
    EndDialog(IDCANCEL);
    return FALSE;
  }
  // Needs the branch list from FillConfig and the enabled radio buttons from FillIdTypes, since it
  // picks saved choices among them.
  LoadSettings();
  SetLoginIdle(TRUE);
  m_btnCancel.SetWindowText(Text(37073));
  m_messages.SetWindowText("");
  // Why the session's last login was refused, said once.
  if (MgrVorn* vorn = GetMgrVorn())
    if (const int code = vorn->TakePendingCode(); code != 0) ShowMessage(Text(MgrVorn::GetLoginErrorTextId(code)));
  if (!ShowBrokerMessage()) {
    EndDialog(IDCANCEL);
    return FALSE;
  }
  if (m_bSingleType) {
    for (int k = 0; k < 4; ++k) GetDlgItem(IDC_TRADE_PID_RADIO + k)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_TRADE_TYPE_GROUP)->ShowWindow(SW_HIDE);
  }
  // The pair carries the session window's display mode through the login; the user never sees it.
  CheckRadioButton(IDC_TRADE_MODE0, IDC_TRADE_MODE1,
                   GetSessionHost()->GetDisplayMode() == 1 ? IDC_TRADE_MODE1 : IDC_TRADE_MODE0);
  for (int id : {IDC_TRADE_MODE0, IDC_TRADE_MODE1}) GetDlgItem(id)->ShowWindow(SW_HIDE);
  if (CWnd* separator = GetDlgItem(IDC_TRADE_SEPARATOR)) separator->ShowWindow(SW_HIDE);
  // The program may have been asked for a trade login while another program was in front.
  SetForegroundWindow();
  // The focus is set by OnTimer a moment later, when the dialog is on screen and the balloon has
  // something to point at.
  SetTimer(kFocusTimer, 100, nullptr);
  ReadTradeDefault();
  // FALSE keeps the dialog manager from putting the focus on the first control itself.
  return FALSE;
}

// FALSE means only that the page's window could not be created, which closes the dialog. A missing
// deal manager or message leaves the page empty and the login goes on.
BOOL CLoginTrade2Dlg::ShowBrokerMessage() {
  CWnd* place = GetDlgItem(IDC_TRADE_HTML_PLACE);
  CRect rc(0, 0, 0, 0);
  if (place != nullptr) {
    place->GetWindowRect(&rc);
    ScreenToClient(&rc);
  }
  if (!m_html.Create(this, rc, IDC_TRADE_HTML)) return FALSE;
  // The placeholder is hidden but kept, because the resize rules go on moving it and OnSize copies
  // its rectangle to the page.
  if (place != nullptr) place->ShowWindow(SW_HIDE);
  CDealMgr* deal = DealMgr();
  if (deal == nullptr) return TRUE;
  const CString tsid = m_pModule != nullptr ? m_pModule->GetServiceTSID(m_nIndex) : deal->GetActServiceTSID();
  CString html, second;
  int width = 0, height = 0;
  if (!deal->GetHtmlTextMessage(tsid, 10002, "LoginDBMessage", html, second, &width, &height)) return TRUE;
  // The message names a page to open, or is the page itself.
  if (second.Left(7).CompareNoCase("http://") == 0 || second.Left(8).CompareNoCase("https://") == 0)
    m_html.Navigate(second);
  else
    m_html.SetHtml(html);
  return TRUE;
}

void CLoginTrade2Dlg::OnSize(UINT nType, int cx, int cy) {
  CXTResizeDialog::OnSize(nType, cx, cy);
  // The message page stands on its place, which the resize rules move.
  CWnd* place = GetDlgItem(IDC_TRADE_HTML_PLACE);
  // Size messages also arrive while the dialog is being set up, for instance from CompactLayout,
  // before the page exists.
  if (m_html.GetSafeHwnd() == nullptr || place == nullptr) return;
  CRect rc;
  place->GetWindowRect(&rc);
  ScreenToClient(&rc);
  m_html.MoveWindow(rc);
}

void CLoginTrade2Dlg::OnDestroy() {
  KillTimer(kFocusTimer);
  if (m_html.GetSafeHwnd() != nullptr) m_html.DestroyWindow();
  if (m_hLogo != nullptr) {
    // The control lets go of the bitmap before it is deleted. The handle is cleared so that a
    // later creation of the window can load the logo again.
    if (CWnd* logo = GetDlgItem(IDC_TRADE_LOGO)) logo->SendMessage(STM_SETIMAGE, IMAGE_BITMAP, 0);
    ::DeleteObject(m_hLogo);
    m_hLogo = nullptr;
  }
  CXTResizeDialog::OnDestroy();
}

// Leaves m_nSimMode at 0 on every early return: no deal manager, no "TradeDefault" entry, or text
// that does not parse. OnOK passes the mode on through SimTypeOfMode before each login.
void CLoginTrade2Dlg::ReadTradeDefault() {
  m_nSimMode = 0;
  CDealMgr* deal = DealMgr();
  if (deal == nullptr) return;
  const CString tsid = m_pModule != nullptr ? m_pModule->GetServiceTSID(m_nIndex) : deal->GetActServiceTSID();
  CMapStringToString config;
  deal->GetExtraConfig(tsid, &config);
  CString xml;
  if (!config.Lookup("TradeDefault", xml) || xml.IsEmpty()) return;
  CXTPPropExchangeXMLNode node(TRUE, nullptr, "TradeDefault");
  node.SetCompactMode(TRUE);
  if (!node.LoadFromString(xml)) return;
  PX_Int(&node, "EnableSim", m_nSimMode, 0);
}

BOOL CLoginTrade2Dlg::FillConfig() {
  BYTE broker[TS_BROKER_RECORD] = {};
  // A record counts only when its first byte is set; the broker's name is read from offset 32.
  // Without a valid record the dialog cannot open, except in an edition, which has its own title.
  const bool valid = m_pConfig->GetBrokerRecord(broker) && broker[0];
  if (GetSessionHost()->HasEditionTag()) {
    // The edition's trade login is the program's own login: it carries the program's title.
    SetWindowText(Text(0xE000));
  } else {
    if (!valid) return FALSE;
    CString title, format;
    // The caption given by the template serves as the format string. This works once per window,
    // because the finished title then replaces it.
    GetWindowText(format);
    title.Format(format, reinterpret_cast<const char*>(broker + 32));
    SetWindowText(title);
  }
  if (valid) SetDlgItemText(IDC_TRADE_LOGO, reinterpret_cast<const char*>(broker + 32));
  // The broker's logo takes the name's place; without one the name stands.
  if (CWnd* logo = GetDlgItem(IDC_TRADE_LOGO); logo != nullptr && m_hLogo == nullptr) {
    const CString tsid = m_pModule != nullptr ? m_pModule->GetServiceTSID(m_nIndex) : CString();
    if (HBITMAP bitmap = YorvLoadBitmap(tsid)) {
      logo->ModifyStyle(SS_TYPEMASK, SS_BITMAP | SS_CENTERIMAGE);
      logo->SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
      // The dialog owns the bitmap from here on, and OnDestroy deletes it.
      m_hLogo = bitmap;
    }
  }
  m_branch.ResetContent();
  for (int i = 0; i < m_pConfig->GetBranchCount(); ++i) {
    BYTE branch[TS_BRANCH_RECORD] = {};
    // Unreadable and empty branches are left out, so a list position may differ from the branch's
    // index in the configuration.
    if (!m_pConfig->GetBranch(i, branch) || !branch[0]) continue;
    CString item;
    item.Format("%s-%s", reinterpret_cast<const char*>(branch + 32), reinterpret_cast<const char*>(branch));
    int at = m_branch.AddString(item);
    // Keeps the configuration index with the item. If branch 1 was skipped, position 1 holds
    // branch 2, and its item data is 2.
    m_branch.SetItemData(at, static_cast<DWORD_PTR>(i));
  }
  if (m_branch.GetCount() > 0) m_branch.SetCurSel(0);
  return TRUE;
}

BOOL CLoginTrade2Dlg::FillIdTypes() {
  int mask = m_pConfig->GetIdTypes(), allowed = 0, first = 0;
  for (int k = 0; k < 4; ++k) {
    BOOL on = (mask & kTypes[k]) != 0;
    CWnd* radio = GetDlgItem(IDC_TRADE_PID_RADIO + k);
    radio->ShowWindow(on ? SW_SHOW : SW_HIDE);
    radio->EnableWindow(on);
    // Counts the offered types and remembers the first. A mask of 6 gives two types with 2 as the
    // first; a mask of 8 gives one, which makes m_bSingleType true.
    if (on && !allowed++) first = kTypes[k];
  }
  // With none of the four types on offer nobody could log in, so OnInitDialog closes the dialog.
  if (!allowed) return FALSE;
  CheckRadioButton(IDC_TRADE_PID_RADIO, IDC_TRADE_PID_RADIO + 3, IDC_TRADE_PID_RADIO + IndexOfType(first));
  SelectIdType(first);
  m_bSingleType = allowed == 1;
  return TRUE;
}

// Shows the controls of one type and disables the hidden ones, so that they cannot take the focus.
// It does not touch the radio buttons: code that calls it without a click must check the right one
// itself. Only type 2 needs a branch.
void CLoginTrade2Dlg::SelectIdType(int type) {
  for (int k = 0; k < 4; ++k) {
    BOOL on = kTypes[k] == type;
    for (int id : std::initializer_list<int>{IDC_TRADE_PID + k, IDC_TRADE_PID_LABEL + k}) {
      GetDlgItem(id)->ShowWindow(on ? SW_SHOW : SW_HIDE);
      GetDlgItem(id)->EnableWindow(on);
    }
  }
  m_nIdType = type;
  for (int id : std::initializer_list<int>{IDC_TRADE_BRANCH, IDC_TRADE_BRANCH_LABEL}) {
    GetDlgItem(id)->ShowWindow(type == 2 ? SW_SHOW : SW_HIDE);
    GetDlgItem(id)->EnableWindow(type == 2);
  }
}

void CLoginTrade2Dlg::OnIdType1() { SelectIdType(1); }
void CLoginTrade2Dlg::OnIdType2() { SelectIdType(2); }
void CLoginTrade2Dlg::OnIdType4() { SelectIdType(4); }
void CLoginTrade2Dlg::OnIdType8() { SelectIdType(8); }

void CLoginTrade2Dlg::LoadSettings() {
  CTradeSettings& t = GetUserSettings().m_trade;
  for (int k = 0; k < 4; ++k) SetDlgItemText(IDC_TRADE_PID + k, *SettingOfType(t, kTypes[k]));
  if (!t.m_nTradeRemAcc) SetDlgItemText(IDC_TRADE_PID, "");
  CheckDlgButton(IDC_TRADE_REMEMBER, t.m_nTradeRemAcc ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_TRADE_FUTOPT, t.m_nTradeFutOptContinue ? BST_CHECKED : BST_UNCHECKED);
  // A kept password counts only together with a remembered account, here for the box and below for
  // the edit.
  CheckDlgButton(IDC_TRADE_KEEP_PASSWORD, t.m_nTradeRemAcc && t.m_nTradeKeepPass ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_TRADE_MULTI_MARKET, CSysParam::GetUseMultiMarket() ? BST_CHECKED : BST_UNCHECKED);
  if (t.m_nTradeKeepPass && t.m_nTradeRemAcc) SetDlgItemText(IDC_TRADE_PASSWORD, t.m_strTradePWD);
  // Compares the saved code with the start of each record, where StoreSettings took it from.
  // Without a match the first branch stays selected.
  for (int i = 0; i < m_branch.GetCount(); ++i) {
    BYTE branch[TS_BRANCH_RECORD] = {};
    if (m_pConfig->GetBranch(static_cast<int>(m_branch.GetItemData(i)), branch) &&
        t.m_strTradeBID == reinterpret_cast<const char*>(branch))
      m_branch.SetCurSel(i);
  }
  int k = IndexOfType(t.m_nTradeMethod);
  // FillIdTypes disabled the types this service does not offer. A saved type among those is
  // ignored and the first offered one stays.
  if (k >= 0 && GetDlgItem(IDC_TRADE_PID_RADIO + k)->IsWindowEnabled()) {
    CheckRadioButton(IDC_TRADE_PID_RADIO, IDC_TRADE_PID_RADIO + 3, IDC_TRADE_PID_RADIO + k);
    SelectIdType(t.m_nTradeMethod);
  }
}

void CLoginTrade2Dlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kFocusTimer) return CXTResizeDialog::OnTimer(nIDEvent);
  // The timer is meant to fire once. With an empty id the focus goes there; otherwise only the
  // password is left to type, and its balloon is shown for ten seconds.
  KillTimer(kFocusTimer);
  int k = IndexOfType(m_nIdType);
  CString id;
  if (k >= 0) GetDlgItemText(IDC_TRADE_PID + k, id);
  if (id.IsEmpty() && k >= 0) {
    GetDlgItem(IDC_TRADE_PID + k)->SetFocus();
    return;
  }
  m_password.SetFocus();
  m_password.ShowBalloon(Text(38981), Text(38982), 10000);
}

void CLoginTrade2Dlg::OnMove(int x, int y) {
  CXTResizeDialog::OnMove(x, y);
  // Move messages can come before OnInitDialog attaches the edit, hence the handle check.
  if (m_password.GetSafeHwnd() != nullptr) m_password.HideBalloon();
}

// Together with OnKeepPassword this keeps one rule: the password is never kept without the
// account. CheckDlgButton sends no click notification, so the two handlers do not set each other
// off.
void CLoginTrade2Dlg::OnRemember() {
  if (!IsDlgButtonChecked(IDC_TRADE_REMEMBER)) CheckDlgButton(IDC_TRADE_KEEP_PASSWORD, BST_UNCHECKED);
}

void CLoginTrade2Dlg::OnKeepPassword() {
  if (IsDlgButtonChecked(IDC_TRADE_KEEP_PASSWORD)) CheckDlgButton(IDC_TRADE_REMEMBER, BST_CHECKED);
}

void CLoginTrade2Dlg::OnMultiMarket() {
  // The user's choice lives in the per-user settings; the trade login sends it along.
  const BOOL on = IsDlgButtonChecked(IDC_TRADE_MULTI_MARKET) == BST_CHECKED;
  if (on) {
    // Recorded in headless runs too, as Ask does. Only switching the option on is explained to the
    // user; switching it off shows no box.
    m_strLastBox = Text(63502) + "\n" + Text(63503) + "\n" + Text(63504);
    if (!GetSessionHost()->IsHeadless()) {
      // The three paragraphs in a box sized to them.
      CAutoCalcMsgBox box(this);
      box.SetTitle(Text(0xE000));
      box.SetButtonText(1, Text(kIdsOk));
      for (int k = 0; k < 3; ++k) box.SetMsgText(k, Text(63502 + k), kMultiMarketBoxWidth);
      goxDoModal(&box);
    }
  }
  // Takes effect at the click, not at the login, so cancelling the dialog does not undo it.
  CSysParam::SetUseMultiMarket(on ? 1 : 0);
}

void CLoginTrade2Dlg::OnLogo() { OpenBrokerPage(); }

BOOL CLoginTrade2Dlg::OpenBrokerPage() {
  BYTE record[TS_BROKER_LINK_RECORD] = {};
  if (m_pConfig == nullptr || !m_pConfig->GetBrokerLink(record)) return FALSE;
  // Forces an end to the text that starts at offset 4, so the string below cannot run past the
  // record.
  record[sizeof record - 1] = 0;
  const CString address(reinterpret_cast<const char*>(record + 4));
  // Only a web address is opened: what the service file names never starts a program.
  if (address.Left(7).CompareNoCase("http://") != 0 && address.Left(8).CompareNoCase("https://") != 0) return FALSE;
  return GetCommonHost()->OpenUrlInExplorer(address, CString(), Text(37093), CString());
}

BOOL CLoginTrade2Dlg::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  // The broker's logo is a link.
  if (pWnd != nullptr && pWnd->GetDlgCtrlID() == IDC_TRADE_LOGO) {
    ::SetCursor(::LoadCursorA(nullptr, IDC_HAND));
    return TRUE;
  }
  return CXTResizeDialog::OnSetCursor(pWnd, nHitTest, message);
}

BOOL CLoginTrade2Dlg::RunProxyDialog(CProxySettingDlg& dlg) { return GetSessionHost()->RunModal(&dlg) == IDOK; }

void CLoginTrade2Dlg::OnProxySettings() {
  EditProxySettings(this, GetMgrVorn(), [this](CProxySettingDlg& dlg) { return RunProxyDialog(dlg); });
}

// The focus is set after the box has closed, since closing it would otherwise move the focus back
// to where it was.
void CLoginTrade2Dlg::Refuse(UINT textId, int focusId) {
  Ask(Text(textId), MB_OK | MB_ICONWARNING);
  if (CWnd* w = GetDlgItem(focusId)) w->SetFocus();
}

// Checks the input, then either stops a login under way or starts one. The early checks look at
// the text as typed; StoreSettings trims it and checks again, so an id of blanks passes here and
// is refused there.
void CLoginTrade2Dlg::OnOK() {
  int k = IndexOfType(m_nIdType);
  CString id, password;
  if (k >= 0) GetDlgItemText(IDC_TRADE_PID + k, id);
  GetDlgItemText(IDC_TRADE_PASSWORD, password);
  if (id.IsEmpty()) return Refuse(m_nIdType == 1 ? 59387 : 59394, IDC_TRADE_PID + (k < 0 ? 0 : k));
  // Ids must be plain ASCII. The cast matters where char is signed: the byte 0x80 would read as
  // -128 and pass the comparison.
  for (int i = 0; i < id.GetLength(); ++i)
    if (static_cast<unsigned char>(id[i]) >= 0x80) return Refuse(59397, IDC_TRADE_PID + k);
  if (password.IsEmpty()) return Refuse(59388, IDC_TRADE_PASSWORD);
  if (!m_pModule) return;
  if (CDealMgr* deal = DealMgr()) deal->SetTradeSimType(SimTypeOfMode(m_nSimMode));
  // The login waits for the service in a message loop, where the login button (then captioned
  // to stop) is pressed again: that press stops the login under way instead of starting one.
  if (m_pModule->TradeConnState(m_nIndex) != 0) {
    if (MgrVorn* vorn = GetMgrVorn()) vorn->NotifyAppInitState(3);
    // Silences what the stopped login still causes: the outer OnOK skips its warning box, and
    // OnLoginNotify drops a late answer.
    m_bCancelling = TRUE;
    m_bSessionWait = FALSE;
    // While the tracker waits there is a wait to abort. Otherwise the trade login itself has
    // ended, for example while the session's answer is awaited, and the service is disconnected
    // instead.
    if (m_pModule->Tracker().IsWaiting()) {
      m_pModule->Tracker().Abort();
    } else {
      m_pModule->ConnectService(m_nIndex, FALSE, TRUE);
      ShowMessage(Text(37062));
    }
    SetLoginIdle(TRUE);
    return;
  }
  m_bCancelling = FALSE;
  // A refusal before the login is sent must not show the reason of an earlier login.
  m_pModule->ClearErrorText();
  // Gives 1 for a login that went through, 0 for one refused or stopped, and -1 when the input was
  // not stored, in which case the user may already have seen a box from Refuse.
  int result = StartLogin();
  if (result == 1 && GetSessionHost()->HasEditionTag()) {
    // The trade identity is the session's too: the dialog stays until the login server answers.
    if (!StartSessionLogin()) {
      SetLoginIdle(TRUE);
      Ask(Text(37077), MB_OK | MB_ICONWARNING);
    }
    // The button still offers to stop, and m_bSessionWait is set if the session login started.
    // OnLoginNotify carries on from here.
    return;
  }
  if (result == 1) {
    m_pModule->TradeConnState(m_nIndex, 2, FALSE);
    // The brokerage may ask the customer to confirm the data first: a submitted page ends the
    // session, and with it this login.
    CTradeSettings& t = GetUserSettings().m_trade;
    // Points at the id that StoreSettings has just written for the chosen type.
    const CString* identity = SettingOfType(t, m_nIdType);
    if (identity != nullptr && RunTradeKycPage(this, m_pModule->GetServiceTSID(m_nIndex), m_nIdType, *identity,
                                               t.m_strTradeBID) == kKycPageSubmitted) {
      Finish(IDCANCEL);
      return;
    }
    if (IsDlgButtonChecked(IDC_TRADE_MODE0) == BST_CHECKED)
      GetSessionHost()->SetDisplayMode(0);
    else if (IsDlgButtonChecked(IDC_TRADE_MODE1) == BST_CHECKED)
      GetSessionHost()->SetDisplayMode(1);
    // The futures/options login follows at once when the user asked for it.
    if (t.m_nTradeFutOptContinue && m_pParentWnd != nullptr && m_pParentWnd->GetSafeHwnd() != nullptr)
      m_pParentWnd->PostMessage(WM_COMMAND, 11069, 0);
    // The command above is posted, not sent, so the parent handles it only after this function has
    // closed the dialog.
    Finish(IDOK);
    return;
  }
  CString error = m_pModule->GetErrorText();
  if (error.IsEmpty()) error = Text(37047);
  ShowMessage(error);
  // A login the user stopped says so in the messages only.
  if (result == 0 && !m_bCancelling) {
    // Only a real refusal gets here, not input turned down by StoreSettings. The password is
    // emptied so that the next try starts with a fresh one.
    Ask(error, MB_OK | MB_ICONWARNING);
    SetDlgItemText(IDC_TRADE_PASSWORD, "");
    GetDlgItem(IDC_TRADE_PASSWORD)->SetFocus();
  }
  SetLoginIdle(TRUE);
  // The service demands a newer program: the caller offers the upgrade.
  if (m_pModule->GetLastLoginCode() == 17) Finish(IDCANCEL);
}

void CLoginTrade2Dlg::OnCancel() {
  // A session answer or refresh progress that arrives after closing then finds nobody waiting and
  // changes nothing.
  m_bSessionWait = FALSE;
  Finish(IDCANCEL);
}

void CLoginTrade2Dlg::Finish(int code) {
  // Kept apart from EndDialog because a modeless dialog is only hidden and has no modal result to
  // hand back.
  m_nResult = code;
  if (m_bModeless)
    ShowWindow(SW_HIDE);
  else
    EndDialog(code);
}

BOOL CLoginTrade2Dlg::StartSessionLogin() {
  MgrVorn* vorn = GetMgrVorn();
  CTradeSvcMorv2* service = m_pModule->GetService(m_nIndex);
  if (vorn == nullptr || service == nullptr) return FALSE;
  VornDefaultLogin(vorn->BuildLoginData());
  // The session uses the trade service's user id and the password StoreSettings kept. The flag
  // stays FALSE when the login could not be started, and OnOK then warns the user.
  m_bSessionWait = vorn->HandleConn(service->TradeUID(CString()), GetUserSettings().m_trade.m_strTradePWD, this,
                                    static_cast<LPCSTR>(service->GetTSID()));
  return m_bSessionWait;
}

LRESULT CLoginTrade2Dlg::OnLoginNotify(WPARAM wParam, LPARAM lParam) {
  if (wParam != 0) return 0;
  // A stopped login's late answer, or one nobody waits for, changes nothing.
  if (m_bCancelling || !m_bSessionWait) return 1;
  const int code = static_cast<int>(lParam);
  ISessionHost* host = GetSessionHost();
  if (HWND stock = host->GetStockMgrWnd()) {
    // The window receives the address of this local copy, so the message must be sent and not
    // posted: the copy is gone once this block ends.
    int copy = code;
    ::SendMessageA(stock, WM_VORN_NOTIFY, 0, reinterpret_cast<LPARAM>(&copy));
  }
  MgrVorn* vorn = GetMgrVorn();
  if (code != 0) {
    // The trade login alone is no session: the service is logged out again and the user may
    // try once more (there is no other host to fail over to).
    m_bSessionWait = FALSE;
    SetLoginIdle(TRUE);
    m_pModule->ConnectService(m_nIndex, FALSE, TRUE);
    CString text;
    // Code 10 brings its own text from the server, with a fixed one when that is empty; other
    // codes are looked up by number.
    if (code == 10 && vorn != nullptr) {
      text = vorn->GetLastErrorText();
      if (text.IsEmpty()) text = Text(37224);
    } else {
      text = Text(MgrVorn::GetLoginErrorTextId(code));
    }
    ShowMessage(text);
    return 1;
  }
  if (vorn != nullptr) {
    vorn->SelectDefaultServerGroup();
    vorn->ApplyLoginInfo();
  }
  ShowMessage(Text(37081));
  CUserSettings& us = GetUserSettings();
  // The user's base data is refreshed over this dialog before it closes.
  if (!us.m_bDataRefreshed && host->RunLoginDataRefresh(this)) {
    // By now OnRefreshProgress may have ended the login already. m_bSessionWait is then FALSE and
    // this call does nothing.
    EndLogin(2);
    return 1;
  }
  // Without a refresh no progress message will come, so the steps OnRefreshProgress would take are
  // taken here: manual settings first, then the quote connection.
  us.UpdateManualRT();
  if (vorn != nullptr && vorn->GetQuoteModule() != nullptr) vorn->GetQuoteModule()->Connect(TRUE, 3);
  EndLogin(2);
  return 1;
}

LRESULT CLoginTrade2Dlg::OnRefreshProgress(WPARAM wParam, LPARAM) {
  // Value 2 does not end the login, and nothing is done once the login has ended or been stopped.
  if (wParam == 2 || !m_bSessionWait) return 1;
  MgrVorn* vorn = GetMgrVorn();
  // A success sets the flag that lets OnLoginNotify skip the refresh next time. Any other value
  // only changes the message and the state reported: the login is completed either way.
  if (wParam == 1) {
    GetUserSettings().m_bDataRefreshed = TRUE;
    ShowMessage(Text(37088) + Text(37085));
    if (vorn != nullptr) vorn->NotifyAppInitState(2);
  } else {
    if (vorn != nullptr) vorn->NotifyAppInitState(3);
    ShowMessage(Text(37088) + Text(37087));
  }
  m_btnLogin.SetWindowText(Text(37075));
  GetUserSettings().UpdateManualRT();
  if (vorn != nullptr && vorn->GetQuoteModule() != nullptr) vorn->GetQuoteModule()->Connect(TRUE, 3);
  EndLogin(2);
  return 1;
}

// With 0 the controls go back to idle and with 1 to a login under way; any other value completes
// the login.
void CLoginTrade2Dlg::EndLogin(int how) {
  if (how == 0 || how == 1) return SetLoginIdle(how == 0);
  // The refresh that ran over the dialog and its progress both end the login: once.
  if (!m_bSessionWait) return;
  m_bSessionWait = FALSE;
  // SetLoginIdle always leaves this button enabled, so it is disabled here to keep a further press
  // from starting or stopping anything.
  m_btnLogin.EnableWindow(FALSE);
  GetSessionHost()->ResetQuoteAfterLogin();
  // Both buttons are read while the dialog still stands, because Finish closes it before the mode
  // is applied.
  const BOOL displayMode1 = IsDlgButtonChecked(IDC_TRADE_MODE1) == BST_CHECKED;
  const BOOL displayMode0 = IsDlgButtonChecked(IDC_TRADE_MODE0) == BST_CHECKED;
  Finish(IDOK);
  m_pModule->TradeConnState(m_nIndex, 2, FALSE);
  ISessionHost* host = GetSessionHost();
  MgrVorn* vorn = GetMgrVorn();
  // The session is logged in: its state, the owner frame's login notice and what waits for a
  // login follow.
  if (vorn != nullptr) vorn->CompleteLogin();
  if (displayMode0)
    host->SetDisplayMode(0);
  else if (displayMode1)
    host->SetDisplayMode(1);
  // Sent after SetDisplayMode, so that the frames find the new mode in place.
  host->BroadcastFrameAction(kFrameActionDisplayMode);
  host->BroadcastFrameAction(kFrameActionLoginBars);
  if (vorn != nullptr) vorn->RequestVersionCheck();
  if (GetUserSettings().m_trade.m_nTradeFutOptContinue && m_pParentWnd != nullptr && m_pParentWnd->GetSafeHwnd() != nullptr)
    m_pParentWnd->PostMessage(WM_COMMAND, 11069, 0);
}

int CLoginTrade2Dlg::StartLogin() {
  // Comes before the controls change, so refused input leaves the connection state alone and does
  // not make the next press a stop.
  if (!StoreSettings()) return -1;
  SetLoginIdle(FALSE);
  ShowMessage(Text(37080));
  return m_pModule->HandleConn(m_nIndex, this, TRUE, -1, -1) ? 1 : 0;
}

// Writes nothing until every check has passed, so a refusal leaves the settings as they were. The
// login reads its id and password from these settings, not from the controls.
BOOL CLoginTrade2Dlg::StoreSettings() {
  CTradeSettings& t = GetUserSettings().m_trade;
  int k = IndexOfType(m_nIdType);
  if (k < 0) return FALSE;
  CString id, password;
  GetDlgItemText(IDC_TRADE_PID + k, id);
  id.Trim();
  if (id.IsEmpty()) {
    Refuse(37069, IDC_TRADE_PID + k);
    return FALSE;
  }
  GetDlgItemText(IDC_TRADE_PASSWORD, password);
  // The trimmed text is what gets stored and used: " ab " becomes "ab", and a password of blanks
  // is refused.
  password.Trim();
  if (password.IsEmpty()) {
    Refuse(37069, IDC_TRADE_PASSWORD);
    return FALSE;
  }
  CString branchCode;
  // Other types need no branch, and the one saved for type 2 is left untouched for them.
  if (m_nIdType == 2) {
    int sel = m_branch.GetCurSel();
    if (sel < 0) {
      Refuse(37091, IDC_TRADE_BRANCH);
      return FALSE;
    }
    BYTE branch[TS_BRANCH_RECORD] = {};
    // The item data is the configuration index that FillConfig attached, which may differ from the
    // list position.
    if (!m_pConfig->GetBranch(static_cast<int>(m_branch.GetItemData(sel)), branch)) {
      Refuse(37092, IDC_TRADE_BRANCH);
      return FALSE;
    }
    branchCode = reinterpret_cast<const char*>(branch);
  }
  t.m_nTradeMethod = m_nIdType;
  *SettingOfType(t, m_nIdType) = id;
  t.m_nTradeRemAcc = IsDlgButtonChecked(IDC_TRADE_REMEMBER) ? 1 : 0;
  t.m_nTradeFutOptContinue = IsDlgButtonChecked(IDC_TRADE_FUTOPT) ? 1 : 0;
  t.m_nTradeKeepPass = IsDlgButtonChecked(IDC_TRADE_KEEP_PASSWORD) ? 1 : 0;
  // Set even when the password is not to be kept, because the login itself needs it. The two flags
  // decide whether LoadSettings shows it again.
  t.m_strTradePWD = password;
  if (m_nIdType == 2) t.m_strTradeBID = branchCode;
  return TRUE;
}

void CLoginTrade2Dlg::SetLoginIdle(BOOL idle) {
  // Stays enabled in both states because the same button starts and stops a login; only its
  // caption changes.
  m_btnLogin.EnableWindow(TRUE);
  m_btnLogin.SetWindowText(Text(idle ? 37074 : 37075));
  m_btnCancel.EnableWindow(idle);
  m_btnProxy.EnableWindow(idle);
  // Also records the state that OnOK reads: 0 is idle, 1 under way. A failed login must come back
  // here with TRUE, or the next press would count as a stop.
  if (m_pModule) m_pModule->TradeConnState(m_nIndex, idle ? 0 : 1, FALSE);
}

// Adds one line to the log by reading the whole text and writing it back. The stamp takes eight
// characters and a zero byte, so 16 bytes are enough. A first message gives "09:05:07 text"; later
// ones are preceded by a line break.
void CLoginTrade2Dlg::ShowMessage(const CString& text) {
  char stamp[16];
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  std::strftime(stamp, sizeof stamp, "%H:%M:%S", &tm);
  CString all;
  m_messages.GetWindowText(all);
  if (!all.IsEmpty()) all += "\r\n";
  all += CString(stamp) + " " + text;
  m_messages.SetWindowText(all);
}

CString CLoginTrade2Dlg::GetMessages() {
  CString s;
  m_messages.GetWindowText(s);
  return s;
}
