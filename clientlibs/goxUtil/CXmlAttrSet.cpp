/*
 * Presents one DOM element as a set of attributes and child sets; reads and writes go straight to
 * that element. GetChild and GetKeyedChild search the direct children, append a new element only
 * when the set is for writing, and wrap the result through HandOut. HandOut decides who owns the
 * wrapper: the caller, who ends it with Release, or this set, whose destructor deletes it.
 */
#include "clientlibs/goxUtil/CXmlAttrSet.h"

#include <charconv>
#include <cstring>
#include <string>

namespace {

// An XML name as far as settings use them: a letter, '_' or ':' (or any non-ASCII byte of the
// code page) first, then also digits, '-' and '.'. Anything else would make a file no parser
// reads back.
bool IsXmlName(LPCSTR s) {
  if (s == nullptr || *s == 0) return false;
  for (const unsigned char* p = (const unsigned char*)s; *p; p++) {
    // Read as unsigned: where char is signed, bytes from 0x80 up would be negative and fail the
    // range test.
    unsigned char c = *p;
    bool start = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
    bool more = (c >= '0' && c <= '9') || c == '-' || c == '.';
    // Digits, '-' and '.' count only after the first byte: "a1" passes, "1a" does not.
    if (!start && !(more && p != (const unsigned char*)s)) return false;
  }
  return true;
}

bool IsElementNamed(const MSXML2::IXMLDOMNode& n, LPCSTR name) {
  return n.GetnodeType() == MSXML2::NODE_ELEMENT && n.GetnodeName() == name;
}

}  // namespace

// The other methods use m_element without testing it, so a null element has to be stopped here.
CXmlAttrSet* CXmlAttrSet::Create(const MSXML2::IXMLDOMElement& element, bool bForWriting) {
  if (!element) return nullptr;
  return new CXmlAttrSet(element, bForWriting);
}

CXmlAttrSet::CXmlAttrSet(const MSXML2::IXMLDOMElement& element, bool bForWriting) : m_element(element), m_bWriting(bForWriting) {}

// Deleting a kept child deletes the children it keeps in turn, so pointers at every kept depth end
// here.
CXmlAttrSet::~CXmlAttrSet() {
  for (CXmlAttrSet* child : m_kept) delete child;
}

void CXmlAttrSet::Release() {
  if (!m_bKept) delete this;
}

// On failure strValue keeps its old text, unlike CXmlUtil::GetAttr, which empties it.
BOOL CXmlAttrSet::GetAttrText(LPCSTR szName, CString& strValue) {
  if (szName == nullptr) return FALSE;
  std::optional<std::string> v = m_element.getAttribute(szName);
  if (!v) return FALSE;
  strValue = CString(v->data(), (int)v->size());
  return TRUE;
}

// A null value is written as an empty attribute, which later reads as present, not as missing.
BOOL CXmlAttrSet::SetAttrText(LPCSTR szName, LPCSTR szValue) {
  if (!IsXmlName(szName)) return FALSE;
  return SUCCEEDED(m_element.setAttribute(szName, szValue ? szValue : ""));
}

BOOL CXmlAttrSet::GetAttrInt(LPCSTR szName, int& nValue) {
  CString text;
  if (!GetAttrText(szName, text)) return FALSE;
  const char* b = text.GetString();
  const char* e = b + text.GetLength();
  int v = 0;
  auto [end, ec] = std::from_chars(b, e, v);
  if (ec != std::errc() || end != e || b == e) return FALSE;
  nValue = v;
  return TRUE;
}

BOOL CXmlAttrSet::SetAttrInt(LPCSTR szName, int nValue) { return SetAttrText(szName, std::to_string(nValue).c_str()); }

// The child inherits the writing mode but not the keep mode, so its own children belong to the
// caller unless the mode is set on it too. Each call makes a new wrapper, even for an element
// handed out before.
IAttrSet* CXmlAttrSet::HandOut(const MSXML2::IXMLDOMElement& element) {
  auto* child = new CXmlAttrSet(element, m_bWriting);
  if (m_bKeepChildren) {
    child->m_bKept = true;
    m_kept.push_back(child);
  }
  return child;
}

IAttrSet* CXmlAttrSet::GetChild(LPCSTR szElement) {
  if (!IsXmlName(szElement)) return nullptr;
  for (MSXML2::IXMLDOMNode n = m_element.GetfirstChild(); n; n = n.GetnextSibling())
    if (IsElementNamed(n, szElement)) return HandOut(MSXML2::IXMLDOMElement(n));
  if (!m_bWriting) return nullptr;
  MSXML2::IXMLDOMElement made = m_element.GetownerDocument().createElement(szElement);
  if (!made || !m_element.appendChild(made)) return nullptr;
  return HandOut(made);
}

IAttrSet* CXmlAttrSet::GetKeyedChild(LPCSTR szElement, LPCSTR szKey, LPCSTR szValue) {
  if (!IsXmlName(szElement) || !IsXmlName(szKey) || szValue == nullptr) return nullptr;
  for (MSXML2::IXMLDOMNode n = m_element.GetfirstChild(); n; n = n.GetnextSibling()) {
    if (!IsElementNamed(n, szElement)) continue;
    MSXML2::IXMLDOMElement e(n);
    std::optional<std::string> key = e.getAttribute(szKey);
    // Keys compare as text, so "01" does not find "1".
    if (key && *key == szValue) return HandOut(e);
  }
  if (!m_bWriting) return nullptr;
  MSXML2::IXMLDOMElement made = m_element.GetownerDocument().createElement(szElement);
  // The key is set before the element is appended, so a failure there leaves the tree unchanged.
  if (!made || FAILED(made.setAttribute(szKey, szValue)) || !m_element.appendChild(made)) return nullptr;
  return HandOut(made);
}

BOOL CXmlAttrSet::GetXml(CString& strXml) {
  std::string xml = m_element.Getxml();
  strXml = CString(xml.data(), (int)xml.size());
  return TRUE;
}
