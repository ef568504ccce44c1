#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/BarsMgr.h"
#include "miratholm/frame/GoxToolBar.h"
#include "miratholm/frame/ToolbarButtonsSheet.h"
#include "miratholm/frame/PluginColorService.h"
#include "miratholm/frame/LastPageRestoreDlg.h"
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
#include "miratholm/docview/CLombView.h"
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
#include "miratholm/quote/pane/CQuotePaneWnd.h"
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
  ON_COMMAND(kCmdSettingsChanged, OnSettingsChanged)
  ON_MESSAGE(kMsgSymbolSearchDone, OnSearchDone)
  ON_COMMAND_RANGE(kCmdFirstDesktop, kCmdLastDesktop, OnDesktopCommand)
  ON_COMMAND_RANGE(kCmdFirstColorSet, kCmdLastColorSet, OnColorSet)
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
  ON_COMMAND_RANGE(kCmdSessionLogViewer, kCmdSessionCommLogTrade, OnSessionCommand)
  ON_COMMAND_RANGE(kCmdSessionScheduler, kCmdSessionScheduler, OnSessionCommand)
  ON_COMMAND(kCmdFrameQuickTrade, OnQuickTrade)
  ON_COMMAND_RANGE(1922, 1922, OnSessionCommand)  // the message list
  // Login of another trade account (6422) and the same through the trade password dialog (11069):
  // the session's trade connection module runs them.
  ON_COMMAND_RANGE(6422, 6422, OnSessionCommand)
  ON_COMMAND_RANGE(11069, 11069, OnSessionCommand)
  ON_COMMAND(kCmdAutoPlay, OnAutoPlayCommand)
  ON_COMMAND(kCmdEscape, OnEscapeCommand)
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
  ON_MESSAGE(kMsgTradePaneLogin, OnTradePaneLogin)
  ON_COMMAND(kCmdToggleTradePane, OnToggleTradePaneCmd)
  ON_COMMAND(kCmdToggleReportPane, OnToggleReportPaneCmd)
  ON_UPDATE_COMMAND_UI(kCmdToggleTradePane, OnUpdateTradePaneSwitch)
  ON_UPDATE_COMMAND_UI(kCmdToggleReportPane, OnUpdateTradePaneSwitch)
  ON_COMMAND_RANGE(kCmdDockOrderTop, kCmdDockReportBottom, OnDockTradePaneCmd)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdDockOrderTop, kCmdDockReportBottom, OnUpdateDockTradePane)
  ON_MESSAGE(kMsgAccountSwitching, OnAccountSwitching)
  ON_MESSAGE(kMsgAccountSwitched, OnAccountSwitched)
  ON_COMMAND(kCmdTradeSettings, OnTradeSettings)
  ON_COMMAND_RANGE(kCmdFirstOrderCommand, kCmdLastOrderCommand, OnOrderCommand)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdFirstOrderCommand, kCmdLastOrderCommand, OnUpdateOrderCommand)
  ON_NOTIFY_EX_RANGE(CBN_XTP_EXECUTE, 6705, 6798, OnTradeMenuExecute)
  ON_UPDATE_COMMAND_UI_RANGE(6705, 6798, OnUpdateTradeMenu)
  ON_UPDATE_COMMAND_UI_RANGE(6911, 6913, OnUpdateTradeMenu)
  ON_COMMAND(6265, OnFloatingOrderCommand)
  ON_COMMAND_RANGE(kCmdFirstReportModulePage, kCmdLastReportModulePage, OnReportModulePage)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdFirstReportModulePage, kCmdLastReportModulePage, OnUpdateReportModulePage)
  ON_COMMAND_RANGE(kCmdMatchColorSet0, kCmdMatchColorSet1, OnMatchColorSet)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdMatchColorSet0, kCmdMatchColorSet1, OnUpdateMatchColorSet)
  ON_COMMAND_RANGE(kCmdFrameAlertSetup, kCmdFrameChangeLoginPassword, OnSessionWindowCommand)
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

// ---- Frame ------------------------------------------------------------------------------------

CMainFrame::CMainFrame() { m_symbolPool.SetRange(kCmdFirstSymbolItem, kCmdLastSymbolItem); }
CMainFrame::~CMainFrame() = default;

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

namespace {

constexpr UINT kIdsLinkFileExtension = 36032;

// The recent list is kept in the application's per-user settings.
class CAppProfileConfig : public IRecentListConfig {
 public:
  int GetInt(LPCSTR szSection, LPCSTR szName, int nDefault) override {
    CWinApp* app = AfxGetApp();
    return app ? static_cast<int>(app->GetProfileInt(szSection, szName, nDefault)) : nDefault;
  }
  CString GetString(LPCSTR szSection, LPCSTR szName) override {
    CWinApp* app = AfxGetApp();
    return app ? app->GetProfileString(szSection, szName, "") : CString();
  }
  void WriteInt(LPCSTR szSection, LPCSTR szName, int nValue) override {
    if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(szSection, szName, nValue);
  }
  void WriteString(LPCSTR szSection, LPCSTR szName, LPCSTR szValue) override {
    if (CWinApp* app = AfxGetApp()) app->WriteProfileString(szSection, szName, szValue);
  }
};

// Eight slots, the user's Recent folder (made when missing) and the stored items.
void InitRecentList(CRecentList& list) {
  list.Initialize(8, CString(), GetSysParam().m_nSaveSettingByAcc != 0);
  const std::string root = GetDataRoot();
  ::mkdir((root + "/User").c_str(), 0700);
  ::mkdir((root + "/User/Recent").c_str(), 0700);
  CString ext;
  if (!ext.LoadString(kIdsLinkFileExtension)) ext.Empty();
  list.SetFolder(WinPathFromPosix(root + "/User/Recent").c_str(), ext);
  CAppProfileConfig config;
  list.Load(&config);
}

}  // namespace

int CMainFrame::OnCreate(LPCREATESTRUCT lpcs) {
  if (CXTPMDIFrameWnd::OnCreate(lpcs) == -1) return -1;
  ::SetWindowLongA(m_hWnd, 0, m_nFrameIndex);
  CreatePluginColorService();
  // The older generation's settings first: the command bars read theirs from here on.
  MigrateOldRegistryKey();
  m_pToolMgr = std::make_unique<CToolMgr>();
  if (!m_pToolMgr->CreateTools(this)) return -1;
  if (!CreateCommandBars()) return -1;
  if (!m_wndStatusBar.CreateBar(this)) return -1;
  if (!m_wndInspectBar.Create(this, CInspectBar::kIdCaption, CInspectBar::kIdBar, 0, 15)) return -1;
  if (!CreateNoticeBar()) return -1;
  if (!CreateAlertBar()) return -1;
  if (!m_bUserMenus) m_wndStatusBar.SetNote(ACP("未取得使用者選單，使用內建選單"));
  m_wndStatusBar.SetClock(GetClockTime());
  m_nIdleTimer = SetTimer(kIdIdleTimer, 250, nullptr);
  m_searcher = std::make_unique<CSymbolSearcher>();
  ReloadQuickCodes();
  m_bLoginSeen = VornIsLogin();
  m_nSearchTimer = SetTimer(kIdSearchTimer, 500, nullptr);
  InitRecentList(m_recentList);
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

BOOL CMainFrame::BuildBuiltInMenus() {
  // A registered definition (a test's) wins; else the resource folder's.
  HMENU bar = UserLoadResourceMenu(kIdMainMenu);
  if (!bar) return FALSE;
  CMenu menu;
  menu.Attach(bar);
  CXTPMenuBar* menuBar = GetCommandBars()->SetMenu("Mirat Menu", kIdMainMenu);
  BOOL ok = menuBar && menuBar->LoadMenu(&menu);
  menu.DestroyMenu();
  if (!ok) return FALSE;
  AttachTopMenus(menuBar, kCmdFirstTopMenu, kCmdLastTopMenu);
  m_menus.ClearFavoritesBuilt();  // the menu bar's favourites pop-up is made anew
  ApplyTopMenuCaptions(menuBar);
  BuildReportMenu(menuBar);
  RebuildMatchReportButtons();
  AdjustTradeMenus();
  return TRUE;
}

BOOL CMainFrame::CreateCommandBars() {
  if (!InitCommandBars(RUNTIME_CLASS(CGoxBarsMgr))) return FALSE;
  m_bUserMenus = FALSE;
  if (!m_strUserConfig.empty() && m_menus.LoadConfiguration(m_strUserConfig)) {
    m_menus.SetAuthority(m_authority);
    m_bUserMenus = m_menus.BuildTopMenus() && m_menus.GetTopMenuCount() > 0;
    // The pages the configuration maps to symbols (the symbol menu's tick-page item opens them).
    CXmlDoc doc;
    if (LoadDeliveredConfiguration(doc)) GetUserMenuConfig().GetSymbolPageMap().Load(doc.GetRoot());
  }
  StartFavoritesMenus();
  if (!BuildBuiltInMenus()) return FALSE;
  // The symbol bar is the symbol entry's group: the box the user types codes and names into and
  // the buttons that act on its text.
  auto* symbols = static_cast<CGoxToolBar*>(GetCommandBars()->Add(ACP("商品"), xtpBarTop, RUNTIME_CLASS(CGoxToolBar)));
  if (!symbols) return FALSE;
  symbols->SetBarID(kIdSymbolToolBar);
  if (!symbols->LoadButtons({CGoxToolBar::kGroupSymbolEntry}) || !symbols->GetSymbolCombo()) return FALSE;
  if (!AddSymbolBarEndControls(symbols)) return FALSE;
  LoadFrameAccelerators();
  if (!CreateFunctionToolBars()) return FALSE;
  if (!CreateFullScreenToolBar() || !CreateCustomToolBars() || !CreateFavoritesBar()) return FALSE;
  return TRUE;
}

CXTPToolBar* CMainFrame::GetSymbolToolBar() const {
  return GetCommandBars() ? GetCommandBars()->GetToolBar(kIdSymbolToolBar) : nullptr;
}

// The symbol box the user works in: the one that holds the focus, else the one last worked in
// while its bar shows, else the symbol bar's. The floating symbol-entry bar and custom bars carry
// boxes of their own; the box is looked up each time, since a bar's controls can be made anew.
CXTPControlComboBox* CMainFrame::GetSymbolCombo() const {
  CXTPCommandBars* bars = GetCommandBars();
  if (!bars) return nullptr;
  const HWND focus = ::GetFocus();
  CSymbolComboBox* last = nullptr;
  for (int i = 0; i < bars->GetCount(); ++i) {
    auto* bar = dynamic_cast<CGoxToolBar*>(bars->GetAt(i));
    CSymbolComboBox* combo = bar ? bar->GetSymbolCombo() : nullptr;
    const HWND box = combo ? combo->GetComboWindow() : nullptr;
    if (!box) continue;
    if (focus && (box == focus || ::IsChild(box, focus))) {
      m_hSymbolBox = box;
      return combo;
    }
    if (box == m_hSymbolBox && bar->IsVisible()) last = combo;
  }
  if (last) return last;
  auto* symbols = dynamic_cast<CGoxToolBar*>(GetSymbolToolBar());
  return symbols ? symbols->GetSymbolCombo() : nullptr;
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kIdIdleTimer) {
    // A modal dialog's own message loop gives the frame no idle time: the timer asks for the
    // command states meanwhile (the toolbars and the clock keep up).
    if (GetModalDialogDepth() > 0) UpdateIdleUI(TRUE);
    const BOOL wasLoggedIn = m_bLoginSeen;
    FollowLoginState(VornIsLogin());
    if (wasLoggedIn != m_bLoginSeen) OnUpdateFrameTitle(TRUE);
    return;
  }
  if (nIDEvent == kIdSearchTimer) {
    // At most one search per tick, and only when the typed text changed.
    if (CXTPControlComboBox* combo = GetSymbolCombo()) {
      std::string text = combo->GetEditText().GetString();
      // A row chosen in the list is no new text: the list keeps its rows and the selection.
      const int sel = combo->GetCurSel();
      const bool row = sel >= 0 && combo->GetLBText(sel) == text.c_str();
      if (!row && !text.empty() && strcasecmp(text.c_str(), m_strLastSearched.c_str()) != 0) StartSymbolSearch(text);
    }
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
  SaveDisplayMode();
  SetFullScreenMode(0);
  SwitchDesktopBars(0, FALSE);
  SaveFavoritesBarState();
  SaveSettings();
  CXTPMDIFrameWnd::OnClose();
}

void CMainFrame::OnDestroy() {
  if (m_nIdleTimer) KillTimer(m_nIdleTimer);
  if (m_nSearchTimer) KillTimer(m_nSearchTimer);
  if (m_nRestoreTimer) KillTimer(m_nRestoreTimer);
  m_nIdleTimer = m_nSearchTimer = m_nRestoreTimer = 0;
  if (m_pRestoreDlg) {
    if (m_pRestoreDlg->GetSafeHwnd()) m_pRestoreDlg->DestroyWindow();
    m_pRestoreDlg.reset();
    DecModalDialogDepth();
  }
  StopAutoPlay();
  m_menus.StopFavoritesWatcher();
  // The worker is joined first; results it posted and nobody took are freed here.
  m_searcher.reset();
  MSG msg;
  while (::PeekMessageA(&msg, m_hWnd, kMsgSymbolSearchDone, kMsgSymbolSearchDone, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {  // a quit is never filtered: it goes back for the loop
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    delete reinterpret_cast<CSymbolSearchResult*>(msg.wParam);
  }
  DestroyAlertBar();
  DestroyNewsArticle();
  DestroyNoticeBar();
  CloseDesktops();
  DetachStockMgrNotices();
  DestroyDesktopHtmlCtrls();
  RemoveTradePanes();
  DestroyHelpPaneManager();
  CAppProfileConfig config;
  m_recentList.Save(&config);
  // The session window hears of it last: it may end the session from here.
  if (m_onDestroyed) m_onDestroyed(m_hWnd);
  m_wndStatusBar.DestroyWindow();
  ReleasePluginColorService();
  CXTPMDIFrameWnd::OnDestroy();
}

BOOL CMainFrame::OpenRecentItem(int nIndex) {
  const CString path = m_recentList.GetAt(nIndex);
  if (path.IsEmpty()) return FALSE;
  if (OpenRecentTradeModule(path)) return TRUE;
  CString url;
  if (ReadPageFileUrl(path, url) && OpenDocumentByUrl(url, 0)) return TRUE;
  m_recentList.Remove(path);
  return FALSE;
}

void CMainFrame::OnRecentItem(UINT nID) { OpenRecentItem(static_cast<int>(nID - kRecentFirstCommand)); }

LRESULT CMainFrame::OnInitCommandsPopup(WPARAM, LPARAM lParam) {
  auto* popup = reinterpret_cast<CXTPCommandBar*>(lParam);
  CXTPControls* controls = popup ? popup->GetControls() : nullptr;
  if (!controls) return 0;
  if (InitControlPopup(dynamic_cast<CXTPPopupBar*>(popup))) return 0;
  // A menu may hold both the recent pages and the common pages (the file menu does).
  if (CXTPControl* recent = controls->FindControl(static_cast<int>(kRecentFirstCommand), FALSE, FALSE))
    m_recentList.BuildMenu(recent, TRUE);
  if (controls->FindControl(static_cast<int>(kCmdEditCommonPages), FALSE, FALSE) != nullptr)
    BuildCommonPagesMenu(controls);
  return 0;
}

std::vector<int> CMainFrame::BuildExchangeOrder() {
  CUIntArray ids;
  GetSysParam().GetUserDefExch(ids);
  std::vector<int> order;
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) order.push_back(static_cast<int>(ids[i]));
  // Without the user's own choice: the login's default exchanges, then its other exchanges.
  const auto appendLoginItem = [&order](int item) {
    char buffer[1024] = {};
    if (!VornGetUserInfo(item, buffer, sizeof buffer - 1, "")) return;
    CUIntArray listed;
    SplitStringToUInts(CString(buffer), &listed, ',');
    for (INT_PTR i = 0; i < listed.GetSize(); ++i) {
      const int id = static_cast<int>(listed[i]);
      if (std::find(order.begin(), order.end(), id) == order.end()) order.push_back(id);
    }
  };
  if (order.empty()) appendLoginItem(6);
  appendLoginItem(0);
  return order;
}

BOOL CMainFrame::StartSymbolSearch(const std::string& text) {
  if (!m_searcher || !m_hWnd) return FALSE;
  m_strLastSearched = text;
  // The recent symbols for the text show at once; the search's results join them when they
  // come (without recent ones the list keeps its rows until then).
  if (std::vector<std::string> rows = HistoryRows(text); !rows.empty()) FillSymbolCombo(rows, text);
  m_searcher->LoadDefExchOrder(BuildExchangeOrder());
  return m_searcher->StartSearch(m_hWnd, text);
}

void CMainFrame::FillSymbolCombo(const std::vector<std::string>& rows, const std::string& text) {
  CXTPControlComboBox* combo = GetSymbolCombo();
  if (!combo) return;
  // The user is still typing: the text and its caret stay where they are.
  const CString edit = combo->GetEditText();
  HWND box = combo->GetEditWindow();
  const DWORD sel = box ? static_cast<DWORD>(::SendMessageA(box, EM_GETSEL, 0, 0)) : 0;
  // A row the user moved to stays chosen when the new rows still hold it.
  const int chosenRow = combo->GetCurSel();
  const CString chosen = chosenRow >= 0 && combo->GetLBText(chosenRow) == edit ? edit : CString();
  if (auto* list = dynamic_cast<CSymbolComboBoxList*>(combo->GetListBox())) list->SetHighlightText(text.c_str());
  combo->ResetContent();
  CString more;
  more.LoadString(kIdsMoreResults);
  for (const std::string& row : rows) combo->AddString(row == ">" ? more.GetString() : row.c_str());
  if (const int row = chosen.IsEmpty() ? -1 : combo->FindStringExact(-1, chosen); row >= 0) {
    combo->SetCurSel(row);
    if (CXTPControlComboBoxList* list = combo->GetListBox(); list && list->IsTrackingMode()) list->SetCurSel(row);
  }
  if (combo->GetEditText() != edit) combo->SetEditText(edit);
  if (box) ::SendMessageA(box, EM_SETSEL, LOWORD(sel), HIWORD(sel));
}

std::vector<std::string> CMainFrame::ResultRows(const std::vector<std::string>& ids) {
  std::vector<std::string> rows;
  for (const std::string& id : ids) {
    if (rows.size() == 50) {
      rows.push_back(">");
      break;
    }
    rows.push_back(id);
  }
  return rows;
}

LRESULT CMainFrame::OnSearchDone(WPARAM wParam, LPARAM) {
  std::unique_ptr<CSymbolSearchResult> result(reinterpret_cast<CSymbolSearchResult*>(wParam));
  if (!result) return 0;
  // A result for a text the user has typed past changes nothing.
  if (strcasecmp(result->text.c_str(), m_strLastSearched.c_str()) != 0) return 1;
  // The recent symbols for the text first, a "-" row, then the results.
  std::vector<std::string> rows = HistoryRows(result->text);
  // Nothing found: the list kept the earlier text's rows while the search ran; now it shows the
  // recent symbols for this text alone (none: empty), never rows the text does not match.
  if (result->ids.empty()) {
    FillSymbolCombo(rows, result->text);
    return 1;
  }
  if (!rows.empty()) rows.push_back("-");
  for (std::string& row : ResultRows(result->ids)) rows.push_back(std::move(row));
  FillSymbolCombo(rows, result->text);
  return 1;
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

// ---- Desktops ---------------------------------------------------------------------------------

namespace {

// The documents ask their windows through this host (one for the process); a recorded
// document goes into the recent list of the main frame that shows it.
class CFrameDocHost : public CDocViewHost {
 public:
  BOOL LoadMenuConfigDoc(CXmlDoc& doc) override { return CMainFrame::LoadDeliveredConfiguration(doc); }
  BOOL AddToRecentList(CgoxDoc* pDoc) override {
    auto* frame = dynamic_cast<CMainFrame*>(GetMainFrame(pDoc));
    return frame ? frame->GetRecentList().AddDocument(pDoc) : FALSE;
  }
  // A document's history (back, forward, the drop-down lists) opens through the frame that shows it.
  CgoxDoc* OpenUrlInDocument(CgoxDoc* pDoc, const CString& strUrl, int nFlags) override {
    auto* frame = dynamic_cast<CMainFrame*>(GetMainFrame(pDoc));
    return frame ? frame->OpenUrlInDocument(strUrl, nFlags) : nullptr;
  }
  // The home command (6480): the active desktop's home page, opened through the frame.
  BOOL GetDesktopHomeUrl(CgoxDoc* pDoc, CString& strUrl) override {
    auto* frame = dynamic_cast<CMainFrame*>(GetMainFrame(pDoc));
    if (!frame) return FALSE;
    CString title;
    strUrl = frame->GetDesktopHomePage(frame->GetActiveDesktopID(), title);
    return !strUrl.IsEmpty();
  }
  BOOL OpenUrl(CgoxDoc* pDoc, const CString& strUrl, int nFlags) override {
    auto* frame = dynamic_cast<CMainFrame*>(GetMainFrame(pDoc));
    CString url = strUrl;
    return frame ? frame->OpenUrl(url, nFlags) : FALSE;
  }
  // The page's save step: the save-page dialog over the frame, proposing the current path.
  BOOL RunPageSaveDialog(CgoxDoc* pDoc, CString& strPath, BOOL& bSystem) override {
    CWnd* frame = GetMainFrame(pDoc);
    if (frame == nullptr) return FALSE;
    CModalDialogGuard guard;
    if (!guard.CanShowDialog(frame)) return FALSE;
    CSavePageAsDlg dialog(frame, strPath);
    if (goxDoModal(&dialog) != IDOK) return FALSE;
    strPath = dialog.GetResult();
    bSystem = dialog.IsSaveAsSystem();
    return TRUE;
  }
  BOOL RunLayoutNameDialog(CgoxDoc* pDoc, CString& strPath) override {
    CWnd* frame = GetMainFrame(pDoc);
    if (frame == nullptr) return FALSE;
    CModalDialogGuard guard;
    if (!guard.CanShowDialog(frame)) return FALSE;
    CSaveLayoutAsDlg dialog(frame);
    if (goxDoModal(&dialog) != IDOK) return FALSE;
    strPath = dialog.GetResult();
    return TRUE;
  }
};

CDocViewHost& WindowsDocHost() {
  static CFrameDocHost host;
  return host;
}

constexpr UINT kIdsPageFileExtension = 36031;

}  // namespace

BOOL CMainFrame::CreateDesktops() {
  SetDocHost(&WindowsDocHost());
  InstallExplorerHelpHost();
  InstallSymbolMenuSource();
  // The pages are built in the frame's colours (the built-in colour set is read once for every
  // frame of the process).
  static const BOOL colorsetLoaded = CColorScheme::LoadColorsetResource(kColorsetResourceId);
  (void)colorsetLoaded;
  m_colorScheme.LoadStyle(m_nColorSet);
  m_colorScheme.SetStyle(m_nColorSet);
  m_pPageTemplate = new CgoxDocTemplate(kIdPageTemplate, RUNTIME_CLASS(CgoxDoc), RUNTIME_CLASS(CChildFrame),
                                        RUNTIME_CLASS(CgoxView));
  m_pPageTemplate->SetMainFrame(this);
  if (CWinApp* pApp = AfxGetApp()) pApp->AddDocTemplate(m_pPageTemplate);
  // The page desktops come first; desktop 0 is the one shown, with its home page.
  for (int id : {0, 1})
    if (!CreateDesktopDocument(id)) return FALSE;
  if (!CreateTradeDesktop()) return FALSE;
  if (!ActivateDesktop(0, FALSE, FALSE)) return FALSE;
  OpenDesktopHomePage(0, TRUE);
  // The report desktop, when the login gave its service.
  if (HasReportService() && ShowDesktopTab(TRUE, kReportDesktopId)) ResetDesktop(kReportDesktopId);
  // The user's page numbers (500-999) of the user data folder.
  if (GetPageNoMap()->GetFolder().IsEmpty() && !GetSysParam().GetFolder().IsEmpty())
    GetPageNoMap()->Load(GetSysParam().GetFolder());
  return TRUE;
}

void CMainFrame::CloseDesktops() {
  // The frames take their documents with them; the template goes after them.
  while (!m_desktopFrames.empty()) {
    CChildFrame* pFrame = m_desktopFrames.back();
    m_desktopFrames.pop_back();
    pFrame->DestroyWindow();
  }
  m_nActiveDesktop = -1;
  m_pTradeView = nullptr;
  delete m_pPageTemplate;  // leaves the application's list
  m_pPageTemplate = nullptr;
  delete m_pTradeTemplate;
  m_pTradeTemplate = nullptr;
  m_pTradeLayout.reset();
}

void CMainFrame::AddChildFrame(CChildFrame* pFrame) {
  if (pFrame == nullptr) return;
  m_desktopFrames.push_back(pFrame);
  // The desktops lie on top of each other: one behind the shown one must never paint over it.
  if (pFrame->GetSafeHwnd()) pFrame->ModifyStyle(0, WS_CLIPSIBLINGS);
}

void CMainFrame::RemoveChildFrame(CChildFrame* pFrame) {
  auto it = std::find(m_desktopFrames.begin(), m_desktopFrames.end(), pFrame);
  if (it != m_desktopFrames.end()) m_desktopFrames.erase(it);
}

CChildFrame* CMainFrame::FindDesktopFrame(int id) {
  for (CChildFrame* pFrame : m_desktopFrames)
    if (pFrame->GetDesktopID() == id) return pFrame;
  return nullptr;
}

BOOL CMainFrame::ForgetDesktopFrame(int id) {
  if (CChildFrame* pFrame = FindDesktopFrame(id)) RemoveChildFrame(pFrame);
  return TRUE;
}

BOOL CMainFrame::IsDesktopAvailable(int id) const {
  if (id == 0 || id == 1 || id == kTradeDesktopId) return TRUE;
  return id == kReportDesktopId && HasReportService() && g_pStockMgr != nullptr && VornIsLogin();
}

BOOL CMainFrame::CreateDesktopDocument(int id) {
  return m_pPageTemplate != nullptr && m_pPageTemplate->OpenInDesktop(BuildNullModuleUrl(), id, 0) != nullptr;
}

BOOL CMainFrame::ActivateDesktop(int id, BOOL bRedraw, BOOL bFreeze) {
  CChildFrame* pFrame = id >= 0 ? FindDesktopFrame(id) : nullptr;
  if (pFrame == nullptr) return FALSE;
  if (id == m_nActiveDesktop && MDIGetActive() == pFrame) return TRUE;
  const int drawTool = DetachDrawToolForDesktopSwitch();
  SwitchDesktopBars(id, FALSE);
  const BOOL hasTabs = m_wndStatusBar.GetSafeHwnd() != nullptr;
  const BOOL wasShowing = m_nActiveDesktop >= 0;
  const int oldKind = hasTabs ? m_wndStatusBar.GetDesktopKind(m_nActiveDesktop) : 0;
  const int newKind = hasTabs ? m_wndStatusBar.GetDesktopKind(id) : 0;
  if (bFreeze) SendMessage(WM_SETREDRAW, FALSE);
  ::SendMessageA(m_hWndMDIClient, WM_MDIACTIVATE, (WPARAM)pFrame->m_hWnd, 0);
  ApplyDesktopColorStyle(id);
  // Another kind of desktop may have other colours: every window reads them again.
  if (wasShowing && oldKind != newKind)
    SendMessageToDescendants(newKind == 2 ? kMsgMatchStyleChanged : WM_COLORSET_CHANGED, 0, 0, TRUE, FALSE);
  CloseInspectorBar(0);  // the tool stays: the next chart it moves over shows the bar again
  HideAlertBar();
  if (bFreeze) SendMessage(WM_SETREDRAW, TRUE);
  if (bRedraw) {
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME | RDW_UPDATENOW);
    RecalcLayout();
  }
  m_wndStatusBar.SelectDesktopTab(m_nActiveDesktop);
  SyncSymbolCombos();
  RestoreDrawToolAfterDesktopSwitch(drawTool);
  ShowDocumentInHelpPane();
  OnUpdateFrameTitle(TRUE);
  return TRUE;
}

void CMainFrame::RenameSelectedPageDesktopTab(const CString& strTitle) {
  if (!m_wndStatusBar.GetSafeHwnd() || m_wndStatusBar.GetDesktopKind(m_wndStatusBar.GetSelectedDesktopId()) != 1) return;
  m_wndStatusBar.SetDesktopTabCaption(m_wndStatusBar.GetSelectedDesktopTab(), strTitle);
}

int CMainFrame::SwitchDesktop(int id, BOOL bRedraw, BOOL bFreeze) {
  if (id == m_nActiveDesktop) return id;
  if (!IsDesktopAvailable(id)) return 0;
  const BOOL toTrade = IsTradeDesktop(id), fromTrade = IsTradeDesktop(m_nActiveDesktop);
  if (toTrade && !fromTrade) {
    SetFullScreenMode(0);
    EnterTradeDesktopBars();
    HideHelpPaneForTrade();
  }
  m_nPrevDesktop = m_nActiveDesktop;
  StopAutoPlay();
  if (!ActivateDesktop(id, bRedraw, bFreeze)) {
    if (toTrade && !fromTrade) LeaveTradeDesktopBars();
    return 0;
  }
  if (fromTrade && !toTrade) {
    LeaveTradeDesktopBars();
    RestoreHelpPaneAfterTrade();
    // The page bars are back: the report desktop (kind 2) takes its own from them.
    if (m_wndStatusBar.GetDesktopKind(id) == 2) SetMatchReportBars(2);
  }
  if (toTrade) ShowInitialTradeGroup();
  // A page desktop still showing its first document gets its home page now.
  if (id == 0 || id == 1 || id >= 4) OnActiveDocumentChanged(TRUE);
  return id;
}

int CMainFrame::OnActiveDocumentChanged(BOOL bUseRemembered) {
  CgoxDoc* pDoc = GetCurrentDoc();
  if (pDoc == nullptr) return 0;
  if (pDoc->IsModuleZero()) {
    // Only the page desktops have home pages; the other desktops keep their documents.
    const BOOL opened = m_nActiveDesktop == 0 || m_nActiveDesktop == 1 ? OpenDesktopHomePage(m_nActiveDesktop, bUseRemembered)
                                                                       : TRUE;
    SyncSymbolCombos();
    return opened ? 1 : 0;
  }
  ShowDocumentInHelpPane();
  return 0;
}

CString CMainFrame::GetDesktopHomePage(int id, CString& strTitle) const {
  strTitle.Empty();
  CString url;
  const CSysParam& sys = GetSysParam();
  switch (const int type = sys.GetHomePageType(id)) {
    case 0:
    case 1:
      GetChosenHomePage(id, type, url, strTitle);
      break;
    case 2: {
      // "title@URL": the title ends at the first '@'.
      CString entry = sys.GetHomePageUrl(id);
      int at = entry.Find('@');
      if (at >= 0) {
        strTitle = entry.Left(at);
        url = entry.Mid(at + 1);
      } else {
        url = entry;
      }
      break;
    }
    default:
      break;
  }
  // A page file that is gone falls back to the start page.
  CString ext;
  if (!url.IsEmpty() && ext.LoadString(kIdsPageFileExtension) && !ext.IsEmpty() && url.GetLength() >= ext.GetLength() &&
      url.Right(ext.GetLength()).CompareNoCase(ext) == 0) {
    CString path = url;
    path.MakeLower();
    path.Replace("page://", "");
    if (::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) url.Empty();
  }
  // Then the configuration's start page; without one, the system quote page.
  if (url.IsEmpty()) GetStartPageFunction(id, url, strTitle);
  if (url.IsEmpty()) {
    url = kDefaultPageUrl;
    strTitle.Empty();
  }
  return url;
}

BOOL CMainFrame::OpenDesktopHomePage(int id, BOOL bUseRemembered) {
  if (id != 0 && id != 1) return FALSE;
  if (!ActivateDesktop(id, FALSE, FALSE)) return FALSE;
  if (bUseRemembered) {
    CString url;
    auto it = m_startEntries.find(id);
    if (it != m_startEntries.end()) {
      int semi = it->second.Find(';');
      url = semi >= 0 ? it->second.Mid(semi + 1) : CString();
      m_startEntries.erase(it);
    }
    if (url.IsEmpty()) {
      CString title;
      url = GetDesktopHomePage(id, title);
    }
    if (OpenUrlInDocument(url, 2) != nullptr) return TRUE;
  }
  return OpenUrlInDocument(BuildBlankPageUrl(), 0) != nullptr;
}

CView* CMainFrame::GetCurrentView() const {
  CMDIChildWnd* pChild = MDIGetActive();
  return pChild != nullptr ? pChild->GetActiveView() : nullptr;
}

CgoxDoc* CMainFrame::GetCurrentDoc() const {
  auto* pChild = dynamic_cast<CChildFrame*>(MDIGetActive());
  return pChild != nullptr ? pChild->GetGoxDoc() : nullptr;
}

BOOL CMainFrame::IsInActiveDesktop(CWnd* pWnd) const {
  CChildFrame* pFrame = const_cast<CMainFrame*>(this)->FindDesktopFrame(m_nActiveDesktop);
  if (pFrame == nullptr || pWnd == nullptr || pWnd->m_hWnd == nullptr) return FALSE;
  for (HWND h = pWnd->m_hWnd; h != nullptr; h = ::GetParent(h))
    if (h == pFrame->m_hWnd) return TRUE;
  return FALSE;
}

void CMainFrame::OnDesktopCommand(UINT nID) {
  SwitchDesktop((int)(nID - kCmdFirstDesktop), TRUE, TRUE);
  // A desktop that could not be shown leaves the tab of the one shown selected.
  m_wndStatusBar.SelectDesktopTab(m_nActiveDesktop);
}

void CMainFrame::OnUpdateDesktopCommand(CCmdUI* pCmdUI) {
  pCmdUI->SetCheck(pCmdUI->m_nID == (UINT)(kCmdFirstDesktop + m_nActiveDesktop) ? 1 : 0);
}

LRESULT CMainFrame::OnShowSymbol(WPARAM wParam, LPARAM) {
  CView* pView = GetCurrentView();
  return pView != nullptr && pView->GetSafeHwnd() ? pView->SendMessage(WM_GOX_SETSYMBOL, wParam, 0) : 0;
}

LRESULT CMainFrame::OnOpenViewUrl(WPARAM wParam, LPARAM) {
  if (auto* pUrl = reinterpret_cast<CString*>(wParam)) OpenUrl(*pUrl, 0);
  return 1;
}

// The frame's bottom bars (news and match reports) follow a resized view; the frame has none.
LRESULT CMainFrame::OnViewSized(WPARAM, LPARAM) { return 0; }

void CMainFrame::OnSystemParameters() {
  RunSysparamDialog();
  // The keyboard type may have changed the command prefix.
  ReloadQuickCodes();
}

void CMainFrame::OnColorSet(UINT nID) {
  m_nColorSet = (int)(nID - kCmdFirstColorSet);
  m_colorScheme.LoadStyle(m_nColorSet);
  m_colorScheme.SetStyle(m_nColorSet < kColorStyleCount ? m_nColorSet : 0);
  // Every window of the frame reads its colours again.
  SendMessageToDescendants(WM_COLORSET_CHANGED, 0, 0, TRUE, FALSE);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
  if (m_pColorService) m_pColorService->NotifyStyleChanged();
}

void CMainFrame::OnUpdateColorSet(CCmdUI* pCmdUI) {
  pCmdUI->SetCheck(pCmdUI->m_nID == (UINT)(kCmdFirstColorSet + m_nColorSet) ? 1 : 0);
}
