// The main frame's alert bar: made hidden with the frame and gone with it, paging through a
// symbol's alerts newest on top, its placement on the monitor, sizes, closing, colours and the
// header's columns; and an alert of the simulated alert server shown as a mark in a quote grid
// of the frame, whose click opens the bar on the symbol's alerts.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "clientlibs/GoxAlert/KelvoSymbolAlertData.h"
#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/SystemPages.h"
#include "miratholm/frame/AlertInspect.h"
#include "miratholm/frame/FrameSchemeHost_test.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/layout/CFolderListCtrl.h"
#include "miratholm/layout/CPageFileDlgs.h"
#include "miratholm/layout/LayoutFiles.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "miratholm/quotepane/grid/AlertMarkTestSupport.h"
#include "miratholm/quotepane/grid/QuoteGridTestSupport.h"
#include "platform/controls/controls.h"
#include "platform/mfc/CDC.h"
#include "platform/user/monitor.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/resstrings.h"
#include "sim/push/PushServer.h"

namespace {

using alertmarktest::AlertList;

// Pumps the UI thread until the condition holds (ten seconds at most).
bool PumpUntil(const std::function<bool()>& done) {
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < end;) {
    usertest::Pump();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// A shown main frame of the tests (NULL when it cannot be made).
CMainFrame* MakeFrame() {
  CMainFrameInit init;
  init.frameIndex = 3;
  init.connectionState = 2;
  HWND h = CreateMiratMainFrame(init);
  auto* frame = h ? static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h)) : nullptr;
  if (frame) frame->ShowWindow(SW_SHOWNORMAL);
  usertest::Pump();
  return frame;
}

class AlertBarTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    SetPaintHost(&paint_);
    GetFontMgr()->Init();
  }
  void TearDown() override {
    FiniKelvoSymbolAlertMgr();
    UserTest::TearDown();
    SetPaintHost(nullptr);
  }
  // The manager over the test's alerts and a frame: the frame's bar.
  CAlertInspectBar* Open() {
    if (!InitKelvoSymbolAlertMgr(&data_, nullptr)) return nullptr;
    frame_ = MakeFrame();
    return frame_ ? frame_->GetAlertBar() : nullptr;
  }
  void Close() {
    if (frame_) frame_->DestroyWindow();
    frame_ = nullptr;
    usertest::Pump();
  }
  // The bar's floating frame sized by the user so that the bar gets the height.
  static void DragHeight(CAlertInspectBar* bar, int height) {
    CMiniDockFrameWnd* floating = bar->GetFloatingFrame();
    CRect rc(0, 0, bar->GetFloatingSize().cx, height);
    ::AdjustWindowRectEx(&rc, floating->GetStyle(), FALSE, floating->GetExStyle());
    floating->SetWindowPos(nullptr, 0, 0, rc.Width(), rc.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  static std::vector<std::string> Numbers(CAlertInspectBar* bar) {
    std::vector<std::string> out;
    for (int i = 0; i < bar->GetList().GetCount(); ++i)
      out.push_back(bar->GetList().GetRow(i) ? bar->GetList().GetRow(i)->number.GetString() : "?");
    return out;
  }
  static void Scroll(CAlertInspectBar* bar, int code) {
    bar->SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(bar->GetFlatScroll().m_hWnd));
  }

  FrameSchemeHost paint_;
  AlertList data_;
  CMainFrame* frame_ = nullptr;
};

TEST_F(AlertBarTest, MadeHiddenAndFloatingWithTheFrameAndGoneWithIt) {
  CAlertInspectBar* bar = Open();
  ASSERT_NE(bar, nullptr);
  CMainFrame* frame = frame_;
  ASSERT_NE(bar->m_hWnd, nullptr);
  EXPECT_EQ(bar->GetDlgCtrlID(), 59441);
  EXPECT_NE(dynamic_cast<CAlertInspectFrame*>(bar->GetFloatingFrame()), nullptr);
  EXPECT_FALSE(bar->GetFloatingFrame()->IsWindowVisible());
  EXPECT_FALSE(bar->IsWindowVisible());
  EXPECT_NE(bar->GetList().m_hWnd, nullptr);
  EXPECT_EQ(bar->GetList().GetDlgCtrlID(), 1202);
  EXPECT_NE(bar->GetFlatScroll().m_hWnd, nullptr);
  EXPECT_EQ(bar->GetScheme(), frame->GetFrameColorScheme());
  CString caption, expected;
  bar->GetFloatingFrame()->GetWindowText(caption);
  expected.LoadString(CAlertInspectBar::kIdCaption);
  EXPECT_EQ(caption, expected);

  // The frame hides a shown bar, and so does a desktop switch; hidden, its list and symbol go.
  data_.Fire("2330.TW", 2);
  for (int desktop : {-1, 1}) {
    bar->SetSymbol("2330.TW");
    bar->Show(TRUE);
    EXPECT_TRUE(bar->GetFloatingFrame()->IsWindowVisible());
    EXPECT_TRUE(bar->GetShownFlag());
    EXPECT_EQ(bar->GetList().GetCount(), 2);
    if (desktop < 0) frame->HideAlertBar();
    else EXPECT_EQ(frame->SwitchDesktop(desktop, FALSE, FALSE), desktop);
    EXPECT_FALSE(bar->GetFloatingFrame()->IsWindowVisible()) << desktop;
    EXPECT_FALSE(bar->GetShownFlag()) << desktop;
    EXPECT_TRUE(bar->GetSymbol().IsEmpty()) << desktop;
    EXPECT_EQ(bar->GetList().GetCount(), 0) << desktop;
  }

  // Once the frame is gone the manager holds nothing of its bar: news of the symbol touch no bar.
  bar->SetSymbol("2330.TW");
  bar->Show(TRUE);
  Close();
  data_.Fire("2330.TW", 1);
  data_.Deliver();
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  ASSERT_NE(mgr, nullptr);
  EXPECT_EQ(mgr->HasAlert("2330.TW"), TRUE);
}

// Answers the open-page dialog the frame runs: picks the page file named `name` of the
// user's pages and presses OK.
class OpenPageAnswer {
 public:
  OpenPageAnswer(HWND frame, CString name) : frame_(frame), name_(std::move(name)) {
    t_answer = this;
    hook_ = ::SetWindowsHookExA(WH_CALLWNDPROC, Watch, nullptr, ::GetCurrentThreadId());
  }
  ~OpenPageAnswer() {
    if (hook_ != nullptr) ::UnhookWindowsHookEx(hook_);
    t_answer = nullptr;
  }
  bool Answered() const { return answered_; }

 private:
  static LRESULT CALLBACK Watch(int code, WPARAM wp, LPARAM lp) {
    OpenPageAnswer* a = t_answer;
    const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lp);
    if (a != nullptr && code == HC_ACTION && cwp != nullptr && cwp->hwnd == a->frame_ &&
        cwp->message == WM_ENTERIDLE && cwp->wParam == MSGF_DIALOGBOX && !a->answered_)
      a->Answer(reinterpret_cast<HWND>(cwp->lParam));
    return ::CallNextHookEx(a != nullptr ? a->hook_ : nullptr, code, wp, lp);
  }
  void Answer(HWND dialog) {
    auto* dlg = dynamic_cast<COpenPageDlg*>(CWnd::FromHandlePermanent(dialog));
    if (dlg == nullptr) return;
    answered_ = true;
    CFolderListCtrl& list = dlg->GetList();
    list.MoveTo(GetUserPageFolder());
    for (int i = 0; i < list.GetItemCount(); ++i) {
      CString path, name;
      int folder = 0;
      if (list.GetItemInfo(i, path, name, folder) && name.Find(name_) >= 0) list.SetSelectedIndex(i);
    }
    dlg->SendMessage(WM_COMMAND, list.GetSelectedIndex() >= 0 ? IDOK : IDCANCEL);
  }
  static inline OpenPageAnswer* t_answer = nullptr;
  HWND frame_;
  CString name_;
  HHOOK hook_ = nullptr;
  bool answered_ = false;
};

// Going to another page (a URL, an outside web page, the open-page dialog) or to full screen
// without its toolbar takes the user away from the alerts the bar shows: the bar hides. A
// command URL leaves it.
TEST_F(AlertBarTest, HiddenWhenAnotherPageOpensOrFullScreenLeavesNoToolbar) {
  CAlertInspectBar* bar = Open();
  ASSERT_NE(bar, nullptr);
  data_.Fire("2330.TW", 1);
  auto show = [&] {
    bar->SetSymbol("2330.TW");
    bar->Show(TRUE);
    return bar->GetShownFlag() && bar->GetFloatingFrame()->IsWindowVisible();
  };
  struct Case {
    const char* url;
    BOOL result;
    bool hidden;
  } cases[] = {
      {kTickPageUrl, TRUE, true},
      {"ohttps://www.example.com/", FALSE, true},  // the outside browser's: no document
      {"command://sz_Map_SymbolMgr?", TRUE, false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(show()) << c.url;
    CString url = c.url;
    EXPECT_EQ(frame_->OpenUrl(url, 2), c.result) << c.url;
    EXPECT_EQ(!bar->GetShownFlag(), c.hidden) << c.url;
    EXPECT_EQ(!bar->GetFloatingFrame()->IsWindowVisible(), c.hidden) << c.url;
  }
  // A page the frame opens itself (a home page, a recent file) goes the same way; a blank page
  // is a place in its document's history of its own.
  ASSERT_TRUE(show());
  CgoxDoc* blank = frame_->OpenUrlInDocument(BuildBlankPageUrl(), 0);
  ASSERT_NE(blank, nullptr);
  EXPECT_TRUE(blank->IsUntitledPage());
  EXPECT_TRUE(blank->GetNavHistory().IsCurrent(blank));
  EXPECT_FALSE(bar->GetShownFlag());
  EXPECT_FALSE(bar->GetFloatingFrame()->IsWindowVisible());
  for (int mode : {2, 0}) {
    ASSERT_TRUE(show()) << mode;
    frame_->SendMessage(WM_COMMAND, kCmdFullScreenNoToolBar);
    EXPECT_EQ(frame_->GetFullScreenMode(), mode);
    EXPECT_FALSE(bar->GetShownFlag()) << mode;
    EXPECT_FALSE(bar->GetFloatingFrame()->IsWindowVisible()) << mode;
  }

  // A page file the user picks in the open-page dialog.
  const char* src = std::getenv("GOX_SOURCE_DIR");
  ASSERT_NE(src, nullptr);
  std::filesystem::copy_file(std::string(src) + "/resources/rcfile/TWTick",
                             PosixPathFromWin(GetUserPageFolder()) + "/MyTick.goxp",
                             std::filesystem::copy_options::overwrite_existing);
  ASSERT_TRUE(show());
  {
    OpenPageAnswer answer(frame_->m_hWnd, "MyTick");
    frame_->SendMessage(WM_COMMAND, 6002);
    EXPECT_TRUE(answer.Answered());
  }
  CgoxDoc* doc = frame_->GetCurrentDoc();
  ASSERT_NE(doc, nullptr);
  EXPECT_NE(std::string(doc->GetUrlInfo().GetUrl()).find("MyTick"), std::string::npos);
  EXPECT_FALSE(bar->GetShownFlag());
  EXPECT_FALSE(bar->GetFloatingFrame()->IsWindowVisible());
}

TEST_F(AlertBarTest, PagesThroughTheSymbolsAlertsNewestOnTopAndClicksSelectNothing) {
  CAlertInspectBar* bar = Open();
  ASSERT_NE(bar, nullptr);
  CMainFrame* frame = frame_;

  // No alert: an empty list without scroll bar.
  bar->SetSymbol("2317.TW");
  POINT at{100, 100};
  bar->MoveTo(&at);
  bar->Show(TRUE);
  usertest::Pump();
  EXPECT_EQ(bar->GetList().GetCount(), 0);
  EXPECT_FALSE(bar->GetFlatScroll().IsWindowVisible());
  EXPECT_FALSE(bar->GetTitle().IsEmpty());

  // 12 alerts, 5 rows that fit: 12 .. 8, a page down 7 .. 3, another clamps to the last page.
  data_.Fire("2330.TW", 12);
  bar->SetSymbol("2330.TW");
  bar->Show(TRUE);
  const int itemHeight = bar->GetList().GetItemHeight(0);
  ASSERT_EQ(itemHeight, 15);
  DragHeight(bar, CAlertInspectBar::kTitleHeight + CAlertInspectBar::kHeaderHeight + 6 * itemHeight);
  usertest::Pump();
  EXPECT_EQ(bar->GetFloatingSize().cy, 48 + 6 * itemHeight);
  EXPECT_EQ(bar->GetVisibleRows(), 5);
  EXPECT_EQ(bar->GetTotal(), 12);
  EXPECT_TRUE(bar->GetFlatScroll().IsWindowVisible());
  EXPECT_EQ(Numbers(bar), (std::vector<std::string>{"12", "11", "10", "9", "8"}));
  const AlertInspectRow* top = bar->GetList().GetRow(0);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->time, " 09:30:12");
  EXPECT_EQ(top->firstText, "A12");
  EXPECT_EQ(top->secondText, "M12");
  EXPECT_EQ(top->textColor, frame->GetFrameColorScheme()->GetColor(21));
  EXPECT_EQ(top->backColor, frame->GetFrameColorScheme()->GetColor(20));
  struct Step {
    int code;
    int pos;
    std::vector<std::string> rows;
  } steps[] = {
      {SB_PAGEDOWN, 5, {"7", "6", "5", "4", "3"}},
      {SB_PAGEDOWN, 7, {"5", "4", "3", "2", "1"}},
      {SB_LINEDOWN, 7, {"5", "4", "3", "2", "1"}},  // at the end already: nothing changes
      {SB_LINEUP, 6, {"6", "5", "4", "3", "2"}},
      {SB_PAGEUP, 1, {"11", "10", "9", "8", "7"}},
      {SB_LINEUP, 0, {"12", "11", "10", "9", "8"}},
      {SB_LINEUP, 0, {"12", "11", "10", "9", "8"}},  // at the top already
      {SB_ENDSCROLL, 0, {"12", "11", "10", "9", "8"}},
  };
  for (const Step& s : steps) {
    Scroll(bar, s.code);
    EXPECT_EQ(bar->GetFlatScroll().GetScrollPos(), s.pos) << s.code;
    EXPECT_EQ(Numbers(bar), s.rows) << s.code;
  }
  // A click on a row selects nothing.
  bar->GetList().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  bar->GetList().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(bar->GetList().GetCurSel(), LB_ERR);

  // A new alert of the symbol reloads the open bar from the top.
  Scroll(bar, SB_PAGEDOWN);
  data_.Fire("2330.TW", 1);
  data_.Deliver();
  EXPECT_EQ(bar->GetTotal(), 13);
  EXPECT_EQ(Numbers(bar), (std::vector<std::string>{"13", "12", "11", "10", "9"}));
  EXPECT_EQ(bar->GetList().GetRow(0)->time, " 09:30:01");
  Close();
}

TEST_F(AlertBarTest, OpensBesideThePointOnTheMonitorRefusesTinyHeightsAndClosingOnlyHides) {
  CAlertInspectBar* bar = Open();
  ASSERT_NE(bar, nullptr);
  CMainFrame* frame = frame_;
  CRect frameRect;
  frame->GetWindowRect(&frameRect);
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  ASSERT_TRUE(::GetMonitorInfoA(::MonitorFromRect(&frameRect, MONITOR_DEFAULTTONEAREST), &mi));
  const CRect mon(mi.rcMonitor);
  struct Case {
    POINT pt;
    POINT want;
  } cases[] = {
      {{mon.left + 10, mon.top + 10}, {mon.left + 10, mon.top + 10}},
      {{mon.right - 5, mon.bottom - 5}, {mon.right - 5 - 300, mon.bottom - 5 - 200 - 16}},
      {{mon.left + 10, mon.bottom - 5}, {mon.left + 10, mon.bottom - 5 - 200 - 16}},
      {{mon.right - 5, mon.top + 10}, {mon.right - 5 - 300, mon.top + 10}},
  };
  for (const Case& c : cases) {
    bar->MoveTo(&c.pt);
    CRect placed;
    bar->GetFloatingFrame()->GetWindowRect(&placed);
    EXPECT_EQ(placed.TopLeft(), CPoint(c.want)) << c.pt.x << "," << c.pt.y;
  }
  EXPECT_EQ(bar->GetFloatingSize(), CSize(300, 200));

  data_.Fire("2330.TW", 3);
  bar->SetSymbol("2330.TW");
  bar->Show(TRUE);
  DragHeight(bar, 150);
  const CSize sized = bar->GetFloatingSize();
  EXPECT_EQ(sized.cy, 150);
  EXPECT_EQ(bar->CalcDynamicLayout(24, LM_HORZ | LM_LENGTHY), sized);
  EXPECT_EQ(bar->GetFloatingSize(), sized);
  DragHeight(bar, 20);  // the user's drag is refused too: the frame goes back around the bar
  EXPECT_EQ(bar->GetFloatingSize(), sized);
  CRect client;
  bar->GetFloatingFrame()->GetClientRect(&client);
  EXPECT_EQ(client.Size(), sized);

  // Closing the floating window hides the bar (its list and symbol go); the next show comes
  // back at the same size.
  bar->GetFloatingFrame()->SendMessage(WM_CLOSE);
  usertest::Pump();
  ASSERT_EQ(frame->GetAlertBar(), bar);
  EXPECT_FALSE(bar->GetFloatingFrame()->IsWindowVisible());
  EXPECT_TRUE(bar->GetSymbol().IsEmpty());
  EXPECT_EQ(bar->GetList().GetCount(), 0);
  bar->SetSymbol("2330.TW");
  bar->Show(TRUE);
  EXPECT_TRUE(bar->GetFloatingFrame()->IsWindowVisible());
  EXPECT_EQ(bar->GetFloatingSize(), sized);
  EXPECT_EQ(bar->GetList().GetCount(), 3);

  // A colour-set change recolours the rows in place.
  bar->GetList().SetRowColors(RGB(1, 2, 3), RGB(4, 5, 6));
  bar->SendMessage(WM_COLORSET_CHANGED, 0, 0);
  ASSERT_EQ(bar->GetList().GetCount(), 3);
  EXPECT_EQ(bar->GetList().GetRow(0)->textColor, frame->GetFrameColorScheme()->GetColor(21));
  EXPECT_EQ(bar->GetList().GetRow(2)->backColor, frame->GetFrameColorScheme()->GetColor(20));
  EXPECT_EQ(bar->GetList().GetRow(2)->number, "1");

  // The bar is the scheme's background all over, around the title's and the header's texts too.
  const COLORREF back = frame->GetFrameColorScheme()->GetColor(20);
  ASSERT_NE(back, ::GetSysColor(COLOR_BTNFACE));
  bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  CRect barClient;
  bar->GetClientRect(&barClient);
  HDC dc = ::GetDC(bar->m_hWnd);
  for (const POINT& p : {POINT{2, 2}, POINT{2, 30}, POINT{barClient.right - 4, 12}, POINT{barClient.right - 30, 40}})
    EXPECT_EQ(::GetPixel(dc, p.x, p.y), back) << p.x << "," << p.y;
  ::ReleaseDC(bar->m_hWnd, dc);
  Close();
}

// The header's number column is as wide as four zeros and the count, the first-text column as
// the longest first text since the list was emptied.
TEST_F(AlertBarTest, HeaderColumnsFollowTheCountAndTheLongestText) {
  CAlertInspectBar* bar = Open();
  ASSERT_NE(bar, nullptr);
  CFontRef* font = nullptr;
  ASSERT_TRUE(GetFontMgr()->GetTextFont(15, &font));
  CClientDC dc(bar);
  CFont* old = dc.SelectObject(font->GetFont());
  auto width = [&](const char* text) {
    CRect rc(0, 0, 0, 0);
    dc.DrawText(text, &rc, DT_CALCRECT | DT_SINGLELINE);
    return rc.Width();
  };
  struct Case {
    const char* symbol;
    int count;
    const char* digits;
  } cases[] = {{"2330.TW", 8, "00008"}, {"2317.TW", 123, "0000123"}};
  for (const Case& c : cases) {
    data_.Fire(c.symbol, c.count);
    bar->SetSymbol(c.symbol);
    bar->Show(TRUE);
    bar->UpdateWindow();
    const RECT* cols = bar->GetList().m_rcColumns;
    EXPECT_EQ(cols[0].right - cols[0].left, width(c.digits)) << c.count;
    EXPECT_EQ(cols[1].right - cols[1].left, width(" 000:00:00")) << c.count;
    EXPECT_EQ(cols[2].right - cols[2].left, width(bar->GetList().m_strLongest)) << c.count;
    EXPECT_EQ(cols[2].left - cols[1].right, width(" 00")) << c.count;
  }
  // A longer first text widens the column at the next paint; it stays until the list is emptied.
  CAlertInspectList& list = bar->GetList();
  const CString before = list.m_strLongest;
  list.AddRow(99, 0, "A much longer alert name", "m", 0, 0, 0);
  EXPECT_EQ(list.GetRow(0)->time, " 00:00:00");
  EXPECT_EQ(list.m_strLongest, "A much longer alert name");
  bar->Invalidate();
  bar->UpdateWindow();
  EXPECT_EQ(list.m_rcColumns[2].right - list.m_rcColumns[2].left, width("A much longer alert name"));
  list.AddRow(100, 93005, "A", "m", 0, 0, 0);
  EXPECT_EQ(list.GetRow(0)->time, " 09:30:05");
  EXPECT_EQ(list.m_strLongest, "A much longer alert name");
  list.ClearList();
  EXPECT_TRUE(list.m_strLongest.IsEmpty());
  EXPECT_NE(before, list.m_strLongest);
  dc.SelectObject(old);
  Close();
}

// An alert of the simulated alert server comes to the data service; the quote grid of the frame
// paints a mark beside the symbol's name; a click on the mark opens the frame's bar on the
// symbol's alerts beside the click.
class AlertMarkTest : public quotegridtest::GridFixture {
 protected:
  void SetUp() override {
    language_ = GetResourceLanguage();  // the grid's fixture speaks English; the frame's tests not
    GridFixture::SetUp();
    ControlsRegisterClasses();
    SetPaintHost(&paint_);
    ASSERT_TRUE(push_.Start());
    push_.SetKeyCheck([](const std::string& key) { return key == "alert-key" ? std::string("demo") : std::string(); });
  }
  void TearDown() override {
    EndFrame();
    FiniKelvoSymbolAlertMgr();
    FinitKelvoSymbolAlertData();
    push_.Stop();
    SetPaintHost(&host_);
    GridFixture::TearDown();
    SetResourceLanguage(language_.c_str());
  }
  // The fixture's pane leaves the frame, then the frame ends.
  void EndFrame() {
    if (!frame_) return;
    pane_.SetParent(nullptr);
    pane_.ModifyStyle(WS_CHILD, WS_POPUP);
    if (frame_->m_hWnd) frame_->DestroyWindow();
    frame_ = nullptr;
    usertest::Pump();
  }
  std::string language_;
  CMainFrame* frame_ = nullptr;
  // The frame's colours, and the frame a window lies in.
  struct MarkHost : FrameSchemeHost {
    CFrameWnd* FindOwnerFrame(CWnd* pWnd) override {
      HWND root = pWnd && pWnd->m_hWnd ? ::GetAncestor(pWnd->m_hWnd, GA_ROOT) : nullptr;
      return dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(root));
    }
  } paint_;
  sim::PushServer push_{nullptr};
};

TEST_F(AlertMarkTest, AnAlertOfTheServerShowsAsAMarkWhoseClickOpensTheBar) {
  ASSERT_TRUE(InitKelvoSymbolAlertData(nullptr));
  IKelvoSymbolAlertData* data = GetIKelvoSymbolAlertData();
  AlertLoginInfo info;
  const std::string host = push_.Host();
  info.str[0] = host.c_str();
  info.str[4] = "alert-key";
  ASSERT_TRUE(LoginKelvoSymbolAlertData(info, "", nullptr));
  ASSERT_TRUE(EnableKelvoSymbolAlertData(TRUE));
  ASSERT_TRUE(InitKelvoSymbolAlertMgr(data, nullptr));

  CMainFrame* frame = frame_ = MakeFrame();
  ASSERT_NE(frame, nullptr);
  // The fixture's pane moves into the frame, so the grid belongs to it.
  pane_.ModifyStyle(WS_POPUP, WS_CHILD);
  pane_.SetParent(frame->GetCurrentView());
  pane_.SetWindowPos(nullptr, 0, 0, 520, 260, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  grid_.Invalidate();
  grid_.UpdateWindow();
  const CString symbol = quotegridtest::kIds[1];
  // Registered with the frame's bar, but without an alert there is no mark.
  ASSERT_NE(grid_.GetAlertMarkRect(symbol), nullptr);
  const RECT quiet = *grid_.GetAlertMarkRect(symbol);
  HDC hdc = ::GetDC(grid_.m_hWnd);
  EXPECT_NE(::GetPixel(hdc, quiet.left + 2, quiet.top + 2), AlertMarkColor(1));

  const std::string record = std::string(R"({"SensorID":"AL000001.TW","SensorName":"New high","Symbol":")") +
                             symbol.GetString() +
                             R"(","Time":"20261219-93005","Price":101,"BSType":1,"Msg":"Broke out","TriggerTime":"20261219-93004"})";
  push_.PublishAlert("demo", "r1", record);
  ASSERT_TRUE(PumpUntil([&] { return data->GetAlertCount(&symbol, 0) == 1; }));
  grid_.Invalidate();
  grid_.UpdateWindow();
  const RECT* mark = grid_.GetAlertMarkRect(symbol);
  ASSERT_NE(mark, nullptr);
  const RECT square = *mark;
  const RECT name = Cell(1, 1);
  EXPECT_EQ(square.right - square.left, square.bottom - square.top);
  EXPECT_LE(square.right, name.right);
  EXPECT_GT(square.left, name.left);
  // The square is the alert's colour: red for a buy.
  EXPECT_EQ(::GetPixel(hdc, square.left + 2, square.top + 2), AlertMarkColor(1));
  ::ReleaseDC(grid_.m_hWnd, hdc);
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/alert_mark.png").c_str()));
  }

  // A click on the mark opens the bar beside the click with the symbol's alert.
  CAlertInspectBar* bar = frame->GetAlertBar();
  ASSERT_NE(bar, nullptr);
  const CPoint click(square.left + 3, square.top + 3);
  grid_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(click.x, click.y));
  grid_.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(click.x, click.y));
  usertest::Pump();
  ASSERT_TRUE(bar->GetFloatingFrame()->IsWindowVisible());
  EXPECT_EQ(bar->GetSymbol(), symbol);
  ASSERT_EQ(bar->GetList().GetCount(), 1);
  EXPECT_EQ(bar->GetList().GetRow(0)->number, "1");
  EXPECT_EQ(bar->GetList().GetRow(0)->time, " 09:30:04");
  EXPECT_EQ(bar->GetList().GetRow(0)->firstText, "New high");
  EXPECT_EQ(bar->GetList().GetRow(0)->secondText, "Broke out");
  CPoint screen = click;
  grid_.ClientToScreen(&screen);
  CRect placed;
  bar->GetFloatingFrame()->GetWindowRect(&placed);
  EXPECT_EQ(placed.TopLeft(), screen);
  bar->UpdateWindow();
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/alert_bar.png").c_str()));
  }

  // A second alert reloads the open bar; scrolling the grid hides the marks.
  push_.PublishAlert("demo", "r2", record);
  ASSERT_TRUE(PumpUntil([&] { return bar->GetList().GetCount() == 2; }));
  EXPECT_EQ(bar->GetList().GetRow(0)->number, "2");
  grid_.SetFirstRow(1);
  EXPECT_EQ(grid_.GetAlertMarkRect(symbol)->right, 0);

  // Logging out of the alert server empties the open bar and takes the mark away; after the
  // next login the symbol's alerts mark it again, and its news reach the open bar.
  grid_.SetFirstRow(0);
  LogoutKelvoSymbolAlertData();
  ASSERT_TRUE(PumpUntil([&] { return bar->GetList().GetCount() == 0; }));
  EXPECT_EQ(bar->GetSymbol(), symbol);
  auto marked = [&] {
    grid_.Invalidate();
    grid_.UpdateWindow();
    HDC gridDc = ::GetDC(grid_.m_hWnd);
    const bool red = ::GetPixel(gridDc, square.left + 2, square.top + 2) == AlertMarkColor(1);
    ::ReleaseDC(grid_.m_hWnd, gridDc);
    return red;
  };
  EXPECT_FALSE(marked());
  ASSERT_TRUE(LoginKelvoSymbolAlertData(info, "", nullptr));
  ASSERT_TRUE(EnableKelvoSymbolAlertData(TRUE));
  ASSERT_TRUE(PumpUntil([&] { return data->GetAlertCount(&symbol, 0) == 2; }));
  EXPECT_TRUE(marked());
  push_.PublishAlert("demo", "r3", record);
  ASSERT_TRUE(PumpUntil([&] { return bar->GetList().GetCount() == 3; }));
  EXPECT_EQ(bar->GetList().GetRow(0)->number, "3");

  EndFrame();
}

}  // namespace
