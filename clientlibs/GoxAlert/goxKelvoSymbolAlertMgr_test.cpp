/*
 * Runs the manager against a fake data service, a bar that logs its calls and a real window on a
 * headless display. Each test fires alerts into the fake, registers marks and then acts as the
 * window would, by drawing, moving the mouse or clicking. Effects of new alerts on the bar or the
 * tip are checked after Deliver, as they depend on the notice the manager asked for. The results
 * are read from pixels, from the bar's call log and from the tool tip's text.
 */
#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "clientlibs/GoxAlert/AlertListTestSupport.h"
#include "clientlibs/GoxAlert/KelvoSymbolAlertData.h"
#include "platform/display/display.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "platform/mfc/CWnd.h"

namespace {

using FakeData = alerttest::AlertList;

// Records what the manager asks of the bar.
class FakeBar : public IAlertInspectSink {
 public:
  // Each call adds a word to the log, so a test can check the order of calls as well as whether
  // they came.
  void ReloadList() override { calls.push_back("reload"); }
  void ReloadListAndRedraw() override { calls.push_back("redraw"); }
  void MoveTo(const POINT* pt) override {
    // Copies the point, as the manager passes the address of a local variable.
    at = *pt;
    calls.push_back("move");
  }
  void Show(BOOL b) override { calls.push_back(b ? "show" : "hide"); }
  void ClearList() override { calls.push_back("clear"); }
  void SetSymbol(const CString& s) override {
    symbol = s;
    calls.push_back("symbol " + std::string(static_cast<LPCSTR>(s)));
  }
  CString GetSymbol() override { return symbol; }
  void SetTag(int t) override { tag = t; }
  int GetTag() override { return tag; }
  std::vector<std::string> calls;
  CString symbol;
  POINT at{};
  int tag = 0;
};

// Marks are 12 by 12 pixels, so one placed at 10 is hit from 10 to 21 in each direction.
AlertSymbolItem Mark(const char* symbol, int left, int top, int tab = 0) {
  AlertSymbolItem i;
  i.strSymbol = symbol;
  i.rect = RECT{left, top, left + 12, top + 12};
  i.nFlags = tab;
  return i;
}

// Every test gets its own window, fake service and manager. The manager is a single global, so a
// test that left it behind would make the next SetUp fail.
class SymbolAlertMgr : public ::testing::Test {
 protected:
  void SetUp() override {
    char arg0[] = "goxalert_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "SymbolAlertMgrTestWnd";
    // The class stays registered after the first test and registering the name again fails, so the
    // check is made on the window created from it.
    RegisterClassA(&wc);
    wnd_ = CreateWindowExA(0, "SymbolAlertMgrTestWnd", "", WS_POPUP, 100, 50, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(wnd_, nullptr);
    ASSERT_TRUE(InitKelvoSymbolAlertMgr(&data_, nullptr));
    mgr_ = GetIKelvoSymbolAlertMgr();
  }
  void TearDown() override {
    // The manager goes first, while the service it unregisters from and the window it may still
    // have marks for exist.
    FiniKelvoSymbolAlertMgr();
    // Shows that the manager's destructor removed it as a listener.
    EXPECT_EQ(data_.listener, nullptr);
    DestroyWindow(wnd_);
  }
  FakeData data_;
  HWND wnd_ = nullptr;
  IKelvoSymbolAlertMgr* mgr_ = nullptr;
};

TEST_F(SymbolAlertMgr, MarksAreDrawnOnlyForShownSymbolsWithAlertsInTheColourOfTheNewest) {
  // SetUp has already made the manager, so a second Init must be refused.
  EXPECT_FALSE(InitKelvoSymbolAlertMgr(&data_, nullptr));
  data_.Fire("2330.TW", 1, 90000, "a");
  data_.Fire("2330.TW", 2, 90100, "b");
  data_.Fire("2454.TW", 0, 90200, "c");
  std::vector<AlertSymbolItem> marks = {Mark("2330.TW", 0, 0), Mark("2454.TW", 20, 0), Mark("1101.TW", 40, 0)};
  FakeBar bar;
  // Two of the three symbols have alerts; one shown mark with alerts is enough for 1.
  EXPECT_EQ(mgr_->AddMarks(wnd_, &marks, 0, &bar, nullptr), 1);
  std::vector<AlertSymbolItem> quiet = {Mark("1101.TW", 40, 0)};
  // The same call with only the symbol without alerts gives 0: the result speaks for the listed
  // marks, not for all marks of the window.
  EXPECT_EQ(mgr_->UpdateMarks(wnd_, &quiet, 1, 0), 0);

  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = 60;
  // A negative height makes the bitmap top-down, so row 0 is the top row.
  bi.bmiHeader.biHeight = -12;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  HDC hdc = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(hdc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(hdc, bmp);
  CDC* dc = CDC::FromHandle(hdc);
  // A black ground makes untouched pixels recognisable in the checks below.
  dc->FillSolidRect(0, 0, 60, 12, RGB(0, 0, 0));
  ASSERT_TRUE(mgr_->DrawMarks(wnd_, dc, &marks, 0));
  struct {
    // The marks start at x 0, 20 and 40, so x 2, 22 and 42 lie inside their squares, left of the
    // white stroke. The point 0,0 is in the free edge of the first mark.
    int x, y;
    COLORREF color;
  } pixels[] = {{2, 2}, {22, 2}, {42, 2}, {0, 0}};
  pixels[0].color = AlertMarkColor(2);  // the newest of 2330 is a sell alert
  pixels[1].color = AlertMarkColor(0);
  pixels[2].color = RGB(0, 0, 0);       // no alert: no mark
  pixels[3].color = RGB(0, 0, 0);       // the mark keeps a pixel free around it
  for (const auto& p : pixels) EXPECT_EQ(GetPixel(hdc, p.x, p.y) & 0xFFFFFF, p.color) << p.x;
  // The first square spans 1 to 10 in both directions. Its stem covers columns 5 and 6 and rows 3
  // to 6, so 6,4 is white.
  EXPECT_EQ(GetPixel(hdc, 6, 4) & 0xFFFFFF, RGB(255, 255, 255)) << "the exclamation mark";

  // Hidden marks are not drawn; an unknown window draws nothing.
  std::vector<AlertSymbolItem> hidden = {Mark("2330.TW", 0, 0)};
  // The symbol has alerts, yet the answer is 0 because hiding empties the stored rectangle before
  // it is looked at.
  EXPECT_EQ(mgr_->MoveMarks(wnd_, &hidden, 0, 0), 0);
  // MoveMarks changes its own copies only. DrawMarks goes by the list it is given, so the test
  // empties the rectangle here itself.
  hidden[0].rect = RECT{0, 0, 0, 0};
  EXPECT_FALSE(mgr_->DrawMarks(wnd_, dc, &hidden, 0));
  EXPECT_FALSE(mgr_->DrawMarks(reinterpret_cast<HWND>(1), dc, &marks, 0));
  SelectObject(hdc, old);
  DeleteObject(bmp);
  DeleteDC(hdc);

  EXPECT_TRUE(mgr_->HasAlert("2454.TW"));
  EXPECT_FALSE(mgr_->HasAlert("1101.TW"));
}

TEST_F(SymbolAlertMgr, AClickOnAMarkOpensTheBarWhichReadsTheSymbolsAlertsByPage) {
  // Times run from 90001 to 90012 and names from s1 to s12, so time and name both tell a record's
  // place in the order.
  for (int i = 1; i <= 12; ++i) data_.Fire("2330.TW", 1, 90000 + i, ("s" + std::to_string(i)).c_str());
  data_.Fire("1101.TW", 1, 80000, "x");
  // The two marks are on different tabs, which lets the clicks below tell a wrong tab from a wrong
  // place.
  std::vector<AlertSymbolItem> marks = {Mark("2330.TW", 10, 10, 1), Mark("1101.TW", 40, 10, 0)};
  FakeBar bar;
  mgr_->AddMarks(wnd_, &marks, 0, &bar, nullptr);

  struct {
    int action, x, y, tab;
    // In turn: a move instead of a click, the right place on the wrong tab, the gap between the
    // marks, and a proper click. The opening click must stay last, since the log is cleared before
    // each row and read after the loop.
    bool opens;
  } clicks[] = {{0, 12, 12, 1, false}, {1, 12, 12, 0, false}, {1, 30, 12, 1, false}, {1, 12, 12, 1, true}};
  for (const auto& c : clicks) {
    bar.calls.clear();
    const POINT pt{c.x, c.y};
    mgr_->OnMarkMouse(c.action, wnd_, &pt, c.tab);
    EXPECT_EQ(!bar.calls.empty(), c.opens) << c.action << " " << c.x << " " << c.tab;
  }
  EXPECT_EQ(bar.calls, (std::vector<std::string>{"symbol 2330.TW", "move", "show"}));
  POINT origin{0, 0};
  // The bar gets screen coordinates, so the expected point is the window's client origin plus the
  // click at 12,12.
  ClientToScreen(wnd_, &origin);
  EXPECT_EQ(bar.at.x, origin.x + 12);
  EXPECT_EQ(bar.at.y, origin.y + 12);

  // The count takes the snapshot that the pages below are read from; without it they would be
  // empty.
  ASSERT_EQ(mgr_->GetSymbolAlertCount(&bar), 12);
  std::vector<AlertInspectRecord*> page;
  // Indexes 10 and 11 are the two oldest of the 12 records, s2 and then s1.
  mgr_->GetSymbolAlerts(&bar, 10, 5, &page);
  ASSERT_EQ(page.size(), 2u);  // the last page holds what is left
  EXPECT_EQ(page[0]->nTime, 90002);
  EXPECT_EQ(page[1]->strName, "s1");
  page.clear();
  mgr_->GetSymbolAlerts(&bar, 0, 1, &page);
  ASSERT_EQ(page.size(), 1u);
  EXPECT_EQ(page[0]->nTime, 90012);  // index 0 is the newest

  // A new alert of the bar's symbol reloads the bar and repaints the window once notified.
  data_.Deliver();
  bar.calls.clear();
  data_.Fire("2330.TW", 2, 91000, "late");
  // One arrival asks for one notice, of the kind the manager reserves for itself.
  EXPECT_EQ(data_.notices, std::vector<int>{7});
  data_.Deliver();
  EXPECT_EQ(bar.calls, std::vector<std::string>{"redraw"});
  bar.calls.clear();
  // No mark and no open bar has this symbol, so its notice must leave the bar alone.
  data_.Fire("9999.TW", 2, 91000, "elsewhere");
  data_.Deliver();
  EXPECT_TRUE(bar.calls.empty());

  // Once the bar is gone nothing reaches it: its records go and a click opens nothing.
  mgr_->ReleaseAlertBar(&bar);
  page.clear();
  mgr_->GetSymbolAlerts(&bar, 0, 5, &page);
  EXPECT_TRUE(page.empty());
  const POINT pt{12, 12};
  mgr_->OnMarkMouse(1, wnd_, &pt, 1);
  // A reset concerns every symbol, so it would reach the bar if the manager still had an entry for
  // it.
  data_.listener->OnReset();
  data_.Deliver();
  EXPECT_TRUE(bar.calls.empty());

  // Dropped marks are not hit any more.
  FakeBar second;
  // Names a new bar for the window, as the release took the old one out of its entry.
  mgr_->AddMarks(wnd_, &marks, 0, &second, nullptr);
  mgr_->RemoveMarks(wnd_, "2330.TW");
  mgr_->OnMarkMouse(1, wnd_, &pt, 1);
  EXPECT_TRUE(second.calls.empty());
  const POINT other{42, 12};
  mgr_->OnMarkMouse(1, wnd_, &other, 0);
  // Dropping one symbol leaves the window's other mark working, and it opens the second bar.
  EXPECT_FALSE(second.calls.empty());
  second.calls.clear();
  mgr_->RemoveMarks(wnd_, "");
  mgr_->OnMarkMouse(1, wnd_, &other, 0);
  EXPECT_TRUE(second.calls.empty());
}

TEST_F(SymbolAlertMgr, AMarkUnderTheMouseTipsTheSymbolsAlertsNewestFirst) {
  CWnd* wnd = CWnd::FromHandle(wnd_);
  CToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(wnd));
  data_.Fire("2330.TW", 1, 90005, "a");
  data_.Fire("2330.TW", 2, 93010, "b");
  data_.Fire("1101.TW", 1, 80000, "x");
  std::vector<AlertSymbolItem> marks = {Mark("2330.TW", 10, 10), Mark("1101.TW", 40, 10), Mark("2454.TW", 70, 10)};
  FakeBar bar;
  mgr_->AddMarks(wnd_, &marks, 0, &bar, &tip);
  auto tipText = [&] {
    if (tip.GetToolCount() == 0) return std::string("(none)");
    CString text;
    tip.GetText(text, wnd, kAlertMarkTipTool);
    return std::string(static_cast<LPCSTR>(text));
  };
  struct {
    int x, y;
    // The rows run through the tip's changes in turn: a tool is added, moved to the next mark,
    // removed twice over, and added again.
    const char* text;
  } moves[] = {
      {12, 12, "09:30:10 b m\r\n09:00:05 a m"},
      {42, 12, "08:00:00 x m"},
      {72, 12, "(none)"},  // a symbol without alerts has no mark and no tip
      {5, 5, "(none)"},
      {41, 11, "08:00:00 x m"},
  };
  for (const auto& m : moves) {
    const POINT pt{m.x, m.y};
    mgr_->OnMarkMouse(0, wnd_, &pt, 0);
    EXPECT_EQ(tipText(), m.text) << m.x;
  }
  // Going from mark to mark reuses one tool under a single id, so the count does not grow.
  EXPECT_EQ(tip.GetToolCount(), 1);

  // New alerts renew a shown tip; more than the tip holds are counted on a last line.
  for (int i = 0; i < 6; ++i) data_.Fire("1101.TW", 2, 81000 + i, "y");
  data_.Deliver();
  // The six new alerts and the first one make seven: five lines are shown and two are counted. The
  // mouse has not moved since, so the text was renewed by the notice alone.
  EXPECT_EQ(tipText(), "08:10:05 y m\r\n08:10:04 y m\r\n08:10:03 y m\r\n08:10:02 y m\r\n08:10:01 y m\r\n+2");

  // The tip goes with the mouse, with a moved mark and with the window's marks.
  mgr_->OnMarkMouseLeave(wnd_);
  EXPECT_EQ(tipText(), "(none)");
  const POINT on{42, 12};
  mgr_->OnMarkMouse(0, wnd_, &on, 0);
  std::vector<AlertSymbolItem> moved = {Mark("1101.TW", 40, 30)};
  // The mark moves down by 20 while the tool still covers its old rectangle, and that difference
  // takes the tip away.
  mgr_->MoveMarks(wnd_, &moved, 1, 0);
  EXPECT_EQ(tipText(), "(none)");
  mgr_->OnMarkMouse(0, wnd_, &on, 0);
  EXPECT_EQ(tipText(), "(none)") << "the mark is not there any more";
  const POINT there{42, 32};
  mgr_->OnMarkMouse(0, wnd_, &there, 0);
  // The mark answers at its new place, which shows that the stored rectangle was replaced.
  EXPECT_EQ(tip.GetToolCount(), 1);
  mgr_->RemoveMarks(wnd_, "");
  EXPECT_EQ(tip.GetToolCount(), 0);
  // The control may go now: dropping the marks erased the window's entry, and with it the
  // manager's pointer to the control.
  tip.DestroyWindow();
}

}  // namespace
