/*
 * Reads and writes settings as an XML tree with pugixml, using the same calls in both directions.
 * The PX_ functions turn typed values into text and hand it to ExchangeText, which finds or makes
 * the attribute or child element under the current element. A root and its sections share one
 * document, and each keeps a raw pointer to its own element in it. Edits set the shared dirty
 * flag; while it is clear, the root returns the loaded text instead of printing the tree. Load the
 * root before taking sections, because a load replaces the nodes their pointers refer to.
 */
#include "platform/xtp/CXTPPropExchange.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/mfc/CFile.h"

// Shared by the root exchange and its sections, so a section keeps the tree alive even after the
// root object is deleted.
struct XTPPropXmlDoc {
  pugi::xml_document doc;
  std::string rootName;
  // The text the document was loaded from, while nothing has changed it: written back as it came.
  std::string original;
  // Starts true because a new document has no loaded text to give back and must be printed from
  // the tree.
  bool dirty = true;
};

namespace {

// Node and Raw convert between a pugixml handle and the void* kept in m_node, POSITION included. A
// null pointer becomes an empty handle, which is why the methods test !n before they work on it.
pugi::xml_node Node(void* p) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(p)); }
void* Raw(pugi::xml_node n) { return n.internal_object(); }

// Text the exchange writes: raw, or one tab per level; no declaration of its own (a loaded one
// is kept as a node).
std::string Write(const pugi::xml_node& n, BOOL bFormatted) {
  std::ostringstream o;
  unsigned flags = pugi::format_no_declaration | (bFormatted ? pugi::format_indent : pugi::format_raw);
  n.print(o, "\t", flags, pugi::encoding_utf8);
  return o.str();
}

// parse_default drops the declaration, comments, processing instructions and doctype. They are
// asked for here so that they are still in the tree when a changed document is printed.
constexpr unsigned kParse = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi |
                            pugi::parse_doctype;

}  // namespace

// ---- The XML node ------------------------------------------------------------------------------------

CXTPPropExchangeXMLNode::CXTPPropExchangeXMLNode(BOOL bLoading, void*, LPCTSTR lpszSection)
    : m_doc(std::make_shared<XTPPropXmlDoc>()), m_node(nullptr), m_bRoot(TRUE) {
  m_bLoading = bLoading;
  // The name is kept beside the tree because LoadFromString compares it with the root element of
  // the loaded text.
  m_doc->rootName = lpszSection ? lpszSection : "Settings";
  // The root element exists from the start, so an exchange can store without loading anything
  // first.
  m_node = Raw(m_doc->doc.append_child(m_doc->rootName.c_str()));
}

// Makes an exchange for an element inside an existing document. Direction and compact mode are
// copied now, so changing them later on the parent does not reach sections already handed out.
CXTPPropExchangeXMLNode::CXTPPropExchangeXMLNode(std::shared_ptr<XTPPropXmlDoc> doc, void* node, BOOL bLoading, BOOL bCompact)
    : m_doc(std::move(doc)), m_node(node), m_bRoot(FALSE) {
  m_bLoading = bLoading;
  m_bCompactMode = bCompact;
}

CXTPPropExchangeXMLNode::~CXTPPropExchangeXMLNode() = default;

BOOL CXTPPropExchangeXMLNode::LoadFromString(LPCTSTR lpszState) {
  if (!m_bRoot) return FALSE;
  pugi::xml_document fresh;
  // A null text is parsed as an empty one, which has no root element and so takes the failure
  // path.
  pugi::xml_parse_result r = fresh.load_string(lpszState ? lpszState : "", kParse);
  pugi::xml_node root = fresh.document_element();
  if (!r || !root || m_doc->rootName != root.name()) {
    // The previous contents are given up too: after a failed load each property is missing and the
    // caller gets its defaults.
    m_doc->doc.reset();
    m_node = Raw(m_doc->doc.append_child(m_doc->rootName.c_str()));
    m_doc->original.clear();
    m_doc->dirty = true;
    return FALSE;
  }
  m_doc->doc.reset(fresh);
  // reset copies the nodes, so the element is looked up again in the member document; the handle
  // named root belongs to fresh, which dies with this call.
  m_node = Raw(m_doc->doc.document_element());
  m_doc->original = lpszState;
  m_doc->dirty = false;
  return TRUE;
}

// When the file can't be opened, is over the limit or reads short, this returns before
// LoadFromString and the current document stays. Once the text has been read, a parse failure
// empties the document.
BOOL CXTPPropExchangeXMLNode::LoadFromFile(LPCTSTR lpszFileName) {
  CFile f;
  if (!lpszFileName || !f.Open(lpszFileName, CFile::modeRead | CFile::shareDenyWrite)) return FALSE;
  ULONGLONG n = f.GetLength();
  if (n > 64u * 1024 * 1024) return FALSE;  // a settings file, not a dump
  std::string text(static_cast<size_t>(n), '\0');
  // An empty file skips the read; its empty text is then refused by LoadFromString.
  if (n && f.Read(text.data(), static_cast<UINT>(n)) != n) return FALSE;
  return LoadFromString(text.c_str());
}

BOOL CXTPPropExchangeXMLNode::SaveToFile(LPCTSTR lpszFileName, BOOL bFormatted) {
  CFile f;
  if (!lpszFileName || !f.Open(lpszFileName, CFile::modeCreate | CFile::modeWrite)) return FALSE;
  CString text = GetXML(bFormatted);
  f.Write(static_cast<LPCTSTR>(text), static_cast<UINT>(text.GetLength()));
  f.Close();
  return TRUE;
}

CString CXTPPropExchangeXMLNode::GetXML(BOOL bFormatted) {
  // bFormatted has no effect here: an unchanged document keeps the layout it was loaded with.
  if (m_bRoot && !m_doc->dirty) return CString(m_doc->original.c_str());
  // The root prints the document node, which includes a declaration or comments outside the root
  // element. A section prints just its own element.
  std::string s = m_bRoot ? Write(m_doc->doc, bFormatted) : Write(Node(m_node), bFormatted);
  return CString(s.c_str());
}

CString CXTPPropExchangeXMLNode::GetSectionName() const { return CString(Node(m_node).name()); }

BOOL CXTPPropExchangeXMLNode::PutSection(CXTPPropExchangeXMLNode* pNode) {
  pugi::xml_node into = Node(m_node);
  pugi::xml_node from = pNode != nullptr ? Node(pNode->m_node) : pugi::xml_node();
  // The copy is deep and may come from another document; later changes to the source section do
  // not show up in it. append_copy gives an empty node on failure, so the dirty flag is set only
  // after a real change.
  if (!into || !from || !into.append_copy(from)) return FALSE;
  m_doc->dirty = true;
  return TRUE;
}

BOOL CXTPPropExchangeXMLNode::OnBeforeExchange() { return m_node != nullptr; }

CXTPPropExchange* CXTPPropExchangeXMLNode::GetSection(LPCTSTR lpszSection) {
  pugi::xml_node n = Node(m_node);
  if (!n || !lpszSection || !*lpszSection) return nullptr;
  // Finds the first child of the name only; repeated sections are reached through GetEnumerator.
  pugi::xml_node child = n.child(lpszSection);
  if (!child) {
    if (m_bLoading) return nullptr;
    child = n.append_child(lpszSection);
    // Making the section is itself a change, even if nothing is stored in it afterwards.
    m_doc->dirty = true;
  }
  return new CXTPPropExchangeXMLNode(m_doc, Raw(child), m_bLoading, m_bCompactMode);
}

// Walks the sibling elements of one name. It has no cursor of its own: the caller's POSITION is
// the element pointer itself. The owner is held by plain pointer and must outlive the enumerator.
class CXTPPropExchangeXMLEnumerator : public CXTPPropExchangeEnumerator {
 public:
  CXTPPropExchangeXMLEnumerator(CXTPPropExchangeXMLNode* owner, const char* name) : m_owner(owner), m_name(name) {}
  // nCount matters only when storing; a loading exchange walks whatever is there.
  POSITION GetPosition(DWORD nCount) override {
    pugi::xml_node n = Node(m_owner->m_node);
    if (!m_owner->IsLoading()) {
      // Storing: nCount sections of the name; the ones there are kept (their values are written
      // over), the rest made or removed.
      DWORD have = 0;
      for (pugi::xml_node c = n.child(m_name.c_str()); c; c = c.next_sibling(m_name.c_str())) ++have;
      // With an equal count nothing is touched, so storing the same number of sections leaves the
      // document unchanged.
      if (have != nCount) {
        m_owner->m_doc->dirty = true;
        // Surplus sections go from the end, so the first ones keep their contents. With three
        // present and one wanted, the third goes, then the second.
        while (have > nCount) {
          pugi::xml_node last;
          for (pugi::xml_node c = n.child(m_name.c_str()); c; c = c.next_sibling(m_name.c_str())) last = c;
          n.remove_child(last);
          --have;
        }
        // New sections go after all other children. They need not be adjacent to their namesakes,
        // since next_sibling with a name skips the elements between.
        for (; have < nCount; ++have) n.append_child(m_name.c_str());
      }
    }
    pugi::xml_node first = n.child(m_name.c_str());
    return first ? reinterpret_cast<POSITION>(Raw(first)) : nullptr;
  }
  CXTPPropExchange* GetNext(POSITION& pos) override {
    if (!pos) return nullptr;
    pugi::xml_node cur = Node(reinterpret_cast<void*>(pos));
    // The position moves on before the section is returned, so it already refers to the next
    // namesake while the caller works on this one.
    pugi::xml_node next = cur.next_sibling(m_name.c_str());
    pos = next ? reinterpret_cast<POSITION>(Raw(next)) : nullptr;
    return new CXTPPropExchangeXMLNode(m_owner->m_doc, Raw(cur), m_owner->IsLoading(), m_owner->IsCompactMode());
  }

 private:
  CXTPPropExchangeXMLNode* m_owner;
  std::string m_name;
};

CXTPPropExchangeEnumerator* CXTPPropExchangeXMLNode::GetEnumerator(LPCTSTR lpszSection) {
  return new CXTPPropExchangeXMLEnumerator(this, lpszSection ? lpszSection : "");
}

void CXTPPropExchangeXMLNode::EmptySection() {
  pugi::xml_node n = Node(m_node);
  if (!n || m_bLoading) return;
  // Emptying a section that is already empty does not count as a change.
  if (n.first_attribute() || n.first_child()) m_doc->dirty = true;
  while (n.first_attribute()) n.remove_attribute(n.first_attribute());
  while (n.first_child()) n.remove_child(n.first_child());
}

BOOL CXTPPropExchangeXMLNode::IsPropertyExists(LPCTSTR pszPropName) {
  pugi::xml_node n = Node(m_node);
  if (!n || !pszPropName) return FALSE;
  // Without compact mode a subsection of this name counts as well, since properties and sections
  // are both child elements.
  return m_bCompactMode ? static_cast<bool>(n.attribute(pszPropName)) : static_cast<bool>(n.child(pszPropName));
}

BOOL CXTPPropExchangeXMLNode::ExchangeText(LPCTSTR pszPropName, CString& rValue, LPCTSTR pszDefault) {
  pugi::xml_node n = Node(m_node);
  if (!n || !pszPropName || !*pszPropName) return FALSE;
  if (m_bLoading) {
    if (m_bCompactMode) {
      if (pugi::xml_attribute a = n.attribute(pszPropName)) {
        rValue = a.value();
        return TRUE;
      }
    } else if (pugi::xml_node c = n.child(pszPropName)) {
      // A property that is present but empty gives an empty string and TRUE; the default is for a
      // missing one only.
      rValue = c.text().get();
      return TRUE;
    }
    rValue = pszDefault ? pszDefault : "";
    return FALSE;
  }
  if (m_bCompactMode) {
    pugi::xml_attribute a = n.attribute(pszPropName);
    // Unchanged values are left as they are, so a loaded document is written back unchanged.
    if (a && std::string(a.value()) == static_cast<LPCTSTR>(rValue)) return TRUE;
    if (!a) a = n.append_attribute(pszPropName);
    a.set_value(rValue);
  } else {
    pugi::xml_node c = n.child(pszPropName);
    if (c && std::string(c.text().get()) == static_cast<LPCTSTR>(rValue)) return TRUE;
    // A missing property is made even for an empty value, so a later load finds the empty text and
    // not the default. pszDefault plays no part in storing.
    if (!c) c = n.append_child(pszPropName);
    c.text().set(static_cast<LPCTSTR>(rValue));
  }
  m_doc->dirty = true;
  return TRUE;
}

// ---- PX_ ----------------------------------------------------------------------------------------------

namespace {

// A loaded text that does not read wholly as the number keeps the default.
template <class T, class Parse>
BOOL Number(CXTPPropExchange* pPX, LPCTSTR name, T& value, T def, const char* fmt, Parse parse) {
  if (!pPX) return FALSE;
  if (pPX->IsLoading()) {
    CString text;
    // Set before anything can fail, so each FALSE return below leaves the default in place.
    value = def;
    if (!pPX->ExchangeText(name, text, nullptr)) return FALSE;
    // Parsed into a temporary, so a rejected text cannot disturb the default already stored in
    // value.
    T v{};
    if (!parse(static_cast<LPCTSTR>(text), &v)) return FALSE;
    value = v;
    return TRUE;
  }
  CString text;
  text.Format(fmt, value);
  return pPX->ExchangeText(name, text, nullptr);
}

// Parses a whole decimal text and checks the 32-bit range by hand, because strtoll itself accepts
// 64 bits.
bool ParseLong(const char* s, long long* out, bool unsignedOk) {
  if (!s || !*s) return false;
  // strtoll sets errno on overflow but never clears it, so an old error would otherwise reject a
  // good number.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(s, &end, 10);
  // *end refuses trailing text such as "12x", while leading white space passes because strtoll
  // skips it. 2147483648 is accepted as unsigned and refused as signed; for -1 it is the other way
  // round.
  if (errno || *end || (!unsignedOk && (v < INT32_MIN || v > INT32_MAX)) || (unsignedOk && (v < 0 || v > UINT32_MAX)))
    return false;
  *out = v;
  return true;
}

}  // namespace

BOOL PX_String(CXTPPropExchange* pPX, LPCTSTR pszPropName, CString& strValue, LPCTSTR lpszDefault) {
  if (!pPX) return FALSE;
  return pPX->ExchangeText(pszPropName, strValue, lpszDefault);
}

BOOL PX_Bool(CXTPPropExchange* pPX, LPCTSTR pszPropName, BOOL& bValue, BOOL bDefault) {
  // Stored as 1 or 0, while any nonzero integer loads as TRUE.
  int v = bValue ? 1 : 0;
  BOOL ok = PX_Int(pPX, pszPropName, v, bDefault ? 1 : 0);
  // Written back only when loading, so storing does not turn a nonzero value such as 5 into 1 in
  // the caller's variable.
  if (pPX && pPX->IsLoading()) bValue = v != 0;
  return ok;
}

BOOL PX_Int(CXTPPropExchange* pPX, LPCTSTR pszPropName, int& nValue, int nDefault) {
  return Number<int>(pPX, pszPropName, nValue, nDefault, "%d", [](const char* s, int* o) {
    long long v;
    if (!ParseLong(s, &v, false)) return false;
    *o = static_cast<int>(v);
    return true;
  });
}

// Goes through PX_Int, so loaded text outside the 32-bit signed range gives the default.
BOOL PX_Long(CXTPPropExchange* pPX, LPCTSTR pszPropName, long& nValue, long nDefault) {
  int v = static_cast<int>(nValue);
  BOOL ok = PX_Int(pPX, pszPropName, v, static_cast<int>(nDefault));
  if (pPX && pPX->IsLoading()) nValue = v;
  return ok;
}

BOOL PX_DWord(CXTPPropExchange* pPX, LPCTSTR pszPropName, DWORD& dwValue, DWORD dwDefault) {
  return Number<DWORD>(pPX, pszPropName, dwValue, dwDefault, "%u", [](const char* s, DWORD* o) {
    long long v;
    if (!ParseLong(s, &v, true)) return false;
    *o = static_cast<DWORD>(v);
    return true;
  });
}

BOOL PX_Double(CXTPPropExchange* pPX, LPCTSTR pszPropName, double& dValue, double dDefault) {
  // Seventeen significant digits are enough to read back the same double: 0.1 is stored as
  // 0.10000000000000001.
  return Number<double>(pPX, pszPropName, dValue, dDefault, "%.17g", [](const char* s, double* o) {
    if (!s || !*s) return false;
    char* end = nullptr;
    double v = std::strtod(s, &end);
    if (*end) return false;
    *o = v;
    return true;
  });
}

namespace {
// Two or four integers separated by commas.
BOOL Ints(CXTPPropExchange* pPX, LPCTSTR name, LONG* v, const LONG* def, int n) {
  if (!pPX) return FALSE;
  if (pPX->IsLoading()) {
    CString text;
    for (int i = 0; i < n; ++i) v[i] = def[i];
    if (!pPX->ExchangeText(name, text, nullptr)) return FALSE;
    // Numbers are collected here and copied only when the whole text is good, so the result never
    // mixes loaded values with defaults. Four entries are the most a caller uses.
    LONG got[4] = {};
    std::istringstream in(static_cast<LPCTSTR>(text));
    for (int i = 0; i < n; ++i) {
      // The comma must directly follow the number, but >> skips white space before the next one:
      // "1, 2" loads and "1 ,2" gives the defaults.
      if (i && in.get() != ',') return FALSE;
      if (!(in >> got[i])) return FALSE;
    }
    // Refuses anything left over. For a point, "1,2,3" stops at the second comma and gives the
    // defaults.
    if (in.peek() != EOF) return FALSE;
    for (int i = 0; i < n; ++i) v[i] = got[i];
    return TRUE;
  }
  CString text;
  if (n == 2) text.Format("%d,%d", static_cast<int>(v[0]), static_cast<int>(v[1]));
  else text.Format("%d,%d,%d,%d", static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3]));
  return pPX->ExchangeText(name, text, nullptr);
}
}  // namespace

BOOL PX_Point(CXTPPropExchange* pPX, LPCTSTR pszPropName, POINT& ptValue, POINT ptDefault) {
  LONG v[2] = {ptValue.x, ptValue.y}, d[2] = {ptDefault.x, ptDefault.y};
  BOOL ok = Ints(pPX, pszPropName, v, d, 2);
  // When storing, or with a null exchange, v still holds the incoming values, so this changes
  // nothing. PX_Size and PX_Rect rely on the same.
  ptValue = POINT{v[0], v[1]};
  return ok;
}

BOOL PX_Size(CXTPPropExchange* pPX, LPCTSTR pszPropName, SIZE& szValue, SIZE szDefault) {
  LONG v[2] = {szValue.cx, szValue.cy}, d[2] = {szDefault.cx, szDefault.cy};
  BOOL ok = Ints(pPX, pszPropName, v, d, 2);
  szValue = SIZE{v[0], v[1]};
  return ok;
}

BOOL PX_Rect(CXTPPropExchange* pPX, LPCTSTR pszPropName, RECT& rcValue, RECT rcDefault) {
  // The order is also the order in the text: left, top, right, bottom.
  LONG v[4] = {rcValue.left, rcValue.top, rcValue.right, rcValue.bottom};
  LONG d[4] = {rcDefault.left, rcDefault.top, rcDefault.right, rcDefault.bottom};
  BOOL ok = Ints(pPX, pszPropName, v, d, 4);
  rcValue = RECT{v[0], v[1], v[2], v[3]};
  return ok;
}

// Takes no default: when the text is missing or does not parse, dtValue keeps what it held before
// the call.
BOOL PX_DateTime(CXTPPropExchange* pPX, LPCTSTR pszPropName, COleDateTime& dtValue) {
  if (!pPX) return FALSE;
  if (pPX->IsLoading()) {
    CString text;
    if (!pPX->ExchangeText(pszPropName, text, nullptr)) return FALSE;
    COleDateTime t;
    if (!t.ParseDateTime(text)) return FALSE;
    dtValue = t;
    return TRUE;
  }
  CString text = dtValue.Format("%Y-%m-%d %H:%M:%S");
  return pPX->ExchangeText(pszPropName, text, nullptr);
}
