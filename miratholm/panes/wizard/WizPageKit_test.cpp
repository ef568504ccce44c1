// The interval boxes of the wizard's pages: what loading shows, what saving keeps or refuses, in
// the three ways pages exchange them.
#include "miratholm/panes/wizard/WizPageKit.h"

#include <gtest/gtest.h>

#include "miratholm/common/style/CFontMgr2.h"
#include "platform/win32/codepage.h"

namespace {

using wizpage::CycleForm;

class WizCycleBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 110, 32), &top, 1121));
  }
  void TearDown() override { top.DestroyWindow(); }
  CWnd top;
  CGoxSpinBox box;
};

TEST_F(WizCycleBoxTest, LoadsEverywhereAndChecksOnlyWhileOn) {
  // Each case: the form, whether rotation is on, the text typed over the loaded 5, the bounds;
  // whether saving fails and the working value after it.
  const struct {
    CycleForm form;
    bool on;
    const char* typed;
    int lo, hi;
    bool fails;
    int value;
  } cases[] = {
      {CycleForm::kCheckedWhileOn, true, "20", 3, 180, false, 5},  // the value stays; the page reads the box
      {CycleForm::kCheckedWhileOn, true, "2", 3, 180, true, 5},
      {CycleForm::kCheckedWhileOn, true, "181", 3, 180, true, 5},
      {CycleForm::kCheckedWhileOn, true, "181", 3, 200, false, 5},
      {CycleForm::kCheckedWhileOn, true, "x", 3, 180, true, 5},
      {CycleForm::kCheckedWhileOn, false, "2", 3, 180, false, 5},
      {CycleForm::kCheckedWhileOn, false, "x", 3, 180, false, 5},  // off: any text
      {CycleForm::kBothWays, true, "20", 3, 180, false, 20},
      {CycleForm::kBothWays, true, "2", 3, 180, true, 2},
      {CycleForm::kBothWays, false, "2", 3, 180, false, 2},  // off: read, not checked
      {CycleForm::kBothWays, false, "x", 3, 180, true, 5},
      {CycleForm::kReadWhileOn, true, "20", 3, 180, false, 20},
      {CycleForm::kReadWhileOn, true, "2", 3, 180, true, 2},
      {CycleForm::kReadWhileOn, false, "2", 3, 180, false, 5},  // off: the value stays
      {CycleForm::kReadWhileOn, false, "x", 3, 180, false, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.form) << " on " << c.on << " typed " << c.typed);
    int value = 5;
    {
      CDataExchange load(&top, FALSE);
      wizpage::ExchangeCycle(&load, 1121, box, value, c.on, c.form, c.lo, c.hi);
    }
    int shown = 0;
    ASSERT_TRUE(box.GetValue(shown));
    EXPECT_EQ(shown, 5);
    box.SetWindowText(c.typed);
    bool failed = false;
    try {
      CDataExchange save(&top, TRUE);
      wizpage::ExchangeCycle(&save, 1121, box, value, c.on, c.form, c.lo, c.hi);
    } catch (CException* e) {
      e->Delete();
      failed = true;
    }
    EXPECT_EQ(failed, c.fails);
    EXPECT_EQ(value, c.value);
  }
}

// A fallback face the machine lacks (a Windows face) shows the family that draws it, and the
// face keeps its name; a face that is listed is chosen as it is.
TEST_F(WizCycleBoxTest, AFaceTheMachineDrawsWithAnotherFamilyShowsThatFamily) {
  CComboBox faces;
  ASSERT_TRUE(faces.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_HASSTRINGS, CRect(0, 0, 200, 200), &top, 2));
  const CString windowsFace = ACP("新細明體");
  const CString drawn = CFontMgr2::DrawnFace(windowsFace);
  if (drawn == windowsFace) GTEST_SKIP() << "the machine has the face itself";
  faces.AddString("Some Face");
  faces.AddString(drawn);
  CString face;
  wizpage::SelectFace(faces, face, windowsFace);
  EXPECT_EQ(1, faces.GetCurSel());
  EXPECT_EQ(windowsFace, face);
  face = "Some";
  wizpage::SelectFace(faces, face, windowsFace);
  EXPECT_EQ(0, faces.GetCurSel());
  faces.DestroyWindow();
}

}  // namespace
