// Sensor alerts: every member read into its field, the defaults for missing members, members
// of the wrong type and texts that are not one JSON object, and the date-time splits.
#include "miratholm/session/quote/SensorAlert.h"

#include <gtest/gtest.h>

#include <string>

namespace {

CString Text(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

TEST(SensorAlert, MembersFillTheItemAndTheSplitsTakeTheFirstHyphen) {
  auto a = ParseSensorAlertJson(
      R"({"Symbol":"2330.TW","SensorID":"S9","Time":" 20241219 - 093015 ","Price":585.5,"TotalVol":12000,)"
      R"("Vol":30,"Ratio":1.5,"RatioChange":-0.25,"PreClose":580,"Bid":585,"Ask":586,"CurrentK_Volume":7,)"
      R"("Uplimit":638,"Downlimit":522,"Msg":"breakout","BSType":1.9,"WS":0,)"
      R"("TriggerTime_ms":"20241219-093015123","GIndex":4,"Other":"ignored"})");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(std::string((LPCSTR)a->symbol), "2330.TW");
  EXPECT_EQ(std::string((LPCSTR)a->sensorId), "S9");
  EXPECT_EQ(a->date, 20241219);
  EXPECT_EQ(a->time, 93015);
  EXPECT_DOUBLE_EQ(a->price, 585.5);
  EXPECT_DOUBLE_EQ(a->totalVolume, 12000);
  EXPECT_DOUBLE_EQ(a->ratioChange, -0.25);
  EXPECT_DOUBLE_EQ(a->barVolume, 7);
  EXPECT_DOUBLE_EQ(a->lowerLimit, 522);
  EXPECT_EQ(std::string((LPCSTR)a->message), "breakout");
  EXPECT_EQ(a->buySellText, Text(64132));  // 1.9 is 1: buy
  EXPECT_EQ(a->wsText, Text(64119));
  EXPECT_EQ(a->wsValue, 0);
  EXPECT_EQ(a->triggerDate, 20241219);
  EXPECT_EQ(a->triggerTime, 93015);  // milliseconds dropped
  EXPECT_EQ(a->groupIndex, 4);
}

TEST(SensorAlert, BadTextWrongTypesAndMissingMembersGiveTheDefaults) {
  // Nested 1,000 deep is beyond what the JSON reader takes.
  for (const std::string& text : {std::string("not json"), std::string("[1,2]"), std::string("42"), std::string(),
                                  std::string("{\"Symbol\":"), std::string(1000, '['),
                                  "{\"Symbol\":\"A\",\"Msg\":" + std::string(1000, '[') + "1"}) {
    auto d = ParseSensorAlertJson(text);
    ASSERT_NE(d, nullptr) << text;
    EXPECT_TRUE(d->symbol.IsEmpty()) << text;
    EXPECT_EQ(d->price, kNoAlertNumber) << text;
    EXPECT_EQ(d->groupIndex, kNoAlertInt) << text;
  }
  auto w = ParseSensorAlertJson(
      R"({"Symbol":5,"Price":"585","Time":"20241219093015","BSType":3,"GIndex":1e12,"WS":2,"Msg":["x"]})");
  EXPECT_TRUE(w->symbol.IsEmpty());
  EXPECT_EQ(w->price, kNoAlertNumber);  // a price sent as text
  EXPECT_EQ(w->date, 0);                // no hyphen: unchanged
  EXPECT_EQ(w->time, 0);
  EXPECT_TRUE(w->buySellText.IsEmpty());
  EXPECT_EQ(w->groupIndex, kNoAlertInt);  // beyond 32 bits
  EXPECT_EQ(w->wsText, Text(63007));
  EXPECT_EQ(w->wsValue, 2);
  EXPECT_TRUE(w->message.IsEmpty());
  auto sell = ParseSensorAlertJson(R"({"BSType":2,"Time":"1-2-3"})");
  EXPECT_EQ(sell->buySellText, Text(64131));
  EXPECT_EQ(sell->date, 1);
  EXPECT_EQ(sell->time, 2);  // the number stops at the second hyphen
  EXPECT_TRUE(sell->wsText.IsEmpty());
  EXPECT_EQ(sell->wsValue, kNoAlertInt);
  // The no-value figure sent as the WS number is still a WS state that is not 0.
  auto low = ParseSensorAlertJson(R"({"WS":-2147483648})");
  EXPECT_EQ(low->wsText, Text(63007));
  EXPECT_EQ(low->wsValue, kNoAlertInt);
}

}  // namespace
