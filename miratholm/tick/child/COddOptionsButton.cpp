/*
 * Keeps the resting and the pressed picture as two pixel strips and swaps the pressed one into the
 * base class's buffer for the length of one draw.
 */
#include "miratholm/tick/child/COddOptionsButton.h"

#include <utility>

BOOL COddOptionsButton::SetPictures(int style) {
  if (style < 0 || style > 2) style = 0;
  const COLORREF mask = RGB(127, 127, 127);
  if (!SetBitmap(kBmpOddOptionsActive, kOddOptionsPicture, kOddOptionsPicture, style, mask)) return FALSE;
  std::vector<COLORREF> active = m_pixels;
  const int activeWidth = m_nStripWidth;
  // Loaded second, so that the base class is left with the resting picture and its strip width.
  if (!SetBitmap(kBmpOddOptions, kOddOptionsPicture, kOddOptionsPicture, style, mask)) return FALSE;
  // Both strips are drawn with the same cell layout; one of another width cannot stand in.
  m_active = activeWidth == m_nStripWidth ? std::move(active) : std::vector<COLORREF>();
  m_nPictureStyle = style;
  return TRUE;
}

void COddOptionsButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  // Strips of unequal size are not swapped; the resting picture then serves for the pressed state
  // too.
  const bool pressed = lpDIS && (lpDIS->itemState & ODS_SELECTED) && m_active.size() == m_pixels.size();
  if (pressed) m_pixels.swap(m_active);
  CGoxIconButton::DrawItem(lpDIS);
  if (pressed) m_pixels.swap(m_active);
}
