// The HTML control: a child window that lays out and paints an HTML page with litehtml through
// our GDI. Pages come as text (SetHtml) or by address (Navigate: fetched on a worker thread
// through WinINet, or read from a file path, then shown on the UI thread). Text, tables,
// borders, backgrounds, lists, images (PNG and BMP files, by path or file: address relative
// to the page) and links: a click on a link asks OnBeforeNavigate, which by default opens it
// here. Forms: text, password, hidden, check box, radio, select, text area and button fields
// are child windows over their boxes; a submit button (or Enter in a one-line field) sends the
// form's fields by its method (GET: the address's query; POST: an urlencoded body, through
// Navigate2) to its action, asking OnBeforeNavigate first; a reset button restores the fields.
// Scripts never run (a page's script, its onsubmit included, is ignored).
#pragma once
#include <memory>
#include <string>
#include <thread>

#include "platform/mfc/afxwin.h"

class CGoxHtmlContainer;
namespace litehtml {
class element;
}
namespace litehtml {
class element;
}

class CGoxHtmlCtrl : public CWnd {
  DECLARE_DYNAMIC(CGoxHtmlCtrl)

 public:
  CGoxHtmlCtrl();
  ~CGoxHtmlCtrl() override;

  BOOL Create(CWnd* pParent, const RECT& rect, UINT nID);
  // The same with the control's kind and colour style (kept for its owner) and the window styles
  // (WS_CHILD is always added).
  BOOL Create(const RECT& rect, CWnd* pParent, UINT nID, int nKind, int nColorStyle, DWORD dwStyle);
  int GetKind() const { return m_nKind; }
  int GetColorStyle() const { return m_nColorStyle; }
  // Shows the page (code-page text); relative addresses resolve against szBaseUrl.
  BOOL SetHtml(LPCSTR szHtml, LPCSTR szBaseUrl = nullptr);
  // Opens an address: http(s) through WinINet on a worker thread, a file path or file: address
  // read at once. FALSE for an address it cannot open (the page stays).
  BOOL Navigate(LPCSTR szUrl);
  // The same with request headers ("Name: value" lines ending in CR LF) and a POST body; an
  // http(s) address with either is sent as a POST (with a body) or a GET with the headers.
  BOOL Navigate2(LPCSTR szUrl, DWORD dwFlags, LPCSTR szTargetFrame, LPCSTR szHeaders, const void* pPostData, int nPostLength);
  // The window of the form field with the name (the nIndex-th of that name), or NULL.
  HWND GetFieldWindow(LPCSTR szName, int nIndex = 0) const;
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
  afx_msg LRESULT OnSubmitNow(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDestroy();
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  DECLARE_MESSAGE_MAP()

 private:
  friend class CGoxHtmlContainer;
  void Relayout();
  void PlaceFields();
  std::shared_ptr<litehtml::element> FormOf(litehtml::element* pField) const;
  void ResetForm(const std::shared_ptr<litehtml::element>& form);
  // The fields of the submitter's form, urlencoded (the submitter's own name and value with them).
  CString GetFormData(litehtml::element* pSubmitter) const;
  void Submit(litehtml::element* pSubmitter);
  void FollowLink(const std::string& url);
  void JoinFetch();

  std::unique_ptr<CGoxHtmlContainer> m_container;
  CString m_strLocation;
  int m_nScrollY = 0;
  std::thread m_fetch;
  unsigned m_nFetchSerial = 0;
  BOOL m_bUtf8Page = FALSE;  // the page came as UTF-8: its forms are sent so
  std::string m_strPendingUrl, m_strPendingBody;  // a sent form's request, made after the click
  BOOL m_bPendingPost = FALSE;
  int m_nKind = 0;
  int m_nColorStyle = 0;
  // From WM_DESTROY on no field window is made: one made while the window goes would not be
  // destroyed with it.
  BOOL m_bClosing = FALSE;
};
