// CLinkViewWnd: the view of module 4: the sub-groups of one group of the symbol-list manager as
// a grid of links under the group's name. Its URL names the group and how a click is handed
// on: module://4?<list type>,<group>?<link type>[,<columns>][;<suffix>]. A click on a sub-group
// asks the main frame to open the list "<list type>,<group>,<code><suffix>" (list type + 1 for
// link type 6) under the link type.
//
// UI thread only.
#pragma once
#include "miratholm/docview/CChildViewWnd.h"
#include "miratholm/docview/CItemGridPanel.h"

struct LinkViewQuery {
  int nListType = 1;
  CString strGroup;
  int nLinkType = 0;
  int nColumns = 4;
  CString strSuffix;
};

// The parts of the view's URL query; FALSE when it is not of the form above.
BOOL ParseLinkViewQuery(const CString& strQuery, LinkViewQuery& q);
// The text handed to the main frame for a sub-group code.
CString FormatLinkViewText(const LinkViewQuery& q, const CString& strCode);

class CLinkViewWnd : public CChildViewWnd {
  DECLARE_DYNCREATE(CLinkViewWnd)
 public:
  enum { kGrid = 9570 };
  CLinkViewWnd();
  ~CLinkViewWnd() override;

  // Reads the group again from the URL and the symbol-list manager.
  void Refresh();
  // A chosen sub-group: the text handed to the main frame ("" when none).
  CString OpenItem(int nIndex);
  CLinkGridPanel& GetPanel() { return m_panel; }
  const LinkViewQuery& GetQuery() const { return m_query; }
  BOOL AcceptsSymbolTyping() override { return FALSE; }
  void OnPrint(CDC* pDC, int nKind, int nParam, CPrintInfo* pInfo) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyLook();

  CLinkGridPanel m_panel;
  LinkViewQuery m_query;
};
