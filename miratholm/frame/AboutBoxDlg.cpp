// The About box and the main frame's About command.
#include "miratholm/frame/AboutBoxDlg.h"

#include "clientlibs/goxCommon/goxCommon.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/frame/MainFrame.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CWinApp.h"
#include "platform/user/dialogtemplate.h"

namespace {

constexpr UINT kIdsAppTitle = 57344;
constexpr UINT kIdsCaption = 43786;
constexpr UINT kIdsTitleLine = 43787;
constexpr UINT kIdsVersionLine = 43788;
constexpr UINT kIdsCopyrightLine = 43789;
// The longer text is the login dialog's note too: its first line is the note, which the login
// dialog's one-line place shows.
constexpr UINT kIdsLongText = 43785;
constexpr UINT kIdsOk = 900;
constexpr UINT kIdProgramIcon = 2;

CString LoadText(UINT id) {
  CString s;
  if (!s.LoadString(id)) s.Empty();
  return s;
}

void RegisterTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 262, 172, LoadText(kIdsCaption));
    t.Font(9, "MS Shell Dlg")
        .Control("Static", CAboutBoxDlg::kIdPicture, "", SS_ICON | WS_VISIBLE, 10, 10, 21, 20)
        .LText(CAboutBoxDlg::kIdTitleLine, LoadText(kIdsTitleLine), 40, 10, 212, 10)
        .LText(CAboutBoxDlg::kIdVersionLine, LoadText(kIdsVersionLine), 40, 24, 212, 10)
        .LText(CAboutBoxDlg::kIdCopyrightLine, LoadText(kIdsCopyrightLine), 40, 38, 212, 10)
        .EditText(CAboutBoxDlg::kIdLongText, 10, 56, 242, 86, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL)
        .DefPushButton(IDOK, LoadText(kIdsOk), 202, 150, 50, 14);
    DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CAboutBoxDlg::IDD), t);
    return true;
  }();
  (void)registered;
}

CAboutIdentity& Identity() {
  static CAboutIdentity identity;
  return identity;
}

// A multi-line edit breaks lines at CR LF; the string table writes a line feed alone.
CString WithCrLf(const CString& text) {
  CString out;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

// A control's own text used as the format of what it shows; an empty one stays as it is.
void FillControl(CWnd* pDlg, int nId, std::initializer_list<const char*> values) {
  CString format;
  pDlg->GetDlgItemText(nId, format);
  if (!format.IsEmpty()) pDlg->SetDlgItemText(nId, FillAboutText(format, values));
}

}  // namespace

void SetAboutIdentity(const CAboutIdentity& identity) { Identity() = identity; }

CAboutIdentity GetAboutIdentity() {
  CAboutIdentity id = Identity();
  const CWinApp* app = AfxGetApp();
  if (id.maker.IsEmpty() && app != nullptr && app->m_pszRegistryKey != nullptr) {
    id.maker = app->m_pszRegistryKey;
    const int slash = id.maker.Find('\\');
    if (slash >= 0) id.maker = id.maker.Left(slash);
  }
  if (id.title.IsEmpty() && app != nullptr && app->m_pszAppName != nullptr) id.title = app->m_pszAppName;
  return id;
}

void SplitAboutVersion(const CString& strVersion, CString& strFirst, CString& strSecond) {
  const int dot = strVersion.ReverseFind('.');
  strFirst = dot >= 0 ? strVersion.Left(dot) : strVersion;
  strSecond = dot >= 0 ? strVersion.Mid(dot + 1) : CString();
}

CString FillAboutText(const CString& strFormat, std::initializer_list<const char*> values) {
  CString out;
  auto next = values.begin();
  for (int i = 0; i < strFormat.GetLength(); ++i) {
    const char c = strFormat[i];
    if (c == '%' && i + 1 < strFormat.GetLength() && strFormat[i + 1] == '%') {
      out += '%';
      ++i;
    } else if (c == '%' && i + 1 < strFormat.GetLength() && strFormat[i + 1] == 's') {
      if (next != values.end()) {
        if (*next != nullptr) out += *next;
        ++next;
      }
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

BEGIN_MESSAGE_MAP(CAboutBoxDlg, CDialog)
  ON_WM_SHOWWINDOW()
  ON_MESSAGE(kMsgClearSelection, ClearTextSelection)
END_MESSAGE_MAP()

CAboutBoxDlg::CAboutBoxDlg(CWnd* pParent) : CDialog(IDD, pParent) { RegisterTemplate(); }

BOOL CAboutBoxDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const CAboutIdentity id = GetAboutIdentity();
  CString caption;
  GetWindowText(caption);
  if (!caption.IsEmpty()) SetWindowText(FillAboutText(caption, {LoadText(kIdsAppTitle)}));
  if (CWnd* picture = GetDlgItem(kIdPicture))
    picture->SendMessage(STM_SETICON,
                         reinterpret_cast<WPARAM>(::LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(kIdProgramIcon))), 0);
  FillControl(this, kIdTitleLine, {id.maker, id.title});
  CString version;
  version.Format("%s.%s", static_cast<LPCSTR>(id.version), static_cast<LPCSTR>(id.build));
  FillControl(this, kIdVersionLine, {version, id.language});
  FillControl(this, kIdCopyrightLine, {id.edition, id.maker});
  SetDlgItemText(kIdLongText, WithCrLf(LoadText(kIdsLongText)));
  return TRUE;
}

// The dialog gives the edit the focus with its text selected: shown, nothing is selected and
// the caret's place is in view. The window system gives a dialog shown from hidden its first
// focus when it activates it, after this message: the selection is dropped once more then.
void CAboutBoxDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  ClearTextSelection(0, 0);
  if (bShow) PostMessage(kMsgClearSelection);
}

LRESULT CAboutBoxDlg::ClearTextSelection(WPARAM, LPARAM) {
  if (CWnd* text = GetDlgItem(kIdLongText)) {
    text->SendMessage(EM_SETSEL, static_cast<WPARAM>(-1), 0);
    text->SendMessage(EM_SCROLLCARET, 0, 0);
  }
  return 0;
}

// ---- The main frame's About command -----------------------------------------------------------

void CMainFrame::OnAppAbout() {
  // Ctrl (either key: VK_CONTROL is down with the left or the right one) with About takes a
  // changed menu configuration without a new login.
  if ((::GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0) {
    GetUserMenuConfig().Reload();
    RebuildMenus();
    return;
  }
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  CAboutBoxDlg dialog(nullptr);
  goxDoModal(&dialog, FALSE, TRUE, FALSE);
}

BOOL CMainFrame::RebuildMenus() {
  m_symbolPool.Clear();
  LoadConfiguredMenus();
  return BuildBuiltInMenus();
}
