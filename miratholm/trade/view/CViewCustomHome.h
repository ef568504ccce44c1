// CViewCustomHome: a trade view that shows one of the brokerage's web pages in the trade desktop
// (a home tab, say). Its address comes from its configuration entry ("ViewUrl", "about:blank"
// without one); every showing of its tab loads the page again with three identification headers:
// the trade service's user, the login service's time text and a code the encryption engine makes
// from the two, keyed by the "CustomHome\SeedText" setting (no code without that setting). It
// shows no grid and does not follow trade-service changes.
//
// UI thread only.
#pragma once
#include <memory>

#include "miratholm/trade/CViewBase.h"

class CGoxHtmlCtrl;

constexpr UINT kCustomHomeBrowserId = 6944;

class CViewCustomHome : public CViewBase {
  DECLARE_DYNCREATE(CViewCustomHome)
 public:
  CViewCustomHome();
  ~CViewCustomHome() override;

  void OnInitialUpdate() override;
  // Loading only, and only while the view has no address yet: "ViewUrl" and "ServiceType".
  void DoPropExchange(CXTPPropExchange* pPX) override;
  void SetTradeService(LPCSTR, BOOL) override {}
  void PaintBackground(CDC* pDC, const CRect& rc) override;

  CString GetUrl() const { return m_strUrl; }
  DWORD GetServiceType() const { return m_dwServiceType; }
  CGoxHtmlCtrl* GetBrowser() const { return m_pBrowser.get(); }
  // The request headers of the user, time and code texts ("Name: value" lines, CR LF each).
  static CString FormatHeaders(const CString& strUser, const CString& strTime, const CString& strCode);
  // The code of the user text under the time text and the seed setting (URL-encoded); empty
  // without a seed setting or when the engine refuses.
  static CString MakeCode(const CString& strUser, const CString& strTime, const CString& strSeedText);
  // The headers of this moment: the active trade service's user, the login service's item 13.
  CString BuildHeaders() const;

 protected:
  // Opens the address with the headers (no history); TRUE when the browser took it.
  virtual BOOL NavigateTo(const CString& strUrl, const CString& strHeaders);
  BOOL CreateBrowser(CWnd* pParent, const CString& strUrl);
  void DestroyBrowser();
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  CString m_strUrl;
  DWORD m_dwServiceType = 0;
  std::unique_ptr<CGoxHtmlCtrl> m_pBrowser;
};
