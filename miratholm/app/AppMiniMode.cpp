// The session window's mini view and hot keys: the mini window of the mini-window library, the
// hot keys of minimode.xml registered with the keyboard hook, and the frames' settings copied
// between the shared and the personal key.
#include <ctime>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "clientlibs/MelkHook/MelkHook.h"
#include "miratholm/app/AppConfig.h"
#include "miratholm/app/AppNotify.h"
#include "miratholm/app/AppRegistry.h"
#include "miratholm/app/FrameMgr.h"
#include "miratholm/app/AppQuickTrade.h"
#include "miratholm/app/AppSymbolAlertPopup.h"
#include "miratholm/trade/mini/MiniSymbolPopup.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/system/CRegistryKeyCopier.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/TradePane.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CWinApp.h"
#include "platform/user/monitor.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/registry.h"
#include "platform/win32/resstrings.h"

namespace {

constexpr int kDefaultHotKeys[2] = {112, 113};  // F1, F2: the keys before the user chose any

// The session window's hot-key interface handed to the mini window.
class CSessionHotKeys : public IMiniHotKey {
 public:
  explicit CSessionHotKeys(CFrameMgr* mgr) : m_mgr(mgr) {}
  ~CSessionHotKeys() override = default;
  BOOL SetHotKey(int nIndex, int nKey) override { return m_mgr->SetHotKey(nIndex, nKey); }

 private:
  CFrameMgr* m_mgr;
};

void FillParameters(CFrameMgr& mgr, IMiniHotKey* keys, mInitParameter* p) {
  p->hOwner = mgr.GetSafeHwnd();
  mSetParameterText(p->szAppId, mgr.Edition().c_str());
  std::string_view title;
  mSetParameterText(p->szTitle, FindResourceString(57344, &title) ? std::string(title).c_str() : "");
  p->hMainFrame = mgr.MainFrames().empty() ? nullptr : mgr.MainFrames().front();
  CStockMgr* stocks = CStockMgr::Get();
  p->pStockMgr = stocks;
  p->pFontMgr = GetFontMgr();
  p->pListMgr = stocks ? stocks->GetSymbolListMgr() : nullptr;
  p->nValue = 3;
  p->pHotKey = keys;
  mSetParameterText(p->szFile, mgr.MiniModeFile().c_str());
  p->bShowSimQuote = GetSysParam().GetShowSimQuote() ? 1 : 0;
}

}  // namespace

std::string CFrameMgr::MiniModeFile() const {
  CAppPaths paths;
  paths.Init(GetDataRoot());
  return WinPathFromPosix(paths.GetRoot()) + paths.GetMiniModeFile();
}

void CFrameMgr::ReloadSymbolColorLists() {
  for (HWND h : m_frames)
    if (auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(h))) frame->GetFrameColorScheme()->ReloadSymbolColors();
}

void CFrameMgr::ReloadFieldColorLists() {
  for (HWND h : m_frames)
    if (auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(h))) frame->GetFrameColorScheme()->ReloadFieldColors();
}

void CFrameMgr::InitHotKeys(BOOL bReload) {
  if (!m_hotKeySink) m_hotKeySink = std::make_unique<CSessionHotKeys>(this);
  const int old0 = m_views.GetHotKey(0), old1 = m_views.GetHotKey(1);
  const std::string file = MiniModeFile();
  int key0 = old0, key1 = old1;
  if (bReload) {
    // The file says which keys there are now: one it no longer names is gone. Without a file the
    // keys are those of a start (the user never chose any).
    const bool named = std::filesystem::exists(PosixPathFromWin(file.c_str()));
    key0 = named ? 0 : kDefaultHotKeys[0];
    key1 = named ? 0 : kDefaultHotKeys[1];
  }
  GetHotkey(0, &key0, file.c_str(), TRUE);
  GetHotkey(1, &key1, file.c_str(), TRUE);
  m_views.SetHotKey(0, key0);
  m_views.SetHotKey(1, key1);
  MelkHookSetTarget(m_hWnd);
  MelkHookUnregister(old0, 1, 0);
  MelkHookUnregister(old1, 1, 0);
  RegisterHookKey(0, key0);
  RegisterHookKey(1, key1);
  MelkHookInstall();
}

// The hide-everything key (hot key 2) acts only when the hook hears keys outside the program
// (OnHookHotKey): otherwise nothing could bring the program back. The hook would still take the
// key from every window of the program, so that F2 (the default) never reached a page or chart;
// while the hook is not system wide the key is left to the program instead.
void CFrameMgr::RegisterHookKey(int index, int vk) {
  if (index == 1 && !MelkHookIsSystemWide()) return;
  MelkHookRegister(vk, 1, 0);
}

void CFrameMgr::ReloadHotKeys() { InitHotKeys(TRUE); }

BOOL CFrameMgr::SetHotKey(int index, int vk) {
  if (index != 0 && index != 1) return FALSE;
  const int old = m_views.GetHotKey(index);
  MelkHookUnregister(old, 1, 0);
  const BOOL changed = m_views.SetHotKey(index, vk);
  RegisterHookKey(index, m_views.GetHotKey(index));
  SetHotkey(index, m_views.GetHotKey(index), MiniModeFile().c_str(), TRUE);
  return changed;
}

void CFrameMgr::OnHookHotKey(int vk) {
  if (vk == m_views.GetHotKey(1) && !MelkHookIsSystemWide()) return;
  m_views.OnHotKey(vk);
}

BOOL CFrameMgr::ShowMiniWindow(BOOL show) {
  if (!show) {
    if (m_alertPopup && m_alertPopup->GetSafeHwnd() && m_alertPopup->IsWindowVisible()) m_alertPopup->ShowWindow(SW_HIDE);
    if (m_symbolPopup && m_symbolPopup->GetSafeHwnd() && m_symbolPopup->IsWindowVisible())
      m_symbolPopup->ShowWindow(SW_HIDE);
    if (!m_mini) return FALSE;
    if (CStockMgr* stocks = CStockMgr::Get(); stocks && m_mini->GetHwnd()) stocks->RemoveNotifyWnd(m_mini->GetHwnd());
    m_mini->Show(FALSE);
    m_mini->Release();
    m_mini = nullptr;
    return TRUE;
  }
  if (m_mini) return m_mini->Show(TRUE);
  if (m_frames.empty()) return FALSE;
  if (!m_hotKeySink) m_hotKeySink = std::make_unique<CSessionHotKeys>(this);
  mInitParameter p;
  FillParameters(*this, m_hotKeySink.get(), &p);
  m_mini = mCreateMiniKelvo(&p);
  if (!m_mini) return FALSE;
  // Its quote rows follow the quote library's notifications, relayed by the stock manager.
  if (CStockMgr* stocks = CStockMgr::Get(); stocks && m_mini->GetHwnd()) stocks->AddNotifyWnd(m_mini->GetHwnd());
  // Its clock starts at the server's time, not the machine's, when the quote service gave one.
  if (const time_t server = m_clock.GetTime(time(nullptr)); server != 0 && m_mini->GetHwnd()) {
    struct tm st = {};
    if (localtime_r(&server, &st))
      ::SendMessageA(m_mini->GetHwnd(), mServerTimeMessage,
                     static_cast<WPARAM>((st.tm_year + 1900) * 10000 + (st.tm_mon + 1) * 100 + st.tm_mday),
                     st.tm_hour * 10000 + st.tm_min * 100 + st.tm_sec);
  }
  m_mini->Show(TRUE);
  // The keyboard hook hears the keys of the program's own windows: the mini window, standing in
  // for the hidden frames, takes the focus, so that the hot key brings them back.
  if (HWND mini = m_mini->GetHwnd()) ::SetForegroundWindow(mini);
  return TRUE;
}

BOOL CFrameMgr::OnMiniSymbolPopup(const mSymbolPopupCommand* command) {
  if (!command) return FALSE;
  if (!m_symbolPopup && command->nCommand == 2) {
    auto popup = std::make_unique<CMiniSymbolPopup>();
    if (!popup->CreateUnder(m_sessionWnd.get())) return FALSE;
    // A double-clicked quote price goes to the session's order dialog, which asks before sending.
    popup->onOrder = [this](const COrder& order) {
      if (!m_frames.empty()) ShowOrderDialog(m_hWnd, m_frames.front(), &order);
    };
    popup->miniWindow = [this]() -> IMiniWindow* { return m_mini; };
    popup->mainFrame = [this]() -> HWND { return m_frames.empty() ? nullptr : m_frames.front(); };
    m_symbolPopup = std::move(popup);
  }
  if (!m_symbolPopup || !m_symbolPopup->GetSafeHwnd()) return TRUE;
  CMiniSymbolPopup& popup = *m_symbolPopup;
  switch (command->nCommand) {
    case 2: {
      CString symbol(command->szSymbol, static_cast<int>(strnlen(command->szSymbol, sizeof command->szSymbol)));
      popup.SetSymbol(symbol);
      popup.ShowWindow(SW_SHOWNOACTIVATE);
      HWND mini = m_mini ? m_mini->GetHwnd() : nullptr;
      // A popup the user dragged stays there, unless the mini window wants it beside it again.
      const BOOL reset = popup.WasMoved() && m_mini != nullptr && m_mini->ShouldResetPopup();
      if (reset) popup.ClearMoved();
      if (!popup.WasMoved()) {
        if (mini != nullptr) m_mini->OnPopupPlacing(0);
        CRect own;
        popup.GetWindowRect(&own);
        const POINT anchor = {command->x, command->y};
        RECT at = {anchor.x, anchor.y, anchor.x + own.Width(), anchor.y + own.Height()};
        MONITORINFO mi = {};
        mi.cbSize = sizeof mi;
        ::GetMonitorInfoA(::MonitorFromRect(&at, MONITOR_DEFAULTTONEAREST), &mi);
        RECT miniRect = {};
        const bool withMini = mini && ::IsWindowVisible(mini) && ::GetWindowRect(mini, &miniRect);
        const POINT pt = PlaceSymbolAlertPopup(SIZE{own.Width(), own.Height()}, anchor, mi.rcMonitor,
                                               withMini ? &miniRect : nullptr, command->nSide, TRUE);
        popup.SetWindowPos(&CWnd::wndTopMost, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
      } else {
        popup.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      }
      popup.SetFadeStep(command->nFadeStep);
      popup.SetFadeLimit(command->nFadeLimit);
      popup.SetAlpha(255, TRUE);
      break;
    }
    case 3:
      if (popup.IsWindowVisible()) popup.ShowWindow(SW_HIDE);
      break;
    case 0:
      if (popup.IsWindowVisible()) {
        popup.SetFadeStep(command->nFadeStep);
        popup.SetFadeLimit(command->nFadeLimit);
        popup.SetAlpha(command->nAlpha, TRUE);
      }
      break;
    case 4:
      popup.SetFadeLimit(command->nFadeLimit);
      break;
    default:
      break;
  }
  return TRUE;
}

void CFrameMgr::ShowSymbolAlertNotices() {
  if (!m_alertNotices) return;
  std::vector<AlertItemPtr> alerts = m_alertNotices->Take();
  if (alerts.empty()) return;
  const AlertItemPtr& alert = alerts.back();
  // The corner of the work area: the placement keeps the pop-up inside it, above and left of it.
  HWND frame = m_frames.empty() ? m_hWnd : m_frames.front();
  MONITORINFO mi = {};
  mi.cbSize = sizeof mi;
  ::GetMonitorInfoA(::MonitorFromWindow(frame, MONITOR_DEFAULTTOPRIMARY), &mi);
  SymbolAlertPopupRequest request;
  request.command = 2;
  request.text = SymbolAlertPopupText(*alert);
  request.x = mi.rcWork.right;
  request.y = mi.rcWork.bottom;
  request.alert = alert.get();
  m_popupAlert = alert;
  OnSymbolAlertPopup(&request);
}

BOOL CFrameMgr::OnSymbolAlertPopup(SymbolAlertPopupRequest* request) {
  if (!request) return FALSE;
  if (!m_alertPopup && request->command == 2) {
    auto popup = std::make_unique<CSymbolAlertPopup>();
    if (!popup->CreateUnder(m_sessionWnd.get())) return FALSE;
    m_alertPopup = std::move(popup);
  }
  if (!m_alertPopup || !m_alertPopup->GetSafeHwnd()) return TRUE;
  CSymbolAlertPopup& popup = *m_alertPopup;
  popup.SetAlert(request->alert);
  switch (request->command) {
    case 2: {
      popup.SetText(request->text);
      popup.ShowWindow(SW_SHOWNOACTIVATE);
      if (!m_frames.empty())
        if (auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(m_frames.front())))
          popup.SetBackColor(frame->GetFrameColorScheme()->GetColor(0));
      request->opacity = 255;
      HWND mini = m_mini ? m_mini->GetHwnd() : nullptr;
      const bool miniShown = mini && ::IsWindowVisible(mini);
      if (!popup.WasPlaced() || miniShown) {
        if (m_mini) m_mini->CloseCompanionView(FALSE);
        CRect own;
        popup.GetWindowRect(&own);
        const POINT anchor = {request->x, request->y};
        RECT at = {anchor.x, anchor.y, anchor.x + own.Width(), anchor.y + own.Height()};
        MONITORINFO mi = {};
        mi.cbSize = sizeof mi;
        ::GetMonitorInfoA(::MonitorFromRect(&at, MONITOR_DEFAULTTONEAREST), &mi);
        RECT miniRect = {};
        const bool withMini = miniShown && ::GetWindowRect(mini, &miniRect);
        const SIZE size{own.Width(), own.Height()};
        // Clear of the session's pop-ups, which take the same corner, and then of the frames'
        // report panes, whose orders and fills the user reads while alerts come: above them.
        std::vector<CRect> reports;
        for (HWND f : m_frames) {
          auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(f));
          CTradePaneMgr* panes = frame != nullptr ? frame->GetDockingPaneManager() : nullptr;
          CTradePane* report = panes != nullptr ? panes->FindTradePane(kIdTradeReportPane) : nullptr;
          CWnd* wnd = report != nullptr ? report->GetReportWnd() : nullptr;
          CRect rc;
          if (wnd != nullptr && wnd->GetSafeHwnd() && wnd->IsWindowVisible() && ::IsWindowVisible(f)) {
            wnd->GetWindowRect(&rc);
            if (!rc.IsRectEmpty()) reports.push_back(rc);
          }
        }
        POINT pt = StackSymbolAlertPopup(
            size, PlaceSymbolAlertPopup(size, anchor, mi.rcMonitor, withMini ? &miniRect : nullptr, request->placement),
            GetSessionPopups().GetShownRects());
        pt = ClearOfSymbolAlertPopup(size, pt, reports, mi.rcMonitor);
        popup.SetWindowPos(&CWnd::wndTopMost, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        popup.SetPlaced();
      } else {
        popup.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      }
      break;
    }
    case 3:
      if (popup.IsWindowVisible()) popup.ShowWindow(SW_HIDE);
      break;
    case 0:
      if (popup.IsWindowVisible()) {
        popup.SetOptions(request->option1, request->option2);
        popup.SetOpacity(request->opacity);
      }
      break;
    case 4:
      popup.SetOption2(request->option2);
      break;
    default:
      break;
  }
  return TRUE;
}

BOOL CFrameMgr::RetargetMiniWindow() {
  if (!m_mini || !m_mini->GetHwnd() || m_frames.empty()) return FALSE;
  mInitParameter p;
  FillParameters(*this, m_hotKeySink.get(), &p);
  return m_mini->ReInit(&p);
}

void CFrameMgr::EndMiniMode() {
  if (m_mini) {
    if (CStockMgr* stocks = CStockMgr::Get(); stocks && m_mini->GetHwnd()) stocks->RemoveNotifyWnd(m_mini->GetHwnd());
    m_mini->Release();
    m_mini = nullptr;
  }
  MelkHookUninstall();
  MelkHookSetTarget(nullptr);
}

BOOL CFrameMgr::CopyFrameSettings(BOOL toPersonal, const std::string& userId) {
  if (userId.empty() || userId == "." || userId == ".." || userId.find_first_of("\\/") != std::string::npos)
    return FALSE;
  CWinApp* app = AfxGetApp();
  if (!app || !app->m_pszRegistryKey || !app->m_pszProfileName) return FALSE;
  const std::string base = std::string("Software\\") + app->m_pszRegistryKey + "\\" + app->m_pszProfileName;
  for (HWND f : m_frames) {
    auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(f));
    if (frame == nullptr || CMainFrame::FindMainFrameIndex(f) < 1) continue;
    // The frame's own key: its index, and its display mode's name.
    const std::string shared = base + "\\" + frame->GetFrameSection("Setting").GetString();
    const std::string personal = base + "\\" + frame->GetFrameSection((userId + "-Setting").c_str()).GetString();
    // Into a section that holds nothing yet: settings already kept there stay.
    CRegistryKeyCopier copier;
    copier.SetKeys(HKEY_CURRENT_USER, (toPersonal ? shared : personal).c_str(), HKEY_CURRENT_USER,
                   (toPersonal ? personal : shared).c_str(), "");
    copier.Copy(FALSE);
  }
  return TRUE;
}
