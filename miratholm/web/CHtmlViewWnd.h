// CHtmlViewWnd: the view a document shows for a web address (http and http2). It shows the page
// in the HTML control of its desktop, which it borrows from the main frame for as long as it
// lives (on a desktop without one it makes its own), runs the page with its scripts, signs the
// page on with the user's headers and cookies, records the pages the user reaches in the
// document, and is the control's external object: page script calls the program through it.
//
// The sign-on headers and cookies, and every answer to page script, go only to the trusted
// hosts: the HTML server and the hosts of the setting [Web] TrustedHosts of gox.ini (a comma
// list). A page of any other host is shown without them and its script calls are refused and
// logged.
//
// UI thread only.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "clientlibs/goxUI/CHtmlExternal.h"
#include "miratholm/docview/CChildViewWnd.h"
#include "miratholm/docview/HtmlTextView.h"

class CGoxHtmlCtrl;
class CDownloadRunDlg;

// The HTML menu's data of a view: menu and group keys, the two pane texts, the replacement list.
class CHtmlMenuData {
 public:
  CHtmlMenuData() { Reset(); }
  virtual ~CHtmlMenuData() = default;
  void Reset();
  // The URL with the application macros expanded, then each "key$value" piece of the
  // replacement list (pieces split at ',') replaced in it; a piece without '$' removes its key.
  CString ExpandTemplate(const CString& url, const CString& replacements) const;

  CString m_strMenuKey, m_strGroupKey, m_strPaneText, m_strReplacements, m_strPaneText2;
};

class CHtmlViewWnd : public CChildViewWnd, public CHtmlExternal, public IHtmlTextView {
  DECLARE_DYNCREATE(CHtmlViewWnd)
 public:
  CHtmlViewWnd();
  ~CHtmlViewWnd() override;

  void OnInitialUpdate() override;
  // Loads the document's new address in this window while it has navigated fewer than 500
  // times; after that a fresh window takes over, so that what a long-lived page engine keeps
  // does not grow without end.
  BOOL Navigate(const CString& strUrl) override;
  // The page's own symbol entry (EnterSymbolText) opens the frame's symbol box.
  BOOL AcceptsSymbolTyping() override { return TRUE; }
  // Keys typed into the page are the page's (its forms take text); the function keys still
  // reach the frame.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The view has no edge of its own around the page.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  CGoxHtmlCtrl* GetHtmlCtrl() const { return m_pHtmlCtrl; }
  // Loads the URL with the sign-on headers; counts the navigation.
  BOOL NavigateTo(const CString& url, BOOL bKeepScheme, BOOL bRecordHistory);
  // Records a navigation in the document (title, URL, history or recent list); FALSE before the
  // current page has reported itself, or for a PDF.
  virtual BOOL NavigateUrl(const CString& url, BOOL bKeepScheme, BOOL bRecordHistory);
  // TRUE when the market data knows the symbol.
  virtual BOOL AcceptsSymbol(const CString& symbol, int);
  BOOL AcceptsTypedSymbol(const CString& strSymbol, BOOL bApply) override { return AcceptsSymbol(strSymbol, bApply); }
  // A text the frame hands on is shown as the page (FALSE without a control to show it in).
  BOOL TakeHtmlText(const CString& strText) override;
  // Places the control in the client area.
  virtual void OnResize(int cx, int cy);
  // A page asked for another link group: nothing in the browser view.
  virtual void SetLinkGroup(const int* pGroup) {}
  // Shows the symbol's page (the user menu configuration's address of type 4).
  virtual void SetSymbol(const CString& symbol);
  // The page's HTML-data subscriptions end (Reset: the library's copies are dropped too).
  void DropHtmlData();
  void ResetHtmlData();
  // Both stock-key pools start afresh under the program-wide pool setting every pane uses.
  void InitStockPools();
  // The hosting pane was shown or hidden: hidden, the page's single symbols and its quote list
  // are dropped, so a pane out of view holds no subscriptions; shown, nothing (the page asks
  // again when it loads).
  void OnHostShow(BOOL shown);
  // The page's single symbols and whether its quote list is held.
  int GetPageSymbolCount() const { return static_cast<int>(m_pool2Symbols.size()); }
  BOOL HasQuoteList() const { return m_hQuoteList != 0; }
  // The style text from the view's font (the page reads it as "CSSTYPE").
  void UpdateFontStyle();
  const CString& GetFontStyle() const { return m_strStyleText; }
  // The normal size the page's font sizes are made around (12 unless set).
  void SetFontSize(int size) { m_nFontSize = size > 0 ? size : kDefaultFontSize; }
  int GetFontSize() const { return m_nFontSize; }
  // 1 once the page asked for the style text (SetStyleMode).
  int GetStyleMode() const { return m_nStyleMode; }
  static constexpr int kDefaultFontSize = 12;
  // The sign-on header lines for the URL; the cookies go into the control for the URL's host.
  // FALSE without the login's user information.
  BOOL GetUserKey(const CString& url, CString& headers);
  virtual BOOL FireEvent(LPCSTR szName, const std::vector<CString>& args = {});
  // Where the HTML menus come from, as the program resolves them (its paths live above this
  // layer); without a source the page is sent no path.
  static void SetHtmlMenuFileSource(std::function<CString()> source);
  // A print or preview page: the page as it shows now, scaled to the paper.
  void OnPrint(CDC* pDC, int nKind, int nParam, CPrintInfo* pInfo) override;
  // The control's page at its place in the client area into pDC (through an off-screen copy;
  // scale is the DC's mapping factor, used when no copy can be made).
  void DrawPageForPrint(CDC* pDC, int scale);
  // The print factor of a client of cx x cy on a device of horz x vert: the side that fills the
  // paper first decides, less its margins; at least 1.
  static int PrintScale(int cx, int cy, int horz, int vert);
  // A print or preview page of the view: the DC mapped so that draw (DC, factor) draws the client
  // area scaled to the paper, centred below a margin for the print kinds 1 and 2.
  void PrintScaled(CDC* pDC, int nKind, const std::function<void(CDC*, int)>& draw);
  // The control's browser events: the link under the pointer into the frame's status line, a
  // page's title (not empty) to the document and its history record.
  void OnBrowserEvent(int nEvent, const CString& text);
  // The control passes the function keys on to the view while the views' hot keys are on (the
  // frame calls it again when that option changes).
  void ApplyKeyboardFilter();
  // The hosts whose pages are trusted (lower case).
  std::vector<CString> GetTrustedHosts() const;
  // The help topic of a page of the help site (its host name or address in the URL): the URL's
  // last path segment (the one before a closing '/'), its query cut off; FALSE for another page
  // or one without a segment.
  static BOOL GetHelpTopic(const CString& url, const CString& host, const CString& address, CString* pTopic);
  // A value of the [Web] section of gox.ini (HelpSite, HelpSiteAddress: the help site's host
  // name and address; PartnerMarker: the text that keeps a partner's pages out of the records),
  // trimmed; empty when not set.
  static CString WebSetting(LPCSTR szKey);

  const CString& GetPageUrl() const { return m_strPageUrl; }
  const CString& GetPageTitle() const { return m_strPageTitle; }
  const CString& GetUrl() const { return m_strUrl; }
  static constexpr DWORD kNavNoHistory = 2;  // the browser's navNoHistory
  int GetNavigateCount() const override { return m_nNavigateCount; }
  CHtmlMenuData* GetMenuData() const { return m_pMenuData; }

  // ---- The external object (page script) ----
  void OnPageTitleChange(const CString& url, const CString& title) override;
  void SetPageInfo(const CString& area, const CString& symbolId, const CString& mode) override;
  void FindSymbol(int mode, int, int, CString& symbol) override;
  void OpenLink(const CString& url, const CString& flag) override;
  void PostLinkUrl(const CString& url) override;
  void AddSymbolToGroup(const CString& symbol) override;
  void EnterSymbolText(const CString& text) override;
  void SetDesktopValues(const CString& first, const CString& second, const CString& third) override;
  void GetDesktopValue(int index, CString& value) override;
  void SetPrevNextSymbols(const CString& prev, const CString& next) override;
  void GetViewSize(CString& size) override;
  void OnDocumentComplete(const CString& url) override;
  void OnBeforeNavigate(const CString& url, DWORD flags, const CString& targetFrame, const CString& headers,
                        const CString& postData, BOOL* pCancel) override;
  void IsViewActive(BOOL* pActive) override;
  void SetNamedValue(const CString& key, const CString& value) override;
  void GetNamedValue(const CString& key, CString& value) override;
  void OnWriteLog(const CString& text) override;
  void GetLoginValue(const CString& name, const CString& arg, int flag, CString& value) override;
  int SetStyleMode(const CString& a, const CString& b) override;
  void OpenSymbolUrl(const CString& url) override;
  void PostGroupLink(const CString& param) override;
  void RegistryValueExists(const CString& path, BOOL* pExists) override;
  void UpdateScrollBars() override;
  // The user's symbol lists as "name:ids" pieces joined by ';'.
  void GetSymbolLists(int, CString& lists) override;
  BOOL AddQuoteList(const CString& list) override;
  BOOL AddSymbols(const CString& symbol, const CString& tickKinds) override;
  void RemoveQuoteList() override;
  void RemoveSymbol(const CString& symbol) override;
  BOOL GetQuoteListData(const CString& symbols, const CString& fields, CString& data) override;
  BOOL GetTickData(const CString& symbol, const CString& fields, const CString& range, CString& data) override;
  void OpenTypedUrl(const CString& param) override;
  void RequestHtmlMenu(const CString& groupKey, const CString& menuKey) override;
  // A command chosen in the HTML menu: "ExecTick" and "ExecK" open the tick or K-line page of
  // the page's symbol, "ExecWarrant" the warrant page; any other is a path of the HTML server,
  // loaded with the menu's replacements.
  void RunMenuCommand(const CString& command);
  void ExecSymbolCommand(const CString& symbolText, const CString& command);
  // The menu data's pane texts into the frame's help pane: the first (the help menu) and the
  // second (the topic).
  void ShowMenuPaneText();
  void ShowMenuPaneText2();
  void SetMenuPaneText(const CString& text) override;
  void SetMenuReplacements(const CString& list) override;
  void SetMenuPaneText2(const CString& text) override;
  void GetSymbolName(const CString& symbol, CString& name) override;
  void ShowSymbolMenu(const CString& symbol) override;
  BOOL CallNamed(const CString& name, const CString& url, CString& result) override;
  void OpenInBrowser(const CString& url, int) override;
  void OnRefusedCall(const CString& url, const CString& name) override;
  void GetHtmlData(const CString& a, const CString& b, const CString& c, CString& data) override;
  void AddHtmlData(const CString& a, const CString& b, const CString& c) override;
  void RemoveHtmlData(const CString& a, const CString& b, const CString& c) override;
  void ClearHtmlData(const CString& a, const CString& b, const CString& c) override;
  void DownloadFile(int, const CString& url, int, BOOL* pDone) override;
  // The file a page asks for, fetched by the view's download dialog into the Download folder
  // under its cleaned name (an older file of that name deleted first); TRUE when the dialog
  // ends with IDOK. The folder is the user's own, not the shared temporary one, where another
  // user could stand a link of that name in the way.
  BOOL DownloadToTemp(const CString& url);
  void RequestLinkGroup(const int* pGroup) override { SetLinkGroup(pGroup); }
  int GetHtmlDataCount() const { return static_cast<int>(m_htmlData.size()); }

  // Area, symbol and mode the page reported.
  CString m_strArea, m_strSymbolID, m_strMode;
  CString m_strPrevSymbol, m_strNextSymbol;

 protected:
  // TRUE: the view makes its own control instead of borrowing its desktop's.
  virtual BOOL UsesOwnCtrl() const { return FALSE; }
  void SetCurrentUrl(const CString& url) { m_strUrl = url; }
  void SetPageUrlText(const CString& url) { m_strPageUrl = url; }
  void SetPageTitleText(const CString& title) { m_strPageTitle = title; }
  // The page's report is forgotten (a new page of the view's own starts).
  void ClearPageReport() {
    m_strPageUrl.Empty();
    m_strPageTitle.Empty();
  }
  // A kind-39 notification: the subscribed piece is fetched again and the page told.
  BOOL OnHtmlDataNotify(const char* data);
  // A notification for a symbol of the page's single symbols: a quote change (kind 3), changed
  // tick series (kind 5) or a changed tick list (kind 6) reaches the page as "OnSymbolTickChange".
  void NotifyTickChange(int kind, const CString& symbol, WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnLinkSymbol(WPARAM wParam, LPARAM lParam);
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg LRESULT OnRefresh(WPARAM, LPARAM);
  afx_msg LRESULT OnDataNotify(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnColorSetChange(WPARAM, LPARAM);
  afx_msg void OnCopy();
  afx_msg void OnUpdateEnabled(CCmdUI* pCmdUI);
  afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI);
  afx_msg void OnPrevSymbol();
  afx_msg void OnNextSymbol();
  // 6204 and 6205 while the page has named a previous or next symbol.
  afx_msg void OnUpdateStepSymbol(CCmdUI* pCmdUI);
  // 6105 larger, 6106 smaller, 6107 the default size; only once the page is in the style mode.
  afx_msg void OnFontSize(UINT id);
  afx_msg void OnUpdateFontSize(CCmdUI* pCmdUI);
  afx_msg void OnOpenSymbolPage(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  static std::function<CString()>& HtmlMenuFileSource();
  void LoadUrl(const CString& url, const CString& headers);
  void BuildStyleText();
  void RetitleFrame();

  CGoxHtmlCtrl* m_pHtmlCtrl = nullptr;
  BOOL m_bOwnCtrl = FALSE;  // made here, not borrowed: destroyed with the view
  int m_nNavigateCount = 0;
  CString m_strUrl, m_strPageUrl, m_strPageTitle;
  // The page being loaded, until it completes: the address handed to the control, and once its
  // load has begun (the top-level navigation is let through) the address that navigation loads.
  CString m_strLoadingUrl;
  BOOL m_bLoadBegun = FALSE;
  CString m_strStyleText, m_strSchemeText;
  int m_nStyleMode = 0;
  int m_nFontSize = kDefaultFontSize;
  CStockkeyPoolMgr m_pool1{0}, m_pool2{0};
  CString m_strQuoteList;
  int m_hQuoteList = 0;
  std::map<CString, CString> m_pool2Symbols;
  CHtmlMenuData* m_pMenuData = nullptr;
  BOOL m_bMenuMatched = FALSE;
  struct HtmlDataEntry {
    CString a, b, c;
  };
  std::map<CString, HtmlDataEntry> m_htmlData;  // by "[a][b][c]"
  // The last content read of a piece, subscribed or not, by the same key.
  std::map<CString, CString> m_htmlCache;
  std::unique_ptr<CDownloadRunDlg> m_pDownloadDlg;  // one for the view's life, reused
};
