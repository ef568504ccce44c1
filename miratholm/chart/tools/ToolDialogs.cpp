/*
 * Runs the two style dialogs and the controls they draw themselves. A constructor registers the
 * templates, the caller's setters fill the members, and OnInitDialog attaches the C++ controls to
 * the template's windows and shows those members. OnCommand then copies each choice back at once,
 * whether or not the dialog ends with OK, so the caller must read the style back only after IDOK.
 * A picker's pop-up reports to the picker by message, and the picker's notification brings the
 * colour to the dialog.
 */
#include "miratholm/chart/tools/ToolDialogs.h"

#include <algorithm>
#include <cstdlib>

#include "clientlibs/goxUI/CMyXTColorPopup.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

// Empty until something is assigned; calling an empty std::function throws std::bad_function_call.
std::function<INT_PTR(CDialog&)> runToolStyleDialog;

namespace {

// Called from both constructors, so the templates are known before a dialog window is created. The
// plain flag has no lock, which is enough on the UI thread alone.
void RegisterTemplates() {
  static bool done = false;
  if (done) return;
  done = true;
  DialogTemplate line(0, 0, 160, 80, ACP("線條"));
  // CBS_HASSTRINGS makes the owner-drawn boxes keep their texts, which
  // CGoxLineStyleComboBox::DrawItem reads back to choose the pen.
  line.Font(9, "MS Shell Dlg")
      .LText(-1, ACP("樣式:"), 7, 10, 35, 8)
      .ComboBox(CToolLineDlg::kStyle, 45, 8, 108, 100, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL)
      .LText(-1, ACP("寬度:"), 7, 30, 35, 8)
      .ComboBox(CToolLineDlg::kWidth, 45, 28, 108, 100, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL)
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
  // The clamps keep the later list indexes valid: a stored width of 9 becomes 5, which
  // OnInitDialog selects as entry 4.
  m_nStyle = std::clamp(style.nLineStyle, 0, 4);
  m_nWidth = std::clamp(style.nLineWidth, 1, 5);
}

void CToolLineDlg::GetStyle(CToolObject& style) const {
  style.nLineStyle = m_nStyle;
  style.nLineWidth = m_nWidth;
}

BOOL CToolLineDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_width.SubclassDlgItem(kWidth, this);
  m_style.SubclassDlgItem(kStyle, this);
  // The boxes draw the pens; the entries are the values.
  if (m_width.GetSafeHwnd() && m_width.GetCount() == 0)
    for (const char* w : {"1", "2", "3", "4", "5"}) m_width.AddString(w);
  if (m_style.GetSafeHwnd() && m_style.GetCount() == 0)
    for (const char* v : {"0", "1", "2", "3", "4"}) m_style.AddString(v);
  for (CComboBox* box : {static_cast<CComboBox*>(&m_width), static_cast<CComboBox*>(&m_style)}) {
    if (!box->GetSafeHwnd()) continue;
    CClientDC dc(box);
    CFont* old = dc.SelectObject(box->GetFont());
    // Index -1 is the closed box's own field, not a list entry. It gets the height of a digit in
    // the box's font.
    box->SetItemHeight(-1, static_cast<UINT>(dc.GetTextExtent(CString("1")).cy));
    dc.SelectObject(old);
  }
  // Selecting comes after filling, because an index needs its entry to exist. Widths start at 1
  // and indexes at 0, hence the difference of one.
  if (m_width.GetSafeHwnd()) m_width.SetCurSel(m_nWidth - 1);
  if (m_style.GetSafeHwnd()) m_style.SetCurSel(m_nStyle);
  return TRUE;
}

BOOL CToolLineDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == CBN_SELCHANGE) {
    auto* box = static_cast<CComboBox*>(GetDlgItem(LOWORD(wParam)));
    const int at = box ? box->GetCurSel() : -1;
    // A missing control or an empty selection gives -1 and leaves the member as it was.
    if (at >= 0 && LOWORD(wParam) == kStyle) m_nStyle = at;
    if (at >= 0 && LOWORD(wParam) == kWidth) m_nWidth = at + 1;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CToolLineDlg::OnDestroy() {
  // WM_DESTROY reaches the dialog while its child windows still exist, so the member controls can
  // let go of their handles here.
  if (m_width.GetSafeHwnd()) m_width.UnsubclassWindow();
  if (m_style.GetSafeHwnd()) m_style.UnsubclassWindow();
  CDialog::OnDestroy();
}

BEGIN_MESSAGE_MAP(CToolLineDlg, CDialog)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CGoxLineStyleComboBox, CComboBox)

void CGoxLineStyleComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
  if (lpMIS) lpMIS->itemHeight = 16;
}

void CGoxLineStyleComboBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (lpDIS == nullptr || lpDIS->hDC == nullptr) return;
  CDC* dc = CDC::FromHandle(lpDIS->hDC);
  CRect r(lpDIS->rcItem);
  const bool selected = (lpDIS->itemState & ODS_SELECTED) != 0;
  dc->FillSolidRect(&r, ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  // An empty box asks for item -1, which arrives as a large unsigned itemID; the cast makes it
  // negative, and just the background and focus are drawn.
  if (static_cast<int>(lpDIS->itemID) >= 0 && static_cast<int>(lpDIS->itemID) < GetCount()) {
    CString text;
    GetLBText(static_cast<int>(lpDIS->itemID), text);
    // The entry's pen style (PS_SOLID .. PS_DASHDOTDOT), one pixel wide, across the entry.
    CPen pen(std::clamp(atoi(text), 0, 4), 1, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    CPen* old = dc->SelectObject(&pen);
    // Transparent mode lets the highlight or window colour show through the gaps of a dashed pen.
    const int mode = dc->SetBkMode(TRANSPARENT);
    const int y = (r.top + r.bottom) / 2;
    dc->MoveTo(r.left + 4, y);
    dc->LineTo(r.right - 4, y);
    dc->SetBkMode(mode);
    // The old pen goes back before the local CPen is destroyed at the end of the block.
    dc->SelectObject(old);
  }
  if (lpDIS->itemState & ODS_FOCUS) ::DrawFocusRect(lpDIS->hDC, &lpDIS->rcItem);
}

// ---- Colour ------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CGoxColorPicker, CXTColorPicker)

BEGIN_MESSAGE_MAP(CGoxColorPicker, CXTColorPicker)
  ON_MESSAGE(XTWM_SHOWCOLORPOPUP, OnShowPopup)
  ON_MESSAGE(WM_GOX_COLOR_SELECTED, OnColorChosen)
  ON_MESSAGE(WM_GOX_COLOR_CANCELLED, OnColorCancelled)
END_MESSAGE_MAP()

LRESULT CGoxColorPicker::OnShowPopup(WPARAM, LPARAM) {
  // Without a paint host or scheme the 64 entries stay 0, which is black.
  COLORREF palette[64] = {};
  if (CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr)
    scheme->LoadSymbolColors(64, palette, 0);
  CRect rc;
  GetClientRect(&rc);
  rc.DeflateRect(1, 1);
  ClientToScreen(&rc);
  auto* popup = new CMyXTColorPopup(TRUE, 0);
  // The pop-up gets the button's rectangle in screen coordinates. It is deleted here only if
  // Create fails; after success this method keeps no pointer to it.
  if (!popup->Create(rc, this, 64, palette, GetColor(), GetDefaultColor())) {
    delete popup;
    return 0;
  }
  popup->SetFocus();
  return 1;
}

LRESULT CGoxColorPicker::OnColorChosen(WPARAM colour, LPARAM) {
  OnPopupClosed(TRUE, static_cast<COLORREF>(colour));
  return 0;
}

LRESULT CGoxColorPicker::OnColorCancelled(WPARAM, LPARAM) {
  OnPopupClosed(FALSE, 0);
  return 0;
}

CToolColorDlg::CToolColorDlg(CWnd* parent) : CDialog(kTemplate, parent) { RegisterTemplates(); }

void CToolColorDlg::SetColors(const CToolObject& style) {
  // The setters belong before the window is created, since OnInitDialog reads their members once.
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
  // A colour of -1 means none was set: the picker shows the default, but m_crLine stays -1, so
  // GetColors hands -1 back unless the user picks a colour. The fill works the same way.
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
    // With the fill locked m_crFill keeps the value from SetColors, so GetColors returns it
    // unchanged.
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
