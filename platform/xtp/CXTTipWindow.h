// A tip window: a pop-up with a bold title line and text lines (split at line breaks), shown
// over a control's rectangle at a point and hidden again when the cursor leaves that
// rectangle, after the given time, or by HideTipWindow.
//
// ShowTipWindow takes the rectangle and the point in the parent's client coordinates. The tip
// sits one cursor height below the point (centred on it with bCenterHorz) and is moved back
// inside the work area. Styles: TWS_XT_THICKBORDER draws a two-pixel border,
// TWS_XT_DROPSHADOW a shadow along the right and bottom edges, TWS_XT_ALPHASHADOW makes that
// shadow a lighter blend. nDelay (ms) waits before showing, nElapse (ms, 0 = until the cursor
// leaves) hides after showing; bShowTip FALSE places and sizes the tip without showing it.
#pragma once
#include <vector>

#include "platform/mfc/afxwin.h"

#define TWS_XT_THICKBORDER 0x0001
#define TWS_XT_DROPSHADOW 0x0002
#define TWS_XT_ALPHASHADOW 0x0004

class CXTTipWindow : public CWnd {
  DECLARE_DYNAMIC(CXTTipWindow)

 public:
  CXTTipWindow();
  ~CXTTipWindow() override;

  // Created hidden, owned by pParentWnd.
  BOOL Create(CWnd* pParentWnd);

  // The space between the border and the text, and between lines.
  void SetMargins(CSize size) { m_sizeMargin = size; }
  CSize GetMargins() const { return m_sizeMargin; }
  void SetLineSpace(int nLineSpace) { m_nLineSpace = nLineSpace; }
  int GetLineSpace() const { return m_nLineSpace; }
  void SetTipColors(COLORREF crBack, COLORREF crText);
  void SetTipText(LPCTSTR lpszTitle, LPCTSTR lpszText, BOOL bRedraw = TRUE);
  CString GetTitle() const { return m_strTitle; }
  CString GetText() const { return m_strText; }

  BOOL ShowTipWindow(const CRect& rectCtrl, const CPoint& point, DWORD dwTipStyle = 0, int nDelay = 0, int nElapse = 5000,
                     BOOL bCenterHorz = FALSE, BOOL bShowTip = TRUE);
  void HideTipWindow();
  BOOL IsTipShown() const { return m_hWnd && ::IsWindowVisible(m_hWnd); }

  // The size the tip takes for its text and style, and its drawing at the client origin.
  CSize CalcTipSize(CDC* pDC);
  void Draw(CDC* pDC);

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  void Appear();
  int Border() const { return (m_dwStyle & TWS_XT_THICKBORDER) ? 2 : 1; }
  int Shadow() const { return (m_dwStyle & (TWS_XT_DROPSHADOW | TWS_XT_ALPHASHADOW)) ? 4 : 0; }
  std::vector<CString> Lines() const;

  CString m_strTitle, m_strText;
  CSize m_sizeMargin{4, 4};
  int m_nLineSpace = 1;
  COLORREF m_crBack, m_crText;
  DWORD m_dwStyle = 0;
  int m_nElapse = 0;
  CRect m_rcCtrl;  // screen coordinates
  CFont m_fntText, m_fntTitle;
};
