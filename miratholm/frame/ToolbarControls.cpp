/*
 * Runs the combos, edit box and picture button that sit on the frame's command bars, on top of the
 * toolkit's control and list classes. Keys typed in the symbol edit reach its window procedure
 * first, which asks the owning box whether to eat them, leave them to the edit or send them on
 * after the focus has moved. The combos install their own drop-down lists in their constructors;
 * one list registers its window with the common library's pop-up filter and must leave it again
 * before the window goes, the other drives a tracking tooltip from mouse moves and a timer. The
 * free functions measure and fill such combos.
 */
#include "miratholm/frame/ToolbarControls.h"

#include <algorithm>

#include "clientlibs/goxCommon/goxCommon.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "platform/controls/commctrl.h"
#include "platform/xtp/CXTPCommandBar.h"
#include "platform/xtp/CXTPImageManager.h"
#include "platform/xtp/CXTPPaintManager.h"
#include "platform/xtp/XTPImageHelpers.h"

// ---- Giving the keys back to the frame ----------------------------------------------------------

void ReturnFocusToFrame(CXTPControl* pControl) {
  CXTPCommandBar* bar = pControl ? pControl->GetParent() : nullptr;
  if (!bar) return;
  // Taking the focus from the edit sends it WM_KILLFOCUS at once, so OnKillFocus, and with it the
  // hiding of a floating bar, has run before the bar is redrawn below.
  if (CWnd* site = bar->GetSite(); site && site->GetSafeHwnd()) site->SetFocus();
  bar->Redraw();
  bar->OnUpdateCmdUI();
}

void HideFloatingSymbolBar(CXTPControl* pControl) {
  CXTPCommandBar* bar = pControl ? pControl->GetParent() : nullptr;
  // Both tests count: the same bar stays visible while it is docked, and so does a floating bar
  // with another id.
  if (bar && bar->GetBarID() == CSymbolEditBox::kFloatingSymbolBar && bar->GetPosition() == xtpBarFloating)
    bar->SetVisible(FALSE);
}

// ---- Symbol edit box ----------------------------------------------------------------------------

void CSymbolEditCtrl::PreSubclassWindow() {
  CXTPControlEditCtrl::PreSubclassWindow();
  // A composition still open is dropped when the box takes the focus and finished when it goes.
  SendMessage(EM_SETIMESTATUS, EMSIS_COMPOSITIONSTRING, EIMES_CANCELCOMPSTRINFOCUS | EIMES_COMPLETECOMPSTRKILLFOCUS);
}

LRESULT CSymbolEditCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Null when the control is not a CSymbolEditBox; keys and focus changes then get the toolkit's
  // handling alone.
  auto* box = dynamic_cast<CSymbolEditBox*>(GetControl());
  switch (message) {
    case WM_IME_STARTCOMPOSITION: m_bComposing = TRUE; break;
    case WM_IME_ENDCOMPOSITION: m_bComposing = FALSE; break;
    case WM_KILLFOCUS: {
      // The base goes first so that a composition finished by the loss of focus is dealt with
      // while the flag still stands; the box is told last, since it may hide the bar around this
      // window.
      const LRESULT r = CXTPControlEditCtrl::WindowProc(message, wParam, lParam);
      m_bComposing = FALSE;
      if (box) box->OnKillFocus();
      return r;
    }
    case WM_KEYDOWN:
      if (box) {
        const int r = box->OnHookKeyDown(static_cast<UINT>(wParam), lParam);
        if (r == kHookHandled) return 0;
        if (r == kHookPassOn) {
          // The focus moved: the key goes to the window that has it now.
          HWND focus = ::GetFocus();
          // The test against m_hWnd prevents endless recursion: if the focus had stayed here, the
          // key would come straight back, be answered with kHookPassOn and be sent again. In that
          // case the key is dropped.
          if (focus && focus != m_hWnd) ::SendMessageA(focus, WM_KEYDOWN, wParam, lParam);
          return 0;
        }
      }
      break;
    default: break;
  }
  return CXTPControlEditCtrl::WindowProc(message, wParam, lParam);
}

IMPLEMENT_DYNCREATE(CSymbolEditBox, CXTPControlEdit)

int CSymbolEditBox::OnHookKeyDown(UINT nChar, LPARAM) {
  HWND edit = GetEditWindow();
  // The hook can also be called directly, so it checks the focus itself; without it even Escape is
  // left alone.
  if (!edit || ::GetFocus() != edit) return kHookNotHandled;
  switch (nChar) {
    case VK_ESCAPE: ReturnFocusToFrame(this); return kHookHandled;
    // These keys mean something to the window that gets the focus, so the answer makes WindowProc
    // resend them there; Escape above ends with the change of focus.
    case VK_INSERT:
    case VK_F7:
    case VK_F8:
    case VK_F9: ReturnFocusToFrame(this); return kHookPassOn;
    default: return kHookNotHandled;
  }
}

void CSymbolEditBox::OnKillFocus() { HideFloatingSymbolBar(this); }

// ---- Row-limited combo --------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CToolbarComboList, CXTPControlComboBoxList)

BEGIN_MESSAGE_MAP(CToolbarComboList, CXTPControlComboBoxList)
  ON_WM_CANCELMODE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

int CToolbarComboList::RowsFor(int nRows, int nRowLimit) { return std::min(nRowLimit, std::max(nRows, 1)); }

BOOL CToolbarComboList::CreateListBox() {
  // An existing window is kept, so it is entered in the filter once per creation. The last
  // argument of goxSetFilterPopupHwnd is 0 to enter a window and 1 to take it out.
  if (GetSafeHwnd()) return TRUE;
  if (!CXTPControlComboBoxList::CreateListBox()) return FALSE;
  const HWND self = m_hWnd;
  goxSetFilterPopupHwnd(&self, 1, 0);
  return TRUE;
}

// A modal dialog or message box of the common library is coming up: the list closes, so that it
// neither stays over the box nor keeps the mouse.
void CToolbarComboList::OnCancelMode() {
  // Tracking ends before the base sees the message, so that the drop-down is closed and not merely
  // told of the cancel.
  SetTrackingMode(FALSE);
  CXTPControlComboBoxList::OnCancelMode();
}

CToolbarComboList::~CToolbarComboList() {
  // The window goes with the toolkit's list, after this part of it: it leaves the filter now.
  if (const HWND self = m_hWnd) goxSetFilterPopupHwnd(&self, 1, 1);
}

void CToolbarComboList::OnDestroy() {
  const HWND self = m_hWnd;
  goxSetFilterPopupHwnd(&self, 1, 1);
  CXTPControlComboBoxList::OnDestroy();
}

UINT CToolbarComboList::Popup(int x, int y, UINT nFlags, CWnd* pOwner) {
  CXTPControlComboBox* control = GetControlComboBox();
  if (m_nRowLimit <= 0) return CXTPControlComboBoxList::Popup(x, y, nFlags, pOwner);
  // The toolkit places and shows the list first; the code below then replaces only its height. A
  // refused pop-up or a list without a window counts as not dropped.
  if (!control || !CXTPControlComboBoxList::Popup(x, y, nFlags, pOwner) || !GetSafeHwnd()) return FALSE;
  CRect rc;
  GetWindowRect(&rc);
  // An empty list still gets one row: 0 rows with limit 16 give min(16, max(0, 1)) = 1, 5 give 5
  // and 30 give 16. With rows 18 pixels high, 16 of them make a window of 16 * 18 + 4 = 292
  // pixels.
  const int rows = RowsFor(static_cast<int>(SendMessage(LB_GETCOUNT)), m_nRowLimit);
  SetWindowPos(nullptr, 0, 0, rc.Width(), rows * GetItemHeight() + 4, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return IsTrackingMode();
}

IMPLEMENT_DYNCREATE(CToolbarComboBox, CXTPControlComboBox)

CToolbarComboBox::CToolbarComboBox() { SetCommandBar(new CToolbarComboList(0)); }

BOOL CToolbarComboBox::SetRowLimit(int nRows) {
  if (nRows < kMinRowLimit || nRows > kMaxRowLimit) return FALSE;
  auto* list = new CToolbarComboList(nRows);
  SetCommandBar(list);  // the previous list and its window go
  // The list's width setting stays the control's.
  list->SetWidth(GetDropDownWidth());
  return TRUE;
}

// 0 stands both for a list without a limit and for a drop-down of another class.
int CToolbarComboBox::GetRowLimit() const {
  auto* list = dynamic_cast<CToolbarComboList*>(GetListBox());
  return list ? list->GetRowLimit() : 0;
}

// ---- Picture pop-up -----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CIconPopupControl, CXTPControlPopup)

CIconPopupControl::CIconPopupControl() = default;

CIconPopupControl::~CIconPopupControl() { ClearIcon(); }

void CIconPopupControl::ClearIcon() {
  delete m_pIcon;
  m_pIcon = nullptr;
}

BOOL CIconPopupControl::SetImageResource(int nWidth, int nHeight, UINT nID) {
  // The old picture goes before anything can fail, so a FALSE return leaves none, though the
  // requested size and id are already recorded.
  ClearIcon();
  m_nImageWidth = nWidth;
  m_nImageHeight = nHeight;
  m_nImageId = nID;
  const BOOL alpha = CXTPImageManager::IsAlphaBitmapResource(nID);
  // Zero width and height load the bitmap at its stored size. The DIB section keeps the 32-bit
  // pixels as they are, alpha included, where a plain load converts them to the display's format.
  auto* bitmap = static_cast<HBITMAP>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nID), IMAGE_BITMAP, 0, 0,
                                                   alpha ? LR_CREATEDIBSECTION : 0));
  if (!bitmap) return FALSE;
  HICON icon = nullptr;
  int width = nWidth, height = nHeight;
  if (alpha) {
    // The picture's own alpha makes it transparent: an empty mask, at the bitmap's own size.
    BITMAP bm = {};
    ::GetObjectA(bitmap, sizeof bm, &bm);
    width = bm.bmWidth;
    height = bm.bmHeight;
    HBITMAP mask = ::CreateBitmap(width, height, 1, 1, nullptr);
    // CreateIconIndirect copies both bitmaps, so mask and picture are deleted here whether or not
    // it succeeds.
    ICONINFO ii = {TRUE, 0, 0, mask, bitmap};
    icon = mask ? ::CreateIconIndirect(&ii) : nullptr;
    if (mask) ::DeleteObject(mask);
  } else {
    icon = CXTPTransparentBitmap(bitmap).ConvertToIcon();
  }
  ::DeleteObject(bitmap);
  if (!icon) return FALSE;
  m_pIcon = new CXTPImageManagerIcon(nID, width, height);
  m_pIcon->SetIcon(icon);  // the picture owns it from here
  RedrawParent();
  return TRUE;
}

CSize CIconPopupControl::GetSize(CDC* pDC) {
  if (!m_pIcon) return CXTPControlPopup::GetSize(pDC);
  // Two pixels on each side: a 6 x 3 picture gives 10 x 7. Draw relies on the same margin for its
  // left offset.
  return CSize(m_pIcon->GetWidth() + 4, m_pIcon->GetHeight() + 4);
}

void CIconPopupControl::Draw(CDC* pDC) {
  if (!m_pIcon) {
    CXTPControlPopup::Draw(pDC);
    return;
  }
  CXTPCommandBar* bar = GetParent();
  CXTPPaintManager* pm = bar ? bar->GetPaintManager() : CXTPPaintManager::XTPPaintManager();
  const CRect rc = GetRect();
  pm->DrawRectangle(pDC, rc, GetSelected(), GetPressed(), GetEnabled(), GetChecked(), GetPressed(),
                    bar ? bar->GetType() : xtpBarTypeNormal, bar ? bar->GetPosition() : xtpBarTop);
  // Centred up and down only: in a rectangle 16 high, a picture 8 high starts 4 pixels below the
  // top.
  const CPoint at(rc.left + 2, rc.top + (rc.Height() - m_pIcon->GetHeight()) / 2);
  if (GetEnabled()) {
    m_pIcon->Draw(pDC, at);
    return;
  }
  // Faded as the bars' own disabled pictures are: half the face colour.
  HIMAGELIST list = ImageList_Create(m_pIcon->GetWidth(), m_pIcon->GetHeight(), ILC_COLOR32 | ILC_MASK, 1, 0);
  // The list holds its own copy of the icon and lives for this one call. The blend averages each
  // channel with the face colour, so blue 200 on a face of 240 becomes 220. If the list cannot be
  // built, the picture is drawn unfaded rather than not at all.
  if (list != nullptr && ImageList_AddIcon(list, m_pIcon->GetIcon()) >= 0)
    ImageList_DrawEx(list, 0, pDC->GetSafeHdc(), at.x, at.y, 0, 0, CLR_NONE, ::GetSysColor(COLOR_3DFACE),
                     ILD_TRANSPARENT | ILD_BLEND50);
  else
    m_pIcon->Draw(pDC, at);
  if (list != nullptr) ImageList_Destroy(list);
}

void CIconPopupControl::Copy(CXTPControl* pControl, BOOL bRecursive) {
  CXTPControlPopup::Copy(pControl, bRecursive);
  auto* other = dynamic_cast<CIconPopupControl*>(pControl);
  // Copying from itself must stop here, since ClearIcon would delete the very picture about to be
  // copied.
  if (!other || other == this) return;
  ClearIcon();
  m_nImageWidth = other->m_nImageWidth;
  m_nImageHeight = other->m_nImageHeight;
  m_nImageId = other->m_nImageId;
  if (!other->m_pIcon || !other->m_pIcon->GetIcon()) return;
  // The size comes from the source's picture, not from the requested numbers, which differ for a
  // bitmap with alpha. The icon handle is duplicated because each picture owns its own; a shared
  // one would be destroyed twice.
  m_pIcon = new CXTPImageManagerIcon(m_nImageId, other->m_pIcon->GetWidth(), other->m_pIcon->GetHeight());
  m_pIcon->SetIcon(::CopyIcon(other->m_pIcon->GetIcon()));
}

// ---- Tip combo ----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CGoxControlTipComboBoxList, CXTPControlComboBoxList)

BEGIN_MESSAGE_MAP(CGoxControlTipComboBoxList, CXTPControlComboBoxList)
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CGoxControlTipComboBoxList::CreateListBox() {
  if (GetSafeHwnd()) return TRUE;
  if (!CXTPControlComboBoxList::CreateListBox()) return FALSE;
  m_hTip = ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, "", WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0,
                             m_hWnd, nullptr, nullptr, nullptr);
  // A list without its tip is not kept: destroying the window lets a later call start afresh
  // instead of returning early at the first test.
  if (!m_hTip) {
    DestroyWindow();
    return FALSE;
  }
  // This structure identifies the tool in the later tip messages, so its window and id must stay
  // as set here. TTF_TRACK leaves showing and placing to this class; TTF_TRANSPARENT passes the
  // mouse on to the list, which the tip covers.
  m_info = {};
  m_info.cbSize = sizeof m_info;
  m_info.uFlags = TTF_TRACK | TTF_TRANSPARENT;
  m_info.hwnd = m_hWnd;
  m_info.lpszText = const_cast<LPSTR>("");
  ::SendMessageA(m_hTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&m_info));
  ::SendMessageA(m_hTip, TTM_SETMAXTIPWIDTH, 0, 32767);
  ::SendMessageA(m_hTip, TTM_SETTIPBKCOLOR, ::GetSysColor(COLOR_HIGHLIGHT), 0);
  ::SendMessageA(m_hTip, TTM_SETTIPTEXTCOLOR, ::GetSysColor(COLOR_HIGHLIGHTTEXT), 0);
  RECT margin = {0, 0, 0, -3};
  ::SendMessageA(m_hTip, TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&margin));
  ::SendMessageA(m_hTip, WM_SETFONT, static_cast<WPARAM>(SendMessage(WM_GETFONT)), FALSE);
  ::SetWindowLongA(m_hTip, GWL_STYLE, ::GetWindowLongA(m_hTip, GWL_STYLE) & ~WS_BORDER);
  return TRUE;
}

void CGoxControlTipComboBoxList::HideTip() {
  if (m_hTip && m_nTipRow >= 0) ::SendMessageA(m_hTip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&m_info));
  // Forgetting the row also lets the same row show its tip again on the next move.
  m_nTipRow = -1;
}

void CGoxControlTipComboBoxList::OnMouseMove(UINT nFlags, CPoint point) {
  CRect client;
  GetClientRect(&client);
  const int row = client.PtInRect(point) ? RowAt(point) : -1;
  BOOL shown = FALSE;
  if (row >= 0 && m_hTip) {
    CRect rc;
    SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(static_cast<LPRECT>(&rc)));
    const int length = static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(row)));
    CString text;
    // An empty row or an error (-1) leaves the text empty, so its width is 0 and no tip is shown.
    if (length > 0) {
      SendMessage(LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.GetBuffer(length + 1)));
      text.ReleaseBuffer();
    }
    CClientDC dc(this);
    // A fresh DC has the system font; measured with that, the width would not match what the list
    // draws.
    CFont* old = dc.SelectObject(CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT))));
    const int width = dc.GetTextExtent(text).cx;
    dc.SelectObject(old);
    // In a row 80 pixels wide, text of 77 still fits and 78 brings up the tip.
    if (width > rc.Width() - 3) {
      // Moves within the row already shown only restart the timer, so the tip does not flicker.
      if (row != m_nTipRow) {
        m_strTip = text;
        // The structure points into m_strTip's buffer, so the member is assigned first and has to
        // outlive the message.
        m_info.lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(m_strTip));
        ::SendMessageA(m_hTip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&m_info));
        CPoint at = rc.TopLeft();
        ClientToScreen(&at);
        ::SendMessageA(m_hTip, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
        ::SendMessageA(m_hTip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&m_info));
        ::SetWindowPos(m_hTip, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        m_nTipRow = row;
      }
      // The list gets no mouse move once the pointer is elsewhere, so the timer looks for it. It
      // keeps firing until OnTimer stops it, even after a move has hidden the tip.
      SetTimer(kTipTimer, 80, nullptr);
      shown = TRUE;
    }
  }
  if (!shown) HideTip();
  CXTPControlComboBoxList::OnMouseMove(nFlags, point);
}

void CGoxControlTipComboBoxList::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kTipTimer) {
    CXTPControlComboBoxList::OnTimer(nIDEvent);
    return;
  }
  CPoint cursor;
  ::GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  CRect client;
  GetClientRect(&client);
  // Pointer over a visible list: the timer runs on. Otherwise, also when the list closed under a
  // resting pointer, the timer and tip both end.
  if (client.PtInRect(cursor) && IsWindowVisible()) return;
  KillTimer(kTipTimer);
  HideTip();
}

void CGoxControlTipComboBoxList::OnDestroy() {
  KillTimer(kTipTimer);
  // The tip is owned by the list: it goes with it.
  m_hTip = nullptr;
  m_nTipRow = -1;
  CXTPControlComboBoxList::OnDestroy();
}

IMPLEMENT_DYNCREATE(CTipComboBox, CXTPControlComboBox)

CTipComboBox::CTipComboBox() { SetCommandBar(new CGoxControlTipComboBoxList); }

// ---- Helpers ------------------------------------------------------------------------------------

void AutoSizeComboDropDown(CXTPControlComboBox* pCombo, CDC* pDC, BOOL bResizeControl, int nMinWidth) {
  if (!pCombo || !pDC) return;
  int width = nMinWidth;
  for (int i = 0; i < pCombo->GetCount(); ++i) width = std::max(width, static_cast<int>(pDC->GetTextExtent(pCombo->GetLBText(i)).cx));
  const BOOL caption = pCombo->GetStyle() == xtpButtonCaption || pCombo->GetStyle() == xtpButtonIconAndCaption;
  width += caption ? pDC->GetTextExtent(pCombo->GetCaption()).cx + 2 : 2;
  CXTPControlComboBoxList* list = pCombo->GetListBox();
  if (!list) return;
  // The setting only grows here. Minimum 50 and a narrow row without caption need 52; a smaller
  // setting becomes 54, or 52 plus the thumb width when the control is resized too. With a setting
  // of 120 nothing is widened, and a list left at 160 goes back to 120.
  if (width > 0 && pCombo->GetDropDownWidth() < width) {
    const int wide = width + (bResizeControl ? ::GetSystemMetrics(SM_CXHTHUMB) : 2);
    pCombo->SetDropDownWidth(wide);
    if (bResizeControl) pCombo->SetWidth(wide);
  } else if (list->GetWidth() != pCombo->GetDropDownWidth()) {
    list->SetWidth(pCombo->GetDropDownWidth());
  }
}

BOOL FillPaneModeCombo(CWnd* pBar, CXTPControlComboBox* pCombo) {
  if (!pCombo) return FALSE;
  pCombo->ResetContent();
  constexpr UINT kFirstModeTitle = 36001;
  for (int mode = 1; mode <= 16; ++mode) {
    if (IsPaneModeHidden(mode)) continue;
    CString title;
    // Mode 4 takes string 36005; a mode without a string is shown as its number.
    if (!title.LoadString(kFirstModeTitle + static_cast<UINT>(mode))) title.Format("%d", mode);
    // Hidden modes leave no gap, so a row's index says nothing certain about its mode: with only
    // 14 hidden among the first fifteen, row 13 holds mode 15. Read the mode from the item data.
    pCombo->SetItemData(pCombo->AddString(title), static_cast<DWORD_PTR>(mode));
  }
  // Without a bar window there is nothing to measure on: the rows are filled, the widths stay and
  // the result is still TRUE.
  if (pBar && pBar->GetSafeHwnd()) {
    CClientDC dc(pBar);
    CXTPCommandBar* bar = pCombo->GetParent();
    CXTPPaintManager* pm = bar ? bar->GetPaintManager() : CXTPPaintManager::XTPPaintManager();
    // Measured in the font the bar's paint manager supplies, which is put back before the DC is
    // released.
    CFont* old = dc.SelectObject(pm->GetRegularFont());
    AutoSizeComboDropDown(pCombo, &dc, TRUE, 0);
    dc.SelectObject(old);
  }
  return TRUE;
}

BOOL IsComboListTracking(CXTPControlComboBox* pCombo) {
  return pCombo && pCombo->GetListBox() && pCombo->GetListBox()->IsTrackingMode();
}
