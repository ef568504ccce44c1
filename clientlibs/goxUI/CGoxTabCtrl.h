// The tab strip of the panes: a row of labelled tabs with slanted separators, drawn from the
// library's table of tab bitmaps (m_TagBitmap: 2 sets x 6 styles, strips 18 pixels high made at
// first use), with three navigation buttons when the tabs overflow and an extra button (tab
// rotation) beside them. A click on a tab selects it and tells the parent WM_COMMAND (id,
// GTN_SELCHANGE), then WM_NOTIFY TCN_SELCHANGE; the navigation buttons select the first, the
// previous or the next tab (the visible tabs follow the selection) and tell the same; the extra
// button turns the rotation on and off and tells the parent WM_COMMAND (id, GTN_ROTATECHANGE).
//
// Layout and painting are virtual so derived strips can measure and draw their own way; the
// state they use is protected. Bitmap strip columns: 0 separator before a current first tab,
// 10..52 current face, 52 end after a current tab, 72 separator before a first tab, 82..138
// other face, 138 separator between others, 256 separator before a current tab, 308 separator
// after a current tab, 440 end after another tab (each separator 10 wide).
#pragma once
#include <vector>

#include "platform/mfc/CButton.h"
#include "platform/mfc/afxwin.h"

#define GTN_SELCHANGE 1
#define GTN_ROTATECHANGE 0x0701
#define GOX_TAB_BITMAP_SETS 2
#define GOX_TAB_BITMAP_STYLES 6

class CGoxTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CGoxTabCtrl)

 public:
  CGoxTabCtrl();
  ~CGoxTabCtrl() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
  // The tab's index; -1 when it cannot be added.
  int InsertTab(int nIndex, LPCSTR szLabel);
  void RemoveAllTabs();
  int GetTabCount() const { return (int)m_tabs.size(); }
  CString GetTabLabel(int nIndex) const;
  int GetCurSel() const { return m_nCurSel; }
  // The previous selection; the parent is not told.
  int SetCurSel(int nIndex);
  void SetBKColor(int nStyle, COLORREF crBack);
  COLORREF GetBKColor() const { return m_crBack; }
  int GetBKStyle() const { return m_nBkStyle; }
  // The bitmap set (1 or 2) and optionally the style (0 .. 5).
  void SetTabBitmap(int nSet, int nStyle = -1);
  void SetTabRotate(BOOL bRotate);
  BOOL GetTabRotate() const { return m_bRotate; }
  void SetShowRotationBtn(BOOL bShow);
  int GetFirstVisible() const { return m_nFirstVisible; }
  int GetVisibleCount() const { return m_nVisibleCount; }
  BOOL IsScrolled() const { return m_bScrolled; }

  static HBITMAP m_TagBitmap[GOX_TAB_BITMAP_SETS * GOX_TAB_BITMAP_STYLES];

  virtual void OnTabNotify(int nCode);
  virtual void RecalcLayout();
  virtual int GetTabTextWidth(int nIndex, BOOL bCurrent, LPCSTR szLabel);
  virtual int GetButtonStripWidth();
  virtual int HitTestTab(CPoint point);
  virtual void DrawTabs(CDC* pDC, const CRect& rect);
  virtual void PrintTabs(CDC* pDC);

 protected:
  struct Tab {
    CString label;
    int width = 0;
  };
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

  // The bitmap of the current set and style, made at first use.
  HBITMAP CurrentBitmap();
  void Scroll(int nCommand);

  std::vector<Tab> m_tabs;
  int m_nCurSel = -1;
  CFont m_font;
  COLORREF m_crBack;
  int m_nBkStyle = 0;
  int m_nBitmapSet = 1, m_nBitmapStyle = 0;
  BOOL m_bScrolled = FALSE;
  int m_nFirstVisible = 0, m_nVisibleCount = 0;
  CButton m_btnNav[3];  // first, previous, next
  CButton m_btnExtra;
  BOOL m_bShowExtraBtn = TRUE;
  BOOL m_bRotate = FALSE;
};
