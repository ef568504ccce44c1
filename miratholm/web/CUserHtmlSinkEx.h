// CUserHtmlSinkEx: the user pane's page on a warrant page: the page of CUserHtmlSink inside a
// side bar that switches between the page and a panel of the user's symbol lists, under a
// caption strip with a button that collapses the whole cell to a strip 16 pixels wide and
// brings it back. A click on a list hands its stock symbols to the page view as a link group,
// so the other cells of the page show them. The bar's state (the shown item, collapsed, the
// width before collapsing) is kept in the pane's settings.
//
// UI thread only.
#pragma once
#include <functional>
#include <map>
#include <vector>

#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/web/CUserHtmlSink.h"
#include "platform/xtp/CXTPShortcutBar.h"
#include "platform/xtp/CXTPTaskPanel.h"

class CSymbolTableMgr;

// The task panel of the side bar's list item.
class CShortCutBarTaskPanel : public CXTPTaskPanel {
  DECLARE_DYNCREATE(CShortCutBarTaskPanel)
};

class CUserHtmlSinkEx : public CUserHtmlSink {
  DECLARE_DYNCREATE(CUserHtmlSinkEx)
 public:
  static constexpr UINT kIdBar = 25219, kItemPage = 25220, kIdPanel = 25221, kIdCollapse = 25222;
  static constexpr UINT kStrPage = 62904, kStrLists = 62905, kStrCaption = 62906;
  static constexpr UINT kStrCollapse = 62920, kStrExpand = 62921;
  static constexpr int kCaptionHeight = 18, kCollapsedWidth = 16;

  CUserHtmlSinkEx();
  ~CUserHtmlSinkEx() override;

  // The page's font size on a screen of that width: the default above 1024 pixels, else 14.
  static int FontSizeForScreen(int screenWidth);
  // The width the cell gets back when it expands: the width before collapsing, or a third of
  // the page view when that is narrower.
  static int ExpandedWidth(int before, int pageViewWidth);
  // The list's symbols that are stocks of the listed market (symbol-table values 110 = 1 and
  // 111 = 2), joined by ','.
  static CString KeptSymbols(const CStringArray& symbols, const CSymbolTableMgr* table);

  BOOL IsCollapsed() const;
  // The collapse button's command: collapses or expands the cell.
  void ToggleCollapse();
  // The list panel anew from the symbol-list manager's user lists.
  void FillListPanel();
  // A click on list item i: its symbols become the page view's link group.
  void PickList(int index);
  CXTPShortcutBar& GetShortcutBar() { return m_bar; }
  CShortCutBarTaskPanel& GetTaskPanel() { return m_panel; }
  CGoxTwoStateBtn& GetCollapseButton() { return m_collapse; }
  // Background, collapse button and, expanded, the bar with its shown item and the caption.
  void DrawToDC(CDC* pDC, int nScale) override;

 protected:
  void OnResize(int cx, int cy) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnCollapseClicked();
  afx_msg LRESULT OnBarNotify(WPARAM code, LPARAM lParam);
  afx_msg LRESULT OnPanelNotify(WPARAM code, LPARAM lParam);
  afx_msg LRESULT OnListChange(WPARAM kind, LPARAM record);
  afx_msg LRESULT OnColorSetChangeEx(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  // The bar that tells the sink of a click in it, and hands it the list panel's notices.
  class CBar : public CXTPShortcutBar {
   protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg LRESULT OnPanelNotify(WPARAM code, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
  };
  struct ListEntry {
    GoxSymbolListInfo info;
  };

  void ShowCollapseState();
  void Draw(CDC* dc);
  CString Text(UINT id) const;
  // The symbols of the focused list differ from those shown last.
  BOOL FocusedListChanged() const;

  CBar m_bar;
  CShortCutBarTaskPanel m_panel;
  CGoxTwoStateBtn m_collapse;
  CGoxToolTip m_tip;
  CRect m_rcCaption;
  std::vector<ListEntry> m_lists;
  std::map<CString, int> m_listIndex;    // list name -> index
  std::map<CString, int> m_symbolIndex;  // symbol -> index, of the list picked last
  CGoxSymbolListMgr* m_pListMgr = nullptr;
  CSymbolTableMgr* m_pTableMgr = nullptr;
};
