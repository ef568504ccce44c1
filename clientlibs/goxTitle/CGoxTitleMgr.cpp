/*
 * Keeps the title sets in one vector, system sets first, so an index below m_systemCount means a
 * system set. Reset builds the system sets, then LoadUser lays the stored lines over them by id
 * and appends ids it does not know. A change goes into the vector first, then SaveUser writes the
 * whole vector, system sets included, as one line per set. Lookups hand out copies, so a caller's
 * edit takes effect when it comes back through AddNewTitle or SaveSysTitleList. Field names come
 * from a fixed UTF-8 table, converted with ACP when asked for.
 */
#include "clientlibs/goxTitle/CGoxTitleMgr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win32/codepage.h"
#include "platform/win32/atomicfile.h"
#include "platform/win32/kernel.h"
#include "platform/win32/pathmap.h"

namespace {

const char kTitleFile[] = "TitleList.dat";

struct FieldNameEntry {
  int id;
  const char* name;  // UTF-8
};

// Searched from the start by id, so the order is free. Ids have gaps; one that is missing here has
// no name, and the editor does not offer it.
const FieldNameEntry kNames[] = {
    {1, "代碼"},     {2, "名稱"},     {3, "日期"},     {5, "狀態"},     {6, "參考價"},   {7, "開盤"},
    {8, "最高"},     {9, "最低"},     {10, "漲停"},    {11, "跌停"},    {13, "單位"},    {14, "內盤"},
    {15, "外盤"},    {17, "買價一"},  {18, "買價二"},  {19, "買價三"},  {20, "買價四"},  {21, "買價五"},
    {22, "買量一"},  {23, "買量二"},  {24, "買量三"},  {25, "買量四"},  {26, "買量五"},  {27, "賣價一"},
    {28, "賣價二"},  {29, "賣價三"},  {30, "賣價四"},  {31, "賣價五"},  {32, "賣量一"},  {33, "賣量二"},
    {34, "賣量三"},  {35, "賣量四"},  {36, "賣量五"},  {47, "時間"},    {48, "成交"},    {49, "買進"},
    {50, "賣出"},    {51, "單量"},    {52, "總量"},    {53, "內外盤"},  {77, "均價"},    {78, "漲跌"},
    {66, "基差"},    {79, "幅度"},    {81, "全名"},    {82, "比較價"},  {128, "價格單位"}, {184, "幣別"},
    {159, "成分比"}, {160, "成分比圖"}, {208, "標的"},   {217, "相關成交"},
    {514, "零股成交"}, {515, "零股量"}, {714, "市場狀態"},
};

struct FieldGroup {
  const char* name;
  std::vector<int> ids;
};

// A group is addressed by its position here, so GetFieldGroupNames and GetFieldGroupContent agree
// on the index. Each id listed also has an entry in kNames.
const std::vector<FieldGroup>& Groups() {
  static const std::vector<FieldGroup> g = {
      {"報價", {1, 2, 47, 48, 78, 79, 49, 50, 51, 52, 6, 7, 8, 9, 10, 11, 77, 14, 15, 53}},
      {"五檔", {17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36}},
      {"零股", {514, 515}},
      {"商品", {3, 5, 13, 81, 82, 128, 184, 208, 714}},
      // Columns read against other symbols: the related contract, the fund's members.
      {"相關", {66, 217, 159, 160}},
  };
  return g;
}

// False means the file could not be opened; an empty file gives true and an empty text.
bool ReadWhole(const std::string& path, std::string& out) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  out.clear();
  char buf[8192];
  DWORD n = 0;
  while (ReadFile(h, buf, sizeof(buf), &n, nullptr) && n > 0) out.append(buf, n);
  CloseHandle(h);
  return true;
}

bool WriteAtomic(const std::string& path, const std::string& data) {
  std::string posix = PosixPathFromWin(path.c_str());
  return !posix.empty() && AtomicWriteFile(posix, data, 0644) == 0;
}

// Tab and line breaks separate the fields and lines of the stored file, so they become spaces
// here. The result stops at 64 bytes, and null gives an empty text.
std::string Clean(const char* s) {
  std::string r;
  for (; s && *s && r.size() < 64; s++) r += (*s == '\t' || *s == '\n' || *s == '\r') ? ' ' : *s;
  return r;
}

}  // namespace

CGoxTitleMgr::CGoxTitleMgr() { Reset(); }
CGoxTitleMgr::~CGoxTitleMgr() = default;

void CGoxTitleMgr::Reset() {
  m_titles.clear();
  m_titles.emplace_back("SYS_QUOTE", ACP("報價"), 0, "2,47,48,78,79/7,49,50,51,52/77,6,8,9", TRUE);
  m_titles.emplace_back("SYS_BOOK", ACP("五檔"), 0, "2,48,17,22,27,32,18,23,28,33", TRUE);
  m_titles.emplace_back("SYS_CYCLE", ACP("輪播"), 5, "2,48,78/79,52/51,8/9", TRUE);
  // Taken before any user set is added; the tests for a system set compare an index with this
  // count.
  m_systemCount = m_titles.size();
}

BOOL CGoxTitleMgr::Init(LPCSTR szUserFolder) {
  if (!szUserFolder || !*szUserFolder) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  m_file = szUserFolder;
  if (m_file.back() != '\\' && m_file.back() != '/') m_file += '\\';
  m_file += kTitleFile;
  Reset();
  // The result is ignored: without a stored file the system sets alone are a valid start.
  LoadUser();
  return TRUE;
}

BOOL CGoxTitleMgr::InitVersion(int) { return TRUE; }

// Starting from Reset also drops sets that are no longer in the file.
BOOL CGoxTitleMgr::Update() {
  Reset();
  LoadUser();
  return TRUE;
}

bool CGoxTitleMgr::LoadUser() {
  std::string data;
  if (m_file.empty() || !ReadWhole(m_file, data)) return false;
  size_t pos = 0;
  while (pos < data.size()) {
    size_t end = data.find('\n', pos);
    if (end == std::string::npos) end = data.size();
    std::string line = data.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> f;
    size_t b = 0;
    // Splits at tabs and keeps empty parts: "U1", "mine", "7" and "2,48,52" make the four fields,
    // and an empty column list still counts as the fourth.
    for (size_t t; (t = line.find('\t', b)) != std::string::npos; b = t + 1) f.push_back(line.substr(b, t - b));
    f.push_back(line.substr(b));
    if (f.size() != 4 || f[0].empty()) continue;  // a damaged line is dropped
    CGoxTitle t(f[0].c_str(), f[1].c_str(), std::atoi(f[2].c_str()), f[3].c_str(), FALSE);
    bool replaced = false;
    // A repeated id replaces the earlier set in place, so the last line wins and positions stay as
    // they were.
    for (size_t i = 0; i < m_titles.size(); i++)
      if (m_titles[i].GetID() == t.GetID()) {
        // A stored system set keeps its system mark with the user's changes.
        m_titles[i] = CGoxTitle(f[0].c_str(), f[1].c_str(), std::atoi(f[2].c_str()), f[3].c_str(), i < m_systemCount);
        replaced = true;
      }
    if (!replaced) m_titles.push_back(t);
  }
  return true;
}

bool CGoxTitleMgr::SaveUser() const {
  if (m_file.empty()) return false;
  std::string data;
  for (const CGoxTitle& t : m_titles) {
    data += std::string(t.GetID().GetString()) + "\t" + t.GetName().GetString() + "\t" +
            std::to_string(t.GetCycleTime()) + "\t" + t.GetFieldList().GetString() + "\n";
  }
  return WriteAtomic(m_file, data);
}

// The out pointer is nulled before the index check, so after a failure the caller holds no stale
// pointer.
BOOL CGoxTitleMgr::GetTitle(int nIndex, CGoxTitle** ppOut) const {
  if (!ppOut) return FALSE;
  *ppOut = nullptr;
  if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
  *ppOut = m_titles[nIndex].Copy();
  return TRUE;
}

BOOL CGoxTitleMgr::GetTitle(LPCSTR szID, CGoxTitle** ppOut) const {
  if (!ppOut) return FALSE;
  *ppOut = nullptr;
  if (!szID) return FALSE;
  for (const CGoxTitle& t : m_titles)
    if (t.GetID() == szID) {
      *ppOut = t.Copy();
      return TRUE;
    }
  return FALSE;
}

BOOL CGoxTitleMgr::GetDefault(CGoxTitle** ppOut) const { return GetTitle(GetDefaultIndex(), ppOut); }

BOOL CGoxTitleMgr::AddNewTitle(LPCSTR szID, LPCSTR szName, int nCycleTime, LPCSTR szFieldList) {
  std::string id = Clean(szID);
  if (id.empty()) return FALSE;
  CGoxTitle t(id.c_str(), Clean(szName).c_str(), nCycleTime, szFieldList, FALSE);
  // A list that yields no column, such as an empty one, is refused before anything is stored.
  if (t.GetCount() == 0) return FALSE;
  bool found = false;
  for (size_t i = 0; i < m_titles.size(); i++)
    if (m_titles[i].GetID() == id.c_str()) {
      if (i < m_systemCount) return FALSE;  // a system set is changed through SaveSysTitleList
      m_titles[i] = t;
      found = true;
    }
  if (!found) m_titles.push_back(t);
  return SaveUser();
}

// Finds the set by id and adds none: an unknown id gives FALSE. The system mark follows the
// position in the vector, not the mark of the set passed in.
BOOL CGoxTitleMgr::SaveSysTitleList(const CGoxTitle* pTitle) {
  if (!pTitle) return FALSE;
  for (size_t i = 0; i < m_titles.size(); i++)
    if (m_titles[i].GetID() == pTitle->GetID()) {
      m_titles[i] = CGoxTitle(pTitle->GetID(), pTitle->GetName(), pTitle->GetCycleTime(), pTitle->GetFieldList(),
                              i < m_systemCount);
      return SaveUser();
    }
  return FALSE;
}

// The highest id in the table, not the number of names, so a loop from 1 to this value meets every
// named field.
int CGoxTitleMgr::GetFieldCount() const {
  int n = 0;
  for (const FieldNameEntry& e : kNames) n = e.id > n ? e.id : n;
  return n;
}

BOOL CGoxTitleMgr::FieldName(int nField, char* szBuf, size_t cbBuf) {
  if (!szBuf || cbBuf == 0) return FALSE;
  szBuf[0] = 0;
  for (const FieldNameEntry& e : kNames)
    if (e.id == nField) {
      const char* name = ACP(e.name);
      // Cut to the buffer at a character boundary: half a double-byte character would join
      // whatever the caller appends.
      size_t n = 0, len = std::strlen(name);
      // Walks the converted text a character at a time, leaving one byte for the zero. With a
      // four-byte name of two double-byte characters and cbBuf 4, the first step reaches 2, the
      // second would reach 4, above 3, so one character is copied.
      while (n < len) {
        size_t step = IsDBCSLeadByte(BYTE(name[n])) && n + 1 < len ? 2 : 1;
        if (n + step > cbBuf - 1) break;
        n += step;
      }
      std::memcpy(szBuf, name, n);
      szBuf[n] = 0;
      return TRUE;
    }
  return FALSE;
}

BOOL CGoxTitleMgr::GetFieldName(int nField, CString& name) const {
  char buf[kFieldNameBuffer];
  BOOL ok = FieldName(nField, buf, sizeof buf);
  // FieldName empties the buffer before searching, so an unknown id leaves an empty name here.
  name = buf;
  return ok;
}

// Names are appended; what the array already holds stays in front of them.
BOOL CGoxTitleMgr::GetFieldGroupNames(CStringArray* pNames) const {
  if (!pNames) return FALSE;
  for (const FieldGroup& g : Groups()) pNames->Add(CString(ACP(g.name)));
  return TRUE;
}

BOOL CGoxTitleMgr::GetFieldGroupContent(int nGroup, CUIntArray* pFields) const {
  if (!pFields || nGroup < 0 || nGroup >= static_cast<int>(Groups().size())) return FALSE;
  for (int id : Groups()[nGroup].ids) pFields->Add(static_cast<UINT>(id));
  return TRUE;
}
