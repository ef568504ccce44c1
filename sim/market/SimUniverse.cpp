#include "sim/market/SimUniverse.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "sim/market/SimCalendar.h"
#include "sim/market/SimRandom.h"
#include "sim/market/SimSymbolData.h"

namespace {

QuoteSpreadTable Table(int decimalPt, std::initializer_list<QuoteSpreadStep> steps) {
  QuoteSpreadTable t;
  t.decimalPt = decimalPt;
  t.steps = steps;
  return t;
}

void CopyTimes(QuoteSymbolInfo& info, SimScheduleId id) {
  const SimScheduleDef& d = SimGetSchedule(id);
  for (int i = 0; i < 4; ++i) info.tradeTime[i] = d.tradeTime[i];
  // The futures market announces its trial-matching periods as the pre-market simulation's.
  if (id != SIM_SCHED_TAIFEX) return;
  int n = 0;
  const auto hhmm = [](int32_t s) { return s % 86400 / 3600 * 100 + s % 3600 / 60; };
  for (int i = 0; i < d.count && n < 2; ++i)
    if (d.segs[i].mode == SIM_SEG_TRIAL) info.preTradeTime[n++] = hhmm(d.segs[i].start) * 10000 + hhmm(d.segs[i].end);
}

// TAIFEX month codes: calls and futures A..L for January..December, puts M..X.
std::string MonthCode(int32_t expiryDays, bool put) {
  const int32_t date = SimDateFromDays(expiryDays);
  const int month = date / 100 % 100;
  std::string s(1, static_cast<char>((put ? 'M' : 'A') + month - 1));
  s += static_cast<char>('0' + date / 10000 % 10);
  return s;
}

// The first monthly expiry strictly after `days`, and the one after it (each moved off a holiday
// as the exchange moves it).
void Expiries(int32_t days, int32_t* nearDays, int32_t* nextDays) {
  int32_t date = SimDateFromDays(days);
  int y = date / 10000, m = date / 100 % 100;
  int32_t e = SimIndexExpiryDay(y, m);
  if (e <= days) {
    if (++m > 12) m = 1, ++y;
    e = SimIndexExpiryDay(y, m);
  }
  *nearDays = e;
  if (++m > 12) m = 1, ++y;
  *nextDays = SimIndexExpiryDay(y, m);
}

std::string Ym(int32_t days, const char* sep) {
  const int32_t d = SimDateFromDays(days);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%s%02d", d / 10000, sep, d / 100 % 100);
  return buf;
}

// The creation baskets of the market's funds, drawn from its listed common stocks. The market
// keeps no dividends, so the high-dividend funds hold a fixed draw (keyed by the fund's code) of
// the largest candidates instead of a yield screen.
struct BasketRule {
  const char* fund;
  int size;
  const char* industries;  // industry codes the basket draws from, comma-separated; "" all
  bool drawn;              // a draw of the 150 largest candidates, else the largest
};
constexpr const char* kTech = "24,25,26,27,28,29,30,31";
const BasketRule kBasketRules[] = {
    {"0050", 50, "", false},     {"006208", 50, "", false},  {"0052", 30, kTech, false},
    {"00881", 30, "24,27,28", false}, {"00692", 100, "", false}, {"00850", 100, "", false},
    {"0056", 50, "", true},      {"00878", 30, "", true},    {"00919", 30, "", true},
    {"00713", 50, "", true},     {"00900", 30, "", true},    {"00940", 50, "", true},
    {"00929", 40, kTech, true},
};

bool InIndustries(std::string_view list, const std::string& code) {
  if (list.empty()) return true;
  while (!list.empty()) {
    const size_t comma = list.find(',');
    if (list.substr(0, comma) == code) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

// The few stocks under a trading mark every day, so the marks show in the program: one halted,
// one under the exchange's attention notice, one under disposition.
void SetTradingMark(SimSymbolDef& d, const std::string& code) {
  if (code == "1409") d.halted = true;
  if (code == "1440") d.notice = '1';
  if (code == "1434") d.notice = '2';
}

}  // namespace

SimUniverse::SimUniverse(int32_t days, const SimUniverseOptions& options)
    : days_(days), options_(options) {
  exchanges_ = {
      {QUOTE_EXCH_TSE, "TW", "臺灣證券交易所"},
      {QUOTE_EXCH_OTC, "OT", "證券櫃檯買賣中心"},
      {QUOTE_EXCH_TAIFEX, "TF", "臺灣期貨交易所"},
      {QUOTE_EXCH_HK, "HK", "香港交易所"},
      {QUOTE_EXCH_CHINA, "SH", "上海及深圳證券交易所"},
      {QUOTE_EXCH_SH, "SS", "上海證券交易所"},
      {QUOTE_EXCH_SZ, "SZ", "深圳證券交易所"},
      {QUOTE_EXCH_EMERGING, "EM", "興櫃市場"},
  };
  // The real ladders. Taiwan stocks: 0.01 below 10, 0.05 below 50, 0.1 below 100, 0.5 below
  // 500, 1 below 1000, 5 above. Taiwan ETFs: 0.01 below 50, 0.05 above. Hong Kong's spread
  // table from 0.001 to 5. TXO: 0.1 below 10, 0.5 below 50, 1 below 500, 5 below 1000, 10 above.
  spreadTables_.push_back(Table(2, {{1000, 1}, {5000, 5}, {10000, 10}, {50000, 50}, {100000, 100}, {INT32_MAX, 500}}));
  spreadTables_.push_back(Table(2, {{5000, 1}, {INT32_MAX, 5}}));
  spreadTables_.push_back(Table(3, {{250, 1}, {500, 5}, {10000, 10}, {20000, 20}, {100000, 50}, {200000, 100},
                                    {500000, 200}, {1000000, 500}, {2000000, 1000}, {5000000, 2000}, {INT32_MAX, 5000}}));
  spreadTables_.push_back(Table(1, {{100, 1}, {500, 5}, {5000, 10}, {10000, 50}, {INT32_MAX, 100}}));
  // Shanghai and Shenzhen A shares: 0.01 at every price.
  spreadTables_.push_back(Table(2, {{INT32_MAX, 1}}));
  for (const QuoteSpreadTable& t : spreadTables_) ladders_.emplace_back(t);

  AddTaiwan(options);
  AddFutures();
  AddStockDerivatives();
  AddMoneyMarket();
  AddHongKong();
  AddChina();
  AddSubIndices();
  AddAlerts();
}

int SimUniverse::Add(SimSymbolDef def) {
  def.info.index = static_cast<int>(symbols_.size());
  def.key = SimRandom::HashText(def.info.id);
  if (def.info.spreadTable >= 0) def.base = Ladder(-1 - def.info.spreadTable).Nearest(def.base);
  byId_[def.info.id] = def.info.index;
  symbols_.push_back(std::move(def));
  SimSymbolDef& added = symbols_.back();
  if (added.activity > 0)
    added.activity = options_.updatesPerSecond > 0 ? options_.updatesPerSecond
                                                   : added.activity * std::max(0.001, options_.activityScale);
  return symbols_.back().info.index;
}

int SimUniverse::Find(std::string_view id) const {
  auto it = byId_.find(std::string(id));
  return it == byId_.end() ? -1 : it->second;
}

const SimSpreadLadder& SimUniverse::Ladder(int sym) const {
  // Negative values name a table directly (used while a symbol is being added).
  const int table = sym < 0 ? -1 - sym : symbols_[static_cast<size_t>(sym)].info.spreadTable;
  return table >= 0 && table < static_cast<int>(ladders_.size()) ? ladders_[static_cast<size_t>(table)] : tickOne_;
}

void SimUniverse::AddTaiwan(const SimUniverseOptions& options) {
  SimSymbolDef index;
  {
    size_t n;
    const SimIndexRow* rows = SimIndexRows(&n);
    for (size_t i = 0; i < n; ++i) {
      if (rows[i].exchId != QUOTE_EXCH_TSE && rows[i].exchId != QUOTE_EXCH_OTC) continue;
      SimSymbolDef d;
      d.info.id = rows[i].id;
      d.info.name = rows[i].name;
      d.info.longName = rows[i].longName;
      d.info.exchId = static_cast<int16_t>(rows[i].exchId);
      d.info.symbolType = QUOTE_TYPE_INDEX;
      d.info.subType = rows[i].subType;
      d.info.decimalPt = 2;
      d.info.currency = "TWD";
      d.info.subExchange = rows[i].exchId == QUOTE_EXCH_TSE ? "T" : "O";
      CopyTimes(d.info, SIM_SCHED_TWINDEX);
      d.kind = SIM_KIND_INDEX;
      d.schedule = SIM_SCHED_TWINDEX;
      d.base = rows[i].level * 100;
      d.factor = SIM_FACTOR_TW;
      const int sym = Add(d);
      if (rows[i].exchId == QUOTE_EXCH_TSE) twIndex_ = sym; else otcIndex_ = sym;
    }
  }

  size_t n;
  const SimStockRow* rows = SimTaiwanStockRows(&n);
  constexpr double kBigCap = 1000.0 * 25930;  // the largest company, TWD millions
  auto addStock = [&](const SimStockRow& r, const std::string& code) {
    SimSymbolDef d;
    const bool etf = r.board == 'E';
    const bool otc = r.board == 'O';
    d.info.id = code + ".TW";
    d.info.name = r.name;
    d.info.longName = etf ? std::string(r.name) + "證券投資信託基金" : std::string(r.name) + "股份有限公司";
    d.info.exchId = otc ? QUOTE_EXCH_OTC : QUOTE_EXCH_TSE;
    d.info.symbolType = QUOTE_TYPE_STOCK;
    d.info.subType = etf ? QUOTE_SUB_ETF : QUOTE_SUB_COMMON;
    d.info.decimalPt = 2;
    d.info.spreadTable = etf ? SIM_LADDER_TWETF : SIM_LADDER_TW;
    d.info.lotSize = 1000;
    d.info.multiplier = 1000;
    d.info.currency = "TWD";
    d.info.subExchange = otc ? "O" : "T";
    d.info.industry = r.industry;
    CopyTimes(d.info, SIM_SCHED_TW);
    const SimScheduleDef& odd = SimGetSchedule(SIM_SCHED_TWODD);
    d.info.oddTradeTime[0] = odd.tradeTime[0];
    d.info.oddTradeTime[1] = odd.tradeTime[1];
    d.kind = etf ? SIM_KIND_ETF : SIM_KIND_STOCK;
    d.schedule = SIM_SCHED_TW;
    d.oddLots = true;
    SetTradingMark(d, code);
    d.limitPct = 10;
    d.base = r.price * 100;
    const double capRel = std::min(1.0, r.price * r.shares / kBigCap);
    d.factor = SIM_FACTOR_TW;
    if (etf) {
      // Broad ETFs follow the market closely; dividend ETFs move less.
      const bool broad = r.price >= 100;
      d.beta = broad ? 1.0 : 0.6;
      d.vol = 0.003;
      d.activity = 0.05 + 0.6 * std::pow(capRel, 0.3);
    } else {
      d.beta = 0.7 + 0.4 * std::pow(capRel, 0.1);
      d.vol = 0.012 + 0.018 * (1 - std::pow(capRel, 0.15));
      d.activity = 0.02 + 1.4 * std::pow(capRel, 0.35);
    }
    d.weight = r.shares;
    d.dailyVolume = std::max(50.0, r.shares * 1000 * 0.0012);  // board lots
    const double deals = d.activity * SimGetSchedule(SIM_SCHED_TW).axisLen * 0.5;
    d.dealSize = std::max(1.0, d.dailyVolume / deals);
    d.depth = std::max(3.0, d.dealSize * 8);
    d.amountFactor = 1000;
    return Add(d);
  };
  for (size_t i = 0; i < n; ++i) addStock(rows[i], rows[i].code);

  // Synthetic stocks for load tests: plausible but plainly not real.
  for (int k = 1; k <= options.extraStocks; ++k) {
    char code[16];
    std::snprintf(code, sizeof code, "Z%04d", k);
    char name[32];
    std::snprintf(name, sizeof name, "模擬%04d", k);
    SimRandom r(SimRandom::HashText(code));
    SimStockRow row{code, name, "31", 10 + 290 * r.Uniform(), 100 + 900 * r.Uniform(), 'O'};
    addStock(row, code);
  }

  BuildIndex(twIndex_, 22000);
  BuildIndex(otcIndex_, 250);
  symbols_[static_cast<size_t>(twIndex_)].info.relatedId = "FITX*1.TF";
  // The symbol the quote service links to the market index: its near-month futures.
  symbols_[static_cast<size_t>(twIndex_)].info.extAttrs[17] = "V1=FITX*1.TF";
  BuildBaskets();
}

void SimUniverse::BuildBaskets() {
  // Listed common stocks, largest market value first (the table's order among equals).
  std::vector<int> listed;
  for (const SimSymbolDef& d : symbols_)
    if (d.kind == SIM_KIND_STOCK && d.info.exchId == QUOTE_EXCH_TSE && d.info.id[0] != 'Z')
      listed.push_back(d.info.index);
  auto value = [&](int sym) { return At(sym).weight * At(sym).base; };
  std::stable_sort(listed.begin(), listed.end(), [&](int a, int b) { return value(a) > value(b); });
  for (const BasketRule& rule : kBasketRules) {
    const int fund = Find(std::string(rule.fund) + ".TW");
    if (fund < 0) continue;
    std::vector<int> pool;
    for (int sym : listed)
      if (InIndustries(rule.industries, At(sym).info.industry)) pool.push_back(sym);
    if (rule.drawn) {
      if (pool.size() > 150) pool.resize(150);
      std::stable_sort(pool.begin(), pool.end(), [&](int a, int b) {
        return SimRandom::HashText(std::string(rule.fund) + At(a).info.id) <
               SimRandom::HashText(std::string(rule.fund) + At(b).info.id);
      });
    }
    if (pool.size() > static_cast<size_t>(rule.size)) pool.resize(static_cast<size_t>(rule.size));
    std::stable_sort(pool.begin(), pool.end(), [&](int a, int b) { return value(a) > value(b); });
    if (!pool.empty()) symbols_[static_cast<size_t>(fund)].info.extAttrs[12] = MemberAttribute(pool);
    symbols_[static_cast<size_t>(fund)].basket = std::move(pool);
  }
}

std::string SimUniverse::MemberAttribute(const std::vector<int>& members) const {
  // Extended attribute 12 "V1": the fund's largest members, as many as the quote library's
  // attribute record holds (127 characters).
  constexpr size_t kRecordText = 127;
  std::string text = "V1=";
  bool any = false;
  for (int sym : members) {
    const std::string& id = At(sym).info.id;
    if (text.size() + id.size() + (any ? 1 : 0) > kRecordText) break;
    if (any) text += ',';
    text += id;
    any = true;
  }
  return any ? text : std::string();
}

const std::vector<int>* SimUniverse::Basket(int sym) const {
  if (sym < 0 || sym >= Count()) return nullptr;
  const SimSymbolDef& d = At(sym);
  if (d.kind == SIM_KIND_ETF && !d.basket.empty()) return &d.basket;
  if (d.kind == SIM_KIND_INDEX && !d.members.empty()) return &d.members;
  return nullptr;
}

void SimUniverse::BuildIndex(int index, double level) {
  SimSymbolDef& ix = symbols_[static_cast<size_t>(index)];
  double sum = 0;
  for (const SimSymbolDef& d : symbols_) {
    // A stock halted every day has no price of the day to count.
    if (d.kind != SIM_KIND_STOCK || d.info.id[0] == 'Z' || d.halted) continue;
    const bool member = ix.info.id == "HSI.hk" ? false : d.info.exchId == ix.info.exchId;
    if (!member) continue;
    ix.members.push_back(d.info.index);
    ix.memberWeights.push_back(d.weight);
    sum += d.weight * d.base;
  }
  ix.indexScale = sum > 0 ? level * 100 / sum : 0;
  double volume = 0, amount = 0;
  for (int m : ix.members) {
    const SimSymbolDef& md = symbols_[static_cast<size_t>(m)];
    volume += md.dailyVolume;
    amount += md.dailyVolume * md.base / 100 * md.info.multiplier;
  }
  ix.dailyVolume = volume;
  ix.dailyAmount = amount;
}

void SimUniverse::WeighIndex(int index, std::vector<int> members, double level) {
  SimSymbolDef& ix = symbols_[static_cast<size_t>(index)];
  double sum = 0, volume = 0, amount = 0;
  for (int m : members) {
    const SimSymbolDef& md = symbols_[static_cast<size_t>(m)];
    ix.memberWeights.push_back(md.weight);
    sum += md.weight * md.base;
    volume += md.dailyVolume;
    amount += md.dailyVolume * md.base / 100 * md.info.multiplier;
  }
  ix.members = std::move(members);
  ix.indexScale = sum > 0 ? level * 100 / sum : 0;
  ix.dailyVolume = volume;
  ix.dailyAmount = amount;
}

void SimUniverse::AddHongKongIndices() {
  // The Hong Kong index families the Hong Kong module's bands offer: HSI.hk and further stock
  // indices, then the industry indices (their names hold "行業"), each weighing its members by
  // market value as HSI.hk does.
  struct Row {
    const char* id;
    const char* name;
    double level;
    bool industry;
    std::vector<const char*> codes;  // empty: every Hong Kong stock that trades
  };
  const std::vector<Row> rows = {
      {"HSCEI.hk", "國企指數", 7000, false,
       {"0939", "1398", "3988", "2318", "0386", "0857", "0883", "0941", "2628", "1211", "0700", "9988", "3690", "1810",
        "9618", "1024", "2020", "1093", "0981", "0175"}},
      {"HSTECH.hk", "恒生科技指數", 4500, false,
       {"0700", "9988", "3690", "1810", "9618", "1024", "0981", "1211", "0175", "0136", "1357"}},
      {"HSCCI.hk", "恒生紅籌指數", 3800, false, {"0941", "0267", "0688", "1109", "0883", "0175", "1093", "0981"}},
      {"HSLI.hk", "恒生綜合大型股指數", 2400, false,
       {"0005", "0700", "0941", "1299", "0939", "1398", "3988", "2318", "0388", "9988", "3690", "1810"}},
      {"HSMI.hk", "恒生綜合中型股指數", 3900, false, {"0002", "0003", "0006", "0011", "0012", "0016", "0027", "0066"}},
      {"HSSI.hk", "恒生綜合小型股指數", 2700, false, {"0136", "1357", "0288", "1038", "1093", "2269"}},
      {"HSHDYI.hk", "恒生高股息率指數", 1200, false, {"0005", "0939", "1398", "3988", "0386", "0857", "0883", "0002"}},
      {"HSHKI.hk", "恒生香港35", 3500, false, {"0005", "1299", "0388", "0001", "0002", "0003", "0011", "0016", "0066"}},
      {"HSCI.hk", "恒生綜合指數", 3100, true, {}},  // the industry family's head, no industry
      {"HSCIEN.hk", "恒綜行業能源業", 5200, true, {"0386", "0857", "0883"}},
      {"HSCIIN.hk", "恒綜行業工業", 1100, true, {"0669", "0066"}},
      {"HSCICD.hk", "恒綜行業非必需性消費", 3600, true, {"0027", "0175", "1211", "2020"}},
      {"HSCICS.hk", "恒綜行業必需性消費", 6800, true, {"0288"}},
      {"HSCIHC.hk", "恒綜行業醫療保健業", 2900, true, {"1093", "2269"}},
      {"HSCITC.hk", "恒綜行業電訊業", 1700, true, {"0941"}},
      {"HSCIUT.hk", "恒綜行業公用事業", 5400, true, {"0002", "0003", "0006", "1038"}},
      {"HSCIFN.hk", "恒綜行業金融業", 2600, true,
       {"0005", "1299", "0939", "1398", "3988", "2318", "0388", "0011", "2388", "2628"}},
      {"HSCIPC.hk", "恒綜行業地產建築業", 1900, true, {"0012", "0016", "0688", "0823", "1109", "1113"}},
      {"HSCIIT.hk", "恒綜行業資訊科技業", 4100, true,
       {"0700", "9988", "3690", "1810", "9618", "1024", "0981", "0136", "1357"}},
      {"HSCICO.hk", "恒綜行業綜合企業", 2300, true, {"0001", "0267"}},
  };
  const auto hkStocks = [&] {
    std::vector<int> out;
    for (const SimSymbolDef& d : symbols_)
      if (d.kind != SIM_KIND_INDEX && d.info.exchId == QUOTE_EXCH_HK && !d.halted) out.push_back(d.info.index);
    return out;
  };
  hkStockIndices_ = {hsi_};
  for (const Row& r : rows) {
    std::vector<int> members;
    if (r.codes.empty()) {
      members = hkStocks();
    } else {
      for (const char* code : r.codes) {
        const int m = Find(std::string(code) + ".hk");
        // An industry index names its members' industry (its id without the market), which the
        // symbol table carries for the stock's relations; a halted member keeps its industry.
        if (m >= 0 && r.industry) {
          const std::string id(r.id);
          symbols_[static_cast<size_t>(m)].info.industry = id.substr(0, id.find('.'));
        }
        if (m >= 0 && !At(m).halted) members.push_back(m);
      }
    }
    if (members.empty()) continue;
    const int sym = AddHkIndex(r.id, r.name, r.level, std::move(members));
    (r.industry ? hkIndustryIndices_ : hkStockIndices_).push_back(sym);
  }
}

bool SimUniverse::IsSubIndex(int sym) const {
  return firstSubIndex_ >= 0 && sym >= firstSubIndex_ && sym < Count() && At(sym).kind == SIM_KIND_INDEX;
}

void SimUniverse::AddSubIndices() {
  // Common stocks that trade, by market value, largest first.
  auto stocks = [&](int16_t exch) {
    std::vector<int> out;
    for (const SimSymbolDef& d : symbols_)
      if (d.kind == SIM_KIND_STOCK && d.info.exchId == exch && d.info.id[0] != 'Z' && !d.halted)
        out.push_back(d.info.index);
    std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
      return At(a).weight * At(a).base > At(b).weight * At(b).base;
    });
    return out;
  };
  auto without = [&](std::vector<int> v, auto&& drop) {
    std::erase_if(v, [&](int m) { return drop(At(m).info.industry); });
    return v;
  };
  const std::vector<int> listed = stocks(QUOTE_EXCH_TSE);
  const std::vector<int> otc = stocks(QUOTE_EXCH_OTC);
  const auto electronic = [](const std::string& ind) { return ind >= "24" && ind <= "31"; };
  std::vector<int> top50(listed.begin(), listed.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(50, listed.size())));
  // The emerging board lists no stock here: its index follows the smaller half of the OTC
  // stocks, the companies nearest to it.
  std::vector<int> emerging(otc.begin() + static_cast<std::ptrdiff_t>(otc.size() / 2), otc.end());
  struct Row {
    const char* id;
    const char* name;
    const char* longName;
    int16_t exch;
    double level;
    std::vector<int> members;
  } rows[] = {
      {"TSE23.TW", "未含金融", "未含金融保險股指數", QUOTE_EXCH_TSE, 18500,
       without(listed, [](const std::string& ind) { return ind == "17"; })},
      {"TSE28.TW", "未含電子", "未含電子股指數", QUOTE_EXCH_TSE, 21000, without(listed, electronic)},
      {"TW50.TW", "臺灣50", "臺灣50指數", QUOTE_EXCH_TSE, 19000, std::move(top50)},
      {"DJEI.TE", "興櫃指數", "興櫃股價指數", QUOTE_EXCH_OTC, 1200, std::move(emerging)},
  };
  for (Row& r : rows) {
    SimSymbolDef d;
    d.info.id = r.id;
    d.info.name = r.name;
    d.info.longName = r.longName;
    d.info.exchId = r.exch;
    d.info.symbolType = QUOTE_TYPE_INDEX;
    d.info.subType = 1;
    d.info.decimalPt = 2;
    d.info.currency = "TWD";
    d.info.subExchange = r.exch == QUOTE_EXCH_TSE ? "T" : "O";
    CopyTimes(d.info, SIM_SCHED_TWINDEX);
    d.kind = SIM_KIND_INDEX;
    d.schedule = SIM_SCHED_TWINDEX;
    d.base = r.level * 100;
    d.factor = SIM_FACTOR_TW;
    const int sym = Add(d);
    if (firstSubIndex_ < 0) firstSubIndex_ = sym;
    WeighIndex(sym, std::move(r.members), r.level);
  }
  // An index of each industry's listed stocks, its level drawn once from its code.
  size_t n;
  const SimIndustryRow* industries = SimIndustryRows(&n);
  for (size_t i = 0; i < n; ++i) {
    std::vector<int> members;
    for (int m : listed)
      if (At(m).info.industry == industries[i].code) members.push_back(m);
    if (members.empty()) continue;
    SimSymbolDef d;
    d.info.id = std::string("IX") + industries[i].code + ".TW";
    d.info.name = industries[i].name;
    d.info.longName = std::string(industries[i].name) + "類股價指數";
    d.info.exchId = QUOTE_EXCH_TSE;
    d.info.symbolType = QUOTE_TYPE_INDEX;
    d.info.subType = 1;
    d.info.decimalPt = 2;
    d.info.currency = "TWD";
    d.info.subExchange = "T";
    CopyTimes(d.info, SIM_SCHED_TWINDEX);
    d.kind = SIM_KIND_INDEX;
    d.schedule = SIM_SCHED_TWINDEX;
    SimRandom r(SimRandom::HashText(d.info.id));
    const double level = std::round(50 + 450 * r.Uniform());
    d.base = level * 100;
    d.factor = SIM_FACTOR_TW;
    const int sym = Add(d);
    WeighIndex(sym, std::move(members), level);
    industryIndices_.push_back(sym);
  }
}

void SimUniverse::AddFutures() {
  Expiries(days_, &nearExpiry_, &nextExpiry_);
  struct F {
    const char* id;
    const char* root;
    const char* name;
    int32_t expiry;
    double multiplier, activity, dealSize, oi;
  } futures[] = {
      {"FITX*1.TF", "FITX", "台指近", nearExpiry_, 200, 1.2, 3, 80000},
      {"FITX*2.TF", "FITX", "台指次", nextExpiry_, 200, 0.1, 2, 8000},
      {"FIMTX*1.TF", "FIMTX", "小台近", nearExpiry_, 50, 1.0, 4, 50000},
  };
  for (const F& f : futures) {
    SimSymbolDef d;
    d.info.id = f.id;
    d.info.readId = std::string(f.root) + MonthCode(f.expiry, false) + ".TF";
    d.info.name = f.name;
    d.info.longName = std::string(f.multiplier == 200 ? "臺股期貨" : "小型臺指") + " " + Ym(f.expiry, "/");
    d.info.exchId = QUOTE_EXCH_TAIFEX;
    d.info.symbolType = QUOTE_TYPE_FUTURES;
    d.info.subType = 2;
    d.info.decimalPt = 0;
    d.info.spreadTable = -1;
    d.info.lotSize = 1;
    d.info.multiplier = f.multiplier;
    // A contract's field 184 is its product's code: the quote's product table (information 12)
    // gives the product's point value under it. The contracts trade in TWD.
    d.info.currency = f.root;
    d.info.underlyingId = "TSE.TW";
    d.info.relatedId = "TSE.TW";
    d.info.expiry = SimDateFromDays(f.expiry);
    CopyTimes(d.info, SIM_SCHED_TAIFEX);
    d.kind = SIM_KIND_FUTURE;
    d.schedule = SIM_SCHED_TAIFEX;
    d.limitPct = 10;
    d.base = 22000;
    d.vol = 0.004;
    d.beta = 1;
    d.factor = SIM_FACTOR_TW;
    d.activity = f.activity;
    d.dealSize = f.dealSize;
    d.depth = f.dealSize * 6;
    d.amountFactor = f.multiplier;
    d.baseOpenInterest = static_cast<int32_t>(f.oi);
    d.dailyVolume = f.activity * SimGetSchedule(SIM_SCHED_TAIFEX).axisLen * 0.5 * f.dealSize;
    d.tracks = twIndex_;
    d.carry = f.expiry == nearExpiry_ ? -0.0005 : -0.0015;
    const int sym = Add(d);
    if (std::string_view(f.id) == "FITX*1.TF") nearFuture_ = sym;
    if (std::string_view(f.id) == "FITX*2.TF") nextFuture_ = sym;
    if (std::string_view(f.id) == "FIMTX*1.TF") symbols_[static_cast<size_t>(sym)].sameAs = nearFuture_;
  }
}

void SimUniverse::AddStockDerivatives() {
  const int stock = Find("2330.TW");
  if (stock < 0) return;
  const SimSymbolDef& s = symbols_[static_cast<size_t>(stock)];
  const std::string stockName = s.info.name, stockId = s.info.id;
  const double stockPrice = s.base / 100;
  // Call warrants of three strikes around the stock's level; each walks on its own.
  const struct W {
    const char* code;
    double strikePct;
  } warrants[] = {{"03001P", 0.9}, {"03002P", 1.0}, {"03003P", 1.1}};
  for (const W& w : warrants) {
    SimSymbolDef d;
    d.info.id = std::string(w.code) + ".TW";
    d.info.name = stockName + "購" + std::string(w.code).substr(3, 2);
    d.info.longName = stockName + "認購權證";
    d.info.exchId = QUOTE_EXCH_TSE;
    d.info.symbolType = QUOTE_TYPE_STOCK;
    d.info.subType = QUOTE_SUB_WARRANT;
    d.info.decimalPt = 2;
    d.info.spreadTable = SIM_LADDER_TW;
    d.info.lotSize = 1000;
    d.info.multiplier = 1000;
    d.info.currency = "TWD";
    d.info.subExchange = "T";
    d.info.underlyingId = stockId;
    d.info.expiry = SimDateFromDays(nextExpiry_ + 90);
    CopyTimes(d.info, SIM_SCHED_TW);
    d.kind = SIM_KIND_WARRANT;
    d.schedule = SIM_SCHED_TW;
    d.limitPct = 10;
    d.base = std::max(10.0, stockPrice * (1.2 - w.strikePct) * 0.1 * 100);
    d.vol = 0.04;
    d.beta = 2;
    d.factor = SIM_FACTOR_TW;
    d.activity = 0.05;
    d.dealSize = 10;
    d.depth = 60;
    d.dailyVolume = 2000;
    d.amountFactor = 1000;
    Add(d);
  }
  // The near-month stock future, two thousand shares a contract.
  SimSymbolDef d;
  d.info.id = "CDF*1.TF";
  d.info.readId = "CDF" + MonthCode(nearExpiry_, false) + ".TF";
  d.info.name = stockName + "期近";
  d.info.longName = stockName + "期貨 " + Ym(nearExpiry_, "/");
  d.info.exchId = QUOTE_EXCH_TAIFEX;
  d.info.symbolType = QUOTE_TYPE_FUTURES;
  d.info.subType = 2;
  d.info.decimalPt = 0;
  d.info.spreadTable = -1;
  d.info.lotSize = 1;
  d.info.multiplier = 2000;
  d.info.currency = "CDF";  // the product's code, as the index futures carry theirs
  d.info.underlyingId = stockId;
  // The stock's related futures, as the index futures are the index's.
  d.info.relatedId = stockId;
  d.info.expiry = SimDateFromDays(nearExpiry_);
  CopyTimes(d.info, SIM_SCHED_TAIFEX);
  d.kind = SIM_KIND_FUTURE;
  d.schedule = SIM_SCHED_TAIFEX;
  d.limitPct = 10;
  d.base = stockPrice;
  d.vol = 0.012;
  d.beta = 1;
  d.factor = SIM_FACTOR_TW;
  d.activity = 0.1;
  d.dealSize = 2;
  d.depth = 12;
  d.amountFactor = 2000;
  d.baseOpenInterest = 20000;
  d.dailyVolume = 0.1 * SimGetSchedule(SIM_SCHED_TAIFEX).axisLen * 0.5 * 2;
  d.tracks = stock;
  d.carry = -0.001;
  Add(d);
}

void SimUniverse::AddMoneyMarket() {
  // The secondary commercial-paper deals (SIRQ.TW: one record per deal, with its terms) and the
  // quoted rates of five tenors, for each of two series (rit: the traded, ri: the accepted
  // rates). Rates are percent with four decimals: 1.5000% is 15000. Volumes are face value in
  // dollars, dealt in whole millions: the quote formatting of these symbol types shows them in
  // millions, so a figure already counted in millions would print as 0. The day's total goes
  // out as a 32-bit figure (the stock key's volume fields, the signal and rank-list records), so
  // a day deals some hundreds of millions and never passes 2^31 - 1.
  constexpr double kMillion = 1e6;
  struct M {
    const char* id;
    const char* name;
    double rate;
  } const rows[] = {{"SIRQ.TW", "票券成交利率", 1.52},  {"rit01.TW", "票券成交1-30天", 1.45},
                    {"rit03.TW", "票券成交61-90天", 1.58}, {"rit06.TW", "票券成交151-180天", 1.66},
                    {"rit09.TW", "票券成交241-270天", 1.72}, {"rit12.TW", "票券成交331-365天", 1.78},
                    {"ri01.TW", "票券承銷1-30天", 1.48},  {"ri03.TW", "票券承銷61-90天", 1.60},
                    {"ri06.TW", "票券承銷151-180天", 1.69}, {"ri09.TW", "票券承銷241-270天", 1.75},
                    {"ri12.TW", "票券承銷331-365天", 1.81}};
  for (const M& m : rows) {
    SimSymbolDef d;
    d.info.id = m.id;
    d.info.name = m.name;
    d.info.longName = m.name;
    d.info.exchId = QUOTE_EXCH_TSE;
    d.info.symbolType = QUOTE_TYPE_CHEQUE;
    d.info.subType = d.info.id[0] == 'S' ? 1 : 2;
    d.info.decimalPt = 4;
    d.info.spreadTable = -1;
    d.info.lotSize = 1;
    d.info.multiplier = 1;
    d.info.currency = "TWD";
    CopyTimes(d.info, SIM_SCHED_TW);
    d.kind = SIM_KIND_WARRANT;  // a walk of its own, in no index
    d.schedule = SIM_SCHED_TW;
    d.base = m.rate * 10000;
    d.vol = 0.01;
    d.beta = 0;
    d.factor = SIM_FACTOR_TW;
    d.activity = d.info.subType == 1 ? 0.08 : 0.01;
    d.unit = static_cast<int32_t>(kMillion);
    d.dealSize = 2 * kMillion;
    d.depth = 20 * kMillion;
    d.dailyVolume = (d.info.subType == 1 ? 500 : 120) * kMillion;
    d.dayVolumeLimit = INT32_MAX;
    d.amountFactor = 1;
    Add(d);
  }
}

void SimUniverse::AddHongKong() {
  size_t n;
  const SimHkRow* rows = SimHongKongRows(&n);
  constexpr double kBigCap = 400.0 * 9300;
  std::vector<int> hsiMembers;
  for (size_t i = 0; i < n; ++i) {
    const SimHkRow& r = rows[i];
    SimSymbolDef d;
    d.info.id = std::string(r.code) + ".hk";
    d.info.name = r.name;
    d.info.longName = r.name;
    d.info.exchId = QUOTE_EXCH_HK;
    d.info.symbolType = QUOTE_TYPE_HKSTOCK;
    d.info.subType = 2;
    d.info.decimalPt = 3;
    d.info.spreadTable = SIM_LADDER_HK;
    d.info.lotSize = r.lot;
    d.info.multiplier = 1;
    d.info.currency = "HKD";
    CopyTimes(d.info, SIM_SCHED_HK);
    d.kind = SIM_KIND_HKSTOCK;
    d.schedule = SIM_SCHED_HK;
    d.base = r.price * 1000;
    const double capRel = std::min(1.0, r.price * r.shares / kBigCap);
    d.factor = SIM_FACTOR_HK;
    if (r.etf) {
      // A tracker fund follows the Hong Kong market closely and moves little of its own.
      d.info.longName = std::string(r.name) + "(交易所買賣基金)";
      d.beta = 1.0;
      d.vol = 0.003;
      d.activity = 0.05 + 0.6 * std::pow(capRel, 0.3);
    } else {
      d.beta = 0.7 + 0.4 * std::pow(capRel, 0.1);
      d.vol = 0.012 + 0.02 * (1 - std::pow(capRel, 0.15));
      d.activity = 0.02 + 1.2 * std::pow(capRel, 0.35);
    }
    d.weight = r.shares;
    d.unit = r.lot;
    d.dailyVolume = std::max<double>(r.lot * 20, r.shares * 1e6 * 0.002);  // shares
    const double deals = d.activity * SimGetSchedule(SIM_SCHED_HK).axisLen * 0.5;
    d.dealSize = std::max<double>(r.lot, std::round(d.dailyVolume / deals / r.lot) * r.lot);
    d.depth = d.dealSize * 8;
    d.amountFactor = 1;
    // One Hong Kong stock outside the index is halted every day, so that exchange's status
    // code shows in the program.
    d.halted = std::string_view(r.code) == "1357";
    const int sym = Add(d);
    if (r.inHsi) hsiMembers.push_back(sym);
  }
  hsi_ = AddHkIndex("HSI.hk", "恒生指數", 20000, std::move(hsiMembers));
  // The market's profile of a stock rides on its extended attributes: 191 the sector, 190 the
  // industry, 30 parts "DPS" and "EPS" the last year's dividend and earnings per share.
  size_t profiles;
  const SimHkProfileRow* profile = SimHongKongProfiles(&profiles);
  for (size_t i = 0; i < profiles; ++i) {
    const std::string id = std::string(profile[i].code) + ".hk";
    for (SimSymbolDef& d : symbols_) {
      if (d.info.id != id) continue;
      d.info.extAttrs[191] = profile[i].sector;
      d.info.extAttrs[190] = profile[i].industry;
      char figures[64];
      std::snprintf(figures, sizeof(figures), "DPS=%.3f;EPS=%.3f", profile[i].dividend, profile[i].earnings);
      d.info.extAttrs[30] = figures;
    }
  }
}

// A Hong Kong index at that level over its members, weighted by their shares.
int SimUniverse::AddHkIndex(const std::string& id, const std::string& name, double level, std::vector<int> members) {
  SimSymbolDef d;
  d.info.id = id;
  d.info.name = name;
  d.info.longName = name;
  d.info.exchId = QUOTE_EXCH_HK;
  d.info.symbolType = QUOTE_TYPE_INDEX;
  d.info.subType = 2;
  d.info.decimalPt = 2;
  d.info.currency = "HKD";
  CopyTimes(d.info, SIM_SCHED_HKINDEX);
  d.kind = SIM_KIND_INDEX;
  d.schedule = SIM_SCHED_HKINDEX;
  d.base = level * 100;
  d.factor = SIM_FACTOR_HK;
  const int sym = Add(d);
  SimSymbolDef& ix = symbols_[static_cast<size_t>(sym)];
  double sum = 0, volume = 0, amount = 0;
  for (int m : members) {
    const SimSymbolDef& md = symbols_[static_cast<size_t>(m)];
    ix.memberWeights.push_back(md.weight);
    sum += md.weight * md.base;
    volume += md.dailyVolume;
    amount += md.dailyVolume * md.base / 1000;
  }
  ix.members = std::move(members);
  ix.indexScale = sum > 0 ? level * 100 / sum : 0;
  ix.dailyVolume = volume;
  ix.dailyAmount = amount;
  return sym;
}

void SimUniverse::AddAlerts() {
  // The alert ids the push server's catalogue and the quote server's signals name, last so that
  // every other symbol keeps its place. A list of alert ids is a list of these keys, and the
  // alert's name is the key's.
  struct Row {
    const char* id;
    const char* name;
  } const rows[] = {{"AL000001.TW", "創新高"}, {"AL000002.TW", "創新低"},   {"AL000003.TW", "爆量"},
                    {"AL900001.TW", "自訂警示"}, {"AL000134.TW", "大單"},   {"AL000135.TW", "量比突增"},
                    {"AL000001.HK", "創新高"}, {"AL000057.HK", "大單"},     {"AL000058.HK", "量比突增"},
                    {"AL000064.SH", "大單"},   {"AL000065.SH", "量比突增"}};
  for (const Row& r : rows) {
    const std::string id = r.id;
    const bool hk = id.ends_with(".HK"), cn = id.ends_with(".SH");
    SimSymbolDef d;
    d.info.id = id;
    d.info.name = r.name;
    d.info.longName = r.name;
    d.info.exchId = hk ? QUOTE_EXCH_HK : cn ? QUOTE_EXCH_CHINA : QUOTE_EXCH_TSE;
    d.info.symbolType = QUOTE_TYPE_ALERT;
    d.info.decimalPt = 2;
    d.info.spreadTable = -1;
    d.info.lotSize = 1;
    d.info.multiplier = 1;
    d.info.currency = hk ? "HKD" : cn ? "CNY" : "TWD";
    d.schedule = hk ? SIM_SCHED_HK : cn ? SIM_SCHED_CN : SIM_SCHED_TW;
    CopyTimes(d.info, d.schedule);
    d.kind = SIM_KIND_WARRANT;  // a walk of its own, in no index; halted, so it never moves
    d.halted = true;
    d.base = 100;
    d.vol = 0;
    d.beta = 0;
    d.factor = hk ? SIM_FACTOR_HK : cn ? SIM_FACTOR_CN : SIM_FACTOR_TW;
    Add(d);
  }
}

void SimUniverse::AddChina() {
  size_t n;
  const SimIndexRow* rows = SimIndexRows(&n);
  for (size_t i = 0; i < n; ++i) {
    if (rows[i].exchId != QUOTE_EXCH_CHINA) continue;
    SimSymbolDef d;
    d.info.id = rows[i].id;
    d.info.name = rows[i].name;
    d.info.longName = rows[i].longName;
    d.info.exchId = QUOTE_EXCH_CHINA;
    d.info.symbolType = QUOTE_TYPE_INDEX;
    d.info.subType = 3;
    d.info.decimalPt = 2;
    d.info.currency = "CNY";
    CopyTimes(d.info, SIM_SCHED_CN);
    d.kind = SIM_KIND_CNINDEX;
    d.schedule = SIM_SCHED_CN;
    d.base = rows[i].level * 100;
    d.vol = 0.004;
    d.beta = 1;
    d.factor = SIM_FACTOR_CN;
    d.dailyVolume = 3.0e10;  // shares of the market, per day
    d.dailyAmount = d.dailyVolume * 12.0;
    d.amountFactor = 1;
    Add(d);
  }
  // A few A shares of each exchange, after every other symbol so that the others keep their
  // places. Volumes are in lots of 100 shares.
  struct Row {
    const char* id;
    const char* name;
    double price;
    double shares;  // millions
  };
  static const Row kStocks[] = {
      {"600519.SH", "貴州茅台", 1700, 1256}, {"601318.SH", "中國平安", 45, 18210}, {"600036.SH", "招商銀行", 35, 25220},
      {"000858.SZ", "五糧液", 140, 3882},    {"000333.SZ", "美的集團", 70, 7000},   {"300750.SZ", "寧德時代", 250, 4400},
  };
  for (const Row& r : kStocks) {
    SimSymbolDef d;
    d.info.id = r.id;
    d.info.name = r.name;
    d.info.longName = r.name;
    d.info.exchId = std::string_view(r.id).ends_with(".SH") ? QUOTE_EXCH_SH : QUOTE_EXCH_SZ;
    d.info.symbolType = QUOTE_TYPE_CNSTOCK;
    d.info.subType = 1;
    d.info.decimalPt = 2;
    d.info.spreadTable = SIM_LADDER_CN;
    d.info.lotSize = 100;
    d.info.multiplier = 100;
    d.info.currency = "CNY";
    CopyTimes(d.info, SIM_SCHED_CNSTOCK);
    d.kind = SIM_KIND_CNSTOCK;
    d.schedule = SIM_SCHED_CNSTOCK;
    d.limitPct = 10;
    d.base = r.price * 100;
    d.beta = 0.9;
    d.vol = 0.016;
    d.factor = SIM_FACTOR_CN;
    d.activity = 0.3;
    d.weight = r.shares;
    d.dailyVolume = std::max(1000.0, r.shares * 1e4 * 0.004);  // lots
    const double deals = d.activity * SimGetSchedule(SIM_SCHED_CNSTOCK).axisLen * 0.5;
    d.dealSize = std::max(1.0, std::round(d.dailyVolume / deals));
    d.depth = d.dealSize * 8;
    d.amountFactor = 100;
    Add(d);
  }
}

void SimUniverse::AddOptionChain(double nearPoints, double nextPoints) {
  // A week's series expires on the first Wednesday after today that is not the month's own
  // expiry; its week code is the week of its month (W1..W5), the months' own code W6.
  int32_t weekly = days_ + 1;
  while ((weekly + 3) % 7 != 2 || weekly == nearExpiry_ || weekly == nextExpiry_) ++weekly;
  const int weekOfMonth = (SimDateFromDays(weekly) % 100 - 1) / 7 + 1;
  const int series = options_.weeklyOptions ? 3 : 2;
  const int32_t months[3] = {nearExpiry_, nextExpiry_, weekly};
  const double centers[3] = {nearPoints, nextPoints, nearPoints};
  const int futures[3] = {nearFuture_, nextFuture_, nearFuture_};
  for (int m = 0; m < series; ++m) {
    const bool week = m == 2;
    const double center = std::round(centers[m] / 100) * 100;
    const int each = week ? std::max(options_.strikesEachSide / 2, 1) : options_.strikesEachSide;
    for (int k = -each; k <= each; ++k) {
      const double strike = center + 100.0 * k;
      for (int cp = 0; cp < 2; ++cp) {
        const bool call = cp == 0;
        SimSymbolDef d;
        char id[48];
        if (week) std::snprintf(id, sizeof id, "TX%d%.0f%s.TF", weekOfMonth, strike, MonthCode(months[m], !call).c_str());
        else std::snprintf(id, sizeof id, "TXO%.0f%s.TF", strike, MonthCode(months[m], !call).c_str());
        d.info.id = id;
        d.info.weekCode = week ? "W" + std::to_string(weekOfMonth) : "W6";
        char name[64];
        if (week)
          std::snprintf(name, sizeof name, "台指%s月W%d %.0f%s", Ym(months[m], "").substr(4).c_str(), weekOfMonth,
                        strike, call ? "買" : "賣");
        else
          std::snprintf(name, sizeof name, "台指%s月%.0f%s", Ym(months[m], "").substr(4).c_str(), strike,
                        call ? "買" : "賣");
        d.info.name = name;
        d.info.longName = std::string("臺指選擇權 ") + Ym(months[m], "/") + (week ? " " + d.info.weekCode : "") +
                          (call ? " 買權 " : " 賣權 ") + std::to_string(static_cast<int>(strike));
        d.info.exchId = QUOTE_EXCH_TAIFEX;
        d.info.symbolType = QUOTE_TYPE_OPTIONS;
        d.info.subType = call ? 1 : 2;
        d.info.decimalPt = 1;
        d.info.spreadTable = SIM_LADDER_TXO;
        d.info.lotSize = 1;
        d.info.multiplier = 50;
        d.info.currency = "TXO";  // the product's code, as the futures carry theirs
        d.info.underlyingId = "TSE.TW";
        d.info.relatedId = symbols_[static_cast<size_t>(futures[m])].info.id;
        d.info.strike = static_cast<int32_t>(strike * 10);
        d.info.expiry = SimDateFromDays(months[m]);
        CopyTimes(d.info, SIM_SCHED_TAIFEX);
        d.kind = SIM_KIND_OPTION;
        d.schedule = SIM_SCHED_TAIFEX;
        d.limitPct = 0;  // option limits follow the index, set each day
        const double moneyness = std::fabs(std::log(strike / centers[m]));
        // Trading crowds at the money of the near month.
        d.activity = 0.01 + (m == 0 ? 0.25 : 0.05) * std::exp(-moneyness / 0.02);
        d.dealSize = 4;
        d.depth = 20;
        d.amountFactor = 50;
        d.baseOpenInterest = static_cast<int32_t>(500 + 20000 * std::exp(-moneyness / 0.04));
        d.dailyVolume = d.activity * SimGetSchedule(SIM_SCHED_TAIFEX).axisLen * 0.5 * d.dealSize;
        d.underlying = futures[m];
        d.call = call;
        d.expiryDays = months[m];
        // A week's series is listed two weeks before it expires, a month's a quarter before.
        d.listDays = SimDaysFromOrdinal(SimTradingOrdinal(months[m]) - (week ? 10 : 65));
        d.strikePoints = strike;
        d.factor = SIM_FACTOR_TW;
        Add(d);
      }
    }
  }
}

std::vector<QuoteGroupInfo> SimUniverse::Groups() const {
  std::vector<QuoteGroupInfo> out;
  size_t n;
  const SimIndustryRow* rows = SimIndustryRows(&n);
  for (size_t i = 0; i < n; ++i) {
    QuoteGroupInfo g;
    g.type = 1;
    g.id = rows[i].code;
    g.name = rows[i].name;
    for (const SimSymbolDef& d : symbols_)
      if (d.kind == SIM_KIND_STOCK && d.info.industry == rows[i].code && d.info.id[0] != 'Z')
        g.members.push_back(d.info.index);
    if (!g.members.empty()) out.push_back(std::move(g));
  }
  QuoteGroupInfo etf;
  etf.type = 2;
  etf.id = "ETF";
  etf.name = "ETF";
  for (const SimSymbolDef& d : symbols_)
    if (d.kind == SIM_KIND_ETF) etf.members.push_back(d.info.index);
  out.push_back(std::move(etf));
  for (int ix : {twIndex_, otcIndex_, hsi_}) {
    QuoteGroupInfo g;
    g.type = 4;
    g.id = At(ix).info.id;
    g.name = At(ix).info.name;
    g.members = At(ix).members;
    out.push_back(std::move(g));
  }
  if (!industryIndices_.empty()) {
    QuoteGroupInfo g;
    g.type = 6;
    g.id = "IX";
    g.name = "類股指數";
    g.members = industryIndices_;
    out.push_back(std::move(g));
  }
  // The Hong Kong index families, by the directory path the Hong Kong module asks for: the stock
  // indices, and the indices its industry band filters by name (HSCI.hk, no industry, among them).
  if (hsi_ >= 0) {
    QuoteGroupInfo stock;
    stock.type = 7;
    stock.id = "G03010,G13010010";
    stock.name = "恒生指數系列";
    stock.members = hkStockIndices_;
    out.push_back(std::move(stock));
    QuoteGroupInfo industry;
    industry.type = 7;
    industry.id = "G03010,G13010015";
    industry.name = "恒生綜合行業指數";
    industry.members = hkIndustryIndices_;
    out.push_back(std::move(industry));
  }
  for (int32_t month : {nearExpiry_, nextExpiry_}) {
    QuoteGroupInfo g;
    g.type = 3;
    g.id = "TXO" + Ym(month, "");
    g.name = "臺指選擇權 " + Ym(month, "/");
    for (const SimSymbolDef& d : symbols_)
      if (d.kind == SIM_KIND_OPTION && d.expiryDays == month && d.info.currency == "TXO") g.members.push_back(d.info.index);
    // Strike order with the call before the put of each strike (the T quote's order).
    std::stable_sort(g.members.begin(), g.members.end(), [&](int a, int b) {
      if (At(a).strikePoints != At(b).strikePoints) return At(a).strikePoints < At(b).strikePoints;
      return At(a).call && !At(b).call;
    });
    if (!g.members.empty()) out.push_back(std::move(g));
  }
  // Baskets: one group per basket symbol, listing that symbol alone (its members are its own
  // series).
  for (const SimSymbolDef& d : symbols_) {
    if (!Basket(d.info.index)) continue;
    QuoteGroupInfo g;
    g.type = 5;
    g.id = d.info.id;
    g.name = d.info.name;
    g.members = {d.info.index};
    out.push_back(std::move(g));
  }
  // The markets: one group per market, holding the market's own symbol alone (the Taiwan markets
  // by their indices in board order, then the futures' near months), for the panes that follow a
  // market rather than a stock.
  std::vector<int> markets = {twIndex_, otcIndex_, Find("DJEI.TE")};
  for (const SimSymbolDef& d : symbols_)
    if (d.kind == SIM_KIND_FUTURE && d.info.id.ends_with("*1.TF")) markets.push_back(d.info.index);
  for (int m : markets) {
    if (m < 0) continue;
    QuoteGroupInfo g;
    g.type = kSimMarketGroupType;
    g.id = At(m).info.id;
    g.name = At(m).info.name;
    g.members = {m};
    out.push_back(std::move(g));
  }
  return out;
}

void SimUniverse::AddEmerging() {
  // The emerging board trades through its market makers' quotes (SimMarket::GetBrokerQueue);
  // its stocks come after the option chain so that every other symbol keeps its place.
  struct Row {
    const char* code;
    const char* name;
    double price;
  };
  static const Row kRows[] = {{"7631", "翠嶺生技", 48}, {"6977", "澄川科技", 126}, {"7705", "雲岫餐飲", 58}};
  for (const Row& r : kRows) {
    SimSymbolDef d;
    d.info.id = std::string(r.code) + ".TW";
    d.info.name = r.name;
    d.info.longName = std::string(r.name) + "股份有限公司";
    d.info.exchId = QUOTE_EXCH_EMERGING;
    d.info.symbolType = QUOTE_TYPE_EMERGING;
    d.info.subType = QUOTE_SUB_COMMON;
    d.info.decimalPt = 2;
    d.info.spreadTable = SIM_LADDER_TW;
    d.info.lotSize = 1000;
    d.info.multiplier = 1000;
    d.info.currency = "TWD";
    d.info.subExchange = "E";
    CopyTimes(d.info, SIM_SCHED_TW);
    d.kind = SIM_KIND_STOCK;
    d.schedule = SIM_SCHED_TW;
    d.limitPct = 10;
    d.base = r.price * 100;
    d.beta = 0.6;
    d.vol = 0.02;
    d.factor = SIM_FACTOR_TW;
    d.activity = 0.05;
    d.weight = 50;
    d.dailyVolume = 200;
    const double deals = d.activity * SimGetSchedule(SIM_SCHED_TW).axisLen * 0.5;
    d.dealSize = std::max(1.0, d.dailyVolume / deals);
    d.depth = std::max(3.0, d.dealSize * 8);
    d.amountFactor = 1000;
    Add(d);
  }
}

void SimUniverse::AddStockOptions() {
  if (!options_.stockOptions) return;
  const int stock = Find("2330.TW"), future = Find("CDF*1.TF");
  if (stock < 0 || future < 0 || Find("2330A.TW") >= 0) return;
  const double price = symbols_[static_cast<size_t>(stock)].base / 100;
  // The adjusted underlying: one share with the new shares its rights issue gave, quoted as a
  // reference level and never traded.
  SimSymbolDef adjusted = symbols_[static_cast<size_t>(stock)];
  adjusted.info.id = "2330A.TW";
  adjusted.info.name += "調整";
  adjusted.info.industry.clear();
  adjusted.info.extAttrs.clear();
  adjusted.members.clear();
  adjusted.basket.clear();
  adjusted.weight = 0;
  adjusted.activity = 0;
  adjusted.dailyVolume = 0;
  Add(adjusted);
  // The stock's chain takes in the adjusted series.
  symbols_[static_cast<size_t>(stock)].info.extAttrs[19] = "V1=2330A.TW";
  // An underlying with options links to its near-month stock futures.
  symbols_[static_cast<size_t>(stock)].info.extAttrs[17] = "V1=" + symbols_[static_cast<size_t>(future)].info.id;
  const double step = price >= 500 ? 50 : 10;
  const double center = std::round(price / step) * step;
  const struct Series {
    const char* root;
    const char* underlying;
    double offset;  // the adjusted strikes lie between the stock's
    int each;
  } series[] = {{"CDO", "2330.TW", 0, 2}, {"CDOA", "2330A.TW", step / 2, 1}};
  for (const Series& s : series)
    for (int k = -s.each; k <= s.each; ++k) {
      const double strike = center + s.offset + step * k;
      for (int cp = 0; cp < 2; ++cp) {
        const bool call = cp == 0;
        SimSymbolDef d;
        char id[48];
        std::snprintf(id, sizeof id, "%s%.0f%s.TF", s.root, strike, MonthCode(nearExpiry_, !call).c_str());
        d.info.id = id;
        d.info.weekCode = "W6";
        char name[64];
        std::snprintf(name, sizeof name, "%s%s月%.0f%s", s.offset > 0 ? "台積調" : "台積", Ym(nearExpiry_, "").substr(4).c_str(),
                      strike, call ? "買" : "賣");
        d.info.name = name;
        d.info.longName = std::string("台積電選擇權 ") + Ym(nearExpiry_, "/") + (call ? " 買權 " : " 賣權 ") +
                          std::to_string(static_cast<int>(strike));
        d.info.exchId = QUOTE_EXCH_TAIFEX;
        d.info.symbolType = QUOTE_TYPE_OPTIONS;
        d.info.subType = call ? 1 : 2;
        d.info.decimalPt = 2;
        d.info.spreadTable = -1;
        d.info.lotSize = 1;
        d.info.multiplier = 2000;
        d.info.currency = "CDO";
        d.info.underlyingId = s.underlying;
        d.info.relatedId = symbols_[static_cast<size_t>(future)].info.id;
        d.info.strike = static_cast<int32_t>(strike * 100);
        d.info.expiry = SimDateFromDays(nearExpiry_);
        CopyTimes(d.info, SIM_SCHED_TAIFEX);
        d.kind = SIM_KIND_OPTION;
        d.schedule = SIM_SCHED_TAIFEX;
        d.limitPct = 0;
        d.activity = 0.02;
        d.dealSize = 2;
        d.depth = 10;
        d.amountFactor = 2000;
        d.baseOpenInterest = 300;
        d.dailyVolume = d.activity * SimGetSchedule(SIM_SCHED_TAIFEX).axisLen * 0.5 * d.dealSize;
        d.underlying = future;
        d.call = call;
        d.expiryDays = nearExpiry_;
        d.listDays = SimDaysFromOrdinal(SimTradingOrdinal(nearExpiry_) - 65);
        d.strikePoints = strike;
        d.factor = SIM_FACTOR_TW;
        Add(d);
      }
    }
}
