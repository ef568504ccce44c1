// What the news pane's source files share: the colour slots and strings of its windows, and the
// text and colour helpers of their painting.
//
// UI thread only.
#pragma once
#include <cstring>

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/mfc/afxwin.h"

namespace news_pane {

constexpr int kColBack = 20, kColText = 21, kColCaption = 203, kColCaptionActive = 204, kColCaptionInactive = 205;
constexpr int kColArticleBack = 206, kColLink = 23;
constexpr UINT kStrAllProviders = 43692, kStrSymbolSuffix = 43694, kStrCategorySuffix = 43695;
constexpr UINT kStrEmptyArticle = 43697, kStrNoMailProgram = 47353;
constexpr UINT kMenuPane = 9051;

inline CString Field(const char* p, size_t n) { return CString(p, static_cast<int>(strnlen(p, n))); }

inline CString LoadStr(UINT id) {
  CString s;
  if (!s.LoadString(id)) s.Empty();
  return s;
}

inline CColorScheme* SchemeOf(CWnd* w) { return GetPaintHost()->GetColorScheme(w); }
inline COLORREF Color(CWnd* w, int id, COLORREF fallback) {
  CColorScheme* s = SchemeOf(w);
  return s ? s->GetColor(id) : fallback;
}

inline int Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }


}  // namespace news_pane
