// Adjusted K-line bars from the simulated market's ex-dates through its quote server to a stock
// key, against the same bars worked out here from the plain day bars and the factors.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "sim/market/SimCalendar.h"
#include "sim/market/SimClock.h"
#include "sim/market/SimMarket.h"
#include "sim/quote/SimQuoteServer.h"
#include "tests/quote_client_testutil.h"

namespace {

LRESULT CALLBACK AdjustProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProc(h, msg, wp, lp); }

SimMarketOptions Quiet(ISimClock* clock) {
  SimMarketOptions o;
  o.seed = 7;
  o.clock = clock;
  o.newsPerDay = 0;
  o.minuteDays = 0;
  o.universe.activityScale = 0.01;
  return o;
}

std::vector<GoxHistData> Bars(CStockKey& key, int freq) {
  GoxHistData* p = nullptr;
  const int n = key.GetNewHistData(freq, -1, 0, 100000, 0, &p, true, true);
  std::vector<GoxHistData> out(p, p + (n > 0 ? n : 0));
  delete[] p;
  return out;
}

// The Monday of a date's week, as a day count of the standard calendar.
int MondayOf(int ymd) {
  using namespace std::chrono;
  const sys_days d{year{ymd / 10000} / month{static_cast<unsigned>(ymd / 100 % 100)} / day{static_cast<unsigned>(ymd % 100)}};
  return static_cast<int>((d - days{weekday{d}.iso_encoding() - 1}).time_since_epoch().count());
}

struct Bar {
  int date, open, high, low, close;
  double volume;
  bool operator==(const Bar&) const = default;
};

// Each day's prices times the factors of the ex-dates after it, newest first, rounded.
std::vector<Bar> AdjustedDays(const std::vector<GoxHistData>& plain, const std::vector<QuoteAdjustFactor>& factors) {
  std::vector<Bar> out;
  for (const GoxHistData& b : plain) {
    double f = 1;
    for (size_t k = factors.size(); k-- > 0;)
      if (factors[k].date > b.nDate) f *= factors[k].factor;
    auto adj = [&](int p) { return f == 1 ? p : static_cast<int>(std::llround(p * f)); };
    out.push_back({b.nDate, adj(b.nOpen), adj(b.nHigh), adj(b.nLow), adj(b.nClose), b.dVolume});
  }
  return out;
}

template <typename KeyOf>
std::vector<Bar> Group(const std::vector<Bar>& days, KeyOf keyOf) {
  std::vector<Bar> out;
  int last = INT32_MIN;
  for (const Bar& d : days) {
    if (out.empty() || keyOf(d.date) != last) {
      out.push_back(d);
      last = keyOf(d.date);
      continue;
    }
    Bar& g = out.back();
    g.date = d.date;
    g.high = std::max(g.high, d.high);
    g.low = std::min(g.low, d.low);
    g.close = d.close;
    g.volume += d.volume;
  }
  return out;
}

std::vector<Bar> Plain(const std::vector<GoxHistData>& bars) {
  std::vector<Bar> out;
  for (const GoxHistData& b : bars) out.push_back({b.nDate, b.nOpen, b.nHigh, b.nLow, b.nClose, b.dVolume});
  return out;
}

class QuoteAdjust : public ::testing::Test {
 protected:
  void SetUp() override {
    wnd = StartQuoteClient("QuoteAdjustTestWnd", AdjustProc, server);
    ASSERT_NE(nullptr, wnd);
    quotetest::Pump();
  }
  void TearDown() override {
    HalpRTDisconnect();
    HalpFini();
    DestroyWindow(wnd);
  }
  SimManualClock clock{SimMsFromDate(20240603, 9 * 3600)};
  SimMarket market{Quiet(&clock)};
  sim::SimQuoteServer server{&market};
  HWND wnd = nullptr;
};

TEST_F(QuoteAdjust, AdjustedDayWeekAndMonthBarsAgreeWithTheFactors) {
  CStockKey key;
  ASSERT_EQ(1, key.Setup("2330.TW", 0, nullptr, "ED", 1, false));
  ASSERT_TRUE(key.IsAdjustDataAvailable());
  const std::vector<QuoteAdjustFactor> factors = key.GetAdjustFactors();
  std::vector<QuoteAdjustFactor> served;
  ASSERT_TRUE(market.GetAdjustFactors(market.Find("2330.TW"), served));
  ASSERT_EQ(served.size(), factors.size());
  // A dividend and a rights issue in the last year, the dividend on a Friday (inside its week).
  ASSERT_GE(factors.size(), 2u);
  const QuoteAdjustFactor& dividend = factors[factors.size() - 2];
  const QuoteAdjustFactor& rights = factors.back();
  EXPECT_EQ(20230616, dividend.date);
  EXPECT_EQ(QUOTE_ADJUST_DIVIDEND, dividend.kind);
  EXPECT_EQ(20230918, rights.date);
  EXPECT_EQ(QUOTE_ADJUST_RIGHTS, rights.kind);
  for (const QuoteAdjustFactor& f : factors) EXPECT_TRUE(f.factor > 0.9 && f.factor < 1) << f.date;

  const std::vector<GoxHistData> plain = Bars(key, GOX_FREQ_DAY);
  ASSERT_GT(plain.size(), 300u);
  const std::vector<Bar> days = AdjustedDays(plain, factors);
  const std::vector<Bar> weeks = Group(days, MondayOf);
  const std::vector<Bar> months = Group(days, [](int ymd) { return ymd / 100; });
  EXPECT_EQ(days, Plain(Bars(key, GOX_FREQ_ADJDAY)));
  EXPECT_EQ(weeks, Plain(Bars(key, GOX_FREQ_ADJWEEK)));
  EXPECT_EQ(months, Plain(Bars(key, GOX_FREQ_ADJMONTH)));

  // The adjustment shows: the day before the dividend is lower than traded, the days from the
  // rights issue on are as traded; the week of the dividend opens adjusted and closes as traded.
  size_t before = 0;
  while (plain[before + 1].nDate < dividend.date) before++;
  EXPECT_LT(days[before].close, plain[before].nClose);
  EXPECT_EQ(plain.back().nClose, days.back().close);
  const std::vector<GoxHistData> plainWeeks = Bars(key, GOX_FREQ_WEEK);
  bool sawWeek = false;
  for (size_t i = 0; i < weeks.size(); i++)
    if (weeks[i].date == dividend.date) {
      sawWeek = true;
      ASSERT_LT(i, plainWeeks.size());
      EXPECT_EQ(plainWeeks[i].nDate, weeks[i].date);
      EXPECT_EQ(plainWeeks[i].nClose, std::llround(weeks[i].close / rights.factor));
      EXPECT_LT(weeks[i].open, plainWeeks[i].nOpen);
    }
  EXPECT_TRUE(sawWeek);
}

TEST_F(QuoteAdjust, ASymbolWithoutExDatesHasNoAdjustedForm) {
  CStockKey key;
  ASSERT_EQ(1, key.Setup("2303.TW", 0, nullptr, "ED", 1, false));
  EXPECT_FALSE(key.IsAdjustDataAvailable());
  EXPECT_EQ(Plain(Bars(key, GOX_FREQ_DAY)), Plain(Bars(key, GOX_FREQ_ADJDAY)));
  EXPECT_EQ(Plain(Bars(key, GOX_FREQ_MONTH)), Plain(Bars(key, GOX_FREQ_ADJMONTH)));
}

}  // namespace
