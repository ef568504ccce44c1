/*
 * Checks the combo box's field on a real window: first which text it reports, then its rectangle,
 * then its pixels. The pixels come from Printing into a memory bitmap, so the test needs no
 * visible screen. Parent and combo share one window tree, which is torn down at the end.
 */
#include "clientlibs/goxUI/CGoxCustomizeComboBox.h"

#include <gtest/gtest.h>

namespace {

TEST(CustomizeComboBox, TheFieldShowsItsOwnTextInItsColours) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "pane", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
  CGoxCustomizeComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(20, 10, 140, 200), &parent, 1243));
  combo.AddString("2330");
  combo.AddString("2317");
  combo.SetCurSel(1);
  EXPECT_EQ(combo.GetCurSelString(), "2317") << "the selection's text by default";
  combo.SetCurSelString("Semiconductors");
  EXPECT_EQ(combo.GetCurSelString(), "Semiconductors");
  combo.SetCurSelString(nullptr);
  EXPECT_EQ(combo.GetCurSelString(), "2317");

  CRect field;
  combo.GetComboRect(field);
  EXPECT_EQ(field.left, 20);
  EXPECT_EQ(field.top, 10);
  EXPECT_LT(field.Height(), 190) << "the closed field, not the list";

  combo.SetComboBackClr(RGB(0, 0, 0));
  combo.SetComboForeClr(RGB(255, 255, 0));
  combo.SetComboBorderClr(RGB(255, 0, 0));
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = field.Width();
  // A negative height makes the bitmap top-down, its first row at the top.
  bi.bmiHeader.biHeight = -field.Height();
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  HDC hdc = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(hdc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(hdc, bmp);
  CDC dc;
  dc.Attach(hdc);
  combo.Printing(&dc);
  EXPECT_EQ(dc.GetPixel(0, 0) & 0xFFFFFF, RGB(255, 0, 0)) << "border";
  EXPECT_EQ(dc.GetPixel(2, 2) & 0xFFFFFF, RGB(0, 0, 0)) << "background";
  // Glyph shapes depend on the font, so the test counts yellow pixels instead of comparing exact
  // places.
  int yellow = 0;
  for (int y = 0; y < field.Height(); y++)
    for (int x = 0; x < field.Width(); x++) yellow += (dc.GetPixel(x, y) & 0xFFFFFF) == RGB(255, 255, 0);
  EXPECT_GT(yellow, 10) << "text and triangle";
  // The CDC must let go of the handle before DeleteDC, or its destructor would delete it a second
  // time.
  dc.Detach();
  SelectObject(hdc, old);
  DeleteObject(bmp);
  DeleteDC(hdc);
  parent.DestroyWindow();
}

}  // namespace
