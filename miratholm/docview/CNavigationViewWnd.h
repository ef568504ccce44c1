// CNavigationViewWnd: the view of module 5: a module map of the menu configuration (titled
// links) as a grid of link names in columns. Its URL query names the map and how it is shown:
// <map id>[,<columns>][;<suffix>]; the suffix is appended to every opened item URL, which is
// handed to the main frame under link type 50. Items with an account-flag mask show only to
// users sharing one of its bits. CNavigationWnd (module 15) also takes typed symbols and
// answers Escape by returning to the remembered desktop.
//
// UI thread only.
#pragma once
#include <functional>

#include "platform/mfc/CTime.h"
#include "miratholm/docview/CChildViewWnd.h"
#include "miratholm/docview/CItemGridPanel.h"

struct NavViewQuery {
  int nMapId = 0;
  int nColumns = 0;  // 0: the map's own
  CString strSuffix;
};
NavViewQuery ParseNavViewQuery(const CString& strQuery);
// An item with this account-flag mask shows to a user with these account flags.
inline bool NavItemShown(int nAccFlag, int nUserFlags) { return nAccFlag == 0 || (nAccFlag & nUserFlags) != 0; }
// The scale at which a w x h view prints on a device of horzRes x vertRes.
int NavPrintScale(int w, int h, int horzRes, int vertRes);
// A symbol-list notice (0x46e) that changes the module maps: wParam 3 with a session-message
// record (kind 18 at byte 72, a text from byte 76 whose leading number is 2 or 3).
BOOL IsNavMapListNotice(WPARAM wParam, const void* pRecord);
// Prints a view page: with print information that has a last page, the header (the main
// frame's title, "page n / m") and the footer (the time), then the content drawn by content(d)
// in the view's client coordinates scaled by d, centred below the header for print kinds 1
// and 2 (portrait, landscape).
void PrintViewPage(CWnd* pView, CDC* pDC, int nKind, CPrintInfo* pInfo, const std::function<void(int)>& content);

class CNavigationViewWnd : public CChildViewWnd {
  DECLARE_DYNCREATE(CNavigationViewWnd)
 public:
  enum { kGrid = 9570, kLinkType = 50 };
  CNavigationViewWnd();
  ~CNavigationViewWnd() override;

  virtual void Refresh();
  // A chosen item: the text handed to the main frame ("" when none).
  CString OpenItem(int nIndex);
  CNavGridPanel& GetPanel() { return m_panel; }
  const CString& GetSuffix() const { return m_strSuffix; }
  int GetColumns() const { return m_nColumns; }
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnPrint(CDC* pDC, int nKind, int nParam, CPrintInfo* pInfo) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg LRESULT OnDataNotify(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnListChange(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnColorSetChange(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIgnored(WPARAM wParam, LPARAM lParam);
  afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

  void ApplyLook();

  CNavGridPanel m_panel;
  CString m_strSuffix;
  int m_nColumns = 2;
  bool m_registered = false;
};

class CNavigationWnd : public CNavigationViewWnd {
  DECLARE_DYNCREATE(CNavigationWnd)
 public:
  static BOOL AcceptsSymbol(const CString&, int) { return TRUE; }
  void Refresh() override;

 protected:
  afx_msg LRESULT OnAppearance(WPARAM wParam, LPARAM lParam);
  afx_msg void OnEscape();
  DECLARE_MESSAGE_MAP()
};
