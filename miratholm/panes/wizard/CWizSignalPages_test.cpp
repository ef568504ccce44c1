// The signal pane's wizard condition page: what it shows of its working list within the login's
// exchange rights, what Finish writes back, and the values it refuses.
#include "miratholm/panes/wizard/CWizSignalPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/layout/settings/sheets/AlertCatalogue.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "miratholm/layout/settings/signal/CSignalModeData.h"
#include "miratholm/panes/wizard/CWizardPropertySheet.h"

namespace {

// A wizard holding the condition page alone, on its own settings object.
class CConditionWizard : public TModePropertySheet<CSignalModeData> {
 public:
  explicit CConditionWizard(CWnd* parent) : TModePropertySheet<CSignalModeData>(nullptr, parent, 8, {""}) {
    m_psh.dwFlags |= PSH_WIZARD;
    AddPage(&page);
  }
  CWizSignalConditionPage page;

 protected:
  void Copy(CSignalModeData& to, const CSignalModeData& from) override { to = from; }
};
using Wizard = TStepSheet<CConditionWizard>;

CAlertCondition Condition(int market, int kind, int enabled, std::vector<int> values) {
  CAlertCondition c;
  c.Market = market;
  c.Kind = kind;
  c.Enabled = enabled;
  c.Params = std::move(values);
  return c;
}

std::string Describe(const std::vector<CAlertCondition>& list) {
  std::string s;
  for (const CAlertCondition& c : list) {
    s += std::to_string(c.Market) + "/" + std::to_string(c.Kind) + "/" + std::to_string(c.Enabled);
    for (int v : c.Params) s += ":" + std::to_string(v);
    s += " ";
  }
  return s;
}

class WizSignalConditionPageTest : public ModeSheetTest {
 protected:
  void SetUp() override {
    ModeSheetTest::SetUp();
    // Rights to Taiwan and Shanghai, none to Hong Kong.
    SetEntitledExchangeSource(
        [] { return EntitledExchanges(std::vector<EntitledExchange>{{1, "TSE"}, {8, "SSE"}}); });
  }
  void TearDown() override {
    SetEntitledExchangeSource(nullptr);
    ModeSheetTest::TearDown();
  }
};

TEST_F(WizSignalConditionPageTest, ShowsTheWorkingListWithinTheRightsAndFinishWritesItBack) {
  Wizard wizard(&owner_);
  CSignalModeData& d = wizard.m_data;
  d.SetConditions({Condition(1, 0, 1, {700}), Condition(7, 1, 1, {8}), Condition(8, 1, 0, {6})});
  wizard.page.LoadFromModeData(&d);
  wizard.steps.push_back([&](Wizard* w) {
    CWizSignalConditionPage& p = w->page;
    std::string shown;
    for (CDeltaSpinBox& box : p.m_values) {
      int v = 0;
      box.GetValue(v);
      shown += std::to_string(v) + " ";
    }
    // By value box: Taiwan 0 and 1, Shanghai 0 and 1, Hong Kong 0 and 1; the rest at their minimum.
    EXPECT_EQ("700 3 1000 6 15 8 ", shown);
    // Hong Kong without a right: its check boxes and their value boxes stay off, checked or not.
    for (int id : {1182, 1185, 1122, 1125}) EXPECT_FALSE(Wizard::Enabled(&p, id)) << id;
    EXPECT_EQ(BST_CHECKED, Wizard::Checked(&p, 1185));
    EXPECT_TRUE(Wizard::Enabled(&p, 1121));
    EXPECT_FALSE(Wizard::Enabled(&p, 1126));
    Wizard::Toggle(&p, 1186);
    EXPECT_TRUE(Wizard::Enabled(&p, 1126));
    p.GetDlgItem(1126)->SetWindowText("9");
    Wizard::Toggle(&p, 1181);  // off: keeps its stored value
    EXPECT_FALSE(Wizard::Enabled(&p, 1121));
    p.GetDlgItem(1121)->SetWindowText("5");
    EXPECT_TRUE(p.Commit());
    // Nothing reaches the settings object before Finish.
    EXPECT_EQ("1/0/1:700 7/1/1:8 8/1/0:6 ", Describe(d.GetConditions()));
    p.SaveToModeData(&d);
    w->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, wizard.DoModal());
  EXPECT_EQ("1/0/0:700 1/1/0 7/0/0 7/1/1:8 8/0/0 8/1/1:9 ", Describe(d.GetConditions()));
  EXPECT_EQ(d.GetConditions(), wizard.page.WorkingConditions());
}

// A switched-on condition's value must lie in its range; a switched-off one is not checked.
TEST_F(WizSignalConditionPageTest, RefusesAValueOutOfRangeOnlyWhenSwitchedOn) {
  const struct {
    int check, value;
    const char* text;
    bool on, ok;
  } cases[] = {
      {1181, 1121, "99", true, false},    {1181, 1121, "100", true, true},  {1181, 1121, "999999", true, true},
      {1184, 1124, "2", true, false},     {1184, 1124, "11", true, false},  {1184, 1124, "10", true, true},
      {1183, 1123, "999", true, false},   {1186, 1126, "3", true, true},    {1181, 1121, "5", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " " + c.text);
    Wizard wizard(&owner_);
    wizard.steps.push_back([&](Wizard* w) {
      CWizSignalConditionPage& p = w->page;
      if (c.on) Wizard::Toggle(&p, c.check);
      p.GetDlgItem(c.value)->SetWindowText(c.text);
      w->CloseBoxes(true);
      EXPECT_EQ(c.ok, p.Commit() != FALSE);
      w->CloseBoxes(false);
      EXPECT_EQ(c.ok ? 0 : 1, w->boxes);
      w->Press(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, wizard.DoModal());
  }
}

// The page takes and gives its list only with the signal pane's settings class.
TEST_F(WizSignalConditionPageTest, LoadAndSaveLeaveOtherClassesAlone) {
  CWizSignalConditionPage page;
  CSignalModeData d;
  d.SetConditions({Condition(8, 0, 1, {2000})});
  page.LoadFromModeData(&d);
  CModeData plain;
  page.LoadFromModeData(&plain);
  page.SaveToModeData(&plain);
  CSignalModeData other;
  page.SaveToModeData(&other);  // never shown: the loaded list stands
  EXPECT_EQ("8/0/1:2000 ", Describe(other.GetConditions()));
}

// A wizard holding the display page alone.
class CDisplayWizard : public TModePropertySheet<CSignalModeData> {
 public:
  explicit CDisplayWizard(CWnd* parent) : TModePropertySheet<CSignalModeData>(nullptr, parent, 8, {""}) {
    m_psh.dwFlags |= PSH_WIZARD;
    AddPage(&page);
  }
  CWizSignalDisplayPage page;

 protected:
  void Copy(CSignalModeData& to, const CSignalModeData& from) override { to = from; }
};
using DisplayWizard = TStepSheet<CDisplayWizard>;

std::string Ids(const CUIntArray& a) {
  std::string s;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) s += std::to_string(a[i]) + " ";
  return s;
}

void Fill(CUIntArray& a, std::initializer_list<UINT> ids) {
  a.RemoveAll();
  for (UINT id : ids) a.Add(id);
}

using WizSignalDisplayPageTest = WizSignalConditionPageTest;

// Each case: the stored type, speed, rotation and cycle, what the user does, and what Commit and
// the save give.
TEST_F(WizSignalDisplayPageTest, TypesColumnsAndCycleRoundTrip) {
  const struct {
    const char* name;
    int type, speed, rotate, cycle;
    std::function<void(CWizSignalDisplayPage&)> act;
    bool ok;
    int wantType, wantSpeed, wantCycle;
    const char* wantOrder;
    const char* wantShown;
    std::string messages;
  } cases[] = {
      {"untouched", 1, 3, 0, 7, [](CWizSignalDisplayPage& p) { EXPECT_EQ(2, p.m_cbSpeed.GetCurSel()); }, true, 1,
       3, 7, "0 1 2 3 4 5 6 7 ", "2 4 ", ""},
      {"the ticker", 2, 2, 1, 7,
       [](CWizSignalDisplayPage& p) {
         for (int id : {1181, 1182, 1122, 1202, 1101, 1102}) EXPECT_FALSE(DisplayWizard::Enabled(&p, id)) << id;
         DisplayWizard::Pick(&p, CWizSignalDisplayPage::kSpeed, 0);
       },
       true, 2, 1, 7, "0 1 2 3 4 5 6 7 ", "2 4 ", ""},
      {"the list from the ticker", 2, 2, 0, 7,
       [](CWizSignalDisplayPage& p) {
         DisplayWizard::Choose(&p, CWizSignalDisplayPage::kType1, {1161, 1162});
         EXPECT_TRUE(DisplayWizard::Enabled(&p, 1202));
         EXPECT_FALSE(DisplayWizard::Enabled(&p, 1122));
       },
       true, 1, 2, 7, "0 1 2 3 4 5 6 7 ", "2 4 ", ""},
      {"rotation off keeps the cycle", 1, 2, 0, 7,
       [](CWizSignalDisplayPage& p) { p.GetDlgItem(1122)->SetWindowText("20"); }, true, 1, 2, 7,
       "0 1 2 3 4 5 6 7 ", "2 4 ", ""},
      {"rotation on takes it", 1, 2, 0, 7,
       [](CWizSignalDisplayPage& p) {
         DisplayWizard::Toggle(&p, 1182);
         EXPECT_TRUE(DisplayWizard::Enabled(&p, 1122));
         p.GetDlgItem(1122)->SetWindowText("20");
       },
       true, 1, 2, 20, "0 1 2 3 4 5 6 7 ", "2 4 ", ""},
      {"a cycle out of range", 1, 2, 1, 7, [](CWizSignalDisplayPage& p) { p.GetDlgItem(1122)->SetWindowText("181"); },
       false, 1, 2, 7, nullptr, nullptr, ""},
      {"a moved column keeps its check", 1, 2, 0, 7,
       [](CWizSignalDisplayPage& p) {
         p.m_lbColumns.SetCurSel(2);  // column 4, checked
         p.MoveColumn(true);
         p.MoveColumn(true);
         p.MoveColumn(true);  // on the first: nothing
         EXPECT_EQ(0, p.m_lbColumns.GetCurSel());
         EXPECT_EQ(1, p.m_lbColumns.GetCheck(0));
       },
       true, 1, 2, 7, "0 1 4 2 3 5 6 7 ", "4 2 ", ""},
      {"no column shown", 1, 2, 0, 7,
       [](CWizSignalDisplayPage& p) {
         for (int i = 0; i < p.m_lbColumns.GetCount(); ++i) p.m_lbColumns.SetCheck(i, 0);
       },
       false, 1, 2, 7, nullptr, nullptr, "43529 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayWizard wizard(&owner_);
    CSignalModeData& d = wizard.m_data;
    d.m_nType = c.type;
    d.m_nSpeed = c.speed;
    d.m_nRotate = c.rotate;
    d.m_nCycleTime = c.cycle;
    CUIntArray order, shown;
    Fill(order, {0, 1, 2, 3, 4, 5, 6, 7});
    Fill(shown, {2, 4});
    d.SetAllFieldSort(order);
    d.SetSelectField(shown);
    wizard.page.LoadFromModeData(&d);
    wizard.steps.push_back([&](DisplayWizard* w) {
      CWizSignalDisplayPage& p = w->page;
      ASSERT_EQ(5, p.m_lbColumns.GetCount());
      c.act(p);
      w->CloseBoxes(true);
      EXPECT_EQ(c.ok, p.Commit() != FALSE);
      w->CloseBoxes(false);
      EXPECT_EQ(c.messages, messages_.Take());
      // Nothing reaches the settings object before Finish.
      EXPECT_EQ(c.type, d.m_nType);
      EXPECT_EQ(c.speed, d.m_nSpeed);
      if (c.ok) p.SaveToModeData(&d);
      w->Press(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, wizard.DoModal());
    if (!c.ok) continue;
    EXPECT_EQ(c.wantType, d.m_nType);
    EXPECT_EQ(c.wantSpeed, d.m_nSpeed);
    EXPECT_EQ(c.wantCycle, d.m_nCycleTime);
    EXPECT_EQ(c.wantOrder, Ids(d.GetAllFieldSort()));
    EXPECT_EQ(c.wantShown, Ids(d.GetSelectField()));
  }
}

// The saved columns move each tab's start column to the first column still shown.
TEST_F(WizSignalDisplayPageTest, SavedColumnsRecomputeTheStartColumns) {
  DisplayWizard wizard(&owner_);
  CSignalModeData& d = wizard.m_data;
  CUIntArray order, shown, starts;
  Fill(order, {0, 1, 2, 3, 4, 5, 6, 7});
  Fill(shown, {2, 4});
  Fill(starts, {2});
  d.SetAllFieldSort(order);
  d.SetSelectField(shown);
  d.SetStartColumns(starts);
  wizard.page.LoadFromModeData(&d);
  wizard.steps.push_back([&](DisplayWizard* w) {
    CWizSignalDisplayPage& p = w->page;
    p.m_lbColumns.SetCheck(0, 0);  // column 2 hidden: 4 is the first shown
    EXPECT_TRUE(p.Commit());
    p.SaveToModeData(&d);
    w->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, wizard.DoModal());
  EXPECT_EQ("4 ", Ids(d.GetSelectField()));
  EXPECT_EQ("4 ", Ids(d.GetStartColumns()));
}

// A wizard holding the filter page alone.
class CFilterWizard : public TModePropertySheet<CSignalModeData> {
 public:
  explicit CFilterWizard(CWnd* parent) : TModePropertySheet<CSignalModeData>(nullptr, parent, 8, {""}) {
    m_psh.dwFlags |= PSH_WIZARD;
    AddPage(&page);
  }
  CWizSignalFilterPage page;

 protected:
  void Copy(CSignalModeData& to, const CSignalModeData& from) override { to = from; }
};
using FilterWizard = TStepSheet<CFilterWizard>;

// Alert groups of Hong Kong only: rows 0..3 (China) and 5 (Taiwan) are not offered.
class CHongKongCatalogue : public IAlertCatalogue {
 public:
  std::vector<CAlertGroup> GetAlertGroups(int type) override {
    if (type != 12) return {};
    CAlertGroup g;
    g.name = SheetString(47344);
    return {g};
  }
  BOOL GetBaseAttrs(int, int, CAlertDefRecord** records, int* count, int) override {
    *records = nullptr;
    *count = 0;
    return FALSE;
  }
};

class WizSignalFilterPageTest : public WizSignalConditionPageTest {
 protected:
  void SetUp() override {
    WizSignalConditionPageTest::SetUp();
    SetAlertCatalogue(&catalogue_);
  }
  void TearDown() override {
    SetAlertCatalogue(nullptr);
    WizSignalConditionPageTest::TearDown();
  }
  CHongKongCatalogue catalogue_;
};

// Each case: what the user does on the Hong Kong row (4) and whether Commit passes; then what
// the save leaves of the rows, the offered one and the others alike.
TEST_F(WizSignalFilterPageTest, FloorsRoundTripWithinTheirRanges) {
  const struct {
    const char* name;
    bool price;  // else the volume floor
    const char* text;
    bool ok;
    int wantFlag, wantValue;
  } cases[] = {
      {"price on", true, "12.50", true, 1, 1250},   {"price below 1", true, "0", false, 0, 0},
      {"price above", true, "1000000", false, 0, 0}, {"volume on", false, "100000", true, 1, 100000},
      {"volume above", false, "100001", false, 0, 0}, {"volume below", false, "0", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FilterWizard wizard(&owner_);
    CSignalModeData& d = wizard.m_data;
    d.SetFilterByPrice(1, 0);  // a China row, not offered: kept as stored
    d.SetPrice(300, 0);
    d.SetFilterByAvgVol(0, 5);
    d.SetAvgVol(77, 5);  // off: its value stays
    wizard.page.LoadFromModeData(&d);
    wizard.steps.push_back([&](FilterWizard* w) {
      CWizSignalFilterPage& p = w->page;
      for (int id : {1181, 1121, 1186, 1192, 1132}) EXPECT_FALSE(FilterWizard::Enabled(&p, id)) << id;
      const int check = c.price ? 1185 : 1191, value = c.price ? 1125 : 1131;
      EXPECT_TRUE(FilterWizard::Enabled(&p, check));
      EXPECT_FALSE(FilterWizard::Enabled(&p, value));
      FilterWizard::Toggle(&p, check);
      EXPECT_TRUE(FilterWizard::Enabled(&p, value));
      p.GetDlgItem(value)->SetWindowText(c.text);
      w->CloseBoxes(true);
      EXPECT_EQ(c.ok, p.Commit() != FALSE);
      w->CloseBoxes(false);
      EXPECT_EQ(c.ok ? 0 : 1, w->boxes);
      // Nothing reaches the settings object before Finish.
      EXPECT_EQ(0, d.GetFilterByPrice(4) + d.GetFilterByAvgVol(4));
      if (c.ok) p.SaveToModeData(&d);
      w->Press(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, wizard.DoModal());
    if (!c.ok) continue;
    EXPECT_EQ(c.wantFlag, c.price ? d.GetFilterByPrice(4) : d.GetFilterByAvgVol(4));
    EXPECT_EQ(c.wantValue, c.price ? d.GetPrice(4) : d.GetAvgVol(4));
    EXPECT_EQ(1, d.GetFilterByPrice(0));
    EXPECT_EQ(300, d.GetPrice(0));
    EXPECT_EQ(77, d.GetAvgVol(5));
  }
}

// The exchange filter on with no exchange checked refuses with its message; a checked exchange
// turns the filter on, the filter turned off clears the exchanges. Stored exchange 1 with TSE on
// and OTC off checks only the first Taiwan entry; both checked store exchange 1 twice.
TEST_F(WizSignalFilterPageTest, TheExchangeFilterAndItsExchanges) {
  CHalpTestSource src;
  src.AddSymbol("TSE.TW", "TSE", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000);
  ASSERT_TRUE(HalpSetDataSource(&src));
  FilterWizard wizard(&owner_);
  CSignalModeData& d = wizard.m_data;
  CUIntArray ids;
  ids.Add(1);
  d.SetExchIDs(ids);
  d.m_nOTC = 0;
  wizard.page.LoadFromModeData(&d);
  wizard.steps.push_back([&](FilterWizard* w) {
    CWizSignalFilterPage& p = w->page;
    ASSERT_GE(p.m_lbExch.GetCount(), 2);
    EXPECT_EQ(1, p.m_lbExch.GetCheck(0));
    EXPECT_EQ(0, p.m_lbExch.GetCheck(1));
    EXPECT_EQ(0, FilterWizard::Checked(&p, CWizSignalFilterPage::kExch));
    FilterWizard::Notify(&p, CWizSignalFilterPage::kExchList, CLBN_CHKCHANGE);
    EXPECT_EQ(1, FilterWizard::Checked(&p, CWizSignalFilterPage::kExch));
    FilterWizard::Toggle(&p, CWizSignalFilterPage::kExch);  // off: every exchange unchecked
    for (int i = 0; i < p.m_lbExch.GetCount(); ++i) EXPECT_EQ(0, p.m_lbExch.GetCheck(i)) << i;
    FilterWizard::Toggle(&p, CWizSignalFilterPage::kExch);
    EXPECT_FALSE(p.Commit());
    EXPECT_EQ("43512 ", messages_.Take());
    p.m_lbExch.SetCheck(0, 1);
    p.m_lbExch.SetCheck(1, 1);
    EXPECT_TRUE(p.Commit());
    p.SaveToModeData(&d);
    w->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, wizard.DoModal());
  CStockKey::FreeExchInfo();  // the service's exchanges go with it, as at a logout
  HalpFini();
  EXPECT_EQ(1, d.m_nFilterByExch);
  EXPECT_EQ("1 1 ", Ids(d.GetExchIDs()));
  EXPECT_EQ(1, d.m_nTSE);
  EXPECT_EQ(1, d.m_nOTC);
}

// A wizard holding the alert page alone, on a Taiwan group of three alerts.
class CAlertWizard : public TModePropertySheet<CSignalModeData> {
 public:
  explicit CAlertWizard(CWnd* parent) : TModePropertySheet<CSignalModeData>(nullptr, parent, 8, {""}) {
    m_psh.dwFlags |= PSH_WIZARD;
    AddPage(&page);
  }
  CWizSignalAlertPage page;

 protected:
  void Copy(CSignalModeData& to, const CSignalModeData& from) override { to = from; }
};
using AlertWizard = TStepSheet<CAlertWizard>;

class CTaiwanCatalogue : public IAlertCatalogue {
 public:
  CTaiwanCatalogue() {
    CAlertGroup g;
    g.name = SheetString(47343);
    g.subs = {{"All", {"AL01", "AL02", "AL03"}}};
    groups = {g};
    for (const char* id : {"AL01", "AL02", "AL03"}) {
      CAlertDefRecord r{};
      r.nMarket = 1;
      std::strncpy(r.szID, id, sizeof(r.szID) - 1);
      std::strncpy(r.szName, id, sizeof(r.szName) - 1);
      all.push_back(r);
    }
  }
  std::vector<CAlertGroup> GetAlertGroups(int type) override { return type == 12 ? groups : std::vector<CAlertGroup>(); }
  BOOL GetBaseAttrs(int market, int, CAlertDefRecord** records, int* count, int) override {
    *records = nullptr;
    *count = 0;
    if (market != 1) return FALSE;
    *records = new CAlertDefRecord[all.size()];
    std::copy(all.begin(), all.end(), *records);
    *count = static_cast<int>(all.size());
    return TRUE;
  }
  std::vector<CAlertGroup> groups;
  std::vector<CAlertDefRecord> all;
};

class WizSignalAlertPageTest : public WizSignalConditionPageTest {
 protected:
  void SetUp() override {
    WizSignalConditionPageTest::SetUp();
    SetAlertCatalogue(&catalogue_);
  }
  void TearDown() override {
    SetAlertCatalogue(nullptr);
    WizSignalConditionPageTest::TearDown();
  }
  CTaiwanCatalogue catalogue_;
};

// Each case: how many alerts are added and how many of them are then unchecked; the message and
// what Finish stores (one width set for one checked alert, one more than the checked ones else).
TEST_F(WizSignalAlertPageTest, CommitNeedsChosenAndCheckedAlerts) {
  const struct {
    int add, uncheck;
    bool ok;
    const char* messages;
    size_t sets;
  } cases[] = {
      {0, 0, false, "43523 ", 0}, {2, 2, false, "43509 ", 0}, {1, 0, true, "", 1}, {3, 0, true, "", 4},
      {3, 1, true, "", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.add) + " " + std::to_string(c.uncheck));
    AlertWizard wizard(&owner_);
    wizard.page.LoadFromModeData(&wizard.m_data);
    CSignalModeData out;
    wizard.steps.push_back([&](AlertWizard* w) {
      CWizSignalAlertPage& p = w->page;
      ASSERT_EQ(3, p.m_lbAvailable.GetCount());
      for (int i = 0; i < c.add; ++i) {
        p.m_lbAvailable.SetCurSel(0);
        AlertWizard::Notify(&p, CWizSignalAlertPage::kAvailable, LBN_DBLCLK);
      }
      EXPECT_EQ(c.add, p.m_lbChosen.GetCount());
      EXPECT_EQ(3 - c.add, p.m_lbAvailable.GetCount());
      for (int i = 0; i < c.uncheck; ++i) p.m_lbChosen.SetCheck(i, 0);
      EXPECT_EQ(c.ok, p.Commit() != FALSE);
      EXPECT_EQ(c.messages, messages_.Take());
      if (c.ok) p.SaveToModeData(&out);
      w->Press(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, wizard.DoModal());
    if (!c.ok) continue;
    EXPECT_EQ(c.add, out.GetAlertSelectIDs().GetSize());
    EXPECT_EQ(c.add - c.uncheck, out.GetAlertIDs().GetSize());
    EXPECT_EQ(c.sets, out.GetAllColumnWidths().size());
  }
}

// Without an alert catalogue nothing can be chosen, and the wizard cannot finish the pane.
TEST_F(WizSignalConditionPageTest, WithoutAlertGroupsTheAlertPageRefuses) {
  AlertWizard wizard(&owner_);
  wizard.page.LoadFromModeData(&wizard.m_data);
  wizard.steps.push_back([&](AlertWizard* w) {
    messages_.Take();
    w->CloseBoxes(true);
    EXPECT_FALSE(w->page.Commit());
    w->CloseBoxes(false);
    EXPECT_EQ("43523 ", messages_.Take());
    w->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, wizard.DoModal());
}

// The signal mode's wizard shows its own four pages in their order, each under its step title.
TEST_F(WizSignalConditionPageTest, TheWizardShowsTheSignalPagesInOrder) {
  CSignalModeData pane;
  pane.Validate();
  TStepSheet<CWizardPropertySheet> wizard(&owner_, nullptr, 8, &pane, true);
  ASSERT_EQ(5, wizard.GetPageCount());
  EXPECT_NE(nullptr, dynamic_cast<CWizSignalAlertPage*>(wizard.GetPage(1)));
  EXPECT_NE(nullptr, dynamic_cast<CWizSignalFilterPage*>(wizard.GetPage(2)));
  EXPECT_NE(nullptr, dynamic_cast<CWizSignalConditionPage*>(wizard.GetPage(3)));
  EXPECT_NE(nullptr, dynamic_cast<CWizSignalDisplayPage*>(wizard.GetPage(4)));
  for (int i = 1; i <= 4; ++i) {
    CString title;
    title.LoadString(static_cast<UINT>(47122 + i));
    EXPECT_FALSE(title.IsEmpty()) << i;
    EXPECT_STREQ(title, wizard.GetPage(i)->m_psp.pszTitle) << i;
  }
  // The alert page gives Finish and Cancel their access keys, once.
  wizard.steps.push_back([](TStepSheet<CWizardPropertySheet>* w) {
    ASSERT_EQ(1, w->GetActiveIndex());
    w->SetActivePage(3);
    w->SetActivePage(1);
    for (const auto& [id, key] : {std::pair{ID_WIZFINISH, "(&K)"}, std::pair{IDCANCEL, "(&C)"}}) {
      CString text;
      w->GetDlgItem(id)->GetWindowText(text);
      EXPECT_EQ(text.GetLength() - 4, text.Find(key)) << text;
      EXPECT_EQ(text.Find(key), text.ReverseFind('(')) << text;
    }
    w->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, wizard.DoModal());
}

}  // namespace
