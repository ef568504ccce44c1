/*
 * Counts the adds of each ranked list and turns changes of added lists into notification records.
 * Ids go through one uppercasing step, so adding, removing, fetching and notifying agree on the
 * key. The counts are kept in CHalpCore, and RankNotices passes over ids that have no entry there.
 */
#include "clientlibs/HalpProxy/HalpRankList.h"

#include <algorithm>
#include <cstring>

#include "clientlibs/HalpProxy/CHalpCore.h"

namespace {

constexpr size_t kIdMax = 19;

std::string IdOf(LPCSTR id) {
  if (!id || !*id || std::strlen(id) > kIdMax) return std::string();
  std::string k(id);
  std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return k;
}

bool Ask(const std::string& id, QuoteRankList& out) {
  IQuoteDataSource* src = CHalpCore::Get().Source();
  // Cleared before the checks, so a refused id leaves no old rows.
  out = QuoteRankList();
  return src && !id.empty() && src->GetRankList(id, out);
}

}  // namespace

BOOL HalpAddRankList(LPCSTR szListId) {
  const std::string id = IdOf(szListId);
  QuoteRankList list;
  if (!Ask(id, list)) return FALSE;
  CHalpCore::Get().RankAdds()[id]++;
  return TRUE;
}

BOOL HalpRemoveRankList(LPCSTR szListId) {
  auto& adds = CHalpCore::Get().RankAdds();
  auto it = adds.find(IdOf(szListId));
  if (it == adds.end()) return FALSE;
  // Two adds need two removes: 2 drops to 1 and stays, 1 drops to 0 and is erased.
  if (--it->second <= 0) adds.erase(it);
  return TRUE;
}

BOOL HalpGetRankList(LPCSTR szListId, QuoteRankList* pOut) {
  if (!pOut) return FALSE;
  return Ask(IdOf(szListId), *pOut) ? TRUE : FALSE;
}

void CHalpCore::RankNotices(const std::vector<std::string>& fresh, std::vector<Notice>& notices,
                            std::vector<HalpNotifyRecord>& recs) {
  // One notification per added list that changed, however often it was told.
  std::vector<std::string> told;
  for (const std::string& raw : fresh) {
    const std::string id = IdOf(raw.c_str());
    if (!m_rankAdds.count(id) || std::find(told.begin(), told.end(), id) != told.end()) continue;
    told.push_back(id);
    HalpNotifyRecord rec;
    rec.Clear();
    // No terminator is copied: Clear zeroed the record and an id has at most 19 bytes, so byte 19
    // stays zero.
    std::memcpy(rec.data, id.data(), id.size());
    rec.SetInt32(20, 2);
    rec.SetInt16(24, static_cast<int16_t>(HALP_SERIES_TICK));
    rec.SetInt16(26, static_cast<int16_t>(HALP_SERIES_RANKMEMBERS));
    // The size is read before the push, so it is the index this record gets.
    notices.push_back(Notice{HALPS_SYMBOLTICK, -1, QUOTE_CHANGED_QUOTE | QUOTE_CHANGED_TICKS, {0, 0, 0, 0},
                             static_cast<int>(recs.size())});
    recs.push_back(rec);
  }
}
