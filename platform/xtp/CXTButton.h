// The toolkit's push button: a button window of the controls library that draws itself flat,
// with an optional icon or bitmap beside (or above) its text, a hot border under the mouse and
// the toolkit's font. It stays a button: clicks, keys, BN_CLICKED and the check state are the
// control's own. Attach it to a button with SubclassDlgItem (or DDX_Control), or Create it.
#pragma once

#include "platform/mfc/afxwin.h"

#define BS_XT_FLAT 0x0001         // flat until the mouse is over it
#define BS_XT_SEMIFLAT 0x0002     // a thin border always
#define BS_XT_TWOROWS 0x0004      // the image above the text
#define BS_XT_SHOWFOCUS 0x0010    // a focus rectangle while focused
#define BS_XT_HILITEPRESSED 0x0020  // a pushed (checked) button keeps the hot face
#define BS_XT_XPFLAT 0x0040
#define BS_XT_FLAT_ANY (BS_XT_FLAT | BS_XT_SEMIFLAT | BS_XT_XPFLAT)
#define BS_XT_WINXP_COMPAT 0x1000  // looks as the theme's buttons do

class CXTButton : public CWnd {
  DECLARE_DYNAMIC(CXTButton)
 public:
  CXTButton();
  ~CXTButton() override;

  BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  DWORD SetXButtonStyle(DWORD dwxStyle, BOOL bRedraw = TRUE);
  DWORD GetXButtonStyle() const { return m_dwxStyle; }
  // The image beside the text (the caller keeps icons; bitmaps are loaded and owned here).
  BOOL SetIcon(CSize size, HICON hIcon, HICON hIconPushed = nullptr, BOOL bRedraw = TRUE);
  BOOL SetBitmap(CSize size, UINT nID, BOOL bRedraw = TRUE);
  BOOL SetBitmap(CSize size, HBITMAP hBitmap, BOOL bRedraw = TRUE);
  void SetFontEx(CFont* pFont);
  void SetColorFace(COLORREF clr) { m_clrFace = clr; Invalidate(FALSE); }
  void SetColorText(COLORREF clr) { m_clrText = clr; Invalidate(FALSE); }
  void SetBorderGap(int nGap) { m_nBorderGap = nGap; }
  void SetImageGap(int nGap) { m_nImageGap = nGap; }
  int GetCheck() const;
  void SetCheck(int nCheck);
  BOOL IsHot() const { return m_bHot; }

  // Draws the button into the DC (its whole client area) through DrawItem.
  void DrawButton(CDC* pDC);
  // The owner-draw hook: draws face, border, image, caption and focus into lpDIS->hDC within
  // lpDIS->rcItem (ODS_SELECTED draws it pushed, ODS_DISABLED greyed, besides the button's own
  // state). A subclass draws before or after it, or instead of it.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDIS);
  int GetBorderGap() const { return m_nBorderGap; }

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg LRESULT OnPrintClientMsg(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnStateChange(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
  void FreeBitmap();
  // The part of the item rectangle the image and caption are centred in (all of it here; a
  // button that draws something of its own beside them keeps that part out).
  virtual CRect GetCaptionArea(const CRect& rc) const { return rc; }

  DWORD m_dwxStyle = BS_XT_SEMIFLAT;
  HICON m_hIcon = nullptr, m_hIconPushed = nullptr;
  HBITMAP m_hBitmap = nullptr;
  CSize m_szImage = CSize(0, 0);
  CFont* m_pFont = nullptr;
  COLORREF m_clrFace = CLR_DEFAULT;
  COLORREF m_clrText = CLR_DEFAULT;
  int m_nBorderGap = 4;
  int m_nImageGap = 4;
  BOOL m_bHot = FALSE;
  BOOL m_bTracking = FALSE;
};
