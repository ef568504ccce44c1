/*
 * Turns a request path and query into a complete HTML page built from the symbol tables.
 * GenerateInfoPage picks the page by path; the page functions read their argument with QueryValue,
 * look up rows, build the body as text and hand it to Page for the surrounding document. Text from
 * the request passes through Escape before it enters a body, while titles go to Page unescaped,
 * because Page escapes them itself. An unknown sector or symbol still yields a page, with the list
 * of sectors to go on from.
 */
#include "sim/login/InfoPages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "sim/market/SimSymbolData.h"

namespace sim {
namespace {

// Works character by character on the input, so the '&' of an entity just written is not escaped
// again. Both quote marks are covered, which makes the result fit for attribute values too.
std::string Escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The decoded value of name in an URL query ("" when absent).
std::string QueryValue(const std::string& query, std::string_view name) {
  // The first pair with the name wins, and the name is compared as it stands in the query,
  // undecoded. A pair without '=' is passed over.
  size_t start = 0;
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string_view pair(query.data() + start, end - start);
    const size_t eq = pair.find('=');
    if (eq != std::string_view::npos && pair.substr(0, eq) == name) {
      std::string out;
      const std::string_view v = pair.substr(eq + 1);
      // Stops at 64 decoded bytes, which bounds what a request can have echoed into a page; the
      // rest of the value is dropped.
      for (size_t i = 0; i < v.size() && out.size() < 64; ++i) {
        if (v[i] == '+') {
          out += ' ';
        } else if (v[i] == '%' && i + 2 < v.size() && Hex(v[i + 1]) >= 0 && Hex(v[i + 2]) >= 0) {
          out += static_cast<char>(Hex(v[i + 1]) * 16 + Hex(v[i + 2]));
          i += 2;
        } else {
          out += v[i];
        }
      }
      return out;
    }
    start = end + 1;
  }
  return std::string();
}

// The title is escaped here, the body is inserted as it is: callers escape the body's text and
// must not escape the title, or its entities would show as text.
std::string Page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html>\n<html lang=\"zh-Hant\"><head><meta charset=\"utf-8\"><title>" + Escape(title) +
         "</title></head>\n<body>\n<h1>" + Escape(title) + "</h1>\n" + body + "</body></html>\n";
}

std::string Number(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

const SimIndustryRow* FindIndustry(std::string_view code) {
  size_t n = 0;
  const SimIndustryRow* rows = SimIndustryRows(&n);
  for (size_t i = 0; i < n; ++i)
    if (code == rows[i].code) return &rows[i];
  return nullptr;
}

// An empty code is shown as "ETF"; a code the table lacks is shown as itself.
std::string IndustryName(std::string_view code) {
  const SimIndustryRow* row = FindIndustry(code);
  return row ? row->name : (code.empty() ? "ETF" : std::string(code));
}

std::string SymbolOf(const SimStockRow& r) { return std::string(r.code) + (r.board == 'O' ? ".TWO" : ".TW"); }

// The research view of a stock, the same on every request: a rating and a target near its level.
struct Opinion {
  const char* rating;
  double target;
};
// An FNV-1a hash of the stock's code decides both rating and target, so no state is kept and the
// research page and the symbol page agree. With a remainder of 20, pct is 15 and a price of 200
// gives a target of 230.
Opinion OpinionOf(const SimStockRow& r) {
  unsigned h = 2166136261u;
  for (const char* p = r.code; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
  static const char* const kRatings[] = {"買進", "增加持股", "中立", "增加持股", "買進"};
  const int pct = static_cast<int>(h % 21) - 5;  // -5% .. +15%
  return {kRatings[h % 5], r.price * (100 + pct) / 100.0};
}

// Sorts pointers to the rows, not the rows, so the shared table keeps its order. Rows of board 'E'
// are left out before the ranking.
std::string ResearchPage() {
  size_t n = 0;
  const SimStockRow* rows = SimTaiwanStockRows(&n);
  std::vector<const SimStockRow*> stocks;
  for (size_t i = 0; i < n; ++i)
    if (rows[i].board != 'E') stocks.push_back(&rows[i]);
  // The largest companies by market value.
  std::sort(stocks.begin(), stocks.end(),
            [](const SimStockRow* a, const SimStockRow* b) { return a->price * a->shares > b->price * b->shares; });
  // Only ever shortens: growing the vector would add null pointers, which the loop below
  // dereferences.
  if (stocks.size() > 12) stocks.resize(12);
  std::string body = "<p>模擬研究部對市值最大個股的評等與目標價（參考價位為近年價格中樞）。</p>\n"
                     "<table border=\"1\"><tr><th>代碼</th><th>名稱</th><th>產業</th><th>參考價位</th>"
                     "<th>評等</th><th>目標價</th></tr>\n";
  for (const SimStockRow* r : stocks) {
    const Opinion o = OpinionOf(*r);
    body += "<tr><td>" + Escape(SymbolOf(*r)) + "</td><td>" + Escape(r->name) + "</td><td>" + Escape(IndustryName(r->industry)) +
            "</td><td>" + Number(r->price, 2) + "</td><td>" + o.rating + "</td><td>" + Number(o.target, 2) + "</td></tr>\n";
  }
  body += "</table>\n<p>本報告僅供模擬環境參考，不構成投資建議。</p>\n";
  return Page("研究報告", body);
}

std::string SectorList() {
  size_t n = 0;
  const SimIndustryRow* rows = SimIndustryRows(&n);
  std::string body = "<ul>\n";
  for (size_t i = 0; i < n; ++i)
    body += "<li><a href=\"/info/group?code=" + std::string(rows[i].code) + "\">" + Escape(rows[i].code) + " " +
            Escape(rows[i].name) + "</a></li>\n";
  return body + "</ul>\n";
}

// A sector code as the links give it: the industry code itself, or a group id ending in it.
const SimIndustryRow* SectorOf(const std::string& code) {
  // The whole code is tried first, so the ending counts only when there is no exact match.
  if (const SimIndustryRow* row = FindIndustry(code)) return row;
  // The size check keeps size() - 2 from wrapping below zero; a five-character code is looked up
  // by its characters 4 and 5.
  if (code.size() > 2) return FindIndustry(std::string_view(code).substr(code.size() - 2));
  return nullptr;
}

// A missing code gets the plain sector list, an unknown one the same list under a note that
// repeats it.
std::string GroupPage(const std::string& query) {
  const std::string code = QueryValue(query, "code");
  const SimIndustryRow* sector = SectorOf(code);
  if (!sector) {
    const std::string note = code.empty() ? std::string() : "<p>找不到類股「" + Escape(code) + "」。</p>\n";
    return Page("類股資訊", note + SectorList());
  }
  size_t n = 0;
  const SimStockRow* rows = SimTaiwanStockRows(&n);
  std::string body = "<table border=\"1\"><tr><th>代碼</th><th>名稱</th><th>市場</th><th>參考價位</th>"
                     "<th>發行股數（百萬股）</th><th>市值（億元）</th></tr>\n";
  int count = 0;
  double value = 0;
  for (size_t i = 0; i < n; ++i) {
    const SimStockRow& r = rows[i];
    if (std::string_view(r.industry) != sector->code) continue;
    ++count;
    // Shares are in millions and the value is shown in units of 100 million, hence the division by
    // 100: a price of 50 and 2000 million shares give 1000.
    value += r.price * r.shares / 100;
    body += "<tr><td>" + Escape(SymbolOf(r)) + "</td><td>" + Escape(r.name) + "</td><td>" + (r.board == 'O' ? "上櫃" : "上市") +
            "</td><td>" + Number(r.price, 2) + "</td><td>" + Number(r.shares, 0) + "</td><td>" +
            Number(r.price * r.shares / 100, 0) + "</td></tr>\n";
  }
  body += "</table>\n<p>成分股 " + std::to_string(count) + " 檔，合計市值約 " + Number(value, 0) + " 億元。</p>\n";
  return Page(std::string(sector->name) + " 類股資訊", body);
}

// The symbol as the links give it ("2330.TW", "2330", "0005.hk"), found among the stocks.
const SimStockRow* FindTaiwan(const std::string& sym) {
  // Without a dot, find gives npos and substr takes the whole text. The suffix is dropped and
  // plays no part in the match.
  const std::string code = sym.substr(0, sym.find('.'));
  size_t n = 0;
  const SimStockRow* rows = SimTaiwanStockRows(&n);
  for (size_t i = 0; i < n; ++i)
    if (code == rows[i].code) return &rows[i];
  return nullptr;
}
const SimHkRow* FindHongKong(const std::string& sym) {
  const std::string code = sym.substr(0, sym.find('.'));
  size_t n = 0;
  const SimHkRow* rows = SimHongKongRows(&n);
  for (size_t i = 0; i < n; ++i)
    if (code == rows[i].code) return &rows[i];
  return nullptr;
}

// The type only appears in the title; the rows shown depend on the symbol alone.
std::string SymbolInfoPage(int type, const std::string& query) {
  const std::string sym = QueryValue(query, "sym");
  const std::string title = "資訊 " + std::to_string(type);
  // Inserts both texts as they are, so values that need escaping are escaped by the caller.
  auto row = [](const std::string& k, const std::string& v) { return "<tr><th>" + k + "</th><td>" + v + "</td></tr>\n"; };
  if (const SimStockRow* r = FindTaiwan(sym)) {
    const Opinion o = OpinionOf(*r);
    std::string body = "<table border=\"1\">\n" + row("代碼", Escape(SymbolOf(*r))) + row("名稱", Escape(r->name)) +
                       row("市場", r->board == 'O' ? "上櫃" : r->board == 'E' ? "ETF" : "上市") +
                       row("產業", Escape(IndustryName(r->industry))) + row("參考價位", Number(r->price, 2)) +
                       row("發行股數（百萬股）", Number(r->shares, 0)) + row("市值（億元）", Number(r->price * r->shares / 100, 0));
    // Rows of board 'E' get no rating or target, in line with the research page.
    if (r->board != 'E') body += row("研究評等", o.rating) + row("目標價", Number(o.target, 2));
    return Page(title + " " + r->code + " " + r->name, body + "</table>\n");
  }
  // Reached only when the Taiwan table has no such code.
  if (const SimHkRow* r = FindHongKong(sym)) {
    const std::string body = "<table border=\"1\">\n" + row("代碼", Escape(std::string(r->code) + ".hk")) + row("名稱", Escape(r->name)) +
                             row("市場", "香港") + row("參考價位（港元）", Number(r->price, 2)) +
                             row("每手股數", std::to_string(r->lot)) + row("發行股數（百萬股）", Number(r->shares, 0)) +
                             row("恒生指數成分股", r->inHsi ? "是" : "否");
    return Page(title + " " + r->code + " " + r->name, body + "</table>\n");
  }
  const std::string note = sym.empty() ? "<p>請指定商品代碼。</p>\n" : "<p>找不到商品「" + Escape(sym) + "」的資料。</p>\n";
  return Page(title, note + "<p>各類股：</p>\n" + SectorList());
}

}  // namespace

// A false return leaves *html untouched, so the caller can go on to answer the path from another
// source.
bool GenerateInfoPage(const std::string& path, const std::string& query, std::string* html) {
  if (!html) return false;
  if (path == "/research") {
    *html = ResearchPage();
    return true;
  }
  if (path == "/info/group") {
    *html = GroupPage(query);
    return true;
  }
  constexpr std::string_view kType = "/info/type";
  // Accepts one to three characters after the prefix: "/info/type" alone is refused,
  // "/info/type07" gives type 7.
  if (path.rfind(kType, 0) == 0 && path.size() > kType.size() && path.size() <= kType.size() + 3) {
    const std::string digits = path.substr(kType.size());
    // Checked before atoi, which would read a non-number as 0; with three digits at most, the
    // value cannot exceed 999.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    *html = SymbolInfoPage(std::atoi(digits.c_str()), query);
    return true;
  }
  return false;
}

}  // namespace sim
