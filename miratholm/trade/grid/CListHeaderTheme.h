// CListHeaderTheme: the header of the trade views' lists: a gradient of the trade colours 21 to
// 31 with a frame line along the top and a line of colour 34 along the bottom, captions 12 pixels
// in from both sides, no dividers.
#pragma once
#include "clientlibs/goxTrade/CQuoteHeaderTheme.h"

class CListHeaderTheme : public CQuoteHeaderTheme {
 public:
  CListHeaderTheme() : CQuoteHeaderTheme(4) {}
  void DrawBackground(CDC* pDC, const CRect& rcHeader) override;
  void DrawItem(CDC* pDC, const CRect& rcItem, const CString& strCaption, int nFormat) override;
  void DrawDivider(CDC*, const CRect&) override {}
};
