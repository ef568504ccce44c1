// The shortcut bar: a column of item buttons at its bottom (the first "expanded lines" items as
// rows with their captions, the rest as small buttons in one row beneath), and above them the
// window of the selected item. A click on an item selects it; the owner hears
// XTPWM_SHORTCUTBAR_NOTIFY with XTP_SBN_SELECTION_CHANGING (lParam the item; a non-zero answer
// keeps the selection), then XTP_SBN_SELECTION_CHANGED (lParam the item); a right click gives
// XTP_SBN_RCLICK with lParam pointing at the point (client coordinates). Themes and tool-tip
// styles are looks: every value gives the one flat look.
#pragma once

#include <vector>

#include "platform/mfc/afxwin.h"

#define XTPWM_SHORTCUTBAR_NOTIFY 0x27E7
#define XTP_SBN_SELECTION_CHANGING 1
#define XTP_SBN_RCLICK 2
#define XTP_SBN_SELECTION_CHANGED 3

class CXTPShortcutBar;

class CXTPShortcutBarItem : public CCmdTarget {
 public:
  UINT GetID() const { return m_nID; }
  CString GetCaption() const { return m_strCaption; }
  void SetCaption(LPCTSTR lpszCaption);
  CString GetTooltip() const { return m_strTooltip; }
  void SetTooltip(LPCTSTR lpszTooltip) { m_strTooltip = lpszTooltip ? lpszTooltip : ""; }
  CWnd* GetClientWindow() const { return m_pClient; }
  void SetClientWindow(CWnd* pWnd);
  BOOL IsVisible() const { return m_bVisible; }
  void SetVisible(BOOL bVisible);
  BOOL IsSelected() const;
  // A row with its caption (one of the expanded lines), else a small button.
  BOOL IsExpanded() const { return m_bExpanded; }
  CRect GetItemRect() const { return m_rcItem; }
  DWORD_PTR GetItemData() const { return m_dwData; }
  void SetItemData(DWORD_PTR dwData) { m_dwData = dwData; }
  CXTPShortcutBar* GetShortcutBar() const { return m_pBar; }

 private:
  friend class CXTPShortcutBar;
  CXTPShortcutBar* m_pBar = nullptr;
  UINT m_nID = 0;
  CString m_strCaption, m_strTooltip;
  CWnd* m_pClient = nullptr;
  BOOL m_bVisible = TRUE;
  BOOL m_bExpanded = FALSE;
  CRect m_rcItem;
  DWORD_PTR m_dwData = 0;
};

// The bar's painter; a program may override the drawing.
class CXTPShortcutBarPaintManager : public CCmdTarget {
 public:
  CXTPShortcutBarPaintManager();
  virtual void FillShortcutBar(CDC* pDC, CXTPShortcutBar* pBar);
  virtual void DrawShortcutItem(CDC* pDC, CXTPShortcutBarItem* pItem);
  virtual void DrawExpandButton(CDC* pDC, CRect rc);
  COLORREF m_clrFace, m_clrSelected, m_clrHot, m_clrBorder, m_clrText;
  CFont m_fontText, m_fontBold;
};

// Tool-tip settings of a window (kept as looks).
class CXTPToolTipContext : public CCmdTarget {
 public:
  void SetStyle(int nStyle) { m_nStyle = nStyle; }
  int GetStyle() const { return m_nStyle; }

 private:
  int m_nStyle = 0;
};

class CXTPShortcutBar : public CWnd {
  DECLARE_DYNAMIC(CXTPShortcutBar)
 public:
  CXTPShortcutBar();
  ~CXTPShortcutBar() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // An item with the id (its caption and tool tip from the id's string "caption\ntip" when it has
  // one) showing the window when selected.
  CXTPShortcutBarItem* AddItem(UINT nID, CWnd* pWnd = nullptr);
  void RemoveItem(UINT nID);
  void RemoveAllItems();
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  CXTPShortcutBarItem* GetItem(int nIndex) const;
  CXTPShortcutBarItem* FindItem(UINT nID) const;
  CXTPShortcutBarItem* GetSelectedItem() const { return m_pSelected; }
  // Selects without asking the owner.
  void SelectItem(CXTPShortcutBarItem* pItem);
  // The item whose button holds the point (client coordinates), or NULL.
  CXTPShortcutBarItem* HitTest(CPoint pt) const;
  void SetExpandedLinesCount(int nCount);
  int GetExpandedLinesCount() const { return m_nExpandedLines; }
  void ShowExpandButton(BOOL bShow);
  BOOL IsExpandButtonVisible() const { return m_bExpandButton; }
  CRect GetExpandButtonRect() const { return m_rcExpand; }
  // Where the selected item's window goes.
  CRect GetClientPaneRect() const { return m_rcClient; }
  void SetTheme(int nTheme) { m_nTheme = nTheme; }
  int GetTheme() const { return m_nTheme; }
  CXTPShortcutBarPaintManager* GetPaintManager() const { return m_pPaintManager; }
  CXTPToolTipContext* GetToolTipContext() { return &m_toolTip; }
  void Reposition();
  // The bar's background, expand button and items into a DC (its items' windows are not).
  void DrawBar(CDC* pDC);
  // Shown items without room on the bar (beyond the small buttons that fit).
  std::vector<CXTPShortcutBarItem*> GetHiddenItems() const;
  // The expand button's menu, opened by a press on the button below it: the hidden items (one
  // chosen is selected as by a click), then "Show More Buttons" and "Show Fewer Buttons", which
  // change the expanded lines by one. The menu's command ids.
  enum { kExpandMenuMore = 1, kExpandMenuFewer = 2, kExpandMenuFirstItem = 100 };
  virtual void ShowExpandMenu();

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg LRESULT OnPrintClientMsg(WPARAM wParam, LPARAM lParam);
  void PostNcDestroy() override {}
  DECLARE_MESSAGE_MAP()
  LRESULT Notify(WPARAM nCode, LPARAM lParam);
  // Selects the item when the owner agrees, telling it before and after.
  void SelectWithConsent(CXTPShortcutBarItem* pItem);
  friend class CXTPShortcutBarItem;
  friend class CXTPShortcutBarPaintManager;

  std::vector<CXTPShortcutBarItem*> m_items;
  CXTPShortcutBarItem* m_pSelected = nullptr;
  CXTPShortcutBarItem* m_pHot = nullptr;
  CXTPShortcutBarItem* m_pPressed = nullptr;
  CXTPShortcutBarPaintManager* m_pPaintManager;
  CXTPToolTipContext m_toolTip;
  int m_nExpandedLines = 4;
  BOOL m_bExpandButton = TRUE;
  int m_nTheme = 0;
  CRect m_rcClient, m_rcExpand;
  BOOL m_bTracking = FALSE;

 public:
  static constexpr int kRowHeight = 32, kSmallHeight = 26, kSmallWidth = 26, kExpandWidth = 18, kSplitter = 4;
};
