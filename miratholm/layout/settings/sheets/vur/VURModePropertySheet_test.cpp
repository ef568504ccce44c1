// The time-and-sales settings sheet on its settings object: what the general page shows and
// writes at once, the field lists of the current user-interface type, the refusal of OK, and
// restore and save of mode 5's defaults.
#include "miratholm/layout/settings/sheets/vur/VURModePropertySheet.h"

#include <gtest/gtest.h>

#include <string>

#include "miratholm/layout/settings/ModeDataTestKit.h"
#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"

namespace {

using Sheet = TStepSheet<VURModePropertySheet>;

class VURSheetTest : public ModeSheetTest {
 protected:
  void SetUp() override {
    ModeSheetTest::SetUp();
    defaults_.modes[5] = &def_;
  }
  VURModeData def_;
};

bool Visible(CWnd& page, int id) { return (page.GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }
bool Enabled(CWnd& page, int id) { return page.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

// "code[x]" of the chosen fields, x for a checked one.
std::string Chosen(VURFieldPage& p) {
  std::string s;
  for (int i = 0; i < p.m_lbChosen.GetCount(); ++i) {
    const auto data = static_cast<int>(p.m_lbChosen.GetItemData(i));
    s += std::to_string(data > 11 ? 11 - data : data) + (p.m_lbChosen.GetCheck(i) ? "x " : " ");
  }
  return s;
}
std::string Available(VURFieldPage& p) {
  std::string s;
  for (int i = 0; i < p.m_lbAvailable.GetCount(); ++i) {
    const auto data = static_cast<int>(p.m_lbAvailable.GetItemData(i));
    s += std::to_string(data > 11 ? 11 - data : data) + " ";
  }
  return s;
}

TEST(VURFieldNames, ComeFromTheFieldAndAlertStrings) {
  EXPECT_EQ(SheetString(42004), VURFieldName(2));
  EXPECT_EQ(-1, VURFieldName(9).Find('%'));  // the name of code 9 carries a "%" in the table
  EXPECT_EQ(SheetString(63856), VURFieldName(-1));
  EXPECT_TRUE(VURFieldName(-9).IsEmpty());
  EXPECT_TRUE(VURFieldName(0).IsEmpty());
}

TEST_F(VURSheetTest, GeneralPageShowsTheSettingsAndWritesAtOnce) {
  Sheet sheet(&owner_);
  VURModeData& d = sheet.m_data;
  d.SetUIType(0);
  d.SetMarqueeData(6);
  d.SetColumn(6);
  d.SetType(1);
  d.SetTextFontFace("No Such Face");
  d.SetSortField(1);
  sheet.steps.push_back([&](Sheet* s) {
    VURGeneralPage& p = s->m_pageGeneral;
    Shot(s, "vur_sheet_general.png");
    EXPECT_EQ(2, p.m_cbMarquee.GetCurSel());
    EXPECT_EQ(-1, p.m_cbColumn.GetCurSel());
    EXPECT_EQ(1, p.m_cbUIType.GetCount());  // the pane accepts the alert list only
    EXPECT_EQ(0, p.m_cbUIType.GetCurSel());
    EXPECT_TRUE(Visible(p, 1245));  // a stored type 0 shows its group while the combo offers type 1
    EXPECT_FALSE(Visible(p, 1163));
    EXPECT_EQ(BST_CHECKED, p.m_rdType1.GetCheck());
    EXPECT_TRUE(Enabled(p, 1183));
    EXPECT_FALSE(Enabled(p, 1243));
    EXPECT_EQ(BST_CHECKED, p.m_rdSort1.GetCheck());
    // An unknown face shows the family that draws the system face.
    EXPECT_EQ(CFontMgr2::DrawnFace(GetFontMgr()->GetSystemFaceName()), SelectedComboText(p.m_cbTextFace));
    EXPECT_EQ(CString("No Such Face"), d.GetTextFontFace());  // the face waits for OK
    p.m_cbMarquee.SetCurSel(1);
    Sheet::Notify(p, 1243, CBN_SELCHANGE);
    EXPECT_EQ(3, d.GetMarqueeData());
    p.m_cbColumn.SetCurSel(2);
    Sheet::Notify(p, 1245, CBN_SELCHANGE);
    EXPECT_EQ(3, d.GetColumn());
    p.m_rdType2.SetCheck(BST_CHECKED);
    Sheet::Click(p, 1161);
    EXPECT_EQ(2, d.GetType());
    for (int id : {1183, 1184, 1245}) EXPECT_FALSE(Enabled(p, id)) << id;
    EXPECT_TRUE(Enabled(p, 1243));
    struct Box {
      int id;
      int (VURModeData::*get)() const;
    };
    for (const Box& b : {Box{1182, &VURModeData::GetShowTitle}, Box{1183, &VURModeData::GetShowHeader},
                         Box{1184, &VURModeData::GetShowUpDownSymbol}, Box{1185, &VURModeData::GetFilterProd}}) {
      auto* box = static_cast<CButton*>(p.GetDlgItem(b.id));
      const int before = (d.*b.get)();
      box->SetCheck(before ? BST_UNCHECKED : BST_CHECKED);
      Sheet::Click(p, b.id);
      EXPECT_EQ(before ? 0 : 1, (d.*b.get)()) << b.id;
    }
    p.m_chkLock.SetCheck(BST_CHECKED);
    Sheet::Click(p, 1181);
    EXPECT_TRUE(d.IsSymbolLocked());
    Sheet::Click(p, 1163);
    EXPECT_EQ(0, d.GetSortField());
    Sheet::Notify(p, 1247, CBN_SELCHANGE);  // choosing the offered entry stores its type
    EXPECT_EQ(1, d.GetUIType());
    EXPECT_FALSE(Visible(p, 1245));
    EXPECT_TRUE(Visible(p, 1163));
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ(CFontMgr2::DrawnFace(GetFontMgr()->GetSystemFaceName()), d.GetTextFontFace());
}

TEST_F(VURSheetTest, FieldPageEditsThePairOfTheCurrentType) {
  Sheet sheet(&owner_);
  VURModeData& d = sheet.m_data;
  CStringArray v;
  FillModeList(v, {"3", "10", "5"});
  d.SetSelectField(v);
  FillModeList(v, {"5"});
  d.SetCheckField(v);
  d.SetUIType(0);
  sheet.steps.push_back([&](Sheet* s) { s->Press(1116); });  // Alt+Q: the field page
  sheet.steps.push_back([&](Sheet* s) {
    VURFieldPage& p = s->m_pageField;
    EXPECT_EQ(&p, s->GetActivePage());
    Shot(s, "vur_sheet_fields.png");
    EXPECT_EQ("3 5x ", Chosen(p));  // code 10 is never shown
    EXPECT_EQ("2 4 6 7 8 9 11 ", Available(p));  // no alert-only fields for type 0
    p.m_lbChosen.SetCurSel(0);
    p.m_lbAvailable.SetCurSel(1);
    p.AddField();  // after the selected field, checked
    EXPECT_EQ("3 4x 5x ", Chosen(p));
    EXPECT_EQ(1, p.m_lbAvailable.GetCurSel());
    EXPECT_EQ("3,10,5,4,", ModeListText(*d.GetSelectField()));  // adding stores at once; 10 goes on leaving
    p.MoveField(true);
    EXPECT_EQ("4x 3 5x ", Chosen(p));
    p.m_lbChosen.SetCurSel(1);
    p.RemoveField();  // the selected one after the move: 3
    EXPECT_EQ("4x 5x ", Chosen(p));
    EXPECT_EQ("4,5,", ModeListText(*d.GetSelectField()));
    EXPECT_EQ("2 3 6 7 8 9 11 ", Available(p));
    s->SetActivePage(0);  // leaving stores what is shown
  });
  sheet.steps.push_back([&](Sheet* s) {
    EXPECT_EQ("4,5,", ModeListText(*d.GetSelectField()));
    EXPECT_EQ("4,5,", ModeListText(*d.GetCheckField()));
    d.SetUIType(1);
    s->SetActivePage(1);
  });
  sheet.steps.push_back([&](Sheet* s) {
    VURFieldPage& p = s->m_pageField;
    EXPECT_EQ("2x 3x 4x 6x -1x -8x -3x ", Chosen(p));  // the alert pair
    EXPECT_EQ("5 7 8 9 11 -2 -4 -5 -6 -7 ", Available(p));  // -9 has no name: the offer ends there
    while (p.m_lbChosen.GetCount() > 0) {
      p.m_lbChosen.SetCurSel(0);
      p.RemoveField();
    }
    EXPECT_FALSE(p.m_btnRemove.IsWindowEnabled());
    EXPECT_EQ(p.m_btnAdd.m_hWnd, ::GetFocus());
    p.RemoveField();
    EXPECT_EQ(std::to_string(43500) + " ", messages_.Take());
    p.m_lbAvailable.SetCurSel(-1);
    p.AddField();
    EXPECT_EQ(std::to_string(43500) + " ", messages_.Take());
    p.m_lbAvailable.SetCurSel(0);
    p.AddField();
    p.m_chkSymbolID.SetCheck(BST_UNCHECKED);
    p.m_chkSymbolName.SetCheck(BST_UNCHECKED);
    s->Press(IDOK);  // refused, the lists and flags stored all the same
  });
  sheet.steps.push_back([&](Sheet* s) {
    EXPECT_EQ(std::to_string(43521) + " ", messages_.Take());
    EXPECT_TRUE(s->IsWindowVisible());
    EXPECT_EQ(0, d.GetShowSymbolIDField());
    EXPECT_EQ("2,", ModeListText(*d.GetAlertSelectField()));
    EXPECT_EQ("4,5,", ModeListText(*d.GetSelectField()));
    VURFieldPage& p = s->m_pageField;
    p.m_chkSymbolName.SetCheck(BST_CHECKED);
    Sheet::Click(p, 1182);
    EXPECT_TRUE(p.m_cbNameField.IsWindowEnabled());
    p.m_cbNameField.SetCurSel(3);
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ(3, d.GetNameField());
  EXPECT_EQ(1, d.GetShowSymbolnNameField());
}

TEST_F(VURSheetTest, RestoresAndSavesTheDefaultsWithoutTheFlagWords) {
  def_.SetColumn(4);
  def_.m_nUseUserList = 1;
  Sheet sheet(&owner_);
  sheet.m_data.SetColumn(2);
  sheet.steps.push_back([&](Sheet* s) {
    s->answer = FALSE;
    s->Press(5052);
    EXPECT_EQ(2, s->m_data.GetColumn());
    s->answer = TRUE;
    s->Press(5052);
    EXPECT_EQ(4, s->m_data.GetColumn());
    EXPECT_EQ(0, s->m_data.m_nUseUserList);
    EXPECT_EQ(3, s->m_pageGeneral.m_cbColumn.GetCurSel());
    s->m_pageGeneral.m_cbColumn.SetCurSel(0);
    Sheet::Notify(s->m_pageGeneral, 1245, CBN_SELCHANGE);
    s->Press(5051);
    EXPECT_EQ(1, def_.GetColumn());
    EXPECT_EQ(1, def_.IsInitialized());
    EXPECT_EQ(1, def_.m_nUseUserList);
    EXPECT_EQ(1, defaults_.saves);
    EXPECT_EQ(3, s->questions);
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
}

}  // namespace
