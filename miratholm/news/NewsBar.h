// The news bar: a strip along the bottom of a main frame with the ten newest headlines that pass
// its provider and category filter, in a user-chosen number of rows with a scroll bar; a click
// (or Enter) opens the headline's article in the main frame's news article window. It changes
// only when the quote service announces news: a re-load kind rebuilds its list, an announced
// headline that passes the filter takes its place in it. The main frame keeps the master copy
// of its settings and hosts it in a bottom control bar (CNewsBarHost). UI thread only.
#pragma once

#include <functional>
#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "miratholm/common/style/CFontSetting.h"
#include "miratholm/layout/settings/news/CNewsBarModeData.h"
#include "miratholm/news/NewsGrid.h"
#include "miratholm/docview/CGoxDockFrame.h"
#include "platform/mfc/CControlBar.h"

class CNewsBarWnd;

class CNewsBarTitleWnd : public CWnd {
 public:
  static constexpr UINT kScrollBar = 9074, kGrid = 9075;
  virtual void Refresh(BOOL changed);
  void InitLayout();
  void ResetView();
  void RecalcLayout();
  void OnListCleared();
  void ScrollToNewest();
  void OnColorChanged();
  int GetRowHeight() { return m_grid.GetSafeHwnd() ? m_grid.GetRowHeight() : 0; }
  void Print(CDC* dc, int scale);
  CNewsBarGridWnd& Grid() { return m_grid; }
  BOOL IsScrollBarShown() const { return m_scroll.GetSafeHwnd() && m_scroll.IsWindowVisible(); }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  CNewsBarWnd* Bar() const;
  CNewsHeadlineList* List() const;
  void LayoutChildren(int cx, int cy);
  void UpdateScrollBar();
  void OpenHeadline(int index);

  CFlatScrollbar m_scroll;
  CNewsBarGridWnd m_grid;
};

class CNewsBarWnd : public CWnd {
 public:
  static constexpr UINT kTitle = 8000;
  static constexpr int kMaxHeadlines = 10;
  static constexpr UINT kCmdShowBar = 6253, kCmdSettings = 6254;

  CNewsBarWnd() = default;
  ~CNewsBarWnd() override;

  virtual void Refresh();
  virtual BOOL IsSpaceChar(const MSG* msg) { return msg && msg->message == WM_CHAR && msg->wParam == ' '; }
  virtual void Print(CDC* dc, int scale) { PrintTo(dc, scale); }
  virtual void PrintTo(CDC* dc, int scale);
  virtual void OnColorChanged();

  CNewsHeadlineList* GetHeadlineList() const { return m_list; }
  CNewsBarModeData* GetModeData() { return &m_settings; }
  void SetModeData(const CNewsBarModeData* data);
  // The text face at the settings' size (the system's default size and face where they give
  // none); NULL when no font can be made.
  CFontRef* GetFont();
  void ReloadAndReset();
  void OnFontChanged() { m_title.RecalcLayout(); }
  int CalcHeight(int rows);
  CNewsBarTitleWnd& Title() { return m_title; }
  BOOL BuildHeadlineList(CNewsHeadlineList** list);
  int InsertPushedHeadline(const NEWS_NOTICE* notice);

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* old);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint pt);
  afx_msg LRESULT OnDataNotify(WPARAM kind, LPARAM data);
  afx_msg LRESULT OnRefreshData(WPARAM, LPARAM);
  afx_msg LRESULT OnColorMsg(WPARAM, LPARAM);
  afx_msg void OnShowNewsBar();
  afx_msg void OnUpdateShowNewsBar(CCmdUI* cmd);
  afx_msg void OnNewsBarSettings();
  afx_msg void OnUpdateNewsBarSettings(CCmdUI* cmd);
  afx_msg void OnFontSizeCommand(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  void BuildSourceFilter(CNewsSourceList* src);
  BOOL IsViewChanged(CNewsHeadlineList* older, CNewsHeadlineList* newer);

  CNewsBarTitleWnd m_title;
  CNewsHeadlineList* m_list = nullptr;
  CNewsBarModeData m_settings;
  CFontSetting m_font;
};

// The main frame's news bar host: a dialog bar docked under the views (it floats when the user
// drags it off) that hosts the news bar window; docked it is Rows x row height + 6 high.
class CNewsBarHost : public CFloatingDialogBar {
 public:
  static constexpr UINT kBarId = 9229, kNewsBarId = 9230;
  static constexpr UINT kIdsTitle = 44302;
  BOOL CreateBar(CFrameWnd* frame);
  // The frame's settings applied: copied in, the list rebuilt when the filter changed, the rows
  // re-laid when the font changed, the docked height taken from the rows, shown or hidden.
  void Apply(const CNewsBarModeData& settings, BOOL shown, BOOL initial);
  CNewsBarWnd& Bar() { return m_bar; }
  // The frame's current view, whose width the docked bar takes.
  void SetCurrentView(std::function<CWnd*()> view) { m_currentView = std::move(view); }
  CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;

 protected:
  void LayoutChildren(int cx, int cy) override;
  afx_msg LRESULT OnColorMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnStyleMsg(WPARAM, LPARAM);
  afx_msg void OnUpdateNewsBar(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  CNewsBarWnd m_bar;
  BOOL m_initialised = FALSE;
  std::function<CWnd*()> m_currentView;
};
