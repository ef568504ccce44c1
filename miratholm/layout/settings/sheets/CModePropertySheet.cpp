/*
 * Moves settings between the pages, the working copy and the mode's default object, and keeps a
 * second sheet of the same GUID from staying open. The constructor registers the GUID's message
 * and cancels an older sheet before the new one has a window; from then on WindowProc answers that
 * message and PreTranslateMessage drops posted ones. A page loads when its window is created and
 * writes back in Commit, so pages that were not shown are passed over. OnInitDialog first aligns
 * OK and Cancel, then adds the two default buttons and, where these are taller than the tabs,
 * shifts the content down.
 */
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"

#include <algorithm>

#include "clientlibs/goxUtil/CProcessMsg.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/settings/CModeData.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CTabCtrl.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/sync.h"

namespace {

// Each number serves as command id, control id and string id of the caption, so the three must
// change together.
constexpr UINT kRestoreDefaults = 5052;
constexpr UINT kSaveAsDefault = 5051;
// Shared by all sheets and not owned here: whoever installs a set must install NULL before
// destroying it. While it is NULL both default commands change no default and no working copy from
// one.
IDefaultModeSet* g_defaults = nullptr;

}  // namespace

IMPLEMENT_DYNAMIC(CModePropertyPage, CPropertyPage)
IMPLEMENT_DYNAMIC(CModePropertySheet, CPropertySheet)

// ---- Page ----

CModePropertySheet* CModePropertyPage::GetModeSheet() const {
  CWnd* parent = GetParent();
  // The class test guards the cast: a page whose parent is another kind of window, such as a
  // wizard, gets NULL here and from GetWorkingCopy.
  return parent && parent->IsKindOf(RUNTIME_CLASS(CModePropertySheet)) ? static_cast<CModePropertySheet*>(parent)
                                                                       : nullptr;
}

CModeData* CModePropertyPage::GetWorkingCopy() const {
  CModePropertySheet* sheet = GetModeSheet();
  return sheet ? sheet->GetWorkingCopy() : nullptr;
}

BOOL CModePropertyPage::OnInitDialog() {
  const BOOL result = CPropertyPage::OnInitDialog();
  // The base comes first so that the controls are ready, and Load comes before Reset because Reset
  // shows what Load took.
  LoadFromWorkingCopy();
  ResetControls();
  return result;
}

// A refused Commit ends the expression, so the base's OnApply does not run and FALSE goes back to
// the sheet.
BOOL CModePropertyPage::OnApply() { return Commit() && CPropertyPage::OnApply(); }

// ---- Sheet ----

void CModePropertySheet::SetDefaultModeSet(IDefaultModeSet* set) { g_defaults = set; }
IDefaultModeSet* CModePropertySheet::GetDefaultModeSet() { return g_defaults; }

CModePropertySheet::CModePropertySheet(LPCSTR guid, CWnd* pParent, int mode)
    : CPropertySheet("", pParent, 0), m_nMode(mode) {
  // Runs while the sheet has no window yet, so an older sheet is cancelled even if this one is
  // never shown.
  SetGuid(guid);
  CString name;
  // Mode 4 loads string 36005; a mode outside 0..16 leaves the name empty in the caption.
  if (mode >= 0 && mode <= 16) name.LoadString(36001 + mode);
  m_strCaption.Format(36043, name.GetString());
  SetTitle(m_strCaption);
  m_psh.dwFlags |= PSH_NOAPPLYNOW;
}

CModePropertySheet::~CModePropertySheet() {
  for (CWnd* button : m_buttons) delete button;
  // A named mutex lasts until its last handle is closed; a handle left open would make later
  // sheets look for one that is gone.
  if (m_hMutex) CloseHandle(m_hMutex);
}

void CModePropertySheet::SetGuid(LPCSTR guid) {
  if (!guid || !*guid) return;
  // The mutex is not acquired; its existence alone marks an open sheet. The error must be read
  // straight after the call, because CreateMutex succeeds for an existing name too and tells the
  // difference only through ERROR_ALREADY_EXISTS.
  m_hMutex = CreateMutex(nullptr, FALSE, guid);
  m_dwMutexError = GetLastError();
  m_nRegisteredMsg = RegisterWindowMessage(guid);
  CloseOtherSheet();
}

void CModePropertySheet::CloseOtherSheet() {
  if (!m_hMutex || m_dwMutexError != ERROR_ALREADY_EXISTS) return;
  CProcessMsg other(m_nRegisteredMsg);
  // The name can exist with no window to answer, as when the other sheet is constructed but not
  // shown; then there is nothing to cancel.
  if (!other.GetReceiver()) return;
  // Sent, because the receiver drops a posted cancel. The limit of 5000 ms and SMTO_ABORTIFHUNG
  // keep a hung process from blocking this constructor for good.
  DWORD_PTR result = 0;
  // The receiver's own registered message: it cancels itself and nothing else.
  SendMessageTimeout(other.GetReceiver(), m_nRegisteredMsg, WM_COMMAND, IDCANCEL, SMTO_ABORTIFHUNG, 5000, &result);
}

LRESULT CModePropertySheet::OnSheetMessage(WPARAM wParam, LPARAM lParam) {
  if (wParam == 0) return m_nRegisteredMsg;
  if (wParam != WM_COMMAND) return 0;
  // Only the cancel that a newer sheet of this kind asks for, and only when sent: a posted
  // message (which any program can queue) does nothing.
  if (lParam != IDCANCEL && lParam != 0) return 0;
  // ISMEX_NOTIFY marks SendNotifyMessage, whose sender does not wait; it is refused like a posted
  // message. A send from the same thread gives 0 here and passes, but so does a posted message,
  // which is why PreTranslateMessage has to drop those.
  if (InSendMessageEx(nullptr) & ISMEX_NOTIFY) return 0;
  // Pop-ups this sheet opened (message boxes) close first.
  EnumWindows(
      [](HWND h, LPARAM sheet) -> BOOL {
        // For a top-level pop-up GetParent gives the owner, so this matches the windows owned by
        // the sheet.
        if (h != reinterpret_cast<HWND>(sheet) && ::GetParent(h) == reinterpret_cast<HWND>(sheet))
          ::PostMessage(h, WM_CLOSE, 0, 0);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(m_hWnd));
  // Goes through OnCommand to the base, the same way as a click on Cancel.
  SendMessage(WM_COMMAND, IDCANCEL, 0);
  return 1;
}

LRESULT CModePropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NULL is message 0, so without this test a sheet with no GUID would take WM_NULL for its own
  // message.
  if (m_nRegisteredMsg) {
    if (message == m_nRegisteredMsg) return OnSheetMessage(wParam, lParam);
    if (message == CProcessMsg::GetProbeMessage() && wParam == 0) return m_nRegisteredMsg;
  }
  return CPropertySheet::WindowProc(message, wParam, lParam);
}

BOOL CModePropertySheet::PreTranslateMessage(MSG* pMsg) {
  // The registered message is honoured only when sent; a posted one is dropped here.
  if (m_nRegisteredMsg && pMsg->message == m_nRegisteredMsg) return TRUE;
  return CPropertySheet::PreTranslateMessage(pMsg);
}

BOOL CModePropertySheet::OnInitDialog() {
  const BOOL result = CPropertySheet::OnInitDialog();
  SetWindowText(m_strCaption);
  ArrangeButtons();
  // The buttons belong to the full session window: the plain display mode (1) and a program
  // without a session (the common host's answer is then 1) show none.
  if (GetCommonHost()->GetDisplayMode(nullptr) != 1) {
    CString restore, save;
    restore.LoadString(kRestoreDefaults);
    save.LoadString(kSaveAsDefault);
    CTabCtrl* tab = GetTabControl();
    if (tab) {
      CClientDC dc(this);
      CFont* old = dc.SelectObject(GetFont());
      const CSize a = dc.GetTextExtent(restore), b = dc.GetTextExtent(save);
      dc.SelectObject(old);
      // Both buttons get the size of the wider and taller caption: texts 70 and 84 wide and 13
      // high give 110 by 23.
      const int width = std::max(a.cx, b.cx) + 26, height = std::max(a.cy, b.cy) + 10;
      CRect rc;
      tab->GetWindowRect(&rc);
      ScreenToClient(&rc);
      // With the tab's right edge at 400 and a width of 110, save spans 290..400 and restore
      // 174..284, 6 pixels apart.
      const CRect saveRect(rc.right - width, rc.top, rc.right, rc.top + height);
      const CRect restoreRect(rc.right - 2 * width - 6, rc.top, rc.right - width - 6, rc.top + height);
      const CRect rects[2] = {restoreRect, saveRect};
      const UINT ids[2] = {kRestoreDefaults, kSaveAsDefault};
      const CString* captions[2] = {&restore, &save};
      // The index ties id, caption, rectangle and picture cell together. With the buttons switched
      // off the tab row below still grows.
      for (int i = 0; i < 2 && m_bShowIconButtons; ++i) {
        auto* button = new CGoxIconButton;
        // Stored before Create, so the destructor frees the object even if Create fails.
        m_buttons[i] = button;
        button->Create(*captions[i], WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, rects[i], this, ids[i]);
        button->SetFont(GetFont());
        // Cells 0 and 1 of the settings pages' button pictures, light grey transparent.
        button->SetBitmap(55, 16, 16, i, RGB(192, 192, 192));
        button->SetDisplayStyle(1);
        button->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);  // over the tabs
      }
      // Tabs as tall as the buttons; everything below moves down by what they grew.
      CRect item;
      // Tabs 18 high beside buttons 23 high give 5; a tab control without tabs gives 0 and nothing
      // moves.
      const int extra = tab->GetItemRect(0, &item) ? height - item.Height() : 0;
      if (extra > 0) {
        tab->SetItemSize(CSize(item.Width(), height));
        rc.bottom += extra;
        tab->MoveWindow(&rc);
        CPropertyPage* first = GetPage(0);
        CWnd* movers[3] = {first && first->GetSafeHwnd() ? first : nullptr, GetDlgItem(IDOK), GetDlgItem(IDCANCEL)};
        for (CWnd* w : movers) {
          if (!w) continue;
          CRect r;
          w->GetWindowRect(&r);
          // MoveWindow on a child takes the parent's client coordinates, while GetWindowRect gives
          // screen ones.
          ScreenToClient(&r);
          r.OffsetRect(0, extra);
          w->MoveWindow(&r);
        }
        CRect win;
        GetWindowRect(&win);
        SetWindowPos(nullptr, 0, 0, win.Width(), win.Height() + extra, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CenterWindow();
      }
    }
  }
  return result;
}

void CModePropertySheet::ArrangeButtons() {
  CWnd* ok = GetDlgItem(IDOK);
  CWnd* cancel = GetDlgItem(IDCANCEL);
  CTabCtrl* tab = GetTabControl();
  if (!ok || !cancel || !tab) return;
  for (int id : {ID_APPLY_NOW, IDHELP}) {
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  }
  CRect rcOk, rcCancel, rcTab;
  ok->GetWindowRect(&rcOk);
  cancel->GetWindowRect(&rcCancel);
  tab->GetWindowRect(&rcTab);
  ScreenToClient(&rcOk);
  ScreenToClient(&rcCancel);
  ScreenToClient(&rcTab);
  // Taken before anything moves. With OK at 100..175, Cancel at 181..256 and the tab ending at
  // 400, the gap is 6; Cancel goes to 325..400 and OK, placed from Cancel's new position, to
  // 244..319.
  const int gap = rcCancel.left - rcOk.right;
  rcCancel.OffsetRect(rcTab.right - rcCancel.right, 0);
  rcOk.OffsetRect(rcCancel.left - gap - rcOk.right, 0);
  cancel->MoveWindow(&rcCancel);
  ok->MoveWindow(&rcOk);
  CString text;
  // A string that does not load leaves the button its present caption.
  if (text.LoadString(36041)) ok->SetWindowText(text);
  if (text.LoadString(36042)) cancel->SetWindowText(text);
}

BOOL CModePropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kRestoreDefaults:
      RestoreDefaults();
      return TRUE;
    case kSaveAsDefault:
      SaveAsDefault();
      return TRUE;
    default:
      return CPropertySheet::OnCommand(wParam, lParam);
  }
}

BOOL CModePropertySheet::AskYesNo(UINT nCaptionID) {
  CString caption, text;
  caption.LoadString(nCaptionID);
  // The button's mnemonic mark has no place in a sentence.
  caption.Remove('&');
  text.Format(36044, caption.GetString());
  return AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

BOOL CModePropertySheet::CommitPages() {
  for (int i = 0; i < GetPageCount(); ++i) {
    auto* page = DYNAMIC_DOWNCAST(CModePropertyPage, GetPage(i));
    // A page without a window has no controls to read, and its settings still stand in the working
    // copy.
    if (!page || !page->GetSafeHwnd()) continue;
    if (!page->Commit()) {
      // Pages before this one have already written their values, and these stay in the working
      // copy.
      SetActivePage(page);
      return FALSE;
    }
  }
  return TRUE;
}

void CModePropertySheet::RestoreDefaults() {
  if (!AskYesNo(kRestoreDefaults)) return;
  CModeData* def = g_defaults ? g_defaults->GetDefaultModeData(m_nMode) : nullptr;
  // CopyFrom may cast its argument to its own class unchecked, so both objects must be of exactly
  // the same class.
  if (!def || !m_pWorkingCopy || def->GetRuntimeClass() != m_pWorkingCopy->GetRuntimeClass()) return;
  m_pWorkingCopy->CopyFrom(def);
  m_pWorkingCopy->Validate();
  // Pages not shown yet need no refresh; they load the new values when first opened. Edits not yet
  // committed on shown pages are overwritten.
  for (int i = 0; i < GetPageCount(); ++i) {
    auto* page = DYNAMIC_DOWNCAST(CModePropertyPage, GetPage(i));
    if (!page || !page->GetSafeHwnd()) continue;
    page->LoadFromWorkingCopy();
    page->ResetControls();
  }
}

void CModePropertySheet::SaveAsDefault() {
  // Before the question, so that a refused value is dealt with first. After a No the committed
  // values remain in the working copy.
  if (!CommitPages()) return;
  if (!AskYesNo(kSaveAsDefault)) return;
  CModeData* def = g_defaults ? g_defaults->GetDefaultModeData(m_nMode) : nullptr;
  if (!def || !m_pWorkingCopy || def->GetRuntimeClass() != m_pWorkingCopy->GetRuntimeClass()) return;
  def->CopyFrom(m_pWorkingCopy);
  def->SetInitialized(1);
  // g_defaults cannot be NULL here, since def came from it.
  g_defaults->SaveDefaultModeSet();
}
