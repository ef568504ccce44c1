#include "miratholm/panes/wizard/WizPageKit.h"

#include "platform/mfc/afxwin.h"

namespace wizpage {

void AddFrame(DialogTemplate& t) {
  t.Control("Static", kStepPlace, "", WS_CHILD, 0, 0, 1, 1).Control("Static", kDivider, "", WS_CHILD, 2, 80, 1, 60);
}

void HideFrame(CWnd* page) {
  for (int id : {kStepPlace, kDivider}) {
    if (CWnd* w = page->GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  }
}

void PaintDivider(CDC& dc, CWnd* page) {
  CWnd* divider = page->GetDlgItem(kDivider);
  if (!divider) return;
  CRect r;
  divider->GetWindowRect(&r);
  page->ScreenToClient(&r);
  dc.MoveTo(r.left + r.Width() / 2, r.top);
  dc.LineTo(r.left + r.Width() / 2, r.bottom);
}

void SelectFace(CComboBox& box, CString& face, const CString& fallback) {
  if (face.IsEmpty()) face = fallback;
  int at = box.FindString(-1, face);
  if (at == CB_ERR) {
    face = fallback;
    at = box.FindString(-1, face);
  }
  box.SetCurSel(at);
}

CString SelectedText(CComboBox& box) {
  CString text;
  if (box.GetCurSel() != CB_ERR) box.GetLBText(box.GetCurSel(), text);
  return text;
}

}  // namespace wizpage
