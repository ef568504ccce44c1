// The member list's rows from their quotes, the texts of its value columns, the share columns'
// difference, the bars, and the columns fitted into the window.
#include "miratholm/panes/sector/SectorMemberRows.h"

#include <climits>

#include <gtest/gtest.h>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "clientlibs/goxStock/goxStockApi.h"
#include "miratholm/layout/settings/sector/CSectorModeData.h"
#include "miratholm/panes/sector/CSectorMemberGrid.h"
#include "miratholm/panes/sector/SectorHost.h"

namespace {

using namespace sector;

MemberQuote Quote(long change, long ratio, bool valid = true, long price = 12345) {
  MemberQuote q;
  q.present = true;
  q.valid = valid;
  q.name = "Alpha";
  q.time = "10:00:00";
  q.price = "12.35";
  q.priceRaw = price;
  q.change = "1.25";
  q.changeRaw = change;
  q.changeRatio = "1.01";
  q.changeRatioRaw = ratio;
  q.volume = 5000;
  return q;
}

TEST(SectorMemberRows, TheRowTakesItsTextsFromTheQuoteWithTheNoValueRules) {
  struct Case {
    const char* what;
    MemberQuote q;
    const char *price, *change, *ratio;
    long changeValue;
    int changeChars;
  } cases[] = {
      {"plain", Quote(125, 101), "12.35", "1.25", "1.01", 125, 4},
      {"no change", Quote(0, 0), "12.35", "0.00", "1.01", 0, 4},
      {"wild change", Quote(-100001, 50), "12.35", "--", "1.01", -100001, 0},
      {"no change value", Quote(INT_MIN, 50), "12.35", "--", "1.01", INT_MIN, 0},
      {"ratio past 10 %", Quote(125, 1001), "12.35", "1.25", "--", 125, 4},
      {"ratio below -10 %", Quote(-125, -1001), "12.35", "1.25", "--", -125, 4},
      {"no price", Quote(125, 101, true, 0), "--", "1.25", "1.01", 125, 4},
      {"invalid quote", Quote(125, 101, false), "--", "--", "--", INT_MIN, 0},
  };
  for (const Case& c : cases) {
    MemberRow row;
    row.markUntil[3] = 7;
    FillMemberRow(row, c.q);
    EXPECT_STREQ(row.price, c.price) << c.what;
    EXPECT_STREQ(row.change, c.change) << c.what;
    EXPECT_STREQ(row.changeRatio, c.ratio) << c.what;
    EXPECT_EQ(row.changeValue, c.changeValue) << c.what;
    EXPECT_EQ(row.changeChars, c.changeChars) << c.what;
    EXPECT_EQ(row.markUntil[3], 7) << c.what;
    EXPECT_TRUE(MemberRowEquals(row, c.q)) << c.what;
  }
  // Without a key every text is "--", every value none and no cell marked.
  MemberRow row;
  FillMemberRow(row, Quote(125, 101));
  row.markUntil[2] = 9;
  FillMemberRow(row, MemberQuote());
  for (const CString* s : {&row.name, &row.time, &row.price, &row.change, &row.changeRatio}) EXPECT_STREQ(*s, "--");
  EXPECT_EQ(row.volume, INT_MIN);
  EXPECT_EQ(row.markUntil[2], 0);
  // A row is current only while the quote gives the same texts and volume.
  FillMemberRow(row, Quote(125, 101));
  MemberQuote moved = Quote(125, 101);
  moved.volume = 5001;
  EXPECT_FALSE(MemberRowEquals(row, moved));
}

// A member and the market's index on a test quote source, with the pane's side of them.
class SectorMemberKeys : public ::testing::Test, public ISectorHost {
 protected:
  void SetUp() override {
    member = src.AddSymbol("2330.TW", "Alpha", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    index = src.AddSymbol("TSE.TW", "Index", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000);
    ASSERT_TRUE(HalpSetDataSource(&src));
    ReadKeys();
  }
  // The keys read afresh from the source.
  void ReadKeys() {
    pool.ClearPoolStockKey();
    key = pool.AddPoolStockKey("2330.TW");
    indexKey = pool.AddPoolStockKey("TSE.TW");
    ASSERT_TRUE(key && indexKey);
    key->UpdateQuote();
    indexKey->UpdateQuote();
  }
  void TearDown() override {
    pool.ClearPoolStockKey();
    HalpFini();
    goxStockFini();
  }
  CSectorModeData* SectorSettings() override { return &settings; }
  int GetMemberCount() override { return 1; }
  CStockKey* GetMemberStockKey(int) override { return key; }
  CStockKey* GetIndexStockKey(int n) override { return n == 0 ? indexKey : nullptr; }
  CColorScheme* SectorScheme() override { return nullptr; }
  COLORREF SectorColor(int) override { return 0; }
  BOOL IsDraggingSplitter() override { return FALSE; }
  int SelectedMember() override { return -1; }
  void OnMemberClicked(int, BOOL) override {}
  void OnFieldHeaderClicked(int) override {}
  int SortField() override { return -1; }
  int SortDirection() override { return 0; }

  CHalpTestSource src;
  CStockkeyPoolMgr pool{0};
  CSectorModeData settings;
  int member = 0, index = 0;
  CStockKey *key = nullptr, *indexKey = nullptr;
};

// Beside the pane's index the time column is sized for hours and minutes: the row asks the key
// for the short clock there.
TEST_F(SectorMemberKeys, TheTimeLosesItsSecondsBesideTheIndex) {
  src.Deal(member, 36031, 58600, 3);
  ReadKeys();
  struct {
    bool hasIndex;
    const char* shown;
  } cases[] = {{true, "10:00"}, {false, "10:00:31"}};
  for (const auto& c : cases) EXPECT_STREQ(ReadMemberQuote(key, c.hasIndex).time, c.shown) << c.hasIndex;
  EXPECT_FALSE(ReadMemberQuote(nullptr, true).present);
}

// Column 6 is the key's share of the market's volume today (field 159), and none without the
// index (both indices for the group of both markets) or before the index trades.
TEST_F(SectorMemberKeys, TheRatioIsTheKeysShareOfTheMarketsVolume) {
  src.Deal(member, 36000, 58600, 3);
  ReadKeys();
  EXPECT_EQ(kNoRatio, SectorMemberRatio(this, key));
  src.Deal(index, 36000, 2000100, 400);
  ReadKeys();
  EXPECT_DOUBLE_EQ(0.75, SectorMemberRatio(this, key));
  settings.SetGroupIdx("2");
  EXPECT_EQ(kNoRatio, SectorMemberRatio(this, key));
  settings.SetGroupIdx("0");
  EXPECT_EQ(kNoRatio, SectorMemberRatio(this, nullptr));
}

TEST(SectorMemberRows, TheValueColumnsTexts) {
  struct {
    long volume;
    const char* text;
  } volumes[] = {{123456, "12.35"}, {-149, "0.00"}, {149, "0.01"}, {INT_MIN, "--"}, {0, "0.00"}};
  for (const auto& v : volumes) EXPECT_STREQ(MemberVolumeText(v.volume), v.text) << v.volume;
  struct {
    double value;
    const char *ratio, *difference;
  } values[] = {{-1.5, "-1.50", "-1.50"}, {0.004, "0.00", "+0.00"}, {0.0, "0.00", "0.00"}, {kNoRatio, "--", "--"},
                {12.345, "12.35", "+12.35"}};
  for (const auto& v : values) {
    EXPECT_STREQ(MemberRatioText(v.value), v.ratio) << v.value;
    EXPECT_STREQ(MemberDifferenceText(v.value), v.difference) << v.value;
  }
}

TEST(SectorMemberRows, DifferencesAndBars) {
  // Both values known: the share less its average; none while every share is exactly 0.
  const std::vector<double> d = RatioDifferences({2.0, kNoRatio, 1.0, 0.0}, {1.5, 1.0, kNoRatio, 0.5});
  const std::vector<double> want = {0.5, kNoRatio, kNoRatio, -0.5};
  EXPECT_EQ(d, want);
  for (double v : RatioDifferences({0.0, 0.0}, {1.0, 2.0})) EXPECT_EQ(v, kNoRatio);
  struct {
    int type;
    long changeRatio;
    double ratio, difference, bar;
  } bars[] = {{1, 250, 3, 4, 2.5},       {1, 1001, 3, 4, 0},    {1, INT_MIN, 3, 4, 0}, {2, 250, 3, 4, 3},
              {2, 250, kNoRatio, 4, 0}, {3, 250, 3, -4, -4},  {3, 250, 3, kNoRatio, 0}, {0, 250, 3, 4, 0}};
  for (const auto& b : bars)
    EXPECT_DOUBLE_EQ(MemberBarValue(b.type, b.changeRatio, b.ratio, b.difference), b.bar) << b.type << " " << b.changeRatio;
}

TEST(SectorMemberRows, ColumnsFitTheWindowDroppingTheTimeFirst) {
  const auto fit = [](int width, bool table, bool bar, int reserve = 0) {
    MemberColumnFit f;
    f.count = bar ? 10 : 9;
    for (int i = 0; i < 10; ++i) f.sample[i] = 50;
    f.sample[0] = 80;
    f.showTable = table;
    for (bool& s : f.showField) s = true;
    f.showField[6] = false;  // the ten-day average off
    f.barShown = bar;
    f.clientWidth = width;
    f.scrollReserve = reserve;
    FitMemberColumns(f);
    return f;
  };
  const auto shown = [](const MemberColumnFit& f) {
    std::string s;
    for (int i = 0; i < f.count; ++i) s += f.visible[i] ? char('0' + i) : '.';
    return s;
  };
  // Dropping order: time, change, change ratio, volume, difference, average, share, price; the
  // name and the bar always stay, and without the table only they are shown.
  struct Case {
    int width;
    bool table, bar;
    int reserve;
    const char* columns;
  } cases[] = {
      {1000, true, false, 0, "0123456.8"}, {429, true, false, 0, "0.23456.8"}, {379, true, false, 0, "0.2.456.8"},
      {329, true, false, 0, "0.2..56.8"},  {279, true, false, 0, "0.2...6.8"}, {229, true, false, 0, "0.2...6.."},
      {179, true, false, 0, "0.2......"},  {129, true, false, 0, "0........"}, {100, true, true, 0, "0........9"},
      {1000, false, true, 0, "0........9"}, {445, true, false, 16, "0.23456.8"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(fit(c.width, c.table, c.bar, c.reserve)), c.columns) << c.width;
  // The spare width goes equally to the columns after the time, the rest to the name.
  const MemberColumnFit f = fit(1000, true, false);
  EXPECT_EQ(f.width[1], 50);  // the time keeps its sample
  for (int c : {2, 3, 4, 5, 6, 8}) EXPECT_EQ(f.width[c], 50 + 570 / 6) << c;
  EXPECT_EQ(f.width[0], 80 + 570 % 6);
  const MemberColumnFit g = fit(1003, true, false);
  EXPECT_EQ(g.width[2], 50 + 573 / 6);
  EXPECT_EQ(g.width[0], 80 + 573 % 6);
  // One column alone takes the whole width.
  EXPECT_EQ(fit(1000, false, false).width[0], 1000);
}

}  // namespace
