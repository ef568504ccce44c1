#include "miratholm/panes/wizard/WizPageKit.h"

#include <utility>

#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "platform/mfc/afxwin.h"

namespace wizpage {

void AddFinishCancelKeys(CWnd* sheet) {
  if (sheet == nullptr) return;
  const std::pair<int, const char*> keys[] = {{ID_WIZFINISH, "&K"}, {IDCANCEL, "&C"}};
  for (const auto& [id, key] : keys) {
    CWnd* button = sheet->GetDlgItem(id);
    if (!button) continue;
    CString text;
    button->GetWindowText(text);
    if (text.Find(key) < 0) button->SetWindowText(text + "(" + key + ")");
  }
}

// The step list stands beside the page in the sheet, which draws its own edge: the page's
// divider placeholder spans no height, so the page paints no line of its own at its left.
void AddFrame(DialogTemplate& t) {
  t.Control("Static", kStepPlace, "", WS_CHILD, 0, 0, 1, 1).Control("Static", kDivider, "", WS_CHILD, 2, 0, 1, 0);
}

void HideFrame(CWnd* page) {
  for (int id : {kStepPlace, kDivider}) {
    if (CWnd* w = page->GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  }
}

void ReadyListPairPage(CWnd* page, CGoxToolTip*& tip, CGoxIconButton& up, CGoxIconButton& down, UINT upTip,
                       UINT downTip) {
  HideFrame(page);
  DestroyMoveButtonTips(tip);
  CreateMoveButtonTips(page, tip, up, down, upTip, downTip);
}

void ShowFonts(CFontSizeComboBox& size, int fontSize, CComboBox& text, CString& textFace, CComboBox& digit,
               CString& digitFace) {
  size.FillSizes();
  size.SelectSize(fontSize);
  CFontMgr2* fonts = GetFontMgr();
  SelectFace(text, textFace, fonts ? fonts->GetSystemFaceName() : CString());
  SelectFace(digit, digitFace, SheetString(kDigitFaceDefault));
}

void ShowLineWidths(CComboBox& box, int sel) {
  if (box.GetCount() == 0) {
    for (const char* w : {"1", "2", "3", "4", "5"}) box.AddString(w);
  }
  box.SetCurSel(sel);
  CClientDC dc(&box);
  CFont* old = dc.SelectObject(box.GetFont());
  box.SetItemHeight(-1, static_cast<UINT>(dc.GetTextExtent("1").cy));
  dc.SelectObject(old);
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
  // The boxes list the families the machine draws with: a face it draws with another family
  // shows that family, and keeps its own name.
  if (at == CB_ERR && !face.IsEmpty()) at = box.FindStringExact(-1, CFontMgr2::DrawnFace(face));
  box.SetCurSel(at);
}

CString SelectedText(CComboBox& box) {
  CString text;
  if (box.GetCurSel() != CB_ERR) box.GetLBText(box.GetCurSel(), text);
  return text;
}

void ExchangeCycle(CDataExchange* pDX, int id, CGoxSpinBox& box, int& value, bool on, CycleForm form, int lo, int hi) {
  if (form == CycleForm::kBothWays || !pDX->m_bSaveAndValidate) {
    DDX_SpinBox(pDX, id, box, lo, hi, 0, value);
    if (on) DDV_MinMaxSpinBox(pDX, id, box, lo, hi, 0, value);
    return;
  }
  if (!on) return;
  if (form == CycleForm::kReadWhileOn) {
    DDX_SpinBox(pDX, id, box, lo, hi, 0, value);
    DDV_MinMaxSpinBox(pDX, id, box, lo, hi, 0, value);
    return;
  }
  // The range is checked on what the box holds, so a typed value cannot leave the page.
  int shown = value;
  DDX_SpinBox(pDX, id, box, lo, hi, 0, shown);
  DDV_MinMaxSpinBox(pDX, id, box, lo, hi, 0, shown);
}

}  // namespace wizpage

BEGIN_MESSAGE_MAP(CWizTipPage, CModePropertyPage)
  ON_WM_CREATE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

int CWizTipPage::OnCreate(LPCREATESTRUCT lpcs) {
  if (CModePropertyPage::OnCreate(lpcs) == -1) return -1;
  return m_tip.Create(this) ? 0 : -1;
}

void CWizTipPage::OnDestroy() {
  if (m_tip.GetSafeHwnd()) m_tip.DestroyWindow();
  CModePropertyPage::OnDestroy();
}
