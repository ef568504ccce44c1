// CWebBrowser: the web browser window with the browser control's familiar operations, standing
// on the HTML control of goxUI (pages laid out by litehtml, no scripts). Created dynamically under
// the class name "CWebBrowser". It keeps its own history for back and forward; the operations
// the HTML control has no counterpart for (search, the browser's own bars, printing commands) are
// absent.
#pragma once
#include <vector>

#include "clientlibs/goxUI/CGoxHtmlCtrl.h"

struct CCreateContext;

class CWebBrowser : public CGoxHtmlCtrl {
  DECLARE_DYNCREATE(CWebBrowser)
 public:
  // The class name and the context are not used.
  BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
              UINT nID, CCreateContext* pContext = nullptr) override;

  // Opens the address and makes it the newest history entry (later entries go). FALSE when the
  // control cannot open it.
  BOOL Navigate(LPCSTR szUrl);
  BOOL Navigate2(LPCSTR szUrl) { return Navigate(szUrl); }
  BOOL GoBack();
  BOOL GoForward();
  // The blank page.
  BOOL GoHome();
  BOOL Refresh();
  BOOL CanGoBack() const { return m_nCurrent > 0; }
  BOOL CanGoForward() const { return m_nCurrent + 1 < static_cast<int>(m_history.size()); }

  CString GetLocationURL() const { return GetLocation(); }
  CString GetLocationName() const { return GetTitle(); }
  CString GetType() const { return "HTML Document"; }
  BOOL GetVisible() const { return m_hWnd && IsWindowVisible(); }
  void SetVisible(BOOL bVisible) {
    if (m_hWnd) ShowWindow(bVisible ? SW_SHOW : SW_HIDE);
  }
  long GetLeft() const;
  long GetTop() const;
  long GetWidth() const;
  long GetHeight() const;
  void SetLeft(long n);
  void SetTop(long n);
  void SetWidth(long n);
  void SetHeight(long n);

  // A link clicked in the page is a navigation of the history too.
  BOOL OnBeforeNavigate(LPCSTR szUrl) override;

 private:
  CRect PlaceInParent() const;
  void Place(const CRect& rc);
  BOOL Show(int nEntry);
  std::vector<CString> m_history;
  int m_nCurrent = -1;
};
