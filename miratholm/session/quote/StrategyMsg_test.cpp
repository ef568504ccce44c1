/*
 * Checks the XML messages from text to value, going through the factory and GetData as a caller
 * would. One test follows a complete alert into every field of its record except the WS text. The
 * other uses tables of short messages to pin down the defaults, the types that carry no record,
 * the market notice and the plain message for an unlisted kind.
 */
#include "miratholm/session/quote/StrategyMsg.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The blanks around both halves of Time are deliberate, as they exercise the trimming; extra is
// placed just before the closing tag.
std::string Full(const std::string& extra = "") {
  return R"(<BrylMsg version="1.0" Type="1"><SensorID val="AL000001.TW"/><SensorName val="high"/>)"
         R"(<Symbol val="2330.TW"/><Time val=" 20261219 - 93005 "/><Price val="612.5"/><TotalVol val="3400"/>)"
         R"(<Vol val="12"/><Ratio val="1.5"/><RatioChange val="-0.5"/><PreClose val="600"/><Bid val="612"/>)"
         R"(<Ask val="613"/><CurrentK_Volume val="7"/><Uplimit val="660"/><Downlimit val="540"/><Msg val="up"/>)"
         R"(<BSType val="B"/><TriggerTime val="20261219-93004"/><GIndex val="4"/><WS val="1"/>)" +
         extra + "</BrylMsg>";
}

TEST(StrategyMsg, AnAlertMessageBecomesTheAlertRecord) {
  auto msg = CreateAlertCenterDataItem(Full().c_str(), 2);
  auto value = std::any_cast<StrategyStoreData::Value>(msg->GetData());
  ASSERT_EQ(value.first, 1);
  // This has to stop the test on failure, since the record is dereferenced next.
  ASSERT_NE(value.second, nullptr);
  const KelvoSymbolAlertCenterDataItem& r = *value.second;
  EXPECT_EQ(r.sensorId, "AL000001.TW");
  EXPECT_EQ(r.sensorName, "high");
  EXPECT_EQ(r.symbol, "2330.TW");
  EXPECT_EQ(r.date, 20261219);
  EXPECT_EQ(r.time, 93005);
  EXPECT_EQ(r.triggerDate, 20261219);
  EXPECT_EQ(r.triggerTime, 93004);
  // Same order as the expected values below, so the index printed on a failure identifies the
  // field.
  const double numbers[] = {r.price, r.totalVolume, r.volume, r.ratio, r.ratioChange, r.previousClose,
                            r.bid, r.ask, r.barVolume, r.upperLimit, r.lowerLimit};
  const double expected[] = {612.5, 3400, 12, 1.5, -0.5, 600, 612, 613, 7, 660, 540};
  for (int i = 0; i < 11; ++i) EXPECT_DOUBLE_EQ(numbers[i], expected[i]) << i;
  EXPECT_EQ(r.message, "up");
  EXPECT_EQ(r.buySellText, "B");
  EXPECT_EQ(r.groupIndex, 4);
  EXPECT_EQ(r.wsValue, 1);
}

TEST(StrategyMsg, MissingFieldsOtherTypesAndOtherKinds) {
  // Time "93000" has no hyphen, so the time stays 0, while "1-2" gives 2. Price "12x" gives 12,
  // and a missing price gives the marker.
  struct {
    const char* text;
    int type;
    bool record;
    double price;
    int group, ws, time;
  } cases[] = {
      {R"(<BrylMsg Type="1"><Symbol val="A"/><Time val="93000"/></BrylMsg>)", 1, true, kNoAlertNumber, 0, 0, 0},
      {R"(<BrylMsg Type="1"><Price val="12x"/><WS val="0"/><Time val="1-2"/></BrylMsg>)", 1, true, 12, 0, 0, 2},
      {R"(<BrylMsg Type="3"><Symbol val="A"/></BrylMsg>)", 3, false, 0, 0, 0, 0},
      {"not xml", 0, false, 0, 0, 0, 0},
      {R"(<Other Type="1"/>)", 0, false, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    auto value = std::any_cast<StrategyStoreData::Value>(CreateStrategyMsg(c.text, 2)->GetData());
    EXPECT_EQ(value.first, c.type) << c.text;
    ASSERT_EQ(value.second != nullptr, c.record) << c.text;
    // Without a record there are no fields to compare, so the zeros in those rows are only
    // fillers.
    if (!c.record) continue;
    EXPECT_DOUBLE_EQ(value.second->price, c.price) << c.text;
    EXPECT_EQ(value.second->groupIndex, c.group) << c.text;
    EXPECT_EQ(value.second->wsValue, c.ws) << c.text;
    EXPECT_EQ(value.second->time, c.time) << c.text;
  }
  struct {
    const char* text;
    int market;
  } markets[] = {{R"(<BrylMarketMsg version="1.0" Type="1"/>)", 1}, {"<BrylMarketMsg/>", 0}, {"<x", 0}};
  for (const auto& m : markets) EXPECT_EQ(std::any_cast<int>(CreateStrategyMsg(m.text, 3)->GetData()), m.market) << m.text;
  // Kind 5 selects the plain message, which ignores its text: even a complete alert gives the int
  // 0.
  EXPECT_EQ(std::any_cast<int>(CreateStrategyMsg(Full().c_str(), 5)->GetData()), 0);
  EXPECT_FALSE(CreateStrategyMsg("x", 5)->Parse());
}

}  // namespace
