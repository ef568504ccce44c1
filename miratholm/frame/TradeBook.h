// The trade book: a tab control of the active trade service's trade and query views (the
// `CViewBase` family), as the service's trade book group (513, from the trade library's layout
// builder, `ITradeLayoutHost::GetTradeBookXML`) lists them. Each view is made from its entry when
// its tab is first shown, or all at once when the group asks for it; a tab change or a return to
// the first tab cancels the trade request pending then and drops the clicks queued on the tabs
// meanwhile. The views are told of the service's connection changes (`NotifyViews`).
//
// `CSessionDockBar` is the host the user opens (the trade menu's 交易簿, command 59433): a
// floating dialog bar (control-bar id 59433, window text 44303) in a `CGoxDockFrame`, made hidden
// and off screen, as large as 4/5 of the monitor's width by 2/3 of its height; it reloads the
// book of the active service and shows its first tab at each showing. `CTradeBookDlg` is the
// book's resizable dialog host of the same book (template 11080).
//
// UI thread only.
#pragma once
#include <memory>
#include <vector>

#include "miratholm/docview/CGoxDockFrame.h"
#include "miratholm/trade/CViewBase.h"
#include "miratholm/trade/lomb/COrderBucketStore.h"
#include "platform/xtp/CXTPTabControl.h"
#include "platform/xtp/CXTResizeDialog.h"

class CViewGroupLayout;

enum : UINT {
  kIdTradeBookWnd = 9988,
  kIdTradeBookTabs = 6945,
  kIdTradeBookViewFirst = 0xE900,  // + the tab's index
  kCmdShowTradeBook = 59433,
  kIdsTradeBookTitle = 44303,
  kIdsTradeBookMissing = 44306,  // the active service has no trade book
  kMsgTradeBookActivate = 0x55E,  // the selected tab's view is made or shown again
  kMsgTradeBookFirstTab = 0x5C3,  // back to the first tab
};
constexpr int kTradeBookGroup = 513;

class CTradeBookWnd : public CWnd, public ITradeViewHost {
  DECLARE_DYNCREATE(CTradeBookWnd)
 public:
  CTradeBookWnd() = default;
  ~CTradeBookWnd() override;

  // The tabs of a group of the application's group map (GetViewGroupLayoutMap); FALSE without
  // the tab control or the group. Earlier tabs and their views go first.
  BOOL LoadBook(int nGroupId);
  // The view of tab nIndex made from its entry; NULL for an empty entry, a class that is no
  // CViewBase, a window that cannot be made or a tab that does not exist.
  CViewBase* CreateTabView(int nGroupId, int nIndex);
  // Every view made so far hears the service and whether it is connected; a service gone takes
  // the book's order buckets along.
  void NotifyViews(BOOL bState, LPCSTR pszServiceId);
  // The order buckets of the book's views (those not on a trade desktop keep theirs here).
  COrderBucket* FindOrderBucket(const CString& strId, int nType, const std::vector<CString>& parts) const;
  BOOL AddOrderBucket(std::unique_ptr<COrderBucket> bucket);
  void GetOrderBuckets(std::vector<COrderBucket*>* pOut, const CString& strKey) const;

  CWnd* GetActiveTabWindow() const override;
  CXTPTabControl* GetTabControl() const { return m_pTabs; }
  int GetGroupId() const { return m_nGroupId; }
  CViewBase* GetTabView(int nIndex) const;
  int GetTabCount() const { return m_pTabs != nullptr ? m_pTabs->GetItemCount() : 0; }
  // The tab control's selection changed to nIndex, as a click on it does.
  void SelectTab(int nIndex);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnActivateTab(WPARAM, LPARAM);
  afx_msg LRESULT OnFirstTab(WPARAM, LPARAM);
  afx_msg void OnTabSelChange(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  CViewGroupLayout* FindGroup(int nGroupId) const;
  void DestroyViews();
  CXTPTabControl* m_pTabs = nullptr;
  std::unique_ptr<COrderBucketStore> m_pBuckets;
  std::vector<CViewBase*> m_views;  // the view of each tab (NULL until made), owned
  int m_nGroupId = kTradeBookGroup;
};

class CSessionDockBar : public CFloatingDialogBar {
 public:
  static constexpr UINT kBarId = 59433;
  static constexpr DWORD kBarStyle = 0x2804;    // CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_SIZE_DYNAMIC
  // Floating: the same, and a border the frame is resized by (this platform's floating frames
  // have one only with WS_THICKFRAME).
  static constexpr DWORD kFloatStyle = 0x2824 | WS_THICKFRAME;
  CSessionDockBar() = default;
  ~CSessionDockBar() override;
  // The window class of the frame manager's session window begins with this (the edition follows).
  static constexpr char kSessionClassPrefix[] = "MiratFrameMgr";
  // The bar with its trade book (id 9988), floating hidden at a tenth of the monitor's width
  // and a quarter of its height from its corner; FALSE when the bar or the book cannot be made,
  // and for an owner that is not the session window: one bar serves every main frame, so a
  // frame's own bar would be a second book that misses the session's notices.
  BOOL Create(CFrameWnd* pOwner, UINT nTitleId = kIdsTradeBookTitle, UINT nBarId = kBarId);
  // Whether the window is the frame manager's session window.
  static BOOL IsSessionWindow(const CWnd* pWnd);
  // The session window's bar (control-bar id 59433); NULL without the window or the bar.
  static CSessionDockBar* FromSession(HWND hSession);
  // The active service's trade book (group 513 registered anew), its first tab selected; FALSE
  // without a book window or when the service has no book.
  BOOL ReloadTradeBook();
  // The views hear a connection change: on the first call, and then only when bOn differs from
  // the last one told (a changed service is told with it).
  void SetTradeService(BOOL bOn, LPCSTR pszServiceId);
  // Shown floating over the owner (where it was, or at its first place), its book laid out.
  void ShowBar(BOOL bShow);
  BOOL IsBarShown() const;
  CTradeBookWnd* GetBook() const { return m_pBook; }

 protected:
  void LayoutChildren(int cx, int cy) override;
  // The book's size changes only through the floating frame's borders.
  BOOL FollowsLength() const override { return FALSE; }
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  CTradeBookWnd* m_pBook = nullptr;
  int m_nTradeServiceOn = -1;
  CString m_strService;
};

class CTradeBookDlg : public CXTResizeDialog {
 public:
  enum { IDD = 11080 };
  CTradeBookDlg();
  ~CTradeBookDlg() override;
  // Made hidden under the frame.
  BOOL CreateUnder(CWnd* pOwner);
  // The active service's book again (group 513 registered anew), its first tab selected; FALSE
  // when the service has no book.
  BOOL ResetLayout();
  // The views hear a connection change; nothing when the service and its state are the ones
  // told last.
  void SetTradeService(BOOL bOn, LPCSTR pszServiceId);
  CTradeBookWnd* GetBook() const { return m_pBook; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override { ShowWindow(SW_HIDE); }
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  CTradeBookWnd* m_pBook = nullptr;
  int m_nTradeServiceOn = -1;
  CString m_strService;
  CString m_strNotified;  // the service the views were told of last
};
