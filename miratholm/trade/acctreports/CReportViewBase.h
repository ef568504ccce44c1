// CReportViewBase: what the report desktop's account views share. Until the report account is
// verified a view shows the report login panel; then its report (a grid or a page) under a title
// strip. The base asks the report service for the view's codes, reads refusals (a message by
// notice kind and by status; a lost verification returns to the panel), keeps one query at a
// time, re-queries on the refresh notice (0x605) and when the trade connection comes back (the
// stock manager's state notice 0x46E, states 2 and 3), follows the desktop's colour style
// (0x60B; the report colour table's dark or light look) and owns the font size (commands 6105 larger, 6106 smaller, 6107 default), kept in the
// settings ("ReportViewProperty" under the main frame's number, one value per view; 0 stands for
// the default). The report login, the tick-pane switch and the last picked symbol are the main
// frame's (IReportFrame): every report view of one frame shares them, another frame has its own.
// "*" typed while verified leaves the report service: every report view of the frame shows its
// panel again. "/" (or the tick-pane command) shows two tick panes under the report: the focused
// one (a click or Tab moves the focus) shows the symbols picked in the report, and each side's
// last symbol is kept for the next view.
//
// A view that reads the account's report messages asks the message service for them (the
// account's push channel and what the view already holds) with its first query, again on each
// new message of the channel (one query at a time), and from nothing when the channel's
// messages were reloaded or reset (then the whole report is asked again).
//
// CReportGridView adds the grid: columns by key with their visibility kept in the settings and
// changed through the header's context menu, a title strip with the page indicator, an account
// strip and a summary band drawn around it, live prices as their quotes change (the rows' symbols
// pooled, the stock manager's data notices 0x464), the scroll keys passed to
// the grid, and the scroll position kept across a refresh (the last page stays the last page).
//
// UI thread only: the service's answers arrive as 0x482 through the stock manager's notify list.
#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "clientlibs/DrixProxy/DrixProxy.h"
#include "clientlibs/WembProxy/WembProxy.h"
#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "clientlibs/goxTrade/COrderHelper.h"
#include "miratholm/common/style/CFontSetting.h"
#include "miratholm/common/style/CReportColorStyle.h"
#include "miratholm/docview/CChildViewWnd.h"
#include "miratholm/trade/acctreports/CAuthMatchReportCtrl.h"
#include "miratholm/trade/acctreports/CReportFontSet.h"
#include "miratholm/trade/acctreports/CReportGridWnd.h"
#include "miratholm/trade/acctreports/CReportHelper.h"
#include "miratholm/trade/acctreports/CReportLayoutHandler.h"
#include "miratholm/trade/acctreports/CReportLoginWnd.h"
#include "miratholm/trade/acctreports/CReportTickWnd.h"

constexpr UINT kMsgReportRefresh = 0x605;
constexpr UINT kMsgReportStyleChanged = 0x60B;
constexpr UINT kMsgReportStateNotice = 0x46E;
constexpr UINT kMsgReportPush = 0x478;
constexpr UINT kMsgReportMessageAnswer = 0x48C;

class CMsgSymbol;
class CgoxDoc;
struct VORN_DRIX_INFO;
class IStockMgr;

// The stock manager's state notice (wParam 3): a 512-byte record with code 18 at byte 72 and the
// text "state word" from byte 76. TRUE with the state when the record is one and its text leads
// with a number.
BOOL ReadReportStateNotice(WPARAM wParam, const void* record, int* state);
// A header block's text after its account (10 characters), trimmed; empty when unreadable.
CString ReportHeaderText(IDrixTDFBlock* block);
// The block's record bytes (empty when it has none); FALSE when they cannot be read or are
// beyond any report's size.
BOOL ReportBlockRecords(IDrixTDFBlock* block, std::vector<char>* out);
// The answer's credit (F031) and margin (F040) headers into the store, in place of those it held;
// a header that is missing or cannot be read is left out.
void StoreReportHeaders(IDrixTDF* answer, COrderHelper& store);
// The message of a refused query: by the notice kind (1, 2, 5), else by the status (7, 8, 9, 10,
// 12); 0 when the refusal has none.
UINT ReportQueryErrorText(WPARAM notice, int status);
// A grid cell of a symbol: its text is a link the report window answers by showing the symbol.
CXTPReportRecordItem* NewSymbolItem(const CString& code);
// A grid cell of a figure: its text, sorted by its number.
CXTPReportRecordItem* NewNumberItem(const CString& text, double number);

// The newest item of a report account's channel, when it is a ready notice ("12" and the
// asynchronous query's 16-character ready id): the answer is fetched (TRUE when asked).
BOOL FetchReadyAnswer(CMsgSymbol& symbol);

// Whether the report views of the window's main frame show their tick panes (one switch for all
// of them); FALSE outside every main frame, where setting it changes nothing.
BOOL ReportTickPanesShown(CWnd* wnd);
void SetReportTickPanesShown(CWnd* wnd, BOOL shown);
// The section of the report views' properties of the window's main frame, under the frame's
// number ("ReportViewProperty" of its key); empty outside every main frame, whose views read
// the defaults and keep nothing.
CString ReportPropertySection(CWnd* wnd);

// Whether a symbol picked in a report may go to a tick pane: the symbol table must know its type
// (110) and sub-type (111); types 1-3 and 5-12 go, type 4 unless of sub-type 1 or 2.
BOOL IsReportFocusSymbolAcceptable(IStockMgr* stocks, const CString& symbol);
// The report service's page of a report module (8-13); 0 for any other module.
int ReportPageNumber(int module);
// A title strip's text: the title, a gap of eight spaces (fewer where the strip is narrow, none
// without room) and the report's name (50180).
CString ReportTitleWithName(CDC& dc, const CString& title, int width);
// The report service's password page of the login's menu; empty when it has none.
CString ReportChangePasswordUrl();
// The query of the document's URL (the text after "?"); the document's URL keeps only what is
// before it, so that the parameters act once. Empty without a document or a query.
CString TakeReportUrlParameters(CgoxDoc* doc);
// The non-empty pieces of a text between its commas.
std::vector<CString> SplitReportParameters(const CString& text);

// The report module after n in the list: the entry after n's first place (the first after the
// last); then the first entry when the result lies beyond the list's last entry or above 13. An
// n not in the list stays n unless one of those tests replaces it; an empty list gives n.
int NextReportModule(const std::vector<int>& modules, int n);
// The user's report menu by the login's "ChangePwd" item (an element): 1505 when its text is
// "0", else 1500.
int ReportUserMenuIdOf(const CString& changePwd);
int ReportUserMenuId();
// The report modules the user's menu offers: the first linked map ("module://5?N") of the
// user's report menu that has links gives the module of each link, in order; the later maps
// are not read.
std::vector<int> ReportMenuModules();

// A grid's columns by their keys: caption, alignment and width of the column at index i.
struct ReportColumnShape {
  std::function<CString(int)> caption;
  std::function<int(int)> align;
  std::function<int(int)> width;
};
// The columns of the keys with their visibility (and, with readsStoredSort, the sort) of the
// stored layout text (settingValue of the grid's frame's ReportPropertySection, section
// layoutName).
void BuildReportColumns(CXTPReportControl& grid, const char* settingValue, const char* layoutName,
                        const std::vector<CString>& keys, const ReportColumnShape& shape, BOOL readsStoredSort);
// The columns' visibility and the first sort column back into that section.
void SaveReportColumns(CXTPReportControl& grid, const char* settingValue, const char* layoutName,
                       const std::vector<CString>& keys);

// The ids a report view gives its login panel, its report window and its two tick panes.
struct ReportChildIds {
  UINT panel, report, left, right;
};

class CReportViewBase : public CChildViewWnd {
  DECLARE_DYNAMIC(CReportViewBase)
 public:
  const ReportChildIds& GetChildIds() const { return m_ids; }
  ~CReportViewBase() override;

  // Shows the panel or the report as the report login stands; starts the query once verified.
  void ShowByLogin();
  BOOL StartQuery();
  // Drops the report and its query (a new account or a logout).
  void ResetReport();
  // A fresh query of the same account from an empty report.
  virtual BOOL Requery();
  // The service's answer of the view's query; 1 when it was read.
  LRESULT OnAnswerReady(WPARAM wParam, LPARAM lParam);
  int GetFontSize() const { return m_fontSize.FontSize(); }
  // The view's fonts: the grid's and the figure bands' pair at the view's size, the strips' other
  // texts a step larger.
  const CReportFontSet& GetFontSet() const { return m_fontSet; }
  const CReportColorStyle& GetColorStyle() const { return m_colorStyle; }
  // The view's report helper: its measures, bands and the account's maintenance ratio.
  const CReportHelper& GetHelper() const { return m_helper; }
  CReportLoginWnd& GetPanel() { return m_panel; }
  const DrixParamQueryTDF& GetQueryParam() const { return m_query; }
  const DrixParamQueryTDF& GetHeaderQueryParam() const { return m_headerQuery; }
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Typed characters belong to the panel's edits, not to the symbol entry.
  BOOL AcceptsSymbolTyping() override { return FALSE; }
  // The report account's push channels (keyed by the account): the one of the view's message
  // kind and, when the view names another, the one of its ready kind; subscribed while on.
  // FALSE when there is none or the subscription was refused.
  BOOL SubscribeReportChannel(BOOL bOn);
  // The push channel of a service kind as the login lists its order-routing entries: kind k is
  // the k-th entry. A kind the login lists no entry for goes by the first entry, which carries
  // every message of the account when the login lists one channel only.
  static CString ReportChannelOfKind(const VORN_DRIX_INFO& info, int kind);
  // A symbol picked in the report: to the focused tick pane while they show, else its page.
  void ShowFocusSymbol(const CString& symbol);
  void ToggleTickPanes();
  // Asks the report service to open the page of the view's module for the report account; FALSE
  // (and a line in the log) when it is not opened.
  BOOL OpenReportPage();
  // The view's report module (8-13).
  virtual int Module() const = 0;
  // The module's page is opened; a view that logs in from its URL does so first: a URL with
  // parameters ("module://8?account,...") stands for a login of the account they start with.
  void OnInitialUpdate() override;
  BOOL LoginFromUrl();
  // The parameters of the URL the view logged in with.
  const std::vector<CString>& GetUrlParameters() const { return m_params; }
  int GetFocusPane() const { return m_focusPane; }
  CReportTickWnd& GetTickPane(int side) { return side == 1 ? m_leftTick : m_rightTick; }
  const CString& GetChannel() const { return m_strChannel; }
  // The channel of the view's ready notices (the message channel when the view names no other
  // kind for them).
  const CString& GetReadyChannel() const { return m_strReadyChannel; }
  const CString& GetChannelKey() const { return m_strKey; }
  const MSGParamQuery& GetMessageQuery() const { return m_msgQuery; }
  // The message service's answer; 1 when it was read.
  LRESULT OnMessageAnswer(WPARAM wParam, LPARAM lParam);

 protected:
  CReportViewBase(UINT nPanelTitle, const char* fontSizeKey, const ReportChildIds& ids);

  // The view's report codes joined by ","; empty when the view asks the report service nothing.
  virtual const char* QueryCodes() const = 0;
  // The code of a query of the account's figures asked apart from (and before) the report's
  // own; empty when the figures come with the report. Its answer is read by ReadHeaderAnswer.
  virtual const char* HeaderQueryCode() const { return ""; }
  virtual BOOL ReadHeaderAnswer(IDrixTDF*) { return FALSE; }
  // The view reads the account's report messages: each answer's items (replace: they replace
  // what the view holds).
  virtual BOOL UsesMessages() const { return FALSE; }
  // The answer store that holds the view's messages (and which of them it holds); none for a
  // view without messages.
  virtual COrderHelper* MessageStore() { return nullptr; }
  virtual void OnMessages(IMSGData& data, BOOL replace) {}
  // The statement page is asked for asynchronously; the grids' reports answer at once.
  virtual BOOL IsAsyncQuery() const { return FALSE; }
  // The window that shows the report while verified.
  virtual CWnd* ReportWnd() = 0;
  virtual BOOL HasReport() const = 0;
  virtual void ClearReport() = 0;
  // Reads an accepted answer; FALSE keeps what the report showed.
  virtual BOOL ReadAnswer(IDrixTDF* answer) = 0;
  virtual void LayoutReport(CRect area) = 0;
  virtual void PaintReport(CDC& dc, const CRect& client) = 0;
  // A push of one of the report account's channels (kind 1 header reloaded, 2 one new item, 3
  // new items, 4 the messages reset).
  virtual LRESULT OnPush(WPARAM kind, CMsgSymbol& symbol);
  // The service kinds of the view's channels: the one whose messages the view asks for, and the
  // one that brings its ready notices (-1: the message channel brings them).
  virtual int MessageChannelKind() const { return 1; }
  virtual int ReadyChannelKind() const { return -1; }
  // Whether the push is of the account's message channel, or of its ready channel.
  bool IsMessageChannelPush(const CMsgSymbol& symbol) const;
  bool IsReadyChannelPush(const CMsgSymbol& symbol) const;
  // The ready notice in the push's newest item ("12" and the query's ready id) handed to the
  // report service, which then answers the running query; FALSE for any other item.
  virtual BOOL TakeReadyNotice(CMsgSymbol& symbol) { return FetchReadyAnswer(symbol); }
  // The channels the view hears (the subscription done by the caller).
  void SetReportChannels(const CString& messages, const CString& ready, const CString& key);
  // The colours were read again (the desktop's colour style changed).
  virtual void OnColoursChanged() {}
  // The fonts were made again at a new size.
  virtual void OnFontsChanged() {}
  // Verified and about to ask for the first time (the base subscribes the push channel of a
  // view that reads messages).
  virtual void OnVerified();
  // The report service was left (the panel shows again).
  virtual void OnLeft() {}
  // The fill reports take a login from their URL.
  virtual BOOL LogsInFromUrl() const { return FALSE; }
  // The child window the report's strips are painted in; none when the view paints them.
  virtual CWnd* StripWnd() { return nullptr; }
  // The view is drawn again, with the strips' window.
  void InvalidateView(BOOL bErase = TRUE);
  // The view's paint fills its whole client, so it keeps off its children: the tick panes' quote
  // tables repaint only the cells that change and would keep what the view laid over them.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSetFocus(CWnd* pOld);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnMenuCommand(UINT nId);
  afx_msg void OnUpdateMenuCommand(CCmdUI* pCmdUI);
  afx_msg void OnEscape();
  afx_msg LRESULT OnDrixNotify(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnLoginDone(WPARAM, LPARAM);
  afx_msg LRESULT OnRefresh(WPARAM, LPARAM);
  afx_msg LRESULT OnStateNotice(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnStyleChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnMsgNotify(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMessageNotify(WPARAM wParam, LPARAM lParam) { return OnMessageAnswer(wParam, lParam); }
  afx_msg void OnFontCommand(UINT nId);
  afx_msg void OnNextReport();
  afx_msg void OnToggleTickPanes() { ToggleTickPanes(); }
  afx_msg void OnUpdateToggleTickPanes(CCmdUI* pCmdUI);
  afx_msg LRESULT OnFocusSide(WPARAM wParam, LPARAM);
  afx_msg void OnUpdateNextReport(CCmdUI* pCmdUI);
  afx_msg LRESULT OnOpenNextReport(WPARAM, LPARAM);
  afx_msg void OnUpdateFontCommand(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

  void Layout();
  void MakeFonts();
  // The report's colours from the frame's colour scheme (the report desktop's style).
  void ReadColours();
  void ResetFontSize();
  void LeaveReport();
  void CancelQuery();
  BOOL StartMessageQuery();
  // The view holds no messages: its query asks for all of them.
  void ForgetHeldMessages();
  void CancelMessageQuery();

  // A figure band's captions (the text font) and figures (the digit font); the view's own font
  // when the font manager has none.
  CFont* BandCaptionFont() const;
  CFont* BandFigureFont() const;

  CReportLoginWnd m_panel;
  CFont m_font, m_boldFont;
  CReportFontSet m_fontSet;
  CReportHelper m_helper;
  // The report colour table's ids of the view's strips: text, background, rising (and credit)
  // and falling (and debit) figures, the financing account strip's figures.
  enum { kColorText = 1, kColorBack = 2, kColorRise = 3, kColorFall = 4, kColorAccount = 150 };
  // The report desktop's colour style, read with the colours (light until then).
  CReportColorStyle m_colorStyle;
  // Background, text, title, rising (and credit) and falling (and debit) figures.
  COLORREF m_clrBack = m_colorStyle.GetStyleColor(kColorBack), m_clrText = m_colorStyle.GetStyleColor(kColorText);
  COLORREF m_clrTitle = m_clrText;
  COLORREF m_clrRise = m_colorStyle.GetStyleColor(kColorRise), m_clrFall = m_colorStyle.GetStyleColor(kColorFall);
  mutable CFontSetting m_fontSize;  // its size reader is not const
  // Where a refresh takes the grid back to, as the grid's last scroll notice left it: the
  // bottom (SB_BOTTOM, -1) while the last page is in view, else the first row shown
  // (SB_THUMBPOSITION and the row). An emptied report starts at the bottom.
  UINT m_nScrollCode = SB_BOTTOM;
  int m_nScrollPos = -1;
  DrixParamQueryTDF m_query{};
  unsigned long m_nHandle = 0;
  // The figures' own query (HeaderQueryCode) and its handle.
  DrixParamQueryTDF m_headerQuery{};
  unsigned long m_nHeaderHandle = 0;
  // The report messages' query (channel, account, what the view holds), its handle and whether
  // one is running.
  MSGParamQuery m_msgQuery{};
  unsigned long m_nMsgHandle = 0;
  BOOL m_bMsgPending = FALSE;
  CRect m_rcTitle;
  // The tick panes: left and right, the focused side (1 left, 2 right) and their frames.
  CReportTickWnd m_leftTick;
  CReportTickWndR m_rightTick;
  int m_focusPane = 1;
  CRect m_focusFrame[2];
  BOOL m_bTicksReady = FALSE;

 private:
  ReportChildIds m_ids;
  std::vector<CString> m_params;
  UINT m_nPanelTitle;
  const char* m_fontSizeKey;
  CString m_strChannel, m_strReadyChannel, m_strKey;
};

class CReportGridView : public CReportViewBase {
  DECLARE_DYNAMIC(CReportGridView)
 public:
  CAuthMatchReportCtrl& GetGrid() { return m_grid; }
  // The child window holding the grid and the strips; none when the grid sits in the view.
  CReportGridWnd* GetReportWnd() { return m_reportWnd.get(); }
  // The report window's strips and grid in its client area, and their painting.
  void LayoutReportWnd(const CRect& client);
  void PaintReportWnd(CDC& dc, const CRect& client);
  // Shows or hides a column and keeps the choice in the settings.
  void SetColumnVisible(int nColumn, BOOL bVisible);
  // The columns' visibility and the sort column in the stored layout text.
  void SaveLayout();
  // The page of the grid's first shown row and the number of pages ("n/m").
  CString PageText();
  virtual BOOL RefreshPrices() = 0;
  // The symbols the rows quote are kept in the view's pool of stock keys (subscribed while
  // shown); a data notice (0x464) of a pooled symbol brings the prices up to date.
  CStockkeyPoolMgr& GetQuotePool() { return m_pool; }
  virtual LRESULT OnDataNotice(WPARAM kind, LPARAM data);
  // A data notice that names one symbol (kinds 3-6, its 20-character id first): the pooled key
  // of that symbol takes it and brings its quote up to date; the key, with the id in szId (21
  // characters), or nullptr when the notice is of another kind or changes no pooled key.
  CStockKey* TakeSymbolNotice(WPARAM kind, LPARAM data, char (&szId)[21]);
  // The link to the account's statement at the right end of the account line (empty without
  // one), and whether the mouse is over it.
  const CRect& GetLinkRect() const { return m_rcLink; }
  BOOL IsLinkHovered() const { return m_bLinkHover; }

 protected:
  // With a report window the grid and the strips are its (it takes the report's id, the grid
  // its own); without one the grid is the view's child.
  CReportGridView(UINT nPanelTitle, const char* fontSizeKey, const ReportChildIds& ids, const char* settingValue,
                  const char* layoutName, CReportGridWnd* reportWnd = nullptr);

  virtual const std::vector<CString>& Keys() const = 0;
  virtual CString ColumnCaption(int i) const = 0;
  // The column's name in the column menu (its caption by default).
  virtual CString ColumnMenuCaption(int i) const { return ColumnCaption(i); }
  // The columns the column menu leaves out (the desk may not show them).
  virtual std::set<int> ColumnMenuExcluded() const { return {}; }
  // The stored sort is taken again (the financing report keeps only the columns shown).
  virtual BOOL ReadsStoredSort() const { return TRUE; }
  // The grid's header is made (the toolkit's one by default).
  // The page's header (its handler's), else the trade grids' header; then the page's painter
  // settings.
  virtual void SetupHeader();
  virtual int ColumnAlign(int i) const = 0;
  virtual int ColumnWidth(int i) const = 0;
  virtual int RowCount() const = 0;
  // The records of the rows, in order.
  virtual void AddRecords() = 0;
  virtual UINT TitleText() const = 0;
  // The title strip's right-hand text: the grid's page by default.
  virtual CString TitleRightText() { return PageText(); }
  // The title strip's left-hand text, in the room width left of the right-hand text: the
  // title by default.
  virtual CString TitleLeftText(CDC&, int) { return ReportText(TitleText()); }
  // The name of the columns' section in the stored layout text.
  virtual const char* LayoutName() const { return m_layoutName; }
  // The page's layout handler, when the view has its pages as handlers: it makes the columns
  // and keeps their layout.
  virtual CReportLayoutHandler* PageLayout() { return nullptr; }
  // The quote symbols of the rows ("2330.TW", "FITX*1.TF"); none by default.
  virtual std::vector<CString> QuotedSymbols() const { return {}; }
  virtual void PaintAccount(CDC& dc, const CRect& rc) = 0;
  virtual void PaintSummary(CDC& dc, const CRect& rc) = 0;
  // Lines of the summary band under the grid, and of the account strip above it.
  virtual int SummaryLines() const { return 2; }
  virtual int AccountLines() const { return 2; }
  // The account line ends in a link to the account's statement (module 13) in a main frame.
  virtual BOOL HasStatementLink() const { return FALSE; }
  // The link's text, underlined while the mouse is over it.
  void PaintStatementLink(CDC& dc, COLORREF colour);
  // The title, a gap of eight spaces (fewer where the strip is narrow) and the report's name.
  CString TitleWithReportName(CDC& dc, int width);
  // The frame's sales-menu kind (-1 outside a frame).
  int SalesKind() const;

  CWnd* ReportWnd() override;
  CWnd* StripWnd() override;
  // The strips' part of the window (or the view) drawn again.
  void InvalidateStrip(const CRect& rc, BOOL bErase);
  void LayoutReport(CRect area) override;
  void PaintReport(CDC& dc, const CRect& client) override;
  void OnFontsChanged() override;
  void OnColoursChanged() override;

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnDataNoticeMsg(WPARAM wParam, LPARAM lParam) { return OnDataNotice(wParam, lParam); }
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnHeaderRClick(UINT nId, NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnGridScrolled(WPARAM, LPARAM);
  afx_msg LRESULT OnLinkSymbol(WPARAM wParam, LPARAM lParam);
  afx_msg void OnLinkClick(UINT nId, NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnSortChanged(UINT nId, NMHDR* pNotify, LRESULT* pResult);
  afx_msg LRESULT OnOpenSymbol(WPARAM, LPARAM);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }
  DECLARE_MESSAGE_MAP()

  void BuildColumns();
  // The rows again; the grid keeps its place (the last page stays in view) and, with bFit, its
  // columns fit the new content.
  void ShowRows(BOOL bFit = TRUE);
  // The scroll state of the grid as it is now (after its scroll notice).
  void RememberScroll();
  // The grid's scroll key: TRUE when the key is one.
  BOOL ScrollGrid(UINT nChar);

  // The pool follows the rows' symbols: the new ones are pooled, the gone ones let go.
  void PoolQuotedSymbols();

  std::unique_ptr<CReportGridWnd> m_reportWnd;
  std::unique_ptr<CAuthMatchReportCtrl> m_ownGrid;
  CAuthMatchReportCtrl& m_grid;
  CStockkeyPoolMgr m_pool;
  std::set<std::string> m_pooled;
  CRect m_rcAccount, m_rcSummary;
  CRect m_rcLink;
  BOOL m_bLinkHover = FALSE;
  CString m_strLinkSymbol;  // the symbol a link click asked for, shown once the click is over

 private:
  // The title, account, summary and link rectangles and the grid's place in the area.
  void LayoutStrips(CRect area);
  void PaintStrips(CDC& dc);

  UINT m_nGridId, m_nReportId;
  const char* m_settingValue;
  const char* m_layoutName;
};
