// The HTML control: a child window that lays out and paints an HTML page with litehtml through
// our GDI. Pages come as text (SetHtml) or by address (Navigate: fetched on a worker thread
// through WinINet, or read from a file path, then shown on the UI thread). Text, tables,
// borders, backgrounds, lists, images (PNG and BMP files, by path or file: address relative
// to the page) and links: a click on a link asks OnBeforeNavigate, which by default opens it
// here. Forms: text, password, hidden, check box, radio, select, text area and button fields
// are child windows over their boxes; a submit button (or Enter in a one-line field) sends the
// form's fields by its method (GET: the address's query; POST: an urlencoded body, through
// Navigate2) to its action, asking OnBeforeNavigate first; a reset button restores the fields.
// Scripts never run (a page's script, its onsubmit included, is ignored) unless the control is
// made to run them (EnableScript): it then shows its pages on the web engine, with their scripts,
// and page script reaches the control's external object (CHtmlExternal) through window.external.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/mfc/afxwin.h"

class CGoxHtmlContainer;
class CHtmlExternal;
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
  // http(s) address with either is sent as a POST (with a body) or a GET with the headers. On
  // the web engine (EnableScript) headers go only to a trusted host, as the engine's own
  // requests carry them; a body is posted by a page of the address's origin, which shows the
  // answer in its place (headers the engine forbids a page, such as Cookie or Host, are not sent).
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
  // Draws the page as it shows now into pDC at the DC's origin, nScale times its size (a print
  // or preview page); WM_PRINTCLIENT draws it so at scale 1.
  void Printing(CDC* pDC, int nScale = 1);

  // A link was clicked: TRUE lets the control open it.
  virtual BOOL OnBeforeNavigate(LPCSTR szUrl);

  // The nesting of tables in the shown page's layout (tables within tables, at the deepest) and
  // the layout work it asks for, as HtmlRebuild.h measures them; 0 without a page.
  size_t GetTableDepth() const;
  double GetLayoutWork() const;

  // ---- Text selection (pages without scripts) ----
  // A drag over the page selects its text from the press to the pointer; a click, a new page
  // or a new layout ends the selection. Ctrl+A selects all, Ctrl+C copies. The right button
  // leaves the context menu to the parent (WM_CONTEXTMENU with the control's window).
  BOOL IsSelectedNow() const;
  // The selected text in the code page, lines ending in CR LF, words apart by a space.
  CString GetSelectedText();
  void SelectAll();
  void ClearSelection();
  // The selected text to the clipboard (CF_TEXT); FALSE when nothing is selected.
  BOOL Copy();
  // The browser commands the owner sends: 12 copy, 17 select all; FALSE for any other.
  BOOL ExecWB(int nCmd, int nOption);

  // ---- Pages with scripts ----
  // Before Create: the control's pages run with their scripts on the web engine. FALSE (and the
  // control stays script-free) when the engine cannot run here; the reason is in *pWhy.
  BOOL EnableScript(CString* pWhy = nullptr);
  BOOL IsScriptEnabled() const { return m_bScript; }
  // Page script's window.external calls reach this object (NULL: nobody answers them).
  void SetHtmlExternal(CHtmlExternal* pExternal) { m_pExternal = pExternal; }
  CHtmlExternal* GetHtmlExternal() const { return m_pExternal; }
  // The hosts whose pages may call the external object and receive the sign-on headers and
  // cookies; any other page gets neither.
  void SetTrustedHosts(const std::vector<CString>& hosts);
  BOOL IsTrustedUrl(LPCSTR szUrl) const;
  // A cookie for the host of the address, sent from the next load of a page of that host on.
  void SetCookie(LPCSTR szUrl, LPCSTR szName, LPCSTR szValue);
  // Header lines ("Name: value" CR LF) sent with every page the control loads.
  void SetStandingHeaders(LPCSTR szHeaders);
  BOOL Navigate(LPCSTR szUrl, DWORD dwFlags, LPCSTR szTargetFrame, LPCSTR szHeaders, const void* pPostData,
                int nPostLength) {
    return Navigate2(szUrl, dwFlags, szTargetFrame, szHeaders, pPostData, nPostLength);
  }
  // Calls the page's script function of that name with the texts; FALSE without a page that runs
  // scripts.
  BOOL FireEvent(LPCSTR szName, const std::vector<CString>& args);
  // Runs script in the page and waits up to ms milliseconds for its result text.
  BOOL RunScript(LPCSTR szScript, CString* pResult, int ms = 10000);
  // The shown page's body part.
  BOOL GetHtmlBody(CString& body);
  // 0 when the page completed within ms milliseconds, 1 otherwise. The wait runs the web engine
  // only, never the window's messages: a window that must stay live asks for the notice below.
  int WaitForDocComplete(int ms);
  // Each document the engine completes posts nMsg (wParam 0, lParam 0) to hWnd; NULL: none.
  void SetCompleteNotify(HWND hWnd, UINT nMsg) {
    m_hCompleteNotify = hWnd;
    m_nCompleteMsg = nMsg;
  }
  void Stop();
  void Refresh();
  BOOL IsLoading() const;

  // ---- Focus and clicks ----
  // While set, the control takes no keyboard focus: a focus given to it goes back to the window
  // that had it.
  void SetNoFocus(BOOL bNoFocus) { m_bNoFocus = bNoFocus; }
  BOOL IsNoFocus() const { return m_bNoFocus; }
  // While set, a left press in the control first sends kHtmlClickNotice (wParam 0, lParam 0)
  // to its parent, so a host can activate whatever holds it.
  static constexpr UINT kHtmlClickNotice = 0x52E;
  void SetNoticeParent(BOOL bNotice) { m_bNoticeParent = bNotice; }
  // While set, the links are the parent's: a click on one is not followed but sent as
  // kHtmlLinkNotice, and a right click on one as kHtmlLinkMenuNotice in place of the context
  // menu; wParam is the link's address (an LPCSTR valid during the call), lParam 0.
  static constexpr UINT kHtmlLinkNotice = 0x52F, kHtmlLinkMenuNotice = 0x530;
  void SetbHandleLink(BOOL bHandle) { m_bHandleLink = bHandle; }
  BOOL IsHandleLink() const { return m_bHandleLink; }
  // Gives the page the keyboard focus (unless the control takes none).
  void SetFocusToDocument();
  // The browser's events to the owner: kEventStatusText with the address of the link under the
  // pointer (empty when it leaves the link; pages without scripts), kEventTitleChange with the
  // title of a page shown.
  static constexpr int kEventStatusText = 102;
  static constexpr int kEventTitleChange = 113;
  void SetBrowserEventSink(std::function<void(int nEvent, const CString& text)> sink) { m_eventSink = std::move(sink); }

  // ---- Behaviour switches ----
  // The sunken client edge around the page.
  void Set3DBorder(BOOL bBorder);
  BOOL Has3DBorder() const;
  // Whether a right click offers the context menu (the parent's WM_CONTEXTMENU); on at first.
  void SetContextMenu(BOOL bMenu) { m_bContextMenu = bMenu; }
  BOOL HasContextMenu() const { return m_bContextMenu; }
  // Whether the page's text can be selected (by a drag, select all or, on pages with scripts,
  // the page's own ways); on at first. Switched off, a selection there is ended.
  void SetSelection(BOOL bSelection);
  BOOL HasSelection() const { return m_bSelection; }
  // While set, the keys pressed in the control are not the page's: nothing is typed, selected
  // or copied by key.
  void SetNoKeyDown(BOOL bNoKeyDown) { m_bNoKeyDown = bNoKeyDown; }
  BOOL IsNoKeyDown() const { return m_bNoKeyDown; }
  // While set, the function keys pressed in the control go on to its parent (the window's hot
  // keys) instead of the page.
  void SetbFilterKeyboard(BOOL bFilter) { m_bFilterKeyboard = bFilter; }
  BOOL IsFilterKeyboard() const { return m_bFilterKeyboard; }
  // The control's own vertical scroll bar over a page without scripts: shown while the page is
  // taller than the control, or always with SetMustHaveScroll (a page that fits then has
  // nothing to scroll). Off at first.
  void SetScroll(BOOL bScroll);
  void SetMustHaveScroll(BOOL bMust);
  BOOL HasScroll() const { return m_bScrollBar; }
  // The kind of custom scroll bar the owner asks for; kept for the owner, 0 at first.
  void SetCustomScrollType(int nType) { m_nCustomScrollType = nType; }
  int GetCustomScrollType() const { return m_nCustomScrollType; }
  // The owner's option word, kept for it (0 at first).
  DWORD m_dwOption = 0;
  // The colour style (0..2; any other 0) the owner paints the scroll bar's surroundings in.
  void SetScrollBarColor(int nStyle) { m_nColorStyle = nStyle >= 0 && nStyle <= 2 ? nStyle : 0; }
  // Posted to the control: its scroll bar follows the page's size again.
  static constexpr UINT kMsgRecalcScroll = 1325;
  void RecalcScroll();
  // The laid-out page's size, and whether it changed since the scroll bar last followed it.
  int GetHtmlDocHeight() const { return GetPageHeight(); }
  int GetHtmlDocWidth() const;
  BOOL IsNeedRecalcScroll() const;
  int GetScrollY() const { return m_nScrollY; }
  // The window the page is painted in when the control shows it in a child window of its own
  // (ShowsPageInChild); NULL otherwise.
  CWnd* GetPageWnd() const;

 protected:
  // TRUE: the page is shown in a child window over the whole client area that lets the mouse
  // through to the control, below the form fields; the control's own paint (a subclass's
  // background, say) then never covers the page. Asked once, when the window is made.
  virtual BOOL ShowsPageInChild() const { return FALSE; }
  // The page as the screen shows it, painted into dc over the client rectangle r.
  void PaintPage(CDC& dc, const CRect& r);
  // Every paint of the control paints its page window too, and the page window follows the
  // control's size, whatever handlers a subclass puts in place.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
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
  afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg LRESULT OnRecalcScroll(WPARAM, LPARAM);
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
  // The address of the link under the element the pointer was last over; empty off a link.
  CString OverLink() const;
  // With the links handled by the parent: a right click at point on a link sends it
  // kHtmlLinkMenuNotice; FALSE off a link.
  BOOL NoticeLinkMenu(CPoint point);
  void JoinFetch();

  // The page's text runs in document order and page coordinates, gathered once per layout.
  struct TextRun {
    std::string text;  // UTF-8
    int x, y, w, h;
    HFONT font;
  };
  struct TextPos {
    int run = 0, at = 0;  // run index, byte offset at a character boundary
    bool operator==(const TextPos& o) const { return run == o.run && at == o.at; }
    bool operator<(const TextPos& o) const { return run < o.run || (run == o.run && at < o.at); }
  };
  void CollectRuns();
  TextPos PosAt(int x, int y);
  int RunTextWidth(const TextRun& r, size_t bytes) const;
  // The selected bytes [*from, *to) of run i; FALSE when none of it is selected.
  BOOL SelectedPart(int i, size_t* from, size_t* to) const;
  int RunAt(int x, int docY) const;
  std::vector<TextRun> m_runs;
  BOOL m_bRunsValid = FALSE;
  TextPos m_selAnchor, m_selFocus;
  BOOL m_bSelecting = FALSE;

  class CPageWnd;
  std::unique_ptr<CPageWnd> m_pageWnd;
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
  int m_nCustomScrollType = 0;
  // The page on the web engine (EnableScript).
  struct Script;
  BOOL CreateScriptView();
  BOOL EnsureScriptView();
  // The page running scripts takes the selection switch (each page it shows, as it completes).
  void ApplyScriptSelection();
  BOOL UsesScriptView();
  void PaintScript(CDC& dc, const CRect& client);
  void PrintScript(CDC& dc, const CRect& client, int nScale);
  // Loads an address (szUrl) or a text (szHtml at szBaseUrl) with the standing headers, the
  // given ones and the cookies of the address's host.
  BOOL ScriptLoad(LPCSTR szUrl, LPCSTR szHtml, LPCSTR szBaseUrl, LPCSTR szHeaders);
  // Posts body to the address with the headers (those the engine lets a page send; to a host
  // the control does not trust only the content type), the answer taking the page's place.
  BOOL ScriptPost(LPCSTR szUrl, LPCSTR szHeaders, const std::string& body);
  CString ScriptTitle() const;
  void ScriptResize(int cx, int cy);
  void ScriptMouse(UINT message, CPoint point, int delta);
  BOOL m_bScript = FALSE;
  std::unique_ptr<Script> m_script;
  CHtmlExternal* m_pExternal = nullptr;
  HWND m_hCompleteNotify = nullptr;
  UINT m_nCompleteMsg = 0;
  // From WM_DESTROY on no field window is made: one made while the window goes would not be
  // destroyed with it.
  BOOL m_bClosing = FALSE;
  BOOL m_bNoFocus = FALSE;
  BOOL m_bNoticeParent = FALSE;
  BOOL m_bHandleLink = FALSE;
  BOOL m_bContextMenu = TRUE;
  BOOL m_bSelection = TRUE;
  BOOL m_bNoKeyDown = FALSE;
  BOOL m_bFilterKeyboard = FALSE;
  BOOL m_bScrollBar = FALSE;
  BOOL m_bMustHaveScroll = FALSE;
  int m_nScrolledHeight = -1, m_nScrolledWidth = -1;  // the page's size the bar last followed
  std::function<void(int, const CString&)> m_eventSink;
  CString m_strStatusLink;  // the link the pointer is over, as last told
  void FireBrowserEvent(int nEvent, const CString& text);
};
