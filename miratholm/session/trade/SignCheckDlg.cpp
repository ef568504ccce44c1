/*
 * Shows a busy bar, then checks the certificates of one trade service from a timer tick, so that
 * the window can come up first. OnInitDialog starts bar and timer, OnTimer calls RunChecks, and
 * that either ends the dialog through Finish or puts the collected errors into the label. SetTSID
 * and SetModule have to be called before the dialog is shown, because the tick looks the service
 * up with both. DestroyWindow undoes it in order: the pending wait, the bar, the timer, the
 * window.
 */
#include "miratholm/session/trade/SignCheckDlg.h"

#include <strings.h>

#include <string>
#include <string_view>
#include <vector>

#include "miratholm/common/controls/ProgressCtrlEx.h"
#include "miratholm/session/trade/MgrYorv2.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/resstrings.h"

namespace {

// The checks start at the first tick after the dialog shows; the busy bar steps every 120 ms.
constexpr UINT_PTR kCheckTimer = 1;
constexpr int kBlocks = 16, kStepMs = 120;
// The bar's settings messages: step period, block fill and outline, lit block fill and outline.
constexpr UINT kBarPeriod = WM_USER + 4, kBarFill = WM_USER + 14, kBarOutline = WM_USER + 15,
               kBarActiveFill = WM_USER + 16, kBarActiveOutline = WM_USER + 17;

CString Text(UINT id) {
  std::string_view s;
  if (!FindResourceString(id, &s)) return CString();
  return CString(std::string(s).c_str());
}

void RegisterTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 220, 60, Text(62213), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER);
    t.Font(9, "MS Shell Dlg")
        .LText(IDC_SIGNCHECK_LABEL, Text(62214), 8, 8, 204, 12)
        .LText(IDC_SIGNCHECK_BUSY, "", 8, 24, 204, 8)
        .PushButton(IDCANCEL, Text(37075), 158, 40, 54, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_SIGN_CHECK), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSignCheckDlg, CDialog)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CSignCheckDlg::CSignCheckDlg(CWnd* pParent) : CDialog(IDD_SIGN_CHECK, pParent) {
  RegisterTemplate();
  m_hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(2) : nullptr;
}

CSignCheckDlg::~CSignCheckDlg() {
  // Destroyed here, while the members still exist and the call still reaches this class's
  // DestroyWindow; from the base destructor it no longer would.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

BOOL CSignCheckDlg::CreateModeless(CWnd* pParent) {
  // Set before Create, because OnInitDialog runs inside it and may already call Finish, which goes
  // by this flag.
  m_modeless = true;
  if (!CDialog::Create(IDD_SIGN_CHECK, pParent)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CSignCheckDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_hIcon) {
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
  }
  // The bar's worker thread or its memory may fail to come up; the dialog then ends at once
  // instead of waiting on checks that never start.
  try {
    StartBusy();
    if (m_label.GetSafeHwnd() || m_label.SubclassDlgItem(IDC_SIGNCHECK_LABEL, this))
      m_label.SetColors(RGB(0, 0, 255), RGB(0, 0, 0));
    // Without a timer no check would ever run, so the dialog ends with IDYES, which a caller can
    // tell from the IDOK of a run without errors.
    if (!SetTimer(kCheckTimer, 1, nullptr)) Finish(IDYES);
  } catch (...) {
    Finish(IDYES);
  }
  return TRUE;
}

void CSignCheckDlg::StartBusy() {
  auto bar = std::make_unique<CProgressCtrlEx>(kBlocks, 0);
  // If the control cannot be subclassed, the bar is dropped and the checks run without it.
  if (!bar->SubclassDlgItem(IDC_SIGNCHECK_BUSY, this)) return;
  bar->SendMessage(kBarPeriod, kStepMs);
  bar->SendMessage(kBarFill, RGB(196, 196, 196));
  bar->SendMessage(kBarOutline, RGB(255, 255, 255));
  bar->SendMessage(kBarActiveFill, RGB(128, 128, 128));
  bar->SendMessage(kBarActiveOutline, RGB(0, 0, 0));
  bar->SetMode(CProgressCtrlEx::kModeAnimated);
  bar->SetAnimationType(CProgressCtrlEx::kAnimBounce);
  bar->SetStyle(CProgressCtrlEx::kStyleSingle);
  bar->StartAnimation();
  // Stored only once fully set up: an exception on the way frees the local bar and leaves m_pBusy
  // null.
  m_pBusy = std::move(bar);
}

BOOL CSignCheckDlg::IsAccountCheckable(const YorvP_CASETTINGS& s) {
  return s.Require != 0 && s.Signer[0] && s.CLSID[0] && s.InitSignString[0] ? TRUE : FALSE;
}

void CSignCheckDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kCheckTimer) {
    // A timer repeats until it is killed; killing it first keeps a further tick from starting a
    // second run.
    KillTimer(kCheckTimer);
    RunChecks();
  } else {
    CDialog::OnTimer(nIDEvent);
  }
}

void CSignCheckDlg::RunChecks() {
  m_strMessages.Empty();
  m_nErrors = 0;
  std::vector<std::string> seen;
  int i = m_pModule ? m_pModule->FindServiceIndex(m_strTSID) : -1;
  ITSObject* ts = i >= 0 ? m_pModule->GetServiceTSObject(i) : nullptr;
  if (!ts) {
    // No service to check: the dialog says so instead of staying open without a word.
    m_strMessages = Text(37211) + "\r\n";
    m_nErrors = 1;
  } else {
    // Held over the whole loop, so the object outlives every SignCheck call; the Release after the
    // loop gives it back.
    ts->AddRef();
    for (int type = 1; type <= 3; ++type) {
      YorvP_CASETTINGS ca{};
      if (!ts->GetCASetting(type, &ca) || !IsAccountCheckable(ca)) continue;
      // Types sharing a signer and class id, in whatever letter case, count as one certificate: if
      // types 1 and 3 give the same key, type 3 is skipped.
      std::string key = std::string(ca.Signer) + ca.CLSID;
      bool again = false;
      for (const std::string& k : seen) again = again || strcasecmp(k.c_str(), key.c_str()) == 0;
      if (again) continue;
      ts->AddRef();  // SignCheck takes one reference
      m_pModule->SignCheck(ts, &ca);
      ++m_nChecks;
      CString error = m_pModule->GetLastErrorText();
      // SignCheck's outcome is taken from the error text alone; an empty text is a pass.
      if (!error.IsEmpty()) {
        m_strMessages += error + "\r\n";
        ++m_nErrors;
      }
      // Remembered after a failure too, so the same certificate does not list its error twice.
      seen.push_back(key);
    }
    ts->Release();
  }
  // This also holds when no type was checkable; the dialog then closes with IDOK and a check count
  // of zero.
  if (m_nErrors == 0) {
    Finish(IDOK);
    return;
  }
  // The bar stops before the layout changes; it keeps its last picture.
  if (m_pBusy && m_pBusy->GetSafeHwnd()) m_pBusy->StopAnimation();
  CWnd* label = GetDlgItem(IDC_SIGNCHECK_LABEL);
  if (m_nErrors > 1 && label) {
    CRect lr;
    label->GetWindowRect(&lr);
    // MoveWindow wants client coordinates for a child but screen coordinates for this popup, hence
    // the conversion of the label only.
    ScreenToClient(&lr);
    // With a label 20 high and three errors, extra is 40: the window grows by 40 and moves up by
    // 20, which keeps its centre, and the label becomes 60 high.
    const int h = lr.Height(), extra = h * (m_nErrors - 1);
    CRect rc;
    GetWindowRect(&rc);
    MoveWindow(rc.left, rc.top - extra / 2, rc.Width(), rc.Height() + extra);
    label->MoveWindow(lr.left, lr.top, lr.Width(), h * m_nErrors);
    // The bar and the button keep their place below the label.
    for (int id : {static_cast<int>(IDC_SIGNCHECK_BUSY), static_cast<int>(IDCANCEL)}) {
      CWnd* w = GetDlgItem(id);
      if (!w) continue;
      CRect r;
      w->GetWindowRect(&r);
      ScreenToClient(&r);
      w->MoveWindow(r.left, r.top + extra, r.Width(), r.Height());
    }
  }
  // The label may not be subclassed if OnInitDialog did not get that far; the plain control then
  // takes the text.
  if (m_label.GetSafeHwnd()) m_label.SetText(m_strMessages);
  else SetDlgItemText(IDC_SIGNCHECK_LABEL, m_strMessages);
  SetDlgItemText(IDCANCEL, Text(37073));
}

void CSignCheckDlg::Finish(int result) {
  m_nResult = result;
  if (m_modeless)
    ShowWindow(SW_HIDE);
  else
    EndDialog(result);
}

BOOL CSignCheckDlg::DestroyWindow() {
  // No sign-check wait outlives the dialog.
  if (m_pModule && m_pModule->Tracker().IsWaiting()) m_pModule->Tracker().Abort();
  // The animation stops before the bar's window goes, and the object is freed last. The null
  // checks let DestroyWindow run again without harm to the bar.
  if (m_pBusy) {
    if (m_pBusy->GetSafeHwnd()) {
      m_pBusy->StopAnimation();
      m_pBusy->DestroyWindow();
    }
    m_pBusy.reset();
  }
  // The timer is still set when the window goes before its first tick.
  if (GetSafeHwnd()) KillTimer(kCheckTimer);
  return CDialog::DestroyWindow();
}
