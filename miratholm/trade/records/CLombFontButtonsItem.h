// A row of small command buttons whose captions take a font of the cell's own (新細明體, 12 pixels,
// normal weight) and the cell's text colour, where the plain button cell draws in the grid's font
// and the button text colour: the rows whose button caption carries a state in its colour (an
// average cost the user changed) use it. Presses, clicks and the owned button array are the plain
// cell's. UI thread only.
#pragma once
#include "miratholm/trade/grid/CLombCells.h"
#include "platform/mfc/CGdiObject.h"

class CLombFontButtonsItem : public CLombButtonsItem {
 public:
  // nStyle is the buttons' width.
  CLombFontButtonsItem(CPtrArray* pButtons, int nStyle);
  // The caption font (its face, height and weight tell what was asked).
  CFont& GetCaptionFont() { return m_font; }

 protected:
  CFont* GetCaptionDrawFont(CXTPReportPaintManager* pPaintManager) override;
  COLORREF GetCaptionDrawColor() override;

 private:
  CFont m_font;
};
