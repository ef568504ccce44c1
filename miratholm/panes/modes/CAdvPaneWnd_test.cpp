// The breadth pane's index reloads: a change of the index symbol itself (kind 2) takes the keys
// again and redraws the index chart while the pane is shown, and only marks it for a refresh while
// hidden; a change record of another symbol or exchange is left alone.
#include "miratholm/panes/modes/CAdvPaneWnd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/system/ExchAuth.h"
#include "miratholm/layout/settings/adv/CAdvModeData.h"
#include "miratholm/panes/modes/ModePaneTestRig.h"

namespace {

class AdvPaneTest : public modepane_test::Fixture {};

HalpNotifyRecord SymbolChange(const char* symbol, int exch) {
  HalpNotifyRecord rec;
  rec.Clear();
  char field[19];
  std::memset(field, ' ', sizeof field);
  std::memcpy(field, symbol, std::strlen(symbol));
  std::memcpy(rec.data + HALP_SYMCHANGE_SYMBOLS, field, sizeof field);
  rec.SetInt32(HALP_SYMCHANGE_COUNT, 1);
  rec.SetInt16(HALP_SYMCHANGE_EXCH, static_cast<int16_t>(exch));
  rec.SetInt32(HALP_SYMCHANGE_TYPE, 0);
  return rec;
}

}  // namespace

TEST_F(AdvPaneTest, AChangeOfTheIndexSymbolReloadsTheIndexChart) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({3}));
  Play(30);
  auto* adv = dynamic_cast<CAdvPaneWnd*>(Pane(0));
  ASSERT_NE(adv, nullptr);
  ASSERT_NE(adv->IndexKey(), nullptr);
  const int exch = adv->IndexKey()->GetExchID();
  const int points = adv->IndexPoints();
  ASSERT_GT(points, 0);
  struct Case {
    const char* symbol;
    int exch;
    bool reload;
  } cases[] = {{"2330.TW", exch, false}, {"TSE.TW", exch + 1, false}, {"TSE.TW", exch, true}};
  for (const Case& c : cases) {
    HalpNotifyRecord rec = SymbolChange(c.symbol, c.exch);
    const int before = adv->DataRepaints();
    adv->SendMessage(WM_HALP_DATANOTIFY, 2, reinterpret_cast<LPARAM>(&rec));
    EXPECT_EQ(c.reload ? before + 1 : before, adv->DataRepaints()) << c.symbol << " " << c.exch;
    ASSERT_NE(adv->IndexKey(), nullptr);
    EXPECT_EQ(points, adv->IndexPoints()) << "the same series read again";
  }
  adv->ShowWindow(SW_HIDE);
  adv->SetNeedRefresh(FALSE);
  HalpNotifyRecord rec = SymbolChange("TSE.TW", exch);
  const int before = adv->DataRepaints();
  adv->SendMessage(WM_HALP_DATANOTIFY, 2, reinterpret_cast<LPARAM>(&rec));
  EXPECT_EQ(before, adv->DataRepaints());
  EXPECT_TRUE(adv->NeedsRefresh());
}

namespace {

HalpNotifyRecord SeriesListChange(const char* symbol, int series) {
  HalpNotifyRecord rec;
  rec.Clear();
  std::memcpy(rec.data, symbol, std::strlen(symbol));
  rec.SetInt16(20, static_cast<int16_t>(series));
  return rec;
}

}  // namespace

// Before the open the index has dealt nothing yet.
class AdvPaneBeforeOpenTest : public AdvPaneTest {
 protected:
  AdvPaneBeforeOpenTest() { clock_.Set(SimMsFromDate(20260601, 8 * 3600)); }
};

// A change of the index's series list that leaves the index without its series starts the breadth
// history again from today's figures; while the index has them, the history stays.
static void ExpectSeriesListChange(CAdvPaneWnd* adv, bool restarts) {
  ASSERT_NE(adv, nullptr);
  ASSERT_NE(adv->IndexKey(), nullptr);
  ASSERT_EQ(adv->IndexKey()->GetTickCurrentIndex(1) > 0, !restarts);
  AdvHistoryStore& store = AdvHistoryStore::Get();
  for (int i = 0; i < 3; ++i) {
    AdvHistoryRec rec;
    rec.time = 9 * 3600 + i;
    rec.v1 = 100 + i;
    store.Put(1, i, rec);
  }
  store.Count(1) = 3;
  HalpNotifyRecord rec = SeriesListChange("TSE.TW", 1);
  adv->SendMessage(WM_HALP_DATANOTIFY, 6, reinterpret_cast<LPARAM>(&rec));
  EXPECT_EQ(store.Count(1), restarts ? 0 : 3);
  if (restarts) {
    EXPECT_EQ(adv->BreadthPoints(), 0);
  }
}

TEST_F(AdvPaneBeforeOpenTest, AnIndexWithoutItsSeriesStartsTheBreadthHistoryAgain) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({3}));
  ExpectSeriesListChange(dynamic_cast<CAdvPaneWnd*>(Pane(0)), true);
}

TEST_F(AdvPaneTest, AnIndexWithItsSeriesKeepsTheBreadthHistory) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({3}));
  ExpectSeriesListChange(dynamic_cast<CAdvPaneWnd*>(Pane(0)), false);
}

// Records older than the index's opening minute are dropped from the front of the history, but
// not while another pane has changed the history since this one last read it.
TEST_F(AdvPaneTest, RecordsBeforeTheOpeningMinuteAreDropped) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({3}));
  Play(30);
  auto* adv = dynamic_cast<CAdvPaneWnd*>(Pane(0));
  ASSERT_NE(adv, nullptr);
  ASSERT_NE(adv->IndexKey(), nullptr);
  CAdvPaneWnd::Kinds k;
  ASSERT_TRUE(CAdvPaneWnd::GetAdvSeriesKinds(adv->AdvID(), &k));
  ASSERT_GT(adv->IndexKey()->GetTickCurrentIndex(k.indexA), 0);
  ASSERT_GT(adv->IndexKey()->GetTickCurrentIndex(k.indexB), 0);
  const long first = adv->IndexKey()->GetTickField(k.indexA, 0, SF_TIME);
  ASSERT_GT(first, 120);
  const int minute = static_cast<int>(first - first % 60);
  AdvHistoryStore& store = AdvHistoryStore::Get();
  const int id = adv->AdvID();
  // Two records before the minute, then one at it, one before it again (kept: the count stops at
  // the first record that is not older) and one after.
  const int times[] = {minute - 90, minute - 1, minute, minute - 5, minute + 30};
  auto fill = [&] {
    for (int i = 0; i < 5; ++i) store.Put(id, i, {times[i], 1.0 + i, 0});
    store.Count(id) = 5;
    adv->RescaleBreadth();
  };
  fill();
  adv->DropRecordsBeforeMinute();
  ASSERT_EQ(store.Count(id), 3);
  EXPECT_EQ(store.Records(id)[0].time, minute);
  EXPECT_EQ(store.Records(id)[1].time, minute - 5);
  fill();
  store.Count(id) = 4;  // another pane wrote meanwhile
  adv->DropRecordsBeforeMinute();
  EXPECT_EQ(store.Count(id), 4);
}

// The breadth volume scale of AdvID 1 ends on a whole number of units per grid line whether the
// statistic is drawn over the index or beside it.
TEST_F(AdvPaneTest, TheVolumeScaleIsRoundedWithOrWithoutOverlap) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({3}));
  Play(30);
  auto* adv = dynamic_cast<CAdvPaneWnd*>(Pane(0));
  ASSERT_NE(adv, nullptr);
  ASSERT_EQ(adv->AdvID(), 1);
  for (int overlap : {1, 0}) {
    adv->GetAdvSettings()->SetOverlap(overlap);
    // New figures widen the ranges again from the data.
    Play(60);
    CRect rc;
    adv->GetClientRect(&rc);
    CClientDC screen(adv);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, rc.Width(), rc.Height()));
    CBitmap* old = mem.SelectObject(&bmp);
    adv->Draw(&mem);
    mem.SelectObject(old);
    const int n = adv->VolumeLines(false);
    ASSERT_GT(n, 1) << overlap;
    const double top = adv->VolumeMax(false);
    ASSERT_GT(top, 0) << overlap;
    EXPECT_EQ(static_cast<int>(top) % ((n - 1) * 5), 0) << overlap << " " << top;
    EXPECT_EQ(top, static_cast<int>(top)) << overlap;
  }
}

// Each indicator labels its grid lines in its own units.
TEST(AdvPaneAxis, EachIndicatorLabelsItsGridLinesInItsUnits) {
  const struct {
    int adv;
    bool index;
    double lo, hi;
    int k, lines;
    const char* label;
  } kCases[] = {
      {1, false, 45, 55, 1, 2, "50.0"}, {1, true, 17000, 17400, 1, 4, "17100"},
      {3, true, 0, 100, 1, 4, "25%"},   {3, false, 40, 60, 2, 4, "50.00%"},
      {7, false, 0, 30000, 1, 2, "1.50"}, {8, true, 10000, 30000, 2, 2, "3.00"},
      {9, false, 0, 900, 2, 3, "600"},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(CAdvPaneWnd::AxisLabel(c.adv, c.index, c.lo, c.hi, c.k, c.lines), c.label) << c.adv << " " << c.index;
}

// Above a volume part the price part's lowest grid line is drawn; it is not the chart's frame.
TEST_F(AdvPaneTest, ThePricePartsLowestGridLineIsDrawnAboveTheVolumePart) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({3}));
  Play(30);
  auto* adv = dynamic_cast<CAdvPaneWnd*>(Pane(0));
  ASSERT_NE(adv, nullptr);
  adv->GetAdvSettings()->SetOverlap(0);
  CRect client;
  adv->GetClientRect(&client);
  CClientDC screen(adv);
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, client.Width(), client.Height()));
  CBitmap* old = mem.SelectObject(&bmp);
  adv->Draw(&mem);
  const RECT rc = adv->BreadthChartRect();
  ASSERT_GT(adv->VolumeLines(false), 0);
  const int y = adv->LineBottom(rc);
  ASSERT_NE(y, rc.bottom);
  const COLORREF grid = adv->Color(73), back = adv->Color(20);
  // Dotted (pattern 170): from the line's first pixel every other one in the grid colour, the
  // ones between in the background's (a series crossing it hides a few).
  int dots = 0, kept = 0;
  for (int x = rc.left + 1; x < rc.right - 1; ++x) {
    const COLORREF c = mem.GetPixel(x, y);
    dots += c == grid;
    kept += c == ((x - rc.left - 1) % 2 == 0 ? grid : back);
  }
  mem.SelectObject(old);
  EXPECT_GT(dots, (rc.right - rc.left) / 4);
  EXPECT_GT(kept, (rc.right - rc.left) * 9 / 10);
}

namespace {

// The login's exchange rights, as the pane reads them.
struct RightsHost : ICommonHost {
  CString GetLoginValue(const CString& name) override { return name == "EXCHAUTH" ? exchAuth : CString(); }
  CString exchAuth;
};

}  // namespace

// The title strip takes the right to the breadth symbol's exchange: granted, the line is in the
// text colour and the two value labels in their series' colours; refused, the whole line is in
// the colour of the unauthorised.
TEST_F(AdvPaneTest, TheTitleStripShowsTheRightToTheBreadthSymbol) {
  RightsHost rights;
  SetCommonHost(&rights);
  struct Restore {
    ~Restore() {
      SetCommonHost(nullptr);
      LoadExchAuthList();
    }
  } restore;
  ASSERT_NO_FATAL_FAILURE(OpenPage({3}));
  auto* adv = dynamic_cast<CAdvPaneWnd*>(Pane(0));
  ASSERT_NE(adv, nullptr);
  AcceptWith<CAdvModeData>([](CAdvModeData& d) { d.SetAdvID(2); });
  adv->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  Play(30);
  ASSERT_EQ(adv->AdvID(), 2);
  ASSERT_NE(adv->BreadthKey(), nullptr);
  CString id;
  adv->BreadthKey()->GetID(id, 0);
  EXPECT_EQ(id, "TSEADV.TW");
  const int exch = GetSymbolExchangeId("TSEADV.TW");
  ASSERT_NE(exch, 0);
  struct Case {
    int grant;
    std::vector<int> colours;  // title, time, label 1, value 1, label 2, value 2
  } cases[] = {{exch, {21, 21, 78, 21, 75, 21}}, {exch + 1, {25, 25, 25, 25, 25, 25}}};
  for (const Case& c : cases) {
    rights.exchAuth.Format("%d", c.grant);
    LoadExchAuthList();
    std::vector<int> colours;
    for (const auto& part : adv->TitleParts()) colours.push_back(part.color);
    EXPECT_EQ(colours, c.colours) << c.grant;
  }
}
