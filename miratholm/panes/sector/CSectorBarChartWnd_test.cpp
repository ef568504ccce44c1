// The member bar chart's clicks: a click on a name or on the middle of a bar takes the member,
// a double click shows it in the main frame only from its name.
#include "miratholm/panes/sector/CSectorBarChartWnd.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/controls/ControlsTestSupport.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/layout/settings/sector/CSectorModeData.h"
#include "miratholm/panes/sector/SectorHost.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"

namespace {

// Three members with short names and no quotes yet.
struct FakeSectorHost : ISectorHost {
  explicit FakeSectorHost(CColorScheme* s) : scheme(s) {}
  CSectorModeData* SectorSettings() override { return &settings; }
  int GetMemberCount() override { return 3; }
  CStockKey* GetMemberStockKey(int) override { return nullptr; }
  BOOL GetMemberName(int i, CString& name) override {
    name.Format("M%d", i);
    return TRUE;
  }
  CStockKey* GetIndexStockKey(int) override { return nullptr; }
  CColorScheme* SectorScheme() override { return scheme; }
  COLORREF SectorColor(int id) override { return scheme->GetColor(id); }
  BOOL IsDraggingSplitter() override { return FALSE; }
  int SelectedMember() override { return -1; }
  void OnMemberClicked(int i, BOOL twice) override { clicks.emplace_back(i, twice); }
  void OnFieldHeaderClicked(int) override {}
  int SortField() override { return -1; }
  int SortDirection() override { return 0; }

  CColorScheme* scheme;
  CSectorModeData settings;
  std::vector<std::pair<int, BOOL>> clicks;
};

TEST(SectorBarChart, ADoubleClickShowsTheMemberOnlyFromItsName) {
  controlstest::SchemeHost paint;
  ASSERT_TRUE(controlstest::StartSchemeControlsTest(paint, 0));
  FakeSectorHost host(&paint.scheme);
  host.settings.SetFontSize(12);
  host.settings.SetType(1);
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 0, 0, 600, 300, nullptr, nullptr));
  CSectorBarChartWnd chart;
  ASSERT_TRUE(chart.Create(&host, &parent, 9401));
  chart.MoveWindow(0, 0, 600, 300);
  {
    CClientDC dc(&chart);
    chart.Paint(&dc, CRect(0, 0, 600, 300));
  }
  CRect slot;
  chart.GetSlotRect(1, &slot);
  ASSERT_FALSE(slot.IsRectEmpty());
  const CPoint bar = slot.CenterPoint(), name(slot.CenterPoint().x, slot.bottom + 4);
  ASSERT_EQ(1, chart.NameAt(name));
  EXPECT_EQ(-1, chart.NameAt(bar));
  EXPECT_EQ(1, chart.MemberAt(bar, nullptr));
  chart.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(bar.x, bar.y));
  EXPECT_TRUE(host.clicks.empty());
  chart.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(name.x, name.y));
  ASSERT_EQ(1u, host.clicks.size());
  EXPECT_EQ(1, host.clicks[0].first);
  EXPECT_TRUE(host.clicks[0].second);
  // A single click on the bar's middle takes the member without showing it.
  chart.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bar.x, bar.y));
  ASSERT_EQ(2u, host.clicks.size());
  EXPECT_EQ(1, host.clicks[1].first);
  EXPECT_FALSE(host.clicks[1].second);
  // The hovered name is underlined in its own colour along the bottom of its rectangle.
  CRect label;
  ASSERT_EQ(1, chart.MemberAt(name, &label));
  chart.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(name.x, name.y));
  {
    CClientDC screen(&chart);
    CDC mem;
    CBitmap bmp;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen) && bmp.CreateCompatibleBitmap(&screen, 600, 300));
    CBitmap* old = mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, 600, 300, RGB(1, 2, 3));
    chart.Paint(&mem, CRect(0, 0, 600, 300));
    EXPECT_EQ(GetSymbolColor("", &paint.scheme), mem.GetPixel(label.CenterPoint().x, label.bottom - 2));
    mem.SelectObject(old);
  }
  chart.DestroyWindow();
  parent.DestroyWindow();
  SetPaintHost(nullptr);
}

}  // namespace
