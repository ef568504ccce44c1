// The bid/ask settings sheet on its settings object: the market list from the market groups, the
// chart and table switches and their enabling, the data type and its market-bound choices, the
// refusals of OK, the chart kinds, and restore and save of mode 7's defaults.
#include "miratholm/layout/settings/sheets/bidask/CBidAskModePropertySheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/layout/settings/ModeDataTestKit.h"
#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

using Sheet = TStepSheet<CBidAskModePropertySheet>;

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

class BidAskSheetTest : public ModeSheetTest {
 protected:
  void SetUp() override {
    ModeSheetTest::SetUp();
    defaults_.modes[7] = &def_;
    dir_ = gox::test::MakeTempDir("bidask_sheet");
    src_.AddSymbol("TSE.TW", "TSE", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000);
    src_.AddSymbol("OTC.TW", "OTC", QUOTE_EXCH_OTC, QUOTE_TYPE_INDEX, 1, 200000);
    src_.AddSymbol("TXF.TF", "TXF", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 1800000);
    // The market groups (the quote service's group type 8): one symbol each, and an empty one that
    // is not offered; an index's member group (type 4) is no market.
    src_.SetGroups({{8, "M1", "Listed", {0}}, {8, "M0", "None", {}}, {4, "TSE.TW", "Members", {1}}, {8, "M2", "OTC", {1}}, {8, "M3", "Futures", {2}}});
    ASSERT_TRUE(HalpSetDataSource(&src_));
    ASSERT_TRUE(stocks_.lists.Init(dir_.c_str()));
    saved_ = g_pStockMgr;
    g_pStockMgr = &stocks_;
  }
  void TearDown() override {
    g_pStockMgr = saved_;
    HalpFini();
    std::filesystem::remove_all(dir_);
    ModeSheetTest::TearDown();
  }
  CBidAskModeData def_;
  std::string dir_;
  CHalpTestSource src_;
  CListStockMgr stocks_;
  IStockMgr* saved_ = nullptr;
};

bool Enabled(CWnd& page, int id) { return page.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
bool Visible(CWnd& page, int id) { return (page.GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }
void Set(CWnd& page, int id, bool on) {
  static_cast<CButton*>(page.GetDlgItem(id))->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
  Sheet::Click(page, id);
}

TEST_F(BidAskSheetTest, GeneralPageMarketsChoicesAndSwitches) {
  Sheet sheet(&owner_);
  CBidAskModeData& d = sheet.m_data;
  d.SetID("OTC.TW");
  d.SetDataType(1);
  d.SetBidAskSet(5, 1);
  sheet.steps.push_back([&](Sheet* s) {
    CBidAskGeneralPage& p = s->m_pageGeneral;
    Shot(s, "bidask_sheet_general.png");
    EXPECT_EQ(3, p.m_cbMarket.GetCount());
    EXPECT_EQ(1, p.m_cbMarket.GetCurSel());
    EXPECT_EQ(CString("TSE.TW,OTC.TW,TXF.TF"), p.m_strMarketSymbols);
    EXPECT_FALSE(Visible(p, 1283));
    EXPECT_TRUE(Visible(p, 1284));
    EXPECT_TRUE(Enabled(p, 1198));
    p.m_cbMarket.SetCurSel(0);
    Sheet::Notify(p, 1242, CBN_SELCHANGE);
    EXPECT_EQ(CString("TSE.TW"), d.GetID());
    EXPECT_TRUE(Visible(p, 1283));
    EXPECT_FALSE(Visible(p, 1284));
    EXPECT_EQ(0, p.m_nChoice[5]);  // the hidden choice is unchecked: the mask loses its 1
    Set(p, 1198, true);
    Set(p, 1283, true);
    EXPECT_EQ(100010, p.m_nDataType);
    p.m_cbMarket.SetCurSel(2);
    Sheet::Notify(p, 1242, CBN_SELCHANGE);  // another market: both hidden, states kept
    EXPECT_EQ(CString("TXF.TF"), d.GetID());
    EXPECT_FALSE(Visible(p, 1283));
    EXPECT_EQ(BST_CHECKED, p.m_chkChoice[4].GetCheck());
    Set(p, 1169, false);
    Set(p, 1168, true);  // all data: the mask is 0 whatever the choices show
    EXPECT_EQ(0, p.m_nDataType);
    EXPECT_FALSE(Enabled(p, 1198));
    Set(p, 1182, false);
    EXPECT_EQ(0, d.GetShowChart());
    for (int id : {1243, 1181, 1245, 1185, 1121}) EXPECT_FALSE(Enabled(p, id)) << id;
    Set(p, 1182, true);
    Set(p, 1185, true);
    EXPECT_EQ(1, d.GetRotate());
    EXPECT_TRUE(Enabled(p, 1121));
    Set(p, 1183, false);
    for (int id : {1164, 1165, 1186, 1197}) EXPECT_FALSE(Enabled(p, id)) << id;
    Set(p, 1183, true);
    Set(p, 1162, false);
    Set(p, 1170, true);
    EXPECT_EQ(115, d.GetFreq());
    Set(p, 1164, false);
    Set(p, 1165, true);
    Set(p, 1167, true);
    Set(p, 1166, false);
    EXPECT_EQ(BST_CHECKED, p.m_rdLimitOff.GetCheck());
    // The chart types are named as the pane names its charts (its tabs and menu).
    ASSERT_EQ(10, p.m_cbType.GetCount());
    for (int k = 0; k < 10; ++k) {
      CString item, pane;
      p.m_cbType.GetLBText(k, item);
      pane.LoadString(static_cast<UINT>(42030 + k));
      EXPECT_EQ(std::string(pane), std::string(item)) << k;
    }
    p.m_cbType.SetCurSel(2);
    Sheet::Notify(p, 1243, CBN_SELCHANGE);
    EXPECT_EQ(3, d.GetType());
    Set(p, 1186, false);
    p.m_cbLineWidth.SetCurSel(4);
    p.m_spCycle.SetWindowText("30");
    EXPECT_EQ(1, d.GetDataMode());  // the pending values wait for OK
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ(0, d.GetDataType());
  EXPECT_EQ("100010", std::to_string(d.GetBidAskSet(0)) + std::to_string(d.GetBidAskSet(1)) +
                          std::to_string(d.GetBidAskSet(2)) + std::to_string(d.GetBidAskSet(3)) +
                          std::to_string(d.GetBidAskSet(4)) + std::to_string(d.GetBidAskSet(5)));
  EXPECT_EQ(0, d.GetDataMode());
  EXPECT_EQ(0, d.GetUpDownLimit());
  EXPECT_EQ(0, d.GetShowCol(0));
  EXPECT_EQ(1, d.GetShowCol(1));
  EXPECT_EQ(5, d.GetLineWidth());
  EXPECT_EQ(30, d.GetCycleTime());
}

TEST_F(BidAskSheetTest, OkRefusesWithoutChartAndTableChoiceOrColumn) {
  Sheet sheet(&owner_);
  CBidAskModeData& d = sheet.m_data;
  sheet.steps.push_back([&](Sheet* s) {
    CBidAskGeneralPage& p = s->m_pageGeneral;
    Set(p, 1182, false);
    Set(p, 1183, false);
    EXPECT_FALSE(p.Commit());
    Set(p, 1183, true);
    Set(p, 1168, false);
    Set(p, 1169, true);
    EXPECT_FALSE(p.Commit());  // the chosen data without a choice
    Set(p, 1199, true);
    for (int id = 1186; id <= 1197; ++id) Set(p, id, false);
    p.m_cbLineWidth.SetCurSel(0);
    s->Press(IDOK);
  });
  sheet.steps.push_back([&](Sheet* s) {
    EXPECT_EQ("43504 43533 43524 ", messages_.Take());
    EXPECT_EQ(2, d.GetLineWidth());  // nothing was stored
    EXPECT_EQ(0, d.GetDataType());
    Set(s->m_pageGeneral, 1190, true);
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ(10000, d.GetDataType());
  EXPECT_EQ(1, d.GetShowCol(4));
  EXPECT_EQ(0, d.GetShowCol(0));
  EXPECT_EQ(1, d.GetShowCol(12));  // the thirteenth flag is not edited here
}

// A rotation period out of range keeps the page when it is left (the user told by the spin box);
// a commit with it keeps the stored period and takes the page's other settings; one in range is
// taken.
TEST_F(BidAskSheetTest, GeneralPageRefusesARotationOutOfRange) {
  Sheet sheet(&owner_);
  CBidAskModeData& d = sheet.m_data;
  d.SetCycleTime(9);
  sheet.steps.push_back([&](Sheet* s) {
    CBidAskGeneralPage& p = s->m_pageGeneral;
    Set(p, 1185, true);
    Set(p, 1164, false);
    Set(p, 1165, true);
    p.m_cbLineWidth.SetCurSel(3);
    p.m_spCycle.SetWindowText("200");
    s->CloseBoxes(true);
    EXPECT_TRUE(p.Commit());
    EXPECT_EQ(1, s->boxes);
    EXPECT_EQ(9, d.GetCycleTime());
    EXPECT_EQ(4, d.GetLineWidth());
    EXPECT_EQ(0, d.GetDataMode());
    s->Press(IDOK);  // the page is left with the value still out of range
  });
  sheet.steps.push_back([&](Sheet* s) {
    s->CloseBoxes(false);
    EXPECT_EQ(2, s->boxes);
    EXPECT_EQ(9, d.GetCycleTime());
    s->m_pageGeneral.m_spCycle.SetWindowText("40");
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ(40, d.GetCycleTime());
}

std::string Kinds(CBidAskChartPage& p) {
  std::string s;
  for (int i = 0; i < p.m_lbChosen.GetCount(); ++i) {
    s += std::to_string(p.m_lbChosen.GetItemData(i)) + (p.m_lbChosen.GetCheck(i) ? "x " : " ");
  }
  return s;
}

// A kind added while no chosen kind is selected goes first in the sheet, last in the wizard.
TEST_F(BidAskSheetTest, AKindAddedWithoutAChosenSelectionGoesFirstOrInTheWizardLast) {
  for (const auto& kase : {std::pair{false, "0x 3x 7 "}, std::pair{true, "3x 7 0x "}}) {
    // Named copies: a lambda below cannot capture a structured binding.
    const auto wizard = kase.first;
    const auto want = kase.second;
    SCOPED_TRACE(wizard);
    Sheet sheet(&owner_);
    CBidAskModeData& d = sheet.m_data;
    CUIntArray v;
    FillModeList(v, {3, 7});
    d.SetChartID(v);
    FillModeList(v, {3});
    d.SetSelectChartID(v);
    if (wizard) sheet.m_psh.dwFlags |= PSH_WIZARD;
    sheet.steps.push_back([&](Sheet* s) { s->SetActivePage(&s->m_pageChart); });
    sheet.steps.push_back([&](Sheet* s) {
      CBidAskChartPage& p = s->m_pageChart;
      ASSERT_EQ(&p, s->GetActivePage());
      p.m_lbChosen.SetCurSel(-1);
      p.m_lbAvailable.SetCurSel(0);
      p.AddKind();
      EXPECT_EQ(want, Kinds(p));
      s->Press(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
  }
}

TEST_F(BidAskSheetTest, ChartPageOrdersAndMarksTheKinds) {
  Sheet sheet(&owner_);
  CBidAskModeData& d = sheet.m_data;
  CUIntArray v;
  FillModeList(v, {3, 7, 3});
  d.SetChartID(v);
  FillModeList(v, {3});
  d.SetSelectChartID(v);
  sheet.steps.push_back([&](Sheet* s) { s->Press(1116); });
  sheet.steps.push_back([&](Sheet* s) {
    CBidAskChartPage& p = s->m_pageChart;
    EXPECT_EQ(&p, s->GetActivePage());
    EXPECT_EQ("3x 7 3 ", Kinds(p));  // a kind listed twice shows twice
    EXPECT_EQ(8, p.m_lbAvailable.GetCount());
    p.m_lbChosen.SetCurSel(0);
    p.m_lbAvailable.SetCurSel(0);
    p.AddKind();
    EXPECT_EQ("3x 0x 7 3 ", Kinds(p));
    p.m_lbChosen.SetCheck(1, 0);
    p.MoveKind(false);
    EXPECT_EQ("3x 7 0 3 ", Kinds(p));
    EXPECT_EQ(2, p.m_lbChosen.GetCurSel());
    p.m_lbChosen.SetCurSel(3);
    p.RemoveKind();  // the last: the one before is selected
    EXPECT_EQ(2, p.m_lbChosen.GetCurSel());
    EXPECT_EQ(7, p.m_lbAvailable.GetCount());
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ("3,7,0,", ModeListText(d.GetChartID()));
  EXPECT_EQ("3,", ModeListText(d.GetSelectChartID()));
}

TEST_F(BidAskSheetTest, RestoresAndSavesTheDefaults) {
  def_.SetID("OTC.TW");
  def_.SetType(9);
  Sheet sheet(&owner_);
  sheet.m_data.m_nUseUserSymbol = 1;
  sheet.steps.push_back([&](Sheet* s) {
    s->Press(1116);
    s->Press(1115);
    EXPECT_EQ(&s->m_pageGeneral, s->GetActivePage());
    s->Press(5052);
    EXPECT_EQ(1, s->m_pageGeneral.m_cbMarket.GetCurSel());
    EXPECT_EQ(8, s->m_pageGeneral.m_cbType.GetCurSel());
    EXPECT_EQ(1, s->m_data.m_nUseUserSymbol);
    s->m_pageChart.m_lbAvailable.SetCurSel(4);
    s->m_pageChart.AddKind();
    s->Press(5051);
    EXPECT_EQ("4,", ModeListText(def_.GetChartID()));
    EXPECT_EQ(1, def_.IsInitialized());
    EXPECT_EQ(0, def_.m_nUseUserSymbol);
    EXPECT_EQ(1, defaults_.saves);
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
}

}  // namespace
