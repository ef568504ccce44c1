// The HTML control: a child window that lays out and paints an HTML page with litehtml through
// our GDI. Pages come as text (SetHtml) or by address (Navigate: fetched on a worker thread
// through WinINet, or read from a file path, then shown on the UI thread). Text, tables,
// borders, backgrounds, lists, images (PNG and BMP files, by path or file: address relative
// to the page) and links: a click on a link asks OnBeforeNavigate, which by default opens it
// here. Scripts do not run; form fields are laid out as plain elements.
#pragma once
#include <memory>
#include <string>
#include <thread>

#include "platform/mfc/afxwin.h"

class CGoxHtmlContainer;

class CGoxHtmlCtrl : public CWnd {
  DECLARE_DYNAMIC(CGoxHtmlCtrl)

 public:
  CGoxHtmlCtrl();
  ~CGoxHtmlCtrl() override;

  BOOL Create(CWnd* pParent, const RECT& rect, UINT nID);
  // Shows the page (code-page text); relative addresses resolve against szBaseUrl.
  BOOL SetHtml(LPCSTR szHtml, LPCSTR szBaseUrl = nullptr);
  // Opens an address: http(s) through WinINet on a worker thread, a file path or file: address
  // read at once. FALSE for an address it cannot open (the page stays).
  BOOL Navigate(LPCSTR szUrl);
  const CString& GetLocation() const { return m_strLocation; }
  // The page's title.
  CString GetTitle() const;
  // The laid-out page's height in pixels.
  int GetPageHeight() const;
  // Scrolls the page (0 = top).
  void SetScrollY(int y);

  // A link was clicked: TRUE lets the control open it.
  virtual BOOL OnBeforeNavigate(LPCSTR szUrl);

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg LRESULT OnFetched(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  friend class CGoxHtmlContainer;
  void Relayout();
  void FollowLink(const std::string& url);
  void JoinFetch();

  std::unique_ptr<CGoxHtmlContainer> m_container;
  CString m_strLocation;
  int m_nScrollY = 0;
  std::thread m_fetch;
  unsigned m_nFetchSerial = 0;
};
