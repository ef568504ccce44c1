#include "miratholm/trade/view/CViewErrMsgBox.h"

#include <algorithm>

#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/view/CViewTitleBase.h"
#include "platform/mfc/CDC.h"
#include "platform/user/dialogtemplate.h"

namespace {

void RegisterErrTemplate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  DialogTemplate t(0, 0, 160, 62, TradeString(kStrErrorBoxTitle).GetString());
  t.Font(9, "MS Shell Dlg")
      .LText(CViewErrMsgBox::kText, "", 7, 7, 146, 26)
      .DefPushButton(IDOK, TradeString(kStrOK).GetString(), 55, 41, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kErrMsgBoxDialog), t);
}

}  // namespace

CViewErrMsgBox::CViewErrMsgBox(const CString& strTSID, const CString& strMessage, const CString& strCode, CWnd* pParent)
    : CDialog(kErrMsgBoxDialog, pParent), m_strTSID(strTSID), m_strText(FormatText(strCode, strMessage)) {
  RegisterErrTemplate();
}

CString CViewErrMsgBox::FormatText(const CString& strCode, const CString& strMessage) {
  CString text;
  text.Format("%s:%s\r\n%s:%s", TradeString(kStrErrorCode).GetString(), strCode.GetString(),
              TradeString(kStrErrorMessage).GetString(), strMessage.GetString());
  return text;
}

INT_PTR CViewErrMsgBox::Show(CWnd* pParent, const CString& strTSID, const CString& strMessage, const CString& strCode) {
  CViewErrMsgBox box(strTSID, strMessage, strCode, pParent);
  if (CViewTitleBase::HasMessageSink()) return CViewTitleBase::ShowViewMessage(pParent, box.GetText(), MB_ICONHAND);
  return box.DoModal();
}

BOOL CViewErrMsgBox::OnInitDialog() {
  CDialog::OnInitDialog();
  m_text.SubclassDlgItem(kText, this);
  FitToText();
  m_text.SetWindowText(m_strText);
  return TRUE;
}

void CViewErrMsgBox::FitToText() {
  // The width of the longer line (or of the one line), measured in the box's own font.
  int width = 0;
  if (CDC* dc = GetDC()) {
    CFont* font = GetFont();
    CFont* old = font != nullptr ? dc->SelectObject(font) : nullptr;
    const int cut = m_strText.Find("\r\n");
    if (cut >= 0) {
      width = std::max(dc->GetTextExtent(m_strText.Left(cut)).cx, dc->GetTextExtent(m_strText.Mid(cut + 2)).cx);
    } else {
      width = dc->GetTextExtent(m_strText).cx;
    }
    if (old != nullptr) dc->SelectObject(old);
    ReleaseDC(dc);
  }
  width += 14;
  CRect text;
  m_text.GetWindowRect(&text);
  ScreenToClient(&text);
  // A text that fits keeps the box as the template makes it.
  if (width < text.Width()) return;
  m_text.SetWindowPos(nullptr, 0, 0, width, text.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CRect box;
  GetWindowRect(&box);
  const int grow = width - text.Width();
  SetWindowPos(nullptr, 0, 0, box.Width() + grow, box.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (CWnd* ok = GetDlgItem(IDOK)) {
    CRect rc;
    ok->GetWindowRect(&rc);
    ScreenToClient(&rc);
    CRect client;
    GetClientRect(&client);
    ok->SetWindowPos(nullptr, client.Width() / 2 - rc.Width() / 2, rc.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}
