#include "miratholm/trade/reports/FillReportData.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

const char* const kLayoutSortMarker = "SORT";

int NormalizeFillPage(int nPage) {
  switch (nPage) {
    case 0: case 2: case 3: case 4: case 5: return nPage;
    default: return 0;
  }
}

int NextFillPage(int nPage) {
  static const int kCycle[6] = {0, 2, 2, 3, 4, 5};
  if (nPage < 0 || nPage > 5) nPage = 0;
  return kCycle[(nPage + 1) % 6];
}

CString FillPageIndicator(int nPage) {
  static const int kOrder[] = {0, 2, 3, 4, 5};
  const int page = NormalizeFillPage(nPage);
  int at = 0;
  for (int i = 0; i < 5; ++i)
    if (kOrder[i] == page) at = i;
  CString text;
  text.Format("%d/5", at + 1);
  return text;
}

namespace {

FillReportRow RowOf(const ReportFill& f) {
  FillReportRow r;
  r.strTime = f.strTime;
  r.strOrderNo = f.strOrderNo;
  r.strSymbol = f.strSymbol;
  r.strName = f.strName;
  r.cSide = f.cSide;
  r.nQty = f.nQty;
  r.dPrice = f.dPrice;
  r.dAmount = f.dAmount;
  r.dFee = f.dFee;
  r.nTax = f.nTax;
  return r;
}

// Adds a fill to a sum row; the price becomes the quantity-weighted average.
void AddTo(FillReportRow& sum, const ReportFill& f, double& weighted) {
  if (sum.nFills == 0) {
    sum.strTime = f.strTime;
    sum.strOrderNo = f.strOrderNo;
    sum.strSymbol = f.strSymbol;
    sum.strName = f.strName;
    sum.cSide = f.cSide;
  }
  // The row shows the latest fill's time.
  if (std::string(f.strTime.GetString()) > std::string(sum.strTime.GetString())) sum.strTime = f.strTime;
  sum.nQty += f.nQty;
  sum.dAmount += f.dAmount;
  sum.dFee += f.dFee;
  sum.nTax += f.nTax;
  ++sum.nFills;
  weighted += f.dPrice * static_cast<double>(f.nQty);
  sum.dPrice = sum.nQty != 0 ? weighted / static_cast<double>(sum.nQty) : 0;
}

FillReportRow EmptySum() {
  FillReportRow r;
  r.nFills = 0;
  return r;
}

// Sums by a key, in the order the keys first appear.
template <class Key>
std::vector<FillReportRow> SumBy(const std::vector<ReportFill>& fills, Key key) {
  std::vector<FillReportRow> rows;
  std::vector<double> weights;
  std::map<std::string, size_t> at;
  for (const ReportFill& f : fills) {
    const std::string k = key(f);
    auto it = at.find(k);
    if (it == at.end()) {
      it = at.emplace(k, rows.size()).first;
      rows.push_back(EmptySum());
      weights.push_back(0);
    }
    AddTo(rows[it->second], f, weights[it->second]);
  }
  return rows;
}

}  // namespace

std::vector<FillReportRow> BuildFillPage(int nPage, const std::vector<ReportFill>& fills) {
  switch (NormalizeFillPage(nPage)) {
    case 3:
      return SumBy(fills, [](const ReportFill& f) { return std::string(f.strOrderNo.GetString()); });
    case 4:
    case 5: {
      std::vector<COrder> orders;
      orders.reserve(fills.size());
      for (const ReportFill& f : fills) orders.push_back(MatchOrderOf(f));
      const int page = NormalizeFillPage(nPage);
      return GroupedFillRows(page, COrderHelper::GroupMatchPrice(orders, page == 4 ? 0 : 1));
    }
    case 2: {
      // The fill query: the newest fill first.
      std::vector<FillReportRow> rows;
      for (auto it = fills.rbegin(); it != fills.rend(); ++it) rows.push_back(RowOf(*it));
      std::stable_sort(rows.begin(), rows.end(), [](const FillReportRow& a, const FillReportRow& b) {
        return std::string(a.strTime.GetString()) > std::string(b.strTime.GetString());
      });
      return rows;
    }
    default: {
      std::vector<FillReportRow> rows;
      for (const ReportFill& f : fills) rows.push_back(RowOf(f));
      std::stable_sort(rows.begin(), rows.end(), [](const FillReportRow& a, const FillReportRow& b) {
        return std::string(a.strTime.GetString()) < std::string(b.strTime.GetString());
      });
      return rows;
    }
  }
}

COrder MatchOrderOf(const ReportFill& fill) {
  COrder order;
  order.InfoText = fill.strTime;
  order.OrderNo = fill.strOrderNo;
  order.BS = fill.cSide;
  order.ProdID = fill.strSymbol;
  order.ProdName = fill.strName;
  order.MatchVol = static_cast<int>(fill.nQty);
  order.Price = fill.dPrice;
  order.Amt[0] = fill.dAmount;
  order.Amt[1] = fill.dFee;
  order.IntAmt[1] = fill.nTax;
  return order;
}

namespace {

FillReportRow RowOfOrder(const COrder& fill) {
  FillReportRow r;
  r.strTime = fill.InfoText;
  r.strOrderNo = fill.OrderNo;
  r.strSymbol = fill.ProdID;
  r.strName = fill.ProdName;
  r.cSide = static_cast<char>(fill.BS);
  r.nQty = fill.MatchVol;
  r.dPrice = fill.Price;
  r.dAmount = fill.Amt[0];
  r.dFee = fill.Amt[1];
  r.nTax = fill.IntAmt[1];
  r.nFills = fill.FillCount;
  return r;
}

}  // namespace

std::vector<FillReportRow> GroupedFillRows(int nPage, const CGroupOrderMatchVector& groups) {
  const bool bySide = NormalizeFillPage(nPage) == 5;
  std::vector<FillReportRow> rows;
  for (const CGroupOrderMatch& g : groups) {
    if (g.fills.empty()) continue;
    FillReportRow row = RowOfOrder(g.fills.front());
    row.nQty = static_cast<long long>(g.buyQty) + g.sellQty;
    row.dAmount = g.buyAmount + g.sellAmount;
    row.dPrice = row.nQty != 0 ? (g.buyAvgPrice * g.buyQty + g.sellAvgPrice * g.sellQty) / static_cast<double>(row.nQty) : 0;
    row.dFee = 0;
    row.nTax = 0;
    row.nFills = 0;
    row.children.reserve(g.fills.size());
    for (const COrder& f : g.fills) {
      FillReportRow child = RowOfOrder(f);
      // The group shows its latest fill's time.
      if (std::strcmp(child.strTime.GetString(), row.strTime.GetString()) > 0) row.strTime = child.strTime;
      row.dFee += child.dFee;
      row.nTax += child.nTax;
      row.nFills += child.nFills;
      row.children.push_back(std::move(child));
    }
    if (bySide) {
      // A side's group spans orders and symbols.
      row.strOrderNo.Empty();
      row.strSymbol.Empty();
      row.strName.Empty();
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

FillSummary SummarizeFills(const std::vector<ReportFill>& fills) {
  FillSummary s;
  for (const ReportFill& f : fills) {
    if (f.cSide == 'B') {
      s.nBuyQty += f.nQty;
      s.dBuyAmount += f.dAmount;
      ++s.nBuyFills;
    } else if (f.cSide == 'S') {
      s.nSellQty += f.nQty;
      s.dSellAmount += f.dAmount;
      ++s.nSellFills;
    }
    s.dFees += f.dFee;
    s.nTaxes += f.nTax;
  }
  return s;
}

// ---- Stored column layout ----

CString BuildLayoutSection(const CString& strOpen, const std::vector<CString>& keys, const ColumnLayout& layout) {
  std::string text = std::string(strOpen.GetString()) + ",";
  for (size_t i = 0; i < keys.size(); ++i) {
    const bool shown = i >= layout.visible.size() || layout.visible[i];
    text += std::string(keys[i].GetString()) + "," + (shown ? "1" : "0") + ",";
  }
  text += kLayoutSortMarker;
  if (layout.nSortKey >= 0 && static_cast<size_t>(layout.nSortKey) < keys.size() && layout.nSortDir != 0)
    text += std::string(",") + (layout.nSortDir > 0 ? "1" : "-1") + "_" + keys[(size_t)layout.nSortKey].GetString();
  else
    text += ",0_";
  text += ",/" + std::string(strOpen.GetString()) + ";";
  return CString(text.c_str());
}

namespace {

// Where the kind's section starts and how long it is; npos when absent.
std::pair<size_t, size_t> FindSection(const std::string& stored, const std::string& open) {
  const std::string head = open + ",", tail = ",/" + open + ";";
  for (size_t at = stored.find(head); at != std::string::npos; at = stored.find(head, at + 1)) {
    // Only at the start of a section: another kind's name may end in this one's.
    if (at != 0 && stored[at - 1] != ';') continue;
    const size_t end = stored.find(tail, at + head.size() - 1);
    if (end == std::string::npos) return {std::string::npos, 0};
    return {at, end + tail.size() - at};
  }
  return {std::string::npos, 0};
}

bool ReadInt(const std::string& text, int& value) {
  if (text.empty() || text.size() > 3) return false;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (end == nullptr || *end != 0) return false;
  value = static_cast<int>(v);
  return true;
}

}  // namespace

CString ReplaceLayoutSection(const CString& strStored, const CString& strSection, const CString& strOpen) {
  std::string stored = strStored.GetString();
  const auto [at, len] = FindSection(stored, strOpen.GetString());
  if (at != std::string::npos) stored.erase(at, len);
  return CString((stored + strSection.GetString()).c_str());
}

ColumnLayout ParseLayoutSection(const CString& strStored, const CString& strOpen, const std::vector<CString>& keys) {
  ColumnLayout layout;
  layout.visible.assign(keys.size(), true);
  const std::string stored = strStored.GetString(), open = strOpen.GetString();
  const auto [at, len] = FindSection(stored, open);
  if (at == std::string::npos) return layout;
  // The body between "Open," and ",/Open;", split at the commas.
  const std::string body = stored.substr(at + open.size() + 1, len - open.size() - 1 - (open.size() + 3));
  std::vector<std::string> parts;
  for (size_t from = 0;;) {
    const size_t comma = body.find(',', from);
    parts.push_back(body.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  auto keyAt = [&](const std::string& k) -> int {
    for (size_t i = 0; i < keys.size(); ++i)
      if (k == keys[i].GetString()) return static_cast<int>(i);
    return -1;
  };
  std::set<int> seen;
  // Key and flag, two parts at a time.
  for (size_t i = 0; i < parts.size(); i += 2) {
    if (parts[i] == kLayoutSortMarker) {
      if (i + 1 < parts.size()) {
        const std::string& sort = parts[i + 1];
        const size_t us = sort.find('_');
        int dir = 0;
        // 1 sorts ascending, any other non-zero number descending, 0 not at all.
        if (us != std::string::npos && ReadInt(sort.substr(0, us), dir) && dir != 0) {
          const int k = keyAt(sort.substr(us + 1));
          if (k >= 0) {
            layout.nSortKey = k;
            layout.nSortDir = dir == 1 ? 1 : -1;
          }
        }
      }
      break;
    }
    if (i + 1 >= parts.size()) break;
    const int k = keyAt(parts[i]);
    int flag = 0;
    const bool number = ReadInt(parts[i + 1], flag);
    // An unknown or repeated key, or a flag that is no number, is dropped with its flag.
    if (k >= 0 && number && seen.insert(k).second) layout.visible[(size_t)k] = flag > 0;
  }
  return layout;
}
