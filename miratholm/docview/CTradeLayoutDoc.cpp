/*
 * Loads the trade layout with its menu, and carries the orders of its views across a reconnect.
 * Saving copies each view's orders into a separate kept document, held by a frame or a file;
 * loading puts back those whose service is still present, without amounts. Both directions work on
 * a parsed copy of the layout and load the result back into it, and both blank the trade bar
 * forms. The two sides meet only through the section names, so these must be built the same way.
 */
#include "miratholm/docview/CTradeLayoutDoc.h"

#include <fstream>
#include <sstream>
#include <string>

#include "miratholm/common/store/TradeScreenKeys.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CServiceInfo.h"
#include "clientlibs/goxUtil/CXMLHelper.h"
#include "miratholm/docview/PagePaths.h"
#include "platform/win32/atomicfile.h"
#include "platform/win32/pathmap.h"
#include "platform/xml/msxml.h"

namespace {

// Used until SetTradeLayoutHost installs another host, and again after it is given null.
ITradeLayoutHost g_defaultHost;
ITradeLayoutHost* g_host = nullptr;

constexpr const char* kKinds[] = {"TradeStock", "TradeFutures", "TradeOption", "TradeOptionM", "TradeHK"};

using Node = MSXML2::IXMLDOMNode;

CString NameOf(const Node& n) {
  const std::string s = n.GetnodeName();
  return CString(s.c_str());
}

// Returns a list taken up front, so callers may remove or replace children while looping over it.
std::vector<Node> Children(const Node& parent, LPCSTR name = nullptr) {
  std::vector<Node> out;
  for (Node n = parent.GetfirstChild(); n; n = n.GetnextSibling())
    if (n.GetnodeType() == MSXML2::NODE_ELEMENT && (name == nullptr || NameOf(n) == name)) out.push_back(n);
  return out;
}

Node Child(const Node& parent, LPCSTR name) {
  const auto all = Children(parent, name);
  return all.empty() ? Node() : all[0];
}

// A property: an attribute (compact) or a child element's text.
BOOL GetProp(const Node& n, LPCSTR name, CString& value) {
  if (CXmlUtil::GetAttr(n, name, value)) return TRUE;
  Node c = Child(n, name);
  if (!c) return FALSE;
  const std::string t = c.Gettext();
  value = t.c_str();
  return TRUE;
}

int GetIntProp(const Node& n, LPCSTR name, int def) {
  CString v;
  if (!GetProp(n, name, v) || v.IsEmpty()) return def;
  // Reads leading digits only: "12a" gives 12, and text without a number gives 0, not the default.
  return (int)std::strtol(v, nullptr, 10);
}

void SetProp(MSXML2::IXMLDOMDocument& doc, Node& n, LPCSTR name, LPCSTR value) {
  MSXML2::IXMLDOMElement e(n);
  // Writes the value in the form the node already uses, so that GetProp, which looks at attributes
  // first, finds the new value. A property not there yet becomes a child element.
  if (e.getAttribute(name)) {
    e.setAttribute(name, value);
    return;
  }
  Node c = Child(n, name);
  if (!c) c = n.appendChild(doc.createElement(name));
  if (c) c.Puttext(value);
}

// Names a password, signature, certificate or token: never kept.
bool IsSecretName(const CString& name) {
  CString lower = name;
  lower.MakeLower();
  // Matches anywhere in the name and in any case: "Signature" goes, but so would "Assigned". An
  // order field whose name contains one of these words does not survive keeping.
  for (const char* word : {"password", "passwd", "pwd", "sign", "cert", "token", "secret"})
    if (lower.Find(word) >= 0) return true;
  return false;
}

// Cleans the attributes and everything below the node, but does not test the node's own name. The
// node is a handle, so the caller's tree changes.
void DropSecrets(Node n) {
  if (n.GetnodeType() != MSXML2::NODE_ELEMENT) return;
  MSXML2::IXMLDOMElement e(n);
  MSXML2::IXMLDOMNamedNodeMap attrs = n.Getattributes();
  // Names are collected first because removing attributes while indexing the map would shift the
  // remaining ones.
  std::vector<std::string> names;
  for (long i = 0; attrs && i < attrs.Getlength(); ++i) names.push_back(attrs.Getitem(i).GetnodeName());
  for (const auto& a : names)
    if (IsSecretName(a.c_str())) e.removeAttribute(a.c_str());
  for (Node c : Children(n)) {
    if (IsSecretName(NameOf(c))) {
      n.removeChild(c);
    } else {
      DropSecrets(c);
    }
  }
}

// The trade bar's per-kind order forms become blank orders of the side given.
void BlankTradeBarOrders(MSXML2::IXMLDOMDocument& doc, const Node& view, char side) {
  Node bar = Child(view, TradeScreenKey::TradeBar);
  if (!bar) return;
  for (const char* kind : kKinds) {
    Node k = Child(bar, kind);
    if (!k) continue;
    Node order = Child(k, "Order");
    // The old element is removed whole, so fields not set below disappear with it. Kinds the bar
    // does not have are not added.
    if (order) k.removeChild(order);
    order = k.appendChild(doc.createElement("Order"));
    const char text[2] = {side, 0};
    SetProp(doc, order, "BS", text);
    SetProp(doc, order, "Price", "0");
    SetProp(doc, order, "Vol", "0");
    SetProp(doc, order, "PT", "0");
    SetProp(doc, order, "ProdID", "");
    SetProp(doc, order, "ProdName", "");
  }
}

// Calls fn(view, name, groupId) for each view of the layout: the elements "View-<i>" of each
// "GroupDoc", i below the group's ViewCount, that are there.
template <class Fn>
void ForEachGroupView(const Node& root, Fn fn) {
  for (const Node& group : Children(root, TradeScreenKey::GroupDoc)) {
    const int id = GetIntProp(group, TradeScreenKey::ID, 0);
    // A group without a ViewCount has no views. Gaps in the numbering are skipped: with a count of
    // 3 and no View-1, fn runs for View-0 and View-2.
    const int views = GetIntProp(group, "ViewCount", -1);
    for (int i = 0; i < views; ++i) {
      CString name;
      name.Format("%s%d", "View-", i);
      Node view = Child(group, name);
      if (view) fn(view, name, id);
    }
  }
}

CString SectionName(const CString& view, int groupId) {
  CString s;
  // The view name alone repeats from group to group; View-0 of group 501 becomes View-0-501.
  s.Format("%s-%d", (LPCSTR)view, groupId);
  return s;
}

BOOL HasServices(std::vector<CString>* pIds = nullptr) {
  std::vector<CString> ids = GetTradeLayoutHost()->GetTradeServiceIds();
  if (pIds) *pIds = ids;
  return !ids.empty();
}

BOOL ParseLayout(CXTPPropExchangeXMLNode* pLayout, MSXML2::IXMLDOMDocument& doc) {
  if (pLayout == nullptr) return FALSE;
  // The result is a separate tree; changes to it reach the layout only through LoadFromString.
  return CXMLHelper::ParseXML(pLayout->GetXML(), doc);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as empty, which LoadLayoutOrders treats as no kept orders.
  if (!in) return std::string();
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

constexpr char kKeptHead[] = "<?xml version=\"1.0\" encoding=\"big5\"?>\r\n";

}  // namespace

void ITradeLayoutHost::CancelPendingRequest() {
  if (CDealMgr* deal = DealMgr()) deal->CancelRequest();
}

DWORD ITradeLayoutHost::GetServiceSupport(const CString& strServiceId) {
  CDealMgr* deal = DealMgr();
  return deal != nullptr && !strServiceId.IsEmpty() ? deal->GetSupportTrade(strServiceId) : 0;
}

int ITradeLayoutHost::GetCreditType() {
  CDealMgr* deal = DealMgr();
  return deal != nullptr ? deal->GetCreditType() : 0;
}

char ITradeLayoutHost::GetDefaultSide() {
  CDealMgr* deal = DealMgr();
  TradeDefaultSetting defaults;
  // Without a manager or a stored setting the side is 'N', as it is for a value other than 'B' or
  // 'S'.
  if (deal == nullptr || !deal->GetTradeDefaultSetting(nullptr, &defaults)) return 'N';
  return defaults.Value[0] == 'B' || defaults.Value[0] == 'S' ? static_cast<char>(defaults.Value[0]) : 'N';
}

ITradeLayoutHost* GetTradeLayoutHost() { return g_host ? g_host : &g_defaultHost; }
void SetTradeLayoutHost(ITradeLayoutHost* pHost) { g_host = pHost; }

CString GetKeptOrdersFilePath() { return GetUserDataFolderPath() + "\\LombOrders"; }

// ---- The document ----

CTradeLayoutDoc::CTradeLayoutDoc(BOOL bLoading)
    : CXTPPropExchangeXMLNode(bLoading, nullptr, TradeScreenKey::GroupDocs), m_pMenuDoc(new CXTPPropExchangeXMLNode(bLoading, nullptr, TradeScreenKey::TradeMenu)) {}

CTradeLayoutDoc::~CTradeLayoutDoc() { delete m_pMenuDoc; }

BOOL CTradeLayoutDoc::Load(DWORD dwSupport, const CString& strServiceId) {
  if ((int)dwSupport == m_nServiceType && strServiceId == m_strServiceId) return TRUE;
  if (m_pMenuDoc == nullptr) return FALSE;
  const CString layout = GetTradeLayoutHost()->GetLayoutXML(dwSupport, strServiceId);
  if (layout.IsEmpty() || !LoadFromString(layout)) return FALSE;
  DWORD support = 0;
  m_nSupportTrade = PX_DWord(this, "SupportTrade", support, (DWORD)-1) ? (int)support : -1;
  // The layout may name its own support value, which then selects the menu. The layout therefore
  // has to be loaded before the menu.
  if (m_nSupportTrade != -1) dwSupport = (DWORD)m_nSupportTrade;
  const CString menu = GetTradeLayoutHost()->GetMenuXML(dwSupport, strServiceId);
  if (menu.IsEmpty() || !m_pMenuDoc->LoadFromString(menu)) return FALSE;
  // Recorded only once both parts are loaded, so a request that failed is not taken as already
  // loaded when it is repeated.
  m_nServiceType = (int)dwSupport;
  m_strServiceId = strServiceId;
  return TRUE;
}

// ---- Kept orders ----

BOOL SaveLayoutOrders(CXTPPropExchangeXMLNode* pLayout, void* pFrame) {
  // Without any trade service nothing is blanked or written, and orders kept earlier stay as they
  // are.
  if (!HasServices()) return FALSE;
  MSXML2::IXMLDOMDocument layout, kept;
  if (!ParseLayout(pLayout, layout) || !CXMLHelper::ParseXML("<ZophConfig/>", kept)) return FALSE;
  Node keptRoot = kept.GetdocumentElement();
  Node root = layout.GetdocumentElement();
  ForEachGroupView(root, [&](Node view, const CString& name, int id) {
    BlankTradeBarOrders(layout, view, 'N');
    Node orders = Child(view, "Orders");
    // A view without orders gets no section, and loading then leaves that view's orders alone.
    if (!orders) return;
    Node section = keptRoot.appendChild(kept.createElement(SectionName(name, id)));
    Node copy = section.appendChild(orders.cloneNode(true));
    // Runs on the copy, before the kept document is turned into text, so the named secrets reach
    // neither the frame nor the file.
    DropSecrets(copy);
  });
  // The layout keeps its trade bars' forms blank: no half-typed order outlives the connection.
  const std::string blanked = layout.Getxml();
  if (!pLayout->LoadFromString(blanked.c_str())) return FALSE;
  // Takes the root element's XML rather than the document's, because the declaration is put in
  // front separately.
  const std::string body = kept.GetdocumentElement().Getxml();
  const CString text = CString(kKeptHead) + body.c_str();
  if (pFrame != nullptr) return GetTradeLayoutHost()->WriteFrameOrders(pFrame, text);
  // Mode 0600 lets only the file's owner read and write it.
  return AtomicWriteFile(PosixPathFromWin(GetKeptOrdersFilePath()), std::string_view(text.GetString(), (size_t)text.GetLength()),
                         0600) == 0;
}

BOOL LoadLayoutOrders(CXTPPropExchangeXMLNode* pLayout, void* pFrame) {
  std::vector<CString> services;
  if (!HasServices(&services)) return FALSE;
  const CString text = pFrame != nullptr ? GetTradeLayoutHost()->ReadFrameOrders(pFrame)
                                         : CString(ReadFile(PosixPathFromWin(GetKeptOrdersFilePath())).c_str());
  MSXML2::IXMLDOMDocument kept, layout;
  if (text.IsEmpty() || !CXMLHelper::ParseXML(text, kept)) return FALSE;
  Node keptRoot = kept.GetdocumentElement();
  // Any other root is refused before the layout is touched.
  if (!keptRoot || NameOf(keptRoot) != "ZophConfig") return FALSE;
  if (!ParseLayout(pLayout, layout)) return FALSE;
  char side = GetTradeLayoutHost()->GetDefaultSide();
  if (side != 'B' && side != 'S') side = 'N';
  Node root = layout.GetdocumentElement();
  ForEachGroupView(root, [&](Node view, const CString& name, int id) {
    BlankTradeBarOrders(layout, view, side);
    Node section = Child(keptRoot, SectionName(name, id));
    if (!section) return;
    Node orders = Child(view, "Orders");
    // The kept orders replace the view's own instead of joining them, so loading twice does not
    // double them.
    if (orders) view.removeChild(orders);
    orders = view.appendChild(layout.createElement("Orders"));
    Node keptOrders = Child(section, "Orders");
    for (const Node& order : keptOrders ? Children(keptOrders, "Order") : std::vector<Node>()) {
      CString tsid;
      GetProp(order, "TSID", tsid);
      bool current = false;
      // Compared without regard to case. Orders of a service no longer offered are left out, and
      // the view ends up with an empty Orders element if none match.
      for (const CString& s : services) current = current || s.CompareNoCase(tsid) == 0;
      if (!current) continue;
      Node copy = orders.appendChild(order.cloneNode(true));
      // Repeated on loading because the kept text comes from outside and may hold fields that
      // saving would have dropped.
      DropSecrets(copy);
      // A restored order keeps its other fields but no amounts, so volume and price have to be
      // entered anew. PT is zeroed too, except for DealType 4.
      SetProp(layout, copy, "Vol", "0");
      SetProp(layout, copy, "Price", "0");
      if (GetIntProp(copy, "DealType", 0) != 4) SetProp(layout, copy, "PT", "0");
    }
  });
  const std::string xml = layout.Getxml();
  // The layout changes only here, so a failure further up leaves it as it was.
  return pLayout->LoadFromString(xml.c_str());
}

BOOL ExchangeLayoutOrders(CXTPPropExchangeXMLNode* pLayout, BOOL bLoad, void* pFrame) {
  return bLoad ? LoadLayoutOrders(pLayout, pFrame) : SaveLayoutOrders(pLayout, pFrame);
}
