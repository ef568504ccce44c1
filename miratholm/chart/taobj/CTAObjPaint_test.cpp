#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTAData.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CTAStockKey.h"
#include "clientlibs/goxStock/goxStockApi.h"
#include "miratholm/chart/kinds/TAIndKinds.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintStepTimer.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/kchart/CKChartSettings.h"
#include "platform/mfc/afxwin.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/resstrings.h"

namespace {

struct FreqMode : CModeData {
  int freq = 8;
  int GetFreqType() override { return freq; }
};

// A scheme whose colours tell the painted parts apart; each maps to one letter of the images.
struct Scheme : CColorScheme {
  COLORREF GetColor(int id) override {
    switch (id) {
      case 0: return RGB(0, 0, 0);
      case 20: return RGB(255, 255, 255);
      case 21: return RGB(0, 0, 255);
      case 73: return RGB(128, 128, 128);
      case 28: return RGB(250, 0, 0);
      case 29: return RGB(0, 250, 0);
      case 31: return RGB(0, 90, 90);
      case 41: return RGB(1, 2, 3);
      case 216: return RGB(200, 100, 0);
      case 250: return RGB(90, 0, 90);
      case 222: return RGB(255, 255, 0);
      case 223: return RGB(0, 255, 255);
      case 257: return RGB(254, 0, 0);
      case 275: return RGB(255, 0, 255);
      case 277: return RGB(0, 200, 0);
      default: return RGB(10, 10, 10);
    }
  }
};

const COLORREF kFrame = RGB(60, 60, 60);

char Letter(COLORREF c) {
  struct {
    COLORREF c;
    char l;
  } map[] = {{RGB(255, 255, 255), '.'}, {kFrame, 'F'},           {RGB(0, 0, 255), 'K'},   {RGB(128, 128, 128), ':'},
             {RGB(255, 255, 0), 'Y'},   {RGB(0, 255, 255), 'C'}, {RGB(254, 0, 0), 'R'},   {RGB(127, 0, 0), 'r'},
             {RGB(255, 0, 255), 'M'},   {RGB(0, 200, 0), 'G'},       {RGB(200, 100, 0), 'P'},
             {RGB(250, 0, 0), 'U'},     {RGB(150, 0, 0), 'u'},   {RGB(0, 250, 0), 'D'},   {RGB(0, 150, 0), 'd'},
             {RGB(0, 0, 153), 'k'},   {RGB(90, 0, 90), 'S'}};
  for (const auto& m : map)
    if (m.c == c) return m.l;
  return '?';
}

QuoteBar Bar(int date, int o, int h, int l, int c) {
  QuoteBar b;
  b.date = date;
  b.open = o;
  b.high = h;
  b.low = l;
  b.close = c;
  b.volume = 10;
  return b;
}

class TAPaintTest : public ::testing::Test {
 protected:
  void Load(std::vector<QuoteBar> bars, int S, QuoteFreq quoteFreq = QUOTE_FREQ_DAY) {
    src.SetDate(20240603);
    sym = src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
    int n = static_cast<int>(bars.size());
    src.SetHistory(sym, quoteFreq, std::move(bars));
    ASSERT_TRUE(HalpSetDataSource(&src));
    ASSERT_TRUE(key.Setup("2330.TW", 0, nullptr, "", 1, false));
    obj.SetModeData(&mode);
    ASSERT_TRUE(obj.LoadHistData(&scheme, &key, 100, FALSE, 0));
    for (CTAIndicatorPtr& p : main) obj.GetMainTA().push_back(p);
    for (CTAIndicatorPtr& p : sub) obj.GetSubTA().push_back(p);
    ASSERT_TRUE(obj.PrepareViewData(&key, S, n, 0, 0, FALSE));
    obj.CalcMainChartTA(&key, 0, n);
    obj.CalcSubChartTA(&key, 0, n);
    RECT area = {0, 0, 62, 32};
    obj.CalcMainChartRange(&key, area, 0, TRUE, FALSE);
  }
  void Canvas(int w, int h) {
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, w, h));
    old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
    ASSERT_TRUE(font.CreatePointFont(80, "Arial"));
  }
  std::string Image(const RECT& r) {
    std::string s;
    for (int y = r.top; y < r.bottom; y++) {
      for (int x = r.left; x < r.right; x++) s += Letter(dc.GetPixel(x, y));
      s += '\n';
    }
    return s;
  }
  void TearDown() override {
    if (old) dc.SelectObject(old);
    obj.ResetData(&key, FALSE);
    HalpFini();
    goxStockFini();
  }
  CHalpTestSource src;
  int sym = 0;
  FreqMode mode;
  Scheme scheme;
  CTAStockKey key;
  CTAObj obj;
  std::vector<CTAIndicatorPtr> main, sub;
  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
  CFont font;
};

std::string Join(std::initializer_list<const char*> rows) {
  std::string s;
  for (const char* r : rows) (s += r) += '\n';
  return s;
}

// With the high and low price labels shown the range first leaves room for them: half of
// H / (H - 2F) - 1 of the range on either side, before the axis labels widen it by their rule.
// The SAR is a small plus in its own colour at each of its values, not a line.
TEST_F(TAPaintTest, TheSarIsDrawnAsPlusMarks) {
  main.push_back(CreateTAIndicator(&obj, 3010, 1, 2, 2, 2, ""));
  Load({Bar(20240527, 10, 14, 8, 12), Bar(20240528, 12, 13, 9, 10), Bar(20240529, 10, 16, 10, 15),
        Bar(20240530, 15, 15, 11, 12)},
       4);
  Canvas(100, 32);
  RECT area = {0, 0, 62, 32}, label = {62, 0, 100, 32};
  obj.DrawMainChart(&dc, &key, &mode, area, label, area, FALSE, FALSE, 1, 0, 0, 3, kFrame, &font, 1, FALSE);
  const std::string image = Image(area);
  EXPECT_EQ(image.find('Y'), std::string::npos) << image;
  int marks = 0, marked = 0;
  for (int y = 1; y < 31; ++y)
    for (int x = 1; x < 61; ++x) {
      auto at = [&](int px, int py) { return Letter(dc.GetPixel(px, py)) == 'S'; };
      marked += at(x, y);
      marks += at(x, y) && at(x - 1, y) && at(x + 1, y) && at(x, y - 1) && at(x, y + 1);
    }
  EXPECT_EQ(marks, 4) << image;  // one for each bar, bar 0 included (it has a successor)
  EXPECT_EQ(marked, 20) << image;
  // A main chart too low for the moving averages still shows the marks.
  dc.FillSolidRect(0, 0, 100, 32, RGB(255, 255, 255));
  const RECT low = {0, 0, 62, 24}, lowLabel = {62, 0, 100, 24};
  obj.CalcMainChartRange(&key, low, 0, TRUE, FALSE);
  obj.DrawMainChart(&dc, &key, &mode, low, lowLabel, low, FALSE, FALSE, 1, 0, 0, 3, kFrame, &font, 1, FALSE);
  EXPECT_NE(Image(low).find('S'), std::string::npos) << Image(low);
}

TEST_F(TAPaintTest, TheHighLowLabelsWidenThePriceRangeBeforeTheAxisLabels) {
  Load({Bar(20240527, 10, 14, 8, 12), Bar(20240528, 12, 13, 9, 10), Bar(20240529, 10, 16, 10, 15),
        Bar(20240530, 15, 15, 11, 12)},
       4);
  const RECT area = {0, 0, 62, 32};
  struct Case {
    BOOL labels;
    double max, min;
  } cases[] = {
      {FALSE, 20, 4},     // 16..8, a range under 10 widened by half of it
      {TRUE, 21.6, 2.4},  // 16 + 4 .. 8 - 4 (32 / 16 - 1 = 1, half of 8), then a tenth of 16
  };
  for (const Case& c : cases) {
    obj.CalcMainChartRange(&key, area, 8, TRUE, FALSE, c.labels);
    EXPECT_NEAR(c.max, obj.GetAreaMax(0), 1e-9) << c.labels;
    EXPECT_NEAR(c.min, obj.GetAreaMin(0), 1e-9) << c.labels;
  }
}

TEST_F(TAPaintTest, MainChartCandlesWithAnOverlay) {
  main.push_back(CreateTAIndicator(&obj, 3001, 1, 2, 0, 0, ""));
  Load({Bar(20240527, 10, 14, 8, 12), Bar(20240528, 12, 13, 9, 10), Bar(20240529, 10, 16, 10, 15),
        Bar(20240530, 15, 15, 11, 12)},
       4);
  Canvas(100, 32);
  RECT area = {0, 0, 62, 32}, label = {62, 0, 100, 32};
  obj.DrawMainChart(&dc, &key, &mode, area, label, area, FALSE, FALSE, 1, 0, 0, 3, kFrame, &font, 1, FALSE);
  // Labels every 3 ticks (0.01 each) keep 4 pixels apart; their texts show one digit past the tick.
  std::vector<std::pair<int, std::string>> labels;
  for (const CTAObj::ValueLabel& l : obj.GetValueLabels()) labels.push_back({l.y, static_cast<LPCSTR>(l.text)});
  EXPECT_EQ((std::vector<std::pair<int, std::string>>{{4, "0.18"}, {10, "0.15"}, {16, "0.12"}, {22, "0.09"}, {28, "0.06"}}),
            labels);
  EXPECT_EQ(3, obj.GetAreaDecimals(0));
  EXPECT_EQ(20, obj.GetAreaMax(0));  // highs 16, lows 8, and the labels' margin of half the range
  EXPECT_EQ(4, obj.GetAreaMin(0));
  EXPECT_EQ(2, obj.GetHighBar());
  EXPECT_EQ(0, obj.GetLowBar());
  RECT last = obj.GetLastKRect();  // from the second newest bar's body to the plot's right
  EXPECT_EQ(33, last.left);
  EXPECT_EQ(61, last.right);
  // Rising candles hollow (their inside the average of the rise colour and black), falling ones
  // filled, 2-pixel wicks for 11-pixel bodies, the moving average over them in its own colour.
  EXPECT_EQ(Join({
                "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
                "F............................................................F",
                "F............................................................F",
                "F............................................................F",
                "F............................................................F",
                "F............................................................F",
                "F............................................................F",
                "F............................................................F",
                "F....................................RR......................F",
                "F....................................RR......................F",
                "F................................RRRRRRRRRRR....GGGGGGGGGGG..F",
                "F................................RrrrrrrrrrR....GGGGGGGGGGG..F",
                "F......RR........................RrrrrrrrrrR....GGPPPGGGGGG..F",
                "F......RR........................RrrrrrrrrPPPPPPPPGGGGGGGGG..F",
                "F......RR.............GG.........RrrPPPPPPrR....GGGGGGGGGGG..F",
                "F......RR.............GG.......PPPPPrrrrrrrR....GGGGGGGGGGG..F",
                "F..RRRRRRRRRRR....GGGGGGGGPPPPP..RrrrrrrrrrR....GGGGGGGGGGG..F",
                "F..RrrrrrrrrrR....GGGGGPPPGGG....RrrrrrrrrrR........GG.......F",
                "F..RrrrrrrrrrR....GGGGGGGGGGG....RrrrrrrrrrR.................F",
                "F..RRRRRRRRRRR....GGGGGGGGGGG....RRRRRRRRRRR.................F",
                "F......RR.............GG.....................................F",
                "F......RR.............GG.....................................F",
                "F......RR....................................................F",
                "F......RR....................................................F",
                "F............................................................F",
                "F............................................................F",
                "F............................................................F",
                "F............................................................F",
                "F............................................................F",
                "F............................................................F",
                "F............................................................F",
                "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
            }),
            Image(area));
}

TEST_F(TAPaintTest, PeriodMarksAndHighLowLabelsStayInsideThePlot) {
  main.push_back(CreateTAIndicator(&obj, 3001, 1, 2, 0, 0, ""));
  main.push_back(CreateTAIndicator(&obj, 3002, 1, 9, 0, 0, ""));  // a window longer than the view: no mark
  Load({Bar(20240527, 10, 14, 8, 12), Bar(20240528, 12, 13, 9, 10), Bar(20240529, 10, 16, 10, 15),
        Bar(20240530, 15, 15, 11, 12)},
       4);
  Canvas(100, 32);
  RECT area = {0, 0, 62, 32}, label = {62, 0, 100, 32};
  obj.DrawMainChart(&dc, &key, &mode, area, label, area, FALSE, FALSE, 1, 0, 0, 3, kFrame, &font, 1, FALSE, TRUE,
                    TRUE);
  ASSERT_EQ(1u, obj.GetMAMarks().size());
  const CTAObj::MAMark& m = obj.GetMAMarks()[0];
  EXPECT_EQ(38, m.x);  // the bar where the 2-bar window of the newest bar begins
  EXPECT_EQ(33, m.left);
  EXPECT_EQ(43, m.right);
  EXPECT_EQ(Join({
                ".....P.....",
                "....P.P....",
                "....P.P....",
                "...P...P...",
                "...P...P...",
                "..P.....P..",
                ".P.......P.",
                ".P.......P.",
            }),
            Image({33, 23, 44, 31}).substr(0, 12 * 8));
  EXPECT_EQ(2, obj.GetHighBar());
  EXPECT_EQ(0, obj.GetLowBar());
  RECT hi = obj.GetHighLabelRect(), lo = obj.GetLowLabelRect();
  EXPECT_EQ(0, hi.top);  // pushed down from above the plot's top
  EXPECT_LE(std::abs((hi.left + hi.right) / 2 - 38), 1);
  EXPECT_EQ(31, lo.bottom);  // pushed up from below the plot's bottom
  EXPECT_EQ(1, lo.left);     // shifted right from before the plot's left
  EXPECT_GT(lo.right, lo.left);
}

TEST_F(TAPaintTest, VolumeSubChartUnderTheCloseLine) {
  sub.push_back(CreateTAIndicator(&obj, 2001, 1, 2, 0, 0, ""));
  std::vector<QuoteBar> bars = {Bar(20240527, 10, 14, 8, 12), Bar(20240528, 12, 13, 9, 10),
                                Bar(20240529, 10, 16, 10, 15), Bar(20240530, 15, 15, 11, 12),
                                Bar(20240531, 12, 14, 11, 14), Bar(20240601, 14, 15, 13, 14)};
  const double volumes[] = {20, 10, 40, 30, 25, 5};
  for (size_t i = 0; i < bars.size(); i++) bars[i].volume = volumes[i];
  Load(bars, 6);
  Canvas(90, 56);
  RECT top = {0, 0, 50, 20}, bottom = {0, 20, 50, 56}, label = {50, 0, 90, 56};
  obj.DrawMainChart(&dc, &key, &mode, top, label, top, FALSE, FALSE, 0, 0, 0, 5, kFrame, &font, 1, FALSE);
  obj.DrawSubChart(&dc, &key, &mode, bottom, label, bottom, FALSE, FALSE, 0, 2001, 0, 0, 5, kFrame, &font, 1);
  // The volume axis: 0 to 40.4 in 3 label rows widens to whole steps of 50, one label in the middle.
  auto* vol = dynamic_cast<CTAIndFormula*>(obj.GetSubTA()[0].get());
  ASSERT_TRUE(vol);
  ASSERT_EQ(1u, vol->GetScaleLabels().size());
  EXPECT_STREQ("25", vol->GetScaleLabels()[0].text);
  EXPECT_EQ(38, vol->GetScaleLabels()[0].y);
  EXPECT_EQ(50, vol->GetMax());
  // Above, the close line; below, each bar's volume in the colour of its close against the bar
  // before (the first one neutral), hollowed with 60 % of its colour, and the 2-bar average.
  EXPECT_EQ(Join({
                "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
                "F................................................F",
                "F................................................F",
                "F................................................F",
                "F................................................F",
                "F................................................F",
                "F....................KK..........................F",
                "F...................K..KK...........KKKKKKKKK....F",
                "F.................KK.....KK.......KK.............F",
                "F................K.........KK..KKK...............F",
                "F....KKK........K............KK..................F",
                "F.......KKKK..KK.................................F",
                "F...........KK...................................F",
                "F................................................F",
                "F................................................F",
                "F................................................F",
                "F................................................F",
                "F................................................F",
                "F................................................F",
                "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
                "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
                "F................................................F",
                "F................................................F",
                "F................................................F",
                "F................................................F",
                "F................................................F",
                "F................................................F",
                "F..................UUUUU.........................F",
                "F..................UuuuU.........................F",
                "F..................UuuuU.........................F",
                "F..................UuuuU.........................F",
                "F..................UuuuU.....YY..................F",
                "F..................UuuuU....Y..YY................F",
                "F..................UuuuU..YY.....YY..............F",
                "F..................UuuuU.Y.DDDDD...YY............F",
                "F..................UuuuUY..DdddD.....Y...........F",
                "F..................UuuYY...DdddD......Y..........F",
                "F..................UuYuU...DdddD...UUUUY.........F",
                "F..................UYuuU...DdddD...UuuuUY........F",
                "F.................YYuuuU...DdddD...UuuuU.Y.......F",
                "F..KKKKK.........Y.UuuuU...DdddD...UuuuU..Y......F",
                "F..KkkkK........Y..UuuuU...DdddD...UuuuU...Y.....F",
                "F..KkkkK......YY...UuuuU...DdddD...UuuuU....Y....F",
                "F..KkkkK.....Y.....UuuuU...DdddD...UuuuU.........F",
                "F..KkkkK...........UuuuU...DdddD...UuuuU.........F",
                "F..KkkkK...........UuuuU...DdddD...UuuuU.........F",
                "F..KkkkK...........UuuuU...DdddD...UuuuU.........F",
                "F..KkkkK...DDDDD...UuuuU...DdddD...UuuuU.........F",
                "F..KkkkK...DdddD...UuuuU...DdddD...UuuuU.........F",
                "F..KkkkK...DdddD...UuuuU...DdddD...UuuuU.........F",
                "F..KkkkK...DdddD...UuuuU...DdddD...UuuuU...KKKKK.F",
                "F..KkkkK...DdddD...UuuuU...DdddD...UuuuU...KkkkK.F",
                "F..KKKKK...DDDDD...UUUUU...DDDDD...UUUUU...KKKKK.F",
                "F................................................F",
                "F................................................F",
                "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
            }),
            Image({0, 0, 50, 56}));
}

TEST_F(TAPaintTest, PeriodSeparatorsAcrossAYearAndTheTimeAxis) {
  Load({Bar(20231228, 10, 12, 9, 11), Bar(20231229, 11, 12, 9, 11), Bar(20240102, 11, 12, 9, 11),
        Bar(20240103, 11, 12, 9, 11), Bar(20240104, 11, 12, 9, 11), Bar(20240201, 11, 12, 9, 11),
        Bar(20240202, 11, 12, 9, 11), Bar(20240205, 11, 12, 9, 11)},
       8);
  Canvas(360, 60);
  RECT area = {0, 0, 322, 40}, axis = {0, 40, 322, 60}, label = {322, 0, 360, 40};
  obj.DrawMainChart(&dc, &key, &mode, area, label, area, TRUE, FALSE, 1, 0, 0, 7, kFrame, &font, 1, FALSE);
  // The year texts come first; a month text where a year text stands is refused.
  std::vector<std::string> texts;
  for (const CString& t : obj.GetSeparatorText()) texts.push_back(static_cast<LPCSTR>(t));
  EXPECT_EQ((std::vector<std::string>{"2023/12", "2024/01", "02/01"}), texts);
  EXPECT_EQ((std::vector<int>{21, 101, 221}), obj.GetSeparatorX());
  obj.DrawTimeAxis(&dc, axis, 0, 0, 7, RGB(0, 0, 255), &font);
  // Dotted separators across the plot (grey on the background colour), one tick each under it.
  std::string columns;
  for (int x : obj.GetSeparatorX()) {
    for (int y = 1; y < 6; y++) columns += Letter(dc.GetPixel(x, y));
    columns += '|';
    columns += Letter(dc.GetPixel(x, 40));
    columns += Letter(dc.GetPixel(x + 1, 40));
    columns += ' ';
  }
  EXPECT_EQ(":.:.:|K. :.:.:|K. :.:.:|K. ", columns);
}

// On a tick chart many ticks share one minute: a 30-minute mark is labelled at its first tick
// only, not once more at every later tick of that minute that finds room on the axis.
TEST_F(TAPaintTest, AThirtyMinuteMarkIsLabelledOnceOnATickChart) {
  mode.freq = 1;
  obj.SetModeData(&mode);
  std::vector<GoxHistData> ticks;
  for (int t : {95900, 100000, 103000, 103020, 103040, 110000}) {
    GoxHistData r;
    std::memset(&r, 0, sizeof(r));
    r.nDate = 20240603;
    r.nTime = t;
    r.nOpen = r.nHigh = r.nLow = r.nClose = 100;
    ticks.push_back(r);
  }
  const int n = static_cast<int>(ticks.size());
  ASSERT_TRUE(obj.AddSeries(&key, 0, nullptr, ticks.data(), n, 0, n, n, 0));
  Canvas(600, 20);
  const RECT area = {0, 0, 600, 20};
  EXPECT_EQ(1, obj.CalcTimeAxisMarks(&dc, &key, &font, area, area, 0, TRUE));
  EXPECT_EQ(3, obj.GetAxisLevel());
  std::vector<std::string> texts;
  for (const CTAObj::AxisLabel& l : obj.GetAxisLabels()) texts.push_back(static_cast<LPCSTR>(l.text));
  EXPECT_EQ((std::vector<std::string>{"6/03  09:59", "10:00", "10:30", "11:00"}), texts);
}

TEST(TAObjTime, FindBarByDateTimeByFrequency) {
  GoxHistData bars[5];
  std::memset(bars, 0, sizeof(bars));
  const int dates[] = {20240603, 20240603, 20240604, 20240610, 20240701};
  const int times[] = {90100, 90130, 90100, 0, 0};
  for (int i = 0; i < 5; i++) {
    bars[i].nDate = dates[i];
    bars[i].nTime = times[i];
    bars[i].nTickValue = 10 + i;
  }
  struct Case {
    int freq, date, time, index;
  } cases[] = {
      {1, 20240603, 11, 1},  {1, 20240603, 12, -1}, {8, 20240604, 0, 2},    {11, 20240605, 0, -1},
      {9, 20240608, 0, 2},   {12, 20240609, 0, 3},  {10, 20240615, 0, 3},   {13, 20240701, 0, 4},
      {2, 20240603, 90159, 0}, {3, 20240604, 90100, 2}, {2, 20240603, 90200, -1}, {8, 0, 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.index, FindBarByDateTime(c.freq, c.date, c.time, bars, 5)) << c.freq << " " << c.date << " " << c.time;
  EXPECT_EQ(-1, FindBarByDateTime(8, 20240603, 0, nullptr, 5));
}

TEST_F(TAPaintTest, TimeAxisLabelsChooseTheHourStepOnAMinuteChart) {
  mode.freq = 2;
  src.SetDate(20240603);
  sym = src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
  std::vector<QuoteBar> bars;
  for (int i = 0; i < 80; i++) {
    int day = i < 60 ? 20240530 : 20240531, m = i < 60 ? i + 1 : i - 59;
    QuoteBar b = Bar(day, 10, 12, 9, 11);
    b.time = 90000 + m / 60 * 10000 + m % 60 * 100;
    bars.push_back(b);
  }
  src.SetHistory(sym, QUOTE_FREQ_MIN1, bars);
  ASSERT_TRUE(HalpSetDataSource(&src));
  ASSERT_TRUE(key.Setup("2330.TW", 0, nullptr, "", 1, false));
  obj.SetModeData(&mode);
  ASSERT_TRUE(obj.LoadHistData(&scheme, &key, 100, FALSE, 0));
  ASSERT_TRUE(obj.PrepareViewData(&key, 80, 80, 0, 0, FALSE));
  int counts[7] = {};
  ASSERT_TRUE(obj.CountTimeMarks(counts));
  // The first bar of each day counts only as a day; hours 9, 10 and 9 again.
  EXPECT_EQ((std::vector<int>{1, 2, 3, 2, 5, 16, 78}), std::vector<int>(counts, counts + 7));
  Canvas(400, 20);
  RECT area = {0, 0, 400, 20};
  EXPECT_EQ(1, obj.CalcTimeAxisMarks(&dc, &key, &font, area, area, 0, TRUE));
  EXPECT_EQ(2, obj.GetAxisLevel());
  std::vector<std::pair<int, std::string>> labels;
  for (const CTAObj::AxisLabel& l : obj.GetAxisLabels()) labels.push_back({l.x, static_cast<LPCSTR>(l.text)});
  // "10:00" stands too close before the next day's label, which shows the date and takes its place.
  EXPECT_EQ((std::vector<std::pair<int, std::string>>{{3, "5/30  09:01"}, {243, "5/31  09:01"}}), labels);
  struct Fmt {
    int step;
    BOOL date;
    const char* text;
  } fmts[] = {{0, FALSE, "2024/05"}, {1, TRUE, "5/31"}, {4, FALSE, "09:01"}, {6, TRUE, "5/31  09:01"}, {7, TRUE, ""}};
  GoxHistData r;
  std::memset(&r, 0, sizeof(r));
  r.nDate = 20240531;
  r.nTime = 90100;
  for (const Fmt& f : fmts) EXPECT_STREQ(f.text, CTAObj::FormatTimeAxisLabel(r, f.date, f.step)) << f.step;
}

TEST_F(TAPaintTest, CursorLabels) {
  sub.push_back(CreateTAIndicator(&obj, 1002, 1, 3, 0, 0, ""));
  Load({Bar(20240527, 1000, 1400, 800, 1200), Bar(20240528, 1200, 1300, 900, 1000),
        Bar(20240529, 1000, 1600, 1000, 1500)},
       4);
  Canvas(50, 60);
  RECT sub1 = {0, 20, 50, 60};
  obj.DrawSubChart(&dc, &key, &mode, sub1, sub1, sub1, FALSE, TRUE, 0, 1002, 0, 0, 3, kFrame, &font, 1);
  // The stochastic's axis: of 0, 50 and 100 only the middle is labelled, with a dotted grid line.
  auto* kd = dynamic_cast<CTAIndFormula*>(obj.GetSubTA()[0].get());
  ASSERT_TRUE(kd);
  ASSERT_EQ(1u, kd->GetScaleLabels().size());
  EXPECT_EQ(40, kd->GetScaleLabels()[0].y);
  EXPECT_STREQ("50", kd->GetScaleLabels()[0].text);
  std::string grid;
  for (int x = 1; x < 49; x++) grid += Letter(dc.GetPixel(x, 40));
  EXPECT_NE(std::string::npos, grid.find(':'));
  obj.SetAreaDecimals(0, 2);
  struct Case {
    int bar;
    double value;
    int area;
    const char* valueText;
    const char* dateText;
    int y, dateX;
  } cases[] = {
      {0, 1200.0, 0, "12.00", "2024/05/27", 10, 5},  // the main range is 1624 to 776
      {2, 1500.0, 0, "15.00", "2024/05/29", 3, 25},
      // The indicator's own range, 0 to 100, read as its axis reads it: a decimal more than
      // its labels' step of 25 has.
      {1, 50.0, 1, "50.0", "2024/05/28", 40, 15},
  };
  for (const Case& c : cases) {
    CString vt, dt;
    POINT vp = {-1, -1}, dp = {-1, -1};
    RECT r = c.area == 0 ? RECT{0, 0, 40, 20} : RECT{0, 20, 40, 60};
    obj.CalcCursorLabels(&key, &dc, c.bar, c.value, c.area, r, 45, 60, &font, &vt, &dt, &vp, &dp, FALSE);
    EXPECT_STREQ(c.valueText, vt) << c.bar;
    EXPECT_STREQ(c.dateText, dt) << c.bar;
    EXPECT_EQ(45, vp.x);
    EXPECT_EQ(c.y, vp.y) << c.bar;
    EXPECT_EQ(c.dateX, dp.x) << c.bar;
    EXPECT_EQ(62, dp.y);
  }
  CString vt = "kept";
  obj.CalcCursorLabels(&key, &dc, 3, 1.0, 0, {0, 0, 40, 20}, 45, 60, &font, &vt, nullptr, nullptr, nullptr, FALSE);
  EXPECT_STREQ("kept", vt);  // no bar at that offset
  // The value of an area for the drawing tools: the main chart in the price, a sub-chart as its
  // axis reads it, no text for an area the chart does not have.
  const struct {
    int area;
    double value;
    BOOL ok;
    const char* text;
  } areas[] = {{0, 1234.0, TRUE, "12.34"}, {1, 75.0, TRUE, "75.0"}, {2, 1.0, FALSE, ""}, {-1, 1.0, FALSE, ""}};
  for (const auto& a : areas) {
    CString text;
    EXPECT_EQ(a.ok, obj.FormatAreaValue(&key, a.area, a.value, &text)) << a.area;
    EXPECT_STREQ(a.text, text) << a.area;
  }
  CString text;
  EXPECT_FALSE(obj.FormatAreaValue(nullptr, 0, 1.0, &text));
}

// The moving averages share the first title line, the band starts the second; a title that
// would pass the right limit is not painted.
TEST_F(TAPaintTest, MainChartTitleLines) {
  main.push_back(CreateTAIndicator(&obj, 3001, 1, 2, 0, 0, ""));
  main.push_back(CreateTAIndicator(&obj, 3002, 1, 3, 0, 0, ""));
  main.push_back(CreateTAIndicatorEx(&obj, 3009, 1, 2, 200, 200, 1, ""));
  Load({Bar(20240527, 10, 14, 8, 12), Bar(20240528, 12, 13, 9, 10), Bar(20240529, 10, 16, 10, 15),
        Bar(20240530, 15, 15, 11, 12)},
       4);
  mode.SetFontSize(12);
  mode.SetTextFontFace("Arial");
  mode.SetDigitFontFace("Arial");
  Canvas(400, 80);
  const RECT area = {0, 0, 400, 80};
  RECT titles = {};
  obj.CalcMainChartTATitle(&dc, &key, &mode, area, 2, &titles);
  const auto& ma5 = obj.GetMainTA()[0]->GetTitleItems();
  const auto& ma10 = obj.GetMainTA()[1]->GetTitleItems();
  const auto& band = obj.GetMainTA()[2]->GetTitleItems();
  ASSERT_FALSE(ma5.empty());
  ASSERT_EQ(3u, band.size());
  const int h = ma5[0].rect.bottom - ma5[0].rect.top;
  ASSERT_GT(h, 0);
  EXPECT_EQ(2, ma5[0].rect.left);
  EXPECT_EQ(2, ma5[0].rect.top);
  EXPECT_EQ(2, ma10[0].rect.top);
  EXPECT_GT(ma10[0].rect.left, ma5[0].rect.right);
  EXPECT_EQ(2 + h + 2, band[0].rect.top);
  EXPECT_EQ(2, band[0].rect.left);
  EXPECT_LT(band[0].rect.right, band[1].rect.left);
  // The value of the newest bar, in price units with the tick's decimals.
  EXPECT_STREQ("0.14", ma5[0].value);  // (15 + 12) / 2 = 13.5 hundredths, cut to 0.14
  EXPECT_EQ(titles.left, obj.GetTitleRect(0).left);
  EXPECT_EQ(band[2].rect.right, std::max(titles.right, band[2].rect.right));

  // Painted up to the first band only: colour 216 (the first average) appears, and nothing past
  // the limit.
  const int limit = band[1].rect.left;
  obj.DrawTATitles(&dc, &key, &mode, 0, limit, 2);
  int first = 0, beyond = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 400; ++x) {
      const COLORREF c = dc.GetPixel(x, y);
      if (c == RGB(200, 100, 0)) ++first;
      if (x >= limit && y >= band[0].rect.top && c != RGB(255, 255, 255)) ++beyond;
    }
  EXPECT_GT(first, 0);
  EXPECT_EQ(0, beyond);

  // A sub-chart slot without an indicator gets an empty title union.
  RECT sub = {1, 1, 1, 1};
  obj.CalcSubChartTATitleRect(&dc, &key, &mode, {0, 40, 400, 80}, 1, 2, &sub);
  EXPECT_EQ(0, sub.right - sub.left);
}

// While the program logs its performance, a sub-chart's title pass logs its series look-up and
// its layout when either is slow, with the symbol, the slot and the indicator's name.
TEST_F(TAPaintTest, SlowSubChartTitleStepsAreLoggedWhilePerformanceIsLogged) {
  sub.push_back(CreateTAIndicator(&obj, 2001, 1, 2, 0, 0, ""));
  Load({Bar(20240527, 10, 14, 8, 12), Bar(20240528, 12, 13, 9, 10)}, 2);
  mode.SetFontSize(12);
  mode.SetTextFontFace("Arial");
  mode.SetDigitFontFace("Arial");
  Canvas(400, 80);
  std::string dir = GetDataRoot() + "/timingXXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  CGoxLog log((dir + "/log").c_str(), "TitleTiming", "TT", FALSE, TRUE);
  struct Host : IPaintHost {
    CGoxLog* log = nullptr;
    BOOL perf = FALSE;
    CGoxLog* GetAppLog() override { return log; }
    BOOL IsPerformanceLogging() override { return perf; }
  } host;
  host.log = &log;
  SetPaintHost(&host);
  CPaintStepTimer::LimitOverride() = -1;  // every step counts as slow: the switch alone decides
  RECT titles = {};
  obj.CalcSubChartTATitleRect(&dc, &key, &mode, {0, 40, 400, 80}, 1, 2, &titles);
  host.perf = TRUE;
  obj.CalcSubChartTATitleRect(&dc, &key, &mode, {0, 40, 400, 80}, 1, 2, &titles);
  CPaintStepTimer::LimitOverride() = -2;
  SetPaintHost(nullptr);
  log.Flush();
  std::ifstream in(dir + "/log/TitleTiming.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (line.find("TAObj CalcSubChartTATitleRect") != std::string::npos) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u) << "the look-up and the layout, and nothing while switched off";
  EXPECT_NE(lines[0].find("[2330.TW]TAObj CalcSubChartTATitleRect0("), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(") GetFitHistData over elapse(["), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find(") over elapse(["), std::string::npos) << lines[1];
  EXPECT_EQ(lines[1].find("GetFitHistData"), std::string::npos) << lines[1];
}

TEST_F(TAPaintTest, InspectorGroupsForTheAnchoredBar) {
  main.push_back(CreateTAIndicator(&obj, 3001, 1, 2, 0, 0, ""));
  sub.push_back(CreateTAIndicator(&obj, 2001, 1, 2, 0, 0, ""));
  Load({Bar(20240527, 10, 14, 8, 12), Bar(20240528, 12, 13, 9, 10), Bar(20240529, 10, 16, 10, 15),
        Bar(20240530, 15, 15, 11, 12)},
       4);
  const std::string lang = GetResourceLanguage();
  SetResourceLanguage("en");
  auto values = [](const CInspectGroup& g) {
    std::string s;
    for (const CInspectLine& l : g) (((s += l.label.GetString()) += "=") += l.value.GetString()) += ";";
    return s;
  };
  // The date line is labelled with the chart's date-or-time word.
  CString dateLabel;
  ASSERT_TRUE(dateLabel.LoadString(39003));
  struct Case {
    int offset, date;
    const char* price;
  } cases[] = {
      {1, 20240528, "=2024/05/28;O=0.12;H=0.13;L=0.09;C=0.10;Chg=-0.02;"},
      {0, 20240527, "=2024/05/27;O=0.10;H=0.14;L=0.08;C=0.12;Chg=--;"},
      // A bar that is not loaded keeps the anchor's date and has no prices.
      {2, 20230101, "=2023/01/01;O=--;H=--;L=--;C=--;Chg=--;"},
  };
  for (const Case& c : cases) {
    CToolAnchor anchor;
    anchor.barOffset = c.offset;
    anchor.date = c.date;
    std::vector<CInspectGroup> groups;
    const int n = obj.GetInspectorLines(&key, 0, anchor, &groups, 1);
    ASSERT_EQ(3u, groups.size()) << c.date;
    ASSERT_EQ(7u, groups[0].size());
    const std::string want = std::string(dateLabel.GetString()) + c.price;
    EXPECT_EQ(want, values(groups[0]).substr(0, want.size())) << c.date;
    EXPECT_EQ(CString("Vol"), groups[0][6].label);
    ASSERT_EQ(1u, groups[1].size());  // the average's value line
    EXPECT_EQ(CString("MA2"), groups[1][0].label);
    EXPECT_EQ(CString("Volume"), groups[2][0].label);  // the sub-chart's name heads its group
    EXPECT_EQ(n, static_cast<int>(groups[0].size() + groups[1].size() + groups[2].size()));
  }
  EXPECT_EQ(CString("0.11"), [&] {
    CToolAnchor a;
    a.barOffset = 1;
    a.date = 20240528;
    std::vector<CInspectGroup> g;
    obj.GetInspectorLines(&key, 0, a, &g, 1);
    return g[1][0].value;
  }());
  CToolAnchor before;
  before.barOffset = -1;
  std::vector<CInspectGroup> none;
  EXPECT_EQ(0, obj.GetInspectorLines(&key, 0, before, &none, 1));
  EXPECT_TRUE(none.empty());
  SetResourceLanguage(lang.c_str());
}

// The header paints its prices in the fall colour below the reference price (10.00 here); a
// narrow header keeps only the name, and without settings nothing is painted.
TEST_F(TAPaintTest, QuoteHeaderItemsFitOrEndTheLine) {
  Load({Bar(20240527, 10, 14, 8, 12), Bar(20240528, 12, 13, 9, 10), Bar(20240529, 10, 16, 10, 15),
        Bar(20240530, 15, 15, 11, 12)},
       4);
  mode.SetFontSize(12);
  mode.SetTextFontFace("Arial");
  mode.SetDigitFontFace("Arial");
  GoxHistData bars[3] = {};
  bars[0].nDate = 20240528;
  bars[0].nClose = 10;
  bars[1].nDate = 20240530;
  bars[1].nOpen = 15;
  bars[1].nHigh = 15;
  bars[1].nLow = 11;
  bars[1].nClose = 12;
  bars[1].dVolume = 10;
  bars[2].nDate = 20240529;  // earlier than record 1: record 1 is shown
  Canvas(600, 20);
  auto count = [&](COLORREF c, int width) {
    int n = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < width; ++x)
        if (dc.GetPixel(x, y) == c) ++n;
    return n;
  };
  obj.DrawQuoteHeader(&dc, &key, bars, {0, 0, 600, 20}, FALSE, RGB(0, 0, 255), FALSE);
  EXPECT_GT(count(RGB(0, 250, 0), 600), 0);  // prices below the reference
  EXPECT_EQ(0, count(RGB(250, 0, 0), 600));
  EXPECT_EQ(CString("2330.TW"), obj.GetHeaderSymbol());
  const RECT mark = obj.GetAlertMarkRect();
  EXPECT_GT(mark.left, 2);

  dc.FillSolidRect(0, 0, 600, 20, RGB(255, 255, 255));
  obj.DrawQuoteHeader(&dc, &key, bars, {0, 0, mark.left + 20, 20}, FALSE, RGB(0, 0, 255), FALSE);
  EXPECT_EQ(0, count(RGB(0, 250, 0), 600));

  dc.FillSolidRect(0, 0, 600, 20, RGB(255, 255, 255));
  obj.SetModeData(nullptr);
  obj.DrawQuoteHeader(&dc, &key, bars, {0, 0, 600, 20}, FALSE, RGB(0, 0, 255), FALSE);
  EXPECT_EQ(600 * 20, count(RGB(255, 255, 255), 600));
  obj.SetModeData(&mode);
}

// A header price at the quote's upper limit (field 10, 11.00 here) is set on the limit's
// background on day and intraday charts; on week and month charts it is coloured by the
// comparison alone.
TEST_F(TAPaintTest, AHeaderPriceAtTheUpperLimitTakesItsBackgroundOnDayChartsOnly) {
  Load({Bar(20240530, 1000, 1100, 1000, 1100), Bar(20240531, 1100, 1100, 1050, 1100)}, 2);
  mode.SetFontSize(12);
  mode.SetTextFontFace("Arial");
  mode.SetDigitFontFace("Arial");
  ASSERT_EQ(1100, key.GetField(10));
  GoxHistData bars[3] = {};
  bars[0].nDate = 20240530;
  bars[0].nClose = 1100;
  bars[1].nDate = 20240531;
  bars[1].nOpen = bars[1].nHigh = bars[1].nClose = 1100;
  bars[1].nLow = 1050;
  Canvas(600, 20);
  const auto limitPixels = [&](int freq) {
    mode.freq = freq;
    dc.FillSolidRect(0, 0, 600, 20, RGB(255, 255, 255));
    obj.DrawQuoteHeader(&dc, &key, bars, {0, 0, 600, 20}, FALSE, RGB(0, 0, 255), FALSE);
    int n = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 600; ++x)
        if (dc.GetPixel(x, y) == RGB(0, 90, 90)) ++n;
    return n;
  };
  EXPECT_GT(limitPixels(8), 0);  // day
  EXPECT_GT(limitPixels(2), 0);  // one minute
  EXPECT_EQ(0, limitPixels(9));  // week
  EXPECT_EQ(0, limitPixels(10));  // month
  mode.freq = 8;
}

// The symbol title measures as wide as the header draws the name: the alert mark sits 2 pixels
// after it.
TEST_F(TAPaintTest, TheSymbolTitleMeasuresTheNameTheHeaderDraws) {
  struct SymbolMode : FreqMode {
    BOOL GetSymbolID(CString* out) override {
      *out = "2330.TW";
      return TRUE;
    }
  } symbolMode;
  Load({Bar(20240527, 10, 14, 8, 12), Bar(20240528, 12, 13, 9, 10)}, 2);
  symbolMode.SetFontSize(12);
  symbolMode.SetTextFontFace("Arial");
  symbolMode.SetDigitFontFace("Arial");
  obj.SetModeData(&symbolMode);
  GoxHistData bars[3] = {};
  Canvas(600, 20);
  obj.DrawQuoteHeader(&dc, &key, bars, {0, 0, 600, 20}, FALSE, RGB(0, 0, 255), FALSE);
  const RECT mark = obj.GetAlertMarkRect();
  RECT title = {5, 0, 5, 20};
  obj.MeasureSymbolTitle(&dc, &symbolMode, &title);
  EXPECT_GT(title.right, 5);
  EXPECT_EQ(5 + mark.left - 2, title.right);
  RECT untouched = {5, 0, 9, 20};
  obj.MeasureSymbolTitle(&dc, nullptr, &untouched);
  EXPECT_EQ(9, untouched.right);
  obj.SetModeData(&mode);
}

TEST(TADuel, FindBarByPeriod) {
  const std::vector<std::pair<int, int>> dates = {{20240603, 90000}, {20240604, 90100}, {0, 0},
                                                  {20240607, 93000}, {20240701, 90000}, {20240702, 90100}};
  struct Case {
    int freq, date, time, found;
  } cases[] = {
      {8, 20240604, 0, 1},      {11, 20240605, 0, -1},   {9, 20240605, 0, 3},   // Mon 3rd .. Fri 7th: the last
      {12, 20240630, 0, 5},  // weeks run Sunday to Saturday    {10, 20240715, 0, 5},    {13, 20240615, 0, 3},
      {2, 20240604, 90145, 1},  {2, 20240604, 90200, -1}, {8, 0, 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.found, FindBarByPeriod(dates, 0, 5, c.date, c.time, c.freq, 6)) << c.freq << " " << c.date;
  EXPECT_EQ(-1, FindBarByPeriod({}, 0, 5, 20240604, 0, 8, 6));
  EXPECT_EQ(-1, FindBarByPeriod(dates, 0, 5, 20240702, 90100, 2, 5));  // beyond count
}

// A compare symbol without a bar on one of the main symbol's days has no segment across it.
TEST_F(TAPaintTest, DuelLineSkipsMissingPositions) {
  Load({Bar(20240527, 10, 14, 8, 12), Bar(20240528, 12, 13, 9, 10), Bar(20240529, 10, 16, 10, 15),
        Bar(20240530, 15, 15, 11, 12)},
       4);
  const std::vector<std::pair<int, int>> dates = {
      {20240527, 0}, {20240528, 0}, {20240525, 0}, {20240529, 0}, {20240530, 0}};
  Canvas(60, 40);
  const RECT area = {0, 0, 60, 40};
  double max = -1e8, min = 1e8;
  // A view reaching the newest bar takes in the quote's high (11.00); one short of it does not.
  obj.CalcDuelRange(&key, area, 4, &max, &min, TRUE);
  EXPECT_EQ(1100.0, max);
  max = -1e8;
  min = 1e8;
  obj.CalcDuelRange(&key, area, 0, &max, &min, TRUE);
  EXPECT_EQ(16.0, max);
  EXPECT_EQ(8.0, min);
  obj.DrawDuelLine(&dc, &key, dates, area, 0, 0, 4, FALSE, FALSE, -1, -1);
  const RECT plot = {1, 0, 59, 40};
  const int x1 = CTAObj::BarToX(plot, 1, 0, 4), x3 = CTAObj::BarToX(plot, 3, 0, 4);
  int line = 0, gap = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) {
      if (dc.GetPixel(x, y) != RGB(0, 255, 255)) continue;
      ++line;
      if (x > x1 + 1 && x < x3 - 1) ++gap;
    }
  EXPECT_GT(line, 0);
  EXPECT_EQ(0, gap);

  // With the marks, the high and the low row's closes are written at their points in the
  // line's colour: more of it than the line alone.
  dc.FillSolidRect(0, 0, 60, 40, RGB(255, 255, 255));
  obj.DrawDuelLine(&dc, &key, dates, area, 0, 0, 4, FALSE, TRUE, 2, 1);
  int marked = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) marked += dc.GetPixel(x, y) == RGB(0, 255, 255);
  EXPECT_GT(marked, line + 20);
  EXPECT_EQ(2, obj.GetHighBar());
  EXPECT_EQ(1, obj.GetLowBar());
}

// Extra data is aligned to the bar rows: a row without a record of its own keeps the last
// record's date and no values; a data type the library does not keep loads nothing.
TEST_F(TAPaintTest, ExtraDataAlignsToTheBars) {
  src.SetTAData(0, 23, QUOTE_FREQ_DAY, 1, "", {{20240524, 0, {5}}, {20240527, 0, {7}}, {20240529, 0, {9}}});
  Load({Bar(20240527, 10, 14, 8, 12), Bar(20240528, 12, 13, 9, 10), Bar(20240529, 10, 16, 10, 15),
        Bar(20240530, 15, 15, 11, 12)},
       4);
  int code = 0;
  ASSERT_TRUE(HalpIsTADataTypeSupported(23, 8, &code));
  EXPECT_EQ(1, code);
  EXPECT_FALSE(HalpIsTADataTypeSupported(23, 3, &code));  // no five-minute series
  ASSERT_TRUE(obj.LoadTAData(&key, 32, ""));
  CTASeriesRef s = obj.FindSeries(23, "");
  ASSERT_TRUE(s);
  EXPECT_EQ(2, s->GetStorageKind());
  const auto* r = static_cast<const TAData_1*>(s->GetData());
  struct Row {
    int date;
    double value;
  } rows[] = {{20240527, 7}, {20240527, 0}, {20240529, 9}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(rows[i].date, r[i].nDate) << i;
    EXPECT_EQ(rows[i].value, r[i].dValue[0]) << i;
  }
  // Loading again replaces the series.
  ASSERT_TRUE(obj.LoadTAData(&key, 32, ""));
  EXPECT_EQ(2, obj.GetSeriesCount());
  ASSERT_TRUE(obj.LoadTAData(&key, 33, ""));  // data type 24: not kept
  EXPECT_FALSE(obj.FindSeries(24, ""));
}

// A loaded option-figure series keeps its days from the history and its newest record follows
// the quote's figure as the chart's realtime update runs, deal after deal.
TEST_F(TAPaintTest, TheNewestOptionFigureFollowsTheQuoteLive) {
  src.SetTAData(0, 30, QUOTE_FREQ_DAY, 1, "", {{20240529, 0, {0.4}}, {20240530, 0, {0.45}}});
  Load({Bar(20240529, 10, 16, 10, 15), Bar(20240530, 15, 15, 11, 12), Bar(20240603, 12, 13, 11, 12)}, 3);
  ASSERT_TRUE(obj.LoadTAData(&key, 203, ""));
  CTASeriesRef s = obj.FindSeries(30, "");
  ASSERT_TRUE(s);
  const int newest = s->GetCountWithOffset() - 1;
  ASSERT_GE(newest, 1);
  const auto* r = static_cast<const TAData_1*>(s->GetData());
  EXPECT_DOUBLE_EQ(0.45, r[newest - 1].dValue[0]);
  for (double delta : {0.52, 0.55}) {
    src.Deal(sym, 32400, 12, 1);
    QuoteFigures f;
    f.delta = delta;
    src.Figures(sym, f);
    key.UpdateQuote();
    key.UpdateTick(1);
    ASSERT_TRUE(obj.UpdateInstantSeries(&key));
    EXPECT_EQ(20240603, r[newest].nDate);
    EXPECT_DOUBLE_EQ(delta, r[newest].dValue[0]);
    EXPECT_DOUBLE_EQ(0.45, r[newest - 1].dValue[0]) << "the days before stay";
  }
}

TEST_F(TAPaintTest, ExtraDataSearchOnAWeekChart) {
  mode.freq = 9;
  Load({Bar(20240527, 10, 14, 8, 12)}, 1);
  // Daily records; week bars dated by their last trading day.
  std::vector<char> source;
  auto add = [&source](int date, double v) {
    TAData_1 rec = {date, 0, {v}};
    const char* p = reinterpret_cast<const char*>(&rec);
    source.insert(source.end(), p, p + sizeof rec);
  };
  for (int d : {20240506, 20240508, 20240513, 20240515, 20240521, 20240522, 20240523, 20240524, 20240529, 20240531})
    add(d, d % 100);
  const int n = static_cast<int>(source.size() / sizeof(TAData_1));
  struct Case {
    int barDate, from, found, next;
  } cases[] = {
      {20240510, 0, 0, 0},  // the first record of that week
      {20240517, 2, 2, 2},
      {20240531, 4, 8, 8},  // past the five linear probes: bisection
      {20240503, 3, -1, 2},  // a week before the position: one step back
  };
  for (const Case& c : cases) {
    int pos = c.from;
    EXPECT_EQ(c.found, obj.FindTADataRecord(&key, c.barDate, source.data(), n, 16, &pos)) << c.barDate;
    EXPECT_EQ(c.next, pos) << c.barDate;
  }
  GoxHistTick* ticks = new GoxHistTick[2]();
  ticks[0] = {20240531, 20240531, 90000, 0, -2147483648.0, 1, 1050};
  ticks[1] = {20240531, 20240531, 90001, 0, 3, 2, 1055};
  GoxHistData* bars = nullptr;
  ASSERT_TRUE(CTAObj::ConvertTicks(&ticks, &bars, 2));
  EXPECT_EQ(nullptr, ticks);
  EXPECT_EQ(0, bars[0].dVolume);
  EXPECT_EQ(1055, bars[1].nLow);
  EXPECT_EQ(2, bars[1].nTickValue);
  delete[] bars;
  GoxHistTick* none = new GoxHistTick[1]();
  EXPECT_FALSE(CTAObj::ConvertTicks(&none, &bars, 0));
  EXPECT_EQ(nullptr, none);
}

TEST_F(TAPaintTest, AnchorsFollowTheBars) {
  Load({Bar(20240527, 10, 14, 8, 12), Bar(20240528, 12, 13, 9, 10), Bar(20240529, 10, 16, 10, 15),
        Bar(20240530, 15, 15, 11, 12)},
       4);
  const RECT area = {0, 0, 62, 32};
  const RECT plot = TAPlotRect(area, 0);
  CToolAnchor a;
  BOOL past = FALSE;
  ASSERT_TRUE(obj.PointToAnchor(&key, 0, area, 0, FALSE, {70, -50}, &a, &past));
  EXPECT_TRUE(past);
  EXPECT_EQ(3, a.barOffset);
  EXPECT_EQ(20240530, a.date);
  EXPECT_EQ(12, a.close);
  EXPECT_EQ(obj.GetAreaMax(0), a.value);  // clamped into the range
  ASSERT_TRUE(obj.PointToAnchor(&key, 0, area, 0, FALSE, {-5, 16}, &a, &past));
  EXPECT_FALSE(past);
  EXPECT_EQ(0, a.barOffset);
  const int x1 = CTAObj::BarToX(plot, 1, 0, 3);
  ASSERT_TRUE(obj.PointToAnchor(&key, 0, area, 0, FALSE, {x1, 16}, &a, &past));
  EXPECT_EQ(1, a.barOffset);
  EXPECT_EQ(20240528, a.date);
  POINT pt = {-1, -1};
  ASSERT_TRUE(obj.AnchorToPoint(0, area, 0, &pt, a, FALSE));
  EXPECT_EQ(x1, pt.x);
  EXPECT_NEAR(16, pt.y, 1);
  EXPECT_FALSE(obj.AnchorToPoint(1, area, 0, &pt, a, FALSE));  // no sub-chart indicator
  EXPECT_TRUE(obj.HasBarAt(&key, a));

  CToolAnchor r;
  BOOL inside = TRUE;
  ASSERT_TRUE(obj.ResolveAnchor(&key, FALSE, 20240529, 0, 13.0, &r, &inside));
  EXPECT_EQ(2, r.barOffset);
  EXPECT_EQ(16, r.high);
  EXPECT_TRUE(inside);
  CToolAnchor kept = r;
  ASSERT_TRUE(obj.ResolveAnchor(&key, TRUE, 20240601, 0, 13.0, &r, &inside));
  EXPECT_FALSE(inside);
  EXPECT_TRUE(kept == r);
  kept.date = 20240601;
  EXPECT_FALSE(obj.HasBarAt(&key, kept));
  POINT ap = {};
  int flag = -1;
  EXPECT_FALSE(obj.AnchorToAreaPoint(0, area, 0, 0, 3, -1, 13.0, &ap, &flag, FALSE));
  EXPECT_EQ(0, flag);
  ASSERT_TRUE(obj.AnchorToAreaPoint(0, area, 0, 0, 3, 1, 13.0, &ap, &flag, FALSE));
  EXPECT_EQ(x1, ap.x);
  EXPECT_EQ(1, flag);
  int bd = 0, bt = -1;
  ASSERT_TRUE(obj.GetBarDateTime(&key, 5, 7, &bd, &bt));  // two bars on from the first
  EXPECT_EQ(20240529, bd);
  EXPECT_FALSE(obj.GetBarDateTime(&key, 0, 3, &bd, &bt));  // the newest bar in view
  RECT dr = {};
  ASSERT_TRUE(obj.GetAreaDateRange(area, 0, &dr));
  EXPECT_EQ(CTAObj::BarToX(plot, 0, 0, 3), dr.left);
  EXPECT_EQ(CTAObj::BarToX(plot, 3, 0, 3), dr.right);
  int close = 0, date = 0, time = -1;
  ASSERT_TRUE(obj.GetEdgeBar(&key, &close, &date, &time, TRUE));
  EXPECT_EQ(12, close);
  EXPECT_EQ(20240530, date);
  EXPECT_EQ(0, time);
}

TEST_F(TAPaintTest, EdgeValueOfASubChart) {
  sub.push_back(CreateTAIndicator(&obj, 2001, 1, 2, 0, 0, ""));
  Load({Bar(20240527, 10, 14, 8, 12), Bar(20240528, 12, 13, 9, 10), Bar(20240529, 10, 16, 10, 15),
        Bar(20240530, 15, 15, 11, 12)},
       4);
  double v = -1;
  int date = 0, time = -1;
  ASSERT_TRUE(obj.GetEdgeValue(&key, 0, &v, &date, &time, TRUE));
  EXPECT_EQ(20240530, date);
  EXPECT_EQ(10.0, v);  // the newest bar's volume
  ASSERT_TRUE(obj.GetEdgeValue(&key, 0, &v, &date, &time, FALSE));
  EXPECT_EQ(20240527, date);
  EXPECT_FALSE(obj.GetEdgeValue(&key, 1, &v, &date, &time, TRUE));
}

// With K-line settings the index names the settings' slot: its indicator is found by the slot's
// kind, not by the place in the list of shown sub-charts.
TEST_F(TAPaintTest, EdgeValueOfASubChartSlotIsTheSlotsOwnIndicators) {
  sub.push_back(CreateTAIndicator(&obj, 2001, 1, 2, 0, 0, ""));
  sub.push_back(CreateTAIndicator(&obj, 2001, 1, 2, 0, 0, ""));
  Load({Bar(20240527, 10, 14, 8, 12), Bar(20240528, 12, 13, 9, 10), Bar(20240529, 10, 16, 10, 15),
        Bar(20240530, 15, 15, 11, 12)},
       4);
  double plain = -1;
  int date = 0, time = -1;
  ASSERT_TRUE(obj.GetEdgeValue(&key, 1, &plain, &date, &time, TRUE));
  EXPECT_EQ(10.0, plain);
  CKChartModeData settings;
  settings.SetFreq(8);
  struct {
    int kind;
    double value;
  } cases[] = {{2001, 10.0}, {1001, 0.0}};  // a slot of another kind has no value here
  for (const auto& c : cases) {
    settings.GetSubChartSetting(8, 1)->SetKind(1, c.kind);
    obj.SetModeData(&settings);
    double v = -1;
    ASSERT_TRUE(obj.GetEdgeValue(&key, 1, &v, &date, &time, TRUE)) << c.kind;
    EXPECT_EQ(c.value, v) << c.kind;
    EXPECT_EQ(20240530, date);
  }
}

TEST_F(TAPaintTest, ArrowKeysStepTheAnchor) {
  Load({Bar(20240527, 10, 14, 8, 12), Bar(20240528, 12, 13, 9, 10), Bar(20240529, 10, 16, 10, 15),
        Bar(20240530, 15, 15, 11, 12)},
       4);
  const RECT area = {0, 0, 62, 32};
  CToolAnchor a;
  ASSERT_TRUE(obj.ResolveAnchor(&key, TRUE, 20240528, 0, 11.0, &a, nullptr));
  CToolAnchor out;
  BOOL last = FALSE, bottom = FALSE, top = FALSE;
  int kind = -1, next = -1;
  ASSERT_TRUE(obj.StepAnchor(&key, 0, 2, area, a, &out, 1, 0, &last, &kind, &next, &bottom, &top, FALSE));
  EXPECT_EQ(2, kind);
  EXPECT_EQ(2, out.barOffset);
  EXPECT_EQ(15.0, out.value);  // the new bar's close
  EXPECT_FALSE(last);
  const CToolAnchor second = out;
  ASSERT_TRUE(obj.StepAnchor(&key, 0, 2, area, second, &out, 1, 0, &last, &kind, &next, &bottom, &top, FALSE));
  EXPECT_TRUE(last);
  CToolAnchor end = out;
  ASSERT_TRUE(obj.StepAnchor(&key, 0, 2, area, end, &out, 1, 0, &last, &kind, &next, &bottom, &top, FALSE));
  EXPECT_EQ(1, kind);  // already on the last bar
  EXPECT_TRUE(out == end);
  // Down past the bottom of the main chart proposes the next area.
  ASSERT_TRUE(obj.StepAnchor(&key, 0, 2, area, end, &out, 0, 100, &last, &kind, &next, &bottom, &top, FALSE));
  EXPECT_TRUE(bottom);
  EXPECT_EQ(1, next);
  EXPECT_GE(out.value, obj.GetAreaMin(0));
  EXPECT_LT(out.value, end.value);
}

// A dragged tool point moves by the bars and values between the press and the mouse; at the
// ends of the scroll range it stops on the limit bar.
TEST_F(TAPaintTest, DraggingAToolPoint) {
  Load({Bar(20240527, 10, 14, 8, 12), Bar(20240528, 12, 13, 9, 10), Bar(20240529, 10, 16, 10, 15),
        Bar(20240530, 15, 15, 11, 12)},
       4);
  const RECT area = {0, 0, 62, 32};  // four slots of 15 pixels from x = 1
  struct Case {
    int offset, fromX, toX, scrollMax;
    BOOL inside;
    int newOffset, kind;
    BOOL atLast;
  } cases[] = {
      {1, 23, 38, 3, TRUE, 2, 2, FALSE},   // one bar right
      {1, 23, 53, 3, TRUE, 3, 2, TRUE},    // onto the last bar
      {3, 53, 60, 3, TRUE, 3, 2, TRUE},    // within the bar: nothing moves
      {3, 46, 61, 3, FALSE, 3, 2, TRUE},   // past the newest bar: held there, a plain move
      {0, 16, 1, 3, FALSE, 0, 2, FALSE},   // before the oldest bar: likewise
      {1, 23, 53, 2, FALSE, 2, 2, TRUE},   // the scroll range ends before the last bar
  };
  for (const Case& c : cases) {
    CToolAnchor drag, out;
    drag.barOffset = c.offset;
    drag.value = 12.0;
    POINT current = {c.toX, 16};
    BOOL atLast = FALSE, bottom = FALSE, top = FALSE;
    int kind = -1, next = -1;
    EXPECT_EQ(c.inside, obj.DragAnchor(0, c.scrollMax, area, 0, drag, &out, POINT{c.fromX, 16}, &current, &atLast,
                                       &kind, &next, &bottom, &top, FALSE))
        << c.fromX << ">" << c.toX;
    EXPECT_EQ(c.newOffset, out.barOffset) << c.fromX << ">" << c.toX;
    EXPECT_EQ(c.kind, kind) << c.fromX << ">" << c.toX;
    EXPECT_EQ(c.atLast, atLast) << c.fromX << ">" << c.toX;
    EXPECT_EQ(12.0, out.value);
    if (!c.inside) {
      EXPECT_EQ(CTAObj::BarToX(TAPlotRect(area, 0), c.newOffset, 0, 3), current.x);
    }
  }
  // Up by 8 pixels raises the value by what 8 pixels are worth on the main chart.
  CToolAnchor drag, out;
  drag.barOffset = 1;
  drag.value = 12.0;
  POINT current = {23, 8};
  int kind = -1;
  ASSERT_TRUE(obj.DragAnchor(0, 3, area, 0, drag, &out, POINT{23, 16}, &current, nullptr, &kind, nullptr, nullptr,
                             nullptr, FALSE));
  const RECT plot = TAPlotRect(area, 0);
  const double step = CTAObj::YToValue(plot, 8, obj.GetAreaMax(0), obj.GetAreaMin(0), FALSE) -
                      CTAObj::YToValue(plot, 16, obj.GetAreaMax(0), obj.GetAreaMin(0), FALSE);
  EXPECT_GT(step, 0.0);
  EXPECT_DOUBLE_EQ(12.0 + step, out.value);
}

// The inspector's own find mode colours the bar's values; the date and the time keep the text
// colour.
TEST_F(TAPaintTest, TheInspectorsFindModeLeavesTheDateAndTimeInTheTextColour) {
  mode.freq = 2;
  std::vector<QuoteBar> bars;
  for (int i = 0; i < 3; ++i) {
    QuoteBar b = Bar(20240531, 10, 14, 8, 12 + i);
    b.time = 132100 + i * 100;
    bars.push_back(b);
  }
  Load(bars, 3, QUOTE_FREQ_MIN1);
  CToolAnchor a;
  ASSERT_TRUE(obj.ResolveAnchor(&key, TRUE, 20240531, 132200, 1100.0, &a, nullptr));
  for (int option : {0, 1}) {
    std::vector<CInspectLine> lines;
    ASSERT_EQ(10, obj.AddMainCursorLines(&key, obj.GetKSeries().get(), 0, a, &lines, option, 4)) << option;
    EXPECT_EQ(CString("13:22:00"), lines[1].value);
    EXPECT_EQ(RGB(0, 0, 255), lines[0].color) << option;
    EXPECT_EQ(RGB(0, 0, 255), lines[1].color) << option;
    for (size_t i = 2; i < lines.size(); ++i)
      EXPECT_EQ(option ? RGB(0, 255, 255) : RGB(255, 255, 0), lines[i].color) << option << " " << i;
  }
}

// A minute chart's bar tip tells the bar's day of the month and minute; an anchor past the newest
// bar describes the newest, one before the bars in memory describes nothing.
TEST_F(TAPaintTest, AMinuteBarTipTellsTheDayAndMinuteOfItsBar) {
  mode.freq = 2;
  std::vector<QuoteBar> bars;
  for (int i = 0; i < 3; ++i) {
    QuoteBar b = Bar(20240531, 10, 14, 8, 12 + i);
    b.time = 132100 + i * 100;
    bars.push_back(b);
  }
  Load(bars, 3, QUOTE_FREQ_MIN1);
  const std::string lang = GetResourceLanguage();
  SetResourceLanguage("en");
  CToolAnchor a;
  ASSERT_TRUE(obj.ResolveAnchor(&key, TRUE, 20240531, 132200, 1100.0, &a, nullptr));
  struct Case {
    int offset;
    const char* starts;
  } cases[] = {{a.barOffset, "TSMC 31 13:22 O "}, {a.barOffset + 40, "TSMC 31 13:23 O "}, {-1000, ""}};
  for (const Case& c : cases) {
    CToolAnchor at = a;
    at.barOffset = c.offset;
    CString tip;
    obj.FormatBarTip(&key, at, &tip);
    if (*c.starts == '\0') EXPECT_TRUE(tip.IsEmpty()) << tip.GetString();
    else EXPECT_EQ(0, std::string(tip.GetString()).rfind(c.starts, 0)) << c.offset << " " << tip.GetString();
  }
  SetResourceLanguage(lang.c_str());
}

// The inspector tool's lines and the bar tip of the anchor's bar.
TEST_F(TAPaintTest, CursorTextLinesAndTheBarTip) {
  main.push_back(CreateTAIndicator(&obj, 3001, 1, 2, 0, 0, ""));
  sub.push_back(CreateTAIndicator(&obj, 2001, 1, 2, 0, 0, ""));
  Load({Bar(20240527, 10, 14, 8, 12), Bar(20240528, 12, 13, 9, 10), Bar(20240529, 10, 16, 10, 15),
        Bar(20240530, 15, 15, 11, 12)},
       4);
  const std::string lang = GetResourceLanguage();
  SetResourceLanguage("en");
  auto text = [](const std::vector<CInspectLine>& lines, size_t from, size_t count) {
    std::string s;
    for (size_t i = from; i < from + count && i < lines.size(); ++i)
      (((s += lines[i].label.GetString()) += "=") += lines[i].value.GetString()) += ";";
    return s;
  };
  CToolAnchor a;
  ASSERT_TRUE(obj.ResolveAnchor(&key, TRUE, 20240528, 0, 1100.0, &a, nullptr));
  std::vector<CInspectLine> lines;
  EXPECT_EQ(9, obj.AddMainCursorLines(&key, obj.GetKSeries().get(), 0, a, &lines, 0, 0));
  CString dateLabel;
  ASSERT_TRUE(dateLabel.LoadString(39003));
  EXPECT_EQ(std::string(dateLabel.GetString()) + "=2024/05/28;Name=TSMC;O=0.12;H=0.13;L=0.09;C=0.10;Chg=-0.02;Chg%=-16.67%;",
            text(lines, 0, 8));
  EXPECT_EQ(CString("Value"), lines[8].label);
  // A sub-chart anchor has no price value line; the first bar has no change.
  lines.clear();
  CToolAnchor first;
  ASSERT_TRUE(obj.ResolveAnchor(&key, TRUE, 20240527, 0, 5.0, &first, nullptr));
  EXPECT_EQ(8, obj.AddMainCursorLines(&key, obj.GetKSeries().get(), 1, first, &lines, 0, 0));
  EXPECT_EQ("Chg=--;Chg%=--;", text(lines, 6, 2));
  // With the indicators: the average's line, the volume's lines, then the value at the cursor
  // of the anchor's sub-chart.
  lines.clear();
  const int n = obj.GetInspectorText(&key, 1, a, &lines, 1, 5);
  EXPECT_EQ(static_cast<int>(lines.size()), n);
  ASSERT_GT(n, 10);
  EXPECT_EQ(CString("MA2"), lines[8].label);
  EXPECT_EQ(CString("Value"), lines.back().label);
  CToolAnchor before;
  before.barOffset = -1;
  EXPECT_EQ(0, obj.GetInspectorText(&key, 0, before, &lines, 1, 5));
  CString tip;
  obj.FormatBarTip(&key, a, &tip);
  EXPECT_EQ(0, std::string(tip.GetString()).rfind("TSMC 2024/05/28 O 0.12 H 0.13 L 0.09 C 0.10 V ", 0))
      << tip.GetString();
  SetResourceLanguage(lang.c_str());
}

// The two-symbol chart's separators come from its own view dates.
TEST_F(TAPaintTest, DuelSeparatorsFollowTheViewDates) {
  Load({Bar(20240527, 10, 14, 8, 12), Bar(20240528, 12, 13, 9, 10)}, 4);
  Canvas(402, 32);
  const std::vector<std::pair<int, int>> dates = {{20231228, 0}, {20231229, 0}, {20240102, 0}, {20240103, 0}};
  // A reserve of 10 narrows the plot by 6 pixels on each side.
  obj.CalcDuelPeriodSeparators(&dc, &key, dates, {0, 0, 402, 32}, 0, 4, 10);
  ASSERT_EQ(2u, obj.GetSeparatorX().size());
  EXPECT_EQ(CString("2023/12"), obj.GetSeparatorText()[0]);
  EXPECT_EQ(CString("2024/01"), obj.GetSeparatorText()[1]);
  EXPECT_EQ(CTAObj::BarToX({6, 0, 396, 32}, 2, 0, 4), obj.GetSeparatorX()[1]);
  // An empty list leaves none.
  obj.CalcDuelPeriodSeparators(&dc, &key, {}, {0, 0, 402, 32}, 0, 4, 0);
  EXPECT_TRUE(obj.GetSeparatorX().empty());
}

}  // namespace

TEST_F(TAPaintTest, ARepaintOfTheSubChartsValueColumnDrawsItsAxis) {
  sub.push_back(CreateTAIndicator(&obj, 1002, 1, 3, 0, 0, ""));
  Load({Bar(20240527, 1000, 1400, 800, 1200), Bar(20240528, 1200, 1300, 900, 1000),
        Bar(20240529, 1000, 1600, 1000, 1500)},
       4);
  Canvas(80, 60);
  RECT area = {0, 20, 50, 60}, label = {50, 20, 80, 60};
  obj.DrawSubChart(&dc, &key, &mode, area, label, label, FALSE, TRUE, 0, 1002, 0, 0, 3, kFrame, &font, 1);
  auto* kd = dynamic_cast<CTAIndFormula*>(obj.GetSubTA()[0].get());
  ASSERT_TRUE(kd);
  ASSERT_EQ(1u, kd->GetScaleLabels().size());
  EXPECT_STREQ("50", kd->GetScaleLabels()[0].text);
}

namespace {

// The newest values label the right edge of their area while the value labels are on: the moving
// averages among the overlays only with their own switch, a sub-chart's indicator with the first.
TEST_F(TAPaintTest, ValueLabelsFollowTheirSwitches) {
  main.push_back(CreateTAIndicator(&obj, 3001, 1, 2, 0, 0, ""));
  sub.push_back(CreateTAIndicator(&obj, 1010, 1, 1, 0, 0, ""));
  Load({Bar(20240527, 10, 14, 8, 12), Bar(20240528, 12, 13, 9, 10), Bar(20240529, 10, 16, 10, 15),
        Bar(20240530, 15, 15, 11, 12)},
       4);
  Canvas(100, 80);
  const RECT area = {0, 0, 62, 32}, label = {62, 0, 100, 32}, subArea = {0, 32, 62, 80}, subLabel = {62, 32, 100, 80};
  // A label's box is filled with the chart region's background, colour 41; nothing else is.
  auto labelled = [this](const RECT& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; y++)
      for (int x = r.left; x < r.right; x++) n += dc.GetPixel(x, y) == RGB(1, 2, 3);
    return n > 0;
  };
  struct Case {
    BOOL values, ma;
    bool main, sub;
  } cases[] = {{FALSE, TRUE, false, false}, {TRUE, FALSE, false, true}, {TRUE, TRUE, true, true}};
  for (const Case& c : cases) {
    dc.FillSolidRect(0, 0, 100, 80, RGB(255, 255, 255));
    obj.DrawMainChart(&dc, &key, &mode, area, label, area, FALSE, FALSE, 1, 0, 0, 3, kFrame, &font, 1, FALSE, FALSE,
                      FALSE, c.values, c.ma);
    obj.DrawSubChart(&dc, &key, &mode, subArea, subLabel, subArea, FALSE, FALSE, 0, 1010, 0, 0, 3, kFrame, &font, 1,
                     c.values);
    EXPECT_EQ(c.main, labelled(area)) << c.values << c.ma;
    EXPECT_EQ(c.sub, labelled(subArea)) << c.values << c.ma;
  }
}

// A sub-chart's labels stand at the right edge of its whole area, not of the plot that the
// reserve width narrows: their boxes (filled with colour 41 inside a frame) end at the frame.
TEST_F(TAPaintTest, ASubChartsValueLabelsEndAtItsAreasRightEdge) {
  sub.push_back(CreateTAIndicator(&obj, 1010, 1, 1, 0, 0, ""));
  Load({Bar(20240527, 10, 14, 8, 12), Bar(20240528, 12, 13, 9, 10), Bar(20240529, 10, 16, 10, 15),
        Bar(20240530, 15, 15, 11, 12)},
       4);
  Canvas(100, 80);
  const RECT subArea = {0, 32, 62, 80}, subLabel = {62, 32, 100, 80};
  for (int reserve : {0, 10}) {
    dc.FillSolidRect(0, 0, 100, 80, RGB(255, 255, 255));
    obj.DrawSubChart(&dc, &key, &mode, subArea, subLabel, subArea, FALSE, FALSE, reserve, 1010, 0, 0, 3, kFrame, &font,
                     1, TRUE);
    int right = -1;
    for (int y = subArea.top; y < subArea.bottom; y++)
      for (int x = subArea.left; x < subArea.right; x++)
        if (dc.GetPixel(x, y) == RGB(1, 2, 3)) right = std::max(right, x);
    EXPECT_EQ(subArea.right - 2, right) << reserve;
  }
}

}  // namespace
