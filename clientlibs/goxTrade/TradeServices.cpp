// The deal manager's services of the trade views: the services' accounts and states, their
// configuration and unit converters, the offsets of futures orders and the running requests.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/ITSConfig.h"
#include "platform/win32/codepage.h"

void CDealMgr::TrackRequest(ITSRequest* pRequest) {
  if (!pRequest) return;
  std::lock_guard<std::mutex> lock(mu_);
  if (running_.insert(pRequest).second) pRequest->AddRef();
}

void CDealMgr::UntrackRequest(ITSRequest* pRequest) {
  if (!pRequest) return;
  bool held = false;
  {
    std::lock_guard<std::mutex> lock(mu_);
    held = running_.erase(pRequest) != 0;
  }
  if (held) pRequest->Release();
}

int CDealMgr::CancelRequest() {
  std::set<ITSRequest*> running;
  {
    std::lock_guard<std::mutex> lock(mu_);
    running.swap(running_);
  }
  // Cancelled outside the lock: a request's end may come back to UntrackRequest.
  for (ITSRequest* r : running) {
    r->Cancel();
    r->Release();
  }
  return static_cast<int>(running.size());
}

std::shared_ptr<const CTradeServiceLomb> CDealMgr::GetTradeService(LPCSTR tsid) {
  ITSObject* ts = GetTSObject(tsid);
  if (!ts) return nullptr;
  auto service = std::make_shared<CTradeServiceLomb>();
  service->TSID = ts->GetTSID();
  for (int i = 0; i < ts->GetAccCount(); ++i) {
    YorvP_ACCOUNT_INFO a{};
    if (ts->GetAccount(i, &a) && a.TradeID[0]) {
      CTradeAccountLomb acc;
      acc.Kind = a.Type;
      acc.ID = CString(a.TradeID, static_cast<int>(strnlen(a.TradeID, sizeof a.TradeID)));
      acc.Key = CString(a.TradeKey, static_cast<int>(strnlen(a.TradeKey, sizeof a.TradeKey)));
      const size_t textLen = strnlen(a.AccText, sizeof a.AccText);
      acc.Text = textLen ? CString(a.AccText, static_cast<int>(textLen)) : acc.ID;
      acc.Credit = a.Credit;
      service->Accounts.push_back(std::move(acc));
    }
    std::memset(&a, 0, sizeof a);  // the record holds the password
  }
  ts->Release();
  return service;
}

int CDealMgr::TradeConnState(LPCSTR tsid) {
  ITSObject* ts = GetTSObject(tsid);
  if (!ts) return 0;
  int state = 0;
  if (!ts->GetState(&state)) state = 0;
  ts->Release();
  return state;
}

ITSConfig* CDealMgr::GetConfigObject(LPCSTR tsid) {
  ITSObject* ts = GetTSObject(tsid);
  if (!ts) return nullptr;
  ITSConfig* config = CreateTSConfig(ts);
  ts->Release();
  return config;
}

int CDealMgr::GetCreditType() {
  ITSConfig* config = GetConfigObject(nullptr);
  if (!config) return 0;
  int block[4] = {};
  const int mode = config->GetCreditSetting(block) ? block[1] : 0;
  config->Release();
  return mode;
}

const CTradeUnitConverter* CDealMgr::GetTradeUnitConverter(const CString& prodId) {
  if (prodId.IsEmpty()) return nullptr;
  ITSObject* ts = GetTSObject(nullptr);
  if (!ts) return nullptr;
  const std::string tsid = ts->GetTSID().GetString();
  std::lock_guard<std::mutex> lock(mu_);
  auto service = converters_.find(tsid);
  if (service == converters_.end()) {
    // Read once per service: the service file does not change while the trade API runs.
    auto& table = converters_[tsid];
    pugi::xml_document doc;
    const CString xml = ts->GetServiceInfo();
    if (!xml.IsEmpty() && doc.load_string(xml.GetString()))
      for (pugi::xml_node e : doc.child("ServiceInfo").children("TradeUnit")) {
        const std::string symbol = e.attribute("Symbol").as_string();
        if (symbol.empty()) continue;
        table[symbol] = std::make_unique<CTradeUnitConverter>(CString(Utf8ToAcp(e.attribute("Small").as_string()).c_str()),
                                                              CString(Utf8ToAcp(e.attribute("Big").as_string()).c_str()),
                                                              e.attribute("Unit").as_int(1));
      }
    service = converters_.find(tsid);
  }
  ts->Release();
  auto it = service->second.find(prodId.GetString());
  return it == service->second.end() ? nullptr : it->second.get();
}

BOOL CDealMgr::BID2RBID(const CString& bid, CString& out) {
  if (bid.IsEmpty()) return FALSE;
  ITSObject* ts = GetTSObject(nullptr);
  if (!ts) return FALSE;
  const CString xml = ts->GetServiceInfo();
  ts->Release();
  pugi::xml_document doc;
  if (xml.IsEmpty() || !doc.load_string(xml.GetString())) return FALSE;
  for (pugi::xml_node e : doc.child("ServiceInfo").children("ReportBranch")) {
    const std::string rbid = e.attribute("RBID").as_string();
    if (rbid.empty() || bid.CompareNoCase(e.attribute("BID").as_string()) != 0) continue;
    out = rbid.c_str();
    return TRUE;
  }
  return FALSE;
}

std::vector<int> CDealMgr::GetOffSetAry(int dealType) {
  switch (dealType) {
    case 1: case 2: return {0, 1, 2, 3};
    case 3: case 6: return {0, 1, 2};
    default: return {};
  }
}
