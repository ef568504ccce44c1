/*
 * Reads and writes the text forms of a list id, fetches a list's name and symbols from the
 * manager, and compares ids by group. The parsers set kind and id through SetData, which clears
 * the name and symbols, so these have to be set after it. A text is checked before the object
 * changes.
 */
#include "clientlibs/goxSymbol/CListID.h"

#include <cstdlib>

#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"

void CListID::SetData(int nType, LPCSTR szID, BOOL) {
  m_type = nType;
  m_id = szID ? szID : "";
  m_name.Empty();
  m_symbols.Empty();
}

void CListID::SetNameAndList(LPCSTR szName, LPCSTR szSymbols) {
  m_name = szName ? szName : "";
  m_symbols = szSymbols ? szSymbols : "";
}

BOOL CListID::SetNameAndList(CGoxSymbolListMgr* pMgr) {
  if (!pMgr) return FALSE;
  CString name, symbols;
  BOOL ok = FALSE;
  if (m_type == LISTID_GROUP) ok = pMgr->GetGroupName(1, m_id, name, 1);
  else ok = pMgr->GetGoxSymbolListName(m_id, name, m_type);
  // An unknown list keeps the name and symbols it had.
  if (!ok) return FALSE;
  pMgr->GetSymoblIDList(m_id, symbols, m_type);
  SetNameAndList(name, symbols);
  return TRUE;
}

BOOL CListID::FromString(LPCSTR szText) {
  // One digit, then a comma: "2,Semis,IC" gives type 2 and the id "Semis,IC"; "12,A" fails at its
  // second character.
  if (!szText || szText[0] < '0' || szText[0] > '6' || szText[1] != ',') return FALSE;
  int type = szText[0] - '0';
  CString id(szText + 2);
  if (id.IsEmpty() && type != LISTID_DEFAULT && type != LISTID_ALL) return FALSE;
  SetData(type, id, FALSE);
  return TRUE;
}

CString CListID::ToString() const {
  CString s;
  s.Format("%d,%s", m_type, m_id.GetString());
  return s;
}

CString CListID::ToStringForList() const { return ToString() + "\n" + m_name + "\n" + m_symbols; }

BOOL CListID::FromStringForList(LPCSTR szText) {
  if (!szText) return FALSE;
  const CString text(szText);
  const int first = text.Find('\n');
  const int second = first >= 0 ? text.Find('\n', first + 1) : -1;
  if (first <= 0 || second < 0) return FALSE;
  CListID id;
  if (!id.FromString(text.Left(first))) return FALSE;
  // Everything after the second line break is the symbols text, further line breaks included.
  id.SetNameAndList(text.Mid(first + 1, second - first - 1), text.Mid(second + 1));
  *this = id;
  return TRUE;
}

BOOL CListID::ConvertFromGroupID(LPCSTR szGroupID) {
  if (!szGroupID) return FALSE;
  const CString text(szGroupID);
  const int comma = text.Find(',');
  // "Semis," and ",IC" are refused; the whole of "Semis,IC" becomes the id.
  if (comma <= 0 || comma == text.GetLength() - 1) return FALSE;
  SetData(LISTID_GROUP, text, FALSE);
  return TRUE;
}

BOOL CListID::IsEqualGroup(const CListID& o) const {
  if (m_type != o.m_type || (m_type != LISTID_GROUP && m_type != LISTID_SPECIAL)) return FALSE;
  int a = m_id.Find(','), b = o.m_id.Find(',');
  // Without a comma the whole id is the group.
  CString ga = a < 0 ? m_id : m_id.Left(a), gb = b < 0 ? o.m_id : o.m_id.Left(b);
  return ga == gb;
}
