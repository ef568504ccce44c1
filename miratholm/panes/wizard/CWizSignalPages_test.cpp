// The signal pane's wizard condition page: what it shows of its working list within the login's
// exchange rights, what Finish writes back, and the values it refuses.
#include "miratholm/panes/wizard/CWizSignalPages.h"

#include <gtest/gtest.h>

#include <string>

#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "miratholm/layout/settings/signal/CSignalModeData.h"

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

}  // namespace
