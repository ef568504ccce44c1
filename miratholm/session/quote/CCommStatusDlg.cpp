/*
 * Shows the state of the session's connections in a modeless dialog, runs a ping and route trace
 * on a worker thread, and switches the quote-server group. State arrives through SetConnState, a
 * 500 ms timer polls the stream counters while the dialog is visible, and the login server's
 * notices come as window messages. A test shares one locked record between dialog and worker, so
 * either may finish first. A switch goes from the group dialog to the change service, and a popup
 * then waits for the notice that it is done. The dialog templates are built in code and must be
 * registered before a window is created.
 */
#include "miratholm/session/quote/CCommStatusDlg.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>

#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/diag/ShellUtil.h"
#include "miratholm/session/MgrVorn.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/session/quote/CMgrHalp.h"
#include "miratholm/session/quote/CServerGroupChangeSvc.h"
#include "platform/mfc/DDX.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"
#include "platform/win32/resstrings.h"

namespace {

// The counter timer repeats while the dialog is shown. The close timer is used once for each
// finished group switch.
constexpr UINT_PTR kCounterTimer = 430, kWaitCloseTimer = 431;
// Both hooks belong to the whole program, not to one dialog, and may be empty, so they are tested
// before each call.
std::function<void(HWND, bool)> g_registrar;
std::function<BOOL(CString&, CString&)> g_tradeServer;

// With no source set this answers FALSE and leaves host and path as the caller passed them.
BOOL TradeServer(CString& host, CString& path) { return g_tradeServer && g_tradeServer(host, path); }

CString Text(UINT id) {
  std::string_view s;
  return FindResourceString(id, &s) ? CString(std::string(s).c_str()) : CString();
}

// The buffer starts zero-filled and the length given is one less than its size, so an unset item
// reads as an empty string.
CString LoginText(int flag) {
  char buf[128] = "";
  VornGetLoginInfo(flag, buf, 127);
  return buf;
}

// The static initialiser runs once for the process. The three dialog constructors call this, so
// the templates exist before Create looks them up by id.
void RegisterTemplates() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 300, 262, ACP("連線狀態"), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
    t.Font(9, "MS Shell Dlg");
    struct Row {
      const char* label;
      int id;
    } rows[] = {{"連線狀態:", IDC_COMM_STATE},      {"連線時間:", IDC_COMM_CONNECTED_AT},
                {"本機位址:", IDC_COMM_ADDRESSES},  {"交易主機:", IDC_COMM_TRADE_SERVER},
                {"網頁主機:", IDC_COMM_HTML_HOST},  {"資料庫主機:", IDC_COMM_DB_HOST},
                {"即時報價主機:", IDC_COMM_RT_HOST}, {"輪詢位址:", IDC_COMM_RT_PULL},
                {"主機群組:", IDC_COMM_GROUP},      {"最後資料:", IDC_COMM_FRAME_TIME},
                {"通知數:", IDC_COMM_COUNT_B},      {"資料數:", IDC_COMM_COUNT_A},
                {"狀態數:", IDC_COMM_COUNT_C}};
    // Thirteen rows of 11 units starting at 7 leave y at 150. The target list then sits at 152,
    // and the output box runs from 169 with height 72 to 241, just above the buttons at 244.
    int y = 7;
    for (const Row& r : rows) {
      t.LText(-1, ACP(r.label), 7, y, 62, 9).LText(r.id, "", 72, y, 221, 9);
      y += 11;
    }
    t.ComboBox(IDC_COMM_TARGETS, 7, y + 2, 150, 80, CBS_DROPDOWNLIST | WS_VSCROLL)
        .PushButton(IDC_COMM_TEST, ACP("網路測試"), 163, y + 1, 60, 14)
        .EditText(IDC_COMM_OUTPUT, 7, y + 19, 286, 241 - (y + 19),
                  ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER)
        .PushButton(IDC_COMM_CHANGE_GROUP, ACP("切換主機群組"), 7, 244, 70, 14)
        .DefPushButton(IDOK, ACP("確定"), 243, 244, 50, 14);
    DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_COMMSTATUS), t);

    DialogTemplate g(0, 0, 180, 70, ACP("切換主機群組"), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    g.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("目前群組:"), 7, 9, 50, 9)
        .LText(IDC_GROUP_CURRENT, "", 60, 9, 113, 9)
        .LText(-1, ACP("切換至:"), 7, 27, 50, 9)
        .ComboBox(IDC_GROUP_LIST, 60, 25, 113, 60, CBS_DROPDOWNLIST | WS_VSCROLL)
        .DefPushButton(IDOK, ACP("確定"), 69, 50, 50, 14)
        .PushButton(IDCANCEL, ACP("取消"), 123, 50, 50, 14);
    DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_CHANGE_SERVER_GROUP), g);

    DialogTemplate w(0, 0, 160, 30, "", WS_POPUP | WS_BORDER);
    w.Font(9, "MS Shell Dlg").CText(IDC_GROUP_CURRENT, "", 7, 10, 146, 10);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_SERVER_GROUP_WAIT), w) != FALSE;
  }();
  (void)registered;
}

// A test target becomes one argument of the commands: a host name or address only, never an
// option (no leading '-') and no port.
std::string CleanTarget(const std::string& text) {
  std::string host = text;
  size_t slash = host.find('/');
  if (slash != std::string::npos) host.resize(slash);
  size_t colon = host.rfind(':');
  if (colon != std::string::npos && host.find(':') == colon) host.resize(colon);
  // Tested after the cuts, since ":80" or "/path" is empty only by now.
  if (host.empty() || host[0] == '-') return std::string();
  // One character outside letters, digits, dot, hyphen and colon rejects the whole target; nothing
  // is stripped or escaped.
  for (char c : host)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':') return std::string();
  return host;
}

}  // namespace

// A tool that cannot start is told in the user's language.
static std::string CommTestOutput(BOOL (*run)(const std::string&, std::string*), const char* program,
                           const std::string& target) {
  std::string out;
  if (run(target, &out)) return out;
  CString text;
  text.Format(Text(37171), program);
  return std::string(static_cast<LPCSTR>(text)) + "\n";
}

std::string RunCommTest(const std::string& target) {
  return CommTestOutput(RunPing, "ping", target) + CommTestOutput(RunTracert, "traceroute", target);
}

// ---- Waiting popup -------------------------------------------------------------------------

CServerGroupWaitDlg::CServerGroupWaitDlg() : CDialog(IDD_SERVER_GROUP_WAIT) { RegisterTemplates(); }

// The template is not visible by itself, so the caller can set the text before it shows the popup.
BOOL CServerGroupWaitDlg::CreateModeless(CWnd* pOwner) { return CDialog::Create(IDD_SERVER_GROUP_WAIT, pOwner); }

// ---- Group dialog --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CChangeServerGroupDlg, CDialog)
  ON_CBN_SELENDOK(IDC_GROUP_LIST, OnSelEndOk)
END_MESSAGE_MAP()

CChangeServerGroupDlg::CChangeServerGroupDlg(std::shared_ptr<CServerGroupChangeSvcImpl> svc, CWnd* pParent)
    : CDialog(IDD_CHANGE_SERVER_GROUP, pParent), m_svc(std::move(svc)) {
  RegisterTemplates();
}

BOOL CChangeServerGroupDlg::CreateModeless(CWnd* pParent) {
  if (!CDialog::Create(IDD_CHANGE_SERVER_GROUP, pParent)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

CString CChangeServerGroupDlg::NextGroupID(const std::vector<std::pair<CString, CString>>& pairs,
                                           const CString& chosen) {
  for (const auto& p : pairs)
    if (p.second.Find(chosen) >= 0) return p.first;
  return CString();
}

BOOL CChangeServerGroupDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_svc) {
    m_strCurrentName = m_svc->CurrentServerGroupName();
    SetDlgItemText(IDC_GROUP_CURRENT, m_strCurrentName);
    std::vector<CString> ids = m_svc->GetOtherServerGroupIDs(), names = m_svc->GetOtherServerGroupNames();
    // Ids and names come as two parallel lists matched by index. If their sizes differ no pair can
    // be relied on, and the list stays empty.
    if (ids.size() == names.size())
      for (size_t i = 0; i < ids.size(); i++) m_pairs.push_back({ids[i], names[i]});
  }
  if (CComboBox* list = static_cast<CComboBox*>(GetDlgItem(IDC_GROUP_LIST))) {
    for (const auto& p : m_pairs) list->AddString(p.second);
    list->SetCurSel(0);
    // Mirrors the preselected first row, because OnSelEndOk runs only when the user picks
    // something. OK straight away then takes the first group.
    if (!m_pairs.empty()) m_strChosenName = m_pairs.front().second;
    list->SetFocus();
  }
  // FALSE keeps the focus on the list, where it was just set; TRUE would let the dialog manager
  // move it.
  return FALSE;
}

void CChangeServerGroupDlg::OnSelEndOk() {
  CComboBox* list = static_cast<CComboBox*>(GetDlgItem(IDC_GROUP_LIST));
  int sel = list ? list->GetCurSel() : -1;
  // Cleared first, so that no selection (-1) leaves an empty name and OnOK closes without a
  // switch.
  m_strChosenName.Empty();
  if (sel >= 0) list->GetLBText(sel, m_strChosenName);
}

int CChangeServerGroupDlg::Ask(const CString& text, UINT type) {
  if (GetSessionHost()->IsHeadless()) return (type & 0xF) == MB_OKCANCEL ? IDOK : IDOK;
  // The program's own box, with its title, as every other question of the session.
  return goxShowMessageStr(GetSafeHwnd(), text, type);
}

// Closes with IDOK in several cases where no switch was started: no session window, no chosen
// name, no service, or a refusing status. The caller therefore has to look at m_strResult as well
// as the return code.
void CChangeServerGroupDlg::OnOK() {
  if (!GetSessionHost()->GetSessionWnd() || m_strChosenName.IsEmpty() || !m_svc) {
    EndDialog(IDOK);
    return;
  }
  CString next = NextGroupID(m_pairs, m_strChosenName);
  GoxMainLog()(GOXLOG_INFO).Write("CChangeServerGroupDlg::HandleChangeServerGroup() - NextServerGroupID: %s",
                                  static_cast<const char*>(next));
  CMgrHalp* halp = GetMgrHalp();
  int status = halp ? halp->GetLastStatus() : 0;
  // In these two states the switch is refused with a message and m_strResult stays empty.
  // OnChangeGroup tests the same two values before it shows its popup.
  if (status == 102 || status == 104) {
    Ask(Text(64904), MB_OK);
    EndDialog(IDOK);
    return;
  }
  CString question;
  question.Format(Text(64903), static_cast<const char*>(CServerGroupChangeSvc::GetInstance().CurrentServerGroupID()),
                  static_cast<const char*>(next));
  if (Ask(question, MB_OKCANCEL) != IDOK) {
    EndDialog(IDCANCEL);
    return;
  }
  // Set only after the user has agreed, so a group id here means that a switch was requested.
  m_strResult = next;
  CServerGroupChangeSvc::GetInstance().ChangeServerGroup(false, next, true);
  EndDialog(IDOK);
}

// ---- Status dialog -------------------------------------------------------------------------

struct CCommStatusDlg::TestRun {
  // Guards the two fields below, which the dialog and the worker both use.
  std::mutex mu;
  // Once set, the worker drops its output and posts nothing.
  bool abandoned = false;
  std::string output;
};

BEGIN_MESSAGE_MAP(CCommStatusDlg, CXTResizeDialog)
  ON_WM_TIMER()
  ON_WM_SHOWWINDOW()
  ON_WM_DESTROY()
  ON_BN_CLICKED(IDC_COMM_TEST, OnTest)
  ON_BN_CLICKED(IDC_COMM_CHANGE_GROUP, OnChangeGroup)
  ON_MESSAGE(WM_COMM_TEST_DONE, OnTestDone)
  ON_MESSAGE(WM_VORN_NOTIFY, OnVornNotify)
END_MESSAGE_MAP()

CCommStatusDlg::CCommStatusDlg()
    : CXTResizeDialog(IDD_COMMSTATUS, nullptr), m_svc(CServerGroupChangeSvc::GetInstance().Impl()) {
  RegisterTemplates();
}

CCommStatusDlg::~CCommStatusDlg() {
  // Covers a dialog that goes away without OnDestroy having run; after OnDestroy m_test is already
  // null.
  if (m_test) {
    std::lock_guard<std::mutex> lk(m_test->mu);
    m_test->abandoned = true;
  }
}

void CCommStatusDlg::SetNotifyRegistrar(std::function<void(HWND, bool)> registrar) { g_registrar = std::move(registrar); }

void CCommStatusDlg::SetTradeServerSource(std::function<BOOL(CString& host, CString& path)> source) {
  g_tradeServer = std::move(source);
}

BOOL CCommStatusDlg::CreateModeless(CWnd* pParent) {
  if (!CDialog::Create(IDD_COMMSTATUS, pParent)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

CString CCommStatusDlg::LocalAddresses() {
  char list[128];
  return GetLocalIpList(list, sizeof list) ? CString(list) : CString("Undefined");
}

CString CCommStatusDlg::GetItemText(int id) const {
  CString s;
  if (CWnd* w = GetDlgItem(id)) w->GetWindowText(s);
  return s;
}

BOOL CCommStatusDlg::OnInitDialog() {
  // The base call must come first: it runs DoDataExchange, which ties the button, list and output
  // members to their windows.
  CXTResizeDialog::OnInitDialog();
  for (CXTButton* b : {&m_btnTest, &m_btnGroup, &m_btnOK}) b->SetXButtonStyle(0x1010, TRUE);
  // The four numbers say how far the left, top, right and bottom edges follow a resize. The labels
  // widen, the output box grows both ways, the group button keeps to the bottom left and OK to the
  // bottom right.
  for (int id : {IDC_COMM_STATE, IDC_COMM_CONNECTED_AT, IDC_COMM_ADDRESSES, IDC_COMM_TRADE_SERVER, IDC_COMM_HTML_HOST,
                 IDC_COMM_DB_HOST, IDC_COMM_RT_HOST, IDC_COMM_RT_PULL, IDC_COMM_GROUP, IDC_COMM_FRAME_TIME,
                 IDC_COMM_COUNT_A, IDC_COMM_COUNT_B, IDC_COMM_COUNT_C})
    SetResize(id, 0, 0, 1, 0);
  SetResize(IDC_COMM_OUTPUT, 0, 0, 1, 1);
  SetResize(IDC_COMM_CHANGE_GROUP, 0, 1, 0, 1);
  SetResize(IDOK, 1, 1, 1, 1);
  // The order matters: OnTest recognises the current login host by its index, 4, which is also the
  // one preselected here.
  static const char* const kTargets[] = {"DNS", "閘道器", "報價主機", "交易主機", "目前登入主機"};
  for (const char* t : kTargets) m_targets.AddString(ACP(t));
  m_targets.SetCurSel(4);
  SetDlgItemText(IDC_COMM_ADDRESSES, LocalAddresses());
  RefreshServerInfo();
  RefreshStateLabels();
  // Needs a valid window handle. OnDestroy makes the matching call with false.
  if (g_registrar) g_registrar(m_hWnd, true);
  return TRUE;
}

void CCommStatusDlg::DoDataExchange(CDataExchange* pDX) {
  CXTResizeDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_COMM_OUTPUT, m_output);
  DDX_Control(pDX, IDC_COMM_TARGETS, m_targets);
  DDX_Control(pDX, IDC_COMM_TEST, m_btnTest);
  DDX_Control(pDX, IDC_COMM_CHANGE_GROUP, m_btnGroup);
  DDX_Control(pDX, IDOK, m_btnOK);
}

void CCommStatusDlg::RefreshServerInfo() {
  // SetConnState may be called before the window exists, so both refresh methods do nothing
  // without a handle.
  if (!m_hWnd) return;
  CString host, path;
  TradeServer(host, path);
  SetDlgItemText(IDC_COMM_TRADE_SERVER, host + " - " + path);
  CString id = LoginText(29), name = LoginText(30), group;
  // Id "5" with name "North" shows as "5[North]", an id without a name shows alone, and without an
  // id the label is blank even if a name is present.
  if (!id.IsEmpty()) group = name.IsEmpty() ? id : id + "[" + name + "]";
  SetDlgItemText(IDC_COMM_GROUP, group);
  HalpSInfo info;
  VornGetHalpSInfo(info);
  SetDlgItemText(IDC_COMM_HTML_HOST, info.str[0]);
  SetDlgItemText(IDC_COMM_DB_HOST, info.str[1]);
  SetDlgItemText(IDC_COMM_RT_HOST, info.str[2]);
  SetDlgItemText(IDC_COMM_RT_PULL, info.str[3]);
}

void CCommStatusDlg::RefreshStateLabels() {
  if (!m_hWnd) return;
  // The texts live in members, so a state reported before the window was created still appears
  // when OnInitDialog calls this.
  SetDlgItemText(IDC_COMM_STATE, m_strState);
  SetDlgItemText(IDC_COMM_CONNECTED_AT, m_strConnectedAt);
}

// Keeps the text of states 3, 4 and 5 and ignores others. Only state 3 stamps the time, so after a
// disconnect the dialog still shows when the last connection was made.
void CCommStatusDlg::SetConnState(int state, const CString& text) {
  if (state != 3 && state != 4 && state != 5) return;
  m_strState = text;
  if (state == 3) {
    if (HalpRTGetPullState()) m_strState += "(HTTP)";
    time_t now = std::time(nullptr);
    struct tm tm;
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y/%m/%d %H:%M:%S", &tm);
    m_strConnectedAt = buf;
    // The host names are read again on each new connection, as they may differ from those shown
    // before.
    RefreshServerInfo();
  }
  RefreshStateLabels();
}

void CCommStatusDlg::RefreshCounters() {
  // A hidden dialog does no work here.
  if (!m_hWnd || !IsWindowVisible()) return;
  int a = 0, b = 0, c = 0;
  time_t t = 0;
  HalpGetFrameSummary(&a, &b, &c, &t);
  // Zero means no frame time yet and leaves the label alone. m_lastFrame starts at -1, so the
  // first real time always differs and is written; later the label changes only with a new time.
  if (t != 0 && t != m_lastFrame) {
    m_lastFrame = t;
    struct tm tm;
    localtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%H:%M:%S", &tm);
    SetDlgItemText(IDC_COMM_FRAME_TIME, buf);
  }
  CString n;
  n.Format("%d", b);
  SetDlgItemText(IDC_COMM_COUNT_B, n);
  n.Format("%d", a);
  SetDlgItemText(IDC_COMM_COUNT_A, n);
  n.Format("%d", c);
  SetDlgItemText(IDC_COMM_COUNT_C, n);
}

void CCommStatusDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kCounterTimer) {
    RefreshCounters();
  } else if (nIDEvent == kWaitCloseTimer) {
    // SetTimer repeats until it is stopped, so the timer is killed first to make it act once.
    KillTimer(kWaitCloseTimer);
    if (m_pWait && m_pWait->m_hWnd) m_pWait->DestroyWindow();
  }
}

void CCommStatusDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CXTResizeDialog::OnShowWindow(bShow, nStatus);
  // Stopped for hiding as well as showing; only showing starts it again.
  KillTimer(kCounterTimer);
  if (bShow) {
    RefreshServerInfo();
    RefreshStateLabels();
    SetTimer(kCounterTimer, 500);
  }
}

// Only hides the window and does not call the base class, which would end the dialog. The window
// stays registered, a running test goes on and connection states are still recorded.
void CCommStatusDlg::OnOK() {
  KillTimer(kCounterTimer);
  ShowWindow(SW_HIDE);
}

void CCommStatusDlg::OnCancel() { OnOK(); }

void CCommStatusDlg::OnDestroy() {
  m_targets.ResetContent();
  KillTimer(kCounterTimer);
  // Must run while m_hWnd is still valid, because the registrar gets the handle to remove.
  if (g_registrar) g_registrar(m_hWnd, false);
  if (m_test) {
    // The worker posts its message under this same lock. It has therefore either posted before the
    // window goes, or will see the flag and not use the handle.
    std::lock_guard<std::mutex> lk(m_test->mu);
    m_test->abandoned = true;
  }
  // Released after the lock's block has ended, since dropping the last reference would otherwise
  // destroy a locked mutex. A running worker keeps the record alive through its own reference.
  m_test.reset();
  if (m_pWait && m_pWait->m_hWnd) m_pWait->DestroyWindow();
  CXTResizeDialog::OnDestroy();
}

void CCommStatusDlg::AppendOutput(const CString& text) {
  int end = m_output.GetWindowTextLength();
  // An empty selection at the end turns ReplaceSel into an append.
  m_output.SetSel(end, end);
  m_output.ReplaceSel(text);
}

// The button both starts and stops a test. While one runs, a second click abandons it and restores
// the button, and a new test needs another click.
void CCommStatusDlg::OnTest() {
  if (m_bTestRunning) {
    // The running test is abandoned: its worker is not waited for and its results are dropped.
    if (m_test) {
      std::lock_guard<std::mutex> lk(m_test->mu);
      m_test->abandoned = true;
    }
    m_test.reset();
    // Zero as the first argument means no output to add; the call only resets the button and the
    // running flag.
    OnTestDone(0, 0);
    return;
  }
  int sel = m_targets.GetCurSel();
  std::string target;
  if (sel == 4) {
    CString host, path;
    // The trade module's server takes precedence; the login server is asked only when no source is
    // set or the source answers FALSE.
    if (!TradeServer(host, path))
      if (MgrVorn* vorn = GetMgrVorn()) vorn->GetCurrentServer(host, path);
    target = std::string(host);
  }
  // Trimmed before cleaning, because a blank would make CleanTarget reject the whole text.
  target = CleanTarget(std::string(CString(target.c_str()).Trim()));
  if (target.empty()) {
    if (GetSessionHost()->IsHeadless()) GoxMainLog()(GOXLOG_INFO).Write("%s", static_cast<const char*>(Text(37179)));
    else goxShowMessageStr(GetSafeHwnd(), Text(37179), MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
    return;
  }
  m_bTestRunning = TRUE;
  // Kept so that OnTestDone can put the caption back after the test or after a stop.
  m_btnTest.GetWindowText(m_strTestCaption);
  m_btnTest.SetWindowText(Text(37075));
  m_output.SetWindowText("");
  CString listText;
  if (sel >= 0) m_targets.GetLBText(sel, listText);
  AppendOutput(listText + "\r\n" + Text(37180) + "\r\n");
  auto run = std::make_shared<TestRun>();
  m_test = run;
  HWND hwnd = m_hWnd;
  // The worker captures copies of the record's pointer, the target and the handle, but not the
  // dialog itself. The dialog may then be destroyed while the tools still run.
  std::thread([run, target, hwnd] {
    std::string result = RunCommTest(target);
    // Taken only after the slow commands are done, so the user interface never waits for ping or
    // traceroute on this lock. It is held through the post, which keeps OnDestroy from passing its
    // own lock in between.
    std::lock_guard<std::mutex> lk(run->mu);
    if (run->abandoned) return;
    run->output = result;
    ::PostMessageA(hwnd, WM_COMM_TEST_DONE, 1, 0);
  }).detach();
}

LRESULT CCommStatusDlg::OnTestDone(WPARAM wParam, LPARAM) {
  if (wParam == 1 && m_test) {
    std::lock_guard<std::mutex> lk(m_test->mu);
    std::string text = m_test->output + "\n";
    std::string crlf;
    // A multiline edit control breaks lines only at "\r\n", so "a\nb\n" is turned into
    // "a\r\nb\r\n".
    for (char ch : text) {
      if (ch == '\n') crlf += '\r';
      crlf += ch;
    }
    AppendOutput(crlf.c_str());
  }
  m_test.reset();
  m_btnTest.SetWindowText(m_strTestCaption);
  m_bTestRunning = FALSE;
  return 0;
}

INT_PTR CCommStatusDlg::RunChangeDialog(CString* pGroup) {
  CChangeServerGroupDlg dlg(m_svc, this);
  INT_PTR r = GetSessionHost()->RunModal(&dlg);
  // Written only for IDOK; after a cancel the caller's string keeps its old value.
  if (r == IDOK) *pGroup = dlg.m_strResult;
  return r;
}

void CCommStatusDlg::OnChangeGroup() {
  if (!m_svc) return;
  CString group;
  if (RunChangeDialog(&group) == IDOK && GetSessionHost()->GetSessionWnd()) {
    CMgrHalp* halp = GetMgrHalp();
    int status = halp ? halp->GetLastStatus() : 0;
    // IDOK alone does not prove a switch, since the group dialog also returns it after a refusal.
    // Without the test for an empty group the popup would wait for a notice that has no switch
    // behind it.
    if (status != 102 && status != 104 && !group.IsEmpty()) {
      if (!m_pWait) m_pWait = std::make_unique<CServerGroupWaitDlg>();
      // The popup object is kept between switches, but its window is destroyed after each one, so
      // it is created again when the handle is gone.
      if (!m_pWait->m_hWnd) m_pWait->CreateModeless(this);
      // Remembered for OnVornNotify, which names the same group in its closing text.
      m_pWait->m_strGroupID = group;
      CString text;
      text.Format(Text(64901), static_cast<const char*>(group));
      m_pWait->SetDlgItemText(IDC_GROUP_CURRENT, text);
      m_pWait->ShowWindow(SW_SHOW);
    }
  }
  Invalidate();
}

LRESULT CCommStatusDlg::OnVornNotify(WPARAM wParam, LPARAM lParam) {
  // The login server's notice that the group switch is done: code 18 with the value "3".
  if (wParam == 3 && lParam && m_pWait && m_pWait->m_hWnd) {
    const BYTE* rec = reinterpret_cast<const BYTE*>(lParam);
    int32_t code;
    // The code is a 32-bit number at byte 72 of the record and its value text starts at byte 76.
    // Copying the bytes makes no demand on the record's alignment.
    std::memcpy(&code, rec + 72, 4);
    // Comparing two characters includes the terminating zero, so "3" matches but "30" does not.
    if (code == 18 && std::strncmp(reinterpret_cast<const char*>(rec + 76), "3", 2) == 0) {
      CString text;
      text.Format(Text(64902), static_cast<const char*>(m_pWait->m_strGroupID));
      m_pWait->SetDlgItemText(IDC_GROUP_CURRENT, text);
      m_pWait->Invalidate();
      // Leaves the closing text up for one second before OnTimer destroys the popup.
      SetTimer(kWaitCloseTimer, 1000);
    }
  }
  return 0;
}
