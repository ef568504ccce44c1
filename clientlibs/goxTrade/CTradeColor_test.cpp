// The trade colour table: entries by index from the program's text, notes and bad lines passed over.
#include "clientlibs/goxTrade/CTradeColor.h"

#include <gtest/gtest.h>

TEST(TradeColor, TheTableTakesEachEntryOfTheTextAndPassesOverTheRest) {
  CTradeColor table;
  EXPECT_EQ(table.SetColor(nullptr), 0);
  const char text[] =
      "; the trade desk's palette\r\n"
      "0=255\n"
      " 4 = #102030 \n"
      "\n"
      "5=#12345\n"      // too short
      "6=16777216\n"    // beyond white
      "7=-1\n"
      "x=1\n"
      "8\n"
      "9=#GG0000\n"
      "12=0";
  EXPECT_EQ(table.SetColor(text), 3);
  COLORREF c = 1;
  ASSERT_TRUE(table.GetColor(0, &c));
  EXPECT_EQ(c, RGB(255, 0, 0));
  ASSERT_TRUE(table.GetColor(4, &c));
  EXPECT_EQ(c, RGB(0x10, 0x20, 0x30));
  ASSERT_TRUE(table.GetColor(12, &c));
  EXPECT_EQ(c, 0u);
  for (int bad : {5, 6, 7, 8, 9, 1}) EXPECT_FALSE(table.GetColor(bad, &c)) << bad;
  // A later text changes what it gives and keeps the rest.
  EXPECT_EQ(table.SetColor("4=65280"), 1);
  ASSERT_TRUE(table.GetColor(4, &c));
  EXPECT_EQ(c, RGB(0, 255, 0));
  EXPECT_EQ(table.GetCount(), 3);
  table.Clear();
  EXPECT_FALSE(table.GetColor(0, &c));
}
