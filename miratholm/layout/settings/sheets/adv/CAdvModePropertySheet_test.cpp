// The advance/decline pane's settings sheet on its settings object: what the page writes at once
// and what only on OK, the bar-only statistics, and restore and save of mode 3's defaults.
#include "miratholm/layout/settings/sheets/adv/CAdvModePropertySheet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <string>

#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"

namespace {

class CStepSheet : public TStepSheet<CAdvModePropertySheet, CStepSheet> {
 public:
  explicit CStepSheet(CWnd* parent) : TStepSheet(parent) {}
  CAdvGeneralPage& P() { return m_pageGeneral; }
  void Click(int id) {
    auto* b = static_cast<CButton*>(P().GetDlgItem(id));
    b->SetCheck(b->GetCheck() ? BST_UNCHECKED : BST_CHECKED);
    P().SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(b->m_hWnd));
  }
  void Pick(int id, int index) {
    CWnd* box = P().GetDlgItem(id);
    static_cast<CComboBox*>(box)->SetCurSel(index);
    P().SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box->m_hWnd));
  }
};

class CDefaults : public CTestDefaultModeSet {
 public:
  CDefaults() { modes[3] = &adv; }
  CAdvModeData adv;
};

class AdvSheetTest : public ModeSheetTest {
 protected:
  void SetUp() override {
    ModeSheetTest::SetUp();
    CModePropertySheet::SetDefaultModeSet(&defaults_);  // the fixture's own set
  }
  void TearDown() override {
    ModeSheetTest::TearDown();
  }
  CDefaults defaults_;
};

TEST_F(AdvSheetTest, WritesAtOnceExceptTheLineWidthAndFacesWhichWaitForOk) {
  CStepSheet sheet(&owner_);
  CAdvModeData& d = sheet.m_data;
  d.SetAdvID(1);
  d.SetType(1);
  d.SetOverlap(1);
  d.SetLineWidth(3);
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_EQ(0, s->P().m_cbAdv.GetCurSel());
    EXPECT_TRUE(s->P().m_chkOverlap.IsWindowEnabled());
    EXPECT_EQ(BST_CHECKED, s->P().m_rdType1.GetCheck());
    EXPECT_EQ(2, s->P().m_cbLineWidth.GetCurSel());
    Shot(s, "adv_sheet_general.png");
    s->Click(1182);
    EXPECT_EQ(0, d.GetShowTitle());
    s->Pick(1242, 3);  // statistic 4: no overlap offered, its stored value kept
    EXPECT_EQ(4, d.GetAdvID());
    EXPECT_FALSE(s->P().m_chkOverlap.IsWindowEnabled());
    EXPECT_EQ(BST_CHECKED, s->P().m_chkOverlap.GetCheck());
    EXPECT_EQ(1, d.GetOverlap());
    s->P().m_rdType1.SetCheck(BST_UNCHECKED);
    s->Click(1162);
    EXPECT_EQ(2, d.GetType());
    s->Pick(1244, 4);
    EXPECT_EQ(3, d.GetLineWidth());  // only on OK
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ(5, d.GetLineWidth());
  EXPECT_FALSE(d.GetTextFontFace().IsEmpty());
}

TEST_F(AdvSheetTest, StoredValuesOffTheListsAndTheBarOnlyStatistics) {
  struct Case {
    int adv, width;
    int shownAdv;          // selected index of 1242
    BOOL radiosEnabled;
    int overlapAfterShow;  // the working copy's, as soon as the page is shown
    int widthAfterOk;
  };
  const Case cases[] = {{11, 2, 0, FALSE, 0, 2}, {12, 0, 0, FALSE, 0, 0}, {7, 9, 6, TRUE, 1, 0}, {3, 5, 2, TRUE, 1, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.adv);
    CStepSheet sheet(&owner_);
    CAdvModeData& d = sheet.m_data;
    d.SetAdvID(c.adv);
    d.SetType(1);
    d.SetOverlap(1);
    d.SetLineWidth(c.width);
    sheet.steps.push_back([&](CStepSheet* s) {
      EXPECT_EQ(c.shownAdv, s->P().m_cbAdv.GetCurSel());
      EXPECT_EQ(c.adv, d.GetAdvID());  // kept until an entry is picked
      EXPECT_EQ(c.radiosEnabled, s->P().m_rdType1.IsWindowEnabled());
      EXPECT_EQ(c.overlapAfterShow, d.GetOverlap());
      if (!c.radiosEnabled) {
        EXPECT_EQ(BST_CHECKED, s->P().m_rdType2.GetCheck());
      }
      s->Press(IDOK);
    });
    EXPECT_EQ(IDOK, sheet.DoModal());
    EXPECT_EQ(c.widthAfterOk, d.GetLineWidth());
  }

  // Picking a bar-only statistic forces bars and clears the overlap.
  CStepSheet sheet(&owner_);
  sheet.m_data.SetAdvID(1);
  sheet.m_data.SetType(1);
  sheet.m_data.SetOverlap(1);
  sheet.steps.push_back([&](CStepSheet* s) {
    s->P().m_cbAdv.AddString("extra");
    s->P().m_cbAdv.SetItemData(10, 11);
    s->Pick(1242, 10);
    EXPECT_EQ(11, s->m_data.GetAdvID());
    EXPECT_EQ(2, s->m_data.GetType());
    EXPECT_EQ(0, s->m_data.GetOverlap());
    EXPECT_FALSE(s->P().m_rdType1.IsWindowEnabled());
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
}

TEST_F(AdvSheetTest, RestoresAndSavesTheDefaults) {
  defaults_.adv.SetAdvID(0);  // validated on restore
  defaults_.adv.SetLineWidth(4);
  CStepSheet sheet(&owner_);
  CAdvModeData& d = sheet.m_data;
  d.SetAdvID(5);
  sheet.steps.push_back([&](CStepSheet* s) {
    s->answer = FALSE;
    s->Press(5052);
    EXPECT_EQ(5, d.GetAdvID());
    s->answer = TRUE;
    s->Press(5052);
    EXPECT_EQ(1, d.GetAdvID());
    EXPECT_EQ(1, d.GetType());
    EXPECT_EQ(3, s->P().m_cbLineWidth.GetCurSel());
    s->Click(1182);
    s->Pick(1244, 0);  // a width chosen in this run reaches the default only through OK
    s->Press(5051);
    EXPECT_EQ(0, defaults_.adv.GetShowTitle());
    EXPECT_EQ(4, defaults_.adv.GetLineWidth());
    EXPECT_EQ(1, defaults_.adv.IsInitialized());
    EXPECT_EQ(1, defaults_.saves);
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
  EXPECT_EQ(4, d.GetLineWidth());  // cancelled: the working copy is dropped by the pane, not used
}

}  // namespace
