/*
 * Calls DrawItem directly on a 100 by 16 memory bitmap and counts the line's pixels in one column,
 * so no drop-down has to be opened.
 */
#include "clientlibs/goxUI/CGoxLineWidthComboBox.h"

#include <gtest/gtest.h>

namespace {

TEST(LineWidthComboBox, EachEntryShowsALineAsThickAsItsNumber) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "page", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
  CGoxLineWidthComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, CRect(0, 0, 100, 120), &parent, 1242));
  for (const char* w : {"1", "2", "3", "4", "5"}) combo.AddString(w);

  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = 100;
  // The negative height makes the bitmap top-down, 16 rows high like the item.
  bi.bmiHeader.biHeight = -16;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  HDC hdc = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(hdc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(hdc, bmp);
  const COLORREF ink = ::GetSysColor(COLOR_WINDOWTEXT) & 0xFFFFFF;
  for (int item = 0; item < 5; item++) {
    // The zeroed state means neither selected nor focused, so the line is in the window text
    // colour.
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_COMBOBOX;
    dis.itemID = (UINT)item;
    dis.hDC = hdc;
    dis.rcItem = CRect(0, 0, 100, 16);
    combo.DrawItem(&dis);
    int rows = 0;
    // Column 60 is right of the label, which ends at 17, and left of the line's end at 96, so it
    // meets the line alone.
    for (int y = 0; y < 16; y++) rows += (GetPixel(hdc, 60, y) & 0xFFFFFF) == ink;
    EXPECT_EQ(rows, item + 1) << "entry " << item;
    EXPECT_EQ(GetPixel(hdc, 97, 8) & 0xFFFFFF, ::GetSysColor(COLOR_WINDOW) & 0xFFFFFF) << "4 pixels kept free at the right";
  }
  // The bitmap must be out of the DC before it can be deleted.
  SelectObject(hdc, old);
  DeleteObject(bmp);
  DeleteDC(hdc);
  parent.DestroyWindow();
}

}  // namespace
