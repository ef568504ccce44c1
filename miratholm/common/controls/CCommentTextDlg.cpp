#include "miratholm/common/controls/CCommentTextDlg.h"

#include <cstdlib>

#include "platform/controls/commctrl.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CImageList.h"
#include "platform/mfc/DDX.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"
#include "clientlibs/goxCommon/goxCommon.h"

namespace {

constexpr UINT kPlaceholderText = 60325;
constexpr UINT kEmptyTextMessage = 35088;
constexpr int kMaxTextLength = 512;
constexpr COLORREF kImageMask = RGB(0, 0, 255);
const char* const kFontSizes[] = {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"};

// a * b / c rounded half away from zero.
int ScaleRounded(int a, int b, int c) {
  if (c == 0) return -1;
  long long n = static_cast<long long>(a) * b;
  long long q = (2 * (n < 0 ? -n : n) + (c < 0 ? -c : c)) / (2LL * (c < 0 ? -c : c));
  return static_cast<int>(((n < 0) != (c < 0)) ? -q : q);
}

// The dialog's layout and its two toolbars, registered once under their resource numbers.
void RegisterResources() {
  static const bool registered = [] {
    CImageButtonBar::RegisterToolBarResource(IDR_COMMENT_STYLE_BAR, {ID_COMMENT_BOLD, ID_COMMENT_ITALIC, ID_COMMENT_UNDERLINE},
                                             CSize(20, 15));
    CImageButtonBar::RegisterToolBarResource(IDR_COMMENT_ALIGN_BAR, {25010, 25011, 25012}, CSize(22, 16));
    // The size combo comes first in the tab order, so the dialog opens with the placeholder shown.
    DialogTemplate t(0, 0, 236, 134, ACP("註解文字"), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    t.Font(9, "MS Shell Dlg")
        .ComboBox(IDC_COMMENT_FONT_SIZE, 7, 7, 36, 120, CBS_DROPDOWN | WS_VSCROLL)
        .EditText(IDC_COMMENT_TEXT_EDIT, 7, 26, 222, 80,
                  ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER)
        .PushButton(ID_COMMENT_APPLY, ACP("套用"), 7, 113, 50, 14)
        .DefPushButton(IDOK, ACP("確定"), 125, 113, 50, 14)
        .PushButton(IDCANCEL, ACP("取消"), 179, 113, 50, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_COMMENT_TEXT), t) != FALSE;
  }();
  (void)registered;
}

// The edit box draws transparently: when it scrolls, the dialog repaints it. The hook is a
// thread hook of the UI thread while a dialog is open; it tells only that dialog.
HHOOK g_hScrollHook = nullptr;
HWND g_hScrollDialog = nullptr;

LRESULT CALLBACK ScrollHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode == HC_ACTION) {
    const auto* ret = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (ret && ret->message == WM_VSCROLL) {
      HWND parent = ::GetParent(ret->hwnd);
      if (parent && parent == g_hScrollDialog) ::PostMessage(parent, WM_COMMENT_PREVIEW, 0, 0);
    }
  }
  return ::CallNextHookEx(g_hScrollHook, nCode, wParam, lParam);
}

void RemoveScrollHook() {
  if (g_hScrollHook) ::UnhookWindowsHookEx(g_hScrollHook);
  g_hScrollHook = nullptr;
  g_hScrollDialog = nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CCommentTextDlg, CDialog)
  ON_COMMAND_RANGE(ID_COMMENT_BOLD, ID_COMMENT_UNDERLINE, OnStyle)
  ON_UPDATE_COMMAND_UI_RANGE(ID_COMMENT_BOLD, ID_COMMENT_UNDERLINE, OnUpdateStyle)
  ON_COMMAND_RANGE(ID_COMMENT_ALIGN_FIRST, ID_COMMENT_ALIGN_LAST, OnAlign)
  ON_UPDATE_COMMAND_UI_RANGE(ID_COMMENT_ALIGN_FIRST, ID_COMMENT_ALIGN_LAST, OnUpdateAlign)
  ON_BN_CLICKED(ID_COMMENT_APPLY, OnApply)
  ON_EN_SETFOCUS(IDC_COMMENT_TEXT_EDIT, OnEditSetFocus)
  ON_EN_CHANGE(IDC_COMMENT_TEXT_EDIT, OnEditChange)
  ON_EN_HSCROLL(IDC_COMMENT_TEXT_EDIT, OnEditScroll)
  ON_EN_VSCROLL(IDC_COMMENT_TEXT_EDIT, OnEditScroll)
  ON_CBN_SELENDOK(IDC_COMMENT_FONT_SIZE, OnFontSizeSelEndOk)
  ON_MESSAGE(WM_SWATCH_COLOR_CHANGED, OnColorChanged)
  ON_MESSAGE(WM_COMMENT_PREVIEW, OnPreview)
  ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
  ON_WM_CTLCOLOR()
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CCommentTextDlg::CCommentTextDlg(CWnd* pParent) : CDialog(IDD_COMMENT_TEXT, pParent) {
  RegisterResources();
  m_strText.LoadString(kPlaceholderText);
}

CCommentTextDlg::~CCommentTextDlg() = default;

void CCommentTextDlg::SetColor(COLORREF crColor) {
  m_colorButton.SetColor(crColor);
  m_crText = crColor;
}

void CCommentTextDlg::SetFontSize(int nSize) {
  m_nFontSize = nSize;
  m_strFontSize.Format("%d", nSize);
}

void CCommentTextDlg::SetText(const CString& strText) {
  m_strText = strText;
  m_bPlaceholder = FALSE;
}

int CCommentTextDlg::GetFontSize() const { return std::atoi(m_strFontSize); }

void CCommentTextDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_COMMENT_TEXT_EDIT, m_strText);
  DDX_CBString(pDX, IDC_COMMENT_FONT_SIZE, m_strFontSize);
}

BOOL CCommentTextDlg::OnInitDialog() {
  if (auto* sizes = static_cast<CComboBox*>(GetDlgItem(IDC_COMMENT_FONT_SIZE)))
    for (const char* size : kFontSizes) sizes->AddString(size);
  CDialog::OnInitDialog();
  // From here on a change of the text is the user's (the first exchange above fills the boxes).
  m_bInitialized = TRUE;

  // The two toolbars and the colour button.
  if (!m_styleBar.Create(this, WS_VISIBLE, AFX_IDW_TOOLBAR, TRUE) || !m_styleBar.LoadToolBar(IDR_COMMENT_STYLE_BAR) ||
      !m_alignBar.Create(this, WS_VISIBLE, AFX_IDW_TOOLBAR, TRUE) || !m_alignBar.LoadToolBar(IDR_COMMENT_ALIGN_BAR) ||
      !m_colorButton.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, IDC_COMMENT_COLOR))
    return -1;
  struct BarImages { CImageButtonBar* bar; UINT bitmap; CSize image; };
  for (const BarImages& b : {BarImages{&m_styleBar, IDR_COMMENT_STYLE_BAR, CSize(20, 15)},
                             BarImages{&m_alignBar, IDR_COMMENT_ALIGN_BAR, CSize(22, 16)}}) {
    CImageList images;
    if (!images.Create(b.bitmap, b.image.cx, 1, kImageMask)) return -1;
    b.bar->SetImageList(images.Detach());
    CRect first;
    b.bar->GetItemRect(0, &first);
    b.bar->SetSizes(first.Size(), b.image);
  }

  // Toolbars and colour button in a row right of the size combo, as high as it.
  CWnd* combo = GetDlgItem(IDC_COMMENT_FONT_SIZE);
  if (!combo) return -1;
  CRect r;
  combo->GetWindowRect(&r);
  ScreenToClient(&r);
  const int h = r.Height();
  m_styleBar.SetWindowPos(nullptr, r.right + 5, r.top, 93, h, SWP_NOZORDER | SWP_NOACTIVATE);
  m_alignBar.SetWindowPos(nullptr, r.right + 103, r.top, 98, h, SWP_NOZORDER | SWP_NOACTIVATE);
  m_colorButton.SetWindowPos(nullptr, r.right + 201, r.top, 50, h, SWP_NOZORDER | SWP_NOACTIVATE);

  SendDlgItemMessage(IDC_COMMENT_TEXT_EDIT, EM_LIMITTEXT, kMaxTextLength, 0);
  BuildFont();
  PostMessage(WM_COMMENT_PREVIEW, 0, 0);
  RemoveScrollHook();
  g_hScrollHook = ::SetWindowsHookEx(WH_CALLWNDPROCRET, ScrollHookProc, nullptr, ::GetCurrentThreadId());
  g_hScrollDialog = m_hWnd;
  m_bHookInstalled = g_hScrollHook != nullptr;
  return TRUE;
}

void CCommentTextDlg::BuildFont() {
  LOGFONT lf = {};
  {
    CClientDC dc(this);
    lf.lfHeight = -ScaleRounded(m_nFontSize, dc.GetDeviceCaps(LOGPIXELSY), 72);
  }
  lf.lfWeight = (m_nStyleFlags & kCommentBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (m_nStyleFlags & kCommentItalic) ? TRUE : FALSE;
  lf.lfUnderline = (m_nStyleFlags & kCommentUnderline) ? TRUE : FALSE;
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&lf);
}

void CCommentTextDlg::UpdatePreview(BOOL bNotify) {
  CWnd* edit = GetDlgItem(IDC_COMMENT_TEXT_EDIT);
  if (!edit) return;
  BuildFont();
  edit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), TRUE);
  edit->Invalidate(TRUE);
  edit->UpdateWindow();
  UpdateData(TRUE);
  if (bNotify && !m_bPlaceholder && m_pTool)
    m_pTool->ApplyCommentStyle(m_pChart, m_strText, std::atoi(m_strFontSize), m_nAlignment, m_colorButton.GetColor(),
                               m_nStyleFlags, m_nCommentIndex);
}

void CCommentTextDlg::OnStyle(UINT nID) {
  static const int kBits[] = {kCommentBold, kCommentItalic, kCommentUnderline};
  m_nStyleFlags ^= kBits[nID - ID_COMMENT_BOLD];
  UpdatePreview(TRUE);
}

void CCommentTextDlg::OnUpdateStyle(CCmdUI* pCmdUI) {
  static const int kBits[] = {kCommentBold, kCommentItalic, kCommentUnderline};
  pCmdUI->SetCheck((m_nStyleFlags & kBits[pCmdUI->m_nID - ID_COMMENT_BOLD]) != 0 ? 1 : 0);
}

void CCommentTextDlg::OnAlign(UINT nID) {
  const int alignment = static_cast<int>(nID - ID_COMMENT_ALIGN_FIRST);
  // The button of the current alignment turns it back to the first.
  m_nAlignment = alignment == m_nAlignment ? 0 : alignment;
  UpdatePreview(TRUE);
}

void CCommentTextDlg::OnUpdateAlign(CCmdUI* pCmdUI) {
  pCmdUI->SetCheck(static_cast<int>(pCmdUI->m_nID - ID_COMMENT_ALIGN_FIRST) == m_nAlignment ? 1 : 0);
}

void CCommentTextDlg::OnApply() {
  if (m_bPlaceholder) {
    SetDlgItemText(IDC_COMMENT_TEXT_EDIT, "");
    m_bPlaceholder = FALSE;
  }
  UpdateData(TRUE);
  if (m_pTool)
    m_pTool->ApplyCommentStyle(m_pChart, m_strText, std::atoi(m_strFontSize), m_nAlignment, m_colorButton.GetColor(),
                               m_nStyleFlags, m_nCommentIndex);
}

void CCommentTextDlg::OnEditSetFocus() {
  if (!m_bPlaceholder) return;
  m_strText.Empty();
  SetDlgItemText(IDC_COMMENT_TEXT_EDIT, "");
  m_bPlaceholder = FALSE;
  UpdatePreview(TRUE);
}

void CCommentTextDlg::OnEditChange() {
  if (m_bInitialized) UpdatePreview(TRUE);
}

void CCommentTextDlg::OnEditScroll() { PostMessage(WM_COMMENT_PREVIEW, 0, 0); }

void CCommentTextDlg::OnFontSizeSelEndOk() {
  UpdateData(TRUE);
  auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_COMMENT_FONT_SIZE));
  int sel = combo ? combo->GetCurSel() : CB_ERR;
  if (sel != CB_ERR) {
    combo->GetLBText(sel, m_strFontSize);
    m_nFontSize = std::atoi(m_strFontSize);
  }
  PostMessage(WM_COMMENT_PREVIEW, 1, 0);
}

LRESULT CCommentTextDlg::OnColorChanged(WPARAM wParam, LPARAM) {
  m_crText = static_cast<COLORREF>(wParam);
  UpdatePreview(TRUE);
  return 1;
}

LRESULT CCommentTextDlg::OnPreview(WPARAM wParam, LPARAM) {
  UpdatePreview(static_cast<BOOL>(wParam));
  return 1;
}

HBRUSH CCommentTextDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH brush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  if (pWnd && pWnd->GetDlgCtrlID() == static_cast<int>(IDC_COMMENT_TEXT_EDIT)) {
    pDC->SetTextColor(m_crText);
    pDC->SetBkMode(TRANSPARENT);
  }
  return brush;
}

LRESULT CCommentTextDlg::OnKickIdle(WPARAM, LPARAM) {
  if (m_styleBar.GetSafeHwnd()) m_styleBar.UpdateButtons(this);
  if (m_alignBar.GetSafeHwnd()) m_alignBar.UpdateButtons(this);
  return 0;
}

BOOL CCommentTextDlg::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
  auto* info = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
  UINT_PTR id = pNMHDR->idFrom;
  if (info->uFlags & TTF_IDISHWND) id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
  if (id == 0) return FALSE;
  CString full, tip;
  if (full.LoadString(static_cast<UINT>(id))) {
    int newline = full.Find('\n');
    if (newline >= 0) tip = full.Mid(newline + 1);
  }
  lstrcpynA(info->szText, tip, static_cast<int>(sizeof(info->szText)));
  info->lpszText = info->szText;
  if (pResult) *pResult = 0;
  ::SetWindowPos(pNMHDR->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE);
  return TRUE;
}

void CCommentTextDlg::OnOK() {
  if (m_bPlaceholder) {
    m_strText.Empty();
    SetDlgItemText(IDC_COMMENT_TEXT_EDIT, "");
    m_bPlaceholder = FALSE;
  }
  UpdateData(TRUE);
  if (m_strText.IsEmpty()) {
    goxShowMessage(m_hWnd, kEmptyTextMessage);
    return;
  }
  // The comment is typed in the user's layout; the chart's keys expect the US one again.
  LoadKeyboardLayout("00000409", KLF_ACTIVATE);
  CDialog::OnOK();
}

void CCommentTextDlg::OnCancel() {
  LoadKeyboardLayout("00000409", KLF_ACTIVATE);
  CDialog::OnCancel();
}

void CCommentTextDlg::OnDestroy() {
  CDialog::OnDestroy();
  if (m_styleBar.GetSafeHwnd()) m_styleBar.DestroyWindow();
  if (m_alignBar.GetSafeHwnd()) m_alignBar.DestroyWindow();
  if (m_colorButton.GetSafeHwnd()) m_colorButton.DestroyWindow();
  m_font.DeleteObject();
  if (m_bHookInstalled && g_hScrollDialog == m_hWnd) RemoveScrollHook();
  m_bHookInstalled = FALSE;
  m_bInitialized = FALSE;
}
