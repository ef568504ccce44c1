// A stock key's information tables (the quote service's info data by type) and the ranked
// list a list key reads from the quote server.
#include "clientlibs/goxStock/CStockKey.h"

#include <strings.h>

#include <map>
#include <vector>

#include "clientlibs/HalpProxy/HalpInfoData.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRankList.h"
#include "platform/mfc/CStringArray.h"

namespace {

// The information tables every key shares, by type.
void FreeRows(CPtrArray* rows) {
  for (INT_PTR i = 0; i < rows->GetSize(); i++) delete static_cast<CStringArray*>(rows->GetAt(i));
  rows->RemoveAll();
}

// The tables live until they are removed or the process ends; at the end their rows go with
// them (the quote service is not told: it is gone by then).
struct InfoTableMap : std::map<int, CPtrArray*> {
  ~InfoTableMap() {
    for (auto& entry : *this) {
      FreeRows(entry.second);
      delete entry.second;
    }
  }
};

std::map<int, CPtrArray*>& InfoTables() {
  static InfoTableMap tables;
  return tables;
}

}  // namespace

// ---- Information tables ------------------------------------------------------------------------

// A table's rows as the quote service has them (kept as they are while its data is on its way).
static void LoadInfoRows(int nType, CPtrArray* rows) {
  char* data = nullptr;
  int length = 0;
  if (!HalpGetInfoData(nType, &data, &length) || !data) return;
  FreeRows(rows);
  for (const std::vector<std::string>& fields : HalpSplitInfoRows(data, length)) {
    CStringArray* row = new CStringArray;
    for (const std::string& f : fields) row->Add(CString(f.c_str()));
    rows->Add(row);
  }
  HalpFreeInfoData(data);
}

// A table the quote service keeps is added there and filled from it; any other stays here,
// empty, for the windows to fill.
BOOL CStockKey::AddInfoData(int nType) {
  CPtrArray*& rows = InfoTables()[nType];
  if (rows) return TRUE;
  rows = new CPtrArray;
  if (HalpAddInfoData(nType)) LoadInfoRows(nType, rows);
  return TRUE;
}

BOOL CStockKey::RemoveInfoData(int nType) {
  auto it = InfoTables().find(nType);
  if (it == InfoTables().end()) return FALSE;
  FreeRows(it->second);
  delete it->second;
  InfoTables().erase(it);
  HalpRemoveInfoData(nType);
  return TRUE;
}

// The quote service's data of the table came or changed (notification 11): read it again.
BOOL CStockKey::SetInfoData(int nType) {
  auto it = InfoTables().find(nType);
  if (it == InfoTables().end()) return FALSE;
  LoadInfoRows(nType, it->second);
  return TRUE;
}

void CStockKey::FreeInfoData() {
  for (auto& [type, rows] : InfoTables()) {
    FreeRows(rows);
    delete rows;
  }
  InfoTables().clear();
}

CPtrArray* CStockKey::GetInfoArray(int nType) {
  auto it = InfoTables().find(nType);
  return it == InfoTables().end() ? nullptr : it->second;
}

CStringArray* CStockKey::GetInfoStringArray(int nType, LPCSTR szKey, CStringArray** ppOut, LPCSTR, int) {
  if (ppOut) *ppOut = nullptr;
  CPtrArray* rows = GetInfoArray(nType);
  if (!rows || !szKey) return nullptr;
  for (INT_PTR i = 0; i < rows->GetSize(); ++i) {
    auto* row = static_cast<CStringArray*>(rows->GetAt(i));
    if (!row || row->GetSize() == 0 || strcasecmp(row->GetAt(0).GetString(), szKey) != 0) continue;
    if (ppOut) *ppOut = row;
    return row;
  }
  return nullptr;
}

namespace {

struct ExchTable {
  HalpExchInfo* rows = nullptr;
  int count = 0;
  bool read = false;
};

ExchTable& Exchanges() {
  static ExchTable t;
  return t;
}

}  // namespace

BOOL CStockKey::SetExchInfo() {
  ExchTable& t = Exchanges();
  if (t.read) return t.count > 0;
  HalpExchInfo* rows = nullptr;
  int count = 0;
  // A service that is not ready yet is asked again at the next call.
  if (!HalpGetExch(&rows, &count, 1) || count <= 0) {
    delete[] rows;
    return FALSE;
  }
  t.rows = rows;
  t.count = count;
  t.read = true;
  return TRUE;
}

int CStockKey::GetExchInfo(const HalpExchInfo** ppTable) {
  if (ppTable) *ppTable = nullptr;
  if (!ppTable) return 0;
  SetExchInfo();
  const ExchTable& t = Exchanges();
  *ppTable = t.rows;
  return t.count;
}
BOOL CStockKey::SetSymbolTypeInfo() { return TRUE; }
BOOL CStockKey::SetTADataInfo() { return TRUE; }
void CStockKey::FreeExchInfo() {
  ExchTable& t = Exchanges();
  delete[] t.rows;
  t = ExchTable();
}
void CStockKey::FreeSymbolTypeInfo() {}
void CStockKey::FreeTADataInfo() {}

// ---- Ranked lists ------------------------------------------------------------------------------

namespace {
bool SameRow(const QuoteRankRow& a, const QuoteRankRow& b) {
  return a.code == b.code && a.value == b.value && a.count == b.count && a.members == b.members &&
         a.text == b.text && a.price == b.price && a.amountFactor == b.amountFactor && a.amount == b.amount;
}
bool SameRows(const std::vector<QuoteRankRow>& a, const std::vector<QuoteRankRow>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameRow);
}
}  // namespace

bool CStockKey::ReadRankList() {
  QuoteRankList fresh;
  HalpGetRankList(m_listId.c_str(), &fresh);
  const bool changed = fresh.time != m_rank.time || !SameRows(fresh.rows, m_rank.rows) || !SameRows(fresh.members, m_rank.members);
  m_rank = std::move(fresh);
  return changed;
}

const QuoteRankRow* CStockKey::RankRow(int nSeries, int i) const {
  const std::vector<QuoteRankRow>* rows = nSeries == TS_TICK                     ? &m_rank.rows
                                          : nSeries == HALP_SERIES_RANKMEMBERS ? &m_rank.members
                                                                               : nullptr;
  if (!rows || i < 0 || i >= static_cast<int>(rows->size())) return nullptr;
  return &(*rows)[static_cast<size_t>(i)];
}

long CStockKey::RankField(int nSeries, int i, int f) const {
  const QuoteRankRow* r = RankRow(nSeries, i);
  if (!r) return QUOTE_NOVALUE;
  switch (f) {
    case SF_SYMBOL: return r->code.empty() ? QUOTE_NOVALUE : 0;  // a text: 0 when it has one
    case 258: return r->text.empty() ? QUOTE_NOVALUE : 0;
    case 51: return r->value;
    case 255: return r->count;
    case 256: return r->members;
    case 48: return r->price;
    case 149: return r->amountFactor;
    case 150: return r->amount;
    case SF_TIME: return m_rank.time > 0 ? m_rank.time : QUOTE_NOVALUE;
    default: return QUOTE_NOVALUE;
  }
}
