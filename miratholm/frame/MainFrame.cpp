// The main frame's window: its message map, its window class, its creation and end, its timers
// and idle update, and the commands it hands the session window.
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/TradeBook.h"
#include "miratholm/news/NewsBar.h"
#include "miratholm/trade/reports/MatchReportBar.h"
#include "miratholm/frame/BarsMgr.h"
#include "miratholm/frame/GoxToolBar.h"
#include "miratholm/frame/ToolbarButtonsSheet.h"
#include "miratholm/frame/NewsEmbed.h"
#include "miratholm/frame/PluginColorService.h"
#include "miratholm/common/controls/CCheckListDlg.h"
#include "miratholm/frame/MainFrameServices.h"
#include "clientlibs/GoxLog/GoxLog.h"
#include "miratholm/layout/CMainDockingPaneManager.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/text/StringUtil.h"
#include "miratholm/layout/CPageNoMap.h"
#include "miratholm/docview/CChildFrame.h"
#include "miratholm/trade/lomb/CLombView.h"
#include "miratholm/docview/CTradeLayoutDoc.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CgoxDocTemplate.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/docview/DocViewHost.h"
#include "miratholm/docview/SystemPages.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/layout/CPageFileDlgs.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/quotepane/CQuotePaneWnd.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/codepage.h"
#include "miratholm/layout/settings/sheets/CSysparamDlg.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/resstrings.h"
#include "platform/xml/msxml.h"

IMPLEMENT_DYNCREATE(CMainFrame, CXTPMDIFrameWnd)

static const UINT s_nQuoteTradeOfferMsg = QuoteTradeOfferMessage();

BEGIN_MESSAGE_MAP(CMainFrame, CXTPMDIFrameWnd)
  ON_MESSAGE(WM_PANE_MODE_CHANGED, OnPaneToolsNotice)
  ON_WM_GETMINMAXINFO()
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_CLOSE()
  ON_WM_SYSCOMMAND()
  ON_WM_TIMER()
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
  ON_COMMAND(kCmdToggleStatusBar, OnToggleStatusBar)
  ON_UPDATE_COMMAND_UI(kCmdToggleStatusBar, OnUpdateToggleStatusBar)
  ON_COMMAND(kCmdExit, OnExit)
  ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
  ON_UPDATE_COMMAND_UI(kIdStatusClock, OnUpdateClockPane)
  ON_COMMAND(kCmdSystemParameters, OnSystemParameters)
  ON_COMMAND(kCmdCASite, OnCASite)
  ON_COMMAND(kCmdSettingsChanged, OnSettingsChanged)
  ON_COMMAND_RANGE(kCmdFirstDesktop, kCmdLastDesktop, OnDesktopCommand)
  ON_COMMAND_RANGE(kCmdFirstColorSet, kCmdLastColorSet, OnColorSet)
  ON_COMMAND(kCmdUpDownColor, OnUpDownColor)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdFirstColorSet, kCmdLastColorSet, OnUpdateColorSet)
  ON_MESSAGE(WM_GOX_SETSYMBOL, OnShowSymbol)
  ON_MESSAGE(kMsgOpenViewUrl, OnOpenViewUrl)
  ON_MESSAGE(WM_GOX_RECALCBARS, OnViewSized)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdFirstDesktop, kCmdLastDesktop, OnUpdateDesktopCommand)
  ON_COMMAND_RANGE(kRecentFirstCommand, kRecentLastCommand, OnRecentItem)
  ON_MESSAGE(WM_XTP_INITCOMMANDSPOPUP, OnInitCommandsPopup)
  ON_COMMAND(kCmdFullScreen, OnFullScreen)
  ON_COMMAND(kCmdFullScreenNoToolBar, OnFullScreenNoToolBar)
  ON_COMMAND_RANGE(kCmdFullScreenMinimize, kCmdFullScreenClose, OnFullScreenToolBarCommand)
  ON_COMMAND(kCmdImportPagePackage, OnImportPagePackage)
  ON_COMMAND(kCmdExportPages, OnExportPages)
  ON_COMMAND(kCmdExportSymbolLists, OnExportSymbolLists)
  ON_COMMAND(kCmdImportSymbolLists, OnImportSymbolListPackage)
  ON_COMMAND(CMainFrame::kCmdExportUserFiles, OnExportUserFiles)
  ON_COMMAND(CMainFrame::kCmdImportUserFiles, OnImportUserFiles)
  ON_COMMAND(kCmdEditCommonPages, OnEditCommonPages)
  ON_COMMAND_RANGE(kCmdFirstCommonPage, kCmdLastCommonPage, OnCommonPage)
  ON_COMMAND(kCmdNewPage, OnNewPage)
  ON_COMMAND(kCmdCopyAsUserPage, OnCopyAsUserPage)
  ON_UPDATE_COMMAND_UI(kCmdCopyAsUserPage, OnUpdateCopyAsUserPage)
  ON_COMMAND(kCmdResetSystemFiles, OnResetSystemFiles)
  ON_UPDATE_COMMAND_UI(kCmdResetSystemFiles, OnUpdateResetSystemFiles)
  ON_COMMAND(kCmdOpenPageFile, OnOpenPageFile)
  ON_COMMAND(kCmdSaveLink, OnSaveLink)
  ON_COMMAND(kCmdPageFileManager, OnPageFileManager)
  ON_MESSAGE(kMsgPaneModePage, OnNewPaneModePage)
  ON_COMMAND(kCmdRestoreLastUrls, OnRestoreLastUrls)
  ON_COMMAND(kCmdOpenLastUrls, OnOpenLastUrls)
  ON_COMMAND_RANGE(kCmdFirstTradeGroup, kCmdLastTradeGroup, OnTradeGroup)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdFirstTradeGroup, kCmdLastTradeGroup, OnUpdateTradeGroup)
  ON_MESSAGE(kMsgSelectTradeGroup, OnSelectTradeGroupMsg)
  ON_COMMAND(kCmdShowTradeDesktop, OnShowTradeDesktop)
  ON_COMMAND(kCmdToggleHelpPane, OnToggleHelpPane)
  ON_UPDATE_COMMAND_UI(kCmdToggleHelpPane, OnUpdateToggleHelpPane)
  ON_MESSAGE(WM_GOX_SETLIST, OnShowList)
  ON_COMMAND_RANGE(6270, 6271, OnTradeGroupTabCommand)
  ON_COMMAND(kIdSymbolCombo, OnSymbolComboExecute)
  ON_COMMAND(kCmdSymbolEntry, OnSymbolEntryCommand)
  ON_COMMAND_RANGE(kCmdSymbolEnter, kCmdSymbolPage0, OnSymbolButton)
  ON_COMMAND(kCmdCustomizeToolBars, OnCustomizeToolBars)
  ON_COMMAND_RANGE(kCmdToggleCustomBar1, kCmdToggleCustomBar2, OnToggleCustomToolBar)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdToggleCustomBar1, kCmdToggleCustomBar2, OnUpdateToggleCustomToolBar)
  ON_COMMAND_RANGE(kCmdFavoriteFirst, kCmdFavoriteLast, OnFavoriteEntry)
  ON_COMMAND_RANGE(kFirstBookmarkPopupId, kLastBookmarkPopupId, OnFavoritePopupEntry)
  ON_COMMAND(kIdFavoriteGroupCombo, OnFavoriteGroupChosen)
  ON_NOTIFY_EX_RANGE(CBN_XTP_EXECUTE, kIdFavoriteGroupCombo, kIdFavoriteGroupCombo, OnFavoriteGroupExecute)
  ON_NOTIFY_EX_RANGE(CBN_XTP_EXECUTE, CGoxToolBar::kListCategoryCombo, CGoxToolBar::kListButton, OnSymbolListChooser)
  ON_UPDATE_COMMAND_UI_RANGE(CGoxToolBar::kListCategoryCombo, CGoxToolBar::kListButton, OnUpdateAlwaysEnabled)
  ON_MESSAGE(kMsgShowFavoriteGroup, OnShowFavoriteGroup)
  ON_COMMAND(kCmdToggleFavoritesBar, OnToggleFavoritesBar)
  ON_UPDATE_COMMAND_UI(kCmdToggleFavoritesBar, OnUpdateToggleFavoritesBar)
  ON_COMMAND(kCmdAddFavorite, OnAddFavorite)
  ON_COMMAND(kCmdOrganizeFavorites, OnOrganizeFavorites)
  ON_COMMAND(kCmdOrganizeFavorites2, OnOrganizeFavorites)
  ON_UPDATE_COMMAND_UI(kCmdAddFavorite, OnUpdateFavoriteGroupCommand)
  ON_UPDATE_COMMAND_UI(kCmdOrganizeFavorites, OnUpdateFavoriteGroupCommand)
  ON_UPDATE_COMMAND_UI(kCmdOrganizeFavorites2, OnUpdateFavoriteGroupCommand)
  ON_COMMAND(kCmdNewFavoriteGroup, OnNewFavoriteGroup)
  ON_COMMAND(kCmdRenameFavoriteGroup, OnRenameFavoriteGroup)
  ON_COMMAND(kCmdDeleteFavoriteGroup, OnDeleteFavoriteGroup)
  ON_COMMAND(kCmdOrderFavoriteGroups, OnOrderFavoriteGroups)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdRenameFavoriteGroup, kCmdOrderFavoriteGroups, OnUpdateFavoriteGroupCommand)
  ON_MESSAGE(kMsgFavoritesChanged, OnFavoritesChanged)
  ON_MESSAGE(kMsgInspectChart, OnInspectChart)
  ON_COMMAND_RANGE(kCmdFirstDrawTool, kCmdLastDrawTool, OnDrawToolCommand)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdFirstDrawTool, kCmdLastDrawTool, OnUpdateDrawToolCommand)
  ON_COMMAND_RANGE(kCmdFirstToolGroup, kCmdLastToolGroup, OnToolGroupCommand)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdFirstToolGroup, kCmdLastToolGroup, OnUpdateToolGroupCommand)
  ON_MESSAGE(WM_SHOW_NEWS_ARTICLE, OnShowNewsArticle)
  ON_MESSAGE(WM_SHOW_STOCK_NEWS_ARTICLE, OnShowStockNewsArticle)
  ON_COMMAND_RANGE(kCmdSessionLogViewer, kCmdSessionCommLogTrade, OnSessionCommand)
  ON_COMMAND_RANGE(kCmdSessionScheduler, kCmdSessionScheduler, OnSessionCommand)
  ON_COMMAND(kCmdFrameQuickTrade, OnQuickTrade)
  ON_COMMAND(kCmdNewsEmbed, OnNewsEmbed)
  ON_UPDATE_COMMAND_UI(kCmdNewsEmbed, OnUpdateAlwaysEnabled)
  ON_MESSAGE(kMsgNewsEmbedPage, OnNewsEmbedPage)
  ON_COMMAND_RANGE(1922, 1922, OnSessionCommand)  // the message list
  // Login of another trade account (6422) and the same through the trade password dialog (11069):
  // the session's trade connection module runs them.
  ON_COMMAND_RANGE(6422, 6422, OnSessionCommand)
  ON_COMMAND_RANGE(11069, 11069, OnSessionCommand)
  ON_COMMAND(kCmdAutoPlay, OnAutoPlayCommand)
  ON_COMMAND(kCmdEscape, OnEscapeCommand)
  ON_COMMAND(kCmdClosePreview, OnClosePreview)
  ON_COMMAND(kCmdLogout, OnLogout)
  ON_UPDATE_COMMAND_UI(kCmdLogout, OnUpdateLogout)
  ON_COMMAND_RANGE(kCmdLinkSymbolPage1, kCmdLinkSymbolPage0, OnLinkCommand)
  ON_COMMAND_RANGE(kCmdLinkSymbolUrl, kCmdLinkSymbolUrl, OnLinkCommand)
  ON_MESSAGE(kMsgOrder, OnOrderMessage)
  ON_MESSAGE(kMsgStockMgrNotice, OnStockMgrNotice)
  ON_MESSAGE(kMsgDataNotice, OnDataNotice)
  ON_MESSAGE(kMsgPushMessage, OnPushMessage)
  ON_COMMAND_RANGE(kCmdExcelQuote, kCmdExcelHist, OnExcelExport)
  // The trade panes (TradePaneFrame.cpp, OrderHandOff.cpp).
  ON_MESSAGE(XTPWM_DOCKINGPANE_NOTIFY, OnDockingPaneNotify)
  ON_REGISTERED_MESSAGE(s_nQuoteTradeOfferMsg, OnQuoteTradeOffer)
  ON_MESSAGE(kMsgOrderBasket, OnOrderBasket)
  ON_MESSAGE(kMsgOrderSent, OnOrderSent)
  ON_MESSAGE(kMsgHandOver, OnHandOver)
  ON_MESSAGE(kMsgTradePaneLogin, OnTradePaneLogin)
  ON_MESSAGE(kMsgTradeStatusAction, OnTradeStatusAction)
  ON_COMMAND(kCmdToggleTradePane, OnToggleTradePaneCmd)
  ON_COMMAND(kCmdToggleReportPane, OnToggleReportPaneCmd)
  ON_UPDATE_COMMAND_UI(kCmdToggleTradePane, OnUpdateTradePaneSwitch)
  ON_UPDATE_COMMAND_UI(kCmdToggleReportPane, OnUpdateTradePaneSwitch)
  ON_COMMAND_RANGE(kCmdDockOrderTop, kCmdDockReportBottom, OnDockTradePaneCmd)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdDockOrderTop, kCmdDockReportBottom, OnUpdateDockTradePane)
  ON_MESSAGE(kMsgAccountSwitching, OnAccountSwitching)
  ON_MESSAGE(kMsgAccountSwitched, OnAccountSwitched)
  ON_COMMAND(kCmdTradeSettings, OnTradeSettings)
  ON_COMMAND(kCmdTradeSafety, OnTradeSafety)
  ON_COMMAND(kCmdShowTradeBook, OnShowTradeBook)
  ON_COMMAND(kCmdNewsBarSettings, OnNewsBarSettings)
  ON_COMMAND(kCmdToggleNewsBar, OnToggleNewsBar)
  ON_UPDATE_COMMAND_UI(kCmdToggleNewsBar, OnUpdateToggleNewsBar)
  ON_COMMAND(kCmdMatchReportBar, OnToggleMatchReportBar)
  ON_UPDATE_COMMAND_UI(kCmdMatchReportBar, OnUpdateToggleMatchReportBar)
  ON_COMMAND(kCmdMatchReportSettings, OnMatchReportBarSettings)
  ON_COMMAND(kCmdAdapterAddresses, OnAdapterAddresses)
  ON_UPDATE_COMMAND_UI(kCmdAdapterAddresses, OnUpdateLoggedInCommand)
  ON_COMMAND(kCmdMaintenanceAccount, OnMaintenanceAccount)
  ON_UPDATE_COMMAND_UI(kCmdMaintenanceAccount, OnUpdateLoggedInCommand)
  ON_COMMAND(kCmdGroupOrderSettings, OnGroupOrderSettings)
  ON_UPDATE_COMMAND_UI(kCmdGroupOrderSettings, OnUpdateGroupOrderSettings)
  ON_COMMAND_RANGE(kCmdFirstOrderCommand, kCmdLastOrderCommand, OnOrderCommand)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdFirstOrderCommand, kCmdLastOrderCommand, OnUpdateOrderCommand)
  ON_NOTIFY_EX_RANGE(CBN_XTP_EXECUTE, 6705, 6799, OnTradeMenuExecute)
  ON_UPDATE_COMMAND_UI_RANGE(6705, 6799, OnUpdateTradeMenu)
  ON_COMMAND(6799, OnTradeMenuButton)
  ON_UPDATE_COMMAND_UI_RANGE(6911, 6913, OnUpdateTradeMenu)
  ON_COMMAND(6265, OnFloatingOrderCommand)
  ON_COMMAND_RANGE(kCmdFirstReportModulePage, kCmdLastReportModulePage, OnReportModulePage)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdFirstReportModulePage, kCmdLastReportModulePage, OnUpdateReportModulePage)
  ON_COMMAND_RANGE(kCmdMatchColorSet0, kCmdMatchColorSet1, OnMatchColorSet)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdMatchColorSet0, kCmdMatchColorSet1, OnUpdateMatchColorSet)
  ON_COMMAND_RANGE(kCmdFrameAlertSetup, kCmdFrameChangeLoginPassword, OnSessionWindowCommand)
  ON_COMMAND(6419, OnSymbolColors)
  ON_COMMAND(6420, OnFieldColors)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdFrameAlertSetup, kCmdFrameChangeLoginPassword, OnUpdateSessionWindowCommand)
  ON_MESSAGE(WM_PAGE_BROADCAST_SYMBOL, OnPageBroadcastSymbol)
  ON_COMMAND_RANGE(kCmdFirstFunctionItem, kCmdLastFunctionItem, OnFunctionItem)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdFirstFunctionItem, kCmdLastFunctionItem, OnUpdateFunctionItem)
  ON_COMMAND_RANGE(kCmdFirstSymbolItem, kCmdLastSymbolItem, OnSymbolItem)
  ON_COMMAND_RANGE(kCmdFirstSymbolItem + kSymbolItemRunOffset, kCmdLastSymbolItem + kSymbolItemRunOffset, OnSymbolItemRun)
  ON_COMMAND_RANGE(kCmdLinkPage1, kCmdLinkPage0, OnLinkPageCommand)
  ON_COMMAND(kCmdComponentList, OnComponentListCommand)
  ON_COMMAND_RANGE(kCmdLinkList, kCmdLinkList, OnLinkMenuUrlCommand)
  ON_COMMAND_RANGE(kCmdLinkMenuUrl1, kCmdLinkMenuUrl2, OnLinkMenuUrlCommand)
  // The bars' controls and the function toolbars (MainFrameControls.cpp, FunctionToolbars.cpp).
  ON_MESSAGE(WM_XTP_CREATECONTROL, OnCreateControl)
  ON_COMMAND_RANGE(5031, 5039, OnPopupControlCommand)
  ON_COMMAND_RANGE(5041, 5041, OnPopupControlCommand)
  ON_COMMAND_RANGE(6257, 6260, OnPopupControlCommand)
  ON_COMMAND_RANGE(6268, 6268, OnPopupControlCommand)
  ON_COMMAND_RANGE(6290, 6290, OnPopupControlCommand)
  ON_COMMAND_RANGE(25342, 25342, OnPopupControlCommand)
  ON_UPDATE_COMMAND_UI_RANGE(5031, 5039, OnUpdatePopupControl)
  ON_UPDATE_COMMAND_UI_RANGE(5041, 5041, OnUpdatePopupControl)
  ON_UPDATE_COMMAND_UI_RANGE(6257, 6260, OnUpdatePopupControl)
  ON_UPDATE_COMMAND_UI_RANGE(6268, 6268, OnUpdatePopupControl)
  ON_UPDATE_COMMAND_UI_RANGE(6290, 6290, OnUpdatePopupControl)
  ON_UPDATE_COMMAND_UI_RANGE(25342, 25342, OnUpdatePopupControl)
  ON_COMMAND_RANGE(7101, 7102, OnPopupControlCommand)
  ON_UPDATE_COMMAND_UI_RANGE(7101, 7102, OnUpdatePopupControl)
  // Carried out by the bars' own controls and pop-ups: always offered.
  ON_UPDATE_COMMAND_UI(6150, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI_RANGE(5012, 5017, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(6286, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI_RANGE(6450, 6458, OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI_RANGE(7130, 7145, OnUpdateAlwaysEnabled)
  ON_COMMAND_RANGE(20001, 24000, OnFavoriteFileItem)
  ON_COMMAND_RANGE(24001, 25000, OnUserIdItem)
  ON_UPDATE_COMMAND_UI_RANGE(24001, 25000, OnUpdateUserIdItem)
  ON_COMMAND(kCmdUserIdList, OnUserIdList)
  ON_UPDATE_COMMAND_UI(kCmdUserIdList, OnUpdateUserIdList)
  ON_COMMAND_RANGE(6211, 6214, OnToggleFunctionToolBar)
  ON_COMMAND_RANGE(6222, 6222, OnToggleFunctionToolBar)
  ON_UPDATE_COMMAND_UI_RANGE(6211, 6214, OnUpdateToggleFunctionToolBar)
  ON_UPDATE_COMMAND_UI_RANGE(6222, 6222, OnUpdateToggleFunctionToolBar)
  ON_COMMAND_RANGE(CMainFrame::kCmdShowMenuBar, CMainFrame::kCmdShowSymbolBar, OnSymbolBarCommand)
  ON_UPDATE_COMMAND_UI_RANGE(CMainFrame::kCmdShowMenuBar, CMainFrame::kCmdShowSymbolBar, OnUpdateSymbolBarCommand)
  // The smaller frame commands (MainFrameCommands2.cpp).
  ON_COMMAND(kCmdFirstMenu1950Page, OnFirstMenu1950Page)
  ON_COMMAND_RANGE(kCmdStockPageFirst, kCmdStockPageLast, OnStockPage)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdStockPageFirst, kCmdStockPageLast, OnUpdateStockPage)
  ON_COMMAND(kCmdSymbolListEditor, OnSymbolListEditor)
  ON_COMMAND(kCmdTitleListEditor, OnTitleListEditor)
  ON_COMMAND(kCmdFuturesPasswordPage, OnFuturesPasswordPage)
  ON_UPDATE_COMMAND_UI(kCmdFuturesPasswordPage, OnUpdateFuturesPasswordPage)
  ON_COMMAND(kCmdFavoritesMainPage, OnFavoritesMainPage)
  ON_UPDATE_COMMAND_UI(kCmdFavoritesMainPage, OnUpdateAlwaysEnabled)
  ON_COMMAND(kCmdApplicationContent, OnApplicationContent)
  ON_COMMAND(kCmdFunctionKeyList, OnFunctionKeyList)
  ON_COMMAND(kCmdPageNumbers, OnPageNumbers)
  ON_COMMAND(kCmdLoginServerCall21, OnLoginServerCall21)
  ON_UPDATE_COMMAND_UI(kCmdLoginServerCall21, OnUpdateLoginServerCall21)
  ON_COMMAND(kCmdBrowserStartPage, OnBrowserStartPage)
  ON_COMMAND(kCmdLoginServerCall22, OnLoginServerCall22)
  ON_COMMAND(kCmdReportMainPage, OnReportMainPage)
  ON_COMMAND_RANGE(kCmdMiniWindow, kCmdHideAllWindows, OnViewStateCommand)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdMiniWindow, kCmdHideAllWindows, OnUpdateAlwaysEnabled)
  ON_COMMAND_RANGE(kCmdNewFrame1, kCmdNewFrame2, OnNewFrameCommand)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdNewFrame1, kCmdNewFrame2, OnUpdateAlwaysEnabled)
  ON_MESSAGE(kMsgFrameAction, OnFrameAction)
  // Frame commands from outside, the desktop keys and the pane commands (FrameOutsideCommands.cpp,
  // DesktopCommands.cpp).
  ON_MESSAGE(kMsgOutsideCommand, OnOutsideCommand)
  ON_COMMAND_RANGE(9242, 9252, OnDesktopKeyCommand)
  ON_COMMAND_RANGE(9254, 9262, OnDesktopKeyCommand)
  ON_COMMAND(6252, OnPaneContextMenu)
  ON_COMMAND(6256, OnDockHelpPane)
  ON_UPDATE_COMMAND_UI(6256, OnUpdateDockHelpPane)
  ON_COMMAND(6261, OnPaneFrameCommand)
END_MESSAGE_MAP()

namespace {

constexpr UINT kSessionLogoutCommand = 1941;  // the session window's logout (login when nobody is in)
constexpr UINT kIdsLogoutItem = 58201;        // "登出(&G)"
constexpr UINT kIdsLoginItem = 58202;         // "登入(&I)"

}  // namespace

CMainFrame::CMainFrame() { m_symbolPool.SetRange(kCmdFirstSymbolItem, kCmdLastSymbolItem); }
CMainFrame::~CMainFrame() {
  // A frame deleted without its window's destruction hears no more of modal dialogs either.
  SetModalDialogWatcher(this, nullptr);
}

int CMainFrame::FindMainFrameIndex(HWND hWnd) {
  if (!hWnd || !::IsWindow(hWnd)) return 0;
  char name[64] = {};
  if (::GetClassNameA(hWnd, name, sizeof name) <= 0) return 0;
  if (strcasecmp(name, kClassName) != 0) return 0;
  return static_cast<int>(::GetWindowLongA(hWnd, 0));
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style &= ~static_cast<LONG>(FWS_ADDTOTITLE);
  cs.style |= WS_CLIPCHILDREN;
  if (!CXTPMDIFrameWnd::PreCreateWindow(cs)) return FALSE;
  WNDCLASSA wc{};
  if (!cs.lpszClass || !::GetClassInfoA(AfxGetInstanceHandle(), cs.lpszClass, &wc)) {
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  }
  wc.cbWndExtra = 4;  // the frame index
  wc.lpszClassName = kClassName;
  AfxRegisterClass(&wc);  // a class already registered stays as it is
  cs.lpszClass = kClassName;
  return TRUE;
}

BOOL CMainFrame::CreateFrame(const CRect& rect) {
  return Create(nullptr, ACP("米拉松看盤"), WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, rect);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpcs) {
  if (CXTPMDIFrameWnd::OnCreate(lpcs) == -1) return -1;
  ::SetWindowLongA(m_hWnd, 0, m_nFrameIndex);
  CreatePluginColorService();
  // The older generation's settings first: the command bars read theirs from here on.
  MigrateOldRegistryKey();
  m_pToolMgr = std::make_unique<CToolMgr>();
  if (!m_pToolMgr->CreateTools(this)) return -1;
  // A page's tab changing its mode moves the drawing tool between the charts of its panes.
  if (::GetPaneToolHost() == nullptr) {
    SetPaneToolHost(GetPaneToolHost());
    InstallPaneToolServices();
  }
  if (!CreateCommandBars()) return -1;
  if (!m_wndStatusBar.CreateBar(this)) return -1;
  m_wndStatusBar.SetClockSource([this] { return GetClockTime(); });
  if (!CreateNewsBar()) return -1;
  if (!CreateMatchReportBar()) return -1;
  if (!m_wndInspectBar.Create(this, CInspectBar::kIdCaption, CInspectBar::kIdBar, 0, 15)) return -1;
  if (!CreateNoticeBar()) return -1;
  if (!CreateAlertBar()) return -1;
  ShowUserMenusNote();
  m_wndStatusBar.SetClock(GetClockTime());
  // The idle timer runs only while a modal dialog is up (its loop gives the frame no idle time);
  // otherwise the frame's idle update does its work after each message.
  SetModalDialogWatcher(this, [](const void* key, int depth) {
    auto* frame = const_cast<CMainFrame*>(static_cast<const CMainFrame*>(key));
    if (!frame->GetSafeHwnd()) return;
    if (depth > 0 && !frame->m_nIdleTimer) frame->m_nIdleTimer = frame->SetTimer(kIdIdleTimer, 250, nullptr);
    if (depth == 0 && frame->m_nIdleTimer) {
      frame->KillTimer(frame->m_nIdleTimer);
      frame->m_nIdleTimer = 0;
    }
  });
  if (GetModalDialogDepth() > 0) m_nIdleTimer = SetTimer(kIdIdleTimer, 250, nullptr);
  ReloadQuickCodes();
  m_bLoginSeen = VornIsLogin();
  LoadRecentList();
  if (!CreateHelpPaneManager()) return -1;
  if (!CreateDesktops()) return -1;
  AttachStockMgrNotices();
  if (!CreateDesktopHtmlCtrls()) {
    GoxMainLog()(GOXLOG_ERROR).Write("InitHtmlCtrl fail");
    return -1;
  }
  if (!InstallTradePanes()) return -1;
  return 0;
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kIdIdleTimer) {
    // A modal dialog's own message loop gives the frame no idle time: the timer asks for the
    // command states meanwhile (the toolbars and the clock keep up).
    if (GetModalDialogDepth() > 0) UpdateIdleUI(TRUE);
    FollowLoginStateNow();
    FollowUserFolderNow();
    return;
  }
  if (nIDEvent == kIdRestoreTimer) {
    PostMessage(WM_COMMAND, kCmdRestoreLastUrls, 0);
    return;
  }
  if (nIDEvent == kIdAutoPlayTimer) {
    OnAutoPlayTimer();
    return;
  }
  CXTPMDIFrameWnd::OnTimer(nIDEvent);
}

// The session window owns these dialogs (one set for every frame); it shows them itself.
void CMainFrame::OnSessionCommand(UINT nID) {
  if (m_hSession && ::IsWindow(m_hSession)) ::SendMessageA(m_hSession, WM_COMMAND, MAKEWPARAM(nID, 0), 0);
}

// The session window runs the logout under its own modal guard, and the login when nobody is in
// (the session ended, say by a login of the same user elsewhere): the item stays available.
void CMainFrame::OnLogout() { OnSessionCommand(kSessionLogoutCommand); }

void CMainFrame::OnUpdateLogout(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  CString text;
  if (text.LoadString(IsSessionLoggedIn() ? kIdsLogoutItem : kIdsLoginItem)) pCmdUI->SetText(text);
}

void CMainFrame::UpdateIdleUI(BOOL bFull) {
  if (!IsWindowEnabled()) return;
  if (bFull) {
    SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    return;
  }
  m_wndStatusBar.SetClock(GetClockTime());
  if (m_pToolMgr) m_pToolMgr->RefreshToolWindow();
  FollowActivePaneInSymbolCombos();
  // A login or logout, and text typed into the symbol box, come by messages: their idle time
  // follows them at once, with no timer polling for them meanwhile.
  FollowLoginStateNow();
}

void CMainFrame::FollowLoginStateNow() {
  const BOOL wasLoggedIn = m_bLoginSeen;
  FollowLoginState(VornIsLogin());
  if (wasLoggedIn != m_bLoginSeen) OnUpdateFrameTitle(TRUE);
}

std::time_t CMainFrame::GetClockTime() const {
  const std::time_t t = m_clockSource ? m_clockSource() : 0;
  return t > 0 ? t : std::time(nullptr);
}

void CMainFrame::OnUpdateClockPane(CCmdUI* pCmdUI) {
  m_wndStatusBar.SetClock(GetClockTime());
  pCmdUI->Enable(TRUE);
}

// The session window keeps the quick-trade windows (at most five; before login it says so).
void CMainFrame::OnQuickTrade() {
  if (m_hSession && ::IsWindow(m_hSession))
    ::SendMessageA(m_hSession, kMsgFrameToSessionQuickTrade, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMainFrame::OnToggleStatusBar() {
  m_bStatusBarVisible = !m_bStatusBarVisible;
  m_wndStatusBar.ShowWindow(m_bStatusBarVisible ? SW_SHOW : SW_HIDE);
  RecalcLayout();
}

void CMainFrame::OnUpdateToggleStatusBar(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bStatusBarVisible ? 1 : 0); }

void CMainFrame::OnExit() { PostMessage(WM_CLOSE); }

void CMainFrame::OnSysCommand(UINT nID, LPARAM lParam) {
  m_wndStatusBar.HideTip();
  CXTPMDIFrameWnd::OnSysCommand(nID, lParam);
}

void CMainFrame::OnClose() {
  m_bClosing = TRUE;
  if (CloseEndsPrintPreview()) {
    m_bClosing = FALSE;
    return;
  }
  // The session window decides: the only frame's close ends the program after a question, one
  // of several asks whether the others go too. It may run a modal question meanwhile, so the
  // window is checked before the object is touched again.
  if (m_hSession != nullptr && ::IsWindow(m_hSession)) {
    const HWND self = m_hWnd;
    const LRESULT answer = ::SendMessageA(m_hSession, kMsgFrameToSessionCloseQuery, reinterpret_cast<WPARAM>(self), 0);
    if (!::IsWindow(self)) return;
    if (answer != kCloseAnswerFrame) {
      m_bClosing = FALSE;
      return;
    }
  }
  // The changed pages are asked about before anything closes: a refused save keeps the frame
  // open, and the session hears that this frame did not go. They come before the settings, so
  // that a page saved at the question is the desktop's last page for the next start.
  for (int i = 0; m_pPageTemplate != nullptr && i < m_pPageTemplate->GetGoxDocCount(); ++i) {
    if (m_pPageTemplate->GetGoxDoc(i)->SaveModified()) continue;
    m_bClosing = FALSE;
    if (m_hSession != nullptr && ::IsWindow(m_hSession)) ::PostMessageA(m_hSession, kMsgFrameClosedToSession, 0, 0);
    return;
  }
  SaveDisplayMode();
  SetFullScreenMode(0);
  SwitchDesktopBars(0, FALSE);
  SaveFavoritesBarState();
  SaveSettings();
  CXTPMDIFrameWnd::OnClose();
}

void CMainFrame::OnDestroy() {
  SetModalDialogWatcher(this, nullptr);
  if (m_nIdleTimer) KillTimer(m_nIdleTimer);
  if (m_nRestoreTimer) KillTimer(m_nRestoreTimer);
  m_nIdleTimer = m_nRestoreTimer = 0;
  if (m_pRestoreDlg) {
    if (m_pRestoreDlg->GetSafeHwnd()) m_pRestoreDlg->DestroyWindow();
    m_pRestoreDlg.reset();
    DecModalDialogDepth();
  }
  StopAutoPlay();
  m_menus.StopFavoritesWatcher();
  DestroyAlertBar();
  DestroyNewsArticle();
  DestroyNoticeBar();
  CloseDesktops();
  DetachStockMgrNotices();
  DestroyDesktopHtmlCtrls();
  RemoveTradePanes();
  DestroyHelpPaneManager();
  SaveRecentList();
  // The session window hears of it last: it may end the session from here.
  if (m_onDestroyed) m_onDestroyed(m_hWnd);
  m_wndStatusBar.DestroyWindow();
  ReleasePluginColorService();
  CXTPMDIFrameWnd::OnDestroy();
}

std::string CMainFrame::BuildTitle(const std::string& title, const std::string& versionLabel,
                                   const std::string& version, const std::string& login, int desktops,
                                   int activeDesktop) {
  std::string s = title + " [" + versionLabel + " " + version + "][" + login + "]";
  if (desktops >= 2) s += "[" + std::to_string(activeDesktop + 1) + "]";
  return s;
}

HWND CreateMiratMainFrame(const CMainFrameInit& init) {
  auto* frame = new CMainFrame;
  frame->SetFrameIndex(init.frameIndex);
  frame->SetUserConfiguration(init.userConfigXml, init.authority);
  frame->SetDestroyHandler(init.onDestroyed);
  frame->SetSessionWindow(init.sessionWnd);
  frame->SetClockSource(init.clock);
  if (!frame->CreateFrame(init.rect)) return nullptr;  // a failed creation deletes the frame
  if (init.loginState >= 0) frame->GetMainStatusBar()->SetConnectionState(init.loginState);
  frame->GetMainStatusBar()->SetConnectionState(init.connectionState);
  frame->UpdatePushConnPane();
  HWND h = frame->GetSafeHwnd();
  if (!frame->ShowNewFrame(init.openMode, init.copyFrom ? CWnd::FromHandle(init.copyFrom) : nullptr)) {
    frame->DestroyWindow();
    return nullptr;
  }
  if (init.onShown) init.onShown(h);
  frame->ScheduleLastUrlRestore();
  frame->RunOpenModeFollowUp(init.openMode);
  return h;
}

void CMainFrame::OnSystemParameters() {
  {
    CModalDialogGuard guard;
    if (!guard.CanShowDialog(this)) return;
    RunSysparamDialog();
  }
  // The keyboard type may have changed the command prefix.
  ReloadQuickCodes();
}
