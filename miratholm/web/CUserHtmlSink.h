// CUserHtmlSink: the user pane's page: a browser view with an HTML control of its own, placed in
// the pane's cell. The page runs with its scripts and reaches the program through the view's
// external object; the sink answers a few requests of its own: the "WarrantSearch" settings of
// the pane, "GetBaseSymbol" (the pane's parameter with its symbol-table text) and the page's
// link-group requests, which become group changes of the pane's page view. Right clicks go to
// the pane (CTRL held: to the page).
//
// UI thread only.
#pragma once
#include "miratholm/web/CHtmlViewWnd.h"

class CUserPaneModeData;

// What the sink asks of the pane that hosts it.
class IUserSinkHost {
 public:
  virtual CString GetWarrantFilter() = 0;
  virtual void SetWarrantFilter(const CString& value) = 0;
  // A group change of the pane's page view (0x602) with the text as the group.
  virtual void PostGroupChange(const CString& group) = 0;
  // The page asked for the pane's activation (a click in it).
  virtual void ActivateFromSink() {}
  // The pane's settings (the side bar's state lives there); NULL without them.
  virtual CUserPaneModeData* GetSinkSettings() { return nullptr; }
  // The pane's cell becomes cx pixels wide (its right border moves); the page view's width.
  virtual void ResizeCell(int cx) {}
  virtual int GetPageViewWidth() { return 0; }

 protected:
  ~IUserSinkHost() = default;
};

class CUserHtmlSink : public CHtmlViewWnd {
  DECLARE_DYNCREATE(CUserHtmlSink)
 public:
  static constexpr UINT kStrGroupRequest = 62902;

  CUserHtmlSink();
  ~CUserHtmlSink() override;

  void SetHost(IUserSinkHost* host) { m_pHost = host; }
  // Loads the address with the sign-on headers (the trusted hosts only get them); FALSE without
  // the control.
  BOOL Navigate(const CString& url) override;
  // The control's own scroll bar on or off (the pane's "ShowScroll").
  void SetScroll(BOOL bShow);
  BOOL GetScroll() const { return m_bScroll; }
  void SetPaneParam(const CString& param) { m_strPaneParam = param; }
  const CString& GetPaneParam() const { return m_strPaneParam; }

  BOOL PreTranslateMessage(MSG* pMsg) override;
  // A print or preview page: the sink scaled to the paper (at least 1), centred below a margin
  // for the print kinds 1 and 2.
  void OnPrint(CDC* pDC, int nKind, int nParam, CPrintInfo* pInfo) override;
  void SetLinkGroup(const int* pGroup) override;
  // The sink as it shows now into pDC at its client origin; nScale is the factor of the DC's
  // mapping, used when no off-screen copy can be made.
  virtual void DrawToDC(CDC* pDC, int nScale);


  // ---- The external object ----
  void OnPageTitleChange(const CString&, const CString&) override {}
  void GetViewSize(CString& size) override { size.Empty(); }
  void OnPageNotify(int, int) override {}
  void OnDocumentComplete(const CString& url) override;
  void UserHookA(const CString& text) override;
  void UserHookB(const CString& name, const CString& value) override;
  void UserHookC(const CString& name, CString& out) override;
  BOOL CallNamed(const CString& name, const CString& arg, CString& result) override;

 protected:
  BOOL UsesOwnCtrl() const override { return TRUE; }
  IUserSinkHost* GetHost() const { return m_pHost; }
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnParentNotice(WPARAM, LPARAM);
  // A new colour set: the page's style text is made again and the page told ("OnSetCSS").
  afx_msg LRESULT OnColorSetChange(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  IUserSinkHost* m_pHost = nullptr;
  CString m_strPaneParam;
  BOOL m_bScroll = TRUE;
};
