// COddOptionsButton: the odd-lot chart's options button in its title band. It shows the colour
// style's picture of bitmap 84 at rest and of bitmap 85 while pressed (13 x 13 each, grey
// RGB(127, 127, 127) their mask colour); a click reaches the chart as command 8988. UI thread
// only.
#pragma once
#include <vector>

#include "clientlibs/goxUI/CGoxIconButton.h"

constexpr UINT kIdOddOptionsButton = 8988;
constexpr UINT kBmpOddOptions = 84, kBmpOddOptionsActive = 85;
constexpr int kOddOptionsPicture = 13;

class COddOptionsButton : public CGoxIconButton {
 public:
  // Takes both pictures of a colour style (the first for a style outside 0..2); FALSE when
  // either bitmap lacks it.
  BOOL SetPictures(int style);
  int GetPictureStyle() const { return m_nPictureStyle; }
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

 private:
  std::vector<COLORREF> m_active;  // the pressed picture's strip, as m_pixels holds the other
  int m_nPictureStyle = -1;
};
