#include "clientlibs/Rusk3/CPugiXmlDocument.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "platform/win32/atomicfile.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

CString ToAcp(const char* utf8) { return CString(Utf8ToAcp(utf8 ? utf8 : "").c_str()); }
std::string ToUtf8(LPCSTR acp) { return AcpToUtf8(acp ? acp : ""); }

pugi::xml_node Node(pugi::xml_node_struct* p) { return pugi::xml_node(p); }

// The encoding named in an XML declaration at the start of the bytes, lower-cased; "" for none.
std::string DeclaredEncoding(const std::string& bytes) {
  if (bytes.compare(0, 5, "<?xml") != 0) return "";
  size_t end = bytes.find("?>");
  size_t at = bytes.find("encoding", 0);
  if (end == std::string::npos || at == std::string::npos || at > end) return "";
  size_t q = bytes.find_first_of("'\"", at);
  if (q == std::string::npos || q > end) return "";
  size_t q2 = bytes.find(bytes[q], q + 1);
  if (q2 == std::string::npos || q2 > end) return "";
  std::string enc = bytes.substr(q + 1, q2 - q - 1);
  std::transform(enc.begin(), enc.end(), enc.begin(), [](unsigned char c) { return (char)std::tolower(c); });
  return enc;
}

}  // namespace

// ---- Attributes ----

CString CPugiXmlAttribute::Name() const { return m_attr ? ToAcp(pugi::xml_attribute(m_attr).name()) : CString(); }
CString CPugiXmlAttribute::Value() const { return m_attr ? ToAcp(pugi::xml_attribute(m_attr).value()) : CString(); }
BOOL CPugiXmlAttribute::SetValue(LPCSTR szValue) { return m_attr && pugi::xml_attribute(m_attr).set_value(ToUtf8(szValue).c_str()); }

// ---- Nodes ----

CString CPugiXmlNode::Name() const { return m_node ? ToAcp(Node(m_node).name()) : CString(); }

CString CPugiXmlNode::Text() const { return m_node ? ToAcp(Node(m_node).text().get()) : CString(); }

CPugiXmlAttribute CPugiXmlNode::Attribute(LPCSTR szName) const {
  CPugiXmlAttribute a;
  if (m_node == nullptr || szName == nullptr) return a;
  pugi::xml_attribute found = Node(m_node).attribute(ToUtf8(szName).c_str());
  if (found) {
    a.m_doc = m_doc;
    a.m_attr = found.internal_object();
  }
  return a;
}

CPugiXmlNode CPugiXmlNode::Child(LPCSTR szName) const {
  CPugiXmlNode n;
  if (m_node == nullptr || szName == nullptr) return n;
  pugi::xml_node c = Node(m_node).child(ToUtf8(szName).c_str());
  if (c) {
    n.m_doc = m_doc;
    n.m_node = c.internal_object();
  }
  return n;
}

CPugiXmlNode CPugiXmlNode::SelectSingleNode(LPCSTR szXPath) const {
  CPugiXmlNode n;
  if (m_node == nullptr || szXPath == nullptr) return n;
  try {
    pugi::xpath_node hit = Node(m_node).select_node(ToUtf8(szXPath).c_str());
    if (hit.node()) {
      n.m_doc = m_doc;
      n.m_node = hit.node().internal_object();
    }
  } catch (const pugi::xpath_exception&) {
    // Not valid XPath: nothing is selected.
  }
  return n;
}

CPugiXmlNode CPugiXmlNode::AppendChild(LPCSTR szElementName) {
  CPugiXmlNode n;
  if (m_node == nullptr || szElementName == nullptr || *szElementName == 0) return n;
  pugi::xml_node c = Node(m_node).append_child(ToUtf8(szElementName).c_str());
  if (c) {
    n.m_doc = m_doc;
    n.m_node = c.internal_object();
  }
  return n;
}

CPugiXmlNode CPugiXmlNode::AppendChild(int nKind) {
  CPugiXmlNode n;
  if (m_node == nullptr || nKind < RUSK_NODE_ELEMENT || nKind > RUSK_NODE_DECLARATION) return n;
  pugi::xml_node c = Node(m_node).append_child((pugi::xml_node_type)nKind);
  if (c) {
    n.m_doc = m_doc;
    n.m_node = c.internal_object();
  }
  return n;
}

CPugiXmlAttribute CPugiXmlNode::SetAttribute(LPCSTR szName, LPCSTR szValue) {
  CPugiXmlAttribute a;
  if (m_node == nullptr || szName == nullptr || *szName == 0) return a;
  pugi::xml_node node = Node(m_node);
  std::string name = ToUtf8(szName);
  pugi::xml_attribute at = node.attribute(name.c_str());
  if (!at) at = node.append_attribute(name.c_str());
  if (!at || !at.set_value(ToUtf8(szValue).c_str())) return a;
  a.m_doc = m_doc;
  a.m_attr = at.internal_object();
  return a;
}

BOOL CPugiXmlNode::SetText(LPCSTR szText) { return m_node && Node(m_node).text().set(ToUtf8(szText).c_str()); }

// ---- Documents ----

CPugiXmlDocument::CPugiXmlDocument() {
  m_doc = std::make_shared<pugi::xml_document>();
  m_node = m_doc->internal_object();
}

BOOL CPugiXmlDocument::Parse(const std::string& utf8, unsigned int nOptions, LPCSTR szWhat) {
  auto fresh = std::make_shared<pugi::xml_document>();
  pugi::xml_parse_result r = fresh->load_buffer(utf8.data(), utf8.size(), nOptions, pugi::encoding_utf8);
  if (!r) {
    m_strError.Format("%s: %s at byte %ld", szWhat, r.description(), (long)r.offset);
    return FALSE;
  }
  // Nodes handed out before keep the old document alive; this object moves on to the new one.
  m_doc = fresh;
  m_node = m_doc->internal_object();
  m_strError.Empty();
  return TRUE;
}

BOOL CPugiXmlDocument::LoadXml(LPCSTR szXml, unsigned int nOptions) {
  if (szXml == nullptr) {
    m_strError = "XML text: none given";
    return FALSE;
  }
  return Parse(ToUtf8(szXml), nOptions, "XML text");
}

BOOL CPugiXmlDocument::LoadFile(LPCSTR szPath, unsigned int nOptions) {
  CString what;
  what.Format("XML file \"%s\"", szPath ? szPath : "");
  std::ifstream in(szPath ? PosixPathFromWin(szPath) : std::string(), std::ios::binary);
  if (!szPath || !in) {
    m_strError = what + ": cannot be opened";
    return FALSE;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  std::string bytes = ss.str();
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  const std::string enc = DeclaredEncoding(bytes);
  if (enc == "big5" || enc == "cp950" || enc == "gb2312" || enc == "gbk" || enc == "cp936") bytes = AcpToUtf8(bytes);
  return Parse(bytes, nOptions, what);
}

namespace {

unsigned int PugiFormat(unsigned int f) {
  unsigned int out = 0;
  if (f & RUSK_FORMAT_INDENT) out |= pugi::format_indent;
  if (f & RUSK_FORMAT_RAW) out |= pugi::format_raw;
  if (f & RUSK_FORMAT_NO_DECLARATION) out |= pugi::format_no_declaration;
  return out;
}

}  // namespace

CString CPugiXmlDocument::GetXml(LPCSTR szIndent, unsigned int nFormat) const {
  std::ostringstream out;
  m_doc->save(out, ToUtf8(szIndent).c_str(), PugiFormat(nFormat) | pugi::format_no_declaration, pugi::encoding_utf8);
  return ToAcp(out.str().c_str());
}

BOOL CPugiXmlDocument::SaveFile(LPCSTR szPath, LPCSTR szIndent, unsigned int nFormat) const {
  const std::string path = szPath ? PosixPathFromWin(szPath) : std::string();
  std::ostringstream out;
  m_doc->save(out, ToUtf8(szIndent).c_str(), PugiFormat(nFormat), pugi::encoding_utf8);
  const std::string bytes = out.str();
  // Replaced whole: readers see the old file or the new one, never half of one.
  bool ok = !path.empty() && AtomicWriteFile(path, bytes, 0644) == 0;
  if (!ok) {
    m_strError.Format("XML file \"%s\": cannot be written", szPath ? szPath : "");
    return FALSE;
  }
  m_strError.Empty();
  return TRUE;
}

CPugiXmlNode CPugiXmlDocument::DocumentElement() const {
  CPugiXmlNode n = *this;
  return n.Child(ToAcp(m_doc->document_element().name()));
}
