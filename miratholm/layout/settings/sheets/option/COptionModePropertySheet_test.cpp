// The option chain settings sheet on its settings object: the series chosen from the option table
// within the login's exchange rights, the display radios and their enabling, the cycle seconds,
// the grid's columns with the end marker, and restore and save of mode 6's defaults.
#include "miratholm/layout/settings/sheets/option/COptionModePropertySheet.h"

#include <gtest/gtest.h>

#include <string>

#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/settings/ModeDataTestKit.h"
#include "miratholm/layout/settings/option/COptionTable.h"
#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "miratholm/quote/CStockMgr.h"

namespace {

using Sheet = TStepSheet<COptionModePropertySheet>;

// A paint host that hands out its own title manager, or null once a test clears withTitles.
class CTitleHost : public IPaintHost {
 public:
  CGoxTitleMgr* GetTitleMgr() override { return withTitles ? &titles : nullptr; }
  CGoxTitleMgr titles;
  bool withTitles = true;
};

// Sets up the global state the sheet reads: the default of mode 6, the paint host, the option
// table and the exchange rights. TearDown puts the former paint host back and clears the table and
// the rights source, so later tests do not see them.
class OptionSheetTest : public ModeSheetTest {
 protected:
  void SetUp() override {
    ModeSheetTest::SetUp();
    defaults_.modes[6] = &def_;
    previousPaint_ = GetPaintHost();
    SetPaintHost(&paint_);
    // Fields are class, product, month, contract name and symbol, with a mark in one row. C18000
    // occurs in both TXO months under different symbols, and TEO has only 202702, which shows
    // whether the month survives a change of class.
    COptionTable::Get().SetRows({{"TF", "TXO", "202701", "C18000", "TXO18000A7"},
                                 {"TF", "TXO", "202701", "C18100", "TXO18100A7"},
                                 {"TF", "TXO", "202702", "C18000", "TXO18000B7"},
                                 {"TF", "TXO", "202702", "C18050", "TXO18050B7", "1"},
                                 {"OT", "TEO", "202702", "C900", "TEO00900B7"},
                                 {"XX", "XXO", "202701", "C1", "XXO00001A7"}});
    // The source reads rights_ each time it is asked, so a test can change the rights before it
    // builds its sheet. An empty rights_ still counts as an answer, which leads to the no-rights
    // message and not to the one for missing products.
    SetEntitledExchangeSource([this] {
      std::vector<EntitledExchange> out;
      for (const std::string& code : rights_) out.push_back({0, code});
      return EntitledExchanges(out);
    });
  }
  void TearDown() override {
    // The lambda holds this fixture's address and must be gone before the fixture is.
    SetEntitledExchangeSource(nullptr);
    COptionTable::Get().SetRows({});
    SetPaintHost(previousPaint_);
    ModeSheetTest::TearDown();
  }
  // Writes the entries in order, each followed by a space, with a star before the selected one; an
  // empty box gives an empty string.
  std::string Combo(CComboBox& box) {
    std::string s;
    for (int i = 0; i < box.GetCount(); ++i) {
      CString text;
      box.GetLBText(i, text);
      s += std::string(i == box.GetCurSel() ? "*" : "") + text.GetString() + " ";
    }
    return s;
  }
  COptionModeData def_;
  CTitleHost paint_;
  IPaintHost* previousPaint_ = nullptr;
  std::vector<std::string> rights_{"TF", "OT"};
};

bool Enabled(CWnd& page, int id) { return page.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

// Like Combo, but with the column ids kept as item data. The cast to int lets the end marker print
// as -1.
std::string Ids(CListBox& box) {
  std::string s;
  for (int i = 0; i < box.GetCount(); ++i) {
    s += std::string(i == box.GetCurSel() ? "*" : "") + std::to_string(static_cast<int>(box.GetItemData(i))) + " ";
  }
  return s;
}

TEST_F(OptionSheetTest, GeneralPageChoosesTheSeriesWithinTheRights) {
  Sheet sheet(&owner_);
  COptionModeData& d = sheet.m_data;
  // The symbol is set before DoModal, because the page looks up its table row while it is being
  // initialised.
  ASSERT_TRUE(d.SetSymbolID("TXO18000B7", TRUE, FALSE));
  d.SetCycleMode(0);
  // Steps are queued here and run inside DoModal, since the page's controls have windows only
  // then.
  sheet.steps.push_back([&](Sheet* s) {
    COptionGeneralPage& p = s->m_pageGeneral;
    Shot(s, "option_sheet_general.png");
    EXPECT_EQ("*TF OT ", Combo(p.m_cbClass));  // XX is not among the rights
    EXPECT_EQ("202701 *202702 ", Combo(p.m_cbMonth));
    EXPECT_EQ("*C18000 ", Combo(p.m_cbContract));  // the row marked "1" is not offered
    EXPECT_EQ(CString("TXO,202702,TXO18000B7"), d.GetSymbolGroupInfo());
    EXPECT_FALSE(p.m_spCycle.IsWindowEnabled());
    p.m_cbClass.SetCurSel(1);
    // SetCurSel alone sends no message, so the notification is sent by hand to run the page's
    // handler.
    Sheet::Notify(p, 1246, CBN_SELCHANGE);  // the month of the symbol when offered, the first contract
    EXPECT_EQ("*202702 ", Combo(p.m_cbMonth));
    // No contract was picked in the new class, yet the series text already follows it.
    EXPECT_EQ(CString("TEO,202702,TEO00900B7"), d.GetSymbolGroupInfo());
    p.m_cbClass.SetCurSel(0);
    Sheet::Notify(p, 1246, CBN_SELCHANGE);
    p.m_cbMonth.SetCurSel(0);
    Sheet::Notify(p, 1247, CBN_SELCHANGE);
    EXPECT_EQ("*C18000 C18100 ", Combo(p.m_cbContract));
    p.m_cbContract.SetCurSel(1);
    Sheet::Notify(p, 1242, CBN_SELCHANGE);
    CString symbol;
    d.GetSymbolID(&symbol);
    EXPECT_EQ(CString("TXO18100A7"), symbol);
    EXPECT_EQ(CString("TXO,202701,TXO18100A7"), d.GetSymbolGroupInfo());
    // ShowType 4 turns off the type, sort, field, quote and arbitrage controls.
    p.m_rdShow1.SetCheck(BST_UNCHECKED);
    // Both buttons are set by hand because the handler reads the check states to find the type.
    p.m_rdShow4.SetCheck(BST_CHECKED);
    Sheet::Click(p, 1170);
    EXPECT_EQ(4, d.GetShowType());
    for (int id : {1161, 1162, 1166, 1167, 1168, 1169, 1181, 1182}) EXPECT_FALSE(Enabled(p, id)) << id;
    p.m_rdShow4.SetCheck(BST_UNCHECKED);
    p.m_rdShow2.SetCheck(BST_CHECKED);
    Sheet::Click(p, 1164);
    EXPECT_EQ(2, d.GetShowType());
    for (int id : {1161, 1162, 1166, 1167, 1168, 1169, 1181}) EXPECT_TRUE(Enabled(p, id)) << id;
    EXPECT_FALSE(Enabled(p, 1182));  // arbitrage only with both sides
    struct Radio {
      int uncheck, check;
      int (COptionModeData::*get)() const;
      int want;
    };
    // Each entry unchecks the button for 1, checks the one for 2 and expects 2 from the getter.
    for (const Radio& r : {Radio{1161, 1162, &COptionModeData::GetType, 2},
                           Radio{1166, 1167, &COptionModeData::GetPriceSortType, 2},
                           Radio{1168, 1169, &COptionModeData::GetFieldType, 2}}) {
      static_cast<CButton*>(p.GetDlgItem(r.uncheck))->SetCheck(BST_UNCHECKED);
      static_cast<CButton*>(p.GetDlgItem(r.check))->SetCheck(BST_CHECKED);
      Sheet::Click(p, r.check);
      EXPECT_EQ(r.want, (d.*r.get)()) << r.check;
    }
    p.m_chkQuote.SetCheck(BST_CHECKED);
    Sheet::Click(p, 1181);
    EXPECT_EQ(1, d.GetShowQuote());
    p.m_spCycle.SetWindowText("999");  // ignored while cycling is off
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  // 5 is the value the settings started with: the 999 was neither checked nor stored.
  EXPECT_EQ(5, d.GetCycleSec());
}

// Cycling is on and CycleSec is 5 in fresh settings, so this test sets neither. The value 2 lies
// just below the range, while 45 is inside it and must be stored.
TEST_F(OptionSheetTest, CycleSecondsAreCheckedOnlyWhileCycling) {
  Sheet sheet(&owner_);
  COptionModeData& d = sheet.m_data;
  sheet.steps.push_back([&](Sheet* s) {
    COptionGeneralPage& p = s->m_pageGeneral;
    EXPECT_TRUE(p.m_spCycle.IsWindowEnabled());
    p.m_spCycle.SetWindowText("2");
    // Commit puts up a message box for the bad value; closing it is arranged beforehand, as the
    // call does not return while the box is open.
    s->CloseBoxes(true);
    EXPECT_FALSE(p.Commit());  // outside 3..180: the exchange refuses, so does the page, and CycleSec stays
    s->CloseBoxes(false);
    EXPECT_EQ(1, s->boxes);
    EXPECT_EQ(5, d.GetCycleSec());
    p.m_spCycle.SetWindowText("45");
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ(45, d.GetCycleSec());
}

// With no class allowed, the month and contract lists stay empty as well, and Commit finds no
// contract to take.
TEST_F(OptionSheetTest, WithoutRightsNothingIsOfferedAndOkIsRefused) {
  rights_.clear();
  Sheet sheet(&owner_);
  sheet.steps.push_back([&](Sheet* s) {
    COptionGeneralPage& p = s->m_pageGeneral;
    EXPECT_EQ(0, p.m_cbClass.GetCount() + p.m_cbMonth.GetCount() + p.m_cbContract.GetCount());
    CWnd* note = GetMissingDataNote(&p, p.m_cbClass);
    ASSERT_NE(nullptr, note);
    CString text;
    note->GetWindowText(text);
    EXPECT_EQ(SheetString(COptionGeneralPage::kStrNoRights), text);
    s->Press(IDOK);
  });
  // A second step that still finds the sheet visible shows that OK did not close it.
  sheet.steps.push_back([&](Sheet* s) {
    EXPECT_TRUE(s->IsWindowVisible());
    EXPECT_EQ(std::to_string(COptionGeneralPage::kStrNoRights) + " ", messages_.Take());  // refused, saying why
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
}

TEST_F(OptionSheetTest, ColumnPageKeepsTheEndMarkerLast) {
  Sheet sheet(&owner_);
  COptionModeData& d = sheet.m_data;
  CUIntArray ids;
  FillModeList(ids, {50, 101, 78});  // 101 has no name: it is not shown and is lost on commit
  d.SetTitleID(ids);
  FillModeList(ids, {60, 61});
  // Call and spread widths are both filled, so the end of the test can tell the list that is
  // emptied from the one that is kept.
  d.SetCallGridColWidth(ids);
  d.SetSpreadQuoteGridColWidth(ids);
  // Goes to the column page in a step of its own; the next step finds that page active.
  sheet.steps.push_back([&](Sheet* s) { s->Press(1116); });
  sheet.steps.push_back([&](Sheet* s) {
    COptionTitlePage& p = s->m_pageTitle;
    EXPECT_EQ(&p, s->GetActivePage());
    EXPECT_EQ("50 78 *-1 ", Ids(p.m_lbChosen));
    EXPECT_EQ("*49 48 79 51 52 8 9 7 6 77 ", Ids(p.m_lbAvailable));
    EXPECT_FALSE(p.m_btnUp.IsWindowEnabled());  // on the marker
    EXPECT_FALSE(p.m_btnRemove.IsWindowEnabled());
    p.AddColumn();  // with the marker selected: appended
    EXPECT_EQ("50 78 49 *-1 ", Ids(p.m_lbChosen));
    EXPECT_EQ("*48 79 51 52 8 9 7 6 77 ", Ids(p.m_lbAvailable));
    p.m_lbChosen.SetCurSel(0);
    p.AddColumn();  // before the selected column, which stays selected
    EXPECT_EQ("48 *50 78 49 -1 ", Ids(p.m_lbChosen));
    p.m_lbChosen.SetCurSel(3);
    Sheet::Notify(p, 1203, LBN_SELCHANGE);
    EXPECT_FALSE(p.m_btnDown.IsWindowEnabled());  // the last column
    EXPECT_TRUE(p.m_btnUp.IsWindowEnabled());
    p.MoveColumn(false);  // onto the marker: nothing moves, the marker is selected
    EXPECT_EQ("48 50 78 49 *-1 ", Ids(p.m_lbChosen));
    // The first move only takes the selection from the marker back to 49, the second swaps 49 with
    // 78.
    p.MoveColumn(true);
    p.MoveColumn(true);
    EXPECT_EQ("48 50 *49 78 -1 ", Ids(p.m_lbChosen));
    p.m_lbChosen.SetCurSel(3);
    p.RemoveColumn();  // the last column: the one before is selected
    EXPECT_EQ("48 50 *49 -1 ", Ids(p.m_lbChosen));
    EXPECT_EQ("*78 79 51 52 8 9 7 6 77 ", Ids(p.m_lbAvailable));
    // Each removal at index 0 takes the next column: 48, 50 and 49 go in turn, leaving the marker.
    for (int i = 0; i < 3; ++i) {
      p.m_lbChosen.SetCurSel(0);
      p.RemoveColumn();
    }
    EXPECT_EQ("*-1 ", Ids(p.m_lbChosen));
    s->Press(IDOK);
  });
  sheet.steps.push_back([&](Sheet* s) {
    EXPECT_EQ(std::to_string(43524) + " ", messages_.Take());
    COptionTitlePage& p = s->m_pageTitle;
    // The third available entry is column 48, as the stored list shows at the end.
    p.m_lbAvailable.SetCurSel(2);
    p.AddColumn();
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ("48,", ModeListText(d.GetTitleID()));
  EXPECT_EQ("", ModeListText(d.GetCallGridColWidth()));
  EXPECT_EQ("", ModeListText(d.GetPutGridColWidth()));
  EXPECT_EQ("60,61,", ModeListText(d.GetSpreadQuoteGridColWidth()));
}

TEST_F(OptionSheetTest, WithoutATitleManagerBothListsStayEmpty) {
  paint_.withTitles = false;
  Sheet sheet(&owner_);
  sheet.steps.push_back([&](Sheet* s) { s->Press(1116); });
  sheet.steps.push_back([&](Sheet* s) {
    EXPECT_EQ("", Ids(s->m_pageTitle.m_lbChosen));
    EXPECT_EQ("", Ids(s->m_pageTitle.m_lbAvailable));
    // The chosen list has no entry at all, not even the marker, so this is not the refused case of
    // a lone marker.
    EXPECT_TRUE(s->m_pageTitle.Commit());
    EXPECT_EQ("", ModeListText(s->m_data.GetTitleID()));
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
}

// The program's host names no fields: the stock manager's title manager fills both lists.
TEST_F(OptionSheetTest, WithoutTheHostsTitleManagerTheStockManagersNamesTheColumns) {
  // Declared ahead of the sheet, so the title manager outlives the sheet that reads names from it.
  struct CTitledStocks : CStockMgr {
    CGoxTitleMgr* GetTitleMgr() override { return &titles; }
    CGoxTitleMgr titles;
  } stocks;
  UseStockMgr(&stocks);
  paint_.withTitles = false;
  Sheet sheet(&owner_);
  CUIntArray ids;
  FillModeList(ids, {48, 50});
  sheet.m_data.SetTitleID(ids);
  sheet.steps.push_back([&](Sheet* s) { s->Press(1116); });
  sheet.steps.push_back([&](Sheet* s) {
    EXPECT_EQ("48 50 *-1 ", Ids(s->m_pageTitle.m_lbChosen));
    EXPECT_NE(std::string::npos, Ids(s->m_pageTitle.m_lbAvailable).find("78 "));
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
}

// The default starts with the series TEO and active item C, the working copy with other values, so
// each check shows which side a value came from.
TEST_F(OptionSheetTest, RestoreShowsTheRestoredSeriesAndSaveDropsTheWidths) {
  ASSERT_TRUE(def_.SetSymbolID("TEO00900B7", TRUE, FALSE));
  def_.SetActiveItem("C");
  CUIntArray widths;
  FillModeList(widths, {70});
  def_.SetSpreadQuoteGridColWidth(widths);
  Sheet sheet(&owner_);
  COptionModeData& d = sheet.m_data;
  d.m_nUseUserSymbol = 1;
  d.SetCallGridColWidth(widths);
  d.SetFirstCol(4);
  sheet.steps.push_back([&](Sheet* s) {
    COptionGeneralPage& p = s->m_pageGeneral;
    EXPECT_EQ("*TF OT ", Combo(p.m_cbClass));
    s->Press(5052);
    EXPECT_EQ("TF *OT ", Combo(p.m_cbClass));
    EXPECT_EQ(1, d.m_nUseUserSymbol);
    // Filled again after the restore, so the save has call widths to drop from the default.
    d.SetCallGridColWidth(widths);
    d.SetActiveItem("P");
    s->Press(5051);
    EXPECT_EQ("", ModeListText(def_.GetCallGridColWidth()));
    EXPECT_EQ("", ModeListText(def_.GetSpreadQuoteGridColWidth()));
    EXPECT_EQ(0, def_.GetFirstCol());
    // P is the working copy's active item. A C here would mean the text had been built before the
    // values were copied.
    EXPECT_EQ(CString("P,0"), def_.GetScrollPosInfo());
    EXPECT_EQ(1, def_.IsInitialized());
    EXPECT_EQ(1, defaults_.saves);
    // The column page is not opened in this test; its Commit would have emptied this list too.
    EXPECT_EQ("70,", ModeListText(d.GetCallGridColWidth()));  // the working copy keeps its own
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
}

}  // namespace
