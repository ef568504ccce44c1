// CPropertySheet: the sheet's window and its controls, page changes, OK, Apply and Cancel, the
// wizard's buttons, and the PSM_ messages.
#include "platform/mfc/CPropertySheet.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/controls/commctrl.h"
#include "platform/mfc/CTabCtrl.h"
#include "platform/mfc/CWinApp.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/resstrings.h"

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
  ON_MESSAGE(PSM_SETCURSEL, OnSetCurSel)
  ON_MESSAGE(PSM_SETCURSELID, OnSetCurSelId)
  ON_MESSAGE(PSM_REMOVEPAGE, OnRemovePage)
  ON_MESSAGE(PSM_CHANGED, OnChanged)
  ON_MESSAGE(PSM_UNCHANGED, OnUnchanged)
  ON_MESSAGE(PSM_CANCELTOCLOSE, OnCancelToClose)
  ON_MESSAGE(PSM_QUERYSIBLINGS, OnQuerySiblings)
  ON_MESSAGE(PSM_APPLY, OnApplyNow)
  ON_MESSAGE(PSM_SETTITLEA, OnSetTitleMsg)
  ON_MESSAGE(PSM_SETWIZBUTTONS, OnSetWizButtons)
  ON_MESSAGE(PSM_PRESSBUTTON, OnPressButton)
  ON_MESSAGE(PSM_SETFINISHTEXTA, OnSetFinishTextMsg)
  ON_MESSAGE(PSM_GETTABCONTROL, OnGetTabControl)
  ON_MESSAGE(PSM_ISDIALOGMESSAGE, OnIsDialogMessage)
  ON_MESSAGE(PSM_GETCURRENTPAGEHWND, OnGetCurrentPageHwnd)
END_MESSAGE_MAP()

namespace {

// Layout in dialog units of the sheet's font: margins, buttons and the space between them.
constexpr int kMargin = 7, kButtonCx = 50, kButtonCy = 14, kButtonGap = 4;

CString PlatformText(UINT id, const char* fallback) {
  std::string_view text;
  // Copied by length, since a string_view need not end in a zero.
  if (FindResourceString(id, &text)) return CString(text.data(), static_cast<int>(text.size()));
  return fallback;
}

void SetButtonDefault(HWND h, bool isDefault) {
  if (h == nullptr) return;
  DWORD st = static_cast<DWORD>(::GetWindowLongA(h, GWL_STYLE));
  DWORD type = isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  // The low four bits of the style hold the button type, and the message goes out only when that
  // changes. A visible default button with style 0x50010001 that is to become plain has type 1 and
  // not 0, so 0x0000 is sent: the other low-word bits with the new type.
  if ((st & 0x0F) != type) ::SendMessageA(h, 0x00F4 /* BM_SETSTYLE */, (st & 0xFFF0 & 0xFFFF) | type, TRUE);
}

}  // namespace

// ---- Construction -------------------------------------------------------------------------------

CPropertySheet::CPropertySheet() { CommonConstruct(nullptr, 0); }

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) {
  CommonConstruct(pParentWnd, iSelectPage);
  m_strCaption.LoadString(nIDCaption);
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) {
  CommonConstruct(pParentWnd, iSelectPage);
  m_strCaption = pszCaption != nullptr ? pszCaption : "";
}

void CPropertySheet::Construct(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) {
  CommonConstruct(pParentWnd, iSelectPage);
  m_strCaption.LoadString(nIDCaption);
}

void CPropertySheet::Construct(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) {
  CommonConstruct(pParentWnd, iSelectPage);
  m_strCaption = pszCaption != nullptr ? pszCaption : "";
}

// Sets up the header and the run state but leaves m_pages alone, so pages added earlier survive a
// later Construct. The start page is stored unchecked because the pages are usually added
// afterwards; OnInitDialog falls back to page 0 when it is out of range.
void CPropertySheet::CommonConstruct(CWnd* pParentWnd, UINT iSelectPage) {
  std::memset(&m_psh, 0, sizeof m_psh);
  m_psh.dwSize = sizeof m_psh;
  m_psh.dwFlags = PSH_PROPSHEETPAGE;
  m_psh.nStartPage = iSelectPage;
  m_pParentWnd = pParentWnd;
  m_bModeless = FALSE;
  m_hWndTop = nullptr;
}

CPropertySheet::~CPropertySheet() {
  if (m_hWnd != nullptr) DestroyWindow();
}

// ---- Running ------------------------------------------------------------------------------------

BOOL CPropertySheet::CreateSheet(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle) {
  if (m_hWnd != nullptr) {
    ::SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  // Clears what an earlier run left, so one object can be shown again. It has to happen before the
  // window is made, because WM_INITDIALOG arrives during creation and ChangePage refuses while
  // m_bEnded is set. m_dwWizButtons is kept, as it may have been set ahead of the window.
  m_bEnded = FALSE;
  m_bCancelToClose = FALSE;
  m_nCurPage = -1;
  m_hWndTab = nullptr;
  // The sheet speaks in the font of its first page, so their dialog units agree.
  WORD pointSize = 9;
  CString face = "MS Shell Dlg";
  if (GetPageCount() > 0) {
    HINSTANCE hInst;
    LPCDLGTEMPLATE t = GetPage(0)->OriginalTemplate(&hInst);
    DialogTemplateSummary sum;
    // A template without a font reports size 0 and leaves the defaults in force.
    if (t != nullptr && DialogReadTemplate(t, &sum) && sum.pointSize != 0) {
      pointSize = sum.pointSize;
      face = sum.face;
    }
  }
  // The template has no controls and only a provisional size: BuildControls adds the controls and
  // Layout sets the real size, both during WM_INITDIALOG.
  DialogTemplate t(0, 0, 100, 60, m_strCaption, dwStyle | DS_3DLOOK, dwExStyle | WS_EX_CONTROLPARENT);
  t.Font(pointSize, face);
  m_sheetTemplate.assign(reinterpret_cast<const BYTE*>(t.Get()), reinterpret_cast<const BYTE*>(t.Get()) + t.Size());
  return AfxCreateDlgIndirect(this, reinterpret_cast<LPCDLGTEMPLATE>(m_sheetTemplate.data()), pParentWnd,
                              AfxGetResourceHandle());
}

// Runs the sheet until EndSheet and returns its result, or -1 if the window already exists, cannot
// be made or a CException comes out of the run. The window is destroyed before returning, while
// the page objects and their data remain for the caller to read.
INT_PTR CPropertySheet::DoModal() {
  if (m_hWnd != nullptr) return -1;
  CWnd* pParent = CWnd::GetSafeOwner(m_pParentWnd, &m_hWndTop);
  HWND hWndParent = pParent != nullptr ? pParent->m_hWnd : nullptr;
  BOOL bEnableParent = FALSE;
  // Only a parent disabled here is enabled again below, so one that was already disabled by
  // something else stays that way.
  if (hWndParent != nullptr && ::IsWindowEnabled(hWndParent)) {
    ::EnableWindow(hWndParent, FALSE);
    bEnableParent = TRUE;
  }
  m_bModeless = FALSE;
  m_nModalResult = -1;
  // Set before the window is made: pages test this flag in PSN_SETACTIVE, and without it the first
  // page would be refused.
  m_nFlags |= WF_CONTINUEMODAL;
  INT_PTR nResult = -1;
  try {
    if (CreateSheet(pParent, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0)) {
      // A page may end the sheet while it is still being created. EndModalLoop has then cleared
      // the flag, and the stored result is returned without running a loop.
      nResult = (m_nFlags & WF_CONTINUEMODAL) ? RunModalLoop(MLF_SHOWONIDLE) : m_nModalResult;
    }
  } catch (CException* e) {
    e->Delete();
    nResult = -1;
  }
  m_nFlags &= ~(WF_CONTINUEMODAL | WF_MODALLOOP);
  // As for dialogs: the owner first, so the activation goes back to it when the sheet hides.
  if (bEnableParent) ::EnableWindow(hWndParent, TRUE);
  if (m_hWnd != nullptr)
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  HWND hActive = ::GetActiveWindow();
  // Activation moves to the owner only if the sheet or no window has it, so another window the
  // user has turned to is not disturbed.
  if (hWndParent != nullptr && ::IsWindowEnabled(hWndParent) && (hActive == m_hWnd || hActive == nullptr))
    ::SetActiveWindow(hWndParent);
  DestroyWindow();
  // GetSafeOwner may have disabled a top-level window as well and left its handle in m_hWndTop;
  // this undoes that.
  if (m_hWndTop != nullptr && ::IsWindow(m_hWndTop)) ::EnableWindow(m_hWndTop, TRUE);
  m_hWndTop = nullptr;
  return nResult;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle) {
  // The default style includes WS_VISIBLE, which DoModal leaves out because its loop shows the
  // sheet once it is idle.
  if (dwStyle == (DWORD)-1) dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
  if (pParentWnd == nullptr) pParentWnd = m_pParentWnd;
  // Must be set before creation: pages would otherwise take the missing modal flag for a sheet
  // that is over and refuse to be shown.
  m_bModeless = TRUE;
  return CreateSheet(pParentWnd, dwStyle, dwExStyle);
}

BOOL CPropertySheet::ContinueModal() { return CWnd::ContinueModal() && !m_bEnded; }

void CPropertySheet::EndDialog(int nEndID) { EndSheet(nEndID); }

// Ends either kind of sheet. m_bEnded comes first, so that page changes and button commands
// arriving from now on are turned away. A modeless sheet is destroyed on the spot, so callers must
// not use its window afterwards; a modal one is destroyed by DoModal.
void CPropertySheet::EndSheet(int nResult) {
  m_bEnded = TRUE;
  m_nModalResult = nResult;
  if (m_bModeless) {
    DestroyWindow();
    return;
  }
  EndModalLoop(nResult);
}

// ---- Setting up ---------------------------------------------------------------------------------

HWND CPropertySheet::Button(int nID) const { return m_hWnd != nullptr ? ::GetDlgItem(m_hWnd, nID) : nullptr; }

// Makes the controls at zero size, for Layout to place. Buttons that are not wanted are still
// created, only without WS_VISIBLE, so that Button finds them and later messages can show them. A
// wizard too gets a tab strip, a hidden one, which marks the place of the pages in the tab order.
void CPropertySheet::BuildControls() {
  HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  HINSTANCE hInst = AfxGetResourceHandle();
  bool wizard = IsWizard();
  auto make = [&](LPCSTR cls, LPCSTR text, DWORD style, int id) {
    HWND h = ::CreateWindowExA(WS_EX_NOPARENTNOTIFY, cls, text, WS_CHILD | style, 0, 0, 0, 0, m_hWnd,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), hInst, nullptr);
    if (h == nullptr) return h;
    // In the order made: the tab order of the sheet.
    ::SetWindowPos(h, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOREDRAW);
    if (font != nullptr) ::SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return h;
  };
  m_hWndTab = make(WC_TABCONTROLA, "", WS_TABSTOP | WS_CLIPSIBLINGS | TCS_TABS | (wizard ? 0 : WS_VISIBLE),
                   AFX_IDC_TAB_CONTROL);
  if (wizard) {
    make(WC_STATICA, "", SS_ETCHEDHORZ | WS_VISIBLE, AFX_IDC_SUNKEN_LINE);
    make(WC_BUTTONA, PlatformText(IDS_PLATFORM_WIZBACK, "< &Back"), WS_TABSTOP | WS_VISIBLE | BS_PUSHBUTTON, ID_WIZBACK);
    make(WC_BUTTONA, PlatformText(IDS_PLATFORM_WIZNEXT, "&Next >"), WS_TABSTOP | WS_VISIBLE | BS_DEFPUSHBUTTON, ID_WIZNEXT);
    make(WC_BUTTONA, PlatformText(IDS_PLATFORM_WIZFINISH, "Finish"), WS_TABSTOP | BS_PUSHBUTTON, ID_WIZFINISH);
    make(WC_BUTTONA, PlatformText(IDS_PLATFORM_CANCEL, "Cancel"), WS_TABSTOP | WS_VISIBLE | BS_PUSHBUTTON, IDCANCEL);
  } else {
    make(WC_BUTTONA, PlatformText(IDS_PLATFORM_OK, "OK"), WS_TABSTOP | WS_VISIBLE | BS_DEFPUSHBUTTON, IDOK);
    make(WC_BUTTONA, PlatformText(IDS_PLATFORM_CANCEL, "Cancel"), WS_TABSTOP | WS_VISIBLE | BS_PUSHBUTTON, IDCANCEL);
    // Apply waits for a page's SetModified.
    make(WC_BUTTONA, PlatformText(IDS_PLATFORM_APPLY, "&Apply"),
         WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON | ((m_psh.dwFlags & PSH_NOAPPLYNOW) ? 0 : WS_VISIBLE), ID_APPLY_NOW);
  }
  make(WC_BUTTONA, PlatformText(IDS_PLATFORM_HELP, "Help"),
       WS_TABSTOP | BS_PUSHBUTTON | ((m_psh.dwFlags & PSH_HASHELP) ? WS_VISIBLE : 0), IDHELP);
  // Pages added before the window existed get their tabs here; AddPage sees to later ones.
  for (int i = 0; i < GetPageCount(); ++i) InsertTab(i, GetPage(i));
}

// Keeps tab number and page number the same, which TCM_SETCURSEL and TCM_GETCURSEL elsewhere
// depend on.
void CPropertySheet::InsertTab(int nIndex, CPropertyPage* pPage) {
  if (m_hWndTab == nullptr || pPage == nullptr) return;
  CString caption = pPage->TabCaption();
  // TCITEMA wants a writable text pointer, hence GetBuffer, with ReleaseBuffer once the control
  // has been sent the text.
  TCITEMA it = {TCIF_TEXT | TCIF_PARAM, 0, 0, caption.GetBuffer(), 0, -1, 0};
  ::SendMessageA(m_hWndTab, TCM_INSERTITEMA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&it));
  caption.ReleaseBuffer();
}

// Sizes the sheet from the inside out: the largest page, the tab strip or separator line around
// it, the row of buttons, and last the window. It leaves the page rectangle in m_rcPage and moves
// pages that already have windows into it.
void CPropertySheet::Layout() {
  bool wizard = IsWizard();
  // The largest page, in dialog units of the sheet's font.
  int cx = 0, cy = 0;
  for (int i = 0; i < GetPageCount(); ++i) {
    HINSTANCE hInst;
    LPCDLGTEMPLATE t = GetPage(i)->OriginalTemplate(&hInst);
    DialogTemplateSummary sum;
    // A page whose template cannot be read adds nothing to the size.
    if (t != nullptr && DialogReadTemplate(t, &sum)) {
      cx = std::max(cx, sum.cx);
      cy = std::max(cy, sum.cy);
    }
  }
  // MapDialogRect scales left and right by the horizontal unit and top and bottom by the vertical
  // one, so one rectangle can carry both margins and the button size. With base units of 8 by 16
  // pixels the margin becomes 14 each way, a button 100 by 28 and the gap 8.
  RECT page = {0, 0, cx, cy}, unit = {kMargin, kMargin, kButtonCx, kButtonCy}, gap = {kButtonGap, 0, 0, 0};
  ::MapDialogRect(m_hWnd, &page);
  ::MapDialogRect(m_hWnd, &unit);
  ::MapDialogRect(m_hWnd, &gap);
  const int mx = unit.left, my = unit.top, bw = unit.right, bh = unit.bottom, bg = gap.left;
  const int pw = page.right, ph = page.bottom;

  // The buttons, right to left, each with the gap it keeps to its left neighbour.
  struct Slot {
    int id;
    int gapLeft;
  };
  std::vector<Slot> row;
  int clientW, rowTop;
  if (!wizard) {
    RECT display = {mx, my, mx + pw, my + ph};
    RECT tab = display;
    if (m_hWndTab != nullptr) ::SendMessageA(m_hWndTab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&tab));
    // The strip's outer rectangle was worked out around the page and may start outside the margin,
    // so both are shifted together. With margins of 14 and a strip from (10, -10), the shift is 4
    // and 24: the strip starts at (14, 14) and the page at (18, 38).
    int dx = mx - tab.left, dy = my - tab.top;
    m_rcPage = RECT{display.left + dx, display.top + dy, display.right + dx, display.bottom + dy};
    RECT tabAt = {tab.left + dx, tab.top + dy, tab.right + dx, tab.bottom + dy};
    if (m_hWndTab != nullptr)
      ::SetWindowPos(m_hWndTab, nullptr, tabAt.left, tabAt.top, tabAt.right - tabAt.left, tabAt.bottom - tabAt.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    // Listed from the right edge inwards, so OK ends up leftmost. Hidden buttons are left out and
    // the others close up.
    for (int id : {IDHELP, ID_APPLY_NOW, IDCANCEL, IDOK})
      if (::GetWindowLongA(Button(id), GWL_STYLE) & WS_VISIBLE) row.push_back({id, bg});
    clientW = tabAt.right + mx;
    rowTop = tabAt.bottom + my;
  } else {
    m_rcPage = RECT{mx, my, mx + pw, my + ph};
    bool hasFinish = (m_psh.dwFlags & PSH_WIZARDHASFINISH) != 0;
    if (::GetWindowLongA(Button(IDHELP), GWL_STYLE) & WS_VISIBLE) row.push_back({IDHELP, bg});
    // Cancel keeps a whole margin to its left, setting it apart from the buttons that move through
    // the wizard.
    row.push_back({IDCANCEL, mx});
    if (hasFinish) row.push_back({ID_WIZFINISH, bg});
    row.push_back({ID_WIZNEXT, 0});  // Back and Next touch
    row.push_back({ID_WIZBACK, 0});
    int rowW = 0;
    for (const Slot& s : row) rowW += bw + s.gapLeft;
    // The wider of the page and the button row decides the width.
    clientW = std::max(m_rcPage.right + mx, rowW + mx);
    int lineY = m_rcPage.bottom + my;
    ::SetWindowPos(Button(AFX_IDC_SUNKEN_LINE), nullptr, mx, lineY, clientW - 2 * mx, 2, SWP_NOZORDER | SWP_NOACTIVATE);
    rowTop = lineY + 2 + my;
  }
  // In a wizard 428 wide with margin 14 and buttons of 100, Cancel goes to 314, Next to 200 after
  // the margin, and Back to 100, touching Next.
  int x = clientW - mx;
  for (const Slot& s : row) {
    x -= bw;
    ::SetWindowPos(Button(s.id), nullptr, x, rowTop, bw, bh, SWP_NOZORDER | SWP_NOACTIVATE);
    // Without PSH_WIZARDHASFINISH, Finish takes Next's place when it is asked for.
    if (s.id == ID_WIZNEXT && !(m_psh.dwFlags & PSH_WIZARDHASFINISH))
      ::SetWindowPos(Button(ID_WIZFINISH), nullptr, x, rowTop, bw, bh, SWP_NOZORDER | SWP_NOACTIVATE);
    x -= s.gapLeft;
  }
  // Turns the client size into a window size, adding the frame and caption that the sheet's styles
  // call for.
  RECT win = {0, 0, clientW, rowTop + bh + my};
  ::AdjustWindowRectEx(&win, GetStyle(), FALSE, GetExStyle());
  SetWindowPos(nullptr, 0, 0, win.right - win.left, win.bottom - win.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (int i = 0; i < GetPageCount(); ++i)
    if (HWND h = GetPage(i)->m_hWnd)
      ::SetWindowPos(h, nullptr, m_rcPage.left, m_rcPage.top, m_rcPage.right - m_rcPage.left,
                     m_rcPage.bottom - m_rcPage.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CPropertySheet::HandleInitDialog(WPARAM, LPARAM) {
  // The controls are made before the virtual OnInitDialog runs, so an override finds the tab strip
  // and buttons in place.
  BuildControls();
  if (m_hWndTab == nullptr && !IsWizard()) {
    // No tab strip, no way between the pages: the sheet cannot run.
    EndSheet(-1);
    return FALSE;
  }
  return OnInitDialog();
}

BOOL CPropertySheet::OnInitDialog() {
  // Has to precede the first ChangePage, which places the new page by the strip or by m_rcPage.
  Layout();
  // Applies the buttons chosen through SetWizardButtons before there was a window.
  if (IsWizard()) OnSetWizButtons(0, static_cast<LPARAM>(m_dwWizButtons));
  UpdateDefaultButton();
  int start = static_cast<int>(m_psh.nStartPage);
  if (start < 0 || start >= GetPageCount()) start = 0;
  // In a wizard the direction 1 lets a start page that refuses be passed over for the next; in a
  // tabbed sheet the refusal leaves no page shown.
  if (GetPageCount() > 0) ChangePage(start, IsWizard() ? 1 : 0, TRUE);
  if (!(GetStyle() & WS_CHILD)) CenterWindow();
  return TRUE;
}

// ---- Pages --------------------------------------------------------------------------------------

int CPropertySheet::GetPageCount() const { return static_cast<int>(m_pages.GetSize()); }

CPropertyPage* CPropertySheet::GetPage(int nPage) const {
  // An index out of range gives null, so with m_nCurPage at -1 there is simply no active page.
  if (nPage < 0 || nPage >= GetPageCount()) return nullptr;
  return static_cast<CPropertyPage*>(m_pages.GetAt(nPage));
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) {
  for (int i = 0; i < GetPageCount(); ++i)
    if (GetPage(i) == pPage) return i;
  return -1;
}

// Before the window exists the answer is the page the sheet will start on.
int CPropertySheet::GetActiveIndex() const {
  return m_hWnd != nullptr ? m_nCurPage : static_cast<int>(m_psh.nStartPage);
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(GetActiveIndex()); }

// The sheet keeps only the pointer and nothing here deletes it, so the page object must stay alive
// as long as it is in the sheet.
void CPropertySheet::AddPage(CPropertyPage* pPage) {
  if (pPage == nullptr) return;
  m_pages.Add(pPage);
  if (m_hWnd == nullptr) return;
  InsertTab(GetPageCount() - 1, pPage);
  // The first page of a sheet already running is shown at once, as there is nothing to leave.
  if (GetPageCount() == 1) ChangePage(0, 0, TRUE);
}

void CPropertySheet::RemovePage(CPropertyPage* pPage) {
  int i = GetPageIndex(pPage);
  if (i >= 0) RemovePage(i);
}

// Does its work in the old numbering until RemoveAt: a neighbour is shown, the page's window and
// tab go, and only then do the indices shift.
void CPropertySheet::RemovePage(int nPage) {
  CPropertyPage* pPage = GetPage(nPage);
  if (pPage == nullptr) return;
  if (m_hWnd != nullptr) {
    if (nPage == m_nCurPage) {
      // The neighbour comes first; the page going away is not asked whether it may.
      int other = nPage + 1 < GetPageCount() ? nPage + 1 : nPage - 1;
      // With no neighbour, or none willing to be shown, the sheet is left without a current page.
      if (other < 0 || !ChangePage(other, 0, TRUE)) m_nCurPage = -1;
    }
    if (pPage->m_hWnd != nullptr) pPage->DestroyWindow();
    if (m_hWndTab != nullptr) ::SendMessageA(m_hWndTab, TCM_DELETEITEM, static_cast<WPARAM>(nPage), 0);
  }
  m_pages.RemoveAt(nPage);
  // With pages 0, 1 and 2 and page 1 current, removing it first shows page 2, which then becomes
  // page 1.
  if (m_nCurPage > nPage) --m_nCurPage;
  if (m_hWnd != nullptr && m_hWndTab != nullptr && m_nCurPage >= 0)
    ::SendMessageA(m_hWndTab, TCM_SETCURSEL, static_cast<WPARAM>(m_nCurPage), 0);
}

BOOL CPropertySheet::SetActivePage(int nPage) {
  // With a window this is a real page change, which the active page can refuse; without one it
  // only picks the start page.
  if (m_hWnd != nullptr) return (BOOL)SendMessage(PSM_SETCURSEL, static_cast<WPARAM>(nPage), 0);
  if (nPage < 0 || nPage >= GetPageCount()) return FALSE;
  m_psh.nStartPage = static_cast<UINT>(nPage);
  return TRUE;
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }

CTabCtrl* CPropertySheet::GetTabControl() const {
  // The framework makes the tab control's objects CTabCtrl (AfxRegisterTempWndClass).
  return static_cast<CTabCtrl*>(CWnd::FromHandle(m_hWndTab));
}

// Finds the page a wizard step or PSM_SETCURSELID names by template id. Pages with a string name
// or a template in memory never match, and -1 means none does.
int CPropertySheet::PageOfTemplate(LRESULT nId) const {
  for (int i = 0; i < GetPageCount(); ++i) {
    LPCSTR name = GetPage(i)->m_psp.pszTemplate;
    if (IS_INTRESOURCE(name) && reinterpret_cast<LRESULT>(name) == nId) return i;
  }
  return -1;
}

LRESULT CPropertySheet::NotifyPage(CPropertyPage* pPage, UINT nCode, LPARAM lParam) {
  // A page without a window answers 0, the same as no objection, so pages that were never shown
  // cannot block OK, Cancel or a page change.
  if (pPage == nullptr || pPage->m_hWnd == nullptr) return 0;
  PSHNOTIFY n = {{m_hWnd, 0, nCode}, lParam};
  return ::SendMessageA(pPage->m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
}

// Where the pages go: the display area of the tab strip as it stands now (a sheet may have
// moved or grown it after the layout), else the laid-out page rectangle, which follows it.
static RECT PageArea(HWND sheet, HWND tab, RECT* laidOut) {
  RECT r;
  // A wizard passes no tab strip and so always gets the laid-out rectangle.
  if (sheet == nullptr || tab == nullptr || !::GetWindowRect(tab, &r)) return *laidOut;
  POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  ::ScreenToClient(sheet, &corners[0]);
  ::ScreenToClient(sheet, &corners[1]);
  r = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  ::SendMessageA(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  *laidOut = r;
  return r;
}

// Makes a page current and returns TRUE if one is shown or it already was. nDirection is the way
// to go on looking when a page refuses, 0 meaning not to look. bLeft TRUE means the old page is
// not asked, because it has agreed already or is going away.
BOOL CPropertySheet::ChangePage(int nPage, int nDirection, BOOL bLeft) {
  int count = GetPageCount();
  if (m_hWnd == nullptr || m_bEnded || nPage < 0 || nPage >= count) return FALSE;
  int old = m_nCurPage;
  CPropertyPage* pOld = GetPage(old);
  // An old page whose window is gone has nothing to be asked or hidden, so it counts as none.
  if (pOld != nullptr && pOld->m_hWnd == nullptr) pOld = nullptr;
  if (pOld != nullptr && nPage == old) return TRUE;
  if (pOld != nullptr && !bLeft && NotifyPage(pOld, PSN_KILLACTIVE)) return FALSE;
  int i = nPage;
  // Pages may send the sheet to one another by template id without end, so the attempts are
  // limited: 8 for three pages.
  for (int tries = 0; tries < 2 * count + 2; ++tries) {
    CPropertyPage* p = GetPage(i);
    if (p == nullptr) break;
    if (p->m_hWnd == nullptr) {
      // Page windows are made only when first needed, which is why much of this class tests m_hWnd
      // before using a page.
      if (!p->CreatePage(this)) break;
      // Putting the page directly behind the strip in Z order gives the tab order strip, page
      // controls, buttons.
      const RECT at = PageArea(m_hWnd, IsWizard() ? nullptr : m_hWndTab, &m_rcPage);
      ::SetWindowPos(p->m_hWnd, m_hWndTab != nullptr ? m_hWndTab : HWND_TOP, at.left, at.top, at.right - at.left,
                     at.bottom - at.top, SWP_NOACTIVATE);
    }
    LRESULT r = NotifyPage(p, PSN_SETACTIVE);
    if (r == 0) {
      ShowPage(i);
      return TRUE;
    }
    if (r != -1) {
      // A template id: that page instead.
      int j = PageOfTemplate(r);
      // An id that names no page, or this same page, counts as consent and page i itself is shown.
      if (j >= 0 && j != i) {
        i = j;
        continue;
      }
      ShowPage(i);
      return TRUE;
    }
    // The page will not be shown: the next one in the direction of travel, if any.
    if (nDirection == 0) break;
    // Going forward from page 0 when page 1 answers -1, this tries page 2; running off either end
    // gives up.
    i += nDirection;
    if (i < 0 || i >= count) break;
  }
  // Nothing to show: the old page stays and hears that it is active again.
  if (pOld != nullptr && !bLeft) NotifyPage(pOld, PSN_SETACTIVE);
  // After a click the strip already marks the new tab, so it is set back to match the page still
  // shown.
  if (m_hWndTab != nullptr && old >= 0) ::SendMessageA(m_hWndTab, TCM_SETCURSEL, static_cast<WPARAM>(old), 0);
  return FALSE;
}

void CPropertySheet::ShowPage(int nPage) {
  CPropertyPage* p = GetPage(nPage);
  if (p == nullptr || p->m_hWnd == nullptr) return;
  CPropertyPage* pOld = GetPage(m_nCurPage);
  HWND focus = ::GetFocus();
  // Has to be worked out before the old page is hidden, because hiding it can move the focus.
  bool focusInOld = pOld != nullptr && pOld != p && pOld->m_hWnd != nullptr &&
                    (focus == pOld->m_hWnd || ::IsChild(pOld->m_hWnd, focus));
  // The new page is shown before the old one is hidden, so the area between is not left empty in
  // the meantime.
  const RECT at = PageArea(m_hWnd, IsWizard() ? nullptr : m_hWndTab, &m_rcPage);
  ::SetWindowPos(p->m_hWnd, m_hWndTab != nullptr ? m_hWndTab : HWND_TOP, at.left, at.top, at.right - at.left,
                 at.bottom - at.top, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  if (pOld != nullptr && pOld != p && pOld->m_hWnd != nullptr) ::ShowWindow(pOld->m_hWnd, SW_HIDE);
  m_nCurPage = nPage;
  // TCM_SETCURSEL sends no TCN_ notifications, so this does not come back into ChangePage.
  if (m_hWndTab != nullptr) ::SendMessageA(m_hWndTab, TCM_SETCURSEL, static_cast<WPARAM>(nPage), 0);
  // A focus that was on the page now hidden goes to the new page's first control.
  focus = ::GetFocus();
  // A focus on the tab strip or a button stays where it is; a wizard also takes charge when no
  // control has the focus.
  if (focusInOld || (IsWizard() && (focus == nullptr || focus == m_hWnd))) {
    HWND first = ::GetNextDlgTabItem(p->m_hWnd, nullptr, FALSE);
    if (first == nullptr || !::IsChild(p->m_hWnd, first)) first = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
    // Done by message and not by SetFocus, so that the dialog handling updates the default button
    // as well.
    if (first != nullptr) ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
  }
}

// ---- The buttons --------------------------------------------------------------------------------

BOOL CPropertySheet::Apply(BOOL bClosing) {
  CPropertyPage* pCur = GetActivePage();
  if (pCur != nullptr && pCur->m_hWnd != nullptr && NotifyPage(pCur, PSN_KILLACTIVE)) return FALSE;
  for (int i = 0; i < GetPageCount(); ++i) {
    CPropertyPage* p = GetPage(i);
    if (p->m_hWnd == nullptr) continue;  // never shown: nothing to apply
    LRESULT r = NotifyPage(p, PSN_APPLY, bClosing);
    if (r == PSNRET_INVALID) {
      // PSNRET_INVALID brings the refusing page to the front, while the other refusal leaves the
      // user where they are.
      if (i != m_nCurPage) ShowPage(i);
      return FALSE;
    }
    if (r == PSNRET_INVALID_NOCHANGEPAGE) return FALSE;
    if (m_bEnded || m_hWnd == nullptr) return FALSE;  // a page ended the sheet meanwhile
  }
  for (int i = 0; i < GetPageCount(); ++i) GetPage(i)->m_bChanged = FALSE;
  if (HWND apply = Button(ID_APPLY_NOW)) ::EnableWindow(apply, FALSE);
  // The sheet stays open, so the page that got PSN_KILLACTIVE above is made active again; by
  // default that reloads its controls from the saved data.
  if (!bClosing && pCur != nullptr && pCur->m_hWnd != nullptr) NotifyPage(pCur, PSN_SETACTIVE);
  return TRUE;
}

void CPropertySheet::DoOK() {
  if (Apply(TRUE)) EndSheet(IDOK);
}

void CPropertySheet::DoApply() { Apply(FALSE); }

void CPropertySheet::DoCancel() {
  CPropertyPage* pCur = GetActivePage();
  // Only the active page can refuse Cancel. After that every page with a window hears PSN_RESET
  // and the sheet ends.
  if (pCur != nullptr && pCur->m_hWnd != nullptr && NotifyPage(pCur, PSN_QUERYCANCEL)) return;
  for (int i = 0; i < GetPageCount(); ++i) NotifyPage(GetPage(i), PSN_RESET);
  EndSheet(IDCANCEL);
}

void CPropertySheet::DoBack() {
  LRESULT r = NotifyPage(GetActivePage(), PSN_WIZBACK);
  if (r == -1) return;
  // On the first page this gives -1 and nothing happens, as with an id that names no page.
  int i = r != 0 ? PageOfTemplate(r) : m_nCurPage - 1;
  if (i >= 0) ChangePage(i, -1, FALSE);
}

void CPropertySheet::DoNext() {
  LRESULT r = NotifyPage(GetActivePage(), PSN_WIZNEXT);
  if (r == -1) return;
  // On the last page this is one past the end, which ChangePage turns down.
  int i = r != 0 ? PageOfTemplate(r) : m_nCurPage + 1;
  if (i >= 0) ChangePage(i, 1, FALSE);
}

// Sends neither PSN_KILLACTIVE nor PSN_APPLY, so the last page's controls are saved only if its
// OnWizardFinish does so. The result is ID_WIZFINISH, not IDOK.
void CPropertySheet::DoFinish() {
  if (NotifyPage(GetActivePage(), PSN_WIZFINISH)) return;
  EndSheet(ID_WIZFINISH);
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;  // the message map first
  // Commands still on their way when the sheet has ended are dropped here, so it cannot end twice
  // by a click.
  if (HIWORD(wParam) != 0 /* BN_CLICKED */ || m_bEnded) return FALSE;
  switch (LOWORD(wParam)) {
    case IDOK: DoOK(); return TRUE;
    case IDCANCEL: DoCancel(); return TRUE;
    case ID_APPLY_NOW: DoApply(); return TRUE;
    case ID_WIZBACK: DoBack(); return TRUE;
    case ID_WIZNEXT: DoNext(); return TRUE;
    case ID_WIZFINISH: DoFinish(); return TRUE;
    case IDHELP: NotifyPage(GetActivePage(), PSN_HELP); return TRUE;
  }
  return FALSE;
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (CWnd::OnNotify(wParam, lParam, pResult)) return TRUE;
  NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
  if (m_hWndTab == nullptr || pNMHDR->hwndFrom != m_hWndTab) return FALSE;
  // A click on a tab arrives in two steps. Here the active page is asked; if it agrees,
  // TCN_SELCHANGE follows and calls ChangePage with bLeft TRUE, so that the page is not asked
  // again.
  if (pNMHDR->code == TCN_SELCHANGING) {
    // TRUE keeps the old tab: the active page refused to be left.
    CPropertyPage* pCur = GetActivePage();
    *pResult = (pCur != nullptr && pCur->m_hWnd != nullptr && NotifyPage(pCur, PSN_KILLACTIVE)) ? TRUE : FALSE;
    return TRUE;
  }
  if (pNMHDR->code == TCN_SELCHANGE) {
    int i = static_cast<int>(::SendMessageA(m_hWndTab, TCM_GETCURSEL, 0, 0));
    ChangePage(i, 0, TRUE);
    *pResult = 0;
    return TRUE;
  }
  return FALSE;
}

// The Enter key goes to OK in a tabbed sheet. In a wizard it goes to Next if that can be pressed,
// else to Finish, else to Back, and the other two lose the default look.
void CPropertySheet::UpdateDefaultButton() {
  int id = IDOK;
  if (IsWizard()) {
    HWND next = Button(ID_WIZNEXT), finish = Button(ID_WIZFINISH);
    // By the buttons' own styles: the sheet itself may not be shown yet.
    auto usable = [](HWND h) {
      // One comparison tests both bits: the button must be visible and must not be disabled.
      return h != nullptr && (::GetWindowLongA(h, GWL_STYLE) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
    };
    bool nextOk = usable(next), finishOk = usable(finish);
    id = nextOk ? ID_WIZNEXT : finishOk ? ID_WIZFINISH : ID_WIZBACK;
    SetButtonDefault(next, id == ID_WIZNEXT);
    SetButtonDefault(finish, id == ID_WIZFINISH);
    SetButtonDefault(Button(ID_WIZBACK), id == ID_WIZBACK);
  }
  ::SendMessageA(m_hWnd, DM_SETDEFID, static_cast<WPARAM>(id), 0);
}

// ---- The sheet's messages -----------------------------------------------------------------------

LRESULT CPropertySheet::OnSetCurSel(WPARAM wParam, LPARAM) { return ChangePage(static_cast<int>(wParam), 0, FALSE); }

// An unknown id becomes page -1, which ChangePage refuses with FALSE.
LRESULT CPropertySheet::OnSetCurSelId(WPARAM, LPARAM lParam) { return ChangePage(PageOfTemplate(lParam), 0, FALSE); }

LRESULT CPropertySheet::OnRemovePage(WPARAM wParam, LPARAM) {
  RemovePage(static_cast<int>(wParam));
  return 0;
}

LRESULT CPropertySheet::OnChanged(WPARAM wParam, LPARAM) {
  for (int i = 0; i < GetPageCount(); ++i)
    if (GetPage(i)->m_hWnd == reinterpret_cast<HWND>(wParam)) GetPage(i)->m_bChanged = TRUE;
  if (HWND apply = Button(ID_APPLY_NOW)) ::EnableWindow(apply, TRUE);
  return TRUE;
}

LRESULT CPropertySheet::OnUnchanged(WPARAM wParam, LPARAM) {
  bool any = false;
  for (int i = 0; i < GetPageCount(); ++i) {
    CPropertyPage* p = GetPage(i);
    if (p->m_hWnd == reinterpret_cast<HWND>(wParam)) p->m_bChanged = FALSE;
    any = any || p->m_bChanged;
  }
  // Apply is disabled only when no page has changes left: if two pages were modified and one takes
  // it back, the button stays enabled.
  if (!any)
    if (HWND apply = Button(ID_APPLY_NOW)) ::EnableWindow(apply, FALSE);
  return TRUE;
}

LRESULT CPropertySheet::OnCancelToClose(WPARAM, LPARAM) {
  m_bCancelToClose = TRUE;
  if (HWND ok = Button(IDOK)) ::SetWindowTextA(ok, PlatformText(IDS_PLATFORM_CLOSE, "Close"));
  // In a wizard there is no OK button to rename, so disabling Cancel is the only visible effect.
  if (HWND cancel = Button(IDCANCEL)) ::EnableWindow(cancel, FALSE);
  return 0;
}

LRESULT CPropertySheet::OnQuerySiblings(WPARAM wParam, LPARAM lParam) {
  for (int i = 0; i < GetPageCount(); ++i) {
    CPropertyPage* p = GetPage(i);
    if (p->m_hWnd == nullptr) continue;
    // The first page with a non-zero answer ends the round; pages without a window are not asked.
    if (LRESULT r = ::SendMessageA(p->m_hWnd, PSM_QUERYSIBLINGS, wParam, lParam)) return r;
  }
  return 0;
}

LRESULT CPropertySheet::OnApplyNow(WPARAM, LPARAM) { return Apply(FALSE); }

LRESULT CPropertySheet::OnSetTitleMsg(WPARAM wParam, LPARAM lParam) {
  LPCSTR text = reinterpret_cast<LPCSTR>(lParam);
  // The title may be a string id in place of a text, and is then loaded from the resources.
  if (text != nullptr && IS_INTRESOURCE(text)) m_strCaption.LoadString(LOWORD(reinterpret_cast<ULONG_PTR>(text)));
  else m_strCaption = text != nullptr ? text : "";
  (void)wParam;
  SetWindowText(m_strCaption);
  return 0;
}

LRESULT CPropertySheet::OnSetWizButtons(WPARAM, LPARAM lParam) {
  DWORD flags = static_cast<DWORD>(lParam);
  m_dwWizButtons = flags;
  HWND back = Button(ID_WIZBACK), next = Button(ID_WIZNEXT), finish = Button(ID_WIZFINISH);
  // Only a wizard has a Back button, so a tabbed sheet just remembers the flags.
  if (back == nullptr) return 0;
  ::EnableWindow(back, (flags & PSWIZB_BACK) != 0);
  ::EnableWindow(next, (flags & PSWIZB_NEXT) != 0);
  // With PSWIZB_BACK and PSWIZB_FINISH, Next gives way to an enabled Finish, which becomes the
  // default. With PSWIZB_DISABLEDFINISH in place of PSWIZB_FINISH it is shown greyed, and the
  // default falls to Back.
  if (!(m_psh.dwFlags & PSH_WIZARDHASFINISH)) {
    // Finish shares Next's place: one of them is shown.
    bool wantFinish = (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    ::ShowWindow(next, wantFinish ? SW_HIDE : SW_SHOW);
    ::ShowWindow(finish, wantFinish ? SW_SHOW : SW_HIDE);
    ::EnableWindow(finish, (flags & PSWIZB_FINISH) != 0);
  } else {
    // Finish is always there; only PSWIZB_DISABLEDFINISH turns it off. The pages may hide Next.
    ::ShowWindow(finish, SW_SHOW);
    ::EnableWindow(finish, !(flags & PSWIZB_DISABLEDFINISH));
  }
  // Comes last because it reads the visible and disabled styles set above.
  UpdateDefaultButton();
  return 0;
}

// Does what a click would, without looking at whether the button is enabled or shown. TRUE means
// the button number was known, not that a page agreed.
LRESULT CPropertySheet::OnPressButton(WPARAM wParam, LPARAM) {
  if (m_bEnded) return FALSE;
  switch (static_cast<int>(wParam)) {
    case PSBTN_BACK: DoBack(); break;
    case PSBTN_NEXT: DoNext(); break;
    case PSBTN_FINISH: DoFinish(); break;
    case PSBTN_OK: DoOK(); break;
    case PSBTN_APPLYNOW: DoApply(); break;
    case PSBTN_CANCEL: DoCancel(); break;
    case PSBTN_HELP: NotifyPage(GetActivePage(), PSN_HELP); break;
    default: return FALSE;
  }
  return TRUE;
}

LRESULT CPropertySheet::OnSetFinishTextMsg(WPARAM, LPARAM lParam) {
  HWND finish = Button(ID_WIZFINISH);
  if (finish == nullptr) return 0;
  ::SetWindowTextA(finish, lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "");
  ::ShowWindow(finish, SW_SHOW);
  ::EnableWindow(finish, TRUE);
  ::ShowWindow(Button(ID_WIZBACK), SW_HIDE);
  ::ShowWindow(Button(ID_WIZNEXT), SW_HIDE);
  // With Next and Back hidden, Finish becomes the default button.
  UpdateDefaultButton();
  return 0;
}

LRESULT CPropertySheet::OnGetTabControl(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_hWndTab); }

LRESULT CPropertySheet::OnIsDialogMessage(WPARAM, LPARAM lParam) {
  MSG* pMsg = reinterpret_cast<MSG*>(lParam);
  if (pMsg == nullptr) return FALSE;
  if (pMsg->message == WM_KEYDOWN && (::GetKeyState(VK_CONTROL) & 0x8000) && !IsWizard()) {
    int step = 0;
    if (pMsg->wParam == VK_TAB) step = (::GetKeyState(VK_SHIFT) & 0x8000) ? -1 : 1;
    else if (pMsg->wParam == VK_NEXT) step = 1;
    else if (pMsg->wParam == VK_PRIOR) step = -1;
    int n = GetPageCount();
    if (step != 0 && n > 0) {
      // C++ gives a negative remainder for a negative number, hence the second addition: with
      // three pages, back from page 0 is (-1 + 3) % 3 = 2, and on from page 2 is 0.
      ChangePage(((m_nCurPage + step) % n + n) % n, 0, FALSE);
      // The key counts as handled even if the page refused to be left, so it does not also move
      // the focus.
      return TRUE;
    }
  }
  // Wizards always come here, so these keys cannot go round the Back and Next handling.
  return ::IsDialogMessageA(m_hWnd, pMsg);
}

LRESULT CPropertySheet::OnGetCurrentPageHwnd(WPARAM, LPARAM) {
  // m_nCurPage still names a page after the end, so this test is what makes the answer 0.
  if (m_bEnded) return 0;
  CPropertyPage* p = GetActivePage();
  return p != nullptr ? reinterpret_cast<LRESULT>(p->m_hWnd) : 0;
}

// ---- Operations ---------------------------------------------------------------------------------

void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT) {
  // Without a window the text is only stored, and CreateSheet puts it into the template.
  m_strCaption = lpszText != nullptr ? lpszText : "";
  if (m_hWnd != nullptr) SetWindowText(m_strCaption);
}

// Has to be called before the window is made, since BuildControls chooses the set of buttons by
// this flag.
void CPropertySheet::SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }

BOOL CPropertySheet::IsWizard() const { return (m_psh.dwFlags & PSH_WIZARD) != 0; }

void CPropertySheet::SetWizardButtons(DWORD dwFlags) {
  // Kept until OnInitDialog applies it.
  if (m_hWnd != nullptr) SendMessage(PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(dwFlags));
  else m_dwWizButtons = dwFlags;
}

void CPropertySheet::SetFinishText(LPCTSTR lpszText) {
  // Before the window exists the text is not remembered, so the call has no effect then.
  if (m_hWnd != nullptr) SendMessage(PSM_SETFINISHTEXT, 0, reinterpret_cast<LPARAM>(lpszText));
}

BOOL CPropertySheet::PressButton(int nButton) {
  return m_hWnd != nullptr && (BOOL)SendMessage(PSM_PRESSBUTTON, static_cast<WPARAM>(nButton), 0);
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  if (pMsg->message == WM_KEYDOWN && (::GetKeyState(VK_CONTROL) & 0x8000) &&
      (pMsg->wParam == VK_TAB || pMsg->wParam == VK_PRIOR || pMsg->wParam == VK_NEXT)) {
    // Tried before the general dialog input, which would use Tab to move between controls instead
    // of turning the page.
    if (SendMessage(PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(pMsg))) return TRUE;
  }
  return CDialog::PreTranslateDialogInput(this, pMsg);
}
