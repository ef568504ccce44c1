// CDealMgr's broker information: the ServiceInfo element of a service in the service file,
//   <ServiceInfo>
//     <Market Code Name Market1 Market2 Market3 Exchange/> ...
//     <Currency Code Name/> ...  <Exchange Code Name/> ...
//     <Footer Id Height Url>html text</Footer> ...
//   </ServiceInfo>
// read afresh at each call (callers keep what they need).
#include "clientlibs/goxTrade/CServiceInfo.h"

#include <pugixml.hpp>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"

namespace {

// The service's information element in doc; an empty node for an unknown service, one without
// information or information that does not parse.
pugi::xml_node LoadInfo(CDealMgr* mgr, LPCSTR tsid, pugi::xml_document* doc) {
  ITSObject* ts = mgr->GetTSObject(tsid);
  if (!ts) return {};
  CString xml = ts->GetServiceInfo();
  ts->Release();
  if (xml.IsEmpty() || !doc->load_string(xml.GetString(), pugi::parse_default)) return {};
  return doc->child("ServiceInfo");
}

template <typename Make>
int AppendAll(CDealMgr* mgr, LPCSTR tsid, const char* name, CPtrArray* out, Make make) {
  if (!out) return 0;
  pugi::xml_document doc;
  int n = 0;
  for (pugi::xml_node e : LoadInfo(mgr, tsid, &doc).children(name)) {
    out->Add(make(e));
    ++n;
  }
  return n;
}

pugi::xml_node FindFooter(pugi::xml_node info, int footerId) {
  for (pugi::xml_node f : info.children("Footer"))
    if (f.attribute("Id") && f.attribute("Id").as_int() == footerId) return f;
  return {};
}

}  // namespace

int CDealMgr::GetSupportMarket(LPCSTR tsid, CPtrArray* markets) {
  return AppendAll(this, tsid, "Market", markets, [](pugi::xml_node e) {
    auto* m = new CMarketInfo;
    m->Code = e.attribute("Code").value();
    m->Name = e.attribute("Name").value();
    m->Market[0] = e.attribute("Market1").as_int();
    m->Market[1] = e.attribute("Market2").as_int();
    m->Market[2] = e.attribute("Market3").as_int();
    m->ExchangeID = e.attribute("Exchange").as_int();
    return static_cast<void*>(m);
  });
}

int CDealMgr::GetSupportExchange(LPCSTR tsid, CPtrArray* exchanges) {
  return AppendAll(this, tsid, "Exchange", exchanges, [](pugi::xml_node e) {
    return static_cast<void*>(new CExchangeInfo{e.attribute("Code").value(), e.attribute("Name").value()});
  });
}

int CDealMgr::GetSupportCurrency(LPCSTR tsid, CPtrArray* currencies) {
  return AppendAll(this, tsid, "Currency", currencies, [](pugi::xml_node e) {
    return static_cast<void*>(new CCurrencyInfo{e.attribute("Code").value(), e.attribute("Name").value()});
  });
}

BOOL CDealMgr::GetFooter(LPCSTR tsid, int footerId, CString& url, CString& html) {
  url.Empty();
  html.Empty();
  pugi::xml_document doc;
  pugi::xml_node f = FindFooter(LoadInfo(this, tsid, &doc), footerId);
  if (!f) return FALSE;
  url = f.attribute("Url").value();
  html = f.child_value();
  return TRUE;
}

int CDealMgr::GetFooterHeight(int footerId) {
  pugi::xml_document doc;
  int h = FindFooter(LoadInfo(this, nullptr, &doc), footerId).attribute("Height").as_int();
  return h > 0 ? h : 0;
}

CString CDealMgr::GetFooterInfo(LPCSTR tsid, int footerId) {
  pugi::xml_document doc;
  return FindFooter(LoadInfo(this, tsid, &doc), footerId).child_value();
}
