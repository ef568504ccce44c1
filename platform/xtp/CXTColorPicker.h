// The toolkit's colour-picker button: a button showing its colour with a drop mark. A click
// sends the picker its drop-down message (XTWM_SHOWCOLORPOPUP, which a program's picker may take
// to show its own pop-up); by default a pop-up grid of colours (and the default colour) drops
// below it. A choice becomes the picker's colour and tells the parent: WM_COMMAND with the
// picker's id and CPN_XT_SELENDOK; leaving the pop-up without a choice sends CPN_XT_SELENDCANCEL.
#pragma once

#include "platform/mfc/afxwin.h"

#define XTWM_SHOWCOLORPOPUP 10053
#define CPN_XT_SELCHANGE 10027
#define CPN_XT_SELENDOK 10028
#define CPN_XT_SELENDCANCEL 10029

#define CPS_XT_NOFILL 0x0001
#define CPS_XT_EXTENDED 0x0002
#define CPS_XT_MORECOLORS 0x0004
#define CPS_XT_SHOW3DSELECTION 0x0008
#define CPS_XT_SHOWHEXVALUE 0x0020
#define CPS_XT_PICKBOX 0x0040
#define CPS_XT_DEFAULT 0x0080

class CXTColorPopup;

class CXTColorPicker : public CWnd {
  DECLARE_DYNAMIC(CXTColorPicker)
 public:
  CXTColorPicker();
  ~CXTColorPicker() override;

  COLORREF GetColor() const { return m_clrColor; }
  void SetColor(COLORREF clr);
  COLORREF GetDefaultColor() const { return m_clrDefault; }
  void SetDefaultColor(COLORREF clr) { m_clrDefault = clr; }
  DWORD GetPickerStyle() const { return m_dwPopup; }
  void SetPickerStyle(DWORD dwStyle) { m_dwPopup = dwStyle; }
  void ModifyCPStyle(DWORD dwRemove, DWORD dwAdd) { m_dwPopup = (m_dwPopup & ~dwRemove) | dwAdd; }
  // The default pop-up, while it is open.
  CXTColorPopup* GetPopup() const { return m_pPopup; }
  // A choice (or none) from a pop-up.
  virtual void OnPopupClosed(BOOL bChosen, COLORREF clr);

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg LRESULT OnShowPopup(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPrintClientMsg(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
  void Draw(CDC* pDC);
  void Notify(UINT nCode);

  COLORREF m_clrColor = RGB(0, 0, 0);
  COLORREF m_clrDefault = CLR_DEFAULT;
  DWORD m_dwPopup = CPS_XT_DEFAULT;
  CXTColorPopup* m_pPopup = nullptr;
};

// The default pop-up: a grid of colours, with a row for the default colour when there is one.
class CXTColorPopup : public CWnd {
 public:
  CXTColorPopup(CXTColorPicker* pPicker, COLORREF clrCurrent, COLORREF clrDefault);
  BOOL Show(const CRect& rcPickerScreen);
  int GetColorCount() const;
  COLORREF GetColorAt(int n) const;
  // The cell of a colour (client coordinates); the default row is index -1.
  CRect GetCellRect(int n) const;
  void Choose(BOOL bChosen, COLORREF clr);

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg LRESULT OnPrintClientMsg(WPARAM wParam, LPARAM lParam);
  void PostNcDestroy() override { delete this; }
  DECLARE_MESSAGE_MAP()
  void Draw(CDC* pDC);

  CXTColorPicker* m_pPicker;
  COLORREF m_clrCurrent, m_clrDefault;
  BOOL m_bDone = FALSE;
};
