#include "miratholm/panes/sector/ColorTableDlgs.h"

#include <gtest/gtest.h>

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

}  // namespace
