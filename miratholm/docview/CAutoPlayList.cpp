/*
 * Keeps the auto-play lists in memory, moves them to and from their XML file and steps through one
 * of them on timer ticks. The set owns its lists and hands out plain pointers, which stay valid
 * until that list is replaced or removed or the set is cleared or loaded again. Saving builds the
 * whole text, each level appending to the same string; loading walks the parsed nodes in the same
 * nesting. The player works on its own copy of the items, so it does not depend on the set once
 * started.
 */
#include "miratholm/docview/CAutoPlayList.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxUtil/CXMLHelper.h"
#include "miratholm/docview/DocHost.h"
#include "platform/user/winuser.h"
#include "platform/win32/atomicfile.h"
#include "platform/win32/pathmap.h"

namespace {

CString Escape(CString s) {
  // The ampersand goes first: done later, it would escape the entities already written, turning
  // "<" into "&amp;lt;".
  s.Replace("&", "&amp;");
  s.Replace("<", "&lt;");
  s.Replace(">", "&gt;");
  s.Replace("'", "&apos;");
  s.Replace("\"", "&quot;");
  return s;
}

CString Attr(const MSXML2::IXMLDOMNode& node, LPCSTR name) {
  CString value;
  CXmlUtil::GetAttr(node, name, value);
  return value;
}

// Adds a separator only where the folder lacks one; an empty folder leaves the bare file name. The
// result is a POSIX path, which Load turns back for the XML parser.
std::string FilePath(const CString& strFolder) {
  CString path = strFolder;
  if (!path.IsEmpty() && path.Right(1) != "\\" && path.Right(1) != "/") path += "\\";
  return PosixPathFromWin(path + "AutoPlayList.xml");
}

}  // namespace

// ---- Items and lists ----

void CAutoPlayItem::WriteXml(CString& strText) const {
  CString line;
  // The escaped temporaries live until the end of this statement, so their LPCSTR pointers hold
  // throughout Format.
  line.Format("\t\t<Item Name = '%s' Url = '%s' Time = '%d' />\n", (LPCSTR)Escape(m_strName), (LPCSTR)Escape(m_strUrl),
              m_nTime);
  strText += line;
}

void CAutoPlayItem::ReadXml(const MSXML2::IXMLDOMNode& element) {
  m_strName = Attr(element, "Name");
  m_strUrl = Attr(element, "Url");
  // A value without a leading number reads as 0, not as the member's default of 10.
  m_nTime = std::atoi(Attr(element, "Time"));
}

BOOL CAutoPlayList::GetItem(int nIndex, CAutoPlayItem& item) const {
  if (nIndex < 0 || nIndex >= GetItemCount()) return FALSE;
  item = m_items[nIndex];
  return TRUE;
}

BOOL CAutoPlayList::RemoveItem(int nIndex) {
  if (nIndex < 0 || nIndex >= GetItemCount()) return FALSE;
  m_items.erase(m_items.begin() + nIndex);
  return TRUE;
}

void CAutoPlayList::WriteXml(CString& strText) const {
  CString head;
  head.Format("\t<List Name = '%s' ID = '%s' >\n", (LPCSTR)Escape(m_strName), (LPCSTR)Escape(m_strID));
  strText += head;
  for (const CAutoPlayItem& item : m_items) item.WriteXml(strText);
  strText += "\t</List>\n";
}

void CAutoPlayList::ReadXml(const MSXML2::IXMLDOMNode& element) {
  m_strName = Attr(element, "Name");
  m_strID = Attr(element, "ID");
  // Reading into a list that has items replaces them instead of adding to them.
  m_items.clear();
  for (MSXML2::IXMLDOMNode n = element.GetfirstChild(); n; n = n.GetnextSibling()) {
    if (n.GetnodeType() != MSXML2::NODE_ELEMENT) continue;
    CAutoPlayItem item;
    item.ReadXml(n);
    m_items.push_back(item);
  }
}

// ---- The set ----

BOOL CAutoPlayListSet::GetAt(int nIndex, CAutoPlayList*& pList) const {
  // pList is set in either case, so a failed lookup leaves NULL and not the caller's former
  // pointer.
  pList = nIndex >= 0 && nIndex < GetCount() ? m_lists[nIndex].get() : nullptr;
  return pList != nullptr;
}

int CAutoPlayListSet::IndexOfID(const CString& strID) const {
  // A list without an ID can be reached by index only; otherwise an empty argument would match the
  // first such list.
  if (strID.IsEmpty()) return -1;
  for (int i = 0; i < GetCount(); ++i)
    if (m_lists[i]->GetID() == strID) return i;
  return -1;
}

// An unknown ID becomes index -1, which GetAt refuses; ReplaceByID relies on the same check in
// ReplaceAt.
BOOL CAutoPlayListSet::FindByID(const CString& strID, CAutoPlayList*& pList) const { return GetAt(IndexOfID(strID), pList); }

BOOL CAutoPlayListSet::Add(CAutoPlayList* pList) {
  if (pList == nullptr) return FALSE;
  m_lists.emplace_back(pList);
  return TRUE;
}

BOOL CAutoPlayListSet::RemoveByID(const CString& strID) {
  const int at = IndexOfID(strID);
  if (at < 0) return FALSE;
  m_lists.erase(m_lists.begin() + at);
  return TRUE;
}

// The set owns pList only when TRUE is returned; after FALSE it is still the caller's to delete.
// On success, pointers to the former list at this index are dead.
BOOL CAutoPlayListSet::ReplaceAt(int nIndex, CAutoPlayList* pList) {
  if (pList == nullptr || nIndex < 0 || nIndex >= GetCount()) return FALSE;
  m_lists[nIndex].reset(pList);
  return TRUE;
}

BOOL CAutoPlayListSet::ReplaceByID(const CString& strID, CAutoPlayList* pList) { return ReplaceAt(IndexOfID(strID), pList); }

BOOL CAutoPlayListSet::ContainsName(const CString& strName) const {
  for (const auto& list : m_lists)
    if (list->GetName() == strName) return TRUE;
  return FALSE;
}

BOOL CAutoPlayListSet::GetNameAndID(int nIndex, CString& strName, CString& strID) const {
  CAutoPlayList* list = nullptr;
  if (!GetAt(nIndex, list)) return FALSE;
  strName = list->GetName();
  strID = list->GetID();
  return TRUE;
}

BOOL CAutoPlayListSet::GetNameByID(const CString& strID, CString& strName) const {
  CAutoPlayList* list = nullptr;
  if (!FindByID(strID, list)) return FALSE;
  strName = list->GetName();
  return TRUE;
}

void CAutoPlayListSet::RemoveAll() {
  m_lists.clear();
  // Selections are indexes into m_lists, so they mean nothing once the lists are gone.
  m_selected.clear();
}

int CAutoPlayListSet::GetSelected(int nKey) const {
  auto it = m_selected.find(nKey);
  return it == m_selected.end() ? -1 : it->second;
}

CString CAutoPlayListSet::Format() const {
  CString text = GetDocHost()->GetRegionTitle();
  text += "<AutoPlayList>\n";
  for (const auto& list : m_lists) list->WriteXml(text);
  text += "</AutoPlayList>\n";
  return text;
}

BOOL CAutoPlayListSet::Save(const CString& strFolder) const {
  const CString text = Format();
  // Mode 0600 lets only the file's owner read and write it.
  return AtomicWriteFile(FilePath(strFolder), std::string_view(text.GetString(), (size_t)text.GetLength()), 0600) == 0;
}

BOOL CAutoPlayListSet::Load(const CString& strFolder) {
  // The set is emptied before the file is looked at, so a failed load leaves no lists, not the
  // former ones.
  RemoveAll();
  MSXML2::IXMLDOMDocument doc;
  if (!CXMLHelper::ParseXMLFile(WinPathFromPosix(FilePath(strFolder)).c_str(), doc)) return FALSE;
  MSXML2::IXMLDOMNode root = doc.selectSingleNode("/AutoPlayList");
  if (!root) return FALSE;
  for (MSXML2::IXMLDOMNode n = root.GetfirstChild(); n; n = n.GetnextSibling()) {
    // Children that are not elements, such as comments or the white space between tags, are passed
    // over.
    if (n.GetnodeType() != MSXML2::NODE_ELEMENT) continue;
    auto list = std::make_unique<CAutoPlayList>();
    list->ReadXml(n);
    m_lists.push_back(std::move(list));
  }
  return TRUE;
}

// Works on the stored text and leaves a loaded set untouched, so lists in memory keep the old text
// until Load. Since attribute values are escaped in the file, a strFrom with "&" matches only when
// given as "&amp;".
void CAutoPlayListSet::ReplaceInFile(const CString& strFrom, const CString& strTo, const CString& strFolder) {
  if (strFrom.IsEmpty() || strTo.IsEmpty()) return;
  const std::string path = FilePath(strFolder);
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  std::string out, line;
  while (std::getline(in, line)) {
    CString text(line.c_str());
    text.Trim();
    text.Replace(strFrom, strTo);
    out += std::string(text.GetString(), (size_t)text.GetLength()) + "\n";
  }
  in.close();
  if (AtomicWriteFile(path, out, 0600) != 0) {
    const std::string message = "Can not write to " + WinPathFromPosix(path);
    ::MessageBoxA(nullptr, message.c_str(), "Can not write file!", MB_OK);
  }
}

CAutoPlayListSet& GetAutoPlayListSet() {
  static CAutoPlayListSet set;
  return set;
}

CString NewAutoPlayListID() {
  std::random_device rd;
  // Two draws of the random device are joined into one 64-bit seed.
  std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd());
  const uint64_t a = gen(), b = gen();
  CString id;
  id.Format("%08lX-%04X-%04x-%02X%02X-%02X%02X%02X%02X%02X%02X", (unsigned long)(a & 0xFFFFFFFFu),
            (unsigned)((a >> 32) & 0xFFFF), (unsigned)((a >> 48) & 0xFFFF), (unsigned)(b & 0xFF), (unsigned)((b >> 8) & 0xFF),
            (unsigned)((b >> 16) & 0xFF), (unsigned)((b >> 24) & 0xFF), (unsigned)((b >> 32) & 0xFF),
            (unsigned)((b >> 40) & 0xFF), (unsigned)((b >> 48) & 0xFF), (unsigned)((b >> 56) & 0xFF));
  return id;
}

// ---- Playing ----

BOOL CAutoPlayer::Start(const CAutoPlayList& list) {
  // A refused start therefore also ends the play that was running.
  Stop();
  for (int i = 0; i < list.GetItemCount(); ++i) {
    CAutoPlayItem item;
    list.GetItem(i, item);
    m_items.push_back(item);
  }
  if (m_items.empty()) return FALSE;
  m_nIndex = 0;
  m_nLeftHalves = 0;
  return TRUE;
}

BOOL CAutoPlayer::Tick(CString& strUrl) {
  if (!IsPlaying()) return FALSE;
  if (m_nLeftHalves > 0) {
    --m_nLeftHalves;
    return FALSE;
  }
  const CAutoPlayItem& item = m_items[(size_t)m_nIndex];
  // Seconds become half seconds. A negative time counts as 0, and the upper bound keeps the
  // doubling within int: 1073741823 * 2 is 2147483646.
  m_nLeftHalves = std::clamp(item.GetTime(), 0, INT_MAX / 2) * 2;
  strUrl = item.GetUrl();
  // In a list of three pages, index 2 is followed by 0; a list of one page opens that page again
  // and again.
  m_nIndex = (m_nIndex + 1) % (int)m_items.size();
  return TRUE;
}
