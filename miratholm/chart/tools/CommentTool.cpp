#include <algorithm>
#include <cstdlib>

#include "clientlibs/goxCommon/goxCommon.h"
#include "miratholm/chart/tools/CCommentEditDlg.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/CToolPaneBase.h"
#include "miratholm/chart/tools/Tools.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/user/dialogtemplate.h"
#include "platform/user/input.h"
#include "platform/win32/codepage.h"

namespace {

constexpr int kColFrame = 282;
constexpr UINT kStrPrompt = 1121;
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36};

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

void RegisterTemplate() {
  static bool done = false;
  if (done) return;
  done = true;
  DialogTemplate t(0, 0, 240, 150, ACP("文字註解"));
  t.Font(9, "MS Shell Dlg")
      .EditText(CCommentEditDlg::kText, 7, 7, 226, 80, ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL)
      .LText(-1, ACP("字型大小:"), 7, 95, 40, 8)
      .ComboBox(CCommentEditDlg::kSize, 48, 93, 40, 120, CBS_DROPDOWNLIST | WS_VSCROLL)
      .CheckBox(CCommentEditDlg::kBold, ACP("粗體"), 98, 94, 40, 10)
      .CheckBox(CCommentEditDlg::kItalic, ACP("斜體"), 140, 94, 40, 10)
      .CheckBox(CCommentEditDlg::kUnderline, ACP("底線"), 182, 94, 45, 10)
      .RadioButton(CCommentEditDlg::kLeft, ACP("靠左"), 7, 112, 40, 10, WS_GROUP | WS_TABSTOP)
      .RadioButton(CCommentEditDlg::kCentre, ACP("置中"), 50, 112, 40, 10)
      .RadioButton(CCommentEditDlg::kRight, ACP("靠右"), 93, 112, 40, 10)
      .LText(-1, ACP("顏色:"), 140, 112, 22, 8)
      .PushButton(CCommentEditDlg::kColor, "", 164, 110, 40, 14)
      .DefPushButton(IDOK, ACP("確定"), 129, 129, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 183, 129, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(CCommentEditDlg::kTemplate), t);
}

}  // namespace

std::function<INT_PTR(CCommentEditDlg&)> CCommentTool::runDialog;

// ---- The dialog ----------------------------------------------------------------------------

CCommentEditDlg::CCommentEditDlg(CWnd* parent) : CDialog(kTemplate, parent) { RegisterTemplate(); }

BOOL CCommentEditDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kText, m_strText);
  if (auto* size = static_cast<CComboBox*>(GetDlgItem(kSize))) {
    for (int s : kSizes) {
      CString t;
      t.Format("%d", s);
      const int at = size->AddString(t);
      if (s == m_nFontSize) size->SetCurSel(at);
    }
  }
  CheckDlgButton(kBold, m_nStyle & 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kItalic, m_nStyle & 2 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kUnderline, m_nStyle & 4 ? BST_CHECKED : BST_UNCHECKED);
  CheckRadioButton(kLeft, kRight, kLeft + static_cast<UINT>(std::clamp(m_nAlign, 0, 2)));
  if (m_color.SubclassDlgItem(kColor, this)) {
    m_color.ModifyCPStyle(0, CPS_XT_PICKBOX);
    m_color.SetDefaultColor(255);
    m_color.SetColor(m_crText);
  }
  m_bReady = TRUE;
  return TRUE;
}

void CCommentEditDlg::ReadControls() {
  if (!m_bReady || !m_hWnd) return;
  GetDlgItemText(kText, m_strText);
  if (auto* size = static_cast<CComboBox*>(GetDlgItem(kSize))) {
    const int at = size->GetCurSel();
    if (at >= 0 && at < static_cast<int>(sizeof(kSizes) / sizeof(kSizes[0]))) m_nFontSize = kSizes[at];
  }
  m_nStyle = (IsDlgButtonChecked(kBold) ? 1 : 0) | (IsDlgButtonChecked(kItalic) ? 2 : 0) |
             (IsDlgButtonChecked(kUnderline) ? 4 : 0);
  m_nAlign = IsDlgButtonChecked(kCentre) ? 1 : IsDlgButtonChecked(kRight) ? 2 : 0;
}

void CCommentEditDlg::Preview() {
  if (m_pOwner && m_pChart) m_pOwner->UpdatePreview(m_pChart, m_strText, m_nFontSize, m_nAlign, m_crText, m_nStyle, m_nPosition);
}

void CCommentEditDlg::Change(const CString& text, int size, int style, int align, COLORREF color) {
  m_strText = text;
  m_nFontSize = size;
  m_nStyle = style;
  m_nAlign = align;
  m_crText = color;
  Preview();
}

BOOL CCommentEditDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  const BOOL handled = CDialog::OnCommand(wParam, lParam);
  // Each change of the text or a choice shows on the chart at once.
  if (id == kColor && code == CPN_XT_SELENDOK) m_crText = m_color.GetColor();
  if ((id == kText && code == EN_CHANGE) || (id == kSize && code == CBN_SELCHANGE) ||
      (id >= kBold && id <= kRight && code == BN_CLICKED) || (id == kColor && code == CPN_XT_SELENDOK)) {
    ReadControls();
    Preview();
  }
  return handled;
}

void CCommentEditDlg::OnOK() {
  ReadControls();
  CDialog::OnOK();
}

// ---- The tool ------------------------------------------------------------------------------

BOOL CCommentTool::DrawShape(CToolPaneBase* chart, const CToolObject& obj, CDC* dc, int x1, int y1, int x2, int y2,
                             const RECT* area, BOOL xorMode) {
  if (x1 == x2 || y1 == y2) return FALSE;
  const RECT box = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(area);
  dc->SelectStockObject(NULL_BRUSH);
  CPen frame(PS_SOLID, 1, chart->GetSchemeColor(kColFrame));
  if (xorMode) {
    dc->SetROP2(R2_NOT);
  } else {
    dc->SelectObject(&frame);
  }
  dc->Rectangle(&box);
  if (!xorMode) DrawCommentText(chart, dc, obj, box);
  dc->RestoreDC(saved);
  return TRUE;
}

void CCommentTool::DrawCommentText(CToolPaneBase* chart, CDC* dc, const CToolObject& obj, const RECT& box) {
  if (obj.strText.IsEmpty()) return;
  CFont font;
  LOGFONT lf = {};
  if (CFont* label = chart->GetLabelFont()) label->GetLogFont(&lf);
  // The comment's own size in points at the screen's 96 pixels an inch.
  lf.lfHeight = -(std::clamp(obj.nFontSize, 6, 72) * 96 + 36) / 72;
  lf.lfWidth = 0;
  lf.lfWeight = obj.nFontStyle > 0 && (obj.nFontStyle & 1) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = obj.nFontStyle > 0 && (obj.nFontStyle & 2) ? 1 : 0;
  lf.lfUnderline = obj.nFontStyle > 0 && (obj.nFontStyle & 4) ? 1 : 0;
  font.CreateFontIndirect(&lf);
  const int saved = dc->SaveDC();
  dc->SelectObject(&font);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(obj.crText);
  RECT text = {box.left + 3, box.top + 2, box.right - 3, box.bottom - 2};
  dc->IntersectClipRect(&text);
  const UINT align = obj.nAlign == 1 ? DT_CENTER : obj.nAlign == 2 ? DT_RIGHT : DT_LEFT;
  CString shown = obj.strText;
  shown.Replace("\r\n", "\n");
  dc->DrawText(shown, &text, DT_WORDBREAK | DT_NOPREFIX | align);
  dc->RestoreDC(saved);
}

BOOL CCommentTool::HitShape(CToolPaneBase*, const CToolObject&, POINT a, POINT b, const RECT& area, POINT pt) {
  const RECT box = {std::min(a.x, b.x) - 2, std::min(a.y, b.y) - 2, std::max(a.x, b.x) + 3, std::max(a.y, b.y) + 3};
  return Inside(area, pt) && Inside(box, pt);
}

BOOL CCommentTool::OnSetCursor(CToolPaneBase* chart, UINT hit, UINT message) {
  if (m_bNoCursor) return TRUE;
  return CBaseTool::OnSetCursor(chart, hit, message);
}

int CCommentTool::OnKeyMsg(CToolPaneBase* chart, UINT message, UINT key, UINT repeat, UINT flags) {
  return CDrawingTool::OnKeyMsg(chart, message, key, repeat, flags);
}

INT_PTR CCommentTool::Run(CCommentEditDlg& dlg) {
  m_bEditing = 1;
  const INT_PTR answer = runDialog ? runDialog(dlg) : goxDoModal(&dlg);
  m_bEditing = 0;
  return answer;
}

void CCommentTool::UpdatePreview(CToolPaneBase* chart, const CString& text, int size, int align, COLORREF colour,
                                 int style, int position) {
  std::vector<CToolObject>* list = chart ? chart->GetToolList() : nullptr;
  if (!list || list->empty()) return;
  const int at = position < 0 ? static_cast<int>(list->size()) - 1 : position;
  if (at >= static_cast<int>(list->size()) || (*list)[at].nType != kToolComment) return;
  CToolObject& o = (*list)[at];
  o.strText = text;
  o.nFontSize = size;
  o.nAlign = align;
  o.crText = colour;
  o.nFontStyle = style;
  chart->Invalidate(FALSE);
  chart->UpdateWindow();
}

void CCommentTool::AfterCommit(CToolPaneBase* chart) {
  std::vector<CToolObject>* list = chart->GetToolList();
  if (!list || list->empty()) return;
  const int last = static_cast<int>(list->size()) - 1;
  // The placing is over: the dialog's own clicks must not reach the chart as a new box.
  chart->ApplyToolCaptureCode(kToolReleaseCapture);
  m_p1 = m_p2 = {kToolNoPoint, kToolNoPoint};
  CCommentEditDlg dlg(chart);
  CString prompt;
  prompt.LoadString(kStrPrompt);
  dlg.SetText(prompt);
  dlg.SetPreview(chart, this, -1);
  const INT_PTR answer = Run(dlg);
  list = chart->GetToolList();
  if (!list || static_cast<int>(list->size()) <= last) return;
  if (answer == IDOK) {
    UpdatePreview(chart, dlg.GetText(), dlg.GetFontSize(), dlg.GetAlign(), dlg.GetTextColor(), dlg.GetStyle(), last);
    chart->SaveToolList();
  } else if (answer == IDCANCEL) {
    std::vector<int> one = {last};
    chart->RemoveToolObjects(&one);
  } else {
    // The dialog could not run: the comment stays with its empty text.
    m_bNoCursor = 1;
    chart->ReloadToolList();
  }
  chart->BroadcastToolMsg(chart->GetToolDataKey());
  chart->Invalidate(FALSE);
}

int CCommentTool::EditComment(CToolPaneBase* chart, int position) {
  std::vector<CToolObject>* list = chart ? chart->GetToolList() : nullptr;
  if (!list || position < 0 || position >= static_cast<int>(list->size())) return 0;
  const CToolObject o = (*list)[position];
  if (o.nType != kToolComment) return 0;
  CCommentEditDlg dlg(chart);
  dlg.SetText(o.strText);
  dlg.SetTextColor(o.crText);
  dlg.SetFontSize(o.nFontSize);
  dlg.SetStyle(std::max(o.nFontStyle, 0));
  dlg.SetAlign(std::max(o.nAlign, 0));
  dlg.SetPreview(chart, this, position);
  const INT_PTR answer = Run(dlg);
  if (answer == IDOK) {
    UpdatePreview(chart, dlg.GetText(), dlg.GetFontSize(), dlg.GetAlign(), dlg.GetTextColor(), dlg.GetStyle(), position);
    chart->SaveToolList();
    chart->BroadcastToolMsg(chart->GetToolDataKey());
  } else {
    // Every preview is taken back: the list is read from the tab's text again.
    chart->ReloadToolList();
  }
  chart->Invalidate(FALSE);
  return 0;
}
