/*
 * Checks the colours, the highlight, the sort order and the entry heights of the two alert lists.
 * Draw hands DrawItem a hand-made draw request on a memory bitmap and reads back one pixel, so no
 * paint message is needed. The lists are children of the fixture's parent window; a test destroys
 * its lists before it returns, and TearDown then destroys the parent. Entries hold plain pointers
 * to records on the test's stack, so a record has to outlive the drawing that reads it.
 */
#include "miratholm/layout/settings/sheets/CAlertListBox.h"

#include <gtest/gtest.h>

#include "platform/controls/controls.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"

namespace {

// The braces zero the id and the name, so two records differ in nothing but their display class.
CAlertDefRecord Record(short cls) {
  CAlertDefRecord r = {};
  r.nMarket = 1;
  r.nDisplayClass = cls;
  return r;
}

TEST(AlertListBox, TextColourFollowsTheDisplayClass) {
  const CAlertDefRecord red = Record(0), green = Record(1), other = Record(5);
  struct Case {
    const CAlertDefRecord* record;
    BOOL enabled;
    // COLORREF is laid out as 0x00BBGGRR: 0x0000FF is pure red, and 0x2F7B17 is red 0x17, green
    // 0x7B, blue 0x2F.
    COLORREF colour;
  } cases[] = {
      {&red, TRUE, 0x0000FF},          {&red, FALSE, 0x0000FF},
      {&green, TRUE, 0x2F7B17},        {&green, FALSE, 0x2F7B17},
      {&other, TRUE, GetSysColor(COLOR_WINDOWTEXT)}, {&other, FALSE, 0x808080},
      {nullptr, TRUE, GetSysColor(COLOR_WINDOWTEXT)}, {nullptr, FALSE, 0x808080},
  };
  for (const Case& c : cases) EXPECT_EQ(c.colour, AlertTextColor(c.record, c.enabled));
}

class AlertLists : public ::testing::Test {
 protected:
  void SetUp() override {
    ControlsRegisterClasses();
    // A fatal failure in SetUp makes gtest skip the test body, so no list is created under a
    // missing parent.
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300),
                                 nullptr, 0));
  }
  void TearDown() override { parent_.DestroyWindow(); }

  // Draws item 0 into a white bitmap and gives the colour at (x, y) of the item.
  COLORREF Draw(CListBox& list, UINT state, int x, int y) {
    CClientDC screen(&parent_);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bmp;
    // Made from the window's DC: a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would lose the colours.
    bmp.CreateCompatibleBitmap(&screen, 200, 40);
    CBitmap* old = dc.SelectObject(&bmp);
    // A known background: a pixel that DrawItem leaves alone reads back white.
    dc.FillSolidRect(0, 0, 200, 40, RGB(255, 255, 255));
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_LISTBOX;
    dis.itemID = 0;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = state;
    dis.hDC = dc.GetSafeHdc();
    dis.rcItem = CRect(0, 0, 200, 30);
    dis.hwndItem = list.GetSafeHwnd();
    dis.itemData = list.GetItemData(0);
    list.DrawItem(&dis);
    const COLORREF at = dc.GetPixel(x, y);
    // bmp is destroyed before dc, and GDI does not delete a bitmap that is still selected into a
    // DC.
    dc.SelectObject(old);
    return at;
  }

  CWnd parent_;
};

TEST_F(AlertLists, SelectionHighlightsOnlyWhereTheListAllowsIt) {
  CAlertDefRecord red = Record(0);
  CAlertListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(0, 0, 200, 100), &parent_, 1));
  list.AddString("AL1");
  list.SetItemDataPtr(0, &red);
  // x = 190 lies far right of the short text and inside the 200-pixel item, so the pixel shows the
  // background and not a letter.
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), Draw(list, ODS_SELECTED, 190, 2));
  EXPECT_EQ(RGB(255, 255, 255), Draw(list, 0, 190, 2)) << "the background the DC had";

  CAlertCheckListBox checks;
  ASSERT_TRUE(checks.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(0, 0, 200, 100), &parent_, 2));
  checks.AddString("AL1");
  checks.SetItemDataPtr(0, &red);
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), Draw(checks, ODS_SELECTED, 190, 2));
  checks.EnableWindow(FALSE);
  // The state passed in still says selected and not disabled, so the window colour must come from
  // the list looking at its own window.
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), Draw(checks, ODS_SELECTED, 190, 2)) << "a disabled list shows no highlight";
  checks.DestroyWindow();
  list.DestroyWindow();
}

TEST_F(AlertLists, SortedListRunsInDescendingOrderAndEntriesAreTwoLinesTall) {
  // Both insertion orders have to end as B, A; a list that merely kept or reversed the order of
  // adding would fail one round.
  for (bool bFirst : {true, false}) {
    CAlertListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_SORT, CRect(0, 0, 200, 100), &parent_, 3));
    list.AddString(bFirst ? "B" : "A");
    list.AddString(bFirst ? "A" : "B");
    // Without LBS_HASSTRINGS the list stores the pointer given to AddString as the item data, and
    // sorting goes through CompareItem.
    EXPECT_STREQ("B", reinterpret_cast<const char*>(list.GetItemData(0)));
    EXPECT_STREQ("A", reinterpret_cast<const char*>(list.GetItemData(1)));
    list.DestroyWindow();
  }
  CAlertListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, CRect(0, 0, 200, 100), &parent_, 4));
  list.AddString("Alert");
  CClientDC dc(&list);
  EXPECT_EQ(2 * dc.GetTextExtent(CString("Alert")).cy, list.GetItemHeight(0));
  list.DestroyWindow();
}

// The chosen alerts' names stand 3 pixels below each entry's top: a fixed-height list made from
// a dialog template with a large font gives its entries room for a whole line of that font.
TEST_F(AlertLists, ACheckListsEntriesHoldALineOfItsFontBelowTheTextsOffset) {
  CFont big;
  ASSERT_TRUE(big.CreateFont(-24, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "Sans"));
  // Created and given its font before any C++ object is attached, as a dialog's controls are. A
  // fixed-height list asks for its entry height during creation, so the class has to set the
  // height when it subclasses the window.
  HWND raw = ::CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 0, 0,
                               200, 100, parent_.GetSafeHwnd(), reinterpret_cast<HMENU>(5), nullptr, nullptr);
  ASSERT_NE(nullptr, raw);
  ::SendMessageA(raw, WM_SETFONT, reinterpret_cast<WPARAM>(big.GetSafeHandle()), FALSE);
  CAlertCheckListBox checks;
  ASSERT_TRUE(checks.SubclassWindow(raw));
  int text = 0;
  {
    CClientDC dc(&checks);
    CFont* old = dc.SelectObject(&big);
    text = static_cast<int>(dc.GetTextExtent(CString("Ag")).cy);
    dc.SelectObject(old);
  }
  // Proves that the large font was really measured; with a small one the height check below could
  // pass by chance.
  EXPECT_GE(text, 20);
  // The 3 pixels above the text plus at least one more: a 28-pixel line needs entries of 32 or
  // taller. The list is empty, but a fixed height is the same for any index.
  EXPECT_GE(checks.GetItemHeight(0), text + 4);
  checks.DestroyWindow();
}

}  // namespace
