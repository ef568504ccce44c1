// CViewBase: the base of the trade and query views that the trade desktop shows as tabs. The
// desktop creates a view by runtime-class name from the view's entry of the trade layout, sets
// its owner, footer id and title flag, creates its (hidden child) window, gives it the entry's
// trade type and lets it read its settings from the entry. This is the part of the view
// framework the desktop relies on; the views' own windows derive from it.
//
// UI thread only.
#pragma once
#include "platform/mfc/CArray.h"
#include "platform/mfc/afxwin.h"

class CXTPPropExchange;

class CViewBase : public CWnd {
  DECLARE_DYNCREATE(CViewBase)
 public:
  CViewBase() = default;
  ~CViewBase() override = default;

  // The entry's "ViewData".
  virtual void SetTradeType(DWORD dwType) { m_nTradeType = (int)dwType; }
  // Loads (pPX loading) or saves the view's settings.
  virtual void DoPropExchange(CXTPPropExchange* pPX) {}
  virtual void SetTradeService(LPCSTR pszServiceId, BOOL bConnected) {}
  // Objects handed over by the view that asked for this tab (NULL when none); the base takes
  // none of them (the desktop releases the list).
  virtual void TakeHandover(CPtrArray* pList) {}
  // A trade link's last steps on the view it showed: a query view selects the account and
  // queries it (bQuery); a trade view shows the order bar's tab. FALSE: the view has none.
  virtual BOOL SelectAccount(LPCSTR pszAccount, BOOL bQuery) { return FALSE; }
  virtual BOOL SelectTradeTab(int nTab) { return FALSE; }
  // Fits the view's columns to their contents (bStretch: the last one takes the rest of the
  // width); FALSE: the view has no columns.
  virtual BOOL AutoSizeColumns(BOOL bStretch) { return FALSE; }
  // Runs when the window is made and again each time the desktop shows the view's tab (the
  // framework's initial-update message).
  virtual void OnInitialUpdate() { ++m_nInitialUpdates; }
  int GetInitialUpdateCount() const { return m_nInitialUpdates; }

  int GetTradeType() const { return m_nTradeType; }
  void SetFooterId(DWORD dwFooter) { m_dwFooterId = dwFooter; }
  DWORD GetFooterId() const { return m_dwFooterId; }
  void SetShowTitle(BOOL bShow) { m_bShowTitle = bShow; }
  BOOL GetShowTitle() const { return m_bShowTitle; }
  // The owner set by the desktop, else the parent.
  CWnd* GetOwnerWnd() const { return GetOwner(); }

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg LRESULT OnInitialUpdateMsg(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  int m_nTradeType = -1;
  DWORD m_dwFooterId = 0;
  BOOL m_bShowTitle = TRUE;
  int m_nInitialUpdates = 0;
};

// A view of views: its own title stands for the tab caption in the desktop's title.
class CViewTabContainer : public CViewBase {
  DECLARE_DYNCREATE(CViewTabContainer)
 public:
  virtual CString GetTitle() const { return m_strTitle; }
  // Shows its inner tab (the views' own number); FALSE when it has none such. A container made
  // anew opens on its settings' "InitView".
  virtual BOOL SelectInnerTab(int nTab) { return FALSE; }
  void SetTitle(const CString& strTitle) { m_strTitle = strTitle; }

 protected:
  CString m_strTitle;
};

// Something a view hands to the next activated view; the receiver releases it (argument 1).
class CHandoverObject {
 public:
  virtual ~CHandoverObject() = default;
  virtual void Release(int nHow) { delete this; }
};
