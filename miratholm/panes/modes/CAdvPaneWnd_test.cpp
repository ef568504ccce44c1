// The breadth pane's index reloads: a change of the index symbol itself (kind 2) takes the keys
// again and redraws the index chart while the pane is shown, and only marks it for a refresh while
// hidden; a change record of another symbol or exchange is left alone.
#include "miratholm/panes/modes/CAdvPaneWnd.h"

#include <gtest/gtest.h>

#include <cstring>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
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
