// What the page hands a quote pane: the list of a linked pane (0x602) on a pane that offers
// chosen groups, and a refresh of its data (0x605).
#include <gtest/gtest.h>

#include "miratholm/quotepane/QuotePaneTestRig.h"
#include "platform/mfc/CComboBox.h"

namespace {

using namespace quotepane_test;

TEST_F(QuotePaneTest, AHandedOverListIsTakenOnlyFromTheChosenGroupsAndTheGroupComboFollowsIt) {
  src_.SetGroups({{1, "24", "Semis", {0, 2, 4}}, {1, "28", "Parts", {1}}});
  HalpFini();
  ASSERT_TRUE(HalpSetDataSource(&src_));
  HalpSInit(mgr_->GetSafeHwnd(), 1, "", "", 0);
  mgr_->GetSymbolListMgr()->UpdateGroupType(1);
  pane_ = new TestPane;
  TestPane* pane = pane_;
  pane->settings.SetFontSize(14);
  // The user's lists and group 1 are offered; group 2 is not.
  CStringArray ids;
  ids.Add("");
  ids.Add("1");
  CUIntArray types, selected;
  types.Add(LISTID_USER);
  types.Add(LISTID_GROUP);
  selected.Add(0);
  selected.Add(1);
  pane->settings.SetGroupID(ids);
  pane->settings.SetGroupType(types);
  pane->settings.SetSelectedGroup(selected);
  CListID id(LISTID_USER, "ID_1");
  pane->settings.SetListID(&id);
  pane->settings.SetTitleListID("P1");
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 300), &parent_, 104));
  pane->OnInitialUpdate();
  CComboBox* groups = static_cast<CComboBox*>(pane->GetDlgItem(IDC_QUOTE_GROUP_COMBO));
  ASSERT_NE(nullptr, groups);
  ASSERT_EQ(2, groups->GetCount());
  ASSERT_EQ(0, groups->GetCurSel());

  struct Case {
    int type;
    const char* text;
    LRESULT answer;
    const char* listAfter;
    int selAfter;
  } cases[] = {
      {LISTID_GROUP, "2,70", 0, "ID_1", 0},  // a group the pane does not offer
      {LISTID_GROUP, "1,24", 1, "1,24", 1},
      {LISTID_GROUP, "1,24", 1, "1,24", 1},  // the list it shows already
      {LISTID_USER, "ID_1", 1, "ID_1", 0},
  };
  for (const Case& c : cases) {
    CListID next(c.type, c.text);
    EXPECT_EQ(c.answer, pane->SendMessage(WM_QUOTE_SYNCLIST, reinterpret_cast<WPARAM>(&next), 0)) << c.text;
    EXPECT_STREQ(c.listAfter, pane->settings.GetListID(FALSE)->GetID().GetString()) << c.text;
    EXPECT_EQ(c.selAfter, groups->GetCurSel()) << c.text;
  }
}

// A refresh starts the cues again from the fresh quotes.
TEST_F(QuotePaneTest, ARefreshOfTheDataEmptiesTheCues) {
  TestPane* pane = Open();
  pane->settings.SetBkCue(1);
  pane->settings.SetSignalCue(1);
  Deal(2, 1300);
  Deal(2, 1350);
  ASSERT_FALSE(pane->GetCueTables()->BkCues().empty());
  ASSERT_FALSE(pane->GetCueTables()->SignalCues().empty());
  pane->SendMessage(WM_QUOTE_REFRESHDATA, 0, 0);
  EXPECT_TRUE(pane->GetCueTables()->BkCues().empty());
  EXPECT_TRUE(pane->GetCueTables()->SignalCues().empty());
  Deal(2, 1400);
  EXPECT_FALSE(pane->GetCueTables()->BkCues().empty());
}

// A full refresh takes every shown row's quote again as a change: each row records its cues.
TEST_F(QuotePaneTest, AFullRefreshRecordsTheCuesOfEveryShownRow) {
  TestPane* pane = Open();
  pane->settings.SetBkCue(1);
  pane->settings.SetSignalCue(1);
  const CQuoteCueTables* cues = pane->GetCueTables();
  // A subscription that is no refresh records nothing.
  pane->SubscribeVisibleRows(pane->GetScreenStart(), FALSE);
  ASSERT_TRUE(cues->BkCues().empty());
  ASSERT_TRUE(cues->SignalCues().empty());
  pane->SubscribeVisibleRows(pane->GetScreenStart(), TRUE);
  for (int row = 0; row < 3; ++row) {
    const int index = pane->GetRows()[static_cast<size_t>(row)].nStockIndex;
    EXPECT_NE(cues->BkCues().end(), cues->BkCues().find({index, 2})) << row;
    auto signal = cues->SignalCues().find({index, 48});
    ASSERT_NE(cues->SignalCues().end(), signal) << row;
    EXPECT_TRUE(signal->second.bActive) << row;
    EXPECT_EQ(kCueLastPrice, signal->second.nColor) << row;
  }
}

}  // namespace
