// The toolkit's tab control: a row of tabs (at the top or bottom, or a column of them at the
// left or right) that each may show a child window in the control's client area while
// selected. A click selects (OnItemClick, virtual); the owner hears TCN_SELCHANGING (a non-zero
// answer refuses) and TCN_SELCHANGE through WM_NOTIFY. The paint manager draws the tabs (a
// column's captions read from top to bottom in its vertical fonts); its appearance, colour and
// layout settings are looks: every setting gives the one flat look.
#pragma once

#include <vector>

#include "platform/mfc/afxwin.h"

enum XTPTabPosition { xtpTabPositionTop = 0, xtpTabPositionLeft = 1, xtpTabPositionBottom = 2, xtpTabPositionRight = 3 };

class CXTPTabControl;

class CXTPTabManagerItem : public CCmdTarget {
 public:
  CString GetCaption() const { return m_strCaption; }
  void SetCaption(LPCTSTR lpszCaption);
  DWORD_PTR GetData() const { return m_dwData; }
  void SetData(DWORD_PTR dwData) { m_dwData = dwData; }
  HWND GetHandle() const { return m_hwndChild; }
  void SetHandle(HWND hWnd) { m_hwndChild = hWnd; }
  int GetImageIndex() const { return m_nImage; }
  int GetIndex() const;
  CRect GetRect() const { return m_rcItem; }
  BOOL IsSelected() const;
  void Select();
  void Remove();

 private:
  friend class CXTPTabControl;
  CXTPTabControl* m_pControl = nullptr;
  CString m_strCaption;
  DWORD_PTR m_dwData = 0;
  HWND m_hwndChild = nullptr;
  int m_nImage = -1;
  CRect m_rcItem;
};

// The tab item of the ribbon's look: behaves as any tab item.
class CXTPRibbonTab : public CXTPTabManagerItem {};

class CXTPTabPaintManager : public CCmdTarget {
 public:
  CXTPTabPaintManager();
  ~CXTPTabPaintManager() override;
  // The fonts from the toolkit's regular font (the vertical ones turned to read downwards); a
  // program's subclass sets its own after the base's.
  virtual void RefreshMetrics();
  // One tab: its face for the state, its frame and its caption (turned in a column).
  virtual void DrawTab(CDC* pDC, CRect rc, const CString& strCaption, XTPTabPosition position, BOOL bSelected, BOOL bHighlighted);
  // A tab's length along its row or column: the caption's width and a margin.
  int GetTabLength(const CString& strCaption, BOOL bVertical = FALSE);
  // A caption's width along its baseline and its font's height.
  CSize MeasureCaption(const CString& strCaption, BOOL bVertical, BOOL bBold);
  // The font of a caption in a row or a column, selected or not.
  CFont* GetFont(BOOL bVertical, BOOL bBold);
  static BOOL IsVertical(XTPTabPosition position) { return position == xtpTabPositionLeft || position == xtpTabPositionRight; }
  // The face the toolkit's turned fonts use.
  static CString GetVerticalFontName();
  void SetAppearance(int nAppearance) { m_nAppearance = nAppearance; }
  int GetAppearance() const { return m_nAppearance; }
  // The colour set of the tabs: 0 the flat grey one, any other the blue one of the Office 2003
  // look (the toolkit's other numbered sets draw as that one too).
  void SetColor(int nColor);
  int GetColor() const { return m_nColor; }
  void SetLayout(int nLayout) { m_nLayout = nLayout; }
  void SetPosition(XTPTabPosition position) { m_position = position; }
  XTPTabPosition GetPosition() const { return m_position; }
  void ShowScrollButtons(BOOL bShow) { m_bScrollButtons = bShow; }
  COLORREF m_clrButtonNormal = RGB(0xF3, 0xF3, 0xF3);
  COLORREF m_clrButtonSelected = RGB(0xFF, 0xFF, 0xFF);
  COLORREF m_clrButtonHighlighted = RGB(0xD5, 0xE6, 0xF7);
  COLORREF m_clrButtonPressed = RGB(0xB5, 0xD2, 0xF0);
  COLORREF m_clrFrame = RGB(0xB4, 0xB4, 0xB4);
  COLORREF m_clrText = RGB(0x00, 0x00, 0x00);
  CRect m_rcHeaderMargin = CRect(2, 2, 2, 0);
  CFont m_fntNormal, m_fntBold, m_fntVerticalNormal, m_fntVerticalBold;

 private:
  int m_nAppearance = 0, m_nColor = 0, m_nLayout = 0;
  XTPTabPosition m_position = xtpTabPositionTop;
  BOOL m_bScrollButtons = TRUE;
};

class CXTPTabControl : public CWnd {
 public:
  CXTPTabControl();
  ~CXTPTabControl() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // pItem: an item of the program's own kind to insert (the control takes it over); NULL makes one.
  CXTPTabManagerItem* InsertItem(int nItem, LPCTSTR lpszItem, HWND hwndChild = nullptr, int nImage = -1,
                                 CXTPTabManagerItem* pItem = nullptr);
  BOOL DeleteItem(int nItem);
  void DeleteAllItems();
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  CXTPTabManagerItem* GetItem(int nIndex) const;
  CXTPTabManagerItem* GetSelectedItem() const { return m_pSelected; }
  int GetCurSel() const { return m_pSelected ? m_pSelected->GetIndex() : -1; }
  // Selects without asking the owner (programs' own selection).
  void SetSelectedItem(CXTPTabManagerItem* pItem);
  void SetCurSel(int nIndex) { SetSelectedItem(GetItem(nIndex)); }
  CXTPTabManagerItem* HitTest(CPoint point) const;
  CXTPTabPaintManager* GetPaintManager() const { return m_pPaintManager; }
  void SetPosition(XTPTabPosition position);
  // The area the selected tab's window takes.
  CRect GetClientArea() const;
  void Reposition();
  CFont* GetFont() const { return const_cast<CFont*>(&m_font); }

  // A click on a tab: asks the owner and selects it.
  virtual void OnItemClick(CXTPTabManagerItem* pItem);

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg LRESULT OnPrintClientMsg(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
  void Draw(CDC* pDC);
  LRESULT NotifyOwner(UINT nCode);
  friend class CXTPTabManagerItem;

  std::vector<CXTPTabManagerItem*> m_items;
  CXTPTabManagerItem* m_pSelected = nullptr;
  CXTPTabManagerItem* m_pHot = nullptr;
  CXTPTabPaintManager* m_pPaintManager;
  CFont m_font;
  BOOL m_bTracking = FALSE;

 public:
  static constexpr int kTabHeight = 22;
};
