// The option chain pane's wizard pages: the product lists within the login's rights and the group
// information they give at once, the display page's enabling, cycling check and what Finish
// writes, and the column page's closing entry and its refusal of an empty list.
#include "miratholm/panes/wizard/CWizOptionPages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/settings/ModeDataTestKit.h"
#include "miratholm/layout/settings/option/COptionModeData.h"
#include "miratholm/layout/settings/option/COptionTable.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "miratholm/layout/settings/sheets/option/COptionModePropertySheet.h"
#include "miratholm/panes/wizard/CWizardPropertySheet.h"

namespace {

using Wizard = TStepSheet<CWizardPropertySheet>;
constexpr int kOption = 6;

class CTitleHost : public IPaintHost {
 public:
  CGoxTitleMgr* GetTitleMgr() override { return withTitles ? &titles : nullptr; }
  CGoxTitleMgr titles;
  bool withTitles = true;
};

class WizOptionPagesTest : public ModeSheetTest {
 protected:
  void SetUp() override {
    ModeSheetTest::SetUp();
    previousPaint_ = GetPaintHost();
    SetPaintHost(&paint_);
    COptionTable::Get().SetRows({{"TF", "TXO", "202701", "C18000", "TXO18000A7"},
                                 {"TF", "TXO", "202701", "C18100", "TXO18100A7"},
                                 {"TF", "TXO", "202702", "C18000", "TXO18000B7"},
                                 {"TF", "TXO", "202702", "C18050", "TXO18050B7", "1"},
                                 {"TF", "TXO", "202701", "C18200", "TXO18200A7", "01"},  // reads as 1
                                 {"QQ", "QQO"},  // too short to count
                                 {"OT", "TEO", "202702", "C900", "TEO00900B7"},
                                 {"OT", "TEO", "202703", "C950", "TEO00950C7"},
                                 {"XX", "XXO", "202701", "C1", "XXO00001A7"}});
    SetEntitledExchangeSource([this] {
      std::vector<EntitledExchange> out;
      for (const std::string& code : rights_) out.push_back({0, code});
      return EntitledExchanges(out);
    });
  }
  void TearDown() override {
    SetEntitledExchangeSource(nullptr);
    COptionTable::Get().SetRows({});
    SetPaintHost(previousPaint_);
    ModeSheetTest::TearDown();
  }
  static std::string Combo(CComboBox& box) {
    std::string s;
    for (int i = 0; i < box.GetCount(); ++i) {
      CString text;
      box.GetLBText(i, text);
      s += std::string(i == box.GetCurSel() ? "*" : "") + text.GetString() + " ";
    }
    return s;
  }
  static std::string Ids(CListBox& box) {
    std::string s;
    for (int i = 0; i < box.GetCount(); ++i) {
      s += std::string(i == box.GetCurSel() ? "*" : "") + std::to_string(static_cast<int>(box.GetItemData(i))) + " ";
    }
    return s;
  }
  std::unique_ptr<COptionModeData> Result(Wizard& wizard) {
    std::unique_ptr<CModeData> result = wizard.TakeResult();
    auto* out = dynamic_cast<COptionModeData*>(result.get());
    if (out) result.release();
    return std::unique_ptr<COptionModeData>(out);
  }
  // The symbol stored as the settings hold it, though the table may not have it.
  static void Store(COptionModeData& d, const char* symbol) {
    std::vector<COptionTable::Row> rows = COptionTable::Get().Rows();
    std::vector<COptionTable::Row> with = rows;
    with.push_back({"ZZ", "ZZO", "1", "Z", symbol});
    COptionTable::Get().SetRows(with);
    EXPECT_TRUE(d.SetSymbolID(symbol, TRUE, FALSE));
    COptionTable::Get().SetRows(rows);
  }
  static CString Symbol(COptionModeData& d) {
    CString s;
    d.GetSymbolID(&s);
    return s;
  }
  CTitleHost paint_;
  IPaintHost* previousPaint_ = nullptr;
  std::vector<std::string> rights_{"TF", "OT"};
};

// Each case: the rights, the stored symbol, the exchange and product entries picked (-1: none);
// the three lists shown and the group information then; the symbol Finish leaves.
TEST_F(WizOptionPagesTest, ProductListsFollowTheRightsAndTheLoadedRow) {
  const struct {
    std::vector<std::string> rights;
    const char* symbol;
    int pickExchange, pickProduct;
    const char *exchanges, *groups, *products, *info, *wantSymbol;
  } cases[] = {
      // The loaded row positions every list; a row marked 1 is not offered, its group is.
      {{"TF", "OT"}, "TXO18000B7", -1, -1, "*TF OT ", "202701 *202702 ", "*C18000 ", "TXO,202702,TXO18000B7",
       "TXO18000B7"},
      // Another exchange: the row's group where offered, else the first entries.
      {{"TF", "OT"}, "TXO18000B7", 1, -1, "TF *OT ", "*202702 202703 ", "*C900 ", "TEO,202702,TEO00900B7",
       "TEO00900B7"},
      {{"TF", "OT"}, "TXO18100A7", 1, -1, "TF *OT ", "*202702 202703 ", "*C900 ", "TEO,202702,TEO00900B7",
       "TEO00900B7"},
      {{"TF", "OT"}, "TXO18000A7", -1, 1, "*TF OT ", "*202701 202702 ", "C18000 *C18100 ", "TXO,202701,TXO18100A7",
       "TXO18100A7"},
      // A symbol gone from the table: the first entries, named at once; the symbol changes only
      // when a product is picked.
      {{"TF", "OT"}, "GONE", -1, -1, "*TF OT ", "*202701 202702 ", "*C18000 C18100 ", "TXO,202701,TXO18000A7",
       "GONE"},
      // No rights: nothing offered and nothing written.
      {{}, "TXO18000B7", -1, -1, "", "", "", "OLD", "TXO18000B7"},
      {{"XX", "QQ"}, "TXO18000B7", -1, -1, "*XX ", "*202701 ", "*C1 ", "XXO,202701,XXO00001A7", "TXO18000B7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.symbol << "/" << c.pickExchange << "/" << c.pickProduct << "/"
                                    << c.rights.size());
    rights_ = c.rights;
    COptionModeData pane;
    Store(pane, c.symbol);
    pane.SetSymbolGroupInfo("OLD");
    Wizard wizard(&owner_, nullptr, kOption, &pane, true);
    ASSERT_EQ(4, wizard.GetPageCount());
    auto* data = dynamic_cast<COptionModeData*>(wizard.GetChosenData());
    ASSERT_NE(nullptr, data);
    wizard.steps.push_back([&](Wizard* w) {
      auto* page = dynamic_cast<CWizOptionProductPage*>(w->GetActivePage());
      ASSERT_NE(nullptr, page);
      if (c.pickExchange >= 0) {
        Wizard::Pick(page, CWizOptionProductPage::kExchange, c.pickExchange);
        Wizard::Notify(page, CWizOptionProductPage::kExchange, CBN_SELCHANGE);
      }
      if (c.pickProduct >= 0) {
        Wizard::Pick(page, CWizOptionProductPage::kProduct, c.pickProduct);
        Wizard::Notify(page, CWizOptionProductPage::kProduct, CBN_SELCHANGE);
      }
      EXPECT_EQ(c.exchanges, Combo(page->m_cbExchange));
      EXPECT_EQ(c.groups, Combo(page->m_cbGroup));
      EXPECT_EQ(c.products, Combo(page->m_cbProduct));
      EXPECT_STREQ(c.info, data->GetSymbolGroupInfo());
      w->Press(ID_WIZFINISH);
    });
    ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
    std::unique_ptr<COptionModeData> out = Result(wizard);
    ASSERT_NE(nullptr, out);
    EXPECT_STREQ(c.wantSymbol, Symbol(*out));
    EXPECT_STREQ(c.info, out->GetSymbolGroupInfo());
  }
}

// Shown anew on a fresh load, the lists follow the symbol loaded then.
TEST_F(WizOptionPagesTest, ProductListsFollowTheSymbolOfTheLatestLoad) {
  CWizOptionProductPage page;
  COptionModeData first, second;
  Store(first, "TEO00950C7");
  Store(second, "TXO18100A7");
  for (COptionModeData* d : {&first, &second}) {
    page.LoadFromModeData(d);
    TStepSheet<COptionModePropertySheet> sheet(&owner_);
    sheet.AddPage(&page);
    sheet.steps.push_back([&](TStepSheet<COptionModePropertySheet>* s) {
      s->SetActivePage(&page);
      EXPECT_EQ(d == &first ? "TF *OT " : "*TF OT ", Combo(page.m_cbExchange));
      EXPECT_EQ(d == &first ? "202702 *202703 " : "*202701 202702 ", Combo(page.m_cbGroup));
      s->Press(IDCANCEL);
    });
    sheet.DoModal();
  }
}

// Each case: the stored show type and cycling; the show type radio clicked (0: none), cycling
// toggled, the seconds typed; the controls enabled, whether Finish is refused, and the result.
TEST_F(WizOptionPagesTest, DisplayPageEnablingCyclingAndFinish) {
  const struct {
    int showType, cycle;
    int clickShow;
    bool toggleCycle;
    const char* seconds;
    bool typeOn, arbitrageOn, refused;
    int wantShow, wantCycle, wantSec;
  } cases[] = {
      {1, 0, 0, false, "999", true, true, false, 1, 0, 5},  // off: neither checked nor written
      {1, 1, 0, false, "45", true, true, false, 1, 1, 45},
      {1, 1, 0, false, "2", true, true, true, 1, 1, 5},  // out of 3..180
      {1, 0, 0, true, "60", true, true, false, 1, 1, 60},
      {2, 1, 0, false, "5", true, false, false, 2, 1, 5},  // arbitrage with calls and puts only
      {1, 1, 4, false, "5", false, false, false, 4, 1, 5},  // the spread view
      {4, 1, 2, false, "5", true, false, false, 2, 1, 5},
  };
  const int shows[] = {0, CWizOptionDisplayPage::kShow1, CWizOptionDisplayPage::kShow2,
                       CWizOptionDisplayPage::kShow3, CWizOptionDisplayPage::kShow4};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.showType << "/" << c.cycle << "/" << c.clickShow << "/" << c.seconds);
    COptionModeData pane;
    Store(pane, "TXO18000A7");
    pane.SetShowType(c.showType);
    pane.SetCycleMode(c.cycle);
    pane.SetCycleSec(5);
    pane.SetType(2);
    pane.SetPriceSortType(2);
    pane.SetSymbolGroupInfo("TXO,202701,TXO18000A7");  // as the product page gives it
    const CString before = SaveModeXml(pane);
    Wizard wizard(&owner_, nullptr, kOption, &pane, true);
    wizard.steps.push_back([&](Wizard* w) { w->Press(ID_WIZNEXT); });
    wizard.steps.push_back([&](Wizard* w) {
      auto* page = dynamic_cast<CWizOptionDisplayPage*>(w->GetActivePage());
      ASSERT_NE(nullptr, page);
      EXPECT_EQ(BST_CHECKED, Wizard::Checked(page, CWizOptionDisplayPage::kType2));
      EXPECT_EQ(BST_CHECKED, Wizard::Checked(page, CWizOptionDisplayPage::kSort2));
      EXPECT_EQ(c.cycle != 0, page->m_spCycleSec.IsWindowEnabled() != FALSE);
      if (c.clickShow) {
        for (int i = 1; i <= 4; ++i) Wizard::SetCheck(page, shows[i], i == c.clickShow);
        Wizard::Click(*page, shows[c.clickShow]);
      }
      if (c.toggleCycle) Wizard::Toggle(page, CWizOptionDisplayPage::kCycle);
      page->m_spCycleSec.SetWindowText(c.seconds);
      for (int id : {CWizOptionDisplayPage::kType1, CWizOptionDisplayPage::kSort1, CWizOptionDisplayPage::kField2,
                     CWizOptionDisplayPage::kQuote}) {
        EXPECT_EQ(c.typeOn, Wizard::Enabled(page, id)) << id;
      }
      EXPECT_EQ(c.arbitrageOn, Wizard::Enabled(page, CWizOptionDisplayPage::kArbitrage));
      EXPECT_STREQ(before, SaveModeXml(*w->GetChosenData()));
      w->CloseBoxes(true);
      w->Press(ID_WIZFINISH);
    });
    if (c.refused) {
      wizard.steps.push_back([&](Wizard* w) {
        w->CloseBoxes(false);
        EXPECT_EQ(1, w->boxes);
        EXPECT_NE(nullptr, dynamic_cast<CWizOptionDisplayPage*>(w->GetActivePage()));
        w->Press(IDCANCEL);
      });
      EXPECT_EQ(IDCANCEL, wizard.DoModal());
      continue;
    }
    ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
    std::unique_ptr<COptionModeData> out = Result(wizard);
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(c.wantShow, out->GetShowType());
    EXPECT_EQ(c.wantCycle, out->GetCycleMode());
    EXPECT_EQ(c.wantSec, out->GetCycleSec());
    EXPECT_EQ(2, out->GetType());
    EXPECT_EQ(2, out->GetPriceSortType());
  }
}

TEST_F(WizOptionPagesTest, ColumnPageKeepsTheClosingEntryLastAndNeedsAColumn) {
  COptionModeData pane;
  Store(pane, "TXO18000A7");
  CUIntArray ids;
  FillModeList(ids, {50, 101, 78});  // 101 has no name: not listed, so not kept
  pane.SetTitleID(ids);
  FillModeList(ids, {60, 61});
  pane.SetCallGridColWidth(ids);
  Wizard wizard(&owner_, nullptr, kOption, &pane, true);
  wizard.steps.push_back([&](Wizard* w) { w->Press(ID_WIZNEXT); });
  wizard.steps.push_back([&](Wizard* w) { w->Press(ID_WIZNEXT); });
  wizard.steps.push_back([&](Wizard* w) {
    auto* p = dynamic_cast<CWizOptionColumnPage*>(w->GetActivePage());
    ASSERT_NE(nullptr, p);
    EXPECT_EQ("50 78 *-1 ", Ids(p->m_lbChosen));
    EXPECT_EQ("*49 48 79 51 52 8 9 7 6 77 ", Ids(p->m_lbAvailable));
    EXPECT_FALSE(p->m_btnUp.IsWindowEnabled());  // on the closing entry
    EXPECT_FALSE(p->m_btnDown.IsWindowEnabled());
    EXPECT_FALSE(p->m_btnRemove.IsWindowEnabled());
    p->AddColumn();  // the closing entry selected: before it
    EXPECT_EQ("50 78 49 *-1 ", Ids(p->m_lbChosen));
    EXPECT_EQ("*48 79 51 52 8 9 7 6 77 ", Ids(p->m_lbAvailable));
    p->m_lbChosen.SetCurSel(0);
    Wizard::Notify(*p, CWizOptionColumnPage::kAvailable, LBN_DBLCLK);  // in front of the selected column
    EXPECT_EQ("48 *50 78 49 -1 ", Ids(p->m_lbChosen));
    p->m_lbAvailable.SetCurSel(p->m_lbAvailable.GetCount() - 1);
    p->AddColumn();  // the last available one: the first is selected next
    EXPECT_EQ("*79 51 52 8 9 7 6 ", Ids(p->m_lbAvailable));
    EXPECT_EQ("48 77 *50 78 49 -1 ", Ids(p->m_lbChosen));
    p->m_lbChosen.SetCurSel(4);
    Wizard::Notify(*p, CWizOptionColumnPage::kChosen, LBN_SELCHANGE);
    EXPECT_FALSE(p->m_btnDown.IsWindowEnabled());  // the last column
    EXPECT_TRUE(p->m_btnUp.IsWindowEnabled());
    p->MoveColumn(false);  // onto the closing entry: nothing moves
    EXPECT_EQ("48 77 50 78 49 *-1 ", Ids(p->m_lbChosen));
    p->MoveColumn(true);
    p->MoveColumn(true);
    EXPECT_EQ("48 77 50 *49 78 -1 ", Ids(p->m_lbChosen));
    p->m_lbChosen.SetCurSel(4);
    p->RemoveColumn();  // the last column: the one above is selected
    EXPECT_EQ("48 77 50 *49 -1 ", Ids(p->m_lbChosen));
    EXPECT_EQ("*78 79 51 52 8 9 7 6 ", Ids(p->m_lbAvailable));
    p->m_lbChosen.SetCurSel(4);
    p->RemoveColumn();  // the closing entry stays
    EXPECT_EQ(5, p->m_lbChosen.GetCount());
    for (int i = 0; i < 4; ++i) {
      p->m_lbChosen.SetCurSel(0);
      p->RemoveColumn();
    }
    EXPECT_EQ("*-1 ", Ids(p->m_lbChosen));
    p->m_lbChosen.SetCurSel(LB_ERR);
    p->RemoveColumn();
    EXPECT_EQ("43500 ", messages_.Take());
    w->Press(ID_WIZFINISH);
  });
  wizard.steps.push_back([&](Wizard* w) {
    EXPECT_EQ("43524 ", messages_.Take());
    auto* p = dynamic_cast<CWizOptionColumnPage*>(w->GetActivePage());
    ASSERT_NE(nullptr, p);
    p->m_lbAvailable.SetCurSel(2);
    p->AddColumn();
    w->Press(ID_WIZFINISH);
  });
  ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
  std::unique_ptr<COptionModeData> out = Result(wizard);
  ASSERT_NE(nullptr, out);
  EXPECT_EQ("48,", ModeListText(out->GetTitleID()));
  EXPECT_EQ("60,61,", ModeListText(out->GetCallGridColWidth()));
}

// Without the title manager no list can be shown, and the stored columns stay.
TEST_F(WizOptionPagesTest, ColumnsStayWithoutATitleManager) {
  paint_.withTitles = false;
  COptionModeData pane;
  CUIntArray ids;
  FillModeList(ids, {50, 78});
  pane.SetTitleID(ids);
  Wizard wizard(&owner_, nullptr, kOption, &pane, true);
  wizard.steps.push_back([&](Wizard* w) { w->Press(ID_WIZNEXT); });
  wizard.steps.push_back([&](Wizard* w) { w->Press(ID_WIZNEXT); });
  wizard.steps.push_back([&](Wizard* w) {
    auto* p = dynamic_cast<CWizOptionColumnPage*>(w->GetActivePage());
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(0, p->m_lbChosen.GetCount() + p->m_lbAvailable.GetCount());
    w->Press(ID_WIZFINISH);
  });
  ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
  std::unique_ptr<COptionModeData> out = Result(wizard);
  ASSERT_NE(nullptr, out);
  EXPECT_EQ("50,78,", ModeListText(out->GetTitleID()));
}

}  // namespace
