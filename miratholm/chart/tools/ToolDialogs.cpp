#include "miratholm/chart/tools/ToolDialogs.h"

#include <algorithm>

#include "platform/mfc/CComboBox.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

std::function<INT_PTR(CDialog&)> runToolStyleDialog;

namespace {

void RegisterTemplates() {
  static bool done = false;
  if (done) return;
  done = true;
  DialogTemplate line(0, 0, 160, 80, ACP("線條"));
  line.Font(9, "MS Shell Dlg")
      .LText(-1, ACP("樣式:"), 7, 10, 35, 8)
      .ComboBox(CToolLineDlg::kStyle, 45, 8, 108, 100, CBS_DROPDOWNLIST | WS_VSCROLL)
      .LText(-1, ACP("寬度:"), 7, 30, 35, 8)
      .ComboBox(CToolLineDlg::kWidth, 45, 28, 108, 100, CBS_DROPDOWNLIST | WS_VSCROLL)
      .DefPushButton(IDOK, ACP("確定"), 49, 59, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 103, 59, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(CToolLineDlg::kTemplate), line);
  DialogTemplate colour(0, 0, 160, 80, ACP("顏色"));
  colour.Font(9, "MS Shell Dlg")
      .LText(-1, ACP("線條顏色:"), 7, 10, 45, 8)
      .PushButton(CToolColorDlg::kLine, "", 55, 7, 50, 14)
      .LText(CToolColorDlg::kFillLabel, ACP("填滿顏色:"), 7, 30, 45, 8)
      .PushButton(CToolColorDlg::kFill, "", 55, 27, 50, 14)
      .DefPushButton(IDOK, ACP("確定"), 49, 59, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 103, 59, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(CToolColorDlg::kTemplate), colour);
}

}  // namespace

// ---- Line --------------------------------------------------------------------------------

CToolLineDlg::CToolLineDlg(CWnd* parent) : CDialog(kTemplate, parent) { RegisterTemplates(); }

void CToolLineDlg::SetStyle(const CToolObject& style) {
  m_nStyle = std::clamp(style.nLineStyle, 0, 4);
  m_nWidth = std::clamp(style.nLineWidth, 1, 5);
}

void CToolLineDlg::GetStyle(CToolObject& style) const {
  style.nLineStyle = m_nStyle;
  style.nLineWidth = m_nWidth;
}

BOOL CToolLineDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  static const char* const kStyles[] = {"實線", "虛線", "點線", "虛點線", "虛點點線"};
  if (auto* style = static_cast<CComboBox*>(GetDlgItem(kStyle))) {
    for (const char* s : kStyles) style->AddString(ACP(s));
    style->SetCurSel(m_nStyle);
  }
  if (auto* width = static_cast<CComboBox*>(GetDlgItem(kWidth))) {
    for (const char* w : {"1", "2", "3", "4", "5"}) width->AddString(w);
    width->SetCurSel(m_nWidth - 1);
  }
  return TRUE;
}

BOOL CToolLineDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == CBN_SELCHANGE) {
    auto* box = static_cast<CComboBox*>(GetDlgItem(LOWORD(wParam)));
    const int at = box ? box->GetCurSel() : -1;
    if (at >= 0 && LOWORD(wParam) == kStyle) m_nStyle = at;
    if (at >= 0 && LOWORD(wParam) == kWidth) m_nWidth = at + 1;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// ---- Colour ------------------------------------------------------------------------------

CToolColorDlg::CToolColorDlg(CWnd* parent) : CDialog(kTemplate, parent) { RegisterTemplates(); }

void CToolColorDlg::SetColors(const CToolObject& style) {
  m_crLine = style.crLine;
  m_crFill = style.crFill;
}

void CToolColorDlg::SetDefaults(COLORREF line, COLORREF fill) {
  m_crLineDefault = line;
  m_crFillDefault = fill;
}

void CToolColorDlg::GetColors(CToolObject& style) const {
  style.crLine = m_crLine;
  style.crFill = m_crFill;
}

BOOL CToolColorDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_line.SubclassDlgItem(kLine, this);
  m_fill.SubclassDlgItem(kFill, this);
  m_line.ModifyCPStyle(0, CPS_XT_PICKBOX);
  m_fill.ModifyCPStyle(0, CPS_XT_PICKBOX);
  m_line.SetDefaultColor(m_crLineDefault);
  m_line.SetColor(m_crLine == static_cast<COLORREF>(-1) ? m_crLineDefault : m_crLine);
  m_fill.SetDefaultColor(m_crFillDefault);
  m_fill.SetColor(m_crFill == static_cast<COLORREF>(-1) ? m_crFillDefault : m_crFill);
  if (!m_bFill) {
    if (CWnd* w = GetDlgItem(kFillLabel)) w->EnableWindow(FALSE);
    m_fill.EnableWindow(FALSE);
  }
  return TRUE;
}

BOOL CToolColorDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == CPN_XT_SELENDOK) {
    if (LOWORD(wParam) == kLine) m_crLine = m_line.GetColor();
    if (LOWORD(wParam) == kFill && m_bFill) m_crFill = m_fill.GetColor();
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CToolColorDlg::OnDestroy() {
  if (m_line.GetSafeHwnd()) m_line.UnsubclassWindow();
  if (m_fill.GetSafeHwnd()) m_fill.UnsubclassWindow();
  CDialog::OnDestroy();
}

BEGIN_MESSAGE_MAP(CToolColorDlg, CDialog)
  ON_WM_DESTROY()
END_MESSAGE_MAP()
