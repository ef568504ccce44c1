// The small label beside a chart's value axis that shows the value under a drawing tool while it
// is dragged: the window's own text on the scheme's label colours. The chart owns it, places it
// and hides it. UI thread only.
#pragma once
#include <initializer_list>
#include <memory>

#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CWnd.h"

class CFontRef;

class CToolYValueWnd : public CWnd {
  DECLARE_DYNCREATE(CToolYValueWnd)

 public:
  // The text's size in the font as the rectangle's right and bottom; empty without a font.
  BOOL MeasureText(CFont* font, RECT* out);
  // Sized to its text and shown where it stands, without taking the activation.
  void ShowTextWithFont(CFont* font);
  // Hides the shown labels of a chart without taking the activation.
  static void HideAll(std::initializer_list<CToolYValueWnd*> labels);

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  // The font's handle: the charts pass the temporary CFont of their font's handle, which goes at
  // the next idle time while the handle stays.
  HFONT m_hFont = nullptr;
};

// The labels' font: a font of its own made like a font reference's, since the reference's CFont
// is the temporary object of its handle, which goes at the next idle time. It is made again when
// the reference's handle changes; the labels take the new font before the old one goes.
class CToolLabelFont {
 public:
  // Null without a reference or a font to copy.
  CFont* Get(CFontRef* ref, std::initializer_list<CToolYValueWnd*> labels);

 private:
  std::unique_ptr<CFont> m_font;
  HFONT m_of = nullptr;
};
