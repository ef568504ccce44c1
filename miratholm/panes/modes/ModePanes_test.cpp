// The mode panes on a page over the simulated market: each mode's cell gets its pane, the pane
// paints from the market, its settings sheet opens from its own command, and what the sheet
// changed is applied, marks the page modified and survives the page file.
#include <gtest/gtest.h>

#include <string>

#include "miratholm/layout/settings/bar/CBarModeData.h"
#include "miratholm/layout/settings/vur/VURModeData.h"
#include "miratholm/panes/modes/CAdvPaneWnd.h"
#include "miratholm/panes/modes/CBarPaneWnd.h"
#include "miratholm/panes/modes/CUnassignedPaneWnd.h"
#include "miratholm/panes/modes/ModePaneTestRig.h"
#include "miratholm/panes/modes/VURPaneWnd.h"
#include "miratholm/panes/signals/CAlertGrid.h"
#include "platform/mfc/CDC.h"

namespace {

using modepane_test::Fixture;

class ModePanesTest : public Fixture {};

TEST_F(ModePanesTest, EachModeOfThePageGetsItsPaneAndPaintsFromTheMarket) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({0, 2, 5, 3}));
  Play(30);
  const struct {
    int cell;
    CRuntimeClass* cls;
  } kCases[] = {{0, RUNTIME_CLASS(CUnassignedPaneWnd)}, {1, RUNTIME_CLASS(CBarPaneWnd)}, {2, RUNTIME_CLASS(VURPaneWnd)},
                 {3, RUNTIME_CLASS(CAdvPaneWnd)}};
  for (const auto& c : kCases) {
    CPaneWnd* pane = Pane(c.cell);
    ASSERT_NE(pane, nullptr) << c.cell;
    EXPECT_TRUE(pane->IsKindOf(c.cls)) << c.cell << " " << pane->GetRuntimeClass()->m_lpszClassName;
    EXPECT_GT(PaintedPixels(pane, host_.scheme.GetColor(20)), 20) << c.cell;
  }
  // The time-and-sales pane follows its list's deals as the market trades.
  auto* ts = dynamic_cast<VURPaneWnd*>(Pane(2));
  ASSERT_NE(ts, nullptr);
  // A new time-and-sales pane shows the alert grid; its menu's deal list the list's deals.
  EXPECT_TRUE(ts->IsAlertGrid());
  ASSERT_NE(ts->GetAlertGrid(), nullptr);
  EXPECT_TRUE(ts->GetAlertGrid()->IsWindowVisible());
  ts->SendMessage(WM_COMMAND, 9008, 0);
  EXPECT_TRUE(ts->IsDealList());
  EXPECT_EQ(ts->GetAlertGrid(), nullptr);
  ASSERT_FALSE(ts->Symbols().empty());
  const size_t before = ts->Deals().size();
  for (int i = 0; i < 60 && ts->Deals().size() == before; ++i) Play(5);
  EXPECT_GT(ts->Deals().size(), before);
  EXPECT_GT(ts->DataRepaints(), 0);
  // The breadth pane charts the index's deals.
  auto* adv = dynamic_cast<CAdvPaneWnd*>(Pane(3));
  ASSERT_NE(adv, nullptr);
  EXPECT_GT(adv->IndexPoints(), 0);
  KeepShot("modepanes-page1");
}

TEST_F(ModePanesTest, TheSettingsSheetOpensFromThePaneAndItsChangesAreKeptInThePageFile) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({2, 5, 2, 5}));
  auto* bar = dynamic_cast<CBarPaneWnd*>(Pane(0));
  auto* ts = dynamic_cast<VURPaneWnd*>(Pane(1));
  ASSERT_TRUE(bar && ts);
  host_page_.modified = -1;
  AcceptWith<CBarModeData>([](CBarModeData& d) {
    CUIntArray ids, sel;
    for (UINT id : {1u, 3u, 13u}) ids.Add(id);
    sel.Add(13);
    sel.Add(3);
    d.SetBarIDs(ids);
    d.SetSelectIDs(sel);
    d.SetShowTitle(0);
  });
  bar->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  EXPECT_EQ(host_page_.modified, 2);
  EXPECT_EQ(bar->ShownItems(), (std::vector<int>{3, 13}));
  EXPECT_EQ(bar->Cells().size(), 2u);
  AcceptWith<VURModeData>([](VURModeData& d) {
    d.SetColumn(3);
    d.SetUIType(2);
  });
  ts->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  EXPECT_FALSE(ts->IsDealList());
  EXPECT_FALSE(ts->IsAlertGrid());
  // A cancelled sheet changes nothing.
  SetModeSheetRunner([](CModePropertySheet* sheet) -> INT_PTR {
    if (auto* d = dynamic_cast<VURModeData*>(sheet->GetWorkingCopy())) d->SetColumn(5);
    return IDCANCEL;
  });
  ts->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);

  std::unique_ptr<CPageDocData> back = modepane_test::RoundTrip(model_);
  ASSERT_EQ(back->pages.size(), 1u);
  auto* barBack = dynamic_cast<CBarModeData*>(back->pages[0]->GetActiveTabSet(0)->GetModeData(2));
  auto* tsBack = dynamic_cast<VURModeData*>(back->pages[0]->GetActiveTabSet(1)->GetModeData(5));
  ASSERT_TRUE(barBack && tsBack);
  EXPECT_EQ(barBack->GetSelectIDs().GetSize(), 2);
  EXPECT_EQ(barBack->GetShowTitle(), 0);
  EXPECT_EQ(tsBack->GetColumn(), 3);
  EXPECT_EQ(tsBack->GetUIType(), 2);
}

TEST_F(ModePanesTest, TheSheetStaysClosedOnALockedPage) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({5}));
  int runs = 0;
  SetModeSheetRunner([&runs](CModePropertySheet*) -> INT_PTR {
    ++runs;
    return IDOK;
  });
  model_.Lock = TRUE;
  Pane(0)->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  EXPECT_EQ(runs, 0);
  model_.Lock = FALSE;
  Pane(0)->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  EXPECT_EQ(runs, 1);
}

}  // namespace
