// CUserPaneWnd: the user web pane of pane mode 13. It draws nothing itself: its page, a browser
// view of its own (CUserHtmlSink, child 9650) that runs the page's scripts, fills it and shows
// the address of its settings, with the application's macros
// expanded; an address holding "[WEB.MAINPAGE]" becomes the application's main page with the
// colour style ("?cr=") instead. The login's user key goes with the request as a cookie only
// when the address is on the configured HTML server's host (UserPaneRequestHeaders). The pane
// is never reported ready, so showing its tab loads the page afresh. UI thread only.
#pragma once
#include "miratholm/panes/modes/CModePaneBase.h"
#include "miratholm/web/CUserHtmlSink.h"

class CGoxHtmlCtrl;
class CUserPaneModeData;

void RegisterUserPaneMode();

// The request headers of a user pane's address: the user key as the cookie "UserKey", only for
// an http or https address whose host is the HTML server's host (compared without case, any
// port of either ignored); empty for every other address or without a key.
CString UserPaneRequestHeaders(const CString& url, const CString& htmlServer, const CString& userKey);
// The host of an address ("http://host:port/path" gives "host"); empty for an address that
// names no http or https host.
CString UrlHost(const CString& url);

class CUserPaneWnd : public CModePaneBase, public IUserSinkHost {
  DECLARE_DYNCREATE(CUserPaneWnd)

 public:
  static constexpr int kMode = 13;
  // The page view's command whose state the pane gives.
  static constexpr UINT kCmdPageCommand = 6113;
  static constexpr UINT kHostId = 9650;

  CUserPaneWnd();
  ~CUserPaneWnd() override;

  CUserPaneModeData* GetUserSettings();
  void OnInitialUpdate() override;
  void OnShowPane(BOOL shown) override;
  void Draw(CDC* dc) override;
  void Paint(CDC* dc, int scale) override;
  BOOL CanOpenSettings(BOOL hasSettings) override;
  // The address loaded last and its request headers.
  const CString& LoadedAddress() const { return m_loaded; }
  const CString& LoadedHeaders() const { return m_headers; }
  CGoxHtmlCtrl* Host() const { return m_pSink ? m_pSink->GetHtmlCtrl() : nullptr; }
  CUserHtmlSink* Sink() const { return m_pSink; }

  // ---- What the page asks of the pane ----
  CString GetWarrantFilter() override;
  void SetWarrantFilter(const CString& value) override;
  void PostGroupChange(const CString& group) override;
  CUserPaneModeData* GetSinkSettings() override;
  void ResizeCell(int cx) override;
  int GetPageViewWidth() override;
  // Expands the settings' address and loads it.
  void Navigate();

 protected:
  BOOL RunSettingsSheet(CModeData* settings) override;
  void OnRefreshData() override { Navigate(); }

  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  afx_msg void OnUpdatePageCommand(CCmdUI* cmd);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg LRESULT OnListChange(WPARAM, LPARAM);
  afx_msg LRESULT OnGroupChange(WPARAM, LPARAM);
  afx_msg LRESULT OnHostColors(WPARAM, LPARAM);
  afx_msg LRESULT OnHostRefresh(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  CUserHtmlSink* m_pSink = nullptr;  // deletes itself with its window
  CString m_mainPage;
  CString m_loaded, m_headers;
};
