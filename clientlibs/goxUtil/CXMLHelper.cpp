/*
 * Turns XML text or files into DOM documents and reads single values from their nodes. Both
 * parsing entry points load into a local CXmlDoc and pass it to Parse, which hands its document
 * over only on success. CXmlUtil reads an attribute directly, or goes through Lookup where a child
 * element may stand in for it. Numbers are converted into a local first, so a failed read leaves
 * the caller's value alone.
 */
#include "clientlibs/goxUtil/CXMLHelper.h"

#include <charconv>
#include <string>

#include "clientlibs/goxUtil/CXmlDoc.h"

namespace {

// ok is the result of the caller's load on this same parsed object, so its error text belongs to
// that load.
BOOL Parse(MSXML2::IXMLDOMDocument& doc, CString* pError, bool ok, CXmlDoc& parsed) {
  if (!ok) {
    if (pError) *pError = parsed.GetLastError();
    return FALSE;
  }
  doc = parsed.GetDocument();
  if (pError) pError->Empty();
  return TRUE;
}

// from_chars takes neither leading white space nor '+', so both are stepped over first: " 2.25 "
// is read from '2' to '5'. The end test refuses trailing characters, as in "1.5x".
bool WholeNumber(const std::string& s, double& out) {
  size_t b = s.find_first_not_of(" \t\r\n");
  size_t e = s.find_last_not_of(" \t\r\n");
  if (b == std::string::npos) return false;
  const char* first = s.data() + b;
  const char* last = s.data() + e + 1;
  if (*first == '+') first++;
  auto [end, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && end == last;
}

// Among child elements of the same name the first in document order wins.
std::optional<std::string> Lookup(const MSXML2::IXMLDOMNode& node, LPCSTR szName) {
  if (!node || szName == nullptr || node.GetnodeType() != MSXML2::NODE_ELEMENT) return std::nullopt;
  MSXML2::IXMLDOMElement e(node);
  if (auto a = e.getAttribute(szName)) return a;
  for (MSXML2::IXMLDOMNode c = node.GetfirstChild(); c; c = c.GetnextSibling())
    if (c.GetnodeType() == MSXML2::NODE_ELEMENT && c.GetnodeName() == szName) return c.Gettext();
  return std::nullopt;
}

}  // namespace

BOOL CXMLHelper::ParseXML(LPCSTR szXml, MSXML2::IXMLDOMDocument& doc, CString* pError) {
  CXmlDoc parsed;
  return Parse(doc, pError, parsed.LoadStringA(szXml), parsed);
}

BOOL CXMLHelper::ParseXMLFile(LPCSTR szPath, MSXML2::IXMLDOMDocument& doc, CString* pError) {
  CXmlDoc parsed;
  return Parse(doc, pError, parsed.LoadFile(szPath), parsed);
}

BOOL CXmlUtil::GetAttr(const MSXML2::IXMLDOMNode& node, LPCSTR szName, CString& strValue) {
  strValue.Empty();
  if (!node || szName == nullptr || node.GetnodeType() != MSXML2::NODE_ELEMENT) return FALSE;
  std::optional<std::string> v = MSXML2::IXMLDOMElement(node).getAttribute(szName);
  if (!v) return FALSE;
  strValue = CString(v->data(), (int)v->size());
  return TRUE;
}

BOOL CXmlUtil::GetAttr(const MSXML2::IXMLDOMNode& node, LPCSTR szName, int& nValue) {
  CString text;
  if (!GetAttr(node, szName, text)) return FALSE;
  int v = 0;
  const char* b = text.GetString();
  const char* e = b + text.GetLength();
  // "12x" stops at 'x' and "99999999999" is out of range; both give FALSE.
  auto [end, ec] = std::from_chars(b, e, v);
  if (b == e || ec != std::errc() || end != e) return FALSE;
  nValue = v;
  return TRUE;
}

BOOL CXmlUtil::GetValue(const MSXML2::IXMLDOMNode& node, LPCSTR szName, double& dValue) {
  std::optional<std::string> v = Lookup(node, szName);
  double d = 0;
  if (!v || !WholeNumber(*v, d)) return FALSE;
  dValue = d;
  return TRUE;
}

// Unlike GetAttr for text, a failure here leaves strValue as it was.
BOOL CXmlUtil::GetValue(const MSXML2::IXMLDOMNode& node, LPCSTR szName, CString& strValue) {
  std::optional<std::string> v = Lookup(node, szName);
  if (!v) return FALSE;
  strValue = CString(v->data(), (int)v->size());
  return TRUE;
}
