/*
 * Turns two parts of a configuration document into lookup tables: symbol keys to page addresses,
 * and names of special pages to their positions. Load adds to whatever the maps already hold, so
 * Clear must come first when old entries should go.
 */
#include "miratholm/docview/CSymbolPageMap.h"

#include <string>

#include "miratholm/docview/CgoxDoc.h"

namespace {

std::string Key(const CString& s) { return std::string((LPCSTR)s, (size_t)s.GetLength()); }

}  // namespace

BOOL CSymbolPageMap::Load(const MSXML2::IXMLDOMElement& root) {
  if (!root) return FALSE;
  const MSXML2::IXMLDOMNode map = root.selectSingleNode("DefaultPageMap");
  if (!map) return FALSE;
  for (MSXML2::IXMLDOMNode exch = map.GetfirstChild(); exch; exch = exch.GetnextSibling()) {
    if (exch.GetnodeType() != MSXML2::NODE_ELEMENT || exch.GetnodeName() != "ExchID") continue;
    const auto id = MSXML2::IXMLDOMElement(exch).getAttribute("ID");
    if (!id) return FALSE;
    for (MSXML2::IXMLDOMNode sym = exch.GetfirstChild(); sym; sym = sym.GetnextSibling()) {
      // The first child that is not a Symbol element, or a Symbol lacking an attribute, ends this
      // ExchID only; entries stored so far stay and the next ExchID is read.
      if (sym.GetnodeType() != MSXML2::NODE_ELEMENT || sym.GetnodeName() != "Symbol") break;
      const MSXML2::IXMLDOMElement e(sym);
      const auto st = e.getAttribute("ST"), sst = e.getAttribute("SST"), page = e.getAttribute("MapPage");
      if (!st || !sst || !page) break;
      // A repeated key overwrites the earlier page. ID 1, ST 2 and SST 3 give the key "1,2,3".
      m_pages[*id + "," + *st + "," + *sst] = CString(page->c_str());
    }
  }
  const MSXML2::IXMLDOMNode sp = root.selectSingleNode("SpPage");
  // SpPage is optional: without it the load still succeeds.
  if (!sp) return TRUE;
  int i = 0;
  // The position counts skipped nodes too, so a Page after one skipped node is stored as "1".
  for (MSXML2::IXMLDOMNode page = sp.GetfirstChild(); page; page = page.GetnextSibling(), ++i) {
    if (page.GetnodeType() != MSXML2::NODE_ELEMENT || page.GetnodeName() != "Page") continue;
    const auto name = MSXML2::IXMLDOMElement(page).getAttribute("Name");
    if (!name) return FALSE;
    CString pos;
    pos.Format("%d", i);
    m_special[*name] = pos;
  }
  return TRUE;
}

CString CSymbolPageMap::LookUpPage(const CString& strKey) const {
  auto it = m_pages.find(Key(strKey));
  return it == m_pages.end() ? CString() : it->second;
}

BOOL CSymbolPageMap::IsSpecialPage(const CString& strAddress) const {
  CString text = strAddress;
  text.Trim();
  const int at = text.Find(kRcFileMacro);
  if (at < 0) return FALSE;
  CString name = text.Mid(at + (int)(sizeof(kRcFileMacro) - 1));
  // Trailing backslashes are dropped, so the macro followed by "Name\" looks up "Name".
  name.TrimRight('\\');
  auto it = m_special.find(Key(name));
  return it != m_special.end() && !it->second.IsEmpty();
}

void CSymbolPageMap::Clear() {
  m_pages.clear();
  m_special.clear();
}
