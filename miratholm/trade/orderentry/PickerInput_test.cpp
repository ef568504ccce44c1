// A picker hosted as a child window passes its keys and clicks to its host as the host's own
// pages do; a pop-up picker keeps them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "miratholm/trade/orderentry/COpenInterestDlg.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/orderentry/CStockHoldingDlg.h"
#include "miratholm/trade/records/OpenInterestRecords.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/user/user_testutil.h"

namespace {

// The host as the picker sees it: what reaches it.
struct HostProbe : CWnd {
  std::vector<std::pair<UINT, WPARAM>> heard;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PICKER_REFRESH || message == WM_COMMAND || message == WM_KEYDOWN || message == WM_CHAR ||
        message == WM_LBUTTONDOWN || message == WM_RBUTTONUP)
      heard.emplace_back(message, wParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST(PickerInput, AHostedPickerPassesItsKeysAndClicksToItsHost) {
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Trade", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400)));
  HostProbe host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 560, 360), frame, 100));
  COpenInterestDlg picker;
  picker.SetChildOf(&host, 101);
  ASSERT_TRUE(picker.Create(&host, CPoint(0, 0), nullptr));
  HWND combo = picker.GetAccountCombo().GetSafeHwnd();
  // decided: the forwarder's own answer; what it leaves undecided goes on to the dialog's key and
  // mouse handling, which takes it as well, so the picker takes every one of these.
  const struct {
    UINT message;
    WPARAM wParam;
    BOOL decided;
    std::pair<UINT, WPARAM> heard;
  } cases[] = {
      {WM_KEYDOWN, VK_F5, FALSE, {WM_PICKER_REFRESH, 0}},
      {WM_SYSKEYDOWN, VK_F10, TRUE, {WM_COMMAND, kHostFocusCommand}},
      {WM_KEYDOWN, 'A', TRUE, {WM_KEYDOWN, 'A'}},
      {WM_CHAR, 'a', TRUE, {WM_CHAR, 'a'}},
      {WM_LBUTTONDOWN, 0, FALSE, {WM_LBUTTONDOWN, 0}},
      {WM_RBUTTONUP, 0, TRUE, {WM_RBUTTONUP, 0}},
  };
  for (const auto& c : cases) {
    host.heard.clear();
    MSG msg{combo, c.message, c.wParam, 0, 0, {0, 0}};
    EXPECT_TRUE(picker.PreTranslateMessage(&msg)) << c.message << " " << c.wParam;
    ASSERT_EQ(host.heard.size(), 1u) << c.message << " " << c.wParam;
    EXPECT_EQ(host.heard[0], c.heard) << c.message;
    EXPECT_EQ(ForwardInputToParent(&host, &msg), c.decided) << c.message << " " << c.wParam;
  }
  picker.DestroyWindow();

  // A pop-up picker's keys stay its own.
  COpenInterestDlg popup;
  ASSERT_TRUE(popup.Create(&host, CPoint(0, 0), nullptr));
  host.heard.clear();
  MSG f5{popup.GetAccountCombo().GetSafeHwnd(), WM_KEYDOWN, VK_F5, 0, 0, {0, 0}};
  popup.PreTranslateMessage(&f5);
  EXPECT_TRUE(host.heard.empty());
  popup.DestroyWindow();
  host.DestroyWindow();
  frame->DestroyWindow();
  usertest::Pump();
}

}  // namespace

namespace {

// A picker narrower than its row of controls narrows only its account list (down to 10 pixels);
// the controls right of it follow, keeping their widths.
TEST(PickerLayout, ANarrowPickerNarrowsOnlyItsAccountList) {
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Trade", WS_OVERLAPPEDWINDOW, CRect(0, 0, 700, 400)));
  CStockHoldingDlg picker;
  picker.SetChildOf(frame, 101);
  ASSERT_TRUE(picker.Create(frame, CPoint(0, 0), nullptr));
  auto rectOf = [&](UINT id) {
    CRect r;
    picker.GetDlgItem(id)->GetWindowRect(&r);
    picker.ScreenToClient(&r);
    return r;
  };
  const CRect combo = rectOf(kHoldingAccountId), query = rectOf(kHoldingQueryId), columns = rectOf(kHoldingColumnsId);
  const struct {
    int cx, comboWidth;
  } cases[] = {{columns.right + 4 + 40, combo.Width()}, {columns.right + 4 - 50, combo.Width() - 50}, {60, 10}};
  for (const auto& c : cases) {
    picker.MoveWindow(0, 0, c.cx, 300);
    const int shift = combo.Width() - c.comboWidth;
    EXPECT_EQ(rectOf(kHoldingAccountId), CRect(combo.left, combo.top, combo.left + c.comboWidth, combo.bottom)) << c.cx;
    EXPECT_EQ(rectOf(kHoldingQueryId), CRect(query.left - shift, query.top, query.right - shift, query.bottom)) << c.cx;
    EXPECT_EQ(rectOf(kHoldingColumnsId).Width(), columns.Width()) << c.cx;
    EXPECT_EQ(rectOf(kHoldingColumnsId).left, columns.left - shift) << c.cx;
  }
  picker.DestroyWindow();
  frame->DestroyWindow();
  usertest::Pump();
}

// A host that shows one given account: the list becomes that account alone, selected, whatever
// the service listed before; before the window exists the call still answers.
TEST(PickerSingleAccount, TheListBecomesTheGivenAccountAlone) {
  CStockHoldingDlg unmade;
  EXPECT_TRUE(unmade.SetSingleAccount("B01-7"));
  COpenInterestDlg unmadePositions;
  EXPECT_FALSE(unmadePositions.SetSingleAccount("F01-7")) << "the positions picker says it had no list to take it";
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Trade", WS_OVERLAPPEDWINDOW, CRect(0, 0, 700, 400)));
  CStockHoldingDlg picker;
  picker.SetChildOf(frame, 101);
  ASSERT_TRUE(picker.Create(frame, CPoint(0, 0), nullptr));
  CComboBox& combo = picker.GetAccountCombo();
  combo.AddString("B01-1");
  combo.AddString("B01-2");
  combo.SetCurSel(1);
  EXPECT_TRUE(picker.SetSingleAccount("B01-9"));
  ASSERT_EQ(combo.GetCount(), 1);
  EXPECT_EQ(combo.GetCurSel(), 0);
  CString shown;
  combo.GetLBText(0, shown);
  EXPECT_EQ(std::string(shown), "B01-9");
  COpenInterestDlg positions;
  positions.SetChildOf(frame, 102);
  ASSERT_TRUE(positions.Create(frame, CPoint(0, 0), nullptr));
  EXPECT_TRUE(positions.SetSingleAccount("F01-9"));
  EXPECT_EQ(positions.GetAccountCombo().GetCount(), 1);
  positions.DestroyWindow();
  picker.DestroyWindow();
  frame->DestroyWindow();
  usertest::Pump();
}

}  // namespace

namespace {

// A position's contracts make its closing order: the other side of each leg (no side for a
// position without one); a combination without prices of its legs goes out without a price.
TEST(OpenInterestClose, EachLegClosesOnItsOtherSide) {
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Trade", WS_OVERLAPPEDWINDOW, CRect(0, 0, 700, 400)));
  std::vector<COrder> taken;
  COpenInterestDlg picker;
  ASSERT_TRUE(picker.Create(frame, CPoint(0, 0), [&taken](COrder* o) { taken.push_back(*o); }));
  const struct {
    int dealKind, side, side2;
    const char* second;
    int closing, closing2;
  } cases[] = {
      {1, 'B', 0, "", 'S', 0},
      {2, 'N', 0, "", 'N', 0},
      {3, 'B', 'S', "TXFB7", 'S', 'B'},
      {6, 'S', 'S', "TXO22000L7", 'B', 'B'},
  };
  for (const auto& c : cases) {
    COrder position;
    position.DealType = c.dealKind;
    position.ProdID = "TXFA7";
    position.ProdID2 = c.second;
    position.BS = c.side;
    position.QtyAry[5] = c.side2;
    position.Vol = 2;
    position.Vol2 = c.side2 != 0 ? 2 : 0;
    picker.GetReport()->GetRecords()->RemoveAll();
    picker.GetReport()->AddRecord(new CModeViewFutOptOIRec(position, kNoPriceValue));
    taken.clear();
    ASSERT_TRUE(picker.OrderFromCell(0, 2)) << c.dealKind;
    ASSERT_EQ(taken.size(), 1u) << c.dealKind;
    EXPECT_EQ(taken[0].BS, c.closing) << c.dealKind;
    EXPECT_EQ(taken[0].Offset, 1) << c.dealKind;
    EXPECT_EQ(taken[0].Vol, 2) << c.dealKind;
    if (c.side2 != 0) {
      EXPECT_EQ(taken[0].SecondBS(), c.closing2) << c.dealKind;
      EXPECT_EQ(taken[0].ProdID2, c.second) << c.dealKind;
      EXPECT_DOUBLE_EQ(taken[0].Price, 0.0) << "no quote of either leg";
    }
  }
  picker.DestroyWindow();
  frame->DestroyWindow();
  usertest::Pump();
}

}  // namespace

namespace {

// The futures list holds the futures combinations too, the options list the options ones; all
// lists every position.
TEST(OpenInterestClose, EachKindListsItsCombinationsToo) {
  const struct {
    int kind, dealType;
    BOOL listed;
  } cases[] = {
      {0, 1, TRUE}, {0, 3, TRUE}, {0, 6, TRUE}, {1, 1, TRUE}, {1, 6, TRUE}, {1, 2, FALSE},
      {1, 3, FALSE}, {2, 2, TRUE}, {2, 3, TRUE}, {2, 1, FALSE}, {2, 6, FALSE},
  };
  for (const auto& c : cases)
    EXPECT_EQ(COpenInterestDlg::ListsPosition(c.kind, c.dealType), c.listed) << c.kind << " " << c.dealType;
}

}  // namespace

namespace {

// The trade types the menu offers and the positions each lists: futures take their pairs,
// options theirs, all (and the whole-account type) every one; a pair type lists itself only.
TEST(OpenInterestClose, EachTradeTypeListsItsPositionsAndTheirPairs) {
  const struct {
    int shown, position;
    BOOL listed;
  } cases[] = {
      {7, 5, TRUE},  {7, 8, TRUE},   {7, 10, TRUE},  {5, 5, TRUE},  {5, 10, TRUE}, {5, 6, FALSE},
      {5, 8, FALSE}, {6, 6, TRUE},   {6, 8, TRUE},   {6, 5, FALSE}, {6, 10, FALSE}, {8, 8, TRUE},
      {8, 6, FALSE}, {10, 5, FALSE}, {300, 6, TRUE},
  };
  for (const auto& c : cases)
    EXPECT_EQ(COpenInterestModel::AcceptsTradeType(c.shown, c.position), c.listed) << c.shown << " " << c.position;
}

}  // namespace

namespace {

struct SchemeHost : IPaintHost {
  CColorScheme* GetColorScheme(CWnd*) override { return &scheme; }
  CColorScheme scheme;
};

// A picker hosted in a pane takes the colour scheme's background at once and on each colour
// notice; a pop-up keeps the grid's own through the notice.
TEST(PickerColours, OnlyAHostedPickerTakesTheSchemesBackground) {
  SchemeHost host;
  SetPaintHost(&host);
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Trade", WS_OVERLAPPEDWINDOW, CRect(0, 0, 700, 400)));
  for (bool hosted : {true, false}) {
    COpenInterestDlg picker;
    if (hosted) picker.SetChildOf(frame, 101);
    ASSERT_TRUE(picker.Create(frame, CPoint(0, 0), nullptr));
    EXPECT_EQ(static_cast<bool>(picker.GetReport()->HasCustomBackground()), hosted) << hosted;
    picker.SendMessage(WM_PICKER_COLORSET, 0, 0);
    EXPECT_EQ(static_cast<bool>(picker.GetReport()->HasCustomBackground()), hosted) << hosted;
    picker.DestroyWindow();
  }
  SetPaintHost(nullptr);
  frame->DestroyWindow();
  usertest::Pump();
}

}  // namespace
