// The explorer window: the content of the main frame's docking pane 6704. A row of flat tab
// buttons switches between its pages (keys 0-4: symbols, lists, indicator help, favourites, the
// help menu; a slot without a page gets no tab), a thin arrow button at the right edge collapses
// the docked pane to a strip and restores it, and one tree below shows the current page. Tree
// notifications and the stock manager's notices 0x464 and 0x46E go to the current page; the
// pages announce what the user picks to the owner window (the main frame).
//
// The state kept with the frame's settings is the tab position ("szKelvoHelpMode") and the text
// "<showTabs>:<keys joined by ','>:<current key>" ("szKelvoHelpState"). UI thread only.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "miratholm/layout/ExplorerPage.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CImageList.h"
#include "platform/mfc/CTabCtrl.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "platform/mfc/CTreeCtrl.h"
#include "platform/xtp/CXTButton.h"

class CMainDockingPaneManager;

constexpr UINT kExplorerDialog = 335;
constexpr UINT kExplorerTreeImages = 9265;  // 16 x 16 pictures, mask colour RGB(192,192,192)
constexpr UINT kExplorerTabImages = 9266;   // 32 x 16 pictures of the tabs, the same mask colour
constexpr int kExplorerPageCount = 5;

// Where the explorer keeps its state: the frame's settings section "Setting".
struct CExplorerSettings {
  virtual ~CExplorerSettings() = default;
  virtual int LoadInt(LPCSTR name, int def) = 0;
  virtual CString LoadString(LPCSTR name) = 0;
  virtual void SaveInt(LPCSTR name, int value) = 0;
  virtual void SaveString(LPCSTR name, const CString& value) = 0;
};

// The tree of the explorer: folders open and close by their image (0/1 and 7/8 open/closed),
// clicks on an item toggle it, Left/Right close and open, Up/Down walk the visible items.
class CExplorerTree : public CTreeCtrl {
 public:
  int m_nPageKey = 0;
  void ClickItem(HTREEITEM item);

 protected:
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
  afx_msg void OnRButtonDown(UINT flags, CPoint pt);
  afx_msg void OnRButtonDblClk(UINT flags, CPoint pt);
  afx_msg void OnLButtonUp(UINT flags, CPoint pt);
  afx_msg void OnRButtonUp(UINT flags, CPoint pt);
  afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL IsOnItem(CPoint pt);
};

// The thin button at the explorer's right edge: the toolkit's button face with a solid black
// triangle pointing up (0), down (1), left (2) or right (3).
class CArrowButton : public CXTButton {
 public:
  void SetDirection(int direction) { m_nDirection = direction; }
  int GetDirection() const { return m_nDirection; }
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  // The triangle's three corners inside rect (already shrunk by the caller).
  static void TrianglePoints(const RECT& rect, int direction, POINT out[3]);

 private:
  int m_nDirection = 2;
};

class CExplorerDlg : public CDialog {
 public:
  enum { kTabs = 1291, kTree = 1281, kArrow = 741 };
  CExplorerDlg();
  ~CExplorerDlg() override;

  // Creates the window (modeless) on parent; owner receives the pages' 0x601/0x602.
  BOOL CreateOn(CWnd* parent, CWnd* owner);
  void SetOwnerWnd(CWnd* owner) { m_pOwner = owner; }
  // The docking manager of the explorer's pane (not owned; may be NULL): it remembers the tab the
  // user picks for its current document type, and shrinks the pane to the arrow's strip or
  // restores it when the arrow button is clicked.
  void SetManager(CMainDockingPaneManager* manager) { m_pManager = manager; }
  CMainDockingPaneManager* GetManager() const { return m_pManager; }
  // Enters (TRUE) or leaves (FALSE) the window in the stock manager's list of windows that get
  // the notices 0x464 and 0x46E; a refused entry leaves the window without tabs. Set before
  // the window is created.
  void SetNoticeRegistry(std::function<BOOL(HWND, BOOL)> registry) { m_noticeRegistry = std::move(registry); }

  // A page of key 0..4 (owned from now on; replaces one there).
  void SetPage(int key, CExplorerPage* page);
  CExplorerPage* GetPageOfKey(int key) const;
  CExplorerTree& GetTree() { return m_tree; }
  CTabCtrl& GetTabs() { return m_tabs; }

  BOOL SetPageOrder(const std::vector<int>& keys);
  const std::vector<int>& GetPageOrder() const { return m_order; }
  void SelectPageKey(int key);
  int GetCurrentKey() const { return m_nCurrentKey; }
  int CurrentPosition() const;
  void SetShowTabs(BOOL show);
  BOOL GetShowTabs() const { return m_bShowTabs; }
  void SetCollapsed(BOOL collapsed);
  BOOL IsCollapsed() const { return m_bCollapsed; }
  int GetArrowDirection() const { return m_nArrow; }
  void Expand() { SetCollapsed(FALSE); }
  void SetContentVisible(BOOL visible) { ShowWindow(visible ? SW_SHOW : SW_HIDE); }
  // The tree takes the window's font with 5 pixels more a row; the tabs the text font of size 15
  // (the window's font without a font manager). Also after the frame's fonts change.
  void SetFonts();
  void ResetPages();

  // The saved state: the tab position and the state text; LoadState applies them back.
  int GetStateMode() const { return CurrentPosition(); }
  CString GetStateText() const;
  void LoadState(int mode, const CString& text);
  // The same through the frame's settings ("szKelvoHelpMode", "szKelvoHelpState"); FALSE
  // without settings. The document type is the docking manager's to keep.
  BOOL SaveState(CExplorerSettings* settings) const;
  BOOL LoadState(CExplorerSettings* settings);

  // How the web view and the main frame talk to the help-menu page: type 0 a help menu (the
  // page becomes the current one where it has a tab), 1 a topic code (only while the page is
  // current), 2 a reload of the page shown.
  BOOL Command(int type, CString* text);

  BOOL ShowPage(int position);
  void BuildTabs();
  // The tabs show their pictures with their texts where the strip has room for them, else the
  // pictures alone (the names stay in the tabs' tool tips).
  BOOL AreTabTextsShown() const { return m_bTabTexts; }
  CToolTipCtrl& GetTabTips() { return m_tips; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnSetFocus(CWnd* old);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL IsHelpPageCurrent();
  BOOL ReloadPage(CString* text);
  int KeyAt(int position) const;
  CExplorerPage* PageAt(int position) const;
  int PositionOfKey(int key) const;
  void Layout(const CRect& client);
  void FitTabs();
  void RefreshTabTips();
  void OnTabSelChange();

  CTabCtrl m_tabs;
  CExplorerTree m_tree;
  CImageList m_treeImages;
  CImageList m_tabImages;
  CToolTipCtrl m_tips;
  std::vector<CString> m_tabTexts;  // the texts the pages gave their tabs
  BOOL m_bTabTexts = TRUE;
  CArrowButton m_arrow;
  std::unique_ptr<CExplorerPage> m_pages[kExplorerPageCount];
  std::vector<int> m_order;
  BOOL m_bCollapsed = FALSE;
  BOOL m_bShowTabs = TRUE;
  int m_nCurrentKey = 0;
  int m_nArrow = 2;
  CWnd* m_pOwner = nullptr;
  CMainDockingPaneManager* m_pManager = nullptr;
  std::function<BOOL(HWND, BOOL)> m_noticeRegistry;
  BOOL m_bNoticesEntered = FALSE;
};
