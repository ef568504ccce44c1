// The status bar of a frame: a row of panes (texts, or windows of the program) along the
// frame's bottom. Pane 0 is the message pane: it takes the room the others leave and shows the
// frame's message text. At idle the frame's command UI sets the panes' texts (by their ids).
#pragma once

#include <vector>

#include "platform/mfc/afxwin.h"

class CXTPStatusBar;

// The control-bar style of a bar at the frame's bottom (the framework has no control bars).
#ifndef CBRS_BOTTOM
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | 0x0200L)
#endif

// Pane styles.
#ifndef SBPS_NORMAL
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS 0x0100
#define SBPS_POPOUT 0x0200
#define SBPS_DISABLED 0x04000000
#define SBPS_STRETCH 0x08000000
#endif

class CXTPStatusBarPane : public CCmdTarget {
 public:
  UINT GetID() const { return m_nID; }
  CString GetText() const { return m_strText; }
  void SetText(LPCTSTR lpszText);
  int GetWidth() const { return m_nWidth; }
  void SetWidth(int nWidth);
  BOOL IsVisible() const { return m_bVisible; }
  void SetVisible(BOOL bVisible);
  // A window of the program shown in the pane (moved with it).
  void SetChild(CWnd* pWnd);
  CWnd* GetChild() const { return m_pChild; }
  void SetTextColor(COLORREF clr) { m_clrText = clr; }
  COLORREF GetTextColor() const { return m_clrText; }
  int GetIndex() const;
  CRect GetRect() const { return m_rcPane; }
  // SBPS_* bits; a disabled pane draws its text grey, or not at all without the bar's
  // draw-disabled-text option.
  UINT GetStyle() const { return m_nStyle; }
  void SetStyle(UINT nStyle);
  BOOL IsEnabled() const { return (m_nStyle & SBPS_DISABLED) == 0; }
  void SetEnabled(BOOL bEnabled);
  // The tool tip over the pane (none when empty).
  CString GetTooltip() const { return m_strTooltip; }
  void SetTooltip(LPCTSTR lpszTooltip) { m_strTooltip = lpszTooltip ? lpszTooltip : ""; }
  // The pane's own background (-1: the bar's), text alignment (DT_LEFT, DT_CENTER or DT_RIGHT),
  // margins inside its rectangle and text font (NULL: the bar's; the caller's, it must outlive
  // the pane).
  void SetBackgroundColor(COLORREF clr) { m_clrBack = clr; }
  COLORREF GetBackgroundColor() const { return m_clrBack; }
  void SetTextAlignment(UINT nAlign) { m_nAlign = nAlign; }
  UINT GetTextAlignment() const { return m_nAlign; }
  void SetMargins(const CRect& rc) { m_rcMargins = rc; }
  CRect GetMargins() const { return m_rcMargins; }
  void SetTextFont(CFont* pFont) { m_pFont = pFont; }
  CFont* GetTextFont() const { return m_pFont; }

 private:
  friend class CXTPStatusBar;
  CXTPStatusBar* m_pBar = nullptr;
  UINT m_nID = 0;
  CString m_strText;
  int m_nWidth = 80;
  BOOL m_bVisible = TRUE;
  CWnd* m_pChild = nullptr;
  COLORREF m_clrText = (COLORREF)-1;
  UINT m_nStyle = SBPS_NORMAL;
  CString m_strTooltip;
  CRect m_rcPane;
  COLORREF m_clrBack = (COLORREF)-1;
  UINT m_nAlign = 0;  // DT_LEFT
  CRect m_rcMargins{0, 0, 0, 0};
  CFont* m_pFont = nullptr;
};

// A window of a pane's kind: it gets the bar as parent when the bar holds it.
class CXTPStatusBarPaneWnd : public CWnd {
 public:
  CXTPStatusBar* GetStatusBar() const;
};

class CXTPStatusBar : public CWnd {
 public:
  CXTPStatusBar();
  ~CXTPStatusBar() override;

  virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
  // One pane per id (ID_SEPARATOR, 0, for a pane without an id); texts from the string table.
  BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
  CXTPStatusBarPane* AddIndicator(UINT nID, int nIndex = -1);
  BOOL RemoveIndicator(UINT nID);
  int GetPaneCount() const { return static_cast<int>(m_panes.size()); }
  CXTPStatusBarPane* GetPane(int nIndex) const;
  CXTPStatusBarPane* FindPane(UINT nID) const;
  int CommandToIndex(UINT nIDFind) const;
  BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
  CString GetPaneText(int nIndex) const;
  void SetPaneWidth(int nIndex, int cxWidth);
  void SetMinHeight(int nHeight) { m_nMinHeight = nHeight; }
  CFont* GetFont() const { return const_cast<CFont*>(&m_font); }
  void RecalcLayout();
  // The pane the bar's window text goes to: the pane with id 0, else the first.
  int MessagePaneIndex() const;
  void SetDrawDisabledText(BOOL bDraw) { m_bDrawDisabledText = bDraw; }
  BOOL GetDrawDisabledText() const { return m_bDrawDisabledText; }
  // The pane under a point of the client area; -1 for none.
  int HitTestPane(CPoint point) const;
  // A pane with a tool tip is the tool under the point (its id the pane's id).
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const override;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPrintClientMsg(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void PostNcDestroy() override {}
  DECLARE_MESSAGE_MAP()
  void Draw(CDC* pDC);
  // Draws one pane's content (not a pane that holds a window) in its rectangle: its text,
  // grey when the pane is disabled.
  virtual void DrawPaneEntry(CDC* pDC, int nIndex, CRect rcItem);
  int Height() const;

  std::vector<CXTPStatusBarPane*> m_panes;
  CFont m_font;
  int m_nMinHeight = 20;
  BOOL m_bDrawDisabledText = TRUE;
};
