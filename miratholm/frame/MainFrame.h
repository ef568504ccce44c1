// The program's main window: one complete working surface of the session, with its own command
// bars (menu bar and toolbars, the symbol toolbar carrying the symbol combo), status bar (message,
// connection state, clock) and settings. The session window creates each frame through
// CreateMiratMainFrame and numbers it; the number lives in the window's first extra DWORD so that
// any window can be recognised as a main frame without its object.
#pragma once
#include <ctime>
#include <functional>
#include <map>
#include <utility>
#include <memory>
#include <string>

#include <vector>

#include "miratholm/bookmark/BookmarkPopups.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/docview/CAutoPlayList.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/frame/CommonPages.h"
#include "miratholm/frame/DesktopTabCtrl.h"
#include "miratholm/frame/FrameIds.h"
#include "miratholm/frame/FrameInit.h"
#include "miratholm/frame/FunctionMenus.h"
#include "miratholm/frame/InspectBar.h"
#include "miratholm/frame/MainStatusBar.h"
#include "miratholm/frame/RecentList.h"
#include "miratholm/frame/SymbolSearch.h"
#include "miratholm/frame/ToolMgr.h"
#include "miratholm/frame/TradePane.h"
#include "miratholm/layout/CQuickCodeMap.h"
#include "miratholm/layout/settings/news/CNewsBarModeData.h"
#include "miratholm/trade/reports/ReportFrame.h"
#include "miratholm/trade/view/CWarningMarkStatic.h"
#include "platform/xtp/CXTPMDIFrameWnd.h"
#include "platform/xtp/CXTPStatusBar.h"

class CAlertInspectBar;
class CNewsArticleHtml;
class CNoticeBar;
class CNewsBarHost;
class CMatchReportBarHost;
class CMatchReportBarData;
class CgoxDoc;
class CPaneWnd;
class IPaneToolHost;
class CgoxDocTemplate;
class CGoxHtmlCtrl;
class CPluginColorService;
class CCheckListDlg;
class CKelvoPane;
class CXTPControlPopup;
class CLombView;
class CDesktopTradeBar;
class CMainDockingPaneManager;
class CTradeLayoutDoc;
class CObject;
class CChildFrame;
class CView;
class CXmlDoc;
class CMenu;
class COrder;
class CStockAttr;
class CTradeUidEntry;
class CXTPControls;
class CListID;
class CGoxSymbolListMgr;

// The main frame holds its desktops: MDI child frames, one per desktop id (0 and 1 the page
// desktops, opened when the frame is created), of which one is active; every document opens
// through the frame's page template into a desktop.
class CMainFrame : public CXTPMDIFrameWnd, public IDesktopFrame, public IBookmarkBarHost, public IReportFrame {
  DECLARE_DYNCREATE(CMainFrame)
 public:
  static constexpr const char* kClassName = "MiratMainWnd";

  CMainFrame();
  ~CMainFrame() override;

  // Called by the session window before the window exists; the frame's settings key follows the
  // index and the session's display mode (ApplyFrameKey).
  void SetFrameIndex(int index);
  int GetFrameIndex() const { return m_nFrameIndex; }
  // The frame index a window holds when it is a main frame ("MiratMainWnd", any case); else 0.
  static int FindMainFrameIndex(HWND hWnd);

  // The delivered user configuration (UTF-8 XML; empty when the login delivered none) and what the
  // user may see; read when the window is created.
  void SetUserConfiguration(std::string xml, CMenuAuthority authority) {
    RememberDeliveredConfiguration(xml);
    m_strUserConfig = std::move(xml);
    m_authority = std::move(authority);
  }
  CFunctionMenus& GetFunctionMenus() { return m_menus; }
  // Whether the menus offer the function item: not when its command is one nothing in the
  // program runs (the menu bar leaves such items out).
  BOOL OffersFunctionItem(UINT nId);
  // The key text of command nCmd in the menu bar's view menu: vk's function-key text ("F1" for
  // VK_F1); vk 0 leaves it as it is.
  void SetMenuShortcutText(UINT nCmd, int vk);
  // The key texts SetMenuShortcutText was given, on the commands among the controls.
  void ApplyMenuHotKeyTexts(CXTPControls* pControls) const;
  // The window menu's entry 6443 (the login library's call 22) among the controls shows only
  // while one of the trade manager's services is of service type 3.
  static void ShowServiceTypeEntries(CXTPControls* pControls);
  // The same keys as shortcut texts of the menu bar's view menu.
  void ApplyMenuBarHotKeyTexts(CXTPCommandBar* pMenuBar);
  // In the pop-up the captions of path lead to (each the first pop-up whose caption begins with
  // it, from pBar on): command nCmd takes text as its caption (nType 0) or its key text (1). A
  // path that leads nowhere changes nothing; FALSE only without bar or path.
  static BOOL SetMenuItemTextByPath(const std::vector<CString>& path, CXTPCommandBar* pBar, UINT nCmd,
                                    const CString& text, int nType);
  // The pop-up bar the path's captions lead to from pBar; NULL when it leads nowhere.
  static CXTPCommandBar* FindPopupByPath(const std::vector<CString>& path, CXTPCommandBar* pBar);
  // The same road: command nCmd is shown or hidden.
  static BOOL SetMenuItemVisibleByPath(const std::vector<CString>& path, CXTPCommandBar* pBar, UINT nCmd,
                                       BOOL bShow);
  // The first pop-up of the bar whose own bar holds command nCmd is shown or hidden; FALSE when
  // there is none.
  static BOOL SetUserIdListVisible(CXTPCommandBar* pBar, UINT nCmd, BOOL bShow);
  // After the menu bar is built: the user-id lists of pop-ups 7007 / 7008 as the active trade
  // service's identity entry says, and the match-report bar's commands only with feature 14.
  void UpdateMenuBarItems(CXTPCommandBar* pBar);
  // Pop-ups 7007 / 7008 of the bar show their user-id list (the sub-popup holding 6699) while
  // the trade service's identity entry has user ids; nothing without an entry.
  static void ApplyUserIdLists(CXTPCommandBar* pBar, const CTradeUidEntry* pEntry);
  void SetDestroyHandler(std::function<void(HWND)> h) { m_onDestroyed = std::move(h); }
  // The session window, which runs the session's own commands the frame's menus hold.
  void SetSessionWindow(HWND hSession) { m_hSession = hSession; }
  // The time the status bar's clock shows: the source's (the server's time) while it gives one
  // above 0, else the machine's.
  void SetClockSource(std::function<std::time_t()> source) { m_clockSource = std::move(source); }
  std::time_t GetClockTime() const;

  // Creates the window (title, command bars, status bar); FALSE when any part fails.
  BOOL CreateFrame(const CRect& rect);

  CMainStatusBar* GetMainStatusBar() { return &m_wndStatusBar; }
  // The colours of every window of the frame (the program's GetColorScheme of a window inside
  // the frame answers this one).
  CColorScheme* GetFrameColorScheme() { return &m_colorScheme; }
  int GetColorSet() const { return m_nColorSet; }
  CXTPToolBar* GetSymbolToolBar() const;
  CXTPControlComboBox* GetSymbolCombo() const;
  // The symbol box typing goes to: a shown one on the frame's monitor (the floating symbol-entry
  // bar's, the match-report bar's, the symbol bar's, the full-screen bar's in full screen, then
  // the other bars'); without one and with bShowFloating the floating symbol-entry bar shows at
  // the frame's top right corner with its box. NULL when there is none.
  CSymbolComboBox* FindSymbolBox(BOOL bShowFloating);
  // The text of that box (a shown one, the floating bar left as it is), trimmed; "" without one.
  CString GetSymbolEntryText();
  // ---- The symbol-list choosers of the first seven toolbars (group 5001) ----
  // Every chooser offers the lists of the pane mode with pList chosen (none for NULL or a list
  // it does not offer) and is drawn again at once.
  void SetSymbolComboList(int nMode, const CListID* pList);
  // Every chooser reads its categories and lists again, keeping its choice.
  void ResetSymbolCombos();
  // The choosers follow the active pane of the current page: its mode and its settings' list.
  void SyncSymbolCombos();
  // The same once another pane (or mode) became the active one; the idle update asks.
  void FollowActivePaneInSymbolCombos();
  // The choosers' notifications: a category chosen in one (5003) fills its lists and the others
  // follow its rows, a list chosen (5004) the others follow, the button (5005) hands the chosen
  // list to the current view (0x602).
  afx_msg BOOL OnSymbolListChooser(UINT nID, NMHDR* pNotify, LRESULT* pResult);
  // Whether the menu bar came from the user's delivered configuration or is the built-in one.
  BOOL HasUserMenus() const { return m_bUserMenus; }
  BOOL IsClosing() const { return m_bClosing; }

  // Typed-code search, run by the symbol box's edit: starts a background search for the text
  // (the last searched text from then on); its result refills the box's list when it is still
  // the last text. FALSE without the box.
  BOOL StartSymbolSearch(const std::string& text);
  // The exchanges a search looks in, in order: the user's own choice (UserDefExch), else the
  // login's default exchanges; then the login's other exchanges not yet in it.
  static std::vector<int> BuildExchangeOrder();
  // The text the symbol box's edit last searched for.
  std::string GetLastSearchedText() const;
  // The list of the combo for a result: up to 50 identifiers, then a ">" row when there are more.
  static std::vector<std::string> ResultRows(const std::vector<std::string>& ids);
  // The recent symbols the symbol combo offers for a text, in their order (CSymbolSearcher::FilterHistory,
  // then SortSymbolsByMatch).
  static std::vector<std::string> HistoryRows(const std::string& text);
  // The combo's list becomes the rows (">" shown as the more-results text); the edit text stays.
  // text: what the rows were found for (its first occurrence in a row is drawn bold).
  void FillSymbolCombo(const std::vector<std::string>& rows, const std::string& text);

  // The window title: "<title> [<version label> <version>][<login>]" and the desktop part.
  static std::string BuildTitle(const std::string& title, const std::string& versionLabel,
                                const std::string& version, const std::string& login, int desktops,
                                int activeDesktop);
  // The title's connection parts, shown with a trade manager: " [<quote label> : <state>]" for
  // the session's connection state (0-5) and " [<push label> : <state>]" for the push
  // connection's (1 up, 0 none, any other some or not known).
  static std::string TitleConnectionParts(int quoteState, int pushState);
  // The window title (above) with the login, the desktop, the connection parts and the user's
  // title label; set again whenever one of them changes.
  void OnUpdateFrameTitle(BOOL bAddToTitle) override;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  // ---- Desktops ----
  int GetActiveDesktopID() const override { return m_nActiveDesktop; }
  void SetActiveDesktopID(int id) override { m_nActiveDesktop = id; }
  void AddChildFrame(CChildFrame* pFrame) override;
  void RemoveChildFrame(CChildFrame* pFrame) override;
  BOOL HasDesktopFrame(int id) override { return FindDesktopFrame(id) != nullptr; }
  CChildFrame* FindDesktopFrame(int id) override;
  int GetDesktopFrameCount() const { return (int)m_desktopFrames.size(); }
  // Removes the desktop's frame from the list; the window itself stays.
  BOOL ForgetDesktopFrame(int id);
  // The MDI activation of the desktop's frame (bFreeze: no painting in between; bRedraw: the
  // frame repaints at once). FALSE without a frame for the desktop.
  BOOL ActivateDesktop(int id, BOOL bRedraw, BOOL bFreeze) override;
  // The user's switch: the desktop's id; 0 when the desktop is not available or cannot be
  // activated; the active desktop's id without doing anything when it is active already.
  int SwitchDesktop(int id, BOOL bRedraw, BOOL bFreeze);
  // Desktops 0, 1 and 3 always; 2 while the login gives the report service and the user is
  // logged in; 4-6 never.
  BOOL IsDesktopAvailable(int id) const;
  // ---- The report desktop (2) ----
  // Whether the login gave the report service (the application's run mode is not 0).
  static BOOL HasReportService();
  // Shows or hides the tab of the report desktop (desktop 2, only with the service) or of a
  // special desktop (4-6).
  BOOL ShowDesktopTab(BOOL bShow, int nDesktop);
  // The desktop's document made anew and its home page loaded (the active desktop stays).
  BOOL ResetDesktop(int nDesktop);
  // Opens the desktop's home page in it: for desktop 2 the report function's first page (a blank
  // page when it has none), for 4-6 their first document, then goes back to the page desktop
  // that was shown.
  BOOL LoadDesktopHome(int nDesktop);
  // Opens the URL in the desktop (nFlags; a blank page when it does not open) without showing
  // the desktop: the shown desktop stays, its painting held during the round.
  BOOL OpenUrlInDesktop(int nDesktop, LPCSTR szUrl, int nFlags);
  // The report home function: 1505 when the login's "ChangePwd" item holds "0", else 1500; and
  // its first entry's URL (FALSE without one).
  static int GetChangePwdFuncId();
  // The bar's place 7006 becomes the pop-up of the report service's pages (6275-6281) while the
  // login gives the service; otherwise, or when the configuration names no page, the place goes.
  void BuildReportMenu(CXTPCommandBar* pBar);
  static BOOL GetChangePwdFuncUrl(CString& strUrl);
  // Hands the stock manager the main frames its match-report mode acts on (desktop 2, its tab
  // and the mode's page).
  static void InstallMatchReportFrames();
  int GetPreviousDesktopID() const { return m_nPrevDesktop; }
  // The colours of a desktop: the report desktop (tab kind 2) shows style 2 when the match colour
  // set is on, else 0, marked in the scheme as the report desktop's; every other desktop the
  // frame's colour set.
  void ApplyDesktopColorStyle(int nDesktop);
  int GetMatchColorSet() const { return m_nMatchColorSet; }
  // Kept flags of the frame's settings section (read at the first show, written at close):
  // "ShowSync", "ShowTickPane", "FXOIPage" (with "MatchPage", GetMatchPage), and the bottom news bar's and the match-report bar's
  // shown flags ("ShowBottomNewsBar", "ShowMatchReporBar").
  BOOL GetShowSync() const { return m_nShowSync; }
  void SetShowSync(BOOL bShow) { m_nShowSync = bShow ? 1 : 0; }
  int GetShowTickPane() const { return m_nShowTickPane; }
  void SetShowTickPane(int nShow) { m_nShowTickPane = nShow; }
  int GetFXOIPage() const { return m_nFXOIPage; }
  void SetFXOIPage(int nPage) { m_nFXOIPage = nPage; }
  BOOL IsNewsBarShown() const { return m_nNewsBarShown; }
  // The bottom news bar's settings: kept in the frame's settings section, edited by 6254.
  const CNewsBarModeData& GetNewsBarSettings() const { return m_newsBarData; }
  afx_msg void OnNewsBarSettings();
  // 25178: the machine's network adapter addresses; enabled while logged in (with 1937, 11070).
  afx_msg void OnAdapterAddresses();
  // 1937: the trade API's maintained-account settings (the account a trade pane shows first).
  afx_msg void OnMaintenanceAccount();
  // 11070: the trade API's group-order settings; a change is told to every trade window (0x537
  // with code -17).
  afx_msg void OnGroupOrderSettings();
  // Offered while logged in to a trade service that has group-order settings to edit.
  afx_msg void OnUpdateGroupOrderSettings(CCmdUI* pCmdUI);
  afx_msg void OnUpdateLoggedInCommand(CCmdUI* pCmdUI);
  BOOL IsMatchReportBarShown() const { return m_nMatchReportBarShown; }
  // The tool tips of the status bar's desktop tabs (5061) and server clock (5066): the text for
  // a control id, empty for any other.
  CString GetStatusToolTipText(UINT nID) const;
  afx_msg BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
  // Puts a tool tip's text into the notice's 80-character buffer (narrow or wide, as its code
  // says), cut to 79 characters and its end.
  static void CopyToolTipText(NMHDR* pNMHDR, const CString& text);
  // The login state the frame follows (its idle timer reads the login library's): at the end of
  // a login the desktops above the page desktops give way to desktop 0 and the report desktop's
  // tab goes; a new login with the report service brings the tab and its home page back.
  void FollowLoginState(BOOL bLoggedIn);
  // FollowLoginState with the session's state now; the title follows a change.
  void FollowLoginStateNow();
  // Whether the symbol box holds typed text not yet searched (the text into *out when given).
  // Command states: bFull asks every window of the frame for its command states; else only the
  // status bar's panes are refreshed. Nothing while the frame is disabled (a modal dialog is up).
  // The application's idle time calls it with FALSE; the frame's 250 ms timer with TRUE while a
  // modal dialog runs its own message loop.
  void UpdateIdleUI(BOOL bFull);
  // The status bar's push pane from the push-message module's connections (a program without
  // the session window's hooks has no such pane).
  // The push pane computes the connections' state (0 none, 1 all up, 2 some or all lost) and
  // its text; both are given back when asked for.
  void UpdatePushConnPane(int* pState = nullptr, CString* pText = nullptr);
  // The tabs of desktops 0 and 1 that still show their first document take the title of the
  // desktop's home page, when it has one.
  void UpdateDesktopTabTitles();
  // A login brought the user's configuration: menus, bars and page titles follow it.
  void ApplyDeliveredConfiguration();
  // The function menus and the menu bar built again from the user configuration.
  BOOL RebuildMenus();
  // The session's login (frame action 4): the configuration it delivered (handed over by
  // SetUserConfiguration first) rebuilds the menus, the bars that carry them (the menu bar, the
  // symbol bar's and the function bars' top-menu buttons, the report buttons) and the pages it maps
  // to symbols; the tab titles follow, and the status bar says when no user menus came.
  void ApplyLoginConfiguration();
  // The status bar's note that the login delivered no user menus (the built-in ones stand).
  void ShowUserMenusNote();
  // Tells the function menus whether the active trade service offers the broker's group menus.
  void ReadGroupMenuOffer();
  // Command 57664: the About box under the modal guard; with a Ctrl key down the user menu
  // configuration is read again and the menus are rebuilt instead.
  afx_msg void OnAppAbout();
  afx_msg void OnUpdateClockPane(CCmdUI* pCmdUI);
  void OnSessionLogout();
  // The desktop's document: "module://0" through the page template.
  BOOL CreateDesktopDocument(int id);
  // Opens the desktop's home page (desktops 0 and 1): the remembered start entry once, else the
  // home page; a blank page when that fails.
  BOOL OpenDesktopHomePage(int id, BOOL bUseRemembered);
  // Opens the page the user configuration gives special desktop 4, 5 or 6 (its macros expanded)
  // in the active desktop; a blank page when the page does not open. FALSE for another desktop,
  // without a configuration or when the configuration gives the desktop no page.
  BOOL OpenModuleDesktopPage(int id);
  // The active desktop's document changed (or came back into view): a desktop still showing its
  // first document gets its home page (bUseRemembered: the remembered start entry once) and 1 is
  // returned (0 when it did not open); any other document is shown to the help pane (0).
  int OnActiveDocumentChanged(BOOL bUseRemembered);
  // The home page of desktop 0 or 1 by its HomePageType system parameter; the start page
  // (the system quote page) when the choice is empty or names a missing page file.
  CString GetDesktopHomePage(int id, CString& strTitle) const;
  // ---- URLs ----
  // The one way to show something: command URLs run their command, "ohttp"/"ohttps" URLs go
  // to the outside browser (FALSE: no document), everything else opens as the active desktop's
  // document (FALSE when it cannot). Flags: 2 no failure message, 4 not into the recent list.
  BOOL OpenUrl(CString& strUrl, int nFlags);
  // FALSE without "command://"; otherwise handled: *pCmd receives the id of a command-name
  // table hit (callers set it to 0).
  BOOL RunCommandUrl(const CString& strUrl, UINT* pCmd);
  // The command-name table's id for a command URL (0: none, or not a command URL); runs nothing.
  static UINT CommandUrlId(const CString& strUrl);
  BOOL RunBuiltInCommand(const CString& strCommandText, UINT* pCmd);
  // TRUE when the companion program for US markets took the URL: an item of the built menus
  // with the URL's companion key names its page, while the user has realtime rights there.
  BOOL HandleKelvoUS(const CString& strUrl);
  // Opens a URL or a page file in the active desktop; NULL on failure (message 35042 unless
  // flag 2).
  CgoxDoc* OpenUrlInDocument(LPCSTR szUrlOrPath, int nFlags);
  // A text with "://" after its first character is a URL; anything else is a page file's path,
  // which opens the URL stored in the file.
  CgoxDoc* OpenDocumentByUrl(LPCSTR szUrlOrPath, int nFlags);
  static BOOL IsDocumentUrl(LPCSTR szText);
  // The absolute path of a file text (one leading double quote skipped, cut at the last one).
  static BOOL ResolveDocumentPath(char (&out)[MAX_PATH], LPCSTR szText);
  // The document URL a page or link file stores; FALSE when it cannot be read or has none.
  static BOOL ReadPageFileUrl(LPCSTR szPath, CString& strUrl);
  void ShowOpenError(UINT nMsgId, LPCSTR szText, int nType);
  // Page, F10 and module 7 and 16 URLs get ";PG," and the active symbol (and "|" list).
  BOOL AppendActiveSymbolToUrl(CString& strUrl);
  // A stock page's address (7051-7076) for a symbol: macros expanded; an HTTP address gets the
  // symbol's area and the symbol in place of [MiratSTKPAGE.AREA] and [MiratSTKPAGE.SYMBOL].
  static CString BuildStockPageUrl(const CString& strTemplate, const CString& strSymbol);
  // The integer after a URL's '?' (query) or after its "://" (address); -1 without one.
  static int UrlNumber(const CString& url, bool query);
  void SetDesktopStartEntry(int id, const CString& strEntry) { m_startEntries[id] = strEntry; }
  // ---- Recent list ----
  CRecentList& GetRecentList() { return m_recentList; }
  // Opens the document of a recent item (its link file's URL); the item goes when that fails.
  BOOL OpenRecentItem(int nIndex);
  // A recent link file of a trade module (module 8 to 15) opens on the report desktop and leaves
  // the recent list; FALSE for URLs, unreadable files and every other document.
  BOOL OpenRecentTradeModule(const CString& strPath);
  CgoxDocTemplate* GetPageTemplate() const { return m_pPageTemplate; }
  // The view commands act on: the active child frame's view; NULL without one.
  CView* GetCurrentView() const;
  CgoxDoc* GetCurrentDoc() const;
  // The window is the active desktop's frame or lies inside it.
  BOOL IsInActiveDesktop(CWnd* pWnd) const;
  // The window lies inside the active child frame (the active desktop).
  BOOL IsInActiveChildFrame(CWnd* pWnd) const { return IsInActiveDesktop(pWnd); }
  // Hides the visible windows this frame owns (its floating bars and dialogs), remembering them,
  // or shows those again; a hidden owner would leave them on the screen.
  void ShowFloatingWindows(BOOL bShow);
  void StartSymbolEntryText(const CString& strText, BOOL bFocus, int nMode, int nCursor, int nFlags) override;
  BOOL ApplySymbolToCurrentView(const CString& strSymbol) override { return OpenSymbolInView(strSymbol, TRUE); }
  // ---- Full screen and the bars of the desktops ----
  // 0 normal, 1 full screen with the floating full-screen toolbar, 2 full screen without it.
  // Entering hides every bar and the status bar, takes away caption and sizing border and
  // maximises; leaving gives back the bars and the exact earlier placement.
  void SetFullScreenMode(int nMode);
  int GetFullScreenMode() const { return m_nFullScreenMode; }
  BOOL IsFullScreenWithToolBar() const { return m_nFullScreenMode == 1; }
  BOOL IsFullScreenNoToolBar() const override { return m_nFullScreenMode == 2; }
  CString GetFrameSetting(LPCSTR pszName) override;
  void SetFrameSetting(LPCSTR pszName, const CString& strValue) override;
  CXTPToolBar* GetFullScreenToolBar() const;
  // Before the active desktop changes to one of another kind: full screen is left.
  void SwitchDesktopBars(int nDesktopId, BOOL bRecalc);
  // A zoomed cell of the current page view goes back into its page before the bars change.
  void DropPageZoom();
  // Which bars are shown, kept while a page desktop is active, and given back.
  void RememberShownBars();
  void RestoreShownBars();
  // The report desktop's bars (kind 2: the match-report toolbar alone; any other kind gives the
  // kept bars and the help pane back), the special desktops' (kinds 4-6: no menu, symbol or
  // ordinary toolbars, the HTML toolbar on 5 and 6; other kinds give them back) and print
  // preview's (FALSE: no menu, status bar, ordinary toolbars or side panes; TRUE: all back).
  // Each keeps its own record of the bars shown before it.
  void SetMatchReportBars(int nKind);
  void SetHtmlBarLayout(int nKind);
  void SetPreviewBars(BOOL bRestore) override;
  // 1 the page desktops' bars, 2 the report desktop's, 4-6 a special desktop's.
  int GetDesktopLayout() const { return m_nDesktopLayout; }
  // ---- Settings kept between runs (the application's profile, a key per frame index) ----
  // "<frame index>\<name>", or "<frame index>-Simple\<name>" while the frame's key is the simple
  // display mode's.
  CString GetFrameSection(LPCSTR szName) const;
  // Points the frame's settings at the key of its index and the session's display mode now.
  void ApplyFrameKey();
  // "<index>[-Simple]\Setting", or "<index>[-Simple]\<user>-Setting" while the system parameters
  // keep settings per account and a user is logged in; asked anew at every read and write.
  CString GetSettingSection() const;
  // The command bars' arrangement ("<index>\BarState"), saved only while a page desktop is
  // active ("BarSaved" = 1 then); Load answers whether a saved one existed.
  void SaveBarState();
  BOOL LoadBarState();
  // Custom toolbars 0 and 1: "<index>\CustomBar<n>" "Data" (the button ids, CUIntArray2's
  // text) and "TextOpt" (the caption mode).
  void LoadCustomBars();
  void SaveCustomBars();
  // After the state is loaded: the custom toolbars get their buttons (shown when no saved state
  // says otherwise), the full-screen toolbar only in mode 1, then the display mode's bars
  // (ApplyDisplayModeBars).
  void ArrangeToolBars(BOOL bStateLoaded);
  // Read once when the frame is first shown, written once when it closes.
  void LoadSettings();
  void SaveSettings();
  // The pages of desktops 0 and 1 ("LastUrl%d", "LastUrlTitle%d") and the active desktop
  // ("LastWS").
  void SaveLastUrls();
  // The page and title a desktop reopens with. A document on the menu configuration's home page
  // has nothing of its own to reopen and marks the home as seen; an empty page falls back to the
  // desktop's remembered start entry (title ";" URL) only while no home was seen.
  static void ChooseLastUrl(const CString& strHome, BOOL& bHomeSeen, const CString* pStartEntry, CString& strUrl,
                            CString& strTitle);
  // (title, URL) of the last pages, desktop 0's first; FALSE when there is none.
  BOOL LoadLastUrls(std::vector<std::pair<CString, CString>>& out);
  // Posts 6013; without the UseLastPage parameter nothing will be restored.
  void ScheduleLastUrlRestore();
  CCheckListDlg* GetLastPageRestoreDlg() const { return m_pRestoreDlg.get(); }
  // ---- Lifecycle and bar layouts (MainFrameLifecycle.cpp, MainFrameBars.cpp) ----
  // Right after the window is made: the bars as saved (else the default layout), the settings,
  // desktop 0 for open modes 0 and 1 when logged in, the place of pCopyFrom (when given), then
  // the frame is shown. FALSE when the window or its desktops are missing.
  // The frame is always shown maximised, on the monitor its rectangle is moved onto.
  BOOL ShowNewFrame(int nOpenMode, CWnd* pCopyFrom);
  // The start rectangle of a frame not opened from another: the work area of the monitor of the
  // last close ("LastMonitor") when no other main frame stands on it, else of the first monitor
  // none stands on; FALSE when every monitor has one.
  BOOL LoadPlacement(RECT* pRect);
  // The number of the monitor that holds the largest part of the frame (in the monitors'
  // order); -1 when the frame is minimised or on none.
  int GetFrameMonitor() const;
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  // After the show: open mode 2 goes to the trade desktop, 3 to the report desktop.
  void RunOpenModeFollowUp(int nOpenMode);
  BOOL IsFirstLoginDone() const { return m_bFirstLoginDone; }
  // The default layout of a first start: the symbol toolbar alone, docked at the top; the menu
  // bar and every other bar hidden.
  void ResetToolBars();
  // The bars the display mode shows: in the simple display mode (1) the symbol toolbar and the
  // window toolbar as it was, nothing else; the symbol toolbar's buttons for the mode; the menu
  // bar only while the symbol toolbar is hidden (and not in full screen); the favourites bar as
  // its setting says.
  void ApplyDisplayModeBars();
  // On a page desktop outside full screen: the saved bar state again (else the default layout)
  // and the settings.
  void ReloadBarLayout();
  // "DispMode", the full-screen mode written at close and applied on request (0x5B1, 3).
  void SaveDisplayMode();
  void RestoreDisplayMode();
  // The older generation's settings of this frame carried into the frame's key (see
  // MainFrameBars.cpp); TRUE always.
  BOOL MigrateOldRegistryKey();
  // The help pane's place ("<index>\HelpPane"); FALSE without the pane.
  BOOL SerializeHelpPaneState(int nId, BOOL bLoad);
  void SaveHelpPaneSettings();
  void LoadHelpPaneSettings();
  // Shows the help pane when it was open at the last close ("KelvoHelpDock") and the active page
  // desktop's document is of the kind it was shown for ("szKelvoHelpDocType", kept by the
  // explorer); TRUE when it is shown then. The open mark counts once.
  BOOL ShowHelpPaneForDocType();
  // The menu bar set up again from menu resource 2 with the delivered top menus.
  BOOL SetUpMenuBar();
  // The stock manager's session message 18, a trade service's state ("<state> <key>": 2 logged
  // in, 0 logged out). FALSE for any other notice.
  BOOL OnTradeSessionNotice(WPARAM wParam, const BYTE* pRecord);
  // A trade login runs the shell link that waited for it (once, in the session's active frame).
  void RunPendingShellLink();
  afx_msg LRESULT OnFrameAction(WPARAM wParam, LPARAM lParam);
  // 0x603 from a pane or its frame (a tab took another mode, a tool was chosen again): wParam a
  // drawing-tool type, lParam flags. The active pane of a page, when it has a chart for the
  // tools, keeps the tool in its tab (high word set) and hears 0x603 with the tool and the low
  // word.
  afx_msg LRESULT OnPaneToolsNotice(WPARAM wParam, LPARAM lParam);
  // ---- The help pane (6704, the explorer at the frame's left) ----
  CMainDockingPaneManager* GetHelpPaneManager() const { return m_pHelpPanes.get(); }
  BOOL IsHelpPaneShown(int nId) const;
  // Hidden when shown, else shown: the choice kept for the kind of the active document.
  void ToggleHelpPane(int nId, BOOL bDock);
  // The active document's URL decides the pane's pages and whether it shows.
  void ShowDocumentInHelpPane();
  // ---- Symbol entry ----
  // The text of the symbol box (trimmed) for code 5014 / 5018: a page code (one to three
  // digits: a menu code of the delivered menus, a report code while logged in) opens its page;
  // else the symbol it names goes to the current view, or to the symbol's page on a quote pane.
  // 5016 / 5017: the symbol's page of mode 1 / 0. FALSE when nothing was opened.
  BOOL ProcessSymbolEntry(CString strText, UINT nCode);
  BOOL TryPageCode(const CString& strText);
  // The symbol id of a text: an id (any case), a code of the default market, a name or code.
  static BOOL ResolveSymbol(const CString& strText, CString& strSymbol);
  // ResolveSymbol, and when it knows nothing (or a full search was asked for, which this
  // clears) the symbol library's search dialog with the text: the chosen symbol's id.
  BOOL ResolveSymbolOrSearch(const CString& strText, CString& strSymbol);
  // The search dialog with the text (5015): a chosen symbol goes to the current view and, when
  // it opened there, joins the recent-symbol list.
  BOOL SearchSymbol(CString strText);
  // The next resolution skips page codes and goes to the search dialog.
  void RequestFullSearch() { m_bForceSearch = TRUE; }
  // The search dialog itself, under the modal-dialog guard: FALSE when the user cancelled.
  BOOL RunSymbolSearch(const CString& strText, CString& strSymbol);
  BOOL IsFullSearchRequested() const { return m_bForceSearch; }
  // ---- Typed codes ----
  // A typed code of the kind ClassifyTypedCode gave: 0 the symbol after the dot (the whole text
  // when a digit follows the dot), 1 a command the current page view may take (else a symbol),
  // 2 one of the frame's quick codes ("*1".."*4": desktops 0-3; else a symbol); any other kind
  // is taken without action. A symbol opens in the view, as linked for source 5018.
  BOOL RunTypedCode(const CString& strText, int nKind, int nSourceId);
  // The report codes' short forms ("98", "89"): TRUE with "981" / "891" in strCode.
  static BOOL LookupReportQuickCode(LPCSTR szText, CString& strCode);
  // The menu codes that open the report service's windows, while the login gave that service.
  static BOOL IsDrixReportCode(int nCode);
  // The frame's quick codes, loaded with the keyboard type of the system parameters.
  void ReloadQuickCodes();
  const CQuickCodeMap& GetQuickCodes() const { return m_quickCodes; }
  // A symbol the user entered joins the recent-symbol list, when the system parameters say so.
  static void RememberRecentSymbol(const CString& strSymbol);
  BOOL OpenSymbolInView(const CString& strSymbol, BOOL bLink);
  // The symbol as a symbol page takes it from the active pane: "symbol|list" when the pane's list
  // (not a special group) holds it. A group holds its members (any case); any other list holds
  // every symbol whose text occurs in its symbol text.
  static CString AttachPaneList(const CString& strSymbol, const CListID* pList, const CGoxSymbolListMgr* pLists);
  // The symbol's page of mode 1 (tick) or 0 (chart), leaving the trade desktop first; when the
  // user's own page cannot be opened the user may clear it and open the configuration's page.
  BOOL OpenSymbolPage(const CString& strSymbol, int nMode, BOOL bRetry);
  // The page address for the symbol ("id|list" is cut at the bar): the user's page file of the
  // mode (system parameters), else the configuration's; empty when neither exists.
  static CString GetSymbolPageUrl(int nMode, const CString& strSymbol);
  // The frame's own page for a symbol in place of the configuration's symbol page (URL type 0):
  // the user's tick page file of the system parameters, as "page://<file>?<symbol>" (the symbol
  // cut at its "|"), macros not expanded. FALSE, *pUrl untouched, when the user chose none.
  BOOL GetOwnPageUrl(const CString& strSymbol, CString* pUrl) const;
  // The page the configuration maps to the symbol of the key ("id" or "id|list"): by its
  // exchange (as the login names the symbol table's exchange number), type and sub type; FALSE
  // (and empty) when none is mapped.
  static BOOL ResolveSymbolUrl(const CString& strKey, CString& strUrl);
  // The configuration's page of the mode only (URL type 0 for mode 1, 1 for mode 0).
  static CString GetSystemSymbolPageUrl(int nMode, const CString& strSymbol);
  // The delivered configuration the documents read (the latest frame's; every frame of a
  // session has the same one).
  static void RememberDeliveredConfiguration(const std::string& xml);
  // The function menus built from the frame's user configuration (m_bUserMenus says whether it
  // gave top menus); FALSE when there is none or it cannot be read.
  BOOL LoadConfiguredMenus();
  void LoadSymbolPageMap();
  static BOOL LoadDeliveredConfiguration(CXmlDoc& doc);
  // The explorer's help pages answered by the chart's indicator catalogue and the frames.
  static void InstallExplorerHelpHost();
  // ---- The symbol menu ----
  // A new popup menu (the caller deletes it) for a symbol the stock manager knows: the key's
  // read id (else its id), or, without a key, the symbol text before any "|"; NULL for an
  // unknown symbol or one without a configured menu.
  CMenu* CreateSymbolMenu(CStockAttr* pAttr, const CString& strSymbol = CString());
  // The configuration's menu for the symbol type and sub type (its items take ids 3501-4000),
  // then the user's link pages (6471 / 6472, when the user chose a page of that mode) and the
  // component list (8070, when the symbol has one); NULL without a configured menu.
  CMenu* BuildSymbolMenu(int nSymbolType, int nSubType, LPCSTR szId);
  CCmdIdPool& GetSymbolItemPool() { return m_symbolPool; }
  // The quote panes' row menus are the frame's symbol menu, and their typed symbols the symbol
  // box's text (of the frame the user works in).
  static void InstallSymbolMenuSource();
  // A function item's URL with the symbol box's symbol where it names "[Mirat.MENUSYMBOL]",
  // macros expanded.
  CString CompleteFunctionUrl(CString url);
  // The pane mode of the current page's active pane; -1 without one.
  int GetActivePaneMode() const;
  // ---- The trade desktop (3) ----
  // Its document and view, made with the frame.
  BOOL CreateTradeDesktop();
  BOOL IsTradeDesktop(int id) const;
  CLombView* GetTradeView() const { return m_pTradeView; }
  void SetTradeView(CLombView* pView) override;
  // The trade layout of the active trade service (the trade library's first service), built by
  // the trade library's layout builder; NULL without one.
  CTradeLayoutDoc* GetTradeLayout();
  // The broker's home group (a GroupDoc's XML, the trade library's GetHomeLayout) joins the
  // layout as group 508 and, unless its "DefaultHome" is 0, becomes the layout's first group
  // ("InitDoc"); FALSE, the layout unchanged, for an empty or unreadable home.
  static BOOL ApplyHomeLayout(CTradeLayoutDoc* pLayout, const CString& strHome);
  CObject* FindTradePaneObject(LPCSTR pszKey) override;
  CString GetActiveTradePaneKey() override;
  // The "GroupView" toolbar (1013): a button per group of the trade layout (its "ID" command,
  // "Description" caption, "Tips" tooltip); shown only on the trade desktop.
  BOOL RebuildGroupToolBar();
  CXTPToolBar* GetGroupToolBar() const;
  // The group index of the first shown group button; -1 when none.
  int GetFirstVisibleGroup() const;
  void RedrawGroupToolBar();
  // The group pictures (bitmap 1014, 16 x 16 each, one per command 500-514) in the command
  // bars' images.
  BOOL LoadGroupPictures();
  // The colour set of the Office 2007 and ribbon themes: 0/3 black, 1/4 blue, 2/5 aqua; another
  // base changes nothing (FALSE); another theme is left alone (TRUE).
  BOOL ApplyColorBase(int nColorBase);
  // Only the groups the active service trades (logged in only): buttons whose group mask shares
  // no bit with the service's types go; a shown group that went gives way to the first shown.
  BOOL ApplyTradeGroupRights();
  BOOL ShowGroupButtons(DWORD dwServiceTypes);
  // The active service's types, without the account-support kind when its accounts lack it.
  DWORD GetActiveServiceTypes();
  // ---- The trade menus (menu bar places 6910-6913) ----
  // After the menu bar is built: the trade-menu button (6799) only with its strings, the mark
  // 6910 and what stands between it and 6911 removed, 6911-6913 the active service's top trade
  // menus (a place without one removed), shown only on the trade desktop.
  void AdjustTradeMenus();
  CXTPControlPopup* CreateTradeMenuPopup(int nCommand);
  // The newer form of the trade menu: the document's "TradeMenu2007" tree as popups of the menu
  // bar from nInsertAt on (commands from 6705 upward, a build always giving the same ids); its
  // items without a target are the service's commands ("CMD") or handler pages. FALSE when the
  // document has no such tree (places 6911-6913 then take the older form).
  BOOL BuildTradeMenuControls(CXTPControls* pControls, int nInsertAt);
  // The handler items of the newer form, by command.
  const std::map<int, CTradeMenuItem>& GetTradeMenuHandlers() const { return m_tradeMenuHandlers; }
  // The older form: the document's sections "Trade", "Query" and "Book" as three popups of
  // pMenu (commands from 6705 upward, their targets kept). FALSE without a document.
  BOOL BuildTradeMenus(CMenu* pMenu);
  // The flat form: each group of "Trade" a popup of pMenu, then the "Query" and "Book" popups,
  // a separator and the order-window item (5069). FALSE without a document.
  BOOL BuildTradeMenuFlat(CMenu* pMenu);
  // The packed target (group command, tab) the last build of the older or flat form kept for a
  // command; FALSE when it kept none.
  BOOL LookupMenuTarget(UINT nId, DWORD& dwPacked) const;
  // The "Param" text of a newer-form handler item's function number ("Footer").
  BOOL GetMenuParam(int nFunction, CString& strText) const;
  // A "CMD" item (strParam) with a handler record posts the record's frame command.
  BOOL RunMenuCommand(UINT nId, const CString& strParam);
  // A handler item opens the page of its function's view setting (strParam when it names none)
  // through its handler class.
  BOOL RunMenuHandler(UINT nId, const CString& strParam);
  // The trade-menu control (6799) at nIndex: with a caption a button (the bitmap 10053 button
  // when that bitmap loads), which asks for command 6799; without one a popup of the flat form.
  CXTPControl* CreateTradeMenuControl(CXTPControls* pControls, int nIndex, const CString& strCaption);
  // Command 6799 opens the web-login address this gives (nothing when it gives none).
  void SetWebLoginUrlSource(std::function<BOOL(CString*)> source) { m_webLoginUrl = std::move(source); }
  void ShowTradeDesktopMenus(BOOL bShow);
  // The menus built again (with the group rights) unless the active service's accounts give
  // the support bit 0x10.
  BOOL RefreshTradeMenus();
  // 0x46E kind 8: a connected service's menus are refreshed first, then its pane follows.
  LRESULT OnTradePaneNotice(const CTradePaneNotice* pNotice);
  // Shows group (nCommand - 500) in the trade view; 0 when nothing changed.
  int SelectTradeGroup(UINT nCommand);
  // The group on the tab; FALSE without a trade view or when the group cannot be shown.
  // A container view on the tab (CViewTabContainer) shows the inner tab (pszInnerTab: its
  // number; NULL or empty: none).
  BOOL ShowTradeGroupTab(int nGroup, int nTab, LPCSTR pszInnerTab = nullptr);
  // The container of group nGroup's tab, when its class is one, opens on the inner tab.
  void PresetInnerTab(int nGroup, int nTab, int nInnerTab);
  // The group's view of a kind (0 query, 1 match, 2 order, 3 pre-order): the group and tab its
  // "QueryView" / "MatchView" / "OrderView" / "PreOrderView" place names.
  BOOL ShowTradeGroupView(int nGroup, int nViewKind);
  // A trade link (see TradeLink.h): the trade desktop, the link's service made the active one
  // (a service without a pane ends the link there), then the group and tab or view it names; a
  // query with an account selects and queries it in that view, an order of group 1 opens the
  // view's order bar on the order kind's tab.
  void RunTradeLink(LPCSTR szLink);
  // A trade text of the program's trade windows ("Q" after orders went out, "F" a trade bar's
  // state; the kind, the service and the order's fields joined by ':', as a trade link reads
  // them). A "Q" notice, on the trade desktop, runs as a trade link there, so the desktop shows
  // the query of the service and account the orders went to; elsewhere the user stays where
  // they are. Other texts are only logged; empty: nothing. OnTradeNotifyText answers FALSE for
  // an empty text or one that is no query notice a trade link can read, TRUE once it is taken.
  void HandleTradeText(LPCSTR szText);
  BOOL OnTradeNotifyText(LPCSTR szText);
  // The status bar hidden, and shown again only when the user had it shown.
  void HideStatusBar();
  void RestoreStatusBar();
  // The client edge of the views of one desktop (-1: all of them).
  void SetDesktopViewEdge(int nDesktop, BOOL bEdge);
  // ---- Custom toolbars (6997, 6998) ----
  // The buttons (0 a separator) and caption mode (0 icons, 1 icon and caption, 2 text below)
  // of custom bar 0 or 1; setting them rebuilds the bar.
  const std::vector<UINT>& GetCustomBarButtons(int nIndex) const { return m_customBars[nIndex].ids; }
  int GetCustomBarCaptionMode(int nIndex) const { return m_customBars[nIndex].captionMode; }
  void SetCustomBar(int nIndex, const std::vector<UINT>& ids, int nCaptionMode);
  CXTPToolBar* GetCustomToolBar(int nIndex) const;
  // ---- Data inspector ----
  CInspectBar* GetInspectBar() { return &m_wndInspectBar; }
  // Hides the inspector bar and its floating frame (1: the user closed it).
  void CloseInspectorBar(int nReason) override;
  // The frame's drawing tool: kToolModify (none) or kToolInspector, the data inspector that
  // shows the values of the bar under a K-line chart's cursor in the inspector bar. F2 over a
  // K-line chart turns it on and off; choosing the modify tool hides the bar.
  enum : int { kToolModify = CToolMgr::kToolModify, kToolInspector = CToolMgr::kToolInspector };
  static constexpr UINT kMsgInspectChart = 0x5F6;  // to the frame: wParam the chart's window, lParam its client point
  int GetDrawToolType() const { return m_pToolMgr ? m_pToolMgr->GetCurrentToolType() : kToolModify; }
  // The frame's drawing-tool manager, made with the window (NULL before and after).
  CToolMgr* GetToolMgr() const { return m_pToolMgr.get(); }
  void SelectDrawTool(int nType);
  // The inspector bar shows the chart's lines for the bar at its cursor (the newest bar when the
  // cursor is not shown); nothing unless the inspector is the current tool.
  void InspectChart(CWnd* pChart, CPoint point);
  // The inspector goes to a position of a chart surface: the inspector tool's crosshair and the
  // surface's own lines there (on a surface the tool does not work in, the lines alone).
  void InspectSurface(CToolPaneBase* surface, int area, const CToolChartPos& pos, const POINT* mouse);
  // The inspector tool's lines of a chart surface for a position go to the bar (the surface
  // shows its axis labels there); FALSE unless the inspector is the current tool of this frame.
  BOOL ShowInspectorLines(CToolPaneBase* surface, const CToolChartPos& pos, int freq, int area,
                          const std::vector<CToolInspectLine>& lines, BOOL move, BOOL show);
  // ---- Drawing-tool commands (DrawTools.cpp) ----
  enum : int { kCmdFirstDrawTool = 6231, kCmdLastDrawTool = 6250, kCmdFirstToolGroup = 6227, kCmdLastToolGroup = 6229 };
  // The chart of the current page's active pane, the window the tools work on; NULL without one.
  CWnd* GetActiveToolPane() const;
  // The chart of a page's pane that the tools work on; NULL when the pane shows none.
  static CWnd* GetPaneToolChart(CPaneWnd* pPane);
  // What a page's pane frames ask of the tool manager of their main frame when a tab changes
  // its mode; installed with the first main frame.
  static IPaneToolHost* GetPaneToolHost();
  // Lets every pane find its tool chart and the current tool of its main frame's tool manager
  // (the pane's page's main frame, else the main frame the pane lies in).
  static void InstallPaneToolServices();
  // The kind of chart surface a window is (0: none).
  static int GetToolPaneKind(CWnd* pChart);
  BOOL CanActivePaneUseTool(int nType) const;
  // The icon of the first control of the command on the tool bars 6994, 6997, 6998, 6999; -1 none.
  int GetToolButtonIcon(UINT nCommand) const;
  // The split button nButton on those bars shows the chosen command (picture and prompt) when
  // its drop-down holds it; TRUE when one did.
  BOOL SetSplitButtonChoice(UINT nChosen, UINT nButton);
  // ---- Alert inspection bar (made with the frame, floating, hidden until an alert mark opens it) ----
  CAlertInspectBar* GetAlertBar() { return m_pAlertBar; }
  // Clears the bar's shown flag and hides it (when it has a window).
  void HideAlertBar();
  BOOL CreateAlertBar();
  void DestroyAlertBar();
  // ---- Bottom news bar (a control bar docked under the views, NewsBarHost.cpp) ----
  CNewsBarHost* GetNewsBar() { return m_pNewsBar.get(); }
  BOOL CreateNewsBar();
  // The settings and the "ShowBottomNewsBar" switch applied to the bar (initial: at a start or
  // a re-read of the frame's settings).
  void ApplyNewsBar(BOOL initial);
  afx_msg void OnToggleNewsBar();
  afx_msg void OnUpdateToggleNewsBar(CCmdUI* pCmdUI);
  // ---- Match-report bar (a control bar docked under the views, MatchReportBarHost.cpp) ----
  CMatchReportBarHost* GetMatchReportBar() { return m_pMatchReportBar.get(); }
  CMatchReportBarData* GetMatchReportBarSettings() { return m_pMatchReportBarData.get(); }
  BOOL CreateMatchReportBar();
  // The settings and the "ShowMatchReporBar" switch applied to the bar (force: the height too).
  void ApplyMatchReportBar(BOOL force);
  // After a trade login the bar shows as its switch says where the run mode allows match reports,
  // and stays hidden where it does not.
  void FollowMatchReportBarAtLogin();
  void LoadMatchReportBarSettings();
  void SaveMatchReportBarSettings();
  afx_msg void OnToggleMatchReportBar();
  afx_msg void OnUpdateToggleMatchReportBar(CCmdUI* pCmdUI);
  afx_msg void OnMatchReportBarSettings();
  // ---- News article window (floating, made with the first article, NewsArticleHost.cpp) ----
  CNewsArticleHtml* GetNewsArticle() { return m_pNewsArticle; }
  // The article of a headline (a 156-byte NewsHeader) with an HTML line above it (may be NULL);
  // FALSE when the window cannot be made or its save dialog is open.
  BOOL ShowNewsArticle(const void* pHeader, const CString* pExtra);
  // The fill windows' page: set when a fill list opens a stock fill's page.
  int GetMatchPage() const { return m_nMatchPage; }
  void SetMatchPage(int nPage) { m_nMatchPage = nPage; }
  void DestroyNewsArticle();
  // ---- Notice bar (floating, made with the frame, NoticeBarHost.cpp) ----
  CNoticeBar* GetNoticeBar() { return m_pNoticeBar; }
  // Hides the notice bar when it has a window.
  void HideNoticeBar();
  // Shows the login's notice ("Notice" and "NoticeCookie" of the trade connection module) in
  // the notice bar; FALSE when the login has none or the bar shows nothing.
  BOOL ShowLoginNotice();
  // The floating bars reload their colours (the settings changed).
  void RefreshFloatingBars();
  // Command 9253: the settings changed.
  afx_msg void OnSettingsChanged();
  // ---- Favourites bar ----
  // Reads "Visible" and "LastGroup" (section "BMBar") and rebuilds the bar (also for 0x5C6).
  BOOL CreateFavoritesBar();
  BOOL LoadFavoritesBar();
  // 0x5C6 to every main frame: the favourites changed.
  static void BroadcastFavoritesChanged();
  // The favourites menu's group commands: a new group (then shown), the shown group renamed or
  // deleted (after the user agrees), the groups' order.
  void OnNewFavoriteGroup();
  void OnRenameFavoriteGroup();
  void OnDeleteFavoriteGroup();
  void OnOrderFavoriteGroups();
  // The bar for group g (group 0 when g does not exist), shown or hidden; hidden and FALSE on
  // the trade desktop or when the favourites file cannot be read.
  BOOL RebuildFavoritesBar(int nGroup, BOOL bVisible);
  // Shows the bar as "Visible" says (never on the trade desktop), keeping its buttons.
  void ShowFavoritesBar();
  void SaveFavoritesBarState();
  // Opens an ITEM entry's link (macros and the symbol entry's symbol filled in); FALSE for any
  // other node.
  BOOL OpenFavoriteEntry(const MSXML2::IXMLDOMNode& node);
  CXTPToolBar* GetFavoritesBar() const;
  CXTPControlComboBox* GetFavoriteGroupCombo() const;
  // The favourite groups' combos of the program's toolbars: the groups, the shown one chosen.
  void FillBarFavoriteGroupCombos();
  CBookmarkControlMaps& GetBookmarkMaps() override { return m_bookmarkMaps; }
  // ---- Plug-ins ----
  // The part of a command URL from its '?' on: FALSE when empty; otherwise the plug-in its key
  // registers is opened (a key the table lacks opens nothing) and TRUE.
  BOOL OpenPluginCommand(const CString& strQuery, BOOL bShow);
  // Loads (the first time), initialises and shows a registered plug-in library; TRUE always.
  BOOL LoadPlugin(const CString& strLibrary, BOOL bShow);
  void ShowPluginNotInstalled(const CString& strLibrary);
  CPluginColorService* GetPluginColorService() const { return m_pColorService.get(); }
  // Plug-ins first, then the data inspector, then the keys (PreTranslateKeys).
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The frame's Escape, the command bars' keys and the accelerators; TRUE when taken.
  BOOL PreTranslateKeys(MSG* pMsg);
  // ---- The user's files (SettingsImport.cpp) ----
  static constexpr UINT kCmdExportUserFiles = 6497;
  static constexpr UINT kCmdImportUserFiles = 6498;
  // Every settings store reads the user's folders again after an import (CSettingsReload).
  BOOL ReloadImportedSettings();
  // The exchange file's name (the user id and ".goxs") and the application id it is made for.
  static CString GetUserFilesName();
  static CString GetUserFilesAppID();
  afx_msg void OnExportUserFiles();
  afx_msg void OnImportUserFiles();
  // ---- Page packages ----
  // The page package at the path unpacked into the user's page folder (message 47404 or 47405).
  BOOL ImportPagePackageFile(const CString& strPath);
  // The package of the files (folders stand for the package files below them), message 47402
  // or 47403.
  BOOL ExportPagePackageFile(const CString& strPath, std::vector<CString> files);
  // Folders of the list are replaced by the package files below them (link files in the
  // favourite folder, page files elsewhere, every depth), appended after the named files.
  static void ExpandFolderEntries(std::vector<CString>& files);
  static BOOL CollectPackageFiles(const CString& strFolder, std::vector<CString>& out, int nMask);
  const CString& GetLastPageExportFolder() const { return m_strLastPageExportFolder; }
  // ---- New pages ----
  // A new page in the active desktop from a layout ("Blank" in any case: one empty pane; a
  // system layout's name with bFromResource, else a user layout's path); NULL, with message
  // 35042 (layout unreadable) or 35041, when it cannot be made.
  CgoxDoc* CreateNewPage(LPCSTR szName, BOOL bFromResource);
  // ---- Common pages (CommonPage.xml of the user data folder) ----
  CString GetCommonPagesPath() const;
  // Reads the file again into the frame's twenty slots (slots it does not name keep theirs).
  void ReadCommonPages();
  // FALSE, with message 63516, when the file cannot be written.
  BOOL WriteCommonPages();
  CCommonPages& GetCommonPages() { return m_commonPages; }
  // The items 5955-5974 of the popup that holds 6000: "(&n)name" for every common page whose
  // page file is among the user's pages (the others are forgotten).
  void BuildCommonPagesMenu(CXTPControls* pControls);
  BOOL OpenCommonPage(int nIndex);
  void RenameSelectedPageDesktopTab(const CString& strTitle) override;
  // ---- Page auto-play ----
  // Opens the list's first page and steps through the list on the 500 ms timer; FALSE (and
  // nothing plays) for a list without items.
  BOOL StartAutoPlay(const CAutoPlayList& list);
  void StopAutoPlay() override;
  BOOL IsAutoPlaying() const { return m_autoPlayer.IsPlaying(); }
  // One tick of the auto-play timer: stops while the frame is minimised or a modal dialog is
  // up, otherwise opens the next page when the shown one's time is over.
  void OnAutoPlayTimer();
  // The Escape key pressed in a desktop: command 6490 (TRUE, the key is taken).
  BOOL TranslateFrameKey(const MSG* pMsg);
  afx_msg void OnEscapeCommand();
  // The print preview's close command (the preview's own close button has the same id).
  enum : UINT { kCmdClosePreview = 0xE300 };
  afx_msg void OnClosePreview();
  // ---- Link commands ----
  // Stores the link view's text as the link list or link symbol of its type and posts the
  // type's command; FALSE (nothing stored or posted) for types without one.
  BOOL PostLinkCommand(int nLinkType, const CString& strText) override;
  void SetLinkSymbol(const CString& strSymbol) override { m_strLinkSymbol = strSymbol; }
  BOOL FindSymbolUrl(const CString& strText, CString& strUrl) override { return ResolveSymbolUrl(strText, strUrl); }
  int GetLinkType() const { return m_nLinkType; }
  // The symbol becomes the link symbol and its user page of mode 1 (bFirst) or 0 opens at
  // once; FALSE for an empty symbol.
  BOOL OpenLinkSymbol(const CString& strSymbol, BOOL bFirst);
  // The desktop shown with its module page, its trade view's columns fitted to their contents,
  // then the link posted as PostLinkCommand does.
  BOOL OpenDesktopLink(int nDesktop, int nLinkType, const CString& strText);
  // ---- Orders ----
  // Takes the order (deletes it) while the quote connection is up and the active service trades
  // its market: the trade desktop's bar shows it, on the group of its kind, when the trade
  // desktop is active and has a bar, else the active trade pane's form; FALSE (logged) otherwise.
  BOOL HandOrderToTradeDesktop(COrder* pOrder);
  // The trade desktop's bar while the trade desktop is active and has one, else NULL.
  CDesktopTradeBar* DesktopTradeBar() const;
  // The desktop bar shows the form of the kind and loads the order into it with the trade
  // module's account; FALSE without a bar or a form of that kind.
  BOOL LoadDesktopTradeBar(int nKind, COrder* pOrder);
  const CString& GetLinkSymbol() const { return m_strLinkSymbol; }
  const CString& GetLinkList() const { return m_strLinkList; }
  // ---- Services (MainFrameServices.cpp) ----
  // The hidden browser controls of the page desktops (0 and 1), made last at creation; FALSE
  // when one cannot be made (none are kept then).
  BOOL CreateDesktopHtmlCtrls();
  void DestroyDesktopHtmlCtrls();
  // The active desktop's control, which an HTML view takes over; NULL on any other desktop.
  CGoxHtmlCtrl* GetDesktopHtmlCtrl() override;
  // The values web pages keep per desktop.
  void SetDesktopValue(int nIndex, const CString& strValue) override;
  BOOL GetDesktopValue(int nIndex, CString& strValue) override;
  void SetDesktopNamedValue(char cKind, const CString& strKey, const CString& strValue) override;
  BOOL GetDesktopNamedValue(char cKind, const CString& strKey, CString& strValue) override;
  CString GetFrameSymbolEntryText() override { return GetSymbolEntryText(); }
  BOOL AppendPageContext(CString& strUrl) override { return AppendActiveSymbolToUrl(strUrl); }
  CMainDockingPaneManager* GetHtmlPaneManager() override { return m_pHelpPanes.get(); }
  // After the system parameters were read again: fonts, help pane, the frame manager's windows,
  // colours, every window of the frame (0x604, then 0x609), the inspector, the quick codes.
  void ApplyDisplaySettings();
  // The push-message connection changed: the first call only arms the pop-up, later ones show
  // it through the frame manager.
  void ShowYorvMsgConnMsg(BOOL bConnected);
  // Kind 1 hands the text to the current view when it is an HTML view (FALSE otherwise); other
  // kinds take it without doing anything; kind 0 and an empty text are refused.
  BOOL PassTextToHtmlView(int nKind, const CString* pText);
  int GetSalesMenuKind() const { return m_nSalesMenuKind; }
  BYTE GetShowFutureFin() const { return m_byShowFutureFin; }

 protected:
  // The stock manager's notices (0x46E, the frame registered at creation) and the push-message
  // connection (0x478 kind 7).
  void AttachStockMgrNotices();
  void DetachStockMgrNotices();
  afx_msg LRESULT OnStockMgrNotice(WPARAM wParam, LPARAM lParam);
  // 0x464: the menus built again when their configuration, news providers or a symbol-list
  // group they list changed; the notice then goes on to every command bar.
  afx_msg LRESULT OnDataNotice(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPushMessage(WPARAM wParam, LPARAM lParam);
  // A system command (the window menu, moving, sizing) ends the status bar's tip.
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnExcelExport(UINT nID);
  std::vector<CGoxHtmlCtrl*> m_desktopHtmlCtrls;  // owned
  std::map<std::pair<int, int>, CString> m_desktopValues;            // by desktop and index
  std::map<std::pair<int, CString>, CString> m_desktopNamedValues;   // by desktop and kind + key
  int m_nSalesMenuKind = 2;
  BYTE m_byShowFutureFin = 1;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnClose();
  // A close while the current view shows its print preview ends the preview first; TRUE when
  // that is all the close does (the session is not ending).
  BOOL CloseEndsPrintPreview();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnToggleStatusBar();
  afx_msg void OnUpdateToggleStatusBar(CCmdUI* pCmdUI);
  afx_msg void OnExit();
  afx_msg void OnDesktopCommand(UINT nID);
  afx_msg void OnColorSet(UINT nID);
  // 6444: the rise and fall colours dialog; OK gives the scheme the two colours and keeps them.
  afx_msg void OnUpDownColor();
  afx_msg void OnSystemParameters();
  // The active trade pane's service names the page (view 7007's address) and the handler class
  // that opens it; without both the status bar says there is none.
  afx_msg void OnCASite();
  afx_msg void OnUpdateColorSet(CCmdUI* pCmdUI);
  // 0x601: a symbol for the current view; 0x5f4: a view's URL (CString*) to open; 0x5c3: a view
  // was sized.
  afx_msg LRESULT OnShowSymbol(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnOpenViewUrl(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnViewSized(WPARAM wParam, LPARAM lParam);
  afx_msg void OnUpdateDesktopCommand(CCmdUI* pCmdUI);
  afx_msg void OnRecentItem(UINT nID);
  afx_msg LRESULT OnInitCommandsPopup(WPARAM wParam, LPARAM lParam);
  afx_msg void OnFullScreen();
  afx_msg void OnFullScreenNoToolBar();
  afx_msg void OnFullScreenToolBarCommand(UINT nID);
  afx_msg void OnImportPagePackage();
  afx_msg void OnExportPages();
  afx_msg void OnExportSymbolLists();
  afx_msg void OnImportSymbolListPackage();
  afx_msg void OnEditCommonPages();
  afx_msg void OnCommonPage(UINT nID);
  afx_msg void OnNewPage();
  afx_msg void OnCopyAsUserPage();
  afx_msg void OnUpdateCopyAsUserPage(CCmdUI* pCmdUI);
  // 6122 when no page view takes it: every system file back to its shipped state; offered on a
  // system page only.
  afx_msg void OnResetSystemFiles();
  afx_msg void OnUpdateResetSystemFiles(CCmdUI* pCmdUI);
  afx_msg void OnOpenPageFile();
  afx_msg void OnSaveLink();
  afx_msg void OnPageFileManager();
  afx_msg LRESULT OnNewPaneModePage(WPARAM wParam, LPARAM lParam);
  afx_msg void OnRestoreLastUrls();
  afx_msg void OnTradeGroup(UINT nID);
  afx_msg void OnUpdateTradeGroup(CCmdUI* pCmdUI);
  afx_msg LRESULT OnSelectTradeGroupMsg(WPARAM wParam, LPARAM lParam);
  afx_msg void OnShowTradeDesktop();
  afx_msg void OnToggleHelpPane();
  afx_msg void OnUpdateToggleHelpPane(CCmdUI* pCmdUI);
  afx_msg LRESULT OnShowList(WPARAM wParam, LPARAM lParam);
  afx_msg void OnTradeGroupTabCommand(UINT nID);
  afx_msg void OnSymbolComboExecute();
  afx_msg void OnSymbolEntryCommand();
  afx_msg void OnSymbolButton(UINT nID);
  afx_msg void OnOpenLastUrls();
  afx_msg void OnSessionCommand(UINT nID);
  afx_msg void OnQuickTrade();
  // 26078: the news service's embed page, its token asked for on a worker (NewsEmbed.cpp).
  afx_msg void OnNewsEmbed();
  afx_msg LRESULT OnNewsEmbedPage(WPARAM wParam, LPARAM lParam);
  afx_msg void OnLogout();
  afx_msg void OnUpdateLogout(CCmdUI* pCmdUI);
  afx_msg void OnAutoPlayCommand();
  afx_msg void OnLinkCommand(UINT nID);
  afx_msg LRESULT OnOrderMessage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPageBroadcastSymbol(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSessionWindowCommand(UINT nID);
  afx_msg void OnUpdateSessionWindowCommand(CCmdUI* pCmdUI);
  // The symbol colours (6419) and the field colours (6420): the colour table dialogs.
  afx_msg void OnSymbolColors();
  afx_msg void OnFieldColors();
  afx_msg void OnReportModulePage(UINT nID);
  afx_msg void OnUpdateReportModulePage(CCmdUI* pCmdUI);
  afx_msg void OnMatchColorSet(UINT nID);
  afx_msg void OnUpdateMatchColorSet(CCmdUI* pCmdUI);
  afx_msg void OnFunctionItem(UINT nID);
  afx_msg void OnUpdateFunctionItem(CCmdUI* pCmdUI);
  afx_msg void OnSymbolItem(UINT nID);
  afx_msg void OnSymbolItemRun(UINT nID);
  afx_msg void OnLinkPageCommand(UINT nID);
  afx_msg void OnComponentListCommand();
  afx_msg void OnLinkMenuUrlCommand(UINT nID);
  afx_msg void OnCustomizeToolBars();
  afx_msg void OnToggleCustomToolBar(UINT nID);
  afx_msg void OnUpdateToggleCustomToolBar(CCmdUI* pCmdUI);
  afx_msg void OnFavoriteEntry(UINT nID);
  afx_msg void OnFavoritePopupEntry(UINT nID);
  afx_msg void OnFavoriteGroupChosen();
  afx_msg BOOL OnFavoriteGroupExecute(UINT nID, NMHDR* pNotify, LRESULT* pResult);
  afx_msg LRESULT OnShowFavoriteGroup(WPARAM wParam, LPARAM lParam);
  afx_msg void OnToggleFavoritesBar();
  afx_msg void OnUpdateToggleFavoritesBar(CCmdUI* pCmdUI);
  afx_msg void OnAddFavorite();
  afx_msg void OnOrganizeFavorites();
  afx_msg void OnUpdateFavoriteGroupCommand(CCmdUI* pCmdUI);
  afx_msg LRESULT OnFavoritesChanged(WPARAM wParam, LPARAM lParam);
  // ---- Command-bar controls and the function toolbars (MainFrameControls.cpp, FunctionToolbars.cpp) ----
 public:
  static constexpr UINT kCmdShowMenuBar = 6225;    // the menu bar instead of the symbol toolbar
  static constexpr UINT kCmdShowSymbolBar = 6226;  // the symbol toolbar instead of the menu bar
  // The toolbar of a slot: 0 6993, 1 6994, 2 6995, 3 and 4 the custom toolbars, 5 the floating
  // symbol-entry bar 7000, 6 6992, 7 the full-screen bar, 8 the symbol bar, 9 the match-report bar
  // 7001, 10 the web bar 7010; NULL when the slot is empty.
  CXTPToolBar* GetToolBarSlot(int nSlot) const;
  // Fills the pop-up of a bar's control as it opens; FALSE when the frame has nothing for it.
  BOOL InitControlPopup(CXTPPopupBar* pPopup);
  // The favourites of the user's favourite folder (link files, ids 20001-24000), read again at
  // their next opening once a name changed below the folder; set up at creation.
  void StartFavoritesMenus();
  // Restarts the favourites watcher when the user folder changed since it started.
  void FollowUserFolderNow();
  // The status bar's prompt of a command: a function item's or a favourite's description, else
  // the command string's status text.
  void GetMessageString(UINT nID, CString& rMessage) const override;
  // The user-id menu's trade service: the active trade pane's, with its identity entry (NULL
  // when the store has none).
  const CTradeUidEntry* ActiveTradeUidEntry();
  // The frame's keys: accelerator table 16 with the trading keyboard (KeyBoardType 1), else 15;
  // FALSE (no keys) when the table is missing. Run at creation and when the settings change.
  BOOL LoadFrameAccelerators();
  // Registers accelerator table nId from the resource folder's accel/<id>.txt (lines that name
  // no key are left out and logged); FALSE when the file is missing or holds no key.
  static BOOL RegisterResourceAccelerators(UINT nId);

  // The toolbars' pictures into the command bars' images (bitmap 6996); FALSE when it is missing.
  BOOL LoadToolBarPictures();
  // The commands of bitmap 6996's pictures, in its order.
  static std::vector<UINT> GetToolBarPictureCommands();

  // The match-report bar (7001): pop-up 6290 of the report pages and a button for each page
  // (6275-6280) of the report function's pages (1500 or 1505), in their order, before its font
  // buttons, colour styles and the right-aligned symbol box; FALSE without the bar.
  BOOL RebuildMatchReportButtons();
  // The report types of the match-report menu menuId (1500, or GetChangePwdFuncId for a bar of a
  // frame): the sales-menu codes of the menu's first group with pages, in their order.
  static std::vector<int> GetMatchReportTypes(int menuId);
  // The web bar (7010) of the special desktops, which hide the menu bar: the frame's top menus as
  // its pop-ups 7130-7139 (at most ten, in their order, each named by its menu's title), the old
  // ones removed first; FALSE without the bar or without a menu configuration. The desktop kinds
  // 4-6 ask for menu kinds 0-2, which the frame prepares alike.
  BOOL ShowHtmlTopMenus(int nMenuKind);
  // Removes pop-up 7130, then 7131 and so on, up to the first id the bar lacks.
  void RemoveHtmlTopMenus();

 protected:
  BOOL CreateFunctionToolBars();
  // What a control the toolkit makes for a bar becomes (WM_XTP_CREATECONTROL).
  afx_msg LRESULT OnCreateControl(WPARAM wParam, LPARAM lParam);
  afx_msg void OnPopupControlCommand(UINT nID);
  afx_msg void OnUpdatePopupControl(CCmdUI* pCmdUI);
  // 20001-24000: the favourite link file opens; 24001-25000: its user id becomes the active
  // trade service's current one (checked while it is); 6699: the service's trade-user dialog.
  afx_msg void OnFavoriteFileItem(UINT nID);
  afx_msg void OnUserIdItem(UINT nID);
  afx_msg void OnUpdateUserIdItem(CCmdUI* pCmdUI);
  afx_msg void OnUserIdList();
  afx_msg void OnUpdateUserIdList(CCmdUI* pCmdUI);
  // Asks the session window for the trade user uid of the service (an empty uid: the service's
  // trade-user dialog); FALSE when nothing was done.
  BOOL AskSessionForTradeUser(const CString& strService, const CString& strUid);
  afx_msg void OnToggleFunctionToolBar(UINT nID);
  afx_msg void OnUpdateToggleFunctionToolBar(CCmdUI* pCmdUI);
  afx_msg void OnSymbolBarCommand(UINT nID);
  afx_msg void OnUpdateSymbolBarCommand(CCmdUI* pCmdUI);
  // ---- Frame commands of the session, the login library and the stock manager
  // (MainFrameCommands2.cpp) ----
  afx_msg void OnFirstMenu1950Page();
  afx_msg void OnStockPage(UINT nID);
  afx_msg void OnUpdateStockPage(CCmdUI* pCmdUI);
  afx_msg void OnSymbolListEditor();
  afx_msg void OnTitleListEditor();
  afx_msg void OnFuturesPasswordPage();
  afx_msg void OnUpdateFuturesPasswordPage(CCmdUI* pCmdUI);
  afx_msg void OnFavoritesMainPage();
  afx_msg void OnApplicationContent();
  afx_msg void OnFunctionKeyList();
  afx_msg void OnPageNumbers();
  afx_msg void OnLoginServerCall21();
  afx_msg void OnUpdateLoginServerCall21(CCmdUI* pCmdUI);
  afx_msg void OnBrowserStartPage();
  afx_msg void OnLoginServerCall22();
  afx_msg void OnReportMainPage();
  afx_msg void OnViewStateCommand(UINT nID);
  afx_msg void OnNewFrameCommand(UINT nID);
  afx_msg void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

  // Full screen may be switched: not in print preview, and only on a page desktop.
  BOOL CanSwitchFullScreen() const;
  BOOL CreateFullScreenToolBar();
  void PlaceFullScreenToolBar(CXTPToolBar* bar);
  BOOL CreateCustomToolBars();
  void CreatePluginColorService();
  void ReleasePluginColorService();

  BOOL CreateDesktops();
  void EnterTradeDesktopBars();
  void LeaveTradeDesktopBars();
  void ShowInitialTradeGroup();
  BOOL CreateHelpPaneManager();
  void DestroyHelpPaneManager();
  void HideHelpPaneForTrade();
  void RestoreHelpPaneAfterTrade();
  void CloseDesktops();
  // The recent list's slots, folder and items from the application's settings, and back.
  void LoadRecentList();
  void SaveRecentList();
  // After a login: a list of another user's (or kept the other way) is saved and the user's own read.
  void FollowRecentListUser();

  BOOL CreateCommandBars();
  BOOL BuildBuiltInMenus();
  // The places nFirst..nLast of the bar show the delivered top menus 0.. (a place without a menu
  // is left as it is).
  void AttachTopMenus(CXTPCommandBar* pBar, UINT nFirst, UINT nLast);
  // Takes the items whose command nothing here runs out of the bar and its pop-ups.
  void DropUnrunnableItems(CXTPCommandBar* pBar);
  // The places take the names of their top menus; places beyond them go.
  void ApplyTopMenuCaptions(CXTPCommandBar* pBar);
  // Whether a command of the frame's road (or the session window's) has something that runs it.
  BOOL IsCommandRunHere(UINT nID);
  // The password commands (6417, 6425) while logged in, unless the installation preset the user.
  static BOOL IsPasswordPageAllowed();
  // Whether a frame command that has a handler can do its work now (the stock manager, the page
  // code or the desktop it needs is there); TRUE for every other command.
  BOOL CanRunFrameCommand(UINT nID);

  int m_nFrameIndex = 0;
  int m_nKeyDisplayMode = 0;  // the display mode whose key the settings are in
  UINT_PTR m_nIdleTimer = 0;
  BOOL m_bUserMenus = FALSE;
  BOOL m_bClosing = FALSE;
  BOOL m_bStatusBarVisible = TRUE;
  std::string m_strUserConfig;
  CMenuAuthority m_authority;
  CFunctionMenus m_menus;
  unsigned m_nFavoritesFolderGeneration = 0;  // the user folder generation the watcher follows
  CCmdIdPool m_symbolPool;
  std::map<UINT, int> m_menuHotKeys;  // command -> the hot key SetMenuShortcutText gave it
  std::function<void(HWND)> m_onDestroyed;
  HWND m_hSession = nullptr;
  std::function<std::time_t()> m_clockSource;
  CAutoPlayer m_autoPlayer;
  UINT_PTR m_nAutoPlayTimer = 0;
  int m_nLinkType = -1;
  CString m_strLinkSymbol, m_strLinkList;
  mutable HWND m_hSymbolBox = nullptr;  // the symbol box last worked in (GetSymbolCombo)
  BOOL m_bForceSearch = FALSE;
  CQuickCodeMap m_quickCodes;
  CMainStatusBar m_wndStatusBar;
  CColorScheme m_colorScheme;
  // The pane the symbol-list choosers were last set for, and its mode.
  const void* m_pSyncedPane = nullptr;
  int m_nSyncedMode = -1;
  CRecentList m_recentList;
  int m_nColorSet = 0;
  int m_nMatchColorSet = 0;  // "MatchColorSet": the report desktop in style 2 (1) or 0 (0)
  int m_nShowSync = 1;
  int m_nShowTickPane = 0;
  int m_nFXOIPage = 0;
  int m_nNewsBarShown = 0;
  CNewsBarModeData m_newsBarData;
  int m_nMatchReportBarShown = 0;
  BOOL m_bLoginSeen = FALSE;  // the login state at the idle timer's last tick
  CgoxDocTemplate* m_pPageTemplate = nullptr;
  std::vector<CChildFrame*> m_desktopFrames;  // in creation order; the MDI client owns them
  int m_nActiveDesktop = -1;
  int m_nPrevDesktop = -1;
  std::map<int, CString> m_startEntries;  // title ";" URL, used once per desktop
  int m_nFullScreenMode = 0;
  WINDOWPLACEMENT m_fullScreenPlacement{};
  // The full-screen bar was put at its monitor's top right once; the user's moves are kept since.
  BOOL m_bFullScreenBarPlaced = FALSE;
  std::vector<std::pair<CXTPToolBar*, BOOL>> m_barState;  // every bar but the full-screen one
  std::vector<std::pair<CXTPToolBar*, BOOL>> m_layoutBarState;   // before a desktop's own bars
  std::vector<std::pair<CXTPToolBar*, BOOL>> m_previewBarState;  // before print preview
  int m_nDesktopLayout = 1;
  BOOL m_bHelpPaneBeforeLayout = FALSE;
  void KeepShownBars(std::vector<std::pair<CXTPToolBar*, BOOL>>& store) const;
  void GiveBackShownBars(const std::vector<std::pair<CXTPToolBar*, BOOL>>& store);
  void HideOrdinaryToolBars();
  void ShowBar(int nBarId, BOOL bShow);
  void ShowMenuBar(BOOL bShow);
  void HideHelpPaneForLayout();
  void RestoreHelpPaneAfterLayout();
  CString m_strLastPageImportFolder;
  CString m_strLastPageExportFolder;
  CString m_strLastSymbolListExportFolder;
  CString m_strLastSymbolListImportFolder;
  CCommonPages m_commonPages;
  BOOL m_bLastUrlsDone = FALSE;
  UINT_PTR m_nRestoreTimer = 0;
  std::unique_ptr<CCheckListDlg> m_pRestoreDlg;
  CgoxDocTemplate* m_pTradeTemplate = nullptr;
  CLombView* m_pTradeView = nullptr;
  std::unique_ptr<CTradeLayoutDoc> m_pTradeLayout;
  // The service and support value the held layout was built for.
  CString m_strTradeService;
  DWORD m_dwTradeLayoutSupport = 0;
  std::unique_ptr<CMainDockingPaneManager> m_pHelpPanes;
  BOOL m_bHelpPaneBeforeTrade = FALSE;
  BOOL m_bHelpDockMarkTaken = FALSE;  // the help pane's open-at-close mark has been acted on
  BOOL m_bFirstLoginDone = FALSE;
  struct CustomBar {
    std::vector<UINT> ids;
    int captionMode = 0;
  };
  CustomBar m_customBars[2];
  std::unique_ptr<CPluginColorService> m_pColorService;
  CBookmarkControlMaps m_bookmarkMaps;
  CInspectBar m_wndInspectBar;
  std::unique_ptr<CToolMgr> m_pToolMgr;
  BOOL InspectorPreTranslate(MSG* pMsg);
  afx_msg LRESULT OnInspectChart(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDrawToolCommand(UINT nID);
  afx_msg void OnUpdateDrawToolCommand(CCmdUI* pCmdUI);
  afx_msg void OnToolGroupCommand(UINT nID);
  afx_msg void OnUpdateToolGroupCommand(CCmdUI* pCmdUI);
  void SetSplitButtonChoiceOfTool(UINT nToolCommand);
  int DetachDrawToolForDesktopSwitch();
  void RestoreDrawToolAfterDesktopSwitch(int nRemembered);
  CAlertInspectBar* m_pAlertBar = nullptr;
  CNewsArticleHtml* m_pNewsArticle = nullptr;
  std::unique_ptr<CNewsBarHost> m_pNewsBar;
  std::unique_ptr<CMatchReportBarHost> m_pMatchReportBar;
  std::unique_ptr<CMatchReportBarData> m_pMatchReportBarData;
  CNoticeBar* m_pNoticeBar = nullptr;
  BOOL CreateNoticeBar();
  void DestroyNoticeBar();
  int m_nMatchPage = 0;
  afx_msg LRESULT OnShowNewsArticle(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnShowStockNewsArticle(WPARAM wParam, LPARAM lParam);

 public:
  // ---- The login gate and the frame's own commands (FrameCommandGate.cpp) ----
  // Until the session is logged in only the login commands (1912, 1940), the desktop commands
  // (6460-6470), refresh (6203) and exit (57665) run; every other command is taken without
  // effect and its items are disabled (1912, 1940, 6258, 7007 and 7008 stay enabled). Refresh
  // and exit are the frame's own before any view sees them.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // Whether the session is logged in (MainFrameServiceHooks::sessionLoggedIn); a frame without
  // a session behind it holds nothing back.
  static BOOL IsSessionLoggedIn();
  // The commands that run before the login.
  static BOOL IsAlwaysAllowedCommand(UINT nID);
  // 6203: the current view's windows refresh (0x605 to every one of them); the active pane's
  // chart first leaves any tracking. Nothing without a current view.
  BOOL RefreshCurrentView();
  // ---- Frame commands from outside (0x40C, FrameOutsideCommands.cpp) ----
  // Set once a link from outside opened a symbol for the trade desktop (action 10).
  BOOL IsTradeUrlOpened() const { return m_bTradeUrlOpened; }
  // Whether a main frame of this program is disabled (a modal dialog stands over it).
  static BOOL IsAnyMainFrameDisabled();
  // The session window shows the frames (0), the mini window (1) or nothing (2).
  void SetSessionDisplayMode(int nMode);
  // ---- Desktop keys, pane commands, start pages (DesktopCommands.cpp) ----
  // Whether the current view takes command nID (9242-9252) as a key of its own: with the
  // trading keyboard (KeyBoardType 1) any view but a page view does, and a page view whose key
  // hook accepts it; with any other keyboard only such a page view.
  BOOL IsDesktopKeyClaimed(UINT nID) const;
  // The help pane of that id; NULL without the help-pane manager or such a pane.
  CXTPDockingPane* FindHelpPane(int nId) const;
  // Entry nIndex of the configuration's start pages (function 1700; entry 0 when nIndex is past
  // the end): its URL and description. FALSE, both empty, without the configuration or entries.
  static BOOL GetStartPageFunction(int nIndex, CString& strUrl, CString& strDesc);
  // The active document as a home page: FALSE with strMsg "Unknown" without a document, string
  // 47445 for a web page, string 47446 (URL and title emptied) for a page without an address of
  // its own; an empty URL gives FALSE too.
  BOOL GetActiveDocumentUrl(CString& strUrl, CString& strTitle, CString& strMsg) const;
  // The home page of HomePageType 0 (the start page) or 1 (the page of the last close); FALSE
  // when the choice gives none.
  BOOL GetChosenHomePage(int nDesktop, int nType, CString& strUrl, CString& strTitle) const;
  // The symbol toolbar's end: a hidden holder of the 24 x 24 static 6300, and button 6070.
  BOOL AddSymbolBarEndControls(CXTPToolBar* pBar);
  // The quote-data service's warning notice of the kind started or ended: the warning mark on
  // the symbol toolbar (static 6300) follows it.
  void OnWarningNotice(int nKind, BOOL bActive);
  CWarningMarkStatic* GetWarningMark() const { return m_pSymbolBarStatic.get(); }
  // The stock manager's list notices (0x46E kind 3): 4 the symbol lists changed, 19 the menus
  // (when the text is not empty), 20 the last pages, 24 the display settings, 25 the colours.
  // FALSE for any other sub-kind.
  BOOL OnSymbolListNotice(int nSubKind, const CString& strText);
  // The text of such a notice's record, cut at the record's end.
  static CString GetListNoticeText(const BYTE* pRecord);

 protected:
  afx_msg LRESULT OnOutsideCommand(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDesktopKeyCommand(UINT nID);
  afx_msg void OnPaneContextMenu();
  afx_msg void OnDockHelpPane();
  afx_msg void OnUpdateDockHelpPane(CCmdUI* pCmdUI);
  afx_msg void OnPaneFrameCommand();
  BOOL m_bTradeUrlOpened = FALSE;
  std::unique_ptr<CWarningMarkStatic> m_pSymbolBarStatic;  // 6300, made once per frame
  std::vector<HWND> m_hiddenFloating;  // what ShowFloatingWindows (FALSE) hid

 public:
  // ---- Trade docking panes (TradePane*.cpp, OrderHandOff.cpp) ----
  // The trade-pane manager: a pane per trade service (6600 + n) and the report pane (6703).
  CTradePaneMgr* GetDockingPaneManager() const { return m_pTradePanes.get(); }
  // After the command bars and the status bar: the panes, then the status bar's switch.
  BOOL InstallTradePanes();
  // The switch goes, the bar properties are written and the panes destroyed.
  void RemoveTradePanes();
  // The report pane drops its running queries and lays itself out for the settings read anew
  // (command 6496, posted); nothing without the pane.
  void PostReportSettingsReloaded();
  // which: 0 "OrderBarProp", 1 "ReportBarProp", 2 "ReportBarTradeModeProp" of the frame's
  // settings ("Visible" -1 or missing keeps *visible; an order direction other than 2 or 3
  // reads as 3); other values do nothing.
  void LoadBarProperties(int which, int* visible, int* direction);
  void SaveBarProperties(int which, int visible, int direction);
  void LoadTradeAppProperty(CString* out);
  void SaveTradeAppProperty(const CString* value);
  // The active service pane changed: the trade desktop's groups follow it.
  void OnTradePaneActivated();
  // A service's connection changed as the panes follow it: the trade book's views hear it too.
  void OnTradeServiceFollowed(const CString& strServiceId, int nState);
  void OnTradeSettingChanged();
  // A query for the active pane's order form; 0 without one.
  int QueryTradePane(int code, CString* text);
  // The quote connection is up (state 2 or 3): the order routes work only then.
  BOOL IsQuoteConnected() const;
  // A quote window's field (its key and field id) to the active pane's form; with bSymbolOnly
  // only whether an order could start there. FALSE without a pane, while the quote connection
  // is down, for a market the active service does not trade or a field that starts no order.
  BOOL SendQuoteToTradePane(CStockKey* pKey, int nField, BOOL bSymbolOnly, int nQty);
  BOOL QuoteToTradeBar(LPCSTR szSymbol, char cSide, double dPrice);
  // Flag 1 offers the symbol to the trade pane, flag 2 hands it to the page (0x60D).
  void NotifySymbolEntry(const CString& strSymbol, DWORD dwFlags, BOOL bSymbolOnly);
  // The symbol to the shown active pane's form, when the trade settings say so and the stock
  // manager knows the symbol; FALSE when nothing was offered.
  BOOL OfferSymbolToTradePane(const CString& strSymbol, BOOL bSymbolOnly);
  // The session's order window for this frame (NULL: shown or hidden); FALSE without one.
  BOOL ShowSessionOrderWindow(const COrder* pOrder);
  static constexpr UINT kMsgOrderBasket = 0x561;

 protected:
  afx_msg LRESULT OnDockingPaneNotify(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnTradeMenuExecute(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnTradeMenuButton();
  afx_msg void OnUpdateTradeMenu(CCmdUI* pCmdUI);
  // The help-pane manager's side panes: docked ones are marked shown, closed ones hidden (the
  // manager hears it), drags are refused; a pane held by its hold flag is left alone.
  LRESULT OnSidePaneAction(CKelvoPane* pPane, XTP_DOCKINGPANE_ACTION* pAction);
  // A quote pane's price cell (CQuoteTradeOffer) through SendQuoteToTradePane.
  afx_msg LRESULT OnQuoteTradeOffer(WPARAM wParam, LPARAM lParam);
  // An order basket (lParam a CPtrArray of COrder*, taken over; wParam the trade group in the
  // low word): the trade desktop shows the group's multi-row order view with the orders as
  // checked rows; nothing is sent. 0 when no such view takes them.
  afx_msg LRESULT OnOrderBasket(WPARAM wParam, LPARAM lParam);
  // An order that went out (kMsgOrderSent; wParam the group in the low word and the tab in the
  // high word, lParam a COrder taken over): the trade desktop shows that tab, whose order view
  // loads the order or whose query view selects its account; the order is deleted.
  afx_msg LRESULT OnOrderSent(WPARAM wParam, LPARAM lParam);
  // Orders to prepare (kMsgHandOver; wParam as OnOrderSent's, lParam a CHandoverObject taken
  // over): the trade desktop shows that tab, whose view takes the handover; it is released
  // whatever happens. 1.
  afx_msg LRESULT OnHandOver(WPARAM wParam, LPARAM lParam);
  // A service pane's log-in button: the session's connect command of the service.
  afx_msg LRESULT OnTradePaneLogin(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTradeStatusAction(WPARAM wParam, LPARAM lParam);
  afx_msg void OnToggleTradePaneCmd();
  afx_msg void OnToggleReportPaneCmd();
  afx_msg void OnUpdateTradePaneSwitch(CCmdUI* pCmdUI);
  afx_msg void OnDockTradePaneCmd(UINT nID);
  afx_msg void OnUpdateDockTradePane(CCmdUI* pCmdUI);
  afx_msg LRESULT OnAccountSwitching(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnAccountSwitched(WPARAM wParam, LPARAM lParam);
  afx_msg void OnTradeSettings();
  afx_msg void OnTradeSafety();
  // 59433: the trade book of the active service, made on first use and shown again afterwards.
  afx_msg void OnShowTradeBook();
  afx_msg void OnOrderCommand(UINT nID);
  afx_msg void OnUpdateOrderCommand(CCmdUI* pCmdUI);
  afx_msg void OnFloatingOrderCommand();
  LRESULT OnAccountSwitchMsg(UINT nMsg, LPARAM lParam);

 private:
  std::unique_ptr<CTradePaneMgr> m_pTradePanes;
  std::map<int, CTradeMenuItem> m_tradeMenuHandlers;
  std::map<UINT, DWORD> m_tradeMenuTargets;
  std::map<int, CString> m_tradeMenuParams;
  std::unique_ptr<CWnd> m_pTradeMenuButton;  // the window of the trade-menu control's button form
  std::function<BOOL(CString*)> m_webLoginUrl;

 public:
  // Gives every symbol-list chooser of the frame's toolbars the pane mode and list (NULL: the
  // mode's own default) and repaints them.
  void SyncListSelectors(int nPaneMode, const CListID* pList);
  // A page view's pane hands its mode and list to the list bars: the choosers follow it.
  void UpdateListBars(int nPaneMode, CListID* pList) override;

  // ---- The report state its report views share (every frame its own) ----
  int GetReportLoggedIn() const override { return m_nReportLoggedIn; }
  void SetReportLoggedIn(int loggedIn) override { m_nReportLoggedIn = loggedIn != 0 ? 1 : 0; }
  // The report views' tick panes follow the frame's kept "ShowTickPane".
  int GetReportTickPanes() const override { return m_nShowTickPane; }
  void SetReportTickPanes(int shown) override { m_nShowTickPane = shown != 0 ? 1 : 0; }
  void SetReportAccount(const CString& account, const CString& second) override {
    m_strReportAccount = account;
    m_strReportSecond = second;
  }
  void GetReportAccount(CString& account, CString& second) const override {
    account = m_strReportAccount;
    second = m_strReportSecond;
  }
  void SetReportFocusSymbol(const CString& symbol) override { m_strReportFocusSymbol = symbol; }
  CString GetReportFocusSymbol() const override { return m_strReportFocusSymbol; }
  int GetOpenInterestOption() const override { return m_nFXOIPage; }
  void SetOpenInterestOption(int page) override { m_nFXOIPage = page; }
  int GetReportFillPage() const override { return m_nMatchPage; }
  void SetReportFillPage(int page) override { m_nMatchPage = page; }
  int GetReportColorStyle() const override { return m_nMatchColorSet; }
  int GetFrameNumber() const override { return m_nFrameIndex; }

 private:
  int m_nReportLoggedIn = 0;
  CString m_strReportAccount, m_strReportSecond, m_strReportFocusSymbol;
};
