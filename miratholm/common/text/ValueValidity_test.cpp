#include "miratholm/common/text/ValueValidity.h"

#include <gtest/gtest.h>

#include <cmath>

#include "miratholm/common/text/QuoteTestSource.h"
#include "miratholm/common/global/SysParam.h"

namespace {

constexpr int kMarker = static_cast<int>(0x80000000u);

TEST(ValueValidity, Predicates) {
  struct Case {
    int v;
    BOOL positive, daySeconds;
  } cases[] = {{0, FALSE, FALSE},      {1, TRUE, TRUE},        {86400, TRUE, TRUE},
               {86401, TRUE, FALSE},   {-1, FALSE, FALSE},     {kMarker, FALSE, FALSE}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.positive, IsPositiveValue(c.v)) << c.v;
    EXPECT_EQ(c.daySeconds, IsValidDaySeconds(c.v)) << c.v;
  }
  struct Price {
    int v, type, sub;
    BOOL ok;
  } prices[] = {{0, 6, 1, TRUE},  {-5, 6, 1, TRUE},  {kMarker, 6, 1, FALSE}, {0, 6, 2, FALSE},
                {0, 1, 1, FALSE}, {1, 1, 1, TRUE},   {-5, 1, 1, FALSE}};
  for (const Price& p : prices) EXPECT_EQ(p.ok, IsValidPrice(p.v, p.type, p.sub)) << p.v << " " << p.type << "/" << p.sub;
  EXPECT_TRUE(IsValidNonNegative(0.0));
  EXPECT_TRUE(IsValidNonNegative(3.5));
  EXPECT_FALSE(IsValidNonNegative(-0.01));
  EXPECT_FALSE(IsValidNonNegative(-2147483648.0));
  EXPECT_FALSE(IsValidNonNegative(std::nan("")));
}

TEST(ValueValidity, SimulatedFieldIds) {
  const int pairs[][2] = {{47, 467}, {48, 468}, {51, 469}, {52, 470}, {53, 473}, {78, 479}, {79, 480}, {49, 49}, {0, 0}};
  for (auto& p : pairs) EXPECT_EQ(p[1], FieldIdFromCode(p[0])) << p[0];
}

TEST(ValueValidity, SimulatedQuoteState) {
  struct Case {
    int exch, type, status;
    BOOL show;
    const char* simPrice;
    BOOL special;
  } cases[] = {
      {1, 1, '4', FALSE, "585.00", TRUE}, {1, 1, '7', FALSE, "585.00", TRUE}, {1, 1, '8', FALSE, "585.00", TRUE},
      {1, 1, '9', FALSE, "585.00", TRUE}, {1, 1, '3', TRUE, "585.00", TRUE},  {1, 1, '3', FALSE, "585.00", FALSE},
      {1, 1, '6', TRUE, "585.00", TRUE},  {1, 1, '6', FALSE, "585.00", FALSE}, {1, 1, '5', TRUE, "585.00", FALSE},
      {1, 1, '4', TRUE, "--", FALSE},     {2, 1, '4', TRUE, "585.00", FALSE}, {1, 2, '4', TRUE, "585.00", FALSE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.special, IsSpecialQuoteState(c.exch, c.type, c.status, c.show, c.simPrice))
        << c.exch << " " << c.type << " " << static_cast<char>(c.status) << " " << c.show << " " << c.simPrice;
}

class ValueValidityKeyTest : public mira::test::QuoteTest {};

TEST_F(ValueValidityKeyTest, KeysWithoutASimulatedPrice) {
  EXPECT_FALSE(IsSpecialQuoteSymbol(nullptr));
  // The quote library shows no simulated price (field 467 reads "--"): never in that state.
  GetSysParam().SetShowSimQuote(TRUE);
  EXPECT_FALSE(IsSpecialQuoteSymbol(Key("2330.TW")));
  EXPECT_FALSE(IsSpecialQuoteSymbol(Key("6488.TW")));
  GetSysParam().SetShowSimQuote(FALSE);
}

}  // namespace
