#include "miratholm/tick/rank/CSingleOrderCancelRank.h"

#include <algorithm>
#include <cstdio>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/text/SymbolNames.h"

namespace {
constexpr int kTypeCnStock = 17;
constexpr char kSideBuy = '1', kSideSell = '2';
}  // namespace

bool CancelRankBefore(const CancelRankEntry& a, const CancelRankEntry& b) {
  if (a.volume != b.volume) return a.volume > b.volume;
  if (a.symbol != b.symbol) return a.symbol < b.symbol;
  if (a.time != b.time) return a.time < b.time;
  return a.price < b.price;
}

IMPLEMENT_DYNCREATE(CSingleOrderCancelRank, CRankBase)

CSingleOrderCancelRank::CSingleOrderCancelRank() { m_sel.SetLabels(62612, 62613); }

BOOL CSingleOrderCancelRank::IsAvailable() {
  CStockKey* key = GetStockKey();
  if (!key) return TRUE;
  const int exch = key->GetExchID();
  return (exch == 8 || exch == 9) && HasExchangeLoginMark(exch);
}

void CSingleOrderCancelRank::SelectListKeys() {
  const int exch = ExchangeOf(m_exch);
  RankIndustrySource all{"", "", {}};
  IStockMgr* mgr = g_pStockMgr;
  CGoxSymbolListMgr* lists = mgr ? mgr->GetSymbolListMgr() : nullptr;
  SymbolInfo* infos = nullptr;
  int count = 0;
  if (lists && lists->GetSymbolInfos(exch, kTypeCnStock, &infos, &count) && infos) {
    for (int i = 0; i < count; ++i) all.members.push_back(infos[i].szSymbol);
    delete[] infos;
  }
  std::string csv;
  for (const std::string& m : all.members) csv += (csv.empty() ? "" : ",") + m;
  if (m_list) m_pool.UpdateQuoteListWithData(m_list, csv.c_str(), TRUE, FALSE);
  else if (!csv.empty()) m_list = m_pool.AddQuoteListWithData(csv.c_str(), TRUE, TRUE, TRUE);
  m_universe.clear();
  std::erase_if(all.members, [&](const std::string& id) { return !Key(id); });
  m_universe.push_back(std::move(all));
}

int CSingleOrderCancelRank::GetColumnId(int, int column) const {
  static const int ids[] = {62540, 62541, 62545, 62546, 62547};
  return column >= 0 && column < 5 ? ids[column] : 0;
}

CString CSingleOrderCancelRank::GetSideTitle(int table) const {
  CString s;
  if (table == 0 || table == 1) s.LoadString(table == 0 ? 62608 : 62609);
  return s;
}

void CSingleOrderCancelRank::BuildRows() {
  for (auto& ranked : m_ranked) ranked.clear();
  for (const RankIndustrySource& s : m_universe)
    for (const std::string& id : s.members) {
      CStockKey* k = Key(id);
      if (!k) continue;
      k->UpdateTick(TS_CANCEL, 0, 0);
      const int n = k->GetTickCurrentIndex(TS_CANCEL);
      for (int i = 0; i < n; ++i) {
        const long side = k->GetTickField(TS_CANCEL, i, SF_SIDE);
        const long volume = k->GetTickField(TS_CANCEL, i, SF_VOLUME);
        if ((side != kSideBuy && side != kSideSell) || volume == kRankNoValue || volume <= 0) continue;
        m_ranked[side == kSideBuy ? 0 : 1].push_back(
            CancelRankEntry{id, k->GetTickField(TS_CANCEL, i, SF_TIME), k->GetTickField(TS_CANCEL, i, SF_PRICE), volume});
      }
    }
  for (int t = 0; t < 2; ++t) {
    std::vector<CancelRankEntry>& ranked = m_ranked[t];
    // Only the first ten are shown: a partial sort keeps the refresh cheap.
    const size_t keep = std::min<size_t>(ranked.size(), kRows);
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(keep), ranked.end(), CancelRankBefore);
    ranked.resize(keep);
    std::vector<Row>& rows = m_rows[t];
    for (int i = 0; i < kRows; ++i) {
      Row r;
      CString rank;
      rank.Format("%d", i + 1);
      if (i < static_cast<int>(ranked.size())) {
        const CancelRankEntry& e = ranked[static_cast<size_t>(i)];
        CStockKey* k = Key(e.symbol);
        CString name, price("--"), when;
        if (k) k->GetName(name);
        if (k && e.price != kRankNoValue && e.price != 0) k->GetPriceString(static_cast<int>(e.price), price);
        when.Format("%02ld:%02ld:%02ld", e.time / 3600 % 24, e.time / 60 % 60, e.time % 60);
        r.symbol = e.symbol.c_str();
        r.cells = {Cell{rank, 27, DT_CENTER, true}, Cell{name, 27, DT_LEFT, false}, Cell{when, 74, DT_LEFT, true},
                   Cell{CString(FormatThousands(e.volume).c_str()), 361, DT_RIGHT, true}, Cell{price, 364, DT_RIGHT, true}};
      } else {
        r.cells = {Cell{rank, 27, DT_CENTER, true}, Cell{"--", 27, DT_LEFT, false}, Cell{"--", 74, DT_LEFT, true},
                   Cell{"--", 361, DT_RIGHT, true}, Cell{"--", 364, DT_RIGHT, true}};
      }
      rows.push_back(std::move(r));
    }
  }
}
