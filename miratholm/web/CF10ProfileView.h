// CF10ProfileView: the company-profile pages of one symbol (documents of the http-F10 scheme) in
// the browser view, with a one-line quote strip (child 9655) above the page. The symbol, and the
// list that the previous/next commands step through, come from the document's address
// ("?b=SYMBOL|LIST" or "?@symbolid=SYMBOL|LIST&@funcid=..."); a symbol the market data does not
// know, or of a kind whose tick modes do not offer the profile, gets the notice page instead. The link-group symbol, the previous/next
// commands and the page's own navigation change the symbol; each change rewrites the document's
// address so that its history and recent list hold the current symbol.
//
// The list is process-wide (all profile views share it), as the pages keep it in their
// addresses: a profile opened from a list keeps stepping through it.
//
// UI thread only.
#pragma once
#include <memory>

#include "miratholm/docview/CBaseAttrWnd.h"
#include "miratholm/web/CHtmlViewWnd.h"

class CStockKey;

class CF10QuoteWnd : public CBaseAttrWnd {};

class CF10ProfileView : public CHtmlViewWnd {
  DECLARE_DYNCREATE(CF10ProfileView)
 public:
  static constexpr UINT kStripId = 9655;
  static constexpr UINT kStrNoRight = 42068;
  static constexpr UINT kStrProfileTitle = 58401;
  static constexpr int kProfileUrlType = 8;

  CF10ProfileView();
  ~CF10ProfileView() override;

  void OnInitialUpdate() override;
  // The profile page is made anew for each address.
  // A profile page is never navigated in place: each address gets a fresh window.
  int GetNavigateCount() const override { return -1; }
  void OnActivateFrame(BOOL bActive) override;
  BOOL GetActiveSymbol(CString& symbol) override;

  BOOL AcceptsSymbol(const CString&, int) override { return TRUE; }
  // The faces of the hosting pane's mode data: the strip's text in the text face, its time and
  // quote values in the digit face (empty: the default faces). The strip is laid out again.
  void SetPaneFaces(const CString& strTextFace, const CString& strDigitFace);
  const CString& GetTextFace() const { return m_strTextFace; }
  const CString& GetDigitFace() const { return m_strDigitFace; }
  void OnResize(int cx, int cy) override;
  void SetSymbol(const CString& symbol) override;
  BOOL NavigateUrl(const CString& url, BOOL bKeepScheme, BOOL bRecordHistory) override;

  // ---- The external object ----
  void OnPageTitleChange(const CString& url, const CString& title) override;
  void SetPageInfo(const CString& area, const CString& symbolId, const CString& mode) override;
  void OnDocumentComplete(const CString& url) override;
  void GetLoginValue(const CString& name, const CString& arg, int flag, CString& value) override;
  void OpenSymbolUrl(const CString& url) override;

  // The symbol of the document's address (the shared list id taken from it on the way).
  CString ParseDocumentSymbol();
  BOOL LoadStockKey(const CString& symbol);
  void LoadPage();
  void GoToSymbol(const CString& symbol);
  // The symbol of the row after (or before) the current one in the shared list; FALSE without a
  // list or current symbol.
  BOOL StepSymbol(BOOL bNext, CString& symbol);
  BOOL HasProfileRight();
  // Whether the user's tick modes for a symbol kind hold the profile (mode 27).
  static BOOL IsProfileOffered(int symbolType, int subType);
  void ShowNoRightPage();

  const CString& GetSymbolText() const { return m_strSymbol; }
  CStockKey* GetStockKey() const { return m_pStockKey.get(); }
  CF10QuoteWnd& GetStrip() { return m_wndQuote; }
  // Printing: the strip and the page together, scaled to the device.
  void OnPrint(CDC* pDC, int nKind, int nParam, CPrintInfo* pInfo) override { PrintView(pDC, nKind); }
  void PrintView(CDC* pDC, int nKind);
  // The strip and the page at their places in the client area (the DC's mapping scales them;
  // scale is used when no off-screen copy can be made).
  void DrawForPrint(CDC* pDC, int scale);

  // The address operations (in place).
  static void PrepareNavigateUrl(CString& url);
  static void TakeListIDFromUrl(CString& url);
  static void CutListIDFromUrl(CString& url);
  static void MakeF10Url(CString& url);
  static BOOL InsertListID(CString& url, const CString& list);
  static CString StripMarket(const CString& symbol);
  // The shared list id.
  static CString& SharedListID();
  // The symbol and list of an address query ("b=" or "@symbolid=" form); list keeps prevList
  // when the query names none.
  static CString ParseQuerySymbol(const CString& query, const CString& prevList, CString& list);

 protected:
  BOOL UsesOwnCtrl() const override { return TRUE; }
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnLinkSymbol(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnProfileDataNotify(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnProfileRefresh(WPARAM wParam, LPARAM lParam);
  afx_msg void OnPrevSymbol();
  afx_msg void OnNextSymbol();
  afx_msg void OnUpdateStep(CCmdUI* pCmdUI);
  // Copy and the view's other edit command have nothing to work on here.
  afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI);
  // The desktop's colours changed: the strip and the page's style follow.
  afx_msg LRESULT OnColorSetChange(WPARAM, LPARAM);
  // 6105 larger, 6106 smaller, 6107 the default size: the strip and the page follow.
  afx_msg void OnFontSizeCmd(UINT id);
  afx_msg void OnUpdateFontSizeCmd(CCmdUI* pCmdUI);
  afx_msg void OnOpenSymbolPage(UINT id);
  // 6118 and 6123: the strip's symbol into one of the user's lists (the shared list offered).
  afx_msg void OnAddSymbolToList();
  afx_msg void OnUpdateEnabled(CCmdUI* pCmdUI);
  // A symbol-list change: a notice of kind 18 that names change 2 or 3 loads the page anew.
  afx_msg LRESULT OnSymbolListChanged(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  // The control's scroll bar follows the page again (message 1325, posted).
  void RecalcPageScroll();
  // The profile page's address of a symbol; empty without the address template.
  CString ProfileUrlFor(const CString& symbol);
  CString m_strSymbol;

 private:
  void UpdateDocumentUrl(const CString& symbol);

  CF10QuoteWnd m_wndQuote;
  CString m_strTextFace, m_strDigitFace;
  std::unique_ptr<CStockKey> m_pStockKey;
  CString m_strPrevListID;
};
