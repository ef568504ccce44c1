// The signal settings sheet on its settings object: the display page's types and columns, the
// alerts chosen from the catalogue, the conditions within the exchange rights, the exchange and
// floor filters, and restore and save of mode 8's defaults.
#include "miratholm/layout/settings/sheets/signal/CSignalModePropertySheet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/layout/settings/ModeDataTestKit.h"
#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "platform/win32/codepage.h"

namespace {

using Sheet = TStepSheet<CSignalModePropertySheet>;

CAlertDefRecord Alert(short market, const char* id, const char* name, short cls) {
  CAlertDefRecord r{};
  r.nMarket = market;
  std::strncpy(r.szID, id, sizeof(r.szID) - 1);
  std::strncpy(r.szName, name, sizeof(r.szName) - 1);
  r.nDisplayClass = cls;
  return r;
}

class CTestCatalogue : public IAlertCatalogue {
 public:
  std::vector<CAlertGroup> GetAlertGroups(int type) override { return type == 12 ? groups : std::vector<CAlertGroup>(); }
  BOOL GetBaseAttrs(int market, int kind, CAlertDefRecord** records, int* count, int) override {
    *records = nullptr;
    *count = 0;
    std::vector<CAlertDefRecord> found;
    for (const CAlertDefRecord& r : all) {
      if (kind == 21 && r.nMarket == market) found.push_back(r);
    }
    if (found.empty()) return FALSE;
    *records = new CAlertDefRecord[found.size()];
    std::copy(found.begin(), found.end(), *records);
    *count = static_cast<int>(found.size());
    return TRUE;
  }
  std::vector<CAlertGroup> groups;
  std::vector<CAlertDefRecord> all;
};

class SignalSheetTest : public ModeSheetTest {
 protected:
  void SetUp() override {
    ModeSheetTest::SetUp();
    defaults_.modes[8] = &def_;
    const CString tw = SheetString(47343), hk = SheetString(47344);
    catalogue_.groups = {{tw + "A", {{"Up", {"AL03", "AL01", "AL02"}}, {"Down", {"AL04"}}}},
                         {tw + "B", {{"Both", {"AL01"}}}},
                         {hk, {{"All", {"AL05"}}}},
                         {"Other", {{"None", {"AL09"}}}}};
    catalogue_.all = {Alert(1, "AL01", "Breakout", 2), Alert(1, "AL02", "Gap up", 0), Alert(1, "AL03", "New high", 1),
                      Alert(1, "AL04", "Gap down", 1), Alert(7, "AL05", "HK surge", 0), Alert(-1, "AL09", "Lost", 0)};
    SetAlertCatalogue(&catalogue_);
    src_.AddSymbol("TSE.TW", "TSE", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000);
    ASSERT_TRUE(HalpSetDataSource(&src_));
    SetEntitledExchangeSource([this] { return rights_; });
  }
  void TearDown() override {
    SetEntitledExchangeSource(nullptr);
    CSignalExchangePage::SetFilterRunner(nullptr);
    // The stock key keeps the service's exchanges until they are freed, as at a logout.
    CStockKey::FreeExchInfo();
    HalpFini();
    SetAlertCatalogue(nullptr);
    ModeSheetTest::TearDown();
  }
  CSignalModeData def_;
  CTestCatalogue catalogue_;
  CHalpTestSource src_;
  EntitledExchanges rights_ = std::vector<EntitledExchange>{{1, "TW"}, {8, "SH"}};
};

bool Enabled(CWnd& page, int id) { return page.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
void Set(CWnd& page, int id, bool on) {
  static_cast<CButton*>(page.GetDlgItem(id))->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
  Sheet::Click(page, id);
}
// "data[x]" of a check list; the data of an alert list is its record's id.
std::string Columns(CCheckListBox& box) {
  std::string s;
  for (int i = 0; i < box.GetCount(); ++i) {
    s += std::to_string(box.GetItemData(i)) + (box.GetCheck(i) ? "x " : " ");
  }
  return s;
}
std::string Alerts(CListBox& box, CCheckListBox* checks = nullptr) {
  std::string s;
  for (int i = 0; i < box.GetCount(); ++i) {
    s += reinterpret_cast<const CAlertDefRecord*>(box.GetItemData(i))->szID;
    s += checks && checks->GetCheck(i) ? "x " : " ";
  }
  return s;
}

TEST_F(SignalSheetTest, DisplayPageTypesAndColumns) {
  Sheet sheet(&owner_);
  CSignalModeData& d = sheet.m_data;
  d.m_nSpeed = 7;
  CUIntArray v;
  FillModeList(v, {0, 1, 6, 5, 4, 3, 2, 7});
  d.SetAllFieldSort(v);
  FillModeList(v, {3, 5});
  d.SetSelectField(v);
  sheet.steps.push_back([&](Sheet* s) {
    CSignalDisplayPage& p = s->m_pageDisplay;
    Shot(s, "signal_sheet_display.png");
    EXPECT_EQ(2, p.m_cbSpeed.GetCurSel());
    EXPECT_FALSE(p.m_cbSpeed.IsWindowEnabled());
    EXPECT_EQ("6 5x 4 3x 2 ", Columns(p.m_lbColumns));
    EXPECT_EQ(4, p.m_lbColumns.GetCurSel());
    EXPECT_FALSE(p.m_btnDown.IsWindowEnabled());
    p.MoveColumn(false);  // the last down: nothing
    p.m_lbColumns.SetCurSel(1);
    p.MoveColumn(true);
    EXPECT_EQ("5x 6 4 3x 2 ", Columns(p.m_lbColumns));
    EXPECT_EQ(0, p.m_lbColumns.GetCurSel());
    Set(p, 1162, false);
    Set(p, 1161, true);  // the ticker: speed only
    EXPECT_TRUE(p.m_cbSpeed.IsWindowEnabled());
    for (int id : {1182, 1181, 1122, 1202, 1101, 1102}) EXPECT_FALSE(Enabled(p, id)) << id;
    Set(p, 1161, false);
    Set(p, 1162, true);
    EXPECT_EQ("5x 6 4 3x 2 ", Columns(p.m_lbColumns));
    Set(p, 1182, true);
    EXPECT_EQ(1, d.m_nRotate);
    EXPECT_TRUE(Enabled(p, 1122));
    Set(p, 1181, false);
    EXPECT_EQ(0, d.m_nShowTab);
    Set(p, 1183, true);
    EXPECT_EQ(1, d.GetShowDB());
    for (int i = 0; i < 5; ++i) p.m_lbColumns.SetCheck(i, 0);
    p.m_spCycle.SetWindowText("60");
    s->Press(IDOK);
  });
  sheet.steps.push_back([&](Sheet* s) {
    EXPECT_EQ("43529 ", messages_.Take());
    EXPECT_EQ(3, d.m_nSpeed);  // stored although the columns were refused
    EXPECT_EQ(60, d.m_nCycleTime);
    s->m_pageDisplay.m_lbColumns.SetCheck(1, 1);
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ("0,1,5,6,4,3,2,7,", ModeListText(d.GetAllFieldSort()));
  EXPECT_EQ("6,", ModeListText(d.GetSelectField()));
}

// A rotation period out of range refuses the page (the user told by the spin box) and keeps the
// stored period; one in range is taken.
TEST_F(SignalSheetTest, DisplayPageRefusesARotationOutOfRange) {
  Sheet sheet(&owner_);
  CSignalModeData& d = sheet.m_data;
  d.m_nCycleTime = 9;
  sheet.steps.push_back([&](Sheet* s) {
    CSignalDisplayPage& p = s->m_pageDisplay;
    Set(p, 1182, true);
    p.m_spCycle.SetWindowText("200");
    s->CloseBoxes(true);
    EXPECT_FALSE(p.Commit());
    s->CloseBoxes(false);
    EXPECT_EQ(1, s->boxes);
    EXPECT_EQ(9, d.m_nCycleTime);
    p.m_spCycle.SetWindowText("40");
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ(40, d.m_nCycleTime);
}

TEST_F(SignalSheetTest, AlertPageChoosesFromTheCatalogue) {
  Sheet sheet(&owner_);
  CSignalModeData& d = sheet.m_data;
  CStringArray ids;
  FillModeList(ids, {"AL01", "AL05", "AL77", "AL01"});  // AL01 is in both Taiwan groups' catalogue
  d.SetAlertSelectIDs(ids);
  FillModeList(ids, {"AL05"});
  d.SetAlertIDs(ids);
  sheet.steps.push_back([&](Sheet* s) { s->Press(1116); });  // Alt+F
  sheet.steps.push_back([&](Sheet* s) {
    CSignalAlertPage& p = s->m_pageAlert;
    ASSERT_EQ(&p, s->GetActivePage());
    Shot(s, "signal_sheet_alerts.png");
    EXPECT_EQ(4, p.m_cbGroup.GetCount());
    // AL77 is in no catalogue; AL01, in two groups' catalogue and stored twice, is listed once.
    EXPECT_EQ("AL01 AL05x ", Alerts(p.m_lbChosen, &p.m_lbChosen));
    EXPECT_EQ(CString("Breakout") + SheetString(47340), ListItemText(p.m_lbChosen, 0));
    EXPECT_EQ("AL02 AL03 ", Alerts(p.m_lbAvailable));  // class 0, then 1; AL01 is chosen
    p.m_lbChosen.SetCurSel(0);
    p.m_lbAvailable.SetCurSel(1);
    p.AddAlert();
    EXPECT_EQ("AL01 AL03x AL05x ", Alerts(p.m_lbChosen, &p.m_lbChosen));
    EXPECT_EQ("AL02 ", Alerts(p.m_lbAvailable));
    p.m_cbSubGroup.SetCurSel(1);
    Sheet::Notify(p, 1243, CBN_SELENDOK);
    EXPECT_EQ("AL04 ", Alerts(p.m_lbAvailable));
    p.m_lbChosen.SetCurSel(1);
    p.RemoveAlert();  // AL03 is of the other sub-group: it does not come back here
    EXPECT_EQ("AL04 ", Alerts(p.m_lbAvailable));
    EXPECT_EQ(1, p.m_lbChosen.GetCurSel());
    p.MoveAlert(true);
    EXPECT_EQ("AL05x AL01 ", Alerts(p.m_lbChosen, &p.m_lbChosen));
    p.m_lbChosen.SetCheck(0, 0);
    s->Press(IDOK);
  });
  sheet.steps.push_back([&](Sheet* s) {
    EXPECT_EQ("43509 ", messages_.Take());
    EXPECT_EQ("AL05,AL01,", ModeListText(d.GetAlertSelectIDs()));
    CSignalAlertPage& p = s->m_pageAlert;
    while (p.m_lbChosen.GetCount() > 0) {
      p.m_lbChosen.SetCurSel(0);
      p.RemoveAlert();
    }
    EXPECT_FALSE(p.m_btnRemove.IsWindowEnabled());
    EXPECT_EQ(p.m_btnAdd.m_hWnd, ::GetFocus());
    p.RemoveAlert();
    s->Press(IDOK);
  });
  sheet.steps.push_back([&](Sheet* s) {
    EXPECT_EQ("43500 43523 ", messages_.Take());
    CSignalAlertPage& p = s->m_pageAlert;
    p.m_lbAvailable.SetCurSel(0);
    p.AddAlert();
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ("AL04,", ModeListText(d.GetAlertIDs()));
}

// The wizard starts the chosen alerts' tabs with fitting widths, one set for all and one per
// active alert; the pane's own sheet keeps the widths.
TEST_F(SignalSheetTest, TheWizardStartsTheAlertTabsWithFreshWidths) {
  for (const auto& kase : {std::pair{false, "10,20;30;"}, std::pair{true, ";;;"}}) {
    // Named copies: a lambda below cannot capture a structured binding.
    const auto wizard = kase.first;
    const auto want = kase.second;
    SCOPED_TRACE(wizard);
    Sheet sheet(&owner_);
    CSignalModeData& d = sheet.m_data;
    CStringArray ids;
    FillModeList(ids, {"AL02", "AL05"});  // AL02 is in both Taiwan groups' catalogue: listed once
    d.SetAlertSelectIDs(ids);
    d.SetAlertIDs(ids);
    d.SetAllColumnWidths({{10, 20}, {30}});
    if (wizard) sheet.m_psh.dwFlags |= PSH_WIZARD;
    sheet.steps.push_back([&](Sheet* s) { s->SetActivePage(&s->m_pageAlert); });
    sheet.steps.push_back([&](Sheet* s) {
      CSignalAlertPage& p = s->m_pageAlert;
      ASSERT_EQ(&p, s->GetActivePage());
      EXPECT_EQ("AL02x AL05x ", Alerts(p.m_lbChosen, &p.m_lbChosen));
      EXPECT_TRUE(p.Commit());
      std::string sets;
      for (const std::vector<int>& set : d.GetAllColumnWidths()) {
        for (size_t i = 0; i < set.size(); ++i) sets += (i ? "," : "") + std::to_string(set[i]);
        sets += ";";
      }
      EXPECT_EQ(want, sets);
      if (wizard) {
        EXPECT_EQ(3, d.GetStartColumns().GetSize());
      }
      s->Press(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
  }
}

// Alert groups that have not come: the page says so in their place, and OK keeps the pane's
// alerts rather than the empty lists.
TEST_F(SignalSheetTest, WithoutTheAlertGroupsThePageSaysSoAndKeepsThePanesAlerts) {
  catalogue_.groups.clear();
  Sheet sheet(&owner_);
  CSignalModeData& d = sheet.m_data;
  CStringArray ids;
  FillModeList(ids, {"AL01", "AL05"});
  d.SetAlertSelectIDs(ids);
  d.SetAlertIDs(ids);
  sheet.steps.push_back([&](Sheet* s) { s->Press(1116); });  // Alt+F
  sheet.steps.push_back([&](Sheet* s) {
    CSignalAlertPage& p = s->m_pageAlert;
    ASSERT_EQ(&p, s->GetActivePage());
    CWnd* note = GetMissingDataNote(&p, p.m_cbGroup);
    ASSERT_NE(nullptr, note);
    CString text;
    note->GetWindowText(text);
    EXPECT_EQ(SheetString(36119), text);
    EXPECT_FALSE(p.m_cbGroup.GetStyle() & WS_VISIBLE);
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ("", messages_.Take());
  EXPECT_EQ("AL01,AL05,", ModeListText(d.GetAlertSelectIDs()));
  EXPECT_EQ("AL01,AL05,", ModeListText(d.GetAlertIDs()));
}

TEST_F(SignalSheetTest, ConditionPageWithinTheExchangeRights) {
  Sheet sheet(&owner_);
  CSignalModeData& d = sheet.m_data;
  CAlertCondition tw;
  tw.Market = 1;
  tw.Kind = 0;
  tw.Enabled = 1;
  tw.Params = {700, 5};
  CAlertCondition hk;
  hk.Market = 7;
  hk.Kind = 1;
  hk.Params = {8};
  d.SetConditions({tw, hk});
  sheet.steps.push_back([&](Sheet* s) { s->Press(1117); });  // Alt+H
  sheet.steps.push_back([&](Sheet* s) {
    CSignalConditionPage& p = s->m_pageCondition;
    ASSERT_EQ(&p, s->GetActivePage());
    std::string shown;
    for (CDeltaSpinBox& spin : p.m_spins) {
      int v = 0;
      spin.GetValue(v);
      shown += std::to_string(v) + " ";
    }
    EXPECT_EQ("700 3 1000 3 15 8 ", shown);  // by spin object: TW 0, TW 1, CN 0, CN 1, HK 0, HK 1
    EXPECT_EQ(BST_CHECKED, p.m_checks[0].GetCheck());
    EXPECT_TRUE(p.m_spins[0].IsWindowEnabled());
    for (int id : {1183, 1184, 1123, 1124}) EXPECT_FALSE(Enabled(p, id)) << id;  // no Hong Kong right
    EXPECT_TRUE(Enabled(p, 1185));
    EXPECT_FALSE(p.m_spins[2].IsWindowEnabled());
    Set(p, 1185, true);
    EXPECT_TRUE(p.m_spins[2].IsWindowEnabled());
    p.m_spins[2].SetWindowText("2500");
    Set(p, 1181, false);
    p.m_spins[0].SetWindowText("50");  // off: not range-checked, the stored values stay
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  CSignalModeData check;
  check.SetConditions(d.GetConditions());
  // The conditions without values are not kept in the text.
  EXPECT_EQ(CString("1,0,0,700,5;7,1,0,8;8,0,1,2500"), check.FormatConditions());
  EXPECT_EQ(6u, d.GetConditions().size());
}

// A checked condition's value out of range refuses the commit in the wizard, which can finish on
// the page; the sheet checks it when the page is left.
TEST_F(SignalSheetTest, TheWizardChecksTheConditionValuesOnCommit) {
  for (const auto& kase : {std::pair{false, 0}, std::pair{true, 1}}) {
    // Named copies: a lambda below cannot capture a structured binding.
    const auto wizard = kase.first;
    const auto boxes = kase.second;
    SCOPED_TRACE(wizard);
    Sheet sheet(&owner_);
    if (wizard) sheet.m_psh.dwFlags |= PSH_WIZARD;
    sheet.steps.push_back([&](Sheet* s) { s->SetActivePage(&s->m_pageCondition); });
    sheet.steps.push_back([&](Sheet* s) {
      CSignalConditionPage& p = s->m_pageCondition;
      ASSERT_EQ(&p, s->GetActivePage());
      Set(p, 1181, true);
      p.GetDlgItem(1121)->SetWindowText("5");  // below 100
      s->CloseBoxes(true);
      EXPECT_EQ(!wizard, p.Commit() != FALSE);
      s->CloseBoxes(false);
      EXPECT_EQ(boxes, s->boxes);
      s->Press(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
  }
}

TEST_F(SignalSheetTest, ExchangePageFiltersAndFloors) {
  Sheet sheet(&owner_);
  CSignalModeData& d = sheet.m_data;
  d.SetPrice(1500, 5);
  CListID list(5, "2330.TW,2317.TW");
  d.SetListID(&list);
  int runs = 0;
  CSignalExchangePage::SetFilterRunner([&](CSignalFilterDlg& dlg) {
    ++runs;
    EXPECT_TRUE(dlg.Create(IDD_SIGNAL_PRICE_FILTER, &owner_));
    // Rows by the alert groups' markets: Taiwan and Hong Kong, no China group.
    EXPECT_TRUE(dlg.m_checks[4].IsWindowEnabled());
    EXPECT_TRUE(dlg.m_checks[5].IsWindowEnabled());
    EXPECT_FALSE(dlg.m_checks[0].IsWindowEnabled());
    dlg.m_checks[5].SetCheck(BST_CHECKED);
    dlg.Spin(5).SetWindowText("12.50");
    dlg.m_checks[3].SetCheck(BST_UNCHECKED);
    const BOOL ok = dlg.UpdateData(TRUE);
    dlg.DestroyWindow();
    return ok ? IDOK : IDCANCEL;
  });
  sheet.steps.push_back([&](Sheet* s) { s->Press(1118); });  // Alt+N
  sheet.steps.push_back([&](Sheet* s) {
    CSignalExchangePage& p = s->m_pageExchange;
    ASSERT_EQ(&p, s->GetActivePage());
    Shot(s, "signal_sheet_exchange.png");
    EXPECT_EQ(CString("2330.TW,2317.TW"), [&] {
      CString t;
      p.m_edList.GetWindowText(t);
      return t;
    }());
    EXPECT_EQ(4, p.m_lbExch.GetCount());  // TSE and OTC for exchange 1, then exchanges 2 and 3
    Set(p, 1181, true);  // on by hand without a market row
    s->Press(IDOK);
  });
  sheet.steps.push_back([&](Sheet* s) {
    EXPECT_EQ("43527 ", messages_.Take());
    CSignalExchangePage& p = s->m_pageExchange;
    p.EditFilter(true);
    EXPECT_EQ(1, runs);
    EXPECT_EQ(1250, d.GetPrice(5));
    EXPECT_EQ(1, d.GetFilterByPrice(5));
    EXPECT_EQ(0, d.GetPrice(3));
    EXPECT_EQ(BST_CHECKED, p.m_chkPrice.GetCheck());
    Set(p, 1183, true);
    s->Press(IDOK);
  });
  sheet.steps.push_back([&](Sheet* s) {
    EXPECT_EQ("43512 ", messages_.Take());
    CSignalExchangePage& p = s->m_pageExchange;
    p.m_lbExch.SetCheck(0, 1);
    p.m_lbExch.SetCheck(1, 1);
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ("1,1,", ModeListText(d.GetExchIDs()));
  EXPECT_EQ(1, d.m_nTSE);
  EXPECT_EQ(1, d.m_nOTC);
  EXPECT_EQ(1, d.m_nFilterByExch);
  EXPECT_EQ(CString("5,2330.TW,2317.TW"), d.GetListID(TRUE)->ToString());
}

TEST_F(SignalSheetTest, TheExchangeListLeavesOutExchangesTheServiceDoesNotOffer) {
  HalpFini();
  QuoteExchangeInfo closed{QUOTE_EXCH_TAIFEX, "TF", "TAIFEX"};
  closed.available = 0;
  src_.SetExchanges({{QUOTE_EXCH_TSE, "TW", "TSE"}, closed, {QUOTE_EXCH_OTC, "OT", "OTC"}});
  ASSERT_TRUE(HalpSetDataSource(&src_));
  CCheckListBox box;
  ASSERT_TRUE(box.Create(WS_CHILD | LBS_HASSTRINGS | LBS_OWNERDRAWFIXED, CRect(0, 0, 100, 100), &owner_, 1202));
  int entries[6];
  CSignalModeData d;
  FillSignalExchanges(box, entries, d);
  EXPECT_EQ("1 1 2 ", Columns(box));  // TSE and OTC of exchange 1, then exchange 2
}

TEST_F(SignalSheetTest, RestoresAndSavesTheDefaults) {
  def_.m_nSpeed = 1;
  def_.m_nType = 2;
  Sheet sheet(&owner_);
  sheet.m_data.m_nUseUserFont = 1;
  sheet.steps.push_back([&](Sheet* s) {
    s->Press(5052);
    EXPECT_EQ(0, s->m_pageDisplay.m_cbSpeed.GetCurSel());
    EXPECT_EQ(BST_CHECKED, s->m_pageDisplay.m_rdType2.GetCheck());
    EXPECT_EQ(1, s->m_data.m_nUseUserFont);
    s->m_pageDisplay.m_cbSpeed.SetCurSel(1);
    s->Press(5051);  // the alert page was never shown: only the display page commits
    EXPECT_EQ(2, def_.m_nSpeed);
    EXPECT_EQ(1, def_.IsInitialized());
    EXPECT_EQ(1, defaults_.saves);
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
}

}  // namespace
