/*
 * Runs the dialog's life around one child window that shows the page. The constructor registers
 * the template, OnInitDialog makes the message window, and Layout, ShowContent and OnDestroy work
 * through m_pMessage. SetContent may come before or after the dialog opens: the texts are stored
 * first, and ShowContent does nothing until the message window exists, so OnInitDialog shows
 * whatever was stored earlier.
 */
#include "miratholm/web/CHtmlContentDlg.h"

#include <algorithm>

#include "miratholm/web/CHtmlMessageWnd.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

constexpr int kMargin = 7;
// The button's size when the template has none.
constexpr int kButtonCx = 50, kButtonCy = 14;

// The function-local static makes the registration run once per process, however many dialogs are
// constructed.
void RegisterTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 160, 80, "", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME);
    t.Font(9, "MS Shell Dlg").PushButton(IDCANCEL, ACP("取消"), 103, 59, 50, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CHtmlContentDlg::IDD), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

BEGIN_MESSAGE_MAP(CHtmlContentDlg, CXTResizeDialog)
  ON_WM_SIZE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CHtmlContentDlg::Content CHtmlContentDlg::ContentFor(const CString& html, const CString& url) {
  if (!html.IsEmpty()) return Content::kHtml;
  if (!url.IsEmpty()) return Content::kUrl;
  return Content::kNothing;
}

// The comma expression registers the template before the base class gets its ID, so the template
// is there by the time a window is created from it.
CHtmlContentDlg::CHtmlContentDlg(CWnd* pParent, int cx, int cy)
    : CXTResizeDialog((RegisterTemplate(), IDD), pParent), m_cx(cx), m_cy(cy) {}

CHtmlContentDlg::~CHtmlContentDlg() = default;

void CHtmlContentDlg::SetContent(const CString& title, const CString& html, const CString& url,
                                 const CString& headers, const CString& postData) {
  m_strTitle = title;
  m_strHtml = html;
  m_strUrl = url;
  m_strHeaders = headers;
  m_strPost = postData;
  Layout();
  if (!m_strTitle.IsEmpty() && GetSafeHwnd()) SetWindowText(m_strTitle);
  ShowContent();
}

void CHtmlContentDlg::ShowContent() {
  if (!m_pMessage || !m_pMessage->GetSafeHwnd()) return;
  switch (ContentFor(m_strHtml, m_strUrl)) {
    case Content::kHtml:
      m_pMessage->SetHtml(m_strHtml);
      break;
    case Content::kUrl:
      if (m_strPost.IsEmpty()) m_pMessage->Navigate(m_strUrl, m_strHeaders);
      else m_pMessage->Navigate(m_strUrl, m_strHeaders, m_strPost.GetString(), m_strPost.GetLength());
      break;
    case Content::kNothing:
      break;
  }
}

BOOL CHtmlContentDlg::OnInitDialog() {
  CXTResizeDialog::OnInitDialog();
  if (!m_strTitle.IsEmpty()) SetWindowText(m_strTitle);
  const bool sized = m_cx != 0 && m_cy != 0;
  // If either size is 0, SWP_NOSIZE makes the call ignore both numbers and the template's size
  // stays.
  SetWindowPos(&CWnd::wndTopMost, 0, 0, m_cx, m_cy, sized ? SWP_SHOWWINDOW : SWP_NOSIZE | SWP_SHOWWINDOW);
  auto message = std::make_unique<CHtmlMessageWnd>();
  if (!message->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, kIdMessage))
    return FALSE;
  // The member is set only after Create succeeded. Until then Layout and ShowContent return early,
  // also when a WM_SIZE arrives during creation.
  m_pMessage = std::move(message);
  Layout();
  SetResize(IDCANCEL, CXTResizeRect(1, 1, 1, 1));
  ShowContent();
  return TRUE;
}

void CHtmlContentDlg::Layout() {
  if (!GetSafeHwnd() || !m_pMessage || !m_pMessage->GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  rc.DeflateRect(kMargin, kMargin);
  CWnd* cancel = GetDlgItem(IDCANCEL);
  CSize button(kButtonCx, kButtonCy);
  if (cancel) {
    CRect br;
    cancel->GetWindowRect(&br);
    button = br.Size();
  }
  // With a client height of 200 and a button 23 high, rc.bottom is 193, the page ends at 193 - 23
  // - 14 = 156 and the button spans 165 to 188. The max keeps the page's height from going below 0
  // in a very low window.
  const int messageBottom = std::max<int>(rc.top, rc.bottom - button.cy - 14);
  m_pMessage->MoveWindow(rc.left, rc.top, std::max<int>(0, rc.Width()), messageBottom - rc.top);
  if (cancel)
    cancel->SetWindowPos(nullptr, rc.right - button.cx, messageBottom + 9, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CHtmlContentDlg::OnSize(UINT nType, int cx, int cy) {
  CXTResizeDialog::OnSize(nType, cx, cy);
  if (nType != SIZE_MINIMIZED && cx != 0 && cy != 0) Layout();
}

void CHtmlContentDlg::OnDestroy() {
  if (m_pMessage) {
    // The child window goes while its C++ object still exists; the reset then makes later Layout
    // and ShowContent calls do nothing.
    if (m_pMessage->GetSafeHwnd()) m_pMessage->DestroyWindow();
    m_pMessage.reset();
  }
  CXTResizeDialog::OnDestroy();
}
