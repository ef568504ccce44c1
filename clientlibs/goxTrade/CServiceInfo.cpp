// CDealMgr's broker information: the ServiceInfo element of a service in the service file,
//   <ServiceInfo>
//     <Market Code Name Market1 Market2 Market3 Exchange/> ...
//     <Currency Code Name/> ...  <Exchange Code Name/> ...
//     <Footer Id Height Url>html text</Footer> ...
//     <Message Id Name Text Width Height>html text</Message> ...
//     <ActReport Kind Code Flags Option Text Text2/> ...
//     <View Id F0 F1 F2 F3 F4 F5/> ...  <Config Name>text</Config> ...
//     <Source Group Code Text/> ...  <Broker Name>text</Broker> ...
//     <TradeDefault Values="78,0,1,..."/>  <Password Min Max/>
//     <Version Product Number Force/> ...
//   </ServiceInfo>
// read afresh at each call (callers keep what they need). The file is UTF-8; every text handed
// out is the program's code page, as its other strings.
#include "clientlibs/goxTrade/CServiceInfo.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "platform/mfc/CWnd.h"
#include "platform/user/msgbox.h"
#include "platform/win32/codepage.h"

namespace {

// A null text becomes an empty string.
CString Acp(const char* utf8) { return CString(Utf8ToAcp(utf8 ? utf8 : "").c_str()); }

// The service's information element in doc; an empty node for an unknown service, one without
// information or information that does not parse.
pugi::xml_node LoadInfo(CDealMgr* mgr, LPCSTR tsid, pugi::xml_document* doc) {
  // The returned node is only a handle into *doc, so the caller's document must outlive it. The
  // callers therefore declare doc as a local ahead of the call.
  ITSObject* ts = mgr->GetTSObject(tsid);
  if (!ts) return {};
  CString xml = ts->GetServiceInfo();
  ts->Release();
  // Each failure ends in an empty node, on which pugixml reads yield no children, empty texts and
  // zeros or the given default. That is why callers chain child and attribute calls without
  // testing the node.
  if (xml.IsEmpty() || !doc->load_string(xml.GetString(), pugi::parse_default)) return {};
  return doc->child("ServiceInfo");
}

// Appends one record for each child element called name. make allocates the record and the array's
// owner has to delete it. The array is not cleared first, and the result counts only what this
// call added.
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
  // An element without an Id would read as 0 and match footer 0, so the attribute's presence is
  // tested first. The first match wins.
  for (pugi::xml_node f : info.children("Footer"))
    if (f.attribute("Id") && f.attribute("Id").as_int() == footerId) return f;
  return {};
}

}  // namespace

int CDealMgr::GetSupportMarket(LPCSTR tsid, CPtrArray* markets) {
  return AppendAll(this, tsid, "Market", markets, [](pugi::xml_node e) {
    auto* m = new CMarketInfo;
    m->Code = e.attribute("Code").value();
    m->Name = Acp(e.attribute("Name").value());
    m->Market[0] = e.attribute("Market1").as_int();
    m->Market[1] = e.attribute("Market2").as_int();
    m->Market[2] = e.attribute("Market3").as_int();
    m->ExchangeID = e.attribute("Exchange").as_int();
    // -1 marks a market without the attribute, and the second value falls back to the first:
    // PriceDecimals 2 alone gives 2 and 2, neither attribute gives -1 and -1.
    m->PriceDecimals = e.attribute("PriceDecimals").as_int(-1);
    m->PriceDecimals2 = e.attribute("PriceDecimals2").as_int(m->PriceDecimals);
    return static_cast<void*>(m);
  });
}

int CDealMgr::GetSupportExchange(LPCSTR tsid, CPtrArray* exchanges) {
  return AppendAll(this, tsid, "Exchange", exchanges, [](pugi::xml_node e) {
    return static_cast<void*>(new CExchangeInfo{e.attribute("Code").value(), Acp(e.attribute("Name").value())});
  });
}

int CDealMgr::GetSupportCurrency(LPCSTR tsid, CPtrArray* currencies) {
  return AppendAll(this, tsid, "Currency", currencies, [](pugi::xml_node e) {
    return static_cast<void*>(new CCurrencyInfo{e.attribute("Code").value(), Acp(e.attribute("Name").value())});
  });
}

BOOL CDealMgr::GetFooter(LPCSTR tsid, int footerId, CString& url, CString& html) {
  // Both texts are emptied first, so a FALSE result never leaves an earlier footer's content in
  // them.
  url.Empty();
  html.Empty();
  pugi::xml_document doc;
  pugi::xml_node f = FindFooter(LoadInfo(this, tsid, &doc), footerId);
  if (!f) return FALSE;
  url = f.attribute("Url").value();
  // child_value takes only the first text or CDATA child, so markup in the footer has to be
  // escaped or wrapped in CDATA to arrive whole.
  html = Acp(f.child_value());
  return TRUE;
}

int CDealMgr::GetFooterHeight(int footerId) {
  pugi::xml_document doc;
  // An unknown footer, a missing height and a negative one all come back as 0.
  int h = FindFooter(LoadInfo(this, nullptr, &doc), footerId).attribute("Height").as_int();
  return h > 0 ? h : 0;
}

CString CDealMgr::GetFooterInfo(LPCSTR tsid, int footerId) {
  pugi::xml_document doc;
  return Acp(FindFooter(LoadInfo(this, tsid, &doc), footerId).child_value());
}

namespace {

// A 16-bit key of a map; FALSE for a number outside it.
bool WordKey(pugi::xml_node e, const char* name, WORD* key) {
  if (!e.attribute(name)) return false;
  // Read as 64 bits so that an oversized number is refused and not wrapped: 65536 cut to a WORD
  // would become key 0.
  long long v = e.attribute(name).as_llong(-1);
  if (v < 0 || v > 0xFFFF) return false;
  *key = static_cast<WORD>(v);
  return true;
}

pugi::xml_node FindVersion(pugi::xml_node info, int productCode) {
  // The -1 default keeps an element without a Product from matching product 0.
  for (pugi::xml_node v : info.children("Version"))
    if (v.attribute("Product").as_int(-1) == productCode) return v;
  return {};
}

}  // namespace

// Groups the reports by Kind: the map holds one CPtrArray for each, filled in file order. Kinds 1,
// 1, 2 return 3 and leave two lists. Lists already in the map are extended, so a second call with
// the same map adds the reports again. The caller deletes the records and the lists.
int CDealMgr::GetActReportInfoList(LPCSTR tsid, CMapWordToPtr* reports) {
  if (!reports) return 0;
  pugi::xml_document doc;
  int n = 0;
  for (pugi::xml_node e : LoadInfo(this, tsid, &doc).children("ActReport")) {
    WORD kind = 0;
    if (!WordKey(e, "Kind", &kind)) continue;
    void* list = nullptr;
    if (!reports->Lookup(kind, list) || !list) {
      list = new CPtrArray;
      reports->SetAt(kind, list);
    }
    auto* r = new CActReportInfo;
    r->Code = e.attribute("Code").as_int();
    r->Flags = e.attribute("Flags").as_int();
    // A report without an Option attribute gets 1, unlike Code and Flags, which become 0.
    r->Option = e.attribute("Option").as_int(1);
    r->Text = Acp(e.attribute("Text").value());
    r->Text2 = Acp(e.attribute("Text2").value());
    static_cast<CPtrArray*>(list)->Add(r);
    ++n;
  }
  return n;
}

int CDealMgr::GetViewSetting(LPCSTR tsid, CMapWordToPtr* views) {
  if (!views) return 0;
  pugi::xml_document doc;
  int n = 0;
  for (pugi::xml_node e : LoadInfo(this, tsid, &doc).children("View")) {
    WORD id = 0;
    if (!WordKey(e, "Id", &id)) continue;
    void* old = nullptr;
    // A later View with the same Id replaces the earlier one, which is deleted here; the map
    // passed in may therefore hold only ViewSetting objects made with new. The count includes
    // replaced ones, so it can exceed the map's size.
    if (views->Lookup(id, old)) delete static_cast<ViewSetting*>(old);
    auto* v = new ViewSetting;
    v->Field0 = e.attribute("F0").as_int();
    // Months back and the longest span: -1 when the broker gives none (no limit).
    v->Field1 = e.attribute("F1").as_int(-1);
    v->Field2 = Acp(e.attribute("F2").value());
    v->Field3 = e.attribute("F3").as_int();
    v->Field4 = Acp(e.attribute("F4").value());
    v->Field5 = e.attribute("F5").as_int(-1);
    views->SetAt(id, v);
    ++n;
  }
  return n;
}

namespace {

// Adds to the map without clearing it. Elements with no Name are skipped, and a repeated name
// keeps the last text but is counted each time.
int ReadTexts(pugi::xml_node info, const char* element, CMapStringToString* out) {
  int n = 0;
  for (pugi::xml_node e : info.children(element)) {
    const char* name = e.attribute("Name").value();
    if (!*name) continue;
    out->SetAt(name, Acp(e.child_value()));
    ++n;
  }
  return n;
}

}  // namespace

int CDealMgr::GetExtraConfig(LPCSTR tsid, CMapStringToString* config) {
  if (!config) return 0;
  pugi::xml_document doc;
  return ReadTexts(LoadInfo(this, tsid, &doc), "Config", config);
}

CString CDealMgr::GetHomeLayout(LPCSTR tsid) {
  pugi::xml_document doc;
  pugi::xml_node home = LoadInfo(this, tsid, &doc).child("HomeLayout").child("GroupDoc");
  if (!home) return CString();
  std::ostringstream text;
  // Writes the GroupDoc element and its content back as text without added indentation. The
  // encoding is named because Acp expects UTF-8.
  home.print(text, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return Acp(text.str().c_str());
}

int CDealMgr::GetTradeBarType(LPCSTR tsid) {
  CMapStringToString config;
  GetExtraConfig(tsid, &config);
  CString type;
  if (!config.Lookup("TradeBarType", type)) return 0;
  type.Trim();
  // Only a value of exactly "1" after trimming selects type 1; a missing entry, "01" or any other
  // text gives 0.
  return type == "1" ? 1 : 0;
}

BOOL CDealMgr::GetHtmlTextMessage(LPCSTR tsid, int msgId, LPCSTR name, CString& html, CString& text, int* width,
                                  int* height) {
  // The outputs are reset before the first return, so after FALSE they are empty and 0 whatever
  // they held before.
  html.Empty();
  text.Empty();
  if (width) *width = 0;
  if (height) *height = 0;
  if (!name) return FALSE;
  pugi::xml_document doc;
  for (pugi::xml_node m : LoadInfo(this, tsid, &doc).children("Message")) {
    // Id and Name must both match, the name by its exact case; the first such message is used.
    if (!m.attribute("Id") || m.attribute("Id").as_int() != msgId || std::string(m.attribute("Name").value()) != name)
      continue;
    html = Acp(m.text().get());
    text = Acp(m.attribute("Text").value());
    // A missing or negative size is reported as 0.
    if (width) *width = std::max(0, m.attribute("Width").as_int());
    if (height) *height = std::max(0, m.attribute("Height").as_int());
    return TRUE;
  }
  return FALSE;
}

BOOL CDealMgr::GetBrokerInfo(LPCSTR tsid, CMapStringToString* info) {
  if (!info) return FALSE;
  pugi::xml_document doc;
  ReadTexts(LoadInfo(this, tsid, &doc), "Broker", info);
  // TRUE says only that a map was given; a service with no broker texts leaves it unchanged.
  return TRUE;
}

// Reads a comma-separated list of bar kinds 0 to 7 and keeps the first occurrence of each: "2,
// 0,9,2,,7" gives 2, 0, 7 and returns 3. The result is 0 both for a missing entry and for one with
// no usable item.
int CDealMgr::GetTradeBarSeq(LPCSTR tsid, std::vector<int>* seq) {
  if (seq == nullptr) return 0;
  seq->clear();
  CMapStringToString config;
  GetExtraConfig(tsid, &config);
  CString text;
  if (!config.Lookup("TradeBarSeq", text)) return 0;
  std::string rest(text.GetString());
  // The last item sets at to one past the size, which ends the loop; a trailing comma merely
  // yields one more empty item, which is skipped.
  for (size_t at = 0; at <= rest.size();) {
    size_t comma = rest.find(',', at);
    if (comma == std::string::npos) comma = rest.size();
    std::string item = rest.substr(at, comma - at);
    // For an item of blanks both searches return npos, and the erase calls leave it empty.
    item.erase(0, item.find_first_not_of(" \t"));
    item.erase(item.find_last_not_of(" \t") + 1);
    at = comma + 1;
    if (item.size() != 1 || item[0] < '0' || item[0] > '7') continue;
    const int kind = item[0] - '0';
    if (std::find(seq->begin(), seq->end(), kind) == seq->end()) seq->push_back(kind);
  }
  return static_cast<int>(seq->size());
}

BOOL CDealMgr::ShowTT11Hint(CWnd* pOwner) {
  const CString tsid = GetActServiceTSID();
  if (tsid.IsEmpty() || tt11Hinted_.count(tsid.GetString()) != 0) return FALSE;
  CString html, text;
  int cx = 0, cy = 0;
  // A service with no such message is not recorded, so it is looked up again on the next call.
  if (!GetHtmlTextMessage(tsid, 10011, "TT11Hint", html, text, &cx, &cy) || text.IsEmpty()) return FALSE;
  // Recorded before the box opens: a message box keeps dispatching messages, and a second call
  // arriving meanwhile must find the service already marked.
  tt11Hinted_.insert(tsid.GetString());
  MessageBoxA(pOwner != nullptr ? pOwner->GetSafeHwnd() : nullptr, text, "", MB_OK | MB_ICONINFORMATION);
  return TRUE;
}

// Fills a map of maps: Group leads to a CMapStringToPtr, and the one-character Code in it leads to
// a CSourceInfo. The caller deletes the records and the inner maps. An element with a bad group or
// a code of another length is skipped.
int CDealMgr::GetSourceList(LPCSTR tsid, CMapWordToPtr* sources) {
  if (!sources) return 0;
  pugi::xml_document doc;
  int n = 0;
  for (pugi::xml_node e : LoadInfo(this, tsid, &doc).children("Source")) {
    WORD group = 0;
    CString code = e.attribute("Code").value();
    if (!WordKey(e, "Group", &group) || code.GetLength() != 1) continue;
    void* map = nullptr;
    if (!sources->Lookup(group, map) || !map) {
      map = new CMapStringToPtr;
      sources->SetAt(group, map);
    }
    auto* codes = static_cast<CMapStringToPtr*>(map);
    void* old = nullptr;
    // A repeated code within a group replaces the earlier record, which is freed here, yet both
    // are counted.
    if (codes->Lookup(code, old)) delete static_cast<CSourceInfo*>(old);
    codes->SetAt(code, new CSourceInfo{code, Acp(e.attribute("Text").value())});
    ++n;
  }
  return n;
}

BOOL CDealMgr::GetTradeDefaultSetting(LPCSTR tsid, TradeDefaultSetting* setting) {
  if (!setting) return FALSE;
  // LoadInfo returns an empty node both for an unknown service and for one without information.
  // This lookup tells them apart: only the unknown one gives FALSE.
  ITSObject* ts = GetTSObject(tsid);
  if (!ts) return FALSE;
  ts->Release();
  pugi::xml_document doc;
  std::string values = LoadInfo(this, tsid, &doc).child("TradeDefault").attribute("Values").value();
  size_t at = 0;
  // Fills up to twelve values by position. An empty or non-numeric item leaves its slot as the
  // caller set it: "78,,x,5" writes Value[0] = 78 and Value[3] = 5 only. Callers should therefore
  // fill in defaults first.
  for (int k = 0; k < 12 && at < values.size(); ++k) {
    size_t comma = values.find(',', at);
    std::string item = values.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    char* end = nullptr;
    long v = std::strtol(item.c_str(), &end, 10);
    // The whole item must be a number; strtol skips leading blanks, but a trailing one makes the
    // item invalid.
    if (!item.empty() && end && *end == '\0' && v >= INT32_MIN && v <= INT32_MAX) setting->Value[k] = static_cast<int>(v);
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return TRUE;
}

BOOL CDealMgr::GetMsgSpecialRefSetting(LPCSTR tsid, CString& name, int& width) {
  pugi::xml_document doc;
  pugi::xml_node n = LoadInfo(this, tsid, &doc).child("MsgSpecialRef");
  // Both outputs are overwritten even when the result is FALSE.
  name = Acp(n.attribute("Name").value());
  width = n.attribute("Width").as_int();
  return !name.IsEmpty() && width != 0 ? TRUE : FALSE;
}

BOOL CDealMgr::GetCASetting(LPCSTR tsid, int* days) {
  if (!days) return FALSE;
  pugi::xml_document doc;
  const int n = LoadInfo(this, tsid, &doc).child("CASetting").attribute("Days").as_int();
  // A missing setting reads as 0 and is refused like a negative one, and the caller's value then
  // stays as it was.
  if (n <= 0) return FALSE;
  *days = n;
  return TRUE;
}

// A limit that is missing or not positive is given as 0. The result is TRUE even when the service
// has no Password element.
BOOL CDealMgr::GetPwdSetting(LPCSTR tsid, int* minLength, int* maxLength) {
  if (!minLength || !maxLength) return FALSE;
  pugi::xml_document doc;
  pugi::xml_node p = LoadInfo(this, tsid, &doc).child("Password");
  *minLength = p.attribute("Min").as_int() > 0 ? p.attribute("Min").as_int() : 0;
  *maxLength = p.attribute("Max").as_int() > 0 ? p.attribute("Max").as_int() : 0;
  return TRUE;
}

double CDealMgr::GetVersion(int productCode) {
  pugi::xml_document doc;
  // A product with no Version element gives 0.
  return FindVersion(LoadInfo(this, nullptr, &doc), productCode).attribute("Number").as_double();
}

CString CDealMgr::GetForceUpdate(int productCode) {
  pugi::xml_document doc;
  return FindVersion(LoadInfo(this, nullptr, &doc), productCode).attribute("Force").value();
}
