/*
 * Builds a message box whose size follows its content. The setters only store captions, lines and
 * widths; nothing is measured until OnInitDialog, which joins the lines, measures the wrapped
 * text, places the buttons and sizes the window. What is set after that point does not change the
 * box on screen. OnCommand ends the run with the number of the caption button pressed.
 */
#include "clientlibs/goxCommon/CAutoCalcMsgBox.h"

#include <algorithm>

#include "platform/mfc/CDC.h"
#include "platform/user/dialogtemplate.h"

namespace {

constexpr UINT kTemplateId = 30990;
constexpr int kMargin = 12, kGap = 8, kButtonWidth = 88, kButtonHeight = 26;

// The static local makes the registration run once, however many boxes are built. The size and
// positions in the template are only a start, since OnInitDialog lays out the controls anew.
void RegisterTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 200, 80, "", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    t.Font(9, "MS Shell Dlg")
        .LText(CAutoCalcMsgBox::kIdText, "", 7, 7, 186, 40, SS_NOPREFIX)
        .DefPushButton(CAutoCalcMsgBox::kIdButton1, "", 30, 56, 50, 14)
        .PushButton(CAutoCalcMsgBox::kIdButton2, "", 84, 56, 50, 14)
        .PushButton(IDCANCEL, "", 138, 56, 50, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(kTemplateId), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

CAutoCalcMsgBox::CAutoCalcMsgBox(CWnd* pParent) : CDialog(kTemplateId, pParent) { RegisterTemplate(); }

void CAutoCalcMsgBox::SetButtonText(int nButton, const CString& caption) {
  if (nButton >= 1 && nButton <= 2) m_strButton[nButton - 1] = caption;
}

void CAutoCalcMsgBox::SetMsgText(int nLine, const CString& text, int nWidth) {
  if (nLine < 0 || nLine >= kMaxLines) return;
  m_strLine[nLine] = text;
  m_nWidth[nLine] = std::max(nWidth, 100);
}

CString CAutoCalcMsgBox::GetMsgText() const {
  CString all;
  for (const CString& line : m_strLine) {
    // Skipping empty lines here, and in GetTextWidth, means a dropped line leaves no blank row and
    // its width does not count.
    if (line.IsEmpty()) continue;
    if (!all.IsEmpty()) all += "\r\n";
    all += line;
  }
  return all;
}

int CAutoCalcMsgBox::GetTextWidth() const {
  int width = 100;
  for (int i = 0; i < kMaxLines; ++i)
    if (!m_strLine[i].IsEmpty()) width = std::max(width, m_nWidth[i]);
  return width;
}

BOOL CAutoCalcMsgBox::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_strTitle);
  CWnd* text = GetDlgItem(kIdText);
  const CString all = GetMsgText();
  const int width = GetTextWidth();
  // The text's height once wrapped at the width, in the label's font.
  CRect need(0, 0, width, 0);
  if (text != nullptr) {
    text->SetWindowText(all);
    CClientDC dc(text);
    // A fresh DC does not hold the label's font, so without this selection the height would be
    // computed for other glyphs and the text could be clipped.
    CFont* old = dc.SelectObject(text->GetFont());
    dc.DrawText(all, &need, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    if (old != nullptr) dc.SelectObject(old);
  }
  const int textHeight = std::max<int>(need.Height(), 16);
  // The buttons shown, right-aligned under the text.
  CWnd* buttons[3] = {GetDlgItem(kIdButton1), GetDlgItem(kIdButton2), GetDlgItem(IDCANCEL)};
  const BOOL shown[3] = {!m_strButton[0].IsEmpty(), !m_strButton[1].IsEmpty(), m_bCancel};
  int count = 0;
  for (int i = 0; i < 3; ++i) count += shown[i] ? 1 : 0;
  // Example: width 700 and two buttons give max(700, 192) + 24 = 724. The row below then starts at
  // 724 - 12 - 176 - 8 = 528, and the second button, at 624, ends at 712, the right margin.
  const int clientWidth = std::max(width, count * (kButtonWidth + kGap)) + 2 * kMargin;
  const int buttonTop = kMargin + textHeight + kMargin;
  const int clientHeight = buttonTop + kButtonHeight + kMargin;
  if (text != nullptr) text->MoveWindow(kMargin, kMargin, width, textHeight);
  int x = clientWidth - kMargin - count * kButtonWidth - (count - 1) * kGap;
  for (int i = 0; i < 3; ++i) {
    if (buttons[i] == nullptr) continue;
    buttons[i]->ShowWindow(shown[i] ? SW_SHOW : SW_HIDE);
    // Hidden buttons are disabled as well, so that they do not answer the keyboard.
    buttons[i]->EnableWindow(shown[i]);
    if (!shown[i]) continue;
    if (i < 2) buttons[i]->SetWindowText(m_strButton[i]);
    buttons[i]->MoveWindow(x, buttonTop, kButtonWidth, kButtonHeight);
    x += kButtonWidth + kGap;
  }
  // The window around that client area, centred on its owner.
  CRect window(0, 0, clientWidth, clientHeight);
  ::AdjustWindowRectEx(&window, GetStyle(), FALSE, GetExStyle());
  SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Centring uses the window's current size, so it has to follow the resize.
  CenterWindow();
  return TRUE;
}

BOOL CAutoCalcMsgBox::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && (id == kIdButton1 || id == kIdButton2)) {
    EndDialog(id == kIdButton1 ? 1 : 2);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}
