/*
 * Keeps only the check style in the object; check and enabled states live in the list control and
 * are reached by item index. Mouse and space-key input passes through WindowProc, which picks the
 * item and lets Toggle change its check and notify the parent. Painting arrives through
 * OnChildNotify, where PreDrawItem draws the box and narrows the item rectangle before the virtual
 * DrawItem adds the text. Painting and hit testing both ask OnGetCheckPosition, so an override
 * moves the drawn box and its clickable area together.
 */
#include "platform/mfc/CCheckListBox.h"

#include <algorithm>

namespace {
constexpr int kBox = 13;  // the check box's side in pixels
constexpr int kGap = 2;   // before and after the box
}  // namespace

IMPLEMENT_DYNAMIC(CCheckListBox, CListBox)

BOOL CCheckListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (!(dwStyle & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return CListBox::Create(dwStyle, rect, pParentWnd, nID);
}

void CCheckListBox::PreSubclassWindow() {
  CListBox::PreSubclassWindow();
  // A list made from a template was measured before this object drove it: make room for the box.
  if (m_hWnd && !(GetStyle() & LBS_OWNERDRAWVARIABLE) && GetItemHeight(0) < kBox + 2) SetItemHeight(0, kBox + 2);
}

void CCheckListBox::SetCheckStyle(UINT nStyle) {
  // Any other value is ignored and the previous style stays in force.
  if (nStyle == BS_CHECKBOX || nStyle == BS_AUTOCHECKBOX || nStyle == BS_3STATE || nStyle == BS_AUTO3STATE)
    m_nStyle = nStyle;
}

void CCheckListBox::SetCheck(int nIndex, int nCheck) {
  // State 2 is indeterminate; a two-state style stores it as checked.
  if (nCheck == 2 && m_nStyle != BS_3STATE && m_nStyle != BS_AUTO3STATE) nCheck = 1;
  ListBoxSetItemCheck(m_hWnd, nIndex, nCheck);
}

int CCheckListBox::GetCheck(int nIndex) const { return ListBoxGetItemCheck(m_hWnd, nIndex); }

void CCheckListBox::Enable(int nIndex, BOOL bEnabled) { ListBoxEnableItem(m_hWnd, nIndex, bEnabled); }

BOOL CCheckListBox::IsEnabled(int nIndex) const { return ListBoxIsItemEnabled(m_hWnd, nIndex); }

CRect CCheckListBox::OnGetCheckPosition(CRect rectItem, CRect rectCheckBox) {
  CRect r(rectItem.left + kGap, rectItem.top, rectItem.left + kGap + rectCheckBox.Width(),
          rectItem.top + rectCheckBox.Height());
  // Centres the box: in an item 20 high the shift is (20 - 13) / 2 = 3. The clamp to 0 keeps the
  // box from starting above an item shorter than itself.
  r.OffsetRect(0, std::max(0, (rectItem.Height() - rectCheckBox.Height()) / 2));
  return r;
}

CRect CCheckListBox::CheckRect(int nIndex) const {
  CRect item;
  if (GetItemRect(nIndex, &item) == LB_ERR) return CRect(0, 0, 0, 0);
  return const_cast<CCheckListBox*>(this)->OnGetCheckPosition(item, CRect(0, 0, kBox, kBox));
}

void CCheckListBox::Toggle(int nIndex) {
  if (!IsEnabled(nIndex)) return;
  int check = GetCheck(nIndex);
  bool three = m_nStyle == BS_3STATE || m_nStyle == BS_AUTO3STATE;
  // Three-state styles go 0, 1, 2 and back to 0; the others swap 0 and 1.
  int next = three ? (check + 1) % 3 : !check;
  // The plain (non-auto) styles leave the change to the parent, which is still told.
  if (m_nStyle == BS_AUTOCHECKBOX || m_nStyle == BS_AUTO3STATE) SetCheck(nIndex, next);
  // Sent after the new state is stored, so a parent that calls GetCheck in its handler sees the
  // result of an automatic toggle.
  if (HWND parent = ::GetParent(m_hWnd))
    ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CLBN_CHKCHANGE), reinterpret_cast<LPARAM>(m_hWnd));
}

void CCheckListBox::PreDrawItem(LPDRAWITEMSTRUCT dis) {
  int index = static_cast<int>(dis->itemID);
  // An itemID of -1, as sent for the focus of an empty list, is not valid: the box is skipped but
  // DrawItem is still called.
  bool valid = index >= 0 && index < GetCount();
  if (valid && (dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) {
    CRect item(dis->rcItem);
    CRect box = OnGetCheckPosition(item, CRect(0, 0, kBox, kBox));
    // The box stands on the window colour whatever the item's selection.
    CRect back(item.left, item.top, box.right + kGap, item.bottom);
    FillRect(dis->hDC, &back, GetSysColorBrush(COLOR_WINDOW));
    int check = GetCheck(index);
    UINT state = DFCS_BUTTONCHECK | (check == 1 ? DFCS_CHECKED : 0) |
                 (check == 2 ? DFCS_BUTTON3STATE | DFCS_CHECKED : 0) |
                 ((IsEnabled(index) && IsWindowEnabled()) ? 0 : DFCS_INACTIVE);
    DrawFrameControl(dis->hDC, &box, DFC_BUTTON, state);
    // For an item starting at 0 the box covers 2 to 15, so the text part starts at 17.
    dis->rcItem.left = box.right + kGap;
  }
  // Set before DrawItem runs, since that picks the grey text from this flag.
  if (valid && !IsEnabled(index)) dis->itemState |= ODS_DISABLED;
  DrawItem(dis);
}

void CCheckListBox::DrawItem(LPDRAWITEMSTRUCT dis) {
  int index = static_cast<int>(dis->itemID);
  CRect r(dis->rcItem);
  HDC hdc = dis->hDC;
  bool selected = (dis->itemState & ODS_SELECTED) != 0;
  bool disabled = (dis->itemState & ODS_DISABLED) != 0;
  if (dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
    FillRect(hdc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // Without LBS_HASSTRINGS the list holds item data instead of text, so only the background is
    // filled.
    if (index >= 0 && index < GetCount() && (GetStyle() & LBS_HASSTRINGS)) {
      CString text;
      GetText(index, text);
      COLORREF old = SetTextColor(hdc, GetSysColor(disabled ? COLOR_GRAYTEXT
                                                            : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      int mode = SetBkMode(hdc, TRANSPARENT);
      CRect tr = r;
      tr.left += 2;
      DrawTextA(hdc, text, text.GetLength(), &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      SetBkMode(hdc, mode);
      SetTextColor(hdc, old);
    }
  }
  if (dis->itemState & ODS_FOCUS) DrawFocusRect(hdc, &r);
}

void CCheckListBox::MeasureItem(LPMEASUREITEMSTRUCT mis) {
  mis->itemHeight = std::max<UINT>(mis->itemHeight, kBox + 2);
}

BOOL CCheckListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_DRAWITEM) {
    PreDrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
  }
  return CListBox::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CCheckListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      POINT p = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      DWORD hit = static_cast<DWORD>(::SendMessageA(m_hWnd, LB_ITEMFROMPOINT, 0, lParam));
      int index = LOWORD(hit);
      // A nonzero high word means the point lies outside the client area; the count check covers
      // an empty list.
      if (!HIWORD(hit) && index < GetCount()) {
        // The click still gives the list the focus but never reaches the base class, so a disabled
        // item is neither selected nor toggled.
        if (!IsEnabled(index)) {
          SetFocus();
          return 0;
        }
        CRect box = CheckRect(index);
        // The gap counts as part of the box: with the default position in an item starting at 0, x
        // from 0 to 16 hits.
        box.InflateRect(kGap, kGap);
        if (box.PtInRect(p)) {
          // Copied because the base call can notify the parent, whose handler may destroy the list
          // and clear m_hWnd.
          HWND hwnd = m_hWnd;
          // The click in the box selects the item as any click does, then toggles it; a double
          // click in the box is a second toggle, not a double click of the item.
          LRESULT r = CListBox::WindowProc(WM_LBUTTONDOWN, wParam, lParam);
          if (::IsWindow(hwnd)) Toggle(index);
          return r;
        }
      }
      break;
    }
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) {
        int index = GetCaretIndex();
        if (index >= 0 && index < GetCount() && IsEnabled(index)) {
          // In a multiple-selection list space also toggles the selection, as there.
          LRESULT r = (GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) ? CListBox::WindowProc(message, wParam, lParam) : 0;
          if (::IsWindow(m_hWnd)) Toggle(index);
          return r;
        }
        // Space on a disabled item, or with no caret item, is swallowed so that the base class
        // cannot select with it.
        return 0;
      }
      break;
    default: break;
  }
  return CListBox::WindowProc(message, wParam, lParam);
}
