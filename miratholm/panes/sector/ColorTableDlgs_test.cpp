#include "miratholm/panes/sector/ColorTableDlgs.h"

#include <gtest/gtest.h>

#include <vector>

#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "miratholm/common/controls/ControlsTestSupport.h"
#include "miratholm/common/paint/FieldColor.h"
#include "platform/user/user_testutil.h"

namespace {

TEST(ColorTableDlgs, RowsChoicesAndResetColours) {
  CSymbolColorDlg dlg(nullptr);
  ColorTableRow rows[8];
  for (int i = 0; i < 8; ++i) rows[i].key = i;
  EXPECT_FALSE(dlg.SetRows(0, rows));
  EXPECT_FALSE(dlg.SetRows(3, nullptr));
  ASSERT_TRUE(dlg.SetRows(8, rows));
  ColorTableRow back[4];
  EXPECT_EQ(4, dlg.GetRows(4, back));
  EXPECT_EQ(3, back[3].key);
  EXPECT_EQ(0, dlg.GetRows(4, nullptr));
  // Rows from 6 on reset to white, black, black (no scheme: every row does).
  EXPECT_EQ(RGB(255, 255, 255), CColorTableDlg::ResetColor(nullptr, 6, 0));
  EXPECT_EQ(RGB(0, 0, 0), CColorTableDlg::ResetColor(nullptr, 7, 1));
  EXPECT_EQ(RGB(0, 0, 0), CColorTableDlg::ResetColor(nullptr, 7, 2));
  // A colour column takes a palette; other columns and empty palettes are refused.
  const COLORREF palette[2] = {RGB(1, 2, 3), RGB(4, 5, 6)};
  EXPECT_FALSE(dlg.SetColorChoice(3, 2, palette, 0));
  EXPECT_FALSE(dlg.SetColorChoice(0, 0, palette, 0));
  EXPECT_TRUE(dlg.SetColorChoice(1, 2, palette, 0));
  int count = 0;
  COLORREF* colours = nullptr;
  COLORREF def = 0;
  // No shown rows before the dialog is up: no popup.
  EXPECT_FALSE(dlg.CellChoice(0, 2, &count, &colours, &def));
}

TEST(ColorTableDlgs, TheFieldListWritesTheSpecialValues) {
  CColorTableList fields(true), symbols(false);
  for (int v : {-1, -2, -3}) {
    const CString text = fields.ColorToHexString(static_cast<COLORREF>(v));
    EXPECT_EQ(std::to_string(v), std::string(text.GetString()));
    EXPECT_EQ(static_cast<COLORREF>(v), fields.HexStringToColor(text));
  }
  EXPECT_EQ("0A0B0C", std::string(fields.ColorToHexString(RGB(10, 11, 12)).GetString()));
  EXPECT_EQ(RGB(10, 11, 12), fields.HexStringToColor("0A0B0C"));
  // The symbol list has no special values: "-2" is no colour there.
  EXPECT_EQ(static_cast<COLORREF>(-1), symbols.HexStringToColor("-2"));
}

TEST(ColorTableDlgs, TheColourColumnsShareTheWidthAndColumnZeroTakesTheRest) {
  struct Case {
    int available, first, column0, colour;
  };
  for (const Case& c : {Case{600, 90, 150, 150}, Case{300, 90, 90, 70}, Case{100, 100, 100, 0}}) {
    int column0 = -1, colour = -1;
    CColorTableDlg::SplitColumns(c.available, c.first, &column0, &colour);
    EXPECT_EQ(c.column0, column0) << c.available;
    EXPECT_EQ(c.colour, colour) << c.available;
  }
}

class ColorTableDlgTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    usertest::UserTest::SetUp();
    ASSERT_TRUE(controlstest::StartSchemeControlsTest(paint_, 0));
  }
  void TearDown() override {
    usertest::UserTest::TearDown();
    SetPaintHost(nullptr);
  }
  controlstest::SchemeHost paint_;
};

// The field dialog lists a group's fields that have a row and are no names, keeps its columns
// from being resized, resets every row to "none" and forgets the edited cell with the group.
TEST_F(ColorTableDlgTest, TheFieldDialogListsAGroupsColouredFieldsAndResetsAllRows) {
  CGoxTitleMgr titles;
  CUIntArray group0, group1;
  ASSERT_TRUE(titles.GetFieldGroupContent(0, &group0));
  ASSERT_TRUE(titles.GetFieldGroupContent(1, &group1));
  std::vector<ColorTableRow> rows;
  int special = 0, plain0 = 0;
  for (INT_PTR i = 0; i < group0.GetSize(); ++i) {
    const int id = static_cast<int>(group0[i]);
    if (IsSpecialFieldId(id)) special = id;
    else if (plain0 == 0) plain0 = id;
  }
  ASSERT_NE(plain0, 0);
  for (int id : {plain0, special, static_cast<int>(group1[0])}) {
    if (id == 0) continue;
    ColorTableRow r;
    r.key = id;
    r.name.Format("f%d", id);
    r.colors[0] = RGB(1, 2, 3);
    rows.push_back(r);
  }
  HWND owner = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  CFieldColorDlg dlg(CWnd::FromHandle(owner));
  dlg.SetTitleMgr(&titles);
  ASSERT_TRUE(dlg.SetRows(static_cast<int>(rows.size()), rows.data()));
  ASSERT_TRUE(dlg.Create(CFieldColorDlg::IDD, CWnd::FromHandle(owner)));
  // Of group 0 only the plain field with a row.
  ASSERT_EQ(1, dlg.List().GetItemCount());
  CString plainName;
  plainName.Format("f%d", plain0);
  EXPECT_EQ(plainName, dlg.List().GetItemText(0, 0));
  for (int c = 0; c <= 3; ++c) EXPECT_TRUE(dlg.Header().IsColFrozen(c)) << c;
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CColorTableDlg::kIdReset, BN_CLICKED), 0);
  EXPECT_EQ(CString("-1"), dlg.List().GetItemText(0, 1));
  // A click on the row's name makes it current.
  CRect item;
  ASSERT_TRUE(dlg.List().GetItemRect(0, &item, LVIR_BOUNDS));
  dlg.List().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(item.left + 3, item.CenterPoint().y));
  dlg.List().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(item.left + 3, item.CenterPoint().y));
  ASSERT_EQ(0, dlg.List().GetCurrentRow());
  // Another group: its rows show "none" too, and no row of the old group stays current.
  CComboBox* groups = static_cast<CComboBox*>(dlg.GetDlgItem(CColorTableDlg::kIdGroups));
  ASSERT_NE(groups, nullptr);
  groups->SetCurSel(1);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CColorTableDlg::kIdGroups, CBN_SELENDOK), 0);
  ASSERT_EQ(1, dlg.List().GetItemCount());
  EXPECT_EQ(CString("-1"), dlg.List().GetItemText(0, 3));
  EXPECT_EQ(-1, dlg.List().GetCurrentRow());
  std::vector<ColorTableRow> back(rows.size());
  ASSERT_EQ(static_cast<int>(rows.size()), dlg.GetRows(static_cast<int>(back.size()), back.data()));
  for (const ColorTableRow& r : back)
    for (COLORREF c : r.colors) EXPECT_EQ(CColorTableDlg::kNone, c);
  dlg.DestroyWindow();
}

// The symbol dialog's reset: rows 6 and 7 white, black and black, in the rows and the cells.
TEST_F(ColorTableDlgTest, TheSymbolDialogsResetGivesTheLaterRowsWhiteBlackBlack) {
  ColorTableRow rows[8];
  for (int i = 0; i < 8; ++i) {
    rows[i].key = i;
    rows[i].name.Format("k%d", i);
  }
  HWND owner = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  CSymbolColorDlg dlg(CWnd::FromHandle(owner));
  ASSERT_TRUE(dlg.SetRows(8, rows));
  ASSERT_TRUE(dlg.Create(CSymbolColorDlg::IDD, CWnd::FromHandle(owner)));
  ASSERT_EQ(8, dlg.List().GetItemCount());
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CColorTableDlg::kIdReset, BN_CLICKED), 0);
  for (int r : {6, 7}) {
    EXPECT_EQ(RGB(255, 255, 255), dlg.Rows()[r].colors[0]);
    EXPECT_EQ(RGB(0, 0, 0), dlg.Rows()[r].colors[1]);
    EXPECT_EQ(RGB(0, 0, 0), dlg.Rows()[r].colors[2]);
    EXPECT_EQ(CString("FFFFFF"), dlg.List().GetItemText(r, 1));
    EXPECT_EQ(CString("000000"), dlg.List().GetItemText(r, 3));
  }
  for (int c = 0; c <= 3; ++c) EXPECT_TRUE(dlg.Header().IsColFrozen(c)) << c;
  dlg.DestroyWindow();
}

}  // namespace
