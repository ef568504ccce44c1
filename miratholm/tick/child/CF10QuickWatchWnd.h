// CF10QuickWatchWnd: tick-window kind 27, the symbol's company-profile page inside the tick
// pane. The page is a CTickF10ProfileView, the profile view made to live in a tick window: it has
// no document, takes its symbol from the pane and hands the pane's keys back to it. UI thread.
#pragma once
#include "miratholm/tick/CTickChildWnd.h"
#include "miratholm/web/CF10ProfileView.h"

constexpr int kTickKindQuickWatch = 27;

class CTickF10ProfileView : public CF10ProfileView {
  DECLARE_DYNCREATE(CTickF10ProfileView)

 public:
  // Loads the profile page of the symbol (the no-right page for a symbol the market data does
  // not know); FALSE when nothing could be loaded.
  BOOL RefreshSymbol(const CString& symbol);
  // The pane's font size and faces taken, the style text built again; the page hears "OnSetCSS".
  void ApplyPaneFonts();
  // The hosting pane's font size, text face and digit face taken; FALSE without the pane's mode
  // data.
  BOOL TakePaneFont();
  const CString& GetLoadedUrl() const { return GetUrl(); }
  // The page takes the keyboard focus or not.
  void SetNoFocus(BOOL noFocus);

  // Inside a pane of a page: the page fills the whole view (the pane's own title shows the
  // quote, the strip stays where it was made); a finished page takes no focus and renames no
  // document; the page is told no view size.
  void OnResize(int cx, int cy) override;
  void OnDocumentComplete(const CString& url) override;
  void GetViewSize(CString& size) override { size.Empty(); }

 protected:
  // Backspace, space and the up arrow go to the tick pane; the rest as the view does.
  BOOL OnKeyCommand(UINT vk) override;
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  // A press in the page makes the tick pane holding it the active pane of its page.
  afx_msg LRESULT OnPageClicked(WPARAM, LPARAM);
  // While the page takes no focus the focus goes to the tick pane.
  afx_msg void OnSetFocus(CWnd* old);
  DECLARE_MESSAGE_MAP()
};

class CF10QuickWatchWnd : public CTickChildWnd {
  DECLARE_DYNCREATE(CF10QuickWatchWnd)

 public:
  // The page view; NULL before the window is made. The view deletes itself when its window goes.
  CTickF10ProfileView* GetView() { return m_pView; }

  // ---- CTickChildWnd ----
  void OnSymbolChanged() override;
  void OnSettingsChanged() override;
  void OnColorSchemeChanged() override;
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;
  // The pane's picture holds the page as the view prints it.
  void DrawBackground(CDC* dc, int scale) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

  CTickF10ProfileView* m_pView = nullptr;
};
