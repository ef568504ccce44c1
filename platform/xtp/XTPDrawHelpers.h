// The toolkit's drawing helpers: scoped objects that select a pen, brush or font into a device
// context and put the old one back, a double buffer that paints into memory and copies the result
// out when it goes, client and window rectangles, and the gradient fill.
#pragma once

#include "platform/mfc/afxwin.h"

// Draws into a memory copy of rc of the target; copies it to the target when destroyed.
class CXTPBufferDC : public CDC {
 public:
  CXTPBufferDC(HDC hDestDC, const CRect& rcPaint);
  ~CXTPBufferDC() override;
  // Leaves the target as it is (nothing is copied).
  void Discard() { m_bDiscard = TRUE; }
  CDC* GetDestDC() { return CDC::FromHandle(m_hDestDC); }

 private:
  HDC m_hDestDC;
  CRect m_rect;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOldBitmap = nullptr;
  BOOL m_bDiscard = FALSE;
};

// The same buffer, cleared with a colour first (CXTMemDC's form).
class CXTMemDC : public CXTPBufferDC {
 public:
  CXTMemDC(CDC* pDC, const CRect& rect, COLORREF clrColor = ::GetSysColor(COLOR_3DFACE));
};

class CXTPPenDC {
 public:
  CXTPPenDC(HDC hDC, HPEN hPen);
  CXTPPenDC(HDC hDC, COLORREF crColor);
  ~CXTPPenDC();
  void Color(COLORREF crColor);
  COLORREF Color() const { return m_color; }

 private:
  HDC m_hDC;
  HPEN m_hPen = nullptr;  // made here (deleted here)
  HGDIOBJ m_hOld = nullptr;
  COLORREF m_color = 0;
};

class CXTPBrushDC {
 public:
  CXTPBrushDC(HDC hDC, COLORREF crColor);
  ~CXTPBrushDC();
  void Color(COLORREF crColor);

 private:
  HDC m_hDC;
  HBRUSH m_hBrush = nullptr;
  HGDIOBJ m_hOld = nullptr;
};

class CXTPFontDC {
 public:
  CXTPFontDC(CDC* pDC, CFont* pFont);
  CXTPFontDC(CDC* pDC, CFont* pFont, COLORREF clrTextColor);
  ~CXTPFontDC();
  void SetFont(CFont* pFont);

 private:
  CDC* m_pDC;
  CFont* m_pOldFont = nullptr;
  COLORREF m_clrOldTextColor = CLR_INVALID;
};

class CXTPClientRect : public CRect {
 public:
  explicit CXTPClientRect(HWND hWnd);
  explicit CXTPClientRect(const CWnd* pWnd);
};

class CXTPWindowRect : public CRect {
 public:
  explicit CXTPWindowRect(HWND hWnd);
  explicit CXTPWindowRect(const CWnd* pWnd);
};

class CXTPDrawHelpers {
 public:
  // A two-colour gradient over the rectangle: left to right when bHorz, else top to bottom.
  static void AFX_CDECL GradientFill(CDC* pDC, LPCRECT lpRect, COLORREF crFrom, COLORREF crTo, BOOL bHorz);
  static void AFX_CDECL GradientFill(CDC* pDC, LPCRECT lpRect, COLORREF crFrom, COLORREF crTo, BOOL bHorz, LPCRECT lpRectClip);
  // The colour between two, at clrFrom for a weight of 1 and clrTo for 0.
  static COLORREF AFX_CDECL BlendColors(COLORREF crA, COLORREF crB, double fAmountA);
  // Draws a filled triangle.
  static void AFX_CDECL Triangle(CDC* pDC, CPoint pt0, CPoint pt1, CPoint pt2, COLORREF clr);
};
