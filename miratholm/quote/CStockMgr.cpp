/*
 * Runs the quote side of the program behind one hidden child window. Notices from the quote
 * library, the login session and the push channel arrive as window messages; the manager brings
 * its own tables up to date first and then relays the notice to the registered windows, so a pane
 * that looks something up while handling it finds the new state. It owns the symbol-list, title
 * and news objects, and makes stock keys, lists, news and title sets that belong to the caller.
 * Create, CreateWnd and Init come before the first notice; a login repeats part of Init with the
 * user's folder, and Term takes everything down.
 */
#include "miratholm/quote/CStockMgr.h"

#include <algorithm>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "clientlibs/GoxAlert/GoxAlert.h"
#include "clientlibs/DrixProxy/DrixProxy.h"
#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/HalpRelation.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/goxStockApi.h"
#include "clientlibs/goxRcFile/goxRcFile.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/goxSymbol/CSymbolTableMgr.h"
#include "clientlibs/goxTitle/CGoxTitle.h"
#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/system/ExchAuth.h"
#include "miratholm/common/system/UserFolders.h"
#include "miratholm/quote/CIntTextTable.h"
#include "miratholm/quote/CQuoteTitleSet.h"
#include "miratholm/quote/CStockList.h"
#include "platform/win32/pathmap.h"
#include "miratholm/quote/CStockNews.h"
#include "miratholm/quote/news/CNewsCage.h"
#include "miratholm/session/quote/CMgrHalp.h"
#include "miratholm/session/quote/CMgrMsg.h"
#include "miratholm/session/quote/CServerGroupChangeSvc.h"
#include "platform/win32/wintime.h"

namespace {

// Info tables of the stock-key library the manager adds at start-up, in this order.
constexpr int kInfoKinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 9, 17, 21, 22, 14, 15, 24, 26, 33};

// Measured over one whole relay, the windows and the stock-key library together. A relay of
// exactly 200 ms is not logged, one of 201 ms is.
constexpr DWORD kSlowRelayMs = 200;

// Fields of a row of an information table (a CStringArray).
const CStringArray* InfoRow(CPtrArray* rows, INT_PTR i) { return static_cast<const CStringArray*>(rows->GetAt(i)); }

// Compares whole texts exactly, case included. It walks the array each time, which suits the short
// lists of distinct keys built here.
bool Contains(const CStringArray& a, const CString& s) {
  for (INT_PTR i = 0; i < a.GetSize(); i++)
    if (a[i] == s) return true;
  return false;
}

}  // namespace

CStockMgr::CStockMgr() = default;

// Destroy calls Term and then deletes, so Term runs twice on that path; the second run finds the
// pointers null and skips the library tables it has already freed. The global is cleared just when
// it still points here, so deleting a manager that a later Create has replaced leaves the newer
// one in place.
CStockMgr::~CStockMgr() {
  Term();
  if (g_pStockMgr == this) g_pStockMgr = nullptr;
}

// The global is held as a base type. The cast gives null when another kind of manager is
// installed, and Destroy then does nothing.
CStockMgr* CStockMgr::Get() { return g_pStockMgr ? dynamic_cast<CStockMgr*>(g_pStockMgr) : nullptr; }

// Allocates the object and records the folder and edition, no more. The global points at it before
// Init has made the list, title and news objects, which is why many methods here test those
// pointers before use.
CStockMgr* CStockMgr::Create(const CString& userFolder, const CString& editionTag) {
  CStockMgr* mgr = nullptr;
  try {
    mgr = new CStockMgr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  mgr->SetUserFolder(userFolder);
  mgr->SetEditionTag(editionTag);
  g_pStockMgr = mgr;
  return mgr;
}

void CStockMgr::Destroy() {
  CStockMgr* mgr = Get();
  if (!mgr) return;
  mgr->Term();
  delete mgr;
  g_pStockMgr = nullptr;
}

// ---- Life --------------------------------------------------------------------------------------

BOOL CStockMgr::CreateWnd(HWND hParent, UINT nID) {
  // One window per manager: a second call fails while the first window exists. The window has no
  // size and no visible style, as it is there to receive messages.
  if (m_hWnd) return FALSE;
  return CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, 0, 0, 0, 0, hParent,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)));
}

BOOL CStockMgr::Init() {
  try {
    // Each object is made if it is still missing, so an Init repeated after a failure goes on with
    // what the earlier run had made.
    if (!m_pListMgr) m_pListMgr = new CGoxSymbolListMgr;
    if (!m_pTitleMgr) m_pTitleMgr = new CGoxTitleMgr;
    if (!m_pNewsCage) m_pNewsCage = new CNewsCage;
    if (!m_pIntTexts) m_pIntTexts = new CIntTextTable;
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  // Before the login both read empty; they are read again at each login.
  char buf[260];
  buf[0] = 0;
  if (!VornGetHtmlHost(buf, sizeof(buf))) return FALSE;
  m_htmlHost = buf;
  buf[0] = 0;
  if (!VornGetUserInfo(9, buf, sizeof(buf), "")) return FALSE;
  m_userInfo9 = buf;
  InitListAndTitleMgrs();
  CStockAttr::DebugStart();
  CStockAttr::SetSpreadInfo();
  CStockKey::SetExchInfo();
  CStockKey::SetSymbolTypeInfo();
  CStockKey::SetTADataInfo();
  // The tables must be in before SetColorItems: GetSymbolCategories reads kind 6 from them.
  // GetFieldIds needs the title manager, which InitListAndTitleMgrs has set up by now. Kind 17
  // feeds the information and product look-ups further down.
  for (int kind : kInfoKinds) CStockKey::AddInfoData(kind);
  // The colour files are laid out by these items: they are read once the items are known.
  GetSysParam().SetColorItems(&m_colorItems);
  m_pNewsCage->LoadCategories();
  m_pNewsCage->ReloadProviders(nullptr);
  // The alert manager's price decimals were taken from the previous symbol tables.
  if (CGoxAlertMgr* alerts = GoxHostAlertMgr()) alerts->GetNewStockKey();
  // An older parameter file's colours move into the colour file now; the parameters are then
  // read again and the login library hears of it.
  if (GetSysParam().CheckFileVersion()) {
    GetSysParam().Reload();
    VornCall("", -1, 25, "");
  } else if (!GetSysParam().GetFolder().IsEmpty()) {
    GetSysParam().LoadSysColor();
  }
  return TRUE;
}

BOOL CStockMgr::FillNewsList(CNewsSourceList* pList) const {
  return m_pNewsCage != nullptr && pList != nullptr ? m_pNewsCage->FillSourceList(pList) : FALSE;
}

// Runs from Init and again at the end of each login, because the login may have moved m_userFolder
// to the account's own folder. It stops at the first manager that fails, so the exchange choice
// and the autoplay hook below run when both managers are ready.
BOOL CStockMgr::InitListAndTitleMgrs() {
  // An edition names its own symbol-list strings and tells the list manager it is one.
  CStringArray editionTexts;
  const int edition = m_editionTag.IsEmpty() ? 0 : 1;
  // Without an edition the loop does not start and the array goes in empty. With one, the six
  // strings 47271 to 47276 are added in id order, index 0 to 5. A string that cannot be loaded
  // still adds its entry, so the later ones keep their places.
  for (UINT id = 47271; edition && id <= 47276; ++id) {
    CString text;
    text.LoadString(id);
    editionTexts.Add(text);
  }
  if (!m_pListMgr || !m_pListMgr->Init(m_userFolder, 0, 1, edition, &editionTexts, 0, edition)) return FALSE;
  if (!m_pTitleMgr || !m_pTitleMgr->Init(m_userFolder)) return FALSE;
  m_pTitleMgr->InitVersion(1);
  // The user may name the default exchanges in place of the market's.
  if (GetSysParam().GetDefExchMode() == 1) {
    CUIntArray exchanges;
    GetSysParam().GetUserDefExch(exchanges);
    m_pListMgr->SetUseUserDefExch(TRUE);
    m_pListMgr->UpdateDefaultExch(exchanges);
  }
  if (m_loadAutoPlay) m_loadAutoPlay(m_userFolder);
  return TRUE;
}

void CStockMgr::Term() {
  if (m_pNewsCage) {
    m_pNewsCage->RemoveProviders(nullptr);
    m_pNewsCage->FreeCategories();
  }
  // Either manager being there stands for an Init that got as far as the library tables. Both are
  // deleted further down, so this test and the one for the colour items have to come before that.
  if (m_pListMgr || m_pTitleMgr) {
    goxStockFini();
    CStockKey::FreeInfoData();
    CStockKey::FreeTADataInfo();
    CStockKey::FreeSymbolTypeInfo();
    CStockKey::FreeExchInfo();
    CStockAttr::FreeSpreadInfo();
  }
  m_notifyWnds.clear();
  // The system parameters hold a pointer to m_colorItems, a member of this object, and through it
  // reach the title manager. The pointer is withdrawn before the title manager is deleted.
  if (m_pListMgr || m_pTitleMgr) GetSysParam().SetColorItems(nullptr);
  delete m_pListMgr;
  m_pListMgr = nullptr;
  delete m_pTitleMgr;
  m_pTitleMgr = nullptr;
  delete m_pNewsCage;
  m_pNewsCage = nullptr;
  delete m_pIntTexts;
  m_pIntTexts = nullptr;
  FreeExchAuthRecords();
  // The parent may have destroyed the window already, so the handle is checked as well. The window
  // goes last, after the objects that its message handlers use.
  if (m_hWnd && ::IsWindow(m_hWnd)) {
    ::KillTimer(m_hWnd, 171);
    ::KillTimer(m_hWnd, 172);
    DestroyWindow();
  }
}

// ---- Notify windows and the relay --------------------------------------------------------------

BOOL CStockMgr::AddNotifyWnd(HWND hWnd) {
  // A window is kept once, so it hears each notice once however often it registers; the repeated
  // call answers FALSE. The order of registration is the order in which the windows are told.
  if (std::find(m_notifyWnds.begin(), m_notifyWnds.end(), hWnd) != m_notifyWnds.end()) return FALSE;
  m_notifyWnds.push_back(hWnd);
  return TRUE;
}

BOOL CStockMgr::RemoveNotifyWnd(HWND hWnd) {
  auto it = std::find(m_notifyWnds.begin(), m_notifyWnds.end(), hWnd);
  if (it == m_notifyWnds.end()) return FALSE;
  m_notifyWnds.erase(it);
  return TRUE;
}

// Uses SendMessage, so every window has finished with the notice when this returns. Callers rely
// on that: several pass a record on their own stack as lParam, and a window that wants the data
// later has to copy it. Handles of windows destroyed without leaving the list are passed over.
int CStockMgr::SendNotifyWndMsg(UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD start = GetTickCount();
  // A window may register or leave while it handles the message: the size is read each step.
  for (size_t i = 0; i < m_notifyWnds.size(); i++) {
    HWND h = m_notifyWnds[i];
    if (h && ::IsWindow(h)) ::SendMessage(h, message, wParam, lParam);
  }
  if (message == WM_STOCKMGR_HALPDATA && wParam == 31 && lParam) {
    int16_t exch;
    std::memcpy(&exch, reinterpret_cast<const void*>(lParam), sizeof(exch));
    GoxMainLog()(64).Write("$HalpS_TradeInfoChange: ExchID = %d", static_cast<int>(exch));
  }
  goxStockHalpSDataNotify(m_hWnd, wParam, lParam);
  // The unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to
  // 0x00000010 it gives 0x20, that is 32 ms.
  DWORD elapsed = GetTickCount() - start;
  if (elapsed > kSlowRelayMs)
    GoxMainLog()(64).Write("CStockMgr::SendNotifyWndMsg over elapse error ! elapse = [%d]millisecs message=[%d:%d]",
                       static_cast<int>(elapsed), static_cast<int>(message), static_cast<int>(wParam));
  return 1;
}

// The three notice kinds with work of their own go to their handlers, which end in the relay. The
// two channel messages change nothing here and are relayed as they came.
LRESULT CStockMgr::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_STOCKMGR_HALPDATA:
      return OnHalpDataNotify(wParam, lParam);
    case WM_STOCKMGR_SESSION:
      return OnSessionNotify(wParam, lParam);
    case WM_STOCKMGR_PUSH:
      return OnPushNotify(wParam, lParam);
    case WM_STOCKMGR_CHANNEL1:
    case WM_STOCKMGR_CHANNEL2:
      return SendNotifyWndMsg(message, wParam, lParam);
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}

void CStockMgr::StopQuoteHealthCheck() {
  if (CMgrHalp* halp = GetMgrHalp()) halp->StopCheckTimer();
}

// Each case updates the manager's own state, and the last line relays the notice. Kinds without a
// case are relayed too, as are most notices with null data, which skip the update. The news kinds
// are the exception: when the news cage does not take one, the method returns 0 and no window
// hears of it. Fields are read with memcpy because they may lie at unaligned offsets in the
// record.
LRESULT CStockMgr::OnHalpDataNotify(WPARAM wParam, LPARAM lParam) {
  const auto* data = reinterpret_cast<const BYTE*>(lParam);
  auto int16At = [&](int off) {
    int16_t v;
    std::memcpy(&v, data + off, 2);
    return static_cast<int>(v);
  };
  auto int32At = [&](int off) {
    int32_t v;
    std::memcpy(&v, data + off, 4);
    return static_cast<int>(v);
  };
  CSymbolTableMgr* table = GetSymbolTableMgr();
  switch (static_cast<int>(wParam)) {
    case HALPS_STATUS:
      if (data) {
        m_nLastStatus = int32At(0);
        // The quote server has ended the session: the channel's health check has nothing left to
        // watch, and left running it would move the channel to another server group.
        if (m_nLastStatus == 999) StopQuoteHealthCheck();
        // The hook's argument is the reverse of m_nDataMode: 100, 106 and 108 store 1 and pass 0,
        // while 101, 107 and 109 store 0 and pass 1. Other status values leave the mode as it was.
        if (m_nLastStatus == 100 || m_nLastStatus == 106 || m_nLastStatus == 108) {
          m_nDataMode = 1;
          if (m_notifyDataMode) m_notifyDataMode(0);
        }
        if (m_nLastStatus == 101 || m_nLastStatus == 107 || m_nLastStatus == 109) {
          m_nDataMode = 0;
          if (m_notifyDataMode) m_notifyDataMode(1);
        }
      }
      break;
    case HALPS_EXCHCHANGE:
      if (data) {
        if (table) table->RebuildSymbolTable("", int16At(0));
        CStockKey::SetExchInfo();
      }
      break;
    case HALPS_EXCHSYMBOLCHANGE:
      if (data && m_pListMgr) {
        // The list manager hears of every change, also one with a count of 0; the symbol table is
        // touched when there are symbols. Type 1 adds them, types 0 and 3 update them, and any
        // other type, such as 2, removes them.
        int count = int32At(HALP_SYMCHANGE_COUNT);
        const char* symbols = reinterpret_cast<const char*>(data + HALP_SYMCHANGE_SYMBOLS);
        int exch = int16At(HALP_SYMCHANGE_EXCH);
        int type = int32At(HALP_SYMCHANGE_TYPE);
        m_pListMgr->UpdateExchSymbolChange(count, symbols, exch, type);
        if (count != 0 && table) {
          if (type == 1)
            table->AddSymbols(exch, symbols, count);
          else if (type == 0 || type == 3)
            table->UpdateSymbols(exch, symbols, count);
          else
            table->RemoveSymbols(exch, symbols, count);
        }
      }
      break;
    case HALPS_INFOCHANGE:
      if (data) {
        // The table is renewed first, because the colour conversion that follows for kind 6 is
        // laid out by the categories in it.
        CStockKey::SetInfoData(int16At(0));
        if (int16At(0) == 6) OnSymbolCategoriesChanged();
      }
      break;
    case 12:
      // Exchange rights come with the news kinds' first notice; the panes see it only when the
      // news cage took it.
      LoadExchAuthRecords();
      if (table) table->RebuildSymbolTable("", -1);
      if (!data || !m_pNewsCage || !m_pNewsCage->OnNotify(12, data)) return 0;
      break;
    case HALPS_GROUPTYPECHANGE:
      if (data && m_pListMgr) m_pListMgr->UpdateGroupType(int16At(0));
      break;
    case HALPS_GROUPCHANGE:
      if (data && m_pListMgr) {
        // Holds all of the record after its two-byte first field, plus one byte for a terminator,
        // so a name that fills the record to its end is still a proper string.
        char name[HALP_NOTIFY_SIZE - 2 + 1];
        std::memcpy(name, data + 2, sizeof(name) - 1);
        name[sizeof(name) - 1] = 0;
        m_pListMgr->UpdateGroup(int16At(0), name);
      }
      break;
    case 15:
      CStockAttr::SetSpreadInfo();
      break;
    case 16:
    case 17:
    case 18:
    case 19:
    case 23:
      if (!data || !m_pNewsCage || !m_pNewsCage->OnNotify(static_cast<int>(wParam), data)) return 0;
      break;
    case 32: {
      // The trade library's stock manager learns it first, then every plug-in (action 9 with the
      // pair of the kind and its data).
      if (CStockMgr2* trade = StockMgr(); trade && trade->GetSafeHwnd() && ::IsWindow(trade->GetSafeHwnd()))
        ::SendMessage(trade->GetSafeHwnd(), WM_STOCKMGR_HALPDATA, wParam, lParam);
      // The pair lives on this stack frame, so a plug-in can use the pointer during the call but
      // must not keep it.
      std::pair<int, LPARAM> pair(32, lParam);
      if (m_broadcastPluginAction) m_broadcastPluginAction(9, &pair);
      break;
    }
    case 38:
      // The server's time: the trade API keeps its clock, and so does the order-routing library
      // of a match-report login.
      if (m_sessionClock) {
        // The time comes from the session clock hook and not from the notice's data; a clock that
        // gives 0 or less is ignored. Date and time go out as plain numbers in local time: 5 March
        // 2024, 09:07:30 becomes 20240305 and 90730, with no leading zero.
        const time_t now = m_sessionClock();
        struct tm t;
        if (now > 0 && localtime_r(&now, &t)) {
          const int date = (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
          const int hms = t.tm_hour * 10000 + t.tm_min * 100 + t.tm_sec;
          if (m_nMiratMode != 0) DrixSetServerTime(date, hms);
          YorvSetServerTime(date, hms);
        }
      }
      break;
    default:
      break;
  }
  return SendNotifyWndMsg(WM_STOCKMGR_HALPDATA, wParam, lParam);
}

// The record's layout depends on the kind. A login has its state at offset 0; a message has its
// type at 72 and text from 76; a trade login has the service name at 0 and its state at 32;
// holdings have texts at 0 and 32 and a type at 64. After the update the notice is relayed, also
// when the record is null.
LRESULT CStockMgr::OnSessionNotify(WPARAM wParam, LPARAM lParam) {
  const auto* rec = reinterpret_cast<const BYTE*>(lParam);
  auto int32At = [&](int off) {
    int32_t v;
    std::memcpy(&v, rec + off, 4);
    return static_cast<int>(v);
  };
  auto textAt = [&](int off, int len) {
    // A field has a fixed width and may fill it without a terminator. The text is cut at the first
    // zero byte, or taken in full width when there is none.
    std::string s(reinterpret_cast<const char*>(rec + off), static_cast<size_t>(len));
    return CString(s.substr(0, s.find('\0')).c_str());
  };
  switch (static_cast<int>(wParam)) {
    case STOCKMGR_SESSION_LOGIN:
      if (rec) {
        int state = int32At(0);
        // The end of the session undoes what a login set up: the health check, the server groups,
        // the exchange rights and the match-report mode. State 0 is a completed login; other
        // states are just relayed.
        if (state == 999) {
          StopQuoteHealthCheck();
          CServerGroupChangeSvc::GetInstance().Clear();
          FreeExchAuthRecords();
          UpdateMatchReportMode(0);
        } else if (state == 0) {
          OnLogin();
        }
      }
      break;
    case STOCKMGR_SESSION_MESSAGE:
      if (rec) {
        int type = int32At(72);
        // The login's data-server information is complete: the group's services take their hosts.
        if (type == 18 && std::atoi(textAt(76, 64)) == 2) CServerGroupChangeSvc::GetInstance().Init();
        if (type == 4 && m_pListMgr) m_pListMgr->UpdateGoxSymbolList();
        if (type == 5 && m_pTitleMgr) m_pTitleMgr->Update();
        if (type == 12) GetSysParam().Reload();
        if (type == 13 && m_loadPageNumbers) m_loadPageNumbers(m_userFolder);
        if (type == 14 && m_reloadUserDefaults) m_reloadUserDefaults();
        if (type == 19 && m_reloadMenuConfig) {
          const CString text = textAt(76, 64);
          const int comma = text.Find(',');
          // The text up to its first comma must equal this edition's tag: "ABC,7" reloads the menu
          // for the tag "ABC" and for no other. An empty text does not match, even when the tag is
          // empty too.
          if (!text.IsEmpty() && (comma < 0 ? text : text.Left(comma)) == m_editionTag) m_reloadMenuConfig();
        }
        int initState = 0;
        // The login's exchange rights may have changed with it: the alert filter reads them anew.
        if (type == 18 && std::atoi(textAt(76, 64)) == 2) LoadExchAuthList();
        if (type == 20 && VornGetAppInitState(&initState) && initState == 2 && m_pListMgr)
          m_pListMgr->ReLoadDefaultExch(0);
      }
      break;
    case STOCKMGR_SESSION_TRADELOGIN:
      if (rec) {
        const CString service = textAt(0, 32);
        if (m_pListMgr) m_pListMgr->UpdateTSLogin(service);
        CDealMgr* deals = DealMgr();
        if (int32At(32) == 0) {
          // A trade logout: the windows learn it before the trade API lets the accounts go, so
          // that they still find them while they take down what they showed.
          if (m_companionTrade.setTradeLogin) m_companionTrade.setTradeLogin(FALSE);
          SendNotifyWndMsg(WM_STOCKMGR_SESSION, wParam, lParam);
          if (deals) deals->UpdateAccount(service, 1);
          // The windows have had this notice already, so returning here keeps the relay at the end
          // from sending it a second time.
          return 1;
        }
        // A trade login: the trade API holds the accounts and the user's settings first.
        if (deals) {
          deals->UpdateAccount(service, 0);
          deals->LoadSetting(m_userFolder);
        }
        if (m_companionTrade.setTradeLogin && m_companionTrade.setTradeLogin(TRUE)) {
          // The companion program is offered for download once its installer is missing and
          // this login has the US market's live data.
          const bool missing = m_companionTrade.checkInstaller && !m_companionTrade.checkInstaller();
          if (missing && m_companionTrade.checkEod && !m_companionTrade.checkEod(12)) {
            if (m_companionTrade.askDownload) m_companionTrade.askDownload();
          } else {
            GoxMainLog()(64).Write("KelvoUS SilentDownload No Need!");
          }
        }
      }
      break;
    case STOCKMGR_SESSION_HOLDINGS:
      if (rec && m_pListMgr) {
        const CString second = textAt(32, 32);
        const int type = int32At(64);
        m_pListMgr->UpDataTSAccHodling(textAt(0, 32), second, type);
        // An account's holdings list (type 3) is the companion program's too.
        if (type == 3 && m_syncCompanionList) {
          CString key, ids, name;
          // Account lists are keyed by the type digit followed by the account text: "A123" becomes
          // "3A123". The list manager took the new holdings just above, so the ids and name read
          // back here already include them.
          key.Format("%d%s", 3, second.GetString());
          m_pListMgr->GetSymoblIDList(key, ids, 6);
          m_pListMgr->GetGoxSymbolListName(key, name, 6);
          m_syncCompanionList(6, key, name, ids);
        }
      }
      break;
    default:
      break;
  }
  return SendNotifyWndMsg(WM_STOCKMGR_SESSION, wParam, lParam);
}

// Builds the same record a session message has, with the type at 72 and text from 76, and runs the
// handler directly, so the change has been applied and relayed on return. The text is cut at 435
// bytes, which leaves the last of the 512 zero. The handler itself reads at most 64 of them.
void CStockMgr::AnnounceUserChange(int type, LPCSTR text) {
  BYTE rec[512] = {};
  const int32_t t = type;
  std::memcpy(rec + 72, &t, sizeof t);
  if (text) std::memcpy(rec + 76, text, strnlen(text, sizeof rec - 77));
  OnSessionNotify(STOCKMGR_SESSION_MESSAGE, reinterpret_cast<LPARAM>(rec));
}

// The order matters. The authorised exchanges are set before the list manager reloads its
// defaults. The match-report mode is known before it is acted on. FollowAccountFolders may change
// m_userFolder, so the resource path, page numbers, system files and the list and title managers
// all come after it and use the folder it settled on.
void CStockMgr::OnLogin() {
  char buf[260];
  buf[0] = 0;
  // When a call fails the earlier value stays, unlike in Init, where the same failure stops the
  // start-up.
  if (VornGetHtmlHost(buf, sizeof(buf))) m_htmlHost = buf;
  buf[0] = 0;
  if (VornGetUserInfo(9, buf, sizeof(buf), "")) m_userInfo9 = buf;
  if (CSymbolTableMgr* table = GetSymbolTableMgr()) table->InitAuthorizedExch();
  if (m_pListMgr) {
    m_pListMgr->ReLoadDefaultExch(0);
    m_pListMgr->UpdateGoxSymbolList();
  }
  LoadTradeNames();
  LoadExchAuthRecords();
  VORN_DRIX_INFO drix;
  m_nMiratMode = VornGetDrixInfo(&drix) ? MiratModeFromDrix(drix) : 0;
  UpdateMatchReportMode(2);
  FollowAccountFolders();
  // The user's copies of the system files, the page numbers and the user's folders follow the
  // data folder the login settled on (the account's own when settings are kept per account).
  goxRCSetPath(m_userFolder);
  goxRCFileInit(m_language);
  if (m_loadPageNumbers) m_loadPageNumbers(m_userFolder);
  for (const char* sub : {"Page", "Layout", "Favorite", "Recent", "Data"}) UserSubFolder(sub, TRUE);
  // A folder that begins with a slash is already a native path and is used as it stands; any other
  // is translated from its Windows form. An empty folder skips the choice of store.
  const std::string userData = m_userFolder.IsEmpty() || m_userFolder[0] == '/' ? std::string(m_userFolder)
                                                                                : PosixPathFromWin(m_userFolder);
  if (!userData.empty()) ChooseSystemFileStore(userData, GetDataRoot());
  ApplyInitRule();
  InitListAndTitleMgrs();
}

// The names of the files are the state. With no store file, the package is imported into one; a
// missing package is taken back from the old copy, or else from the installation's common file. At
// the end the package gets its old name, so the next login finds the store and imports nothing. If
// the store file is deleted later, the old copy is renamed back and imported again. File errors go
// into ec and do not throw, so the login carries on.
void CStockMgr::ChooseSystemFileStore(const std::string& userData, const std::string& install) {
  namespace fs = std::filesystem;
  std::error_code ec;
  auto exists = [](const fs::path& p) {
    std::error_code e;
    return fs::exists(p, e);
  };
  const fs::path folder(userData), common = fs::path(install) / "goxCommon.dll";
  const fs::path title = folder / "goxSysTitle.dll", package = folder / "goxSysFile.dll",
                 old = folder / "OldgoxSysFile.dll";
  auto copyCommon = [&](const fs::path& to) {
    if (!exists(common)) return;
    fs::create_directories(to.parent_path(), ec);
    fs::copy_file(common, to, fs::copy_options::overwrite_existing, ec);
  };
  if (!exists(title)) copyCommon(title);
  if (!exists(fs::path(std::string(goxRcGetStoreFile())))) {
    if (!exists(package)) {
      if (exists(old)) fs::rename(old, package, ec);
      else copyCommon(package);
    }
    if (exists(package)) goxCopyDllInfoToDB(package.c_str());
  }
  if (exists(package)) fs::rename(package, old, ec);
}

void CStockMgr::FollowAccountFolders() {
  CSysParam& params = GetSysParam();
  // Nothing moves unless settings are kept per account and the login gave a user text.
  // SetUserFolderPart stands last because it changes where user folders lie; the two tests before
  // it keep it from running needlessly.
  if (params.m_nSaveSettingByAcc == 0 || m_userInfo9.IsEmpty() || !SetUserFolderPart(m_userInfo9)) return;
  // The account's own system parameters, or the defaults where it has none yet; the switch
  // itself keeps the value that brought the user here.
  const CString data = UserSubFolder("Data");
  // Both Load and ResetToDefaults may overwrite this switch. Losing it would make the next login
  // treat the settings as shared again.
  const int byAccount = params.m_nSaveSettingByAcc;
  if (!params.Load(data)) params.ResetToDefaults();
  params.m_nSaveSettingByAcc = byAccount;
  m_userFolder = data;
  // The main frames take the account's default fonts and repaint: they hear the notice of
  // changed system parameters, without the manager reading the file again (that would lose
  // the value kept above when the account has no file yet).
  BYTE rec[512] = {};
  const int32_t type = 12;
  std::memcpy(rec + 72, &type, sizeof type);
  SendNotifyWndMsg(WM_STOCKMGR_SESSION, STOCKMGR_SESSION_MESSAGE, reinterpret_cast<LPARAM>(rec));
}

namespace {
// One function for the whole process, made on first use. Until SetTradeDataReady stores something
// it is empty, tests as false, and OnPushNotify asks the order-routing library instead.
std::function<BOOL(const char*)>& TradeDataReady() {
  static std::function<BOOL(const char*)> ready;
  return ready;
}
}  // namespace

void CStockMgr::SetTradeDataReady(std::function<BOOL(const char* readyId)> ready) {
  TradeDataReady() = std::move(ready);
}

LRESULT CStockMgr::OnPushNotify(WPARAM wParam, LPARAM lParam) {
  // A push update (kind 2) may carry trade-data-ready notices ("12" and the ready id): the
  // order-routing library that waits for one takes it, and then no pane needs it.
  const auto* msg = reinterpret_cast<const CMsgSymbol*>(lParam);
  if (wParam == 2 && msg) {
    for (int i = msg->m_nFirst; i < msg->m_nFirst + msg->m_nCount; ++i) {
      // The first index and count come with the message, so each index is checked against the
      // array before use.
      if (i < 0 || i >= msg->m_items.GetSize()) continue;
      const CString& item = msg->m_items[i];
      if (item.Left(2) != "12") continue;
      // The structure starts zeroed and the id is copied without a terminator, so the bytes behind
      // a short id are zero. From "12ABCDEF" the id is "ABCDEF"; anything past 16 characters is
      // left off.
      DrixParamAsyncTDFReady ready{};
      const CString id = item.Mid(2, 16);
      std::memcpy(ready.szReadyID, id.GetString(), static_cast<size_t>(id.GetLength()));
      const BOOL taken = TradeDataReady() ? TradeDataReady()(ready.szReadyID) : DrixAsyncTDFReady(&ready);
      if (taken) return 1;
    }
  }
  return SendNotifyWndMsg(WM_STOCKMGR_PUSH, wParam, lParam);
}

// ---- Symbol look-ups ---------------------------------------------------------------------------

int CStockMgr::LookUpSymbolGetValue(int field, const CString& symbol, const CString& second, long* out) {
  CSymbolTableMgr* t = GetSymbolTableMgr();
  return t ? t->LookUpSymbolGetValue(field, symbol, second, out) : 0;
}

int CStockMgr::LookUpSymbolGetString(int field, const CString& symbol, const CString& second, CString& out) {
  CSymbolTableMgr* t = GetSymbolTableMgr();
  if (!t) {
    // The text is emptied here, while the long and int look-ups leave *out untouched without a
    // table. Callers of those should set a default first or check for the 0 result.
    out.Empty();
    return 0;
  }
  return t->LookUpSymbolGetString(field, symbol, second, out);
}

int CStockMgr::LookUpSymbolGetInt(int field, const CString& symbol, const CString& second, int* out) {
  CSymbolTableMgr* t = GetSymbolTableMgr();
  return t ? t->LookUpSymbolGetInt(field, symbol, second, out) : 0;
}

CString* CStockMgr::HandleDefaultExchangeSymbol(CString* out, const CString& symbol) {
  if (!out) return out;
  CSymbolTableMgr* t = GetSymbolTableMgr();
  *out = t ? t->HandleDefaultExchangeSymbol(symbol) : symbol;
  return out;
}

int CStockMgr::LookUpNameGetSymbolID(const CString& name, CString* out) {
  CSymbolTableMgr* t = GetSymbolTableMgr();
  return t ? t->LookUpNameGetSymbolID(name, out) : 0;
}

// ---- Exchange rights ---------------------------------------------------------------------------

int CStockMgr::CheckSymbolExchAuth(const CString& symbol, int* out) {
  CString code;
  // The return value is that of the exchange look-up, not the right itself, which goes to out. A
  // symbol without a known exchange gets 0 there.
  int r = LookUpSymbolGetString(STF_EXCHANGE, symbol, "", code);
  if (!code.IsEmpty())
    CheckExchAuth(code, out);
  else if (out)
    *out = 0;
  return r;
}

// Two gates have to agree. The symbol table must authorise the code; then the login's record for
// it, if there is one, decides by its 32-bit number at offset 84, where 0 withdraws the right. A
// record cannot grant what the table refuses, and without a record the table's answer stands. The
// return value is 1 in every case, so read out.
int CStockMgr::CheckExchAuth(const CString& code, int* out) {
  CSymbolTableMgr* t = GetSymbolTableMgr();
  int auth = !code.IsEmpty() && t && t->IsAuthorizedExch(code) ? 1 : 0;
  if (auth) {
    auto it = m_exchRecords.find(code.GetString());
    if (it != m_exchRecords.end()) {
      int32_t v;
      std::memcpy(&v, it->second.data() + 84, sizeof(v));
      auth = v != 0 ? 1 : 0;
    }
  }
  if (out) *out = auth;
  return 1;
}

// Tells whether the user has at least one exchange of a comma-separated list. The answer is in
// out; TRUE just means that there was a list to check.
BOOL CStockMgr::CheckExchListAuth(const CString* codes, int* out) {
  if (out) *out = 0;
  if (!codes || codes->IsEmpty()) return FALSE;
  int auth = 0;
  std::string all = codes->GetString();
  size_t start = 0;
  // Stops at the first authorised code. For "TW,US" the passes start at 0 and 3. After a trailing
  // comma start equals the size, which the test allows: the last code is then empty and counts as
  // not authorised.
  while (start <= all.size() && !auth) {
    size_t comma = all.find(',', start);
    std::string code = all.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    CheckExchAuth(code.c_str(), &auth);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (out) *out = auth;
  return TRUE;
}

BOOL CStockMgr::LoadExchAuthRecords() {
  // The old records go first, so a failure below leaves none, and CheckExchAuth then goes by the
  // symbol table alone.
  FreeExchAuthRecords();
  unsigned char* recs = nullptr;
  int count = 0;
  if (!VornGetLoginInfoAuth(0, &recs, &count)) return FALSE;
  HalpExchInfo* exch = nullptr;
  int nExch = 0;
  if (!HalpGetExch(&exch, &nExch, 1)) {
    delete[] recs;
    return FALSE;
  }
  for (int i = 0; i < count; i++) {
    const unsigned char* r = recs + static_cast<size_t>(i) * STOCKMGR_EXCHAUTH_SIZE;
    char idText[32];
    // The record begins with the exchange's number as text. The copy is cut at 31 characters and
    // terminated before atoi reads it. A record whose number matches no known exchange is dropped.
    std::memcpy(idText, r, sizeof(idText) - 1);
    idText[sizeof(idText) - 1] = 0;
    auto id = static_cast<int16_t>(std::atoi(idText));
    for (int k = 0; k < nExch; k++) {
      if (exch[k].nExchID != id) continue;
      std::array<BYTE, STOCKMGR_EXCHAUTH_SIZE> copy;
      std::memcpy(copy.data(), r, STOCKMGR_EXCHAUTH_SIZE);
      // The key is the exchange code of up to three characters; a shorter one ends at its zero
      // byte. CheckExchAuth looks up by the same code, so both sides must form it alike. A later
      // record of the same code replaces the earlier one.
      char code[4] = {exch[k].szCode[0], exch[k].szCode[1], exch[k].szCode[2], 0};
      m_exchRecords[code] = copy;
      break;
    }
  }
  delete[] exch;
  delete[] recs;
  return TRUE;
}

void CStockMgr::FreeExchAuthRecords() { m_exchRecords.clear(); }

// ---- Stock keys --------------------------------------------------------------------------------

BOOL CStockMgr::SetupKey(const char* symbol, CStockKey** out, int kind, bool fixPage) {
  if (!symbol || !*symbol) return FALSE;
  CStockKey* key = nullptr;
  try {
    key = new CStockKey;
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  // A fixed page's key is bound to its symbol the same way: the stock-key library keeps no
  // separate set-up for it.
  (void)fixPage;
  // A key that cannot be bound to its symbol is deleted here, and the caller's pointer keeps its
  // old value.
  if (!key->Setup(symbol, kind, nullptr, m_editionTag, 1, false)) {
    delete key;
    return FALSE;
  }
  // On success the key belongs to the caller. With a null out it is deleted at once, so the call
  // serves as a test of whether the symbol can be set up.
  if (out)
    *out = key;
  else
    delete key;
  return TRUE;
}

BOOL CStockMgr::CreateStockKey(const char* symbol, CStockKey** out, int kind) {
  return SetupKey(symbol, out, kind, false);
}

BOOL CStockMgr::CreateFixPageStockKey(const char* symbol, CStockKey** out) { return SetupKey(symbol, out, 0, true); }

void CStockMgr::AddProviderNews(const char* provider) {
  if (m_pNewsCage) m_pNewsCage->AddNews(provider);
}

void CStockMgr::RemoveProviderNews(const char* provider) {
  if (m_pNewsCage) m_pNewsCage->RemoveNews(provider);
}

void CStockMgr::ClearNewsCache() {
  if (m_pNewsCage) m_pNewsCage->ClearHeadlines();
}

BOOL CStockMgr::CreateStockNews(const char* symbol, const char* key, int kind, CStockNews** out) {
  if (!out) return FALSE;
  *out = nullptr;
  CStockNews* news = new (std::nothrow) CStockNews;
  if (!news) return FALSE;
  if (!news->Open(symbol, key, kind)) {
    delete news;
    return FALSE;
  }
  *out = news;
  return TRUE;
}

// ---- Lists -------------------------------------------------------------------------------------

BOOL CStockMgr::ResolveListID(CGoxSymbolListMgr* pListMgr, CListID* pID, int save) {
  // Decides whether an id can be loaded and repairs it where possible. An id that carries its own
  // symbols stands as it is; a default or user id that names no valid list turns into the default
  // user list. Types without a case here are refused.
  if (!pID || !pListMgr) return FALSE;
  switch (pID->GetType()) {
    case LISTID_BASEATTR:
      return TRUE;
    case LISTID_ACCOUNT:
      // The result is not looked at: FALSE also means that the id was good already. An account id
      // for which no list is found stays as it is.
      EnsureAccountListID(pListMgr, pID);
      return TRUE;
    case LISTID_DEFAULT:
    case LISTID_USER:
      if (pListMgr->CheckValidSymbolList(pID->GetID(), pID->GetType())) return TRUE;
      return GetDefaultListID(pListMgr, pID, save);
    default:
      return FALSE;
  }
}

BOOL CStockMgr::SaveSymbolList(CListID* pID) {
  if (!pID || !m_pListMgr || pID->GetType() != LISTID_USER) return FALSE;
  // The user's list as the list manager holds it is the list: the copy a pane's settings carry
  // (from a page file, possibly empty, or from when the list was chosen) is older, and writing
  // it back would undo what was added since or empty the list. Only a list the manager does not
  // know (a page from another installation) is made from the copy; an id that names no list, or
  // a copy without symbols, makes none.
  if (pID->GetID().IsEmpty() || pID->GetSymbolList().IsEmpty() ||
      m_pListMgr->CheckValidSymbolList(pID->GetID(), LISTID_USER))
    return FALSE;
  return m_pListMgr->AddSymbolList(pID->GetID(), LISTID_USER, pID->GetName(), pID->GetSymbolList(), TRUE) != 0;
}

BOOL CStockMgr::CreateStockListFor(CListID* pID, CStockList** out, int flag) {
  if (!HasWindow() || !m_pListMgr || !pID || !out) return FALSE;
  // A replacement names another list; one that names the id it already had ends the chain.
  std::set<std::string> tried;
  for (;;) {
    // Load may rewrite pID and mark it as replaced, so the type is read anew in each pass. An
    // account id can come back as a group, for instance, and that needs a CGroupList and not the
    // CStockList just tried.
    int type = pID->GetType();
    CStockList* list = nullptr;
    try {
      switch (type) {
        case LISTID_DEFAULT:
        case LISTID_USER:
        case LISTID_ALL:
        case LISTID_BASEATTR:
        case LISTID_ACCOUNT:
          list = new CStockList;
          break;
        case LISTID_GROUP:
          list = new CGroupList;
          break;
        case LISTID_SPECIAL:
          list = new CSpecialList;
          break;
        default:
          return FALSE;
      }
    } catch (const std::bad_alloc&) {
      return FALSE;
    }
    tried.insert(pID->ToString().GetString());
    int replaced = 0;
    if (!list->Load(this, m_pListMgr, pID, &replaced, flag)) {
      // Lists are reference counted, so one that is not handed out is given up with Release and
      // not deleted.
      list->Release();
      return FALSE;
    }
    if (!replaced) {
      *out = list;
      return TRUE;
    }
    list->Release();
    // The replacement leads back to an id already tried, and going on would loop for ever. The
    // caller's id keeps this last replacement even though the call fails.
    if (tried.count(pID->ToString().GetString())) return FALSE;
  }
}

BOOL CStockMgr::CreateUserStockList(int number, CStockList** out, int flag) {
  CString text;
  // The number 9 names the list "ID_9". The id is local to this method, so the caller learns the
  // loaded id from the list itself.
  text.Format("ID_%d", number);
  CListID id;
  id.SetData(LISTID_USER, text, TRUE);
  if (!HasWindow() || !m_pListMgr || !out) return FALSE;
  CStockList* list = nullptr;
  try {
    list = new CStockList;
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  int replaced = 0;
  if (!list->Load(this, m_pListMgr, &id, &replaced, flag)) {
    list->Release();
    return FALSE;
  }
  *out = list;
  return TRUE;
}

BOOL CStockMgr::GetDefaultListID(CGoxSymbolListMgr* pListMgr, CListID* pID, int save) {
  if (!pListMgr || !pID) return FALSE;
  int idx = pListMgr->GetDefaultListIdx();
  GoxSymbolListInfo info;
  if (idx < 0 || !pListMgr->GetGoxSymbolListInfo(idx, &info, LISTID_USER)) return FALSE;
  // The id field is 36 characters wide and may have no terminator; the extra byte supplies it.
  char id[37];
  std::memcpy(id, info.szID, 36);
  id[36] = 0;
  pID->SetData(LISTID_USER, id, save);
  return TRUE;
}

// Walks the groups of kind 1 and the groups below each, in the list manager's order, and takes the
// first lower group that has symbols. When there is none, pID stays as it was.
BOOL CStockMgr::GetFirstGroupListID(CGoxSymbolListMgr* pListMgr, CListID* pID, int save) {
  if (!pListMgr || !pID) return FALSE;
  int groups = pListMgr->GetGroupCount(1, 0);
  for (int g = 0; g < groups; g++) {
    HalpGroupInfo group;
    int hGroup = 0;
    if (!pListMgr->GetGroupInfo(1, 0, g, &group) || !pListMgr->GetGroupHandle(1, group.szName, &hGroup, 0)) continue;
    int subs = pListMgr->GetGroupCount(1, hGroup);
    for (int s = 0; s < subs; s++) {
      HalpGroupInfo sub;
      if (!pListMgr->GetGroupInfo(1, hGroup, s, &sub)) continue;
      CString text;
      // A lower group is addressed by both names with a comma between them, such as "Set,Semis".
      // This text is both the key for its handle and the id stored in the list id.
      text.Format("%s,%s", group.szName, sub.szName);
      int hSub = 0;
      if (!pListMgr->GetGroupHandle(1, text, &hSub, 0) || pListMgr->GetGroupSymbolCount(hSub) == 0) continue;
      pID->SetData(LISTID_GROUP, text, save);
      return TRUE;
    }
  }
  return FALSE;
}

// TRUE means that the id was changed to the first account list. FALSE covers both an id that was
// good already and the lack of any account list, so it must not be read as an error.
BOOL CStockMgr::EnsureAccountListID(CGoxSymbolListMgr* pListMgr, CListID* pID) {
  if (!pListMgr || !pID) return FALSE;
  if (!pID->GetID().IsEmpty() && pListMgr->CheckSymbolListExist(pID->GetID(), LISTID_ACCOUNT)) return FALSE;
  GoxSymbolListInfo info;
  if (!pListMgr->GetGoxSymbolListInfo(0, &info, LISTID_ACCOUNT)) return FALSE;
  char id[37];
  std::memcpy(id, info.szID, 36);
  id[36] = 0;
  pID->SetData(LISTID_ACCOUNT, id, FALSE);
  return TRUE;
}

BOOL CStockMgr::GetFirstSymbol(CString* out, CListID* pID) {
  if (!out) return FALSE;
  CListID work = pID ? *pID : CListID(LISTID_USER, "");
  int rememberedType = pID ? pID->GetType() : work.GetType();
  CString rememberedText = pID ? pID->GetID() : work.GetID();
  bool created = false;
  bool found = false;
  BOOL last = FALSE;
  // The first attempt uses the caller's id, the second the default user list; without an id just
  // the second is made. Both work on a copy, so replacements made while loading do not reach pID
  // in between.
  for (int attempt = pID ? 1 : 2; attempt <= 2 && !found; attempt++) {
    if (attempt == 2) GetDefaultListID(m_pListMgr, &work, TRUE);
    CStockList* list = nullptr;
    last = CreateStockListFor(&work, &list, 1);
    if (!last || !list) continue;
    if (!created) {
      // Remembers the id of the first list that could be made. pID gets that one back, even when
      // the symbol then came from the default list because this one was empty.
      created = true;
      rememberedType = work.GetType();
      rememberedText = work.GetID();
    }
    if (list->GetCount() > 0) {
      list->GetSymbolID(0, *out, FALSE);
      found = true;
    }
    list->Release();
  }
  if (pID) pID->SetData(rememberedType, rememberedText, FALSE);
  // The fallback fills an empty out; text the caller had left in it stays. The return value tells
  // whether the last list could be made, not whether a symbol was found.
  if (!found && out->IsEmpty()) *out = "TSE.TW";
  return last;
}

// ---- Titles ------------------------------------------------------------------------------------

BOOL CStockMgr::IsTitleValid(const CString& titleID) {
  if (titleID.IsEmpty() || !m_pTitleMgr) return FALSE;
  CGoxTitle* t = nullptr;
  // GetTitle hands over an object that is needed just for the test, so it is deleted below;
  // deleting null does nothing.
  BOOL ok = m_pTitleMgr->GetTitle(titleID.GetString(), &t) && t;
  delete t;
  return ok;
}

BOOL CStockMgr::GetDefaultTitleID(CString* out) {
  if (!out) return FALSE;
  out->Empty();
  CGoxTitle* t = nullptr;
  if (m_pTitleMgr && m_pTitleMgr->GetDefault(&t) && t) *out = t->GetID();
  delete t;
  return !out->IsEmpty();
}

BOOL CStockMgr::CreateTitleSet(CQuoteTitleSet** out, const CString* id, int index) {
  if (!HasWindow() || !m_pTitleMgr || !out) return FALSE;
  CQuoteTitleSet* set = nullptr;
  try {
    set = new CQuoteTitleSet(this, m_pTitleMgr);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  // A null id selects by index; with an id the index is not used. A set that finds no title is
  // deleted, and *out is left alone.
  if (id ? set->SelectByID(*id) : set->SelectAt(index)) {
    *out = set;
    return TRUE;
  }
  delete set;
  return FALSE;
}

BOOL CStockMgr::CreateTitle(const CString& titleID, CQuoteTitleSet** out) { return CreateTitleSet(out, &titleID, 0); }

BOOL CStockMgr::CreateTitleAt(int index, CQuoteTitleSet** out) { return CreateTitleSet(out, nullptr, index); }

int CStockMgr::ShowTitleListUI(HWND) {
  // The title library has no editing dialog of its own.
  return 0;
}

// ---- Information tables ------------------------------------------------------------------------

BOOL CStockMgr::FindInfoRow(const CString& value, CStringArray* out) {
  CPtrArray* rows = CStockKey::GetInfoArray(17);
  if (!rows || !out) return FALSE;
  for (INT_PTR i = 0; i < rows->GetSize(); i++) {
    const CStringArray* r = InfoRow(rows, i);
    // A row needs at least five texts, and the fifth is compared. The whole row is appended, so
    // whatever out held before stays in front of it.
    if (r && r->GetSize() > 4 && (*r)[4] == value) {
      out->Append(*r);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CStockMgr::ListInfoKeys(CStringArray* keys, CStringArray* names) {
  CPtrArray* rows = CStockKey::GetInfoArray(17);
  if (!rows || !keys || !names) return FALSE;
  for (INT_PTR i = 0; i < rows->GetSize(); i++) {
    const CStringArray* r = InfoRow(rows, i);
    // A key is listed at its first row, which also gives its name, so keys[i] and names[i] belong
    // together. The arrays are not emptied first, and a key the caller already had in them is
    // skipped.
    if (!r || r->GetSize() <= 4 || Contains(*keys, (*r)[0])) continue;
    keys->Add((*r)[0]);
    names->Add((*r)[1]);
  }
  return TRUE;
}

BOOL CStockMgr::ListInfoSubKeys(const CString& key, CStringArray* out) {
  CPtrArray* rows = CStockKey::GetInfoArray(17);
  if (!rows || !out) return FALSE;
  for (INT_PTR i = 0; i < rows->GetSize(); i++) {
    const CStringArray* r = InfoRow(rows, i);
    // The key is matched against the second text, the one ListInfoKeys returns in names and not in
    // keys. Each sub key is listed once, in table order.
    if (r && r->GetSize() > 4 && (*r)[1] == key && !Contains(*out, (*r)[2])) out->Add((*r)[2]);
  }
  return TRUE;
}

BOOL CStockMgr::ListInfoItems(const CString& key, const CString& subKey, CStringArray* out3, CStringArray* out4) {
  CPtrArray* rows = CStockKey::GetInfoArray(17);
  if (!rows || !out3 || !out4) return FALSE;
  for (INT_PTR i = 0; i < rows->GetSize(); i++) {
    const CStringArray* r = InfoRow(rows, i);
    if (!r) continue;
    // A sixth text of 1 keeps a row out of the items; a row of just five texts has no such mark
    // and is kept. FindInfoRow and the product look-ups do not make this test.
    if (r->GetSize() > 5 && atoi((*r)[5]) == 1) continue;
    if (r->GetSize() >= 5 && (*r)[1] == key && (*r)[2] == subKey) {
      out3->Add((*r)[3]);
      out4->Add((*r)[4]);
    }
  }
  return TRUE;
}

// ---- Colour items ------------------------------------------------------------------------------

void CStockMgr::OnSymbolCategoriesChanged() {
  // The colour files are laid out by the categories: an older SysParam.xml's lists move into
  // SysColor.xml now, and the frames read the lists again.
  if (GetSysParam().GetFolder().IsEmpty() || !GetSysParam().ConvertSysColor()) return;
  // The converted parameters are saved before the hook and the login library hear of the change,
  // so whoever reads the files then finds the new lists.
  GetSysParam().Save();
  if (m_reloadColorLists) m_reloadColorLists();
  VornCall("", -1, 25, "");
}


BOOL CStockMgr::CColorItems::GetSymbolCategories(CUIntArray& ids) {
  ids.RemoveAll();
  // The quote library's symbol kinds (info data 6): a row's first field is the category id.
  const CPtrArray* rows = CStockKey::GetInfoArray(6);
  if (!rows) return FALSE;
  for (INT_PTR i = 0; i < rows->GetSize(); ++i) {
    const auto* row = static_cast<const CStringArray*>(rows->GetAt(i));
    if (row && row->GetSize() >= 1) ids.Add(static_cast<UINT>(atoi(row->GetAt(0))));
  }
  // A table that is there but has no usable row also answers FALSE.
  return ids.GetSize() > 0;
}

BOOL CStockMgr::CColorItems::GetFieldIds(CUIntArray& ids) {
  ids.RemoveAll();
  CGoxTitleMgr* mgr = m_owner->GetTitleMgr();
  if (!mgr) return FALSE;
  // Field ids count from 1: three fields give 1, 2 and 3. With no fields the list is empty, yet
  // the answer is TRUE, as the title manager was there.
  for (int i = 1; i <= mgr->GetFieldCount(); i++) ids.Add(static_cast<UINT>(i));
  return TRUE;
}

// ---- Benchmark and related symbols -----------------------------------------------------------

namespace {

// The buffer starts as 19 blanks and a terminator, so positions that GetID leaves alone stay
// blank. The caller gives the handle back with HalpReleaseSymbol.
HHALPSYMBOL OpenSymbolOf(CStockAttr* pAttr) {
  if (!pAttr) return nullptr;
  char id[20];
  std::memset(id, ' ', 19);
  id[19] = 0;
  pAttr->GetID(id, 0);
  return HalpGetSymbol(id);
}

}  // namespace

BOOL CStockMgr::CreateBenchmarkList(CStockAttr* pAttr, CStockList** out) {
  HHALPSYMBOL h = OpenSymbolOf(pAttr);
  if (!h || !out) {
    HalpReleaseSymbol(h);
    return FALSE;
  }
  HalpBenchmarkRecord* recs = nullptr;
  int count = 0;
  BOOL ok = FALSE;
  try {
    if (HalpGetSymbolBenchmark(h, &recs, &count)) {
      auto* list = new CStockList;
      if (list->FillFromBenchmarkRecords(reinterpret_cast<const BYTE*>(recs), count)) {
        *out = list;
        ok = TRUE;
      } else {
        list->Release();
      }
    }
  } catch (const std::bad_alloc&) {
    ok = FALSE;
  }
  // Stands outside the try block, so the records and the handle are also given back when making
  // the list runs out of memory. The records go right after the list is filled, so the list must
  // not keep pointers into them.
  delete[] recs;
  HalpReleaseSymbol(h);
  return ok;
}

BOOL CStockMgr::GetBenchmarkSymbol(const CString& symbol, CString* out) {
  char id[21] = {};
  // Copies at most 20 characters into 21 zeroed bytes, so the text stays terminated. The
  // 19-character symbol field below goes into 20 bytes for the same reason.
  std::strncpy(id, symbol, 20);
  HHALPSYMBOL h = HalpGetSymbol(id);
  if (!h) return FALSE;
  HalpBenchmarkRecord* recs = nullptr;
  int count = 0;
  BOOL ok = FALSE;
  if (HalpGetSymbolBenchmark(h, &recs, &count) && count > 0 && out) {
    char first[20] = {};
    std::memcpy(first, recs[0].info.szSymbol, 19);
    *out = first;
    ok = TRUE;
  }
  delete[] recs;
  HalpReleaseSymbol(h);
  return ok;
}

BOOL CStockMgr::GetRelatedSymbolList(CStockAttr* pAttr, int relation, CStockList** out) {
  // Relations outside the library's range are refused before a symbol is opened, so there is
  // nothing to give back on this path.
  if (relation < HALP_RELATION_MIN || relation > HALP_RELATION_MAX || !out) return FALSE;
  HHALPSYMBOL h = OpenSymbolOf(pAttr);
  if (!h) return FALSE;
  SymbolInfo* recs = nullptr;
  int count = 0;
  BOOL ok = FALSE;
  try {
    if (HalpGetSymbolRelation(h, relation, &recs, &count)) {
      auto* list = new CStockList;
      if (list->FillFromSymbolRecords(recs, count)) {
        *out = list;
        ok = TRUE;
      } else {
        list->Release();
      }
    }
  } catch (const std::bad_alloc&) {
    ok = FALSE;
  }
  delete[] recs;
  HalpReleaseSymbol(h);
  return ok;
}

BOOL CStockMgr::GetRelatedSymbolIDs(const CString& symbol, int relation, CStringArray* out) {
  if (relation < HALP_RELATION_MIN || relation > HALP_RELATION_MAX || symbol.IsEmpty() || !out) return FALSE;
  // Emptied after the arguments have been checked: a bad relation or an empty symbol leaves the
  // old contents, while a symbol that cannot be opened leaves an empty array.
  out->RemoveAll();
  HHALPSYMBOL h = HalpGetSymbol(symbol);
  if (!h) return FALSE;
  char* ids = nullptr;
  int count = 0;
  BOOL ok = HalpGetSymbolRelationID(h, relation, &ids, &count);
  for (int i = 0; ok && i < count; i++) {
    // The ids lie end to end in fields of one fixed width without separators, so entry i starts at
    // i times that width. A field that begins with a blank is an unused entry; the padding of the
    // others is trimmed off.
    const char* field = ids + static_cast<size_t>(i) * HALP_RELATION_ID_SIZE;
    if (field[0] == ' ') continue;
    CString id(std::string(field, HALP_RELATION_ID_SIZE).c_str());
    id.Trim();
    out->Add(id);
  }
  delete[] ids;
  HalpReleaseSymbol(h);
  return ok;
}

// ---- The option products ------------------------------------------------------------------------

namespace {

constexpr int kProductTable = 17;

// The table's rows of at least five texts; the table is asked of the quote service once.
std::vector<const CStringArray*> ProductRows() {
  CStockKey::AddInfoData(kProductTable);
  std::vector<const CStringArray*> rows;
  if (const CPtrArray* table = CStockKey::GetInfoArray(kProductTable))
    for (INT_PTR i = 0; i < table->GetSize(); ++i)
      if (const auto* row = static_cast<const CStringArray*>(table->GetAt(i)); row && row->GetSize() >= 5)
        rows.push_back(row);
  // The pointers are the table's own rows, not copies. Callers take the texts they need at once
  // and do not keep the pointers, which last no longer than the table's rows.
  return rows;
}

bool Listed(const CStringArray& list, const CString& text) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i)
    if (list[i] == text) return true;
  return false;
}

}  // namespace

BOOL CStockMgr::FindProductRow(const CString& symbol, CStringArray* out) {
  if (!out || symbol.IsEmpty()) return FALSE;
  for (const CStringArray* row : ProductRows())
    if (row->GetAt(4) == symbol) {
      // Appends all texts of the first row whose fifth one is the symbol; out is not emptied
      // before.
      for (INT_PTR i = 0; i < row->GetSize(); ++i) out->Add(row->GetAt(i));
      return TRUE;
    }
  return FALSE;
}

BOOL CStockMgr::GetProductGroups(CStringArray* codes, CStringArray* ids) {
  if (!codes || !ids) return FALSE;
  codes->RemoveAll();
  ids->RemoveAll();
  for (const CStringArray* row : ProductRows()) {
    bool seen = false;
    // A group is the pair of its first two texts, so the rows "1","A" and "1","B" give two
    // entries. The entries of codes and ids with the same index belong together.
    for (INT_PTR i = 0; i < ids->GetSize() && !seen; ++i) seen = (*codes)[i] == row->GetAt(0) && (*ids)[i] == row->GetAt(1);
    if (seen) continue;
    codes->Add(row->GetAt(0));
    ids->Add(row->GetAt(1));
  }
  return ids->GetSize() > 0;
}

// groupId is a value from the ids of GetProductGroups, not from its codes. The categories come
// once each, in the order of their first row.
BOOL CStockMgr::GetProductCategories(const CString& groupId, CStringArray* out) {
  if (!out) return FALSE;
  out->RemoveAll();
  for (const CStringArray* row : ProductRows())
    if (row->GetAt(1) == groupId && !Listed(*out, row->GetAt(2))) out->Add(row->GetAt(2));
  return out->GetSize() > 0;
}

BOOL CStockMgr::GetProducts(const CString& groupId, const CString& category, CStringArray* names,
                            CStringArray* symbols) {
  if (!names || !symbols) return FALSE;
  names->RemoveAll();
  symbols->RemoveAll();
  // Every matching row is taken, repeated ones too, so names[i] belongs to symbols[i]. Finding
  // none gives FALSE, whereas ListInfoItems answers TRUE for an empty result.
  for (const CStringArray* row : ProductRows())
    if (row->GetAt(1) == groupId && row->GetAt(2) == category) {
      names->Add(row->GetAt(3));
      symbols->Add(row->GetAt(4));
    }
  return names->GetSize() > 0;
}
