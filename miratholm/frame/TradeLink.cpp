#include "miratholm/frame/TradeLink.h"

#include <cstdlib>

std::vector<CString> SplitKeepEmpty(const CString& strText, char chSeparator) {
  std::vector<CString> fields;
  int start = 0;
  for (;;) {
    const int at = strText.Find(chSeparator, start);
    if (at < 0) {
      fields.push_back(strText.Mid(start));
      return fields;
    }
    fields.push_back(strText.Mid(start, at - start));
    start = at + 1;
  }
}

CTradeLinkTarget ParseTradeLink(const CString& strLink) {
  CTradeLinkTarget t;
  if (strLink.IsEmpty()) return t;
  const std::vector<CString> f = SplitKeepEmpty(strLink, ':');
  if (f.size() < 3) return t;
  t.service = f[1];
  const CString kind = f[0];
  if (kind == "M" || kind == "m") {
    const std::vector<CString> place = SplitKeepEmpty(f[2], ',');
    if (place.size() < 2) return t;
    t.group = std::atoi(place[0]) - 500;
    t.tab = std::atoi(place[1]);
    t.valid = TRUE;
    return t;
  }
  if (kind != "F" && kind != "f" && kind != "Q" && kind != "q") return t;
  t.query = kind == "Q" || kind == "q";
  const int k = std::atoi(f[2]);
  const int s = f.size() > 3 ? std::atoi(f[3]) : 0;
  t.subKind = s;
  if (k == 1 || k == 2 || k == 3 || k == 6) {
    t.group = 1;
  } else if (k == 5) {
    t.group = 11;
  } else if (k == 4) {
    t.group = 9;
  } else if (k == 0 && f.size() >= 4) {
    t.group = s == 1 ? 5 : s == 2 ? 4 : 0;
    if (s == 1 || s == 2) t.fallbackGroup = 0;
  } else {
    t.group = 0;
  }
  if (f.size() > 4) t.account = f[4];
  // An empty or zero flags field of a query keeps the query's own view.
  int flags = f.size() > 5 && !f[5].IsEmpty() ? std::atoi(f[5]) : (t.query ? 1 : 0);
  if (t.query && flags == 0) flags = 1;
  t.viewKind = (flags & 2) ? kTradePreOrderView : (flags & 4) ? kTradeMatchView : (flags & 1) ? kTradeQueryView : kTradeOrderView;
  t.valid = TRUE;
  return t;
}
