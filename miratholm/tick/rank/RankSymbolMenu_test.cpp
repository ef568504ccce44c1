// The symbol menu of a rank or list row: the frame's items and the pane's "add to list", the row's
// symbol the pane's menu symbol.
#include "miratholm/tick/rank/RankSymbolMenu.h"

#include <gtest/gtest.h>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "miratholm/tick/CTickChildWnd.h"
#include "miratholm/tick/rank/TickRankTestRig.h"
#include "platform/mfc/CMenu.h"

namespace {

class RankMenuTest : public tick_rank_test::Rig {
 protected:
  // The market stands at 10:00 (10 * 3600 seconds after midnight).
  RankMenuTest() : Rig(10 * 3600, 0.05, "rankmenu", 900, 700) {}
};

TEST_F(RankMenuTest, TheRowsMenuIsTheFramesWithAddToListForTheRowsSymbol) {
  // Stands in for the frame: it records the symbol it was asked for and returns a menu with one
  // item, 8041.
  struct Source : IQuoteSymbolMenuSource {
    CString asked;
    HMENU CreateSymbolMenu(CStockKey*, const CString& symbol) override {
      asked = symbol;
      HMENU menu = CreatePopupMenu();
      AppendMenuA(menu, MF_STRING, 8041, "frame");
      return menu;
    }
  } source;
  // The pane shows 2330.TW while the menu is asked for 2317.TW, so a mix-up of the pane's symbol
  // and the row's would show.
  Open<CTickChildWnd>(kTickKindCompare, "2330.TW");
  ASSERT_NE(nullptr, pane_);
  CMenu none;
  EXPECT_FALSE(BuildRankSymbolMenu(none, pane_, "2317.TW")) << "no frame menu, no menu";
  SetQuoteSymbolMenuSource(&source);
  CMenu dashes;
  // The source is installed by now, so the refusal comes from the dashes.
  EXPECT_FALSE(BuildRankSymbolMenu(dashes, pane_, "--")) << "an empty row";
  CMenu menu;
  const BOOL built = BuildRankSymbolMenu(menu, pane_, "2317.TW");
  // The source is a local of this test. It is taken out before the ASSERT, which would return
  // early and leave the hook pointing at a dead object.
  SetQuoteSymbolMenuSource(nullptr);
  ASSERT_TRUE(built);
  EXPECT_EQ(CString("2317.TW"), source.asked);
  ASSERT_EQ(2, static_cast<int>(menu.GetMenuItemCount()));
  EXPECT_EQ(8041u, menu.GetMenuItemID(0));
  EXPECT_EQ(6118u, menu.GetMenuItemID(1));
  EXPECT_EQ(CString("2317.TW"), pane_->GetMenuSymbol()) << "add to list takes the row's symbol";
  menu.DestroyMenu();
}

}  // namespace
