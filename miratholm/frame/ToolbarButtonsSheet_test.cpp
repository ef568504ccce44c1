// The toolbar buttons sheet: what the available list offers, adding and removing (separators
// stay, buttons go back between their neighbours), ordering, the buttons' enabling, the page keys
// and what OK hands back.
#include "miratholm/frame/ToolbarButtonsSheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/gdi/surface.h"
#include "platform/mfc/CTabCtrl.h"
#include "platform/user/backend.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/codepage.h"

namespace {

class ToolbarSheetTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    parent_ = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 800, 600});
    ASSERT_NE(parent_, nullptr);
  }
  HWND parent_ = nullptr;
};

bool Enabled(CWnd& page, UINT id) { return ::IsWindowEnabled(::GetDlgItem(page.m_hWnd, static_cast<int>(id))) != FALSE; }
void Click(CWnd& page, UINT id) { page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(page.m_hWnd, static_cast<int>(id))); }
int Row(CToolbarButtonList& list, UINT id) {
  for (int i = 0; i < list.GetCount(); ++i)
    if (list.GetId(i) == id) return i;
  return -1;
}

TEST(ToolbarButtons, AvailableListIsTheSeparatorThenEveryButtonButGroupMembers) {
  const std::vector<UINT>& list = GetAvailableButtonList();
  ASSERT_EQ(list.size(), 103u);
  EXPECT_EQ(list.front(), 0u);
  EXPECT_EQ(list[1], 6001u);
  EXPECT_EQ(list.back(), 25343u);
  for (UINT member : {5002u, 5005u, 5013u, 5023u, 25348u})
    EXPECT_EQ(std::count(list.begin(), list.end(), member), 0) << member;
  EXPECT_FALSE(IsButtonOffered(25341));
  EXPECT_TRUE(IsButtonOffered(6001));
}

TEST_F(ToolbarSheetTest, PagesMoveButtonsKeepSeparatorsAndHandBackTheBar) {
  const std::vector<UINT>& master = GetAvailableButtonList();
  CToolbarButtonsSheet sheet(CWnd::FromHandle(parent_), &master);
  sheet.GetBarPage(0).m_ids = {6001, 0, 25341};
  sheet.GetBarPage(0).m_nCaptionMode = 1;
  sheet.GetBarPage(1).m_ids = {6002};
  ASSERT_TRUE(sheet.Create(CWnd::FromHandle(parent_)));
  CToolbarButtonsPage& page = sheet.GetBarPage(0);
  ASSERT_NE(page.m_hWnd, nullptr);
  CToolbarButtonList& avail = page.GetAvailableList();
  CToolbarButtonList& bar = page.GetChosenList();
  // The bar's own buttons, the separator as 333; the available list without them and without
  // the buttons never offered, but always with the separator.
  EXPECT_EQ(bar.GetIds(), (std::vector<UINT>{6001, kIdSeparatorRow, 25341}));
  EXPECT_EQ(avail.GetId(0), static_cast<UINT>(kIdSeparatorRow));
  EXPECT_EQ(Row(avail, 6001), -1);
  EXPECT_EQ(Row(avail, 6017), -1);
  EXPECT_EQ(Row(avail, 5031), -1);
  EXPECT_EQ(avail.GetCount(), 1 + 102 - 11 - 1);  // separator, buttons, minus hidden ones and 6001
  EXPECT_EQ(std::string((LPCSTR)CToolbarButtonList::RowText(6001)), ACP("開新頁面"));
  EXPECT_EQ(std::string((LPCSTR)CToolbarButtonList::RowText(6101)), ACP("復原版面"));
  EXPECT_EQ(std::string((LPCSTR)CToolbarButtonList::RowText(6006)), "");  // no string: no text

  // The separator can go on the bar any number of times and stays available.
  for (int i = 0; i < 2; ++i) {
    avail.SetCurSel(0);
    bar.SetCurSel(0);
    Click(page, CToolbarButtonsPage::kIdAdd);
  }
  EXPECT_EQ(bar.GetIds(), (std::vector<UINT>{6001, kIdSeparatorRow, kIdSeparatorRow, kIdSeparatorRow, 25341}));
  EXPECT_EQ(avail.GetId(0), static_cast<UINT>(kIdSeparatorRow));
  EXPECT_EQ(bar.GetCurSel(), 1);
  // A button goes after the bar's selected row and leaves the available list, whose selection
  // stays at its index.
  const int at = Row(avail, 6016);
  avail.SetCurSel(at);
  Click(page, CToolbarButtonsPage::kIdAdd);
  EXPECT_EQ(bar.GetId(2), 6016u);
  EXPECT_EQ(Row(avail, 6016), -1);
  EXPECT_EQ(avail.GetCurSel(), at);
  // Removing puts it back between its neighbours of the master order, and 25341, never
  // offered, comes back too.
  bar.SetCurSel(2);
  Click(page, CToolbarButtonsPage::kIdRemove);
  EXPECT_EQ(Row(avail, 6016), at);
  EXPECT_EQ(avail.GetId(at - 1), 6015u);
  bar.SetCurSel(bar.GetCount() - 1);
  Click(page, CToolbarButtonsPage::kIdRemove);
  EXPECT_EQ(Row(avail, 25341), avail.GetCount() - 1);  // last of the offered master order
  EXPECT_EQ(avail.GetId(avail.GetCount() - 2), 5021u);
  // Up and down move the selected row; at the ends they are disabled.
  bar.SetCurSel(0);
  Click(page, CToolbarButtonsPage::kIdDown);
  EXPECT_EQ(bar.GetIds().front(), static_cast<UINT>(kIdSeparatorRow));
  EXPECT_EQ(bar.GetCurSel(), 1);
  Click(page, CToolbarButtonsPage::kIdUp);
  EXPECT_EQ(bar.GetIds().front(), 6001u);
  EXPECT_FALSE(Enabled(page, CToolbarButtonsPage::kIdUp));
  EXPECT_TRUE(Enabled(page, CToolbarButtonsPage::kIdDown));

  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    EXPECT_TRUE(DisplayScreenshot(sheet.m_hWnd, (std::string(keep) + "/toolbar_buttons_sheet.png").c_str()));
  }
  // What OK hands back: separators as 0.
  ASSERT_TRUE(page.UpdateData(TRUE));
  EXPECT_EQ(page.m_ids, (std::vector<UINT>{6001, 0, 0, 0}));
  EXPECT_EQ(page.m_nCaptionMode, 1);

  // Alt+B's hidden button shows the second page; with one row both moves are disabled.
  sheet.SendMessage(WM_COMMAND, 1106, 0);
  EXPECT_EQ(sheet.GetActiveIndex(), 1);
  CToolbarButtonsPage& second = sheet.GetBarPage(1);
  ASSERT_NE(second.m_hWnd, nullptr);
  EXPECT_EQ(second.GetChosenList().GetIds(), (std::vector<UINT>{6002}));
  EXPECT_FALSE(Enabled(second, CToolbarButtonsPage::kIdUp));
  EXPECT_FALSE(Enabled(second, CToolbarButtonsPage::kIdDown));
  EXPECT_TRUE(Enabled(second, CToolbarButtonsPage::kIdRemove));
  sheet.DestroyWindow();
}

}  // namespace

// Moving into the available list and scrolling it repaint what changed alone: the tab control
// losing the focus repaints its strip, not its body over the page, whose buttons, labels and bar
// list keep their pixels.
TEST_F(ToolbarSheetTest, FocusAndScrollingInTheAvailableListLeaveTheRestOfTheSheetPainted) {
  const std::vector<UINT>& master = GetAvailableButtonList();
  CToolbarButtonsSheet sheet(CWnd::FromHandle(parent_), &master);
  sheet.GetBarPage(0).m_ids = {6001, 0, 25341};
  ASSERT_TRUE(sheet.Create(CWnd::FromHandle(parent_)));
  sheet.ShowWindow(SW_SHOW);
  ASSERT_NE(sheet.GetTabControl(), nullptr);
  sheet.GetTabControl()->SetFocus();
  ::UpdateWindow(sheet.m_hWnd);
  usertest::Pump();
  GdiSurface* surface = UserGetWindowSurface(sheet.m_hWnd);
  ASSERT_NE(surface, nullptr);
  CToolbarButtonList& avail = sheet.GetBarPage(0).GetAvailableList();
  CRect sheetRect, listRect;
  sheet.GetWindowRect(&sheetRect);
  avail.GetWindowRect(&listRect);
  listRect.OffsetRect(-sheetRect.left, -sheetRect.top);
  // The pixels of the page outside the list (the tab strip shows the focus and may change).
  CRect pageRect;
  sheet.GetBarPage(0).GetWindowRect(&pageRect);
  pageRect.OffsetRect(-sheetRect.left, -sheetRect.top);
  auto outside = [&] {
    std::vector<uint32_t> px;
    for (int y = pageRect.top; y < pageRect.bottom; ++y)
      for (int x = pageRect.left; x < pageRect.right; ++x)
        if (!listRect.PtInRect(CPoint(x, y))) px.push_back(surface->Row(y)[x]);
    return px;
  };
  const std::vector<uint32_t> before = outside();
  avail.SetFocus();
  usertest::Pump();
  EXPECT_TRUE(before == outside()) << "focus";
  for (UINT key : {VK_END, VK_HOME, VK_NEXT}) {
    avail.SendMessage(WM_KEYDOWN, key, 0);
    avail.SendMessage(WM_KEYUP, key, 0);
    usertest::Pump();
    EXPECT_TRUE(before == outside()) << key;
  }
  sheet.DestroyWindow();
}
