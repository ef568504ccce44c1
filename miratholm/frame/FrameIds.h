// The ids the main frame owns and answers: its command and bar ids, the messages other windows
// send it and the codes of its order channel. Windows that only post to a frame take this header
// alone, not the frame's class.
#pragma once
#include "platform/win32/wintypes.h"

// Command and bar ids the frame owns.
enum : UINT {
  kIdSymbolToolBar = 7009,
  kIdSymbolCombo = 5013,         // the symbol entry group's box (CGoxToolBar)
  kIdIdleTimer = 2,
  kIdsMoreResults = 60560,
  kIdMainMenu = 2,
  kIdStatusNote = 60119,
  kIdStatusLogin = 5075,  // the login server's connection
  kIdStatusQuote = 5065,  // the quote server's connection
  kIdStatusPush = 5076,   // the push connections
  kIdStatusConnection = kIdStatusLogin,  // the first connection pane
  kIdStatusClock = 5066,
  kCmdExit = 57665,           // ID_APP_EXIT
  kCmdToggleStatusBar = 59393,
  kCmdSystemParameters = 6418,
  kCmdCASite = 6073,  // the certificate authority's page of the active trade service (its view 7007)
  kCmdSettingsChanged = 9253,  // the frame manager's: the settings changed
  // The session window's dialogs, shown by the session window itself: the log viewer, the
  // quote and trade communication logs and the history-download scheduler.
  kCmdSessionLogViewer = 1923,
  kCmdSessionCommLogTrade = 1925,
  kCmdSessionScheduler = 1933,
  // The session window's own commands (1910-1941), which a delivered menu's command key may name.
  kCmdFirstSessionWindowCommand = 1910,
  kCmdLastSessionWindowCommand = 1941,
  kCmdMaintenanceAccount = 1937,  // the frame's own, though among the session's ids
  kCmdGroupOrderSettings = 11070,
  kCmdNewsBarSettings = 6254,
  kCmdToggleNewsBar = 6253,       // the bottom news bar shown or hidden
  kCmdAdapterAddresses = 25178,
  kCmdAutoPlay = 6017,
  kCmdGoBack = 6201,  // the current document's previous page
  kCmdEscape = 6490,  // the frame's Escape key
  kIdAutoPlayTimer = 3,
  kAutoPlayTickMs = 500,
  // The link commands a link view's choice posts (PostLinkCommand).
  kCmdLinkSymbolPage1 = 6473,
  kCmdLinkSymbolPage0 = 6474,
  kCmdLinkList = 6475,
  kCmdLinkSymbolUrl = 6476,
  kCmdLinkMenuUrl1 = 6481,
  kCmdLinkMenuUrl2 = 6482,
  kCmdLinkPage1 = 6471,           // the symbol menu's entries of the user's link pages: 6473 / 6474
  kCmdLinkPage0 = 6472,
  kCmdComponentList = 8070,       // the symbol's component-stock list
  kCmdFirstFunctionItem = 2001,   // the delivered top menus' items
  kCmdFirstTopMenu = 6450,        // the menu bar's places of the delivered top menus 0-8
  kCmdLastTopMenu = 6458,
  kCmdLastFunctionItem = 3500,
  kCmdFirstSymbolItem = 3501,     // the symbol menu's items, run as 4001-4500 once the menu is gone
  kCmdLastSymbolItem = 4000,
  kSymbolItemRunOffset = 500,
  // The session's own windows, which the session window shows (OnSessionWindowCommand).
  kCmdFrameAlertSetup = 6412,
  kCmdNewsEmbed = 26078,        // the news service's embed page in the browser
  kCmdFrameQuickTrade = 6264,  // one more of the session's floating quick-trade windows
  kCmdFrameAlertHistory = 6413,
  kCmdFrameMessageHistory = 6414,
  kCmdFrameCommStatus = 6415,
  kCmdFrameUserInformation = 6416,
  kCmdFrameChangeLoginPassword = 6417,
  kCmdLogout = 6018,  // the session window logs the user out, or starts the login
  kMsgFrameToSessionQuickTrade = 1498,  // to the session window: wParam this frame's window
  kMsgFrameToSessionAlertSetup = 0x5A5,  // to the session window: lParam the CString* symbol
  // To the session window: wParam the view state 1 (the mini window) or 2 (everything hidden).
  kMsgFrameToSessionViewState = 1465,
  // To the session window: one more main frame (wParam the open mode, lParam the frame asking).
  // Not 1924 (WM_USER + 900): that is a second start's request, which opens a plain frame.
  kMsgFrameToSessionNewFrame = 1926,
  // To the session window at a close (wParam this frame's window): whether the frame closes.
  // The session asks the user unless it is ending anyway; the answer is one of kCloseAnswer*.
  kMsgFrameToSessionCloseQuery = 1927,
  // To the session window (wParam this frame's window, lParam a std::pair<CString, CString>* of
  // the trade service and a user id): the user becomes the service's current one; with an empty
  // user id, the service's trade-user dialog. Answers TRUE when it did so.
  kMsgFrameToSessionTradeUser = 1928,
  // To the session window: non-zero while it is ending the program (it closes every frame).
  kMsgFrameToSessionExiting = 1929,
  // To the session window: a trade service's connection changed (wParam 2 connected or 0, lParam
  // the stock manager's CTradePaneNotice record, valid for the call).
  kMsgFrameToSessionTradePane = 1936,
  // To the session window: a frame closed, or kept open by a refused save (it drops the frames
  // gone from its list of those closing).
  kMsgFrameClosedToSession = 1461,
  kCloseAnswerStay = 0,   // the user declined or cancelled: the frame stays open
  kCloseAnswerFrame = 1,  // close this frame (the session is ending, or the user chose so)
  kCloseAnswerExit = 2,   // the session ends the program and closes every frame itself
  // The frame's commands of the session and the login library (MainFrameCommands2.cpp).
  kCmdFirstMenu1950Page = 6070,    // the first page of the configuration's function 1950
  kCmdStockPageFirst = 7051,       // 7051-7076: the stock pages of the configuration's group 1104
  kCmdStockPageLast = 7076,
  kCmdSymbolListEditor = 6410,     // the user's symbol lists
  kCmdTitleListEditor = 6411,      // the quote grids' column-title sets
  kCmdFuturesPasswordPage = 6425,  // the session's futures password page (its command 1936)
  kCmdFavoritesMainPage = 6432,    // the page of page code 2000
  kCmdApplicationContent = 6435,   // the user's information page in the outside browser
  kCmdFunctionKeyList = 6437,      // the table of page numbers and function keys
  kCmdPageNumbers = 6006,          // the user's page numbers and the pages they open
  kCmdUpDownColor = 6444,          // the colours of rising and falling prices
  kCmdLoginServerCall21 = 6438,
  kCmdBrowserStartPage = 6439,     // the outside browser on string 39999
  kCmdLoginServerCall22 = 6443,    // after question 38895
  kCmdReportMainPage = 6470,       // the report desktop
  kCmdMiniWindow = 6266,           // the session's view states 1 and 2
  kCmdHideAllWindows = 6267,
  kCmdNewFrame1 = 6491,            // one more main frame, open modes 1 and 2
  kCmdNewFrame2 = 6492,
  kCmdMatchReportBar = 6262,       // the match-report bar's commands (the view menu's toolbar popup)
  kCmdMatchReportSettings = 6263,
  kCmdUserIdList = 6699,           // the trade-user dialog, in the sub-popups of 7007 / 7008
  kIdTradeMenuPopup = 7007,
  kIdPageMenuPopup = 7008,
  kMsgOpenViewUrl = 0x5F4,
  kCmdFirstColorSet = 6401,  // 6401 + n: colour set n (0..5)
  kCmdLastColorSet = 6406,
  kCmdFirstDesktop = 6460,    // 6460 + id switches to desktop id (0..8)
  kCmdLastDesktop = 6468,
  kIdPageTemplate = 2,
  kDesktopCount = 7,
  kIdFullScreenToolBar = 6999,
  kCmdFullScreen = 6207,          // full screen with the floating full-screen toolbar, and back
  kCmdFullScreenNoToolBar = 6251,  // full screen without it, and back
  kCmdFullScreenMinimize = 6440,   // the full-screen toolbar's buttons
  kCmdFullScreenLeave = 6441,
  kCmdFullScreenClose = 6442,
  kCmdImportPagePackage = 6016,
  kCmdEditCommonPages = 6000,
  kCmdFirstCommonPage = 5955,     // 5955 + i opens common page i (0..19)
  kCmdLastCommonPage = 5974,
  kCmdNewPage = 6001,
  kCmdOpenPageFile = 6002,
  kCmdCopyAsUserPage = 6117,
  kCmdResetSystemFiles = 6122,  // every system file back to its shipped state
  kCmdExportPages = 6015,
  kCmdExportSymbolLists = 6019,
  kCmdImportSymbolLists = 6020,
  kCmdSaveLink = 6430,
  kCmdPageFileManager = 6431,
  kCmdRestoreLastUrls = 6013,
  kCmdOpenLastUrls = 6014,
  kIdRestoreTimer = 4,
  kMsgPaneModePage = 1224,
  kTradeDesktopId = 3,
  kReportDesktopId = 2,           // the report desktop, while the login gives the report service
  kCmdFirstReportModulePage = 6275,  // .. 6281: module pages 8-14 on the report desktop
  kCmdMatchColorSet0 = 6287,      // the report desktop's colour style: 0 / 2
  kCmdMatchColorSet1 = 6288,
  kMsgMatchStyleChanged = 0x60B,  // to every window of the frame: the report desktop's style is shown
  kCmdLastReportModulePage = 6281,
  kCmdReportMenu = 7006,          // the menu bar's place of the report service's pages
  kHelpPaneId = 6704,             // the help pane: the explorer
  kCmdToggleHelpPane = 6255,
  kCmdSidePaneClosed = 741,       // to the help pane's window: a side pane closed
  kCmdToggleCustomBar1 = 6215,    // show or hide custom toolbar 1 (6216: 2)
  kCmdToggleCustomBar2 = 6216,
  kCmdSymbolEnter = 5014,         // what the symbol box's text does: open it in the view
  kCmdSymbolSearch = 5015,
  kCmdSymbolPage1 = 5016,         // the symbol's page of mode 1 or 0
  kCmdSymbolPage0 = 5017,
  kCmdSymbolEnterLink = 5018,
  kCmdSymbolEntry = 6479,         // the symbol box's text, as Enter in it
  kIdGroupToolBar = 1013,         // the trade desktop's "GroupView" toolbar
  kIdGroupPictures = 1014,        // its buttons' pictures
  kCmdFirstTradeGroup = 500,      // 500 + n shows trade group n (0..14)
  kCmdLastTradeGroup = 514,
  kCmdShowTradeDesktop = 6469,
  kMsgSelectTradeGroup = 0x5C2,   // wParam a group command, lParam the tab        // wParam a pane mode 1..16: a new page starting with that pane
  kIdFavoritesBar = 25347,        // the favourites bar and its caption string
  kCmdFavoriteFirst = 25311,      // .. 25340: the shown group's entries
  kCmdFavoriteLast = 25340,
  kCmdFavoriteGroups = 25341,
  kCmdFavoritesMenu = 25342,
  kCmdAddFavorite = 25343,
  kIdFavoriteGroupCombo = 25348,
  kCmdOrganizeFavorites = 25350,
  kCmdOrganizeFavorites2 = 25356,
  kCmdNewFavoriteGroup = 25352,      // the favourites menu (25342's drop-down, menu 25351)
  kCmdRenameFavoriteGroup = 25353,
  kCmdDeleteFavoriteGroup = 25354,
  kCmdOrderFavoriteGroups = 25355,
  kIdFavoritesMenu = 25351,
  kCmdToggleFavoritesBar = 6217,
  kMsgFavoritesChanged = 0x5C6,
  kMsgShowFavoriteGroup = 0x5C7,  // to the frame itself: the favourites bar shows group wParam
  // The order channel: wParam a code, lParam what the code says.
  kMsgOrder = 0x537,
  // Frame actions (wParam): 0 the login's notice, 1 the help pane for the document kind, 2 the
  // bar layout loaded again, 3 the full-screen mode of the last close, 4 the menus and bars built
  // again from the configuration a login delivered.
  kMsgFrameAction = 0x5B1,
  kFrameActionNotice = 0,
  kFrameActionHelpPane = 1,
  kFrameActionReloadBars = 2,
  kFrameActionDisplayMode = 3,
  kFrameActionLoginBars = 4,
  // Frame commands from outside (the session window, the mini window's pop-ups, the trade
  // windows): wParam an action (kOutside*), lParam its argument.
  kMsgOutsideCommand = 0x40C,
  // The quote library's data notice, relayed by the stock manager: wParam its kind, lParam its
  // record (valid during the call).
  kMsgDataNotice = 0x464,
};

// Whether the session window runs a command (the maintained-account settings among its ids are
// the frame's).
inline bool IsSessionWindowCommand(UINT id) {
  return id >= kCmdFirstSessionWindowCommand && id <= kCmdLastSessionWindowCommand && id != kCmdMaintenanceAccount;
}

// The codes of the order channel (kMsgOrder).
enum : int {
  kOrderCodeQuickReport = -22,    // a COrder for the page's quick-report pane (the frame owns it)
  kOrderCodeTradeSettings = -19,  // the trade settings
  kOrderCodeSymbolEntry = -18,    // a COrder whose symbol goes into the symbol box (owned)
  kOrderCodeTradeDesktop = -11,   // a COrder for the trade desktop (owned)
  kOrderCodeShowGroup = -10,      // a CTradeGroupRequest (owned): the trade desktop's group
  kOrderCodeOneOrder = -1,        // a COrder for the active trade pane (owned)
};

// What 0x537 with code -10 asks: kind 0 or 5 the first trade group, 1-3 or 6 the second; mode 2
// only tells the session window that the order cannot be placed here.
struct CTradeGroupRequest {
  int nKind = 0;
  int nMode = 0;
};
