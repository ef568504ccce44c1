/*
 * Shows a page window above one or two buttons in a dialog built from an in-memory template.
 * OnInitDialog creates the page window, sets title and size, lays out the controls and only then
 * loads the text or the address. LayoutControls runs again on later sizes and does nothing while
 * there is no page window, so size messages before its creation or after OnDestroy have no effect.
 */
#include "miratholm/panes/signals/CHtmlMessageDlg.h"

#include "miratholm/web/CHtmlMessageWnd.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

// The constructor calls this in a comma expression in front of the dialog id, so the template is
// registered before the base class receives the id. The static makes it happen once per process.
void RegisterTemplate() {
  static const bool registered = [] {
    // Small, so that the sizes callers ask for (the plug-in notice is 400 by 100) are not below
    // the resizing's minimum.
    DialogTemplate t(0, 0, 200, 40, "", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME);
    t.Font(9, "MS Shell Dlg")
        .DefPushButton(IDOK, ACP("確定"), 40, 22, 50, 14)
        .PushButton(IDCANCEL, ACP("取消"), 110, 22, 50, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CHtmlMessageDlg::IDD), t) != FALSE;
  }();
  (void)registered;
}

CString LoadCaption(UINT nId) {
  CString s;
  // A missing string gives an empty caption, which LayoutControls takes as the sign to keep the
  // old text or fall back.
  if (!s.LoadString(nId)) s.Empty();
  return s;
}

// Moves a button keeping its size, shows it and repaints it at once.
void PlaceButton(CWnd* pButton, int x, int y) {
  pButton->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_SHOWWINDOW);
  pButton->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

}  // namespace

BEGIN_MESSAGE_MAP(CHtmlMessageDlg, CXTResizeDialog)
  ON_WM_SIZE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CHtmlMessageDlg::CHtmlMessageDlg(CWnd* pParent, int cx, int cy)
    : CXTResizeDialog((RegisterTemplate(), IDD), pParent), m_cx(cx), m_cy(cy) {}

CHtmlMessageDlg::~CHtmlMessageDlg() = default;

BOOL CHtmlMessageDlg::OnInitDialog() {
  CXTResizeDialog::OnInitDialog();
  if (!m_pHtmlWnd) {
    auto html = std::make_unique<CHtmlMessageWnd>();
    try {
      if (!html->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, kIdHtml)) return FALSE;
    } catch (...) {
      // Whatever the window's making throws ends the dialog as a failed creation does.
      return FALSE;
    }
    m_pHtmlWnd = std::move(html);
  }
  if (!m_strTitle.IsEmpty()) SetWindowText(m_strTitle);
  if (m_cx != 0 && m_cy != 0) SetWindowPos(nullptr, 0, 0, m_cx, m_cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER);
  // Centred after the resize, because SetWindowPos with SWP_NOMOVE keeps the top left corner and
  // would leave the dialog off centre.
  CenterWindow();
  // Called directly, since without a requested size no resize need follow the page window's
  // creation.
  LayoutControls();
  if (m_pHtmlWnd->GetSafeHwnd()) {
    if (!m_strHtml.IsEmpty()) m_pHtmlWnd->SetHtml(m_strHtml);
    else if (!m_strUrl.IsEmpty()) m_pHtmlWnd->Navigate(m_strUrl, CString());
  }
  if (m_bBringToTop) BringWindowToTop();
  return TRUE;
}

void CHtmlMessageDlg::LayoutControls() {
  if (!m_pHtmlWnd || !m_pHtmlWnd->GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  CWnd* ok = GetDlgItem(IDOK);
  CWnd* cancel = GetDlgItem(IDCANCEL);
  CRect okRect;
  // These are screen coordinates, so only the width and height are used below.
  if (ok) ok->GetWindowRect(&okRect);
  if (m_nButtonMode == 1) {
    if (m_bUseCaptionIds) {
      const CString okText = LoadCaption(m_nOkCaptionId), cancelText = LoadCaption(m_nCancelCaptionId);
      if (ok && !okText.IsEmpty()) ok->SetWindowText(okText);
      if (cancel && !cancelText.IsEmpty()) cancel->SetWindowText(cancelText);
    }
    // The buttons stand 12 pixels either side of the middle: in a client 400 wide an OK button 80
    // wide goes to 200 - 80 - 12 = 108 and ends at 188, and Cancel starts at 212.
    if (ok) PlaceButton(ok, rc.Width() / 2 - okRect.Width() - 12, rc.Height() - okRect.Height() - 8);
    if (cancel) {
      CRect cancelRect;
      cancel->GetWindowRect(&cancelRect);
      PlaceButton(cancel, rc.Width() / 2 + 12, rc.Height() - cancelRect.Height() - 8);
    }
  } else if (m_nButtonMode == 0 && cancel) {
    cancel->ShowWindow(SW_HIDE);
    if (ok) {
      PlaceButton(ok, rc.Width() - okRect.Width() - 18, rc.Height() - okRect.Height() - 8);
      CString caption = LoadCaption(m_nOkCaptionId);
      // A caption id without a string falls back to the standard OK text, so the only button is
      // not left blank by a bad id.
      if (caption.IsEmpty()) caption = LoadCaption(kIdsOk);
      ok->SetWindowText(caption);
    }
  } else {
    return;
  }
  // The button's height, its 8 pixels below and a gap of 6 above. With a client 180 high and a
  // button of 23 this is 37: the page is 180 - 6 - 37 = 137 high and ends at 143, and the button
  // starts at 149.
  const int bottom = ok ? okRect.Height() + 14 : 28;
  m_pHtmlWnd->MoveWindow(rc.left + 6, rc.top + 6, std::max(0, rc.Width() - 12), std::max(0, rc.Height() - 6 - bottom));
}

void CHtmlMessageDlg::OnSize(UINT nType, int cx, int cy) {
  CXTResizeDialog::OnSize(nType, cx, cy);
  if (nType != SIZE_MINIMIZED && cx != 0 && cy != 0) LayoutControls();
}

void CHtmlMessageDlg::OnDestroy() {
  if (m_pHtmlWnd) {
    // The window goes before its object, and both before the base class's handling; the reset
    // pointer then stops further layouts.
    if (m_pHtmlWnd->GetSafeHwnd()) m_pHtmlWnd->DestroyWindow();
    m_pHtmlWnd.reset();
  }
  CXTResizeDialog::OnDestroy();
}
