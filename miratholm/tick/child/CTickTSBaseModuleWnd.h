// CTickTSBaseModuleWnd: the money-market deal list as a document view ("module://19?SIRQ.TW").
// The view is filled by one pane, CTickPaneTSModuleWnd: a tick pane of one window, the deal list
// (CTickTSModuleWnd), with the filter page (VURChequeRateDetailHtmlWnd) docked above it. The
// page's filter goes straight to the list; every three seconds, and whenever the pane repaints,
// the page is told the symbol's trade date. The pane keeps its own settings, which are never
// saved: the module is on no page. UI thread only.
#pragma once
#include "miratholm/docview/CChildViewWnd.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/child/CChequeRateHtmlWnd.h"

class CTickTSModuleWnd;

class CTickPaneTSModuleWnd : public CTickPaneWnd {
  DECLARE_DYNCREATE(CTickPaneTSModuleWnd)

 public:
  enum { kPageId = 1000, kTimerId = 1001 };
  VURChequeRateDetailHtmlWnd& GetFilterPage() { return m_page; }
  // The deal list, while it is a window.
  CTickTSModuleWnd* GetList();
  // "yyyy/mm/dd" of the key's trading date; "--/--/--" without a key.
  CString GetTradeDate();
  void FireTradeDate();
  // A kept state back on the list: "bits&kind" gives the list its categories and kind; a text
  // without "&" changes nothing. FALSE without the list or for such a text.
  BOOL RestoreViewState(const CString& state);
  // The filter page's height: eight rows of the title row's height (at least 12) and a margin.
  int GetPageHeight(CDC* dc);
  // The title row of the larger fonts ("國" and "0"), times 108 / 100, plus 2.
  int GetTitleRowHeight(CDC* dc);

  CTickModeData* GetTickModeData() override { return &m_settings; }
  CRuntimeClass* GetChildWndClass(int kind) override;
  void OnInitialUpdate() override;
  // Title band (while shown), the filter page, the group band, the tab strip and the list.
  void LayoutChildren(CDC* dc, int layout) override;
  // The screen shows no title band: the first paint turns it off.
  void Draw(CDC* dc) override;
  // The printed pane: the title band while it is on (the document's name and the trade date),
  // the filter page, the group band and the list.
  void Paint(CDC* dc, int scale) override;
  // Nothing to mark: the settings belong to no page.
  void MarkModified(int) override {}
  // A hook for the module's subclasses; nothing here.
  virtual int OnModuleHook(int) { return 0; }

 protected:
  void PostNcDestroy() override {}  // a member of its view
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The list dialog opens over this pane.
  void AddSymbolToUserList(const CString& symbol, const CString& list) override;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnPaint();
  afx_msg void OnContextMenu(CWnd*, CPoint) {}
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message) { return CPaneWnd::OnSetCursor(wnd, hit, message); }
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  // The tick pane's wheel; always taken.
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
  afx_msg LRESULT OnColorSet(WPARAM w, LPARAM l);
  DECLARE_MESSAGE_MAP()

 private:
  CTickModeData m_settings;
  VURChequeRateDetailHtmlWnd m_page;
};

class CTickTSBaseModuleWnd : public CChildViewWnd {
  DECLARE_DYNCREATE(CTickTSBaseModuleWnd)

 public:
  enum { kModule = 19, kPaneId = 9290 };
  CTickPaneTSModuleWnd& GetPane() { return m_pane; }
  VURChequeRateDetailHtmlWnd& GetFilterPage() { return m_pane.GetFilterPage(); }
  CTickTSModuleWnd* GetList() { return m_pane.GetList(); }
  // The list's filter as the view keeps it ("bits&kind"); empty without the list.
  CString GetViewState() override;
  BOOL RestoreViewState(const CString& state) { return m_pane.RestoreViewState(state); }
  void OnInitialUpdate() override;
  // The pane scaled to the paper (moved down and centred for the print kinds 1 and 2); a page of
  // a known page count carries the frame's title and "page n / m" above and the print time below.
  void OnPrint(CDC* dc, int kind, int param, CPrintInfo* info) override;
  void OnBeginPrinting(CDC*, CPrintInfo*) override {}
  void OnEndPrinting() override {}
  // The scale of a w x h view on a page of horz x vert pixels: by the height when the page's
  // whole multiples of the height are fewer than those of the width, leaving 400 pixels, else
  // by the width, leaving 300; at least 1.
  static int PrintScale(int w, int h, int horz, int vert);
  // The footer's print time: year/month/day and the hour on the twelve-hour dial.
  static CString PrintTimeText(const CTime& t);

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg LRESULT OnPaneMessage(WPARAM, LPARAM);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
  afx_msg void OnUpdateFontCmd(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  CTickPaneTSModuleWnd m_pane;
  bool m_bForwardingWheel = false;
};

// Registers module 19's view (start-up).
void RegisterTickTSModuleView();
