// The symbol-list edit's nine buttons and the pictures of the shared button strip they show.
#include "miratholm/quotepane/CSymbolListEditDlg.h"

#include <gtest/gtest.h>

#include "clientlibs/goxUI/CGoxIconButton.h"

namespace {

// Moves to the neighbours, removal, moves within the list, the symbol search and the three adds:
// each button's cell, and the strip holds every one of them.
TEST(SymbolListEdit, EachButtonShowsItsCellOfTheSharedStrip) {
  const struct {
    UINT id;
    int cell;
  } cases[] = {{IDC_SLE_PREV, 3}, {IDC_SLE_NEXT, 4},   {IDC_SLE_DELETE, 7}, {IDC_SLE_UP, 3},      {IDC_SLE_DOWN, 4},
               {IDC_SLE_SEARCH, 2}, {IDC_SLE_BEFORE, 8}, {IDC_SLE_AFTER, 9}, {IDC_SLE_REPLACE, 10}};
  for (const auto& c : cases) {
    EXPECT_EQ(CSymbolListEditDlg::ButtonCell(c.id), c.cell) << c.id;
    CGoxIconButton button;
    EXPECT_TRUE(button.SetBitmap(55, 16, 16, c.cell, RGB(192, 192, 192))) << "the strip lacks cell " << c.cell;
  }
  EXPECT_EQ(CSymbolListEditDlg::ButtonCell(IDC_SLE_NEW), -1);
}

}  // namespace
