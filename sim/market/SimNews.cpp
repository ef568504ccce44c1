/*
 * Builds a day's headlines by filling fixed Chinese templates with drawn numbers and symbols of
 * the universe. SimNewsForDay sorts the symbols into pools, draws and orders the release times,
 * then makes one item per time from a template, a symbol and a list of arguments. One random
 * stream serves the whole day, so adding or moving a draw changes the headlines after it.
 * SimNewsNames supplies the display names for the codes set on the items.
 */
#include "sim/market/SimNews.h"

#include <algorithm>
#include <cstdio>

#include "sim/market/SimCalendar.h"
#include "sim/market/SimRandom.h"

namespace {

// Replaces each {k} of a template with args[k].
std::string Fill(const char* pattern, const std::vector<std::string>& args) {
  // Digits after a brace are read as one number, so {10} means args[10]. An index past the end
  // adds nothing; a brace not followed by digits and a closing brace is copied as it stands.
  // Inserted text is not scanned again.
  std::string out;
  for (const char* p = pattern; *p; ++p) {
    const char* q = p + 1;
    size_t k = 0;
    while (*p == '{' && *q >= '0' && *q <= '9') k = k * 10 + static_cast<size_t>(*q++ - '0');
    if (*p == '{' && q > p + 1 && *q == '}') {
      if (k < args.size()) out += args[k];
      p = q;
    } else {
      out += *p;
    }
  }
  return out;
}

std::string Num(const char* fmt, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

std::string Code(const SimSymbolDef& d) { return d.info.id.substr(0, d.info.id.find('.')); }

struct Template {
  const char* title;
  const char* category;
  int kind;  // 0 Taiwan stock, 1 futures, 2 Hong Kong, 3 China
};

// {0} name, {1} code, {2}.. numbers and words.
const Template kTemplates[] = {
    {"{0}({1})上月營收年增{2}%，創同期新高", "05", 0},
    {"{0}法說會釋利多，外資連{3}日買超", "01", 0},
    {"外資調升{0}目標價至{4}元", "01", 0},
    {"{0}董事會通過配發現金股利{5}元", "05", 0},
    {"{6}族群走強，{0}領漲", "01", 0},
    {"{0}公告上月營收{7}億元，月增{2}%", "05", 0},
    {"三大法人賣超{7}億元，{0}遭調節", "01", 0},
    {"{0}擴產計畫出爐，資本支出上修", "05", 0},
    {"台指期夜盤{8}{9}點，留意{0}動向", "02", 1},
    {"期貨盤後：台指期未平倉量{10}口", "02", 1},
    {"港股：恒指{8}{9}點，{0}成交活躍", "03", 2},
    {"{0}公布業績，純利按年增{2}%", "03", 2},
    {"陸股：上證指數{8}，{0}資金流入", "04", 3},
};

// The company report that every twelfth headline of a day gives to one of Hong Kong's heaviest
// stocks in turn, so that the market's leaders are always in the news.
const Template kHkLeaderReport = {"{0}公布業績，純利按年增{2}%", "03", 2};
// With 12, 5 and 3, headlines k = 5, 17 and 29 go to leaders 0, 1 and 2, and k = 41 returns to
// leader 0.
constexpr int kHkLeaderEvery = 12, kHkLeaderSlot = 5, kHkLeaders = 3;

}  // namespace

void SimNewsForDay(uint64_t seed, int32_t days, const SimUniverse& u, int perDay, std::vector<SimNewsItem>& out) {
  SimRandom r(SimRandom::Key(seed, 0x4e455753, static_cast<uint64_t>(days)));
  std::vector<int> tw, hk, cn;
  for (const SimSymbolDef& d : u.Symbols()) {
    if (d.info.id[0] == 'Z') continue;
    if (d.kind == SIM_KIND_STOCK && d.info.symbolType != QUOTE_TYPE_DEALER) tw.push_back(d.info.index);
    if (d.kind == SIM_KIND_HKSTOCK) hk.push_back(d.info.index);
    if (d.kind == SIM_KIND_CNINDEX) cn.push_back(d.info.index);
  }
  std::vector<int> leaders;
  for (int sym : hk)
    if (!u.At(sym).halted) leaders.push_back(sym);
  std::stable_sort(leaders.begin(), leaders.end(), [&](int a, int b) {
    return u.At(a).weight * u.At(a).base > u.At(b).weight * u.At(b).base;
  });
  if (leaders.size() > static_cast<size_t>(kHkLeaders)) leaders.resize(kHkLeaders);
  std::vector<int64_t> times;
  for (int k = 0; k < perDay; ++k)
    times.push_back(SimMsFromDays(days, (7 * 3600 + static_cast<int64_t>(r.Below(14 * 3600))) * 1000));
  std::sort(times.begin(), times.end());
  // Ids run from dayId + 1 to dayId + perDay, so two days cannot share an id while perDay is at
  // most 1000.
  const int32_t dayId = (days - SimDaysFromDate(20000101)) * 1000;
  const std::vector<QuoteGroupInfo> groups = u.Groups();
  const size_t nTemplates = sizeof kTemplates / sizeof kTemplates[0];
  for (int k = 0; k < perDay; ++k) {
    const Template& drawn = kTemplates[static_cast<size_t>(r.Below(static_cast<int>(nTemplates)))];
    const std::vector<int>& pool = drawn.kind == 0 ? tw : drawn.kind == 2 ? hk : drawn.kind == 3 ? cn : tw;
    const int drawnSym =
        drawn.kind == 1 ? u.NearFuture() : pool[static_cast<size_t>(r.Below(static_cast<int>(pool.size())))];
    // A futures headline concerns the near future but its text names a Taiwan stock, hence two
    // symbols; for the other kinds both are the same.
    const int drawnNamed =
        drawn.kind == 1 ? tw[static_cast<size_t>(r.Below(static_cast<int>(tw.size())))] : drawnSym;
    // A leader's slot keeps the draws of the others as they were (the same seed gives the same
    // headlines around it).
    const bool leaderSlot = !leaders.empty() && k % kHkLeaderEvery == kHkLeaderSlot;
    const int leader = leaderSlot ? leaders[static_cast<size_t>(k / kHkLeaderEvery) % leaders.size()] : -1;
    const Template& t = leaderSlot ? kHkLeaderReport : drawn;
    const SimSymbolDef& d = u.At(leaderSlot ? leader : drawnSym);
    const SimSymbolDef& named = u.At(leaderSlot ? leader : drawnNamed);
    std::string industryName = named.info.industry;
    for (const QuoteGroupInfo& g : groups)
      if (g.type == 1 && g.id == named.info.industry) industryName = g.name;
    // The order here is the numbering used in the templates. The values are drawn whether or not
    // the title uses them, and a braced list is evaluated left to right, so the draws come in a
    // fixed order. For {4}, a base of 50000 and a uniform draw of 0.5 give 500 * 1.25 = 625.
    const std::vector<std::string> args = {
        named.info.name,
        Code(named),
        Num("%.1f", 5 + 40 * r.Uniform()),
        Num("%.0f", 2 + r.Below(8)),
        Num("%.0f", named.base / 100 * (1.1 + 0.3 * r.Uniform())),
        Num("%.1f", 0.5 + 10 * r.Uniform()),
        industryName,
        Num("%.0f", 10 + r.Below(900)),
        r.Chance(0.5) ? "上漲" : "下跌",
        Num("%.0f", 20 + r.Below(300)),
        Num("%.0f", 60000 + r.Below(40000)),
    };
    SimNewsItem item;
    item.head.id = dayId + k + 1;
    item.releaseMs = times[static_cast<size_t>(k)];
    int32_t sec = 0;
    SimDateTimeOfMs(item.releaseMs, &item.head.date, &sec);
    item.head.time = SimHhmmss(sec);
    // Tests the drawn template's kind, and leaderSlot last, so that a leader's slot takes this
    // draw too and the stream stays in step.
    item.head.provider = drawn.kind == 0 && r.Chance(0.5) && !leaderSlot ? "MKT" : "TWN";
    item.head.category = t.category;
    item.head.title = Fill(t.title, args);
    item.head.symbols = t.kind == 1 ? d.info.id + "," + named.info.id : d.info.id;
    // The service's articles are HTML: one paragraph each for the lead, the report and the note.
    item.body = "<P>" + item.head.title + "。</P>\n" +
                Fill("<P>記者綜合報導：市場人士指出，{0}近期基本面穩健，法人看好後市表現，"
                     "惟仍需留意國際景氣與匯率變化。</P>\n<P>本資料僅供參考，不構成投資建議。</P>",
                     args);
    out.push_back(std::move(item));
  }
}

// Replaces the contents of out, whereas SimNewsForDay appends. A new provider or category code
// there needs its row here.
void SimNewsNames(std::vector<QuoteNewsName>& out) {
  out = {
      {false, "MKT", "", "市場快訊"}, {false, "TWN", "", "台灣新聞網"},
      {true, "01", "", "市場焦點"},   {true, "02", "", "期貨"},
      {true, "03", "", "港股"},       {true, "04", "", "陸股"},
      {true, "05", "01", "公司營運"},
  };
}
