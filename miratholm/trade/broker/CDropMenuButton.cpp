/*
 * Keeps a popup menu and a map from command id to operation in step, so a choice in the menu ends
 * in a call of the owner's function. AddItem fills both; TrackPopup shows the menu and hands the
 * returned id to RunCommand, which looks the operation up. DrawItem lets the base button paint
 * first and then draws the arrow inside the zone from GetMarkArea, which GetCaptionArea leaves
 * free.
 */
#include "miratholm/trade/broker/CDropMenuButton.h"

#include <algorithm>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/xtp/CXTPCommandBars.h"

CDropMenuButton::CDropMenuButton() { m_menu.CreatePopupMenu(); }

CDropMenuButton::~CDropMenuButton() {
  m_commands.clear();
  m_menu.DestroyMenu();
}

void CDropMenuButton::ClearItems() {
  // Goes from the last position down, because deleting an item shifts the positions of those after
  // it.
  for (int i = static_cast<int>(m_menu.GetMenuItemCount()) - 1; i >= 0; --i) m_menu.DeleteMenu(i, MF_BYPOSITION);
  m_commands.clear();
}

void CDropMenuButton::AddItem(UINT nCommand, const CString& strText, std::function<void()> fn) {
  m_menu.AppendMenu(MF_STRING, nCommand, strText);
  // A repeated id replaces the earlier operation, while the menu gains a second item with that id.
  m_commands[nCommand] = std::move(fn);
}

void CDropMenuButton::CheckItem(UINT nCommand, BOOL bChecked) {
  m_menu.CheckMenuItem(nCommand, MF_BYCOMMAND | (bChecked ? MF_CHECKED : MF_UNCHECKED));
}

BOOL CDropMenuButton::IsItemChecked(UINT nCommand) const {
  const UINT state = m_menu.GetMenuState(nCommand, MF_BYCOMMAND);
  // GetMenuState gives 0xFFFFFFFF for an id the menu does not hold; its set bits would otherwise
  // read as checked.
  return state != 0xFFFFFFFF && (state & MF_CHECKED) != 0;
}

UINT CDropMenuButton::TrackPopup(CWnd* pParent) {
  CRect rc;
  GetWindowRect(&rc);
  const UINT command = CXTPCommandBars::TrackPopupMenu(&m_menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                                       rc.left, rc.bottom, pParent);
  RunCommand(command);
  return command;
}

BOOL CDropMenuButton::RunCommand(UINT nCommand) {
  auto it = m_commands.find(nCommand);
  if (nCommand == 0 || it == m_commands.end() || !it->second) return FALSE;
  // The operation may rebuild the menu: it runs from a copy.
  const std::function<void()> fn = it->second;
  fn();
  return TRUE;
}

CRect CDropMenuButton::GetMarkArea(const CRect& rc) const {
  // With rc from 0 to 100 and a gap of 4, the mark spans 86 to 96 and the caption 4 to 85.
  const int right = rc.right - GetBorderGap();
  return CRect(std::max<int>(rc.left, right - 10), rc.top, std::max<int>(rc.left, right), rc.bottom);
}

CRect CDropMenuButton::GetCaptionArea(const CRect& rc) const {
  const int left = rc.left + GetBorderGap();
  return CRect(left, rc.top, std::max<int>(left, GetMarkArea(rc).left - 1), rc.bottom);
}

void CDropMenuButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CXTButton::DrawItem(lpDIS);
  if (lpDIS == nullptr) return;
  // The mark: a small arrow in the last ten pixels before the border gap.
  const CRect mark = GetMarkArea(CRect(lpDIS->rcItem));
  if (mark.Width() < 10) return;
  CDC* dc = CDC::FromHandle(lpDIS->hDC);
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* old = dc->SelectObject(&pen);
  const int l = mark.left, m = (mark.top + mark.bottom) / 2;
  const int segments[][4] = {{l + 5, m + 3, l + 8, m - 3}, {l + 5, m + 4, l + 8, m - 2}, {l + 1, m - 2, l + 4, m + 4},
                             {l + 4, m + 4, l, m - 3},     {l + 1, m - 2, l + 9, m - 2}};
  for (const auto& s : segments) {
    dc->MoveTo(s[0], s[1]);
    dc->LineTo(s[2], s[3]);
  }
  // The old pen goes back before the local pen is destroyed, since a pen still selected into a
  // device context must not be deleted.
  dc->SelectObject(old);
}
