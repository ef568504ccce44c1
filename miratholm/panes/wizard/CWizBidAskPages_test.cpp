// The bid/ask pane's wizard pages: the markets of the symbol page and the market-bound data kind
// the chart page offers after a pick, the chart page's data-type word, enabling and refusals, the
// chart list with its check marks and the fonts, and what Finish writes.
#include "miratholm/panes/wizard/CWizBidAskPages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/layout/settings/ModeDataTestKit.h"
#include "miratholm/layout/settings/bidask/CBidAskModeData.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "miratholm/panes/wizard/CWizardPropertySheet.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

using Wizard = TStepSheet<CWizardPropertySheet>;
using G = CWizBidAskChartPage;
constexpr int kBidAsk = 7;

class CListStockMgr : public IStockMgr {
 public:
  int LookUpSymbolGetValue(int, const CString&, const CString&, long*) override { return 0; }
  int LookUpSymbolGetString(int, const CString&, const CString&, CString&) override { return 0; }
  int LookUpSymbolGetInt(int, const CString&, const CString&, int*) override { return 0; }
  CString* HandleDefaultExchangeSymbol(CString* out, const CString& symbol) override {
    *out = symbol;
    return out;
  }
  CGoxSymbolListMgr* GetSymbolListMgr() override { return &lists; }
  CSymbolTableMgr* GetSymbolTableMgr() override { return lists.GetSymbolTableMgr(); }
  CGoxSymbolListMgr lists;
};

class WizBidAskPagesTest : public ModeSheetTest {
 protected:
  void SetUp() override {
    ModeSheetTest::SetUp();
    dir_ = gox::test::MakeTempDir("wiz_bidask");
    src_.AddSymbol("TSE.TW", "TSE", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000);
    src_.AddSymbol("OTC.TW", "OTC", QUOTE_EXCH_OTC, QUOTE_TYPE_INDEX, 1, 200000);
    src_.AddSymbol("TXF.TF", "TXF", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 1800000);
    // The market groups: one symbol each, and an empty one that is not offered.
    src_.SetGroups({{8, "M1", "Listed", {0}}, {8, "M0", "None", {}}, {8, "M2", "OTC", {1}}, {8, "M3", "Futures", {2}}});
    ASSERT_TRUE(HalpSetDataSource(&src_));
    ASSERT_TRUE(stocks_.lists.Init(dir_.c_str()));
    UseStockMgr(&stocks_);
  }
  void TearDown() override {
    ModeSheetTest::TearDown();
    HalpFini();
    std::filesystem::remove_all(dir_);
  }
  static std::unique_ptr<CBidAskModeData> Result(Wizard& wizard) {
    std::unique_ptr<CModeData> result = wizard.TakeResult();
    auto* out = dynamic_cast<CBidAskModeData*>(result.get());
    if (out) result.release();
    return std::unique_ptr<CBidAskModeData>(out);
  }
  static std::string Kinds(const CBidAskModeData& d) {
    std::string s;
    for (int i = 0; i < CBidAskModeData::kChoices; ++i) s += std::to_string(d.GetBidAskSet(i));
    return s;
  }
  static void Set(CWnd* page, int id, bool on) {
    Wizard::SetCheck(page, id, on);
    Wizard::Click(*page, id);
  }
  static bool Shown(CWnd* page, int id) { return (page->GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }
  std::string dir_;
  CHalpTestSource src_;
  CListStockMgr stocks_;
};

// Each case: the stored symbol and data kinds (chosen or all, the six states); the market picked
// on the first page (-1: none) and the kind boxes clicked on the second; the entry shown first,
// the market boxes offered, and the data type and kinds Finish writes.
TEST_F(WizBidAskPagesTest, MarketPickDecidesTheOfferedKindAndTheDataTypeWord) {
  const struct {
    const char* id;
    int dataType;
    const char* kinds;
    int pick;
    std::vector<int> click;
    int shown;
    bool fifth, sixth;
    const char* wantId;
    int wantType;
    const char* wantKinds;
  } cases[] = {
      // The exchange market: the fifth offered, the sixth unchecked and out of the word.
      {"OTC.TW", 1, "000001", 0, {1198}, 1, true, false, "TSE.TW", 100000, "100000"},
      {"TSE.TW", 1, "000010", 1, {1198}, 0, false, true, "OTC.TW", 100000, "100000"},
      {"OTC.TW", 1, "000001", -1, {1198}, 1, false, true, "OTC.TW", 100001, "100001"},
      // Another market shows neither and keeps both states.
      {"OTC.TW", 1, "000011", 2, {1199}, 1, false, false, "TXF.TF", 10011, "010011"},
      // All data: the word stays 0 whatever is shown; the kinds keep the last checks.
      {"TXF.TF", 0, "000011", 0, {}, 2, true, false, "TSE.TW", 0, "000011"},
      // A symbol no market names shows the first, and stays until one is picked.
      {"XXX", 0, "000000", -1, {}, 0, false, false, "XXX", 0, "000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << "/" << c.pick << "/" << c.kinds);
    CBidAskModeData pane;
    pane.SetID(c.id);
    pane.SetDataType(c.dataType);
    for (int i = 0; i < 6; ++i) pane.SetBidAskSet(i, c.kinds[i] - '0');
    Wizard wizard(&owner_, nullptr, kBidAsk, &pane, true);
    ASSERT_EQ(5, wizard.GetPageCount());
    wizard.steps.push_back([&](Wizard* w) {
      auto* page = dynamic_cast<CWizBidAskSymbolPage*>(w->GetActivePage());
      ASSERT_NE(nullptr, page);
      EXPECT_EQ(3, page->m_cbSymbol.GetCount());
      EXPECT_EQ(c.shown, page->m_cbSymbol.GetCurSel());
      if (c.pick >= 0) {
        Wizard::Pick(page, CWizBidAskSymbolPage::kSymbol, c.pick);
        Wizard::Notify(page, CWizBidAskSymbolPage::kSymbol, CBN_SELCHANGE);
      }
      w->Press(ID_WIZNEXT);
    });
    wizard.steps.push_back([&](Wizard* w) {
      auto* page = dynamic_cast<G*>(w->GetActivePage());
      ASSERT_NE(nullptr, page);
      EXPECT_EQ(c.fifth, Shown(page, 1283));
      EXPECT_EQ(c.sixth, Shown(page, 1284));
      EXPECT_EQ(c.dataType != 0, Wizard::Enabled(page, 1198));
      for (int id : c.click) Set(page, id, !Wizard::Checked(page, id));
      w->Press(ID_WIZFINISH);
    });
    ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
    std::unique_ptr<CBidAskModeData> out = Result(wizard);
    ASSERT_NE(nullptr, out);
    EXPECT_STREQ(c.wantId, out->GetID());
    EXPECT_EQ(c.wantType, out->GetDataType());
    EXPECT_EQ(c.wantKinds, Kinds(*out));
  }
}

// Without the symbol lists there is no market to offer: the stored symbol stays.
TEST_F(WizBidAskPagesTest, WithoutSymbolListsTheStoredSymbolStays) {
  CNoSymbolStockMgr none;
  UseStockMgr(&none);
  CBidAskModeData pane;
  pane.SetID("OTC.TW");
  Wizard wizard(&owner_, nullptr, kBidAsk, &pane, true);
  wizard.steps.push_back([&](Wizard* w) {
    auto* page = dynamic_cast<CWizBidAskSymbolPage*>(w->GetActivePage());
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(0, page->m_cbSymbol.GetCount());
    w->Press(ID_WIZFINISH);
  });
  ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
  std::unique_ptr<CBidAskModeData> out = Result(wizard);
  ASSERT_NE(nullptr, out);
  EXPECT_STREQ("OTC.TW", out->GetID());
}

// The switches' enabling, the radios' values and the columns; the thirteenth column flag is not
// the page's.
TEST_F(WizBidAskPagesTest, ChartPageSwitchesAndWhatFinishWrites) {
  CBidAskModeData pane;
  pane.SetFreq(77);  // off the radios: the 105 radio
  pane.SetShowCol(12, 0);
  pane.SetRotate(0);
  pane.SetCycleTime(9);
  const CString before = SaveModeXml(pane);
  Wizard wizard(&owner_, nullptr, kBidAsk, &pane, true);
  wizard.steps.push_back([&](Wizard* w) { w->Press(ID_WIZNEXT); });
  wizard.steps.push_back([&](Wizard* w) {
    auto* p = dynamic_cast<G*>(w->GetActivePage());
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(BST_CHECKED, Wizard::Checked(p, G::kFreq105));
    EXPECT_FALSE(Wizard::Enabled(p, G::kCycle));
    Set(p, G::kChart, false);
    for (int id : {G::kType, G::kTab, G::kRotate, G::kLineWidth, G::kCycle}) EXPECT_FALSE(Wizard::Enabled(p, id)) << id;
    for (int id : {G::kModeOn, G::kModeOff, 1185, 1196}) EXPECT_TRUE(Wizard::Enabled(p, id)) << id;
    Set(p, G::kChart, true);
    Set(p, G::kRotate, true);
    EXPECT_TRUE(Wizard::Enabled(p, G::kCycle));
    p->m_spCycle.SetWindowText("30");
    Set(p, G::kTable, false);
    for (int id : {G::kModeOn, G::kModeOff, 1185, 1196}) EXPECT_FALSE(Wizard::Enabled(p, id)) << id;
    EXPECT_TRUE(Wizard::Enabled(p, G::kType));
    Set(p, G::kTable, true);
    Set(p, G::kFreq105, false);
    Set(p, G::kFreq115, true);
    Set(p, G::kModeOff, false);
    Set(p, G::kModeOn, true);
    Set(p, G::kLimitOn, false);
    Set(p, G::kLimitOff, true);
    Set(p, 1185, false);
    Set(p, 1196, false);
    Wizard::Pick(p, G::kType, 2);
    Wizard::Notify(p, G::kType, CBN_SELCHANGE);
    Wizard::Pick(p, G::kLineWidth, 4);
    Wizard::Notify(p, G::kLineWidth, CBN_SELCHANGE);
    EXPECT_STREQ(before, SaveModeXml(*w->GetChosenData()));  // nothing before Finish
    w->Press(ID_WIZFINISH);
  });
  ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
  std::unique_ptr<CBidAskModeData> out = Result(wizard);
  ASSERT_NE(nullptr, out);
  EXPECT_EQ(115, out->GetFreq());
  EXPECT_EQ(1, out->GetDataMode());
  EXPECT_EQ(0, out->GetUpDownLimit());
  EXPECT_EQ(1, out->GetRotate());
  EXPECT_EQ(30, out->GetCycleTime());
  EXPECT_EQ(3, out->GetType());
  EXPECT_EQ(5, out->GetLineWidth());
  EXPECT_EQ(0, out->GetShowCol(0));
  EXPECT_EQ(1, out->GetShowCol(1));
  EXPECT_EQ(0, out->GetShowCol(11));
  EXPECT_EQ(0, out->GetShowCol(12));
}

// Each case: what is set on the chart page before Next or Finish; the messages, and whether the
// page lets the user on. Nothing of a refused page is written.
TEST_F(WizBidAskPagesTest, ChartPageRefusals) {
  const struct {
    bool chart, table, chosenNoKind, noColumn;
    const char* rotate;  // the period typed with rotation on; NULL: off
    bool finish;
    const char* messages;
    int boxes;
    bool leaves;
  } cases[] = {
      {false, false, false, false, nullptr, false, "43504 ", 0, false},
      {true, true, true, false, nullptr, false, "43533 ", 0, false},
      {true, true, false, false, "200", false, "", 1, false},
      {true, true, false, false, "2", true, "", 1, false},
      {true, true, false, true, nullptr, false, "", 0, true},  // the columns are checked on Finish
      {true, true, false, true, nullptr, true, "43524 ", 0, false},
      {true, false, false, true, nullptr, true, "", 0, true},  // no table, no column needed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.chart << c.table << c.chosenNoKind << c.noColumn << c.finish
                                    << (c.rotate ? c.rotate : "-"));
    CBidAskModeData pane;
    pane.SetCycleTime(9);
    pane.SetRotate(c.rotate ? 1 : 0);
    const CString before = SaveModeXml(pane);
    Wizard wizard(&owner_, nullptr, kBidAsk, &pane, true);
    wizard.steps.push_back([&](Wizard* w) { w->Press(ID_WIZNEXT); });
    wizard.steps.push_back([&](Wizard* w) {
      auto* p = dynamic_cast<G*>(w->GetActivePage());
      ASSERT_NE(nullptr, p);
      Set(p, G::kChart, c.chart);
      Set(p, G::kTable, c.table);
      if (c.chosenNoKind) {
        Set(p, G::kAllData, false);
        Set(p, G::kChosenData, true);
        for (int id : G::kKindIds) Set(p, id, false);
      }
      if (c.noColumn) {
        for (int id = 1185; id <= 1196; ++id) Set(p, id, false);
      }
      if (c.rotate) p->m_spCycle.SetWindowText(c.rotate);
      if (!c.rotate) p->m_spCycle.SetWindowText("x");  // not read while off
      w->CloseBoxes(true);
      w->Press(c.finish ? ID_WIZFINISH : ID_WIZNEXT);
    });
    wizard.steps.push_back([&](Wizard* w) {
      w->CloseBoxes(false);
      EXPECT_EQ(c.messages, messages_.Take());
      EXPECT_EQ(c.boxes, w->boxes);
      EXPECT_EQ(c.leaves, w->GetActiveIndex() != 2);
      EXPECT_STREQ(before, SaveModeXml(*w->GetChosenData()));
      w->Press(IDCANCEL);
    });
    const INT_PTR done = wizard.DoModal();
    EXPECT_EQ(c.leaves && c.finish ? ID_WIZFINISH : IDCANCEL, done);
  }
}

TEST_F(WizBidAskPagesTest, ChartListCarriesChecksAndFontsFollowTheirDefaults) {
  CBidAskModeData pane;
  CUIntArray ids;
  FillModeList(ids, {3, 1});
  pane.SetChartID(ids);
  FillModeList(ids, {1});
  pane.SetSelectChartID(ids);
  pane.SetTextFontFace("");
  pane.SetDigitFontFace("");
  Wizard wizard(&owner_, nullptr, kBidAsk, &pane, true);
  wizard.steps.push_back([&](Wizard* w) { w->Press(ID_WIZNEXT); });
  wizard.steps.push_back([&](Wizard* w) { w->Press(ID_WIZNEXT); });
  wizard.steps.push_back([&](Wizard* w) {
    auto* p = dynamic_cast<CWizBidAskChartListPage*>(w->GetActivePage());
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(2, p->m_lbChosen.GetCount());
    EXPECT_EQ(1, p->m_lbChosen.GetCurSel());
    EXPECT_EQ(8, p->m_lbAvailable.GetCount());
    EXPECT_EQ(0, p->m_lbChosen.GetCheck(0));
    EXPECT_EQ(1, p->m_lbChosen.GetCheck(1));
    EXPECT_TRUE(p->m_btnUp.IsWindowEnabled());
    EXPECT_FALSE(p->m_btnDown.IsWindowEnabled());
    p->m_lbChosen.SetCurSel(0);
    p->m_lbAvailable.SetCurSel(0);  // chart 0: after the selected one, checked
    p->AddChart();
    EXPECT_EQ(1, p->m_lbChosen.GetCurSel());
    EXPECT_EQ(0u, p->m_lbChosen.GetItemData(1));
    EXPECT_EQ(1, p->m_lbChosen.GetCheck(1));
    p->m_lbChosen.SetCheck(1, 0);  // kept in the list, out of the selection
    p->m_lbChosen.SetCurSel(2);
    p->MoveChart(true);  // chart 1 moves up with its check
    EXPECT_EQ(1, p->m_lbChosen.GetCheck(1));
    EXPECT_EQ(1u, p->m_lbChosen.GetItemData(1));
    p->m_lbChosen.SetCurSel(2);
    p->RemoveChart();  // the last: the one above is selected
    EXPECT_EQ(1, p->m_lbChosen.GetCurSel());
    EXPECT_EQ(8, p->m_lbAvailable.GetCount());
    p->m_lbChosen.SetCurSel(LB_ERR);
    p->MoveChart(false);
    EXPECT_EQ("43500 ", messages_.Take());
    w->Press(ID_WIZNEXT);
  });
  wizard.steps.push_back([&](Wizard* w) {
    auto* p = dynamic_cast<CWizBidAskFontPage*>(w->GetActivePage());
    ASSERT_NE(nullptr, p);
    EXPECT_FALSE(w->GetDlgItem(ID_WIZNEXT)->IsWindowVisible());  // the last page
    CFontMgr2* fonts = GetFontMgr();
    EXPECT_STREQ(fonts->GetSystemFaceName(), p->m_strTextFace);
    EXPECT_STREQ(SheetString(36022), p->m_strDigitFace);
    Wizard::Toggle(p, CWizBidAskFontPage::kShowTitle);
    w->Press(ID_WIZFINISH);
  });
  ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
  std::unique_ptr<CBidAskModeData> out = Result(wizard);
  ASSERT_NE(nullptr, out);
  EXPECT_EQ("3,1,", ModeListText(out->GetChartID()));
  EXPECT_EQ("1,", ModeListText(out->GetSelectChartID()));
  EXPECT_EQ(pane.GetShowTitle() ? 0 : 1, out->GetShowTitle());
}

}  // namespace
