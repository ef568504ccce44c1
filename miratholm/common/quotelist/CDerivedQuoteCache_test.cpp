#include "miratholm/common/quotelist/CDerivedQuoteCache.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "miratholm/common/quotelist/CColumnWidthTracker.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/QuoteTestSource.h"
#include "miratholm/common/text/QuoteValueText.h"

namespace {

constexpr int kNo = CDerivedQuoteItem::kNoValue;

class DerivedQuoteCacheTest : public mira::test::QuoteTest {
 protected:
  void SetUp() override {
    QuoteTest::SetUp();
    pool_.Init("cells");
    for (const char* id : {"2330.TW", "6488.TW", "TSE.TW"}) {
      ids_.Add(id);
      ASSERT_NE(nullptr, pool_.AddPoolStockKey(id));
    }
    src_.Deal(stock_, 32400, 58600, 5);
    src_.Deal(otc_, 32400, 50100, 2);
    Refresh();
    for (int i = 0; i < 3; ++i) rows_.Add(i);
    cache_.BuildForSymbols(&pool_, ids_, kFields, 6, rows_);
  }
  void Refresh() {
    MSG m;  // pushes of subscribed symbols arrive as messages of this thread
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    for (int i = 0; i < ids_.GetSize(); ++i) pool_.GetPoolStockKey(ids_[i])->UpdateQuote();
  }
  CStockKey* Row(int i) { return pool_.GetPoolStockKey(ids_[i]); }
  // Updates every row as a data notification would; the list indexes of the rows that changed.
  std::vector<int> UpdateAll(CColumnWidthTracker* tracker = nullptr, BOOL force = FALSE, int onlyField = 0) {
    Refresh();
    std::vector<int> changed;
    for (int i = 0; i < 3; ++i)
      if (cache_.UpdateFromQuote(Row(i), nullptr, -2147483648.0, i, tracker, force, onlyField)) changed.push_back(i);
    return changed;
  }
  std::vector<int> ChangedFields(int row) {
    std::vector<int> out;
    for (int f : kFields)
      if (cache_.IsCellChanged(row, f) == 1) out.push_back(f);
    return out;
  }

  static constexpr int kFields[6] = {1, 48, 49, 52, 78, 51};
  CStockkeyPoolMgr pool_;
  CStringArray ids_;
  CUIntArray rows_;
  CDerivedQuoteCache cache_;
};

TEST_F(DerivedQuoteCacheTest, BurstUpdatesOnlyTheCellsThatChangedAndTheirMarksExpire) {
  EXPECT_EQ(3, cache_.GetCount());
  CString text;
  EXPECT_EQ(58600, cache_.GetCellText(0, 48, &text));
  EXPECT_STREQ("586.00", text);
  EXPECT_EQ((std::vector<int>{}), UpdateAll());  // nothing moved since the build

  // A burst on one symbol: last price, volume, change and tick volume move; the bid cell counts
  // too, since it records the last price it was coloured against; the code stays.
  for (int i = 0; i < 20; ++i) src_.Deal(stock_, 32401 + i, 58600 + 50 * (i % 3), 1);
  EXPECT_EQ((std::vector<int>{0}), UpdateAll());
  EXPECT_EQ((std::vector<int>{48, 49, 52, 78, 51}), ChangedFields(0));
  EXPECT_EQ(1, cache_.GetCellHighlight(0, 48));
  EXPECT_EQ(0, cache_.IsCellChanged(1, 48));
  EXPECT_EQ(kNo, cache_.IsCellChanged(7, 48));

  // The marks last until one second after the update.
  const CTime now = CTime::GetCurrentTime();
  EXPECT_TRUE(cache_.ClearExpiredChanges(now - CTimeSpan(1)).empty());
  EXPECT_EQ((std::vector<int>{0}), cache_.ClearExpiredChanges(now + CTimeSpan(2)));
  EXPECT_EQ((std::vector<int>{}), ChangedFields(0));

  // onlyField re-formats that field alone; force marks the last price even when unchanged.
  src_.Deal(otc_, 32500, 50200, 1);
  EXPECT_EQ((std::vector<int>{1}), UpdateAll(nullptr, FALSE, 49));
  EXPECT_EQ((std::vector<int>{49}), ChangedFields(1));
  EXPECT_EQ((std::vector<int>{0, 1, 2}), UpdateAll(nullptr, TRUE, 48));
  EXPECT_EQ((std::vector<int>{48}), ChangedFields(0));
  EXPECT_EQ((std::vector<int>{48, 49}), ChangedFields(1));
}

// A row's update reads what its cells share (the limits, the stamps, the last price the bid is
// coloured against) from the key once for the row: after each of two deals every cell is what
// formatting its field alone gives, and a cell the deal changed has that cell's stamps.
TEST_F(DerivedQuoteCacheTest, RowUpdatesGiveEachCellWhatItsFieldAloneGives) {
  for (int price : {58750, 58450}) {
    src_.Deal(stock_, 32500, price, 2);
    src_.Deal(otc_, 32500, price - 8000, 1);
    UpdateAll();
    for (int row = 0; row < 3; ++row) {
      CDerivedQuoteEntry* entry = cache_.FindEntry(row);
      ASSERT_NE(nullptr, entry);
      for (int i = 0; i < entry->GetItemCount(); ++i) {
        const CDerivedQuoteItem& cell = *entry->GetItem(i);
        CDerivedQuoteItem alone;
        CDerivedQuoteEntry::FormatItem(Row(row), nullptr, cell.GetFieldId(), alone, CTime());
        const std::string at = std::to_string(price) + " row " + std::to_string(row) + " field " +
                               std::to_string(cell.GetFieldId());
        EXPECT_TRUE(cell.IsSameContent(alone)) << at;
        EXPECT_TRUE(cell.HasSameExtras(alone) && alone.HasSameExtras(cell)) << at;
        if (row == 0 && cell.GetFieldId() == 49) {
          EXPECT_EQ(price, cell.GetExtra(48)) << at;
        }
        if (!cell.GetValue()) continue;
        EXPECT_EQ(alone.GetStamp12(), cell.GetStamp12()) << at;
        EXPECT_EQ(alone.GetStateCode(), cell.GetStateCode()) << at;
        EXPECT_EQ(alone.GetStamp872(), cell.GetStamp872()) << at;
      }
    }
  }
}

TEST_F(DerivedQuoteCacheTest, TrackerKeepsTheLongestTextsAndWidensOnlyWhenOneGrows) {
  CColumnWidthTracker tracker;
  tracker.SetText(52, "5");
  src_.Deal(stock_, 32401, 58700, 10000);
  Refresh();
  // Each row update starts by clearing the flag, so the owner reads it after the row.
  EXPECT_TRUE(cache_.UpdateFromQuote(Row(0), nullptr, -2147483648.0, 0, &tracker, FALSE, 0));
  EXPECT_EQ(1, tracker.IsWidened());
  CString longest;
  ASSERT_TRUE(tracker.LookupText(52, longest));
  EXPECT_STREQ("10005", longest);
  src_.Deal(stock_, 32402, 58800, 1);
  Refresh();
  EXPECT_TRUE(cache_.UpdateFromQuote(Row(0), nullptr, -2147483648.0, 0, &tracker, FALSE, 0));
  EXPECT_EQ(0, tracker.IsWidened());  // "10006" is no longer than "10005"
}

// A cell filled when the list was built and unchanged since reaches the tracker at its row's
// next update, as a changed cell does, so its column widens for it too; once known it widens
// nothing more.
TEST_F(DerivedQuoteCacheTest, TrackerTakesTheTextsTheCellsWereBuiltWith) {
  auto expectKnown = [&](const CColumnWidthTracker& tracker, int row, std::vector<int> fields) {
    for (int f : fields) {
      CString built, longest;
      cache_.GetCellText(row, f, &built);
      EXPECT_TRUE(tracker.LookupText(f, longest)) << f;
      EXPECT_EQ(built, longest) << f;
    }
  };
  CColumnWidthTracker tracker;
  EXPECT_FALSE(cache_.UpdateFromQuote(Row(0), nullptr, -2147483648.0, 0, &tracker, FALSE, 0));  // nothing moved
  EXPECT_EQ(1, tracker.IsWidened());
  expectKnown(tracker, 0, std::vector<int>(std::begin(kFields), std::end(kFields)));
  EXPECT_FALSE(cache_.UpdateFromQuote(Row(0), nullptr, -2147483648.0, 0, &tracker, FALSE, 0));
  EXPECT_EQ(0, tracker.IsWidened());

  // The plain-field update and an update of one field feed it the same way.
  CColumnWidthTracker plain, one;
  EXPECT_FALSE(cache_.UpdatePlainFields(Row(1), nullptr, 1, &plain, FALSE, 0));
  EXPECT_EQ(1, plain.IsWidened());
  expectKnown(plain, 1, {1, 48});
  EXPECT_FALSE(cache_.UpdateFromQuote(Row(1), nullptr, -2147483648.0, 1, &one, FALSE, 49));
  expectKnown(one, 1, {49});
  CString none;
  EXPECT_FALSE(one.LookupText(48, none));
}

TEST_F(DerivedQuoteCacheTest, CellsWithoutDataAndSpecialResults) {
  CDerivedQuoteItem none;
  CDerivedQuoteEntry::FormatItem(nullptr, nullptr, 48, none, CTime());
  EXPECT_EQ(-1, none.GetIntValue());
  EXPECT_STREQ("--", none.GetText());
  EXPECT_EQ(-1, none.GetStamp12());
  EXPECT_EQ(-1, none.GetStateCode());

  EXPECT_EQ(nullptr, cache_.FindEntry(-1));
  EXPECT_EQ(nullptr, cache_.FindEntry(3));
  CString text = "keep";
  EXPECT_EQ(kNo, cache_.GetCellText(9, 48, &text));
  EXPECT_STREQ("keep", text);
  EXPECT_EQ(0, cache_.GetCellText(0, 999, &text));
  EXPECT_STREQ("", text);
  EXPECT_EQ(2.2250738585072014e-308, cache_.GetCellNumber(9, 52, 1000, nullptr));
  EXPECT_EQ(5.0 * 1000, cache_.GetCellNumber(0, 52, 1000, nullptr));
  EXPECT_EQ(5.0, cache_.GetCellNumber(0, 52, 0, nullptr));

  CDerivedQuoteCache empty;
  EXPECT_EQ(nullptr, empty.FindEntry(0));
}

TEST_F(DerivedQuoteCacheTest, ColumnMapsKeepTheFirstOccurrenceAndRangesSpanTheRows) {
  const int fields[] = {48, 49, 48, 50};
  cache_.BuildColumnMap(fields, 4);
  EXPECT_EQ(3, cache_.GetColumnCount());
  EXPECT_EQ(2, cache_.LookupColumn(50));
  EXPECT_EQ(-1, cache_.LookupColumn(1));

  src_.Deal(index_, 32400, 2300000, 1);
  const int withBar[] = {161};
  cache_.BuildForSymbols(&pool_, ids_, withBar, 1, rows_);
  Refresh();
  cache_.BuildForSymbols(&pool_, ids_, withBar, 1, rows_);
  cache_.RecalcChangeRange();
  EXPECT_EQ(Row(2)->GetField(79), cache_.GetChangeMax());
  EXPECT_EQ(0, cache_.GetChangeMin());
  EXPECT_FALSE(cache_.ExtendChangeRange(Row(2)));  // equal to the maximum
}

// Fields and list indexes are found alike whether small, negative or large, and a rebuild forgets
// the ones it no longer has.
TEST_F(DerivedQuoteCacheTest, ColumnsAndRowsAreFoundByAnyIdAndForgottenByARebuild) {
  const int fields[] = {70000, -5, 48, 65535, 65536};
  cache_.BuildColumnMap(fields, 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(i, cache_.LookupColumn(fields[i])) << fields[i];
  for (int f : {1, 49, -1, 69999}) EXPECT_EQ(-1, cache_.LookupColumn(f)) << f;

  CUIntArray rows;
  for (int index : {100000, -3, 1}) rows.Add(static_cast<UINT>(index));
  const int built[] = {48, 1};
  cache_.BuildForSymbols(&pool_, ids_, built, 2, rows);
  for (int index : {100000, -3, 1}) {
    const CDerivedQuoteEntry* row = cache_.FindEntry(index);
    ASSERT_NE(nullptr, row) << index;
    EXPECT_EQ(index, row->GetListIndex());
  }
  CString text;
  EXPECT_EQ(Row(1)->GetFieldStringValue(48), cache_.GetCellText(1, 48, &text));
  EXPECT_EQ(0, cache_.IsCellChanged(1, 1));
  EXPECT_EQ(0, cache_.GetCellHighlight(1, 52));  // no such column: a fresh cell
  for (int index : {0, 2, 99999, -2}) {
    EXPECT_EQ(nullptr, cache_.FindEntry(index)) << index;
    EXPECT_EQ(kNo, cache_.IsCellChanged(index, 48)) << index;
  }
  // Rebuilt without them, the earlier rows and columns are gone.
  CUIntArray only;
  only.Add(2);
  cache_.BuildForSymbols(&pool_, ids_, built + 1, 1, only);
  EXPECT_NE(nullptr, cache_.FindEntry(2));
  for (int index : {100000, -3, 1}) EXPECT_EQ(nullptr, cache_.FindEntry(index)) << index;
  EXPECT_EQ(-1, cache_.LookupColumn(48));
  EXPECT_EQ(0, cache_.LookupColumn(1));
}

}  // namespace

namespace {

class DerivedQuoteFormatTest : public mira::test::QuoteTest {
 protected:
  void Adjust(CHalpTestSource& src) override { nameless_ = src.AddSymbol("1234.TW", "", QUOTE_EXCH_TSE, 1, 1, 1000); }
  int nameless_ = 0;
};

TEST_F(DerivedQuoteFormatTest, CellsTakeTheLibrarysTextsAndRecordWhatTheyWereColouredAgainst) {
  CStockKey* key = Key("1234.TW");
  src_.Deal(nameless_, 32400, 1010, 3);
  key->UpdateQuote();
  struct Case {
    int field;
    const char* text;
  } cases[] = {{79, "+1.00%"}, {78, "+0.10"}, {48, "10.10"}, {1, "1234.TW"}};
  for (const Case& c : cases) {
    CDerivedQuoteItem cell;
    CDerivedQuoteEntry::FormatItem(key, nullptr, c.field, cell, CTime(5));
    EXPECT_STREQ(c.text, cell.GetText()) << c.field;
    EXPECT_EQ(c.field, cell.GetFieldId());
    EXPECT_EQ(CTime(5), cell.GetTime());
  }
  CDerivedQuoteItem price;
  CDerivedQuoteEntry::FormatItem(key, nullptr, 48, price, CTime());
  EXPECT_EQ(key->GetField(10), price.GetExtra(10));  // the limits it was coloured against
  EXPECT_EQ(kNo, price.GetExtra(48));                // the last price itself records no extra 48
  CDerivedQuoteItem volume;
  CDerivedQuoteEntry::FormatItem(key, nullptr, 52, volume, CTime());
  CString expect;
  FormatStockFieldValue(key, &expect, 3, 52, nullptr, 0);
  EXPECT_STREQ(expect, volume.GetText());
  EXPECT_EQ(3, volume.GetIntValue());
}

TEST_F(DerivedQuoteFormatTest, OptionChainBuildsExtendWithoutRebuildingKnownRows) {
  CStockkeyPoolMgr pool;
  pool.Init("chain");
  CStringArray ids;
  for (const char* id : {"2330.TW", "6488.TW"}) {
    ids.Add(id);
    pool.AddPoolStockKey(id);
  }
  CUIntArray fields;
  fields.Add(48);
  const int indexes[] = {10, 11, 12};
  CDerivedQuoteCache cache;
  cache.BuildForOptionChain(&pool, nullptr, ids, fields, indexes, {}, {}, TRUE, -2147483648.0);
  ASSERT_EQ(2, cache.GetCount());
  CDerivedQuoteEntry* first = cache.FindEntry(10);
  ASSERT_NE(nullptr, first);
  ids.Add("TSE.TW");
  pool.AddPoolStockKey("TSE.TW");
  cache.BuildForOptionChain(&pool, nullptr, ids, fields, indexes, {}, {}, FALSE, -2147483648.0);
  EXPECT_EQ(3, cache.GetCount());
  EXPECT_EQ(first, cache.FindEntry(10));  // refilled in place
  EXPECT_NE(nullptr, cache.FindEntry(12));
  EXPECT_TRUE(cache.HasSymbol("TSE.TW"));
  cache.BuildForOptionChain(&pool, nullptr, CStringArray(), fields, indexes, {}, {}, TRUE, -2147483648.0);
  EXPECT_EQ(3, cache.GetCount());  // no symbols: nothing happens
}

// The related columns: 66 the basis (the futures' price less the spot's, whichever of the row
// and its related contract is the futures), 217 the related contract's price; the last deal,
// else the reference.
TEST_F(DerivedQuoteFormatTest, RelatedColumnsReadTheRelatedContract) {
  CStockKey* index = Key("TSE.TW");
  CStockKey* futures = Key("FITX*1.TF");
  index->UpdateQuote();
  futures->UpdateQuote();
  struct Case {
    CStockKey* row;
    CStockKey* related;
    int field;
    const char* text;
    int value;
  };
  auto check = [](const std::vector<Case>& cases, const char* when) {
    for (const Case& c : cases) {
      CDerivedQuoteItem cell;
      CDerivedQuoteEntry::FormatItem(c.row, nullptr, c.field, cell, CTime(), c.related);
      EXPECT_STREQ(c.text, cell.GetText()) << when << " " << c.field;
      EXPECT_EQ(c.value, cell.GetIntValue()) << when << " " << c.field;
    }
  };
  // Before any deal: the reference prices (22453.67 and 22450.00).
  check({{index, futures, 66, "-3.67", -367},
         {futures, index, 66, "-3.67", -367},
         {index, futures, 217, "22450.00", 2245000},
         {futures, index, 217, "22453.67", 2245367},
         {index, nullptr, 66, "--", 2}},
        "reference");
  src_.Deal(future_, 32400, 2246000, 1);
  futures->UpdateQuote();
  check({{index, futures, 66, "6.33", 633}, {futures, index, 66, "6.33", 633}, {index, futures, 217, "22460.00", 2246000}},
        "after a deal");

  // The cache's update with the related contract marks the cell it changed.
  CStockkeyPoolMgr pool;
  pool.Init("related");
  CStringArray ids;
  ids.Add("TSE.TW");
  pool.AddPoolStockKey("TSE.TW");
  CUIntArray rows;
  rows.Add(0);
  const int fields[] = {48, 66, 217};
  CDerivedQuoteCache cache;
  cache.BuildForSymbols(&pool, ids, fields, 3, rows);
  CStockKey* row = pool.GetPoolStockKey("TSE.TW");
  row->UpdateQuote();
  EXPECT_EQ(1, cache.UpdateFromQuote(row, nullptr, futures, -2147483648.0, 0, nullptr, FALSE, 0));
  CString text;
  cache.GetCellText(0, 66, &text);
  EXPECT_STREQ("6.33", text);
  EXPECT_EQ(1, cache.IsCellChanged(0, 66));
  EXPECT_EQ(0, cache.IsCellChanged(0, 48));
  EXPECT_EQ(0, cache.UpdateFromQuote(row, nullptr, futures, -2147483648.0, 0, nullptr, FALSE, 0));
}

}  // namespace

namespace {

// A host whose realtime right for Hong Kong can be taken away: the delayed fields of its ordinary
// shares then show "--".
class RightsHost : public IPaintHost {
 public:
  BOOL IsRealTimeExchange(int) override { return realtime; }
  BOOL realtime = TRUE;
};

class DerivedQuoteMemoTest : public mira::test::QuoteTest {
 protected:
  void Adjust(CHalpTestSource& src) override {
    hkShare_ = src.AddSymbol("0011.hk", "HSB", QUOTE_EXCH_HK, QUOTE_TYPE_HKSTOCK, 2, 12000);
  }
  void SetUp() override {
    QuoteTest::SetUp();
    SetPaintHost(&host_);
    pool_.Init("memo");
    for (const char* id : {"2330.TW", "0011.hk"}) {
      ids_.Add(id);
      ASSERT_NE(nullptr, pool_.AddPoolStockKey(id));
    }
    CUIntArray rows;
    rows.Add(0);
    rows.Add(1);
    cache_.BuildForSymbols(&pool_, ids_, kFields, static_cast<int>(std::size(kFields)), rows);
  }
  void TearDown() override {
    SetPaintHost(nullptr);
    QuoteTest::TearDown();
  }
  CStockKey* Row(int i) { return pool_.GetPoolStockKey(ids_[i]); }
  void Refresh() {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    for (int i = 0; i < ids_.GetSize(); ++i) Row(i)->UpdateQuote();
  }
  // Every cell of the entry is what formatting its field alone from the key gives; a cell the
  // update at time changed carries that time and the stamps formatting alone gives.
  void ExpectAsAlone(CDerivedQuoteEntry* entry, CStockKey* key, CTime time, const std::string& when) {
    for (int i = 0; i < entry->GetItemCount(); ++i) {
      const CDerivedQuoteItem& cell = *entry->GetItem(i);
      CDerivedQuoteItem alone;
      CDerivedQuoteEntry::FormatItem(key, nullptr, cell.GetFieldId(), alone, time);
      const std::string at = when + " field " + std::to_string(cell.GetFieldId());
      EXPECT_TRUE(cell.IsSameContent(alone)) << at << ": " << cell.GetText().GetString() << " for "
                                             << alone.GetText().GetString();
      EXPECT_TRUE(cell.HasSameExtras(alone) && alone.HasSameExtras(cell)) << at;
      if (!cell.GetValue()) continue;
      EXPECT_EQ(time, cell.GetTime()) << at;
      EXPECT_EQ(alone.GetStamp12(), cell.GetStamp12()) << at;
      EXPECT_EQ(alone.GetStateCode(), cell.GetStateCode()) << at;
    }
  }

  static constexpr int kFields[] = {1, 2, 48, 78, 79, 51, 52, 7, 8, 9, 49, 13};
  int hkShare_ = 0;
  RightsHost host_;
  CStockkeyPoolMgr pool_;
  CStringArray ids_;
  CDerivedQuoteCache cache_;
};

// A row update formats a cell again only when the key values it reads moved: whatever came
// before (a price back at an earlier one, a volume that stays while the price moves), the cells
// are what each field alone gives; a setting that changes what a field shows, and the time of
// the update, reach the cells though the key did not move; a row updated from another symbol's
// key takes that symbol's texts.
TEST_F(DerivedQuoteMemoTest, RowUpdatesGiveWhatEachFieldAloneGivesWhateverCameBefore) {
  struct Step {
    int price;  // 0: no deal
    int volume;
    BOOL realtime;
  } steps[] = {{58600, 5, TRUE}, {58700, 5, TRUE}, {58600, 3, TRUE}, {58600, 3, TRUE},
               {0, 0, FALSE},    {0, 0, TRUE},     {58500, 4, TRUE}};
  int second = 0;
  for (const Step& step : steps) {
    ++second;
    if (step.price) {
      src_.Deal(stock_, 32400 + second, step.price, step.volume);
      src_.Deal(hkShare_, 32400 + second, step.price / 5, step.volume * 100);
    }
    host_.realtime = step.realtime;
    Refresh();
    const CTime time(1000 + second);
    const std::string when = "step " + std::to_string(second);
    cache_.ClearExpiredChanges(time);  // a mark left from before would read as this update's
    for (int row = 0; row < 2; ++row) {
      CDerivedQuoteEntry* entry = cache_.FindEntry(row);
      ASSERT_NE(nullptr, entry);
      entry->UpdateForQuoteList(Row(row), nullptr, -2147483648.0, nullptr, FALSE, 0, time);
      ExpectAsAlone(entry, Row(row), time, when + " row " + std::to_string(row));
    }
  }
  // The right was taken away and given back while the share's volume stood: its volume cell went
  // to "--" and back, each time marked.
  CString text;
  cache_.GetCellText(1, 51, &text);
  EXPECT_STRNE("--", text);
  host_.realtime = FALSE;
  cache_.ClearExpiredChanges(CTime(2000));
  CDerivedQuoteEntry* hk = cache_.FindEntry(1);
  EXPECT_EQ(1, hk->UpdateForQuoteList(Row(1), nullptr, -2147483648.0, nullptr, FALSE, 0, CTime(2000)));
  cache_.GetCellText(1, 51, &text);
  EXPECT_STREQ("--", text);
  EXPECT_EQ(1, cache_.IsCellChanged(1, 51));

  // Row 0 updated from the share's key, then from its own again.
  CDerivedQuoteEntry* entry = cache_.FindEntry(0);
  cache_.ClearExpiredChanges(CTime(2001));
  entry->UpdateForQuoteList(Row(1), nullptr, -2147483648.0, nullptr, FALSE, 0, CTime(2001));
  ExpectAsAlone(entry, Row(1), CTime(2001), "the share's key");
  cache_.ClearExpiredChanges(CTime(2002));
  entry->UpdateForQuoteList(Row(0), nullptr, -2147483648.0, nullptr, FALSE, 0, CTime(2002));
  ExpectAsAlone(entry, Row(0), CTime(2002), "its own key again");
}

}  // namespace

namespace {

// A cell's extras make it count as changed: each id holds its last value, every one of them
// (also past the few a cell keeps in place) is compared, and copies and moves carry them all.
TEST(DerivedQuoteItem, ExtrasAreKeptByIdComparedAllAndCopied) {
  CDerivedQuoteItem a;
  EXPECT_EQ(CDerivedQuoteItem::kNoValue, a.GetExtra(10));
  for (int id = 1; id <= 9; ++id) a.SetExtra(id * 10, id);
  a.SetExtra(30, 33);  // set again: one entry, the new value
  a.SetExtra(90, 99);
  EXPECT_EQ(33, a.GetExtra(30));
  EXPECT_EQ(99, a.GetExtra(90));
  EXPECT_EQ(CDerivedQuoteItem::kNoValue, a.GetExtra(100));
  CDerivedQuoteItem b = a;
  EXPECT_TRUE(a.HasSameExtras(b));
  for (int id : {10, 60, 80, 90}) {  // in place and past it
    CDerivedQuoteItem c = b;
    c.SetExtra(id, -1);
    EXPECT_FALSE(a.HasSameExtras(c)) << id;
    EXPECT_FALSE(c.HasSameExtras(a)) << id;
  }
  CDerivedQuoteItem fewer;
  fewer.SetExtra(20, 2);
  EXPECT_TRUE(fewer.HasSameExtras(a));  // ids only the other has are not looked at
  EXPECT_FALSE(a.HasSameExtras(fewer));
  CDerivedQuoteItem moved = std::move(b);
  EXPECT_TRUE(moved.HasSameExtras(a));
  EXPECT_TRUE(a.HasSameExtras(moved));
  b = moved;
  EXPECT_EQ(99, b.GetExtra(90));
}

}  // namespace
