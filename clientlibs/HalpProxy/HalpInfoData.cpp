/*
 * Reads tables and page templates from the current quote source by numeric id, converts them from
 * UTF-8 to the active code page and hands them out as heap arrays. A counter map in CHalpCore
 * records which ids were added; adding and removing move the counts, and DirectoryNotices consults
 * the map so that ids nobody added raise no info notice. Reading an id does not depend on its
 * count. The row splitter works on a plain buffer and length and needs no source.
 */
#include "clientlibs/HalpProxy/HalpInfoData.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "platform/win32/codepage.h"

namespace {

// An id a 16-bit notification record can name.
bool ValidId(int id) { return id >= 0 && id <= 32767; }

}  // namespace

BOOL HalpAddInfoData(int nID) {
  IQuoteDataSource* src = CHalpCore::Get().Source();
  std::string data;
  // A negative state refuses the id before the map is touched, while state 0 (data still on its
  // way) counts as a successful add.
  if (!src || !ValidId(nID) || src->GetInfoData(nID, data) < 0) return FALSE;
  CHalpCore::Get().InfoAdds()[nID]++;
  return TRUE;
}

BOOL HalpRemoveInfoData(int nID) {
  auto& adds = CHalpCore::Get().InfoAdds();
  auto it = adds.find(nID);
  if (it == adds.end()) return FALSE;
  // The entry goes with its last count, so presence in the map alone means added: after two adds,
  // the first remove leaves 1 and the second erases.
  if (--it->second <= 0) adds.erase(it);
  return TRUE;
}

BOOL HalpGetInfoData(int nID, char** ppBuffer, int* pLength) {
  if (ppBuffer) *ppBuffer = nullptr;
  if (pLength) *pLength = 0;
  IQuoteDataSource* src = CHalpCore::Get().Source();
  if (!ppBuffer || !pLength || !src || !ValidId(nID)) return FALSE;
  std::string data;
  const int state = src->GetInfoData(nID, data);
  if (state < 0) return FALSE;
  if (state == 0 || data.empty()) return TRUE;
  const std::string text = Utf8ToAcp(data);
  if (text.size() > 0x7FFFFFF0u) return FALSE;
  *ppBuffer = new char[text.size() + 1];
  std::memcpy(*ppBuffer, text.data(), text.size());
  (*ppBuffer)[text.size()] = 0;
  *pLength = static_cast<int>(text.size());
  return TRUE;
}

void HalpFreeInfoData(char* pBuffer) { delete[] pBuffer; }

std::vector<std::vector<std::string>> HalpSplitInfoRows(const char* pData, int nLength) {
  std::vector<std::vector<std::string>> rows;
  if (!pData || nLength <= 0) return rows;
  const std::string_view all(pData, static_cast<size_t>(nLength));
  size_t at = 0;
  while (at < all.size()) {
    size_t end = all.find('\n', at);
    if (end == std::string_view::npos) end = all.size();
    std::string_view line = all.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // For a last line without a newline this becomes size + 1, which ends the loop.
    at = end + 1;
    if (line.empty()) continue;
    std::vector<std::string> fields;
    size_t f = 0;
    // Empty fields keep their column: "A", two tabs and "B" give "A", "" and "B".
    while (true) {
      const size_t tab = line.find('\t', f);
      fields.emplace_back(line.substr(f, tab == std::string_view::npos ? std::string_view::npos : tab - f));
      if (tab == std::string_view::npos) break;
      f = tab + 1;
    }
    rows.push_back(std::move(fields));
  }
  return rows;
}

int HalpGetFixPageInfoID(LPCSTR szSymbol, int nPage) {
  IQuoteDataSource* src = CHalpCore::Get().Source();
  QuoteFixPage page;
  if (!src || !szSymbol || !*szSymbol || nPage < 0 || !src->GetFixPage(szSymbol, nPage, page)) return -1;
  return ValidId(page.infoId) ? page.infoId : -1;
}

void CHalpCore::DirectoryNotices(const std::vector<std::pair<int, std::string>>& dirs, const std::vector<int>& infos,
                                 std::vector<Notice>& notices, std::vector<HalpNotifyRecord>& recs) {
  // One notification per changed group, and per added id that came, however often it was told.
  std::vector<std::pair<int, std::string>> groups;
  for (const auto& d : dirs) {
    // The same type with another group name is a different pair and gets its own notice; types
    // outside int16 cannot be stored in the record.
    if (d.first < SHRT_MIN || d.first > SHRT_MAX || std::find(groups.begin(), groups.end(), d) != groups.end()) continue;
    groups.push_back(d);
  }
  for (const auto& [type, group] : groups) {
    HalpNotifyRecord rec;
    rec.Clear();
    rec.SetInt16(0, static_cast<int16_t>(type));
    std::memcpy(rec.data + 2, group.data(), std::min<size_t>(group.size(), 60));
    // The notice refers to its record by index, so recs.size() has to be read before the push_back
    // below.
    notices.push_back(Notice{HALPS_GROUPCHANGE, -1, 0, {type, 0, 0, 0}, static_cast<int>(recs.size())});
    recs.push_back(rec);
  }
  std::vector<int> told;
  for (int id : infos) {
    if (!ValidId(id) || !m_infoAdds.count(id) || std::find(told.begin(), told.end(), id) != told.end()) continue;
    told.push_back(id);
    notices.push_back(Notice{HALPS_INFOCHANGE, -1, 0, {id, 0, 0, 0}});
  }
}
