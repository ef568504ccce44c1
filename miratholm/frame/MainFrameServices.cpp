// The main frame's services: the desktops' browser controls, the display refresh, the
// push-connection pop-up, the text hand-over to an HTML view and the spreadsheet export.
#include "miratholm/frame/MainFrameServices.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <utility>
#include <vector>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/goxExcelAp/goxExcelAp.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CServiceInfo.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/trade/lomb/CLombView.h"
#include "miratholm/frame/AboutBoxDlg.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/layout/CMainDockingPaneManager.h"
#include "miratholm/quote/CStockMgr.h"

namespace {

MainFrameServiceHooks& Hooks() {
  static MainFrameServiceHooks hooks;
  return hooks;
}

// The session's status text says the push server refused the connection: the next change of
// the connection takes it away.
BOOL g_bRefusedShown = FALSE;

// The frames that hear the stock manager's notices, oldest first: the oldest is the session's
// current frame for the notices every frame hears but only one should act on.
std::vector<HWND>& NoticeFrames() {
  static std::vector<HWND> frames;
  return frames;
}

constexpr UINT kIdsGroupMenus = 64905;

CString LoadText(UINT id) {
  CString s;
  if (!s.LoadString(id)) s.Empty();
  return s;
}

}  // namespace

void SetMainFrameServiceHooks(MainFrameServiceHooks hooks) {
  Hooks() = std::move(hooks);
  g_bRefusedShown = FALSE;
}

const MainFrameServiceHooks& GetMainFrameServiceHooks() { return Hooks(); }

BOOL IsReQueryMsgArmed() { return CDealMgr::bShowReQueryMsg; }
void SetReQueryMsgArmed(BOOL bArmed) { CDealMgr::bShowReQueryMsg = bArmed; }

// ---- Desktop browser controls ----------------------------------------------------------------

BOOL CMainFrame::CreateDesktopHtmlCtrls() {
  DestroyDesktopHtmlCtrls();
  CColorScheme* scheme = GetFrameColorScheme();
  if (scheme == nullptr) return FALSE;
  const int style = scheme->GetStyle();
  // One for each page desktop (0 and 1), made with an empty rectangle: a view takes it over.
  for (int i = 0; i < 2; ++i) {
    try {
      auto* ctrl = new CGoxHtmlCtrl;
      // The web views' pages run with their scripts (where the web engine can run).
      ctrl->EnableScript();
      if (!ctrl->Create(CRect(0, 0, 0, 0), this, kIdDesktopHtmlCtrl, kDesktopHtmlCtrlKind, style,
                        WS_CHILD | WS_VISIBLE)) {
        delete ctrl;
        DestroyDesktopHtmlCtrls();
        return FALSE;
      }
      m_desktopHtmlCtrls.push_back(ctrl);
    } catch (const std::exception&) {
      DestroyDesktopHtmlCtrls();
      return FALSE;
    }
  }
  return TRUE;
}

void CMainFrame::DestroyDesktopHtmlCtrls() {
  for (CGoxHtmlCtrl* ctrl : m_desktopHtmlCtrls) {
    if (ctrl->GetSafeHwnd()) ctrl->DestroyWindow();
    delete ctrl;
  }
  m_desktopHtmlCtrls.clear();
}

void CMainFrame::SetDesktopValue(int nIndex, const CString& strValue) {
  if (nIndex >= 0 && nIndex < 3) m_desktopValues[{m_nActiveDesktop, nIndex}] = strValue;
}

BOOL CMainFrame::GetDesktopValue(int nIndex, CString& strValue) {
  auto it = m_desktopValues.find({m_nActiveDesktop, nIndex});
  if (it == m_desktopValues.end()) return FALSE;
  strValue = it->second;
  return TRUE;
}

void CMainFrame::SetDesktopNamedValue(char cKind, const CString& strKey, const CString& strValue) {
  m_desktopNamedValues[{m_nActiveDesktop, CString(cKind) + strKey}] = strValue;
}

BOOL CMainFrame::GetDesktopNamedValue(char cKind, const CString& strKey, CString& strValue) {
  auto it = m_desktopNamedValues.find({m_nActiveDesktop, CString(cKind) + strKey});
  if (it == m_desktopNamedValues.end()) return FALSE;
  strValue = it->second;
  return TRUE;
}

// Only the page desktops have a control: on any other desktop a view makes its own.
CGoxHtmlCtrl* CMainFrame::GetDesktopHtmlCtrl() {
  const int id = m_nActiveDesktop;
  return id >= 0 && id < static_cast<int>(m_desktopHtmlCtrls.size()) ? m_desktopHtmlCtrls[static_cast<size_t>(id)] : nullptr;
}

// ---- The stock manager's notices -----------------------------------------------------------

void CMainFrame::AttachStockMgrNotices() {
  std::vector<HWND>& frames = NoticeFrames();
  if (std::find(frames.begin(), frames.end(), m_hWnd) == frames.end()) frames.push_back(m_hWnd);
  if (auto* stocks = dynamic_cast<CStockMgr*>(g_pStockMgr)) stocks->AddNotifyWnd(m_hWnd);
}

void CMainFrame::DetachStockMgrNotices() {
  std::vector<HWND>& frames = NoticeFrames();
  frames.erase(std::remove(frames.begin(), frames.end(), m_hWnd), frames.end());
  if (auto* stocks = dynamic_cast<CStockMgr*>(g_pStockMgr)) stocks->RemoveNotifyWnd(m_hWnd);
}

LRESULT CMainFrame::OnStockMgrNotice(WPARAM wParam, LPARAM lParam) {
  if (wParam == kStockMgrTradePaneNotice) return OnTradePaneNotice(reinterpret_cast<const CTradePaneNotice*>(lParam));
  if (wParam == STOCKMGR_SESSION_LOGIN && lParam != 0) {
    int32_t state = -1;
    std::memcpy(&state, reinterpret_cast<const BYTE*>(lParam), sizeof state);
    if (state == 0) FollowRecentListUser();
  }
  if (lParam != 0 && OnTradeSessionNotice(wParam, reinterpret_cast<const BYTE*>(lParam))) return 0;
  if (wParam != kStockMgrSessionMessage || lParam == 0) return 0;
  int32_t type = 0;
  std::memcpy(&type, reinterpret_cast<const BYTE*>(lParam) + kSessionMessageTypeOffset, sizeof type);
  if (type == kSessionMessageSysParam) ApplyDisplaySettings();
  else OnSymbolListNotice(type, GetListNoticeText(reinterpret_cast<const BYTE*>(lParam)));
  return 0;
}

// ---- Display refresh -------------------------------------------------------------------------

void CMainFrame::ApplyDisplaySettings() {
  // 1. The default faces of the system parameters.
  CString textFace, digitFace;
  GetSysParam().GetDefaultFontFaces(textFace, digitFace);
  if (CFontMgr2* fonts = GetFontMgr()) {
    if (!textFace.IsEmpty()) fonts->SetDefaultTextFace(textFace);
    if (!digitFace.IsEmpty()) fonts->SetDefaultDigitFace(digitFace);
  }
  // 2. The news bar's settings are checked again (their faces may follow the new defaults).
  m_newsBarData.Validate();
  // 3. The help pane (6704) takes the new fonts and repaints itself.
  if (m_pHelpPanes != nullptr && m_pHelpPanes->GetExplorerPane() != nullptr &&
      m_pHelpPanes->GetExplorer().GetSafeHwnd()) {
    m_pHelpPanes->RefreshExplorerFonts();
    m_pHelpPanes->GetExplorer().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  }
  // 4. The frame manager's own windows; then the frame's colours from the reloaded colour files,
  // with the colour set and bars the user has now (the saved ones may be older).
  if (Hooks().refreshOwnWindows) Hooks().refreshOwnWindows();
  ApplyDesktopColorStyle(m_nActiveDesktop);
  ApplyMatchReportBar(FALSE);
  // 5. Every window of the frame, the inspector and the frame manager's pop-up.
  SendMessageToDescendants(kMsgColorSetChanged, 0, 0, TRUE, FALSE);
  SendMessageToDescendants(kMsgDisplayChanged, 0, 0, TRUE, FALSE);
  if (m_wndInspectBar.GetSafeHwnd() && !::IsChild(m_hWnd, m_wndInspectBar.m_hWnd))
    m_wndInspectBar.SendMessage(kMsgDisplayChanged, 0, 0);
  if (Hooks().popupWindow)
    if (HWND popup = Hooks().popupWindow(); popup != nullptr && ::IsWindow(popup))
      ::SendMessageA(popup, kMsgDisplayChanged, 0, 0);
  // 6. The news bar takes the frame's settings again, in the new faces.
  ApplyNewsBar(FALSE);
  // 7. The quick codes and the frame's keys, with the keyboard type read again.
  ReloadQuickCodes();
  LoadFrameAccelerators();
}

// ---- Push-message connection ------------------------------------------------------------------

// The status bar's push pane (in a program with the push-message module) from its connections.
void CMainFrame::UpdatePushConnPane(int* pState, CString* pText) {
  std::vector<CPushConnInfo> conns;
  if (!Hooks().pushConnections) return;
  const BOOL module = Hooks().pushConnections(&conns);
  m_wndStatusBar.AddPushConnPane();
  int state = -1;
  m_wndStatusBar.UpdatePushConnPane(module ? &conns : nullptr, pText, &state);
  if (pState) *pState = state;
  // Before a trade login names any channel nothing was lost: the title says "not connected"
  // (any state but 0 and 1), never "disconnected", which the bar's state 0 would give.
  if (module && conns.empty() && state == 0) state = 2;
  // The trade API keeps the state for the frames' titles.
  if (CDealMgr* deal = DealMgr(); deal != nullptr && state >= 0) deal->SetMsgConnState(state);
  OnUpdateFrameTitle(TRUE);
}

// ---- The broker's group menus ------------------------------------------------------------------

void CMainFrame::ReadGroupMenuOffer() {
  // Without a trade service the settings keep their defaults, which do not offer them.
  TradeDefaultSetting defaults;
  if (CDealMgr* deal = DealMgr(); deal != nullptr) deal->GetTradeDefaultSetting(deal->GetActServiceTSID(), &defaults);
  m_menus.SetGroupMenuOffer(LoadText(kIdsGroupMenus).GetString(), defaults.Value[11] == 1);
}

// ---- Title ------------------------------------------------------------------------------------

namespace {

constexpr UINT kIdsAppTitle = 57344, kIdsVersionLabel = 59401, kIdsSimulation = 60091, kIdsNotLoggedIn = 60110;
constexpr UINT kIdsReportDesktop = 47451, kIdsTradeDesktop = 38230;
constexpr UINT kIdsQuoteConnLabel = 38249, kIdsPushConnLabel = 37173;
constexpr UINT kIdsConnDown = 38991, kIdsConnNotUp = 38992, kIdsConnUp = 38993;

std::string TitleText(UINT id) { return LoadText(id).GetString(); }

}  // namespace

std::string CMainFrame::TitleConnectionParts(int quoteState, int pushState) {
  std::string quote;
  if (quoteState == 0 || quoteState == 5) quote = TitleText(kIdsConnDown);
  else if (quoteState == 1 || quoteState == 4) quote = TitleText(kIdsConnNotUp);
  else if (quoteState == 2 || quoteState == 3) quote = TitleText(kIdsConnUp);
  const std::string push = TitleText(pushState == 1 ? kIdsConnUp : pushState == 0 ? kIdsConnDown : kIdsConnNotUp);
  return " [" + TitleText(kIdsQuoteConnLabel) + " : " + quote + "] [" + TitleText(kIdsPushConnLabel) + " : " + push + "]";
}

void CMainFrame::OnUpdateFrameTitle(BOOL) {
  if (GetSafeHwnd() == nullptr) return;
  const CAboutIdentity identity = GetAboutIdentity();
  std::string version = identity.version.GetString();
  if (!identity.build.IsEmpty()) version += std::string(".") + identity.build.GetString();
  CDealMgr* deal = DealMgr();
  std::string login;
  if (VornIsLogin()) {
    if (Hooks().loginText) login = Hooks().loginText().GetString();
    if (deal != nullptr && deal->IsTradeSimType(2)) login += TitleText(kIdsSimulation);
  } else {
    login = TitleText(kIdsNotLoggedIn);
  }
  const std::string app = TitleText(kIdsAppTitle), label = TitleText(kIdsVersionLabel);
  const int desktops = static_cast<int>(m_desktopFrames.size());
  const int kind = desktops >= 2 && m_wndStatusBar.GetSafeHwnd() ? m_wndStatusBar.GetDesktopKind(m_nActiveDesktop) : 0;
  std::string title;
  if (kind == 2 || kind == 3) {
    std::string last = TitleText(kind == 2 ? kIdsReportDesktop : kIdsTradeDesktop);
    if (kind == 3 && m_pTradeView != nullptr && m_pTradeView->GetSafeHwnd()) {
      CString text;
      m_pTradeView->GetWindowText(text);
      if (!text.IsEmpty()) last = text.GetString();
    }
    title = BuildTitle(app, label, version, login, 1, 0) + "[" + last + "]";
  } else {
    title = BuildTitle(app, label, version, login, desktops, m_nActiveDesktop);
  }
  if (deal != nullptr) title += TitleConnectionParts(m_wndStatusBar.GetConnectionState(), deal->GetMsgConnState());
  CString current;
  GetWindowText(current);
  if (current != title.c_str()) SetWindowText(title.c_str());
}

LRESULT CMainFrame::OnPushMessage(WPARAM wParam, LPARAM lParam) {
  if (wParam != kPushConnectionState) return 0;
  int state = -1;
  CString text;
  UpdatePushConnPane(&state, &text);
  // Every frame hears the change; the session's current one tells the user.
  const std::vector<HWND>& frames = NoticeFrames();
  if (!frames.empty() && frames.front() != m_hWnd) return 0;
  // 205: the server refused the connection, which only the session's status says; 0: the
  // program closed the channels itself, nothing changed for the user.
  if (lParam == 205) {
    if (Hooks().showStatusText) {
      Hooks().showStatusText(LoadText(kIdsPushRefused));
      g_bRefusedShown = TRUE;
    }
    return 0;
  }
  // The session's trade icon and status follow the push connections, the program's own closes
  // too (a logout leaves no channel, and the status must not go on naming it connected).
  if (lParam == 0) {
    if (state >= 0 && Hooks().pushConnectionState) Hooks().pushConnectionState(state, text);
    return 0;
  }
  if (g_bRefusedShown && Hooks().showStatusText) Hooks().showStatusText(CString());
  g_bRefusedShown = FALSE;
  ShowYorvMsgConnMsg(lParam == 100 || lParam == 101);
  if (state >= 0 && Hooks().pushConnectionState) Hooks().pushConnectionState(state, text);
  return 0;
}

void CMainFrame::ShowYorvMsgConnMsg(BOOL bConnected) {
  if (!IsReQueryMsgArmed()) {
    SetReQueryMsgArmed(TRUE);
    return;
  }
  CStringArray lines;
  lines.Add(LoadText(bConnected ? kIdsPushConnected : kIdsPushDisconnected));
  lines.Add(LoadText(kIdsPushReQuery1));
  lines.Add(LoadText(kIdsPushReQuery2));
  if (Hooks().showMessagePopup) {
    Hooks().showMessagePopup(lines);
    GoxMainLog()(GOXLOG_INFO)
        .Write("CMainFrame::ShowYorvMsgConnMsg() MsgRTSP connection status change: %s", lines[0].GetString());
  } else {
    GoxMainLog()(GOXLOG_INFO).Write("CMainFrame::ShowYorvMsgConnMsg() MsgRTSP connection status change");
  }
}

// ---- HTML view and spreadsheet export ---------------------------------------------------------

BOOL CMainFrame::PassTextToHtmlView(int nKind, const CString* pText) {
  if (nKind == 0 || pText == nullptr || pText->IsEmpty()) return FALSE;
  if (nKind != 1) return TRUE;
  // The document view hosts the HTML view that takes the text.
  CView* current = GetCurrentView();
  auto* view = dynamic_cast<IHtmlTextView*>(current);
  if (view == nullptr)
    if (auto* docView = dynamic_cast<CgoxView*>(current)) view = dynamic_cast<IHtmlTextView*>(docView->GetHostedWnd());
  if (view == nullptr) return FALSE;
  view->TakeHtmlText(*pText);
  return TRUE;
}

void CMainFrame::OnExcelExport(UINT nID) {
  const CString server = LoadText(kIdsExcelServerName);
  BOOL ok = FALSE;
  switch (nID) {
    case kCmdExcelQuote: ok = DDEQuote(server); break;
    case kCmdExcelKLine: ok = DDEKLine(server); break;
    case kCmdExcelHist: ok = DDEHist(server); break;
    default: return;
  }
  const char* sheet = nID == kCmdExcelQuote ? kExcelSheetQuote : nID == kCmdExcelKLine ? kExcelSheetKLine : kExcelSheetHist;
  if (ok) {
    // Where the sheet went, for the user to open it in a spreadsheet program.
    m_wndStatusBar.SetNote(ExcelSheetPath(server, sheet).c_str());
  } else {
    GoxMainLog()(GOXLOG_ERROR).Write("CMainFrame::OnExcelExport(%u) %s: error %lu", nID, sheet,
                                     static_cast<unsigned long>(::GetLastError()));
  }
}
