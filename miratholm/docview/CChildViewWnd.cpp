/*
 * Supplies the default behaviour of windows hosted in a document view, above all the routing of
 * keyboard input. PreTranslateMessage sees a message before it is dispatched: key presses may
 * become commands through the function-key table, and typed characters are handed to the main
 * frame's symbol entry. FindDesktopFrame is the link to the main frame, looked up from the window
 * handle on each use and not stored, so each caller has to cope with NULL. Whatever is not taken
 * here goes on to CWnd.
 */
#include "miratholm/docview/CChildViewWnd.h"

#include "miratholm/common/global/SysParam.h"
#include "miratholm/docview/CChildFrame.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/docview/DesktopFrame.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"
#include "platform/user/passquit.h"

IMPLEMENT_DYNCREATE(CChildViewWnd, CWnd)

BEGIN_MESSAGE_MAP(CChildViewWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SETFOCUS()
END_MESSAGE_MAP()

namespace {

// The function keys and where their commands go.
struct FuncKey {
  UINT vk;
  UINT command;
  bool toFrame;
};
constexpr FuncKey kFuncKeys[] = {
    {VK_INSERT, 6118, false}, {VK_ADD, 6205, false}, {VK_SUBTRACT, 6204, false}, {VK_F2, 6201, true},
    {VK_F5, 6203, true},      {VK_F6, 6251, true},   {VK_F7, 6477, false},      {VK_F8, 6478, false},
    {VK_F9, 6479, true},      {VK_F10, 6206, false}, {VK_F12, 6480, true},
};

// Symbol entry takes at most this many bytes of a run of double-byte characters.
constexpr int kMaxTypedBytes = 32;

}  // namespace

// Climbs the parent chain to the top-level window. FromHandlePermanent returns only objects
// already attached to a handle and makes no temporary wrapper, so the cast sees the real class and
// gives NULL when that is not a main frame.
IDesktopFrame* FindDesktopFrame(CWnd* pWnd) {
  if (pWnd == nullptr || pWnd->m_hWnd == nullptr) return nullptr;
  HWND hRoot = ::GetAncestor(pWnd->m_hWnd, GA_ROOT);
  return dynamic_cast<IDesktopFrame*>(CWnd::FromHandlePermanent(hRoot));
}

CWnd* FindOwnerFrame(CWnd* pWnd) { return dynamic_cast<CWnd*>(FindDesktopFrame(pWnd)); }

CChildViewWnd::CChildViewWnd() = default;
CChildViewWnd::~CChildViewWnd() = default;

// Clears the caller's string as well, so that a result left from an earlier call is not taken for
// an answer.
BOOL CChildViewWnd::GetActiveSymbol(CString& strSymbol) {
  strSymbol.Empty();
  return FALSE;
}

BOOL CChildViewWnd::GetActiveList(CString& strList) {
  strList.Empty();
  return FALSE;
}

// F7 posts 6477 to this window and F5 posts 6203 to the main frame. Without a main frame a key
// meant for it returns FALSE and so stays available for normal handling.
BOOL CChildViewWnd::TranslateFuncKey(UINT vk) {
  for (const FuncKey& k : kFuncKeys) {
    if (k.vk != vk) continue;
    if (!k.toFrame) {
      SendCommand(k.command);
      return TRUE;
    }
    CWnd* pOwner = FindOwnerFrame(this);
    if (pOwner == nullptr) return FALSE;
    pOwner->PostMessage(WM_COMMAND, k.command, 0);
    return TRUE;
  }
  return FALSE;
}

// Posted, not sent: the command runs after the current message has been dealt with.
BOOL CChildViewWnd::SendCommand(UINT nId) { return m_hWnd != nullptr && PostMessage(WM_COMMAND, nId, 0); }

CWnd* CChildViewWnd::GetParentView() const { return m_hWnd != nullptr ? GetParent() : nullptr; }

CgoxDoc* CChildViewWnd::GetDocument() const {
  auto* pView = dynamic_cast<CgoxView*>(GetParentView());
  return pView != nullptr ? pView->GetGoxDoc() : nullptr;
}

// Compares the desktop number of the child frame with the one the main frame holds as active; a
// missing view, document or frame gives FALSE.
BOOL CChildViewWnd::IsOnActiveDesktop() const {
  auto* pView = dynamic_cast<CgoxView*>(GetParentView());
  if (pView == nullptr || pView->GetGoxDoc() == nullptr) return FALSE;
  auto* pFrame = dynamic_cast<CChildFrame*>(pView->GetParentFrame());
  IDesktopFrame* pMain = FindDesktopFrame(const_cast<CChildViewWnd*>(this));
  return pFrame != nullptr && pMain != nullptr && pFrame->GetDesktopID() == pMain->GetActiveDesktopID();
}

BOOL CChildViewWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.lpszClass == nullptr) {
    cs.lpszClass = AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW), nullptr, nullptr);
    if (cs.lpszClass == nullptr) return FALSE;
  }
  return CWnd::PreCreateWindow(cs);
}

// Runs after the window's last message; nothing may touch the object afterwards.
void CChildViewWnd::PostNcDestroy() { delete this; }

BOOL CChildViewWnd::PreTranslateMessage(MSG* pMsg) {
  IDesktopFrame* pOwner = FindDesktopFrame(this);
  if (pMsg->message == WM_RBUTTONDOWN || pMsg->message == WM_KEYDOWN) {
    if (pOwner != nullptr && pMsg->wParam != VK_F6) pOwner->StopAutoPlay();
    // Returning TRUE swallows the key press, so it is not translated and no WM_CHAR follows from
    // it.
    if (GetSysParam().GetKeyBoardType() != 0 && OnKeyCommand((UINT)pMsg->wParam)) return TRUE;
  } else if (pMsg->message == WM_CHAR && pOwner != nullptr &&
             (pOwner->GetActiveDesktopID() < 2 || AcceptsSymbolTyping())) {
    BYTE ch = (BYTE)pMsg->wParam;
    // Printable ASCII only: "A" (0x41) opens symbol entry, while Enter (0x0D) and Backspace (0x08)
    // pass on to the window.
    if (ch >= 0x20 && ch < 0x7F) {
      char text[2] = {(char)ch, '\0'};
      pOwner->StartSymbolEntryText(text, TRUE, 1, -1, 0);
      return TRUE;
    }
    if (::IsDBCSLeadByte(ch)) {
      // The rest of the run is already queued: take it now so that the entry gets it whole.
      char text[kMaxTypedBytes + 1] = {(char)ch};
      // A double-byte character arrives as two WM_CHAR messages, and its second byte can look like
      // ASCII: in Big5 0xA5 0x78 is one character, yet 0x78 alone would read as "x".
      int n = 1;
      MSG next;
      // A quit met here is the program's end, not a typed byte: it goes back for the loop.
      while (::PeekMessagePassQuit(&next, pMsg->hwnd, WM_CHAR, WM_CHAR)) {
        // The loop goes on when the buffer is full, so bytes beyond the 32nd leave the queue
        // without being kept. The array's extra byte holds the terminator.
        if (n < kMaxTypedBytes) text[n++] = (char)(BYTE)next.wParam;
      }
      text[n] = '\0';
      // A lead byte on its own is no character; it is left to the base class.
      if (n > 1) {
        pOwner->StartSymbolEntryText(text, TRUE, 1, -1, 0);
        return TRUE;
      }
    }
  }
  return CWnd::PreTranslateMessage(pMsg);
}

int CChildViewWnd::OnCreate(LPCREATESTRUCT lpcs) { return CWnd::OnCreate(lpcs) == -1 ? -1 : 0; }

void CChildViewWnd::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  // Takes the focus back if the base handler passed it elsewhere. The repeated WM_SETFOCUS then
  // finds it here, which ends the recursion.
  if (::GetFocus() != m_hWnd) SetFocus();
}

BOOL ShowAndPlace(CWnd* pWnd, int x, int y, int cx, int cy) {
  if (pWnd == nullptr || pWnd->m_hWnd == nullptr) return FALSE;
  pWnd->ShowWindow(SW_SHOW);
  return pWnd->SetWindowPos(nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Returns its argument, NULL included, so the call can stand directly where a RECT pointer is
// expected.
RECT* SetRectFromSize(RECT* pRect, int cx, int cy) {
  if (pRect != nullptr) *pRect = RECT{0, 0, cx, cy};
  return pRect;
}
