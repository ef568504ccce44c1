// CTickHKWnd: a tick window that hosts, as its only child, a Hong Kong module view (its own page
// of the Hong Kong modules) for the pane's symbol: it creates the view the first time it shows,
// keeps it over the client area, hands it the symbol, the pane's fonts, the show state and the
// keyboard, and lets it print. No kind of the pane's table names it; a pane that wants the Hong
// Kong page in one of its slots makes it itself. UI thread only.
#pragma once
#include "miratholm/tick/CTickChildWnd.h"

class CHKModuleViewWnd;
class CStockAttr;

class CTickHKWnd : public CTickChildWnd {
  DECLARE_DYNCREATE(CTickHKWnd)

 public:
  enum { kViewId = 9116 };
  CTickHKWnd();
  ~CTickHKWnd() override;

  CHKModuleViewWnd* GetHostedView() const { return m_pView; }
  BOOL IsViewCreated() const { return m_bViewCreated; }
  // The symbol last handed to the view (the pane's key); NULL when none.
  CStockAttr* GetShownAttr() const { return m_pAttr; }
  // The view of the page that hosts the window's pane, and that view's parent; NULL when none.
  CWnd* GetHostView();
  static CWnd* GetHostViewParent(CWnd* wnd);
  // A new view over the client area with the pane's symbol; FALSE when it cannot be made.
  BOOL CreateView();
  // The pane's key becomes the shown symbol; the pane takes the focus when it is the active one.
  void RefreshSymbol();

  // ---- CTickChildWnd ----
  void OnDraw(CDC*) override {}
  void OnSymbolChanged() override;
  // The view takes its own data notifications.
  void OnHalpDataNotify(WPARAM, LPARAM, BOOL) override {}
  BOOL HostsModuleView() override { return TRUE; }
  void OnSettingsChanged() override;
  void OnColorSchemeChanged() override;
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;
  void DrawBackground(CDC* dc, int scale) override;
  void OnToolsEnabled(BOOL enable) override;
  BOOL ForwardToolsEnable(WPARAM wParam, LPARAM lParam) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnSetFocus(CWnd* old);
  afx_msg void OnShowWindow(BOOL show, UINT status);
  afx_msg void OnCancelMode();
  afx_msg void OnDestroy();
  afx_msg LRESULT OnToolsMsg(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  // The view deletes itself when its window goes (a document view does); the window goes with
  // this one's or when a new view replaces it.
  CHKModuleViewWnd* m_pView = nullptr;
  CStockAttr* m_pAttr = nullptr;
  BOOL m_bViewCreated = FALSE;
};
