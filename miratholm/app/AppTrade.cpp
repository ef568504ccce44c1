#include "miratholm/app/AppTrade.h"

#include <pugixml.hpp>

#include <cstring>
#include <string_view>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/resstrings.h"

CYorvModule::~CYorvModule() {
  if (m_yorv.GetSafeHwnd() != nullptr) m_yorv.DestroyWindow();
  m_session.Detach();
}

BOOL CYorvModule::InitPre(BOOL* pContinue) {
  m_preOk = m_yorv.InitPre(pContinue) != FALSE;
  if (!m_preOk) GoxMainLog()(GOXLOG_ERROR).Write("Trade API cannot start: the program runs without trade services");
  return TRUE;
}

BOOL CYorvModule::InitPos(HWND parent) {
  if (parent == nullptr || !::IsWindow(parent)) return FALSE;
  if (!m_preOk) return TRUE;
  if (m_session.GetSafeHwnd() == nullptr) m_session.Attach(parent);
  m_started = m_yorv.InitPos(&m_session) != FALSE;
  if (!m_started) {
    GoxMainLog()(GOXLOG_ERROR).Write("Trade services cannot start: the program runs without them");
    return TRUE;
  }
  // The trade API's stock manager: its window gets the trade notifications too.
  CStockMgr2* stocks = StockMgrStart();
  if (stocks->Create(&m_session, TRUE) && stocks->Init("MIRATHOLM", "", "", TRUE, nullptr))
    m_yorv.RegisterNotifyWnd(WM_TRADE_NOTIFY, stocks->GetSafeHwnd());
  else
    GoxMainLog()(GOXLOG_ERROR).Write("The trade API's stock manager cannot start");
  return TRUE;
}

void CYorvModule::RegisterStockMgrWnd(HWND wnd) {
  m_stockWnd = wnd;
  if (m_started && wnd != nullptr) m_yorv.RegisterNotifyWnd(WM_TRADE_NOTIFY, wnd);
}

void CYorvModule::AttachPushModule(CMgrMsg* msg) {
  m_msg = msg;
  if (!msg) {
    m_yorv.SetServiceConnListener(nullptr);
    return;
  }
  msg->SetAccountSource(&m_accounts);
  m_yorv.SetServiceConnListener([this](int i, BOOL connected) {
    if (!m_msg) return;
    if (connected) {
      if (m_stockWnd) m_msg->RegisterWnd(WM_MSG_NOTIFY, m_stockWnd);
      m_msg->Connect(TRUE, i);
    } else {
      m_msg->Connect(FALSE, i);
      if (m_stockWnd) m_msg->UnregisterWnd(WM_MSG_NOTIFY, m_stockWnd);
    }
  });
}

BOOL CTradeAccountSource::HasService(int nService) {
  return m_yorv.GetService(nService) != nullptr && m_yorv.GetServiceTSObject(nService) != nullptr ? TRUE : FALSE;
}

CString CTradeAccountSource::GetTSID(int nService) { return m_yorv.GetServiceTSID(nService); }

int CTradeAccountSource::GetAccountCount(int nService) {
  ITSObject* ts = m_yorv.GetServiceTSObject(nService);
  return ts ? ts->GetAccCount() : 0;
}

BOOL CTradeAccountSource::FillAccount(int nService, int i, BYTE* pRecord) {
  ITSObject* ts = m_yorv.GetServiceTSObject(nService);
  YorvP_ACCOUNT_INFO a{};
  if (!ts || !pRecord || !ts->GetAccount(i, &a)) return FALSE;
  std::memcpy(pRecord, &a, sizeof a);
  std::memset(&a, 0, sizeof a);
  return TRUE;
}

BOOL CYorvModule::Term() {
  StockMgrStop();
  BOOL ok = m_yorv.TermPre();
  if (m_yorv.GetSafeHwnd() != nullptr) m_yorv.DestroyWindow();
  m_session.Detach();
  return ok;
}

void CYorvModule::WorkerExit() { m_yorv.TermPos(); }

namespace {

// "http://127.0.0.1:PORT/path" -> true with the path ("/path") in *path.
bool LoopbackUrl(const std::string& url, std::string* path) {
  const std::string prefix = "http://127.0.0.1:";
  if (url.compare(0, prefix.size(), prefix) != 0) return false;
  size_t slash = url.find('/', prefix.size());
  *path = slash == std::string::npos ? std::string() : url.substr(slash);
  return true;
}

}  // namespace

std::string TradeServiceFile() {
  std::string_view name;
  if (!FindResourceString(10015, &name) || name.empty()) return std::string();
  return GetDataRoot() + "/" + std::string(name);
}

BOOL PointServicesAtLocalBrokerage(const std::string& serviceFile, const std::string& brokerageUrl,
                                   const std::string& keyFile) {
  std::string ignored;
  if (serviceFile.empty() || !LoopbackUrl(brokerageUrl, &ignored)) return FALSE;
  pugi::xml_document doc;
  if (!doc.load_file(serviceFile.c_str(), pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8))
    return FALSE;
  std::string base = brokerageUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  bool any = false;
  for (pugi::xml_node s : doc.child("TradeServices").children("Service")) {
    pugi::xml_node init = s.child("TSInitData");
    bool local = false;
    for (const char* name : {"StockServer", "StockServerForTrade", "HKStockServer", "HKStockServerForTrade"}) {
      pugi::xml_node n = init.child(name);
      std::string path;
      if (!n || !LoopbackUrl(n.text().get(), &path)) continue;
      n.text().set((base + path).c_str());
      local = true;
    }
    if (!local) continue;
    any = true;
    pugi::xml_node key = init.child("KeyFile");
    if (!key) key = init.append_child("KeyFile");
    if (std::string(key.text().get()).empty()) key.text().set(keyFile.c_str());
  }
  if (!any) return FALSE;
  return doc.save_file(serviceFile.c_str(), "", pugi::format_raw, pugi::encoding_utf8) ? TRUE : FALSE;
}
