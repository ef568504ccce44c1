// The news pane (pane mode 11): the headlines of the quote service that pass its settings'
// provider, category and watch-list filters, newest first, as a headline list (type 1), the list
// with the chosen article below it (type 2) or scrolling headlines (type 3). The list and the
// article are the two cells of the pane's split window; the list opens an article in the cell
// below (type 2) or in the main frame's news article window (type 1). The pane owns its
// CNewsHeadlineList and re-queries it, or inserts the announced headline, on the stock manager's
// news notifications (0x464). Article pages are shown by the HTML control with no script; their
// links open only through the program's own URL dispatch. UI thread only.
#pragma once
#include <vector>

#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/common/system/DesktopMail.h"
#include "miratholm/marquee/NewsMarquee.h"
#include "miratholm/layout/CPaneSplitWnd.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/quote/news/CNewsTickerQueue.h"
#include "miratholm/news/NewsGrid.h"

class CNewsModeData;
class CNewsPaneWnd;

// Gives pane mode 11 its window class and its settings class.
void RegisterNewsPaneMode();

// The base of the pane's cells.
class CNewsChildWnd : public CWnd {
  DECLARE_DYNAMIC(CNewsChildWnd)

 public:
  virtual BOOL SetActive(BOOL active);
  virtual void OnInitialUpdate() {}
  virtual void OnFontChanged() {}
  virtual int GetMinHeight() { return 0; }
  virtual void OnHeadlinesChanged(BOOL reselect) {}
  virtual void ResetView() {}
  virtual void OnColorSchemeChanged() {}
  virtual void DrawBackground(CDC* dc, const RECT* rc);
  virtual void OnActivated() {}
  BOOL IsActive() const { return m_nActive; }
  CNewsPaneWnd* GetPane() const;
  CNewsModeData* Settings() const;
  CNewsHeadlineList* List() const;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // A cell of the split window: the object goes with its window.
  void PostNcDestroy() override { delete this; }

 private:
  int m_nActive = 0;
};

// The article HTML control: the news colour behind the page, Escape back to the list, clicks
// handed to the article window, and no navigation of its own.
class CNewsHtml : public CGoxHtmlCtrl {
 public:
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Symbol links ("KelvoEvent") and addresses go to the article window; the control never
  // opens a link itself.
  BOOL OnBeforeNavigate(LPCSTR szUrl) override;
  void ScrollLineDown() { SendMessage(WM_VSCROLL, SB_LINEDOWN, 0); }
  void ScrollLineUp() { SendMessage(WM_VSCROLL, SB_LINEUP, 0); }
  void ScrollPageDown() { SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0); }
  void ScrollPageUp() { SendMessage(WM_VSCROLL, SB_PAGEUP, 0); }
  CWnd* GetNewsPane();
  // The link last clicked (the article window's 0x52F).
  CString m_strLastLink;
};

class CNewsTitleWnd : public CNewsChildWnd {
  DECLARE_DYNCREATE(CNewsTitleWnd)

 public:
  static constexpr UINT kNewestButton = 9073, kScrollBar = 9074, kGrid = 9075;

  void OnInitialUpdate() override;
  void OnFontChanged() override;
  int GetMinHeight() override;
  void OnHeadlinesChanged(BOOL reselect) override;
  void ResetView() override;
  void OnColorSchemeChanged() override;
  void RefreshView();

  int GetSelectedIndex();
  int GetTopIndex() const { return m_grid.GetSafeHwnd() ? m_grid.GetTopIndex() : -1; }
  int GetVisibleRowCount() { return m_grid.GetSafeHwnd() ? m_grid.GetVisibleRowCount() : -1; }
  void SetGridFocus(BOOL on) { m_grid.SetFocusFlag(on); }
  int GetCaptionHeight();
  CString BuildCaptionText();
  // The caption over the top of the client rectangle (nothing while it is off).
  void DrawCaption(CDC* dc, const CRect& rc);
  void OpenHeadline(int index);
  void AppendCaptionHtml(CString& out);
  void AppendRowsHtml(CString& out);
  void PrintDraw(CDC* dc, int scale);
  CNewsTitleGrid& Grid() { return m_grid; }
  BOOL IsScrollBarShown() const { return m_scroll.GetSafeHwnd() && m_scroll.IsWindowVisible(); }
  // The tip the mouse shows over a control of the window; empty without one.
  CString GetControlTip(UINT id);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSetFocus(CWnd* old);
  afx_msg void OnKillFocus(CWnd* next);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
  afx_msg void OnNewest();
  DECLARE_MESSAGE_MAP()

 private:
  void RecalcLayout(int cx, int cy);
  void LayoutControls(int cx, int cy);
  void UpdateScrollRange();
  void SetScrollRange(int min, int max, int pos, int page);
  void InvalidateCaption();
  void OnRowClicked(int index);
  void OnRowDblClicked(int index);
  void AfterNavigate(BOOL moved);

  CGoxIconButton m_newest;
  CGoxToolTip m_tip;
  CFlatScrollbar m_scroll;
  CNewsTitleGrid m_grid;
  int m_nLastOpened = -1;
};

class CNewsDetailWnd : public CNewsChildWnd {
  DECLARE_DYNCREATE(CNewsDetailWnd)

 public:
  static constexpr UINT kHtml = 9081, kClose = 9077, kLock = 9078, kMail = 9085;
  // The article's context menu: copy the selection, select the whole article.
  static constexpr UINT kMenuArticle = 9560, kCmdCopy = 9561, kCmdSelectAll = 9562;

  void ShowNewsAt(int index);
  int GetShownIndex() const { return m_nShown; }
  void GetShownHeader(NEWS_HEADER* out) const { *out = m_shown; }
  const CString& GetHtml() const { return m_strHtml; }
  BOOL IsLocked() const { return m_nLocked; }
  // The tip the mouse shows over a caption button; empty without one.
  CString GetControlTip(UINT id);
  // The tip over the caption: the shown article's title ("" with none).
  CString GetCaptionTip();
  void SetLocked(BOOL on) { m_nLocked = on ? 1 : 0; }
  void SetCaptionActive(BOOL on);
  void ShowEmpty();
  void InvalidateAll();
  void AppendArticleHtml(CString* out);
  void PrintDraw(CDC* dc, int scale);
  // The size the whole article needs on paper: its page's width and laid-out height, with a
  // margin of 16; empty while the page has no height.
  void GetPrintRect(RECT* out);
  // The article's selected text to the clipboard; FALSE when nothing is selected.
  BOOL CopySelection();
  int GetCaptionHeight();
  CString BuildStyle();
  // The page of an article: style block, the symbol links and the text (see the .cpp).
  static CString BuildArticlePage(const CString& style, const CString& links, const CString& text);
  // A link of the article: a symbol's "KelvoEvent" link goes to the page's linked panes, any
  // other address to the program's URL dispatch.
  void OnLinkClicked(const CString& url);
  // A link right-clicked: the frame's menu of the symbol it names (a code without a market
  // takes the symbol table's default one); nothing for a link no symbol menu is known for.
  void OnLinkMenu(const CString& url);
  // The symbol a link names: a symbol link's symbol completed with the default market when it
  // has none; any other link as it is.
  static CString LinkMenuSymbol(const CString& url, const CString& defaultMarket);
  // The mail of the article shown: the headline as its subject, the article as its body and as
  // an attached page; empty without an article. The attachment is written as it is prepared.
  std::vector<std::string> PrepareMail();
  void MailArticle();
  // The attachment of the article last mailed; the pane keeps it, so that it outlasts the
  // article cell while the mail program still reads it.
  CMailAttachment& MailAttachment();
  CNewsHtml& Html() { return m_html; }

  void OnFontChanged() override;
  int GetMinHeight() override { return GetCaptionHeight(); }
  void OnHeadlinesChanged(BOOL reselect) override;
  void ResetView() override;
  void OnColorSchemeChanged() override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSetFocus(CWnd* old);
  afx_msg void OnKillFocus(CWnd* next);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
  void DrawCaption(CDC* dc, const CRect& rc);
  afx_msg void OnClose9077();
  afx_msg void OnLock();
  afx_msg void OnMail();
  afx_msg void OnContextMenu(CWnd* wnd, CPoint pt);
  afx_msg void OnCopy();
  afx_msg void OnSelectAll();
  // The article control's notices: a link clicked, a link right-clicked (wParam its address).
  afx_msg LRESULT OnLinkNotice(WPARAM text, LPARAM);
  afx_msg LRESULT OnLinkMenuNotice(WPARAM text, LPARAM);
  afx_msg LRESULT OnPageClickNotice(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void Layout();
  // The caption's tip follows the shown article and the caption's width.
  void UpdateCaptionTip();
  void BuildArticle(int index);

  CNewsHtml m_html;
  NEWS_HEADER m_shown{};
  CButton m_close, m_lock, m_mail;
  CGoxToolTip m_tip;
  int m_nShown = -1;
  int m_nCaptionActive = 0;
  int m_nLocked = 0;
  CString m_strHtml;
  CMailAttachment m_mailFile;  // without a pane
};

// The pane's ticker: the marquee takes its headlines one at a time from the pane's ticker queue,
// which refills itself from the pane's headline list (or its last headlines) when it runs dry.
class CNewsPaneMarqueeWnd : public CNewsMarqueeWnd {
 public:
  void SetSource(CNewsTickerQueue* queue, CNewsHeadlineList* const* list) {
    m_queue = queue;
    m_list = list;
  }
  BOOL LoadItems(int nGroup) override;
  void AppendItems(int nGroup) override;
  // The fonts of styles 0 and 1 of the news settings of the pane it is in, as they are now (a
  // settings change may make them anew); NULL without the pane or its settings.
  CFontRef* GetFontRef(int nStyle) override;
  CFont* GetFont(int nStyle) override;

 private:
  BOOL Next(CNewsHeadline* out);
  CNewsTickerQueue* m_queue = nullptr;
  CNewsHeadlineList* const* m_list = nullptr;
};

// The pane's two cells stacked: the headline list above, the article below in the proportion
// TopSize : DownSize, the divider dragged with the mouse (each cell kept at least as tall as
// its minimum height); the sizes the user leaves are kept in the settings. Cells merge and
// split by the mouse: a divider let go at the top or bottom edge merges the cell it closes
// away (the article alone, or the list alone); a single cell keeps a strip at the edge where
// the other one was, and pulling the divider out of that strip splits the pane again.
// The layout the pane builds for its first cells: one cell, or the list above the article in
// the proportion top : down, a border of 1 around each.
class CNewsPaneArea : public CPaneSplitArea {
 public:
  void Layout(BOOL split, BOOL two, int* top, int* down) { LayoutPanes(split, two, top, down); }
};

class CNewsSplitWnd : public CPaneSplitWnd {
  DECLARE_DYNCREATE(CNewsSplitWnd)

 public:
  static constexpr int kBar = 4;
  // The border around the cells.
  static constexpr int kBorder = 1;
  // A divider let go this close to the top or bottom edge merges the cell it closes away.
  static constexpr int kMergeBand = 8;
  CNewsSplitWnd();
  // The first cells, from the pane's cell classes: the list, with the article below it for
  // display type 2.
  BOOL CreateCells(CNewsPaneWnd* pane);
  // One cell (the list) or two (the list above the article); a missing kind of cell is made.
  void ApplyLayout(BOOL show, BOOL two);
  // The article alone in the pane (display type 4).
  void ShowArticleOnly();
  BOOL IsArticleOnly();
  int GetCellCount() const { return GetPaneCount(); }
  CNewsTitleWnd* GetList();
  CNewsDetailWnd* GetDetail();
  void SetActiveCell(CNewsChildWnd* cell);
  std::vector<CNewsChildWnd*> Cells();
  // Where the list ends when the article is added below a cell from top to bottom: the cell's
  // height less the bar, shared topSize : downSize (1 : 1 when both are 0); the article starts a
  // bar's width lower.
  static int SplitAt(int top, int bottom, int bar, int topSize, int downSize);
  // Where a divider dragged to y goes between the client's top and bottom (the client less twice
  // the border), the cells above and below needing u and v: FALSE when neither can keep its
  // height (the divider stays).
  static BOOL DragDivider(int y, int top, int bottom, int u, int v, int* out);
  // The divider of a client oldCy high scaled to one newCy high (the border kept), then moved
  // so that the cell that would fall below its minimum height (u above, v below) keeps it, when
  // the other one can spare the room.
  static int ScaleDivider(int y, int oldCy, int newCy, int u, int v);
  // The smallest client height that holds the cells shown.
  int GetMinHeight();
  // The display type a divider let go at y leaves in a client cy high: 4 the article alone (the
  // list merged away), 1 the list alone, 2 both.
  static int DropType(int y, int cy);
  int GetDivider() const { return m_divider; }
  void SetDivider(int y);
  // With one cell, the strip along the edge the other cell is pulled out of; empty with two.
  CRect GetSplitHandle();

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // Each cell's frame in the news background colour, lit along its lower right.
  void OnDrawPaneBorder(CDC* dc, CWnd* cell, const CRect& rc) override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSetFocus(CWnd* old);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg void OnLButtonUp(UINT flags, CPoint pt);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT msg);
  DECLARE_MESSAGE_MAP()

 private:
  CNewsChildWnd* Cell(int i) const;
  // Makes the missing kind of cell below the one there is; the list always ends up on top.
  BOOL AddCell();
  // Cell i goes: the other cell takes its room.
  void RemoveCell(int i);
  void Place();
  CNewsPaneWnd* m_pane = nullptr;
  CNewsChildWnd* m_active = nullptr;
  BOOL m_dragging = FALSE;
  BOOL m_pulled = FALSE;  // the drag split a single cell
  int m_divider = 0;  // the list's bottom; the bar follows it
  int m_extentCy = 0;  // the client height the divider was placed for
};

class CNewsPaneWnd : public CPaneWnd {
  DECLARE_DYNCREATE(CNewsPaneWnd)

 public:
  static constexpr int kMode = 11;
  static constexpr UINT kSplit = 9071, kMarquee = 9082, kPrintPage = 9084;
  static constexpr UINT kPrintHeader = 47022, kPrintFooter = 47023;
  // The article's close button asks for this: the article cell goes once the button's own
  // message is done, as the cell and its button go with it.
  static constexpr UINT kMsgCloseArticle = WM_APP + 0x1d5;

  CNewsPaneWnd();
  ~CNewsPaneWnd() override;
  // The pane's own painting leaves its children's places alone.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  virtual CNewsModeData* GetNewsModeData();
  // The class of split cell i: 0 the headline list, 1 the article.
  CRuntimeClass* GetChildClass(int i) const { return i >= 0 && i < 2 ? m_childClasses[i] : nullptr; }
  // The article's mail attachment, kept as long as the pane.
  CMailAttachment& MailAttachment() { return m_mailFile; }
  CNewsHeadlineList* GetHeadlineList() const { return m_list; }
  void ShowArticle(int index, BOOL force);
  BOOL SetShowDetail(BOOL show);
  BOOL FocusChild(int which);
  void SetArticleCaptionActive(BOOL on);
  void InvalidateArticleWindows();
  void ApplyDisplayType();
  virtual BOOL FilterSourceList(CNewsSourceList* src);
  virtual void RedrawChildren();
  BOOL ReloadHeadlines();
  BOOL ApplySettings(CNewsModeData* current, CNewsModeData* edited);
  void MarkModified(int level);
  CNewsSplitWnd& Split() { return m_split; }
  CNewsPaneMarqueeWnd& Marquee() { return m_marquee; }
  const CNewsTickerQueue& Ticker() const { return m_ticker; }
  // The page that prints the pane: the list's caption and rows and the article.
  CString BuildPrintHtml();
  BOOL PrintHtmlPage(BOOL preview);

  void OnInitialUpdate() override;
  void Paint(CDC* dc, int scale) override;
  // The printed pane: one page of HTML with the list's caption and shown rows and the article,
  // laid out by an HTML control of its own for the time of the print.
  void PrintOwnContent(CDC* dc, int scale) override;
  // The pane's HTML page printed, or shown in the browser's print preview, by an HTML control of
  // its own (id 9084) with the owner frame's title in the header (string 47022) and the footer
  // string 47023; FALSE when the control could not be made.
  BOOL PrintHtml();
  BOOL PrintPreviewHtml() override;
  void Draw(CDC* dc) override { Paint(dc, 1); }
  // One page, or as many as the article needs at the scale on pages (bottom - top) high.
  int GetPrintPageCount(int scale, int left, int top, int right, int bottom, int multiPage, int) override;
  // A hidden pane's marquee stops drawing; shown again it repaints.
  void OnShowPane(BOOL shown) override;
  BOOL CopySelection() override;
  void OnActivateFrame(BOOL active) override;
  // The space key belongs to the pane (it opens the selected headline), not to the page.
  BOOL WantsKey(const MSG* msg) override;
  CString GetTitle(BOOL activeTab) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSetFocus(CWnd* old);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint pt);
  afx_msg LRESULT OnDataNotify(WPARAM kind, LPARAM data);
  afx_msg LRESULT OnSymbolListChanged(WPARAM kind, LPARAM record);
  afx_msg LRESULT OnGroupChanged(WPARAM list, LPARAM);
  afx_msg LRESULT OnColorSetChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnRefresh(WPARAM, LPARAM);
  afx_msg LRESULT OnLinkMessage(WPARAM text, LPARAM);
  afx_msg LRESULT OnCloseArticle(WPARAM, LPARAM);
  afx_msg void OnFontSize(UINT id);
  afx_msg void OnSettings();
  afx_msg void OnSaveOverSystemPage();
  afx_msg void OnShowTitle();
  afx_msg void OnUpdateShowTitle(CCmdUI* cmd);
  afx_msg void OnSpeed(UINT id);
  afx_msg void OnUpdateSpeed(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL QueryHeadlines(CNewsHeadlineList** list);
  int InsertPushedHeadline(const NEWS_NOTICE* notice);
  BOOL IsVisibleRangeChanged(CNewsHeadlineList* older, CNewsHeadlineList* newer);
  void NotifyHeadlinesChanged(BOOL reselect);
  void ResetChildren();
  void LayoutChildren(int cx, int cy);
  void UpdateMarqueeRunning();
  // The marquee's pulse counts its suspensions: the pane suspends it once at most.
  void SuspendMarquee(BOOL suspend);
  // The ticker queue takes the list anew (reset) or only the headlines newer than it took.
  void GiveMarquee(BOOL reset);
  void FillFilters(CNewsSourceList& src, CStringArray& symbols, CStringArray& codes);
  // Takes the stock list of the settings' watch list again (one reference held; none without
  // settings or when the list cannot be made).
  void RefreshWatchList();
  // The symbols of the held watch list.
  std::vector<CString> WatchedSymbols() const;
  // The held watch list read again in place: true when the last query's symbols still stand
  // (nothing to do); false when the headlines must be chosen again (the list made anew when it
  // could not read itself again).
  bool WatchListStands();
  // A symbol group changed (kinds 13 and 14): a watching pane whose list now holds other
  // symbols queries its headlines again.
  void OnSymbolGroupChanged(int kind, LPARAM data);
  // The watch list's name and symbols as the symbol lists know them now.
  void RefreshListName();

  CRuntimeClass* m_childClasses[2] = {RUNTIME_CLASS(CNewsTitleWnd), RUNTIME_CLASS(CNewsDetailWnd)};
  CNewsSplitWnd m_split;
  CNewsPaneMarqueeWnd m_marquee;
  CNewsHeadlineList* m_list = nullptr;
  CNewsTickerQueue m_ticker;
  CMailAttachment m_mailFile;
  NEWS_HEADER m_pending{};
  BOOL m_bMarqueeSuspended = FALSE;
  // The watch list's symbols the last query filtered by.
  std::vector<CString> m_watched;
  // The stock list of the settings' watch list, one reference held.
  CStockList* m_watchList = nullptr;
};
